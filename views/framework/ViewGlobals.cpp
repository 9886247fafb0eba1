/*
 * Returns the state shared by the view classes, and the workshop state they work on, to fixed
 * starting values. Most modules are reset through a function of their own; a few plain globals and
 * settings are assigned here directly. The object at the end hands the function to the reset
 * registry while static objects are constructed. State added to a view module survives a reset
 * unless its call is added to this list.
 */
#include "views/framework/ViewGlobals.h"

#include "foundation/ResetRegistry.h"
#include "palettes/PaletteServices.h"
#include "shell/window/SystemControls.h"
#include "platform/toolbox/ColorPicker.h"
#include "platform/toolbox/Drag.h"
#include "views/ClockView.h"
#include "views/ColorSwatch.h"
#include "views/CustomPopupButton.h"
#include "views/GridPopups.h"
#include "views/lists/ListBoxes.h"
#include "views/LiveOverlay.h"
#include "views/lists/ObjectListRecord.h"
#include "views/lists/ObjectListView.h"
#include "views/lists/PhotoAlbumList.h"
#include "views/RotationDials.h"
#include "views/CastShadowDrawer.h"
#include "views/CastShadowOverlay.h"
#include "views/SegmentView.h"
#include "views/ShaderFiles.h"
#include "views/lists/ShaderListView.h"
#include "views/SliderPopups.h"
#include "views/lists/StyleListView.h"
#include "views/TabPanes.h"
#include "views/toolbar/Toolbars.h"
#include "views/VolumeMenuView.h"
#include "views/GridMenuViews.h"
#include "views/TrackBallControl.h"
#include "views/DirectionDial.h"
#include "views/framework/TScrollableView.h"

void lv::reset_view_globals()
{
    TScrollableView::ResetSharedState();
    reset_direction_dial_globals();
    // This flag starts as true, unlike gShapeGridPresetMode further down, so clearing all flags
    // alike would change the starting state.
    gUseSystemControls = true;
    reset_style_list_globals();
    reset_shader_list_globals();
    set_shader_folder("");
    reset_tab_panes();
    set_clock_time(-1, 0, 0);
    SetPanelShapeChooser({});
    reset_object_list_record();
    reset_object_list_view();
    reset_live_overlay();
    reset_photo_album_list();
    reset_rotation_dials();
    reset_cast_shadow_overlay();
    reset_color_swatch_drag_cache();
    clear_color_picker_answer();
    forget_tracked_drag();
    reset_list_boxes();
    set_key_threshold(30);
    reset_slider_popups();
    reset_grid_popups();
    reset_custom_popup_buttons();
    reset_trackball_globals();
    reset_toolbars();
    reset_volume_menu();
    gShapeGridPresetMode = false;
    reset_cast_shadow_drawer();
    // The workshop state these views read and write.
    reset_workshop_list_services();
    reset_fill_type_segment();
    reset_workshop_dials();
    reset_workshop_popup_state();
    reset_workshop_lighting();
}
// Exists for the effect of its constructor. The language sets no order between this and static
// objects of other source files.
const lv::RegisterReset g_reset_views("views", 90, lv::reset_view_globals);
