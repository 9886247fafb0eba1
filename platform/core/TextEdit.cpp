/*
 * Implements text records and their style run tables on top of memory handles. A txSize of -1
 * marks a styled record, and styles_of tests for it, so the other functions can tell the two kinds
 * apart. Style edits read the table into a vector with read_runs, change the vector and pass it to
 * write_runs, which normalises and stores it. A style set at an empty selection waits in nullStyle
 * until the text is replaced or the selection is set again.
 */
#include "platform/core/TextEdit.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace {

// Bytes before the run array. TEStyleRec declares one run but its handle holds more, so table
// sizes are computed as this offset plus 14 bytes for each entry.
constexpr std::size_t kRunsOffset = offsetof(TEStyleRec, runs);

bool live(TEHandle te) { return te && *te; }

TEStyleHandle styles_of(TEHandle te)
{
    return live(te) && (*te)->txSize == -1 ? TEStyleHandle((*te)->styleHandle) : TEStyleHandle();
}

TextStyle default_style()
{
    TextStyle s {};
    s.tsSize = 12;
    return s;
}

// Compared field by field, so the filler byte cannot make equal styles look different.
bool same_style(const TextStyle& a, const TextStyle& b)
{
    return a.tsFont == b.tsFont && a.tsFace == b.tsFace && a.tsSize == b.tsSize && a.tsColor.red == b.tsColor.red
        && a.tsColor.green == b.tsColor.green && a.tsColor.blue == b.tsColor.blue;
}

// The table as plain runs (without the closing entry).
std::vector<TERunStyle> read_runs(TEStyleHandle h)
{
    std::vector<TERunStyle> runs;
    const TEStyleRec* rec = *h;
    Size size = GetHandleSize(h);
    SInt16 n = rec->nRuns;
    // A count below 1, or one the handle is too small to hold, yields a single default run.
    // Callers therefore get at least one run and may use front() or index 0 unchecked.
    if (n < 1 || Size(kRunsOffset + std::size_t(n) * sizeof(TERunStyle)) > size)
        return { TERunStyle { 0, default_style() } };
    runs.assign(rec->runs, rec->runs + n);
    return runs;
}

// Writes the runs back with neighbours of one style merged and the closing entry at
// the text length. False (the table unchanged) when memory runs out.
bool write_runs(TEStyleHandle h, const std::vector<TERunStyle>& runs, SInt16 textLength)
{
    std::vector<TERunStyle> kept;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // A run has no stored length: it ends where the next one starts, and the last one ends at
        // the text length.
        const SInt32 next = i + 1 < runs.size() ? runs[i + 1].startChar : textLength;
        const bool empty = runs[i].startChar >= next;
        // Empty runs are dropped, except a last one when nothing else was kept: that is how an
        // empty text keeps its style.
        if (empty && !(i + 1 == runs.size() && kept.empty()))
            continue;
        // Leaving out a run extends the one before it. With length 8, runs at 0 (A), 3 (A) and 5
        // (B) become 0 (A), 5 (B) and the closing entry at 8.
        if (!kept.empty() && same_style(kept.back().style, runs[i].style))
            continue;
        kept.push_back(runs[i]);
    }
    if (kept.empty())
        kept.push_back({ 0, default_style() });
    kept.front().startChar = 0;
    kept.push_back({ textLength, kept.back().style });
    SetHandleSize(h, Size(kRunsOffset + kept.size() * sizeof(TERunStyle)));
    if (MemError() != noErr)
        return false;
    // Dereferenced only after the resize, because resizing may move the block.
    TEStyleRec* rec = *h;
    // The closing entry is stored but not counted.
    rec->nRuns = SInt16(kept.size() - 1);
    std::memcpy(rec->runs, kept.data(), kept.size() * sizeof(TERunStyle));
    return true;
}

// Index of the run holding the character at `offset`.
std::size_t run_at(const std::vector<TERunStyle>& runs, SInt32 offset)
{
    // Finds the last run starting at or before the offset; with runs at 0, 5 and 9, offset 5 gives
    // index 1. Offsets past the text give the last run.
    std::size_t i = 0;
    while (i + 1 < runs.size() && runs[i + 1].startChar <= offset)
        ++i;
    return i;
}

// The style an empty selection at `at` stands for.
TextStyle insertion_style(TEStyleHandle h, SInt32 at)
{
    if ((*h)->hasNullStyle)
        return (*h)->nullStyle;
    // Without a pending style, the character before the insertion point decides: at 5, with runs
    // at 0 and 5, the run at 0 is used. At 0 there is none before it, so the first run is used.
    std::vector<TERunStyle> runs = read_runs(h);
    return runs[run_at(runs, std::max<SInt32>(at - 1, 0))].style;
}

TextStyle apply(TextStyle s, SInt16 mode, const TextStyle& change, bool removeFace)
{
    if (mode & doFont)
        s.tsFont = change.tsFont;
    if (mode & doFace) {
        if (mode & doToggle)
            s.tsFace = removeFace ? UInt8(s.tsFace & ~change.tsFace) : UInt8(s.tsFace | change.tsFace);
        else
            s.tsFace = change.tsFace;
    }
    // addSize wins over doSize when both are set. The sum is formed as int before clamping, so it
    // cannot wrap: 12 plus -20 gives 1.
    if (mode & addSize)
        s.tsSize = SInt16(std::clamp(s.tsSize + change.tsSize, 1, 0x7FFF));
    else if (mode & doSize)
        s.tsSize = change.tsSize;
    if (mode & doColor)
        s.tsColor = change.tsColor;
    return s;
}

}

TEHandle TENew(const Rect* destRect, const Rect* viewRect)
{
    Handle text = NewHandle(0);
    if (!text)
        return TEHandle();
    TEHandle te(NewHandleClear(sizeof(TERec)));
    if (!te) {
        DisposeHandle(text);
        // Set after the disposal, so the caller finds memFullErr whatever that call left behind.
        lv::set_mem_error(memFullErr);
        return TEHandle();
    }
    // The record was allocated cleared, so the text length, selection, style handle and line
    // starts are already zero or null.
    TERec* r = *te;
    r->destRect = *destRect;
    r->viewRect = *viewRect;
    r->hText = text;
    r->lineHeight = 16;
    r->fontAscent = 12;
    r->txSize = 12;
    return te;
}

TEHandle TEStyleNew(const Rect* destRect, const Rect* viewRect)
{
    TEHandle te = TENew(destRect, viewRect);
    if (!te)
        return te;
    // Room for one run and the closing entry: 16 + 2 * 14 = 44 bytes.
    TEStyleHandle styles(NewHandleClear(Size(kRunsOffset + 2 * sizeof(TERunStyle))));
    if (!styles) {
        TEDispose(te);
        lv::set_mem_error(memFullErr);
        return TEHandle();
    }
    TEStyleRec* rec = *styles;
    rec->nRuns = 1;
    rec->nullStyle = default_style();
    rec->runs[0] = { 0, default_style() };
    rec->runs[1] = { 0, default_style() };
    (*te)->txSize = -1;
    (*te)->styleHandle = styles;
    return te;
}

void TEDispose(TEHandle te)
{
    if (!live(te))
        return;
    // The record owns these handles, and they are reachable only through it, so they go first.
    if ((*te)->hText)
        DisposeHandle((*te)->hText);
    if ((*te)->styleHandle)
        DisposeHandle((*te)->styleHandle);
    if ((*te)->lineStarts)
        DisposeHandle((*te)->lineStarts);
    DisposeHandle(te);
}

void TESetText(const void* text, SInt32 length, TEHandle te)
{
    if (!live(te) || length < 0)
        return;
    Handle h = (*te)->hText;
    SetHandleSize(h, length);
    if (MemError() != noErr)
        return;
    // With length 0 nothing is copied, so text may then be null.
    if (length)
        std::memcpy(*h, text, size_t(length));
    (*te)->teLength = SInt16(length > 0x7FFF ? 0x7FFF : length);
    (*te)->selStart = (*te)->selEnd = (*te)->teLength; // an insertion point at the end
    if (TEStyleHandle styles = styles_of(te)) {
        // The old runs are read before the table is overwritten, since the first one supplies the
        // style for the new text.
        std::vector<TERunStyle> runs = read_runs(styles);
        (*styles)->hasNullStyle = 0;
        write_runs(styles, { TERunStyle { 0, runs.front().style } }, (*te)->teLength);
    }
}

Handle TEGetText(TEHandle te) { return live(te) ? (*te)->hText : Handle(); }

TEStyleHandle TEGetStyleHandle(TEHandle te) { return styles_of(te); }

void TESetSelect(SInt32 selStart, SInt32 selEnd, TEHandle te)
{
    if (!live(te))
        return;
    SInt32 length = (*te)->teLength;
    selStart = std::clamp<SInt32>(selStart, 0, length);
    selEnd = std::clamp<SInt32>(selEnd, 0, length);
    // Swapped after clamping: 9 and 2 in a text of length 5 become 5 and 2, then 2..5.
    if (selStart > selEnd)
        std::swap(selStart, selEnd);
    (*te)->selStart = SInt16(selStart);
    (*te)->selEnd = SInt16(selEnd);
    if (TEStyleHandle styles = styles_of(te))
        (*styles)->hasNullStyle = 0;
}

void TESetStyle(SInt16 mode, const TextStyle* newStyle, Boolean, TEHandle te)
{
    TEStyleHandle styles = styles_of(te);
    if (!styles || !newStyle)
        return;
    const SInt32 start = (*te)->selStart, end = (*te)->selEnd;
    if (start >= end) {
        // insertion_style returns an already pending style first, so successive calls build on
        // each other: setting the font and then the size keeps both.
        TextStyle s = apply(insertion_style(styles, start), mode, *newStyle, false);
        (*styles)->nullStyle = s;
        (*styles)->hasNullStyle = 1;
        return;
    }
    std::vector<TERunStyle> runs = read_runs(styles);
    // A toggle removes the bits only when every selected character has them all.
    bool removeFace = true;
    // Begins at the run that holds the start, which may begin before the selection.
    for (std::size_t i = run_at(runs, start); i < runs.size() && runs[i].startChar < end; ++i)
        if ((runs[i].style.tsFace & newStyle->tsFace) != newStyle->tsFace)
            removeFace = false;
    // Split at the selection's ends, then restyle the runs inside it.
    auto split = [&runs](SInt32 at) {
        // With runs at 0 and 10 and a selection of 3..6, the two splits give runs at 0, 3, 6 and
        // 10, and only the one at 3 is restyled. A split at the text end adds an empty run, which
        // write_runs drops again.
        std::size_t i = run_at(runs, at);
        if (runs[i].startChar != at)
            runs.insert(runs.begin() + std::ptrdiff_t(i + 1), TERunStyle { SInt16(at), runs[i].style });
    };
    split(start);
    split(end);
    for (TERunStyle& r : runs)
        if (r.startChar >= start && r.startChar < end)
            r.style = apply(r.style, mode, *newStyle, removeFace);
    write_runs(styles, runs, (*te)->teLength);
}

void TEGetStyle(SInt16 offset, TextStyle* theStyle, SInt16* lineHeight, SInt16* fontAscent, TEHandle te)
{
    if (!live(te) || !theStyle)
        return;
    TextStyle s {};
    if (TEStyleHandle styles = styles_of(te)) {
        std::vector<TERunStyle> runs = read_runs(styles);
        // The last character is the upper limit: in a text of length 5, offset 5 reads character
        // 4. An empty text uses 0.
        SInt32 at = std::clamp<SInt32>(offset, 0, std::max<SInt32>((*te)->teLength - 1, 0));
        s = runs[run_at(runs, at)].style;
    } else {
        s.tsFont = (*te)->txFont;
        s.tsFace = UInt8((*te)->txFace);
        s.tsSize = (*te)->txSize;
    }
    *theStyle = s;
    // Three quarters of the size, rounded up; the line height below adds a third, also rounded up.
    // Size 12 gives 9 and 16, size 10 gives 8 and 14.
    if (fontAscent)
        *fontAscent = SInt16((s.tsSize * 3 + 3) / 4);
    if (lineHeight)
        *lineHeight = SInt16(s.tsSize + (s.tsSize + 2) / 3);
}

Boolean TEContinuousStyle(SInt16* mode, TextStyle* aStyle, TEHandle te)
{
    if (!mode || !aStyle || !live(te))
        return false;
    TEStyleHandle styles = styles_of(te);
    const SInt32 start = (*te)->selStart, end = (*te)->selEnd;
    const SInt16 asked = *mode;
    // With no selected characters, or in a plain record, nothing can differ, so mode stays as
    // asked.
    if (!styles || start >= end) {
        if (styles)
            *aStyle = insertion_style(styles, start);
        else
            TEGetStyle(0, aStyle, nullptr, nullptr, te);
        return true;
    }
    std::vector<TERunStyle> runs = read_runs(styles);
    std::size_t first = run_at(runs, start);
    TextStyle s = runs[first].style;
    SInt16 same = asked;
    // Later runs are compared with the first, whose font, size and colour are returned even where
    // they differ; mode tells the caller which parts hold throughout.
    for (std::size_t i = first + 1; i < runs.size() && runs[i].startChar < end; ++i) {
        const TextStyle& r = runs[i].style;
        if (r.tsFont != s.tsFont)
            same &= ~doFont;
        if (r.tsSize != s.tsSize)
            same &= ~doSize;
        if (r.tsColor.red != s.tsColor.red || r.tsColor.green != s.tsColor.green || r.tsColor.blue != s.tsColor.blue)
            same &= ~doColor;
        if (r.tsFace != s.tsFace)
            same &= ~doFace;
        // Faces 3 and 1 leave 1, and doFace has been cleared because they differ.
        s.tsFace &= r.tsFace; // the bits every character has
    }
    *aStyle = s;
    *mode = same;
    return same == asked;
}
