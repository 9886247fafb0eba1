/*
 * Breaks a TextEdit record's text into lines and draws those that an update touches. TECalText
 * measures the text in the current port and stores the line starts in the record; TEUpdate calls
 * it when there are none yet, then finds each line's range through TEGetLineStart. Both borrow the
 * port's font, size and face and put them back on leaving. After a change to text, font or width
 * the caller has to call TECalText again, since existing line starts are used as they are.
 */
#include "platform/toolbox/TextEditDrawing.h"

#include "platform/fonts/QuickDrawText.h"
#include "platform/quickdraw/Quickdraw.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr char kReturn = 13;

bool live(TEHandle te) { return te && *te; }

// The record's font, size and face in the current port while it lives.
class PortTextState {
public:
    explicit PortTextState(const TERec& r)
    {
        GrafPtr port = nullptr;
        GetPort(&port);
        m_port = CGrafPtr(port);
        if (!m_port)
            return;
        m_font = GetPortTextFont(m_port);
        m_size = GetPortTextSize(m_port);
        m_face = GetPortTextFace(m_port);
        TextFont(r.txFont);
        // A record without a positive size is measured and drawn at 12 points, so line breaks and
        // drawing agree.
        TextSize(r.txSize > 0 ? r.txSize : 12);
        TextFace(StyleParameter(r.txFace));
    }
    ~PortTextState()
    {
        if (!m_port)
            return;
        TextFont(m_font);
        TextSize(m_size);
        TextFace(StyleParameter(m_face));
    }
    bool ok() const { return m_port != nullptr; }

private:
    CGrafPtr m_port = nullptr;
    short m_font = 0, m_size = 0;
    Style m_face = 0;
};

// Measures the half-open range from `from` up to `to`; 10000 characters go as pieces of 4096, 4096
// and 1808.
SInt32 width_of(const char* text, SInt32 from, SInt32 to)
{
    SInt32 w = 0;
    // TextWidth counts in shorts: long runs are measured in pieces.
    for (SInt32 at = from; at < to; at += 4096)
        w += TextWidth(text + at, 0, short(std::min<SInt32>(4096, to - at)));
    return w;
}

// The line starts of the text for a width in pixels, the last one the text's length.
std::vector<SInt16> break_lines(const char* text, SInt32 length, SInt32 width, bool crOnly)
{
    // For "ab cd" + return + "x" in a wide rectangle the starts are 0, 6, 7, which makes two
    // lines. If only four characters fit, the first line breaks after the space and they are 0, 3,
    // 6, 7. Empty text gives the single entry 0 and so no lines, and a return at the very end adds
    // no empty line after it.
    std::vector<SInt16> starts { 0 };
    SInt32 start = 0;
    while (start < length) {
        SInt32 end = start;
        while (end < length && text[end] != kReturn)
            ++end;
        const SInt32 afterParagraph = end < length ? end + 1 : length;
        SInt32 next = afterParagraph;
        if (!crOnly && width_of(text, start, end) > width) {
            // The longest run that fits (at least one character), then back to the
            // last space in it unless the run ends a word.
            SInt32 fit = start + 1;
            while (fit < end && width_of(text, start, fit + 1) <= width)
                ++fit;
            next = fit;
            if (text[fit] != ' ')
                for (SInt32 i = fit; i > start + 1; --i)
                    if (text[i - 1] == ' ') {
                        next = i;
                        break;
                    }
            // Spaces after the break stay at the end of the line they follow.
            while (next < end && text[next] == ' ')
                ++next;
            // When only spaces were left, the return joins this line too. With four characters
            // fitting, "abcd", two spaces and a return end at 7; stopping at 6 would leave an
            // extra line holding just the return.
            if (next >= end)
                next = afterParagraph;
        }
        starts.push_back(SInt16(next));
        start = next;
    }
    return starts;
}

} // namespace

void TECalText(TEHandle te)
{
    if (!live(te) || !(*te)->hText)
        return;
    const TERec r = **te;
    // The smaller of the two lengths counts, so a teLength larger than the handle cannot make the
    // copy read past its end.
    const SInt32 length = std::min<SInt32>(r.teLength, GetHandleSize(r.hText));
    std::vector<char> text(std::size_t(std::max<SInt32>(length, 0)));
    if (length > 0)
        std::memcpy(text.data(), *r.hText, std::size_t(length));
    PortTextState state(r);
    const SInt32 width = std::max(1, r.destRect.right - r.destRect.left);
    // Only a crOnly of exactly -1 turns wrapping off. Without a current port nothing can be
    // measured, and the whole text becomes one line.
    const std::vector<SInt16> starts = state.ok() ? break_lines(text.data(), length, width, r.crOnly == -1)
                                                  : std::vector<SInt16> { 0, SInt16(length) };
    // There is one entry more than there are lines: three lines take four entries, 8 bytes.
    const Size bytes = Size(starts.size() * sizeof(SInt16));
    Handle h = r.lineStarts;
    if (h)
        SetHandleSize(h, bytes);
    else
        h = NewHandle(bytes);
    if (!h || MemError() != noErr)
        return;
    std::memcpy(*h, starts.data(), std::size_t(bytes));
    (*te)->lineStarts = h;
    (*te)->nLines = SInt16(starts.size() - 1);
}

SInt32 TEGetLineStart(TEHandle te, SInt32 line)
{
    if (!live(te))
        return 0;
    const TERec& r = **te;
    if (!r.lineStarts || line < 0)
        return 0;
    // This gives TEUpdate the end of the last line, which it asks for as the start of the line
    // after it.
    if (line >= r.nLines)
        return r.teLength;
    SInt16 at = 0;
    std::memcpy(&at, *r.lineStarts + line * SInt32(sizeof(SInt16)), sizeof at);
    return at;
}

void TEUpdate(const Rect* rUpdate, TEHandle te)
{
    if (!live(te) || !rUpdate || !(*te)->hText)
        return;
    if (!(*te)->lineStarts)
        TECalText(te);
    // Copied after TECalText, so that nLines and lineStarts are the fresh ones.
    const TERec r = **te;
    Rect area {};
    // A line height of zero or less also stops here, before it is used as a divisor below.
    if (!SectRect(rUpdate, &r.viewRect, &area) || r.lineHeight <= 0)
        return;
    PortTextState state(r);
    if (!state.ok())
        return;
    RgnHandle saved = NewRgn();
    RgnHandle clip = NewRgn();
    if (!saved || !clip) {
        DisposeRgn(saved);
        DisposeRgn(clip);
        return;
    }
    GetClip(saved);
    RectRgn(clip, &area);
    // Joined with the port's own clip, so drawing stays inside whatever the caller had already
    // limited it to.
    SectRgn(clip, saved, clip);
    SetClip(clip);
    const SInt32 width = r.destRect.right - r.destRect.left;
    const SInt32 first = std::max<SInt32>(0, (area.top - r.destRect.top) / r.lineHeight);
    for (SInt32 line = first; line < r.nLines; ++line) {
        const SInt32 top = r.destRect.top + line * r.lineHeight;
        if (top >= area.bottom)
            break;
        const SInt32 from = TEGetLineStart(te, line);
        SInt32 to = TEGetLineStart(te, line + 1);
        const char* text = *(*te)->hText;
        // The carriage return and the spaces that end a line take no room.
        while (to > from && (text[to - 1] == kReturn || text[to - 1] == ' '))
            --to;
        SInt32 h = r.destRect.left;
        if (r.just == teCenter || r.just == teFlushRight) {
            // In a width of 200 a run of 150 leaves 50: centred text moves right by 25, flush
            // right text by 50.
            const SInt32 slack = width - width_of(text, from, to);
            h += r.just == teCenter ? slack / 2 : slack;
        }
        MoveTo(short(h), short(top + r.fontAscent));
        // The pen is placed once per line; DrawText advances it, so each further piece continues
        // where the last one ended.
        for (SInt32 at = from; at < to; at += 4096)
            DrawText(*(*te)->hText, short(at), short(std::min<SInt32>(4096, to - at)));
    }
    SetClip(saved);
    DisposeRgn(saved);
    DisposeRgn(clip);
}
