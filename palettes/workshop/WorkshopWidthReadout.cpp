/*
 * Shows a stroke pane's slider value as a drawn cross and as text. Nothing is cached: each call
 * finds the pane's controls again and reads the slider afresh. A draw event goes through the pane
 * drawing to the sample routine, which does both halves; a slider change sets the text at once and
 * leaves the cross to the redraw it requests.
 */
#include "palettes/workshop/WorkshopWidthReadout.h"

#include "palettes/workshop/WorkshopControls.h"
#include "palettes/workshop/WorkshopMainPage.h"
#include "palettes/workshop/WorkshopShadowPage.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Appearance.h"
#include "platform/toolbox/HITheme.h"

#include <cstdio>
#include <cstring>

namespace {

// The readout's text and slider of a width pane of either page.
bool readout_controls(HIViewRef pane, ControlRef& text, ControlRef& slider)
{
    // The shadow page's lookup leaves its out arguments alone for a view it does not know, so a
    // slider still null after both lookups marks a view that is no width pane.
    text = slider = nullptr;
    if (!pane)
        return false;
    GetElementWidthReadoutControls(pane, &text, &slider);
    if (!slider)
        GetShadowWidthReadoutControls(pane, &text, &slider);
    return slider != nullptr;
}

// Replaces the text only when it says something else: the readout is set from inside the
// pane's drawing, and a text set anew would be drawn anew each time.
void set_text(ControlRef text, const std::string& wanted)
{
    char shown[64] = {};
    Size length = 0;
    // The lengths are compared first, so memcmp reads only bytes that both texts have. The longest
    // readout, the hairline one, is 14 characters and fits the buffer easily.
    if (GetControlData(text, 0, kControlStaticTextTextTag, sizeof shown - 1, shown, &length) == noErr
        && length == Size(wanted.size()) && std::memcmp(shown, wanted.data(), wanted.size()) == 0)
        return;
    SetControlData(text, 0, kControlStaticTextTextTag, Size(wanted.size()), wanted.data());
    HIViewSetNeedsDisplay(text, true);
}

} // namespace

float WidthForSliderValue(SInt32 value)
{
    if (value <= 0)
        return 0.5f;
    return value > 40 ? 40.0f : float(value);
}

std::string WidthReadoutText(SInt32 value)
{
    // Zero is caught before the number is formatted: its width of 0.5 would be cut to "0 pt". A
    // value of 45 reads "40 pt", the width actually drawn.
    if (value == 0)
        return " - hairline - ";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d pt", int(WidthForSliderValue(value)));
    return buffer;
}

void DrawWidthSample(HIViewRef pane, CGContextRef context, const Rect& rect, Boolean drawSample, Boolean setText)
{
    ControlRef text = nullptr, slider = nullptr;
    if (!readout_controls(pane, text, slider))
        return;
    const SInt32 value = GetControl32BitValue(slider);
    if (drawSample && context) {
        Rect inset = rect;
        InsetRect(&inset, 6, 6);
        // Integer division drops any half, so the centre lies on a half point: edges 0 and 30 give
        // 14.5. A line one point wide then fills 14 to 15 instead of straddling two rows.
        const float y = float((rect.top + rect.bottom) / 2) - 0.5f;
        const float x = float((rect.left + rect.right) / 2) - 0.5f;
        CGContextSaveGState(context);
        CGContextSetRGBStrokeColor(context, 0.2f, 0.2f, 0.2f, 1);
        CGContextSetLineWidth(context, WidthForSliderValue(value));
        CGContextBeginPath(context);
        CGContextMoveToPoint(context, inset.left, y);
        CGContextAddLineToPoint(context, inset.right, y);
        CGContextMoveToPoint(context, x, inset.top);
        CGContextAddLineToPoint(context, x, inset.bottom);
        CGContextStrokePath(context);
        CGContextRestoreGState(context);
    }
    if (setText && text)
        set_text(text, WidthReadoutText(value));
}

void DrawWidthPane(HIViewRef pane, CGContextRef context)
{
    HIRect bounds {};
    if (!pane || HIViewGetBounds(pane, &bounds) != noErr)
        return;
    const Rect r = { SInt16(bounds.origin.y), SInt16(bounds.origin.x), SInt16(bounds.origin.y + bounds.size.height),
        SInt16(bounds.origin.x + bounds.size.width) };
    if (context) {
        const HIThemeButtonDrawInfo info { 0, kThemeStateActive, 0, 0, 0 };
        (void)HIThemeDrawGenericWell(&bounds, &info, context, kHIThemeOrientationNormal); // without the well the cross still shows
    }
    DrawWidthSample(pane, context, r, true, true);
}

OSStatus DrawWidthPaneHandler(EventHandlerCallRef, EventRef event, void* userData)
{
    // The user data must be the pane itself. Returning noErr marks the draw event as handled.
    DrawWidthPane(static_cast<HIViewRef>(userData), WorkshopDrawContext(event));
    return noErr;
}

void ShowWidthReadout(HIViewRef pane)
{
    if (!pane)
        return;
    // The null context and empty rectangle are never used, since no sample is asked for.
    DrawWidthSample(pane, nullptr, {}, false, true);
    HIViewSetNeedsDisplay(pane, true);
}
