// The fill-type popup: the drawer beside the style workshop from which the user picks
// what fills the current style element. Four tabs (swatches, albums, shaders, images)
// over an image well that shows the tiling pane, or the shader options with the shader
// tab. It works on the part the workshop's page and element choose; one per run, made
// with the workshop and only hidden and shown afterwards.
#pragma once

#include "foundation/UpwardCall.h"
#include "platform/core/MacTypes.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/Menus.h"
#include "views/framework/TWindow.h"

class FillTypePopupWindow : public TWindow {
public:
    FillTypePopupWindow();
    ~FillTypePopupWindow() override;

    void Show() override;
    void Hide() override;
    Boolean UpdateCommandStatus(const HICommand& command) override;
    Boolean HandleCommand(const HICommand& command) override;
    OSStatus HandleEvent(EventHandlerCallRef callRef, TCarbonEvent& event) override;
};

// The slots of gPopupMenus holding the fill options menu (160) and the album menu (149).
constexpr int kFillOptionsMenuSlot = 10;
constexpr int kAlbumMenuSlot = 12;

// What the fill-type drawer keeps while the program runs: its window and the controls of
// its panes, the tab shown and the item lists it is laid out from. One record with one reset
// (lv::reset_fill_type_popup, run with the style workshop window it slides out of); the
// program's names are references to its fields.
struct FillTypeDrawerState {
    SInt32 tab = 0;
    UInt8 inTransition = 0;
    GWorldPtr swatchGridGWorld = nullptr;
    Rect layout[4] {};
    Rect tilingPaneLayout[15] {};
    Rect shaderPaneLayout[13] {};
    ControlRef tilingPane = nullptr;
    ControlRef shaderOptionsPane = nullptr;
    FillTypePopupWindow* window = nullptr;
    ControlRef tabs = nullptr;
    ControlRef panes[4] = {};
    ControlRef well = nullptr;
    ControlRef preview = nullptr;
    // Tiling pane controls.
    ControlRef horBias = nullptr;
    ControlRef vertBias = nullptr;
    ControlRef distort = nullptr;
    ControlRef recurse = nullptr;
    ControlRef mirror = nullptr;
    ControlRef link = nullptr;
    HIViewRef across = nullptr;
    HIViewRef down = nullptr;
    HIViewRef scale = nullptr;
    HIViewRef tileRotation = nullptr;
    // Shader pane controls.
    ControlRef shaderHeight = nullptr;
    ControlRef shaderScale = nullptr;
    ControlRef shaderHue = nullptr;
    ControlRef shaderTexts[3] = {};
    HIViewRef sphere = nullptr;
    // The GL preview of the distorted picture below the well, and the boxes of its
    // mappings (0 to 3).
    HIViewRef glPreview = nullptr;
    ControlRef mappingLabel = nullptr;
    ControlRef mappings[4] = {};
    // The frame last drawn round the chosen cell.
    Rect lastFrame {};
};
extern FillTypeDrawerState gFillTypeDrawer;

// 0 swatches, 1 albums, 2 shaders, 3 images.
inline SInt32& gFillTypeTab = gFillTypeDrawer.tab;
// 1 while the drawer opens or closes: clicks in its tabs, grid and lists are ignored.
inline UInt8& gFillDrawerInTransition = gFillTypeDrawer.inTransition;
inline GWorldPtr& gSwatchGridGWorld = gFillTypeDrawer.swatchGridGWorld;
// Item lists 620 (tabs, grid, well, content), 621 (tiling pane) and 622 (shader pane);
// the last two relative to the tabs' content.
inline Rect (&gFillTypeLayout)[4] = gFillTypeDrawer.layout;
inline Rect (&gTilingPaneLayout)[15] = gFillTypeDrawer.tilingPaneLayout;
inline Rect (&gShaderPaneLayout)[13] = gFillTypeDrawer.shaderPaneLayout;
// The tiling and shader option panes in the well; null until built.
inline ControlRef& gTilingPane = gFillTypeDrawer.tilingPane;
inline ControlRef& gShaderOptionsPane = gFillTypeDrawer.shaderOptionsPane;

// Makes the popup on first use; its window, or null.
WindowRef GetFillTypePopupWindow();
// Hilites (or not) the current element's button that opened the popup.
void HiliteFillTypeOpener(Boolean on);
// Reloads every control of the popup from the current settings; without force only
// while it is visible.
void RefreshFillTypePopup(Boolean force);
// The tab the current element opens on: the shader tab for a shader, else by its
// setting (2000 and up albums, 1000-1999 shaders, 285-999 images, else swatches); the
// swatches on the shadow page; unchanged on the effects page.
SInt32 FillTypeTabForCurrentElement();
void SelectFillTypeTabForElement();
void ShowFillTypeTabPane();
void UpdateFillDirectionEditValue();
// Marks the fill options menu (menu 160) from the fill of the current page: Scale to Fit
// or Tile, Overprint, and Fill or Stroke; any other menu is left alone.
void UpdateFillOptionsMenuMarks(MenuRef menu);
namespace lv {
// The GL preview of the distort-image pane, made by the OpenGL layer when it is linked in:
// the view in the window at the frame with the colour, and its drawable placed or
// shrunk away as the tabs change (true while the shader tab hides the tiling pane).
extern UpwardCall<OSStatus(WindowRef window, const HIRect* frame, RGBColor color, HIViewRef* outView)>
    create_gl_preview_view;
extern UpwardCall<void(Boolean hidden)> update_gl_preview_context;
// The marks of a fill options menu, from the main fill on the main page and the shadow
// fill on the others.
void mark_fill_options_menu(MenuRef menu);
// A window's enable-items event: when its menu is the window's own fill options menu,
// `mark` marks it and the event is handled; any other menu is left to the application.
OSStatus enable_own_fill_options_menu(EventRef event, MenuRef own, void (*mark)(MenuRef));
}
// The tiling and shader previews and the option panes are redrawn.
void InvalidateFillTypePreviews();

// ---- The swatch grid -----------------------------------------------------------------

// Draws the 4 x 8 textures and 8 x 24 patterns into the world (grid rectangle g).
void RenderSwatchGrid(const Rect* g, Boolean erase, GWorldPtr world);
// The part setting of the grid cell under p (window content coordinates), or -1 when p
// is outside the grid.
SInt16 SwatchValueAt(Point p);
// The rectangle the chosen-cell frame surrounds for a value (before it is grown); false
// for a value without a cell on show.
Boolean SwatchCellRect(SInt16 value, Point origin, Rect* out);
// The value under p becomes the element's setting (and, with live update, its fill);
// `close` closes the popups when it is chosen again.
void HitSwatchGrid(Point p, SInt16 previous, Boolean close);
SInt16 TrackSwatchGrid(Point p, SInt16 value, Boolean close);

// ---- The tiling and shader panes -----------------------------------------------------

void SyncTileControls();
void ResetTileControls();
// The segment chosen (1-4) gives the tiling method.
void TilingMethodSegmentHit(SInt32 segment);
void SyncShaderControls();
void ResetShaderControls();

namespace lv {
void reset_fill_type_popup();
}
