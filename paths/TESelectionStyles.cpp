/*
 * Summarizes the fonts, sizes and faces of a TextEdit selection by folding in every style run it
 * touches, or the one style TextEdit reports when the selection is empty.
 */
#include "paths/TESelectionStyles.h"

#include <algorithm>

namespace {

constexpr UInt8 kPlainFace = 128;

void add_value(SInt16 value, SInt16& count, SInt16* list)
{
    const SInt16 listed = std::min<SInt16>(count, kMaxSummaryEntries);
    if (std::find(list, list + listed, value) != list + listed)
        return;
    // The count runs on after the list is full, so readers must cap it at kMaxSummaryEntries
    // before indexing.
    if (count < kMaxSummaryEntries)
        list[count] = value;
    if (count < 0x7FFF)
        ++count;
}

void add_style(TESelectionStyleSummary& s, const TextStyle& style, bool first)
{
    // Face 0 would leave no trace in the OR. Plain and bold (1) together give OR 129 and AND 0.
    const UInt8 face = style.tsFace ? style.tsFace : kPlainFace;
    s.faceOr = UInt8(s.faceOr | face);
    s.faceAnd = first ? face : UInt8(s.faceAnd & face);
    add_value(style.tsFont, s.fontCount, s.fonts);
    add_value(style.tsSize, s.sizeCount, s.sizes);
}

}

void GetTESelectionStyleSummary(TESelectionStyleSummary* summary, TEHandle te)
{
    if (!summary)
        return;
    *summary = TESelectionStyleSummary {};
    TEStyleHandle styles = TEGetStyleHandle(te);
    if (!styles)
        return;
    const SInt32 start = (*te)->selStart, end = (*te)->selEnd;
    if (start >= end) {
        SInt16 mode = doAll;
        TextStyle style {};
        TEContinuousStyle(&mode, &style, te);
        add_style(*summary, style, true);
        return;
    }
    const TEStyleRec* rec = *styles;
    bool first = true;
    for (SInt16 i = 0; i < rec->nRuns; ++i) {
        // The last run has a successor too: TextEdit ends the run array with an extra entry.
        const SInt32 runStart = rec->runs[i].startChar, runEnd = rec->runs[i + 1].startChar;
        if (runEnd <= start || runStart >= end)
            continue;
        add_style(*summary, rec->runs[i].style, first);
        first = false;
    }
}
