// The effect window's stack, its view's control points and drags with undo by name, and
// the filter parameter panel's rows worked out from the filters' attributes.
#include "panels/coreimage/CoreImageView.h"
#include "panels/coreimage/EffectWindow.h"
#include "panels/coreimage/ParameterRows.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Pixels are packed four bytes each with alpha 255, so the row stride is w * 4 and the colour
// bytes can be compared as given, with no alpha to reckon in.
CIImageRef solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    std::vector<std::uint8_t> px;
    for (int i = 0; i < w * h; ++i)
        px.insert(px.end(), { r, g, b, 255 });
    return CIImage::imageWithRGBA8(px.data(), w, h, std::size_t(w) * 4, false);
}

// std::get throws when the parameter holds some other type, so a key of the wrong kind fails the
// test instead of giving an empty vector.
std::vector<double> vec(const CIFilter& f, const char* key) { return std::get<std::vector<double>>(f.valueForKey(key)); }

// The view is built on the stack and the undo list, so it is declared after them: members are
// constructed in this order and destroyed in reverse. What a test adds to the stack later is seen
// through the view.
struct EffectView : ::testing::Test {
    void SetUp() override { stack.setBaseImage(solid(100, 80, 200, 40, 40), "red"); }
    lv::EffectStack stack;
    lv::EffectUndo undo;
    lv::CoreImageView view { stack, undo };
};

}

TEST_F(EffectView, TheStackComposesItsLayersCutToTheBase)
{
    // A blue square over the red base, then a hue turn of half a circle over both.
    stack.addImage(solid(10, 10, 0, 0, 255), "blue.png", 20, 30);
    // The rectangle asked for is larger than the base on purpose: the extent that comes back is
    // the base's 100 by 80, not 500 by 500.
    const CIImageRef plain = stack.coreImageResultForRect({ 0, 0, 500, 500 });
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->extent(), (CIRect { 0, 0, 100, 80 }));
    const auto px = CIContext::renderRGBA8(plain, { 0, 0, 100, 80 });
    // Rows are 100 pixels of 4 bytes, so the pointer is to the red byte, [2] is blue. The square
    // covers x 20 to 29 and y 30 to 39, which puts (25, 35) inside it and (5, 5) outside.
    const auto at = [&](const std::vector<std::uint8_t>& p, int x, int y) { return &p[(std::size_t(y) * 100 + x) * 4]; };
    EXPECT_EQ(at(px, 25, 35)[2], 255) << "the image layer stands at its offset";
    EXPECT_EQ(at(px, 5, 5)[0], 200) << "the base shows around it";
    CIFilter* hue = stack.addFilter("CIHueAdjust");
    ASSERT_TRUE(hue);
    hue->setValue("inputAngle", kPi);
    const auto turned = CIContext::renderRGBA8(stack.coreImageResultForRect({}), { 0, 0, 100, 80 });
    EXPECT_LT(at(turned, 5, 5)[0], 150) << "the filter works on the layers below it";
    // The base counts as layer 0 and the blue image as layer 1, so 2 is the hue filter. With it
    // off, the result for an empty rectangle must match, byte for byte, the first one made for 500
    // by 500.
    stack.setLayerEnabled(2, false);
    EXPECT_EQ(CIContext::renderRGBA8(stack.coreImageResultForRect({}), { 0, 0, 100, 80 }), px)
        << "a disabled layer takes no part";
    // Over black in the view; a missing image shows nothing.
    const auto viewed = CIContext::renderRGBA8(view.coreImageResult({ 0, 0, 120, 90 }), { 0, 0, 120, 90 });
    // (110, 85) lies outside the 100 by 80 picture but inside the 120 by 90 view; + 3 reads the
    // alpha byte and the next line the red one.
    EXPECT_EQ(viewed[(std::size_t(85) * 120 + 110) * 4 + 3], 255) << "beyond the picture the view is opaque black";
    EXPECT_EQ(viewed[(std::size_t(85) * 120 + 110) * 4], 0);
    // A null image is still taken in as a layer. That one layer makes the whole view's result
    // null, although the base and the blue square could be drawn.
    stack.addImage(nullptr, "lost.png", 0, 0);
    EXPECT_TRUE(stack.hasMissingImage());
    EXPECT_FALSE(view.coreImageResult({ 0, 0, 120, 90 }));
}

TEST_F(EffectView, DraggingAPointChangesItsParameterAndUndoRestoresItByName)
{
    CIFilter* twirl = stack.addFilter("CITwirlDistortion");
    twirl->setValue("inputCenter", std::vector<double> { 50, 40 });
    // At twice the size, moved 10 right: the centre is drawn at (110.5, 80.5).
    view.setViewTransformScale(2);
    view.setViewTransformOffset(10, 0);
    double vx, vy;
    // The scale comes before the offset: 50 * 2 + 10 and 40 * 2 + 0, each with half a point added.
    view.stackToView(50, 40, vx, vy);
    EXPECT_EQ(vx, 110.5);
    EXPECT_EQ(vy, 80.5);
    // The press misses the point by (3, -2). That miss is not carried into the drag, where the
    // point goes to the mouse itself.
    view.mouseDown(vx + 3, vy - 2);
    EXPECT_EQ(view.parmMode(), lv::kDragPosition);
    EXPECT_EQ(view.parmKey(), "inputCenter");
    view.mouseDragged(70, 60);
    view.mouseDragged(90, 100);
    view.mouseUp();
    // The last mouse position is taken back through the view's transform: (90 - 10) / 2 = 40 and
    // 100 / 2 = 50. The first drag passed through other values, which the undo below must skip to
    // reach (50, 40).
    EXPECT_EQ(vec(*twirl, "inputCenter"), (std::vector<double> { 40, 50 }));
    EXPECT_EQ(undo.undoActionName(), "Change to Twirl Distortion Center");
    undo.undo();
    EXPECT_EQ(vec(*twirl, "inputCenter"), (std::vector<double> { 50, 40 })) << "one undo takes the whole drag back";
    EXPECT_EQ(undo.redoActionName(), "Change to Twirl Distortion Center");
    undo.redo();
    EXPECT_EQ(vec(*twirl, "inputCenter"), (std::vector<double> { 40, 50 }));
    // A press far from every point still picks the nearest; an image layer's centre moves
    // its offset, named "Image Move".
    const int ball = stack.addImage(solid(20, 10, 0, 255, 0), "ball.tiff", 0, 0);
    // With scale 1 and no offset, mouse positions can be read directly as stack positions.
    view.setViewTransformScale(1);
    view.setViewTransformOffset(0, 0);
    view.mouseDown(11, 4);
    EXPECT_EQ(view.parmMode(), lv::kDragImageCenter);
    view.mouseDragged(30, 25);
    view.mouseUp();
    double ox, oy;
    stack.offsetAtIndex(ball, ox, oy);
    // The 20 by 10 image at (0, 0) has its centre at (10, 5). Dragging the centre to (30, 25)
    // gives the offset 30 - 10 = 20 and 25 - 5 = 20.
    EXPECT_EQ(ox, 20);
    EXPECT_EQ(oy, 20);
    EXPECT_EQ(undo.undoActionName(), "Image Move");
}

TEST_F(EffectView, ARectangleCornerDraggedPastTheOppositeEdgeCarriesOnMirrored)
{
    CIFilter* crop = stack.addFilter("CICrop");
    // The values are x, y, width, height, so the edges are 10 and 50 across, 10 and 40 down; the
    // top is the side with the smaller y.
    crop->setValue("inputRectangle", std::vector<double> { 10, 10, 40, 30 });
    view.mouseDown(10, 10);
    EXPECT_EQ(view.parmMode(), lv::kDragRectTopLeft);
    view.mouseDragged(70, 5); // past the right edge (50)
    // The opposite corner (50, 40) stays fixed. The mouse at (70, 5) spans x 50 to 70 and y 5 to
    // 40, so the width stays positive at 20 and the height is 35.
    EXPECT_EQ(vec(*crop, "inputRectangle"), (std::vector<double> { 50, 5, 20, 35 }));
    EXPECT_EQ(view.parmMode(), lv::kDragRectTopRight) << "the drag goes on as the top right corner";
    view.mouseDragged(80, 60); // and past the bottom (40)
    // Still measured from (50, 40): x 50 to 80 and y 40 to 60. Had the mode not changed with each
    // crossing, the next drag would move the wrong edges.
    EXPECT_EQ(vec(*crop, "inputRectangle"), (std::vector<double> { 50, 40, 30, 20 }));
    EXPECT_EQ(view.parmMode(), lv::kDragRectBottomRight);
    view.mouseUp();
    EXPECT_EQ(undo.undoActionName(), "Change to Crop Rectangle");
    // Two points at the same distance: the later layer's is found first and kept.
    CIFilter* first = stack.addFilter("CIZoomBlur");
    CIFilter* second = stack.addFilter("CITwirlDistortion");
    first->setValue("inputCenter", std::vector<double> { 0, 0 });
    second->setValue("inputCenter", std::vector<double> { 0, 0 });
    view.mouseDown(1, 1);
    // Both centres are at (0, 0), equally far from the press. The twirl was added last, so its
    // index is the layer count less one; an equal distance must not replace the point already
    // found.
    EXPECT_EQ(view.parmIndex(), stack.layerCount() - 1);
    view.mouseUp();
}

TEST(EffectUndoSteps, GroupsNestAndANewChangeEndsTheRedoList)
{
    lv::EffectUndo undo;
    int value = 0;
    // Each call registers its own inverse, and the inverse is again a call of set. Running it
    // during an undo therefore registers the step that redo needs. A named std::function is used
    // because the inner lambda has to call it by reference.
    std::function<void(int)> set = [&](int v) {
        const int old = value;
        value = v;
        undo.registerUndo([&set, old] { set(old); });
    };
    undo.beginGrouping();
    set(1);
    undo.beginGrouping();
    set(2);
    undo.endGrouping();
    // The inner group is closed but the outer one is still open, so the name goes to the outer
    // group and covers both changes.
    undo.setActionName("Both");
    undo.endGrouping();
    set(3);
    undo.setActionName("Third");
    EXPECT_EQ(undo.undoActionName(), "Third");
    undo.undo();
    EXPECT_EQ(value, 2);
    EXPECT_EQ(undo.undoActionName(), "Both");
    undo.undo();
    // The steps of a group run last first: set(1), then set(0). In the order they were registered
    // they would end at 1.
    EXPECT_EQ(value, 0) << "the nested group was one step";
    EXPECT_FALSE(undo.canUndo());
    undo.redo();
    EXPECT_EQ(value, 2);
    set(5);
    // The redo above brought back only "Both", so "Third" could still be redone until set(5) came.
    EXPECT_FALSE(undo.canRedo()) << "a new change ends what could be redone";
    undo.beginGrouping();
    undo.endGrouping();
    EXPECT_EQ(undo.undoActionName(), "") << "an empty group is dropped; the change outside a group has no name";
}

TEST(ParameterRows, LabelsComeFromTheDisplayNameOrTheKeySplitIntoWords)
{
    EXPECT_EQ(lv::SplitKeyIntoWords("Point0"), "Point 0");
    EXPECT_EQ(lv::SplitKeyIntoWords("BackgroundImage"), "Background Image");
    EXPECT_EQ(lv::SplitKeyIntoWords("radius"), "radius");
    CIAttribute a;
    a.key = "inputRadius";
    EXPECT_EQ(lv::LabelForAttribute(a), "Radius");
    a.key = "inputPoint0";
    EXPECT_EQ(lv::LabelForAttribute(a), "Point 0");
    // The key's first word has five letters like "input", which shows that the label cuts by
    // length and does not check the prefix.
    a.key = "widthPoint";
    EXPECT_FALSE(lv::KeyHasInputPrefix(a.key));
    EXPECT_EQ(lv::LabelForAttribute(a), "Point") << "the first five characters go all the same";
    a.displayName = "Corner";
    EXPECT_EQ(lv::LabelForAttribute(a), "Corner");
    auto twirl = CIFilter::filterWithName("CITwirlDistortion");
    // This is the same text the drag test reads back from the undo list.
    EXPECT_EQ(lv::ActionNameForFilter(*twirl, "inputCenter"), "Change to Twirl Distortion Center");
}

TEST(ParameterRows, ALabelThatDoesNotFitEndsInDotsWithinItsField)
{
    // Letters 6 points wide, dots 1: three dots take less room than a letter.
    const auto measure = [](const std::string& s) {
        double w = 0;
        for (char c : s)
            w += c == '.' ? 1 : 6;
        return w;
    };
    struct Case {
        double width;
        std::string text, expected;
    };
    // The text has the width less 5 to fit in. In 47 "Radiuses" needs 48, while "Radiuse..." takes
    // 7 * 6 + 3 = 45. In 42 "Intensity" keeps six letters, 39 with the dots, as seven would need
    // 45. In 15 "Br..." fits exactly.
    const Case cases[] = {
        { 65, "Radius", "Radius" },          // 36 fits 60
        { 65, "Saturation", "Saturation" },  // exactly 60 fits
        { 52, "Radiuses", "Radiuse..." },    // one letter over: only the last letter gives way
        { 47, "Intensity", "Intens..." },    // then letter by letter
        { 20, "Brightness", "Br..." },
    };
    for (const Case& c : cases) {
        const std::string out = lv::EllipsizeField(c.width, measure, c.text);
        EXPECT_EQ(out, c.expected) << c.text << " in " << c.width;
        EXPECT_LE(measure(out), c.width - 5) << out;
    }
}

TEST(ParameterRows, RowsAndReadoutsFollowTheAttributeTypes)
{
    struct Case {
        const char* filter;
        const char* key;
        lv::ParameterRowKind kind;
        // The code also picks the readout format: 0 gives two decimals, 1 degrees with one, 2
        // percent with three, 3 one decimal.
        int dataType;
    };
    const Case cases[] = {
        { "CIGaussianBlur", "inputRadius", lv::ParameterRowKind::slider, 3 },
        { "CIHueAdjust", "inputAngle", lv::ParameterRowKind::slider, 1 },
        { "CIColorControls", "inputSaturation", lv::ParameterRowKind::slider, 0 },
        { "CITwirlDistortion", "inputCenter", lv::ParameterRowKind::offset, 0 },
        { "CICrop", "inputRectangle", lv::ParameterRowKind::vector, 0 },
        { "CIAffineTransform", "inputTransform", lv::ParameterRowKind::transform, 0 },
        { "CIShadedMaterial", "inputShadingImage", lv::ParameterRowKind::imageWell, 0 },
        { "CIColorMonochrome", "inputColor", lv::ParameterRowKind::colorWell, 0 },
        { "CIColorCube", "inputCubeData", lv::ParameterRowKind::none, 0 },
    };
    for (const Case& c : cases) {
        auto f = CIFilter::filterWithName(c.filter);
        // ASSERT rather than EXPECT, since the filter is dereferenced next; a failure ends the
        // whole test, not just this case.
        ASSERT_TRUE(f) << c.filter;
        const CIAttribute* found = nullptr;
        for (const CIAttribute& a : f->attributes().inputs)
            if (a.key == c.key)
                found = &a;
        ASSERT_TRUE(found) << c.filter << " " << c.key;
        EXPECT_EQ(lv::RowKindForAttribute(*found), c.kind) << c.filter << " " << c.key;
        EXPECT_EQ(lv::DataTypeForAttributeType(found->type), c.dataType) << c.filter << " " << c.key;
    }
    // The readouts: degrees for angles, percent for times, and each its own format.
    EXPECT_EQ(lv::FormatReadout(kPi / 2, 1), "90.0");
    EXPECT_EQ(lv::FormatReadout(0.25, 2), "25.000");
    EXPECT_EQ(lv::FormatReadout(12.345, 3), "12.3");
    EXPECT_EQ(lv::FormatReadout(1.5, 0), "1.50");
    // The way back from the field to the parameter undoes the same conversion: degrees to radians,
    // percent to a fraction.
    EXPECT_NEAR(lv::ReadoutToValue(90, 1), kPi / 2, 1e-12);
    EXPECT_NEAR(lv::ReadoutToValue(25, 2), 0.25, 1e-12);
}

TEST(ParameterRows, ATransformSplitsIntoScaleAngleStretchAndSkewAndBack)
{
    const lv::TransformRows id = lv::DecomposeTransform(CIAffine {});
    EXPECT_EQ(lv::FormatReadout(id.scale, 0), "1.00");
    EXPECT_EQ(lv::FormatReadout(id.angle, 1), "0.0");
    EXPECT_EQ(lv::FormatReadout(id.stretch, 0), "1.00");
    EXPECT_EQ(lv::FormatReadout(id.skew, 0), "0.00");
    // Rows of every kind go through the matrix and come back, the translation kept.
    const lv::TransformRows cases[] = { { 2, 0.3, 1.5, 0.2 }, { 0.5, kPi / 2, 2, 0 }, { 1, 4, 0.7, -1.5 },
        { 3, kPi, 1, 0.5 } };
    for (const lv::TransformRows& r : cases) {
        // The second matrix supplies only the translation, which the four rows cannot express; it
        // must come through exactly.
        const CIAffine m = lv::ComposeTransform(r, CIAffine::translation(7, -3));
        EXPECT_EQ(m.tx, 7);
        EXPECT_EQ(m.ty, -3);
        const lv::TransformRows back = lv::DecomposeTransform(m);
        EXPECT_NEAR(back.scale, r.scale, 1e-9);
        // The case with angle 4 is past half a turn: it has to come back as 4 and not as the equal
        // angle 4 - 2π, about -2.28.
        EXPECT_NEAR(back.angle, r.angle, 1e-9);
        EXPECT_NEAR(back.stretch, r.stretch, 1e-9);
        EXPECT_NEAR(back.skew, r.skew, 1e-9);
    }
    // Turning by 90° through the angle row leaves the other three.
    lv::TransformRows turned = lv::DecomposeTransform(CIAffine::scale(2, 2));
    turned.angle = kPi / 2;
    const lv::TransformRows after = lv::DecomposeTransform(lv::ComposeTransform(turned, CIAffine {}));
    EXPECT_NEAR(after.scale, 2, 1e-9);
    EXPECT_NEAR(after.stretch, 1, 1e-9);
    EXPECT_NEAR(after.skew, 0, 1e-9);
}

TEST(ParameterRows, ThumbnailsAre64OnTheLongerSide)
{
    int w = 0, h = 0;
    lv::ThumbnailSize(200, 100, w, h);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 32);
    lv::ThumbnailSize(1, 1000, w, h);
    // 1 * 64 / 1000 would come to 0, so the shorter side is held at 1 and the thumbnail is never
    // empty.
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 64);
    lv::ThumbnailSize(1000, 1, w, h);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 1);
}

TEST(EffectWindow, OpensOnItsSampleStackAndAddsFiltersFromThePanel)
{
    // The window is one for the whole program, so anything left open by an earlier test has to go
    // first.
    lv::test::reset_program_state();
    OpenEffectWindow();
    lv::EffectWindowParts parts = lv::effect_window_parts();
    ASSERT_TRUE(parts.window);
    EXPECT_TRUE(IsWindowVisible(parts.window));
    EXPECT_EQ(parts.viewArea.right, 480);
    ASSERT_TRUE(parts.stack->baseImage());
    EXPECT_EQ(parts.stack->baseImage()->extent(), (CIRect { 0, 0, 480, 360 }));
    EXPECT_TRUE(lv::add_effect_window_filter("CIZoomBlur"));
    EXPECT_FALSE(lv::add_effect_window_filter("CINoSuchFilter"));
    // The new filter goes on top of the stack. That the last layer is still the zoom blur also
    // shows that the unknown filter's failed call added nothing.
    CIFilter* zoom = parts.stack->filterAtIndex(parts.stack->layerCount() - 1);
    ASSERT_TRUE(zoom);
    // Half of the 480 by 360 base image.
    EXPECT_EQ(vec(*zoom, "inputCenter"), (std::vector<double> { 240, 180 })) << "a new centre starts mid-picture";
    OpenEffectWindow();
    EXPECT_EQ(lv::effect_window_parts().window, parts.window) << "one window, brought forward";
    lv::test::reset_program_state();
    // The parts are asked for again, because those fetched earlier describe the window from before
    // the reset.
    EXPECT_FALSE(lv::effect_window_parts().window);
}
