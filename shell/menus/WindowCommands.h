// The commands of a document window (zoom steps, rulers on and off, the style workshop
// toggle), the events that zoom or scroll a window, the auto-scroll timer of the canvas
// tools, the window title with the zoom, the page background, and the tiling and stacking
// of the document windows.
#pragma once

#include "platform/quartz/CGContext.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/MacWindows.h"
#include "model/WindowControlBlock.h"

constexpr UInt32 kZoomInCommand = FOUR_CHAR_CODE("Sinc");
constexpr UInt32 kZoomOutCommand = FOUR_CHAR_CODE("Sdec");
constexpr UInt32 kToggleRulersCommand = FOUR_CHAR_CODE("SHHD");
constexpr UInt32 kToggleRulersCommand2 = FOUR_CHAR_CODE("Sbep");
// The trash command, and the command of the ruler views: both play the poof at the mouse.
// The page window's button that shows or hides the style workshop.
constexpr UInt32 kToggleWorkshopCommand = FOUR_CHAR_CODE("Spop");
constexpr UInt32 kTrashCommand = FOUR_CHAR_CODE("trsh");
constexpr UInt32 kRulerViewCommand = FOUR_CHAR_CODE("BEEP");
constexpr EventParamName kZoomRectParam = FOUR_CHAR_CODE("zqNS");

extern SInt16 gAutoScrollDeltaH;
extern SInt16 gAutoScrollDeltaV;
// The frame colour of the page (a light grey at start).
extern RGBColor gPageFrameColor;

// The command of a fixed zoom step ('S025' ... 'S800'); 0 for another percentage.
UInt32 ZoomCommandForPercent(SInt32 percent);
// The percentage of a fixed zoom command; 0 for another command.
SInt32 PercentForZoomCommand(UInt32 command);

OSStatus HandleDocumentWindowCommand(EventHandlerCallRef call, EventRef event, void* userData);
OSStatus HandleContentSubviewClick(EventHandlerCallRef call, EventRef event, void* userData);
void SendZoomCommandEvent(WindowControlBlock* block, UInt32 command, const Point* pt);
void SetPageZoomCentered(WindowControlBlock* block, double factor, const Rect* r);
void SetWindowTitleWithZoom(WindowControlBlock* block);
void SetTrackingTimer(WindowRef window, Boolean on);
void TrackingTimerProc(EventLoopTimerRef timer, void* window);
void SendScrollEventToView(const CGPoint* origin, HIViewRef view);
void SendScrollerRefreshEvent(HIViewRef view);
void PlaceWindowInFrontOf(WindowRef window, WindowRef other);
GDHandle GetDeviceWithLargestIntersection(Rect r);
void TileDocumentWindows(Boolean inRows);
void StackDocumentWindows();
void DrawPageBackgroundCG(CGContextRef context, CGRect rect);

// The grid TileDocumentWindows uses for n windows.
void TileGrid(SInt16 n, Boolean inRows, SInt16* rows, SInt16* columns);
