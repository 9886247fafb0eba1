// The round dials: a circular view that shows an angle (whole degrees 0..359, 0 up,
// growing clockwise on the screen) as a face with a needle, set by dragging around the
// centre. TDialView is the style workshop's fill direction dial; the routines below are
// shared with the family's other members.
#pragma once

#include "platform/quartz/CGContext.h"
#include "platform/toolbox/Events.h"
#include "views/framework/TView.h"

class TDialView : public TView {
public:
    static OSStatus Register();
    static OSStatus Construct(HIViewRef view, TView** outInstance);

    ~TDialView() override;

    ControlKind GetKind() override;
    OSStatus GetRegion(ControlPartCode part, RgnHandle outRegion) override;
    ControlPartCode HitTest(const HIPoint& where) override;
    OSStatus GetSizeConstraints(HISize* outMinimum, HISize* outMaximum) override;
    OSStatus Track(TCarbonEvent& event, ControlPartCode* outPart) override;
    void Draw(RgnHandle limitRegion, CGContextRef context) override;

    EventLoopTimerRef timer = nullptr;
    Boolean pressed = false;

protected:
    explicit TDialView(HIViewRef view);
};

// The direction dial (range 0..359, value 0) in the window's root control.
OSStatus CreateDialView(HIViewRef* outView, const HIRect* frame, WindowRef window);

// The face: a disc, an inner ring when it is large enough, eight major ticks, minor
// ticks from radius 25 and the numbers 12 to 1 from radius 50.
void DrawDialFace(HIViewRef view, CGContextRef context, float outlineGrey, float fillGrey);
// The face of the family's round views: the ticks every `majorStep` and `minorStep`
// radians (every fifth minor position falls on a major tick and is left out), the
// numbers `labelDrop` below the top.
struct RoundFaceTicks {
    int majorCount;
    float majorStep;
    int minorCount;
    float minorStep;
    float labelDrop;
};
void DrawRoundFace(HIViewRef view, CGContextRef context, float outlineGrey, float fillGrey, const RoundFaceTicks& ticks);
// The needle at the view's value, with a pivot dot from radius 35.
void DrawDialPointer(HIViewRef view, CGContextRef context);
// The snapped dial angle (0..359) of a point in the view's coordinates.
SInt16 DialAngleForPoint(HIViewRef view, HIPoint where);
// The circle of the view's bounds inset on every side: its centre and half the smaller side.
struct DialCircle {
    CGPoint centre;
    float radius;
};
DialCircle dial_circle(HIViewRef view, float inset);
// The family's region: the bounds for the meta parts, nothing changed for other parts.
void DialRegion(HIViewRef view, ControlPartCode part, RgnHandle outRegion);
