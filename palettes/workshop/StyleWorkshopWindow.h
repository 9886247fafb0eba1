// The style workshop window: one floating window per run that hosts the three workshop
// pages (main, shadow, effects) under a three-segment page selector. It is made once
// and only hidden and shown afterwards; every popup window of the palettes shares its
// window group.
#pragma once

#include "palettes/workshop/WorkshopPages.h"
#include "palettes/workshop/WorkshopPaneState.h"
#include "platform/toolbox/Menus.h"
#include "views/framework/TWindow.h"

class StyleWorkshopWindow : public TWindow {
public:
    StyleWorkshopWindow();
    ~StyleWorkshopWindow() override;

    // Closing only hides the window, and every popup with it.
    void Close() override;
    void Show() override;
    Point GetIdealSize() override;
    Boolean UpdateCommandStatus(const HICommand& command) override;
    Boolean HandleCommand(const HICommand& command) override;
    OSStatus HandleEvent(EventHandlerCallRef callRef, TCarbonEvent& event) override;
};

// The window and its page selector, fields of gWorkshopWindowState.
inline StyleWorkshopWindow*& gStyleWorkshopWindow = gWorkshopWindowState.window;
// The image well that frames the page area; the three page panes are its subviews.
inline ControlRef& gWorkshopPageContainer = gWorkshopWindowState.pageContainer;
// The page selector and the page chosen in it (0 main, 1 shadow, 2 effects).
inline ControlRef& gPageSelectorButton = gWorkshopWindowState.pageSelectorButton;
inline SInt16& gRequestedWorkshopPage = gWorkshopWindowState.requestedPage;
// The selector's segments in its own coordinates, by page, and one segment's width.
inline Rect (&gPageSegmentRects)[3] = gWorkshopWindowState.pageSegmentRects;
inline SInt32& gPageSegmentWidth = gWorkshopWindowState.pageSegmentWidth;

// Where the workshop's content top-left goes when it is shown: (100, 142) global, moved
// right of the tool palette when it would cover the palette there (the palette stays
// in its corner of the document window here).
Point StyleWorkshopShownAt();
// The slot of gPopupMenus holding the workshop's fill options menu (260).
constexpr int kWorkshopFillOptionsMenuSlot = 5;
// Marks the workshop's fill options menu like the fill-type popup's (Scale to Fit or
// Tile, Overprint, Fill or Stroke); any other menu is left alone.
void UpdateFillOptionsMenuChecks(MenuRef menu);

// Switches the visible page to gRequestedWorkshopPage.
void ShowWorkshopPage(WindowRef window);
// The selector's segment under a point in its own coordinates; -1 for none.
SInt16 PageSegmentAt(Point local);
// The window shows every page (true) or only the strip above the page container.
Boolean WorkshopWindowIsFull();
void ZoomWorkshopWindow(Boolean full);

namespace lv {
// Disposes of the window and clears the workshop's window state (tests; quitting).
void reset_style_workshop_window();
}
