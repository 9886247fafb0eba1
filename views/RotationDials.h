// The rotation dials of the fill-type popup and the cast-shadow drawer: the tile rotation
// view (turns the tiling of an image or texture fill), the shadow offset and angle view
// (turns the shadow) and the sphere-map rotation view (turns the shader of a sphere-map
// fill). Each shows a bevelled ring, its content and a knob on the ring at its angle
// (whole degrees 0..359, 0 up, clockwise). Dragging sets the angle snapped near multiples
// of 45 and, with a current document, draws the page again into the live overlay after
// each step. Drawing only shows the value; the settings change only when the user drags.
#pragma once

#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGImage.h"
#include "views/DialView.h"

// The family's drag: the press must lie in the view and a current document must show its
// page view; the view's value follows the mouse and Step runs for each move and for each
// 4.001 seconds the mouse rests.
class TRotationDial : public TDialView {
public:
    ControlKind GetKind() override;
    OSStatus HiliteChanged(ControlPartCode previousPart, ControlPartCode currentPart, RgnHandle invalidRegion) override;
    OSStatus GetSizeConstraints(HISize* outMinimum, HISize* outMaximum) override;
    OSStatus Track(TCarbonEvent& event, ControlPartCode* outPart) override;

protected:
    explicit TRotationDial(HIViewRef view);
    virtual void Step(SInt16 angle) = 0;
    // Whether the page is drawn again live during the drag.
    virtual bool DrawsLive() { return true; }
};

class TileRotationView : public TRotationDial {
public:
    static OSStatus Register();
    static OSStatus Construct(HIViewRef view, TView** outInstance);
    explicit TileRotationView(HIViewRef view)
        : TRotationDial(view)
    {
    }
    void Draw(RgnHandle limitRegion, CGContextRef context) override;

protected:
    void Step(SInt16 angle) override;
};

class ShadowOffsetAngleView : public TRotationDial {
public:
    static OSStatus Register();
    static OSStatus Construct(HIViewRef view, TView** outInstance);
    explicit ShadowOffsetAngleView(HIViewRef view)
        : TRotationDial(view)
    {
    }
    void Draw(RgnHandle limitRegion, CGContextRef context) override;

protected:
    void Step(SInt16 angle) override;
    bool DrawsLive() override;
};

class SphereMapRotationView : public TRotationDial {
public:
    static OSStatus Register();
    static OSStatus Construct(HIViewRef view, TView** outInstance);
    explicit SphereMapRotationView(HIViewRef view)
        : TRotationDial(view)
    {
    }
    void Draw(RgnHandle limitRegion, CGContextRef context) override;

protected:
    void Step(SInt16 angle) override;
};

// The preview of the current fill that the tile and sphere-map dials turn: made for the
// frame's size at creation, refilled by the Render routines.
extern CGImageRef gTileRotationImage;
extern CGImageRef gSphereMapRotationImage;
// The sphere-map rotation in degrees: the dial's drag writes it, the fill-type popup reads
// and sets it.
extern float gSphereMapRotationAngle;

// Range 0..359 in the window's root control.
OSStatus CreateTileRotationView(HIViewRef* outView, const HIRect* frame, WindowRef window);
OSStatus CreateShadowOffsetAngleView(HIViewRef* outView, const HIRect* frame, WindowRef window);
OSStatus CreateSphereMapRotationView(HIViewRef* outView, const HIRect* frame, WindowRef window);
// Draw the current element's fill into the preview images, every pixel opaque.
void RenderTileRotationImage();
void RenderSphereMapRotationImage();

// Seven one-pixel circles from the bounds inset by 7 (darkest) out to inset 1 (lightest);
// nothing when the view's radius is below 15.
void DrawBevelRingFace(HIViewRef view, CGContextRef context, float outlineGrey, float fillGrey);
// The knob: a small radio button 16 points square, 7 before and 9 after the point of the
// inset-7 circle at the angle; pressed and on while `pressed`.
void DrawDialKnob(HIViewRef view, CGContextRef context, float degrees, bool pressed);

namespace lv {
void reset_rotation_dials();
}
