/*
 * Builds a picture window with version text and two web links, and either leaves it open as a
 * splash or runs it as a modal box with animated credits. ShowAboutWindow creates the window and
 * runs its event loop; DrawAboutWindowContent redraws everything and fills the link rectangles
 * that the loop tests clicks against. The animation's state lives in s_stage: make_about_stage
 * sets it up, start_about_stage_clock starts it, and step_about_stage builds one frame at a time
 * in band 3, which show_band_3 copies into the window. Closing the box resets that state through
 * dispose_about_stage.
 */
#include "shell/window/AboutWindow.h"

#include "cocoa/CocoaServices.h"
#include "foundation/strings/MessageStrings.h"
#include "foundation/QDStateSavers.h"
#include "foundation/strings/ThemeText.h"
#include "model/MemoryEstimates.h"
#include "platform/core/PascalStrings.h"
#include "platform/core/Time.h"
#include "platform/files/Resources.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/InputScript.h"
#include "render/RenderServices.h"
#include "foundation/files/ApplicationResourceFile.h"
#include "shell/window/DialogFields.h"
#include "shell/window/ErrorAlerts.h"
#include "foundation/WebLinks.h"
#include "foundation/SplashWindow.h"
#include "foundation/ProgramVersion.h"
#include "shell/window/DialogPlacement.h"

WindowRef gAboutWindow = nullptr;
Rect gAboutLinkRect1 {}, gAboutLinkRect2 {};
SInt16 gAboutAnimPhase = 0;

namespace {

constexpr ResType kAboutPictureType = FOUR_CHAR_CODE("DATD");
constexpr SInt16 kAboutPictureID = 152;
// The window's size when its picture is missing.
constexpr SInt16 kWidth = 500, kHeight = 330;
constexpr SInt16 kGeneva = 3;
constexpr SInt16 kLabelThemeFont = 6;
constexpr SInt16 kTextBoxLeft = 352, kTextBoxWidth = 133;
constexpr SInt16 kCreditsWidth = 477;
constexpr SInt16 kThanksMessage = 56;
constexpr SInt16 kLink1Text = 2, kLink1Address = 1, kLink2Text = 10, kLink2Address = 3;
constexpr Point kLink1At { 312, 18 }, kLink2At { 312, 320 };
// A tick is about a sixtieth of a second, so a pause lasts a little over three seconds and frames
// come at most about thirty times a second.
constexpr UInt32 kPauseTicks = 200, kFrameTicks = 2;

// The credits animation (About mode only).
struct AboutStage {
    GWorldPtr stage = nullptr;
    GWorldPtr credits = nullptr;
    Rect windowBounds {};
    // In phases 1 and 4 this is the percentage of the scene's brightness that is kept; in phase 2
    // it is how many pixels the credits have risen. The limit is the last value that still draws a
    // frame.
    SInt32 counter = 0;
    SInt32 limit = 0;
    UInt32 phaseStart = 0;
    UInt32 elapsed = 0;
    UInt32 nextFrame = 0;
    SInt16 creditsHeight = 0;
    Rect creditsStart {}, creditsEnd {};
    // Band 3 holds a frame the window shows (and shows again when it is drawn).
    bool shown = false;
};
AboutStage s_stage;

// Slots count from 1, so slot(2) reads gWebLinks[1]; an item below 1 would read before the array.
const unsigned char* slot(SInt16 item) { return gWebLinks[item - 1]; }

PicHandle about_picture() { return PicHandle(GetResource(kAboutPictureType, kAboutPictureID)); }

Point to_local(WindowRef window, Point global)
{
    Rect content {};
    GetWindowBounds(window, kWindowContentRgn, &content);
    // The link rectangles and the stage use coordinates that start at the content's top left
    // corner. With the content at top 100, left 50, a global point at v 412, h 68 becomes v 312, h
    // 18.
    return Point { SInt16(global.v - content.top), SInt16(global.h - content.left) };
}

// The window's contents are drawn whenever the window system shows them.
OSStatus draw_about_pane(EventHandlerCallRef, EventRef, void* window)
{
    DrawAboutWindowContent(static_cast<WindowRef>(window));
    // Returning noErr marks the event as handled, so the toolbox passes it to no further handler.
    return noErr;
}

void confirm_and_open(SInt16 dialogID, SInt16 item)
{
    if (!RunConfirmDialog(dialogID))
        return;
    // The link strings are loaded with the application's resource file current, and the caller's
    // file is put back afterwards. A refused dialog returns before this, with the current file
    // untouched.
    const SInt16 saved = CurResFile();
    UseResFile(gAppResFile);
    LoadWebLinkStrings();
    OpenWebLink(slot(item));
    UseResFile(saved);
}

void draw_line_in_box(const std::string& text, SInt16 baseline)
{
    Str255 s {};
    lv::set_pstring(s, text);
    (void)DrawThemeTextInBox(kTextBoxLeft, baseline, s, kTextBoxWidth); // a line that cannot be drawn is left out
}

const BitMap* bits_of(GWorldPtr world) { return GetPortBitMapForCopyBits(world); }

// Band 1 darkened onto band 3: the picture with black laid over it at the counter's
// weight (100 none, 30 the darkest).
void blend_band_3()
{
    // Negating in 16 bits leaves 65536 minus the kept share. At counter 30 the share is 30 * 65536
    // / 100 = 19660, so the weight is 45876, about 70 percent black; at counter 100 the result
    // wraps to 0 and the scene comes through unchanged.
    const UInt16 weight = UInt16(-(s_stage.counter * 65536 / 100));
    const Rect band1 = lv::about_stage_band(1), band2 = lv::about_stage_band(2), band3 = lv::about_stage_band(3);
    const StSaveGWorld saved(s_stage.stage);
    const RGBColor op { weight, weight, weight };
    OpColor(&op);
    // CopyBits tints what it copies with the port's colours, so black on white has to be set for
    // the scene to keep its own.
    ForeColor(blackColor);
    BackColor(whiteColor);
    // Each frame starts again from the full scene in band 1; blending onto the previous frame
    // would add up the darkening.
    CopyBits(bits_of(s_stage.stage), bits_of(s_stage.stage), &band1, &band3, srcCopy, nullptr);
    // Band 2 is only the black source during a fade, so the darkened scene cannot be stored there
    // until the fade has ended.
    PaintRect(&band2);
    CopyBits(bits_of(s_stage.stage), bits_of(s_stage.stage), &band2, &band3, blend, nullptr);
}

// Band 2 (the darkened picture) back onto band 3, and the credits over it where the
// counter has moved them, cleared to white where their text is black.
void scroll_credits()
{
    const Rect band2 = lv::about_stage_band(2), band3 = lv::about_stage_band(3);
    Rect at {};
    InterpolateRect(&s_stage.creditsStart, &s_stage.creditsEnd, &at, s_stage.counter, s_stage.creditsHeight);
    const StSaveGWorld saved(s_stage.stage);
    ForeColor(blackColor);
    BackColor(whiteColor);
    CopyBits(bits_of(s_stage.stage), bits_of(s_stage.stage), &band2, &band3, srcCopy, nullptr);
    // Credits taller than a band reach above band 3 as they rise, and without this clip they would
    // draw over band 2, which the next frame restores from, and then over band 1.
    RgnHandle clip = NewRgn();
    RectRgn(clip, &band3);
    Rect source {};
    GetPortBounds(s_stage.credits, &source);
    CopyBits(bits_of(s_stage.credits), bits_of(s_stage.stage), &source, &at, srcBic, clip);
    DisposeRgn(clip);
}

void enter_phase(SInt16 phase, UInt32 now)
{
    gAboutAnimPhase = phase;
    s_stage.phaseStart = now;
}

// Band 3 of the stage into the window where the stage stands.
void show_band_3(WindowRef window)
{
    const Rect band3 = lv::about_stage_band(3);
    Rect to = lv::about_stage_band(1);
    ForeColor(blackColor);
    BackColor(whiteColor);
    CopyBits(bits_of(s_stage.stage), GetPortBitMapForCopyBits(GetWindowPort(window)), &band3, &to, srcCopy, nullptr);
}

}

Rect lv::about_stage_band(SInt16 band)
{
    // Band 1 covers rows 72 to 218, band 2 rows 218 to 364 and band 3 rows 364 to 510.
    const SInt16 top = SInt16(kAboutStageTop + (band - 1) * kAboutBandHeight);
    return Rect { top, kAboutStageLeft, SInt16(top + kAboutBandHeight), SInt16(kAboutStageLeft + kAboutBandWidth) };
}

GWorldPtr lv::about_stage_world() { return s_stage.stage; }
GWorldPtr lv::about_credits_world() { return s_stage.credits; }

bool lv::make_about_stage(const Rect& windowBounds)
{
    // Releases the worlds of an earlier stage first; it also clears all of s_stage, so it must
    // come before the fields are filled.
    dispose_about_stage();
    s_stage.windowBounds = windowBounds;
    Rect stageBounds = about_stage_band(1);
    stageBounds.bottom = about_stage_band(3).bottom;
    Rect creditsBounds {};
    s_stage.creditsHeight = MeasureAboutBoxCredits(&creditsBounds, kCreditsWidth);
    // Credits without height count as a failure, as there would be nothing to scroll. The pixels
    // stay locked for as long as the worlds exist, because every frame copies from them.
    if (s_stage.creditsHeight <= 0
        || NewGWorldIfMemory(&s_stage.stage, 32, &stageBounds, nullptr, nullptr, 0) != noErr || !s_stage.stage
        || NewGWorldIfMemory(&s_stage.credits, 32, &creditsBounds, nullptr, nullptr, 0) != noErr || !s_stage.credits
        || !LockPixels(GetGWorldPixMap(s_stage.stage)) || !LockPixels(GetGWorldPixMap(s_stage.credits))) {
        // One world may exist while the other failed; this frees whichever was made.
        dispose_about_stage();
        return false;
    }
    const StSaveGWorld saved(s_stage.credits);
    ForeColor(blackColor);
    BackColor(whiteColor);
    EraseRect(&creditsBounds);
    DrawAboutBoxCredits(s_stage.credits, &creditsBounds);
    return true;
}

void lv::dispose_about_stage()
{
    if (s_stage.stage)
        DisposeGWorld(s_stage.stage);
    if (s_stage.credits)
        DisposeGWorld(s_stage.credits);
    s_stage = AboutStage {};
    gAboutAnimPhase = 0;
}

void lv::start_about_stage_clock(UInt32 now)
{
    enter_phase(0, now);
    s_stage.counter = s_stage.limit = 0;
    s_stage.nextFrame = now;
    s_stage.shown = false;
}

bool lv::step_about_stage(UInt32 now)
{
    if (!s_stage.stage || !s_stage.credits)
        return false;
    // The unsigned subtraction stays right even when the tick count wraps past zero between the
    // two readings.
    s_stage.elapsed = now - s_stage.phaseStart;
    switch (gAboutAnimPhase) {
    case 0:
    case 3:
        if (s_stage.elapsed < kPauseTicks)
            return false;
        PaintAboutStageBackground(1, 2);
        // The counter moves before it is tested, so darkening draws 99 down to 30 and lightening
        // 31 up to 100, 70 frames each.
        s_stage.counter = gAboutAnimPhase == 0 ? 100 : 30;
        s_stage.limit = gAboutAnimPhase == 0 ? 30 : 100;
        enter_phase(gAboutAnimPhase == 0 ? 1 : 4, now);
        return false;
    case 1:
        if (--s_stage.counter >= s_stage.limit) {
            blend_band_3();
            return s_stage.shown = true;
        }
        {
            // The credits start just below band 3, centred across it, and end one credits
            // height higher.
            const Rect band2 = about_stage_band(2), band3 = about_stage_band(3);
            Rect credits {};
            GetPortBounds(s_stage.credits, &credits);
            const SInt16 width = SInt16(credits.right - credits.left);
            const SInt16 left = SInt16(band2.left + (band2.right - band2.left - width) / 2);
            // With credits 300 high, the start is rows 510 to 810 and the end rows 210 to 510, so
            // the scroll stops with the last line at the bottom of band 3. Credits 477 wide get
            // left 8 + (483 - 477) / 2 = 11.
            s_stage.creditsStart = Rect { band3.bottom, left, SInt16(band3.bottom + s_stage.creditsHeight), SInt16(left + width) };
            s_stage.creditsEnd = s_stage.creditsStart;
            OffsetRect(&s_stage.creditsEnd, 0, SInt16(-s_stage.creditsHeight));
            const StSaveGWorld saved(s_stage.stage);
            ForeColor(blackColor);
            BackColor(whiteColor);
            // Band 3 still holds the frame for counter 30, as the step to 29 drew nothing.
            // scroll_credits lays this copy down before each frame; without it the credits would
            // leave a trail.
            CopyBits(bits_of(s_stage.stage), bits_of(s_stage.stage), &band3, &band2, srcCopy, nullptr);
                }
        s_stage.counter = 0;
        s_stage.limit = s_stage.creditsHeight;
        enter_phase(2, now);
        return false;
    case 2:
        if (++s_stage.counter <= s_stage.limit) {
            scroll_credits();
            return s_stage.shown = true;
        }
        // The last scrolled frame stays in band 3 through the pause of phase 3. The credits vanish
        // with the first frame of phase 4, which is built from band 1 again.
        enter_phase(3, now);
        return false;
    case 4:
        if (++s_stage.counter <= s_stage.limit) {
            blend_band_3();
            return s_stage.shown = true;
        }
        enter_phase(0, now);
        return false;
    default:
        enter_phase(0, now);
        return false;
    }
}

void PaintAboutStageBackground(SInt16 band, SInt16 mode)
{
    if (!s_stage.stage || band < 1 || band > 3)
        return;
    const StSaveGWorld saved(s_stage.stage);
    const Rect r = lv::about_stage_band(band);
    if (mode == 1) {
        const RGBColor cyan { 0, 0xFFFF, 0xFFFF };
        RGBForeColor(&cyan);
        PaintRect(&r);
    } else if (PicHandle picture = about_picture()) {
        // The picture drawn as the window shows it, moved down to this band; the other
        // bands keep what they hold.
        Rect at = s_stage.windowBounds;
        OffsetRect(&at, 0, SInt16((band - 1) * lv::kAboutBandHeight));
        RgnHandle savedClip = NewRgn();
        GetClip(savedClip);
        ClipRect(&r);
        DrawPicture(picture, &at);
        SetClip(savedClip);
        DisposeRgn(savedClip);
    }
    ForeColor(blackColor);
}

std::string GetBundleName() { return "Lettrovane"; }
std::string GetBundleShortVersion() { return std::string("Version ") + GetBundleVersion(); }
// The space after the escape also ends it: digits directly behind \xA9 would be read as part of
// the same character.
std::string GetBundleCopyright() { return "\xA9 2026 the Lettrovane makers"; }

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
    // The area reaches 11 rows up from the baseline: for v 312 it is rows 301 to 311, since
    // PtInRect leaves out the bottom edge. Tracking passes null and so keeps the stored area.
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
    ForeColor(blackColor);
    BackColor(whiteColor);
    PenMode(patCopy);
    if (PicHandle picture = about_picture())
        DrawPicture(picture, &bounds);
    else
        EraseRect(&bounds);
    // The frame the animation showed last stays on the stage when the window is drawn.
    if (s_stage.shown && s_stage.stage && window == gAboutWindow)
        show_band_3(window);
    // The stage ends at row 218 and the text and links stand below it, so the loop can show a new
    // frame without drawing them again.
    TextFont(kGeneva);
    TextSize(9);
    TextFace(0);
    // The theme font is a shared global, so the caller's value is put back once the labels are
    // drawn.
    const SInt16 savedThemeFont = gThemeFontID;
    gThemeFontID = kLabelThemeFont;
    draw_line_in_box(GetBundleCopyright(), 246);
    draw_line_in_box("Made by the Lettrovane makers", 258);
    GetMessageString(kThanksMessage);
    (void)DrawThemeTextInBox(kTextBoxLeft, 270, gMessageString, kTextBoxWidth); // as above
    draw_line_in_box(GetBundleShortVersion(), 282);
    gThemeFontID = savedThemeFont;
    DrawAboutLink(slot(kLink1Text), kLink1At.h, kLink1At.v, false, &gAboutLinkRect1);
    DrawAboutLink(slot(kLink2Text), kLink2At.h, kLink2At.v, false, &gAboutLinkRect2);
    QDFlushPortBuffer(GetWindowPort(window), nullptr);
    SetPort(saved);
}

// Draws into the current port, so the caller must have set the window's. The link is redrawn only
// when the mouse crosses its edge, and goes back to blue before the address is opened.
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
        if (in != inside) {
            inside = in;
            DrawAboutLink(text, h, v, inside, nullptr);
        }
    }
    // The release decides: where the button came up.
    EventRecord up {};
    // Prefers the position stored in the mouse-up event, since the mouse may have moved on since;
    // with no such event queued, or no window, the present position counts.
    const Point released = WaitNextEvent(mUpMask, &up, 0, nullptr) && window ? to_local(window, up.where) : mouse();
    inside = PtInRect(released, &link);
    DrawAboutLink(text, h, v, false, nullptr);
    if (!inside)
        return 0;
    OpenWebLink(address);
    return 1;
}

SInt16 ShowAboutWindow(Boolean splash)
{
    PicHandle picture = about_picture();
    if (!picture)
        return 0;
    Rect bounds {};
    QDGetPictureBounds(picture, &bounds);
    OffsetRect(&bounds, SInt16(-bounds.left), SInt16(-bounds.top));
    // A picture with an empty frame still gets a window, 500 wide and 330 high.
    if (EmptyRect(&bounds))
        bounds = Rect { 0, 0, kHeight, kWidth };
    LoadWebLinkStrings();
    WindowRef window = nullptr;
    if (CreateNewWindow(kMovableModalWindowClass, kWindowNoAttributes, &bounds, &window) != noErr || !window)
        return 0;
    // Set before anything is drawn: DrawAboutWindowContent shows the stage only in this window,
    // and TrackAboutLink converts mouse positions with it.
    gAboutWindow = window;
    ControlRef pane = nullptr;
    if (CreateUserPaneControl(window, &bounds, 0, &pane) == noErr && pane) {
        const EventTypeSpec draw { kEventClassControl, kEventControlDraw };
        (void)InstallControlEventHandler(pane, draw_about_pane, 1, &draw, window, nullptr); // drawn below once anyway
    }
    // The About box plays its credits; without the memory for them it stands still.
    const bool animated = !splash && lv::make_about_stage(bounds);
    if (animated)
        lv::start_about_stage_clock(TickCount());
    CenterWindowOnScreen(GetWindowPort(window));
    ShowWindow(window);
    // Drawn once, through the window's own drawing, so that the splash is on the screen at
    // once; where no display draws it, into its port here.
    if (HIWindowFlush(window) != noErr)
        DrawAboutWindowContent(window);
    if (splash) {
        // The splash is not disposed here; gSplashWindow and gAboutWindow both keep naming it
        // after the return.
        gSplashWindow = window;
        return 1;
    }
    GrafPtr saved = nullptr;
    GetPort(&saved);
    // The link drawing during tracking goes to the current port, so the window's port stays set
    // for the whole loop.
    SetPort(GrafPtr(GetWindowPort(window)));
    for (;;) {
        // One frame every two ticks while the credits play.
        if (animated && TickCount() >= s_stage.nextFrame && lv::step_about_stage(TickCount())) {
            show_band_3(window);
            (void)HIWindowFlush(window); // a window no display shows keeps the frame in its port
            // Only a shown frame moves the due time. A step that merely changes phase returns
            // false, so the next pass of the loop steps again at once.
            s_stage.nextFrame = TickCount() + kFrameTicks;
        }
        EventRecord event {};
        if (!WaitNextEvent(mDownMask | updateMask, &event, animated ? 1 : 2, nullptr)) {
            // A script that has run out of input closes the box, as a click outside would.
            if (lv::input::scripted() && lv::input::pending() == 0)
                break;
            continue;
        }
        if (event.what == updateEvt) {
            // BeginUpdate clears the window's update region; without it the same update event
            // would keep coming back.
            BeginUpdate(window);
            DrawAboutWindowContent(window);
            EndUpdate(window);
            continue;
        }
        // A press on a link that is released elsewhere keeps the box open, while a press anywhere
        // off the links closes it.
        const Point local = to_local(window, event.where);
        if (PtInRect(local, &gAboutLinkRect1)) {
            if (TrackAboutLink(local, gAboutLinkRect1, kLink1At.h, kLink1At.v, slot(kLink1Text), slot(kLink1Address)))
                break;
        } else if (PtInRect(local, &gAboutLinkRect2)) {
            if (TrackAboutLink(local, gAboutLinkRect2, kLink2At.h, kLink2At.v, slot(kLink2Text), slot(kLink2Address)))
                break;
        } else {
            break;
        }
    }
    // Drops clicks still in the queue so that they do not act on whatever lies behind the box.
    FlushEvents(mDownMask | mUpMask, 0);
    // The earlier port comes back before the window goes, so that the current port is never one
    // that has been disposed.
    SetPort(saved);
    DisposeWindow(window);
    gAboutWindow = nullptr;
    lv::dispose_about_stage();
    return 1;
}

void ConfirmAndOpenWebLink8() { confirm_and_open(491, 8); }
void ConfirmAndOpenWebLink12() { confirm_and_open(490, 12); }
