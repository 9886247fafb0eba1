// The one reset of program-wide state between tests. Every fixture of a program test
// calls it in SetUp (and in TearDown when it leaves objects behind), so a test program
// passes whole and in any order. A global that tests can change belongs to a reset its
// owner registers beside it (foundation/ResetRegistry.h), never to a test's own clean-up.
#pragma once

#include "cocoa/text/DistortionSettings.h"
#include "documents/ImageCatalog.h"
#include "documents/ObjectPresets.h"
#include "documents/records/PageSetupRecord.h"
#include "documents/ui/DocumentSetupDialog.h"
#include "documents/ui/NavigationDialogs.h"
#include "documents/ui/StyleLibraryThumbnails.h"
#include "export/AnimationTimeline.h"
#include "export/PhotoshopLayers.h"
#include "export/PictureImportOptions.h"
#include "export/WebExportOptions.h"
#include "export/ui/AnimationExportDialog.h"
#include "export/ui/DocumentPreviewWindow.h"
#include "export/ui/SeriesDialogs.h"
#include "foundation/PictureSpooling.h"
#include "foundation/ResetRegistry.h"
#include "foundation/files/CatalogSearch.h"
#include "foundation/files/TemplatesFolder.h"
#include "model/CurrentObject.h"
#include "paths/PathEngineState.h"
#include "platform/core/Time.h"
#include "platform/sound/Sound.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/Navigation.h"
#include "postscript/CustomPathLibrary.h"
#include "postscript/ObjectPostScript.h"
#include "postscript/PrintingState.h"
#include "postscript/ui/PageSetup.h"
#include "postscript/ui/PrintOptionsDialog.h"
#include "postscript/ui/SeparationsDialog.h"
#include "postscript/ui/TemplateAlignmentDialog.h"
#include "render/EnvelopeTransforms.h"
#include "render/cache/CacheRegions.h"
#include "render/cache/LockedWorlds.h"
#include "render/cache/SharedWorlds.h"
#include "render/feedback/HandleFeedback.h"
#include "render/feedback/SelectionFeedback.h"
#include "render/feedback/WindowBackWorld.h"
#include "render/output/ClipboardPicture.h"
#include "render/page/OutputRenderState.h"
#include "render/page/PageGeometry.h"
#include "render/page/RenderScale.h"
#include "render/page/TemplateDrawingGlobals.h"
#include "shell/events/AppleEventHandlers.h"
#include "shell/events/ClipboardPromises.h"
#include "shell/menus/MenuBar.h"
#include "shell/menus/MenuEnabling.h"
#include "shell/startup/SessionEnd.h"
#include "shell/startup/ShellReset.h"
#include "shell/window/ErrorAlerts.h"
#include "shell/window/ProgressDialog.h"
#include "styles/ColorSlots.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/FillSeriesSettings.h"
#include "styles/FillSeriesStyles.h"
#include "styles/TextHeightRatio.h"
#include "styles/ui/DistortionOptionsSheet.h"
#include "styles/ui/FlipDialogs.h"
#include "text/FontUtilities.h"
#include "text/LayoutOverrideReset.h"
#include "text/ui/ATSUIDemoFontFeatures.h"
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
    lv::reset_registered_state();
}

}
