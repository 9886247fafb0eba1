// The object palette's list over a document window: rows for the objects and the template,
// row hit tests and scrolling, the rows' drawing, and the opacity drag that draws the page
// live into the document's overlay.
#include "views/lists/ObjectListView.h"

#include "foundation/ui/BusyCursor.h"
#include "model/ObjectNames.h"
#include "model/ObjectRegions.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/WindowHost.h"
#include "support/DetachedObjects.h"
#include "support/ImagePredicate.h"
#include "tools/OverlayWindow.h"
#include "tools/ToolTestSupport.h"
#include "views/lists/ListViewShape.h"
#include "views/LiveOverlay.h"
#include "views/ObjectOpacityDrag.h"
#include "views/SliderPopups.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

std::vector<SInt16> g_stored;
// Starts at 99 in SetUp, which is no column the tests use, so a 6 here later proves that a press
// really went through palette_click.
UInt32 g_clickColumn = 0;

// The palette's part of a click: the column from the point, handled only outside the
// opacity icon, which the list then tracks.
Boolean palette_click(ObjectListData* list, EventRef event, SInt16 current, SInt16* out)
{
    // The click comes before the hit test, with the mouse in global coordinates.
    HIPoint where {};
    // The event carries a global point. Taking off the content origin makes it relative to the
    // window's content, and the conversion from a null view then takes it into the list's own
    // coordinates. global_in_list makes the same journey backwards, so the two must stay in step.
    GetEventParameter(event, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof where, nullptr, &where);
    Rect content {};
    GetWindowBounds(GetControlOwner(list->view), kWindowContentRgn, &content);
    where.x -= content.left;
    where.y -= content.top;
    HIViewConvertPoint(&where, nullptr, list->view);
    // The scroll origin is added before dividing, and the fraction is cut off. With rows 54 high
    // and the list scrolled to 54, a point at y 60 gives 114 / 54, so row 2.
    list->hitIndex = UInt32((where.y + list->originY) / list->rowHeight);
    // The row's top is in view coordinates, so it can be subtracted from the point. In the same
    // example it is 2 * 54 - 54 = 54, and the point lies 6 below the top of its row, which is the
    // measure ObjectListColumnAt wants.
    const float rowTop = float(list->hitIndex) * list->rowHeight - list->originY;
    list->hitColumn = ObjectListColumnAt(where.x, where.y - rowTop, list->sliderIconX, list->sliderIconY);
    g_clickColumn = list->hitColumn;
    // The row number serves directly as the z-order index, both counting from 0. The template's
    // row comes after the objects and has no object of its own.
    list->hitObject = FindObjectByZOrderIndex(SInt32(list->hitIndex));
    *out = SInt16(current + 1);
    return list->hitColumn != 6;
}

// Puts the object list in a floating palette of its own beside the document window that ToolTest
// provides. The tests change the document, call ResizeObjectListView to bring the rows up to date,
// and then read the shared gObjectListData.
class ObjectListView : public lv::test::ToolTest {
protected:
    WindowRef palette = nullptr;
    HIViewRef scroll = nullptr;

    void SetUp() override
    {
        ToolTest::SetUp();
        g_stored.clear();
        g_clickColumn = 99;
        // The click procedure is installed before the list exists, so the first press already
        // finds it.
        SetObjectListClient({ palette_click, nullptr });
        CreatePrimarySliderPopupWindow();
        // A Rect runs top, left, bottom, right, so the palette is 300 high and 400 wide. The frame
        // sizes expected by the tests come from these two numbers.
        Rect r { 60, 700, 360, 1100 };
        ASSERT_EQ(CreateNewWindow(kFloatingWindowClass, kWindowStandardHandlerAttribute | kWindowCompositingAttribute, &r,
                      &palette),
            noErr);
        ShowWindow(palette);
        HIViewRef content = nullptr;
        HIViewFindByID(HIViewGetRoot(palette), kHIViewWindowContentID, &content);
        HIViewRef pane = nullptr;
        ASSERT_EQ(HIObjectCreate(kHIViewClassID, nullptr, &pane), noErr);
        HIViewAddSubview(content, pane);
        // A view made with HIObjectCreate starts out hidden, and the list inside it would then
        // neither draw nor take hits.
        HIViewSetVisible(pane, true);
        // The returned view is the scrolling one around the list. The list view itself is reached
        // through gObjectListData, which the creation must have set.
        scroll = CreateObjectListView(palette, pane);
        ASSERT_TRUE(scroll);
        ASSERT_TRUE(gObjectListData);
    }
    void TearDown() override
    {
        // The palette and its list go first, while the document and program state that ToolTest
        // set up are still there.
        DisposeWindow(palette);
        ToolTest::TearDown();
    }

    HIViewRef list() const { return gObjectListData->view; }

    // Sends a hit test at the point (list coordinates); answers the part.
    ControlPartCode hit_test(float x, float y)
    {
        EventRef e = nullptr;
        CreateEvent(nullptr, kEventClassControl, kEventControlHitTest, GetCurrentEventTime(), 0, &e);
        const HIPoint p { x, y };
        SetEventParameter(e, kEventParamMouseLocation, typeHIPoint, sizeof p, &p);
        // Stays 0 when the event is refused, so a caller sees the same answer as for a point
        // outside the parts. The row found is not returned; it is left in
        // gObjectListData->hitIndex.
        ControlPartCode part = 0;
        if (SendEventToEventTarget(e, GetControlEventTarget(list())) == noErr)
            GetEventParameter(e, kEventParamControlPart, typeControlPartCode, nullptr, sizeof part, nullptr, &part);
        ReleaseEvent(e);
        return part;
    }
    Point global_in_list(float x, float y) const
    {
        HIPoint p { x, y };
        HIViewConvertPoint(&p, list(), nullptr);
        Rect content {};
        GetWindowBounds(palette, kWindowContentRgn, &content);
        // A Point takes the vertical coordinate first, and both are cut to whole pixels.
        return { SInt16(content.top + p.y), SInt16(content.left + p.x) };
    }
    std::vector<UInt32> shot(int& width, int& height)
    {
        std::vector<UInt32> pixels;
        EXPECT_TRUE(lv::render_window_pixels(palette, pixels, width, height));
        return pixels;
    }
};

// Three objects and the template make four rows. The count changes only after ResizeObjectListView
// here, so it is called again once the panels are made.
TEST_F(ObjectListView, RowsFollowTheDocumentAndHitTestsGiveTheRow)
{
    ResizeObjectListView(palette);
    EXPECT_EQ(gObjectListData->itemCount, 1u) << "an empty document shows the template row alone";
    make_panel({ 100, 100, 200, 200 }, false);
    make_panel({ 250, 100, 350, 200 }, true);
    make_panel({ 400, 100, 500, 200 }, false);
    ResizeObjectListView(palette);
    EXPECT_EQ(gObjectListObjectCount, 3);
    ASSERT_EQ(gObjectListData->itemCount, 4u);
    HIRect frame {};
    HIViewGetFrame(list(), &frame);
    // The pane fills the 400 by 300 palette, and the list is 15 smaller in each direction.
    EXPECT_EQ(frame.size.width, 400 - 15);
    EXPECT_EQ(frame.size.height, 300 - 15);
    struct Case {
        float x, y;
        ControlPartCode part;
        UInt32 row;
    } cases[] = { { 10, 1, kListViewRowPart, 0 }, { 300, 53.9f, kListViewRowPart, 0 }, { 300, 54, kListViewRowPart, 1 },
        { 5, 170, kListViewRowPart, 3 }, { 5, 250, kListViewRowPart, 4 }, { 390, 10, 0, 4 } };
    // Rows are 54 high: 53.9 is still row 0, 54 begins row 1, and 170 / 54 = 3.15 gives the
    // template's row 3. A point at 250 gives row 4, which equals the count and so lies below the
    // rows, yet still answers the row part. The last point is right of the 385-wide list; its y of
    // 10 would be row 0, but 4 stays expected, so a miss does not store the row under it.
    for (const Case& c : cases) {
        EXPECT_EQ(hit_test(c.x, c.y), c.part) << c.x << "," << c.y;
        EXPECT_EQ(gObjectListData->hitIndex, c.row) << c.x << "," << c.y;
    }
    // The template row has no object; its opacity is the template's.
    gObjectListData->hitIndex = 3;
    // Row 3 is the last of four, so the opacity must be read from the document's template and not
    // from an object.
    gCurDocTemplate.foldUpDescription.templateOpacity = 70;
    EXPECT_EQ(GetObjectListSelectionOpacity(), 70);
    EXPECT_FALSE(gObjectListData->hitObject);
}

// The column function needs no list, since the icon's corner is passed in, here at 270, 27. The
// bounds at 28 and 58 belong to the column on their right. The icon is column 6 only inside its
// box: 270, 10 is above it and 306, 30 is past its right side, so both fall back to column 5.
TEST_F(ObjectListView, ColumnsOfARowByTable)
{
    struct Case {
        float x, y;
        UInt32 column;
    } cases[] = { { 0, 20, 0 }, { 27.9f, 20, 0 }, { 28, 20, 1 }, { 57, 20, 1 }, { 58, 20, 2 }, { 100, 20, 3 },
        { 150, 20, 4 }, { 206, 20, 5 }, { 270, 10, 5 }, { 270, 30, 6 }, { 290, 42, 6 }, { 306, 30, 5 } };
    for (const Case& c : cases)
        EXPECT_EQ(ObjectListColumnAt(c.x, c.y, 270, 27), c.column) << c.x << "," << c.y;
}

TEST_F(ObjectListView, RowsDrawTheirObjectsAndTheTemplateAndMatchTheirGolden)
{
    ObjectRecHandle first = make_panel({ 100, 100, 200, 200 }, false);
    ObjectRecHandle second = make_panel({ 250, 100, 350, 200 }, true);
    // The name is a Pascal string with its length in front. The literal is split because B is a
    // hexadecimal digit and would otherwise be read as part of the \x08 escape.
    SetObjectName(first, reinterpret_cast<ConstStr255Param>("\x08" "Backdrop"));
    SetObjectName(second, reinterpret_cast<ConstStr255Param>("\x05" "Label"));
    (*first)->set_locked(1);
    (*second)->set_hidden(1);
    // The template gets bounds, a colour and an opacity of its own, so its row has something
    // definite to draw and the golden image does not hang on defaults.
    gCurDocTemplate.overallBounds = { 0, 0, 400, 600 };
    gCurDocTemplate.businessBounds = { 50, 50, 350, 550 };
    gCurDocTemplate.backColor = { 0xFFFF, 0xF000, 0xC000 };
    gCurDocTemplate.foldUpDescription.templateOpacity = 80;
    AssignZOrderIndexes();
    ResizeObjectListView(palette);
    int width = 0, height = 0;
    const std::vector<UInt32> pixels = shot(width, height);
    lv::test::ImageView image { pixels.data(), width, height, width };
    // Written before any comparison, so a failing run leaves the picture behind to look at.
    lv::test::write_png(lv::test::test_output_dir() + "/object_list.png", image);
    HIPoint origin { 0, 0 };
    HIViewConvertPoint(&origin, list(), nullptr);
    // There are two objects, in rows 0 and 1, so 1 - activeRow below is the row of the other one.
    const int x0 = int(origin.x), y0 = int(origin.y);
    // The active object's name area is tinted; the other's is not.
    const int activeRow = FindObjectByZOrderIndex(0) == second ? 0 : 1;
    // Samples one pixel near the right end of the row, 5 below its top, and allows each channel to
    // be off by 1 from 204, 230, 252.
    const auto tinted = [&](int row) {
        const UInt32 p = image.at(x0 + 380, y0 + 54 * row + 5);
        return std::abs(int((p >> 16) & 0xFF) - 204) <= 1 && std::abs(int((p >> 8) & 0xFF) - 230) <= 1
            && std::abs(int(p & 0xFF) - 252) <= 1;
    };
    EXPECT_TRUE(tinted(activeRow));
    EXPECT_FALSE(tinted(1 - activeRow));
    // Row separators, and the grey below the last (template) row.
    EXPECT_EQ(image.at(x0 + 300, y0 + 53) & 0xFFFFFF, 0xA6A6A6u);
    // Two objects and the template fill rows 0 to 2, which end at 162. This sample lies at 182, in
    // the empty part of the list.
    EXPECT_EQ(image.at(x0 + 300, y0 + 54 * 3 + 20) & 0xFFFFFF, 0xE6E6E6u);
    const std::string golden = lv::test::fixture_path("views/object_list.png");
    lv::test::Image expected;
    ASSERT_TRUE(lv::test::read_png(golden, expected)) << golden;
    EXPECT_TRUE(lv::test::ImagesMatch("object_list", image, expected.view(), 8));
}

TEST_F(ObjectListView, ScrollingSnapsToRowsAndMovesTheBar)
{
    // Nine panels and the template make ten rows, 540 high in a list 285 high, so there is room to
    // scroll to each of the origins below.
    for (int i = 0; i < 9; ++i)
        make_panel({ SInt16(20 + i * 30), 100, SInt16(40 + i * 30), 200 }, false);
    ResizeObjectListView(palette);
    ASSERT_EQ(gObjectListData->itemCount, 10u);
    // A request a hundredth of a row past a boundary goes on to the next row.
    const struct {
        // The request 54.3 is 1.006 rows, less than a hundredth past the boundary, and settles
        // back on 54. The request 80 is 1.48 rows and goes up to row 2 at 108, although row 1 is
        // nearly as close.
        float to, origin;
        UInt32 row;
    } cases[] = { { 54.3f, 54, 1 }, { 80, 108, 2 }, { 0, 0, 0 } };
    for (const auto& c : cases) {
        EventRef e = nullptr;
        CreateEvent(nullptr, kEventClassScrollable, kEventScrollableScrollTo, GetCurrentEventTime(), 0, &e);
        const HIPoint to { 0, c.to };
        SetEventParameter(e, kEventParamOrigin, typeHIPoint, sizeof to, &to);
        SendEventToEventTarget(e, GetControlEventTarget(list()));
        ReleaseEvent(e);
        EXPECT_EQ(gObjectListData->originY, c.origin) << c.to;
        // The hit test has to run before hitIndex is read, because it is what stores the row.
        // Scrolled to 108, the point at y 10 gives 118 / 54, so row 2.
        EXPECT_EQ(hit_test(10, 10), kListViewRowPart);
        EXPECT_EQ(gObjectListData->hitIndex, c.row) << "the row under the point after scrolling to " << c.to;
    }
}

TEST_F(ObjectListView, AnOpacityDragDrawsThePageLiveAndLeavesTheSelectionAlone)
{
    ObjectRecHandle a = make_panel({ 100, 100, 200, 200 }, true);
    ObjectRecHandle b = make_panel({ 250, 100, 350, 200 }, false);
    AssignZOrderIndexes();
    ResizeObjectListView(palette);
    // Draw once so that the rows know where their slider icons are.
    int width = 0, height = 0;
    shot(width, height);
    // sliderIconY is measured from the top of a row, so adding 54 aims at the second row, and the
    // 10 and 8 put the point inside the icon.
    const float iconX = gObjectListData->sliderIconX + 10, iconY = gObjectListData->sliderIconY + 54 + 8;
    // The palette binds its list to the objects' opacity, as the object palette's button.
    SliderPopupBinding binding;
    // A fixed reading of 100 gives the slider a known starting value, whatever the panels hold.
    binding.read = [](HIViewRef) { return SInt32(100); };
    binding.objectPalette = true;
    SetSliderPopupBinding(list(), binding);
    // The press, moves, pause and release are all scripted before the event loop runs. Tracking
    // takes over inside the loop, so the input that ends it must already be waiting.
    lv::input::mouse_down(global_in_list(iconX, iconY));
    lv::input::mouse_move(global_in_list(iconX, iconY - 20));
    lv::input::pause(5);
    lv::input::mouse_move(global_in_list(iconX, iconY - 40));
    lv::input::mouse_up(global_in_list(iconX, iconY - 40));
    RunCurrentEventLoop(kEventDurationNoWait);
    EXPECT_EQ(g_clickColumn, 6u);
    // Once on opening, twice for the moves and once for the rest of 5 seconds.
    EXPECT_EQ(lv::live_overlay_draw_count(), 4u);
    // The drag must undo everything it switched on: the overlay, both tracking flags, the list's
    // hilite and the hold on the busy cursor. Anything left set would carry over into later work.
    EXPECT_FALSE(LiveOverlayOpen());
    EXPECT_EQ(gOverlayTrackingActive, 0);
    EXPECT_EQ(gObjectListSliderTracking, 0);
    EXPECT_EQ(GetControlHilite(list()), 0);
    EXPECT_EQ(gBusyCursorEnabled, 1);
    // The drag runs over a row of the list, but the panel that was active before it is still the
    // active one, and the other stays inactive.
    EXPECT_TRUE((*a)->active());
    EXPECT_FALSE((*b)->active());
    EXPECT_TRUE(HIViewIsDrawingEnabled(HIViewGetRoot(window())));
    // The popup the drag opened stood beside the row's opacity box, not at the palette's
    // corner.
    const float rowTop = gObjectListData->rowHeight + gObjectListData->sliderIconY - gObjectListData->originY;
    const Point boxRight = global_in_list(gObjectListData->sliderIconX - gObjectListData->originX + kObjectListOpacityBoxWidth,
        rowTop + kObjectListOpacityBoxHeight - 15);
    Rect popup {};
    // These bounds are global, which is why the corner of the box was converted to global
    // coordinates first.
    GetWindowBounds(gPrimarySliderPopupWindow, kWindowContentRgn, &popup);
    EXPECT_EQ(popup.left, boxRight.h);
    EXPECT_LE(popup.top, boxRight.v + 16);
    EXPECT_GE(popup.bottom, boxRight.v) << "the popup's slider runs beside the box";
}

TEST_F(ObjectListView, APressBelowTheRowsOrOnARowWhoseObjectLeftDoesNothing)
{
    // One panel and the template make two rows, 108 high. The press at 54 * 3 + 30 = 192 falls in
    // row 3, beyond both.
    make_panel({ 100, 100, 200, 200 }, true);
    ResizeObjectListView(palette);
    // Below the rows: the hit row is past the count and nothing is tracked.
    lv::input::mouse_down(global_in_list(270, 54 * 3 + 30));
    lv::input::mouse_up(global_in_list(270, 54 * 3 + 30));
    RunCurrentEventLoop(kEventDurationNoWait);
    EXPECT_EQ(lv::live_overlay_draw_count(), 0u);
    // A row whose object is no longer in the list.
    SliderPopupButtonData record {};
    record.view = list();
    // Row 0 of 2 is a valid row, so the refusal below comes from the object and not from the row's
    // range.
    record.rowCount = 2;
    record.rowIndex = 0;
    lv::test::DetachedObjects detached;
    // The object is a real one but was never put into the document. It belongs to the detached
    // set, which therefore has to outlive the call.
    ObjectRecHandle gone = detached.make(kPanelObject);
    record.object = gone;
    EventRef e = nullptr;
    CreateEvent(nullptr, kEventClassControl, kEventControlTrack, GetCurrentEventTime(), 0, &e);
    const HIPoint p { 270, 30 };
    SetEventParameter(e, kEventParamMouseLocation, typeHIPoint, sizeof p, &p);
    // The tracking function is called directly here, so the button is put down first to match the
    // state of a real press.
    lv::input::mouse_down(global_in_list(270, 30));
    EXPECT_EQ(TrackObjectOpacityButton(e, &record, true), paramErr);
    ReleaseEvent(e);
    EXPECT_EQ(lv::live_overlay_draw_count(), 0u);
    // The refusal must leave no hilite behind and the busy cursor enabled, just as a completed
    // drag does.
    EXPECT_EQ(GetControlHilite(list()), 0);
    EXPECT_EQ(gBusyCursorEnabled, 1);
    lv::input::mouse_up(global_in_list(270, 30));
}

}
