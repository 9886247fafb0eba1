/*
 * Keeps the text, style runs and layout of a demonstration window together in one
 * DemoWindowRecord, and turns clicks and selection commands into offsets in that text.
 * SetDemoWindowText fills the record and makes the layout, and BreakDemoWindowLines must follow,
 * because hit testing and highlighting read the line ends, ascent and line height it stores.
 * Changing the text size alters the shared styles and breaks the lines again. Selection changes
 * touch only the record's selection, so drawing is left to the caller.
 */
#include "text/ui/ATSUIDemoText.h"

#include "platform/core/FixMath.h"
#include "platform/core/MacErrors.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Both limits are Fixed, with whole points in the upper 16 bits.
constexpr Fixed kMinDemoSize = 4 << 16;
constexpr Fixed kMaxDemoSize = 24 << 16;

// The layout keeps a pointer into record.text instead of a copy of it, so the text must not be
// changed or reallocated while the layout exists.
OSStatus make_layout(DemoWindowRecord& record)
{
    const UniCharCount n = UniCharCount(record.text.size());
    if (record.runStyles.empty())
        return kATSUInvalidStyleErr;
    return ATSUCreateTextLayoutWithTextPtr(record.text.data(), 0, n, n, ItemCount(record.runStyles.size()),
        record.runLengths.data(), record.runStyles.data(), &record.layout);
}

}

// A count mismatch is refused before anything is released, so the old contents stay and the caller
// still owns the new styles. Past that check the record owns them, even if making the layout
// fails. The arguments must not be the record's own vectors, which are cleared before they are
// copied.
OSStatus SetDemoWindowText(DemoWindowRecord& record, const std::vector<UniChar>& text,
    const std::vector<UniCharCount>& runLengths, const std::vector<ATSUStyle>& runStyles)
{
    if (runLengths.size() != runStyles.size())
        return paramErr;
    DisposeDemoWindowText(record);
    record.text = text;
    record.length = SInt32(text.size());
    record.runLengths = runLengths;
    record.runStyles = runStyles;
    // Until the lines are broken, the whole text counts as one line.
    record.lineEnds.assign(1, UniCharArrayOffset(text.size()));
    record.lineCount = 1;
    return make_layout(record);
}

// The layout goes first because it refers to both the styles and the text buffer. The record can
// be filled again afterwards, and a second call finds nothing left to release.
void DisposeDemoWindowText(DemoWindowRecord& record)
{
    if (record.layout)
        (void)ATSUDisposeTextLayout(record.layout); // a layout we made is always valid
    record.layout = nullptr;
    // Several runs may share a style, so the distinct ones are gathered first; disposing run by
    // run would release a shared style twice.
    std::vector<ATSUStyle> distinct;
    for (ATSUStyle style : record.runStyles)
        if (style && std::find(distinct.begin(), distinct.end(), style) == distinct.end())
            distinct.push_back(style);
    for (ATSUStyle style : distinct)
        (void)ATSUDisposeStyle(style); // each is disposed of once, so never twice
    record.runStyles.clear();
    record.runLengths.clear();
    record.text.clear();
    record.length = -1;
    record.lineEnds.clear();
    record.lineCount = 1;
}

// Walks the text from break to break, each line starting where the one before ended. The ascent
// and descent kept are the largest of all lines, which gives every line the same height.
OSStatus BreakDemoWindowLines(DemoWindowRecord& record, Fixed windowWidth)
{
    if (!record.layout)
        return kATSUInvalidTextLayoutErr;
    const UniCharArrayOffset end = UniCharArrayOffset(record.text.size());
    // A 320-point window leaves 300 points for text; the floor of one point keeps the width
    // positive in a very narrow window.
    const Fixed width = std::max<Fixed>(windowWidth - (20 << 16), 1 << 16);
    // ATSUBreakLine below records its breaks in the layout, so those of an earlier width have to
    // go first.
    if (OSStatus err = ATSUClearSoftLineBreaks(record.layout))
        return err;
    record.lineEnds.clear();
    record.ascent = record.descent = 0;
    UniCharArrayOffset start = 0;
    // The body runs once even for an empty text, which therefore still gets one line end, at 0.
    do {
        UniCharArrayOffset lineEnd = end;
        if (start < end) {
            const OSStatus err = ATSUBreakLine(record.layout, start, width, true, &lineEnd);
            // A break inside a word only means that the word is wider than the line; the offset
            // returned is still usable.
            if (err != noErr && err != kATSULineBreakInWord)
                return err;
        }
        ATSUTextMeasurement ascent = 0, descent = 0;
        if (OSStatus err = ATSUMeasureText(record.layout, start, lineEnd - start, nullptr, nullptr, &ascent, &descent))
            return err;
        record.ascent = std::max(record.ascent, ascent);
        record.descent = std::max(record.descent, descent);
        record.lineEnds.push_back(lineEnd);
        start = lineEnd;
    } while (start < end);
    record.lineCount = SInt32(record.lineEnds.size());
    record.lineHeight = record.ascent + record.descent + (2 << 16);
    return noErr;
}

// Each distinct style is changed once. Without the `done` list, a style serving two runs would
// move by twice the step.
OSStatus ChangeDemoTextSize(DemoWindowRecord& record, SInt16 step, Fixed windowWidth)
{
    std::vector<ATSUStyle> done;
    for (ATSUStyle style : record.runStyles) {
        if (!style || std::find(done.begin(), done.end(), style) != done.end())
            continue;
        done.push_back(style);
        Fixed size = 12 << 16;
        (void)ATSUGetAttribute(style, kATSUSizeTag, sizeof size, &size, nullptr); // unset: the default 12
        // With a step of 2, a size of 23 becomes 25 and is cut to 24.
        size = std::clamp<Fixed>(size + (Fixed(step) << 16), kMinDemoSize, kMaxDemoSize);
        ATSUAttributeTag tag = kATSUSizeTag;
        ByteCount bytes = sizeof size;
        ATSUAttributeValuePtr value = &size;
        if (OSStatus err = ATSUSetAttributes(style, 1, &tag, &bytes, &value))
            return err;
    }
    return BreakDemoWindowLines(record, windowWidth);
}

// Finds the line from the vertical position, then measures the caret positions on that line and
// keeps the nearest. On a tie the earlier offset wins, since only a smaller distance replaces the
// best.
UniCharArrayOffset DemoOffsetOfClick(const DemoWindowRecord& record, Point click)
{
    const UniCharArrayOffset end = UniCharArrayOffset(record.text.size());
    const Fixed h = Fixed(click.h) << 16, v = Fixed(click.v) << 16;
    if (!record.layout || record.lineEnds.empty() || h < record.originH)
        return 0;
    // Line i's baseline is at originV + i line heights; it reaches from its ascent above
    // to the next line's top.
    const Fixed firstTop = record.originV - record.ascent;
    if (v < firstTop)
        return 0;
    const SInt32 line = record.lineHeight > 0 ? SInt32((SInt64(v) - firstTop) / record.lineHeight) : 0;
    if (line >= SInt32(record.lineEnds.size()))
        return end;
    const UniCharArrayOffset lineStart = line == 0 ? 0 : record.lineEnds[std::size_t(line - 1)];
    const UniCharArrayOffset lineEnd = record.lineEnds[std::size_t(line)];
    UniCharArrayOffset best = lineStart;
    Fixed bestDistance = 0x7FFFFFFF;
    // A soft break's offset belongs to the next line; the text end closes the last.
    const UniCharArrayOffset last = lineEnd == end ? lineEnd : std::max(lineStart, lineEnd - 1);
    for (UniCharArrayOffset offset = lineStart; offset <= last; ++offset) {
        ATSUTextMeasurement position = 0;
        if (ATSUOffsetToPosition(record.layout, offset, &position) != noErr)
            continue;
        const Fixed distance = std::abs(record.originH + position - h);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = offset;
        }
    }
    return best;
}

// Cuts the selection against each line in turn. With lines ending at 20 and 40, a selection of 30
// from offset 5 gives 15 characters from 5 and 15 from 20.
std::vector<DemoLineRange> DemoHighlightRanges(const DemoWindowRecord& record)
{
    std::vector<DemoLineRange> out;
    const UniCharArrayOffset start = record.selection.start;
    const UniCharArrayOffset end = start + record.selection.length;
    UniCharArrayOffset lineStart = 0;
    Fixed top = record.originV - record.ascent;
    for (std::size_t line = 0; line < record.lineEnds.size(); ++line) {
        const UniCharArrayOffset lineEnd = record.lineEnds[line];
        const UniCharArrayOffset a = std::max(start, lineStart), b = std::min(end, lineEnd);
        // A caret (an empty range) stands on the line it starts, the last line at the end.
        const bool caret = start == end && start >= lineStart && (start < lineEnd || line + 1 == record.lineEnds.size());
        if (a < b || caret)
            out.push_back({ a, b > a ? b - a : 0, top, top + record.lineHeight });
        lineStart = lineEnd;
        top += record.lineHeight;
    }
    return out;
}

namespace {

// Only these eight characters separate words. Everything else belongs to a word, including digits,
// hyphens and apostrophes, so "don't" is selected whole.
bool is_word_character(UniChar c)
{
    return c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '.' && c != ',' && c != '!' && c != '?';
}

}

// A selected range collapses to its start before the move, so the caret always leaves from there.
// If the engine reports an error the selection stays as it was.
OSStatus MoveDemoCaret(DemoWindowRecord& record, Boolean forward)
{
    if (!record.layout)
        return paramErr;
    DemoSelection& sel = record.selection;
    const UniCharArrayOffset from = std::min<UniCharArrayOffset>(sel.start, UniCharArrayOffset(record.text.size()));
    UniCharArrayOffset to = from;
    const OSStatus err = forward ? ATSUNextCursorPosition(record.layout, from, kATSUByTypographicCluster, &to)
                                 : ATSUPreviousCursorPosition(record.layout, from, kATSUByTypographicCluster, &to);
    if (err)
        return err;
    sel.start = to;
    sel.length = 0;
    return noErr;
}

// Each case may leave the range reaching past the text; the two lines after the switch cut it
// back.
void MoveDemoSelection(DemoWindowRecord& record, DemoSelectionMove move)
{
    DemoSelection& sel = record.selection;
    const std::vector<UniChar>& text = record.text;
    const UniCharArrayOffset end = UniCharArrayOffset(text.size());
    auto is_word = [&](UniCharArrayOffset i) { return is_word_character(text[i]); };
    // The word that starts at or after `from`.
    auto select_word_from = [&](UniCharArrayOffset from) {
        while (from < end && !is_word(from))
            ++from;
        UniCharArrayOffset to = from;
        while (to < end && is_word(to))
            ++to;
        sel.start = from;
        sel.length = to - from;
    };
    switch (move) {
    case kDemoHighlightNext30:
        // In a text of 100, a range from 60 to 90 is followed by 90 to 100 after the cut, and the
        // next press starts again at 0.
        sel.start = sel.start + sel.length >= end ? 0 : sel.start + sel.length;
        sel.length = 30;
        break;
    case kDemoNextWord: {
        // Skips the rest of the word at the start offset, so that the search finds the following
        // one. After the last word this leaves an empty range at the text end.
        UniCharArrayOffset i = std::min(sel.start, end);
        while (i < end && is_word(i))
            ++i;
        select_word_from(i);
        break;
    }
    case kDemoPreviousWord: {
        UniCharArrayOffset i = std::min(sel.start, end);
        // Steps back over separators, then over the word before them. In "one two three" a start
        // of 8 goes to 7, then to 4, and selects "two".
        while (i > 0 && !is_word(i - 1))
            --i;
        while (i > 0 && is_word(i - 1))
            --i;
        // Already at a word's start: the one before it.
        if (i == sel.start && i > 0) {
            while (i > 0 && !is_word(i - 1))
                --i;
            while (i > 0 && is_word(i - 1))
                --i;
        }
        select_word_from(i);
        break;
    }
    case kDemoHome:
        sel.start = 0;
        break;
    case kDemoLonger:
        ++sel.length;
        break;
    case kDemoShorter:
        if (sel.length > 0)
            --sel.length;
        break;
    }
    // The start is limited first: the offsets are unsigned, and `end - sel.start` would wrap round
    // if the start lay beyond the end.
    sel.start = std::min(sel.start, end);
    sel.length = std::min<UniCharCount>(sel.length, end - sel.start);
}

// A drag leaves the stored click alone, so only real clicks count towards a double click.
void ClickDemoText(DemoWindowRecord& record, Point click, UInt32 when, UInt32 doubleClickTicks, Boolean extend)
{
    DemoSelection& sel = record.selection;
    const UniCharArrayOffset offset = DemoOffsetOfClick(record, click);
    if (extend) {
        const UniCharArrayOffset anchor = sel.start;
        sel.start = std::min(anchor, offset);
        sel.length = std::max(anchor, offset) - sel.start;
        return;
    }
    // The unsigned difference stays right when the tick counter wraps round.
    const bool second = when - sel.lastClickTime <= doubleClickTicks && std::abs(click.h - sel.lastClick.h) <= 5
        && std::abs(click.v - sel.lastClick.v) <= 5;
    sel.lastClick = click;
    sel.lastClickTime = when;
    if (!second) {
        sel.start = offset;
        sel.length = 0;
        return;
    }
    // The word around the offset (the one just before it at a word's end).
    const std::vector<UniChar>& text = record.text;
    // In "one two" a click at offset 3, on the space, steps back to 2 and selects "one". Between
    // two separators there is no word, and the caret is placed instead.
    UniCharArrayOffset a = std::min<UniCharArrayOffset>(offset, UniCharArrayOffset(text.size()));
    if ((a == text.size() || !is_word_character(text[a])) && a > 0 && is_word_character(text[a - 1]))
        --a;
    if (a >= text.size() || !is_word_character(text[a])) {
        sel.start = offset;
        sel.length = 0;
        return;
    }
    // The end search starts from the same character, before `a` moves back to the word's start.
    UniCharArrayOffset b = a;
    while (a > 0 && is_word_character(text[a - 1]))
        --a;
    while (b < text.size() && is_word_character(text[b]))
        ++b;
    sel.start = a;
    sel.length = b - a;
}

// A null pointer counts as an empty string.
std::size_t DemoCStringLength(const char* text)
{
    std::size_t n = 0;
    while (text && text[n])
        ++n;
    return n;
}

// Empties the destination and then appends, so the source must not be the destination itself.
std::size_t DemoCopyCString(char* destination, std::size_t room, const char* source)
{
    if (!destination || room == 0)
        return 0;
    destination[0] = 0;
    return DemoConcatCString(destination, room, source);
}

std::size_t DemoConcatCString(char* destination, std::size_t room, const char* source)
{
    if (!destination || room == 0)
        return 0;
    // A destination without a terminator within its room is taken as full.
    std::size_t n = 0;
    while (n < room && destination[n])
        ++n;
    if (n == room) {
        destination[room - 1] = 0;
        return room - 1;
    }
    // One byte is held back for the terminator: with room for 6, appending "defg" to "abc" gives
    // "abcde" and answers 5.
    for (std::size_t i = 0; source && source[i] && n + 1 < room; ++i)
        destination[n++] = source[i];
    destination[n] = 0;
    return n;
}
