/*
 * Builds the texture-range window and carries its input to the preview: two grids, tile sliders, a
 * turn readout with arrows, and a second tab with a list test. A control's handler calls one of
 * the public setters, which changes gTileEditingCopy, a texture slot or the selection and then
 * marks the affected view for redrawing. The controls are kept in gTextureRangeWindowState, and
 * the setters test them for null, since a control may not have been made. The grids are drawn once
 * into an offscreen world and copied from there afterwards. Closing hides the window, and
 * NewTextureRangeWindow hands out the existing one while there is one.
 */
#include "opengl/TextureRangeWindow.h"

#include "foundation/ResetRegistry.h"
#include "foundation/QDStateSavers.h"
#include "palettes/PaletteServices.h"
#include "palettes/popups/ColorPopup.h"
#include "palettes/popups/FillTypePopup.h"
#include "palettes/popups/PopupDrawers.h"
#include "render/LibraryPictures.h"
#include "render/cache/LockedWorlds.h"
#include "render/page/PageBackground.h"
#include "render/page/RenderScale.h"
#include "platform/toolbox/Sound.h"
#include "render/RectUtilities.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/WorkshopSelection.h"
#include "foundation/strings/MessageStrings.h"
#include "views/lists/ImageListView.h"
#include "platform/cf/CFString.h"
#include "platform/core/PascalStrings.h"
#include "platform/toolbox/Debugging.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

TextureRangeWindowState gTextureRangeWindowState;

namespace {

// The view and its readout on the left, the grids and the tile sliders on the right: the
// whole window fits a screen 800 pixels high where the window is first placed.
constexpr SInt16 kContentWidth = 620;
constexpr SInt16 kContentHeight = 376;
// Rects here run top, left, bottom, right: this one is 256 by 256, at 27 across and 12 down.
constexpr Rect kViewFrame = { 12, 27, 268, 283 };
constexpr Rect kRotationText = { 274, 27, 290, 240 };
// The rotation arrows beside the readout, and the image well under it.
constexpr Rect kRotationArrows = { 272, 248, 294, 263 };
constexpr Rect kImageWellRect = { 300, 27, 364, 91 };
// The pattern grid starts a fixed 144 below this top, so rows times cell height must not exceed
// 144 or the two grids overlap.
constexpr Rect kGridRect = { 12, 320, SInt16(12 + kTextureRangeGridRows * kTextureRangeGridCell),
    SInt16(320 + kTextureRangeGridColumns * kTextureRangeGridCell) };
// The pattern grid, 144 points below the picture grid's top.
constexpr Rect kPatternRect = { SInt16(kGridRect.top + 144), kGridRect.left,
    SInt16(kGridRect.top + 144 + kTextureRangePatternRows * kTextureRangePatternCell),
    SInt16(kGridRect.left + kTextureRangePatternColumns * kTextureRangePatternCell) };
// What the grid world holds: both grids.
constexpr Rect kGridsRect = { kGridRect.top, kGridRect.left, kPatternRect.bottom,
    std::max(kGridRect.right, kPatternRect.right) };
// The tile sliders: a label and a slider a row.
constexpr SInt16 kSliderTop = kPatternRect.bottom + 12;
constexpr SInt16 kSliderRow = 26;
// The two tabs, side by side under the sliders; what they switch is the grids' area.
constexpr SInt16 kTabsTop = kSliderTop + 3 * kSliderRow + 6;
constexpr SInt16 kTabWidth = 100;
// The list test's buttons: 90 wide, 10 apart, 20 high, 10 in from the pane's top left;
// its list 40 below the pane's top.
constexpr SInt16 kListButtonWidth = 90, kListButtonGap = 10, kListButtonHeight = 20, kListTop = 40;
// Each count travels as its button's user data, in the same order as the button titles in
// build_tab_panes.
constexpr UInt32 kListLines[3] = { 10, 100, 1000 };
constexpr OSType kListCountTag = FOUR_CHAR_CODE("SNIC");

// The place of a pattern in window coordinates. Patterns are numbered from 2, so pattern 2 takes
// the first cell; TextureRangePatternAt is the inverse and must use the same offset. The number is
// not checked here.
Rect pattern_rect(SInt32 pattern)
{
    const SInt32 cell = pattern - 2;
    const SInt16 top = SInt16(kPatternRect.top + (cell / kTextureRangePatternColumns) * kTextureRangePatternCell);
    const SInt16 left = SInt16(kPatternRect.left + (cell % kTextureRangePatternColumns) * kTextureRangePatternCell);
    return { top, left, SInt16(top + kTextureRangePatternCell), SInt16(left + kTextureRangePatternCell) };
}

void reset_texture_range_window()
{
    TextureRangeWindowState& s = gTextureRangeWindowState;
    // Disposed of first, because clearing the state would lose the only pointer kept to the world.
    if (s.gridWorld)
        DisposeGWorld(s.gridWorld);
    // The window object goes with the windows the toolbox closes; only forget it here.
    s = TextureRangeWindowState {};
}

const lv::RegisterReset g_reset_texture_range_window("texture-range window", 877, reset_texture_range_window);

// Cells are counted along the rows from the top left, starting at 0. There is no range check:
// callers pass only cells of the grid.
Rect cell_rect(SInt32 cell)
{
    const SInt16 top = SInt16(kGridRect.top + (cell / kTextureRangeGridColumns) * kTextureRangeGridCell);
    const SInt16 left = SInt16(kGridRect.left + (cell % kTextureRangeGridColumns) * kTextureRangeGridCell);
    return { top, left, SInt16(top + kTextureRangeGridCell), SInt16(left + kTextureRangeGridCell) };
}

// The cells' pictures, framed, into the grid world (in the window's coordinates).
void draw_grid_world()
{
    TextureRangeWindowState& s = gTextureRangeWindowState;
    if (!s.gridWorld)
        return;
    // The world was made with kGridsRect as its bounds, so window coordinates serve here
    // unchanged.
    StSaveGWorld saved(s.gridWorld);
    ForeColor(blackColor);
    BackColor(whiteColor);
    Rect all = kGridsRect;
    EraseRect(&all);
    for (SInt32 cell = 0; cell < kTextureRangeGridColumns * kTextureRangeGridRows; ++cell) {
        Rect r = cell_rect(cell);
        // The first five cells get a frame but no picture. Library pictures start at cell 5, so
        // cell 12 shows picture 7; ChooseTextureRangeGridCell uses the same offset.
        if (cell >= 5) {
            if (PicHandle picture = GetLibraryPicture(cell - 5, false, false, nullptr, nullptr, nullptr)) {
                Rect inner = r;
                // Two pixels in, so the picture stays clear of the frame drawn round the cell.
                InsetRect(&inner, 2, 2);
                DrawPictureInRect(picture, inner, false, false, false, false, 100);
                ReleaseLibraryPicture(picture);
            }
        }
        // Set again so that the frame is black whatever colour the picture's drawing left behind.
        ForeColor(blackColor);
        FrameRect(&r);
    }
    // The patterns in black on white, as the fill-type popup shows them.
    for (SInt32 pattern = 2; pattern < kTextureRangePatternLimit; ++pattern) {
        Rect r = pattern_rect(pattern);
        // Without a pattern table the cell is filled with a pattern of no set bits, which shows as
        // plain white in its frame.
        const Pattern fill = gPatternTable ? gPatternTable[pattern] : Pattern {};
        ForeColor(blackColor);
        BackColor(whiteColor);
        FillRect(&r, &fill);
        FrameRect(&r);
    }
}

void copy_grid_to_window()
{
    TextureRangeWindowState& s = gTextureRangeWindowState;
    if (!s.gridWorld || !s.windowRef)
        return;
    StSaveGWorld saved(GetWindowPort(s.windowRef));
    ForeColor(blackColor);
    BackColor(whiteColor);
    // One rectangle serves as source and destination, since the world shares the window's
    // coordinates.
    Rect g = kGridsRect;
    CopyBits(GetPortBitMapForCopyBits(s.gridWorld), GetPortBitMapForCopyBits(GetWindowPort(s.windowRef)), &g, &g,
        srcCopy, nullptr);
    // One number holds both kinds of choice: negative is none, 256 and up is a picture cell (263
    // is cell 7), anything else a pattern. This works only while pattern numbers stay below 256.
    if (s.selection >= 0) {
        // The choice in red, 4 wide, 4 outside the cell (clipped by the grid's edge).
        Rect r = s.selection >= 256 ? cell_rect(s.selection - 256) : pattern_rect(s.selection);
        // The rectangle grows by 2 on each side and the pen is 2 wide, so the line lies just
        // outside the cell: for a cell starting at 320 it covers 318 and 319.
        InsetRect(&r, -2, -2);
        RGBColor red { 65535, 0, 0 };
        RGBForeColor(&red);
        PenSize(2, 2);
        FrameRect(&r);
        // Pen and colour belong to the window's port; left as they are, they would thicken and
        // redden whatever is drawn there next.
        PenNormal();
        ForeColor(blackColor);
    }
}

OSStatus grid_handler(EventHandlerCallRef, EventRef event, void*)
{
    const UInt32 kind = GetEventKind(event);
    if (kind == kEventControlDraw) {
        // The grid's pictures are drawn when the window is first shown, not at start-up.
        if (!gTextureRangeWindowState.gridDrawn) {
            draw_grid_world();
            // Later draws only copy the world, so a change to the pictures or patterns would not
            // show unless this flag were cleared.
            gTextureRangeWindowState.gridDrawn = true;
        }
        copy_grid_to_window();
        return noErr;
    }
    if (kind == kEventControlClick) {
        const Point where = PopupClickPointInWindow(gTextureRangeWindowState.gridPane, event);
        // The patterns are tried first. A click in neither grid gives cell -1, which
        // ChooseTextureRangeGridCell ignores.
        if (const SInt32 pattern = TextureRangePatternAt(where); pattern >= 0)
            ChooseTextureRangePattern(pattern);
        else
            ChooseTextureRangeGridCell(TextureRangeGridCellAt(where));
        return noErr;
    }
    return eventNotHandledErr;
}

// The list test's pane: the tab's background and the list box's frame.
OSStatus list_pane_handler(EventHandlerCallRef, EventRef, void*)
{
    TextureRangeWindowState& s = gTextureRangeWindowState;
    if (!s.windowRef || !s.listPane)
        return noErr;
    StSaveGWorld saved(GetWindowPort(s.windowRef));
    Rect r {};
    GetControlBounds(s.listPane, &r);
    const RGBColor tabGround { 0xEC00, 0xEC00, 0xEC00 };
    RGBForeColor(&tabGround);
    PaintRect(&r);
    ForeColor(blackColor);
    // The list fills the pane from kListTop down, so the frame is set one pixel outside it: above
    // its top and beyond the pane's left, right and bottom edges.
    Rect box { SInt16(r.top + kListTop - 1), SInt16(r.left - 1), SInt16(r.bottom + 1), SInt16(r.right + 1) };
    FrameRect(&box);
    return noErr;
}

// The image well: a sunken well with a cross, as an empty well shows.
OSStatus image_well_handler(EventHandlerCallRef, EventRef event, void*)
{
    TextureRangeWindowState& s = gTextureRangeWindowState;
    if (GetEventKind(event) != kEventControlDraw)
        return eventNotHandledErr; // clicks and hits go on to the standard handling
    if (!s.windowRef || !s.imageWell)
        return noErr;
    StSaveGWorld saved(GetWindowPort(s.windowRef));
    Rect r {};
    GetControlBounds(s.imageWell, &r);
    // Dark on the left and top edges and light on the right and bottom ones makes the well look
    // sunken.
    const RGBColor shade { 0x8800, 0x8800, 0x8800 }, light { 0xFFFF, 0xFFFF, 0xFFFF }, ground { 0xF400, 0xF400, 0xF400 };
    RGBForeColor(&ground);
    PaintRect(&r);
    RGBForeColor(&shade);
    // The pen paints the pixel below and right of its position, so the last column inside is right
    // - 1: 90 for a well from 27 to 91.
    MoveTo(r.left, SInt16(r.bottom - 1));
    LineTo(r.left, r.top);
    LineTo(SInt16(r.right - 1), r.top);
    // The pen still stands at the top right corner, so the light edge continues from there, down
    // and back along the bottom.
    RGBForeColor(&light);
    LineTo(SInt16(r.right - 1), SInt16(r.bottom - 1));
    LineTo(r.left, SInt16(r.bottom - 1));
    RGBForeColor(&shade);
    // The offsets 6 and 7 leave six clear pixels on both sides: in a well from 27 to 91 the cross
    // runs from 33 to 84.
    MoveTo(SInt16(r.left + 6), SInt16(r.top + 6));
    LineTo(SInt16(r.right - 7), SInt16(r.bottom - 7));
    MoveTo(SInt16(r.right - 7), SInt16(r.top + 6));
    LineTo(SInt16(r.left + 6), SInt16(r.bottom - 7));
    ForeColor(blackColor);
    return noErr;
}

// The user data is the tab's number itself cast to a pointer, as build_tab_panes passed it, and
// must never be dereferenced.
OSStatus tab_hit(EventHandlerCallRef, EventRef, void* tab)
{
    SelectTextureRangeTab(SInt32(reinterpret_cast<std::intptr_t>(tab)));
    return noErr;
}

// Here too the pointer is a plain number, the count of lines to show.
OSStatus list_button_hit(EventHandlerCallRef, EventRef, void* lines)
{
    SetTextureRangeListLines(UInt32(reinterpret_cast<std::uintptr_t>(lines)));
    return noErr;
}

// An arrow was pressed: the toolbox stepped the value by one; the turn wraps round.
void rotation_arrows_action(ControlRef control, ControlPartCode part)
{
    if (part != kControlUpButtonPart && part != kControlDownButtonPart)
        return;
    const bool up = part == kControlUpButtonPart;
    // The step is taken back to find the old value, then made again with the wrap. Up from 359 the
    // control holds 360, so before is 359 and the new turn 0; down from 0 it holds -1, so before
    // is 0 and the new turn 359.
    const SInt32 before = GetControl32BitValue(control) - (up ? 1 : -1);
    SetTextureRangeRotation(TextureRangeRotationStep(before, up));
}

void set_rotation_text()
{
    TextureRangeWindowState& s = gTextureRangeWindowState;
    if (!s.rotationText)
        return;
    const std::string text = "Turn: " + TextureRangeRotationText(gTileEditingCopy.tileRotationAngle);
    CFStringRef string = CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8);
    // The control is given the reference, hence the size of a pointer and not of the text. Our own
    // reference is released straight after.
    SetControlData(s.rotationText, 0, kControlStaticTextCFStringTag, sizeof string, &string);
    CFRelease(string);
    HIViewSetNeedsDisplay(s.rotationText, true);
}

// A tile slider moved: its setting takes the value (within its range) and the preview is
// redrawn with it while the thumb moves.
void tile_slider_action(ControlRef control, ControlPartCode)
{
    // The slider is found by comparing references, and its index is also its
    // TextureRangeTileSlider value, so the array and the enum must keep the same order.
    TextureRangeWindowState& s = gTextureRangeWindowState;
    for (int i = 0; i < kTextureRangeTileSliderCount; ++i)
        if (s.tileSliders[i] == control)
            SetTextureRangeTileSetting(TextureRangeTileSlider(i), GetControl32BitValue(control));
}

}

// The stored floats rounded to the whole numbers a slider can hold: 2.6 tiles across gives 3. The
// constructor uses this to place the thumbs.
SInt32 TextureRangeTileSettingValue(TextureRangeTileSlider slider)
{
    const TileEditingCopy& tile = gTileEditingCopy;
    switch (slider) {
    case TextureRangeTileSlider::across: return SInt32(std::lround(tile.numHorTiles));
    case TextureRangeTileSlider::down: return SInt32(std::lround(tile.numVertTiles));
    case TextureRangeTileSlider::scale: return SInt32(std::lround(tile.tileScale));
    }
    return 0;
}

// These limits repeat kSliderRange in the constructor, and the two must be changed together. A
// value outside is pulled in, so 0 across becomes 1. The slider is not moved, so a call from
// elsewhere leaves its thumb where it was.
void SetTextureRangeTileSetting(TextureRangeTileSlider slider, SInt32 value)
{
    TileEditingCopy& tile = gTileEditingCopy;
    switch (slider) {
    case TextureRangeTileSlider::across: tile.numHorTiles = float(std::clamp<SInt32>(value, 1, 40)); break;
    case TextureRangeTileSlider::down: tile.numVertTiles = float(std::clamp<SInt32>(value, 1, 40)); break;
    case TextureRangeTileSlider::scale: tile.tileScale = float(std::clamp<SInt32>(value, 10, 800)); break;
    }
    if (gTextureRangeWindowState.view)
        HIViewSetNeedsDisplay(gTextureRangeWindowState.view, true);
}

SInt32 TextureRangePatternAt(Point where)
{
    // PtInRect leaves out the right and bottom edges, so the divisions below cannot give a row or
    // column past the last.
    if (!PtInRect(where, &kPatternRect))
        return -1;
    const SInt32 pattern = 2 + ((where.v - kPatternRect.top) / kTextureRangePatternCell) * kTextureRangePatternColumns
        + (where.h - kPatternRect.left) / kTextureRangePatternCell;
    // The last row may have more cells than there are patterns left; those cells count as a miss.
    return pattern < kTextureRangePatternLimit ? pattern : -1;
}

// Only marks the pattern as chosen: neither the texture slots nor the tile settings change. A
// number outside the table leaves the earlier choice standing.
void ChooseTextureRangePattern(SInt32 pattern)
{
    TextureRangeWindowState& s = gTextureRangeWindowState;
    if (pattern < 2 || pattern >= kTextureRangePatternLimit)
        return;
    s.selection = pattern;
    if (s.gridPane)
        HIViewSetNeedsDisplay(s.gridPane, true);
}

// Rounded to the nearest whole degree, so 44.6 reads as 45. set_rotation_text hands the result on
// as UTF-8 because of the degree sign.
std::string TextureRangeRotationText(float degrees)
{
    return std::to_string(long(std::lround(degrees))) + "\u00B0";
}

// Expects a value from 0 to 359 and keeps it there: 359 up gives 359 - 359 = 0, and 0 down gives 0
// + 359 = 359.
SInt32 TextureRangeRotationStep(SInt32 value, bool up)
{
    if (up)
        return value + 1 > 359 ? value - 359 : value + 1;
    return value - 1 < 0 ? value + 359 : value - 1;
}

// Limits rather than wraps: 400 becomes 359 and -5 becomes 0. Wrapping belongs to
// TextureRangeRotationStep, which the arrows go through first.
void SetTextureRangeRotation(SInt32 degrees)
{
    TextureRangeWindowState& s = gTextureRangeWindowState;
    gTileEditingCopy.tileRotationAngle = float(std::clamp<SInt32>(degrees, 0, 359));
    // Needed after an arrow press too, when the control may still hold -1 or 360.
    if (s.rotationArrows)
        SetControl32BitValue(s.rotationArrows, SInt32(gTileEditingCopy.tileRotationAngle));
    set_rotation_text();
    if (s.view)
        HIViewSetNeedsDisplay(s.view, true);
}

bool TextureRangeRotationControlsWanted()
{
    const CurrentStyleSettings& settings = gCurrentStyleSettings;
    // Page 1 looks at the shadow's fill and every other page at the main fill. The controls are
    // wanted only for types 2 and 4, and only while both popups are on their first tab.
    const SInt16 fillType = gWorkshopPage == 1 ? settings.shadowFillType : settings.mainFillType;
    return (fillType == 2 || fillType == 4) && gFillTypeTab == 0 && gColorPopupTab == 0;
}

// Nothing here watches the fill type, so this has to be called when it may have changed: it runs
// when the window is built and each time it is activated.
void ShowTextureRangeRotationControls()
{
    TextureRangeWindowState& s = gTextureRangeWindowState;
    const bool shown = TextureRangeRotationControlsWanted();
    for (ControlRef control : { s.rotationArrows, s.rotationText })
        if (control)
            shown ? ShowControl(control) : HideControl(control);
}

void SelectTextureRangeTab(SInt32 tab)
{
    TextureRangeWindowState& s = gTextureRangeWindowState;
    // A number out of range picks the nearer tab, so 5 selects the list test.
    s.tab = std::clamp<SInt32>(tab, 0, 1);
    // The two buttons are made without automatic toggling, so both marks are set here, the one
    // switched off included.
    for (SInt32 i = 0; i < 2; ++i)
        if (s.tabs[i])
            SetControl32BitValue(s.tabs[i], i == s.tab ? 1 : 0);
    // Hide the one first, then show the other, so that nothing of the hidden one stays.
    if (s.tab == 0) {
        if (s.listPane)
            HideControl(s.listPane);
        if (s.gridPane)
            ShowControl(s.gridPane);
    } else {
        if (s.gridPane)
            HideControl(s.gridPane);
        if (s.listPane)
            ShowControl(s.listPane);
    }
    if (s.windowRef)
        HIViewSetNeedsDisplay(HIViewGetRoot(s.windowRef), true);
}

void SetTextureRangeListLines(UInt32 lines)
{
    TextureRangeWindowState& s = gTextureRangeWindowState;
    // Without a list the count is not recorded either, so TextureRangeListLines keeps its earlier
    // answer.
    if (!s.listView)
        return;
    // The list takes the count and answers "not handled" so that others may see it too.
    (void)SetControlData(s.listView, 0, kListCountTag, sizeof lines, &lines);
    s.listLines = lines;
    HIViewSetNeedsDisplay(s.listView, true);
}

// Answers the count last asked for; it is not read back from the list.
UInt32 TextureRangeListLines() { return gTextureRangeWindowState.listLines; }

// Cells without a picture (0 to 4) are answered as well; refusing them is left to
// ChooseTextureRangeGridCell.
SInt32 TextureRangeGridCellAt(Point where)
{
    if (!PtInRect(where, &kGridRect))
        return -1;
    return ((where.v - kGridRect.top) / kTextureRangeGridCell) * kTextureRangeGridColumns
        + (where.h - kGridRect.left) / kTextureRangeGridCell;
}

void ChooseTextureRangeGridCell(SInt32 cell)
{
    TextureRangeWindowState& s = gTextureRangeWindowState;
    // Covers the five empty cells and the -1 of a click outside, and leaves the earlier choice
    // standing.
    if (cell < 5 || cell >= kTextureRangeGridColumns * kTextureRangeGridRows)
        return;
    s.selection = 256 + cell;
    PicHandle picture = GetLibraryPicture(cell - 5, false, false, nullptr, nullptr, nullptr);
    GLViewWindowRec* record = GetGLViewWindowRec(s.windowRef);
    // Slot 0 is what the preview shows. Without a context the picture is not drawn into it, but
    // the cell is still marked as chosen.
    if (picture && record && record->aglContext && aglSetCurrentContext(record->aglContext))
        DrawPictureIntoTextureSlot(0, picture);
    ReleaseLibraryPicture(picture);
    set_rotation_text();
    if (s.gridPane)
        HIViewSetNeedsDisplay(s.gridPane, true);
    if (s.view)
        HIViewSetNeedsDisplay(s.view, true);
}

namespace {

// GetMessageString leaves its text in the global gMessageString, so it is converted at once,
// before another call can replace it. The caller owns the string and must release it, and has to
// allow for null.
CFStringRef message_string(SInt16 item)
{
    GetMessageString(item);
    return CFStringCreateWithPascalString(nullptr, gMessageString, kCFStringEncodingMacRoman);
}

// The tabs and the list test's pane, the image well and the rotation arrows.
void build_tab_panes(WindowRef window)
{
    TextureRangeWindowState& s = gTextureRangeWindowState;
    static const EventTypeSpec kHit { kEventClassControl, kEventControlHit };
    for (SInt32 i = 0; i < 2; ++i) {
        // The second tab starts 104 to the right of the first: its width of 100 and a gap of 4.
        const Rect r { kTabsTop, SInt16(kGridRect.left + i * (kTabWidth + 4)), SInt16(kTabsTop + 20),
            SInt16(kGridRect.left + i * (kTabWidth + 4) + kTabWidth) };
        CFStringRef title = message_string(SInt16(360 + i));
        // The first button starts switched on, which agrees with the list pane being hidden
        // further down.
        if (CreateRadioButtonControl(window, &r, title, i == 0 ? 1 : 0, false, &s.tabs[i]) == noErr && s.tabs[i]) {
            (void)InstallControlEventHandler(s.tabs[i], tab_hit, 1, &kHit,
                reinterpret_cast<void*>(std::intptr_t(i)), nullptr); // else the tab does nothing
            ShowControl(s.tabs[i]);
        }
        if (title)
            CFRelease(title);
    }
    // The pane takes the same rectangle as the grid pane, so the tabs swap the two in place.
    s.listPane = MakeWorkshopPane(window, nullptr, kGridsRect);
    if (s.listPane) {
        static const EventTypeSpec kDraw { kEventClassControl, kEventControlDraw };
        (void)InstallControlEventHandler(s.listPane, list_pane_handler, 1, &kDraw, nullptr, nullptr);
        static const char* const kTitles[3] = { "10 Lines", "100 Lines", "1000 Lines" };
        static const UInt32 kCommands[3] = { FOUR_CHAR_CODE("STEN"), FOUR_CHAR_CODE("SHUN"), FOUR_CHAR_CODE("SKIL") };
        for (int i = 0; i < 3; ++i) {
            // The buttons start 10, 110 and 210 in from the pane's left edge.
            const SInt16 left = SInt16(kGridsRect.left + 10 + i * (kListButtonWidth + kListButtonGap));
            const Rect r { SInt16(kGridsRect.top + 10), left, SInt16(kGridsRect.top + 10 + kListButtonHeight),
                SInt16(left + kListButtonWidth) };
            CFStringRef title = CFStringCreateWithCString(nullptr, kTitles[i], kCFStringEncodingUTF8);
            if (CreatePushButtonControl(window, &r, title, &s.listButtons[i]) == noErr && s.listButtons[i]) {
                // The line count is set by list_button_hit through the user data; HandleCommand
                // has no case for these commands.
                SetControlCommandID(s.listButtons[i], kCommands[i]);
                (void)EmbedControl(s.listButtons[i], s.listPane);
                // Inside the pane its frame counts from the pane's top left.
                const HIRect inPane = HIRectMake(float(r.left - kGridsRect.left), float(r.top - kGridsRect.top),
                    kListButtonWidth, kListButtonHeight);
                HIViewSetFrame(s.listButtons[i], &inPane);
                ShowControl(s.listButtons[i]);
                (void)InstallControlEventHandler(s.listButtons[i], list_button_hit, 1, &kHit,
                    reinterpret_cast<void*>(std::uintptr_t(kListLines[i])), nullptr);
            }
            if (title)
                CFRelease(title);
        }
        HIViewRef scroll = nullptr;
        if (CreateImageListView(&scroll) != noErr || !scroll) {
            // The pane and its buttons stay even if the list cannot be made; their clicks then
            // change nothing.
            Str255 message;
            lv::set_pstring(message, " CreateListView failed");
            DebugStr(message);
        } else {
            HIViewAddSubview(s.listPane, scroll);
            const HIRect frame = HIRectMake(0, kListTop, kGridsRect.right - kGridsRect.left,
                kGridsRect.bottom - kGridsRect.top - kListTop);
            HIViewSetFrame(scroll, &frame);
            HIViewSetVisible(scroll, true);
            const HIViewID listID { FOUR_CHAR_CODE("ZQIL"), SInt32(FOUR_CHAR_CODE("HILV")) };
            // What was created is the scroll view; the list inside it is looked up by its ID, as
            // the line count has to go to the list itself.
            if (HIViewFindByID(scroll, listID, &s.listView) != noErr)
                s.listView = nullptr;
        }
        HideControl(s.listPane); // the first tab shows the grids
    }
    s.imageWell = MakeWorkshopPane(window, nullptr, kImageWellRect);
    if (s.imageWell) {
        static const EventTypeSpec kWellEvents[] = { { kEventClassControl, kEventControlDraw },
            { kEventClassControl, kEventControlClick }, { kEventClassControl, kEventControlHit } };
        if (InstallControlEventHandler(s.imageWell, image_well_handler, 3, kWellEvents, nullptr, nullptr) != noErr)
            SysBeep(0);
    }
    // The range goes one past each end so that a press at 359 or 0 really moves the value and
    // rotation_arrows_action can wrap it. Ending at 359, the control would stay there on a press
    // up, and the action would work out 358 and return to 359.
    if (CreateLittleArrowsControl(window, &kRotationArrows, SInt32(gTileEditingCopy.tileRotationAngle), -1, 360, 1,
            &s.rotationArrows)
            == noErr
        && s.rotationArrows)
        SetControlAction(s.rotationArrows, NewControlActionUPP(rotation_arrows_action));
    ShowTextureRangeRotationControls();
}

}

TextureRangeWindow::TextureRangeWindow()
    : TWindow(kDocumentWindowClass,
          kWindowCloseBoxAttribute | kWindowCollapseBoxAttribute | kWindowCompositingAttribute
              | kWindowStandardHandlerAttribute,
          [] {
              // Static because the base class gets its address after the lambda has returned.
              static const Rect initial = { 320, 320, SInt16(320 + kContentHeight), SInt16(320 + kContentWidth) };
              return &initial;
          }())
{
    WindowRef window = GetWindowRef();
    // Without a window nothing is entered in the state, so a later NewTextureRangeWindow tries
    // again.
    if (!window)
        return;
    TextureRangeWindowState& s = gTextureRangeWindowState;
    s.window = this;
    s.windowRef = window;
    SetWindowActivationScope(window, kWindowActivationScopeIndependent);
    SetTitle(CFSTR("TextureRange_2_ViewWindow"));
    // Activation: the fill may have changed in the workshop meanwhile (the turn's controls
    // follow it).
    static const EventTypeSpec kWindowEvents[] = { { kEventClassWindow, kEventWindowClose },
        { kEventClassWindow, kEventWindowActivated } };
    RegisterForEvents(2, kWindowEvents);
    const HIRect frame = HIRectMake(kViewFrame.left, kViewFrame.top, kViewFrame.right - kViewFrame.left,
        kViewFrame.bottom - kViewFrame.top);
    // The GL context is attached to this window's record, the same one ChooseTextureRangeGridCell
    // looks up later by the window reference.
    CreateTextureRangeView(window, &frame, RGBColor { 65535, 0, 0 }, &s.view);
    if (s.view) {
        SetControlCommandID(s.view, FOUR_CHAR_CODE("oglv"));
        HIViewSetVisible(s.view, true);
    }
    s.rotationText = MakeWorkshopText(window, nullptr, kRotationText, "");
    // The text was made empty; this fills in the current turn.
    set_rotation_text();
    s.gridPane = MakeWorkshopPane(window, nullptr, kGridsRect);
    if (s.gridPane) {
        static const EventTypeSpec kGridEvents[] = { { kEventClassControl, kEventControlDraw },
            { kEventClassControl, kEventControlClick } };
        if (InstallControlEventHandler(s.gridPane, NewEventHandlerUPP(grid_handler), 2, kGridEvents, nullptr, nullptr)
            != noErr)
            SysBeep(0);
    }
    static const char* const kSliderTitles[kTextureRangeTileSliderCount] = { "Across", "Down", "Scale %" };
    static const SInt32 kSliderRange[kTextureRangeTileSliderCount][2] = { { 1, 40 }, { 1, 40 }, { 10, 800 } };
    for (int i = 0; i < kTextureRangeTileSliderCount; ++i) {
        // Rows are 26 apart. A slider runs from 2 above its row to 18 below, which leaves 6 pixels
        // before the next one.
        const SInt16 top = SInt16(kSliderTop + i * kSliderRow);
        MakeWorkshopText(window, nullptr, Rect { top, kGridRect.left, SInt16(top + 16), SInt16(kGridRect.left + 60) },
            kSliderTitles[i]);
        // Only the thumb's starting place is limited here; a stored setting outside the range
        // stays as it is until the slider is moved.
        const SInt32 value = std::clamp(TextureRangeTileSettingValue(TextureRangeTileSlider(i)), kSliderRange[i][0],
            kSliderRange[i][1]);
        const Rect frame = { SInt16(top - 2), SInt16(kGridRect.left + 64), SInt16(top + 18), kPatternRect.right };
        ControlRef slider = nullptr;
        // Live tracking is on, so tile_slider_action is called during the drag and not only at its
        // end.
        if (CreateSliderControl(window, &frame, value, kSliderRange[i][0], kSliderRange[i][1], kControlSliderDoesNotPoint,
                0, true, NewControlActionUPP(tile_slider_action), &slider)
                == noErr
            && slider) {
            const HIRect r = HIRectMake(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
            HIViewSetFrame(slider, &r);
            ShowControl(slider);
            // Entered only on success, so a slider that could not be made leaves its place empty
            // and matches no control.
            s.tileSliders[i] = slider;
        }
    }
    build_tab_panes(window);
    // The world covers both grids in window coordinates and stays undrawn until the pane's first
    // draw. If it cannot be made, the pointer is null and the grids stay blank, though clicks in
    // them still choose.
    if (!NewLockedGWorld(&s.gridWorld, kGridsRect) || !s.gridWorld) {
        s.gridWorld = nullptr;
        std::fprintf(stderr, "Lettrovane: the texture-range window's grid could not be made.\n");
    }
}

TextureRangeWindow::~TextureRangeWindow()
{
    SysBeep(1);
    // The shared state is touched only if it still names this object; after a reset it does not.
    if (gTextureRangeWindowState.window == this) {
        // The view and its window go: the refresh timer must not reach them.
        if (gTextureRangeGLWindow == gTextureRangeWindowState.windowRef) {
            // With these two null, TextureRangeTimerProc returns before it touches the window or
            // the view.
            gTextureRangeGLWindow = nullptr;
            gTextureRangeView.view = nullptr;
        }
        // Clearing this lets the next NewTextureRangeWindow build a new window.
        gTextureRangeWindowState.window = nullptr;
        gTextureRangeWindowState.windowRef = nullptr;
    }
}

// Only this command is enabled and answered here; false leaves the status of the others to whoever
// is asked next.
Boolean TextureRangeWindow::UpdateCommandStatus(const HICommand& command)
{
    if (command.commandID == FOUR_CHAR_CODE("TGRO")) {
        EnableMenuCommand(nullptr, command.commandID);
        return true;
    }
    return false;
}

Boolean TextureRangeWindow::HandleCommand(const HICommand& command)
{
    switch (command.commandID) {
    case FOUR_CHAR_CODE("OBBC"):
    case FOUR_CHAR_CODE("OBFC"):
    case FOUR_CHAR_CODE("SWFP"):
        // These three are answered as handled although nothing is done for them.
        return true;
    case FOUR_CHAR_CODE("BEEP"):
        SysBeep(1);
        return true;
    case FOUR_CHAR_CODE("MFDR"):
        // Brings the readout and the preview up to date with the tile settings, then answers false
        // so that the command also goes on to other handlers.
        set_rotation_text();
        if (gTextureRangeWindowState.view)
            HIViewSetNeedsDisplay(gTextureRangeWindowState.view, true);
        return false;
    default:
        return false;
    }
}

// A close request never reaches TWindow, whose handling could do away with the window. Activation
// does, after the turn's controls have been matched to the current fill.
OSStatus TextureRangeWindow::HandleEvent(EventHandlerCallRef callRef, TCarbonEvent& event)
{
    if (event.GetClass() == kEventClassWindow && event.GetKind() == kEventWindowClose) {
        // Closing only hides: the GL context and the texture slots live on.
        Hide();
        return noErr;
    }
    if (event.GetClass() == kEventClassWindow && event.GetKind() == kEventWindowActivated)
        ShowTextureRangeRotationControls();
    return TWindow::HandleEvent(callRef, event);
}

WindowRef NewTextureRangeWindow()
{
    TextureRangeWindowState& s = gTextureRangeWindowState;
    if (s.window)
        return s.windowRef;
    // The pointer is not kept here because the constructor enters the object and its window in the
    // state, which the next line reads.
    new TextureRangeWindow();
    return s.windowRef;
}
