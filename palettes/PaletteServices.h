// What earlier folders may call in palettes/. A folder earlier in the subsystem order
// includes this header (or PaletteTypes.h for record types), never the inner headers.
#pragma once

#include "palettes/ColorPaletteWindows.h"
#include "palettes/popups/ColorPopup.h"
#include "palettes/shapes/CornerPalette.h"
#include "views/HIObjectList.h"
#include "foundation/InterfaceSounds.h"
#include "palettes/PaletteCursors.h"
#include "palettes/PaletteReset.h"
#include "paths/PolygonShape.h"
#include "palettes/popups/PopupWindows.h"
#include "palettes/shapes/ShapePopups.h"
#include "styles/StyledRegionPainting.h"
#include "palettes/ToolPalette.h"
#include "palettes/workshop/WorkshopPopupState.h"
#include "palettes/StyleLibraryResources.h"
#include "palettes/popups/StyleLibraryPopup.h"
#include "platform/quartz/CGContext.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/HIView.h"
#include "platform/core/MacTypes.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/StyleRecord.h"
#include "styles/WorkshopSelection.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/CarbonEvents.h"
#include "views/CustomPopupButton.h"
#include "platform/core/FixMath.h"
#include "palettes/workshop/WorkshopLiveApply.h"
#include "platform/core/Memory.h"
#include "model/ObjectKinds.h"
#include "views/framework/TWindow.h"

// ---- FillPreview.h ----

// The picture of one workshop view in its Quartz context: a part's source button shows the
// part's fill, a shader button its shader, a colour button its colour, an effect's colour
// buttons the effect's light colours; any other view the main fill's fore colour.
void DrawFillPreview(HIViewRef view, const Rect* rect, CGContextRef context);
// The source buttons draw their fill unless the element has a plain fill with untouched tiling.
Boolean CurrentFillNeedsPreview();

// ---- FillTypeSegment.h ----

// Reads the value of the popup's own segment view and applies the tiling method.
void ApplyFillTypeSegment();
namespace lv {
void reset_fill_type_segment();
}

// ---- StyleWorkshop.h ----

// Effect of the effects page: 1 emboss, 2 bevel, 3 texture (bump), 4 gloss.
extern UInt32 gWorkshopEffectKind;
// The tints the current element's fore and back colours are given.
extern SInt16 gForeColorTint;
extern SInt16 gBackColorTint;
// The current element's part value; 0 without a current part.
SInt16 GetCurrentElementSetting();
// The part's image id, and the element's fill popup button on that page (the source
// button of its pane; null while the page is not built).
ControlRef GetCurrentElementImage(SInt32* imageID);
// Turns the current element's shader to `angle` degrees (taken modulo 360); on the main
// page only.
void SetCurrentShaderRotation(SInt32 angle);
// Makes the style current and reloads the current page from it.
void RefreshWorkshopFromStyle(StyleRecord* style);
// RefreshWorkshopFromStyle with the first selected styled object's style.
void LoadWorkshopFromSelection();
// Back to the main page, fill element, emboss effect, fore colour; every page reloaded.
void ResetStyleWorkshop();

// ---- WindowContentClicks.h ----

// A document window gets the click as a Carbon mouse-down: its views take it (the page
// view's click interceptor, the scroll bars). The tool palette and the other floating
// windows take it through HandleFloatingWindowClick.
void HandleWindowContentClick(WindowRef window, const EventRecord* event);

// ---- PopupPlacement.h ----

// Moves a palette to its place without bringing it to the front. The tool palette goes
// to the left of the screen, 20 pixels in, with its content 44 pixels below the top of
// the front document window's content: under the document's menu bar, title bar and
// rulers, on the pasteboard left of the page, covering no menu title. Any other palette
// goes under the menu bar and the toolbar at the left of the screen.
void PlacePaletteWindow(WindowRef window);

// ---- WorkshopControls.h ----

// The workshop's controls, made in `window` and embedded at `frame`; null on failure:
// a pane that embeds others, a static text, and a popup button of menu `menuID` sending
// `command`, showing item `value`.
ControlRef MakeWorkshopPane(WindowRef window, HIViewRef parent, const Rect& frame);
ControlRef MakeWorkshopText(WindowRef window, HIViewRef pane, const Rect& frame, const char* text);
ControlRef MakeWorkshopPopup(WindowRef window, HIViewRef pane, const Rect& frame, SInt16 menuID, UInt32 command, SInt32 value);
// Sets the value when the control exists.
void SetWorkshopValue(ControlRef control, SInt32 value);
// Installs the handler for kEventControlDraw only.
void InstallWorkshopDrawHandler(ControlRef control, EventHandlerUPP handler, void* userData);

// ---- WorkshopDials.h ----

// Sets the dial's value and marks it for redrawing; a dial of a workshop page also sets
// its page's fill direction, arrows and readout.
void SetDialAngle(HIViewRef dial, SInt16 degrees);
// The dial views' form of ApplyTileSettingsToActiveObject: the leading value is not read.
void ApplyTileSettingsToActiveObject(SInt32 ignored, Boolean final);
namespace lv {
void reset_workshop_dials();
}

// ---- WorkshopLighting.h ----

// 16.16 Fixed degrees.
extern Fixed gLightAzimuth;
extern Fixed gLightElevation;
// With a selected object loaded into the workshop: the elevation is raised to 30 degrees
// at least and the cast shadow takes the light's direction (the shadow is switched on);
// answers whether the shadow's light changed.
Boolean UpdateCastShadowFromLight();
// Brings the effects page's controls up to date when the workshop shows it.
void RefreshEffectsPageControls();
namespace lv {
void reset_workshop_lighting();
}

// ---- WorkshopListServices.h ----

// The workshop's current shader (0..111).
extern SInt32 gCurrentShaderIndex;
// The style library entry (from 0) to apply, and the library style the workshop shows.
extern SInt16 gStyleLibraryChoice;
// A picture chosen in the image or album list (its part setting `imageID`; `index` the
// setting it replaces) becomes the current element's fill.
void SetWorkshopElementImage(SInt32 index, SInt32 imageID);
// Makes the shader the current element's shader.
void SetWorkshopElementShader(SInt32 index, SInt32 shader);
// Follows a press in the shader list as TrackAlbumListDrag does in the album list and
// answers the shader under the release (clamped to the list), or -1 when the press ends
// outside the list or is cancelled.
struct ShaderListData;
SInt32 TrackShaderListClick(ShaderListData* list, EventRef event, SInt32 current, SInt32 reserved);
namespace lv {
void reset_workshop_list_services();
}

// ---- WorkshopPages.h ----

// The menu's and the toolbar's toggle (showOnly false) and the object palette's request
// to see an object's style (showOnly true).
void ToggleStyleWorkshopWindow(Boolean showOnly);

// ---- StyleLibraryContents.h ----

// Resizes both blocks to `count` + `spare` entries (the library layout: count at bytes 0
// and 2, capacity at byte 4, entries of 812 bytes from byte 1686) and copies the first
// `count` entries from the given 'STYL' blocks (null: that block's entries are left as
// they were, new room cleared). A source shorter than `count` entries gives what it
// has. memFullErr when memory runs out; the blocks then keep their old size.
OSErr SetStyleLibraryContents(SInt16 count, SInt16 spare, Handle mainSource, Handle parallelSource);
// Writes the in-memory sets back into the style library file: gStyleLibrary as 'STYL'
// gStyleSetID and the parallel set as gStyleSetID + 1000 (each as many entries as it
// holds), then flushes the library files. The first error, or noErr.
OSErr LoadStyleResource(Boolean writeMain, Boolean writeParallel);

// ---- PatternListStorage.h ----

// Writes pattern-table entries 66-129 as 'PAT#' 103 and 130-193 as 'PAT#' 100 into the
// current resource file (the preferences file), replacing the lists there. The first
// error, or noErr.
OSErr SavePatternTables();

// ---- ObjectPaletteMenu.h ----

// Carries out the item of menu 166 chosen over `window`, or of the style library popup's
// menu 164 (the two mini dots share this route); other menus and items above 52 do
// nothing.
void HandleObjectPaletteMenu(MenuID menu, SInt16 item, WindowRef window);
// Enables and checks menu 166's items for the active object before it opens (the menu
// tracking handler calls it on the menu's enable-items event): its render level, the
// live-update preference (item 7), the envelope's link, mirror and curve options, the
// die-cut switch (one selected styled object) and the 3D model contour (one selected path
// object).
void UpdateObjectPaletteMenu();

// ---- ObjectPaletteWindow.h ----

// Hides a visible palette; otherwise closes every popup and shows the palette below the
// toolbar item's bounds `anchor`.
void ToggleObjectPalette(const HIRect& anchor);
// After every page drawing: redraws the list when it exists and what its rows show (the
// document, its change count, the objects' order and flags) changed since the last one.
void RefreshObjectListIfReady();

// ---- LibraryApply.h ----

// Copies library entry gCurStyleIndex (0 when it is past the library) into every selected
// styled object, keeping each object's shape settings. Undoable; the document is marked
// changed only when an object changed. With the text editor open no object changes.
void ApplyLibraryStyleToSelection();
// Gives the first selected styled object entry `item - firstItem` of the shape library: a
// circle entry makes a panel a circle panel, any other entry a plain one; a text takes
// entries of its own kind (circle entries circle texts). Undoable; *changed (when given) is
// set and the document marked changed only when a shape was applied.
void ApplyLibraryShapeToSelection(SInt16 item, SInt16 firstItem, Boolean* changed);
// Deselects everything and makes the style selected in the style list the current style
// for the creation tools.
void SelectLibraryStyleForTool();
