// The object palette: one floating window per run that lists the current document's
// objects, one row each in z-order, and a last row for the document's construction
// template. The rows are drawn by the list view; this window builds the list, keeps its
// row count in step with the document, places itself under the toolbar item that shows
// it, carries the palette's menu and runs the rename sheet. Closing it only hides it.
#pragma once

#include "model/ObjectKinds.h"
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

enum : int { kObjectPaletteRectCount = 5 };
constexpr SInt16 kObjectPaletteLayoutID = 710;

extern ObjectListWindow* gObjectListWindow;
extern WindowRef gObjectPaletteWindowRef;
// The rectangles of item list 710: entry 3 the opacity button's frame, entry 4 the
// window's content bounds.
extern Rect gObjectPaletteRects[kObjectPaletteRectCount];
// The slider popup button that a row's opacity box opens.
extern ControlRef gObjectOpacityButton;
// Live drawable objects at the last count; the list shows one more row, the template's.
extern SInt32 gObjectCount;
// The row last clicked in the list.
extern SInt16 gClickedRow;
extern UInt32 gObjectPaletteToggleTime;

// Builds the palette once (hidden) and answers its window; null when it cannot be made.
WindowRef CreateObjectPaletteWindow();
// Hides a visible palette; otherwise closes every popup and shows the palette below the
// toolbar item's bounds `anchor`.
void ToggleObjectPalette(const HIRect& anchor);
Boolean ObjectPaletteVisible();
// The toolbar's object list item toggles the palette.
void BindObjectPaletteToolbarItem();

// gObjectCount from the document, and the list's rows with it.
void UpdateObjectListRowCount();
// After every page drawing: redraws the list when it exists and what its rows show (the
// document, its change count, the objects' order and flags) changed since the last one.
void RefreshObjectListIfReady();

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
