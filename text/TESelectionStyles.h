// The style summary of a styled TextEdit selection (the record and its look-ups live
// with the font menu map).
#pragma once

#include "text/ui/FontMenuMap.h"
#include "platform/core/TextEdit.h"

// Fills the summary for the record's selection: the faces of the styles of every run it
// overlaps ORed and ANDed (a style without face bits as 128), their distinct fonts and
// sizes, the first 30 listed and the counts going on past 30 for every further one not
// among the listed. An empty selection gives the style at the insertion point. Plain
// records (and none) give an empty summary.
void GetTESelectionStyleSummary(TESelectionStyleSummary* summary, TEHandle te);
