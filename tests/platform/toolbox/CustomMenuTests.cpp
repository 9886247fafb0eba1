// Custom menus: a menu whose content is a view of a class based on the menu view class,
// shown in a frame window by PopUpMenuSelect and tracked with the view's hit test.
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/Menus.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// A strip of four 20 x 20 cells; item n is cell n from the left. The frame it opens in
// loses its top and bottom margins, as a grid menu's does.
struct StripData {
    // The object handed in with the construct event. Tests compare it with the content view the
    // menu reports.
    HIObjectRef view;
    MenuRef menu;
    // The number of cells, read from the `CELS` parameter of the initialize event. It sets the
    // view's width and does not change when items are later deleted from the menu.
    UInt32 cells;
    int draws;
};

// The records of the strips that are alive, newest last. Construct adds one and destruct takes it
// out, so an empty list shows that the menu's view really was destroyed.
std::vector<StripData*> g_strips;
std::vector<UInt32> g_tracking;  // begin (1) and end (2) notices, in order
// The menu named by the latest tracking notice, begin or end.
MenuRef g_notedMenu = nullptr;

// Calls the next handler first, so that the event holds the standard margins, then clears top and
// bottom and writes the record back. Left and right stay as they were. If the next handler fails
// or gives no metrics, the event is left alone.
OSStatus strip_metrics(EventHandlerCallRef callRef, EventRef event, void*)
{
    const OSStatus err = CallNextEventHandler(callRef, event);
    HIViewFrameMetrics m {};
    if (err == noErr
        && GetEventParameter(event, kEventParamControlFrameMetrics, typeControlFrameMetrics, nullptr, sizeof m,
               nullptr, &m)
            == noErr) {
        m.top = m.bottom = 0;
        SetEventParameter(event, kEventParamControlFrameMetrics, typeControlFrameMetrics, sizeof m, &m);
    }
    return err;
}

// Serves both the life of the object and its events as a view. At construct there is no record
// yet, so `userData` is not used there; later events get the record that construct handed back.
OSStatus strip_handler(EventHandlerCallRef callRef, EventRef event, void* userData)
{
    auto* data = static_cast<StripData*>(userData);
    const UInt32 cls = GetEventClass(event), kind = GetEventKind(event);
    if (cls == kEventClassHIObject && kind == kEventHIObjectConstruct) {
        auto* record = new StripData {};
        // The instance has to be read before the next call, which stores the record's pointer
        // under the same parameter name.
        GetEventParameter(event, kEventParamHIObjectInstance, typeHIObjectRef, nullptr, sizeof record->view, nullptr,
            &record->view);
        SetEventParameter(event, kEventParamHIObjectInstance, typeVoidPtr, sizeof record, &record);
        g_strips.push_back(record);
        return noErr;
    }
    if (cls == kEventClassHIObject && kind == kEventHIObjectInitialize) {
        // The base class initializes first. If it refuses, its error ends the creation before the
        // strip reads its own parameters.
        if (OSStatus err = CallNextEventHandler(callRef, event))
            return err;
        GetEventParameter(event, kEventParamMenuRef, typeMenuRef, nullptr, sizeof data->menu, nullptr, &data->menu);
        GetEventParameter(event, FOUR_CHAR_CODE("CELS"), typeUInt32, nullptr, sizeof data->cells, nullptr,
            &data->cells);
        return noErr;
    }
    if (cls == kEventClassHIObject && kind == kEventHIObjectDestruct) {
        // The pointer leaves the list before the record is freed, so that `strip()` cannot return
        // a dead one.
        std::erase(g_strips, data);
        delete data;
        return noErr;
    }
    if (cls == kEventClassMenu && kind == kEventMenuCreateFrameView) {
        // The next handler makes the frame view and puts it into the event, so the frame can be
        // asked for only after this call.
        if (OSStatus err = CallNextEventHandler(callRef, event))
            return err;
        HIViewRef frame = nullptr, content = nullptr;
        GetEventParameter(event, kEventParamMenuFrameView, typeControlRef, nullptr, sizeof frame, nullptr, &frame);
        // The margins belong to the frame's content view, not to the strip, so the metrics handler
        // is installed there.
        HIViewFindByID(frame, kHIViewWindowContentID, &content);
        static const EventTypeSpec kMetrics { kEventClassControl, kEventControlGetFrameMetrics };
        InstallControlEventHandler(content, strip_metrics, 1, &kMetrics, nullptr, nullptr);
        return noErr;
    }
    // Other events are passed on unhandled, which leaves them to the base class.
    if (cls != kEventClassControl)
        return eventNotHandledErr;
    switch (kind) {
    case kEventControlGetOptimalBounds: {
        // Four cells ask for 80 x 20. The popup takes its size from this answer.
        const HIRect r = HIRectMake(0, 0, 20.0f * float(data->cells), 20);
        return SetEventParameter(event, kEventParamControlOptimalBounds, typeHIRect, sizeof r, &r);
    }
    case kEventControlHitTest: {
        HIPoint p {};
        GetEventParameter(event, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof p, nullptr, &p);
        // The part code is the item number: x = 45 gives 45 / 20 = 2 after truncation, plus 1 is
        // part 3. The menu's items are not consulted, so a cell whose item is deleted or disabled
        // still answers with its number.
        const ControlPartCode part = ControlPartCode(p.x / 20) + 1;
        SetEventParameter(event, kEventParamControlPart, typeControlPartCode, sizeof part, &part);
        return noErr;
    }
    case kEventControlDraw:
        ++data->draws;
        // Nothing is painted, but the event counts as handled, so the base class does not draw its
        // own menu items over the strip.
        return noErr;
    default:
        return eventNotHandledErr;
    }
}

OSStatus note_tracking(EventHandlerCallRef, EventRef event, void*)
{
    g_tracking.push_back(GetEventKind(event));
    GetEventParameter(event, kEventParamDirectObject, typeMenuRef, nullptr, sizeof g_notedMenu, nullptr, &g_notedMenu);
    return noErr;
}

// The class gets just the events listed here. A new case in `strip_handler` has no effect until
// its event is added.
const EventTypeSpec kStripEvents[] = {
    { kEventClassHIObject, kEventHIObjectConstruct }, { kEventClassHIObject, kEventHIObjectInitialize },
    { kEventClassHIObject, kEventHIObjectDestruct }, { kEventClassMenu, kEventMenuCreateFrameView },
    { kEventClassControl, kEventControlGetOptimalBounds }, { kEventClassControl, kEventControlHitTest },
    { kEventClassControl, kEventControlDraw },
};

struct CustomMenus : ::testing::Test {
    void SetUp() override
    {
        lv::input::begin_script();
        // A class stays registered for the life of the process and its ID can be registered once,
        // so the flag outlives the single test. It stays false after a failure, and the next test
        // then tries again.
        static bool registered = false;
        if (!registered)
            registered = HIObjectRegisterSubclass(CFSTR("org.lettrovane.test.StripMenuView"),
                             CFSTR("com.apple.HIMenuView"), 0, strip_handler,
                             sizeof kStripEvents / sizeof kStripEvents[0], kStripEvents, nullptr, nullptr)
                == noErr;
        ASSERT_TRUE(registered);
        static const EventTypeSpec kTracking[] = { { kEventClassMenu, kEventMenuBeginTracking },
            { kEventClassMenu, kEventMenuEndTracking } };
        // The handler is installed for each test and removed in `TearDown`. Left in place, it
        // would record every notice twice in the next test.
        InstallApplicationEventHandler(note_tracking, 2, kTracking, nullptr, &m_tracking);
        g_tracking.clear();
        g_notedMenu = nullptr;
    }
    void TearDown() override
    {
        // Null when the test made no menu through `make`, or disposed of it itself.
        if (m_menu)
            DisposeMenu(m_menu);
        RemoveEventHandler(m_tracking);
        // Events that a test left in the queue must not reach the next one.
        FlushEventQueue(GetMainEventQueue());
        lv::input::end_script();
    }
    // Passes the cell count to the view through the initialize event and makes menu 700 with one
    // item for each cell, so that parts 1 to `cells` each name an item. The fixture owns the menu.
    // Call it once in a test, since a second call would overwrite `m_menu`.
    MenuRef make(UInt32 cells)
    {
        EventRef init = nullptr;
        CreateEvent(nullptr, kEventClassHIObject, kEventHIObjectInitialize, 0, 0, &init);
        SetEventParameter(init, FOUR_CHAR_CODE("CELS"), typeUInt32, sizeof cells, &cells);
        MenuDefSpec def {};
        def.defType = kMenuDefClassID;
        def.u.view.classID = CFSTR("org.lettrovane.test.StripMenuView");
        def.u.view.initEvent = init;
        EXPECT_EQ(CreateCustomMenu(&def, 700, 0, &m_menu), noErr);
        // The creation has used the event by now; this gives up the reference from `CreateEvent`.
        ReleaseEvent(init);
        for (UInt32 i = 0; i < cells; ++i)
            AppendMenuItemTextWithCFString(m_menu, CFSTR(""), 0, 0, nullptr);
        return m_menu;
    }
    // The newest strip, or null when none is alive.
    StripData* strip() const { return g_strips.empty() ? nullptr : g_strips.back(); }

    MenuRef m_menu = nullptr;
    EventHandlerRef m_tracking = nullptr;
};

TEST_F(CustomMenus, TheClassGetsTheMenuAndItsContentViewIsTheMenus)
{
    MenuRef menu = make(4);
    ASSERT_TRUE(strip());
    EXPECT_EQ(strip()->menu, menu);
    EXPECT_EQ(strip()->cells, 4u);
    HIViewRef view = nullptr;
    EXPECT_EQ(HIMenuGetContentView(menu, kThemeMenuTypePopUp, &view), noErr);
    EXPECT_EQ(view, strip()->view);
    EXPECT_TRUE(HIObjectIsOfClass(view, CFSTR("com.apple.HIMenuView")));
    // Disposing of the menu destroys its view.
    DisposeMenu(menu);
    // `TearDown` would otherwise dispose of the menu a second time.
    m_menu = nullptr;
    EXPECT_TRUE(g_strips.empty());
}

// An unknown class gives an error and leaves the result null, and a definition by procedure gives
// `paramErr`. A plain menu is valid but has no content view to hand out.
TEST_F(CustomMenus, CreationFailsForAClassThatIsNotThere)
{
    MenuDefSpec def {};
    def.defType = kMenuDefClassID;
    def.u.view.classID = CFSTR("org.lettrovane.test.NoSuchView");
    MenuRef menu = nullptr;
    EXPECT_NE(CreateCustomMenu(&def, 701, 0, &menu), noErr);
    EXPECT_FALSE(menu);
    def.defType = kMenuDefProcPtr;
    EXPECT_EQ(CreateCustomMenu(&def, 701, 0, &menu), paramErr);
    MenuRef plain = NewMenu(702, nullptr);
    HIViewRef view = nullptr;
    EXPECT_EQ(HIMenuGetContentView(plain, kThemeMenuTypePopUp, &view), menuInvalidErr);
    DisposeMenu(plain);
}

// The frame opens with the content's top left at the point; the release over a cell
// chooses it, the focus part follows the mouse while the button is down.
TEST_F(CustomMenus, PopUpTracksTheViewsHitTestToTheRelease)
{
    struct Case {
        const char* name;
        std::vector<Point> path;  // global points the mouse moves through before the release
        // Menu ID in the high 16 bits, item in the low 16: item 3 of menu 700 is 45875200 + 3.
        // Zero means nothing was chosen.
        long expected;
    };
    // Points are vertical first. With the content at top 200 and left 300, { 205, 345 } is x = 45
    // in the strip, cell 3, while 375 is cell 4 and 303 is cell 1. { 260, 345 } lies 60 below the
    // top of a strip 20 high, so it hits no cell.
    const Case cases[] = {
        { "third cell", { { 205, 345 }, { 205, 352 } }, (700L << 16) | 3 },
        { "first cell after passing the last", { { 205, 375 }, { 205, 303 } }, (700L << 16) | 1 },
        { "released outside", { { 205, 345 }, { 260, 345 } }, 0 },
    };
    MenuRef menu = make(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole path is queued before the popup opens, because `PopUpMenuSelect` returns only
        // once tracking is over.
        for (Point p : c.path)
            lv::input::mouse_move(p);
        lv::input::mouse_up(c.path.back());
        EXPECT_EQ(PopUpMenuSelect(menu, 200, 300, 1), c.expected);
        EXPECT_EQ(HIViewGetFocusPart(strip()->view), 0) << "no focus once closed";
        EXPECT_FALSE(HIViewGetSuperview(strip()->view)) << "the view leaves the frame";
    }
    // One begin and one end for each of the three popups, including the one that chose nothing.
    EXPECT_EQ(g_tracking, (std::vector<UInt32> { kEventMenuBeginTracking, kEventMenuEndTracking,
                              kEventMenuBeginTracking, kEventMenuEndTracking, kEventMenuBeginTracking,
                              kEventMenuEndTracking }));
    EXPECT_EQ(g_notedMenu, menu);
}

// An item the menu does not have, or a disabled one, is never chosen.
TEST_F(CustomMenus, HitsPastTheItemsOrOnDisabledItemsChooseNothing)
{
    MenuRef menu = make(4);
    // The strip keeps its four cells, so its hit test still answers part 4 for an item that is
    // gone.
    DeleteMenuItem(menu, 4);
    DisableMenuItem(menu, 2);
    // 375 is over cell 4, whose item was deleted, and 325 over cell 2, whose item is disabled.
    for (short h : { 375, 325 }) {
        lv::input::mouse_move({ 205, h });
        lv::input::mouse_up({ 205, h });
        EXPECT_EQ(PopUpMenuSelect(menu, 200, 300, 1), 0) << h;
    }
}

// A script that names the choice makes it without tracking.
TEST_F(CustomMenus, AScriptedChoiceStillAnswers)
{
    MenuRef menu = make(4);
    // No mouse events are queued: the answer comes from the menu ID and item given here.
    lv::input::menu_choice(700, 2);
    EXPECT_EQ(PopUpMenuSelect(menu, 200, 300, 1), (700L << 16) | 2);
}

}
