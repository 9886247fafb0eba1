// A small floating progress panel: a title, a one-line activity text, a bar from 0 to 1
// and a Cancel button. Long operations show it and step it; between steps they let it
// draw and take the user's click (displayIfNeeded), and stop when the user cancelled.
// Without a display (tests) the panel keeps its state only.
#pragma once

#include "platform/core/MacTypes.h"

#include <string>

class NSProgressPanel {
public:
    NSProgressPanel();
    ~NSProgressPanel();
    NSProgressPanel(const NSProgressPanel&) = delete;
    NSProgressPanel& operator=(const NSProgressPanel&) = delete;

    void setTitle(const std::string& title);
    const std::string& title() const { return m_title; }
    void setActivity(const std::string& text);
    const std::string& activity() const { return m_activity; }
    // The bar's value, held to 0-1 (a value that is no number shows as 0).
    void setDoubleValue(double value);
    double doubleValue() const { return m_value; }

    // Shows the panel in front; a panel shown again starts uncancelled.
    void makeKeyAndOrderFront();
    // Hides the panel; it can be shown again.
    void close();
    bool isVisible() const { return m_visible; }

    // Draws what changed and handles the clicks that wait, Cancel's among them.
    void displayIfNeeded();
    // Whether the user pressed Cancel since the panel was shown.
    bool cancelRequested() const { return m_cancelled; }
    // The user's press of Cancel (the button's own signal, or a test acting for the user).
    void userPressedCancel();

private:
    struct Widgets;
    Widgets* m_widgets = nullptr;
    std::string m_title;
    std::string m_activity;
    double m_value = 0;
    bool m_visible = false;
    bool m_cancelled = false;
};

namespace lv {
// The progress panel shown now (null when none), for tests that act as the user.
NSProgressPanel* shown_progress_panel();
}
