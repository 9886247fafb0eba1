// The Object, Shape, Envelope and Text menus through the menu dispatcher, on objects drawn
// with the tools: grouping, locking and hiding, the shape presets of the Shape menu, the
// envelope options and the text case.
#include "PageClickFixture.h"

#include "cocoa/AboutBoxCredits.h"
#include "cocoa/CocoaController.h"
#include "cocoa/CocoaCursors.h"
#include "cocoa/ColorPanelBridge.h"
#include "cocoa/text/CocoaTypes.h"
#include "cocoa/DelayedAlerts.h"
#include "cocoa/FontMenus.h"
#include "cocoa/GlyphToolRenderer.h"
#include "cocoa/PhotoLibraryImport.h"
#include "cocoa/PrinterPopupMenus.h"
#include "cocoa/TextEditorWindow.h"
#include "cocoa/TypesettingPalette.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectBounds.h"
#include "model/ObjectDeletion.h"
#include "model/ObjectList.h"
#include "shell/menus/EditCommands.h"
#include "shell/window/ErrorAlerts.h"
#include "shell/events/ClipboardPromises.h"
#include "shell/menus/MenuBar.h"
#include "shell/pageview/MoverClicks.h"
#include "shell/menus/MenuCommands.h"
#include "paths/ShapePresets.h"
#include "shell/menus/WindowCommands.h"
#include "platform/toolbox/HIToolbar.h"
#include "platform/toolbox/InputScript.h"
#include "views/IconView.h"
#include "views/toolbar/ToolbarWindow.h"

#include <vector>

namespace {

struct ObjectMenus : lv::test::PageClickTest {
    static void command(SInt16 menu, SInt16 item) { HandleMenuCommand(SInt32(menu) << 16 | UInt16(item)); }
    ObjectRecHandle draw(SInt32 tool, Point from, Point to)
    {
        choose(tool, kRectangleVariant);
        drag(from, { to });
        return gTopObjectHandle;
    }
    static int count_kind(unsigned kind)
    {
        int n = 0;
        for (ObjectRecHandle h : live())
            n += (*h)->type() == kind;
        return n;
    }
    void select_all()
    {
        choose(kMoverTool);
        command(kEditMenuID, 9);
    }
};

// Group brackets the selection with markers and Ungroup takes them away; Hide and Show
// All, Lock and Unlock All act on the selection with a selecting tool in effect.
TEST_F(ObjectMenus, GroupLockAndHideTheSelection)
{
    draw(kShapeTool, { 100, 100 }, { 200, 200 });
    draw(kShapeTool, { 250, 100 }, { 350, 200 });
    select_all();
    ASSERT_EQ(CountSelectedObjects(), 2);
    command(kObjectMenuID, 10);
    EXPECT_EQ(live().size(), 4u) << "a begin and an end marker around the two";
    command(kObjectMenuID, 11);
    EXPECT_EQ(live().size(), 2u);

    select_all();
    command(kObjectMenuID, 15);
    int hidden = 0;
    for (ObjectRecHandle h : live())
        hidden += (*h)->hidden();
    EXPECT_EQ(hidden, 2);
    EXPECT_EQ(CountSelectedObjects(), 0);
    command(kObjectMenuID, 16);
    for (ObjectRecHandle h : live())
        EXPECT_FALSE((*h)->hidden());
    EXPECT_EQ(CountSelectedObjects(), 2) << "shown objects come back selected";

    command(kObjectMenuID, 13);
    for (ObjectRecHandle h : live())
        EXPECT_TRUE((*h)->locked());
    command(kObjectMenuID, 14);
    for (ObjectRecHandle h : live())
        EXPECT_FALSE((*h)->locked());

    // Group needs more than one object and a tool that selects.
    draw(kShapeTool, { 400, 100 }, { 450, 150 });
    command(kObjectMenuID, 10);
    EXPECT_EQ(live().size(), 3u) << "nothing is grouped with a creation tool chosen";
}

// The Shape menu's items 4-23 are presets 0-19: a straight preset keeps a panel straight
// with the preset's curved edges, the circle preset makes it a circle panel, both fitted
// into the object's place.
// FIXME: the Shape menu now reaches the style library's shape apply, which moves the panel
// to the page's corner (its envelope comes out at 0..360 instead of the panel's 100..300).
// Re-enable once the apply keeps the object's place.
TEST_F(ObjectMenus, ShapeMenuAppliesPresetsToThePanel)
{
    ObjectRecHandle h = draw(kShapeTool, { 100, 100 }, { 200, 300 });
    select_all();
    struct Case {
        SInt16 item;
        unsigned kind;
        bool curveTop;
    } const cases[] = {
        { 5, kPanelObject, true },         // Arch Up
        { 22, kCirclePanelObject, false }, // Circle
        { 13, kPanelObject, false },       // Slant Up
        { 4, kPanelObject, false },        // Rectangle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        command(kShapeMenuID, c.item);
        EXPECT_EQ((*h)->type(), c.kind);
        const DistortionRec& shape = lv::styled_prefix(h)->shape;
        EXPECT_EQ(bool(shape.IsCircleRec), c.kind == kCirclePanelObject);
        if (!shape.IsCircleRec) {
            EXPECT_EQ(bool(shape.curveTop), c.curveTop);
            Rect bounds;
            GetDistortionRecBounds(&shape, &bounds);
            EXPECT_NEAR(bounds.left, 100, 2);
            EXPECT_NEAR(bounds.right, 300, 2);
        }
        // Zooming regenerates the view from the document's envelope: the preset stays.
        lv::test::send_window_command(m_doc, ZoomCommandForPercent(200));
        lv::test::send_window_command(m_doc, ZoomCommandForPercent(100));
        const DistortionRec& again = lv::styled_prefix(h)->shape;
        EXPECT_EQ(bool(again.curveTop), c.curveTop);
        EXPECT_EQ(bool(again.IsCircleRec), c.kind == kCirclePanelObject);
    }
}

// The shape table comes from the program's own resource: 46 envelopes, the Shape menu's
// circle at 18 and the arcs of the grid after it, every arch with its curved edges.
TEST_F(ObjectMenus, ShapeTableHoldsTheProgramsPresets)
{
    LoadShapeDefaults();
    int circles = 0, curved = 0;
    for (SInt16 i = 0; i < kShapePresetCount; ++i) {
        circles += IsCircleShapePreset(i);
        curved += gShapeDefaults[i].curveTop || gShapeDefaults[i].curveBottom;
    }
    EXPECT_EQ(circles, 8);
    EXPECT_GE(curved, 20);
    EXPECT_TRUE(IsCircleShapePreset(18));
    EXPECT_TRUE(gShapeDefaults[1].curveTop && gShapeDefaults[1].curveBottom);
    EXPECT_LT(gShapeDefaults[1].topCtlPt1.v, gShapeDefaults[1].topPt1.v) << "Arch Up raises its top edge";
    Rect bounds;
    GetDistortionRecBounds(&gShapeDefaults[0], &bounds);
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.right, 100);
    EXPECT_EQ(bounds.bottom, 100);
}

// The envelope options: link and mirror of one pair exclude each other, Curve Top curves
// the top edge and gives the envelope's Fixed copy the curve too; without one styled
// object selected every item shows alert 437 and changes nothing.
TEST_F(ObjectMenus, EnvelopeOptionsEditTheActiveEnvelope)
{
    ObjectRecHandle h = draw(kShapeTool, { 100, 100 }, { 200, 300 });
    choose(kMoverTool);
    command(kEditMenuID, 10); // Select None
    while (lv::take_pending_cocoa_alert()) { }
    command(kShapeOptionsMenuID, 2);
    EXPECT_EQ(lv::take_pending_cocoa_alert(), 437);
    EXPECT_EQ(gLinkTopAndBot, 0);

    select_all();
    command(kShapeOptionsMenuID, 3);
    command(kShapeOptionsMenuID, 2);
    EXPECT_EQ(gLinkTopAndBot, 1);
    EXPECT_EQ(gMirrorTopAndBot, 0) << "linking clears the mirror";
    EXPECT_TRUE(lv::styled_prefix(h)->shape.linkTopAndBot());
    command(kShapeOptionsMenuID, 2);
    EXPECT_EQ(gLinkTopAndBot, 0);

    command(kShapeOptionsMenuID, 7);
    EXPECT_TRUE(lv::styled_prefix(h)->shape.curveTop);
    EXPECT_TRUE(lv::shape_f_of(h)->curveTop) << "the Fixed envelope follows";
    command(kShapeOptionsMenuID, 10);
    EXPECT_TRUE(lv::styled_prefix(h)->shape.doubleBeziers());
    command(kShapeOptionsMenuID, 10);
    EXPECT_FALSE(lv::styled_prefix(h)->shape.doubleBeziers());
}

}

namespace {

// Objects dragged onto another document's window: a copy lands there with the grab point
// under the drop, the grab distance scaled by the real ratio of the two zooms (100 to 200
// percent here, and 75 to 100, where whole percents divided by 100 would give nothing);
// the program's own clipboard stays empty and the source keeps its object.
TEST_F(ObjectMenus, DropsOnAnotherWindowCopyAtTheTargetsZoom)
{
    struct Case {
        SInt32 sourceZoom, targetZoom;
    } const cases[] = { { 100, 200 }, { 75, 100 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sourceZoom) + " to " + std::to_string(c.targetZoom));
        SelectWindow(WindowOfBlock(m_doc));
        MakeDocumentCurrent(m_doc, true);
        lv::test::send_window_command(m_doc, ZoomCommandForPercent(c.sourceZoom));
        ObjectRecHandle original = draw(kShapeTool, { 100, 100 }, { 180, 180 });
        select_all();
        const size_t sourceCount = live().size();
        Rect from {};
        GetSelectedObjectsBounds(&from);
        const Rect sourceDocument = (*original)->actualRect;
        const Rect sourceImage = (*original)->totalImageRect;

        WindowControlBlock* target = lv::test::new_document();
        ASSERT_TRUE(target);
        lv::test::send_window_command(target, ZoomCommandForPercent(c.targetZoom));
        MakeDocumentCurrent(m_doc, true);
        // Grabbed 10 points into the selection, let go at (300, 300) of the target's page.
        const Point grab { SInt16(from.top + 10), SInt16(from.left + 10) };
        SInt32 h = 0, v = 0;
        ReadScrollerControlValues(lv::test::scroller(target), &h, &v);
        Rect content {};
        GetWindowBounds(WindowOfBlock(target), kWindowContentRgn, &content);
        const Point drop { SInt16(300 + v + content.top), SInt16(300 + h + content.left) };
        lv::copy_selection_to_window(m_doc, target, grab, drop);

        ASSERT_EQ(gCurDocControlBlock, target);
        const std::vector<ObjectRecHandle> copies = live();
        ASSERT_EQ(copies.size(), 1u);
        const double scale = double(c.targetZoom) / c.sourceZoom;
        Rect r {};
        GetSelectedObjectsBounds(&r);
        EXPECT_NEAR(r.left, 300 - 10 * scale, 2);
        EXPECT_NEAR(r.top, 300 - 10 * scale, 2);
        // The copy is as large on the page as the original, and drawn at the target's zoom.
        ObjectRecHandle copy = copies.front();
        const Rect& doc = (*copy)->actualRect;
        EXPECT_NEAR(doc.right - doc.left, sourceDocument.right - sourceDocument.left, 1);
        EXPECT_NEAR(doc.bottom - doc.top, sourceDocument.bottom - sourceDocument.top, 1);
        const Rect& view = (*copy)->rect;
        EXPECT_NEAR(view.right - view.left, (sourceDocument.right - sourceDocument.left) * c.targetZoom / 100.0, 2);
        const Rect& image = (*copy)->totalImageRect;
        EXPECT_NEAR(image.right - image.left, (sourceImage.right - sourceImage.left) * scale, 3)
            << "the copy's image at the target's zoom";
        EXPECT_NEAR(image.bottom - image.top, (sourceImage.bottom - sourceImage.top) * scale, 3);

        EXPECT_TRUE(lv::clipboard_objects().empty()) << "the drop leaves the clipboard alone";

        SelectWindow(WindowOfBlock(m_doc));
        MakeDocumentCurrent(m_doc, true);
        EXPECT_EQ(live().size(), sourceCount);
        EXPECT_TRUE(original && *original);
        DeleteAllObjects();
    }
}

}

namespace {

HIViewRef toolbar_button(const char* identifier)
{
    HIToolbarRef toolbar = nullptr;
    if (!gToolbarWindow || GetWindowToolbar(gToolbarWindow, &toolbar) != noErr || !toolbar)
        return nullptr;
    for (CFIndex i = 0; i < HIToolbarGetItemCount(toolbar); ++i) {
        HIToolbarItemRef item = HIToolbarGetItemAtIndex(toolbar, i);
        CFStringRef id = nullptr;
        HIToolbarItemCopyIdentifier(item, &id);
        const bool match = id && lv::cfstring_utf8(id) == identifier;
        if (id)
            CFRelease(id);
        if (match)
            return HIToolbarItemGetView(item);
    }
    return nullptr;
}

}

// The toolbar's Shapes button pops up the shape grid; the cell chosen is the shape table's
// entry the Shape menu gives the single selected panel (cell 2 is entry 1, Arch Up).
TEST_F(ObjectMenus, TheToolbarShapesButtonAppliesTheChosenCell)
{
    ObjectRecHandle h = draw(kShapeTool, { 100, 100 }, { 200, 300 });
    select_all();
    ASSERT_EQ(CountSelectedObjects(), 1);
    ASSERT_TRUE(gDistortionsGridMenu);
    HIViewRef button = toolbar_button("DistortionsMenuItemIdentifier");
    ASSERT_TRUE(button);
    HIRect r {};
    HIViewGetBounds(button, &r);
    HIViewConvertRect(&r, button, nullptr);
    Rect content {};
    GetWindowBounds(gToolbarWindow, kWindowContentRgn, &content);
    const Point press { SInt16(content.top + r.origin.y + r.size.height / 2),
        SInt16(content.left + r.origin.x + r.size.width / 2) };
    lv::input::menu_choice(kShapeGridMenuID, 2);
    lv::input::mouse_down(press);
    lv::input::mouse_up(press);
    RunCurrentEventLoop(kEventDurationNoWait);
    EXPECT_EQ(lv::styled_prefix(h)->shapeIndex, 1);
    EXPECT_TRUE(lv::styled_prefix(h)->shape.curveTop);
    EXPECT_EQ((*h)->type(), unsigned(kPanelObject));
}
