#include "opengl/TextureRangeWindow.h"

#include "foundation/ResetRegistry.h"
#include "foundation/QDStateSavers.h"
#include "palettes/PaletteServices.h"
#include "palettes/popups/PopupDrawers.h"
#include "render/LibraryPictures.h"
#include "render/cache/LockedWorlds.h"
#include "render/page/PageBackground.h"
#include "render/page/RenderScale.h"
#include "platform/toolbox/Sound.h"
#include "render/RectUtilities.h"
#include "styles/WorkshopSelection.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

TextureRangeWindowState gTextureRangeWindowState;

namespace {

// The view and its readout on the left, the grids and the tile sliders on the right: the
// whole window fits a screen 800 pixels high where the window is first placed.
constexpr SInt16 kContentWidth = 620;
constexpr SInt16 kContentHeight = 352;
constexpr Rect kViewFrame = { 12, 27, 268, 283 };
constexpr Rect kRotationText = { 274, 27, 290, 283 };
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
    if (s.gridWorld)
        DisposeGWorld(s.gridWorld);
    // The window object goes with the windows the toolbox closes; only forget it here.
    s = TextureRangeWindowState {};
}

const lv::RegisterReset g_reset_texture_range_window("texture-range window", 877, reset_texture_range_window);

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
    StSaveGWorld saved(s.gridWorld);
    ForeColor(blackColor);
    BackColor(whiteColor);
    Rect all = kGridsRect;
    EraseRect(&all);
    for (SInt32 cell = 0; cell < kTextureRangeGridColumns * kTextureRangeGridRows; ++cell) {
        Rect r = cell_rect(cell);
        if (cell >= 5) {
            if (PicHandle picture = GetLibraryPicture(cell - 5, false, false, nullptr, nullptr, nullptr)) {
                Rect inner = r;
                InsetRect(&inner, 2, 2);
                DrawPictureInRect(picture, inner, false, false, false, false, 100);
                ReleaseLibraryPicture(picture);
            }
        }
        ForeColor(blackColor);
        FrameRect(&r);
    }
    // The patterns in black on white, as the fill-type popup shows them.
    for (SInt32 pattern = 2; pattern < kTextureRangePatternLimit; ++pattern) {
        Rect r = pattern_rect(pattern);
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
    Rect g = kGridsRect;
    CopyBits(GetPortBitMapForCopyBits(s.gridWorld), GetPortBitMapForCopyBits(GetWindowPort(s.windowRef)), &g, &g,
        srcCopy, nullptr);
    if (s.selection >= 0) {
        // The choice in red, 4 wide, 4 outside the cell (clipped by the grid's edge).
        Rect r = s.selection >= 256 ? cell_rect(s.selection - 256) : pattern_rect(s.selection);
        InsetRect(&r, -2, -2);
        RGBColor red { 65535, 0, 0 };
        RGBForeColor(&red);
        PenSize(2, 2);
        FrameRect(&r);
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
            gTextureRangeWindowState.gridDrawn = true;
        }
        copy_grid_to_window();
        return noErr;
    }
    if (kind == kEventControlClick) {
        const Point where = PopupClickPointInWindow(gTextureRangeWindowState.gridPane, event);
        if (const SInt32 pattern = TextureRangePatternAt(where); pattern >= 0)
            ChooseTextureRangePattern(pattern);
        else
            ChooseTextureRangeGridCell(TextureRangeGridCellAt(where));
        return noErr;
    }
    return eventNotHandledErr;
}

void set_rotation_text()
{
    TextureRangeWindowState& s = gTextureRangeWindowState;
    if (!s.rotationText)
        return;
    const std::string text = "Turn: " + TextureRangeRotationText(gTileEditingCopy.tileRotationAngle);
    CFStringRef string = CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8);
    SetControlData(s.rotationText, 0, kControlStaticTextCFStringTag, sizeof string, &string);
    CFRelease(string);
    HIViewSetNeedsDisplay(s.rotationText, true);
}

// A tile slider moved: its setting takes the value (within its range) and the preview is
// redrawn with it while the thumb moves.
void tile_slider_action(ControlRef control, ControlPartCode)
{
    TextureRangeWindowState& s = gTextureRangeWindowState;
    for (int i = 0; i < kTextureRangeTileSliderCount; ++i)
        if (s.tileSliders[i] == control)
            SetTextureRangeTileSetting(TextureRangeTileSlider(i), GetControl32BitValue(control));
}

}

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
    if (!PtInRect(where, &kPatternRect))
        return -1;
    const SInt32 pattern = 2 + ((where.v - kPatternRect.top) / kTextureRangePatternCell) * kTextureRangePatternColumns
        + (where.h - kPatternRect.left) / kTextureRangePatternCell;
    return pattern < kTextureRangePatternLimit ? pattern : -1;
}

void ChooseTextureRangePattern(SInt32 pattern)
{
    TextureRangeWindowState& s = gTextureRangeWindowState;
    if (pattern < 2 || pattern >= kTextureRangePatternLimit)
        return;
    s.selection = pattern;
    if (s.gridPane)
        HIViewSetNeedsDisplay(s.gridPane, true);
}

std::string TextureRangeRotationText(float degrees)
{
    return std::to_string(long(std::lround(degrees))) + "\u00B0";
}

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
    if (cell < 5 || cell >= kTextureRangeGridColumns * kTextureRangeGridRows)
        return;
    s.selection = 256 + cell;
    PicHandle picture = GetLibraryPicture(cell - 5, false, false, nullptr, nullptr, nullptr);
    GLViewWindowRec* record = GetGLViewWindowRec(s.windowRef);
    if (picture && record && record->aglContext && aglSetCurrentContext(record->aglContext))
        DrawPictureIntoTextureSlot(0, picture);
    ReleaseLibraryPicture(picture);
    set_rotation_text();
    if (s.gridPane)
        HIViewSetNeedsDisplay(s.gridPane, true);
    if (s.view)
        HIViewSetNeedsDisplay(s.view, true);
}

TextureRangeWindow::TextureRangeWindow()
    : TWindow(kDocumentWindowClass,
          kWindowCloseBoxAttribute | kWindowCollapseBoxAttribute | kWindowCompositingAttribute
              | kWindowStandardHandlerAttribute,
          [] {
              static const Rect initial = { 320, 320, SInt16(320 + kContentHeight), SInt16(320 + kContentWidth) };
              return &initial;
          }())
{
    WindowRef window = GetWindowRef();
    if (!window)
        return;
    TextureRangeWindowState& s = gTextureRangeWindowState;
    s.window = this;
    s.windowRef = window;
    SetWindowActivationScope(window, kWindowActivationScopeIndependent);
    SetTitle(CFSTR("TextureRange_2_ViewWindow"));
    static const EventTypeSpec kWindowEvents[] = { { kEventClassWindow, kEventWindowClose } };
    RegisterForEvents(1, kWindowEvents);
    const HIRect frame = HIRectMake(kViewFrame.left, kViewFrame.top, kViewFrame.right - kViewFrame.left,
        kViewFrame.bottom - kViewFrame.top);
    CreateTextureRangeView(window, &frame, RGBColor { 65535, 0, 0 }, &s.view);
    if (s.view) {
        SetControlCommandID(s.view, FOUR_CHAR_CODE("oglv"));
        HIViewSetVisible(s.view, true);
    }
    s.rotationText = MakeWorkshopText(window, nullptr, kRotationText, "");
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
        const SInt16 top = SInt16(kSliderTop + i * kSliderRow);
        MakeWorkshopText(window, nullptr, Rect { top, kGridRect.left, SInt16(top + 16), SInt16(kGridRect.left + 60) },
            kSliderTitles[i]);
        const SInt32 value = std::clamp(TextureRangeTileSettingValue(TextureRangeTileSlider(i)), kSliderRange[i][0],
            kSliderRange[i][1]);
        const Rect frame = { SInt16(top - 2), SInt16(kGridRect.left + 64), SInt16(top + 18), kPatternRect.right };
        ControlRef slider = nullptr;
        if (CreateSliderControl(window, &frame, value, kSliderRange[i][0], kSliderRange[i][1], kControlSliderDoesNotPoint,
                0, true, NewControlActionUPP(tile_slider_action), &slider)
                == noErr
            && slider) {
            const HIRect r = HIRectMake(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
            HIViewSetFrame(slider, &r);
            ShowControl(slider);
            s.tileSliders[i] = slider;
        }
    }
    if (!NewLockedGWorld(&s.gridWorld, kGridsRect) || !s.gridWorld) {
        s.gridWorld = nullptr;
        std::fprintf(stderr, "Lettrovane: the texture-range window's grid could not be made.\n");
    }
}

TextureRangeWindow::~TextureRangeWindow()
{
    SysBeep(1);
    if (gTextureRangeWindowState.window == this) {
        // The view and its window go: the refresh timer must not reach them.
        if (gTextureRangeGLWindow == gTextureRangeWindowState.windowRef) {
            gTextureRangeGLWindow = nullptr;
            gTextureRangeView.view = nullptr;
        }
        gTextureRangeWindowState.window = nullptr;
        gTextureRangeWindowState.windowRef = nullptr;
    }
}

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
        return true;
    case FOUR_CHAR_CODE("BEEP"):
        SysBeep(1);
        return true;
    case FOUR_CHAR_CODE("MFDR"):
        set_rotation_text();
        if (gTextureRangeWindowState.view)
            HIViewSetNeedsDisplay(gTextureRangeWindowState.view, true);
        return false;
    default:
        return false;
    }
}

OSStatus TextureRangeWindow::HandleEvent(EventHandlerCallRef callRef, TCarbonEvent& event)
{
    if (event.GetClass() == kEventClassWindow && event.GetKind() == kEventWindowClose) {
        // Closing only hides: the GL context and the texture slots live on.
        Hide();
        return noErr;
    }
    return TWindow::HandleEvent(callRef, event);
}

WindowRef NewTextureRangeWindow()
{
    TextureRangeWindowState& s = gTextureRangeWindowState;
    if (s.window)
        return s.windowRef;
    new TextureRangeWindow();
    return s.windowRef;
}
