// Update and activate events of the windows, and the small window services beside them.
#pragma once

#include "platform/quartz/CGContext.h"
#include "platform/toolbox/MacWindows.h"

// Answers an update: BeginUpdate, the window's drawing by kind, EndUpdate; also for a
// window without a record (nothing is drawn then).
void HandleUpdateEvent(WindowRef window);
void DrawWindowContent(WindowRef window, CGContextRef context);
void HandleActivateEvent(WindowRef window);
Boolean IsFrontNonFloatingWindow(WindowRef window);
void SetUntitledWindowTitle(WindowRef window);
// The mover (9) becomes the tool; the tool palette shows it.
void InvalidateWholeWindow();
void SelectBodyTextTool();
// The text tool (7) becomes the current tool, and the tool palette shows it chosen.
void SelectTextTool();
// Frames the rectangle four times in XOR, two ticks apart: the screen is as it was after.
void FlashFrameRect(Rect r);
// Closes every document; false when a close was refused (the rest stay open).
Boolean CloseAllDocuments();
void RecordMouseUpTime();
