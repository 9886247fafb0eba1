/*
 * Redraws windows on update events, follows activation, switches tools and closes all documents.
 * HandleUpdateEvent brackets DrawWindowContent, which goes by the window's record: a window
 * without one is sent a draw event, the tool palette is drawn directly, and other kinds get no
 * drawing here. Activation and mouse-up times are read from the shared gCurrentEvent, so it must
 * already hold the event being handled.
 */
#include "shell/window/WindowUpdates.h"

#include "foundation/strings/MessageStrings.h"
#include "foundation/QDStateSavers.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/PaletteNotices.h"
#include "palettes/PaletteServices.h"
#include "platform/core/Time.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Cursors.h"
#include "render/RenderServices.h"
#include "shell/window/DocumentClosing.h"
#include "shell/window/EventLoopState.h"
#include "shell/pageview/Rulers.h"
#include "model/WindowTable.h"
#include "tools/ToolServices.h"

void HandleUpdateEvent(WindowRef window)
{
    StSaveGWorld saved;
    if (FindWindowControlBlock(window))
        SetPortToWindow({ lv::window_reference(window) });
    UpdateRulerMarkers(1);
    // The flag stays set through the whole BeginUpdate and EndUpdate pair, so code called while
    // drawing can tell that an update is under way.
    gInWindowUpdate = 1;
    BeginUpdate(window);
    DrawWindowContent(window, nullptr);
    EndUpdate(window);
    InitCursor();
    gInWindowUpdate = 0;
}

// Document windows and the other compositing windows draw themselves through their views;
// the windows drawn by kind belong to palettes not built yet.
void DrawWindowContent(WindowRef window, CGContextRef)
{
    WindowControlBlock* block = FindWindowControlBlock(window);
    if (!block) {
        // A window of no kind (the browsers) draws its own content when asked to.
        EventRef e = nullptr;
        if (window && CreateEvent(nullptr, kEventClassWindow, kEventWindowDrawContent, GetCurrentEventTime(),
                          kEventAttributeNone, &e)
                == noErr) {
            SetEventParameter(e, kEventParamDirectObject, typeWindowRef, sizeof window, &window);
            (void)SendEventToEventTarget(e, GetWindowEventTarget(window)); // a window that draws nothing stays blank
            // CreateEvent hands over a reference, released here whether or not a handler took the
            // event.
            ReleaseEvent(e);
        }
        return;
    }
    StSaveGWorld saved(GetWindowPort(window));
    if (block->wWindowKind == kToolPaletteWindowKind)
        DrawToolPalette();
}

void HandleActivateEvent(WindowRef window)
{
    // A deactivation has activeFlag clear and leaves the port alone, as does a dialog window.
    if (window && GetWindowKind(window) != kDialogWindowKind && (gCurrentEvent.modifiers & activeFlag))
        SetPort(GetWindowPort(window));
    InitCursor();
}

Boolean IsFrontNonFloatingWindow(WindowRef window) { return window && FrontNonFloatingWindow() == window; }

void SetUntitledWindowTitle(WindowRef window)
{
    GetMessageString(3);
    SetWTitle(window, gMessageString);
}

void InvalidateWholeWindow()
{
    gCurrentTool = 9;
    gEffectiveTool = 9;
}

void SelectBodyTextTool()
{
    gCurrentTool = 7;
    gEffectiveTool = 7;
}

void SelectTextTool()
{
    gCurrentTool = gEffectiveTool = gSelectedPaletteTool = kBodyTextTool;
    DrawToolPalette();
}

void FlashFrameRect(Rect r)
{
    StSaveColorsAndPen pen;
    PenMode(patXor);
    PenSize(2, 2);
    // XOR drawing undoes itself in pairs: passes 1 and 3 show the frame, 2 and 4 erase it, so the
    // count must stay even.
    for (int i = 0; i < 4; ++i) {
        UInt32 ticks;
        Delay(2, &ticks);
        FrameRect(&r);
    }
    PenNormal();
}

Boolean CloseAllDocuments()
{
    GetFrontDocControlBlock();
    // The loop ends only once gCurDocControlBlock is null or has no window, so each successful
    // close must move it on.
    while (gCurDocControlBlock && gCurDocControlBlock->wWindow.ref) {
        LoadDocStateFromControlBlock(gCurDocControlBlock);
        if (!CloseFrontDocument())
            return false;
    }
    return true;
}

void RecordMouseUpTime() { gMouseUpTime = gCurrentEvent.when; }
