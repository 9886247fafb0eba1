// An analogue clock of the dial family: the current local time, redrawn every second.
// The program makes none; it is the family's clock face and hands, kept complete.
#pragma once

#include "views/DialView.h"

class TClockView : public TView {
public:
    static OSStatus Register();
    static OSStatus Construct(HIViewRef view, TView** outInstance);

    ~TClockView() override;

    ControlKind GetKind() override;
    OSStatus Initialize(TCarbonEvent& initEvent) override;
    OSStatus GetRegion(ControlPartCode part, RgnHandle outRegion) override;
    // Part 1 inside the clock's circle.
    ControlPartCode HitTest(const HIPoint& where) override;
    OSStatus GetSizeConstraints(HISize* outMinimum, HISize* outMaximum) override;
    void Draw(RgnHandle limitRegion, CGContextRef context) override;

    EventLoopTimerRef timer = nullptr;

protected:
    explicit TClockView(HIViewRef view);
};

OSStatus CreateClockView(HIViewRef* outView, const HIRect* frame, WindowRef window);
void ClockTimerProc(EventLoopTimerRef timer, void* userData);
void DrawClockFace(HIViewRef view, CGContextRef context, float outlineGrey, float fillGrey);
void DrawClockHands(HIViewRef view, CGContextRef context, float outlineGrey);

// The hands' angles in degrees, clockwise from twelve, at the time of day.
struct ClockHandAngles {
    SInt32 hour, minute, second;
};
ClockHandAngles ClockHandAnglesAt(SInt32 hour, SInt32 minute, double second);

namespace lv {
// The time the clocks show (hour, minute, second); a negative hour shows the real time.
void set_clock_time(SInt32 hour, SInt32 minute, double second);
}
