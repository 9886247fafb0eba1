// The classic event loop: each pass runs the idle tasks, waits for one event and hands it
// to the handler of its kind. Carbon handlers and timers run inside the wait.
#pragma once

#include "foundation/EventDispatch.h"
#include "foundation/MemoryReserve.h"
#include "foundation/SystemCapabilities.h"
#include "platform/toolbox/Events.h"
#include "shell/window/EventLoopState.h"
#include "platform/toolbox/MacWindows.h"

struct WindowControlBlock;

extern WindowRef gEventWindow;
extern UInt8 gQuitRequested;
extern UInt8 gMenuSelectActive;
extern UInt16 gKeyMessage;
// Key codes of 'i', 'j', 'k', 'l', 'm', 'y', 'h' and space on the keyboard.
extern UInt8 gLetterKeyCodes[8];
extern UInt32 gLastMemoryWarningTime;
extern UInt8 gForceMemoryWarning;
extern SInt16 gGrowZoneCalls;
extern UInt8 gFontListChanged;
extern UInt8 gFontMenuSecondPass;
extern UInt8 gFontChangePending;

// The loop of main: passes until gQuitRequested is set.
void RunMainEventLoop();
// One pass: idle tasks, one wait of at most `sleep` ticks, and the dispatch of its event.
// False when the wait gave a null event.
Boolean RunEventLoopPass(UInt32 sleep);
void RunIdleTasks();
void HandleMouseDown();
void HandleKeyDown(const EventRecord* event);
void HandleGrowWindow(WindowControlBlock* block);
void HandleZoomWindow(WindowPartCode part);
long GrowZoneProc(Size cbNeeded);
void CheckMemoryReserve();
void UpdateEffectiveTool();
void FindLetterKeyCodes();

namespace lv {
void reset_event_loop();
}
