// A menu that opens closes the popup windows, except the one whose control opened it: the
// fill-type popup window stays only for its own menus, and a menu opened elsewhere closes it.
#include "model/ActiveObject.h"
#include "model/ObjectKinds.h"
#include "palettes/popups/FillTypePopup.h"
#include "palettes/PaletteDocumentFixture.h"
#include "palettes/workshop/StyleWorkshopWindow.h"
#include "palettes/workshop/WorkshopPages.h"
#include "palettes/workshop/WorkshopPopupState.h"
#include "platform/core/PascalStrings.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/MenuEvents.h"
#include "platform/toolbox/Menus.h"
#include "shell/events/ApplicationEvents.h"

#include <gtest/gtest.h>

namespace {

struct MenuTracking : lv::test::PaletteDocumentTest {
    EventHandlerRef handler = nullptr;

    void SetUp() override
    {
        PaletteDocumentTest::SetUp();
        lv::input::begin_script();
        const EventTypeSpec kinds[] = { { kEventClassMenu, kEventMenuBeginTracking },
            { kEventClassMenu, kEventMenuEndTracking }, { kEventClassMenu, kEventMenuOpening },
            { kEventClassMenu, kEventMenuClosed }, { kEventClassMenu, kEventMenuTargetItem } };
        ASSERT_EQ(InstallApplicationEventHandler(HandleMenuTrackingEvent, 5, kinds, nullptr, &handler), noErr);
    }
    void TearDown() override
    {
        RemoveEventHandler(handler);
        lv::input::end_script();
        lv::reset_style_workshop_window();
        lv::reset_workshop_popup_state();
        PaletteDocumentTest::TearDown();
    }
};

TEST_F(MenuTracking, APopupMenuKeepsThePopupWindowWhoseControlOpenedIt)
{
    SetActiveObject(make(kPanelObject));
    ToggleStyleWorkshopWindow(false);
    ASSERT_TRUE(GetFillTypePopupWindow());
    struct Case {
        MenuID menu;
        bool onPopup;
        bool stays;
    } const cases[] = {
        { 160, true, true }, { 149, true, true }, // its own menus
        { 141, true, false },                     // another menu
        { 160, false, false },                    // opened from no window of the program
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "menu " << c.menu << (c.stays ? ", kept" : ", closed"));
        gFillTypePopup->Show();
        ASSERT_TRUE(IsWindowVisible(gFillTypePopupWindow));
        // Where the control that opens the menu was pressed: in the shown popup window.
        Rect content {};
        GetWindowBounds(gFillTypePopupWindow, kWindowContentRgn, &content);
        const Point pressedAt = c.onPopup ? Point { SInt16(content.top + 12), SInt16(content.left + 12) } : Point { 4000, 4000 };
        lv::input::set_mouse(pressedAt);
        Str255 text {};
        lv::set_pstring(text, "Menu");
        MenuRef menu = NewMenu(c.menu, text);
        lv::set_pstring(text, "One");
        AppendMenu(menu, text);
        lv::input::menu_choice(c.menu, 1);
        EXPECT_EQ(PopUpMenuSelect(menu, pressedAt.v, pressedAt.h, 1), (long(c.menu) << 16) | 1);
        EXPECT_EQ(bool(IsWindowVisible(gFillTypePopupWindow)), c.stays);
        DisposeMenu(menu);
    }
}

}
