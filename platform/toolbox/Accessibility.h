// What a control tells assistive programs (screen readers, switch access) about itself
// when its picture alone says nothing: a role, a value, and child elements that stand for
// the parts a user reaches one by one (a trackball's three axes, their labels and angle
// fields). The control's owner answers; the toolbox publishes the answers through the
// desktop's accessibility interface, as children of the control's window.
#pragma once

#include "platform/toolbox/ToolboxTypes.h"

#include <memory>
#include <string>
#include <vector>

enum class AccessibleRole : UInt8 { slider, valueIndicator, staticText, textField };

struct AccessibleElement {
    AccessibleRole role = AccessibleRole::staticText;
    std::string description; // "X rotation"
    std::string title;       // what a label says
    int titleElement = -1;   // the element (a label) that names this one, or -1
};

class ControlAccessibility {
public:
    virtual ~ControlAccessibility() = default;
    virtual AccessibleRole role() const = 0;
    virtual std::string description() const = 0;
    // The control's own value as text.
    virtual std::string valueText() const = 0;
    // The child elements, made on the first request and kept.
    virtual int elementCount() const = 0;
    virtual AccessibleElement element(int index) const = 0;
    // An element's value; false when it reports none.
    virtual bool elementValue(int index, double* value) const = 0;
    virtual bool elementValueSettable(int index) const = 0;
    // An assistive program sets the value (false: refused).
    virtual bool setElementValue(int index, double value) = 0;
    virtual bool elementFocusable(int index) const = 0;
    virtual bool elementFocused(int index) const = 0;
    virtual void setElementFocus(int index) = 0;
};

// From now on `answers` speaks for the control (the control owns it; it goes when the
// control is disposed of, or with a later call; nil removes it).
void SetControlAccessibility(ControlRef control, std::unique_ptr<ControlAccessibility> answers);
ControlAccessibility* GetControlAccessibility(ControlRef control);
// Tells assistive programs that an element's value changed, or which element has the
// focus (element -1: the control itself).
void PostAccessibilityValueChanged(ControlRef control, int element);
void PostAccessibilityFocusChanged(ControlRef control, int element);

namespace lv {

// The accessibility tree of a window as an assistive program reads it.
struct AccessibleNode {
    std::string role; // "window", "slider", "value indicator", "static text", "text field", "other"
    std::string name, description, value;
    bool focusable = false, focused = false, valueSettable = false;
    double currentValue = 0, minimumValue = 0, maximumValue = 0;
    bool hasCurrentValue = false;
    std::vector<std::string> actions;
    std::vector<AccessibleNode> children;
};
// Walks the window's tree through the desktop's accessibility interface; false without a
// shown window.
bool host_accessibility_tree(WindowRef window, AccessibleNode& root);
// Acts on the node at `path` (child indices from the window) as an assistive program
// does: sets its value, or runs one of its actions by name. False when refused.
bool host_accessibility_set_value(WindowRef window, const std::vector<int>& path, double value);
bool host_accessibility_set_text(WindowRef window, const std::vector<int>& path, const std::string& text);
bool host_accessibility_action(WindowRef window, const std::vector<int>& path, const std::string& action);

// Sees every notification posted from now on (tests); nil stops.
using AccessibilityWatcher = void (*)(ControlRef control, int element, bool focus);
void watch_accessibility_notifications(AccessibilityWatcher watcher);

}
