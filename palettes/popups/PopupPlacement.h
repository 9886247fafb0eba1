// Placing the popup windows: the Carbon positioning methods 1-9 (centre, cascade, alert
// position on the main screen, the parent window or the parent's screen) and three
// placements of our own relative to a parent window.
#pragma once

#include "palettes/PaletteServices.h"  // what other folders call here is declared there
#include "platform/toolbox/MacWindows.h"

enum : UInt32 {
    kWindowCenterOnParentOffset = 2541,   // centred on the parent, then moved by (dh, dv)
    kWindowAtParentTopLeftOffset = 2542,  // top-left at the parent's top-left + (dh, dv)
    kWindowAtParentTopLeftOffset2 = 2543, // the same
};

// 0, or -5600 when the window, or a parent the method needs, is not a window (the window
// then keeps its place). dh and dv are used by the three own methods only. Any other
// method keeps the window where it is, moved onto the main screen when it is off it.
OSStatus PlaceWindow(WindowRef window, WindowRef parent, UInt32 method, SInt16 dh, SInt16 dv);

// A window's structure rectangle moved right of the tool palette, at the same height,
// when the palette is shown and the rectangle would cover it; otherwise unchanged. The
// popups and the workshop open below the toolbar, where the palette stands at the left
// of the document window.
Rect ClearOfToolPalette(const Rect& structure);
// Moves the window's structure by ClearOfToolPalette.
void MoveWindowClearOfToolPalette(WindowRef window);
// A window's structure rectangle moved down to start `gap` pixels below where the
// current document window's content starts (under its title bar and the menu bar it
// carries), when it would start higher and so cover them; otherwise unchanged. With no
// document, the same below the menu bar's own window while it is shown.
Rect BelowDocumentBars(const Rect& structure, SInt16 gap = 8);
// Moves the window's structure below the document's bars and clear of the tool palette
// (BelowDocumentBars, then ClearOfToolPalette).
void MoveWindowBelowDocumentBars(WindowRef window);
