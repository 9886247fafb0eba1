// The developer's demonstration window: the bulge mesh of opengl/demos/SheetDemos.h drawn
// with a test texture and animated 30 times a second while the window is open (View >
// Developer > Bulge Demonstration). Closing the window ends the demonstration and its
// timer; nothing else of the program is touched.
#pragma once

#include "platform/gl/AGL.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/MacWindows.h"

struct DemoWindowState {
    WindowRef window = nullptr;
    ControlRef pane = nullptr;
    AGLContext context = nullptr;
    EventLoopTimerRef timer = nullptr;
    SInt32 frames = 0;
};
extern DemoWindowState gDemoWindow;

// Opens the window (or brings the open one to the front).
void OpenBulgeDemonstration();
// One frame: the bulge drawn and stepped, the pane marked for painting.
void DrawBulgeDemonstrationFrame();
void CloseBulgeDemonstration();
