/*
 * Gathers the fonts, sizes and faces found in a TextEdit selection into a fixed-size summary and
 * looks values up in it. The summary is cleared first, then every style run overlapping the
 * selection is folded in through add_style. The look-ups share find_in, which relies on the counts
 * being allowed to exceed the lists.
 */
#include "text/TESelectionStyles.h"

#include <algorithm>
#include <cstddef>

namespace {

Boolean find_in(SInt16 value, const SInt16* list, SInt16 count, SInt16* index)
{
    if (count > kMaxSummaryEntries)
        return true;
    for (SInt16 i = 0; i < count; ++i) {
        if (list[i] == value) {
            if (index)
                *index = i;
            return true;
        }
    }
    if (index)
        *index = count < 0 ? 0 : count;
    return false;
}

// The bit lies outside QuickDraw's face bits, so plain text stays visible in the OR. Plain and
// bold runs together give an OR of 129 and an AND of 0.
constexpr UInt8 kPlainFace = 128;

void add_value(SInt16 value, SInt16& count, SInt16* list)
{
    // The count can be larger than the list, so the search is limited to the entries actually
    // stored.
    const SInt16 listed = std::min<SInt16>(count, kMaxSummaryEntries);
    if (std::find(list, list + listed, value) != list + listed)
        return;
    if (count < kMaxSummaryEntries)
        list[count] = value;
    // The count stops at 32767 instead of overflowing.
    if (count < 0x7FFF)
        ++count;
}

void add_style(TESelectionStyleSummary& s, const TextStyle& style, bool first)
{
    const UInt8 face = style.tsFace ? style.tsFace : kPlainFace;
    s.faceOr = UInt8(s.faceOr | face);
    // The cleared summary holds 0, which would keep every AND at 0, so the first style sets the
    // value.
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
    // Only runs whose closing entry lies inside the block are read, whatever the count says.
    const Size size = GetHandleSize(styles);
    const Size runsOffset = Size(offsetof(TEStyleRec, runs));
    const Size entries = size > runsOffset ? (size - runsOffset) / Size(sizeof(TERunStyle)) : 0;
    // One entry is held back because the loop reads runs[i + 1]: four whole entries allow three
    // runs.
    const SInt32 runs = entries > 0 ? std::min<SInt32>(rec->nRuns, SInt32(entries - 1)) : 0;
    bool first = true;
    for (SInt32 i = 0; i < runs; ++i) {
        const SInt32 runStart = rec->runs[i].startChar, runEnd = rec->runs[i + 1].startChar;
        // A run that only touches the selection does not count: 0 to 5 is skipped for a selection
        // of 5 to 9.
        if (runEnd <= start || runStart >= end)
            continue;
        add_style(*summary, rec->runs[i].style, first);
        first = false;
    }
}

Boolean FindFontInSummary(SInt16 font, const TESelectionStyleSummary* summary, SInt16* index)
{
    return summary && find_in(font, summary->fonts, summary->fontCount, index);
}

Boolean FindSizeInSummary(SInt16 size, const TESelectionStyleSummary* summary, SInt16* index)
{
    return summary && find_in(size, summary->sizes, summary->sizeCount, index);
}
