// An outline's width in pixels follows its own object and style, whatever was drawn
// before it (a style preview, another object), and stays the same when its document is
// saved and read back.
#include "render/RenderFixture.h"

#include "documents/DocumentContentsFile.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using namespace lv::test;

constexpr RGBColor kNavy { 0x1000, 0x2000, 0x7000 };
constexpr RGBColor kPaper { 0xF000, 0xE800, 0xC000 };

bool navy(UInt32 px)
{
    const int r = int((px >> 16) & 0xFF), g = int((px >> 8) & 0xFF), b = int(px & 0xFF);
    return std::abs(r - 0x10) < 40 && std::abs(g - 0x20) < 40 && std::abs(b - 0x70) < 40;
}

// The run of outline colour met first from the left on the object's middle row.
int outline_width(const Image& img, int row)
{
    int x = 0;
    while (x < img.width && !navy(img.view().at(x, row)))
        ++x;
    int width = 0;
    while (x < img.width && navy(img.view().at(x, row)))
        ++x, ++width;
    return width;
}

class OutlineWidth : public RenderTest {
protected:
    ObjectRecHandle outlined(Rect r, bool scaleWithObject)
    {
        StyleSpec styling;
        styling.fill = { 1, kPaper, kPaper, 0 };
        styling.outline = { 1, kNavy, kNavy, 8 };
        ObjectRecHandle h = panel(r, styling);
        lv::styled_prefix(h)->style.set_ScaleLinesSwitch(scaleWithObject);
        MarkObjectChanged(h, true);
        return h;
    }
    Image render(const std::string& name)
    {
        Image img = render_page({ 0, 0, 260, 300 }, name);
        return img;
    }
};

TEST_F(OutlineWidth, FollowsTheObjectNotWhatWasDrawnBeforeAndSurvivesAReopen)
{
    // An 8-point outline: with the style's lines scaling with the object, an object h
    // points high has it h / 120 as wide; otherwise it keeps its 8.
    struct Case {
        SInt16 height;
        bool scaleWithObject;
        int width;
    };
    const Case cases[] = {
        { 90, true, 6 },
        { 120, true, 8 },
        { 180, true, 12 },
        { 90, false, 8 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " high, scaling " << c.scaleWithObject);
        const Rect r { 40, 60, SInt16(40 + c.height), 240 };
        const int row = 40 + c.height / 2;
        outlined(r, c.scaleWithObject);
        // What the last preview or object drawn left behind.
        gCurrentStyleSettings.lineWidthPercent = 33;
        const Image live = render("outline-live-" + std::to_string(c.height));
        EXPECT_NEAR(outline_width(live, row), c.width, 1) << "drawn live";

        std::string bytes;
        ASSERT_EQ(lv::build_document_contents(&bytes, false, 0), noErr);
        dispose_current_list();
        gCurrentStyleSettings.lineWidthPercent = 100; // a program just started
        ASSERT_EQ(lv::read_document_contents(bytes, false), kReadSucceeded);
        ASSERT_EQ(CountObjects(), 1);
        // Drawn from its caches as read, then rendered again.
        const Image reopened = render("outline-reopened-" + std::to_string(c.height));
        EXPECT_EQ(outline_width(reopened, row), outline_width(live, row)) << "drawn from the reopened document";
        MarkObjectChanged(gTopObjectHandle, true);
        gCurrentStyleSettings.lineWidthPercent = 250;
        const Image again = render("outline-rerendered-" + std::to_string(c.height));
        EXPECT_EQ(outline_width(again, row), outline_width(live, row)) << "rendered again after the reopen";
        dispose_current_list();
    }
}

}
