// Text objects drawn through the renderer as the page draws them, compared with reviewed
// golden images: a headline of one style and one of several styles in their rectangles,
// a headline in an arched envelope, and body text held by a circle panel.
#include "../render/RenderFixture.h"

#include "cocoa/ZQTextStorage.h"
#include "model/ActiveObject.h"
#include "model/ObjectAccess.h"
#include "shell/ObjectShapeServices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace lv::test;

// Antialiased edges may move by a level or two between builds; a misplaced or missing
// glyph is far above it.
constexpr int kGoldenTolerance = 8;

NSFont font(const char* name, double size) { return NSFont::named(name, size).value(); }

TextAttributes attributes(const char* name, double size, NSColor colour = { 0, 0, 0, 1 })
{
    TextAttributes a;
    a.font = font(name, size);
    a.foregroundColor = colour;
    NSParagraphStyle p;
    p.alignment = NSJustifiedTextAlignment;
    a.paragraphStyle = p;
    return a;
}

class TextObjectRendering : public RenderTest {
protected:
    // A navy fill with a thin outline, no shadow.
    static StyleSpec plain_style()
    {
        StyleSpec s;
        s.fill = { 1, { 0x1000, 0x2000, 0x7000 }, {}, 0 };
        return s;
    }
    ObjectRecHandle headline(Rect r, const NSAttributedString& text)
    {
        ObjectRecHandle h = text_object(r);
        lv::text_storage((*h)->nsTextStorage)->setAttributedString(text);
        apply_style(h, plain_style());
        return h;
    }
    void compare_with_golden(const std::string& name, const Image& actual)
    {
        write_png(test_output_dir() + "/" + name + ".png", actual.view());
        const std::string golden = fixture_path("cocoa/" + name + ".png");
        if (std::getenv("LV_UPDATE_GOLDENS")) {
            std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
            ASSERT_TRUE(write_png(golden, actual.view()));
        }
        Image expected;
        ASSERT_TRUE(read_png(golden, expected)) << "no golden image " << golden;
        EXPECT_TRUE(ImagesMatch(name, actual.view(), expected.view(), kGoldenTolerance));
    }
};

}

TEST_F(TextObjectRendering, HeadlinesOfOneAndSeveralStylesInTheirRectanglesAndAnEnvelope)
{
    PageWorld page({ 0, 0, 240, 320 });
    headline({ 10, 10, 60, 310 }, NSAttributedString(u"Lettrovane", attributes("Times-Roman", 30)));

    NSAttributedString mixed(u"Bold and plain", attributes("Times-Roman", 30));
    mixed.setAttributes(attributes("Helvetica-Bold", 30, { 0.8, 0.1, 0.1, 1 }), { 0, 4 });
    headline({ 70, 10, 120, 310 }, mixed);

    ObjectRecHandle arched
        = headline({ 140, 10, 230, 310 }, NSAttributedString(u"Arched", attributes("Helvetica-Bold", 30)));
    SetActiveObject(arched);
    ApplyShapePresetToText(1, true); // the arch: both edges bowed upwards
    (*arched)->set_active(0);

    draw_all(page.world);
    compare_with_golden("rendered_headlines", page.image());
}
