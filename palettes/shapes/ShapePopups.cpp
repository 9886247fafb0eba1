#include "palettes/shapes/ShapePopups.h"

#include "foundation/ResetRegistry.h"
#include "model/ActiveObject.h"
#include "model/CurrentObject.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "palettes/shapes/ArcPalette.h"
#include "palettes/shapes/CornerPalette.h"
#include "palettes/PaletteCursors.h"
#include "palettes/shapes/PolygonPalette.h"
#include "palettes/shapes/ShapePaletteFrame.h"
#include "palettes/popups/PopupWindows.h"
#include "palettes/shapes/StarPalette.h"
#include "palettes/popups/PopupPlacement.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/MacWindows.h"
#include "views/SegmentView.h"
#include "views/toolbar/ToolbarItems.h"
#include "views/toolbar/ToolbarWindow.h"

namespace {

// The remembered state of a palette that has no window.
Boolean g_visible[kShapePopupCount];

WindowRef window_of(SInt16 popup)
{
    switch (popup) {
    case kShapePopupPolygonal: return gCornerPaletteWindow;
    case kShapePopupShape3: return gPolygonPaletteWindow;
    case kShapePopupShape5: return gStarPaletteWindow;
    case kShapePopupCircle: return gArcPaletteWindow;
    default: return nullptr;
    }
}

WindowRef make(SInt16 popup)
{
    switch (popup) {
    case kShapePopupPolygonal:
        (void)CreateCornerPalette(); // without a window the palette stays closed
        break;
    case kShapePopupShape3:
        (void)CreatePolygonPalette();
        break;
    case kShapePopupShape5:
        (void)CreateStarPalette();
        break;
    case kShapePopupCircle:
        (void)CreateArcPalette();
        break;
    default:
        break;
    }
    SyncPaletteCursorWindows();
    return window_of(popup);
}

} // namespace

Boolean IsShapePopupVisible(SInt16 popup)
{
    if (popup < 0 || popup >= kShapePopupCount)
        return false;
    if (WindowRef w = window_of(popup))
        return IsWindowVisible(w);
    return g_visible[popup];
}

Boolean PanelMatchesVisibleShapePopup(ObjectRecHandle h)
{
    if (!IsSelectedPanel(h))
        return false;
    if (IsShapePopupVisible(kShapePopupPolygonal))
        return IsPanelShapeKind1or11to13(h);
    if (IsShapePopupVisible(kShapePopupShape3))
        return IsPanelShapeKind3(h);
    if (IsShapePopupVisible(kShapePopupShape5))
        return IsPanelShapeKind5(h);
    if (IsShapePopupVisible(kShapePopupCircle))
        return IsCirclePanelShapeKind0or2(h);
    return false;
}

void SetShapePopupVisible(SInt16 popup, Boolean visible)
{
    if (popup < 0 || popup >= kShapePopupCount)
        return;
    if (WindowRef w = window_of(popup)) {
        if (visible)
            ShowWindow(w);
        else
            HideWindow(w);
        return;
    }
    g_visible[popup] = visible;
}

namespace {

constexpr SInt16 kBesideGap = 4;

// Right of the view that opened it, at its top; left of it when the right would run off
// the screen; and never over the tool palette, which stays reachable while it is open.
void place_beside(WindowRef window, const Rect& anchor)
{
    Rect frame {};
    if (GetWindowBounds(window, kWindowStructureRgn, &frame) != noErr)
        return;
    const SInt16 width = SInt16(frame.right - frame.left);
    SInt16 left = SInt16(anchor.right + kBesideGap);
    Rect screen {};
    if (GetAvailableWindowPositioningBounds(GetMainDevice(), &screen) == noErr && !EmptyRect(&screen)
        && left + width > screen.right && anchor.left - kBesideGap - width >= screen.left)
        left = SInt16(anchor.left - kBesideGap - width);
    (void)MoveWindowStructure(window, left, anchor.top); // a window that cannot move opens where it was
    MoveWindowClearOfToolPalette(window);
}

// Opened from the toolbar: below the toolbar window at its left, or above it when the
// screen has no room below; never over the toolbar's buttons, the menu bar (the document
// window's, or its own window's with no document), nor over the tool palette.
void place_below_toolbar(WindowRef window, WindowRef toolbar)
{
    Rect bar {}, content {}, popup {};
    if (GetWindowBounds(toolbar, kWindowStructureRgn, &bar) != noErr
        || GetWindowBounds(toolbar, kWindowContentRgn, &content) != noErr
        || GetWindowBounds(window, kWindowStructureRgn, &popup) != noErr)
        return;
    const GDHandle device = GetMaxDevice(&bar);
    const Rect screen = device ? device->gdRect : bar;
    // The whole frame, title bar and all, is what must fit and what is moved: above the
    // toolbar its bottom edge stays clear of it.
    const SInt16 height = SInt16(popup.bottom - popup.top);
    const SInt16 top = bar.bottom + 2 + height <= screen.bottom ? SInt16(bar.bottom + 2) : SInt16(bar.top - height - 2);
    (void)MoveWindowStructure(window, SInt16(content.left + 2), top); // a window that cannot move opens where it was
    if (top > bar.top)
        MoveWindowBelowDocumentBars(window);
    else
        MoveWindowClearOfToolPalette(window);
}

void show_placed(SInt16 popup, const Rect* anchor, WindowRef toolbar)
{
    WindowRef window = make(popup);
    if (!window)
        return;
    HidePopupWindowsExcept(nullptr, window, nullptr);
    if (toolbar)
        place_below_toolbar(window, toolbar);
    else
        place_beside(window, *anchor);
    ObjectRecHandle first = nullptr;
    if (GetFirstSelectedStyledObject(&first) && first)
        SetActiveObject(first);
    switch (popup) {
    case kShapePopupPolygonal:
        UpdateCornerPalette(true);
        break;
    case kShapePopupShape3:
        UpdatePolygonPaletteTexts(true);
        break;
    case kShapePopupShape5:
        UpdateStarPalette(true);
        break;
    case kShapePopupCircle:
        SyncArcPalette(true);
        break;
    default:
        break;
    }
    ShowWindow(window);
    BringToFront(window);
}

}

void ShowShapePopup(SInt16 popup, const Rect& anchor) { show_placed(popup, &anchor, nullptr); }

WindowRef GetShapePopupWindow(SInt16 popup)
{
    return popup >= 0 && popup < kShapePopupCount ? make(popup) : nullptr;
}

namespace {

// The palette each segment of the panel shape chooser opens; -1 for none.
SInt16 popup_of_part(SInt32 part)
{
    switch (part) {
    case 1: return kShapePopupPolygonal;
    case 2: return kShapePopupShape3;
    case 3: return kShapePopupCircle;
    case 4: return kShapePopupShape5;
    default: return -1;
    }
}

}

void ChoosePanelShapePalette(HIViewRef view, ControlPartCode part)
{
    const SInt16 popup = popup_of_part(part);
    if (popup < 0)
        return;
    WindowRef owner = view ? GetControlOwner(view) : nullptr;
    if (owner && owner == gToolbarWindow) {
        show_placed(popup, nullptr, owner);
        HIViewSetNeedsDisplay(view, true);
        return;
    }
    Rect anchor {};
    if (view) {
        HIRect bounds {};
        HIViewGetBounds(view, &bounds);
        HIViewConvertRect(&bounds, view, nullptr);
        Rect content {};
        if (owner)
            GetWindowBounds(owner, kWindowContentRgn, &content);
        anchor = { SInt16(content.top + bounds.origin.y), SInt16(content.left + bounds.origin.x),
            SInt16(content.top + bounds.origin.y + bounds.size.height),
            SInt16(content.left + bounds.origin.x + bounds.size.width) };
    }
    ShowShapePopup(popup, anchor);
}

void ReleasePanelShapeButton(WindowRef hidden)
{
    HIViewRef button = gPanelPaletteView;
    if (!button || !hidden)
        return;
    // Another segment's palette opening hides this one: that segment stays pressed.
    const SInt16 popup = popup_of_part(GetControl32BitValue(button));
    if (popup < 0 || window_of(popup) != hidden)
        return;
    SetControl32BitValue(button, 0);
    HIViewSetNeedsDisplay(button, true);
}

void RefreshShapePalettes(Boolean invalidate)
{
    RefreshCornerPalette(invalidate);
    RefreshArcPalette(invalidate);
    RefreshStarPalette(invalidate);
    RefreshPolygonPalette(invalidate);
}

void HideShapePopups()
{
    for (SInt16 popup = 0; popup < kShapePopupCount; ++popup)
        SetShapePopupVisible(popup, false);
}

namespace {
// The pressed segment clicked again: the chooser, which the click left without a segment,
// is drawn so, and its palette closes.
void hide_from_chooser()
{
    HideShapePopups();
    if (gPanelPaletteView)
        HIViewSetNeedsDisplay(gPanelPaletteView, true);
}
}

void InstallPanelShapeChooser()
{
    PanelShapeChooser chooser;
    chooser.choose = ChoosePanelShapePalette;
    chooser.hideToolPopup = hide_from_chooser;
    SetPanelShapeChooser(chooser);
}

void lv::reset_shape_popups()
{
    for (Boolean& v : g_visible)
        v = false;
    reset_corner_palette();
    reset_arc_palette();
    reset_star_palette();
    reset_polygon_palette();
    SyncPaletteCursorWindows();
    for (int i = 0; i < 4; ++i)
        gPopupWindows.floatingPalettes[i] = nullptr;
}

namespace {
// The floating shape palettes' windows and records, then the frame they share; before the
// shell closes the document windows, like the other floating windows.
void reset_shape_palettes()
{
    lv::reset_shape_popups();
    lv::reset_shape_palette_frame_state();
}
const lv::RegisterReset g_reset_shape_palettes("shape palettes", 46, reset_shape_palettes);
}
