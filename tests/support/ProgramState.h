// The one reset of program-wide state between tests. Every fixture of a program test
// calls it in SetUp (and in TearDown when it leaves objects behind), so a test program
// passes whole and in any order. A global that tests can change belongs to one of the
// resets called here, never to a test's own clean-up.
#pragma once

#include "cocoa/text/DistortionSettings.h"
#include "styles/FillSeriesStyles.h"
#include "documents/ImageCatalog.h"
#include "documents/ui/NavigationDialogs.h"
#include "documents/ObjectPresets.h"
#include "documents/records/PageSetupRecord.h"
#include "foundation/files/CatalogSearch.h"
#include "foundation/PictureSpooling.h"
#include "foundation/files/TemplatesFolder.h"
#include "documents/ui/DocumentSetupDialog.h"
#include "documents/ui/StyleLibraryThumbnails.h"
#include "export/ui/AnimationExportDialog.h"
#include "export/AnimationTimeline.h"
#include "export/PhotoshopLayers.h"
#include "export/PictureImportOptions.h"
#include "export/WebExportOptions.h"
#include "export/ui/SeriesDialogs.h"
#include "export/ui/DocumentPreviewWindow.h"
#include "platform/core/Time.h"
#include "model/CurrentObject.h"
#include "paths/PathEngineState.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/Navigation.h"
#include "platform/sound/Sound.h"
#include "postscript/CustomPathLibrary.h"
#include "postscript/ObjectPostScript.h"
#include "postscript/PrintingState.h"
#include "postscript/ui/PageSetup.h"
#include "postscript/ui/PrintOptionsDialog.h"
#include "postscript/ui/SeparationsDialog.h"
#include "postscript/ui/TemplateAlignmentDialog.h"
#include "render/cache/CacheRegions.h"
#include "render/output/ClipboardPicture.h"
#include "render/EnvelopeTransforms.h"
#include "render/cache/LockedWorlds.h"
#include "render/page/OutputRenderState.h"
#include "render/page/PageGeometry.h"
#include "render/page/RenderScale.h"
#include "render/feedback/SelectionFeedback.h"
#include "render/cache/SharedWorlds.h"
#include "render/feedback/HandleFeedback.h"
#include "render/page/TemplateDrawingGlobals.h"
#include "render/feedback/WindowBackWorld.h"
#include "shell/events/AppleEventHandlers.h"
#include "shell/events/ClipboardPromises.h"
#include "shell/window/ErrorAlerts.h"
#include "shell/menus/MenuBar.h"
#include "shell/menus/MenuEnabling.h"
#include "shell/window/ProgressDialog.h"
#include "shell/startup/SessionEnd.h"
#include "shell/startup/ShellReset.h"
#include "styles/ColorSlots.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/ui/DistortionOptionsSheet.h"
#include "styles/FillSeriesSettings.h"
#include "styles/ui/FlipDialogs.h"
#include "styles/TextHeightRatio.h"
#include "text/FontUtilities.h"
#include "text/ui/ATSUIDemoFontFeatures.h"
#include "text/LayoutOverrideReset.h"
#include "tools/OverlayWindow.h"
#include "views/framework/ViewGlobals.h"

#include <cstdlib>

namespace lv::test {

inline void reset_program_state()
{
    // Windows are made as ctest makes them, also when a test program is run by hand: on
    // Qt's offscreen platform unless a platform was chosen (read when the first window
    // starts the Qt application).
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Overlay contexts draw into windows: released before the shell closes the windows.
    lv::reset_canvas_tools();
    lv::reset_demo_font_features_window();
    DisposeAnimationTimeline();
    lv::reset_photoshop_layers();
    lv::reset_shell_globals();
    lv::reset_font_utility_globals();
    lv::reset_layout_override_globals();
    lv::reset_object_model_globals();
    lv::reset_view_globals();
    lv::reset_path_engine_globals();
    ResetCurrentStyleSettings();
    lv::reset_colour_switches();
    lv::reset_progress();
    lv::reset_copied_object_areas();
    lv::reset_object_postscript();
    lv::reset_custom_path_library();
    lv::reset_printing_state();
    // The print dialogs' own state, beside the printing state they edit.
    lv::reset_print_options_dialog();
    lv::reset_template_alignment();
    lv::reset_separations_dialog();
    lv::reset_page_setup();
    lv::reset_render_scale();
    lv::reset_output_render_state();
    lv::reset_page_geometry();
    lv::reset_selection_feedback();
    lv::reset_clipboard_picture();
    lv::reset_image_catalogues();
    lv::reset_clipboard_promises();
    lv::reset_option_dialog_globals();
    lv::reset_dialog_shown_hook();
    lv::nav::reset_navigation();
    lv::reset_sound_counts();
    lv::reset_distortion_sheet_globals();
    lv::reset_page_setup_globals();
    lv::reset_setup_dialog_globals();
    lv::reset_style_thumbnail_library();
    lv::reset_menu_bar();
    lv::reset_menu_enabling();
    lv::reset_error_alerts();
    lv::reset_apple_event_handlers();
    lv::reset_session_end();
    lv::reset_template_drawing_globals();
    lv::reset_catalog_search();
    lv::reset_picture_spooling();
    lv::reset_templates_folder();
    lv::reset_fill_series();
    lv::reset_navigation_dialogs();
    lv::reset_object_presets();
    lv::reset_picture_import_options();
    lv::reset_web_export_options();
    lv::reset_series_dialogs();
    lv::reset_time_format();
    lv::reset_document_preview();
    lv::reset_fill_series_settings();
    lv::reset_text_height_ratio();
    lv::reset_distortion_settings();
    lv::reset_shape_handles();
    lv::reset_envelope_transforms();
    lv::reset_shared_worlds();
    lv::reset_locked_worlds();
    lv::reset_cache_regions();
    // Noise and other seeded drawing repeat from test to test, in any order.
    SetQDGlobalsRandomSeed(1);
}

}
