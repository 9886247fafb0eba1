// A popup button that shows only an icon. A click sends the button's action, after
// telling the 3D visualizer the button's command code; pressing and holding the mouse for
// a third of a second without moving pops the button's menu up as a context menu, to the
// left of and below the button. The visualizer builds its toolbar popups (snapshot,
// controls, one per packaging model) from it.
//
// The tracking reads the mouse through a TrackingSource: the toolbox's nested mouse loop
// in the program, a script with its own clock in tests.
#pragma once

#include "foundation/UpwardCall.h"
#include "platform/core/MacTypes.h"
#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGImage.h"
#include "platform/toolbox/ToolboxTypes.h"

#include <functional>
#include <memory>

// One step of a mouse-tracking loop.
struct TrackingStep {
    enum Kind { timedOut, leftDragged, leftUp, periodic, other };
    Kind kind = other;
    CGPoint where {}; // in the control view
};

class TrackingSource {
public:
    virtual ~TrackingSource() = default;
    // Seconds on the source's clock.
    virtual double now() = 0;
    // The next step before `deadline` (seconds on the same clock; infinity for none);
    // timedOut when nothing happens before it.
    virtual TrackingStep next(double deadline) = 0;
    // Periodic steps at the delay and interval, or none.
    virtual void startPeriodic(double /*delay*/, double /*interval*/) {}
    virtual void stopPeriodic() {}
};

// The toolbox's nested mouse loop over a window port; points local to the view whose
// window-local origin is `viewOrigin`.
std::unique_ptr<TrackingSource> MakeToolboxTrackingSource(WindowRef window, CGPoint viewOrigin);

class ZQImagePopUpButtonCell {
public:
    static constexpr double kHoldSeconds = 0.333;
    static constexpr CGFloat kHoldSlop = 5.0; // city-block points before a hold stops counting

    ZQImagePopUpButtonCell();
    ~ZQImagePopUpButtonCell();
    ZQImagePopUpButtonCell(const ZQImagePopUpButtonCell&) = delete;
    ZQImagePopUpButtonCell& operator=(const ZQImagePopUpButtonCell&) = delete;

    CGSize iconSize() const { return m_iconSize; }
    void setIconSize(CGSize size) { m_iconSize = size; }
    bool showsMenuWhenIconClicked() const { return m_showsMenuWhenIconClicked; }
    void setShowsMenuWhenIconClicked(bool shows) { m_showsMenuWhenIconClicked = shows; }
    CGImageRef iconImage() const { return m_iconImage; }
    void setIconImage(CGImageRef image);  // retains
    CGImageRef arrowImage() const { return m_arrowImage; }
    void setArrowImage(CGImageRef image); // retains; kept, not drawn
    SInt32 commandOnClickCode() const { return m_commandOnClickCode; }
    void setCommandOnClickCode(SInt32 code) { m_commandOnClickCode = code; }
    ControlRef myParentView() const { return m_parentView; }
    void setMyParentView(ControlRef view) { m_parentView = view; }

    // The button's menu, its action, and how the action is sent.
    void setMenu(MenuRef menu) { m_menu = menu; }
    MenuRef menu() const { return m_menu; }
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    bool hasAction() const { return bool(m_action); }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    void setContinuous(bool continuous, double delay = 0.4, double interval = 0.075);
    void setSendsActionOn(bool mouseDown, bool drag) { m_actionOnDown = mouseDown; m_actionOnDrag = drag; }
    // Whether the icon comes from the selected menu item; and that item's image.
    void setUsesItemFromMenu(bool uses) { m_usesItemFromMenu = uses; }
    bool usesItemFromMenu() const { return m_usesItemFromMenu; }
    void setSelectedItemImage(CGImageRef image);
    // Where the menu pops up (a point of the control view) and how; the program's
    // default is PopUpMenuSelect at that point.
    void setMenuPopper(std::function<void(CGPoint)> popper) { m_popper = std::move(popper); }
    // What a chosen item of the popped-up menu does (its 1-based index); the program's
    // popper calls it with the item PopUpMenuSelect answers.
    void setMenuChoiceAction(std::function<void(int item)> action) { m_menuChoice = std::move(action); }
    void chooseMenuItem(int item) const
    {
        if (item > 0 && m_menuChoice)
            m_menuChoice(item);
    }

    // Click or hold: true for a click (mouse up), also when the menu popped up.
    bool trackMouse(CGPoint mouseDown, CGRect cellFrame, TrackingSource& source, bool untilMouseUp);
    // Answers whether the last tracking popped the menu up, and where.
    bool poppedMenu(CGPoint* at = nullptr) const;

    // The icon (the selected item's image when the menu gives it) sized to the icon size,
    // centred in the frame.
    void drawWithFrame(CGRect frame, CGContextRef context, bool focused) const;
    CGImageRef displayedImage() const;

private:
    CGSize m_iconSize { 32.0, 32.0 };
    bool m_showsMenuWhenIconClicked = true;
    CGImageRef m_iconImage = nullptr;
    CGImageRef m_arrowImage = nullptr;
    CGImageRef m_itemImage = nullptr;
    ControlRef m_parentView = nullptr;
    SInt32 m_commandOnClickCode = 0;
    MenuRef m_menu = nullptr;
    std::function<void()> m_action;
    std::function<void(CGPoint)> m_popper;
    std::function<void(int)> m_menuChoice;
    bool m_enabled = true;
    bool m_continuous = false;
    double m_periodicDelay = 0.4, m_periodicInterval = 0.075;
    bool m_actionOnDown = false, m_actionOnDrag = false;
    bool m_usesItemFromMenu = false;
    bool m_popped = false;
    CGPoint m_poppedAt {};
};

// The button: a user pane in a window that draws and tracks through its cell. Disposed
// with its window.
class ZQImagePopUpButton {
public:
    // Made in `window` at `bounds` (window-local); null when the pane cannot be made.
    static ZQImagePopUpButton* create(WindowRef window, const Rect& bounds);
    ZQImagePopUpButtonCell& cell() { return m_cell; }
    ControlRef control() const { return m_control; }

    CGSize iconSize() const { return m_cell.iconSize(); }
    void setIconSize(CGSize size) { m_cell.setIconSize(size); }
    bool showsMenuWhenIconClicked() const { return m_cell.showsMenuWhenIconClicked(); }
    void setShowsMenuWhenIconClicked(bool shows) { m_cell.setShowsMenuWhenIconClicked(shows); }
    CGImageRef iconImage() const { return m_cell.iconImage(); }
    void setIconImage(CGImageRef image) { m_cell.setIconImage(image); }
    CGImageRef arrowImage() const { return m_cell.arrowImage(); }
    void setArrowImage(CGImageRef image) { m_cell.setArrowImage(image); }

private:
    ZQImagePopUpButtonCell m_cell;
    ControlRef m_control = nullptr;
};

namespace lv {
// The visualizer's selectModel: with a clicked icon popup's command code; nothing while
// no visualizer is installed.
extern UpwardCall<void(SInt32 commandCode)> visualizer_select_model;
}
