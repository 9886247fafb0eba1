/*
 * Builds and updates the workshop's controls with one set of conventions. Each maker creates its
 * control in the window, gives it a command ID or action where it takes one, and passes it to a
 * shared helper that moves it into its pane, frames it and shows it. Makers return null on
 * failure, and the setters and the value getter accept null, so callers can go on without a
 * control that could not be made. The drawing helpers bridge between view events and QuickDraw
 * captions in window coordinates.
 */
#include "palettes/WorkshopControls.h"

#include "foundation/MessageStrings.h"
#include "platform/cf/CFString.h"
#include "platform/quartz/CGContext.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Appearance.h"

#include <cstdio>

namespace {

// The control is moved first and framed afterwards, because a view's frame is measured in its
// superview. A frame of top 10, left 20, bottom 28, right 88 becomes x 20, y 10, width 68, height
// 18. Without a pane the control stays where its creation put it.
ControlRef place(ControlRef control, HIViewRef pane, const Rect& frame)
{
    if (!control)
        return nullptr;
    if (pane) {
        HIViewRemoveFromSuperview(control);
        HIViewAddSubview(pane, control);
    }
    const HIRect r = HIRectMake(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
    HIViewSetFrame(control, &r);
    ShowControl(control);
    return control;
}

// The caller owns the string and must release it. The text has to be valid UTF-8, or no string is
// made.
CFStringRef title_of(const char* text) { return CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8); }

}

ControlRef MakeWorkshopPane(WindowRef window, HIViewRef parent, const Rect& frame)
{
    ControlRef pane = nullptr;
    // The embedding feature is what lets other controls be added to the pane as subviews.
    if (CreateUserPaneControl(window, &frame, kControlSupportsEmbedding, &pane) != noErr)
        return nullptr;
    return place(pane, parent, frame);
}

ControlRef MakeWorkshopCheck(WindowRef window, HIViewRef pane, const Rect& frame, const char* title, UInt32 command, SInt32 value)
{
    ControlRef c = nullptr;
    CFStringRef t = title_of(title);
    // The true argument turns on auto-toggle: a click has already changed the value when the
    // command's code reads it.
    const OSStatus err = CreateCheckBoxControl(window, &frame, t, value, true, &c);
    CFRelease(t);
    if (err != noErr)
        return nullptr;
    SetControlCommandID(c, command);
    return place(c, pane, frame);
}

ControlRef MakeWorkshopRadio(WindowRef window, HIViewRef pane, const Rect& frame, const char* title, UInt32 command, SInt32 value)
{
    ControlRef c = nullptr;
    CFStringRef t = title_of(title);
    const OSStatus err = CreateRadioButtonControl(window, &frame, t, value, true, &c);
    CFRelease(t);
    if (err != noErr)
        return nullptr;
    SetControlCommandID(c, command);
    return place(c, pane, frame);
}

ControlRef MakeWorkshopSlider(WindowRef window, HIViewRef pane, const Rect& frame, SInt32 value, SInt32 minimum,
    SInt32 maximum, ControlActionUPP action)
{
    ControlRef c = nullptr;
    // Live tracking is on just when there is an action, which is then called during the drag and
    // not only at its end. The slider has 5 tick marks.
    if (CreateSliderControl(window, &frame, value, minimum, maximum, kControlSliderDoesNotPoint, 5, action != nullptr,
            action, &c)
        != noErr)
        return nullptr;
    return place(c, pane, frame);
}

ControlRef MakeWorkshopText(WindowRef window, HIViewRef pane, const Rect& frame, const char* text)
{
    ControlRef c = nullptr;
    CFStringRef t = title_of(text);
    const OSStatus err = CreateStaticTextControl(window, &frame, t, nullptr, &c);
    CFRelease(t);
    return err == noErr ? place(c, pane, frame) : nullptr;
}

ControlRef MakeWorkshopArrows(WindowRef window, HIViewRef pane, const Rect& frame, SInt32 maximum, UInt32 command,
    ControlActionUPP action)
{
    ControlRef c = nullptr;
    if (CreateLittleArrowsControl(window, &frame, 0, 0, maximum, 1, &c) != noErr)
        return nullptr;
    SetControlAction(c, action);
    SetControlCommandID(c, command);
    return place(c, pane, frame);
}

ControlRef MakeWorkshopPopup(WindowRef window, HIViewRef pane, const Rect& frame, SInt16 menuID, UInt32 command, SInt32 value)
{
    ControlRef c = nullptr;
    if (CreatePopupButtonControl(window, &frame, nullptr, menuID, false, 0, teFlushLeft, 0, &c) != noErr)
        return nullptr;
    // The creation call takes no value, so the chosen item is set here; menu items count from 1.
    SetControl32BitValue(c, value);
    SetControlCommandID(c, command);
    return place(c, pane, frame);
}

// Formats the value and suffix into one string, 12 and " pt" giving "12 pt". The buffer holds 31
// characters, and a number takes up to 11 of them, so a suffix of more than 20 may be cut. The
// suffix must not be null.
void SetWorkshopNumberText(ControlRef text, SInt32 value, const char* suffix)
{
    if (!text)
        return;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d%s", int(value), suffix);
    CFStringRef s = title_of(buffer);
    SetControlData(text, 0, kControlStaticTextCFStringTag, sizeof s, &s);
    CFRelease(s);
    HIViewSetNeedsDisplay(text, true);
}

void ShowWorkshopControl(ControlRef control, bool visible)
{
    if (control)
        SetControlVisibility(control, visible, true);
}

void SetWorkshopValue(ControlRef control, SInt32 value)
{
    if (control)
        SetControl32BitValue(control, value);
}

// A missing control reads as 0, so a missing check box counts as off.
SInt32 WorkshopValue(ControlRef control) { return control ? GetControl32BitValue(control) : 0; }

// Converts the view's bounds to the window's root view, then reorders them: x 20, y 10, width 68,
// height 18 gives { 10, 20, 28, 88 }. Fractions are cut off. The view must already be in a window.
Rect WorkshopViewRectInWindow(HIViewRef view)
{
    HIRect r {};
    HIViewGetBounds(view, &r);
    ControlRef content = nullptr;
    GetRootControl(GetControlOwner(view), &content);
    HIViewConvertRect(&r, view, content);
    return { SInt16(r.origin.y), SInt16(r.origin.x), SInt16(r.origin.y + r.size.height), SInt16(r.origin.x + r.size.width) };
}

CGContextRef WorkshopDrawContext(EventRef event)
{
    CGContextRef context = nullptr;
    if (GetEventParameter(event, kEventParamCGContextRef, typeCGContextRef, nullptr, sizeof context, nullptr, &context)
        != noErr)
        return nullptr;
    return context;
}

void InstallWorkshopDrawHandler(ControlRef control, EventHandlerUPP handler, void* userData)
{
    // The handler's reference is not kept, so it stays installed as long as the control exists,
    // and userData must stay valid for that time.
    static const EventTypeSpec kDraw = { kEventClassControl, kEventControlDraw };
    if (control)
        InstallControlEventHandler(control, handler, 1, &kDraw, userData, nullptr);
}

void DrawWorkshopCaption(SInt16 message, SInt16 h, SInt16 v, SInt16 width)
{
    GetMessageString(message);
    // Byte 0 of a Pascal string is its length, so an empty message draws nothing.
    if (gMessageString[0] == 0)
        return;
    CFStringRef s = CFStringCreateWithPascalString(nullptr, gMessageString, kCFStringEncodingMacRoman);
    const Rect box = { v, h, SInt16(v + 16), SInt16(h + width) };
    RGBColor black = { 0, 0, 0 };
    RGBForeColor(&black);
    (void)DrawThemeTextBox(s, kThemeSmallSystemFont, kThemeStateActive, false, &box, teFlushLeft, nullptr); // a caption that cannot be drawn leaves the pane as it is
    CFRelease(s);
}

// Packs up to four characters with the first in the highest byte: "EMCK" gives 0x454D434B. Shorter
// text is not padded, so "AB" gives 0x4142, and null gives 0. The UInt8 cast keeps characters
// above 127 from spilling sign bits into the others.
UInt32 WorkshopCommandID(const char* text)
{
    UInt32 id = 0;
    for (int i = 0; i < 4 && text && text[i]; ++i)
        id = (id << 8) | UInt8(text[i]);
    return id;
}
