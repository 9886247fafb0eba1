/*
 * Opens a small window whose opacity follows a slider, and draws a circle or a pentagram in it
 * according to that opacity. Moving the slider calls the controller, which sets the window's alpha
 * and marks the content for redrawing; the view then reads the alpha back from the window to pick
 * the image, so no copy of the value is kept here. The slider, view and controller live in one
 * static record that building the window fills and forget_sample empties.
 */
#include "cocoa/TransparentWindow.h"

#include "cocoa/EditorViewSupport.h"
#include "foundation/ui/LoneWindow.h"
#include "platform/cf/CFString.h"
#include "platform/quartz/CGContext.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/WindowAlpha.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

const CFStringRef kCustomViewClassID = CFSTR("com.brellansoftware.lettrovane.CustomView");

// The window stacks margin, view, margin, slider, margin: 3 * 12 + 260 + 24 = 320 high, and 260 +
// 2 * 12 = 284 wide.
constexpr SInt16 kViewSize = 260, kSliderHeight = 24, kMargin = 12;
// The slider runs over whole percents of opacity; below a tenth the window could not be
// found again to move the slider back.
constexpr SInt32 kSliderMin = 10, kSliderMax = 100;
// Above this alpha the circle shows, at or below it the pentagram.
constexpr CGFloat kCircleAlpha = 0.7;

// The window's parts while it is open.
struct Sample {
    ControlRef slider = nullptr;
    CustomView* view = nullptr;
    std::unique_ptr<CustomController> controller;
};

Sample& sample()
{
    static Sample s;
    return s;
}

// Assigning an empty record destroys the controller, after which slider_moved finds none and does
// nothing.
void forget_sample() { sample() = Sample{}; }

constinit lv::LoneWindow g_window{ forget_sample };

void slider_moved(ControlRef slider, ControlPartCode)
{
    // The slider counts in percent, so 45 becomes an alpha of 0.45.
    if (sample().controller)
        sample().controller->changeTransparency(CGFloat(GetControl32BitValue(slider)) / 100.0);
}

void add_star(CGContextRef context, const CGRect& box)
{
    // Five points on a circle, joined every second one: the pentagram's outline.
    const CGFloat cx = box.origin.x + box.size.width / 2, cy = box.origin.y + box.size.height / 2;
    const CGFloat r = std::min(box.size.width, box.size.height) * 0.45;
    for (int i = 0; i < 5; ++i) {
        // The corners are visited in the order 0, 2, 4, 1, 3, each 72 degrees times its number
        // from -90, which is the top with y growing down; the second point lies at 54 degrees.
        const double a = -M_PI / 2 + (i * 2 % 5) * 2 * M_PI / 5;
        const CGFloat x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            CGContextMoveToPoint(context, x, y);
        else
            CGContextAddLineToPoint(context, x, y);
    }
    CGContextClosePath(context);
}

}

OSStatus CustomView::Construct(HIViewRef view, TView** outInstance)
{
    *outInstance = new CustomView(view);
    return noErr;
}

OSStatus CustomView::Create(WindowRef window, CustomView** outView)
{
    // The flag outlives the call, since a view class is registered once for the process and not
    // once per window.
    static bool registered = false;
    HIViewRef view = nullptr;
    if (OSStatus err = CreateEditorView(window, kCustomViewClassID, Construct, &registered, &view))
        return err;
    *outView = static_cast<CustomView*>(static_cast<TView*>(HIObjectDynamicCast(view, kCustomViewClassID)));
    // The dynamic cast answers null for an object of another class, which is reported as paramErr.
    return *outView ? noErr : paramErr;
}

ControlKind CustomView::GetKind() { return { FOUR_CHAR_CODE("ZQcv"), FOUR_CHAR_CODE("ZQcv") }; }

// The comparison is strict: 0.71 gives the circle, exactly 0.7 the pentagram.
CustomView::Image CustomView::imageForAlpha(CGFloat alpha) { return alpha > kCircleAlpha ? Image::Circle : Image::Pentagram; }

void CustomView::drawImage(CGContextRef context, Image image, const CGRect& box)
{
    CGContextSaveGState(context);
    const CGRect inner = CGRectInset(box, box.size.width * 0.05, box.size.height * 0.05);
    if (image == Image::Circle) {
        CGContextSetRGBFillColor(context, 0.2, 0.45, 0.9, 1);
        CGContextFillEllipseInRect(context, inner);
        CGContextSetRGBStrokeColor(context, 0.05, 0.15, 0.4, 1);
        CGContextSetLineWidth(context, 4);
        CGContextStrokeEllipseInRect(context, inner);
    } else {
        CGContextSetRGBFillColor(context, 0.85, 0.2, 0.25, 1);
        CGContextBeginPath(context);
        add_star(context, inner);
        // Even-odd filling leaves the pentagon in the middle empty, because the outline winds
        // round it twice.
        CGContextEOFillPath(context);
        CGContextSetRGBStrokeColor(context, 0.35, 0.05, 0.1, 1);
        CGContextSetLineWidth(context, 3);
        // Filling uses up the context's current path, so the star is built again for the stroke.
        CGContextBeginPath(context);
        add_star(context, inner);
        CGContextStrokePath(context);
    }
    CGContextRestoreGState(context);
}

void CustomView::Draw(RgnHandle, CGContextRef context)
{
    // The window's own background shows around the image; the window system keeps the
    // shadow of a window whose opacity changes up to date by itself.
    CGFloat alpha = 1;
    (void)GetWindowAlpha(GetOwner(), &alpha); // a window that is gone draws as opaque
    const HIRect b = Bounds();
    drawImage(context, imageForAlpha(alpha), CGRectMake(b.origin.x, b.origin.y, b.size.width, b.size.height));
}

void CustomController::changeTransparency(CGFloat value)
{
    // The alpha has to be set before the redraw, because Draw reads it back from the window; when
    // setting it fails, the image on show still fits and is left alone.
    if (!itsWindow || SetWindowAlpha(itsWindow, value) != noErr)
        return;
    // The image follows the alpha: drawn again now, not at the next update.
    HIViewSetNeedsDisplay(HIViewGetRoot(itsWindow), true);
    (void)HIWindowFlush(itsWindow);
}

namespace {

WindowRef build_window()
{
    const SInt16 width = SInt16(kViewSize + 2 * kMargin), height = SInt16(kViewSize + kSliderHeight + 3 * kMargin);
    CustomView* view = nullptr;
    WindowRef w = MakeSampleWindow(
        kWindowCloseBoxAttribute | kWindowCompositingAttribute,
        Rect{ 180, 260, SInt16(180 + height), SInt16(260 + width) }, "Transparent Window",
        HIRect{ { float(kMargin), float(kMargin) }, { float(kViewSize), float(kViewSize) } },
        [&](WindowRef window) -> TView* { return CustomView::Create(window, &view) == noErr ? view : nullptr; });
    if (!w)
        return nullptr;
    const Rect sliderBounds{ SInt16(2 * kMargin + kViewSize), kMargin, SInt16(2 * kMargin + kViewSize + kSliderHeight),
                             SInt16(kMargin + kViewSize) };
    ControlRef slider = nullptr;
    // The slider starts at its maximum, 100, for an opaque window. If it cannot be made the window
    // still opens, only without a slider.
    if (CreateSliderControl(w, &sliderBounds, kSliderMax, kSliderMin, kSliderMax, kControlSliderDoesNotPoint, 0, true,
                            NewControlActionUPP(slider_moved), &slider)
            == noErr
        && slider) {
        const HIRect r = HIRectMake(sliderBounds.left, sliderBounds.top, sliderBounds.right - sliderBounds.left,
                                    sliderBounds.bottom - sliderBounds.top);
        HIViewSetFrame(slider, &r);
        ShowControl(slider);
    }
    Sample& s = sample();
    s.slider = slider;
    s.view = view;
    s.controller = std::make_unique<CustomController>(w);
    return w;
}

}

void ShowTransparentWindow() { (void)g_window.show(build_window); } // a sample that cannot be made does not show

WindowRef TransparentSampleWindow() { return g_window.window(); }
ControlRef TransparentSampleSlider() { return sample().slider; }
