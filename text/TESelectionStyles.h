// The style summary of a styled TextEdit selection and its look-ups.
#pragma once

#include "platform/core/TextEdit.h"

#pragma pack(push, 2)
constexpr int kMaxSummaryEntries = 30;

// The fonts, sizes and faces of the styles of a selection: faces ORed and ANDed (a
// style without face bits counts as 128), at most 30 distinct fonts and sizes.
struct TESelectionStyleSummary {
    UInt8 faceOr;
    UInt8 faceAnd;
    SInt16 fontCount;
    SInt16 fonts[kMaxSummaryEntries];
    SInt16 sizeCount;
    SInt16 sizes[kMaxSummaryEntries];
};
#pragma pack(pop)

// Fills the summary for the record's selection: the faces of the styles of every run it
// overlaps ORed and ANDed (a style without face bits as 128), their distinct fonts and
// sizes, the first 30 listed and the counts going on past 30 for every further one not
// among the listed. An empty selection gives the style at the insertion point. Plain
// records (and none) give an empty summary.
void GetTESelectionStyleSummary(TESelectionStyleSummary* summary, TEHandle te);

// True with the index when listed; false with the list's count as the index when not.
// A list that claims more than 30 entries answers true without an index.
Boolean FindFontInSummary(SInt16 font, const TESelectionStyleSummary* summary, SInt16* index);
Boolean FindSizeInSummary(SInt16 size, const TESelectionStyleSummary* summary, SInt16* index);
