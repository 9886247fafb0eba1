#include "foundation/ui/LoneWindow.h"

#include "foundation/ResetRegistry.h"
#include "platform/cf/CFString.h"
#include "platform/toolbox/CarbonEvents.h"

#include <vector>

namespace lv {

namespace {

// The lone windows shown at least once in this run; the objects live as long as the program.
std::vector<LoneWindow*>& listed()
{
    static std::vector<LoneWindow*> windows;
    return windows;
}

OSStatus close_box(EventHandlerCallRef, EventRef event, void* self)
{
    if (GetEventClass(event) != kEventClassWindow || GetEventKind(event) != kEventWindowClose)
        return eventNotHandledErr;
    static_cast<LoneWindow*>(self)->close();
    return noErr;
}

}

WindowRef LoneWindow::show(Build build)
{
    // A window disposed of behind our back is one we no longer have.
    if (m_window && !IsValidWindowPtr(m_window))
        close();
    if (!m_window) {
        WindowRef made = build ? build() : nullptr;
        if (!made)
            return nullptr;
        m_window = made;
        static const EventTypeSpec kClose{ kEventClassWindow, kEventWindowClose };
        // Without it the close box would only hide the window.
        (void)InstallWindowEventHandler(made, close_box, 1, &kClose, this, nullptr);
        if (!m_listed) {
            listed().push_back(this);
            m_listed = true;
        }
    }
    ShowWindow(m_window);
    SelectWindow(m_window);
    return m_window;
}

void LoneWindow::close()
{
    const WindowRef window = m_window;
    if (!window)
        return;
    m_window = nullptr;
    if (IsValidWindowPtr(window))
        DisposeWindow(window);
    if (m_forget)
        m_forget();
}

WindowRef LoneWindow::make(WindowClass windowClass, WindowAttributes attributes, const Rect& bounds, const char* title)
{
    WindowRef window = nullptr;
    if (CreateNewWindow(windowClass, attributes, &bounds, &window) != noErr || !window)
        return nullptr;
    CFStringRef name = cfstring_create_utf8(title ? title : "");
    (void)SetWindowTitleWithCFString(window, name); // the title is only a label
    CFRelease(name);
    return window;
}

void close_lone_windows()
{
    for (LoneWindow* window : listed())
        window->close();
}

namespace {
const RegisterReset g_reset_lone_windows("lone windows", 47, close_lone_windows);
}

}
