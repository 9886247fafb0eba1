// Text on a circle, the percentages of small renderings and the captions under previews.
#include "shell/DrawingStateRoutines.h"

#include "foundation/MessageStrings.h"
#include "platform/core/FixMath.h"
#include "platform/core/PascalStrings.h"
#include "platform/toolbox/Menus.h"
#include "styles/CurrentStyleSettings.h"
#include "support/DocumentFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct DrawingStateRoutines : lv::test::DocumentTest { };

TEST_F(DrawingStateRoutines, TextOnACircleGetsItsRingAndSquare)
{
    struct Case {
        const char* what;
        SInt16 arc;
        double width, height;
        SInt16 ring, side;
    } const cases[] = {
        // r = 100 on a half circle, R = 200.25: the ring is 100 / 200 of the radius.
        { "half circle", 180, 100 * M_PI, 100.25, 5000, 400 },
        { "very flat text", 90, 1000, 5, 400, 1283 },
        { "very tall text", 360, 10, 500, 9000, 1003 },
        { "no arc counts as one degree", 0, 10, 10, 400, 1165 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DistortionRec circle {};
        circle.IsCircleRec = 1;
        circle.boundsR = { 10, 20, 30, 40 };
        circle.topPt1.h = c.arc;
        const MyFixedRect text { 0, 0, X2Fix(c.height), X2Fix(c.width) };
        FitCircleToTextBounds(&circle, &text);
        EXPECT_EQ(circle.topPt2.v, c.ring);
        EXPECT_EQ(circle.boundsR.top, 10) << "the square keeps its top-left";
        EXPECT_EQ(circle.boundsR.left, 20);
        EXPECT_EQ(circle.boundsR.bottom - circle.boundsR.top, c.side);
        EXPECT_EQ(circle.boundsR.right - circle.boundsR.left, c.side);
    }
}

TEST_F(DrawingStateRoutines, TextScaledIntoAnExistingCircleFillsItsRing)
{
    DistortionRec circle {};
    circle.boundsR = { 0, 0, 200, 200 }; // R = 100
    circle.topPt1.h = 180;
    // w = 157, h = 50: r = 157·100·18000 / (314·180·50 + 157·18000) = 50, a ring of 50 %.
    MyFixedRect text { 0, 0, Long2Fix(50), Long2Fix(157) };
    FixedScaleRect(&circle, &text);
    EXPECT_EQ(circle.topPt2.v, 5000);
    text = { 0, 0, 0, 0 }; // an empty text: no division by zero, the thickest ring
    FixedScaleRect(&circle, &text);
    EXPECT_EQ(circle.topPt2.v, 9000);
}

TEST_F(DrawingStateRoutines, SmallRenderingsScaleTheSwitchedWidthsByHeight)
{
    struct Case {
        SInt16 height;
        bool lines, shadow;
        SInt16 linePercent, shadowPercent;
    } const cases[] = {
        { 60, true, false, 50, 100 },
        { 60, false, true, 100, 50 },
        { 119, true, true, 99, 99 },
        { 120, true, true, 100, 100 },
        { 240, true, false, 200, 100 },
        { 0, true, true, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " pixels high");
        gCurrentStyleSettings.scaleLinesWithObject = c.lines;
        gCurrentStyleSettings.scaleShadowWithObject = c.shadow;
        const Rect render { 10, 0, SInt16(10 + c.height), 50 };
        SetupPageZoomFactors(&render);
        EXPECT_EQ(gCurrentStyleSettings.lineWidthPercent, c.linePercent);
        EXPECT_EQ(gCurrentStyleSettings.shadowOffsetPercent, c.shadowPercent);
    }
}

TEST_F(DrawingStateRoutines, CaptionsAreCutToTheirWidthWithACutMark)
{
    // One pixel a character makes the widths exact.
    auto width = [](const UInt8* t) { return SInt16(t[0]); };
    struct Case {
        int length;
        int kept;
    } const cases[] = { { 136, 136 }, { 137, 136 }, { 255, 136 }, { 0, 0 }, { 1, 1 } };
    for (const Case& c : cases) {
        Str255 text {};
        text[0] = UInt8(c.length);
        for (int i = 1; i <= c.length; ++i)
            text[i] = 'a';
        lv::cut_text_to_width(text, 136, width);
        EXPECT_EQ(text[0], c.kept) << c.length;
        if (c.kept) {
            EXPECT_EQ(text[text[0]], c.length > 136 ? 0xA6 : 'a') << c.length;
        }
    }
}

// The caption is drawn on a white band at the rectangle's bottom, in black text; the
// current choice gets its message instead of the item's text.
TEST_F(DrawingStateRoutines, AMenuItemCaptionIsDrawnOnAWhiteBand)
{
    GWorldPtr world = nullptr;
    const Rect bounds { 0, 0, 40, 148 };
    ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
    CGrafPtr port = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&port, &device);
    SetGWorld(world, nullptr);
    const RGBColor grey { 0x8000, 0x8000, 0x8000 };
    RGBForeColor(&grey);
    PaintRect(&bounds);
    ForeColor(blackColor);

    Str255 text {};
    lv::set_pstring(text, "Fills");
    MenuRef menu = NewMenu(132, text);
    for (const char* item : { "None", "Marble Slab" }) {
        lv::set_pstring(text, item);
        AppendMenu(menu, text);
    }
    gPreviewLabelMenu = menu;
    DrawMenuItemLabel(bounds, 1);

    PixMapHandle pm = GetGWorldPixMap(world);
    auto at = [&](int x, int y) {
        return reinterpret_cast<const UInt32*>(GetPixBaseAddr(pm) + y * GetPixRowBytes(pm))[x] & 0xFFFFFF;
    };
    EXPECT_EQ(at(2, 20), 0x808080u) << "above the band nothing changes";
    EXPECT_EQ(at(2, 30), 0xFFFFFFu) << "the band's left end is white";
    int dark = 0;
    for (int y = 28; y < 40; ++y)
        for (int x = 0; x < 148; ++x)
            dark += (at(x, y) & 0xFF) < 0x60;
    EXPECT_GT(dark, 10) << "the item's text is written on the band";
    SetGWorld(port, device);
    DisposeMenu(menu);
    DisposeGWorld(world);
}

}
