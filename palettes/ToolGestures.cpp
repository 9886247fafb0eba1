/*
 * Turns a held mouse button into a tool setting. RunToolGesture polls the mouse, opens the
 * gesture's popup once the hold time has passed, and hands the answer to apply, which writes it
 * into the global tool settings. Menu answers travel as the returned item number, while shape
 * popups also leave theirs in a result variable that apply reads. That variable is cleared before
 * the loop starts, so a quick click applies the first option.
 */
#include "palettes/ToolGestures.h"

#include "cocoa/CocoaServices.h"
#include "foundation/ToolSelection.h"
#include "model/BoxFaceAndPrerender.h"
#include "model/CurrentObject.h"
#include "palettes/shapes/CornerPalette.h"
#include "palettes/LibraryApply.h"
#include "palettes/shapes/PolygonPalette.h"
#include "paths/PolygonShape.h"
#include "palettes/popups/ToolOptionPopups.h"
#include "palettes/ToolPalette.h"
#include "panels/PanelServices.h"
#include "shell/window/MenuTables.h"
#include "paths/PathEngineState.h"
#include "platform/core/FixMath.h"
#include "platform/core/Time.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/Menus.h"
#include "shell/window/ToolPaletteWindow.h"
#include "styles/CurrentStyleSettings.h"
#include "views/GridMenuViews.h"

UInt8 gDistortionMenuForPanels = 0;

namespace {

bool is_menu(ToolGesture g)
{
    return g == ToolGesture::DistortionsMenu || g == ToolGesture::PanelDistortionsMenu
        || g == ToolGesture::ContainersMenu || g == ToolGesture::GlyphMenu;
}

bool is_shape_popup(ToolGesture g)
{
    return g == ToolGesture::RoundedRectPopup || g == ToolGesture::OvalPopup || g == ToolGesture::ArcPopup
        || g == ToolGesture::PolygonPopup || g == ToolGesture::StarPopup;
}

// The popup's corner in global coordinates: beside the button's right edge, a little
// lower for the option popups.
Point popup_point(const Rect& button, bool menu)
{
    // In palette coordinates: a button whose top is 58 puts a menu at 58 and an option popup at
    // 62. With the window's content at 100 on the screen these become 158 and 162.
    Point p { SInt16(menu ? button.top : button.top + 4), SInt16(button.right - 4) };
    if (gToolPaletteWindow) {
        Rect content {};
        GetWindowBounds(gToolPaletteWindow, kWindowContentRgn, &content);
        p.v = SInt16(p.v + content.top);
        p.h = SInt16(p.h + content.left);
    }
    return p;
}

// The choice a gesture has made so far, to tell whether the palette needs redrawing.
SInt32 current_choice(ToolGesture g)
{
    // Slot 1 of the preset arrays is the setting in force, slot 0 the popup's answer. The menus
    // have no entry here, so their choices cause no redraw in RunToolGesture.
    switch (g) {
    case ToolGesture::RoundedRectPopup: return gRoundRectPresetIndex[1];
    case ToolGesture::OvalPopup: return SInt32(gOvalChoice);
    case ToolGesture::ArcPopup: return SInt32(gArcToolChoice);
    case ToolGesture::PolygonPopup: return gPolygonPresetIndex[1];
    case ToolGesture::StarPopup: return gStarPresetIndex[1];
    case ToolGesture::CustomShapePopup: return SInt32(gCurrentCustomShapeIndex);
    case ToolGesture::PathToolPopup: return SInt32(gCurrentPathToolVariant);
    default: return 0;
    }
}

// Clears only the answers of the shape popups. The custom shape, glyph and path tool gestures keep
// what was chosen before.
void reset_result(ToolGesture g)
{
    switch (g) {
    case ToolGesture::RoundedRectPopup: gRoundRectPresetIndex[0] = 0; break;
    case ToolGesture::OvalPopup: gOvalPopupResult = 0; break;
    case ToolGesture::ArcPopup: gArcPopupResult = 0; break;
    case ToolGesture::PolygonPopup: gPolygonPresetIndex[0] = 0; break;
    case ToolGesture::StarPopup: gStarPresetIndex[0] = 0; break;
    default: break;
    }
}

// Stores the popup's (or menu's) result as the tool's setting.
void apply(ToolGesture g, SInt32 menuItem)
{
    switch (g) {
    case ToolGesture::DistortionsMenu:
    case ToolGesture::PanelDistortionsMenu:
        // An item of -1 means no choice and leaves the setting alone, so the early apply in
        // RunToolGesture does nothing for menus. Items count from 1 and the index from 0: item 3
        // stores 2.
        if (menuItem > 0)
            gToolDistortionIndex = SInt16(menuItem - 1);
        break;
    case ToolGesture::ContainersMenu:
        // The choice is the program's current container: the body-text frames, dropped
        // text and the container popup buttons all take it.
        if (menuItem > 0 && menuItem <= kContainerShapeCount) {
            gToolContainerIndex = SInt16(menuItem - 1);
            gCurContainerShape = menuItem - 1;
        }
        break;
    case ToolGesture::RoundedRectPopup:
        ApplyRoundRectPreset(gRoundRectPresetIndex[0] & 0xFFFF);
        break;
    case ToolGesture::OvalPopup:
        ApplyOvalChoice(SInt32(gOvalPopupResult));
        break;
    case ToolGesture::ArcPopup:
        ApplyArcPreset(SInt32(gArcPopupResult));
        break;
    case ToolGesture::PolygonPopup:
        ApplyPolygonPreset(gPolygonPresetIndex[0] & 0xFFFF);
        // The tween is computed from the style settings, with the whole-number rotation converted
        // to 16.16 fixed point, so it has to follow the preset.
        ComputePolygonTween(gCurrentStyleSettings.polygonTweenIndex, Long2Fix(gCurrentStyleSettings.polygonRotation));
        break;
    case ToolGesture::StarPopup:
        ApplyStarPreset(gStarPresetIndex[0] & 0xFFFF);
        break;
    case ToolGesture::CustomShapePopup:
        // The custom panel stays the shape tool's variant.
        gCurrentShapeVariant = kCustomPanelVariant;
        break;
    default:
        break;
    }
}

SInt32 open_menu(MenuRef menu, Point at)
{
    // If the button is already up there is no press left to track, so the menu stays closed.
    if (!menu || !StillDown())
        return -1;
    // The result holds the menu ID in the high word and the 1-based item in the low word, 0 when
    // nothing was chosen. For example 0x00C80003 returns 3.
    const long result = PopUpMenuSelect(menu, at.v, at.h, 1);
    return result ? SInt32(result & 0xFFFF) : -1;
}

SInt32 open(ToolGesture g, const Rect& button)
{
    const Point at = popup_point(button, is_menu(g));
    switch (g) {
    case ToolGesture::DistortionsMenu:
        return open_menu(gDistortionsGridMenu, at);
    case ToolGesture::PanelDistortionsMenu: {
        // The headline tool opens this same menu without the two flags, so they are set only
        // around the call and cleared before returning.
        gDistortionMenuForPanels = 1;
        gShapeGridPresetMode = true;
        const SInt32 item = open_menu(gDistortionsGridMenu, at);
        gShapeGridPresetMode = false;
        gDistortionMenuForPanels = 0;
        return item;
    }
    case ToolGesture::ContainersMenu:
        return open_menu(gContainersGridMenu, at);
    case ToolGesture::GlyphMenu:
        return StillDown() ? PopUpGlyphGridMenu(gGlyphGridMenu, at) : -1;
    case ToolGesture::RoundedRectPopup:
        return OpenRoundRectToolPopup(at);
    case ToolGesture::OvalPopup:
        return OpenOvalToolPopup(at);
    case ToolGesture::ArcPopup:
        return OpenArcToolPopup(at);
    case ToolGesture::PolygonPopup:
        return OpenPolygonToolPopup(at);
    case ToolGesture::StarPopup:
        return OpenStarToolPopup(at);
    case ToolGesture::CustomShapePopup: {
        // Released beside the grid keeps the shape the popup opened on.
        const UInt32 previous = gCurrentCustomShapeIndex;
        const SInt32 item = OpenCustomShapePopup(at);
        if (item < 0)
            gCurrentCustomShapeIndex = previous;
        return item;
    }
    case ToolGesture::PathToolPopup:
        return RunPathToolPopup(at);
    }
    return -1;
}

} // namespace

// Each row gives the extent, start angle, build direction and panel kind; item 4 sets extent 180,
// start 270, from the top, kind 0. Row 15 repeats row 0, because that item also opens the arc
// designer and needs a usable arc meanwhile. RunToolGesture's first apply reaches this with the
// cleared result 0.
void ApplyArcPreset(SInt32 item)
{
    struct Preset {
        SInt16 extent, start;
        UInt8 fromTop;
        SInt16 kind;
    };
    static constexpr Preset kPresets[16] = { { 90, 315, 1, 0 }, { 90, 135, 0, 0 }, { 90, 315, 1, 2 },
        { 90, 135, 0, 2 }, { 180, 270, 1, 0 }, { 180, 90, 0, 0 }, { 180, 270, 1, 2 }, { 180, 90, 0, 2 },
        { 270, 225, 1, 0 }, { 270, 45, 0, 0 }, { 270, 225, 1, 2 }, { 270, 45, 0, 2 }, { 360, 0, 1, 0 },
        { 359, 180, 0, 2 }, { 359, 0, 1, 2 }, { 90, 315, 1, 0 } };
    if (item < 0 || item >= 16)
        item = 0;
    gArcToolChoice = UInt32(item);
    const Preset& p = kPresets[item];
    gArcThickness = 4000;
    gArcExtent = p.extent;
    gArcStartAngle = p.start;
    gBuildFromTop = p.fromTop;
    gCurPanelShapeKind = p.kind;
}

// Item 3 stores choice 3 with kind 7; item 0 or 5 stores choice 0 with kind 2 and also clears the
// popup's answer.
void ApplyOvalChoice(SInt32 item)
{
    if (item >= 1 && item <= 4) {
        gOvalChoice = UInt32(item);
        gCurPanelShapeKind = 7;
        return;
    }
    gOvalChoice = 0;
    gOvalPopupResult = 0;
    gCurPanelShapeKind = 2;
}

SInt32 RunToolGesture(ToolGesture gesture, const Rect& button)
{
    const bool shapePopup = is_shape_popup(gesture);
    if (shapePopup)
        reset_result(gesture);
    // Read before the first apply, so that falling back to the first option counts as a change.
    // With arc choice 4 in force, a quick click makes it 0, which differs from 4 and redraws the
    // palette.
    const SInt32 remembered = current_choice(gesture);
    const UInt32 deadline = TickCount() + kToolHoldTicks;
    SInt32 chosen = -1;
    bool opened = false;
    // A click released before the popup opens takes the tool's first option too.
    apply(gesture, -1);
    while (StillDown()) {
        // A press at tick 1000 gives the deadline 1020, so the popup opens at tick 1021 at the
        // earliest. The flag is set before opening, so one press opens at most one popup.
        if (!opened && TickCount() > deadline) {
            opened = true;
            chosen = open(gesture, button);
            apply(gesture, chosen);
        }
        if (current_choice(gesture) != remembered)
            DrawToolPalette();
        RefreshDocumentOverlay();
        if (shapePopup)
            SelectLibraryStyleForTool();
        // Waits a tick between polls while the hold time runs, so the loop does not spin.
        if (!opened) {
            UInt32 finalTicks;
            Delay(1, &finalTicks);
        }
    }
    // Checked again because the loop may not have run at all: a button released before the first
    // poll still had its first option applied.
    if (current_choice(gesture) != remembered)
        DrawToolPalette();
    return chosen;
}

void lv::reset_tool_gestures() { gDistortionMenuForPanels = 0; }
