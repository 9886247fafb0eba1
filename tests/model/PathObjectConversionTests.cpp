/*
 * Turns texts and panels into path objects and checks what is left of the originals.
 * RebuildObjectPathGeometry gives one object a custom path record in place of its old shape, and
 * BreakTextIntoGlyphObjects replaces a text by one path text for each glyph that has an outline.
 * The tests make objects in the fixture's document, run a conversion, then read the object, its
 * data and its path back through the handles. FillSeriesEntryForGlyph is tested first as plain
 * arithmetic and then through the fills that converted objects receive.
 */
#include "support/DocumentFixture.h"
#include "cocoa/text/ObjectTextBridge.h"
#include "cocoa/TextEditorWindow.h"
#include "model/PathShapes.h"
#include "model/ShapeConversions.h"
#include "paths/PathNodeList.h"
#include "paths/ShapeOutlines.h"
#include "platform/core/FixMath.h"
#include "platform/core/TextEdit.h"
#include "render/ImageListLookup.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Puts gCurShapeKind back and empties both image id lists after each test, because all three are
// global and would carry over into the next one. This happens before the base class takes its own
// state down.
class PathObjectConversionTest : public lv::test::PathDocumentTest {
protected:
    void SetUp() override
    {
        PathDocumentTest::SetUp();
        m_savedShapeKind = gCurShapeKind;
    }
    void TearDown() override
    {
        gCurShapeKind = m_savedShapeKind;
        lv::set_image_list_ids(false, {});
        lv::set_image_list_ids(true, {});
        PathDocumentTest::TearDown();
    }

    // Makes a text object, gives it its characters and then writes the size straight into its
    // TextEdit record. The kind has to be a text kind, since the record is reached through the
    // text data's teHandle.
    ObjectRecHandle text_object(unsigned kind, std::u16string_view characters, Rect r = { 20, 20, 120, 320 })
    {
        ObjectRecHandle h = make(kind, r);
        lv::set_object_text(h, characters);
        TEHandle te(lv::text_data(h)->teHandle);
        (*te)->txSize = 48;
        return h;
    }

    // Walks the global object list from its top and stops at a null or emptied handle. The result
    // is a copy of the handles in list order; it owns nothing and does not follow later changes to
    // the list.
    static std::vector<ObjectRecHandle> objects()
    {
        std::vector<ObjectRecHandle> all;
        for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
            all.push_back(h);
        return all;
    }

    SInt32 m_savedShapeKind = 0;
};

TEST_F(PathObjectConversionTest, CircleTextBecomesAPathTextWithShapeIndexZero)
{
    ObjectRecHandle text = text_object(kCircleTextObject, u"AB", { 20, 20, 220, 220 });
    // Starts at a value other than zero, so the zero expected below can only come from the
    // conversion.
    lv::text_data(text)->shapeIndex = 5;
    ASSERT_TRUE(lv::text_data(text)->shape.IsCircleRec);
    // This panel is not selected, which is why it must stay unmarked when the converted text is
    // marked dirty.
    ObjectRecHandle other = make(kPanelObject, { 300, 300, 320, 320 }, false);

    EXPECT_EQ(RebuildObjectPathGeometry(text, true, 0), 1);
    EXPECT_EQ((*text)->type(), unsigned(kTextObject));
    const TextObjectData* t = lv::text_data(text);
    EXPECT_EQ(t->shapeIndex, 0);
    EXPECT_EQ(t->shapeF.IsCircleRec, 0);
    EXPECT_EQ(t->shapeF.customized, 1);
    EXPECT_EQ(t->shape.IsCircleRec, 0);
    ASSERT_TRUE((*text)->customPathHandle);
    const CustomPathRecord* path = *(*text)->customPathHandle;
    EXPECT_GT(path->nodeCount, 4);
    // The record's bounds are the object's geometry and the new envelope's bounds.
    Rect bounds;
    // The path's Fixed bounds are rounded to an integer rectangle by the program's own conversion,
    // so they can be compared exactly with the object's rectangle.
    MyFixedRect boundsF = path->bounds;
    FixedRectToRect(&boundsF, &bounds);
    EXPECT_EQ(std::memcmp(&(*text)->rect, &bounds, sizeof bounds), 0);
    EXPECT_EQ(Fixed(t->shapeF.boundsF.left), Fixed(path->bounds.left));
    // The glyphs were placed in the circle shape, not left at the layout's origin (their
    // cells reach from the line's top, a little beyond the cap-height text box).
    EXPECT_GT(Fixed(path->bounds.left), Long2Fix(10));
    EXPECT_LT(Fixed(path->bounds.right), Long2Fix(240));
    // The converted object is left as the current object.
    EXPECT_TRUE(gCurObjectHandle == text);
    EXPECT_EQ((*other)->dirty(), 0u) << "marks follow the selection";
    EXPECT_EQ((*text)->dirty(), 1u);
}

// The document-space rectangle stays in document space when the page is zoomed.
TEST_F(PathObjectConversionTest, ZoomedConversionKeepsTheDocumentRectangleInDocumentSpace)
{
    // At 200 % a view length is twice the document length: the 400 unit view width stands for
    // about 200 document units. The tolerance below is 2 because one unit of rounding in the
    // document counts double in the view.
    set_zoom(200);
    ObjectRecHandle panel = make(kPanelObject, { 40, 40, 240, 440 });
    ASSERT_EQ(RebuildObjectPathGeometry(panel, false, 0), 1);
    const Rect view = (*panel)->rect, doc = (*panel)->actualRect;
    EXPECT_NEAR(view.right - view.left, 2 * (doc.right - doc.left), 2);
    EXPECT_NEAR(view.bottom - view.top, 2 * (doc.bottom - doc.top), 2);
    const Rect docShape = lv::panel_data(panel)->docShape.boundsR;
    EXPECT_NEAR(docShape.right - docShape.left, doc.right - doc.left, 1);
}

TEST_F(PathObjectConversionTest, PanelsBecomePathPanels)
{
    struct Case {
        const char* name;
        unsigned kind;
        SInt16 shapeKind;
    };
    for (Case c : { Case { "circle panel", kCirclePanelObject, 0 }, Case { "rectangle panel", kPanelObject, 0 },
             Case { "oval panel", kPanelObject, 2 } }) {
        SCOPED_TRACE(c.name);
        ObjectRecHandle panel = make(c.kind, { 10, 10, 110, 210 });
        // The shape kind is set after the object is made and before the conversion reads it. All
        // three rows must end as kShapePathObject, whatever kind they started with.
        lv::panel_data(panel)->panelShapeKind = c.shapeKind;
        (*panel)->set_convertedPictObject(1);
        (*panel)->set_makeTransparentPict(1);
        EXPECT_EQ(RebuildObjectPathGeometry(panel, false, 0), 1);
        EXPECT_EQ((*panel)->type(), unsigned(kPanelObject));
        EXPECT_EQ(lv::panel_data(panel)->panelShapeKind, kShapePathObject);
        EXPECT_EQ(lv::panel_data(panel)->shape.IsCircleRec, 0);
        // The flag was set above, so a zero here shows that the conversion clears it.
        EXPECT_EQ((*panel)->makeTransparentPict(), 0u);
        ASSERT_TRUE((*panel)->customPathHandle);
        EXPECT_GT((*(*panel)->customPathHandle)->nodeCount, 3);
    }
}

TEST_F(PathObjectConversionTest, NothingChangesWithoutAnOutline)
{
    // Spaces have no outline, so the path stays empty and the conversion has to fail with 0 and
    // leave the circle text as it was.
    ObjectRecHandle spaces = text_object(kCircleTextObject, u"   ");
    const unsigned before = (*spaces)->type();
    // Counted after the object exists, so a path record left allocated by the failed conversion
    // would raise the number.
    const std::size_t handles = lv::live_handle_count();
    EXPECT_EQ(RebuildObjectPathGeometry(spaces, true, 0), 0);
    EXPECT_EQ((*spaces)->type(), before);
    EXPECT_FALSE((*spaces)->customPathHandle);
    EXPECT_EQ(lv::text_data(spaces)->shape.IsCircleRec, 1);
    EXPECT_EQ(lv::live_handle_count(), handles) << "the empty path was not kept";

    ObjectRecHandle picture = make(kPictureObject, { 0, 0, 10, 10 });
    // A result of 1 therefore does not prove that a path was made; customPathHandle tells that.
    EXPECT_EQ(RebuildObjectPathGeometry(picture, true, 0), 1) << "other kinds are left alone";
    EXPECT_FALSE((*picture)->customPathHandle);
}

TEST_F(PathObjectConversionTest, CapitalsAreOutlinedAndTheTextPutBack)
{
    // The upper-case text is the reference: "ab" with all caps set must give as many nodes as
    // "AB".
    ObjectRecHandle upper = text_object(kTextObject, u"AB");
    ASSERT_EQ(RebuildObjectPathGeometry(upper, false, 0), 1);
    ObjectRecHandle lower = text_object(kTextObject, u"ab");
    (*lower)->set_allCaps(1);
    ASSERT_EQ(RebuildObjectPathGeometry(lower, false, 0), 1);
    EXPECT_EQ((*(*lower)->customPathHandle)->nodeCount, (*(*upper)->customPathHandle)->nodeCount);
    // The capitals serve the outline only, and the object still holds the characters that were
    // typed.
    EXPECT_EQ(lv::object_text(lower), u"ab");
}

TEST_F(PathObjectConversionTest, ThreeGlyphsWithAMiddleSpaceGiveTwoSelectedPieces)
{
    for (UInt8 frontToBack : { 0, 1 }) {
        SCOPED_TRACE(frontToBack ? "front to back" : "back to front");
        // The second round starts from an empty list, because the loop below looks at every object
        // in it.
        lv::test::dispose_current_list();
        // A selected bystander is neither copied nor converted.
        ObjectRecHandle bystander = make(kPanelObject, { 400, 400, 420, 420 }, true);
        ObjectRecHandle text = text_object(kTextObject, u"A B");
        lv::text_data(text)->frontToBack = frontToBack;
        (*bystander)->set_active(1);
        // The editor is shown first so that the check after the break can see it being closed.
        lv::set_cocoa_text_editor_visible(true);

        EXPECT_EQ(BreakTextIntoGlyphObjects(text, true), 1);
        EXPECT_FALSE(IsCocoaTextEditorVisible());
        EXPECT_EQ(gIsolateOneGlyph, 0);
        std::vector<ObjectRecHandle> pieces;
        for (ObjectRecHandle h : objects()) {
            if (h == bystander) {
                // The bystander was active before the break. Afterwards only the new pieces are
                // active.
                EXPECT_EQ((*h)->active(), 0u);
                EXPECT_FALSE((*h)->customPathHandle);
                continue;
            }
            EXPECT_EQ((*h)->type(), unsigned(kTextObject));
            EXPECT_TRUE((*h)->customPathHandle);
            EXPECT_EQ((*h)->active(), 1u);
            pieces.push_back(h);
        }
        // Three characters give two pieces because the space has no outline. The original text
        // does not remain as an extra object either, since it would be counted here.
        ASSERT_EQ(pieces.size(), 2u);
        // One piece per letter: side by side, not on top of each other.
        const MyFixedRect a = (*(*pieces[0])->customPathHandle)->bounds;
        const MyFixedRect b = (*(*pieces[1])->customPathHandle)->bounds;
        // The stacking order decides which letter comes first in the list, so either piece may be
        // the left one.
        EXPECT_TRUE(a.right <= b.left || b.right <= a.left);
    }
}

TEST_F(PathObjectConversionTest, BreakingRefusesContainedGroupedAndPathTexts)
{
    struct Case {
        const char* name;
        // Puts the text into the state that the break must refuse; the panel is used only by the
        // contained text row.
        void (*prepare)(ObjectRecHandle text, ObjectRecHandle panel);
    };
    const Case cases[] = {
        { "contained pure-type text",
            [](ObjectRecHandle t, ObjectRecHandle p) {
                (*t)->set_canBeRenderedWithPureType(1);
                (*t)->containerPartner = p;
            } },
        { "grouped text", [](ObjectRecHandle t, ObjectRecHandle) { (*t)->set_groupingLevel(1); } },
        { "text with a path",
            [](ObjectRecHandle t, ObjectRecHandle) {
                (*t)->customPathHandle = TypedHandle<CustomPathRecord>(NewHandleClear(sizeof(CustomPathRecord)));
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lv::test::dispose_current_list();
        ObjectRecHandle panel = make(kPanelObject, { 0, 0, 200, 200 }, false);
        ObjectRecHandle text = text_object(kTextObject, u"AB");
        c.prepare(text, panel);
        // Taken after the preparation, so the comparison shows only what the break does. The same
        // handles in the same order mean that no piece was added and the text was not replaced.
        const std::vector<ObjectRecHandle> before = objects();
        EXPECT_EQ(BreakTextIntoGlyphObjects(text, false), 0);
        EXPECT_EQ(objects(), before);
        EXPECT_EQ((*text)->type(), unsigned(kTextObject));
        (*text)->containerPartner = nullptr;
    }
}

// The series entry of a converted glyph, from its position (by series type), the start,
// the offset and the repeat setting.
TEST(FillSeriesEntry, FollowsTypeStartOffsetAndRepeat)
{
    // Types 2 and 5 take their position from first, types 3 and 6 from second, and the other types
    // listed here use entry.
    struct Case {
        const char* name;
        SInt32 count, type, offset, start;
        bool repeat;
        SInt32 glyph, entry, first, second;
        SInt32 expected;
    };
    // With repeat, the position less the start is brought into the series by whole series lengths:
    // position 0 with start 10 and 4 entries gives -10 + 12 = 2. Without repeat, a position past
    // the end stays on the last entry, so 3 of 3 gives 2. An offset sum of 15 or more wraps:
    // position 20 of 15 is held at 14, and 14 + 14 - 15 = 13. A count of zero gives 0 instead of a
    // division by zero.
    const Case cases[] = {
        { "first entry", 3, 1, 0, 0, true, 0, 0, 9, 9, 0 },
        { "entry index wraps", 3, 1, 0, 0, true, 4, 4, 0, 0, 1 },
        { "offset wraps at 15", 3, 1, 14, 0, true, 2, 2, 0, 0, 1 },
        { "start raises by whole series", 3, 1, 0, 2, true, 0, 0, 0, 0, 1 },
        { "far below the start", 4, 4, 0, 10, true, 0, 0, 0, 0, 2 },
        { "type 2 takes the first position", 4, 2, 0, 0, true, 0, 0, 7, 1, 3 },
        { "type 5 takes the first position", 2, 5, 0, 1, true, 1, 0, 0, 1, 1 },
        { "type 3 takes the second position", 4, 3, 1, 0, true, 0, 0, 7, 5, 2 },
        { "type 6 takes the second position", 5, 6, 0, 0, true, 0, 0, 1, 3, 3 },
        { "no repeat, inside", 3, 1, 0, 0, false, 2, 2, 0, 0, 2 },
        { "no repeat, past the end", 3, 1, 0, 0, false, 3, 3, 0, 0, 2 },
        { "no repeat, before the start", 3, 1, 5, 2, false, 1, 1, 0, 0, 7 },
        { "no repeat, offset wraps", 15, 1, 14, 0, false, 20, 20, 0, 0, 13 },
        { "no entries", 0, 1, 0, 0, true, 0, 0, 0, 0, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FillSeriesEntryForGlyph(c.count, c.type, c.offset, c.start, c.repeat, c.glyph, c.entry, c.first,
                      c.second),
            c.expected)
            << c.name;
}

TEST_F(PathObjectConversionTest, GlyphPiecesTakeTheirFillSeriesEntries)
{
    ObjectRecHandle text = text_object(kTextObject, u"ABC");
    TextObjectData* t = lv::text_data(text);
    t->frontToBack = 1;
    t->style.set_useFillSeriesSpec(1);
    // Type 1 follows the glyph's own entry index, so with three glyphs and three swatches each
    // swatch is used once.
    t->style.fillSeriesType = 1;
    t->style.set_fillSeriesRepeat(1);
    t->setFillSeriesCount(3);
    for (int i = 0; i < 3; ++i)
        t->fillSeriesSwatches[i].rgb = { UInt16(1000 * (i + 1)), 0, 0 };

    ASSERT_EQ(BreakTextIntoGlyphObjects(text, false), 1);
    std::vector<ObjectRecHandle> pieces = objects();
    ASSERT_EQ(pieces.size(), 3u);
    // Left to right is glyph order.
    std::sort(pieces.begin(), pieces.end(), [](ObjectRecHandle a, ObjectRecHandle b) {
        // List order is stacking order, so the pieces are sorted by the left edge of their paths
        // before they are matched with swatches.
        return (*(*a)->customPathHandle)->bounds.left < (*(*b)->customPathHandle)->bounds.left;
    });
    // Each piece ends with a plain colour fill and the series switched off. The reds are 1000,
    // 2000 and 3000 from left to right.
    for (int i = 0; i < 3; ++i) {
        const StyleRecord& style = lv::text_data(pieces[i])->style;
        EXPECT_EQ(style.useFillSeriesSpec(), 0u);
        EXPECT_EQ(style.mainFillType(), 1u);
        EXPECT_EQ(style.mainFillTextureType.fillKind(), 1u);
        EXPECT_EQ(style.mainFill, 1);
        EXPECT_EQ(style.mainFillForeColorSpec.rgbColor.red, 1000 * (i + 1)) << i;
    }
}

TEST_F(PathObjectConversionTest, ImageSeriesEntriesNameListOrCatalogueImages)
{
    // Image 5 stands in both lists but at different places, second in one and fourth in the other,
    // so the result shows which list was searched.
    lv::set_image_list_ids(false, { 7, 5 });
    lv::set_image_list_ids(true, { 9, 9, 9, 5 });
    struct Case {
        const char* name;
        UInt32 image;
        bool libraryFlag;
        SInt16 mainFill;
        SInt32 mainFillImage;
    };
    // In the two list rows mainFillImage is the complement of a number n and mainFill is n + 259:
    // n = 1 gives -2 and 260, n = 30 gives -31 and 289. Image 3000 is in neither list, so it keeps
    // its own number and the complement of it.
    const Case cases[] = {
        { "application list", 5, false, 260, -2 },
        { "library list", 5, true, 289, -31 },
        { "catalogue image", 3000, false, 3000, ~SInt32(3000) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectRecHandle text = text_object(kTextObject, u"A");
        (*text)->thePicHandle = NewHandleClear(8);
        TextObjectData* t = lv::text_data(text);
        t->style.set_useFillSeriesSpec(1);
        t->style.fillSeriesType = 4;
        t->style.set_fillSeriesRepeat(1);
        // With a single entry the glyph takes entry 0, so only the image lookup differs between
        // the rows.
        t->setFillSeriesCount(1);
        t->fillSeriesImages[0] = c.image;
        // This bit of the text flags chooses the library list; without it the application list is
        // searched.
        t->textFlags = c.libraryFlag ? 0x4000 : 0;
        ASSERT_EQ(RebuildObjectPathGeometry(text, false, 0), 1);
        const StyleRecord& style = lv::text_data(text)->style;
        EXPECT_EQ(style.mainFillTextureType.fillKind(), 2u);
        EXPECT_EQ(style.mainFillTextureType.tileKind(), 2u);
        EXPECT_EQ(style.mainFill, c.mainFill);
        EXPECT_EQ(SInt32(style.mainFillImage), c.mainFillImage);
        // The picture handle attached above is dropped, so the object does not keep a picture from
        // before its fill and geometry changed.
        EXPECT_FALSE((*text)->thePicHandle);
    }
}

} // namespace
