// The style workshop window shown over a document, with the clicks, presses and popup
// picks its tests make through the event loop.
#pragma once

#include "palettes/PaletteDocumentFixture.h"
#include "palettes/workshop/StyleWorkshopWindow.h"
#include "palettes/workshop/WorkshopControls.h"
#include "palettes/workshop/WorkshopEffectsPage.h"
#include "palettes/WindowSnapshot.h"
#include "platform/toolbox/InputScript.h"
#include "support/SliderThumb.h"
#include "views/CastShadowDrawer.h"
#include "views/GridPopups.h"
#include "views/SliderPopups.h"

#include <gtest/gtest.h>

struct StyleWorkshopWindowTest : lv::test::PaletteDocumentTest {
    void SetUp() override
    {
        PaletteDocumentTest::SetUp();
        lv::input::begin_script();
    }
    void TearDown() override
    {
        lv::input::end_script();
        lv::reset_cast_shadow_drawer();
        lv::reset_style_workshop_window();
        // The popup windows some tests make, before the fixture counts its handles.
        lv::reset_slider_popups();
        lv::reset_grid_popups();
        PaletteDocumentTest::TearDown();
    }
    WindowRef open()
    {
        ToggleStyleWorkshopWindow(false);
        return gStyleWorkshopWindow ? gStyleWorkshopWindow->GetWindowRef() : nullptr;
    }
    // A click at a point of the window's content, through the event loop.
    void click(WindowRef window, Point local)
    {
        Rect content {};
        GetWindowBounds(window, kWindowContentRgn, &content);
        const Point where { SInt16(content.top + local.v), SInt16(content.left + local.h) };
        lv::input::mouse_down(where);
        lv::input::mouse_up(where);
        for (int i = 0; i < 20 && lv::input::pending(); ++i)
            RunCurrentEventLoop(kEventDurationNoWait);
        RunCurrentEventLoop(kEventDurationNoWait);
    }
    // The centre of a control, in its window's content coordinates.
    static Point centre(HIViewRef view)
    {
        const Rect r = WorkshopViewRectInWindow(view);
        return { SInt16((r.top + r.bottom) / 2), SInt16(r.left + 8) };
    }
    // A click on the effects page's tab of `kind`, on its name: away from its check box
    // and its picture.
    void click_effect_tab(WindowRef window, SInt32 kind)
    {
        const Rect tabs = WorkshopViewRectInWindow(gEffectTabs);
        const Rect tab = EffectTabRect(kind);
        click(window, { SInt16(tabs.top + tab.top + 10), SInt16(tabs.left + tab.left + 12) });
    }
    static void snapshot(WindowRef window, const char* name) { lv::test::snapshot_window(window, name); }
    // A click on a popup button through the event loop: its popup opens and stays open.
    static void press(HIViewRef button)
    {
        WindowRef window = GetControlOwner(button);
        Rect content {};
        GetWindowBounds(window, kWindowContentRgn, &content);
        const Rect r = WorkshopViewRectInWindow(button);
        const Point at { SInt16(content.top + r.bottom - 6), SInt16(content.left + r.right - 6) };
        lv::input::mouse_down(at);
        lv::input::mouse_up(at);
        for (int i = 0; i < 20 && lv::input::pending(); ++i)
            RunCurrentEventLoop(kEventDurationNoWait);
    }
    // The button's bottom right in global coordinates.
    static Point bottom_right(HIViewRef button)
    {
        Rect content {};
        GetWindowBounds(GetControlOwner(button), kWindowContentRgn, &content);
        const Rect r = WorkshopViewRectInWindow(button);
        return { SInt16(content.top + r.bottom), SInt16(content.left + r.right) };
    }
    static Rect window_content(WindowRef window)
    {
        Rect content {};
        GetWindowBounds(window, kWindowContentRgn, &content);
        return content;
    }
    // The workshop shown over a selected panel, with the popups its buttons open.
    WindowRef open_over_selected_panel()
    {
        SetActiveObject(make(9));
        CreatePrimarySliderPopupWindow();
        CreateOpacityMaskPopupWindow();
        CreateBumpMapPopupWindow();
        return open();
    }
    // A press in an open grid popup at its top-left cell, let go `to` from its corner; the
    // popup tracks it as the program's floating-window click has it do.
    static void pick_in_grid(WindowRef popup, SInt32 (*track)(Point), Point to)
    {
        const Rect grid = window_content(popup);
        lv::input::mouse_down(Point { SInt16(grid.top + 5), SInt16(grid.left + 5) });
        lv::input::mouse_move(Point { SInt16(grid.top + to.v), SInt16(grid.left + to.h) });
        lv::input::mouse_up(Point { SInt16(grid.top + to.v), SInt16(grid.left + to.h) });
        track(Point { 5, 5 });
    }
    // The centre of the popup slider's thumb at `value`, in the popup's port.
    static Point thumb_centre(SInt32 value) { return lv::test::slider_thumb_centre(gPrimarySlider, value); }
};
