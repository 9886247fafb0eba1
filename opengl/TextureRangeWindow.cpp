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
#include "styles/WorkshopSelection.h"

#include <cmath>
#include <cstdio>
#include <string>

TextureRangeWindowState gTextureRangeWindowState;

namespace {

constexpr SInt16 kContentWidth = 310;
constexpr SInt16 kContentHeight = 470;
constexpr Rect kViewFrame = { 12, 27, 268, 283 };
constexpr Rect kRotationText = { 274, 27, 290, 283 };
constexpr Rect kGridRect = { 300, 11, SInt16(300 + kTextureRangeGridRows * kTextureRangeGridCell),
    SInt16(11 + kTextureRangeGridColumns * kTextureRangeGridCell) };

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
    Rect all = kGridRect;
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
}

void copy_grid_to_window()
{
    TextureRangeWindowState& s = gTextureRangeWindowState;
    if (!s.gridWorld || !s.windowRef)
        return;
    StSaveGWorld saved(GetWindowPort(s.windowRef));
    ForeColor(blackColor);
    BackColor(whiteColor);
    Rect g = kGridRect;
    CopyBits(GetPortBitMapForCopyBits(s.gridWorld), GetPortBitMapForCopyBits(GetWindowPort(s.windowRef)), &g, &g,
        srcCopy, nullptr);
    if (s.selection >= 0) {
        // The choice in red, 4 wide, 4 outside the cell (clipped by the grid's edge).
        Rect r = cell_rect(s.selection);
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
        ChooseTextureRangeGridCell(TextureRangeGridCellAt(PopupClickPointInWindow(gTextureRangeWindowState.gridPane, event)));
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
    s.selection = cell;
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
    s.gridPane = MakeWorkshopPane(window, nullptr, kGridRect);
    if (s.gridPane) {
        static const EventTypeSpec kGridEvents[] = { { kEventClassControl, kEventControlDraw },
            { kEventClassControl, kEventControlClick } };
        if (InstallControlEventHandler(s.gridPane, NewEventHandlerUPP(grid_handler), 2, kGridEvents, nullptr, nullptr)
            != noErr)
            SysBeep(0);
    }
    if (!NewLockedGWorld(&s.gridWorld, kGridRect) || !s.gridWorld) {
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
