#include "shell/pageview/PageViewClicks.h"

#include "foundation/ui/BusyCursor.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectList.h"
#include "model/Undo.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/Sound.h"
#include "palettes/PaletteServices.h"
#include "render/RenderServices.h"
#include "shell/pageview/CreationFromDrags.h"
#include "shell/window/DocumentWindowViews.h"
#include "foundation/Keyboard.h"
#include "shell/window/EventLoopState.h"
#include "shell/pageview/MoverClicks.h"
#include "shell/pageview/PageViewLayout.h"
#include "model/PaletteNotices.h"
#include "shell/pageview/Rulers.h"
#include "model/WindowTable.h"
#include "tools/ToolServices.h"

namespace {

ScalingScrollerData* scroller_of(WindowControlBlock* block)
{
    return block && block->wWindowKind == kDocumentWindowKind
        ? ResolveScalingScrollerData(block->wDocumentWindow.wScalingScrollerData)
        : nullptr;
}

// The click count the mouse-down carries; 0 when the event has none.
UInt32 click_count(EventRef event)
{
    UInt32 count = 0;
    if (!event
        || GetEventParameter(event, kEventParamClickCount, typeUInt32, nullptr, sizeof count, nullptr, &count) != noErr)
        return 0;
    return count;
}

void set_click_count(EventRef event, UInt32 count)
{
    if (event)
        (void)SetEventParameter(event, kEventParamClickCount, typeUInt32, sizeof count, &count); // read only by us
}

// The mover's loop: a click is offered to the whole selection first, then object by
// object; a second mouse-down that arrives during the click makes it a double-click,
// which opens the text editor on the active text at the next idle. True when the click
// was taken (something picked, dragged, resized or rubber-banded): the page needs
// redrawing then, but the document changed only where the tracking loops said so in
// gFileIsDirty.
bool run_mover(WindowRef window, EventRef event, Point local, WindowControlBlock* block)
{
    bool taken = false;
    UInt32 clicks = click_count(event);
    bool first = true;
    for (;;) {
        if (clicks > 1) {
            set_click_count(event, 1);
            gTextEditorCommandPending = 1;
            break;
        }
        // A click whose release is already queued is still a click: only the rounds a
        // second mouse-down starts need the button held.
        if (!first && !StillDown())
            break;
        first = false;
        Boolean more = false;
        bool now = TrackMoverHandleClick(window, event, local, block, &more);
        if (!now)
            now = TrackMoverClick(window, event, local, block, &more);
        taken = taken || now;
        if (!more)
            break;
        clicks = 2;
    }
    return taken;
}

// After the mover: the tool palette shows a tool changed during the click, and a taken
// click redraws the page. Picking or double-clicking an object changes nothing to save:
// whether the document changed is for the caller to read from gFileIsDirty.
void end_mover(SInt32 toolBefore, bool taken)
{
    if (gCurrentTool == kHeadlineTextTool || gCurrentTool == kShapeTool)
        SelectAllObjects(false);
    else if (gCurrentTool != toolBefore)
        DrawToolPalette();
    if (taken)
        SendControlRedrawEvent(1);
}

// A click whose release came with its press (a touchpad's tap, or any click quicker than
// the program) ends with that release still waiting: no tracking loop took it, and every
// drawing of the page meanwhile left the overlay alone, as it does while a loop draws its
// own feedback there with the button down. The click ends as a held one does: the release
// is taken, as the loops take it, and the selection's handles are drawn again.
void end_with_release()
{
    if (!Button() || StillDown())
        return;
    (void)WaitMouseUp();
    RefreshFrontOverlayWindow();
}

OSStatus ruler_click(WindowRef window, EventRef event, WindowControlBlock* block, Point where)
{
    Point page = where;
    ConvertViewPointToPage(block, &page);
    const CGPoint at { CGFloat(page.h), CGFloat(page.v) };
    if (gRulerThicknessInEffect && PtInRect(where, &gRulerCornerRect)) {
        // The crosshair starts in the corner: no scrolling until it has been over the page.
        gAutoScrollSuppressed = 1;
        return TrackRulerOriginDrag(window, where);
    }
    if (gRulerThicknessInEffect && PtInRect(where, &gHorizRulerRect))
        return BeginNewHorizGuideDrag(window, event, at);
    if (gRulerThicknessInEffect && PtInRect(where, &gVertRulerRect))
        return BeginNewVertGuideDrag(window, event, at);
    return eventNotHandledErr;
}

}

OSStatus HandlePageViewContentClick(Point where, EventRef event, WindowControlBlock* block)
{
    WindowRef window = WindowOfBlock(block);
    if (!scroller_of(block))
        return eventNotHandledErr;
    GetDocumentContentRect(block->wWindow, &gDocumentContentRect);
    gClickPointInPage = where;
    ConvertViewPointToPage(block, &gClickPointInPage);
    if (!PtInRect(where, &gDocumentContentRect))
        return ruler_click(window, event, block, where);

    gPlaceFileRequested = 0;
    gBusyCursorEnabled = 0;
    const UInt8 dirtyBefore = gFileIsDirty;
    gFileIsDirty = 0;
    OSStatus status = eventNotHandledErr;
    const SInt32 toolBefore = gCurrentTool;
    bool selects = false; // the click ran a selecting tool
    switch (gEffectiveTool) {
    case kHandTool:
        // Looking around the page changes nothing in the document.
        status = TrackHandTool(window, event);
        break;
    case kBodyTextTool:
    case kHeadlineTextTool:
    case kShapeTool:
    case kPlaceTool:
        status = TrackCreationDrag(window, event, where);
        if (status == noErr)
            CreateObjectFromDrag(window, gEffectiveTool);
        break;
    case kMoverTool:
        end_mover(toolBefore, run_mover(window, event, where, block));
        selects = true;
        break;
    case kLineTool:
        status = TrackLineTool(window, event);
        break;
    case kZoomInTool:
    case kZoomOutTool:
        status = TrackMagnifyTool(window, event, where);
        break;
    case kShaperTool:
        // The shaper reshapes the one selected object; otherwise a click selects.
        if (CountSelectedObjects() == 1) {
            TrackShaperTool(window, event, block, where);
        } else {
            end_mover(toolBefore, run_mover(window, event, where, block));
            selects = true;
        }
        break;
    case kRotateTool:
    case kRotateTool + 1:
    case kRotateContainerTool:
    case kRotateContainerTool + 1:
        // Without a selection a rotate click selects, as the mover does, and the centre
        // goes to the middle of what it selected; with one it turns the selection or
        // moves the rotation centre.
        if (CountSelectedObjects() == 0) {
            end_mover(toolBefore, run_mover(window, event, where, block));
            ResetRotateCenter();
            selects = true;
        } else
            TrackRotateToolClick(window, event, block, where);
        break;
    case kDirectSelectionTool:
    case kConvertPointTool:
    case kConvertPointToolAlt:
        status = HandleDirectSelectionClick(window, event, where, IsKeyDown(kVK_Shift));
        selects = true;
        break;
    case kPenTool:
        TrackPenTool(window, event, where);
        break;
    case kAddPointToolID:
    case kScissorsToolID:
        HandlePathToolClick(window, event, where, IsKeyDown(kVK_Shift));
        break;
    case kDeletePointToolID:
        HandleDeletePointToolClick(window, event, where, IsKeyDown(kVK_Shift));
        break;
    default:
        break;
    }
    gBusyCursorEnabled = 1;
    gObjectDragActive = 0;
    // A click that selects shows the selection's handles when it ends; the other tools
    // leave their release to the event loop, as before (a new text's editor wants it).
    if (selects)
        end_with_release();
    const bool changed = gFileIsDirty;
    gFileIsDirty = UInt8(dirtyBefore | gFileIsDirty);
    if (changed) {
        BumpDocumentChangeCount();
        InvalidateWindowContent(window);
        RefreshAllPalettes();
        return noErr;
    }
    return status;
}
