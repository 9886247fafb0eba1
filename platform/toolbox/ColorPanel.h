// The shared colour panel: one non-modal window, made on first use and kept for the run,
// in which the user picks a colour while working on. Each colour the user picks reaches
// the handler the program set (the panel's change notification); colours the program
// puts into the panel do not.
#pragma once

#include "platform/core/MacTypes.h"

#include <functional>

class NSColorPanel {
public:
    static NSColorPanel& sharedColorPanel();
    // True once sharedColorPanel was asked for.
    static bool sharedColorPanelExists();

    void setShowsAlpha(bool shows);
    bool showsAlpha() const { return m_showsAlpha; }
    // A continuous panel reports every colour the user passes while dragging; another one
    // only the colour chosen.
    void setContinuous(bool continuous);
    bool isContinuous() const { return m_continuous; }

    void makeKeyAndOrderFront();
    void orderOut();
    bool isVisible() const { return m_visible; }

    void setColor(const RGBColor& color, float alpha);
    RGBColor color() const { return m_color; }
    float alpha() const { return m_alpha; }

    void setChangeHandler(std::function<void(const RGBColor&)> handler) { m_handler = std::move(handler); }

    // The user picked a colour (the window's own signal, or a test acting for the user).
    void userChoseColor(const RGBColor& color);

private:
    NSColorPanel() = default;
    bool m_showsAlpha = false;
    bool m_continuous = true;
    bool m_visible = false;
    RGBColor m_color { 0, 0, 0 };
    float m_alpha = 1;
    std::function<void(const RGBColor&)> m_handler;
    friend void reset_shared_color_panel_state();
};

namespace lv {
// Closes the panel and forgets its colour and handler (tests).
void reset_shared_color_panel();
}
