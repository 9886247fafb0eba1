// A view that sits inside a scroll view: it answers the scroll view's questions about
// its image, view size, origin and line size, scrolls when told, and draws a test
// pattern over a 2400 by 2400 image at one of ten zoom scales. The image size and the
// zoom are shared by every instance.
#pragma once

#include "views/framework/TView.h"

class TScrollableView : public TView {
public:
    ~TScrollableView() override;

    ControlKind GetKind() override { return { FOUR_CHAR_CODE("Samp"), FOUR_CHAR_CODE("Sble") }; }
    void Draw(RgnHandle limitRegion, CGContextRef context) override;
    OSStatus GetRegion(ControlPartCode part, RgnHandle outRegion) override;
    ControlPartCode HitTest(const HIPoint& where) override;
    OSStatus GetSizeConstraints(HISize* outMinimum, HISize* outMaximum) override;

    virtual void ScrollTo(const HIPoint& newOrigin);
    virtual HISize GetImageSize();
    virtual HIPoint GetOrigin();
    virtual HISize GetViewSize();
    virtual HISize GetLineSize();
    virtual void SetScale(double scale);
    virtual void DrawBackground(CGContextRef context);

    static OSStatus Register();
    // Makes a view for a scroll view to hold; the caller embeds it and sets its frame.
    static OSStatus Create(HIViewRef* outView);
    static OSStatus Construct(HIViewRef view, TView** outInstance);

    // The zoom every instance shares; the first get-info or draw applies 1.0.
    static double RequestedScale();
    static void RequestScale(double scale);
    // Back to the state of a fresh run (tests).
    static void ResetSharedState();

protected:
    explicit TScrollableView(HIViewRef view);

private:
    static OSStatus ScrollEventHandler(EventHandlerCallRef callRef, EventRef event, void* userData);

    EventHandlerRef scrollHandler = nullptr;
    HIPoint origin { 0, 0 };
};
