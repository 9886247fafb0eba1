// The developer's demonstration windows (View > Developer): the bulge mesh of
// opengl/demos/SheetDemos.h drawn with a test texture and animated 30 times a second while
// its window is open, and the model viewer of opengl/demos/ModelViewer.h over the first
// bundled packaging model, redrawn at each key. Closing a window (or Escape in the viewer)
// ends that demonstration and its timer; nothing else of the program is touched.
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
struct DemoWindows {
    DemoWindowState bulge;
    DemoWindowState viewer;
};
extern DemoWindows gDemoWindows;

// Opens the window (or brings the open one to the front).
void OpenBulgeDemonstration();
// One frame: the bulge drawn and stepped, the pane marked for painting.
void DrawBulgeDemonstrationFrame();
void CloseBulgeDemonstration();

// Opens the model viewer (or brings it to the front); its keys go to model_viewer_keyboard.
void OpenModelViewerDemonstration();
void DrawModelViewerFrame();
// A key typed in the viewer, as the window's key handler passes it.
void ModelViewerKey(unsigned char key);
void CloseModelViewerDemonstration();
