// The eight-frame busy cursor that long operations switch on, advance from their inner
// loops and switch off. Showing a frame needs only the cursor resources; what the cursor
// becomes once the operation is over depends on the window and tool under the mouse,
// which the window layer decides through `lv::adjust_cursor_at_mouse`.
#pragma once

#include "foundation/UpwardCall.h"
#include "platform/core/MacTypes.h"

extern UInt8 gBusyCursorEnabled;
extern UInt8 gBusyCursorActive;
extern UInt8 gBusyCursorStyle;  // 0 cycling, otherwise swinging
extern UInt32 gBusyCursorNextTick;
extern UInt32 gBusyCursorStartTick;
extern SInt16 gBusyCycleFrame;
extern SInt16 gBusySwingFrame;
extern SInt16 gBusySwingStep;

enum : SInt16 {
    kCyclingBusyCursorFirst = 7032,
    kSwingingBusyCursorFirst = 7040,
};

void StartBusyCursor();
void PrepareBusyCursor();
void SpinBusyCursor();
void IdleBusyCursor();
// Switches the busy cursor off and asks for the cursor that fits the mouse's place.
void StopBusyCursor();
// Frames 1 to 8; any other frame shows frame 8.
void ShowCyclingBusyFrame(SInt16 frame);
void ShowSwingingBusyFrame(SInt16 frame);
// The frame steps of the two styles, without showing a cursor.
void AdvanceCyclingBusyFrame();
void AdvanceSwingingBusyFrame();

namespace lv {
// Sets the cursor for whatever lies under the mouse now (the window layer's cursor
// adjustment); while nothing is installed the cursor stays as it is.
extern UpwardCall<void()> adjust_cursor_at_mouse;
}
