// Classic Event Manager and mouse tracking: event records, the key map, mouse state,
// and TrackMouseLocation's nested loop. All of it reads one input source, fed by the
// Qt windows or by a test script (platform/toolbox/InputScript.h).
//
// Key codes are Mac virtual key codes; the key map holds key k in bit (k & 7) of byte
// (k >> 3). Mouse positions are global unless said otherwise; "local" means the port's
// window-local coordinates (the content area's top-left is the origin).
#pragma once

#include "platform/toolbox/ToolboxTypes.h"

using EventKind = UInt16;
using EventMask = UInt16;
using MouseTrackingResult = UInt16;
using KeyMap = UInt32[4];
using KeyMapByteArray = UInt8[16];

enum : EventKind {
    nullEvent = 0,
    mouseDown = 1,
    mouseUp = 2,
    keyDown = 3,
    keyUp = 4,
    autoKey = 5,
    updateEvt = 6,
    diskEvt = 7,
    activateEvt = 8,
    osEvt = 15,
    kHighLevelEvent = 23,
};

enum : EventMask {
    mDownMask = 1 << mouseDown,
    mUpMask = 1 << mouseUp,
    keyDownMask = 1 << keyDown,
    keyUpMask = 1 << keyUp,
    autoKeyMask = 1 << autoKey,
    updateMask = 1 << updateEvt,
    activMask = 1 << activateEvt,
    highLevelEventMask = 0x0400,
    osMask = 1 << osEvt,
    everyEvent = 0xFFFF,
};

enum : EventModifiers {
    activeFlag = 1 << 0,
    btnState = 1 << 7,
    cmdKey = 1 << 8,
    shiftKey = 1 << 9,
    alphaLock = 1 << 10,
    optionKey = 1 << 11,
    controlKey = 1 << 12,
};

enum : UInt32 {
    charCodeMask = 0x000000FF,
    keyCodeMask = 0x0000FF00,
};

enum : MouseTrackingResult {
    kMouseTrackingMouseDown = 1,
    kMouseTrackingMouseUp = 2,
    kMouseTrackingMouseExited = 3,
    kMouseTrackingMouseEntered = 4,
    kMouseTrackingMouseDragged = 5,
    kMouseTrackingKeyModifiersChanged = 6,
    kMouseTrackingUserCancelled = 7,
    kMouseTrackingTimedOut = 8,
    kMouseTrackingMouseMoved = 9,
};

enum : OptionBits {
    kTrackMouseLocationOptionDontConsumeMouseUp = 1 << 0,
};

// Mac virtual key codes of the keys the program asks about.
enum : UInt16 {
    kVK_ANSI_A = 0x00, kVK_ANSI_S = 0x01, kVK_ANSI_D = 0x02, kVK_ANSI_F = 0x03, kVK_ANSI_H = 0x04,
    kVK_ANSI_G = 0x05, kVK_ANSI_Z = 0x06, kVK_ANSI_X = 0x07, kVK_ANSI_C = 0x08, kVK_ANSI_V = 0x09,
    kVK_ANSI_B = 0x0B, kVK_ANSI_Q = 0x0C, kVK_ANSI_W = 0x0D, kVK_ANSI_E = 0x0E, kVK_ANSI_R = 0x0F,
    kVK_ANSI_Y = 0x10, kVK_ANSI_T = 0x11, kVK_ANSI_O = 0x1F, kVK_ANSI_U = 0x20, kVK_ANSI_I = 0x22,
    kVK_ANSI_P = 0x23, kVK_ANSI_L = 0x25, kVK_ANSI_J = 0x26, kVK_ANSI_K = 0x28, kVK_ANSI_N = 0x2D,
    kVK_ANSI_M = 0x2E, kVK_ANSI_Period = 0x2F,
    kVK_Return = 0x24, kVK_Tab = 0x30, kVK_Space = 0x31, kVK_Delete = 0x33, kVK_Escape = 0x35,
    kVK_Command = 0x37, kVK_Shift = 0x38, kVK_CapsLock = 0x39, kVK_Option = 0x3A, kVK_Control = 0x3B,
    kVK_RightShift = 0x3C, kVK_RightOption = 0x3D, kVK_RightControl = 0x3E,
    kVK_ANSI_KeypadEnter = 0x4C, kVK_Home = 0x73, kVK_PageUp = 0x74, kVK_ForwardDelete = 0x75,
    kVK_End = 0x77, kVK_PageDown = 0x79, kVK_LeftArrow = 0x7B, kVK_RightArrow = 0x7C,
    kVK_DownArrow = 0x7D, kVK_UpArrow = 0x7E,
};

// A mouse-down or mouse-up record carries its click count in `message`: 1 for a single
// click, 2 for the second press of a double-click (within GetDblTime of the first and
// close to it), and so on.
#pragma pack(push, 2)
struct EventRecord {
    EventKind what;
    UInt32 message;
    UInt32 when;
    Point where;
    EventModifiers modifiers;
};
#pragma pack(pop)
static_assert(sizeof(EventRecord) == 16);

// Next event of the mask: input, then update events of windows with invalid areas,
// then activate events; waits up to `sleep` ticks; false with a null event when none.
Boolean WaitNextEvent(EventMask eventMask, EventRecord* theEvent, UInt32 sleep, RgnHandle mouseRgn);
Boolean GetNextEvent(EventMask eventMask, EventRecord* theEvent);
Boolean EventAvail(EventMask eventMask, EventRecord* theEvent);
void FlushEvents(EventMask whichMask, EventMask stopMask);

void GetKeys(KeyMap theKeys);
UInt32 GetCurrentKeyModifiers();
UInt32 GetCurrentEventKeyModifiers();
UInt32 GetCurrentButtonState();
UInt32 GetCurrentEventButtonState();
void GetGlobalMouse(Point* globalMouse);
// The mouse in the coordinates of the window being tracked or the front window.
void GetMouse(Point* mouseLoc);
Boolean Button();
// True while the button is held and no release is waiting in the input.
Boolean StillDown();
Boolean WaitMouseUp();
// True as soon as the mouse moves more than two pixels from initialGlobalMouse while
// the button is down; false when the button is released first.
Boolean WaitMouseMoved(Point initialGlobalMouse);
UInt32 GetDblTime();
UInt32 GetCaretTime();
// True when input not yet handled holds a cancel key: Escape or Command-period. The
// input is left as it is, so the next check sees the same key.
Boolean CheckEventQueueForUserCancel();

// One step of a modal mouse loop: waits for the next mouse change and answers it.
// The point is local to the port's window (global when the port is null). A time-out
// (in seconds; kEventDurationForever for none) answers kMouseTrackingTimedOut;
// Escape answers kMouseTrackingUserCancelled.
OSStatus TrackMouseLocation(GrafPtr inPort, Point* outPt, MouseTrackingResult* outResult);
OSStatus TrackMouseLocationWithOptions(GrafPtr inPort, OptionBits inOptions, double inTimeout, Point* outPt,
    UInt32* outModifiers, MouseTrackingResult* outResult);
