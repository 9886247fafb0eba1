/*
 * Draws a window with the program's name and two web links, and runs it either as a modal box or
 * as a splash left on screen. Drawing also records where the links lie, in window coordinates, so
 * the content must be drawn before a click can be matched to a link. The modal loop turns each
 * click from global to window coordinates and hands a hit to the tracking code, which opens the
 * address only if the button comes up on the link. The two functions at the end open other links
 * after a confirmation dialog, without this window.
 */
#include "shell/AboutWindow.h"

#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/InputScript.h"
#include "shell/ApplicationResourceFile.h"
#include "shell/ErrorAlerts.h"
#include "shell/InternetConfig.h"
#include "shell/SplashWindow.h"
#include "shell/UpdateChecker.h"
#include "shell/WindowPlacement.h"

WindowRef gAboutWindow = nullptr;
// Both stay empty, and so match no click, until DrawAboutWindowContent fills them.
Rect gAboutLinkRect1 {}, gAboutLinkRect2 {};

namespace {

constexpr SInt16 kWidth = 500, kHeight = 330;
constexpr SInt16 kGeneva = 3;
// Slot numbers count from one. Each link uses two slots: the words shown and the address opened.
constexpr SInt16 kLink1Text = 2, kLink1Address = 1, kLink2Text = 10, kLink2Address = 3;
// Point lists v before h, so both baselines are at 312, 18 pixels above the window's bottom edge.
constexpr Point kLink1At { 312, 18 }, kLink2At { 312, 320 };

// Set the font, size and face first, because StringWidth measures with the port's current ones. A
// 100 pixel text in a 500 pixel width starts 200 pixels from left.
void draw_centred(const std::string& text, SInt16 left, SInt16 width, SInt16 baseline)
{
    Str255 s {};
    lv::set_pstring(s, text);
    MoveTo(SInt16(left + (width - StringWidth(s)) / 2), baseline);
    DrawString(s);
}

const unsigned char* slot(SInt16 item) { return gWebLinks[item - 1]; }

// With the content's top left at v 100, h 200, a global point of v 412, h 230 becomes v 312, h 30.
Point to_local(WindowRef window, Point global)
{
    Rect content {};
    GetWindowBounds(window, kWindowContentRgn, &content);
    return Point { SInt16(global.v - content.top), SInt16(global.h - content.left) };
}

// The window's contents are drawn whenever the window system shows them.
OSStatus draw_about_pane(EventHandlerCallRef, EventRef, void* window)
{
    DrawAboutWindowContent(static_cast<WindowRef>(window));
    return noErr;
}

void confirm_and_open(SInt16 dialogID, SInt16 item)
{
    if (!RunConfirmDialog(dialogID))
        return;
    const SInt16 saved = CurResFile();
    // The link strings are loaded with the application's own resource file current; the caller's
    // file is put back at the end.
    UseResFile(gAppResFile);
    LoadWebLinkStrings();
    OpenWebLink(slot(item));
    UseResFile(saved);
}

}

std::string GetBundleName() { return "Lettrovane"; }
std::string GetBundleShortVersion() { return std::string("Version ") + GetBundleVersion(); }
std::string GetBundleCopyright() { return "Copyright \xA9 2026 the Lettrovane makers"; }

// Draws in the current port, so the caller must set it. A null rect redraws the link and leaves
// its recorded area alone.
void DrawAboutLink(ConstStr255Param text, SInt16 h, SInt16 v, Boolean highlighted, Rect* rect)
{
    TextFont(kGeneva);
    TextSize(9);
    TextFace(0);
    const SInt16 width = StringWidth(text);
    const RGBColor colour = highlighted ? RGBColor { 0xDDDD, 0, 0 } : RGBColor { 0, 0, 0xDDDD };
    RGBForeColor(&colour);
    TextFace(underline);
    MoveTo(h, v);
    DrawString(text);
    // The clickable area runs from 11 pixels above the baseline down to it: 301 to 312 for a
    // baseline of 312.
    if (rect)
        *rect = Rect { SInt16(v - 11), h, v, SInt16(h + width) };
    TextFace(0);
    ForeColor(blackColor);
}

void DrawAboutWindowContent(WindowRef window)
{
    GrafPtr saved = nullptr;
    GetPort(&saved);
    SetPort(GrafPtr(GetWindowPort(window)));
    Rect bounds {};
    GetPortBounds(GetWindowPort(window), &bounds);
    // The backdrop: a deep band with the program's name over a light page.
    ForeColor(whiteColor);
    PaintRect(&bounds);
    Rect band { 0, 0, 200, bounds.right };
    const RGBColor deep { 0x1C00, 0x3A00, 0x6E00 };
    RGBForeColor(&deep);
    PaintRect(&band);
    ForeColor(whiteColor);
    TextFont(kGeneva);
    TextFace(bold);
    TextSize(48);
    draw_centred(GetBundleName(), 0, bounds.right, 110);
    TextFace(0);
    TextSize(12);
    draw_centred("Typography and packaging design", 0, bounds.right, 150);
    ForeColor(blackColor);
    TextSize(9);
    SInt16 baseline = 230;
    for (const std::string& line : { GetBundleCopyright(), std::string("Made by the Lettrovane makers"),
             std::string("Thank you for using Lettrovane."), GetBundleShortVersion() }) {
        draw_centred(line, 0, bounds.right, baseline);
        baseline = SInt16(baseline + 14);
    }
    DrawAboutLink(slot(kLink1Text), kLink1At.h, kLink1At.v, false, &gAboutLinkRect1);
    DrawAboutLink(slot(kLink2Text), kLink2At.h, kLink2At.v, false, &gAboutLinkRect2);
    QDFlushPortBuffer(GetWindowPort(window), nullptr);
    SetPort(saved);
}

// Returns 1 only after the address has been opened, and 0 if the press or the release falls
// outside the link.
SInt16 TrackAboutLink(Point where, const Rect& link, SInt16 h, SInt16 v, ConstStr255Param text,
    ConstStr255Param address)
{
    if (!PtInRect(where, &link))
        return 0;
    bool inside = true;
    DrawAboutLink(text, h, v, true, nullptr);
    WindowRef window = gAboutWindow;
    auto mouse = [window] {
        Point at {};
        // Without a window to convert by, GetMouse gives the position in the current port's own
        // coordinates.
        if (!window) {
            GetMouse(&at);
            return at;
        }
        GetGlobalMouse(&at);
        return to_local(window, at);
    };
    while (StillDown()) {
        const Point now = mouse();
        const bool in = PtInRect(now, &link);
        // Redraw only when the pointer crosses the link's edge, not on every pass of the loop.
        if (in != inside) {
            inside = in;
            DrawAboutLink(text, h, v, inside, nullptr);
        }
    }
    // The release decides: where the button came up.
    EventRecord up {};
    // Taking the mouse-up from the queue gives the position at the release itself, as the pointer
    // may have moved since. If no such event is waiting, the current position serves.
    const Point released = WaitNextEvent(mUpMask, &up, 0, nullptr) && window ? to_local(window, up.where) : mouse();
    inside = PtInRect(released, &link);
    DrawAboutLink(text, h, v, false, nullptr);
    if (!inside)
        return 0;
    OpenWebLink(address);
    return 1;
}

// Returns 0 if the window can't be made. Otherwise it returns 1, at once for a splash and after
// the box is closed for the modal form.
SInt16 ShowAboutWindow(Boolean splash)
{
    LoadWebLinkStrings();
    Rect bounds { 0, 0, kHeight, kWidth };
    WindowRef window = nullptr;
    if (CreateNewWindow(kMovableModalWindowClass, kWindowNoAttributes, &bounds, &window) != noErr || !window)
        return 0;
    gAboutWindow = window;
    ControlRef pane = nullptr;
    if (CreateUserPaneControl(window, &bounds, 0, &pane) == noErr && pane) {
        const EventTypeSpec draw { kEventClassControl, kEventControlDraw };
        (void)InstallControlEventHandler(pane, draw_about_pane, 1, &draw, window, nullptr); // drawn below once anyway
    }
    CenterWindowOnScreen(GetWindowPort(window));
    ShowWindow(window);
    DrawAboutWindowContent(window);
    if (splash) {
        // A splash stays open: both globals keep pointing to the window, and it is not disposed of
        // here.
        gSplashWindow = window;
        return 1;
    }
    GrafPtr saved = nullptr;
    GetPort(&saved);
    // The port must stay on this window during the loop, since TrackAboutLink draws the highlight
    // in the current port.
    SetPort(GrafPtr(GetWindowPort(window)));
    for (;;) {
        EventRecord event {};
        if (!WaitNextEvent(mDownMask | updateMask, &event, 2, nullptr)) {
            // A script that has run out of input closes the box, as a click outside would.
            if (lv::input::scripted() && lv::input::pending() == 0)
                break;
            continue;
        }
        if (event.what == updateEvt) {
            BeginUpdate(window);
            DrawAboutWindowContent(window);
            EndUpdate(window);
            continue;
        }
        const Point local = to_local(window, event.where);
        if (PtInRect(local, &gAboutLinkRect1)) {
            // A press that slides off the link before release returns 0, so the box stays open. A
            // followed link closes it, as does a click elsewhere.
            if (TrackAboutLink(local, gAboutLinkRect1, kLink1At.h, kLink1At.v, slot(kLink1Text), slot(kLink1Address)))
                break;
        } else if (PtInRect(local, &gAboutLinkRect2)) {
            if (TrackAboutLink(local, gAboutLinkRect2, kLink2At.h, kLink2At.v, slot(kLink2Text), slot(kLink2Address)))
                break;
        } else {
            break;
        }
    }
    // Drop leftover clicks so that they don't act on whatever lies beneath the closed box.
    FlushEvents(mDownMask | mUpMask, 0);
    // Leave the window's port before the window is disposed of, so the current port never refers
    // to a dead window.
    SetPort(saved);
    DisposeWindow(window);
    gAboutWindow = nullptr;
    return 1;
}

void ConfirmAndOpenWebLink8() { confirm_and_open(491, 8); }
void ConfirmAndOpenWebLink12() { confirm_and_open(490, 12); }
