// The eight-frame busy cursor that long operations switch on, advance from their inner
// loops and switch off, and the cursor adjustment run when the mouse moves.
#pragma once

#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/MacWindows.h"

extern UInt8 gBusyCursorEnabled;
extern UInt8 gBusyCursorActive;
extern UInt8 gBusyCursorStyle;  // 0 cycling, otherwise swinging
extern UInt32 gBusyCursorNextTick;
extern UInt32 gBusyCursorStartTick;
extern SInt16 gBusyCycleFrame;
extern SInt16 gBusySwingFrame;
extern SInt16 gBusySwingStep;
extern UInt8 gCursorHeld;
extern UInt8 gDropCursorShown;
extern UInt8 gWatchCursorShown;
extern SInt8 gTemporaryHandKey;

enum : SInt16 {
    kCyclingBusyCursorFirst = 7032,
    kSwingingBusyCursorFirst = 7040,
    kDropCursor = 7048,
};

void StartBusyCursor();
void PrepareBusyCursor();
void SpinBusyCursor();
void IdleBusyCursor();
void StopBusyCursor();
// Frames 1 to 8; any other frame shows frame 8.
void ShowCyclingBusyFrame(SInt16 frame);
void ShowSwingingBusyFrame(SInt16 frame);
// The frame steps of the two styles, without showing a cursor.
void AdvanceCyclingBusyFrame();
void AdvanceSwingingBusyFrame();
void AdjustCursorAtMouse();
void AdjustCursorForWindow(Point globalMouse, WindowRef window, SInt16 part);
void SetDropCursor(bool cocoa);
void FocusWindowPort(WindowRef window, bool keep);
void DrawActivityMark(bool on);
