/*
 * Builds and runs the style workshop's effects page: four tabs with check boxes and, below them, a
 * pane each for emboss, bevel, bump and gloss, numbered 1 to 4. BuildEffectsPage makes the
 * controls, and ShowCurrentEffectPane brings up the pane gWorkshopEffectKind names. Edits go from
 * a control into the effect's record in gCurrentStyleSettings and on to the preview;
 * RefreshEffectsPage carries values back from the records to the controls. Switching an effect on
 * runs that refresh, so a slider's value must be in its record first. The control handles are
 * shared globals, null where a control was not made.
 */
#include "palettes/workshop/WorkshopEffectsPage.h"

#include "palettes/shapes/PaletteGeometry.h"
#include "palettes/popups/PopupWindows.h"
#include "palettes/workshop/StyleWorkshop.h"
#include "palettes/workshop/StyleWorkshopWindow.h"
#include "palettes/workshop/WorkshopControls.h"
#include "palettes/workshop/WorkshopElementTabs.h"
#include "palettes/workshop/WorkshopLayouts.h"
#include "palettes/workshop/WorkshopLighting.h"
#include "palettes/workshop/WorkshopLiveApply.h"
#include "palettes/workshop/WorkshopOpacityButtons.h"
#include "palettes/workshop/WorkshopPages.h"
#include "platform/core/FixMath.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/Sound.h"
#include "shell/window/MenuTables.h"
#include "views/CustomPopupButton.h"
#include "views/SegmentView.h"
#include "views/TrackBallControl.h"

#include <utility>

ControlRef gEffectsPagePane = nullptr;
ControlRef gEffectTabs = nullptr;
// The four-entry arrays are indexed by the effect's number less one, so bevel, number 2, is at
// index 1.
ControlRef gEffectChecks[4] = {};
ControlRef gEffectPanes[4] = {};
ControlRef gEffectDepthSliders[4] = {};
ControlRef gEffectDepthTexts[4] = {};
ControlRef gGleamWidthSlider = nullptr, gGleamWidthText = nullptr;
ControlRef gGlossSoftnessSlider = nullptr, gGlossSoftnessText = nullptr;
HIViewRef gEffectForeButtons[4] = {}, gEffectBackButtons[4] = {};
HIViewRef gEffectTrackBalls[4] = {};
// Three entries, since the gloss pane has no type selector; index 3 must not be used here.
HIViewRef gEffectTypeSegments[3] = {};
ControlRef gEffectOptionsButtons[4] = {};

namespace {

CurrentStyleSettings& s() { return gCurrentStyleSettings; }

// Answers a reference, so the same call serves to read the switch and to set it. A number outside
// 1 to 3 means gloss.
UInt8& effect_bit(SInt32 kind)
{
    switch (kind) {
    case 1: return s().doEmboss;
    case 2: return s().doBevel;
    case 3: return s().doTexture;
    default: return s().doGloss;
    }
}

// A value outside 1 to 3 counts as gloss, so the result less one is a valid index into the
// four-entry arrays.
SInt32 current_kind() { return gWorkshopEffectKind >= 1 && gWorkshopEffectKind <= 3 ? SInt32(gWorkshopEffectKind) : 4; }

// Where each control of a pane stands in its layout table; -1 where the pane has none.
struct PaneSlots {
    SInt32 options, trackball, saturationHi, saturationLo, fore, back, type, depth, depthText, bumpMap;
};

// Emboss and bevel share one arrangement. The bump pane has its map button at entry 6, which
// pushes the entries from the saturations on one further than in the emboss table.
const PaneSlots& slots(SInt32 kind)
{
    static const PaneSlots kEmboss { 4, 5, 6, 7, 8, 9, 10, 11, 12, -1 };
    static const PaneSlots kBump { 4, 5, 7, 8, 9, 10, 11, 12, 13, 6 };
    static const PaneSlots kGloss { 4, 5, 6, 7, 8, 9, -1, 10, 11, -1 };
    return kind == 3 ? kBump : kind == 4 ? kGloss : kEmboss;
}
// The gloss pane's gleam and softness sliders and readouts.
constexpr SInt32 kGleamSlot = 12, kSoftnessSlot = 14;

// The emboss pane has no table of its own: it uses the page's table, whose entry 0 is the frame of
// the tabs.
const Rect* pane_rects(SInt32 kind)
{
    switch (kind) {
    case 1: return gEffectsPageRects;
    case 2: return gBevelPaneRects;
    case 3: return gBumpPaneRects;
    default: return gGlossPaneRects;
    }
}

// Gloss keeps its depth as a whole number, the other effects as a 16.16 fixed value that is
// rounded for display: a stored 2.25 (0x24000) shows as 2.
SInt32 depth_of(SInt32 kind)
{
    const LightingRec& r = EffectRecord(kind);
    return kind == 4 ? r.glossInfo.glossWidth : FixRound(r.hiLightWidth);
}

// Which effect a slider edits (1-4), 0 for none of the page's sliders.
SInt32 slider_kind(ControlRef control)
{
    // Sliders that could not be made are null in the globals, so a null control would match one of
    // them and be taken for a real slider.
    if (!control)
        return 0;
    if (control == gGleamWidthSlider || control == gGlossSoftnessSlider)
        return 4;
    for (SInt32 kind = 1; kind <= 4; ++kind)
        if (control == gEffectDepthSliders[kind - 1])
            return kind;
    return 0;
}

ControlRef readout_of(ControlRef slider)
{
    // The two extra gloss sliders are looked up first, because slider_kind answers 4 for them as
    // well and the general path would give the gloss depth's readout.
    if (slider == gGleamWidthSlider)
        return gGleamWidthText;
    if (slider == gGlossSoftnessSlider)
        return gGlossSoftnessText;
    const SInt32 kind = slider_kind(slider);
    return kind ? gEffectDepthTexts[kind - 1] : nullptr;
}

// The value of a slider into its effect's record.
void store_slider_value(ControlRef slider, SInt32 v)
{
    GlossInfo& gloss = EffectRecord(4).glossInfo;
    // The three gloss sliders are told apart by handle before slider_kind is asked, as it gives 4
    // for each of them. The last branch therefore sees only kinds 1 to 3. The caller has already
    // checked that the slider is one of the page's.
    if (slider == gGleamWidthSlider)
        gloss.gleamWidth = SInt16(v);
    else if (slider == gGlossSoftnessSlider)
        gloss.glossSoftness = SInt16(v);
    else if (slider == gEffectDepthSliders[3])
        gloss.glossWidth = SInt16(v);
    else if (const SInt32 kind = slider_kind(slider)) {
        LightingRec& r = EffectRecord(kind);
        // Both widths move together and hold fixed values: a slider at 12 stores 0xC0000 in each.
        r.hiLightWidth = r.loLightWidth = Long2Fix(v);
    }
}

// The trackballs show the light of the effect the page shows.
void show_current_light()
{
    if (gWorkshopPage != 2 || !gWorkshopLightingRec)
        return;
    // One pair of globals holds the light for the four trackballs, so it is copied from the
    // selected record whenever another effect is shown. gWorkshopLightingRec must have been
    // selected before this runs.
    gLightElevation = gWorkshopLightingRec->elevation;
    gLightAzimuth = gWorkshopLightingRec->azimuth;
    for (HIViewRef ball : gEffectTrackBalls)
        if (ball)
            HIViewSetNeedsDisplay(ball, true);
}

// The box's own value decides. Switching on also checks the drawing order and brings up the
// effect's pane if another is showing; switching off clears the switch and leaves the shown pane
// as it is. The preview is not redrawn here.
void take_check(SInt32 kind)
{
    if (WorkshopValue(gEffectChecks[kind - 1])) {
        effect_bit(kind) = 1;
        ValidateEffectDrawPriorities();
        if (gWorkshopEffectKind != UInt32(kind)) {
            gWorkshopEffectKind = UInt32(kind);
            ShowCurrentEffectPane();
        }
    } else {
        effect_bit(kind) = 0;
    }
}

constexpr SInt16 kEffectTabHeight = 76;

void draw_effect_tabs(CGContextRef context)
{
    if (!context || !gEffectTabs)
        return;
    HIRect b {};
    HIViewGetBounds(gEffectTabs, &b);
    const SInt32 chosen = GetControl32BitValue(gEffectTabs);
    DrawWorkshopTabPane(context, b, kEffectTabHeight);
    // The tab faces and pictures are drawn in the view's coordinates, but the captions need window
    // coordinates, so the view's place in the window is added to them below.
    const Rect at = WorkshopViewRectInWindow(gEffectTabs);
    for (SInt32 kind = 1; kind <= 4; ++kind) {
        const Rect r = EffectTabRect(kind);
        DrawWorkshopTabFace(context, r, kind == chosen, kEffectTabHeight);
        if (CGImageRef image = LoadEffectImage(kind - 1)) {
            // The picture centred in its frame, upright in the view's downward space.
            const Rect frame = EffectTabImageRect(kind);
            const CGFloat w = CGFloat(CGImageGetWidth(image)), h = CGFloat(CGImageGetHeight(image));
            const CGFloat x = (frame.left + frame.right - w) / 2, y = (frame.top + frame.bottom - h) / 2;
            CGContextSaveGState(context);
            // The origin moves to the picture's bottom edge before the vertical axis is turned
            // over. In a frame from 16 to 68, a picture 40 high gets y = 22, the origin goes to
            // 62, and the picture fills 22 to 62. Without the flip it would stand upside down.
            CGContextTranslateCTM(context, x, y + h);
            CGContextScaleCTM(context, 1, -1);
            CGContextDrawImage(context, CGRectMake(0, 0, w, h), image);
            CGContextRestoreGState(context);
            // The picture is loaded afresh on each draw, so it has to be released here or every
            // redraw would leak one.
            CGImageRelease(image);
        }
        // The tab titles are messages 380 to 383, in the order of the effects.
        DrawWorkshopCaption(SInt16(379 + kind), SInt16(at.left + r.left + 6), SInt16(at.top + r.top + 5),
            SInt16(r.right - r.left - 8));
    }
}

// The command of a tab's picture: its effect is switched on and shown, as the window
// carries it out for any of the page's pictures.
void send_image_command(SInt32 kind)
{
    static const char* const kCommands[4] = { "EMIC", "BVIC", "BPIC", "GLIC" };
    WindowRef window = GetControlOwner(gEffectTabs);
    EventRef event = nullptr;
    // The window is tested before the event is created, so returning here leaves no event to
    // release.
    if (!window || CreateEvent(nullptr, kEventClassCommand, kEventCommandProcess, GetCurrentEventTime(), 0, &event) != noErr)
        return;
    HICommand command {};
    command.commandID = WorkshopCommandID(kCommands[kind - 1]);
    SetEventParameter(event, kEventParamDirectObject, typeHICommand, sizeof command, &command);
    (void)SendEventToEventTarget(event, GetWindowEventTarget(window)); // a window without the command changes nothing
    ReleaseEvent(event);
}

// Draws the tabs and sorts clicks on them: on the picture, the effect is switched on by command;
// elsewhere on the tab, its pane is just shown. The handler is installed without user data and
// relies on gEffectTabs.
OSStatus effect_tabs_handler(EventHandlerCallRef, EventRef event, void*)
{
    switch (GetEventKind(event)) {
    case kEventControlDraw:
        draw_effect_tabs(WorkshopDrawContext(event));
        return noErr;
    case kEventControlClick: {
        const Point at = WorkshopClickPoint(gEffectTabs, event);
        for (SInt32 kind = 1; kind <= 4; ++kind) {
            const Rect tab = EffectTabRect(kind);
            if (!PtInRect(at, &tab))
                continue;
            HidePopupWindowsExcept(nullptr, nullptr, nullptr);
            const Rect image = EffectTabImageRect(kind);
            // The picture lies inside the tab, so it has to be tested before the click is treated
            // as one on the tab itself.
            if (PtInRect(at, &image)) {
                send_image_command(kind);
            } else if (UInt32(kind) != gWorkshopEffectKind) {
                gWorkshopEffectKind = UInt32(kind);
                ShowCurrentEffectPane();
            }
            return noErr;
        }
        // Clicks in the panes below are theirs.
        return eventNotHandledErr;
    }
    default:
        return eventNotHandledErr;
    }
}

// Looks in the popup menu table first, then among the menus already installed, and loads the menu
// from its resource last. The result can still be null, which the caller checks.
MenuRef options_menu()
{
    if (MenuRef menu = gPopupMenus[2])
        return menu;
    if (MenuRef menu = GetMenuHandle(kEffectOptionsMenuID))
        return menu;
    return GetMenu(kEffectOptionsMenuID);
}

// A press on an options button pops its menu up under the button.
OSStatus options_button_hit(EventHandlerCallRef, EventRef, void* userData)
{
    auto* button = static_cast<ControlRef>(userData);
    MenuRef menu = options_menu();
    WindowRef window = GetControlOwner(button);
    if (!menu || !window)
        return eventNotHandledErr;
    Rect content {};
    // The menu is placed in screen coordinates, so the window's content origin is added to the
    // button's place in the window: content top 100 and button bottom 60 give 160.
    GetWindowBounds(window, kWindowContentRgn, &content);
    const Rect at = WorkshopViewRectInWindow(button);
    const long chosen = PopUpMenuSelect(menu, SInt16(content.top + at.bottom), SInt16(content.left + at.left), 0);
    // The low word of the answer is the item and is 0 when nothing was chosen; the high word, the
    // menu's ID, is not needed.
    const auto item = SInt16(chosen & 0xFFFF);
    if (item >= 1)
        DoEffectOptionsItem(item);
    return noErr;
}

ControlRef make_options_button(WindowRef window, HIViewRef pane, const Rect& r, SInt32 kind)
{
    static const char* const kTitles[4] = { "Emboss Options", "Bevel Options", "Bump Options", "Gloss Options" };
    ControlRef c = nullptr;
    CFStringRef title = CFStringCreateWithCString(nullptr, kTitles[kind - 1], kCFStringEncodingUTF8);
    const OSStatus err = CreatePushButtonControl(window, &r, title, &c);
    // The title is released before the error check, so the failing path does not leak it.
    CFRelease(title);
    if (err != noErr || !c)
        return nullptr;
    HIViewAddSubview(pane, c);
    // The button was made in window terms; once it is inside the pane, its frame is set again so
    // that the rectangle counts from the pane's corner.
    const HIRect frame = HIRectMake(r.left, r.top, r.right - r.left, r.bottom - r.top);
    HIViewSetFrame(c, &frame);
    SetControlCommandID(c, WorkshopCommandID("SSFO"));
    static const EventTypeSpec kHit = { kEventClassControl, kEventControlHit };
    // The button is handed over as user data, which lets one handler serve the four options
    // buttons.
    InstallControlEventHandler(c, options_button_hit, 1, &kHit, c, nullptr);
    ShowControl(c);
    return c;
}

HIViewRef make_trackball(WindowRef window, HIViewRef pane, const Rect& r)
{
    const HIRect frame = HIRectMake(r.left, r.top, r.right - r.left, r.bottom - r.top);
    HIViewRef ball = nullptr;
    if (CreateTrackBallControl(window, pane, &frame, CFSTR("Vinn"), CFSTR("Vout"), false, &ball) != noErr)
        return nullptr;
    if (ball)
        ShowControl(ball);
    return ball;
}

ControlRef make_slider(WindowRef window, HIViewRef pane, const Rect& r, SInt32 value, SInt32 minimum, SInt32 maximum)
{
    // One action procedure is made on first use and shared by the page's sliders.
    static ControlActionUPP action = NewControlActionUPP(EffectSliderAction);
    ControlRef slider = MakeWorkshopSlider(window, pane, r, value, minimum, maximum, action);
    if (!slider) {
        SysBeep(0);
        return nullptr;
    }
    static const EventTypeSpec kEvents[] = { { kEventClassControl, kEventControlHit },
        { kEventClassControl, kEventControlValueFieldChanged } };
    // The handler is installed after the slider has been made with its starting value, so making
    // it stores nothing. Dragging reaches EffectSliderAction; the release and changes of value
    // come here.
    InstallControlEventHandler(slider, EffectSliderEventHandler, 2, kEvents, slider, nullptr);
    return slider;
}

ControlRef make_readout(WindowRef window, HIViewRef pane, const Rect& r, SInt32 value)
{
    ControlRef text = MakeWorkshopText(window, pane, r, "");
    SetWorkshopNumberText(text, value, " pt");
    return text;
}

// Set while the page shows stored values: a slider moved to show a value must not store
// its own (whole, clamped) value back over the stored one.
bool g_showingValues = false;

// The flag is raised just around the change, because the value-changed event arrives while the
// value is being set. Without it, a bevel depth of 2.25 shown as 2 would be stored back as 2.0.
// The readout is set from the value passed in, not read back from the slider.
void set_slider(ControlRef slider, SInt32 value)
{
    g_showingValues = true;
    SetWorkshopValue(slider, value);
    g_showingValues = false;
    SetWorkshopNumberText(readout_of(slider), value, " pt");
}

// The pane's grooves between its groups of controls and its captions, in the window's port.
OSStatus draw_effect_pane(EventHandlerCallRef, EventRef, void* userData)
{
    // The effect's number travels in the user data pointer itself, as build_pane put it there; it
    // does not point to anything.
    const auto kind = SInt32(reinterpret_cast<intptr_t>(userData));
    ControlRef pane = gEffectPanes[kind - 1];
    if (!pane)
        return noErr;
    const Rect at = WorkshopViewRectInWindow(pane);
    const Rect* r = pane_rects(kind);
    const PaneSlots& p = slots(kind);
    const Rect& hi = r[p.saturationHi];
    const Rect& lo = r[p.saturationLo];
    const Rect& ball = r[p.trackball];
    // The layout rectangles count from the pane's corner, while the grooves and captions are drawn
    // in window coordinates; these two convert between them.
    auto h = [&](SInt32 x) { return SInt16(at.left + x); };
    auto v = [&](SInt32 y) { return SInt16(at.top + y); };

    // Colours | saturations; the colour row | the light; trackball | options and depth;
    // the light | the sliders or the type selector.
    const SInt32 split = hi.left - 4;
    DrawEngravedLine(h(split), v(hi.top - 16), h(split), v(r[p.fore].bottom));
    const SInt32 belowColours = r[p.fore].bottom + 8;
    DrawEngravedLine(h(8), v(belowColours), h(at.right - at.left - 8), v(belowColours));
    const SInt32 beside = ball.right + 8;
    DrawEngravedLine(h(beside), v(ball.top), h(beside), v(ball.bottom));
    const SInt32 belowLight = ball.bottom + 8;
    DrawEngravedLine(h(8), v(belowLight), h(at.right - at.left - 8), v(belowLight));

    DrawWorkshopCaption(395, h(hi.left), v(hi.top - 16), 100);
    // The caption fits between the two saturation buttons with 2 units clear at either side: a gap
    // of 30 leaves 26 for the text.
    DrawWorkshopCaption(396, h(hi.right + 2), v(hi.top + 1), SInt16(lo.left - hi.right - 4));
    DrawWorkshopCaption(397, h(lo.right + 2), v(lo.top + 1), 40);
    if (kind == 4) {
        static const SInt16 kSliderCaptions[3] = { 412, 413, 414 };
        const SInt32 sliderSlots[3] = { p.depth, kGleamSlot, kSoftnessSlot };
        for (int k = 0; k < 3; ++k) {
            const Rect& s = r[sliderSlots[k]];
            DrawWorkshopCaption(kSliderCaptions[k], h(s.left), v(s.top - 15), 160);
        }
        // Gloss must return within this branch: its type slot is -1, and the code further down
        // would read the table at that index.
        const Rect& options = r[p.options];
        DrawWorkshopCaption(415, h(options.left), v(options.bottom + 8), SInt16(options.right - options.left));
        return noErr;
    }
    const Rect& depth = r[p.depth];
    static const SInt16 kDepthCaptions[3] = { 398, 408, 410 };
    DrawWorkshopCaption(kDepthCaptions[kind - 1], h(depth.left), v(depth.top - 15), 100);
    // Emboss ends here, so the slider's end captions and the type heading appear for bevel and
    // bump alone.
    if (kind == 1)
        return noErr;
    // The ends of the depth slider.
    DrawWorkshopCaption(154, h(depth.left), v(depth.bottom), 50);
    DrawWorkshopCaption(155, h(depth.right - 28), v(depth.bottom), 30);
    const Rect& type = r[p.type];
    DrawWorkshopCaption(kind == 2 ? 409 : 411, h(type.left + 2), v(type.top - 15), 120);
    return noErr;
}

// Makes one effect's pane and fills it with the values of the current style. The layout tables
// must already have been shifted to the content area, and they are read again each time the pane
// is drawn.
void build_pane(WindowRef window, SInt32 kind, const Rect& content)
{
    ControlRef pane = MakeWorkshopPane(window, gEffectsPagePane, content);
    gEffectPanes[kind - 1] = pane;
    if (!pane)
        return;
    const Rect* r = pane_rects(kind);
    const PaneSlots& p = slots(kind);
    const LightingRec& light = EffectRecord(kind);
    // The loop goes over the addresses of the two globals, so each button is stored straight into
    // its place, and comparing addresses tells which of the two is being made.
    for (HIViewRef* button : { &gEffectForeButtons[kind - 1], &gEffectBackButtons[kind - 1] }) {
        const bool fore = button == &gEffectForeButtons[kind - 1];
        *button = CreateCustomPopupButton(fore ? &r[p.fore] : &r[p.back], WorkshopCommandID(fore ? "EFHC" : "EFSC"), pane);
        if (*button) {
            CustomPopupButtonRole role;
            role.kind = fore ? kSwatchForeColor : kSwatchBackColor;
            role.page = 2;
            SetCustomPopupButtonRole(*button, role);
        }
    }
    // A slot of -1 means the pane has no such control; it must be tested before it is used as an
    // index.
    if (p.bumpMap >= 0)
        MakeBumpMapButton(pane, r[p.bumpMap]);
    MakeEffectSaturationButtons(pane, r[p.saturationHi], r[p.saturationLo], kind);
    if (kind == 4) {
        const GlossInfo& g = light.glossInfo;
        gEffectDepthSliders[3] = make_slider(window, pane, r[p.depth], g.glossWidth, 1, 40);
        gEffectDepthTexts[3] = make_readout(window, pane, r[p.depthText], g.glossWidth);
        // The readouts sit in the entry right after their slider's, hence the added 1. The ranges
        // differ by setting: gleam runs from 1 to 11, softness from 5 to 40.
        gGleamWidthSlider = make_slider(window, pane, r[kGleamSlot], g.gleamWidth, 1, 11);
        gGleamWidthText = make_readout(window, pane, r[kGleamSlot + 1], g.gleamWidth);
        gGlossSoftnessSlider = make_slider(window, pane, r[kSoftnessSlot], g.glossSoftness, 5, 40);
        gGlossSoftnessText = make_readout(window, pane, r[kSoftnessSlot + 1], g.glossSoftness);
    } else {
        gEffectDepthSliders[kind - 1] = make_slider(window, pane, r[p.depth], depth_of(kind), 1, 50);
        gEffectDepthTexts[kind - 1] = make_readout(window, pane, r[p.depthText], depth_of(kind));
    }
    gEffectOptionsButtons[kind - 1] = make_options_button(window, pane, r[p.options], kind);
    gEffectTrackBalls[kind - 1] = make_trackball(window, pane, r[p.trackball]);
    if (p.type >= 0) {
        HIViewRef type = nullptr;
        // A selector whose images cannot be had is left out of the pane.
        if (CreateEffectTypeSegments(&r[p.type], &type, window) == noErr && type) {
            // The selector was made in the window, so it is moved into the pane to be shown and
            // hidden along with it.
            HIViewRemoveFromSuperview(type);
            HIViewAddSubview(pane, type);
            SetControl32BitValue(type, SInt32(light.embossType()));
            gEffectTypeSegments[kind - 1] = type;
        }
    }
    InstallWorkshopDrawHandler(pane, draw_effect_pane, reinterpret_cast<void*>(intptr_t(kind)));
}

}

// Splits the tab view's width, less 4 units at either end, into four, in the view's own
// coordinates. A frame 400 wide gives tabs of 98 starting at 4, 102, 200 and 298. Drawing, clicks
// and the check boxes rely on this same rectangle.
Rect EffectTabRect(SInt32 kind)
{
    const Rect frame = gEffectsPageRects[0];
    const SInt16 w = SInt16((frame.right - frame.left - 8) / 4);
    const SInt16 left = SInt16(4 + w * (kind - 1));
    return { 0, left, kEffectTabHeight, SInt16(left + w) };
}

// The frame is 48 by 52 and starts 17 left of the tab's middle, so it sits 7 right of centre. For
// a tab from 4 to 102 it runs from 36 to 84, clear of the check box, which ends at 26.
Rect EffectTabImageRect(SInt32 kind)
{
    const Rect tab = EffectTabRect(kind);
    const SInt16 left = SInt16((tab.left + tab.right) / 2 - 17);
    return { SInt16(tab.top + 16), left, SInt16(tab.top + 68), SInt16(left + 48) };
}

// The index counts from 0, unlike the effect numbers, and one outside 0 to 2 gives the gloss
// picture. The caller releases the image.
CGImageRef LoadEffectImage(SInt32 index)
{
    static const char* const kNames[4] = { "Emboss.png", "Chisel.png", "Bump.png", "Gloss.png" };
    return LoadBundlePNGImage(kNames[index >= 0 && index <= 2 ? index : 3]);
}

// Answers the record inside the current style, not a copy, so writing through it changes the style
// at once.
LightingRec& EffectRecord(SInt32 kind)
{
    ExtraStyleInfo& x = s().extraStyleInfo;
    switch (kind) {
    case 1: return x.embossRecord;
    case 2: return x.bevelRecord;
    case 3: return x.textureRecord;
    default: return x.glossRecord;
    }
}

OSStatus CreateEffectTypeSegments(const Rect* r, HIViewRef* outView, WindowRef window)
{
    const HIRect frame = HIRectMake(r->left, r->top, r->right - r->left, r->bottom - r->top);
    HIViewRef view = nullptr;
    OSStatus err = CreateHugeSegmentView(&view, &frame, window);
    // A missing view without an error code is reported as memory shortage, so noErr from this
    // function means there is a view to use.
    if (err != noErr || !view)
        return err != noErr ? err : OSStatus(memFullErr);
    static const char* const kImages[4] = { "Inside.png", "Outside.png", "Pillow.png", "Full.png" };
    err = SetSegmentViewIcons(view, kImages, 4);
    if (err != noErr) {
        // The half-made selector is disposed of and outView is left untouched, so the caller's
        // null stands.
        DisposeControl(view);
        return err;
    }
    const ControlID id = { FOUR_CHAR_CODE("segm"), 0 };
    SetControlID(view, &id);
    // The upper limit is set before the caller gives the selector its value, since a control holds
    // its value within its range.
    SetControl32BitMaximum(view, 4);
    ShowControl(view);
    *outView = view;
    return noErr;
}

void BuildEffectsPage(WindowRef window)
{
    const Rect page = gWorkshopPageRects[0];
    gEffectsPagePane = MakeWorkshopPane(window, gWorkshopPageContainer,
        { 0, 0, SInt16(page.bottom - page.top), SInt16(page.right - page.left) });
    if (!gEffectsPagePane)
        return;
    const Rect frame = gEffectsPageRects[0];
    gEffectTabs = MakeWorkshopPane(window, gEffectsPagePane, frame);
    if (gEffectTabs) {
        // The view's value is the number of the chosen tab, which draw_effect_tabs reads back. The
        // range comes first so that the value is not limited by an older one.
        SetControl32BitMinimum(gEffectTabs, 1);
        SetControl32BitMaximum(gEffectTabs, 4);
        SetControl32BitValue(gEffectTabs, 1);
        static const EventTypeSpec kEvents[] = {
            { kEventClassControl, kEventControlDraw },
            { kEventClassControl, kEventControlClick },
        };
        InstallControlEventHandler(gEffectTabs, effect_tabs_handler, 2, kEvents, nullptr, nullptr);
    }
    // The check boxes stand on the tabs, in the page pane.
    static const char* const kChecks[4] = { "EMCK", "BVCK", "BPCK", "GLCK" };
    for (SInt32 kind = 1; kind <= 4; ++kind) {
        Rect r = EffectTabRect(kind);
        // EffectTabRect counts from the tab view's corner, but the boxes live in the page pane, so
        // the view's origin is added.
        OffsetRect(&r, frame.left, frame.top);
        gEffectChecks[kind - 1] = MakeWorkshopCheck(window, gEffectsPagePane,
            { SInt16(r.top + 25), SInt16(r.left + 6), SInt16(r.top + 41), SInt16(r.left + 22) }, "",
            WorkshopCommandID(kChecks[kind - 1]), effect_bit(kind));
    }
    const Rect content = { SInt16(frame.top + kEffectTabHeight), SInt16(frame.left + 2), SInt16(frame.bottom - 2),
        SInt16(frame.right - 2) };
    // This has to come before the panes are built from the tables. Entry 0 is left out because it
    // still serves as the tabs' frame, and the ranges end at each pane's last readout: 12, 12, 13
    // and, for gloss, 15.
    OffsetLayoutEntries(gEffectsPageRects, 1, 12, content.left, content.top);
    OffsetLayoutEntries(gBevelPaneRects, 1, 12, content.left, content.top);
    OffsetLayoutEntries(gBumpPaneRects, 1, 13, content.left, content.top);
    OffsetLayoutEntries(gGlossPaneRects, 1, 15, content.left, content.top);
    for (SInt32 kind = 1; kind <= 4; ++kind)
        build_pane(window, kind, content);
    ShowCurrentEffectPane();
    // The page is built hidden; the current pane inside it is already set up for when the page is
    // shown.
    ShowWorkshopControl(gEffectsPagePane, false);
}

void ShowCurrentEffectPane()
{
    // An effect number out of range shows the emboss pane; the global itself is not changed.
    const UInt32 kind = gWorkshopEffectKind >= 1 && gWorkshopEffectKind <= 4 ? gWorkshopEffectKind : 1;
    SetWorkshopValue(gEffectTabs, SInt32(kind));
    // The record has to be selected before show_current_light at the end, which copies the light
    // from it.
    SelectLightingRecForEffectKind();
    // The other panes are hidden before the chosen one appears, so two panes never show at once in
    // the same place.
    for (UInt32 k = 1; k <= 4; ++k)
        if (k != kind)
            ShowWorkshopControl(gEffectPanes[k - 1], false);
    ShowWorkshopControl(gEffectPanes[kind - 1], true);
    if (gEffectTabs)
        HIViewSetNeedsDisplay(gEffectTabs, true);
    show_current_light();
}

void RefreshEffectsPage()
{
    if (gWorkshopPage != 2 || !gEffectsPagePane)
        return;
    // Every control of every pane follows the loaded style, so that a pane shown later
    // does not show the values of the style before.
    for (SInt32 kind = 1; kind <= 4; ++kind) {
        const LightingRec& light = EffectRecord(kind);
        SetWorkshopValue(gEffectChecks[kind - 1], effect_bit(kind));
        // Going through set_slider keeps the refresh from writing rounded values back into the
        // style.
        set_slider(gEffectDepthSliders[kind - 1], depth_of(kind));
        // Gloss is left out, as gEffectTypeSegments has no fourth entry.
        if (kind <= 3)
            SetWorkshopValue(gEffectTypeSegments[kind - 1], SInt32(light.embossType()));
        for (HIViewRef view : { gEffectForeButtons[kind - 1], gEffectBackButtons[kind - 1],
                 gEffectSaturationButtons[kind - 1][0], gEffectSaturationButtons[kind - 1][1] })
            if (view)
                HIViewSetNeedsDisplay(view, true);
    }
    set_slider(gGleamWidthSlider, EffectRecord(4).glossInfo.gleamWidth);
    set_slider(gGlossSoftnessSlider, EffectRecord(4).glossInfo.glossSoftness);
    if (gBumpMapButton)
        HIViewSetNeedsDisplay(gBumpMapButton, true);
    ShowCurrentEffectPane();
}

// Answers true only when the effect was off and has just been switched on. In that case the page's
// controls are reloaded from the records, so a caller must store a new value first. Redrawing the
// preview is left to the caller.
Boolean EnsureCurrentEffectOn()
{
    const SInt32 kind = current_kind();
    if (effect_bit(kind))
        return false;
    effect_bit(kind) = 1;
    ValidateEffectDrawPriorities();
    RefreshEffectsPage();
    return true;
}

void ValidateEffectDrawPriorities()
{
    ExtraStyleInfo& x = s().extraStyleInfo;
    LightingRec* records[4] = { &x.embossRecord, &x.bevelRecord, &x.textureRecord, &x.glossRecord };
    unsigned seen = 0;
    for (LightingRec* r : records) {
        const unsigned p = r->drawPriority();
        if (p >= 1 && p <= 4)
            seen |= 1u << p;
    }
    // 0x1E has bits 1 to 4 set, so the four records hold 1 to 4 once each. Priorities 4, 3, 3, 2
    // give 0x1C instead: 1 is missing, and the four records go back to the defaults together,
    // since mending one alone could leave another duplicate.
    if (seen == 0x1E)
        return;
    static const UInt16 kDefaults[4] = { 4, 3, 1, 2 };
    for (int i = 0; i < 4; ++i)
        records[i]->set_drawPriority(kDefaults[i]);
}

void TakeEmbossCheck() { take_check(1); }
void TakeBevelCheck() { take_check(2); }
void TakeBumpCheck() { take_check(3); }
void TakeGlossCheck() { take_check(4); }

void DoEffectOptionsItem(SInt16 item)
{
    // The range test relies on the swap item coming first and the default light last; other items
    // do nothing, not even switch the effect on.
    if (item < kEffectOptionSwapLightAndShade || item > kEffectOptionDefaultLight)
        return;
    EnsureCurrentEffectOn();
    LightingRec& light = EffectRecord(current_kind());
    switch (item) {
    case kEffectOptionSwapLightAndShade:
        // Colours and saturations change places together, so each colour keeps its strength; the
        // widths stay where they are.
        std::swap(light.hiLightColor, light.loLightColor);
        std::swap(light.hiLightSaturation, light.loLightSaturation);
        break;
    case kEffectOptionOppositeLight:
        // The angle is in 16.16 fixed degrees and wraps at a full turn: 300 plus 180 gives 120.
        light.azimuth = (light.azimuth + (180 << 16)) % (360 << 16);
        break;
    case kEffectOptionDefaultLight:
        // The light of a new style: from the top left, 35 degrees up.
        light.azimuth = 135 << 16;
        light.elevation = 35 << 16;
        break;
    }
    RefreshEffectsPage();
    RedrawWorkshopPreview(true);
}

// Takes the slider's value into its readout and its record, and redraws the preview if asked.
// Other controls are ignored. It does not switch the effect on; callers that need this do it
// afterwards.
void EffectSliderChanged(ControlRef slider, Boolean redraw)
{
    if (!slider_kind(slider))
        return;
    const SInt32 v = GetControl32BitValue(slider);
    SetWorkshopNumberText(readout_of(slider), v, " pt");
    store_slider_value(slider, v);
    if (redraw)
        RedrawWorkshopPreview(false);
}

void EffectSliderAction(ControlRef control, ControlPartCode part)
{
    const SInt32 kind = slider_kind(control);
    if (part != kControlIndicatorPart || !kind)
        return;
    // The slider's effect is made the current one first, because EnsureCurrentEffectOn works on
    // gWorkshopEffectKind and would otherwise switch on a different effect.
    if (gWorkshopEffectKind != UInt32(kind)) {
        gWorkshopEffectKind = UInt32(kind);
        SelectLightingRecForEffectKind();
    }
    // The value is stored before the effect is switched on: switching reloads the page's
    // sliders from the records, which would otherwise put back the value before the drag.
    EffectSliderChanged(control, false);
    EnsureCurrentEffectOn();
    // During a drag the preview follows only if the preference is set and the button is still
    // down; otherwise it waits for the release, handled in EffectSliderEventHandler.
    if (GetPreferenceFlag10() && StillDown())
        RedrawWorkshopPreview(false);
}

OSStatus EffectSliderEventHandler(EventHandlerCallRef, EventRef event, void* userData)
{
    auto control = static_cast<ControlRef>(userData);
    if (!control)
        GetEventParameter(event, kEventParamDirectObject, typeControlRef, nullptr, sizeof control, nullptr, &control);
    const SInt32 kind = slider_kind(control);
    // Events caused by the page setting its own sliders are passed on without storing anything.
    if (!kind || g_showingValues)
        return eventNotHandledErr;
    switch (GetEventKind(event)) {
    case kEventControlHit: {
        // The release: the value lands whatever the live-update preference, and the
        // selected object follows.
        if (gWorkshopEffectKind != UInt32(kind)) {
            gWorkshopEffectKind = UInt32(kind);
            SelectLightingRecForEffectKind();
        }
        EffectSliderChanged(control, false);
        // Storing the gloss depth writes only glossWidth, so on release the two light widths are
        // brought in line with it, as fixed values.
        if (control == gEffectDepthSliders[3]) {
            LightingRec& gloss = EffectRecord(4);
            gloss.hiLightWidth = gloss.loLightWidth = Long2Fix(GetControl32BitValue(control));
        }
        EnsureCurrentEffectOn();
        RedrawWorkshopPreview(false);
        break;
    }
    case kEventControlValueFieldChanged:
        // Emboss and bevel depths are also stored on each change of value; bump and gloss sliders
        // are stored by the drag action and on release.
        if (kind <= 2)
            EffectSliderChanged(control, GetPreferenceFlag10() && StillDown());
        break;
    }
    // The standard slider handling still runs.
    return eventNotHandledErr;
}

// Clears the handles without disposing of the controls, so that later calls find null and not
// views that are gone. The page can then be built anew.
void lv::forget_effects_page()
{
    gEffectsPagePane = gEffectTabs = nullptr;
    for (int k = 0; k < 4; ++k) {
        gEffectChecks[k] = gEffectPanes[k] = gEffectDepthSliders[k] = gEffectDepthTexts[k] = nullptr;
        gEffectOptionsButtons[k] = nullptr;
        gEffectForeButtons[k] = gEffectBackButtons[k] = gEffectTrackBalls[k] = nullptr;
    }
    for (HIViewRef& type : gEffectTypeSegments)
        type = nullptr;
    gGleamWidthSlider = gGleamWidthText = gGlossSoftnessSlider = gGlossSoftnessText = nullptr;
}
