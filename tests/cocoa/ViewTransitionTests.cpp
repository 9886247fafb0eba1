// The view transition: every effect starts from the first look and ends on the second,
// the flip and cube corners follow the perspective rule, the flip shows the final look
// from its first frame past half way, and the window's drag keeps its top on the screen.
#include "cocoa/FancyTransitionWindow.h"
#include "cocoa/ViewTransition.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The views, the delegate's bounds and the pixel lookup share this size; the lookup relies on rows
// being exactly kW pixels long.
constexpr int kW = 64, kH = 48;

// A view of a single colour, so that one pixel is enough to tell which of the two looks is on
// show.
class FlatView : public lv::TransitionView {
public:
    explicit FlatView(std::uint32_t colour)
        : m_colour(colour)
    {
    }
    CIRect frame() const override { return { 0, 0, kW, kH }; }
    void cacheDisplay(std::uint32_t* words, int width, int height, std::size_t rowBytes) const override
    {
        // The row length comes in bytes and the buffer is in 32-bit words, hence the division by
        // 4. Stepping by width instead would slant the picture wherever rows are padded.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                words[std::size_t(y) * (rowBytes / 4) + std::size_t(x)] = m_colour;
    }

private:
    std::uint32_t m_colour;
};

// Stands in for the window. A request to display draws the running transition at once, and the
// drawn image is kept as bytes, so a test can set a progress and read the resulting frame on the
// next line.
class Recorder : public lv::TransitionDelegate {
public:
    CIRect bounds() const override { return { 0, 0, kW, kH }; }
    void drawBackground(const CIRect&, std::uint32_t* words, int width, int height, std::size_t rowBytes) override
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                words[std::size_t(y) * (rowBytes / 4) + std::size_t(x)] = 0xFF000000u;
    }
    void display() override
    {
        // Without this check a display request outside a run, or before SetUp has linked the
        // transition, would draw.
        if (transition && transition->isAnimating())
            transition->draw(bounds());
    }
    void drawImage(const CIImageRef& image, const CIRect& into) override
    {
        last = CIContext::renderRGBA8(image, into);
        ++drawn;
    }
    // Not owned. It is set in SetUp because the delegate is constructed before the transition that
    // points back to it.
    lv::Transition* transition = nullptr;
    std::vector<std::uint8_t> last;
    int drawn = 0;
};

// Four bytes a pixel in the order red, green, blue, alpha: the centre (32, 24) starts at (24 * 64
// + 32) * 4 = 6272. The pointer goes stale when the next frame replaces the vector.
const std::uint8_t* pixel(const std::vector<std::uint8_t>& px, int x, int y) { return &px[(std::size_t(y) * kW + x) * 4]; }

struct ViewTransitionTest : ::testing::Test {
    void SetUp() override
    {
        lv::test::reset_program_state();
        delegate.transition = &transition;
    }
    void TearDown() override { lv::test::reset_program_state(); }
    // Starts `style` from red to blue; false when it did not start.
    bool start(int style, float direction = 1)
    {
        // Both views are given again for each run, since a run can use up the final look, as the
        // flip does.
        transition.setStyle(style, direction);
        transition.setInitialView(red);
        transition.setFinalView(blue);
        return transition.start();
    }
    Recorder delegate;
    // Declared after the delegate whose address it takes, so it is also destroyed first.
    lv::Transition transition { &delegate, nullptr };
    FlatView red { 0xFFFF0000u }, blue { 0xFF0000FFu };
};

}

TEST_F(ViewTransitionTest, EveryEffectGoesFromTheFirstLookToTheSecond)
{
    for (int style = 0; style < lv::Transition::kStyleCount; ++style) {
        SCOPED_TRACE(lv::Transition::styleName(style));
        ASSERT_TRUE(start(style));
        ASSERT_TRUE(transition.isAnimating());
        EXPECT_TRUE(transition.animation()->timerRunning()) << "the timer runs while it plays";
        // Progress is set by hand, so the test does not wait for the timer. The limits of 200 and
        // 40 leave room for filters that do not reproduce the colours exactly.
        transition.animation()->setCurrentProgress(0);
        const std::uint8_t* first = pixel(delegate.last, kW / 2, kH / 2);
        EXPECT_GT(first[0], 200);
        EXPECT_LT(first[2], 40);
        transition.animation()->setCurrentProgress(1);
        const std::uint8_t* last = pixel(delegate.last, kW / 2, kH / 2);
        EXPECT_LT(last[0], 40);
        EXPECT_GT(last[2], 200);
        // The same count is expected for each style, so a new start must begin counting afresh.
        EXPECT_EQ(transition.frames(), 3u) << "the start's own frame and the two asked for";
        transition.reset();
        EXPECT_FALSE(transition.isAnimating()) << "reset ends the run and its timer";
    }
}

TEST_F(ViewTransitionTest, StylesWithoutFiltersOrPicturesDoNotStart)
{
    EXPECT_FALSE(start(10));
    EXPECT_FALSE(start(-1));
    EXPECT_FALSE(transition.isAnimating());
    // The refused starts above had already handed over both views. Reset drops them; otherwise the
    // final look would still be there and this start would succeed.
    transition.reset();
    transition.setStyle(lv::Transition::kDissolve, 1);
    transition.setInitialView(red);
    EXPECT_FALSE(transition.start()) << "no final look";
    ASSERT_TRUE(start(lv::Transition::kZoomDissolve));
    EXPECT_TRUE(transition.chaining());
    EXPECT_TRUE(transition.transitionFilter2());
}

TEST_F(ViewTransitionTest, TheFlipShowsTheFinalLookPastHalfWay)
{
    ASSERT_TRUE(start(lv::Transition::kFlip));
    const CIRect b = delegate.bounds();
    // The frames are asked for in this order because passing half way uses up the final image: it
    // must still be held at 0.49 and be gone after 0.51.
    EXPECT_TRUE(transition.frameImage(0.49, b));
    EXPECT_TRUE(transition.finalImage()) << "before half way the final look waits";
    const std::vector<std::uint8_t> px = CIContext::renderRGBA8(transition.frameImage(0.51, b), b);
    EXPECT_FALSE(transition.finalImage()) << "handed to the filter at the first frame past half way";
    EXPECT_GT(pixel(px, kW / 2, kH / 2)[2], 200);
    // Edge-on the face is a thin band: the middle column only.
    const std::vector<std::uint8_t> edge = CIContext::renderRGBA8(transition.frameImage(0.5, b), b);
    // Column 4 is far from the middle column 32, so it must be nearly clear.
    EXPECT_LT(pixel(edge, 4, kH / 2)[3], 20);
}

TEST_F(ViewTransitionTest, PerspectiveCornersOfAFaceSeenHeadOn)
{
    // The x and z of the face's two upright edges, followed by the corners expected on the view.
    struct Case {
        double x1, z1, x2, z2;
        double tr[2], tl[2], br[2], bl[2];
    };
    // d = 5w: w = 10, h = 5, d = 50. Head on at the distance d the face fills the view;
    // twice as far it is half the size about the centre.
    const Case cases[] = {
        { 10, 50, -10, 50, { 20, 0 }, { 0, 0 }, { 20, 10 }, { 0, 10 } },
        { 10, 100, -10, 100, { 15, 2.5 }, { 5, 2.5 }, { 15, 7.5 }, { 5, 7.5 } },
    };
    auto f = CIFilter::filterWithName("CIPerspectiveTransform");
    ASSERT_TRUE(f);
    for (const Case& c : cases) {
        // The last arguments are d, w and h. A corner lies at w + x * d / z: for x = 10 and z =
        // 100 that is 10 + 10 * 50 / 100 = 15, and its height is 5 - 5 * 50 / 100 = 2.5.
        lv::Transition::updatePerspectiveFilter(*f, c.x1, c.z1, c.x2, c.z2, 50, 10, 5);
        const auto at = [&](const char* key) { return std::get<std::vector<double>>(f->valueForKey(key)); };
        EXPECT_EQ(at("inputTopRight"), (std::vector<double> { c.tr[0], c.tr[1] }));
        EXPECT_EQ(at("inputTopLeft"), (std::vector<double> { c.tl[0], c.tl[1] }));
        EXPECT_EQ(at("inputBottomRight"), (std::vector<double> { c.br[0], c.br[1] }));
        EXPECT_EQ(at("inputBottomLeft"), (std::vector<double> { c.bl[0], c.bl[1] }));
    }
}

TEST_F(ViewTransitionTest, TheEaseIsSlowAtBothEnds)
{
    // The ends are compared exactly, since a run has to begin and finish on the pure looks.
    EXPECT_EQ(lv::TransitionEaseInOut(0), 0);
    EXPECT_EQ(lv::TransitionEaseInOut(1), 1);
    EXPECT_DOUBLE_EQ(lv::TransitionEaseInOut(0.5), 0.5);
    EXPECT_LT(lv::TransitionEaseInOut(0.1), 0.1);
    EXPECT_GT(lv::TransitionEaseInOut(0.9), 0.9);
}

TEST_F(ViewTransitionTest, TheDraggedWindowKeepsItsTopOnTheScreen)
{
    // A Point lists v before h, so { 300, 400 } is 300 down and 400 across.
    struct Case {
        Point mouse, initial;
        SInt16 screenTop;
        Point origin;
    };
    // The origin is the mouse less the grab point: 300 - 20 = 280 and 400 - 30 = 370. The vertical
    // result is held at the screen's top: 10 - 20 = -10 becomes 0, and 40 - 20 = 20 becomes 22.
    const Case cases[] = {
        { { 300, 400 }, { 20, 30 }, 0, { 280, 370 } },
        { { 10, 400 }, { 20, 30 }, 0, { 0, 370 } },     // would rise above the top
        { { 40, 400 }, { 20, 30 }, 22, { 22, 370 } },   // below a menu bar's screen top
    };
    for (const Case& c : cases) {
        const Point o = lv::FancyTransitionDragOrigin(c.mouse, c.initial, c.screenTop);
        EXPECT_EQ(o.v, c.origin.v);
        EXPECT_EQ(o.h, c.origin.h);
    }
}

TEST_F(ViewTransitionTest, TheWindowPlaysATurnAndEndsOnTheOtherFace)
{
    WindowRef window = CreateCocoaFancyTransitionWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(gFancyTransitionWindowRef, window);
    EXPECT_EQ(CreateCocoaFancyTransitionWindow(), window) << "one window";
    ASSERT_TRUE(lv::play_fancy_transition(lv::Transition::kCube, false));
    lv::Transition* t = lv::fancy_transition_parts().transition;
    ASSERT_TRUE(t && t->isAnimating());
    EXPECT_FALSE(lv::play_fancy_transition(lv::Transition::kCube, false)) << "one run at a time";
    // Moving the progress draws a frame; only the timer's last tick ends the run.
    t->animation()->setCurrentProgress(1);
    EXPECT_TRUE(t->isAnimating());
    // A lower bound, because the running timer may add frames of its own.
    EXPECT_GE(t->frames(), 2u);
    // Closes the window in the middle of a run; the global must be cleared even then.
    lv::close_fancy_transition_window();
    EXPECT_FALSE(gFancyTransitionWindowRef);
}
