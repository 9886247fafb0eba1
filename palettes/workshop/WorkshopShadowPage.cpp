/*
 * Builds and runs the style workshop's shadow page: three element panes (fill, inline, outline)
 * under tabs, a strip of four shadow kinds and an on/off check. BuildShadowPage creates the
 * controls; the handlers then write control values into gCurrentStyleSettings, and the refresh
 * functions carry the settings back into the controls. The element being edited is shared through
 * gWorkshopElement and its setting through gCurElementSettingCache, so code that changes a part
 * has to bring the cache up to date. The refreshes leave the controls alone unless gWorkshopPage
 * is 1 and the page has been built.
 */
#include "palettes/workshop/WorkshopShadowPage.h"

#include "foundation/strings/MessageStrings.h"
#include "palettes/popups/FillTypePopup.h"
#include "palettes/popups/PopupWindows.h"
#include "palettes/shapes/ShapePaletteFrame.h"
#include "palettes/workshop/StyleWorkshop.h"
#include "palettes/workshop/StyleWorkshopWindow.h"
#include "palettes/WindowBarWidgets.h"
#include "palettes/workshop/WorkshopColorExchange.h"
#include "palettes/workshop/WorkshopControls.h"
#include "palettes/workshop/WorkshopDiagrams.h"
#include "palettes/workshop/WorkshopElementTabs.h"
#include "palettes/workshop/WorkshopLayouts.h"
#include "palettes/workshop/WorkshopLiveApply.h"
#include "palettes/workshop/WorkshopOpacityButtons.h"
#include "palettes/workshop/WorkshopMainPage.h"
#include "palettes/workshop/WorkshopPages.h"
#include "palettes/workshop/WorkshopWidthReadout.h"
#include "platform/core/TextEdit.h"
#include "platform/quartz/CGContext.h"
#include "model/WindowRefresh.h"
#include "render/LibraryPictures.h"
#include "styles/ShadowFillSettings.h"
#include "styles/StyleSettingsRules.h"
#include "tools/state/ModeDependentSettings.h"
#include "views/CastShadowDrawer.h"
#include "views/CustomPopupButton.h"
#include "views/DialView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

CurrentStyleSettings& s() { return gCurrentStyleSettings; }
// The page counts its elements 0 fill, 1 inline, 2 outline, and this table turns that number into
// the style's part; the inline is the style's pin stripe. part_of does not check its index, so
// callers must pass 0 to 2.
constexpr int kShadowPart[3] = { kPartShadowFill, kPartShadowPinStripe, kPartShadowOutline };
CurrentStylePart& part_of(SInt32 element) { return s().parts[kShadowPart[element]]; }

// A style from an older file may hold 0 (no zoom yet): the sliders show the neutral 100.
SInt32 clamp_scale(SInt32 v) { return v < 1 ? 100 : std::min<SInt32>(v, 200); }
// Density stops at 100 where scale may reach 200. Only the returned value is limited: a stored 0
// gives 100 and a stored 30 gives 30, while the setting keeps what it held.
SInt32 clamp_density(SInt32 v) { return v < 1 ? 100 : std::min<SInt32>(v, 100); }

// The style keeps the offset as an angle and a distance: both forms change together, or
// the object would be drawn with the offset it had before.
void set_offset(SInt16 h, SInt16 v)
{
    // The conversion takes no arguments, so both fields must hold the new offset before it runs.
    s().shadowHorOffset = h;
    s().shadowVertOffset = v;
    ConvertShadowOffsetToPolar();
}

void redraw_tabs()
{
    if (gShadowElementTabs)
        HIViewSetNeedsDisplay(gShadowElementTabs, true);
}

HIViewRef make_swatch_button(HIViewRef pane, const Rect& r, const char* command, CustomPopupButtonKind kind)
{
    return MakeWorkshopSwatchButton(pane, r, WorkshopCommandID(command), kind, 1);
}

// Any element other than 0 or 1 gets the outline's layout. The fill's layout numbers its entries
// differently from the other two, so an index has to be chosen by element: the fore colour button
// is entry 11 on the fill but entry 8 on the inline and outline.
const Rect* layout_of(SInt32 element)
{
    return element == 0 ? gShadowFillPaneRects : element == 1 ? gShadowPinStripePaneRects : gShadowOutlinePaneRects;
}

// The zoom shadow's scale and density stand where the blend direction controls do, which
// a zoom shadow never shows: each slider under its caption.
Rect zoom_slider_frame(bool density)
{
    const Rect& at = gShadowFillPaneRects[18];
    // Density starts 34 below scale. With a slider 20 high that leaves 14 between the two, room
    // for the density caption, which is drawn 13 above its slider.
    const SInt16 top = SInt16(at.top + (density ? 46 : 12));
    return { top, at.left, SInt16(top + 20), SInt16(at.left + 120) };
}

// A caption with a number after it, such as "Scale 150 %".
void draw_value_caption(SInt16 message, SInt32 value, SInt16 h, SInt16 v)
{
    GetMessageString(message);
    // gMessageString is a Pascal string: its first byte is the length and the text starts at the
    // second. The length goes in as the precision, so no closing zero is needed, and snprintf cuts
    // a text that would overrun the buffer.
    char text[64];
    std::snprintf(text, sizeof text, "%.*s%d %%", int(gMessageString[0]), reinterpret_cast<const char*>(gMessageString + 1),
        int(value));
    DrawWorkshopText(text, h, v, 120);
}

// The etched lines between a pane's control groups: across the pane above its source
// group, down between its colour and opacity rows, and down beside the source group.
void draw_separators(CGContextRef context, const Rect* r, SInt32 element)
{
    const Rect& across = r[4];
    // The source group is entry 9 in the fill's layout and entry 6 in the other two; the entries
    // used for the other lines are the same in all three.
    const Rect& source = r[element == 0 ? 9 : 6];
    DrawEtchedLine(context, across.left, across.top, across.right, across.top, false);
    const SInt16 between = SInt16(r[2].left - 3);
    DrawEtchedLine(context, between, r[1].top, between, SInt16(r[3].top - 6), true);
    const SInt16 beside = SInt16(source.left - 6);
    DrawEtchedLine(context, beside, SInt16(across.top + 6), beside, source.bottom, true);
}

// A shadow element pane's face: its separators, the group titles, the names of the colour
// and opacity buttons, the width group's title while the width shows and, on the fill
// pane of a zoom shadow, the scale and density with their values.
OSStatus draw_element_pane(EventHandlerCallRef, EventRef event, void* userData)
{
    // The user data is the element number cast to a pointer by BuildShadowPage, so it must be
    // turned back into a number and never followed.
    const auto element = SInt32(reinterpret_cast<intptr_t>(userData));
    ControlRef pane = element == 0 ? gShadowFillPane : element == 1 ? gShadowInlinePane : gShadowOutlinePane;
    if (!pane)
        return noErr;
    const Rect at = WorkshopViewRectInWindow(pane);
    const Rect* r = layout_of(element);
    if (CGContextRef context = WorkshopDrawContext(event)) {
        draw_separators(context, r, element);
        if (element == 0)
            DrawFillStrokeDiagram(context, r);
        else
            DrawStrokePositionDiagram(context, r, element == 1);
    }
    // The layout is in the pane's own coordinates, which suit the separators and diagrams above.
    // The captions are placed in window coordinates, so these two helpers add the pane's origin to
    // them.
    auto h = [&](SInt16 x) { return SInt16(at.left + x); };
    auto v = [&](SInt16 y) { return SInt16(at.top + y); };
    DrawWorkshopCaption(390, h(SInt16(r[1].left + 2)), v(r[1].top), 130);
    DrawWorkshopCaption(element == 0 ? 392 : 394, h(SInt16(r[3].left + 2)), v(r[3].top), 130);
    // Fore, back and mask under their buttons.
    const SInt32 first = element == 0 ? 11 : 8;
    // Messages 384 to 386 go under three neighbouring entries, 11 to 13 on the fill and 8 to 10 on
    // the others. Each caption reaches 8 past its button on both sides, so a name wider than the
    // button has some room.
    for (SInt32 k = 0; k < 3; ++k) {
        const Rect& b = r[first + k];
        DrawWorkshopCaption(SInt16(384 + k), h(SInt16(b.left - 8)), v(SInt16(b.bottom + 1)), SInt16(b.right - b.left + 16),
            teCenter);
    }
    // This is entry 13 or 10, the same one build_element_pane gives MakeElementOpacityRow, so the
    // captions and the opacity buttons start from the same place. Change both together.
    DrawOpacityRowCaptions(r, first + 2, at);
    const bool fill = element == 0;
    if (!fill || s().shadowFillIsStroke) {
        // gElementTitleMessage is shared, so it is set right before the caption that prints it.
        SetElementTitleMessage();
        const Rect& title = fill ? r[25] : r[5];
        DrawWorkshopCaption(gElementTitleMessage, h(SInt16(title.left + 2)), v(title.top), SInt16(title.right - title.left));
    }
    // Type 5 is the block shadow and the types above it are zoom shadows, the ones with a scale
    // and density to show.
    if (fill && s().shadowFillType > 5) {
        const Rect scale = zoom_slider_frame(false), density = zoom_slider_frame(true);
        draw_value_caption(441, s().shadowScale, h(scale.left), v(SInt16(scale.top - 13)));
        draw_value_caption(442, s().shadowDensity, h(density.left), v(SInt16(density.top - 13)));
    }
    return noErr;
}

// Creates one element's controls inside its pane. The frames are used just as the layout gives
// them, so BuildShadowPage has to move the layout entries with OffsetLayoutEntries before it calls
// this.
void build_element_pane(WindowRef window, SInt32 element)
{
    // Each of these tables has one entry per element, in the order fill, inline, outline. The
    // codes become the command IDs that tell one control's click from another's.
    static const char* const kChecks[3] = { "SFOO", "SINL", "SOUT" };
    static const char* const kTitles[3] = { "Fill", "Inline", "Outline" };
    static const char* const kColor[3] = { "SFBA", "SIBA", "SOBA" };
    static const char* const kImage[3] = { "SFTI", "SITI", "SOTI" };
    const Rect* r = element == 0 ? gShadowFillPaneRects : element == 1 ? gShadowPinStripePaneRects : gShadowOutlinePaneRects;
    HIViewRef pane = element == 0 ? gShadowFillPane : element == 1 ? gShadowInlinePane : gShadowOutlinePane;
    const bool fill = element == 0;
    gShadowForeButtons[element] = make_swatch_button(pane, fill ? r[11] : r[8], "SBFC", kSwatchForeColor);
    gShadowBackButtons[element] = make_swatch_button(pane, fill ? r[12] : r[9], "SBBC", kSwatchBackColor);
    static const char* const kFillOpacity[5] = { "SHOP", "SOIO", "SOOO", "SFBL", "SFNO" };
    static const char* const kLineOpacity[5] = { "OOOP", "OOIO", "OOOO", "OOBL", "OONO" };
    // The row number is 3, 4 or 5 for the fill, inline and outline. The inline and outline share
    // one set of command codes, so the command alone does not tell which of the two was pressed.
    MakeElementOpacityRow(pane, r, fill ? 13 : 10, 3 + element, fill ? kFillOpacity : kLineOpacity);
    gShadowElementChecks[element] = MakeWorkshopCheck(window, pane, fill ? r[26] : r[19], kTitles[element],
        WorkshopCommandID(kChecks[element]), 0);
    ControlActionUPP width = NewControlActionUPP(ShadowWidthSliderAction);
    // The width runs from 0 to 40. The starting 1 on the slider and "0" in the text last until
    // RefreshShadowPageControls puts in the part's thickness.
    gShadowWidthSliders[element] = MakeWorkshopSlider(window, pane, fill ? r[22] : r[15], 1, 0, 40, width);
    gShadowWidthTexts[element] = MakeWorkshopText(window, pane, fill ? r[23] : r[16], "0");
    gShadowWidthPanes[element] = MakeWorkshopPane(window, pane, fill ? r[24] : r[17]);
    // The pane is passed as its own user data, so one drawing handler can serve the width panes of
    // all three elements and still know which it draws.
    InstallWorkshopDrawHandler(gShadowWidthPanes[element], DrawWidthPaneHandler, gShadowWidthPanes[element]);
    const Rect group = fill ? r[9] : r[6];
    // The kind button is 63 wide and 52 high and sits at the group's lower right. With the group's
    // bottom at 200 it spans 148 to 200, the colour radio beside it 150 to 168 and the image
    // radio, 22 lower, 172 to 190.
    const Rect kindRect = { SInt16(group.bottom - 52), SInt16(group.right - 59), group.bottom, SInt16(group.right + 4) };
    gShadowKindButtons[element] = make_swatch_button(pane, kindRect, "SBFK", kSwatchFillKind);
    const Rect colorRadio = { SInt16(group.bottom - 50), SInt16(group.left + 6), SInt16(group.bottom - 32), SInt16(kindRect.left - 4) };
    Rect imageRadio = colorRadio;
    OffsetRect(&imageRadio, 0, 22);
    gShadowColorRadios[element] = MakeWorkshopRadio(window, pane, colorRadio, "Colour", WorkshopCommandID(kColor[element]), 1);
    gShadowImageRadios[element] = MakeWorkshopRadio(window, pane, imageRadio, "Image", WorkshopCommandID(kImage[element]), 0);
    if (fill) {
        gShadowFillTypePopup = MakeWorkshopPopup(window, pane, r[7], 194, FOUR_CHAR_CODE("SSFP"), s().shadowFillType);
        // This popup and the next share one frame, so they must never show together.
        // update_sub_kind_popups sees to it: in/out shows for type 3, the sub-kind for types above
        // 4, and neither for the rest.
        gShadowInOutPopup = MakeWorkshopPopup(window, pane, r[8], 197, FOUR_CHAR_CODE("SSIO"), s().shadowInOut);
        gShadowSubKindPopup = MakeWorkshopPopup(window, pane, r[8], 198, FOUR_CHAR_CODE("SIOS"), ShadowSubKind(s().threeDKind));
        const WorkshopDirectionControls direction = MakeWorkshopDirectionControls(window, pane, r, FOUR_CHAR_CODE("SFDR"),
            nullptr, NewControlActionUPP(ShadowDirectionArrowsAction), false);
        gShadowDirectionDial = direction.dial;
        gShadowReverseCheck = direction.reverse;
        gShadowDirectionArrows = direction.arrows;
        gShadowDirectionText = direction.text;
        ControlActionUPP zoom = NewControlActionUPP(ShadowZoomSliderAction);
        gShadowScaleSlider = MakeWorkshopSlider(window, pane, zoom_slider_frame(false), clamp_scale(s().shadowScale), 1, 200, zoom);
        gShadowDensitySlider = MakeWorkshopSlider(window, pane, zoom_slider_frame(true), clamp_density(s().shadowDensity), 1, 100,
            zoom);
        gShadowFillFillRadio = MakeWorkshopRadio(window, pane, r[28], "Fill ", FOUR_CHAR_CODE("SFKF"), 1);
        gShadowFillStrokeRadio = MakeWorkshopRadio(window, pane, r[30], "Stroke", FOUR_CHAR_CODE("SFKS"), 0);
    } else if (element == 1) {
        // The array order differs from the layout order: Center takes the first of the three
        // frames but index 1, and Inner takes index 0. The outline's radios below also keep Center
        // at index 1, with Outer at 0.
        gShadowInlineRadios[1] = MakeWorkshopRadio(window, pane, r[21], "Center", FOUR_CHAR_CODE("SIKC"), 0);
        gShadowInlineRadios[0] = MakeWorkshopRadio(window, pane, r[22], "Inner", FOUR_CHAR_CODE("SIKI"), 0);
        gShadowInlineRadios[2] = MakeWorkshopRadio(window, pane, r[23], "Outer", FOUR_CHAR_CODE("SIKO"), 0);
    } else {
        gShadowOutlineRadios[1] = MakeWorkshopRadio(window, pane, r[21], "Center", FOUR_CHAR_CODE("SOKC"), 0);
        gShadowOutlineRadios[0] = MakeWorkshopRadio(window, pane, r[22], "Outer", FOUR_CHAR_CODE("SOKO"), 0);
    }
}

// The scale and density values are painted by draw_element_pane and are not controls of their own,
// so a new value appears only when the whole pane is redrawn.
void redraw_fill_pane()
{
    if (gShadowFillPane)
        HIViewSetNeedsDisplay(gShadowFillPane, true);
}

// A kind's picture, 0 drop, 1 cast, 2 block, 3 zoom; a picture missing from the bundle
// leaves its place empty.
OSStatus draw_kind_image(EventHandlerCallRef, EventRef event, void* userData)
{
    static const char* const kNames[4] = { "Drop.png", "Cast.png", "Block.png", "Zoom.png" };
    const auto k = intptr_t(userData);
    // k counts from 0 while the shadow kinds count from 1, so picture 0 belongs to kind 1. The
    // range test protects both four-entry arrays.
    if (k >= 0 && k < 4)
        lv::draw_widget_image(WorkshopDrawContext(event), gShadowKindImageViews[k], kNames[k]);
    return noErr;
}

void select_element(SInt32, SInt32 element)
{
    // Choosing the current tab again leaves an open drawer alone. For a new one, gWorkshopElement
    // has to change before ShowShadowElementPane, which reads it to pick the pane.
    if (UInt32(element) == gWorkshopElement)
        return;
    gWorkshopElement = UInt32(element);
    CloseWorkshopDrawers();
    ShowShadowElementPane();
}

// Shows the one second popup that fits the fill type and sets its value. The 3D kind runs from 1
// to 3 for block shadows and from 4 to 6 for zoom shadows, while the popup has the same items for
// both, so ShadowSubKind supplies the item.
void update_sub_kind_popups()
{
    const SInt16 type = s().shadowFillType;
    ShowWorkshopControl(gShadowInOutPopup, type == 3);
    ShowWorkshopControl(gShadowSubKindPopup, type > 4);
    if (type == 3)
        SetWorkshopValue(gShadowInOutPopup, s().shadowInOut);
    if (type > 4)
        SetWorkshopValue(gShadowSubKindPopup, ShadowSubKind(s().threeDKind));
    SetWorkshopValue(gShadowFillTypePopup, type);
}

// Switches an element's part on or off from its check box; answers whether it is on.
bool take_element_check(SInt32 element)
{
    // The element is made current just for this call, because GetCurrentElementSetting takes no
    // argument. The old number is put back at the end, so ticking a box does not select its
    // element; an early return added in between would lose it.
    const UInt32 saved = gWorkshopElement;
    gWorkshopElement = UInt32(element);
    gCurElementSettingCache = GetCurrentElementSetting();
    const bool on = WorkshopValue(gShadowElementChecks[element]) != 0;
    CurrentStylePart& p = part_of(element);
    if (on) {
        // A partValue of 0 means the part is off, so a part already on keeps its settings and its
        // offset. One that was off gets 1 for a colour, or its image's setting if its fill kind is
        // 2. Only the fill brings the starting offset 10, 10 with it.
        if (p.partValue == 0) {
            p.partValue = p.fillInfo.fillKind() == 2 ? PartSettingForImage(p.imageID) : 1;
            if (element == 0)
                set_offset(10, 10);
        }
    } else {
        CloseWorkshopDrawers();
        // Switching off also drops the image and goes back to the colour kind. Ticking the box
        // again therefore gives partValue 1, not the earlier image.
        p.partValue = 0;
        p.imageID = 0;
        p.fillInfo.set_fillKind(1);
    }
    gCurElementSettingCache = GetCurrentElementSetting();
    gWorkshopElement = saved;
    return on;
}

// The shadow's settings that go with a fill type chosen on the shadow page.
void take_shadow_fill_type(SInt16 old, SInt16 type)
{
    CurrentStylePart& fill = s().parts[kPartShadowFill];
    // Whether the shadow was cast before the new type's settings took it away, so that a
    // cast shadow made a block or zoom one gets the lighting of an uncast shadow.
    const bool cast = s().castShadow;
    AdjustShadowFillSettings(old);
    // The adjustment may have replaced the stored type, so everything below works from the setting
    // and not from the argument.
    type = s().shadowFillType;
    // A block or zoom shadow is never cast.
    if (type > 4)
        s().castShadow = 0;
    // With all three parts off there is no earlier shadow to convert. EnsureShadowOn switches the
    // fill on with offset 10, 10, and returning here keeps the changes below from replacing that
    // offset.
    if (fill.partValue == 0 && s().parts[kPartShadowPinStripe].partValue == 0 && s().parts[kPartShadowOutline].partValue == 0) {
        EnsureShadowOn(false);
        return;
    }
    // An image fill goes only with type 1. A higher type turns the part back to a colour, and the
    // cache follows because it mirrors the part's setting.
    if (fill.fillInfo.fillKind() > 1 && type > 1) {
        fill.fillInfo.set_fillKind(1);
        fill.partValue = 1;
        gCurElementSettingCache = 1;
    }
    EnsureShadowOn(false);
    if (cast && !s().castShadow) {
        ResetLightingDefaults(false, true);
        return;
    }
    // The offset, fuzziness and lighting change only when the type crosses from one family to
    // another: up to 4 flat, 5 block, above 5 zoom. From 1 to 8 the offset becomes 120, -120,
    // density 30 and fuzziness 0; from 8 to 5 the offset becomes 24, -24; from 8 to 2 the offset
    // stays and fuzziness becomes 25. From 6 to 8 nothing here changes.
    if (old <= 5 && type > 5) {
        set_offset(120, -120);
        s().shadowDensity = 30;
        fill.fuzziness = 0;
    } else if (old <= 4 && type == 5) {
        set_offset(24, -24);
        fill.fuzziness = 0;
    } else if (old > 5 && type == 5) {
        set_offset(24, -24);
    } else if (old >= 5 && type <= 4) {
        fill.fuzziness = 25;
        ResetLightingDefaults(s().castShadow, true);
    }
}

// The source of an element's part: 1 colour, 4 the default image.
bool set_shadow_source(SInt32 element, SInt32 kind)
{
    CurrentStylePart& p = part_of(element);
    // A partValue above 257 counts as an image, the same test RefreshShadowPageControls uses for
    // the radios: 281 gives 4 and 1 gives 1. If the source is already the wanted one the answer is
    // false, and the caller then applies nothing.
    const SInt32 current = p.partValue > 257 ? 4 : 1;
    if (kind == current)
        return false;
    if (kind == 1) {
        p.fillInfo.set_fillKind(1);
        if (p.partValue > 2)
            p.partValue = 1;
        if (element == 0)
            s().shadowFillType = 1;
    } else {
        if (element == 0)
            s().shadowFillType = 1;
        // The part's value, fill kind, tile kind and image ID describe one image between them, so
        // they change together. The 281 lies above 257, so the part reads as an image from here
        // on.
        p.partValue = 281;
        p.fillInfo.set_fillKind(2);
        // The mask keeps the low three bits, so the tile kind stays within 0 to 7; a 9 would
        // become 1.
        p.fillInfo.set_tileKind(UInt16(GetImageListEntryKind(22, false) & 7));
        p.imageID = -23;
    }
    return true;
}

}

void BuildShadowPage(WindowRef window)
{
    // A Rect lists top, left, bottom, right. The page pane starts at 0, 0 of its container, so
    // just the height and width of the page's rectangle are used.
    const Rect page = gWorkshopPageRects[0];
    gShadowPagePane = MakeWorkshopPane(window, gWorkshopPageContainer,
        { 0, 0, SInt16(page.bottom - page.top), SInt16(page.right - page.left) });
    if (!gShadowPagePane)
        return;
    Rect content {};
    // MakeElementTabs fills in content, the area inside the tabs. All three panes get that same
    // area and lie on top of each other, so just one may show at a time.
    gShadowElementTabs = MakeElementTabs(window, gShadowPagePane, gShadowFillPaneRects[0], 1, select_element, &content);
    gShadowFillPane = MakeWorkshopPane(window, gShadowElementTabs, content);
    gShadowInlinePane = MakeWorkshopPane(window, gShadowElementTabs, content);
    gShadowOutlinePane = MakeWorkshopPane(window, gShadowElementTabs, content);

    const Rect tabs = gShadowFillPaneRects[0];
    const Rect onOff = { SInt16(tabs.top - 58), SInt16(tabs.left + 8), SInt16(tabs.top - 40), SInt16(tabs.left + 136) };
    gShadowOnOffCheck = MakeWorkshopCheck(window, gShadowPagePane, onOff, "Shadow On/Off", FOUR_CHAR_CODE("SHOO"), s().shadowOn);
    // The button starts as a copy of the check box's frame moved 134 right, which leaves a gap of
    // 6 after it. Its right edge is then set again, because it is 136 wide and the check box 128.
    Rect position = onOff;
    OffsetRect(&position, 134, 0);
    position.right = SInt16(position.left + 136);
    gShadowPositionButton = MakeWorkshopButton(window, gShadowPagePane, position, "Shadow Position...", FOUR_CHAR_CODE("SHPS"));
    // The kind strip: each kind's radio button beside its picture. The radio spans the
    // picture, so a click on the picture chooses the kind too.
    static const char* const kCommands[4] = { "SHDP", "SHCT", "SHBK", "SHZM" };
    const SInt32 kind = GetCurrentShadowKind();
    for (int k = 0; k < 4; ++k) {
        // The cells are 70 apart. For k = 2 the radio starts 148 from the tabs' left edge and its
        // picture spans 168 to 208, which leaves 10 before the next cell at 218.
        const SInt16 left = SInt16(tabs.left + 8 + 70 * k);
        const Rect picture = { SInt16(tabs.top - 36), SInt16(left + 20), SInt16(tabs.top - 8), SInt16(left + 60) };
        gShadowKindImageViews[k] = MakeWorkshopPane(window, gShadowPagePane, picture);
        InstallWorkshopDrawHandler(gShadowKindImageViews[k], draw_kind_image, reinterpret_cast<void*>(intptr_t(k)));
        const Rect cell = { picture.top, left, picture.bottom, picture.right };
        gShadowKindRadios[k] = MakeWorkshopRadio(window, gShadowPagePane, cell, "", WorkshopCommandID(kCommands[k]),
            kind == k + 1 ? 1 : 0);
    }
    // Entry 0 is left out, as it holds the frame of the tabs. This has to come before the panes
    // are built, and drawing reads the same arrays later, so the controls and the painted captions
    // stay in step.
    OffsetLayoutEntries(gShadowFillPaneRects, 1, 30, content.left, content.top);
    OffsetLayoutEntries(gShadowPinStripePaneRects, 1, 23, content.left, content.top);
    OffsetLayoutEntries(gShadowOutlinePaneRects, 1, 22, content.left, content.top);
    for (SInt32 e = 0; e < 3; ++e)
        build_element_pane(window, e);
    InstallWorkshopDrawHandler(gShadowFillPane, draw_element_pane, reinterpret_cast<void*>(intptr_t(0)));
    InstallWorkshopDrawHandler(gShadowInlinePane, draw_element_pane, reinterpret_cast<void*>(intptr_t(1)));
    InstallWorkshopDrawHandler(gShadowOutlinePane, draw_element_pane, reinterpret_cast<void*>(intptr_t(2)));
    // Only the fill's pane shows until an element is chosen.
    ShowWorkshopControl(gShadowInlinePane, false);
    ShowWorkshopControl(gShadowOutlinePane, false);
    ShowWorkshopControl(gShadowPagePane, false);
}

void ShowShadowElementPane()
{
    ControlRef panes[3] = { gShadowFillPane, gShadowInlinePane, gShadowOutlinePane };
    // A number above 2 has no pane here and falls back to the fill; gWorkshopElement itself keeps
    // its value.
    const UInt32 element = gWorkshopElement <= 2 ? gWorkshopElement : 0;
    // The other panes are hidden before the chosen one is shown, because all three occupy the same
    // area.
    for (UInt32 i = 0; i < 3; ++i)
        if (i != element)
            ShowWorkshopControl(panes[i], false);
    ShowWorkshopControl(panes[element], true);
    // The tab control counts from 1 and the elements from 0.
    SetWorkshopValue(gShadowElementTabs, SInt32(element + 1));
    RefreshShadowPageControls(true);
}

void RefreshShadowPageControls(Boolean syncFillCheck)
{
    // This stands before the test on purpose: the cache is brought up to date even while another
    // page is showing.
    gCurElementSettingCache = GetCurrentElementSetting();
    if (gWorkshopPage != 1 || !gShadowPagePane)
        return;
    redraw_tabs();
    const SInt16 type = s().shadowFillType;
    // Fill element.
    if (syncFillCheck)
        SetWorkshopValue(gShadowElementChecks[0], s().parts[kPartShadowFill].partValue != 0 ? 1 : 0);
    // Types 2 and 4 are the ones with a direction. For other types the direction controls are
    // hidden and the preview's blend direction is left as it was.
    const bool directed = type == 2 || type == 4;
    if (directed)
        gPreviewBlendDirection = s().shadowFillDirection;
    update_sub_kind_popups();
    for (ControlRef c : { gShadowDirectionDial, gShadowReverseCheck, gShadowDirectionArrows, gShadowDirectionText })
        ShowWorkshopControl(c, directed);
    const bool zoom = type > 5;
    SetWorkshopValue(gShadowScaleSlider, clamp_scale(s().shadowScale));
    SetWorkshopValue(gShadowDensitySlider, clamp_density(s().shadowDensity));
    ShowWorkshopControl(gShadowScaleSlider, zoom);
    ShowWorkshopControl(gShadowDensitySlider, zoom);
    // The captions of the zoom values and of the width come and go with their sliders.
    redraw_fill_pane();
    // The fill has a width only when it is drawn as a stroke, and a cast shadow hides the controls
    // even then. The slider's value is set in every case, so it is right when the slider appears.
    const bool fillWidth = s().shadowFillIsStroke && !s().castShadow;
    SetWorkshopValue(gShadowWidthSliders[0], s().parts[kPartShadowFill].thickness);
    ShowWidthReadout(gShadowWidthPanes[0]);
    ShowWorkshopControl(gShadowWidthSliders[0], fillWidth);
    ShowWorkshopControl(gShadowWidthTexts[0], fillWidth);
    ShowWorkshopControl(gShadowWidthPanes[0], fillWidth);
    // Inline and outline, whatever syncFillCheck says.
    SetWorkshopValue(gShadowElementChecks[1], s().parts[kPartShadowPinStripe].partValue != 0 ? 1 : 0);
    SetWorkshopValue(gShadowElementChecks[2], s().parts[kPartShadowOutline].partValue != 0 ? 1 : 0);
    SetWorkshopValue(gShadowWidthSliders[1], s().parts[kPartShadowPinStripe].thickness);
    ShowWidthReadout(gShadowWidthPanes[1]);
    SetWorkshopValue(gShadowWidthSliders[2], s().parts[kPartShadowOutline].thickness);
    ShowWidthReadout(gShadowWidthPanes[2]);
    SetShadowInlinePositionRadios(s().shadowInlineStrokeType);
    SetShadowOutlinePositionRadios(s().shadowOutlineIsStroke);
    for (SInt32 e = 0; e < 3; ++e) {
        const bool image = part_of(e).partValue > 257;
        SetWorkshopValue(gShadowImageRadios[e], image ? 1 : 0);
        SetWorkshopValue(gShadowColorRadios[e], image ? 0 : 1);
    }
}

void RefreshShadowPage()
{
    if (gWorkshopPage != 1 || !gShadowPagePane)
        return;
    RefreshShadowPageControls(true);
    if (s().shadowFillType == 2 || s().shadowFillType == 4) {
        // shadowInOut counts from 1, so 1 leaves the reverse box clear and 2 ticks it. Types 2 and
        // 4 alone show the box, hence the test above.
        SetWorkshopValue(gShadowReverseCheck, s().shadowInOut - 1);
        SetDirectionDialValue(gShadowDirectionDial, s().shadowFillDirection);
    }
    SyncShadowKindRadios();
    SetWorkshopValue(gShadowOnOffCheck, s().shadowOn);
    SetShadowFillStrokeRadios(s().shadowFillIsStroke);
}

// Makes sure there is a shadow to see and answers whether it had to be switched on. Calling it
// again on a shadow that is on and has a part leaves the settings alone, so the edit handlers can
// call it freely. forKind says that a shadow kind is being chosen, so an empty shadow starts as
// plain type 1; otherwise the fill type already stored is kept.
Boolean EnsureShadowOn(Boolean forKind)
{
    CurrentStylePart& fill = s().parts[kPartShadowFill];
    bool copyStroke = false;
    // With all parts off the fill is the one that comes on. A block shadow, type 5, gets no
    // fuzziness; other types keep theirs unless forKind is set.
    if (fill.partValue == 0 && s().parts[kPartShadowOutline].partValue == 0 && s().parts[kPartShadowPinStripe].partValue == 0) {
        fill.partValue = 1;
        set_offset(10, 10);
        gCurElementSettingCache = 1;
        if (forKind) {
            s().shadowFillType = 1;
            fill.fuzziness = 25;
        } else if (s().shadowFillType == 5) {
            fill.fuzziness = 0;
        }
        copyStroke = true;
    } else if (!s().shadowOn) {
        copyStroke = true;
    }
    // The object's stroke settings and fill thickness are copied only at the moment the shadow
    // comes on. Copying them on each call would overwrite what was since set for the shadow
    // itself.
    if (copyStroke) {
        s().shadowOutlineIsStroke = s().outlineIsStroke;
        s().shadowFillIsStroke = s().fillIsStroke;
        fill.thickness = s().parts[kPartMainFill].thickness;
        SetWorkshopValue(gShadowWidthSliders[0], fill.thickness);
        ShowWidthReadout(gShadowWidthPanes[0]);
    }
    s().shadowOn = 1;
    SetWorkshopValue(gShadowElementChecks[0], fill.partValue != 0 ? 1 : 0);
    SetWorkshopValue(gShadowOnOffCheck, s().shadowOn);
    return copyStroke;
}

Boolean SetShadowKind(SInt32 kind)
{
    // The old kind has to be read before EnsureShadowOn, which may reset the fill type and so
    // change the answer.
    const SInt32 old = GetCurrentShadowKind();
    const Boolean switchedOn = EnsureShadowOn(true);
    // The current kind chosen again only makes sure the shadow shows.
    if (kind == old || kind < 1 || kind > 4)
        return switchedOn;
    CurrentStylePart& fill = s().parts[kPartShadowFill];
    switch (kind) {
    case 1:
        // This looks at the old type and cast flag, so it must stay ahead of the lines that
        // overwrite them. A zoom shadow's 120, -120 becomes 12, -12, while a block shadow keeps
        // its 24, -24.
        if (s().castShadow || s().shadowFillType > 5)
            set_offset(12, -12);
        fill.fuzziness = 25;
        s().shadowFillType = 1;
        s().castShadow = 0;
        break;
    case 2:
        // A cast shadow has no offset from its object. It can keep fill types 1 to 4, but a block
        // or zoom type goes back to 1.
        set_offset(0, 0);
        if (s().shadowFillType > 4) {
            s().shadowFillType = 1;
            fill.fuzziness = 25;
        }
        s().castShadow = 1;
        break;
    case 3:
        s().shadowFillType = 5;
        s().threeDKind = 1;
        set_offset(24, -24);
        s().castShadow = 0;
        fill.fuzziness = 0;
        break;
    default:
        // Tested before the type becomes 8; afterwards the test could never pass, and a shadow
        // turned into a zoom one would keep its old offset.
        if (s().shadowFillType <= 5)
            set_offset(120, -120);
        s().shadowFillType = 8;
        s().shadowDensity = 30;
        s().threeDKind = 4;
        s().castShadow = 0;
        fill.fuzziness = 0;
        break;
    }
    RefreshShadowPageControls(true);
    // The refresh above stops early while another page is current, so the popup is set here in any
    // case.
    SetWorkshopValue(gShadowFillTypePopup, s().shadowFillType);
    return true;
}

void HandleShadowKindRadio(SInt32 kind)
{
    // The radios are set from the settings in both branches, so a click that changed nothing still
    // leaves them showing the true kind. Only a change reaches the active object.
    if (SetShadowKind(kind)) {
        SyncShadowKindRadios();
        ApplyTileSettingsToActiveObject(true);
    } else {
        SyncShadowKindRadios();
    }
}

void SyncShadowKindRadios()
{
    const SInt32 kind = GetCurrentShadowKind();
    // A kind outside 1 to 4 clears all four radios.
    for (int k = 0; k < 4; ++k)
        SetWorkshopValue(gShadowKindRadios[k], kind == k + 1 ? 1 : 0);
}

void HandleShadowOnOffCheck()
{
    s().shadowOn = UInt8(WorkshopValue(gShadowOnOffCheck) ? 1 : 0);
    if (s().shadowOn) {
        // shadowOn is already 1 here, so this call changes the settings only if all three parts
        // are off. It then gives the fill an offset of 10, 10, which the next step takes back for
        // a cast shadow.
        EnsureShadowOn(false);
        if (s().castShadow)
            set_offset(0, 0);
    }
    RedrawWorkshopPreview(true);
    redraw_tabs();
}

void HandleShadowFillCheck()
{
    const bool on = take_element_check(0);
    // Switching the fill on shows the shadow too. Switching it off hides the shadow only when the
    // inline and outline are off as well, so a shadow made of just an outline stays on.
    if (on)
        s().shadowOn = 1;
    else if (s().parts[kPartShadowPinStripe].partValue == 0 && s().parts[kPartShadowOutline].partValue == 0)
        s().shadowOn = 0;
    SetWorkshopValue(gShadowOnOffCheck, s().shadowOn);
    redraw_tabs();
}

void HandleShadowInlineCheck()
{
    // Unlike the fill's check box, the inline's and the outline's leave shadowOn as it is.
    take_element_check(1);
    redraw_tabs();
}

void HandleShadowOutlineCheck()
{
    // The outline's own setting decides, never a cache left by another element.
    take_element_check(2);
    redraw_tabs();
}

void HandleShadowSourceRadio(SInt32 element, Boolean image)
{
    if (element < 0 || element > 2)
        return;
    ControlRef radio = image ? gShadowImageRadios[element] : gShadowColorRadios[element];
    const bool on = WorkshopValue(radio) != 0;
    // The source follows from which radio was pressed and whether it is on. Image on or colour off
    // gives 4, and image off or colour on gives 1.
    const SInt32 kind = image == on ? 4 : 1;
    if (set_shadow_source(element, kind)) {
        // The pressed radio's element becomes the current one first, since ShowShadowElementPane
        // and SyncShadowPageAfterEdit both go by gWorkshopElement.
        gWorkshopElement = UInt32(element);
        ShowShadowElementPane();
        RefreshShadowPageControls(true);
        ApplyTileSettingsToActiveObject(true);
    }
    SyncShadowPageAfterEdit();
    redraw_tabs();
}

void HandleShadowDirectionDial()
{
    // Without a dial the arrows' value is taken. The preview and the style are given the same
    // angle, so the preview shows what is stored.
    const SInt32 angle = gShadowDirectionDial ? GetControl32BitValue(gShadowDirectionDial) : WorkshopValue(gShadowDirectionArrows);
    gPreviewBlendDirection = s().shadowFillDirection = SInt16(angle);
    RedrawWorkshopPreview(false);
}

void HandleShadowOffsetDial()
{
    // The offset dial turns the shadow's offset round its object; the fill direction
    // of the shadow stays as it is.
    if (!gShadowOffsetDial)
        return;
    const double angle = GetControl32BitValue(gShadowOffsetDial) * M_PI / 180.0;
    const double distance = std::hypot(double(s().shadowHorOffset), double(s().shadowVertOffset));
    s().shadowOffsetAngle = float(GetControl32BitValue(gShadowOffsetDial));
    // The distance stays and the angle changes. Vertical offsets grow downwards while the dial's
    // angle turns upwards, hence the minus: an offset of 10, 0 with the dial at 90 becomes 0, -10.
    // An offset of 0, 0 has no distance and stays put at any angle.
    set_offset(SInt16(std::lround(distance * std::cos(angle))), SInt16(std::lround(-distance * std::sin(angle))));
    RedrawWorkshopPreview(false);
}

void HandleShadowFillTypePopup() { TakeShadowFillType(SInt16(WorkshopValue(gShadowFillTypePopup))); }

void TakeShadowFillType(SInt16 type)
{
    // The old type is kept before it is overwritten, because take_shadow_fill_type chooses its
    // changes by comparing old and new.
    const SInt16 old = s().shadowFillType;
    s().shadowFillType = type;
    gWorkshopHasSelection = 1;
    NormalizeMainFillSetting();
    if (gWorkshopPage == 1)
        take_shadow_fill_type(old, type);
    // A shadow drawn as a stroke cannot be block or zoom, so a type above 4 falls back to 1. The
    // popup is corrected too, or it would go on showing the refused type.
    if (s().shadowFillIsStroke && s().shadowFillType > 4) {
        s().shadowFillType = 1;
        SetWorkshopValue(gShadowFillTypePopup, 1);
    }
    AdjustModeDependentSetting();
    SyncShadowKindRadios();
    RedrawWorkshopPreview(false);
}

void HandleShadowSubKindPopup()
{
    // The popup's item goes into shadowInOut as it is, and threeDKind gets the number that fits
    // the family: item 2 gives 2 for a block shadow and 5 for a zoom one. Any item other than 1 or
    // 2 counts as the third. Flat types read the in/out popup instead and leave threeDKind alone.
    const SInt16 type = s().shadowFillType;
    if (type == 5) {
        const SInt32 v = WorkshopValue(gShadowSubKindPopup);
        s().shadowInOut = SInt16(v);
        s().threeDKind = SInt16(v == 1 || v == 2 ? v : 3);
    } else if (type > 5) {
        const SInt32 v = WorkshopValue(gShadowSubKindPopup);
        s().shadowInOut = SInt16(v);
        s().threeDKind = SInt16(v == 1 ? 4 : v == 2 ? 5 : 6);
    } else {
        s().shadowInOut = SInt16(WorkshopValue(gShadowInOutPopup));
    }
    AdjustModeDependentSetting();
    if (gWorkshopPage == 1)
        RedrawWorkshopPreview(false);
}

void SetShadowFillStrokeRadios(SInt32 value) { lv::set_pane_fill_stroke_radios(gShadowPane, value); }

void SetShadowOutlinePositionRadios(SInt32 value) { lv::set_pane_outline_position_radios(gShadowPane, value); }

void SetShadowInlinePositionRadios(SInt32 value) { lv::set_pane_inline_position_radios(gShadowPane, value); }

Boolean IsShadowReverseChecked() { return WorkshopValue(gShadowReverseCheck) != 0; }

// Called after an edit on the page: changing a setting implies that the shadow and the edited
// element are wanted, so both are switched on. If all parts were off, EnsureShadowOn brings the
// fill on as well, even when the element being edited is the outline.
void SyncShadowPageAfterEdit()
{
    if (gWorkshopPage != 1)
        return;
    EnsureShadowOn(false);
    const UInt32 element = gWorkshopElement <= 2 ? gWorkshopElement : 0;
    ControlRef check = gShadowElementChecks[element];
    if (check && WorkshopValue(check) == 0) {
        // The box is ticked first because take_element_check takes the wanted state from the box,
        // not from an argument.
        SetWorkshopValue(check, 1);
        take_element_check(SInt32(element));
    }
    if (gShadowKindButtons[element])
        HIViewSetNeedsDisplay(gShadowKindButtons[element], true);
    redraw_tabs();
}

Boolean SetShadowDirectionDialValue(HIViewRef dial, SInt32 value)
{
    // False tells the caller that the dial is not this page's direction dial. For the right dial
    // the arrows and the number follow the value; the dial itself is not set here.
    if (!dial || dial != gShadowDirectionDial)
        return false;
    SetWorkshopValue(gShadowDirectionArrows, value);
    SetWorkshopNumberText(gShadowDirectionText, value);
    return true;
}

void ShadowDirectionArrowsAction(ControlRef control, ControlPartCode part)
{
    if (!control || part == 0)
        return;
    // The stepped value is stored and then shown in the dial and the number. A part of 0 means
    // that no part of the control was hit.
    const SInt32 v = StepDirectionArrows(control, part);
    s().shadowFillDirection = SInt16(v);
    ShowWorkshopDirection(gShadowDirectionDial, gShadowDirectionText, v);
}

void ShadowWidthSliderAction(ControlRef control, ControlPartCode part)
{
    // The shared slider code gets this page's sliders and width panes, and SyncShadowPageAfterEdit
    // as the step that switches the shadow and its element on.
    TakeElementWidthSlider(control, part, gShadowPane.widthSliders, gShadowPane.widthPanes, SyncShadowPageAfterEdit);
    if (part == kControlIndicatorPart)
        RefreshScreenDepthCache(true, 0);
}

void GetShadowWidthReadoutControls(HIViewRef pane, ControlRef* text, ControlRef* slider)
{
    lv::pane_width_readout_controls(gShadowPane, pane, text, slider);
}

void ShadowZoomSliderAction(ControlRef control, ControlPartCode part)
{
    // Only the thumb changes the scale or density; a call for any other part of the slider is
    // ignored.
    if (part != kControlIndicatorPart || !control)
        return;
    const SInt16 value = SInt16(GetControl32BitValue(control));
    if (control == gShadowScaleSlider) {
        SyncShadowPageAfterEdit();
        s().shadowScale = value;
    } else if (control == gShadowDensitySlider) {
        SyncShadowPageAfterEdit();
        s().shadowDensity = value;
    }
    redraw_fill_pane();
    RedrawWorkshopPreview(false);
    // The screen may have changed depth while the thumb was held: the popups built
    // next read the depth kept here.
    RefreshScreenDepthCache(true, 0);
}

void HandleShadowPositionButton()
{
    // An open fill-type drawer is closed first; the next press opens the shadow drawer.
    WindowRef fillTypes = GetFillTypePopupWindow();
    if (fillTypes && IsWindowVisible(fillTypes)) {
        CloseWorkshopDrawers();
        return;
    }
    (void)BuildCastShadowWindow(); // without its trackball the drawer still opens with its other controls
}

void lv::forget_shadow_page()
{
    // Only the kept references and the page's state are cleared; the controls themselves are not
    // disposed of here.
    gShadowPane = {};
    gWorkshopWindowState.shadowPage = {};
}
