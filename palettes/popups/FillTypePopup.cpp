/*
 * Runs the drawer where the user picks the fill of the workshop's current element from a swatch
 * grid, photos, shaders or images, and adjusts its tiling or shader. The constructor builds the
 * controls once; Show then brings them in line with the current element and opens the window. Grid
 * presses go through TrackSwatchGrid and HitSwatchGrid, which hold the choice in
 * gCurElementSettingCache. Tiling edits work on gTileEditingCopy, which has to be loaded from the
 * current part before a change and stored back after it, while shader values are read and written
 * directly in gCurrentStyleSettings. gWorkshopPage and gWorkshopElement decide what is edited, so
 * the drawer must be refreshed when they change.
 */
#include "palettes/popups/FillTypePopup.h"

#include "foundation/strings/MessageStrings.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "foundation/QDStateSavers.h"
#include "palettes/popups/FillChoices.h"
#include "palettes/popups/FillPreview.h"
#include "palettes/popups/FillTypeSegment.h"
#include "palettes/shapes/PaletteGeometry.h"
#include "palettes/PaletteRedraw.h"
#include "palettes/popups/PopupDrawers.h"
#include "palettes/popups/PopupWindows.h"
#include "palettes/workshop/StyleWorkshop.h"
#include "palettes/workshop/WorkshopControls.h"
#include "palettes/workshop/WorkshopLayouts.h"
#include "palettes/workshop/WorkshopListServices.h"
#include "palettes/workshop/WorkshopLiveApply.h"
#include "palettes/workshop/WorkshopMainPage.h"
#include "palettes/workshop/WorkshopPages.h"
#include "palettes/workshop/WorkshopPopupState.h"
#include "palettes/workshop/WorkshopShadowPage.h"
#include "platform/cf/CFString.h"
#include "platform/files/Resources.h"
#include "platform/quartz/CGContext.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Appearance.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/MenuEvents.h"
#include "platform/toolbox/Sound.h"
#include "render/LibraryPictures.h"
#include "render/cache/LockedWorlds.h"
#include "render/RectUtilities.h"
#include "shell/window/MenuTables.h"
#include "foundation/MenuCommandCalls.h"
#include "views/lists/ImageListView.h"
#include "views/lists/PhotoAlbumList.h"
#include "views/RotationDials.h"
#include "views/SegmentView.h"
#include "views/lists/ShaderListView.h"
#include "views/SliderPopups.h"

#include <algorithm>
#include <cmath>

// The window, its control references and the last framed grid cell. Many uses test a reference for
// null, since a control may not have been made or may have gone with the window.
FillTypeDrawerState gFillTypeDrawer;

lv::UpwardCall<OSStatus(WindowRef, const HIRect*, RGBColor, HIViewRef*)> lv::create_gl_preview_view;
lv::UpwardCall<void(Boolean)> lv::update_gl_preview_context;

namespace {

// Both blocks of the grid are equally wide: 8 texture cells of 36 and 24 pattern cells of 12 each
// make 288. Four texture rows of 36 give the area height of 144, below which the patterns start.
constexpr SInt16 kTextureCell = 36;
constexpr SInt16 kPatternCell = 12;
constexpr SInt16 kTextureAreaHeight = 144;
// Seconds to wait for the mouse before tracking looks again, about nine times a second.
constexpr double kTrackWait = 0.111;
constexpr SInt16 kTabMessages[4] = { 360, 418, 452, 417 };

SInt16 width(const Rect& r) { return SInt16(r.right - r.left); }
SInt16 height(const Rect& r) { return SInt16(r.bottom - r.top); }

bool popup_visible() { return gFillTypePopupWindow && IsWindowVisible(gFillTypePopupWindow); }

// The part the popup works on, -1 on the effects page.
int part() { return CurrentWorkshopPart(); }

// In window coordinates. The offscreen grid is created with the same rectangle, so one set of
// coordinates serves drawing, copying and hit testing.
Rect grid_rect() { return gFillTypeLayout[1]; }

Rect inset(Rect r, SInt16 d)
{
    InsetRect(&r, d, d);
    return r;
}

Point pinned(Point p, const Rect& r)
{
    // Right and bottom lie outside a QuickDraw rectangle, hence the last allowed point is one
    // less. The rectangle must not be empty, or the lower limit would exceed the upper.
    p.h = std::clamp<SInt16>(p.h, r.left, SInt16(r.right - 1));
    p.v = std::clamp<SInt16>(p.v, r.top, SInt16(r.bottom - 1));
    return p;
}

// ---- Shader settings of the current element -------------------------------------------

struct ShaderValues {
    SInt32 rotation, height, scale, hue;
};

// The element alone chooses the values: 1 pinstripe, 2 outline, anything else fill. The hue is
// kept in the main part's tile, apart from the other three, and the page is not looked at.
ShaderValues read_shader()
{
    const ShaderFillInfo& s = gCurrentStyleSettings.shaderFillInfo;
    const CurrentStylePart* parts = gCurrentStyleSettings.parts;
    switch (gWorkshopElement) {
    case 1:
        return { SInt32(s.inlineShaderRotation()), SInt32(s.inlineShaderHeight()), s.inlineShaderScale,
            SInt32(parts[kPartMainPinStripe].tile.shaderHueAngle()) };
    case 2:
        return { SInt32(s.outlineShaderRotation()), SInt32(s.outlineShaderHeight()), s.outlineShaderScale,
            SInt32(parts[kPartMainOutline].tile.shaderHueAngle()) };
    default:
        return { SInt32(s.fillShaderRotation()), SInt32(s.fillShaderHeight()), s.fillShaderScale,
            SInt32(parts[kPartMainFill].tile.shaderHueAngle()) };
    }
}

void write_shader(const ShaderValues& v)
{
    ShaderFillInfo& s = gCurrentStyleSettings.shaderFillInfo;
    CurrentStylePart* parts = gCurrentStyleSettings.parts;
    // Rotation, height and hue are cut to nine bits and scale to a byte, so too large a value
    // wraps instead of stopping: a height of 512 would become 0. Callers limit their values first.
    const unsigned rotation = unsigned(v.rotation) & 0x1FF, h = unsigned(v.height) & 0x1FF;
    const UInt8 scale = UInt8(v.scale);
    const unsigned hue = unsigned(v.hue) & 0x1FF;
    switch (gWorkshopElement) {
    case 1:
        s.set_inlineShaderRotation(rotation);
        s.set_inlineShaderHeight(h);
        s.inlineShaderScale = scale;
        parts[kPartMainPinStripe].tile.set_shaderHueAngle(hue);
        break;
    case 2:
        s.set_outlineShaderRotation(rotation);
        s.set_outlineShaderHeight(h);
        s.outlineShaderScale = scale;
        parts[kPartMainOutline].tile.set_shaderHueAngle(hue);
        break;
    default:
        s.set_fillShaderRotation(rotation);
        s.set_fillShaderHeight(h);
        s.fillShaderScale = scale;
        parts[kPartMainFill].tile.set_shaderHueAngle(hue);
        break;
    }
}

void load_tile_copy()
{
    // On the effects page there is no part, and the editing copy keeps what it held.
    const int p = part();
    if (p >= 0)
        LoadTileInfoForEditing(&gCurrentStyleSettings.parts[p].tile, true, true);
}

void store_tile_copy()
{
    // The copy goes back to the tile that gEditedTileInfoPtr names, not to whichever part is
    // current now. After a change of element, load before storing.
    if (gEditedTileInfoPtr)
        StoreTileInfoFromEditing(gEditedTileInfoPtr, true);
}

// ---- Drawing -------------------------------------------------------------------------

void copy_grid_to_window()
{
    if (!gSwatchGridGWorld || !gFillTypePopupWindow)
        return;
    const Rect g = grid_rect();
    CopyPortRect(&g, &g, GetWindowPort(gFillTypePopupWindow), CGrafPtr(gSwatchGridGWorld));
}

// Frames the cell of the value and remembers it. A value without a cell gets the remembered frame
// again, or none when nothing has been framed since the drawer was opened.
void frame_chosen_cell(SInt16 value)
{
    const Rect g = grid_rect();
    Rect r {};
    if (SwatchCellRect(value, { g.top, g.left }, &r))
        gFillTypeDrawer.lastFrame = r;
    else if (gFillTypeDrawer.lastFrame.right <= gFillTypeDrawer.lastFrame.left)
        return;
    Rect frame = gFillTypeDrawer.lastFrame;
    // Growing the rectangle by 4 and framing it with a pen of 4 puts the red line entirely around
    // the cell and leaves the swatch uncovered.
    InsetRect(&frame, -4, -4);
    PenSize(4, 4);
    ForeColor(redColor);
    FrameRect(&frame);
    PenNormal();
    ForeColor(blackColor);
}

void draw_grid_pane()
{
    if (!gFillTypeDrawer.panes[0] || !IsControlVisible(gFillTypeDrawer.panes[0]) || !gFillTypePopupWindow)
        return;
    StSaveGWorld saved;
    SetPort(GetWindowPort(gFillTypePopupWindow));
    // The copy comes first because it wipes the old red frame. At the grid's edge that frame
    // reaches one pixel outside (cells start 3 in, the frame goes 4 out), and the black outline
    // drawn next covers that pixel.
    copy_grid_to_window();
    ForeColor(blackColor);
    Rect g = grid_rect();
    InsetRect(&g, -1, -1);
    FrameRect(&g);
    // The low 16 bits of the cache are the setting.
    frame_chosen_cell(SInt16(gCurElementSettingCache & 0xFFFF));
}

void draw_separator(CGContextRef context, ControlRef pane)
{
    if (!context || !IsControlVisible(pane))
        return;
    HIRect hb {};
    HIViewGetBounds(pane, &hb);
    const CGRect b = CGRectMake(hb.origin.x, hb.origin.y, hb.size.width, hb.size.height);
    CGContextSetGrayStrokeColor(context, 0.65, 1);
    // The half unit centres the line on one row of pixels; at a whole number it would be smeared
    // over two.
    CGContextMoveToPoint(context, 4, 14.5f);
    CGContextAddLineToPoint(context, b.size.width - 4, 14.5f);
    CGContextStrokePath(context);
}

// The well shows a preview of the current fill: the workshop's own preview painter.
void draw_preview(CGContextRef context, ControlRef view)
{
    if (!context)
        return;
    HIRect hb {};
    HIViewGetBounds(view, &hb);
    const CGRect b = CGRectMake(hb.origin.x, hb.origin.y, hb.size.width, hb.size.height);
    CGContextSetGrayFillColor(context, 1, 1);
    CGContextFillRect(context, b);
    // The order is top, left, bottom, right, so the height comes before the width.
    Rect r = { 2, 2, SInt16(b.size.height - 2), SInt16(b.size.width - 2) };
    // Without a kind button for the current element the well stays white inside its frame.
    if (HIViewRef button = GetCurrentFillKindButton())
        DrawFillPreview(button, &r, context);
    CGContextSetGrayStrokeColor(context, 0.5, 1);
    CGContextStrokeRect(context, CGRectInset(b, 0.5, 0.5));
}

// ---- Events of the tabs, panes and well ----------------------------------------------

OSStatus PaneHandler(EventHandlerCallRef, EventRef event, void* userData)
{
    // One handler serves the tabs, the four panes, the preview and both option panes; the user
    // data tells which control it was installed on.
    auto* control = static_cast<ControlRef>(userData);
    const UInt32 kind = GetEventKind(event);
    if (kind == kEventControlDraw) {
        CGContextRef context = WorkshopDrawContext(event);
        if (control == gFillTypeDrawer.tabs) {
            DrawPopupTabs(context, gFillTypeLayout[0], 4, gFillTypeTab);
            // The last argument is a mask of tabs. Off the main page bit 2 is set, the same tab
            // that the click code below refuses there.
            DrawPopupTabTitles(gFillTypeLayout[0], kTabMessages, 4, gFillTypeTab, gWorkshopPage == 0 ? 0 : 1u << 2);
        }
        else if (control == gFillTypeDrawer.panes[0])
            draw_grid_pane();
        else if (control == gFillTypeDrawer.panes[1] || control == gFillTypeDrawer.panes[2])
            draw_separator(context, control);
        else if (control == gFillTypeDrawer.preview)
            draw_preview(context, control);
        else
            return eventNotHandledErr;
        return noErr;
    }
    if (kind != kEventControlClick)
        return eventNotHandledErr;
    // While the drawer is opening or closing, clicks are swallowed rather than passed on.
    if (gFillDrawerInTransition)
        return noErr;
    if (control == gFillTypeDrawer.tabs) {
        const SInt32 tab = PopupTabAt(gFillTypeLayout[0], 4, WorkshopClickPoint(control, event));
        // Clicks beside the tabs, on the open tab, or on the shader tab away from the main page
        // are used up without effect.
        if (tab < 0 || tab == gFillTypeTab || (tab == 2 && gWorkshopPage != 0))
            return noErr;
        // The slider popups are closed first because the buttons they were opened from may be
        // hidden by the change of tab.
        HideSecondarySliderPopupWindow();
        HidePrimarySliderPopupWindow();
        gFillTypeTab = tab;
        ShowFillTypeTabPane();
        return noErr;
    }
    if (control == gFillTypeDrawer.panes[0]) {
        // Stays 1 when the event carries no click count. A count above 1 asks the tracking to
        // close the drawer.
        UInt32 clicks = 1;
        GetEventParameter(event, kEventParamClickCount, typeUInt32, nullptr, sizeof clicks, nullptr, &clicks);
        // Read before tracking, which already stores the new setting while the mouse moves.
        // Afterwards the old value could no longer be had, and ApplyFillTypeChoice needs both.
        const SInt16 previous = GetCurrentElementSetting();
        const SInt16 value = TrackSwatchGrid(PopupClickPointInWindow(control, event), previous, clicks > 1);
        if (value != previous)
            ApplyFillTypeChoice(previous, value);
        SendControlRedrawEvent(true);
        return noErr;
    }
    if (control == gTilingPane || control == gShaderOptionsPane || control == gFillTypeDrawer.panes[3]) {
        // A press on the bare pane beeps, yet is reported as not handled so that the event can
        // travel on.
        SysBeep(0);
        return eventNotHandledErr;
    }
    return eventNotHandledErr;
}

void install(ControlRef control) { InstallPopupControlHandler(control, PaneHandler); }

// ---- Tiling and shader panes --------------------------------------------------------

// Item n of a pane's layout, in the well's coordinates.
Rect item(const Rect* layout, int n) { return layout[n]; }

// Space for a label beside a check box: it starts 2 after the box and ends w after it, so a w of
// 78 leaves 76 for the text.
Rect right_of(const Rect& r, SInt16 w) { return { SInt16(r.top + 1), SInt16(r.right + 2), SInt16(r.bottom + 1), SInt16(r.right + w) }; }
// An 11 high strip just above a button, 8 wider than it on either side.
Rect over(const Rect& r) { return { SInt16(r.top - 12), SInt16(r.left - 8), SInt16(r.top - 1), SInt16(r.right + 8) }; }

// Arrows move by 1 and the page areas by 10. A drag of the thumb changes nothing in the switch, as
// the bar's value has already moved. The editing copy is not loaded here, so it must already hold
// the current part's tile.
void bias_action(ControlRef bar, ControlPartCode part)
{
    SInt32 v = GetControl32BitValue(bar);
    switch (part) {
    case kControlUpButtonPart:
        --v;
        break;
    case kControlDownButtonPart:
        ++v;
        break;
    case kControlPageUpPart:
        v -= 10;
        break;
    case kControlPageDownPart:
        v += 10;
        break;
    default:
        break;
    }
    v = std::clamp<SInt32>(v, 0, 100);
    SetControl32BitValue(bar, v);
    // The vertical bar runs the other way: a bar value of 25 is stored as 0.25 for the horizontal
    // bias but as 0.75 for the vertical one. SyncTileControls turns it back.
    if (bar == gFillTypeDrawer.horBias)
        gTileEditingCopy.horBias = std::clamp(float(v) / 100.0f, 0.0f, 1.0f);
    else
        gTileEditingCopy.vertBias = std::clamp(1.0f - float(v) / 100.0f, 0.0f, 1.0f);
    store_tile_copy();
    InvalidateFillTypePreviews();
    RedrawWorkshopPreview(false);
}

// The three tile buttons open the slider popups on the tile editing copy.
SInt32 read_tile(HIViewRef button)
{
    if (button == gFillTypeDrawer.across)
        return SInt32(gTileEditingCopy.numHorTiles);
    if (button == gFillTypeDrawer.down)
        return SInt32(gTileEditingCopy.numVertTiles);
    return SInt32(gTileEditingCopy.tileScale);
}

void store_tile(HIViewRef button, SInt16 v, SliderPopupStore, SliderPopupButtonData*)
{
    // Loading first means that the store below changes just the number being edited and keeps the
    // rest of the part's tile as it is.
    load_tile_copy();
    // The field says that the two counts are independent, so 0 means linked. Then either button
    // sets both: 5 across also makes 5 down.
    const bool linked = gTileEditingCopy.independentNumTilesSliders == 0;
    if (button == gFillTypeDrawer.across || (linked && button == gFillTypeDrawer.down)) {
        gTileEditingCopy.numHorTiles = v;
        if (linked)
            gTileEditingCopy.numVertTiles = v;
    } else if (button == gFillTypeDrawer.down) {
        gTileEditingCopy.numVertTiles = v;
    } else {
        gTileEditingCopy.tileScale = v;
    }
    store_tile_copy();
    InvalidateFillTypePreviews();
    RedrawWorkshopPreview(false);
}

HIViewRef tile_button(WindowRef window, const Rect& frame, const char* command, SInt32 minimum, SInt32 maximum)
{
    HIViewRef button = CreateSliderPopupButton(&frame, WorkshopCommandID(command), gTilingPane, true);
    if (!button)
        return nullptr;
    // The binding gives the slider popup its range and the two functions above, which tell the
    // buttons apart by their references.
    SliderPopupBinding binding;
    binding.minimum = minimum;
    binding.maximum = maximum;
    binding.read = read_tile;
    binding.store = store_tile;
    SetSliderPopupBinding(button, binding);
    (void)window;
    return button;
}

void build_tiling_pane(WindowRef window)
{
    const Rect* L = gTilingPaneLayout;
    // The pane is made first because the controls below are placed inside it, and the layout
    // rectangles are used as positions within it.
    gTilingPane = MakeWorkshopPane(window, gFillTypeDrawer.well, L[0]);
    install(gTilingPane);
    ControlRef pane = gTilingPane;
    MakeWorkshopText(window, pane, right_of(item(L, 8), 78), "Distort Image");
    MakeWorkshopText(window, pane, right_of(item(L, 12), 48), "Recurse");
    MakeWorkshopText(window, pane, right_of(item(L, 13), 48), "Mirror");
    MakeWorkshopText(window, pane, right_of(item(L, 14), 48), "Link");
    MakeWorkshopText(window, pane, over(item(L, 9)), "X Tiles");
    MakeWorkshopText(window, pane, over(item(L, 10)), "Y Tiles");
    MakeWorkshopText(window, pane, over(item(L, 11)), "Scale");
    gFillTypeDrawer.across = tile_button(window, item(L, 9), "FTHT", 1, 20);
    gFillTypeDrawer.down = tile_button(window, item(L, 10), "FTVT", 1, 20);
    gFillTypeDrawer.scale = tile_button(window, item(L, 11), "FTSS", 10, 400);
    ControlRef reset = nullptr;
    Rect r = item(L, 6);
    if (CreatePushButtonControl(window, &r, CFSTR("Reset"), &reset) == noErr) {
        SetControlCommandID(reset, WorkshopCommandID("FTRS"));
        HIViewAddSubview(pane, reset);
    }
    // Static, so the callback is made once and lasts as long as the scroll bars that call it.
    static ControlActionUPP biasAction = NewControlActionUPP(bias_action);
    for (ControlRef* bar : { &gFillTypeDrawer.horBias, &gFillTypeDrawer.vertBias }) {
        // Layout item 3 belongs to the horizontal bar and item 2 to the vertical one.
        Rect b = item(L, bar == &gFillTypeDrawer.horBias ? 3 : 2);
        if (CreateScrollBarControl(window, &b, 0, 0, 100, 0, true, biasAction, bar) == noErr)
            HIViewAddSubview(pane, *bar);
    }
    // The starting values are placeholders until SyncTileControls shows the part's own. The link
    // box starts ticked because it shows the opposite of the stored independent flag.
    gFillTypeDrawer.distort = MakeWorkshopCheck(window, pane, item(L, 8), "", WorkshopCommandID("FTDS"), 0);
    gFillTypeDrawer.recurse = MakeWorkshopCheck(window, pane, item(L, 12), "", WorkshopCommandID("FTRE"), 0);
    gFillTypeDrawer.mirror = MakeWorkshopCheck(window, pane, item(L, 13), "", WorkshopCommandID("FTMT"), 0);
    gFillTypeDrawer.link = MakeWorkshopCheck(window, pane, item(L, 14), "", WorkshopCommandID("FTDT"), 1);
    // The preview of the tiled fill.
    gFillTypeDrawer.preview = MakeWorkshopPane(window, pane, item(L, 1));
    install(gFillTypeDrawer.preview);
    const Rect rot = item(L, 7);
    HIRect frame = HIRectMake(rot.left, rot.top, width(rot), height(rot));
    if (CreateTileRotationView(&gFillTypeDrawer.tileRotation, &frame, window) == noErr && gFillTypeDrawer.tileRotation) {
        // The view is taken out of the parent it was created in and put into the pane. Its frame
        // is set again since it now counts from the pane's corner.
        HIViewRemoveFromSuperview(gFillTypeDrawer.tileRotation);
        HIViewAddSubview(pane, gFillTypeDrawer.tileRotation);
        HIViewSetFrame(gFillTypeDrawer.tileRotation, &frame);
        SetControlCommandID(gFillTypeDrawer.tileRotation, WorkshopCommandID("TILR"));
        HIViewSetVisible(gFillTypeDrawer.tileRotation, true);
    }
    const Rect seg = item(L, 5);
    frame = HIRectMake(seg.left, seg.top, width(seg), height(seg));
    if (CreateSegmentView(&gFillTypeSegmentView, &frame, window) == noErr && gFillTypeSegmentView) {
        HIViewRemoveFromSuperview(gFillTypeSegmentView);
        HIViewAddSubview(pane, gFillTypeSegmentView);
        HIViewSetFrame(gFillTypeSegmentView, &frame);
        const ControlID id = { FOUR_CHAR_CODE("segm"), 0 };
        SetControlID(gFillTypeSegmentView, &id);
        SetControlCommandID(gFillTypeSegmentView, WorkshopCommandID("TITK"));
        SetTilingSegmentImages(gFillTypeSegmentView);
        // Four segments for tiling methods 0 to 3; TilingMethodSegmentHit subtracts the 1.
        SetControl32BitMaximum(gFillTypeSegmentView, 4);
        HIViewSetVisible(gFillTypeSegmentView, true);
    }
}

// One action for the three sliders. The values are read together, one is replaced, and the set is
// written back, so the rotation and the other sliders' values survive.
void shader_action(ControlRef slider, ControlPartCode)
{
    ShaderValues v = read_shader();
    const SInt32 value = GetControl32BitValue(slider);
    // The value is first cut to the width of its field and then limited: height 1-300, scale
    // 1-200, hue 0-200.
    if (slider == gFillTypeDrawer.shaderHeight)
        v.height = std::clamp<SInt32>(value & 0x1FF, 1, 300);
    else if (slider == gFillTypeDrawer.shaderScale)
        v.scale = std::clamp<SInt32>(value & 0xFF, 1, 200);
    else
        v.hue = std::min<SInt32>(value & 0x1FF, 200);
    write_shader(v);
    SetWorkshopNumberText(gFillTypeDrawer.shaderTexts[0], v.height);
    SetWorkshopNumberText(gFillTypeDrawer.shaderTexts[1], v.scale);
    SetWorkshopNumberText(gFillTypeDrawer.shaderTexts[2], v.hue);
    // False leaves the workshop's preview out of this call, because the next line redraws it.
    RefreshShaderPreviews(false);
    RedrawWorkshopPreview(false);
}

void build_shader_pane(WindowRef window)
{
    const Rect* L = gShaderPaneLayout;
    gShaderOptionsPane = MakeWorkshopPane(window, gFillTypeDrawer.well, L[0]);
    install(gShaderOptionsPane);
    ControlRef pane = gShaderOptionsPane;
    ControlRef reset = nullptr;
    Rect r = L[2];
    if (CreatePushButtonControl(window, &r, CFSTR("Reset"), &reset) == noErr) {
        SetControlCommandID(reset, WorkshopCommandID("FSRS"));
        HIViewAddSubview(pane, reset);
    }
    const Rect sphere = L[1];
    HIRect frame = HIRectMake(sphere.left, sphere.top, width(sphere), height(sphere));
    if (CreateSphereMapRotationView(&gFillTypeDrawer.sphere, &frame, window) == noErr && gFillTypeDrawer.sphere) {
        HIViewRemoveFromSuperview(gFillTypeDrawer.sphere);
        HIViewAddSubview(pane, gFillTypeDrawer.sphere);
        HIViewSetFrame(gFillTypeDrawer.sphere, &frame);
        SetControlCommandID(gFillTypeDrawer.sphere, WorkshopCommandID("SPHR"));
        HIViewSetVisible(gFillTypeDrawer.sphere, true);
    }
    static ControlActionUPP action = NewControlActionUPP(shader_action);
    struct Row {
        ControlRef* slider;
        SInt32 value, minimum, maximum;
        const char* label;
    };
    // The order fixes the index of the number texts: 0 height, 1 scale, 2 hue. shader_action and
    // SyncShaderControls count on it.
    const Row rows[3] = { { &gFillTypeDrawer.shaderHeight, 90, 1, 300, "Height" }, { &gFillTypeDrawer.shaderScale, 130, 1, 200, "Scale" },
        { &gFillTypeDrawer.shaderHue, 0, 0, 200, "Hue" } };
    // Each row takes three layout items from 4 on: slider, number, label. The hue row uses 10, 11
    // and 12, the last of the 13 that are loaded.
    for (int i = 0; i < 3; ++i) {
        *rows[i].slider = MakeWorkshopSlider(window, pane, L[4 + 3 * i], rows[i].value, rows[i].minimum, rows[i].maximum, action);
        // A row without its slider gets no number or label either.
        if (!*rows[i].slider)
            continue;
        gFillTypeDrawer.shaderTexts[i] = MakeWorkshopText(window, pane, L[5 + 3 * i], "");
        MakeWorkshopText(window, pane, L[6 + 3 * i], rows[i].label);
    }
}

// Below the well: the GL preview of the picture through the distort-image mapping, and
// the buttons that choose the mapping.
void build_distort_preview(WindowRef window)
{
    const Rect well = gFillTypeLayout[2];
    const SInt16 top = SInt16(well.bottom + 10);
    const HIRect frame = HIRectMake(20, top, 128, 128);
    // If the view cannot be made the reference stays null, and the rest of the drawer works
    // without the GL preview.
    if (lv::create_gl_preview_view(window, &frame, RGBColor { 65535, 0, 0 }, &gFillTypeDrawer.glPreview) == noErr
        && gFillTypeDrawer.glPreview) {
        SetControlCommandID(gFillTypeDrawer.glPreview, FOUR_CHAR_CODE("oglv"));
        HIViewSetVisible(gFillTypeDrawer.glPreview, true);
    }
    gFillTypeDrawer.mappingLabel = MakeWorkshopText(window, nullptr, { SInt16(top + 8), 160, SInt16(top + 24), 292 },
        "Distort Mapping");
    // Radio buttons rather than a popup menu: a menu would take the focus from the drawer,
    // which then closes.
    static const char* const kMappings[4] = { "Stretch", "Follow Edges", "Circle", "Radial" };
    static const char* const kCommands[4] = { "FTM0", "FTM1", "FTM2", "FTM3" };
    // Rows are 22 apart and 18 high; the third runs from top + 74 to top + 92. The button matching
    // the copy's mapping mode starts chosen.
    for (int i = 0; i < 4; ++i)
        gFillTypeDrawer.mappings[i] = MakeWorkshopRadio(window, nullptr,
            { SInt16(top + 30 + 22 * i), 160, SInt16(top + 48 + 22 * i), 292 }, kMappings[i],
            WorkshopCommandID(kCommands[i]), SInt32(gTileEditingCopy.distortMappingMode) == i ? 1 : 0);
}

void hilite_button(HIViewRef button, bool on)
{
    // Part 10 is the Control Manager's button part, which makes the button look pressed; 0 returns
    // it to normal.
    if (button)
        HiliteControl(button, on ? 10 : 0);
}

}

// ---- The window ----------------------------------------------------------------------

FillTypePopupWindow::FillTypePopupWindow()
    : TWindow(kFloatingWindowClass, kWindowCompositingAttribute | kWindowStandardHandlerAttribute,
          [] {
              static const Rect initial = { 320, 320, 738, 630 };
              return &initial;
          }())
{
    WindowRef window = GetWindowRef();
    // Without a window nothing is built and the global references stay as they were.
    if (!window)
        return;
    gFillTypePopupWindow = window;
    gFillTypePopup = this;
    EnsurePopupWindowGroup();
    SetWindowGroup(window, gPopupWindowGroup);
    SetWindowActivationScope(window, kWindowActivationScopeIndependent);
    // Needed for HandleEvent to see the menu event in which the fill options menu gets its check
    // marks.
    static const EventTypeSpec kMenuEnabling[] = { { kEventClassMenu, kEventMenuEnableItems } };
    RegisterForEvents(1, kMenuEnabling);
    // The layouts must be loaded before anything is built, since the builders and grid_rect take
    // their positions from these tables.
    LoadWorkshopLayout(620, gFillTypeLayout, 4, kLayoutAsStored);
    LoadWorkshopLayout(621, gTilingPaneLayout, 15, kLayoutRuleC);
    LoadWorkshopLayout(622, gShaderPaneLayout, 13, kLayoutRuleC);
    const Rect content = gFillTypeLayout[3];
    // An empty content rectangle keeps the size given at creation.
    if (width(content) > 0 && height(content) > 0)
        SizeWindow(window, width(content), height(content), false);
    SetTitle(CFSTR("Fill Type"));
    gFillTypePopupGridRect = grid_rect();

    // The well comes before the two option panes, which are placed inside it and take turns there.
    gFillTypeDrawer.well = MakeWorkshopPane(window, nullptr, gFillTypeLayout[2]);
    build_tiling_pane(window);
    build_shader_pane(window);
    build_distort_preview(window);

    gFillTypeDrawer.tabs = MakeWorkshopPane(window, nullptr, gFillTypeLayout[0]);
    install(gFillTypeDrawer.tabs);
    Rect tabContent = gFillTypeLayout[0];
    // The panes begin 22 below the top of the tab control, under the row of tabs.
    tabContent.top = SInt16(tabContent.top + 22);
    for (int i = 0; i < 4; ++i) {
        gFillTypeDrawer.panes[i] = MakeWorkshopPane(window, nullptr, tabContent);
        install(gFillTypeDrawer.panes[i]);
    }
    // The grid is drawn in window coordinates; the lists fill their panes. A press in the
    // album list follows the mouse like the grid does.
    SetIPhotoListClient({ TrackAlbumListDrag });
    CreateIPhotoListView(window, gFillTypeDrawer.panes[1]);
    CreateShaderListView(window, gFillTypeDrawer.panes[2]);
    CreateFillImageListPane(window, gFillTypeDrawer.panes[3]);

    // The grid is painted once into its own world and copied from there at each redraw. If the
    // world cannot be had, the null makes copy_grid_to_window do nothing; clicks still work, as
    // hit testing needs only the layout.
    if (!NewLockedGWorld(&gSwatchGridGWorld, grid_rect()))
        gSwatchGridGWorld = nullptr;
    else
        RenderSwatchGrid(&gFillTypeLayout[1], true, gSwatchGridGWorld);
    // Shows the pane of the open tab and hides the other three, which have all just been created.
    ShowFillTypeTabPane();
}

// The controls go away with the window, so the shared references to them are cleared here. Code
// that runs later tests these for null; popup_visible, for example, then answers false and an
// unforced refresh does nothing.
FillTypePopupWindow::~FillTypePopupWindow()
{
    if (gSwatchGridGWorld)
        DisposeGWorld(gSwatchGridGWorld);
    gSwatchGridGWorld = nullptr;
    gFillTypePopupWindow = nullptr;
    gFillTypePopup = nullptr;
    gFillTypeDrawer.tabs = gFillTypeDrawer.well = gFillTypeDrawer.preview = nullptr;
    for (ControlRef& p : gFillTypeDrawer.panes)
        p = nullptr;
    gTilingPane = gShaderOptionsPane = nullptr;
    gFillTypeDrawer.horBias = gFillTypeDrawer.vertBias = gFillTypeDrawer.distort = gFillTypeDrawer.recurse = gFillTypeDrawer.mirror = gFillTypeDrawer.link = nullptr;
    gFillTypeDrawer.across = gFillTypeDrawer.down = gFillTypeDrawer.scale = gFillTypeDrawer.tileRotation = gFillTypeDrawer.sphere = nullptr;
    gFillTypeDrawer.shaderHeight = gFillTypeDrawer.shaderScale = gFillTypeDrawer.shaderHue = nullptr;
    for (ControlRef& t : gFillTypeDrawer.shaderTexts)
        t = nullptr;
    gFillTypeSegmentView = nullptr;
    gFillTypeDrawer.glPreview = nullptr;
    gFillTypeDrawer.mappingLabel = nullptr;
    for (ControlRef& c : gFillTypeDrawer.mappings)
        c = nullptr;
}

void FillTypePopupWindow::Show()
{
    // Drawers are closed before the opener is highlighted, because hiding this window removes that
    // highlight.
    CloseWorkshopDrawers();
    HiliteFillTypeOpener(true);
    SyncShaderControls();
    const int p = part();
    if (p >= 0)
        gRememberedFillSetting = gCurrentStyleSettings.parts[p].partValue;
    // The cache must be filled before the refresh, which picks the tab from it.
    gCurElementSettingCache = GetCurrentElementSetting();
    // Forced, because the window is not visible yet and the refresh would otherwise return at
    // once.
    RefreshFillTypePopup(true);
    // Forgets the cell framed for the previous element. A setting without a cell in the grid would
    // otherwise show that old frame.
    gFillTypeDrawer.lastFrame = {};
    OpenPopupDrawer(GetWindowRef(), 14, { 120, 420 });
}

void FillTypePopupWindow::Hide()
{
    // Closing the drawer changes nothing in the document.
    HideWindow(GetWindowRef());
    HiliteFillTypeOpener(false);
}

Boolean FillTypePopupWindow::UpdateCommandStatus(const HICommand& command)
{
    return EnablePopupGrowCommand(command);
}

Boolean FillTypePopupWindow::HandleCommand(const HICommand& command)
{
    StSaveGWorld saved;
    SetPort(GetWindowPort(GetWindowRef()));
    // Loaded once for the whole switch, so each command below edits the tile of the part that is
    // current now.
    load_tile_copy();
    const UInt32 id = command.commandID;
    // The field follows the check box. Inverted is for the link box, whose tick means that the
    // independent flag is 0.
    auto tile_switch = [&](UInt8& field, ControlRef box, bool inverted) {
        const bool on = WorkshopValue(box) != 0;
        field = UInt8(inverted ? !on : on);
        store_tile_copy();
        RedrawWorkshopPreview(false);
        InvalidateFillTypePreviews();
        SendControlRedrawEvent(true);
    };
    switch (id) {
    case FOUR_CHAR_CODE("FTDS"):
        tile_switch(gTileEditingCopy.distortTiles, gFillTypeDrawer.distort, false);
        return true;
    case FOUR_CHAR_CODE("FTM0"):
    case FOUR_CHAR_CODE("FTM1"):
    case FOUR_CHAR_CODE("FTM2"):
    case FOUR_CHAR_CODE("FTM3"):
        // The four codes differ only in their last character, so the difference is the mode
        // itself: FTM2 less FTM0 is 2.
        gTileEditingCopy.distortMappingMode = UInt32(id - FOUR_CHAR_CODE("FTM0"));
        // The radio buttons are separate controls, so the other three are switched off by hand.
        for (int i = 0; i < 4; ++i)
            SetWorkshopValue(gFillTypeDrawer.mappings[i], UInt32(i) == gTileEditingCopy.distortMappingMode ? 1 : 0);
        InvalidateFillTypePreviews();
        return true;
    case FOUR_CHAR_CODE("FTMT"):
        tile_switch(gTileEditingCopy.mirrorTiles, gFillTypeDrawer.mirror, false);
        return true;
    case FOUR_CHAR_CODE("FTRE"):
        tile_switch(gTileEditingCopy.recurseTiles, gFillTypeDrawer.recurse, false);
        return true;
    case FOUR_CHAR_CODE("FTDT"):
        tile_switch(gTileEditingCopy.independentNumTilesSliders, gFillTypeDrawer.link, true);
        return true;
    case FOUR_CHAR_CODE("FTRS"):
        // The order counts: the reset changes just the editing copy, the sync shows it in the
        // controls and stores it in the part, and after that the previews can be redrawn.
        ResetTileControls();
        SyncTileControls();
        RefreshTilePreviews(true);
        SendControlRedrawEvent(true);
        return true;
    case FOUR_CHAR_CODE("dTiL"):
        // Flips the flag itself, where FTDS takes the state from the check box.
        gTileEditingCopy.distortTiles = UInt8(!gTileEditingCopy.distortTiles);
        store_tile_copy();
        RedrawWorkshopPreview(false);
        return true;
    case FOUR_CHAR_CODE("FSRS"):
        // The reset writes the default values to the settings; the sync then also brings the
        // number texts up to date, which the reset leaves alone.
        ResetShaderControls();
        SyncShaderControls();
        RefreshTilePreviews(true);
        SendControlRedrawEvent(true);
        return true;
    case FOUR_CHAR_CODE("BEEP"):
    case FOUR_CHAR_CODE("aSpT"):
    case FOUR_CHAR_CODE("sTfT"):
    case FOUR_CHAR_CODE("eXpT"):
    case FOUR_CHAR_CODE("tTfT"):
    case FOUR_CHAR_CODE("uNsT"):
        // These commands do nothing but beep, and count as handled.
        SysBeep(1);
        return true;
    case FOUR_CHAR_CODE("TIRK"):
    case FOUR_CHAR_CODE("TITK"):
        // The segment view applies its own choice.
        return true;
    case FOUR_CHAR_CODE("OBFC"):
    case FOUR_CHAR_CODE("OBBC"):
    case FOUR_CHAR_CODE("SWFP"):
        // Claimed without any action.
        return true;
    default:
        return false;
    }
}

OSStatus FillTypePopupWindow::HandleEvent(EventHandlerCallRef callRef, TCarbonEvent& event)
{
    if (event.GetClass() == kEventClassMenu && event.GetKind() == kEventMenuEnableItems)
        return lv::enable_own_fill_options_menu(event, gPopupMenus[kFillOptionsMenuSlot], UpdateFillOptionsMenuMarks);
    if (event.GetClass() == kEventClassWindow) {
        switch (event.GetKind()) {
        case kEventWindowClose:
            // Closing hides the window and reports the event as handled, so the standard handler
            // does not dispose of it and the drawer can be shown again.
            Hide();
            return noErr;
        case kEventWindowHidden:
            // The window can also be hidden without going through Hide, for instance by
            // HidePopupWindowsExcept, and the opener must lose its highlight then too.
            HiliteFillTypeOpener(false);
            break;
        default:
            break;
        }
    }
    return TWindow::HandleEvent(callRef, event);
}

WindowRef GetFillTypePopupWindow()
{
    return MakePopupOnce(gFillTypeDrawer.window);
}

void HiliteFillTypeOpener(Boolean on)
{
    // Only pages 0 and 1 have such openers, with three elements each. The test also keeps the
    // index within the button tables.
    if (gWorkshopPage > 1 || gWorkshopElement > 2)
        return;
    hilite_button(gWorkshopPage == 0 ? gElementKindButtons[gWorkshopElement] : gShadowKindButtons[gWorkshopElement], on);
}

// Picks the tab that holds the current setting. The shadow page goes to the grid, and a page
// beyond it keeps the open tab. On the main page a switched-on shader wins over the setting;
// otherwise the limits are tested from the top down: 2005 gives tab 1, 1200 tab 2, 298 tab 3 and
// 120 tab 0.
SInt32 FillTypeTabForCurrentElement()
{
    if (gWorkshopPage == 1)
        return 0;
    if (gWorkshopPage != 0)
        return gFillTypeTab;
    if (GetCurrentShaderOnOff(SInt32(gWorkshopElement)))
        return 2;
    const SInt32 s = gCurElementSettingCache;
    if (s > 1999)
        return 1;
    if (s >= 1000)
        return 2;
    if (s >= 285)
        return 3;
    return 0;
}

void RefreshFillTypePopup(Boolean force)
{
    // A hidden drawer is skipped because Show refreshes it anyway.
    if (!force && !popup_visible())
        return;
    // Must come before the sync, which not only shows the editing copy but also stores it. An old
    // copy would be written back over the settings.
    load_tile_copy();
    SyncTileControls();
    RebuildAlbumMenu(true);
    RefreshTilePreviews(false);
    RefreshShaderPreviews(false);
    gFillTypeTab = FillTypeTabForCurrentElement();
    ShowFillTypeTabPane();
    if (gFillTypeDrawer.tabs)
        HIViewSetNeedsDisplay(gFillTypeDrawer.tabs, true);
}

void lv::mark_fill_options_menu(MenuRef menu)
{
    const bool mainPage = gWorkshopPage == 0;
    const CurrentStylePart& fill = gCurrentStyleSettings.parts[mainPage ? kPartMainFill : kPartShadowFill];
    // The marks are built anew each time, so old ones go first. Item 1 or 2 shows the tile kind, 4
    // overprint, and 6 or 7 fill or stroke; pages other than the main one show the shadow's
    // values.
    UncheckAllMenuItems(menu);
    CheckMenuItem(menu, fill.fillInfo.tileKind() <= 1 ? 2 : 1, true);
    if (fill.overPrint)
        CheckMenuItem(menu, 4, true);
    const UInt8 stroke = mainPage ? gCurrentStyleSettings.fillIsStroke : gCurrentStyleSettings.shadowFillIsStroke;
    CheckMenuItem(menu, stroke ? 7 : 6, true);
}

OSStatus lv::enable_own_fill_options_menu(EventRef event, MenuRef own, void (*mark)(MenuRef))
{
    MenuRef menu = nullptr;
    if (GetEventParameter(event, kEventParamDirectObject, typeMenuRef, nullptr, sizeof menu, nullptr, &menu) != noErr
        || !menu || menu != own)
        return eventNotHandledErr; // other menus are enabled by the application
    // The marking is passed in as a function, so this test for the drawer's own menu does not
    // depend on what is marked.
    mark(menu);
    return noErr;
}

void UpdateFillOptionsMenuMarks(MenuRef menu)
{
    // The null test matters: an empty menu slot would equal a null menu.
    if (menu && menu == gPopupMenus[kFillOptionsMenuSlot])
        lv::mark_fill_options_menu(menu);
}

// Changes the tab and redraws, but does not load the editing copy or set the tiling controls;
// RefreshFillTypePopup does that.
void SelectFillTypeTabForElement()
{
    gFillTypeTab = FillTypeTabForCurrentElement();
    ShowFillTypeTabPane();
    if (gFillTypeDrawer.tabs)
        HIViewSetNeedsDisplay(gFillTypeDrawer.tabs, true);
    InvalidateFillTypePreviews();
}

void ShowFillTypeTabPane()
{
    // Shaders exist just for the main page, so their tab gives way to the grid elsewhere.
    if (gWorkshopPage != 0 && gFillTypeTab == 2)
        gFillTypeTab = 0;
    // With a tab number out of range the panes are left as they are.
    if (gFillTypeTab >= 0 && gFillTypeTab < 4) {
        for (int i = 0; i < 4; ++i)
            ShowWorkshopControl(gFillTypeDrawer.panes[i], i == gFillTypeTab);
        // The well holds one of two panes: shader options on tab 2, tiling on the others. The GL
        // preview and its mapping buttons come and go with the tiling pane.
        ShowWorkshopControl(gShaderOptionsPane, gFillTypeTab == 2);
        ShowWorkshopControl(gTilingPane, gFillTypeTab != 2);
        for (ControlRef c : { gFillTypeDrawer.glPreview, gFillTypeDrawer.mappingLabel, gFillTypeDrawer.mappings[0],
                 gFillTypeDrawer.mappings[1], gFillTypeDrawer.mappings[2], gFillTypeDrawer.mappings[3] })
            ShowWorkshopControl(c, gFillTypeTab != 2);
        lv::update_gl_preview_context(gFillTypeTab == 2);
    }
    if (gFillTypeDrawer.tabs)
        HIViewSetNeedsDisplay(gFillTypeDrawer.tabs, true);
    UpdateFillDirectionEditValue();
}

void UpdateFillDirectionEditValue()
{
    if (gWorkshopPage != 0 || gWorkshopElement != 0)
        return;
    // Types 2 and 4 are the blends painted with a direction; for others the arrows keep their
    // value. This concerns the main fill alone, hence the test of page and element.
    const SInt16 type = gCurrentStyleSettings.mainFillType;
    if ((type == 2 || type == 4) && gFillDirectionArrows)
        SetWorkshopValue(gFillDirectionArrows, gCurrentStyleSettings.mainFillDirection);
}

void InvalidateFillTypePreviews()
{
    // Controls that have not been made, or went with the window, are null and skipped.
    for (ControlRef c : { gFillTypeDrawer.preview, gTilingPane, gShaderOptionsPane, gFillTypeDrawer.panes[0],
             gFillTypeDrawer.glPreview })
        if (c)
            HIViewSetNeedsDisplay(c, true);
    if (gFillTypeDrawer.tileRotation) {
        // The picture is rendered before the view is marked, so that the redraw shows the new
        // angle and tile.
        RenderTileRotationImage();
        HIViewSetNeedsDisplay(gFillTypeDrawer.tileRotation, true);
    }
    if (gFillTypeDrawer.sphere) {
        RenderSphereMapRotationImage();
        HIViewSetNeedsDisplay(gFillTypeDrawer.sphere, true);
    }
}

// ---- The swatch grid -----------------------------------------------------------------

namespace {

// The part setting of texture cell k (row-major, 8 a row): the first three are the plain
// choices, the last two pictures of the background library, the others textures.
SInt16 texture_cell_value(SInt16 k)
{
    if (k < 3)
        return k;
    if (k == 30)
        return 298;
    if (k == 31)
        return 303;
    // Cell 3 gives 259 and cell 29 gives 285, the last texture.
    return SInt16(256 + k);
}

}

void RenderSwatchGrid(const Rect* g, Boolean erase, GWorldPtr world)
{
    if (!g || !world)
        return;
    StSaveGWorld saved;
    // The port is switched to the world, and the saver above returns the caller's port at the end.
    // The rectangle is in the world's coordinates, which are those of the window.
    SetGWorld(CGrafPtr(world), nullptr);
    ForeColor(blackColor);
    BackColor(whiteColor);
    if (erase)
        EraseRect(g);
    const Rect a = inset(*g, 4);
    // Texture cells: the first row's first three hold the plain choices. Every other cell
    // shows the picture its value fills with (the value a click on it gives), so that what
    // the grid shows is what the fill gets: 259-285 the image library's textures (entry
    // value - 259), the last two cells (298, 303) pictures of the background library's list.
    for (SInt16 k = 3; k < 32; ++k) {
        const SInt16 row = SInt16(k / 8), column = SInt16(k % 8);
        // Each square is 33 wide within a cell of 36. Cell 11 is row 1, column 3: it starts 37
        // down and 109 across from the inset corner.
        const Rect square = { SInt16(a.top + 1 + kTextureCell * row), SInt16(a.left + 1 + kTextureCell * column),
            SInt16(a.top + 34 + kTextureCell * row), SInt16(a.left + 34 + kTextureCell * column) };
        const SInt16 value = texture_cell_value(k);
        const bool library = value >= kFirstLibraryPictureSetting;
        // The entry counts from the start of its library: 259 is texture 0, 298 is background
        // picture 12 and 303 is 17.
        const SInt32 entry = library ? value - kFirstLibraryPictureSetting : value - kFirstTextureSetting - 1;
        SInt16 kind = 0;
        // Without a picture the cell stays blank, but its frame is still drawn.
        if (PicHandle picture = GetLibraryPicture(entry, false, library, &kind, nullptr, nullptr)) {
            DrawPicture(picture, &square);
            ReleaseLibraryPicture(picture);
        }
        Rect frame = square;
        InsetRect(&frame, -1, -1);
        FrameRect(&frame);
    }
    // The plain choices: none, the plain colour and the background colour.
    for (SInt16 v = 0; v < 3; ++v) {
        Rect cell = { SInt16(a.top + 1), SInt16(a.left + 1 + kTextureCell * v), SInt16(a.top + 34),
            SInt16(a.left + 34 + kTextureCell * v) };
        // Choice 1 is filled black, 2 stays white, and 0 gets a diagonal line for none.
        if (v == 1)
            PaintRect(&cell);
        FrameRect(&cell);
        if (v == 0) {
            MoveTo(cell.left, SInt16(cell.bottom - 1));
            LineTo(SInt16(cell.right - 1), cell.top);
        }
    }
    // Pattern cells: 8 rows of 24, patterns 2-193 of the pattern table.
    const Rect origin = { SInt16(g->top + 4 + kTextureAreaHeight), SInt16(g->left + 4), 0, 0 };
    // Runs on through the rows: 8 times 24 cells cover 2 to 193, and SwatchValueAt uses the same
    // count backwards.
    SInt16 index = 2;
    for (SInt16 row = 0; row < 8; ++row)
        for (SInt16 column = 0; column < 24; ++column, ++index) {
            const Rect frame = { SInt16(origin.top + kPatternCell * row), SInt16(origin.left + kPatternCell * column),
                SInt16(origin.top + kPatternCell * row + 11), SInt16(origin.left + kPatternCell * column + 11) };
            Rect square = frame;
            InsetRect(&square, 1, 1);
            // A missing table or an index past its end leaves an empty framed cell instead of
            // reading beyond the table.
            if (gPatternTable && index < kPatternTableEntries)
                FillRect(&square, &gPatternTable[index]);
            FrameRect(&frame);
        }
}

// Turns a point into the setting of the cell under it, or -1 where there is none. It must follow
// the same geometry as RenderSwatchGrid, or a click would give something other than what is shown.
SInt16 SwatchValueAt(Point p)
{
    const Rect g = grid_rect();
    if (!PtInRect(p, &g))
        return -1;
    const Rect a = inset(g, 4);
    // A point in the 4 wide margin is moved to the nearest place inside, so a press on the rim
    // still meets the cell next to it.
    p = pinned(p, a);
    const Rect t = { a.top, a.left, SInt16(a.top + kTextureAreaHeight), a.right };
    SInt16 column = 0, row = 0;
    Rect cell = { 0, 0, kTextureCell, kTextureCell };
    if (PtInRect(p, &t)) {
        // The last two cells of the bottom row, measured from the right edge, are the background
        // pictures and are tested before the regular cells.
        const Rect last = { SInt16(t.bottom - kTextureCell), SInt16(t.right - 2 * kTextureCell), t.bottom, t.right };
        if (PtInRect(p, &last))
            return p.h - last.left <= kTextureCell ? 298 : 303;
        const Rect cells = { t.top, t.left, t.bottom, SInt16(t.left + 8 * kTextureCell) };
        if (!FindGridCell(p, &cell, &cells, &column, &row))
            return -1;
        // Row 3, column 5 is cell 29 and gives 285.
        return texture_cell_value(SInt16(8 * row + column));
    }
    const Rect patterns = { t.bottom, a.left, SInt16(t.bottom + 8 * kPatternCell), SInt16(a.left + 24 * kPatternCell) };
    cell = { 0, 0, kPatternCell, kPatternCell };
    if (!FindGridCell(p, &cell, &patterns, &column, &row))
        return -1;
    // Row 2, column 5 gives 2 + 48 + 5 = 55.
    return SInt16(2 + 24 * row + column);
}

// The reverse of SwatchValueAt: where the frame of a setting goes, given the grid's corner. On
// false the output is not touched, which lets the caller keep its last frame.
Boolean SwatchCellRect(SInt16 v, Point origin, Rect* out)
{
    const SInt16 top = origin.v, left = origin.h;
    // Setting 2 is both the third plain choice and the first pattern cell; it is framed at the
    // plain choice.
    if (v >= 0 && v <= 2) {
        *out = { SInt16(top + 3), SInt16(left + 3 + 36 * v), SInt16(top + 40), SInt16(left + 40 + 36 * v) };
        return true;
    }
    if (v >= 3 && v <= 255) {
        // Setting 55 is pattern cell 53, row 2 and column 5: the rectangle starts 171 down and 63
        // across from the corner.
        const SInt16 n = SInt16(v - 2), row = SInt16(n / 24), column = SInt16(n % 24);
        *out = { SInt16(top + 147 + 12 * row), SInt16(left + 3 + 12 * column), SInt16(top + 160 + 12 * row),
            SInt16(left + 16 + 12 * column) };
        return true;
    }
    // Picture settings have a cell only while the grid tab is open.
    if (gFillTypeTab != 0)
        return false;
    // Row 3, column 6: 3 + 108 is 111 down and 3 + 216 is 219 across. Setting 303 lies one column
    // further right.
    if (v == 298) {
        *out = { SInt16(top + 111), SInt16(left + 219), SInt16(top + 148), SInt16(left + 256) };
        return true;
    }
    if (v == 303) {
        *out = { SInt16(top + 111), SInt16(left + 255), SInt16(top + 148), SInt16(left + 292) };
        return true;
    }
    if (v > 255 && v <= 285) {
        const SInt16 n = SInt16(v - 256), row = SInt16(n / 8), column = SInt16(n % 8);
        *out = { SInt16(top + 3 + 36 * row), SInt16(left + 3 + 36 * column), SInt16(top + 40 + 36 * row),
            SInt16(left + 40 + 36 * column) };
        return true;
    }
    return false;
}

// Makes the cell under the point the current setting. It is called again and again during a drag;
// previous stays the setting from before the press, so that each application starts from the same
// old value.
void HitSwatchGrid(Point p, SInt16 previous, Boolean close)
{
    if (gFillDrawerInTransition)
        return;
    const SInt16 value = SwatchValueAt(p);
    // Off the cells nothing changes, and the last cell chosen stays chosen.
    if (value < 0) {
        ShowCursor();
        return;
    }
    gFillTypePopupSelection = value;
    // While the mouse rests on a cell the tracking keeps calling, and this test stops it from
    // applying the same choice each time. A double click usually ends here, its first click having
    // chosen the cell, and closes the drawer.
    if (value == SInt16(gCurElementSettingCache & 0xFFFF)) {
        if (close)
            HidePopupWindowsExcept(nullptr, nullptr, nullptr);
        return;
    }
    gCurElementSettingCache = value;
    SetCurrentElementSetting(value);
    if (gFillTypeDrawer.panes[0])
        HIViewSetNeedsDisplay(gFillTypeDrawer.panes[0], true);
    // With the flag on, the choice is applied during the drag. With it off, the setting is stored
    // now and PaneHandler applies the rest once the mouse is released.
    if (GetPreferenceFlag10()) {
        ApplyFillTypeChoice(previous, value);
        if (close)
            HidePopupWindowsExcept(nullptr, nullptr, nullptr);
        RedrawWorkshopPreview(false);
    }
}

SInt16 TrackSwatchGrid(Point p, SInt16 value, Boolean close)
{
    // The cache starts at the old setting and ends as the result, so a press that meets no cell
    // returns the value it was given.
    gCurElementSettingCache = value;
    StSaveGWorld saved;
    if (gFillTypePopupWindow)
        SetPort(GetWindowPort(gFillTypePopupWindow));
    // The first hit comes before any waiting; a quick click is already released at the next test
    // and would otherwise choose nothing.
    HitSwatchGrid(p, value, close);
    if (!StillDown())
        return SInt16(gCurElementSettingCache);
    for (;;) {
        MouseTrackingResult result = 0;
        Point at = p;
        // A null port means the current one, so the points come back in the coordinates of the
        // popup window set above.
        if (TrackMouseLocationWithOptions(nullptr, 0, kTrackWait, &at, nullptr, &result) != noErr)
            break;
        // A time-out counts like a drag: the position is looked up again even if no movement was
        // reported.
        if (result == kMouseTrackingMouseDragged || result == kMouseTrackingTimedOut) {
            HitSwatchGrid(at, value, close);
            continue;
        }
        if (result == kMouseTrackingMouseUp) {
            HitSwatchGrid(at, value, close);
            break;
        }
        // Cancelling ends the tracking but does not undo it: the last cell met remains the
        // setting.
        if (result == kMouseTrackingUserCancelled)
            break;
    }
    PenNormal();
    ShowCursor();
    return SInt16(gCurElementSettingCache);
}

// ---- Tiling and shader panes ----------------------------------------------------------

void SyncTileControls()
{
    const TileEditingCopy& t = gTileEditingCopy;
    if (gFillTypeDrawer.recurse) {
        // Recursion is offered for methods 2 and 3 only, which are the third and fourth segments.
        if (t.tilingMethod == 2 || t.tilingMethod == 3)
            EnableControl(gFillTypeDrawer.recurse);
        else
            DisableControl(gFillTypeDrawer.recurse);
    }
    // The opposite of bias_action: a vertical bias of 0.25 puts its bar at 75, the same horizontal
    // bias at 25.
    SetWorkshopValue(gFillTypeDrawer.horBias, SInt32(t.horBias * 100));
    SetWorkshopValue(gFillTypeDrawer.vertBias, SInt32((1 - t.vertBias) * 100));
    // Methods count from 0, segments from 1.
    SetWorkshopValue(gFillTypeSegmentView, SInt32(t.tilingMethod) + 1);
    SetWorkshopValue(gFillTypeDrawer.tileRotation, SInt32(t.tileRotationAngle));
    SetWorkshopValue(gFillTypeDrawer.distort, t.distortTiles);
    SetWorkshopValue(gFillTypeDrawer.recurse, t.recurseTiles);
    SetWorkshopValue(gFillTypeDrawer.mirror, t.mirrorTiles);
    SetWorkshopValue(gFillTypeDrawer.link, t.independentNumTilesSliders ? 0 : 1);
    // Showing the copy also stores it, so the copy must belong to the current part when this is
    // called.
    store_tile_copy();
    RefreshMainPageFromSettings();
}

// Changes only the editing copy; the part gets the values when SyncTileControls stores them. The
// link flag and the distort mapping keep their values. A vertical bias of 0 puts its bar at 100.
void ResetTileControls()
{
    TileEditingCopy& t = gTileEditingCopy;
    t.numHorTiles = t.numVertTiles = 1;
    t.tileScale = 100;
    t.horBias = t.vertBias = 0;
    t.tileRotationAngle = 0;
    t.tilingMethod = 0;
    t.distortTiles = t.recurseTiles = t.mirrorTiles = 0;
    if (gTilingPane)
        HIViewSetNeedsDisplay(gTilingPane, true);
}

void TilingMethodSegmentHit(SInt32 segment)
{
    load_tile_copy();
    static const UInt32 kMethods[4] = { 0, 1, 2, 3 };
    // A segment outside 1 to 4 is pulled to the nearest one, which keeps the index within the
    // table.
    const SInt32 s = std::clamp<SInt32>(segment, 1, 4);
    gTileEditingCopy.tilingMethod = kMethods[s - 1];
    // The third and fourth segments unlink the two tile counts and the first two link them again.
    // The sync that follows updates the link box and stores the copy.
    gTileEditingCopy.independentNumTilesSliders = s >= 3 ? 1 : 0;
    SyncTileControls();
    RefreshTilePreviews(true);
    SendControlRedrawEvent(true);
}

void SyncShaderControls()
{
    // Taken from the settings of the current element, so this has to run again when the element
    // changes.
    const ShaderValues v = read_shader();
    SetWorkshopValue(gFillTypeDrawer.sphere, v.rotation);
    SetWorkshopValue(gFillTypeDrawer.shaderHeight, v.height);
    SetWorkshopValue(gFillTypeDrawer.shaderScale, v.scale);
    SetWorkshopValue(gFillTypeDrawer.shaderHue, v.hue);
    SetWorkshopNumberText(gFillTypeDrawer.shaderTexts[0], v.height);
    SetWorkshopNumberText(gFillTypeDrawer.shaderTexts[1], v.scale);
    SetWorkshopNumberText(gFillTypeDrawer.shaderTexts[2], v.hue);
    store_tile_copy();
    RefreshMainPageFromSettings();
}

void ResetShaderControls()
{
    // The shader values belong to the main page's elements. On another page write_shader would
    // still change them, by element number alone.
    if (gWorkshopPage != 0)
        return;
    // Rotation, height, scale and hue in that order; the same 90, 130 and 0 that the sliders are
    // created with.
    write_shader({ 0, 90, 130, 0 });
    SetWorkshopValue(gFillTypeDrawer.sphere, 0);
    SetWorkshopValue(gFillTypeDrawer.shaderHeight, 90);
    SetWorkshopValue(gFillTypeDrawer.shaderScale, 130);
    SetWorkshopValue(gFillTypeDrawer.shaderHue, 0);
    InvalidateFillTypePreviews();
}

void lv::reset_fill_type_popup()
{
    // The window takes its controls and the swatch grid's world with it.
    delete gFillTypeDrawer.window;
    // The previews of the tile and sphere rotation views are the popup's alone.
    reset_rotation_dials();
    gRememberedFillSetting = 0;
    // Comes after the delete because the window's destructor still writes to this state. It also
    // clears the window pointer, so that nothing refers to the deleted object.
    gFillTypeDrawer = FillTypeDrawerState {};
}
