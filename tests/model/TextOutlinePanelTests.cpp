// Convert Text to Outlines: a text becomes one path panel of all its glyphs that draws as
// the text did, selected, with undo giving the text back.
#include "cocoa/text/ObjectTextBridge.h"
#include "model/ObjectKinds.h"
#include "model/Undo.h"
#include "paths/PathNodeList.h"
#include "paths/ShapeOutlines.h"
#include "model/TextOutlinePanels.h"
#include "platform/core/TextEdit.h"
#include "render/RenderFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace lv::test;

namespace {

// Rectangles are given as top, left, bottom, right. The page is 300 wide and 90 high, and the text
// box leaves 60 in height for one line at 48 points.
constexpr Rect kPage { 0, 0, 90, 300 };
constexpr Rect kTextBox { 15, 10, 75, 290 };

// The conversion gathers glyph outlines in the shared path node list, so its arrays must exist and
// be empty before a case starts. Teardown drops the undo record first, while the document it
// refers to is still there.
class TextOutlinePanelTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        AllocatePathNodeArrays();
        ResetPathNodeList();
    }
    void TearDown() override
    {
        ResetUndo();
        ReleasePathNodeArrays();
        RenderTest::TearDown();
    }
    // A black text at 48 points with the letters' counters ("O", "b", "e", "8").
    ObjectRecHandle black_text(std::u16string_view characters)
    {
        ObjectRecHandle h = text_object(kTextBox);
        lv::set_object_text(h, characters);
        TEHandle te(lv::text_data(h)->teHandle);
        (*te)->txSize = 48;
        StyleSpec s;
        s.fill = { 1, { 0, 0, 0 }, {}, 0 };
        apply_style(h, s);
        (*h)->set_active(1);
        return h;
    }
    Image render(const char* name) { return render_page(kPage, name); }
    // Deleted objects can remain linked in the list, so they are filtered out here; counting raw
    // links could report more objects than the page shows.
    static std::vector<ObjectRecHandle> live_objects()
    {
        std::vector<ObjectRecHandle> all;
        for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
            if (!(*h)->deleted())
                all.push_back(h);
        return all;
    }
};

// Darkness of a pixel on the white page, 0 (white) to 1 (black).
double ink(UInt32 pixel) { return (255 - ((pixel >> 8) & 0xFF)) / 255.0; }

TEST_F(TextOutlinePanelTest, TheOutlinePanelCoversWhatTheTextDid)
{
    ObjectRecHandle text = black_text(u"Obe8 AVg");
    const Image before = render("text-before-outlines");
    // Copied by value before the conversion, because the text's data gives way to panel data under
    // the same handle.
    const StyleRecord style = lv::text_data(text)->style;

    ConvertTextToOutlinePanel(text, true);
    const std::vector<ObjectRecHandle> objects = live_objects();
    ASSERT_EQ(objects.size(), 1u) << "one object for the whole text";
    ObjectRecHandle panel = objects.front();
    EXPECT_EQ(panel, text) << "the panel takes the text's place in the list";
    ASSERT_EQ((*panel)->type(), unsigned(kPanelObject));
    EXPECT_EQ(lv::panel_data(panel)->panelShapeKind, kShapePathObject);
    ASSERT_TRUE((*panel)->customPathHandle);
    EXPECT_EQ((*panel)->active(), 1u);
    EXPECT_EQ(gCurObjectHandle, panel);
    EXPECT_EQ(std::memcmp(&lv::panel_data(panel)->style, &style, sizeof style), 0) << "the text's style is kept";
    const Image after = render("text-as-outline-panel");

    // Coverage: the same ink in total (within 2%), and no more than 1% of the inked
    // pixels differ by more than a quarter of full coverage (edge anti-aliasing only).
    // Filled counters or lost glyphs would fail both.
    double inkBefore = 0, inkAfter = 0;
    int inked = 0, differing = 0;
    for (std::size_t i = 0; i < before.pixels.size(); ++i) {
        // One byte of the pixel is enough, as black on white gives only greys: 255 counts as 0, 0
        // as 1 and 128 as about 0.5. Both images come from the same page rectangle, so equal
        // indexes mean equal places.
        const double a = ink(before.pixels[i]), b = ink(after.pixels[i]);
        inkBefore += a;
        inkAfter += b;
        // A pixel counts as inked if either image is more than half dark there, so glyphs lost or
        // added by the conversion are both included.
        inked += a > 0.5 || b > 0.5;
        differing += std::abs(a - b) > 0.25;
    }
    // Two blank pages would agree perfectly, so the text must first be shown to have drawn
    // something.
    ASSERT_GT(inkBefore, 1500) << "the text drew its glyphs";
    EXPECT_NEAR(inkAfter, inkBefore, inkBefore * 0.02);
    // With 2000 inked pixels at most 20 may differ; the integer division rounds the bound down.
    EXPECT_LE(differing, inked / 100) << differing << " of " << inked << " inked pixels differ";
}

TEST_F(TextOutlinePanelTest, UndoGivesTheTextBack)
{
    ObjectRecHandle text = black_text(u"Obe8");
    const Image before = render("text-before-undo");
    ConvertTextToOutlinePanel(text, false);
    ASSERT_EQ((*live_objects().front())->type(), unsigned(kPanelObject));
    // Stops the test if there is no record, since the next line reads through the pointer.
    ASSERT_TRUE(CurrentUndoRecord());
    EXPECT_EQ(CurrentUndoRecord()->operation, kUndoSnapshot);

    PerformUndo();
    const std::vector<ObjectRecHandle> objects = live_objects();
    ASSERT_EQ(objects.size(), 1u);
    // The object is looked up in the list again instead of through the old handle, so the check
    // does not depend on undo reusing it.
    ObjectRecHandle back = objects.front();
    EXPECT_EQ((*back)->type(), unsigned(kTextObject));
    EXPECT_FALSE((*back)->customPathHandle);
    EXPECT_EQ(lv::object_text(back), u"Obe8");
    EXPECT_TRUE(ImagesMatch("text-after-undo", render("text-after-undo").view(), before.view(), 8));
}

// A text is left alone if it belongs to a group, already carries a path or has no glyphs to
// outline. In each case one text object with the same characters must remain.
TEST_F(TextOutlinePanelTest, RefusedTextsAndBlankTextsStayAsTheyAre)
{
    struct Case {
        const char* name;
        std::u16string_view characters;
        // A plain function pointer will do, because the lambdas in the table capture nothing.
        void (*prepare)(ObjectRecHandle text);
    };
    const Case cases[] = {
        { "grouped text", u"AB", [](ObjectRecHandle t) { (*t)->set_groupingLevel(1); } },
        { "text with a path", u"AB",
            [](ObjectRecHandle t) {
                (*t)->customPathHandle = TypedHandle<CustomPathRecord>(NewHandleClear(sizeof(CustomPathRecord)));
            } },
        { "only spaces", u"   ", [](ObjectRecHandle) {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the object of the previous case, so the count of one refers to this case alone.
        dispose_current_list();
        ObjectRecHandle text = black_text(c.characters);
        c.prepare(text);
        ConvertTextToOutlinePanel(text, false);
        ASSERT_EQ(live_objects().size(), 1u);
        EXPECT_EQ((*live_objects().front())->type(), unsigned(kTextObject));
        EXPECT_EQ(lv::object_text(live_objects().front()), c.characters);
        (*text)->set_groupingLevel(0);
    }
    // A null handle has to be accepted and do nothing; reaching the end without a crash is the
    // check.
    ConvertTextToOutlinePanel(nullptr, false);
}

}
