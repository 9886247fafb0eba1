// The events that zoom or scroll a document window's page view, the auto-scroll timer of
// the canvas tools, and the window title with the zoom. The window's command handler
// (shell/menus/WindowCommands.h) carries the zoom out.
#pragma once

#include "platform/quartz/CGContext.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/MacWindows.h"
#include "model/WindowControlBlock.h"

constexpr UInt32 kZoomInCommand = FOUR_CHAR_CODE("Sinc");
constexpr UInt32 kZoomOutCommand = FOUR_CHAR_CODE("Sdec");
constexpr EventParamName kZoomRectParam = FOUR_CHAR_CODE("zqNS");

// The command of a fixed zoom step ('S025' ... 'S800'); 0 for another percentage.
UInt32 ZoomCommandForPercent(SInt32 percent);
// The percentage of a fixed zoom command; 0 for another command.
SInt32 PercentForZoomCommand(UInt32 command);

void SendZoomCommandEvent(WindowControlBlock* block, UInt32 command, const Point* pt);
void SetPageZoomCentered(WindowControlBlock* block, double factor, const Rect* r);
void SetWindowTitleWithZoom(WindowControlBlock* block);
void SetTrackingTimer(WindowRef window, Boolean on);
void TrackingTimerProc(EventLoopTimerRef timer, void* window);
void SendScrollEventToView(const CGPoint* origin, HIViewRef view);
void SendScrollerRefreshEvent(HIViewRef view);
