// Rows of the object palette dragged out onto a document's page, through the started
// program and its event loop: on the palette's own document the object lands under the
// pointer (undo puts it back); on another document's page a copy of it lands there;
// let go over no window, nothing changes; carried out of the program, the drag offers
// other programs the selection's EPS, picture and PNG image, as the clipboard format
// preference asks.
#include "shell/PageClickFixture.h"

#include "model/ObjectBounds.h"
#include "model/ObjectList.h"
#include "model/Undo.h"
#include "palettes/objects/ObjectPaletteList.h"
#include "palettes/objects/ObjectPaletteWindow.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Drag.h"
#include "shell/menus/DocumentCommands.h"
#include "foundation/PreferencesRecord.h"
#include "foundation/Keyboard.h"
#include "support/ImagePredicate.h"
#include "support/OutsideTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using lv::test::str;

struct ObjectPaletteDragOut : lv::test::PageClickTest {
    void SetUp() override
    {
        PageClickTest::SetUp();
        ASSERT_EQ(NewObject({ 100, 100, 160, 220 }, 9, nullptr, false, 0), 1);
        m_panel = gTopObjectHandle;
        AssignZOrderIndexes();
        ASSERT_TRUE(CreateObjectPaletteWindow());
        ToggleObjectPalette(HIRectMake(100, 0, 40, 30));
        ASSERT_TRUE(ObjectPaletteVisible());
        // The palette stands at the screen's left edge, clear of the page points used.
        ASSERT_EQ(MoveWindowStructure(gObjectPaletteWindowRef, 0, 60), noErr);
        UpdateObjectListRowCount();
    }
    static Point row_point(int row)
    {
        Rect content {};
        GetWindowBounds(gObjectPaletteWindowRef, kWindowContentRgn, &content);
        return { SInt16(content.top + row * 54 + 20), SInt16(content.left + 150) };
    }
    // Presses on the row's name, drags out through `via` and lets go at `to` (global).
    void drag_out(int row, Point via, Point to)
    {
        const Point from = row_point(row);
        lv::input::mouse_down(from);
        lv::input::pause(0.02);
        lv::input::mouse_move({ SInt16(from.v + 30), from.h });
        lv::input::pause(0.02);
        lv::input::mouse_move(via);
        lv::input::pause(0.02);
        lv::input::mouse_move(to);
        lv::input::pause(0.02);
        lv::input::mouse_up(to);
        run();
    }
    // A point beside or below the document window, on the desk.
    bool desk_point(Point* desk) const
    {
        Rect doc {};
        GetWindowBounds(WindowOfBlock(m_doc), kWindowStructureRgn, &doc);
        WindowRef under = nullptr;
        for (Point p : { Point { SInt16(doc.top + 50), SInt16(doc.right + 5) }, Point { SInt16(doc.bottom + 5), 500 } })
            if (FindWindow(p, &under) == inDesk) {
                *desk = p;
                return true;
            }
        return false;
    }
    static Point centre(ObjectRecHandle h)
    {
        const Rect r = (*h)->rect;
        return { SInt16((r.top + r.bottom) / 2), SInt16((r.left + r.right) / 2) };
    }
    ObjectRecHandle m_panel = nullptr;
};

TEST_F(ObjectPaletteDragOut, ARowLetGoOnItsOwnPageMovesTheObjectThereAndUndoPutsItBack)
{
    const Point drop = global({ 400, 450 });
    WindowRef under = nullptr;
    ASSERT_EQ(FindWindow(drop, &under), inContent);
    ASSERT_EQ(under, WindowOfBlock(m_doc)) << "the drop point lies on the page";
    const SInt32 changes = m_doc->wChangeCount;

    drag_out(0, global({ 300, 400 }), drop);
    ASSERT_EQ(live().size(), 1u) << "moved, not copied";
    EXPECT_TRUE((*m_panel)->active()) << "the dragged row's object is selected";
    const Point c = centre(m_panel);
    EXPECT_NEAR(c.h, 450, 1) << str((*m_panel)->rect);
    EXPECT_NEAR(c.v, 400, 1) << str((*m_panel)->rect);
    EXPECT_EQ((*m_panel)->rect.right - (*m_panel)->rect.left, 120) << "its size stays";
    EXPECT_GT(m_doc->wChangeCount, changes);
    EXPECT_EQ(gFileIsDirty, 1);

    PerformUndo();
    EXPECT_TRUE(lv::test::same((*gTopObjectHandle)->rect, { 100, 100, 160, 220 })) << str((*gTopObjectHandle)->rect);
}

TEST_F(ObjectPaletteDragOut, ARowLetGoOverNoWindowChangesNothing)
{
    Point desk {};
    ASSERT_TRUE(desk_point(&desk));
    const SInt32 changes = m_doc->wChangeCount;
    drag_out(0, global({ 300, 400 }), desk);
    EXPECT_TRUE(lv::test::same((*m_panel)->rect, { 100, 100, 160, 220 })) << str((*m_panel)->rect);
    EXPECT_EQ(m_doc->wChangeCount, changes);
}

TEST_F(ObjectPaletteDragOut, ARowCarriedOutOfTheProgramOffersThePictureItsPNGAndItsEPS)
{
    Point desk {};
    ASSERT_TRUE(desk_point(&desk));
    // Another program takes the drop: it reads what it understands.
    std::vector<std::string> types;
    std::string png, pict, own, eps;
    lv::set_desktop_drag_handler([&](const lv::DesktopDragOffer& offer) {
        types = offer.types;
        png = offer.data("image/png");
        eps = offer.data(lv::scrap_mime_type(FOUR_CHAR_CODE("AICB")));
        pict = offer.data(lv::scrap_mime_type(FOUR_CHAR_CODE("PICT")));
        own = offer.data(lv::scrap_mime_type(FOUR_CHAR_CODE("ZQLR")));
        return true;
    });
    struct Unhook {
        ~Unhook() { lv::set_desktop_drag_handler(nullptr); }
    } unhook;
    const SInt32 changes = m_doc->wChangeCount;
    drag_out(0, global({ 300, 400 }), desk);

    EXPECT_NE(std::find(types.begin(), types.end(), "image/png"), types.end());
    EXPECT_NE(std::find(types.begin(), types.end(), lv::scrap_mime_type(FOUR_CHAR_CODE("PICT"))), types.end());
    EXPECT_EQ(std::find(types.begin(), types.end(), lv::scrap_mime_type(FOUR_CHAR_CODE("ZQLR"))), types.end())
        << "the objects themselves stay in the program";
    EXPECT_TRUE(own.empty());
    // The PNG as libpng reads it: the panel's picture, at the size of its drawing (its
    // shadow included).
    const Rect drawn = (*m_panel)->totalImageRect;
    ASSERT_GT(png.size(), 8u);
    const std::string path = lv::test::test_output_dir() + "/dragged-row.png";
    std::ofstream(path, std::ios::binary).write(png.data(), std::streamsize(png.size()));
    lv::test::Image image;
    ASSERT_TRUE(lv::test::read_png(path, image));
    EXPECT_NEAR(image.width, drawn.right - drawn.left, 2) << str(drawn);
    EXPECT_NEAR(image.height, drawn.bottom - drawn.top, 2);
    // The picture: its frame is the same drawing's.
    ASSERT_GE(pict.size(), 10u);
    Handle h = NewHandle(Size(pict.size()));
    ASSERT_TRUE(h);
    std::memcpy(*h, pict.data(), pict.size());
    Rect frame {};
    EXPECT_TRUE(QDGetPictureBounds(PicHandle(h), &frame));
    EXPECT_EQ(frame.right - frame.left, image.width);
    EXPECT_EQ(frame.bottom - frame.top, image.height);
    DisposeHandle(h);
    // The EPS of the selection in the Illustrator form, as an export of it writes.
    EXPECT_NE(std::find(types.begin(), types.end(), lv::scrap_mime_type(FOUR_CHAR_CODE("AICB"))), types.end());
    EXPECT_EQ(eps.rfind("%!PS-Adobe", 0), 0u) << eps.substr(0, 40);
    EXPECT_NE(eps.find("%%BoundingBox:"), std::string::npos);
    EXPECT_NE(eps.find("%%EOF"), std::string::npos) << "the whole file, not a part";
    const std::string epsPath = lv::test::test_output_dir() + "/dragged-row.eps";
    std::ofstream(epsPath, std::ios::binary).write(eps.data(), std::streamsize(eps.size()));
    // Ghostscript draws it: the panel's drawing, inked, in a bounding box a few points
    // larger than the drawing.
    lv::test::Image drawnByGs;
    ASSERT_TRUE(lv::test::rasterise_eps(epsPath, lv::test::test_output_dir() + "/dragged-row-gs.png", drawnByGs));
    EXPECT_GE(drawnByGs.width, drawn.right - drawn.left);
    EXPECT_LE(drawnByGs.width, drawn.right - drawn.left + 6);
    EXPECT_GE(drawnByGs.height, drawn.bottom - drawn.top);
    EXPECT_LE(drawnByGs.height, drawn.bottom - drawn.top + 6);
    const auto marked = std::count_if(drawnByGs.pixels.begin(), drawnByGs.pixels.end(),
        [](std::uint32_t p) { return (p & 0xFFFFFF) != 0xFFFFFF; });
    EXPECT_GT(marked, std::ptrdiff_t(drawnByGs.pixels.size() / 5)) << "Ghostscript drew next to nothing";
    // The objects stay where they were: the other program has a copy.
    EXPECT_TRUE(lv::test::same((*m_panel)->rect, { 100, 100, 160, 220 })) << str((*m_panel)->rect);
    EXPECT_EQ(m_doc->wChangeCount, changes);
}

// The rows follow the page drag's rule: the clipboard format preference picks the EPS and
// the picture (with its PNG), Option without Command the EPS alone.
struct RowDragFlavorCase {
    UInt16 preference;
    bool option;
    bool eps, picture;
};

struct ObjectPaletteDragOutFlavors : ObjectPaletteDragOut, testing::WithParamInterface<RowDragFlavorCase> { };

TEST_P(ObjectPaletteDragOutFlavors, ARowCarriedOutOffersWhatTheFormatPreferenceAsks)
{
    const RowDragFlavorCase& c = GetParam();
    Point desk {};
    ASSERT_TRUE(desk_point(&desk));
    std::vector<std::string> types;
    lv::set_desktop_drag_handler([&](const lv::DesktopDragOffer& offer) {
        types = offer.types;
        return true;
    });
    struct Unhook {
        ~Unhook() { lv::set_desktop_drag_handler(nullptr); }
    } unhook;
    UInt16 word = 0;
    std::memcpy(&word, gPreferencesRecord + 34, 2);
    word = UInt16((word & ~0x380) | c.preference);
    std::memcpy(gPreferencesRecord + 34, &word, 2);
    if (c.option)
        lv::input::key_down(kVK_Option);
    drag_out(0, global({ 300, 400 }), desk);
    if (c.option) {
        lv::input::key_up(kVK_Option);
        run();
    }
    auto offered = [&](const std::string& type) { return std::find(types.begin(), types.end(), type) != types.end(); };
    ASSERT_FALSE(types.empty()) << "the drag left the program";
    EXPECT_EQ(offered(lv::scrap_mime_type(FOUR_CHAR_CODE("AICB"))), c.eps);
    EXPECT_EQ(offered(lv::scrap_mime_type(FOUR_CHAR_CODE("PICT"))), c.picture);
    EXPECT_EQ(offered("image/png"), c.picture);
    EXPECT_FALSE(offered(lv::scrap_mime_type(FOUR_CHAR_CODE("ZQLR"))));
    EXPECT_TRUE(lv::test::same((*m_panel)->rect, { 100, 100, 160, 220 })) << str((*m_panel)->rect);
}

INSTANTIATE_TEST_SUITE_P(FormatPreference, ObjectPaletteDragOutFlavors,
    testing::Values(RowDragFlavorCase { 0, false, true, true }, RowDragFlavorCase { 0x80, false, false, true },
        RowDragFlavorCase { 0x100, false, true, false }, RowDragFlavorCase { 0, true, true, false }));

TEST_F(ObjectPaletteDragOut, ARowLetGoOnAnotherDocumentsPageCopiesTheObjectThere)
{
    WindowControlBlock* source = m_doc;
    CreateDocumentWindow(kDocumentWindowKind, true);
    WindowControlBlock* target = gCurDocControlBlock;
    ASSERT_NE(target, source);
    WindowRef targetWindow = WindowOfBlock(target);
    // The palette lists the source document again.
    MakeDocumentCurrent(source, true);
    UpdateObjectListRowCount();
    ASSERT_EQ(MoveWindowStructure(targetWindow, 500, 120), noErr);
    SelectWindow(targetWindow);
    Rect content {};
    GetWindowBounds(targetWindow, kWindowContentRgn, &content);
    SInt32 h = 0, v = 0;
    ReadScrollerControlValues(lv::test::scroller(target), &h, &v);
    const Point drop { SInt16(content.top + v + 200), SInt16(content.left + h + 250) };
    WindowRef under = nullptr;
    ASSERT_EQ(FindWindow(drop, &under), inContent);
    ASSERT_EQ(under, targetWindow);

    drag_out(0, { SInt16(drop.v - 40), SInt16(drop.h - 40) }, drop);
    EXPECT_TRUE(lv::test::same((*m_panel)->rect, { 100, 100, 160, 220 })) << "the source keeps its object";
    MakeDocumentCurrent(target, false);
    const std::vector<ObjectRecHandle> copies = live();
    ASSERT_EQ(copies.size(), 1u);
    const Point c = centre(copies.front());
    EXPECT_NEAR(c.h, 250, 1) << str((*copies.front())->rect);
    EXPECT_NEAR(c.v, 200, 1) << str((*copies.front())->rect);
}

}

namespace {
// A second drag of the same row is a drag like the first: the object lands where each
// drag is let go.
TEST_F(ObjectPaletteDragOut, ARowDraggedTwiceLandsWhereEachDragIsLetGo)
{
    drag_out(0, global({ 300, 400 }), global({ 400, 450 }));
    EXPECT_NEAR(centre(m_panel).v, 400, 1) << str((*m_panel)->rect);
    EXPECT_NEAR(centre(m_panel).h, 450, 1) << str((*m_panel)->rect);
    drag_out(0, global({ 300, 500 }), global({ 500, 520 }));
    EXPECT_NEAR(centre(m_panel).v, 500, 1) << str((*m_panel)->rect);
    EXPECT_NEAR(centre(m_panel).h, 520, 1) << str((*m_panel)->rect);
    ASSERT_EQ(live().size(), 1u) << "moved both times, never copied";
}
}
