// What earlier folders may call in views/: the windows, menus and views that the shell's
// start-up, menu set-up and document windows make, and the toolbar's reset. The views
// themselves and their clients' bindings stay in the inner headers.
#pragma once

#include "platform/quartz/CGGeometry.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/Menus.h"

// The window kinds of the popup and toolbar windows' records in the window table.
constexpr SInt16 kToolbarWindowKind = 31;
constexpr SInt16 kSecondarySliderPopupWindowKind = 39;
constexpr SInt16 kPrimarySliderPopupWindowKind = 40;
constexpr SInt16 kOpacityMaskPopupWindowKind = 41;
constexpr SInt16 kBumpMapPopupWindowKind = 42;

// The slider popups (vertical slider in the primary, horizontal in the secondary) and the
// opacity-mask and bump-map grid popups: borderless windows, built once at start-up (from
// DITL 4010, 4013, 4012 and 4015) and hidden until a button opens them; null until then.
extern WindowRef gPrimarySliderPopupWindow;
extern WindowRef gSecondarySliderPopupWindow;
extern WindowRef gOpacityMaskPopupWindow;
extern WindowRef gBumpMapPopupWindow;
void CreatePrimarySliderPopupWindow();
void CreateSecondarySliderPopupWindow();
void CreateOpacityMaskPopupWindow();
void CreateBumpMapPopupWindow();

// The floating toolbar window. Creates (once) and shows the window with its toolbar; null
// on failure.
WindowRef CreateToolbarWindow();
// Re-fits the window and moves the document windows on its screen below it.
void ConstrainToolbarWindowToScreen();
// Out: the toolbar window's structure bounds, widened to its screen's usable width when it
// is docked; true when it is shown docked at the top of its screen's usable area.
Boolean IsToolbarAtScreenTop(Rect* outBounds);
namespace lv {
// Forgets the toolbar window (disposing of it), the toolbar items' views and the
// palettes' actions; the item classes stay registered.
void reset_toolbars();
}

// The ruler views beside a document window's scroll bars: variant 0 the corner, 1 the
// horizontal strip, 2 the vertical strip; the view is made in the window's content view
// with the bounds as its frame and the command 'BEEP'.
OSStatus CreateScrollerExtraView(WindowRef window, HIRect bounds, HIViewRef* outView, SInt16 variant);

// The grid menus whose items are square picture cells: the shape grid (menu 603) and the
// container grid (menu 604), made by the menu set-up at start-up; null until then. Each
// makes a menu of columns x rows cells (one item each); the status of the event or menu
// creation that failed, no items appended then.
constexpr MenuID kShapeGridMenuID = 603;
constexpr MenuID kContainerGridMenuID = 604;
constexpr UInt32 kGridMenuColumns = 9;
constexpr UInt32 kGridMenuRows = 5;
extern MenuRef gDistortionsGridMenu;
extern MenuRef gContainersGridMenu;
OSStatus CreateShapeGridMenu(MenuID menuID, UInt32 columns, UInt32 rows, MenuRef* outMenu);
OSStatus CreateContainerGridMenu(MenuID menuID, UInt32 columns, UInt32 rows, MenuRef* outMenu);

// The "Volume" menu, a panel of controls as a menu's content. Makes the menu (ID 0, title
// "Volume"); the status of the menu's creation. Null until made.
extern MenuRef gVolumeMenu;
OSStatus CreateVolumeMenu(MenuRef* outMenu);
