// How each side's strokes split about the shape's edge, the 16-bit limits of scaled
// widths and offsets, and the part colour setters.
#include "model/CurrentObject.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "foundation/OutputState.h"
#include "render/page/RenderScale.h"
#include "styles/ColorSlots.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/PartColors.h"
#include "styles/StyleWidthScaling.h"

#include <gtest/gtest.h>

namespace {

// The split depends on the global paint type, so the fixture saves it, sets 3 and puts it back.
// The render scale returns to 100 because one test sets it.
class StrokeSplitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetCurrentStyleSettings();
        m_paintType = gCurPaintType;
        gCurPaintType = 3;
        // Other tests in this program turn colour drawing off; these cases need it on.
        gColorDrawingEnabled = true;
        gScreenDepth = 32;
        gPrintingInProgress = 0;
    }
    void TearDown() override
    {
        ResetCurrentStyleSettings();
        gCurPaintType = m_paintType;
        gRenderScalePercent = 100;
    }
    UInt8 m_paintType = 0;
};

} // namespace

TEST_F(StrokeSplitTest, PinStripeAndOutlineSplitAboutTheEdge)
{
    struct Case {
        const char* name;
        bool main;
        SInt16 pin, outline;   // part values
        SInt32 strokeType;     // inline stroke type (1 centred)
        SInt16 fillType;       // shadow fill type
        UInt8 paintType;
        SInt32 o, w;
        SInt16 outer, inner, reach, strokeReach;
    };
    // A centred stroke puts half its width outside, rounded down, and the rest inside: 5 gives 2
    // and 3, and 1 gives 0 and 1. An inside stroke puts everything inside. The outline's width
    // adds to the outer part, so 2 + 3 reaches 5, and a present stroke of width 0 counts as 1.
    // Paint type 2 stops the main split but not the shadow one, which is stopped by shadow fill
    // type 5.
    const Case cases[] = {
        { "centred 5", true, 1, 0, 1, 1, 3, 0, 5, 2, 3, 0, 2 },
        { "centred 1", true, 1, 0, 1, 1, 3, 0, 1, 0, 1, 0, 0 },
        { "centred 4 with outline 3", true, 1, 1, 1, 1, 3, 3, 4, 2, 2, 5, 5 },
        { "inside 4", true, 1, 0, 0, 1, 3, 0, 4, 0, 4, 0, 0 },
        { "width 0 counts as 1", true, 1, 0, 0, 1, 3, 0, 0, 0, 1, 0, 0 },
        { "outline 0 reaches 1", true, 0, 1, 0, 1, 3, 0, 0, 0, 0, 1, 1 },
        { "paint type 2: nothing", true, 1, 1, 1, 1, 2, 3, 4, 0, 0, 0, 0 },
        { "shadow centred", false, 1, 1, 1, 1, 2, 2, 6, 3, 3, 5, -1 },
        { "shadow block type 5: nothing", false, 1, 1, 1, 5, 3, 2, 6, 0, 0, 0, -1 },
    };
    for (const Case& c : cases) {
        ResetCurrentStyleSettings();
        CurrentStyleSettings& s = gCurrentStyleSettings;
        gCurPaintType = c.paintType;
        s.parts[c.main ? kPartMainPinStripe : kPartShadowPinStripe].partValue = c.pin;
        s.parts[c.main ? kPartMainOutline : kPartShadowOutline].partValue = c.outline;
        (c.main ? s.inlineStrokeType : s.shadowInlineStrokeType) = c.strokeType;
        s.shadowFillType = c.fillType;
        // The -1 is a marker: the main split overwrites it, with 0 when nothing is drawn, and the
        // shadow split must leave it alone.
        s.strokeReach = -1;
        if (c.main)
            SplitMainStrokeWidth(c.o, c.w);
        else
            SplitShadowStrokeWidth(c.o, c.w);
        EXPECT_EQ(s.pinStripeOuter, c.outer) << c.name;
        EXPECT_EQ(s.pinStripeInner, c.inner) << c.name;
        EXPECT_EQ(s.outlineReach, c.reach) << c.name;
        EXPECT_EQ(s.strokeReach, c.strokeReach) << c.name;
    }
}

TEST_F(StrokeSplitTest, ScaledWidthsAndOffsetsHoldAt16BitsInsteadOfWrapping)
{
    CurrentStyleSettings& s = gCurrentStyleSettings;
    // 30000 at 300 % is 90000 and -20000 at 400 % is -80000. Both lie outside 16 bits and must end
    // at the nearest limit, 32767 and -32768.
    s.parts[kPartMainOutline].thickness = 30000;
    s.lineWidthPercent = 300;
    s.shadowHorOffset = -20000;
    s.shadowOffsetPercent = 400;
    gRenderScalePercent = 100;
    ScaleCurrentStyleWidths();
    EXPECT_EQ(s.scaledMainOutlineWidth, 32767);
    EXPECT_EQ(s.scaledShadowHorOffset, -32768);
}

TEST_F(StrokeSplitTest, PartColoursAreRGBInColourAndSwappedClassicsOtherwise)
{
    GWorldPtr world = nullptr;
    Rect r = { 0, 0, 2, 2 };
    ASSERT_EQ(NewGWorld(&world, 32, &r, nullptr, nullptr, 0), noErr);
    CGrafPtr port;
    GDHandle device;
    // The current port and device are kept so that they can be made current again before the
    // offscreen world is disposed of.
    GetGWorld(&port, &device);
    SetGWorld(world, nullptr);
    CurrentStylePart& p = gCurrentStyleSettings.parts[kPartShadowOutline];
    p.fore.rgb = RGBColor { 100, 200, 300 };
    p.back.rgb = RGBColor { 400, 500, 600 };
    p.fore.qdColor = whiteColor;
    p.back.qdColor = blackColor;
    // The exchange flag is set from the start, yet the first check expects the RGB values in their
    // own places: the flag counts only for the classic pair.
    p.fore.swapped = 1;
    RGBColor fore, back;
    SetShadowOutlineColors();
    GetForeColor(&fore);
    GetBackColor(&back);
    EXPECT_EQ(fore.blue, 300);
    EXPECT_EQ(back.blue, 600);

    // One-bit output while printing: the classic pair, exchanged: black on white.
    const Boolean savedColour = gColorDrawingEnabled;
    const UInt8 savedPrinting = gPrintingInProgress;
    // Colour drawing off together with printing selects the classic colours. White on black is
    // exchanged because of the flag, so the foreground reads 0 and the background 65535.
    gColorDrawingEnabled = false;
    gPrintingInProgress = 1;
    SetShadowOutlineColors();
    GetForeColor(&fore);
    GetBackColor(&back);
    EXPECT_EQ(fore.red, 0);
    EXPECT_EQ(back.red, 65535);
    gColorDrawingEnabled = savedColour;
    gPrintingInProgress = savedPrinting;

    // Percentages scale to 65535 and drop the fraction: 50 % is 32767.5, stored as 32767.
    SetForeColorPercent(100, 50, 0);
    GetForeColor(&fore);
    EXPECT_EQ(fore.red, 65535);
    EXPECT_EQ(fore.green, 32767);
    SetGWorld(port, device);
    DisposeGWorld(world);
}
