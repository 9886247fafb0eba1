// What earlier folders may call in palettes/: the workshop's previews, values and pages,
// the popup and palette windows they open and hide, the tool palette's and the shape
// palettes' windows and settings that the creation tools read, and the style library's
// blocks and files. A folder earlier in the subsystem order includes this header, never
// the inner headers; the application's commands (a later library) include the inner
// headers they use.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/core/Memory.h"
#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGGeometry.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/Menus.h"

class TWindow;
struct ShaderListData;
struct StyleListData;
struct StyleRecord;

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
// With no document left, the menus move to a small window of their own near the top of
// the screen, where the tool palette, placed for a document's bars (perhaps before the
// window manager had settled the document window), may lie over its menu titles: a
// shown tool palette moves down below that window, as BelowDocumentBars places it. With
// a current document, or without that window, nothing moves.
void MoveToolPaletteBelowMenuBarWindow();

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

// ---- PaletteCursors.h ----

constexpr int kColorPaletteCount = 3;
constexpr int kOtherPaletteCount = 3;
// The palettes with a cursor of their own (corner, arc, star) and the three further
// palette windows; null while not made.
extern WindowRef gColorPaletteWindows[kColorPaletteCount];
extern WindowRef gOtherPaletteWindows[kOtherPaletteCount];
// The cursor of palette `palette` (0 corner, 1 arc, 2 star) for the global mouse point:
// the strip cursor over its strip well, else the arrow.
void AdjustColorPaletteCursor(int palette, Point globalMouse);

// ---- PopupWindows.h ----

// The windows, each null until its own code makes it, and their group. One record with one
// reset (lv::reset_popup_windows).
struct PopupWindowSet {
    WindowRef primarySliderPopup;
    WindowRef secondarySliderPopup;
    WindowRef opacityMaskPopup;
    WindowRef bumpMapPopup;
    WindowRef colorPopup;
    WindowRef fillTypePopup;
    WindowRef opacityToolbarPopup;
    WindowRef objectPalette;
    // The floating palettes in the order they are tested: the corner, star, arc and
    // polygon palettes, the style library popup and two spare places.
    WindowRef floatingPalettes[7];
    // The group of every popup window; null until EnsurePopupWindowGroup makes it.
    WindowGroupRef group;
    // TickCount at the last opening of a popup window.
    UInt32 openTicks;
};
extern PopupWindowSet gPopupWindows;

inline WindowGroupRef& gPopupWindowGroup = gPopupWindows.group;
inline UInt32& gPopupOpenTicks = gPopupWindows.openTicks;
// Makes the group of the popup windows once.
void EnsurePopupWindowGroup();
// True when any of the windows above is visible.
Boolean AnyPopupWindowVisible();
// Hides every visible transient window and floating palette except `except`; true when
// `window` was among those hidden. The first palette hidden goes to *outHidden.
Boolean HidePopupWindowsExcept(WindowRef window, WindowRef except, WindowRef* outHidden);
// With a document open and the window visible: the document window hides every popup;
// the object palette hides the primary slider popup.
void HidePopupWindowIfFront(WindowRef window);
// Hides the fill-type drawer and closes the colour drawer.
void CloseWorkshopDrawers();
// The workshop's cast-shadow drawer is open: an object drag then moves the shadow.
Boolean CastShadowDrawerVisible();

// ---- WorkshopPopupState.h ----

// The fill-type popup's window object and window.
extern TWindow* gFillTypePopup;
extern WindowRef gFillTypePopupWindow;
// The low 16 bits: the fill kind under the pointer.
extern SInt32 gFillTypePopupSelection;
// The window whose swatch button opened the popup.
extern WindowRef gPopupMenuOwnerWindow;
// The fill-type grid's rectangle in the popup window.
extern Rect gFillTypePopupGridRect;
// The colour drawer's window, whether it edits the fore colour, the colour it shows, and
// whether the fore and back colours carry a tint.
extern WindowRef gColorPopupWindow;
extern UInt8 gPopupColorIsFore;
extern SInt16 gPopupColorIndex;
extern UInt8 gForeColorHasTint, gBackColorHasTint;
// The colour indexes of the current element and of the current effect.
SInt16 GetCurrentForeColorIndex();
SInt16 GetCurrentBackColorIndex();
SInt16 GetCurrentEffectForeColorIndex();
SInt16 GetCurrentEffectBackColorIndex();
// Switches the main or shadow element on before a swatch edits it.
void EnsureMainElementEnabled();
void EnsureShadowElementEnabled();
// With `build` the effect options are made when missing; true when they exist.
Boolean EnsureEffectOptionsBuilt(Boolean build);
// The swatch under the point (the popup window's own coordinates) becomes the element's
// setting; `close` closes the popups when it was chosen already.
void TrackFillTypePopupClick(Point pt, SInt16 kind, Boolean close);
// True while the popup shows a tab other than the swatches.
Boolean FillTypePopupGridHidden();
// A release over the grid: the element of the current page takes its texture from the
// setting chosen.
void CommitFillTypeForElement0(SInt16 current, SInt16 kind);
void CommitFillTypeForElement1(SInt16 current, SInt16 kind);
void CommitFillTypeForElement2(SInt16 current, SInt16 kind);
namespace lv {
// Forgets the popups' windows and state (the workshop's reset, tests).
void reset_workshop_popup_state();
}

// ---- WorkshopLiveApply.h ----

// Redraws the workshop's swatch buttons and tabs after a control changed and applies the
// settings to the active object when it is selected. `final` marks a control's release;
// the workshop follows every change, released or not.
void RedrawWorkshopPreview(Boolean final);

// ---- StyleLibraryPopup.h ----

// The style library popup's window kind in the window table.
constexpr SInt16 kStylesPopupWindowKind = 36;
// Builds the popup once (hidden) and answers its window; null when it cannot be made.
WindowRef CreateStylesPopupWindow();
// Follows a press from the grid (startedOutside false) or from the toolbar's style button
// (true) until the release; a release over a style applies or loads it. Answers the entry
// under the pointer at the end, or `index` when the button was already up.
SInt16 TrackStyleLibraryClick(StyleListData* list, EventRef event, SInt16 index, Boolean startedOutside);

// ---- ToolPalette.h ----

// The tool palette's window kind in the window table.
constexpr SInt16 kToolPaletteWindowKind = 1;
// Creates the palette window (hidden); 0, or the window manager's error.
OSStatus CreateToolPaletteWindow(WindowRef* outWindow);
// The oval button's choice of its popup: 0 the whole oval, 1-4 the half ovals (standing
// on the bottom edge, hanging from the top, against the right side, against the left),
// which the shape tool's creation drag makes.
extern UInt32& gOvalChoice;

// ---- CornerPalette.h ----

// The rounded rectangle tool's settings, read when it creates a panel.
struct RoundRectSettings {
    UInt16 tweenIndex;
    UInt16 reserved;
    Fixed value;
    UInt16 kind;
};
// The corner palette's tween index (0-799), its S-curve key set switch, the tool's
// settings and the palette's window (null while not made).
extern UInt16& gRoundRectTweenIndex;
extern UInt8& gRoundRectUseSCurve;
extern RoundRectSettings& gRoundRectSettings;
extern WindowRef& gCornerPaletteWindow;
// The tween's corner rounded to a whole percent; a panel keeps it beside its shape kind.
extern UInt8& gRoundRectCornerPercent;
// Brings the palette's controls in line with the settings (`redraw`: draws them again).
void UpdateCornerPalette(Boolean redraw);

// ---- ShapePopups.h ----

// The shape palettes of the panel tool, by the panel shapes they serve.
enum ShapePopup : SInt16 {
    kShapePopupPolygonal = 0, // panel shapes 1, 11, 12, 13
    kShapePopupShape3 = 1,
    kShapePopupShape5 = 2,
    kShapePopupCircle = 3,
    kShapePopupCount = 4,
};
// The palette's window, made on first use; null for a palette without a window.
WindowRef GetShapePopupWindow(SInt16 popup);

// ---- StyleLibraryResources.h ----

// The number of valid entries of a library block (0 for none), never more than it holds.
SInt16 StyleLibraryCount(Handle library);
// Writes both blocks into 'STYL' 27000 and 28000: exactly count entries and one spare,
// in stored byte order through the Resource Manager. The last resource error, 0 on success.
OSErr SaveStyleLibraryResources();
