// The trackball control as assistive programs see it: a slider with nine elements, the
// three axes (value indicators that report the angles about x, y and z), their three
// labels and three angle fields. The axes and the fields report their angles; setting an
// axis's or a field's value turns the ball to that angle and sends the control's action;
// an angle field takes the keyboard focus.
#pragma once

#include "panels/TrackBall.h"
#include "platform/toolbox/Accessibility.h"

#include <functional>

class TrackBallAccessibility final : public ControlAccessibility {
public:
    // The elements, in order: axes 0-2, labels 3-5, angle fields 6-8.
    enum : int { kFirstAxis = 0, kFirstLabel = 3, kFirstAngleField = 6, kElementCount = 9 };

    // `control` draws `ball`. `update` brings the ball up to date before it is read (its
    // owner may keep the angles elsewhere); `action` is the control's action, sent after
    // an assistive program turned it; `focusChanged` redraws the focus ring.
    TrackBallAccessibility(ControlRef control, TrackBall& ball, std::function<void()> update,
        std::function<void()> action, std::function<void()> focusChanged = {});

    AccessibleRole role() const override { return AccessibleRole::slider; }
    std::string description() const override { return "Trackball"; }
    std::string valueText() const override;
    int elementCount() const override { return kElementCount; }
    AccessibleElement element(int index) const override;
    bool elementValue(int index, double* value) const override;
    bool elementValueSettable(int index) const override;
    bool setElementValue(int index, double value) override;
    bool elementFocusable(int index) const override;
    bool elementFocused(int index) const override;
    void setElementFocus(int index) override;

private:
    ControlRef m_control;
    TrackBall& m_ball;
    std::function<void()> m_update, m_action, m_focusChanged;
};

// Tells assistive programs which angles changed between `before` and now: the axis and
// the angle field of each angle that differs, and no other.
void PostTrackBallValueChanges(ControlRef control, const TrackBallAngles& before, const TrackBallAngles& after);
