/*
 * Ties one toolbox window to one C++ object. The constructors that have a window pass it to
 * AttachWindow, which installs an event handler with the object as its user data; EventHandlerProc
 * then leads each event back to the object, and HandleEvent turns it into a call of a virtual
 * method. Close deletes the object and the destructor disposes of the window, so an object that
 * can be closed must come from new. The other methods pass windowRef on as it is and need an
 * object whose window was attached.
 */
#include "views/framework/TWindow.h"

#include "model/CurrentObject.h"
#include "foundation/ui/TextInputKeyCall.h"
#include "model/WindowControlBlock.h"

namespace {

constexpr SInt16 kTWindowKind = 2001;
constexpr SInt16 kFramelessWindowProc = 1104;

// Text input events are not listed, so the handler receives them only after RegisterForEvents has
// added them.
const EventTypeSpec kWindowEvents[] = {
    { kEventClassWindow, kEventWindowClose },
    { kEventClassWindow, kEventWindowActivated },
    { kEventClassWindow, kEventWindowDeactivated },
    { kEventClassWindow, kEventWindowDrawContent },
    { kEventClassWindow, kEventWindowBoundsChanged },
    { kEventClassWindow, kEventWindowGetIdealSize },
    { kEventClassCommand, kEventCommandProcess },
    { kEventClassCommand, kEventCommandUpdateStatus },
};

}

TWindow::TWindow() = default;

TWindow::TWindow(WindowRef window) { AttachWindow(window); }

TWindow::TWindow(CFStringRef, CFStringRef) { }

// When creation fails the constructor still completes, leaving windowRef null; GetWindowRef tells
// the caller which happened.
TWindow::TWindow(WindowClass windowClass, WindowAttributes attributes, const Rect* contentBounds)
{
    WindowRef window = nullptr;
    if (CreateNewWindow(windowClass, attributes, contentBounds, &window) == noErr)
        AttachWindow(window);
}

// The type of the last argument alone separates this constructor from the procID one: a Boolean
// selects this, an SInt16 the other. A plain int or bool converts equally well to both and does
// not compile.
TWindow::TWindow(WindowClass windowClass, WindowAttributes attributes, const Rect* contentBounds, Boolean floatingCustom)
{
    if (floatingCustom) {
        // The custom form drops the class and attributes the caller gave and uses these instead.
        MakeCustomFloating(contentBounds, kWindowCloseBoxAttribute | kWindowCollapseBoxAttribute, kFramelessWindowProc);
        return;
    }
    WindowRef window = nullptr;
    if (CreateNewWindow(windowClass, attributes, contentBounds, &window) == noErr)
        AttachWindow(window);
}

// The class argument is not used; MakeCustomFloating makes every such window a floating one.
TWindow::TWindow(WindowClass, WindowAttributes attributes, const Rect* contentBounds, SInt16 procID)
{
    MakeCustomFloating(contentBounds, attributes, procID);
}

void TWindow::MakeCustomFloating(const Rect* contentBounds, WindowAttributes attributes, SInt16 procID)
{
    WindowRef window = nullptr;
    if (CreateCustomWindow(&procID, kFloatingWindowClass, attributes, contentBounds, &window) != noErr)
        return;
    // Added to whatever attributes the caller chose, so the window disappears while the program is
    // in the background. The final 0 clears nothing.
    ChangeWindowAttributes(window, kWindowHideOnSuspendAttribute, 0);
    SetWindowGroup(window, GetWindowGroupOfClass(kFloatingWindowClass));
    AttachWindow(window);
}

TWindow::~TWindow()
{
    // Objects without a window reach this too. By now the subclass part is destroyed, so an event
    // sent during disposal runs TWindow's own virtual methods, not the overrides.
    if (windowRef)
        DisposeWindow(windowRef);
}

// The creator of the window (the window table's builder) records the window in its own
// record; attaching writes nothing into a record that happens to be current.
void TWindow::AttachWindow(WindowRef window)
{
    windowRef = window;
    port = GetWindowPort(window);
    SetWindowKind(window, kTWindowKind);
    // Lets code that has only the WindowRef find the object again. The value is a TWindow pointer
    // and must be cast back to exactly that type.
    SetWRefCon(window, SRefCon(this));
    // The standard handler supplies the default behaviour for events that HandleEvent declines
    // with eventNotHandledErr.
    ChangeWindowAttributes(window, kWindowStandardHandlerAttribute, 0);
    // Installed last, when the fields are already set, because events can arrive from here on.
    // When called from a TWindow constructor, the subclass is not built yet and its overrides do
    // not run.
    InstallEventHandler(GetWindowEventTarget(window), GetHandlerUPP(), sizeof kWindowEvents / sizeof kWindowEvents[0],
        kWindowEvents, this, &eventHandler);
}

EventHandlerUPP TWindow::GetHandlerUPP()
{
    // Made on the first call and then shared by all windows; it must not be disposed of with any
    // one of them.
    static EventHandlerUPP upp = NewEventHandlerUPP(EventHandlerProc);
    return upp;
}

OSStatus TWindow::EventHandlerProc(EventHandlerCallRef callRef, EventRef event, void* userData)
{
    TCarbonEvent wrapped(event);
    return static_cast<TWindow*>(userData)->HandleEvent(callRef, wrapped);
}

void TWindow::Close()
{
    // Hide is virtual, so an override runs while the object is still whole. After the delete no
    // member may be touched, neither here nor in the caller.
    Hide();
    delete this;
}

void TWindow::AfterShowing()
{
    WindowActivationScope scope = kWindowActivationScopeNone;
    // Focus moves to a control only if this window is the active non-floating one and takes full
    // activation; otherwise showing it would disturb keyboard input that belongs elsewhere.
    if (ActiveNonFloatingWindow() == windowRef && GetWindowActivationScope(windowRef, &scope) == noErr
        && scope == kWindowActivationScopeAll)
        AdvanceKeyboardFocus(windowRef);
}

void TWindow::Show()
{
    ShowWindow(windowRef);
    AfterShowing();
}

WindowRef TWindow::SheetParentWindow()
{
    // Without a current document the result is null, and ShowSheet passes that on as the parent.
    return gCurDocControlBlock ? lv::window_from_reference(gCurDocControlBlock->wWindow.ref) : nullptr;
}

void TWindow::ShowSheet()
{
    ShowSheetWindow(windowRef, SheetParentWindow());
    AfterShowing();
}

void TWindow::Hide() { HideWindow(windowRef); }
void TWindow::HideSheet() { HideSheetWindow(windowRef); }
void TWindow::DrawContent() { }
void TWindow::Activated() { }
void TWindow::Deactivated() { }
void TWindow::Moved() { }
void TWindow::Resized() { }
// A zero in either direction means no preference: HandleEvent then declines the event and leaves
// the size to the standard handler.
Point TWindow::GetIdealSize() { return Point { 0, 0 }; }

Boolean TWindow::UpdateCommandStatus(const HICommand& command)
{
    if (command.commandID == kHICommandClose) {
        // A null menu makes the Menu Manager search for the command instead of looking in one
        // given menu.
        EnableMenuCommand(nullptr, kHICommandClose);
        return true;
    }
    return false;
}

Boolean TWindow::HandleCommand(const HICommand&) { return false; }

OSStatus TWindow::HandleEvent(EventHandlerCallRef callRef, TCarbonEvent& event)
{
    // noErr ends the handling of an event; eventNotHandledErr lets it travel on to the next
    // handler.
    switch (event.GetClass()) {
    case kEventClassWindow:
        switch (event.GetKind()) {
        case kEventWindowClose:
            Close();
            // The object is gone after Close unless an override kept it, so this path must return
            // without using a member.
            return noErr;
        case kEventWindowDrawContent:
            // The next handler runs first, so that DrawContent paints on top of its result.
            // Returning noErr afterwards keeps that handler from being run a second time; the two
            // activation cases work the same way.
            CallNextEventHandler(callRef, event);
            DrawContent();
            return noErr;
        case kEventWindowActivated:
            CallNextEventHandler(callRef, event);
            Activated();
            return noErr;
        case kEventWindowDeactivated:
            CallNextEventHandler(callRef, event);
            Deactivated();
            return noErr;
        case kEventWindowBoundsChanged: {
            UInt32 attributes = 0;
            if (event.GetUInt32Parameter(kEventParamAttributes, &attributes) != noErr)
                return eventNotHandledErr;
            // Size is tested before origin, so a change of both, such as dragging the top left
            // corner, calls Resized and not Moved.
            if (attributes & kWindowBoundsChangeSizeChanged) {
                Resized();
                return noErr;
            }
            if (attributes & kWindowBoundsChangeOriginChanged) {
                Moved();
                return noErr;
            }
            return eventNotHandledErr;
        }
        case kEventWindowGetIdealSize: {
            Point size = GetIdealSize();
            if (size.v == 0 || size.h == 0)
                return eventNotHandledErr;
            event.SetPointParameter(kEventParamDimensions, size);
            return noErr;
        }
        default:
            return eventNotHandledErr;
        }
    case kEventClassCommand: {
        if (event.GetKind() != kEventCommandProcess && event.GetKind() != kEventCommandUpdateStatus)
            return eventNotHandledErr;
        // Zeroed first, so that if the parameter cannot be read the command ID is 0 and not stack
        // contents.
        HICommand command {};
        event.GetCommandParameter(kEventParamDirectObject, &command);
        Boolean handled = event.GetKind() == kEventCommandProcess ? HandleCommand(command) : UpdateCommandStatus(command);
        return handled ? OSStatus(noErr) : OSStatus(eventNotHandledErr);
    }
    case kEventClassTextInput:
        HandleTextInputKeyEvent(callRef, event);
        // Reported as not handled whatever the call did, so the key event also reaches the
        // handlers behind this one.
        return eventNotHandledErr;
    default:
        return eventNotHandledErr;
    }
}

void TWindow::SetTitle(CFStringRef title) { SetWindowTitleWithCFString(windowRef, title); }

CFStringRef TWindow::CopyTitle()
{
    // Stays null if the call fails; otherwise the caller owns the string and must release it.
    // CopyAlternateTitle follows the same rule.
    CFStringRef title = nullptr;
    CopyWindowTitleAsCFString(windowRef, &title);
    return title;
}

void TWindow::SetAlternateTitle(CFStringRef title) { SetWindowAlternateTitle(windowRef, title); }

CFStringRef TWindow::CopyAlternateTitle()
{
    CFStringRef title = nullptr;
    CopyWindowAlternateTitle(windowRef, &title);
    return title;
}

bool TWindow::IsVisible() { return IsWindowVisible(windowRef); }
void TWindow::Select() { SelectWindow(windowRef); }
void TWindow::MoveTo(SInt16 h, SInt16 v) { MoveWindow(windowRef, h, v, false); }
void TWindow::Resize(SInt16 width, SInt16 height) { SizeWindow(windowRef, width, height, true); }
void TWindow::SetBounds(const Rect* bounds) { SetWindowBounds(windowRef, kWindowContentRgn, bounds); }
void TWindow::InvalidateRegion(RgnHandle region) { InvalWindowRgn(windowRef, region); }
void TWindow::InvalidateRect(const Rect* rect) { InvalWindowRect(windowRef, rect); }
void TWindow::ValidateRegion(RgnHandle region) { ValidWindowRgn(windowRef, region); }
void TWindow::ValidateRect(const Rect* rect) { ValidWindowRect(windowRef, rect); }
void TWindow::SetDefaultButton(ControlRef control) { SetWindowDefaultButton(windowRef, control); }
void TWindow::SetCancelButton(ControlRef control) { SetWindowCancelButton(windowRef, control); }

OSStatus TWindow::RegisterForEvents(UInt32 count, const EventTypeSpec* list)
{
    return AddEventTypesToHandler(eventHandler, count, list);
}

OSStatus TWindow::UnregisterForEvents(UInt32 count, const EventTypeSpec* list)
{
    return RemoveEventTypesFromHandler(eventHandler, count, list);
}

void TWindow::FlushUpdate()
{
    if (!IsWindowUpdatePending(windowRef))
        return;
    // Sends the update straight to the window, so pending drawing happens now and not when the
    // event loop next runs. If the event cannot be made, the update simply stays pending.
    TCarbonEvent update(kEventClassWindow, kEventWindowUpdate);
    if (!update.GetEventRef())
        return;
    update.SetWindowParameter(kEventParamDirectObject, windowRef);
    SendEventToEventTarget(update, GetWindowEventTarget(windowRef));
}

namespace {
// Looks the control up in the window and runs the action on it. An ID that the window does not
// contain is ignored without a report, so callers need not know which controls are present.
template<typename Action>
void with_control(WindowRef window, ControlID id, Action action)
{
    ControlRef control = nullptr;
    if (GetControlByID(window, &id, &control) == noErr && control)
        action(control);
}
}

void TWindow::EnableControlByID(ControlID id) { with_control(windowRef, id, [](ControlRef c) { EnableControl(c); }); }
void TWindow::DisableControlByID(ControlID id) { with_control(windowRef, id, [](ControlRef c) { DisableControl(c); }); }
void TWindow::ShowControlByID(ControlID id) { with_control(windowRef, id, [](ControlRef c) { ShowControl(c); }); }
void TWindow::HideControlByID(ControlID id) { with_control(windowRef, id, [](ControlRef c) { HideControl(c); }); }
