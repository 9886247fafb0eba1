/*
 * Maps an element index to one of the ball's three angles, to a label or to a focus portion, and
 * serves reads, writes and focus requests from that. A read runs the update callback first and
 * then asks the ball for its orientation. A write runs update, turns the ball, posts the angles
 * that differ and then sends the action, in that order. No angle is cached here: the ball holds
 * them, is kept by reference and must outlive this object.
 */
#include "panels/TrackBallAccessibility.h"

#include <cmath>
#include <cstdio>

namespace {

float angle_of(const TrackBallAngles& a, int axis) { return axis == 0 ? a.x : axis == 1 ? a.y : a.z; }

const char* const kAxisDescriptions[3] = { "X rotation", "Y rotation", "Z rotation" };

}

TrackBallAccessibility::TrackBallAccessibility(ControlRef control, TrackBall& ball, std::function<void()> update,
    std::function<void()> action, std::function<void()> focusChanged)
    : m_control(control)
    , m_ball(ball)
    , m_update(std::move(update))
    , m_action(std::move(action))
    , m_focusChanged(std::move(focusChanged))
{
}

std::string TrackBallAccessibility::valueText() const
{
    if (m_update)
        m_update();
    const TrackBallAngles a = m_ball.orientation();
    char text[64];
    std::snprintf(text, sizeof text, "%.1f, %.1f, %.1f", double(a.x), double(a.y), double(a.z));
    return text;
}

AccessibleElement TrackBallAccessibility::element(int index) const
{
    AccessibleElement e;
    if (index >= kFirstAxis && index < kFirstLabel) {
        e.role = AccessibleRole::valueIndicator;
        e.description = kAxisDescriptions[index - kFirstAxis];
    } else if (index >= kFirstLabel && index < kFirstAngleField) {
        e.role = AccessibleRole::staticText;
    } else if (index >= kFirstAngleField && index < kElementCount) {
        e.role = AccessibleRole::textField;
        e.description = kAxisDescriptions[index - kFirstAngleField];
        // Pairs a field with its label by position: field 7 gets 3 + 7 - 6 = 4, the second label.
        e.titleElement = kFirstLabel + index - kFirstAngleField;
    }
    return e;
}

// The axes and the angle fields report their angle (a field whose value changes is
// announced, so it has one to read); the labels report none.
bool TrackBallAccessibility::elementValue(int index, double* value) const
{
    const bool axis = index >= kFirstAxis && index < kFirstLabel;
    const bool field = index >= kFirstAngleField && index < kElementCount;
    if (!axis && !field)
        return false;
    if (m_update)
        m_update();
    // A null pointer is accepted, so a caller can ask whether the element has a value without
    // reading it.
    if (value)
        *value = double(angle_of(m_ball.orientation(), axis ? index - kFirstAxis : index - kFirstAngleField));
    return true;
}

bool TrackBallAccessibility::elementValueSettable(int index) const
{
    return (index >= kFirstAxis && index < kFirstLabel) || (index >= kFirstAngleField && index < kElementCount);
}

bool TrackBallAccessibility::setElementValue(int index, double value)
{
    // fmod of an infinity is NaN, so non-finite values are turned away before they can reach the
    // ball.
    if (!elementValueSettable(index) || !std::isfinite(value))
        return false;
    // Refreshing first makes `before` the current angles; otherwise changes the owner made earlier
    // would be posted as part of this one.
    if (m_update)
        m_update();
    const int axis = index < kFirstLabel ? index - kFirstAxis : index - kFirstAngleField;
    const TrackBallAngles before = m_ball.orientation();
    // Whole turns drop out and the sign stays: 725 becomes 5 and -450 becomes -90.
    m_ball.setAngleForIndex(float(std::fmod(value, 360.0)), axis);
    PostTrackBallValueChanges(m_control, before, m_ball.orientation());
    if (m_action)
        m_action();
    return true;
}

bool TrackBallAccessibility::elementFocusable(int index) const
{
    return index >= kFirstAngleField && index < kElementCount;
}

bool TrackBallAccessibility::elementFocused(int index) const
{
    // The ball counts these portions from 1 while the fields start at 6, so field 8 matches
    // portion 3.
    return elementFocusable(index) && m_ball.focusedPortion() == index - kFirstAngleField + 1;
}

void TrackBallAccessibility::setElementFocus(int index)
{
    if (!elementFocusable(index))
        return;
    m_ball.setFocusedPortion(index - kFirstAngleField + 1);
    if (m_focusChanged)
        m_focusChanged();
}

void PostTrackBallValueChanges(ControlRef control, const TrackBallAngles& before, const TrackBallAngles& after)
{
    // A change of y alone posts elements 1 and 7. The comparison is exact, so a write that leaves
    // the angles as they were posts nothing.
    for (int axis = 0; axis < 3; ++axis)
        if (angle_of(before, axis) != angle_of(after, axis)) {
            PostAccessibilityValueChanged(control, TrackBallAccessibility::kFirstAxis + axis);
            PostAccessibilityValueChanged(control, TrackBallAccessibility::kFirstAngleField + axis);
        }
}
