// A small bevel button that shows a colour well. Clicking it opens the colour picker;
// dragging from its well drags the colour elsewhere, and a colour dropped on it is taken
// over. It takes keyboard focus and presses itself on the space bar, and tells the
// application of a changed colour with its command.
#pragma once

#include "platform/toolbox/Drag.h"
#include "views/framework/TView.h"

// The drag a swatch class examined last, and what it carried.
struct ColorDragCache {
    DragRef drag = nullptr;
    RGBColor color { 0, 0, 0 };
    Boolean result = false;
};

class ColorSwatch : public TView {
public:
    static OSStatus Create(WindowRef window, const HIRect* frame, RGBColor color, HIViewRef* outView);
    static OSStatus Construct(HIViewRef view, TView** outInstance);
    // A swatch of a class of its own: registered under `classID` (once, through
    // `registered`), its initial colour passed as `colorParam`.
    static OSStatus CreateOfClass(CFStringRef classID, bool* registered, OSStatus (*construct)(HIViewRef, TView**),
        EventParamName colorParam, WindowRef window, const HIRect* frame, RGBColor color, HIViewRef* outView);

    ControlKind GetKind() override;
    UInt32 GetBehaviors() override;
    OSStatus BoundsChanged(UInt32 attributes, const HIRect& previousBounds, const HIRect& currentBounds,
        RgnHandle invalidRegion) override;
    OSStatus ControlHit(ControlPartCode part, UInt32 modifiers) override;
    void Draw(RgnHandle limitRegion, CGContextRef context) override;
    OSStatus GetData(OSType tag, ControlPartCode part, Size bufferSize, Size* outSize, void* buffer) override;
    OSStatus GetRegion(ControlPartCode part, RgnHandle outRegion) override;
    ControlPartCode HitTest(const HIPoint& where) override;
    OSStatus Initialize(TCarbonEvent& initEvent) override;
    OSStatus SetData(OSType tag, ControlPartCode part, Size size, const void* data) override;
    OSStatus SetFocusPart(ControlPartCode wantedPart, RgnHandle invalidRegion, Boolean focusEverything,
        ControlPartCode* outActualPart) override;
    OSStatus TextInput(TCarbonEvent& event) override;
    OSStatus Track(TCarbonEvent& event, ControlPartCode* outPart) override;
    OSStatus GetSizeConstraints(HISize* outMinimum, HISize* outMaximum) override;
    OSStatus GetOptimalBounds(HISize* outSize, float* outBaselineOffset) override;
    bool DragEnter(DragRef drag) override;
    bool DragLeave(DragRef drag) override;
    OSStatus DragReceive(DragRef drag) override;

    // The colour a drag carries: its first 'colr' flavour of 6 bytes. The last drag asked
    // about is remembered with its answer.
    static Boolean GetDragColor(DragRef drag, RGBColor* outColor);
    // The same for this swatch's class: its own colour tag and its own remembered drag.
    Boolean GetOwnDragColor(DragRef drag, RGBColor* outColor);
    void DragColor(TCarbonEvent& event);
    void SendColorCommand();

    RGBColor color { 0, 0, 0 };
    Boolean dragHilite = false;
    ControlPartCode focusPart = 0;

protected:
    explicit ColorSwatch(HIViewRef view);
    // The tag of the colour data and of the drag flavour, the initialisation parameter, and
    // the class's drag cache: other swatch classes name their own.
    virtual ResType ColorTag() const;
    virtual EventParamName ColorParam() const;
    virtual ColorDragCache& DragCache();
    // The bevel button and its colour well (and the focus ring), as Draw paints them.
    void DrawSwatch(CGContextRef context, bool ring);
};

OSStatus GetColorSwatchColor(ControlRef swatch, RGBColor* outColor);
OSStatus SetColorSwatchColor(ControlRef swatch, RGBColor color);

namespace lv {
void reset_color_swatch_drag_cache();
}
