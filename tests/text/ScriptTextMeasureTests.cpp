// Counting two-byte characters and measuring styled runs.
#include "text/ScriptTextMeasures.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/quickdraw/QDOffscreen.h"

#include <gtest/gtest.h>

#include <string>

// Checks that text is counted by character according to its script, and that a styled width is the
// sum of the runs, each measured in its own font. The first test is a table of bytes, script and
// expected count. The second measures in an offscreen port, recomputes the same sum by hand with
// TextWidth and then looks at the port's font and size.
TEST(ScriptTextMeasures, TwoByteCharactersCountOnce)
{
    struct Case {
        std::string bytes;
        SInt16 script;
        SInt32 expected;
    };
    const Case cases[] = {
        { "abc", smRoman, 3 },
        { "\x82\xA0\x82\xA2x", smRoman, 5 },     // Roman: every byte
        { "\x82\xA0\x82\xA2x", smJapanese, 3 },  // two Shift-JIS characters and an ASCII letter
        { "x\x82", smJapanese, 2 },              // a lead byte at the end counts alone
        { "\xB0\xA1\xB0", smKorean, 2 },
        { "\xA4\x40z", smTradChinese, 2 },
        { "", smJapanese, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountScriptCharacters(reinterpret_cast<const UInt8*>(c.bytes.data()), SInt32(c.bytes.size()),
                      c.script),
            c.expected)
            << c.script << " " << c.bytes.size();
}

TEST(ScriptTextMeasures, StyledRunsSumTheirOwnWidthsAndRestoreThePort)
{
    GWorldPtr world = nullptr;
    Rect bounds { 0, 0, 10, 10 };
    ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
    CGrafPtr saved;
    GDHandle device;
    GetGWorld(&saved, &device);
    SetGWorld(world, nullptr);
    TextFont(kFontIDCourier);
    TextSize(9);
    std::string text = "Hello World";
    const UInt8* bytes = reinterpret_cast<const UInt8*>(text.data());
    // Each run gives start, font, size, face and end. The last two overlap on bytes 9 and 10,
    // which are therefore counted twice; the end of 400 is cut to the 11 bytes of text, leaving 2
    // to measure.
    const StyledTextRun runs[] = {
        { 0, kFontIDTimes, 24, 0, 6 },
        { 6, kFontIDHelvetica, 12, bold, 11 },
        { 9, kFontIDHelvetica, 12, 0, 400 }, // clipped to the text
    };
    Fixed width = MeasureStyledTextWidth(bytes, SInt32(text.size()), runs, 3);
    TextFont(kFontIDTimes);
    TextSize(24);
    TextFace(0);
    short a = TextWidth(bytes, 0, 6);
    TextFont(kFontIDHelvetica);
    TextSize(12);
    TextFace(bold);
    short b = TextWidth(bytes, 6, 5);
    TextFace(0);
    short c = TextWidth(bytes, 9, 2);
    // Fixed holds whole pixels in its upper 16 bits, hence the shift.
    EXPECT_EQ(width, SInt32(a + b + c) << 16);
    // Measuring by hand left Helvetica 12 in the port, so Courier 9 is set again before checking
    // that the call puts it back.
    TextFont(kFontIDCourier);
    TextSize(9);
    MeasureStyledTextWidth(bytes, SInt32(text.size()), runs, 3);
    EXPECT_EQ(GetPortTextFont(world), kFontIDCourier);
    EXPECT_EQ(GetPortTextSize(world), 9);
    SetGWorld(saved, device);
    DisposeGWorld(world);
}
