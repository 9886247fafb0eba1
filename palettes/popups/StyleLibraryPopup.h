// The style library popup: one small floating window per run, titled "Style Library",
// that shows the loaded style library as a scrolling grid of thumbnails. The user
// presses in the grid (or on the toolbar's style button and drags into it) and lets go
// over a style: with styled objects selected the style is applied to them (one step of
// undo), otherwise it becomes the style workshop's current style. While the pointer is
// held above or below the grid, the grid scrolls by itself. Made hidden at start-up;
// closing it only hides it.
#pragma once

#include "palettes/PaletteServices.h"  // what other folders call here is declared there

#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/MacWindows.h"
#include "views/lists/StyleListView.h"
#include "views/framework/TWindow.h"

// Item list 695: item 0 the grid pane's frame, item 1 the window's frame.
constexpr SInt16 kStylesPopupLayoutID = 695;
// Menu 164 (slot 16 of the popup menus): the popup's window menu, which its mini dot
// pops up.
constexpr MenuID kStylesPopupMenuID = 164;
constexpr int kStylesPopupMenuSlot = 16;

class ToolBarStylesPopup : public TWindow {
public:
    ToolBarStylesPopup();
    ~ToolBarStylesPopup() override;

    void Hide() override;
    Boolean UpdateCommandStatus(const HICommand& command) override;
    Boolean HandleCommand(const HICommand& command) override;
    OSStatus HandleEvent(EventHandlerCallRef callRef, TCarbonEvent& event) override;
    // Hangs the window centred under `r` (global) and shows it.
    virtual void ShowBelowRect(const HIRect& r);
};

// The commands of the popup's menu: apply the chosen library style to the selection, and
// show it in the style workshop.
constexpr UInt32 kApplyLibraryStyleCommand = FOUR_CHAR_CODE("SLap");
constexpr UInt32 kShowLibraryStyleCommand = FOUR_CHAR_CODE("SLws");
// Item 1 of menu 164 applies, item 2 shows in the workshop.
constexpr MenuItemIndex kApplyLibraryStyleItem = 1;
constexpr MenuItemIndex kShowLibraryStyleItem = 2;

// What the style library popup keeps while the program runs: its window, its grid pane and
// a press tracked in the grid. One record with one reset (lv::reset_styles_popup); the
// program's names are references to its fields.
struct StylesPopupState {
    ToolBarStylesPopup* window = nullptr;
    Rect rects[2] {};
    ControlRef listPane = nullptr;
    SInt16 hoverIndex = 0;
    UInt8 trackEntered = 0;
    UInt8 inside = 0;
    EventLoopTimerRef scrollTimer = nullptr;
};
extern StylesPopupState gStylesPopup;

inline ToolBarStylesPopup*& gStylesPopupWindow = gStylesPopup.window;
// Items 0 and 1 of item list 695, as stored; zero when the list is missing.
inline Rect (&gStylesPopupRects)[2] = gStylesPopup.rects;
inline ControlRef& gStyleListPane = gStylesPopup.listPane;
// The library entry under the pointer while a press is tracked; the grid draws it
// highlighted.
inline SInt16& gStyleListHoverIndex = gStylesPopup.hoverIndex;
// The pointer has been inside the grid during this press (only then does it auto-scroll).
inline UInt8& gStyleListTrackEntered = gStylesPopup.trackEntered;
// The pointer is inside the grid at the last hit test.
inline UInt8& gStyleListInside = gStylesPopup.inside;
inline EventLoopTimerRef& gStyleListScrollTimer = gStylesPopup.scrollTimer;

Boolean StylesPopupVisible();
// Hides a visible popup; otherwise hides every other popup and shows this one below
// `r` (global; the toolbar button's bounds).
void ToggleStylesPopup(const HIRect& r);
// With `invalidate` the popup's content is drawn again; without, whether it is visible.
Boolean RefreshStylesPopup(Boolean invalidate);
// The entry under `where` (window coordinates) becomes the hover entry when the point is
// inside the grid; outside, the hover entry stays.
void HitTestStyleLibraryList(StyleListData* list, Point where, SInt16 index);
void SetStyleLibraryAutoScroll(WindowRef window, Boolean on);
void StyleLibraryAutoScrollTimer(EventLoopTimerRef timer, void* window);
OSStatus StyleLibraryPaneHandler(EventHandlerCallRef callRef, EventRef event, void* window);
// Carries out item `item` of the popup's menu (164) through the popup's commands;
// nothing without the popup or for another item.
void HandleStylesPopupMenu(MenuItemIndex item);
// Enables the menu's items for what they can do now: "apply" only with a styled
// selection.
void AdjustStylesPopupMenu(MenuRef menu);
// The toolbar's style button toggles the popup.
void BindStylesPopupToolbarItem();

namespace lv {
// Disposes of the popup and clears its state (tests; quitting).
void reset_styles_popup();
}
