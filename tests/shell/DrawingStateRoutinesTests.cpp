// Text on a circle, the percentages of small renderings and the captions under previews.
#include "shell/pageview/DrawingStateRoutines.h"

#include "foundation/strings/MessageStrings.h"
#include "paths/ShapeEnvelopes.h"
#include "platform/core/FixMath.h"
#include "platform/core/PascalStrings.h"
#include "platform/core/TextEdit.h"
#include "platform/toolbox/Menus.h"
#include "render/EnvelopeTransforms.h"
#include "paths/ShapePresets.h"
#include "foundation/strings/TextScriptConversion.h"
#include "styles/CurrentStyleSettings.h"
#include "support/DocumentFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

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

// A level rectangle, 100 wide and 50 high, with its top-left at (0, 0).
DistortionRec level_shape()
{
    DistortionRec d {};
    d.topPt1 = { 0, 0 };
    d.topPt2 = { 0, 100 };
    d.botPt1 = { 50, 0 };
    d.botPt2 = { 50, 100 };
    d.topCtlPt1 = { 0, 33 };
    d.topCtlPt2 = { 0, 66 };
    d.botCtlPt1 = { 50, 33 };
    d.botCtlPt2 = { 50, 66 };
    d.boundsR = { 0, 0, 50, 100 };
    return d;
}

double length(Point a, Point b) { return std::hypot(double(b.h - a.h), double(b.v - a.v)); }

// A shape keeps its height and takes the proportion of the refit rectangle; the rectangle
// takes the shape's new proportion at its own height, 2 pixels further left.
TEST_F(DrawingStateRoutines, AShapeTakesTheProportionOfTheRefitRectangle)
{
    struct Case {
        const char* what;
        Rect refit;
        SInt16 shapeRight;
        Rect refitAfter;
    } const cases[] = {
        { "same proportion", { 10, 20, 30, 60 }, 100, { 10, 18, 30, 58 } },
        { "twice as wide", { 10, 20, 30, 100 }, 200, { 10, 18, 30, 98 } },
        { "half as wide", { 0, 0, 40, 40 }, 50, { 0, -2, 40, 38 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DistortionRec d = level_shape();
        gRefitShapeRect = c.refit;
        gRefitShapeFlag = 1;
        AlignDistortionToPreview(&d, false);
        EXPECT_EQ(d.botPt2.h, c.shapeRight);
        EXPECT_EQ(d.topPt2.h, c.shapeRight);
        EXPECT_EQ(d.botPt1.v, 50) << "the height is kept";
        EXPECT_EQ(d.boundsR.right, c.shapeRight);
        EXPECT_EQ(gRefitShapeRect.top, c.refitAfter.top);
        EXPECT_EQ(gRefitShapeRect.left, c.refitAfter.left);
        EXPECT_EQ(gRefitShapeRect.bottom, c.refitAfter.bottom);
        EXPECT_EQ(gRefitShapeRect.right, c.refitAfter.right);
    }

    // Without the refit flag nothing moves.
    DistortionRec d = level_shape();
    gRefitShapeFlag = 0;
    gRefitShapeRect = { 0, 0, 10, 100 };
    AlignDistortionToPreview(&d, false);
    EXPECT_EQ(d.botPt2.h, 100);
    EXPECT_EQ(gRefitShapeRect.right, 100);
}

// A turned shape is stretched along its own bottom line, not across the page, and keeps
// its angle; a curved one is measured along its sides.
TEST_F(DrawingStateRoutines, ATurnedOrCurvedShapeIsStretchedAlongItself)
{
    DistortionRec d = level_shape();
    RotateDistortionRec(&d, d.botPt1, 30);
    const double before = length(d.botPt1, d.botPt2);
    const double angleBefore = std::atan2(double(d.botPt2.v - d.botPt1.v), double(d.botPt2.h - d.botPt1.h));
    gRefitShapeRect = { 0, 0, 20, 80 }; // four times as wide as high: twice the shape's proportion
    gRefitShapeFlag = 1;
    AlignDistortionToPreview(&d, false);
    EXPECT_NEAR(length(d.botPt1, d.botPt2), 2 * before, 3);
    EXPECT_NEAR(length(d.topPt1, d.botPt1), 50, 2) << "the side keeps its length";
    EXPECT_NEAR(std::atan2(double(d.botPt2.v - d.botPt1.v), double(d.botPt2.h - d.botPt1.h)), angleBefore, 0.03);

    DistortionRec curved = level_shape();
    curved.curveTop = 1;
    curved.topPt1 = { 10, 0 }; // the left side 40 long, the right side 50
    gRefitShapeRect = { 0, 0, 20, 80 };
    gRefitShapeFlag = 1;
    AlignDistortionToPreview(&curved, true);
    EXPECT_EQ(curved.botPt2.h - curved.botPt1.h, 160) << "the shorter side, 40, times the proportion 4";
}

// A conversion into the font's script converts the whole text, however long; one that
// cannot be made leaves the text as it was.
TEST_F(DrawingStateRoutines, TextIsConvertedToTheFontScriptWhole)
{
    const Rect box { 0, 0, 100, 400 };
    TEHandle te = TENew(&box, &box);
    ASSERT_TRUE(te);
    std::string utf8;
    for (int i = 0; i < 200; ++i)
        utf8 += "caf\xC3\xA9 "; // 1200 bytes of UTF-8, 1000 characters
    TESetText(utf8.data(), SInt32(utf8.size()), te);
    const TextEncoding fromUTF8 = CreateTextEncoding(kTextEncodingUnicodeDefault, kTextEncodingDefaultVariant, kUnicodeUTF8Format);
    EXPECT_EQ(ConvertTextToFontScript(te, fromUTF8), noErr);
    ASSERT_EQ((*te)->teLength, 1000) << "not cut to 255 bytes";
    const UInt8* text = reinterpret_cast<const UInt8*>(*(*te)->hText);
    EXPECT_EQ(text[3], 0x8E) << "e acute in Mac Roman";
    EXPECT_EQ(text[999], ' ');
    EXPECT_EQ(gTextEditEncoding, kTextEncodingMacRoman);

    // Already in the script: nothing to do. No path: unchanged, and said so.
    EXPECT_EQ(ConvertTextToFontScript(te, kTextEncodingMacRoman), noErr);
    EXPECT_EQ((*te)->teLength, 1000);
    EXPECT_NE(ConvertTextToFontScript(te, 0x7777), noErr);
    EXPECT_EQ((*te)->teLength, 1000);
    TEDispose(te);
}

}
