// TWindow: the base class of the program's window classes. One object owns one window:
// it creates or attaches the window, routes window, command and text events to the
// virtual operations, and disposes of the window when it is deleted.
#pragma once

#include "views/framework/TCarbonEvent.h"

class TWindow {
public:
    TWindow();
    explicit TWindow(WindowRef window);
    // Windows described in interface files do not exist here: the object holds no window.
    TWindow(CFStringRef nibName, CFStringRef windowName);
    TWindow(WindowClass windowClass, WindowAttributes attributes, const Rect* contentBounds);
    TWindow(WindowClass windowClass, WindowAttributes attributes, const Rect* contentBounds, Boolean floatingCustom);
    TWindow(WindowClass windowClass, WindowAttributes attributes, const Rect* contentBounds, SInt16 procID);
    virtual ~TWindow();
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;

    virtual void Close();
    virtual void Show();
    virtual void ShowSheet();
    virtual void Hide();
    virtual void HideSheet();
    virtual void DrawContent();
    virtual void Activated();
    virtual void Deactivated();
    virtual void Moved();
    virtual void Resized();
    virtual Point GetIdealSize();
    virtual Boolean UpdateCommandStatus(const HICommand& command);
    virtual Boolean HandleCommand(const HICommand& command);
    virtual OSStatus HandleEvent(EventHandlerCallRef callRef, TCarbonEvent& event);

    WindowRef GetWindowRef() const { return windowRef; }
    CGrafPtr GetPort() const { return port; }
    void SetTitle(CFStringRef title);
    CFStringRef CopyTitle();
    void SetAlternateTitle(CFStringRef title);
    CFStringRef CopyAlternateTitle();
    bool IsVisible();
    void Select();
    void MoveTo(SInt16 h, SInt16 v);
    void Resize(SInt16 width, SInt16 height);
    void SetBounds(const Rect* bounds);
    void InvalidateRegion(RgnHandle region);
    void InvalidateRect(const Rect* rect);
    void ValidateRegion(RgnHandle region);
    void ValidateRect(const Rect* rect);
    void SetDefaultButton(ControlRef control);
    void SetCancelButton(ControlRef control);
    OSStatus RegisterForEvents(UInt32 count, const EventTypeSpec* list);
    OSStatus UnregisterForEvents(UInt32 count, const EventTypeSpec* list);
    void FlushUpdate();
    void EnableControlByID(ControlID id);
    void DisableControlByID(ControlID id);
    void ShowControlByID(ControlID id);
    void HideControlByID(ControlID id);

    static OSStatus EventHandlerProc(EventHandlerCallRef callRef, EventRef event, void* userData);
    static EventHandlerUPP GetHandlerUPP();

    // The parent of sheets shown with ShowSheet: the current document's window.
    static WindowRef SheetParentWindow();

protected:
    void AttachWindow(WindowRef window);

private:
    void MakeCustomFloating(const Rect* contentBounds, WindowAttributes attributes, SInt16 procID);
    void AfterShowing();

    WindowRef windowRef = nullptr;
    CGrafPtr port = nullptr;
    EventHandlerRef eventHandler = nullptr;
};
