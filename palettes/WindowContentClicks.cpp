/*
 * Routes a content click by the window's kind: windows with a control block of another kind than
 * document or styles popup get it as a direct call, the rest as a synthesized Carbon mouse-down
 * for their views.
 */
#include "palettes/WindowContentClicks.h"

#include "palettes/popups/StyleLibraryPopup.h"
#include "palettes/ToolPalette.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"

void HandleWindowContentClick(WindowRef window, const EventRecord* event)
{
    if (!window || !event)
        return;
    const WindowControlBlock* block = FindWindowControlBlock(window);
    // The style library popup's grid is a view of its own: its presses go to the views.
    if (block && block->wWindowKind != kDocumentWindowKind && block->wWindowKind != kStylesPopupWindowKind) {
        HandleFloatingWindowClick(window, event->where, event->modifiers);
        return;
    }
    // The message of a mouse-down is taken as its click count, so 2 is a double click; a message
    // of 0 or another kind of event counts as one click.
    const UInt32 clicks = event->what == mouseDown && event->message > 0 ? UInt32(event->message) : 1;
    SendMouseDownToWindowViews(window, event->where, event->modifiers, clicks);
}

void SendMouseDownToWindowViews(WindowRef window, Point where, EventModifiers modifiers, UInt32 clicks)
{
    EventRef e = nullptr;
    CreateEvent(nullptr, kEventClassMouse, kEventMouseDown, GetCurrentEventTime(), kEventAttributeUserEvent, &e);
    const HIPoint location { float(where.h), float(where.v) };
    // Widened because the parameter is declared typeUInt32, and its size must match that type.
    const UInt32 keys = modifiers;
    const UInt16 button = kEventMouseButtonPrimary;
    SetEventParameter(e, kEventParamMouseLocation, typeHIPoint, sizeof location, &location);
    SetEventParameter(e, kEventParamKeyModifiers, typeUInt32, sizeof keys, &keys);
    SetEventParameter(e, kEventParamMouseButton, typeMouseButton, sizeof button, &button);
    SetEventParameter(e, kEventParamClickCount, typeUInt32, sizeof clicks, &clicks);
    SendEventToEventTarget(e, GetWindowEventTarget(window));
    ReleaseEvent(e);
}
