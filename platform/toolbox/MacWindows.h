// Window Manager stand-in. Each window is one Qt top-level widget (made when the
// window is first shown) hosting the window's root view. The window list runs front
// to back; a window's group decides its layer (help and utility windows above modal
// ones, those above floating windows, those above document windows).
//
// Bounds are global QuickDraw rectangles. Window-local coordinates have their origin at
// the content area's top-left.
//
// Errors: errInvalidWindowRef (-5600) for a null or disposed window, paramErr (-50).
#pragma once

#include "platform/cf/CFString.h"
#include "platform/toolbox/CarbonEvents.h"

#include <vector>

using WindowClass = UInt32;
using WindowAttributes = UInt32;
using WindowRegionCode = UInt16;
using WindowActivationScope = UInt32;
using WindowGroupAttributes = UInt32;
using WindowPositionMethod = UInt32;
using SRefCon = long;

enum : WindowClass {
    kAlertWindowClass = 1,
    kMovableAlertWindowClass = 2,
    kModalWindowClass = 3,
    kMovableModalWindowClass = 4,
    kFloatingWindowClass = 5,
    kDocumentWindowClass = 6,
    kUtilityWindowClass = 8,
    kHelpWindowClass = 10,
    kSheetWindowClass = 11,
    kToolbarWindowClass = 12,
    kPlainWindowClass = 13,
    kOverlayWindowClass = 14,
    kSheetAlertWindowClass = 15,
    kAltPlainWindowClass = 16,
    kDrawerWindowClass = 20,
    kAllWindowClasses = 0xFFFFFFFF,
};

enum : WindowAttributes {
    kWindowNoAttributes = 0,
    kWindowCloseBoxAttribute = 1u << 0,
    kWindowHorizontalZoomAttribute = 1u << 1,
    kWindowVerticalZoomAttribute = 1u << 2,
    kWindowFullZoomAttribute = (1u << 1) | (1u << 2),
    kWindowCollapseBoxAttribute = 1u << 3,
    kWindowResizableAttribute = 1u << 4,
    kWindowSideTitlebarAttribute = 1u << 5,
    kWindowToolbarButtonAttribute = 1u << 6,
    kWindowMetalAttribute = 1u << 8,
    kWindowNoShadowAttribute = 1u << 21,
    kWindowNoActivatesAttribute = 1u << 16,
    kWindowOpaqueForEventsAttribute = 1u << 18,
    kWindowCompositingAttribute = 1u << 19,
    kWindowLiveResizeAttribute = 1u << 28,
    kWindowHideOnSuspendAttribute = 1u << 24,
    kWindowStandardHandlerAttribute = 1u << 25,
    kWindowIgnoreClicksAttribute = 1u << 29,
    kWindowStandardDocumentAttributes = (1u << 0) | (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4),
    kWindowStandardFloatingAttributes = (1u << 0) | (1u << 3),
};

enum : WindowRegionCode {
    kWindowTitleBarRgn = 0,
    kWindowTitleTextRgn = 1,
    kWindowCloseBoxRgn = 2,
    kWindowZoomBoxRgn = 3,
    kWindowDragRgn = 5,
    kWindowGrowRgn = 6,
    kWindowCollapseBoxRgn = 7,
    kWindowStructureRgn = 32,
    kWindowContentRgn = 33,
    kWindowUpdateRgn = 34,
    kWindowOpaqueRgn = 35,
    kWindowGlobalPortRgn = 40,
};

enum : WindowPartCode {
    inNoWindow = 0,
    inDesk = 0,
    inMenuBar = 1,
    inSysWindow = 2,
    inContent = 3,
    inDrag = 4,
    inGrow = 5,
    inGoAway = 6,
    inZoomIn = 7,
    inZoomOut = 8,
    inCollapseBox = 11,
    inProxyIcon = 12,
    inToolbarButton = 13,
    inStructure = 15,
};

enum : WindowActivationScope {
    kWindowActivationScopeNone = 0,
    kWindowActivationScopeIndependent = 1,
    kWindowActivationScopeAll = 2,
};

enum : WindowGroupAttributes {
    kWindowGroupAttrSelectAsLayer = 1 << 0,
    kWindowGroupAttrMoveTogether = 1 << 1,
    kWindowGroupAttrLayerTogether = 1 << 2,
    kWindowGroupAttrSharedActivation = 1 << 3,
    kWindowGroupAttrHideOnCollapse = 1 << 4,
};

enum : UInt32 {
    kWindowBoundsChangeUserDrag = 1 << 0,
    kWindowBoundsChangeUserResize = 1 << 1,
    kWindowBoundsChangeSizeChanged = 1 << 2,
    kWindowBoundsChangeOriginChanged = 1 << 3,
    kWindowBoundsChangeZoom = 1 << 4,
};

enum : SInt16 {
    kDialogWindowKind = 2,
    kApplicationWindowKind = 8,
};

inline const WindowRef kFirstWindowOfClass = reinterpret_cast<WindowRef>(std::intptr_t(-1));
constexpr WindowRef kLastWindowOfClass = nullptr;

OSStatus CreateNewWindow(WindowClass windowClass, WindowAttributes attributes, const Rect* contentBounds, WindowRef* outWindow);
// A window with a custom definition: the toolbox draws every definition as a plain
// frameless window of the given class.
OSStatus CreateCustomWindow(const void* def, WindowClass windowClass, WindowAttributes attributes,
    const Rect* contentBounds, WindowRef* outWindow);
void DisposeWindow(WindowRef window);
Boolean IsValidWindowPtr(WindowRef window);

OSStatus GetWindowClass(WindowRef window, WindowClass* outClass);
OSStatus GetWindowAttributes(WindowRef window, WindowAttributes* outAttributes);
OSStatus ChangeWindowAttributes(WindowRef window, WindowAttributes setTheseAttributes, WindowAttributes clearTheseAttributes);
void SetWindowKind(WindowRef window, SInt16 kind);
SInt16 GetWindowKind(WindowRef window);
void SetWRefCon(WindowRef window, SRefCon data);
SRefCon GetWRefCon(WindowRef window);
void SetWTitle(WindowRef window, ConstStr255Param title);
void GetWTitle(WindowRef window, Str255 title);
OSStatus SetWindowTitleWithCFString(WindowRef inWindow, CFStringRef inString);
OSStatus CopyWindowTitleAsCFString(WindowRef inWindow, CFStringRef* outString);
OSStatus SetWindowAlternateTitle(WindowRef inWindow, CFStringRef inTitle);
OSStatus CopyWindowAlternateTitle(WindowRef inWindow, CFStringRef* outTitle);
CGrafPtr GetWindowPort(WindowRef window);
WindowRef GetWindowFromPort(CGrafPtr port);

void ShowWindow(WindowRef window);
// Puts a shown window on the screen now as its port holds it, without waiting for the
// event loop; a window not drawn yet (or with invalid areas) is drawn first. A splash must
// appear while start-up goes on; an animation shows each frame it copies into the port.
// noErr when it was painted; an error when it is hidden or no display shows it.
OSStatus HIWindowFlush(WindowRef window);
void HideWindow(WindowRef window);
void ShowHide(WindowRef window, Boolean showFlag);
Boolean IsWindowVisible(WindowRef window);
void SelectWindow(WindowRef window);
void BringToFront(WindowRef window);
void SendBehind(WindowRef window, WindowRef behindWindow);
Boolean IsWindowHilited(WindowRef window);
void HiliteWindow(WindowRef window, Boolean fHilite);
Boolean IsWindowActive(WindowRef window);
OSStatus ActivateWindow(WindowRef window, Boolean activate);

WindowRef FrontWindow();
WindowRef FrontNonFloatingWindow();
WindowRef ActiveNonFloatingWindow();
WindowRef GetWindowList();  // the frontmost window, visible or not
WindowRef GetNextWindow(WindowRef window);
WindowRef GetPreviousWindow(WindowRef window);
WindowRef GetFrontWindowOfClass(WindowClass inWindowClass, Boolean mustBeVisible);
WindowRef GetNextWindowOfClass(WindowRef inWindow, WindowClass inWindowClass, Boolean mustBeVisible);
WindowPartCode FindWindow(Point thePoint, WindowRef* window);
// Moves the window with the mouse while the button is down (from the global start point),
// keeping the mouse inside the limit rectangle; brings it to the front first.
void DragWindow(WindowRef window, Point startPt, const Rect* boundsRect);
// The window system sizes windows itself: a classic grow box is never tracked, so the
// answer is 0 (no new size).
long GrowWindow(WindowRef window, Point startPt, const Rect* sizeConstraints);
// Follow the mouse until the button is released; true when it is released over the window.
Boolean TrackGoAway(WindowRef window, Point thePt);
Boolean TrackBox(WindowRef window, Point thePt, WindowPartCode partCode);
// inZoomOut: the standard state (the usable area of the window's screen); inZoomIn: the
// size and place the window had before.
void ZoomWindow(WindowRef window, WindowPartCode partCode, Boolean front);

void MoveWindow(WindowRef window, SInt16 hGlobal, SInt16 vGlobal, Boolean front);
void SizeWindow(WindowRef window, SInt16 w, SInt16 h, Boolean fUpdate);
OSStatus MoveWindowStructure(WindowRef window, SInt16 hGlobal, SInt16 vGlobal);
OSStatus GetWindowBounds(WindowRef window, WindowRegionCode regionCode, Rect* globalBounds);
OSStatus SetWindowBounds(WindowRef window, WindowRegionCode regionCode, const Rect* globalBounds);
Rect* GetWindowPortBounds(WindowRef window, Rect* bounds);
OSStatus SetWindowResizeLimits(WindowRef inWindow, const HISize* inMinLimits, const HISize* inMaxLimits);
OSStatus GetWindowResizeLimits(WindowRef inWindow, HISize* outMinLimits, HISize* outMaxLimits);
SInt16 GetMBarHeight();
// The part of the device's screen that windows may use: the screen less the desktop's
// panels and docks (the whole screen when the display does not say). paramErr without
// an output; the main screen for a null device.
struct GDevice;
OSStatus GetAvailableWindowPositioningBounds(GDevice* inDevice, Rect* outAvailableRect);
// The union of the screens (the desktop), owned by the toolbox.
RgnHandle GetGrayRgn();
// Options of ConstrainWindowToScreen.
enum : UInt32 {
    kWindowConstrainMayResize = 1 << 0,            // shorten or narrow a window that does not fit
    kWindowConstrainMoveRegardlessOfFit = 1 << 1,  // move a window that still does not fit
    kWindowConstrainAllowPartial = 1 << 2,         // only the title bar need be on the screen
    kWindowConstrainCalcOnly = 1 << 3,             // answer the structure, change nothing
    kWindowConstrainStandardOptions = kWindowConstrainMoveRegardlessOfFit,
};
// Moves (and with kWindowConstrainMayResize first shrinks, down to its resize limits) the
// window so that its whole structure, title bar included, lies in the screen rectangle (the
// usable area of the window's screen when null). A window that still does not fit is moved
// only with kWindowConstrainMoveRegardlessOfFit, then to the rectangle's top left. The
// window's new structure bounds go to outStructure.
OSStatus ConstrainWindowToScreen(WindowRef inWindowRef, WindowRegionCode inRegionCode, UInt32 inOptions,
    const Rect* inScreenRect, Rect* outStructure);

OSStatus GetWindowActivationScope(WindowRef inWindow, WindowActivationScope* outScope);
OSStatus SetWindowActivationScope(WindowRef inWindow, WindowActivationScope inScope);
OSStatus SetUserFocusWindow(WindowRef inWindow);
WindowRef GetUserFocusWindow();
OSStatus SetWindowDefaultButton(WindowRef inWindow, ControlRef inControl);
OSStatus SetWindowCancelButton(WindowRef inWindow, ControlRef inControl);
OSStatus GetWindowDefaultButton(WindowRef inWindow, ControlRef* outControl);
OSStatus GetWindowCancelButton(WindowRef inWindow, ControlRef* outControl);

OSStatus ShowSheetWindow(WindowRef inSheet, WindowRef inParentWindow);
OSStatus HideSheetWindow(WindowRef inSheet);
OSStatus GetSheetWindowParent(WindowRef inSheet, WindowRef* outParentWindow);

using WindowModality = UInt32;
enum : WindowModality {
    kWindowModalityNone = 0,
    kWindowModalitySystemModal = 1,
    kWindowModalityAppModal = 2,
    kWindowModalityWindowModal = 3,
};
// Runs the event loop until QuitAppModalLoopForWindow for the window. A quit asked for
// while no loop of the window runs is kept, and ends the next loop at once.
OSStatus RunAppModalLoopForWindow(WindowRef inWindow);
OSStatus QuitAppModalLoopForWindow(WindowRef inWindow);

// Updates: invalid areas in window-local coordinates, drawn on the next update.
OSStatus InvalWindowRect(WindowRef window, const Rect* bounds);
// The classic update bracket: what is drawn between them answers the window's update;
// EndUpdate leaves the window with no invalid area. Nothing for a null window.
void BeginUpdate(WindowRef window);
void EndUpdate(WindowRef window);
OSStatus ValidWindowRect(WindowRef window, const Rect* bounds);
Boolean IsWindowUpdatePending(WindowRef window);
// Regions are invalidated by their bounds (never less than asked) and validated rectangle
// by rectangle (an invalid area only partly covered stays invalid).
OSStatus InvalWindowRgn(WindowRef window, RgnHandle region);
OSStatus ValidWindowRgn(WindowRef window, RgnHandle region);
// The region of a part of the window in global coordinates (structure, content, title bar).
OSStatus GetWindowRegion(WindowRef window, WindowRegionCode inRegionCode, RgnHandle ioWinRgn);
// Screen updates are suspended while the nesting count is above zero.
void DisableScreenUpdates();
void EnableScreenUpdates();

// Window groups.
OSStatus CreateWindowGroup(WindowGroupAttributes inAttributes, WindowGroupRef* outGroup);
OSStatus ReleaseWindowGroup(WindowGroupRef inGroup);
OSStatus SetWindowGroup(WindowRef inWindow, WindowGroupRef inNewGroup);
WindowGroupRef GetWindowGroup(WindowRef inWindow);
WindowGroupRef GetWindowGroupOfClass(WindowClass windowClass);
OSStatus ChangeWindowGroupAttributes(WindowGroupRef inGroup, WindowGroupAttributes setTheseAttributes,
    WindowGroupAttributes clearTheseAttributes);
OSStatus GetWindowGroupAttributes(WindowGroupRef inGroup, WindowGroupAttributes* outAttributes);
OSStatus SetWindowGroupParent(WindowGroupRef inGroup, WindowGroupRef inNewParent);
ItemCount CountWindowGroupContents(WindowGroupRef inGroup, UInt32 inOptions);

// Drawers: a window of kDrawerWindowClass attached to an edge of its parent. Opening
// places it along that edge, outside the parent, level with the parent's content (the
// leading offset moves it along the edge), and shows it; the drawer gets 'wind' 220
// (opening) and 221 (opened), closing 222 and 223. Both run to the end at once.
using WindowDrawerState = UInt32;
enum : WindowDrawerState {
    kWindowDrawerOpening = 1,
    kWindowDrawerOpen = 2,
    kWindowDrawerClosing = 3,
    kWindowDrawerClosed = 4,
};
enum : OptionBits {
    kWindowEdgeDefault = 0,
    kWindowEdgeTop = 1 << 0,
    kWindowEdgeLeft = 1 << 1,
    kWindowEdgeBottom = 1 << 2,
    kWindowEdgeRight = 1 << 3,
};
enum : UInt32 {
    kEventWindowDrawerOpening = 220,
    kEventWindowDrawerOpened = 221,
    kEventWindowDrawerClosing = 222,
    kEventWindowDrawerClosed = 223,
};
OSStatus SetDrawerParent(WindowRef inDrawerWindow, WindowRef inParent);
WindowRef GetDrawerParent(WindowRef inDrawerWindow);
OSStatus SetDrawerPreferredEdge(WindowRef inDrawerWindow, OptionBits inEdge);
OSStatus SetDrawerOffsets(WindowRef inDrawerWindow, float inLeadingOffset, float inTrailingOffset);
OSStatus OpenDrawer(WindowRef inDrawerWindow, OptionBits inEdge, Boolean inAsync);
OSStatus CloseDrawer(WindowRef inDrawerWindow, Boolean inAsync);
OSStatus ToggleDrawer(WindowRef inDrawerWindow);
WindowDrawerState GetDrawerState(WindowRef inDrawerWindow);

// Menu commands whose status the window classes update: the first item with the
// command in the menu (or in every listed menu when null) is enabled or disabled; a
// command no menu holds is remembered as enabled or not.
void EnableMenuCommand(MenuRef inMenu, MenuCommand inCommandID);
void DisableMenuCommand(MenuRef inMenu, MenuCommand inCommandID);
Boolean IsMenuCommandEnabled(MenuRef inMenu, MenuCommand inCommandID);

namespace lv {
// Every window has a 32-bit reference (never 0, never reused while it lives): stored
// records hold it where they held a WindowRef, and an update or activate event record's
// message names its window by it. 0 / null for an unknown window or reference.
UInt32 window_reference(WindowRef window);
WindowRef window_from_reference(UInt32 reference);
inline UInt32 window_event_message(WindowRef window) { return window_reference(window); }
inline WindowRef window_from_event_message(UInt32 message) { return window_from_reference(message); }
// The screens, main screen first, in global coordinates, and the menu bar's height.
std::vector<Rect> screen_rects();
// The usable part of each screen, in the order of screen_rects(), as the desktop leaves
// it to the program: the band a window of the program reserves is part of it (the
// toolbar docks at its top).
std::vector<Rect> screen_work_rects();
// A window docked along the top of its screen (the toolbar) reserves the band it covers:
// the window manager keeps other windows out of it (placing and maximising them below),
// and GetAvailableWindowPositioningBounds of that screen starts below the window while it
// is shown. False gives the band back.
void reserve_top_band(WindowRef window, bool reserve);
// A window shown without the window manager's frame: no title bar, and no close,
// minimise or maximise button that would take away a window the program has no way to
// show again (the toolbar, which has no close box and is dragged by its strip).
void show_without_window_frame(WindowRef window);
// Sets the screens and their usable parts (global coordinates, the main screen first).
// The Qt windows take them from the display; tests set a layout of their own, and an
// empty list restores the one screen of a run without a display.
void set_screens(const std::vector<Rect>& screens, const std::vector<Rect>& workAreas);
int screen_update_disable_count();
// The window's pending invalid rectangles (window-local), for tests.
int invalid_rect_count(WindowRef window);
Rect invalid_bounds(WindowRef window);

// Live tracking feedback: each window has an overlay layer, a 32-bit port the size of its
// content (made on first use), transparent until something draws into it with QuickDraw
// or Quartz. The window shows it composed over its content; changing or clearing it
// redraws none of the content's views. Null for an unknown window.
CGrafPtr window_overlay_port(WindowRef window);
// Names the overlay port's current pixels: a number never given twice in a run, new
// whenever the layer is made (first use, or a resize of the window, which makes it
// anew); 0 for an unknown window or one without an overlay. A context made over the
// overlay port draws into those pixels only: it is usable while this number stays the
// same, and must not be drawn into once it changed (the window was resized, or disposed
// and another window took its address).
unsigned long long window_overlay_generation(WindowRef window);
// After drawing into the overlay port: the window shows the new feedback.
void window_overlay_changed(WindowRef window);
// The same, from an owner that knows what it changed: only `changed` (window-local) differs
// from what the window shows, and every pixel that is not clear lies inside `ink`. The
// window then composes the overlay again only there.
void window_overlay_changed_in(WindowRef window, const Rect& changed, const Rect& ink);
// The bounds of the overlay's inked pixels as its owner last told them; false when unknown
// (anything drew into it since without saying where).
bool window_overlay_ink(WindowRef window, Rect* ink);
// The bounds of the pixels of the overlay that are not clear, found by reading them all.
Rect scan_overlay_ink(WindowRef window);
// Marks a view as painting every pixel of its frame whenever it draws, so the window leaves
// its background unfilled under it.
void set_view_opaque(ControlRef view, bool opaque);
// The part of the content (window-local) where the overlay shows, so that feedback drawn
// past it (handles of an object under a scroll bar) stays off the window's controls; an
// empty or null area shows all of it.
void set_window_overlay_area(WindowRef window, const Rect* area);
Rect window_overlay_area(WindowRef window);
// Makes the whole overlay transparent again (and shows that).
void clear_window_overlay(WindowRef window);
// The window's content as last drawn with its overlay composed over it (what the window
// shows), without drawing any view again. Pixels are 0xAARRGGBB words, row by row.
bool composed_window_pixels(WindowRef window, std::vector<UInt32>& pixels, int& width, int& height);
}
