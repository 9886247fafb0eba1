// The main window as the program shows it after start-up, written as PNG files to look
// at: the untitled page centred on the pasteboard with the rulers, on a 1920 x 1200 and on
// a 1280 x 800 screen, where the window and Fit in Window adapt.
#include "ShellTestSupport.h"

#include "cocoa/text/ObjectTextBridge.h"
#include "model/ObjectCreation.h"
#include "model/ObjectKinds.h"
#include "model/ObjectBounds.h"

#include "platform/toolbox/HIView.h"
#include "platform/toolbox/WindowHost.h"
#include "render/page/PageGeometry.h"
#include "platform/quickdraw/Quickdraw.h"
#include "shell/menus/DocumentCommands.h"
#include "shell/window/DocumentWindowViews.h"
#include "shell/startup/StartupSequence.h"
#include "support/ImagePredicate.h"

#include <string>
#include <vector>

namespace {

// Pixels lie row after row with no padding, so pixel (x, y) is at y * width + x. at() drops the
// top byte, so callers compare plain 0xRRGGBB values. It checks no bounds.
struct Shot {
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    UInt32 at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] & 0xFFFFFF; }
};

Shot capture(WindowRef window)
{
    // An ASSERT can't be used in a function that returns a value, so a failed render is only
    // recorded here and the Shot still goes back, possibly empty. A caller that indexes it should
    // check the width first.
    Shot s;
    EXPECT_TRUE(lv::render_window_pixels(window, s.pixels, s.width, s.height));
    return s;
}

struct MainWindowScreenshot : lv::test::ShellTest { };

TEST_F(MainWindowScreenshot, StartUpShowsTheUntitledPageWithRulersOnEachScreenSize)
{
    struct Case {
        const char* name;
        Rect screen;
    };
    // A Rect lists top, left, bottom, right, so { 0, 0, 1200, 1920 } is 1920 wide and 1200 high.
    const Case cases[] = { { "main-window-1920x1200", { 0, 0, 1200, 1920 } },
        { "main-window-1280x800", { 0, 0, 800, 1280 } } };
    SInt32 fitted[2] = {};
    int i = 0;
    for (const Case& c : cases) {
        // Each case runs the whole start-up again, so the state left by the previous screen goes
        // first. The screens are set before the start-up, which sizes the window from them.
        lv::test::reset_program_state();
        lv::set_screens({ c.screen }, { c.screen });
        RunStartupSequence();
        WindowControlBlock* doc = gCurDocControlBlock;
        ASSERT_TRUE(doc);
        ZoomToFitWindow(false, 0, nullptr, 0);
        fitted[i++] = lv::test::scroller(doc)->wZoomPercent;
        const Shot shot = capture(WindowOfBlock(doc));
        // Stops here on an empty capture, before at() would index a vector without pixels.
        ASSERT_GT(shot.width, 0);
        EXPECT_LE(shot.width, c.screen.right - c.screen.left);
        lv::test::write_png(lv::test::test_output_dir() + "/" + c.name + ".png",
            lv::test::ImageView { shot.pixels.data(), shot.width, shot.height, shot.width });
        // The page's centre is white, the pasteboard beside it grey, the ruler corner light.
        const ScalingScrollerData* data = lv::test::scroller(doc);
        SInt32 h = 0, v = 0;
        // h and v serve as the window position of the page's top left corner, so adding half the
        // page's size gives its centre in the shot.
        ReadScrollerControlValues(data, &h, &v);
        const int cx = int(h) + gPageViewRect.right / 2, cy = int(v) + gPageViewRect.bottom / 2;
        EXPECT_EQ(shot.at(cx, cy), 0xFFFFFFu) << c.name;
        EXPECT_NE(shot.at(data->pageViewBounds.left + 3, cy), 0xFFFFFFu) << "the pasteboard left of the page";
        EXPECT_EQ(shot.at(int(h) + 72, 14), 0x000000u) << "the one-inch tick of the horizontal ruler";
    }
    // fitted[0] belongs to the 1920 x 1200 screen and fitted[1] to the 1280 x 800 one, in the
    // order of the cases.
    EXPECT_LT(fitted[1], fitted[0]) << "the smaller screen fits the page at a smaller step";
}

// Where two shots differ: the count and the box of the differing pixels.
struct Difference {
    int count = 0;
    // The box starts inside out, so the first differing pixel sets all four edges. With no
    // difference it stays that way, so look at count before using it.
    Rect box { 32767, 32767, -32768, -32768 };
};
Difference difference(const Shot& a, const Shot& b)
{
    Difference d;
    // Only the area both shots share is compared; a difference in size alone is not counted.
    for (int y = 0; y < std::min(a.height, b.height); ++y)
        for (int x = 0; x < std::min(a.width, b.width); ++x)
            if (a.at(x, y) != b.at(x, y)) {
                ++d.count;
                d.box.top = std::min<SInt16>(d.box.top, SInt16(y));
                d.box.left = std::min<SInt16>(d.box.left, SInt16(x));
                // Bottom and right lie one past the last pixel, as in any QuickDraw rectangle: a
                // single difference at x 5, y 7 gives top 7, left 5, bottom 8, right 6.
                d.box.bottom = std::max<SInt16>(d.box.bottom, SInt16(y + 1));
                d.box.right = std::max<SInt16>(d.box.right, SInt16(x + 1));
            }
    return d;
}

TEST_F(MainWindowScreenshot, AContainedTextIsShownInsideItsPanel)
{
    // Text the text system sets inside a panel is drawn on the page at the panel, wherever
    // the page view is scrolled to.
    lv::set_screens({ { 0, 0, 800, 1280 } }, { { 0, 0, 800, 1280 } });
    RunStartupSequence();
    WindowControlBlock* doc = gCurDocControlBlock;
    ASSERT_TRUE(doc);
    const Shot empty = capture(WindowOfBlock(doc));
    const Rect box { 100, 80, 220, 300 };
    ASSERT_EQ(NewObject(box, kPanelObject, nullptr, false, 0), 1);
    // Read straight after the creation, because the next NewObject puts its own object on top.
    ObjectRecHandle panel = gTopObjectHandle;
    const Shot withPanel = capture(WindowOfBlock(doc));
    ASSERT_EQ(NewObject(box, kTextObject, nullptr, false, 0), 1);
    ObjectRecHandle text = gTopObjectHandle;
    lv::set_object_text(text, u"Words set inside their panel by the text system, line after line.");
    (*text)->containerPartner = panel;
    (*panel)->containerPartner = text;
    (*text)->set_canBeRenderedWithPureType(1);
    const Shot withText = capture(WindowOfBlock(doc));
    lv::test::write_png(lv::test::test_output_dir() + "/contained-text.png",
        lv::test::ImageView { withText.pixels.data(), withText.width, withText.height, withText.width });
    const Difference panelShown = difference(empty, withPanel), textShown = difference(withPanel, withText);
    ASSERT_GT(panelShown.count, 1000) << "the panel is drawn";
    EXPECT_GT(textShown.count, 150) << "the words are drawn";
    Rect grown = panelShown.box;
    // Negative insets enlarge the rectangle, which lets the text reach one pixel past the panel's
    // drawn edge on each side.
    InsetRect(&grown, -1, -1);
    Rect both;
    // The union equals the grown panel box exactly when the text's box adds nothing outside it.
    UnionRect(&grown, &textShown.box, &both);
    EXPECT_TRUE(EqualRect(&both, &grown)) << "and only inside the panel";
    (*text)->containerPartner = nullptr;
    (*panel)->containerPartner = nullptr;
}

}
