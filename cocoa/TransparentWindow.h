// The transparent window sample: a window whose opacity a slider sets, showing a circle
// while the window is mostly opaque (alpha above 0.7) and a pentagram once it is more
// see-through. Shown from Help > Transparent Window.
#pragma once

#include "platform/quartz/CGGeometry.h"
#include "views/framework/TView.h"

class CustomView : public TView {
public:
    static OSStatus Create(WindowRef window, CustomView** outView);
    ControlKind GetKind() override;
    void Draw(RgnHandle limitRegion, CGContextRef context) override;

    // The two images the view shows, by the name each was made under.
    enum class Image { Circle, Pentagram };
    // Which image a window of this alpha shows.
    static Image imageForAlpha(CGFloat alpha);
    // Draws an image into `box` of a context with y growing down.
    static void drawImage(CGContextRef context, Image image, const CGRect& box);

private:
    explicit CustomView(HIViewRef view) : TView(view) { }
    static OSStatus Construct(HIViewRef view, TView** outInstance);
};

// The slider's controller: sets the window's alpha to the slider's value and shows the
// window again at once.
class CustomController {
public:
    explicit CustomController(WindowRef window) : itsWindow(window) { }
    void changeTransparency(CGFloat value);

private:
    WindowRef itsWindow;
};

// Help > Transparent Window: made on first use, brought to the front.
void ShowTransparentWindow();
// The window while it is open, and its slider (tests).
WindowRef TransparentSampleWindow();
ControlRef TransparentSampleSlider();
