// The desktop port over all screens, screen-device tests and searches, window-list
// lookups, rectangle placement inside a screen (centre, alert position, keep on
// screen), cascading of windows of one class, and RepositionWindowByMethod.
#pragma once

#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/MacWindows.h"

extern CGrafPtr gDesktopPort;

enum : WindowPositionMethod {
    kWindowCenterOnMainScreen = 1,
    kWindowCenterOnParentWindow = 2,
    kWindowCenterOnParentWindowScreen = 3,
    kWindowCascadeOnMainScreen = 4,
    kWindowCascadeOnParentWindow = 5,
    kWindowCascadeOnParentWindowScreen = 6,
    kWindowAlertPositionOnMainScreen = 7,
    kWindowAlertPositionOnParentWindow = 8,
    kWindowAlertPositionOnParentWindowScreen = 9,
};

void CreateDesktopPort();
void DisposeDesktopPort();
CGrafPtr GetDesktopPort();
Boolean IsActiveScreenDevice(GDHandle device);
Rect* GetWindowContentRect(Rect* out, WindowRef window);
Rect* GetWindowStructureRect(Rect* out, WindowRef window);
GDHandle GetDeviceForRect(const Rect* rect);
WindowRef GetWindowAtIndex(short index);
short GetWindowIndex(WindowRef window);
WindowRef FindWindowByTitle(ConstStr255Param title);
void CenterRectInRect(Rect* rect, const Rect* container);
void AlertPositionRectInRect(Rect* rect, const Rect* container);
void ConstrainRectToDevice(Rect* rect, GDHandle device);
Boolean IsStaggerPositionTaken(short h, short v, WindowClass windowClass, short limit);
void SubtractWindowsInFront(WindowRef window, RgnHandle region);
void SubtractHilitedFrontWindows(RgnHandle region);
void StaggerRectInRect(Rect* rect, const Rect* container, Point offset, WindowClass windowClass);
void StaggerRectFromPoint(Rect* rect, Point start, const Rect* container, Point offset, WindowClass windowClass);
// 0, or -5600 (invalid window) when the window, or the parent that methods 2, 5 and 8
// need, is not a window; paramErr for a method outside 1 to 9. The window keeps its
// place on an error.
OSStatus RepositionWindowByMethod(WindowRef window, WindowRef parent, WindowPositionMethod method);
short GetColorTableEntryRGB(CTabHandle table, short value, RGBColor* rgb);
short StaggerPositionOutside(short h, short v, short width, short height, const Rect* container);
short StaggerPositionMostlyOutside(short h, short v, short width, short height, const Rect* container);

// The device's screen rectangle without the menu bar on the main device.
Rect UsableScreenRect(GDHandle device);
