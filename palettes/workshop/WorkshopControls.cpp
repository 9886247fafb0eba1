/*
 * Builds the workshop's panes and controls and holds the shared helpers for reading, showing and
 * drawing them. The makers create a control against the window, attach its command or action where
 * it has one, and finish in place(), which moves it into its pane. Popups keep their menu ID in
 * the control reference, run their own menu on a click and report the choice to the window as a
 * command. Values go through SetWorkshopValue and WorkshopValue, which accept a null control, so
 * callers need not test whether a control was made.
 */
#include "palettes/workshop/WorkshopControls.h"

#include "foundation/strings/MessageStrings.h"
#include "platform/cf/CFString.h"
#include "platform/quartz/CGContext.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Appearance.h"
#include "platform/toolbox/Menus.h"
#include "foundation/MenuCommandCalls.h"
#include "views/DialView.h"

#include <algorithm>
#include <cstdio>

namespace {

ControlRef place(ControlRef control, HIViewRef pane, const Rect& frame)
{
    if (!control)
        return nullptr;
    if (pane) {
        // The control already has a parent from being created against the window, so it is taken
        // out before the pane adopts it.
        HIViewRemoveFromSuperview(control);
        HIViewAddSubview(pane, control);
    }
    const HIRect r = HIRectMake(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
    // Set after the move, because a view's frame is measured in its parent's coordinates.
    HIViewSetFrame(control, &r);
    ShowControl(control);
    return control;
}

// The caller owns the string and must release it, or hand it to draw_caption_string, which does.
CFStringRef title_of(const char* text) { return CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8); }

MenuRef popup_menu(ControlRef popup)
{
    // Relies on MakeWorkshopPopup having stored the menu ID as the control's reference. A menu not
    // in the menu list is loaded by GetMenu.
    const auto id = MenuID(GetControlReference(popup));
    MenuRef menu = GetMenuHandle(id);
    return menu ? menu : GetMenu(id);
}

// The popup shows the text of its chosen item.
void show_chosen_item(ControlRef popup)
{
    MenuRef menu = popup_menu(popup);
    CFStringRef text = nullptr;
    const SInt32 item = GetControl32BitValue(popup);
    // Items count from 1; a value outside the menu, or a missing menu, leads to an empty title.
    if (menu && item >= 1 && CopyMenuItemTextAsCFString(menu, MenuItemIndex(item), &text) == noErr && text) {
        SetControlTitleWithCFString(popup, text);
        CFRelease(text);
    } else {
        SetControlTitleWithCFString(popup, CFSTR(""));
    }
    HIViewSetNeedsDisplay(popup, true);
}

// A press on the popup opens its menu at the chosen item; a choice goes to the window
// as the popup's command.
OSStatus popup_click(EventHandlerCallRef, EventRef, void* userData)
{
    auto* popup = static_cast<ControlRef>(userData);
    MenuRef menu = popup_menu(popup);
    WindowRef window = GetControlOwner(popup);
    if (!menu || !window)
        return eventNotHandledErr;
    // PopUpMenuSelect wants global coordinates, so the content origin is added to the popup's
    // place in the window: a content top of 142 and a view top of 30 give 172.
    Rect content {};
    GetWindowBounds(window, kWindowContentRgn, &content);
    const Rect at = WorkshopViewRectInWindow(popup);
    // As a system popup button shows it, the chosen item carries the check mark; the menu
    // may be shared with another popup, whose choice it showed last.
    UncheckAllMenuItems(menu);
    CheckMenuItem(menu, MenuItemIndex(GetControl32BitValue(popup)), true);
    const long chosen = PopUpMenuSelect(menu, SInt16(content.top + at.top), SInt16(content.left + at.left),
        SInt16(GetControl32BitValue(popup)));
    // The low word is the item and the high word the menu ID: 0x01040003 is item 3 of menu 260. It
    // is 0 when nothing was chosen.
    const SInt32 item = SInt32(chosen & 0xFFFF);
    // Dismissing the menu still counts as handled, and the old value and title stay.
    if (item < 1)
        return noErr;
    // Stored before the command goes out, because RouteWorkshopCommand reads the popup's value to
    // learn the choice.
    SetControl32BitValue(popup, item);
    show_chosen_item(popup);
    UInt32 command = 0;
    GetControlCommandID(popup, &command);
    // A popup with command 0 changes its own value and title but tells nobody.
    if (command) {
        EventRef event = nullptr;
        if (CreateEvent(nullptr, kEventClassCommand, kEventCommandProcess, GetCurrentEventTime(), 0, &event) == noErr) {
            HICommand hi {};
            hi.commandID = command;
            SetEventParameter(event, kEventParamDirectObject, typeHICommand, sizeof hi, &hi);
            (void)SendEventToEventTarget(event, GetWindowEventTarget(window)); // an unhandled choice changes nothing
            ReleaseEvent(event);
        }
    }
    return noErr;
}

}

ControlRef MakeWorkshopPane(WindowRef window, HIViewRef parent, const Rect& frame)
{
    ControlRef pane = nullptr;
    // The embedding feature is what lets other controls be placed inside the pane.
    if (CreateUserPaneControl(window, &frame, kControlSupportsEmbedding, &pane) != noErr)
        return nullptr;
    return place(pane, parent, frame);
}

ControlRef MakeWorkshopCheck(WindowRef window, HIViewRef pane, const Rect& frame, const char* title, UInt32 command, SInt32 value)
{
    ControlRef c = nullptr;
    CFStringRef t = title_of(title);
    // With auto-toggle on, the toolbox flips the check on a click, so command handlers find the
    // new value already in place.
    const OSStatus err = CreateCheckBoxControl(window, &frame, t, value, true, &c);
    // Released ahead of the error test, so a failed creation does not leak the title.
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
    // No radio group is made here; whoever handles the command has to set the sibling radios, as
    // SetFillIsStroke does.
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
    // Live tracking is on only with an action, which then runs during the drag. No command is
    // attached here.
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
    // Starts at 0 and runs from 0 to maximum in steps of 1.
    if (CreateLittleArrowsControl(window, &frame, 0, 0, maximum, 1, &c) != noErr)
        return nullptr;
    SetControlAction(c, action);
    SetControlCommandID(c, command);
    return place(c, pane, frame);
}

ControlRef MakeWorkshopButton(WindowRef window, HIViewRef pane, const Rect& frame, const char* title, UInt32 command)
{
    ControlRef c = nullptr;
    CFStringRef t = title_of(title);
    const OSStatus err = CreatePushButtonControl(window, &frame, t, &c);
    CFRelease(t);
    if (err != noErr)
        return nullptr;
    SetControlCommandID(c, command);
    return place(c, pane, frame);
}

ControlRef MakeWorkshopPopup(WindowRef window, HIViewRef pane, const Rect& frame, SInt16 menuID, UInt32 command, SInt32 value)
{
    ControlRef c = nullptr;
    if (CreatePopupButtonControl(window, &frame, nullptr, menuID, false, 0, teFlushLeft, 0, &c) != noErr)
        return nullptr;
    // Must precede popup_menu, which finds the menu through this reference.
    SetControlReference(c, menuID);
    MenuRef menu = popup_menu(c);
    SetControl32BitMinimum(c, 1);
    // A missing or empty menu still gets a maximum of 1, so the range is never inverted.
    SetControl32BitMaximum(c, menu ? std::max<SInt32>(1, CountMenuItems(menu)) : 1);
    // Set after the limits, since the control pins its value to them.
    SetControl32BitValue(c, value);
    SetControlCommandID(c, command);
    static const EventTypeSpec kClick = { kEventClassControl, kEventControlClick };
    InstallControlEventHandler(c, popup_click, 1, &kClick, c, nullptr);
    show_chosen_item(c);
    return place(c, pane, frame);
}

void SetWorkshopNumberText(ControlRef text, SInt32 value, const char* suffix)
{
    if (!text)
        return;
    char buffer[32];
    // For example, 12 with the suffix " pt" shows "12 pt". Text beyond 31 characters is cut off.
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
    if (!control)
        return;
    SetControl32BitValue(control, value);
    // A popup's title does not follow its value by itself, so it is redrawn here; other kinds need
    // only the value.
    ControlKind kind {};
    if (GetControlKind(control, &kind) == noErr && kind.kind == kControlKindPopupButton)
        show_chosen_item(control);
}

// A missing control reads as 0, the same as a check that is off; a popup's items start at 1.
SInt32 WorkshopValue(ControlRef control) { return control ? GetControl32BitValue(control) : 0; }

Rect WorkshopViewRectInWindow(HIViewRef view)
{
    HIRect r {};
    HIViewGetBounds(view, &r);
    ControlRef content = nullptr;
    GetRootControl(GetControlOwner(view), &content);
    // The result is relative to the window's root control, not global; fractions are dropped, so
    // 10.7 becomes 10.
    HIViewConvertRect(&r, view, content);
    return { SInt16(r.origin.y), SInt16(r.origin.x), SInt16(r.origin.y + r.size.height), SInt16(r.origin.x + r.size.width) };
}

CGContextRef WorkshopDrawContext(EventRef event)
{
    CGContextRef context = nullptr;
    // The context belongs to the event and must not be released. Callers get null when the event
    // carries none.
    if (GetEventParameter(event, kEventParamCGContextRef, typeCGContextRef, nullptr, sizeof context, nullptr, &context)
        != noErr)
        return nullptr;
    return context;
}

void InstallWorkshopDrawHandler(ControlRef control, EventHandlerUPP handler, void* userData)
{
    static const EventTypeSpec kDraw = { kEventClassControl, kEventControlDraw };
    // The handler receives userData on every draw, so it must live as long as the control.
    if (control)
        InstallControlEventHandler(control, handler, 1, &kDraw, userData, nullptr);
}

namespace {
// Takes over the string and releases it, so callers must not use it afterwards. The current port's
// fore colour is left black.
void draw_caption_string(CFStringRef s, SInt16 h, SInt16 v, SInt16 width, SInt16 justification)
{
    if (!s)
        return;
    // The box is 16 high with its top at v: h 20, v 5 and width 100 span 20 to 120 across and 5 to
    // 21 down.
    const Rect box = { v, h, SInt16(v + 16), SInt16(h + width) };
    RGBColor black = { 0, 0, 0 };
    RGBForeColor(&black);
    (void)DrawThemeTextBox(s, kThemeSmallSystemFont, kThemeStateActive, false, &box, justification, nullptr); // a caption that cannot be drawn leaves the pane as it is
    CFRelease(s);
}
}

void DrawWorkshopCaption(SInt16 message, SInt16 h, SInt16 v, SInt16 width, SInt16 justification)
{
    GetMessageString(message);
    // Byte 0 is the Pascal length, so an empty message draws nothing.
    if (gMessageString[0] == 0)
        return;
    draw_caption_string(CFStringCreateWithPascalString(nullptr, gMessageString, kCFStringEncodingMacRoman), h, v, width,
        justification);
}

void DrawWorkshopText(const char* text, SInt16 h, SInt16 v, SInt16 width)
{
    draw_caption_string(title_of(text), h, v, width, teFlushLeft);
}

UInt32 WorkshopCommandID(const char* text)
{
    UInt32 id = 0;
    for (int i = 0; i < 4 && text && text[i]; ++i)
        id = (id << 8) | UInt8(text[i]);
    return id;
}

HIViewRef MakeWorkshopSwatchButton(HIViewRef pane, const Rect& frame, UInt32 command, CustomPopupButtonKind kind, SInt32 page)
{
    HIViewRef button = CreateCustomPopupButton(&frame, command, pane);
    if (button) {
        CustomPopupButtonRole role;
        role.kind = kind;
        role.page = page;
        // Only the fill swatch of page 0 opens the fill type popup.
        role.opensFillTypePopup = kind == kSwatchFillKind && page == 0;
        SetCustomPopupButtonRole(button, role);
    }
    return button;
}

WorkshopDirectionControls MakeWorkshopDirectionControls(WindowRef window, HIViewRef pane, const Rect* layout,
    UInt32 command, const ControlID* dialID, ControlActionUPP arrowsAction, bool withWell)
{
    WorkshopDirectionControls c;
    // The layout must hold at least 22 rectangles: 18 is the dial, 19 the reverse check, 20 the
    // well and its number, 21 the arrows.
    const Rect& d = layout[18];
    const HIRect dialFrame = HIRectMake(d.left, d.top, d.right - d.left, d.bottom - d.top);
    if (CreateDialView(&c.dial, &dialFrame, nullptr) == noErr && c.dial) {
        HIViewAddSubview(pane, c.dial);
        HIViewSetFrame(c.dial, &dialFrame);
        if (dialID)
            SetControlID(c.dial, dialID);
        SetControlCommandID(c.dial, command);
        HIViewSetVisible(c.dial, true);
    } else {
        // Without a dial the other controls are still made, and ShowWorkshopDirection skips it.
        c.dial = nullptr;
    }
    c.reverse = MakeWorkshopCheck(window, pane, layout[19], "Reverse", FOUR_CHAR_CODE("REVS"), 0);
    c.arrows = MakeWorkshopArrows(window, pane, layout[21], 359, command, arrowsAction);
    // Made before the number, which shares its rectangle and has to lie in front of it.
    if (withWell)
        c.well = MakeWorkshopPane(window, pane, layout[20]);
    Rect text = layout[20];
    InsetRect(&text, 3, 3);
    c.text = MakeWorkshopText(window, pane, text, "0");
    return c;
}

void ShowWorkshopDirection(HIViewRef dial, ControlRef text, SInt32 value)
{
    // The arrows are not updated here; their value has to be kept in step by the caller.
    if (dial) {
        SetControl32BitValue(dial, value);
        HIViewSetNeedsDisplay(dial, true);
    }
    SetWorkshopNumberText(text, value);
}

SInt32 StepDirectionArrows(ControlRef arrows, ControlPartCode part)
{
    SInt32 v = GetControl32BitValue(arrows);
    // The step happens inside the condition. On a range of 0 to 359, up from 359 gives 360 and
    // wraps to 0, and down from 0 gives -1 and wraps to 359.
    if (part == kControlUpButtonPart && ++v > GetControl32BitMaximum(arrows))
        v -= 360;
    else if (part == kControlDownButtonPart && --v < GetControl32BitMinimum(arrows))
        v += 360;
    SetControl32BitValue(arrows, v);
    return v;
}

Point WorkshopClickPoint(ControlRef control, EventRef event)
{
    HIPoint where {};
    GetEventParameter(event, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof where, nullptr, &where);
    WindowRef window = GetControlOwner(control);
    Rect content {};
    GetWindowBounds(window, kWindowContentRgn, &content);
    // Global to window: a mouse at (260, 300) over content at (100, 142) gives (160, 158), which
    // is then converted from the root to the control.
    HIPoint p { where.x - content.left, where.y - content.top };
    ControlRef root = nullptr;
    GetRootControl(window, &root);
    HIViewConvertPoint(&p, root, control);
    // A Point lists the vertical coordinate first.
    return { SInt16(p.y), SInt16(p.x) };
}
