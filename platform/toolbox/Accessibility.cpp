// Controls drawn by the toolbox are no Qt widgets: each window is one widget. A control
// that answers for itself is published as an interface of its own among the children of
// its window's interface, with its elements below it. The interfaces are made on the first
// question and live in Qt's cache until the control goes.
#include "platform/toolbox/Accessibility.h"
#include "platform/toolbox/Accessibility_p.h"

#include "platform/toolbox/HIView.h"
#include "platform/toolbox/Toolbox_p.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include <algorithm>

namespace {

// Publishes toolbox controls to assistive programs through Qt's accessibility tree. Each control
// with answers has an entry in a shared global record, and the interface objects hold only the
// control and an index, so they look the entry up at each question and turn invalid once it is
// gone. A window factory puts such controls after the widget's own children. Interfaces are made
// lazily and remembered by id, and notifications go to a watcher first and then to Qt. The host
// functions at the end read and drive the same tree from inside the program.
struct AccessibleControlEntry {
    ControlRef control = nullptr;
    // Owned here, so erasing the entry destroys the object. Pointers handed out by
    // GetControlAccessibility() and answers() are borrowed and end with it.
    std::unique_ptr<ControlAccessibility> answers;
    // Stays 0 until control_interface() registers the object. Qt's cache turns the id back into a
    // pointer, so no raw interface pointer is stored.
    QAccessible::Id controlId = 0;
    std::vector<QAccessible::Id> elementIds; // 0: not made yet
};

struct AccessibilityRecord {
    // Held by pointer so that an entry keeps its address when the vector grows or another entry is
    // erased.
    std::vector<std::unique_ptr<AccessibleControlEntry>> entries;
    bool factoryInstalled = false;
    lv::AccessibilityWatcher watcher = nullptr;
};
AccessibilityRecord g_accessibility;

// A null control finds nothing, because SetControlAccessibility() never stores an entry for one. A
// null result is the usual sign that a control has no answers, or has none any more.
AccessibleControlEntry* entry_of(ControlRef c)
{
    for (auto& e : g_accessibility.entries)
        if (e->control == c)
            return e.get();
    return nullptr;
}

// Null for a null control, for one without a window and for a window without a host widget, so
// callers need only the one test.
QWidget* host_of(ControlRef c) { return c && c->window ? static_cast<QWidget*>(c->window->host) : nullptr; }

QAccessible::Role qt_role(AccessibleRole role)
{
    switch (role) {
    case AccessibleRole::slider: return QAccessible::Slider;
    case AccessibleRole::valueIndicator: return QAccessible::Indicator;
    case AccessibleRole::staticText: return QAccessible::StaticText;
    case AccessibleRole::textField: return QAccessible::EditableText;
    }
    // Reached only by a value outside the enumerators above. A role added to AccessibleRole needs
    // its own case, or it is published as NoRole.
    return QAccessible::NoRole;
}

// Declared ahead because elements link to their parent and to their siblings before both classes
// are defined.
QAccessibleInterface* control_interface(AccessibleControlEntry* e);
QAccessibleInterface* element_interface(AccessibleControlEntry* e, int index);

// One element of a control: what its owner says of element `m_index`.
class ElementAccessible final : public QAccessibleInterface,
                                public QAccessibleValueInterface,
                                public QAccessibleActionInterface {
public:
    // Keeps the control and the index rather than the entry: Qt may hold this object while the
    // entry is replaced, and a stored entry pointer would then dangle.
    ElementAccessible(ControlRef control, int index)
        : m_control(control)
        , m_index(index)
    {
    }
    bool isValid() const override { return answers() != nullptr; }
    // No QObject stands behind an element, so Qt knows it by its registered id alone.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        QWidget* w = host_of(m_control);
        return w ? w->windowHandle() : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        AccessibleControlEntry* e = entry_of(m_control);
        return e ? control_interface(e) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        ControlAccessibility* a = answers();
        if (!a)
            return {};
        // Asked anew at each question and not cached, so a changed title or description shows at
        // once.
        const AccessibleElement element = a->element(m_index);
        switch (t) {
        case QAccessible::Name:
            // A label's title is its name. Without a title the description serves: an element
            // described as "X rotation" with an empty title is named "X rotation".
            if (!element.title.empty())
                return QString::fromStdString(element.title);
            return QString::fromStdString(element.description);
        case QAccessible::Description: return QString::fromStdString(element.description);
        case QAccessible::Value: {
            double v = 0;
            return a->elementValue(m_index, &v) ? QString::number(v) : QString();
        }
        default: return {};
        }
    }
    void setText(QAccessible::Text t, const QString& text) override
    {
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (t == QAccessible::Value && ok)
            set_value(v);
    }
    QRect rect() const override { return {}; } // elements have no place of their own
    QAccessible::Role role() const override
    {
        ControlAccessibility* a = answers();
        return a ? qt_role(a->element(m_index).role) : QAccessible::NoRole;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        ControlAccessibility* a = answers();
        if (!a) {
            s.invalid = true;
            return s;
        }
        s.focusable = a->elementFocusable(m_index);
        s.focused = a->elementFocused(m_index);
        // The host functions below test this flag before they pass a value on, and walk() uses it
        // for valueSettable.
        s.readOnly = !a->elementValueSettable(m_index);
        s.editable = a->element(m_index).role == AccessibleRole::textField;
        return s;
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        QList<QPair<QAccessibleInterface*, QAccessible::Relation>> out;
        ControlAccessibility* a = answers();
        AccessibleControlEntry* e = entry_of(m_control);
        if (!a || !e)
            return out;
        // The label names this element; this element is named by the one it titles.
        const int label = a->element(m_index).titleElement;
        // The range check also drops -1, the mark for an element without a label. If element 3 has
        // titleElement 0, asking element 3 yields element 0 as its Label.
        if (label >= 0 && label < a->elementCount() && (match & QAccessible::Label))
            out.append({ element_interface(e, label), QAccessible::Label });
        // The reverse direction is stored nowhere, so it is found by a search: element 0 of that
        // example yields element 3, and any further element that also gives 0 as its titleElement.
        if (match & QAccessible::Labelled)
            for (int i = 0; i < a->elementCount(); ++i)
                if (a->element(i).titleElement == m_index)
                    out.append({ element_interface(e, i), QAccessible::Labelled });
        return out;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        ControlAccessibility* a = answers();
        double v = 0;
        // Offered only while the owner reports a value. For an element without one
        // valueInterface() is null, so walk() leaves hasCurrentValue false and post() falls back
        // to the text.
        if (t == QAccessible::ValueInterface && a && a->elementValue(m_index, &v))
            return static_cast<QAccessibleValueInterface*>(this);
        // Offered to each element. One that takes no focus simply lists no action names.
        if (t == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // The value.
    QVariant currentValue() const override
    {
        double v = 0;
        ControlAccessibility* a = answers();
        return a && a->elementValue(m_index, &v) ? QVariant(v) : QVariant();
    }
    void setCurrentValue(const QVariant& value) override
    {
        bool ok = false;
        const double v = value.toDouble(&ok);
        if (ok)
            set_value(v);
    }
    // The range is the same for each element and is only reported: set_value() does not clamp to
    // it, so the owner decides about a number outside it.
    QVariant maximumValue() const override { return 360.0; }
    QVariant minimumValue() const override { return 0.0; }
    QVariant minimumStepSize() const override { return 0.0; }

    // The actions: only focusing, for the elements that take the focus.
    QStringList actionNames() const override
    {
        ControlAccessibility* a = answers();
        return a && a->elementFocusable(m_index) ? QStringList { setFocusAction() } : QStringList {};
    }
    void doAction(const QString& name) override
    {
        ControlAccessibility* a = answers();
        // The name and the focusability are checked again here, since a caller may act on a list
        // of names it fetched earlier.
        if (a && name == setFocusAction() && a->elementFocusable(m_index)) {
            a->setElementFocus(m_index);
            // Posted after the owner has moved the focus, so a listener that asks for the state in
            // reply gets the answer that holds after the change.
            PostAccessibilityFocusChanged(m_control, m_index);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // The gate for the questions above. It gives null when the entry is gone or the index lies
    // beyond the present count, so the owner is not asked about an element it no longer has.
    ControlAccessibility* answers() const
    {
        AccessibleControlEntry* e = entry_of(m_control);
        return e && m_index >= 0 && m_index < e->answers->elementCount() ? e->answers.get() : nullptr;
    }
    void set_value(double v)
    {
        // Both setters, by text and by number, end here, so the settable test cannot be passed by
        // on either way.
        if (ControlAccessibility* a = answers(); a && a->elementValueSettable(m_index))
            (void)a->setElementValue(m_index, v); // a refusal leaves the value as it was
    }

    ControlRef m_control;
    int m_index;
};

class ControlAccessible final : public QAccessibleInterface {
public:
    explicit ControlAccessible(ControlRef control)
        : m_control(control)
    {
    }
    bool isValid() const override { return entry_of(m_control) != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        QWidget* w = host_of(m_control);
        return w ? w->windowHandle() : nullptr;
    }
    // A hit anywhere on the control answers the control.
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        QWidget* w = host_of(m_control);
        // Goes through Qt's query so that the window's cached interface is used, or
        // window_factory() gets to make it.
        return w ? QAccessible::queryAccessibleInterface(w) : nullptr;
    }
    QAccessibleInterface* child(int index) const override
    {
        AccessibleControlEntry* e = entry_of(m_control);
        return e ? element_interface(e, index) : nullptr;
    }
    int childCount() const override
    {
        AccessibleControlEntry* e = entry_of(m_control);
        return e ? e->answers->elementCount() : 0;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        AccessibleControlEntry* e = entry_of(m_control);
        if (!e || !child)
            return -1;
        // The cast is needed because uniqueId() takes a non-const pointer. An element nobody asked
        // for still has id 0, which is no valid id and so cannot match.
        const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
        const auto at = std::find(e->elementIds.begin(), e->elementIds.end(), id);
        return at == e->elementIds.end() ? -1 : int(at - e->elementIds.begin());
    }
    QString text(QAccessible::Text t) const override
    {
        AccessibleControlEntry* e = entry_of(m_control);
        if (!e)
            return {};
        switch (t) {
        case QAccessible::Name:
        case QAccessible::Description: return QString::fromStdString(e->answers->description());
        case QAccessible::Value: return QString::fromStdString(e->answers->valueText());
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!m_control || !m_control->window)
            return {};
        // The frame is relative to the parent view, so it is converted on a copy and the control
        // itself stays as it was.
        HIRect frame = m_control->frame;
        (void)HIViewConvertRect(&frame, m_control->parent, nullptr); // into the window's content
        const Rect& content = m_control->window->content;
        // With the content's corner at left 100, top 50 and a converted origin of 10, 20, the
        // rectangle starts at 110, 70. Fractions are cut off by the casts.
        return QRect(content.left + int(frame.origin.x), content.top + int(frame.origin.y), int(frame.size.width),
            int(frame.size.height));
    }
    QAccessible::Role role() const override
    {
        AccessibleControlEntry* e = entry_of(m_control);
        return e ? qt_role(e->answers->role()) : QAccessible::NoRole;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        // The owner is not asked about the control as a whole: it always counts as focusable, and
        // the window's focus field tells whether it has the focus.
        s.focusable = true;
        s.focused = m_control->window && m_control->window->focus == m_control;
        s.invisible = !m_control->visible;
        return s;
    }

private:
    ControlRef m_control;
};

// Makes the object on the first call and returns the cached one afterwards. The cache takes
// ownership, so it must not be deleted directly. `e` must not be null.
QAccessibleInterface* control_interface(AccessibleControlEntry* e)
{
    if (!e->controlId)
        e->controlId = QAccessible::registerAccessibleInterface(new ControlAccessible(e->control));
    return QAccessible::accessibleInterface(e->controlId);
}

QAccessibleInterface* element_interface(AccessibleControlEntry* e, int index)
{
    if (index < 0 || index >= e->answers->elementCount())
        return nullptr;
    // Must come before the indexing below. When the count has grown, the new slots start at 0 and
    // the ids already made keep their places.
    e->elementIds.resize(std::size_t(e->answers->elementCount()), 0);
    QAccessible::Id& id = e->elementIds[std::size_t(index)];
    if (!id)
        id = QAccessible::registerAccessibleInterface(new ElementAccessible(e->control, index));
    return QAccessible::accessibleInterface(id);
}

// A window: its widget's own children (a menu bar), then the controls that answer for
// themselves, in the order they were given their answers.
class WindowAccessible final : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Window)
    {
    }
    int childCount() const override { return QAccessibleWidget::childCount() + int(controls().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const int own = QAccessibleWidget::childCount();
        if (index < own)
            return QAccessibleWidget::child(index);
        const auto list = controls();
        // With one child of the widget's own and two controls, index 0 is the widget's child, 1
        // and 2 are the controls, and 3 gives null.
        return index - own < int(list.size()) ? control_interface(list[std::size_t(index - own)]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto list = controls();
        // Controls are searched first, since the base class knows only widgets. A control with no
        // id has no interface yet and cannot be the child, so none is made for the comparison.
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i]->controlId && QAccessible::accessibleInterface(list[i]->controlId) == child)
                return QAccessibleWidget::childCount() + int(i);
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    // Built afresh at each call from the shared record, so it follows controls that come and go. A
    // control being disposed of is left out even while its entry still exists.
    std::vector<AccessibleControlEntry*> controls() const
    {
        std::vector<AccessibleControlEntry*> out;
        for (auto& e : g_accessibility.entries)
            if (host_of(e->control) == widget() && !e->control->disposing)
                out.push_back(e.get());
        return out;
    }
};

QAccessibleInterface* window_factory(const QString&, QObject* object)
{
    // The type test makes the cast below valid. Null declines the object, and Qt then goes on to
    // its other ways of making an interface, as it does for widgets without a published control.
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    for (auto& e : g_accessibility.entries)
        if (host_of(e->control) == widget)
            return new WindowAccessible(widget);
    return nullptr;
}

void forget(AccessibleControlEntry& e)
{
    // Qt's cache owns the interfaces: they go through it.
    for (QAccessible::Id id : e.elementIds)
        if (id)
            QAccessible::deleteAccessibleInterface(id);
    if (e.controlId)
        QAccessible::deleteAccessibleInterface(e.controlId);
    e.elementIds.clear();
    e.controlId = 0;
}

void post(ControlRef control, int element, bool focus)
{
    AccessibleControlEntry* e = entry_of(control);
    if (!e)
        return;
    // Told before the test for a listener, so a test sees notifications on a desktop where no
    // assistive program runs. A control without answers is not reported even here.
    if (g_accessibility.watcher)
        g_accessibility.watcher(control, element, focus);
    if (!QAccessible::isActive())
        return; // nobody listens: no interface need be made for it
    QAccessibleInterface* i = element < 0 ? control_interface(e) : element_interface(e, element);
    if (!i)
        return;
    if (focus) {
        QAccessibleEvent event(i, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    } else {
        // An element with a value sends the number. The control itself has no value interface, so
        // its value text goes out instead.
        const QVariant value = i->valueInterface() ? i->valueInterface()->currentValue() : QVariant(i->text(QAccessible::Value));
        QAccessibleValueChangeEvent event(i, value);
        QAccessible::updateAccessibility(&event);
    }
}

std::string role_name(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Window: return "window";
    case QAccessible::Slider: return "slider";
    case QAccessible::Indicator: return "value indicator";
    case QAccessible::StaticText: return "static text";
    case QAccessible::EditableText: return "text field";
    default: return "other";
    }
}

// Uses only calls an outside program could make, so the result shows what is really published. It
// appends to the node's lists, hence the node must start out empty.
void walk(QAccessibleInterface* i, lv::AccessibleNode& node, int depth)
{
    node.role = role_name(i->role());
    node.name = i->text(QAccessible::Name).toStdString();
    node.description = i->text(QAccessible::Description).toStdString();
    node.value = i->text(QAccessible::Value).toStdString();
    const QAccessible::State s = i->state();
    node.focusable = s.focusable;
    node.focused = s.focused;
    // readOnly alone is not enough: a control as a whole is not marked read-only, yet has neither
    // a value interface nor editable text, and so counts as not settable.
    node.valueSettable = !s.readOnly && (i->valueInterface() || s.editable);
    if (QAccessibleValueInterface* v = i->valueInterface()) {
        node.hasCurrentValue = true;
        node.currentValue = v->currentValue().toDouble();
        node.minimumValue = v->minimumValue().toDouble();
        node.maximumValue = v->maximumValue().toDouble();
    }
    if (QAccessibleActionInterface* a = i->actionInterface())
        for (const QString& name : a->actionNames())
            node.actions.push_back(name.toStdString());
    // A stop against endless nesting. With the root at depth 0, a node at depth 17 is still filled
    // in but gets no children.
    if (depth > 16)
        return;
    for (int k = 0; k < i->childCount(); ++k)
        if (QAccessibleInterface* child = i->child(k)) {
            node.children.emplace_back();
            // The reference to the new node stays good during the recursion, which grows that
            // node's own list and not the one the node lies in.
            walk(child, node.children.back(), depth + 1);
        }
}

// An empty path gives the window's own interface. Otherwise each number picks a child of the one
// before, so { 1, 2 } is the third child of the window's second child.
QAccessibleInterface* interface_at(WindowRef window, const std::vector<int>& path)
{
    QWidget* widget = window ? static_cast<QWidget*>(window->host) : nullptr;
    QAccessibleInterface* i = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    for (int k : path) {
        if (!i)
            return nullptr;
        i = i->child(k);
    }
    return i;
}

}

void SetControlAccessibility(ControlRef control, std::unique_ptr<ControlAccessibility> answers)
{
    if (!control)
        return;
    auto& entries = g_accessibility.entries;
    auto at = std::find_if(entries.begin(), entries.end(), [&](auto& e) { return e->control == control; });
    if (at != entries.end()) {
        // The ids are stored in the entry, so Qt's cache must be cleared of them before the entry
        // is erased.
        forget(**at);
        entries.erase(at);
    }
    if (!answers)
        return;
    // Installed with the first control that has answers. The flag stays set after the last entry
    // goes, for window_factory() then finds no control and declines.
    if (!g_accessibility.factoryInstalled) {
        QAccessible::installFactory(window_factory);
        g_accessibility.factoryInstalled = true;
    }
    auto entry = std::make_unique<AccessibleControlEntry>();
    entry->control = control;
    entry->answers = std::move(answers);
    // Appended even when it replaces an earlier entry, so a control given new answers moves to the
    // end of its window's controls and paths to it may change.
    entries.push_back(std::move(entry));
}

ControlAccessibility* GetControlAccessibility(ControlRef control)
{
    AccessibleControlEntry* e = entry_of(control);
    return e ? e->answers.get() : nullptr;
}

void PostAccessibilityValueChanged(ControlRef control, int element) { post(control, element, false); }

void PostAccessibilityFocusChanged(ControlRef control, int element) { post(control, element, true); }

void lv::forget_control_accessibility(ControlRef control)
{
    if (entry_of(control))
        SetControlAccessibility(control, nullptr);
}

bool lv::host_accessibility_tree(WindowRef window, AccessibleNode& root)
{
    QAccessibleInterface* i = interface_at(window, {});
    if (!i)
        return false;
    // walk() appends children and actions, so a node used before would otherwise keep the old ones
    // beside the new.
    root = AccessibleNode {};
    walk(i, root, 0);
    return true;
}

bool lv::host_accessibility_set_value(WindowRef window, const std::vector<int>& path, double value)
{
    QAccessibleInterface* i = interface_at(window, path);
    if (!i || i->state().readOnly || !i->valueInterface())
        return false;
    i->valueInterface()->setCurrentValue(value);
    return true;
}

bool lv::host_accessibility_set_text(WindowRef window, const std::vector<int>& path, const std::string& text)
{
    QAccessibleInterface* i = interface_at(window, path);
    if (!i || i->state().readOnly)
        return false;
    // Takes the text route, where the element itself turns the text into a number, instead of the
    // value interface.
    i->setText(QAccessible::Value, QString::fromStdString(text));
    return true;
}

bool lv::host_accessibility_action(WindowRef window, const std::vector<int>& path, const std::string& action)
{
    QAccessibleInterface* i = interface_at(window, path);
    QAccessibleActionInterface* a = i ? i->actionInterface() : nullptr;
    // The action must be listed at this moment, so an element that takes no focus refuses here,
    // before doAction() is reached.
    if (!a || !a->actionNames().contains(QString::fromStdString(action)))
        return false;
    a->doAction(QString::fromStdString(action));
    return true;
}

void lv::watch_accessibility_notifications(AccessibilityWatcher watcher) { g_accessibility.watcher = watcher; }
