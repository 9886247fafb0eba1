/*
 * Holds the helpers that popup windows share: opening a drawer beside the workshop, loading the
 * tiling images, answering common commands, installing control handlers, drawing tabs and
 * following the mouse. The tab functions work as a set: DrawPopupTabs and PopupTabAt count from
 * the tabs view's own origin, while DrawPopupTabTitles uses window coordinates. TrackPopupMouse
 * runs its own loop and hands positions to the caller's function until the button is released.
 */
#include "palettes/popups/PopupDrawers.h"

#include "palettes/popups/PopupWindows.h"
#include "foundation/strings/MessageStrings.h"
#include "palettes/workshop/WorkshopControls.h"
#include "platform/cf/CFString.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Appearance.h"
#include "palettes/workshop/WorkshopPages.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/Sound.h"
#include "platform/core/Time.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HIView.h"
#include "render/QuartzPrimitives.h"
#include "views/SegmentView.h"

void OpenPopupDrawer(WindowRef drawer, SInt16 leading, Point fallback)
{
    if (!drawer)
        return;
    // The fallback stands unless the workshop is visible and its bounds can be read. A workshop
    // with top 100 and right edge 500 and a leading of 30 put the drawer at 130 down, 500 across.
    Point at = fallback;
    WindowRef workshop = GetStyleWorkshopWindowRef();
    Rect bounds {};
    if (workshop && IsWindowVisible(workshop) && GetWindowBounds(workshop, kWindowStructureRgn, &bounds) == noErr)
        at = { SInt16(bounds.top + leading), bounds.right };
    // Moved while still hidden on a first opening, so that it does not flash at its old place.
    MoveWindowStructure(drawer, at.h, at.v);
    ShowWindow(drawer);
    BringToFront(drawer);
    gPopupOpenTicks = TickCount();
}

// All four images or none: a missing one gives paramErr before the view is touched.
OSStatus SetTilingSegmentImages(HIViewRef view)
{
    static const char* const kNames[4] = { "SingleTile.png", "LinearTile.png", "RadialOval.png", "RadialRectangle.png" };
    CGImageRef images[4] = {};
    for (int i = 0; i < 4; ++i) {
        images[i] = CreateCGImageFromBundlePNG(kNames[i]);
        if (!images[i]) {
            // Nothing handed over: the images made so far are released.
            for (int j = 0; j < i; ++j)
                CGImageRelease(images[j]);
            return paramErr;
        }
    }
    SegmentViewIcons icons { 4, images };
    const OSStatus err = SetControlData(view, 0, FOUR_CHAR_CODE("svic"), sizeof icons, &icons);
    // Our own references are released whether or not the view accepted the images.
    for (CGImageRef image : images)
        CGImageRelease(image);
    return err;
}

Boolean EnablePopupGrowCommand(const HICommand& command)
{
    if (command.commandID != FOUR_CHAR_CODE("TGRO"))
        return false;
    EnableMenuCommand(nullptr, command.commandID);
    return true;
}

Boolean HandlePopupBeepCommands(const HICommand& command)
{
    if (command.commandID == FOUR_CHAR_CODE("BEEP")) {
        SysBeep(1);
        return true;
    }
    // Claimed without doing anything, so the caller reports the command as handled.
    return command.commandID == FOUR_CHAR_CODE("OBFC");
}

void InstallPopupControlHandler(ControlRef control, EventHandlerUPP handler)
{
    static const EventTypeSpec kEvents[] = {
        { kEventClassControl, kEventControlClick },
        { kEventClassControl, kEventControlDraw },
    };
    // The count 2 must match the entries in kEvents. A null control takes the same path as a
    // failed installation.
    if (!control || InstallControlEventHandler(control, handler, 2, kEvents, control, nullptr) != noErr)
        SysBeep(0);
}

Point PopupClickPointInWindow(ControlRef control, EventRef event)
{
    const Point local = WorkshopClickPoint(control, event);
    const Rect at = WorkshopViewRectInWindow(control);
    return { SInt16(local.v + at.top), SInt16(local.h + at.left) };
}

void DrawPopupTabs(CGContextRef context, const Rect& frame, int count, int chosen)
{
    if (!context || count <= 0)
        return;
    // Kept as a fraction so the tabs fill the whole width: 200 for three tabs gives about 66.7
    // each. The half-pixel offsets below put the one-pixel lines on whole pixels.
    const float w = float(frame.right - frame.left) / float(count);
    for (int i = 0; i < count; ++i) {
        const CGRect tab = CGRectMake(i * w + 0.5f, 0.5f, w - 1, 21);
        if (i == chosen)
            CGContextSetRGBFillColor(context, 0.55, 0.67, 0.86, 1);
        else
            CGContextSetGrayFillColor(context, 0.94, 1);
        CGContextFillRect(context, tab);
        CGContextSetGrayStrokeColor(context, 0.5, 1);
        CGContextStrokeRect(context, tab);
    }
    CGContextSetGrayStrokeColor(context, 0.6, 1);
    // Starts at 21.5, where the tabs end, so that the strip and the pane frame share one line.
    CGContextStrokeRect(context, CGRectMake(0.5f, 21.5f, frame.right - frame.left - 1, frame.bottom - frame.top - 22));
}

void DrawPopupTabTitles(const Rect& frame, const SInt16* messages, int count, int chosen, UInt32 disabled)
{
    if (count <= 0)
        return;
    const SInt16 w = SInt16((frame.right - frame.left) / count);
    for (int i = 0; i < count; ++i) {
        GetMessageString(messages[i]);
        // Each GetMessageString leaves its text in the shared gMessageString, so the title is
        // copied out before the next turn overwrites it.
        CFStringRef s = CFStringCreateWithPascalString(nullptr, gMessageString, kCFStringEncodingMacRoman);
        Rect box = { SInt16(frame.top + 4), SInt16(frame.left + i * w), SInt16(frame.top + 20), SInt16(frame.left + (i + 1) * w) };
        RGBColor ink = { 0, 0, 0 };
        // Tested first, so the chosen tab's title is white whatever its bit in `disabled`.
        if (i == chosen)
            ink = { 0xFFFF, 0xFFFF, 0xFFFF };
        else if (disabled & (1u << i))
            ink = { 0x9999, 0x9999, 0x9999 };
        RGBForeColor(&ink);
        (void)DrawThemeTextBox(s, kThemeSmallSystemFont, kThemeStateActive, false, &box, teCenter, nullptr); // an unlabelled tab still switches
        CFRelease(s);
    }
    // The colour belongs to the port and would otherwise tint what is drawn there next.
    ForeColor(blackColor);
}

int PopupTabAt(const Rect& frame, int count, Point local)
{
    const SInt16 w = SInt16(frame.right - frame.left);
    // The 22 matches the height of the strip in DrawPopupTabs. A strip with less than one pixel a
    // tab has no hit. With 300 pixels and three tabs, 150 falls in tab 1.
    if (count <= 0 || local.v < 0 || local.v >= 22 || local.h < 0 || local.h >= w || w < count)
        return -1;
    return int(local.h / (float(w) / float(count)));
}

void TrackPopupMouse(WindowRef window, double wait, const std::function<void(Point)>& follow)
{
    // Returns without calling `follow` if the button is already up, so the caller has to handle
    // the press point itself.
    if (!StillDown())
        return;
    for (;;) {
        MouseTrackingResult result = 0;
        Point p {};
        if (TrackMouseLocationWithOptions(nullptr, 0, wait, &p, nullptr, &result) != noErr)
            break;
        if (result == kMouseTrackingUserCancelled)
            break;
        Rect content {};
        GetWindowBounds(window, kWindowContentRgn, &content);
        // Results other than a cancel or a release also come here, so `follow` may get the same
        // position twice.
        follow({ SInt16(p.v - content.top), SInt16(p.h - content.left) });
        if (result == kMouseTrackingMouseUp)
            break;
    }
}
