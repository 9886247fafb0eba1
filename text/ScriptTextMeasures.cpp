/*
 * Counts characters and measures widths in text stored as script-encoded bytes. Counting walks the
 * bytes and uses the script's lead-byte ranges to take two bytes as one character. Measuring sets
 * each run's font, face and size in the current port, adds up QuickDraw's widths and then restores
 * the port, so it needs a current port and gives 0 without one.
 */
#include "text/ScriptTextMeasures.h"

#include "platform/fonts/QuickDrawText.h"
#include "platform/quickdraw/Quickdraw.h"

#include <algorithm>

namespace {

// Lead bytes of the double-byte encodings of the two-byte scripts.
bool is_lead_byte(UInt8 b, SInt16 script)
{
    switch (script) {
    case smJapanese: // Shift-JIS
        // The gap between the ranges holds the half-width katakana, which are single bytes.
        return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case smTradChinese: // Big Five
        return b >= 0x81 && b <= 0xFE;
    case smKorean:
    case smSimpChinese: // EUC forms
        return b >= 0xA1 && b <= 0xFE;
    default:
        return false;
    }
}

}

SInt32 CountScriptCharacters(const UInt8* text, SInt32 byteLength, SInt16 script)
{
    if (!text || byteLength <= 0)
        return 0;
    SInt32 count = 0;
    for (SInt32 i = 0; i < byteLength; ++i) {
        ++count;
        // With smJapanese, the bytes 0x83 0x41 0x42 count as two characters.
        if (is_lead_byte(text[i], script) && i + 1 < byteLength)
            ++i;
    }
    return count;
}

Fixed MeasureStyledTextWidth(const UInt8* text, SInt32 byteLength, const StyledTextRun* runs, SInt32 runCount)
{
    if (!text || !runs || byteLength <= 0)
        return 0;
    GrafPtr port = nullptr;
    GetPort(&port);
    if (!port)
        return 0;
    const short savedFont = GetPortTextFont(port);
    const short savedSize = GetPortTextSize(port);
    const Style savedFace = GetPortTextFace(port);
    Fixed total = 0;
    for (SInt32 r = 0; r < runCount; ++r) {
        SInt32 start = std::clamp<SInt32>(runs[r].start, 0, byteLength);
        // Clamping the end to no less than the start makes a reversed run empty.
        SInt32 end = std::clamp<SInt32>(runs[r].end, start, byteLength);
        if (end == start)
            continue;
        TextFont(runs[r].font);
        TextFace(runs[r].face);
        TextSize(runs[r].size);
        // TextWidth takes at most 32,767 bytes at a time.
        for (SInt32 at = start; at < end;) {
            SInt32 n = std::min<SInt32>(end - at, 32767);
            // TextWidth answers in whole pixels, which the shift turns into Fixed.
            total += SInt32(TextWidth(text, short(at), short(n))) << 16;
            at += n;
        }
    }
    TextFont(savedFont);
    TextFace(savedFace);
    TextSize(savedSize);
    return total;
}
