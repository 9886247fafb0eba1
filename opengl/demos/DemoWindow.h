// The developer's demonstration windows (View > Developer): the bulge mesh of
// opengl/demos/SheetDemos.h drawn with a test texture and animated 30 times a second while
// its window is open, the rubber sheet of the same file that the pointer pulls, the ripple
// grid of opengl/demos/RippleGrid.h whose clicks start ripples, and the model viewer of
// opengl/demos/ModelViewer.h over the first bundled packaging model, redrawn at each key.
// Closing a window (or Escape in the viewer) ends that demonstration and its timer; nothing
// else of the program is touched.
#pragma once

#include "platform/gl/AGL.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/MacWindows.h"

struct DemoWindowState {
    WindowRef window = nullptr;
    ControlRef pane = nullptr;
    AGLContext context = nullptr;
    EventLoopTimerRef timer = nullptr;
    GLuint texture = 0; // the test texture the grid shows, made in the window's context
    SInt32 frames = 0;
};
struct DemoWindows {
    DemoWindowState bulge;
    DemoWindowState viewer;
    DemoWindowState sheet;
    DemoWindowState ripples;
    DemoWindowState room;
    DemoWindowState tutor;
    DemoWindowState folding;
    SInt32 foldingScene = 1; // 1 case, 2 bag, 3 flag, 4 tiles, 5 torus
    bool dragging = false; // the shadowed room's light or a tutor's number is being dragged
    bool pulling = false; // the rubber sheet is held by the pointer
    Point pointer = { 0, 0 }; // where it was last held, in the sheet's own units (y upwards)
};
extern DemoWindows gDemoWindows;

// Opens the window (or brings the open one to the front).
void OpenBulgeDemonstration();
// One frame: the bulge drawn and stepped, the pane marked for painting.
void DrawBulgeDemonstrationFrame();
void CloseBulgeDemonstration();

// Opens the rubber sheet (or brings it to the front): a press in it takes hold of the
// nearest free vertex, which follows the pointer until the button is released.
void OpenRubberSheetDemonstration();
void DrawRubberSheetFrame();
// A press at a point of the window's content (window coordinates).
void RubberSheetPress(Point local);
void CloseRubberSheetDemonstration();

// Opens the ripple grid (or brings it to the front): each click starts a ripple there.
void OpenRippleDemonstration();
void DrawRippleFrame();
void RipplePress(Point local);
void CloseRippleDemonstration();

// Opens the shadowed room (or brings it to the front): a drag moves its light in x and y,
// with Shift held in depth.
void OpenShadowRoomDemonstration();
void DrawShadowRoomFrame();
void ShadowRoomPress(Point local);
void CloseShadowRoomDemonstration();

// Opens the lighting tutor (or brings it to the front) on its spotlight page; "s", "m" and
// "l" choose the page, "r" resets the numbers, Escape closes it; a drag over a number
// changes it.
void OpenLightingTutor();
void DrawLightingTutorFrame();
void LightingTutorPress(Point local);
void LightingTutorKey(unsigned char key);
void CloseLightingTutor();

// Opens the folding demonstrations (or brings them to the front), animated while the
// window is open: keys 1 to 5 show the folding case, the folding bag, the flag, the
// texture tiles and the environment-mapped torus; "p" switches the case between five and
// three panels; Escape closes the window.
void OpenFoldingDemonstrations();
void DrawFoldingFrame();
void FoldingKey(unsigned char key);
void CloseFoldingDemonstrations();

// Opens the model viewer (or brings it to the front); its keys go to model_viewer_keyboard.
void OpenModelViewerDemonstration();
void DrawModelViewerFrame();
// A key typed in the viewer, as the window's key handler passes it.
void ModelViewerKey(unsigned char key);
void CloseModelViewerDemonstration();
