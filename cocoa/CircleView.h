// Text laid out by the program's layout manager and set along a circle: each glyph sits on
// the circle around the centre, turned so that its baseline follows it; later lines lie
// further in. The circle can turn by itself, its centre follows a click, and its radius,
// starting angle, speed, text and colour can be set. A sample of the text engine, shown in
// a window of its own from Help > Text on a Circle.
#pragma once

#include "platform/appkit/LayoutManager.h"
#include "platform/appkit/TextContainer.h"
#include "platform/appkit/TextStorage.h"
#include "platform/toolbox/CarbonEvents.h"
#include "views/framework/TView.h"

#include <vector>

class CircleView : public TView {
public:
    // Makes the view in the window's content (registering the class once). The newest view
    // is the shared one.
    static OSStatus Create(WindowRef window, CircleView** outView);
    static CircleView* sharedCircleView();
    ~CircleView() override;

    ControlKind GetKind() override;
    void Draw(RgnHandle limitRegion, CGContextRef context) override;
    ControlPartCode HitTest(const HIPoint& where) override;
    OSStatus Track(TCarbonEvent& event, ControlPartCode* outPart) override;

    HIPoint center() const { return m_center; }
    void setCenter(HIPoint p);
    float radius() const { return m_radius; }
    void setRadius(float r);
    float startingAngle() const { return m_startingAngle; }
    void setStartingAngle(float a);
    float angularVelocity() const { return m_angularVelocity; }
    void setAngularVelocity(float v);
    void setString(std::u16string_view text);
    void setColor(const NSColor& color);

    // The animation: a timer turns the circle by the speed times the time that passed; it
    // runs only while the view's window is shown.
    void startAnimation();
    void stopAnimation();
    void toggleAnimation();
    bool animating() const { return m_timer != nullptr; }
    // One step at time `now` (seconds).
    void performAnimation(double now);

    // Where each glyph goes: its origin on the circle and its turn (radians, clockwise).
    struct Placement {
        double x, y, turn;
    };
    std::vector<Placement> placements();
    // White, then the glyphs on the circle, into a context with y growing down.
    void drawTheGlyphs(CGContextRef context, const CGRect& bounds);

private:
    explicit CircleView(HIViewRef view);
    static OSStatus Construct(HIViewRef view, TView** outInstance);
    static void fire(EventLoopTimerRef timer, void* data);

    HIPoint m_center {};
    float m_radius = 115.0f;
    float m_startingAngle;
    float m_angularVelocity;
    NSTextStorage m_storage;
    NSLayoutManager m_manager;
    NSTextContainer m_container;
    EventLoopTimerRef m_timer = nullptr;
    double m_lastTime = 0;
};

// ShowCircleViewWindow and DrawCircleViewIntoContext are declared in the services header.
