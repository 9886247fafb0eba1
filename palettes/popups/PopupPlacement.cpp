#include "palettes/popups/PopupPlacement.h"

#include "foundation/ui/WindowAndScreenUtilities.h"
#include "model/CurrentObject.h"
#include "foundation/SystemCapabilities.h"
#include "shell/window/ToolPaletteWindow.h"
#include "model/WindowTable.h"
#include "platform/toolbox/WindowHost.h"

namespace {

// The room left between the tool palette and a window moved beside it.
constexpr SInt16 kPaletteGap = 8;

}

OSStatus PlaceWindow(WindowRef window, WindowRef parent, UInt32 method, SInt16 dh, SInt16 dv)
{
    if (!IsValidWindowPtr(window))
        return errInvalidWindowRef;
    if (method >= kWindowCenterOnMainScreen && method <= kWindowAlertPositionOnParentWindowScreen)
        return RepositionWindowByMethod(window, parent, WindowPositionMethod(method));
    const bool own = method >= kWindowCenterOnParentOffset && method <= kWindowAtParentTopLeftOffset2;
    if (own && !IsValidWindowPtr(parent))
        return errInvalidWindowRef;

    Rect structure, content;
    GetWindowStructureRect(&structure, window);
    GetWindowContentRect(&content, window);
    const SInt16 borderLeft = SInt16(content.left - structure.left);
    const SInt16 borderTop = SInt16(content.top - structure.top);

    Rect placed = structure;
    GDHandle device = GetMainDevice();
    if (own) {
        Rect parentStructure;
        GetWindowStructureRect(&parentStructure, parent);
        if (method == kWindowCenterOnParentOffset) {
            CenterRectInRect(&placed, &parentStructure);
            OffsetRect(&placed, dh, dv);
        } else {
            OffsetRect(&placed, SInt16(parentStructure.left + dh - placed.left), SInt16(parentStructure.top + dv - placed.top));
        }
        device = GetDeviceForRect(&parentStructure);
    }
    ConstrainRectToDevice(&placed, device);
    MoveWindow(window, SInt16(placed.left + borderLeft), SInt16(placed.top + borderTop), false);
    return noErr;
}

Rect ClearOfToolPalette(const Rect& structure)
{
    Rect palette {}, common {};
    if (!gToolPaletteWindow || !IsWindowVisible(gToolPaletteWindow)
        || GetWindowBounds(gToolPaletteWindow, kWindowStructureRgn, &palette) != noErr
        || !SectRect(&structure, &palette, &common))
        return structure;
    Rect moved = structure;
    OffsetRect(&moved, SInt16(palette.right + kPaletteGap - structure.left), 0);
    return moved;
}

void MoveWindowClearOfToolPalette(WindowRef window)
{
    Rect structure {};
    if (!IsValidWindowPtr(window) || GetWindowBounds(window, kWindowStructureRgn, &structure) != noErr)
        return;
    const Rect moved = ClearOfToolPalette(structure);
    if (moved.left != structure.left)
        (void)MoveWindowStructure(window, moved.left, moved.top); // a window that cannot move stays where it is
}

Rect BelowDocumentBars(const Rect& structure, SInt16 gap)
{
    WindowRef doc = gCurDocControlBlock ? WindowOfBlock(gCurDocControlBlock) : nullptr;
    Rect content {};
    SInt16 floor = 0;
    if (doc && IsValidWindowPtr(doc) && GetWindowBounds(doc, kWindowContentRgn, &content) == noErr)
        floor = content.top;
    else if (Rect bar {}; !doc && lv::main_menu_bar_window_frame(&bar))
        // With no document the menus stand in a small window of their own, near the top
        // of the screen below the toolbar: the palettes keep below it as below a document's
        // bars, across the whole width, so none hides a menu title or the toolbar.
        floor = bar.bottom;
    else
        return structure;
    if (structure.top >= floor + gap)
        return structure;
    Rect moved = structure;
    OffsetRect(&moved, 0, SInt16(floor + gap - structure.top));
    return moved;
}

void PlacePaletteWindow(WindowRef window)
{
    if (!IsValidWindowPtr(window))
        return;
    Rect screen {};
    if (GDHandle main = GetMainDevice())
        screen = main->gdRect;
    const SInt16 menuBar = GetMBarHeight();
    // Below the document's top: the document window carries its menu bar above its
    // content, so the content's top already lies under the title bar and the menu bar.
    const SInt16 belowBars = SInt16(screen.top + 2 * menuBar + gToolbarHeight);
    SInt16 documentTop = belowBars;
    Rect content {};
    if (gCurDocControlBlock && WindowOfBlock(gCurDocControlBlock)
        && GetWindowBounds(WindowOfBlock(gCurDocControlBlock), kWindowContentRgn, &content) == noErr)
        documentTop = content.top;
    if (window == gToolPaletteWindow)
        MoveWindow(window, SInt16(screen.left + 20), SInt16(documentTop + 44), false);
    else
        MoveWindow(window, SInt16(screen.left + 3), SInt16(belowBars + 1), false);
}

void MoveToolPaletteBelowMenuBarWindow()
{
    Rect structure {};
    if (gCurDocControlBlock || !gToolPaletteWindow || !IsWindowVisible(gToolPaletteWindow)
        || GetWindowBounds(gToolPaletteWindow, kWindowStructureRgn, &structure) != noErr)
        return;
    const Rect placed = BelowDocumentBars(structure);
    if (placed.top != structure.top)
        (void)MoveWindowStructure(gToolPaletteWindow, placed.left, placed.top); // a palette that cannot move stays
}

void MoveWindowBelowDocumentBars(WindowRef window)
{
    Rect structure {};
    if (!IsValidWindowPtr(window) || GetWindowBounds(window, kWindowStructureRgn, &structure) != noErr)
        return;
    const Rect placed = ClearOfToolPalette(BelowDocumentBars(structure));
    if (placed.left != structure.left || placed.top != structure.top)
        (void)MoveWindowStructure(window, placed.left, placed.top); // a window that cannot move stays where it was made
}
