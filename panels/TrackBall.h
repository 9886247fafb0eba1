// The trackball control's orientation: a unit quaternion turned by drags on a picture of
// a ball, the arrow keys and the scroll wheel, and reported as three angles in degrees
// (about x, y and z, each 0 ≤ angle < 360). The drawing and the widget are the
// window's; this is what they turn and read.
#pragma once

struct TrackBallQuaternion {
    float x = 0, y = 0, z = 0, w = 1; // vector part, then the scalar
};

struct TrackBallAngles {
    float x = 0, y = 0, z = 0;
};

// The Hamilton product a · b.
TrackBallQuaternion MultiplyQuaternions(const TrackBallQuaternion& a, const TrackBallQuaternion& b);
// The three angles of a rotation, each brought into 0 ≤ angle < 360.
TrackBallAngles QuaternionToEulerDegrees(const TrackBallQuaternion& q);

class TrackBall {
public:
    // A ball of `radius` points whose centre is at (centreX, centreY) in the control's
    // coordinates (y upwards).
    TrackBall(float centreX = 50, float centreY = 50, float radius = 50);

    TrackBallAngles orientation() const { return QuaternionToEulerDegrees(m_rotation); }
    float xRotation() const { return orientation().x; }
    float yRotation() const { return orientation().y; }
    float zRotation() const { return orientation().z; }
    const TrackBallQuaternion& rotation() const { return m_rotation; }
    // qx · qy · qz of the three angles in degrees; sends no action.
    void setOrientation(float x, float y, float z);
    // One of the three angles (index 0 to 2) replaced, the other two kept; other indices
    // change nothing.
    void setAngleForIndex(float degrees, int index);
    // Turns by the angle about the unit axis, in the view's fixed frame (r · q).
    void rotateAboutAxis(const float axis[3], float radians);

    bool pointIsWithinTrackBall(float x, float y) const;
    // A press inside the ball starts a drag; one outside does nothing.
    void mouseDown(float x, float y);
    // Turns by the arc between the last point and this one; true when it turned (the
    // control then sends its action).
    bool mouseDragged(float x, float y);
    void mouseUp() { m_dragX = m_dragY = -1; }
    // The arrow keys: up, down, left and right turn about x and y by π/48, with Option
    // about z. Answers whether the key turned the ball.
    enum class Arrow { up, down, left, right };
    bool keyDown(Arrow arrow, bool option);
    // The wheel: across about y, up and down about x, depth about z, by π/24 a step.
    bool scrollWheel(float deltaX, float deltaY, float deltaZ);

    // The keyboard focus inside the control: 0 the whole ball, 1 to 3 the angle field of
    // x, y or z. A press on the ball takes it back to 0.
    int focusedPortion() const { return m_focusedPortion; }
    void setFocusedPortion(int portion);
    // Tab moves the focus on to the next angle field, back-tab to the one before (from
    // the x field back to the ball); false at the end, where the key passes on.
    bool tabKey(bool back);

private:
    void unproject(float x, float y, float out[3]) const;

    TrackBallQuaternion m_rotation;
    float m_centreX, m_centreY, m_radius;
    float m_dragX = -1, m_dragY = -1;
    int m_focusedPortion = 0;
};
