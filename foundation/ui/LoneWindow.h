// A window the program shows at most one of (a sample, a demonstration): made on first use,
// brought to the front while it exists, and gone when its close box is clicked or when the
// program's state is reset ("lone windows", among the demonstration windows, before the
// shell closes the document windows). Its owner keeps one at namespace scope:
//   constinit lv::LoneWindow g_window { forget_window_parts };
// shows it with g_window.show(build_window), and keeps its content's parts in a record of
// its own, which the forget routine clears as the window goes.
#pragma once

#include "platform/toolbox/MacWindows.h"

namespace lv {

class LoneWindow {
public:
    // Lets go of what the owner kept of the window's content (its controls and views, now
    // gone, its timers, menus and records); runs once the window is disposed of, so that a
    // menu a control of the window names outlives the control.
    using Forget = void (*)();
    // Makes the window, hidden, with its content; null when it cannot be made.
    using Build = WindowRef (*)();

    constexpr explicit LoneWindow(Forget forget = nullptr) : m_forget(forget) {}
    LoneWindow(const LoneWindow&) = delete;
    LoneWindow& operator=(const LoneWindow&) = delete;

    // Builds the window when there is none (or the one it had was disposed of elsewhere),
    // then shows it and brings it to the front. The window, or null when none could be
    // made (nothing is said: a sample that cannot show simply does not).
    WindowRef show(Build build);
    // The window while it exists.
    WindowRef window() const { return m_window; }
    // Disposes of the window, then lets the owner forget its content; nothing without one.
    void close();

    // A window of the class and attributes with its content at `bounds` (global), titled,
    // hidden; null when it cannot be made.
    static WindowRef make(WindowClass windowClass, WindowAttributes attributes, const Rect& bounds, const char* title);

private:
    Forget m_forget;
    WindowRef m_window = nullptr;
    bool m_listed = false; // in the reset's list since its first showing
};

// Closes every lone window that is open (the registered reset does this).
void close_lone_windows();

}
