// Text objects drawn through the renderer as the page draws them, compared with reviewed
// golden images: a headline of one style and one of several styles in their rectangles,
// a headline in an arched envelope, and body text held by a circle panel.
#include "../render/RenderFixture.h"
#include "support/GoldenImages.h"

#include "cocoa/text/ZQTextStorage.h"
#include "model/ActiveObject.h"
#include "model/ObjectAccess.h"
#include "paths/ObjectShapeServices.h"

#include <gtest/gtest.h>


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
    // A navy fill, no outline or shadow.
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
    EXPECT_TRUE(MatchesGolden("cocoa/rendered_headlines.png", page.image().view(), kGoldenTolerance));
}
