// The object palette: one floating window per run that lists the current document's
// objects, one row each in z-order, and a last row for the document's construction
// template. The rows are drawn by the list view; this window builds the list, keeps its
// row count in step with the document, places itself under the toolbar item that shows
// it, carries the palette's menu and runs the rename sheet. Closing it only hides it.
#pragma once

#include "palettes/PaletteServices.h"  // what other folders call here is declared there
#include "model/ObjectKinds.h"
#include "palettes/objects/ObjectPaletteState.h"
#include "views/framework/TWindow.h"

#include <string_view>

class ObjectListWindow : public TWindow {
public:
    ObjectListWindow();
    ~ObjectListWindow() override;

    Boolean UpdateCommandStatus(const HICommand& command) override;
    Boolean HandleCommand(const HICommand& command) override;
    OSStatus HandleEvent(EventHandlerCallRef callRef, TCarbonEvent& event) override;
    // Hangs the palette centred below `anchor` (the toolbar item's bounds, relative to the
    // document window's structure) and shows it.
    virtual void ShowBelow(const HIRect& anchor);
};

constexpr SInt16 kObjectPaletteLayoutID = 710;

inline ObjectListWindow*& gObjectListWindow = gObjectPalette.window;
inline WindowRef& gObjectPaletteWindowRef = gObjectPalette.windowRef;
inline Rect (&gObjectPaletteRects)[kObjectPaletteRectCount] = gObjectPalette.rects;
inline ControlRef& gObjectOpacityButton = gObjectPalette.opacityButton;
inline SInt32& gObjectCount = gObjectPalette.objectCount;
inline SInt16& gClickedRow = gObjectPalette.clickedRow;
inline UInt32& gObjectPaletteToggleTime = gObjectPalette.toggleTime;

// Builds the palette once (hidden) and answers its window; null when it cannot be made.
WindowRef CreateObjectPaletteWindow();
Boolean ObjectPaletteVisible();
// The toolbar's object list item toggles the palette.
void BindObjectPaletteToolbarItem();

// gObjectCount from the document, and the list's rows with it.
void UpdateObjectListRowCount();

// Runs the rename sheet for `object` on `parent`; 0 when it ran, else the status of the
// first failing step (nothing is then changed).
OSStatus RenameObject(ObjectRecHandle object, WindowRef parent);
// What the sheet's OK does with the text entered: a non-empty text (its first 23
// characters) becomes the object's name, entered by the user; an empty one keeps the name
// and marks it as not the user's.
void ApplyObjectRename(ObjectRecHandle object, std::u16string_view text);

namespace lv {
// Disposes of the palette and clears its state (tests; quitting).
void reset_object_palette_window();
}
