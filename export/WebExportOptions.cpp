/*
 * Asks for the web export's options through an installable dialog, supplies and checks the name of
 * the images folder, and resets the export's option globals.
 */
#include "export/WebExportOptions.h"

#include "export/WebExport.h"
#include "foundation/ResetRegistry.h"
#include "model/SeriesBadges.h"

lv::UpwardCall<Boolean(std::string*)> lv::run_web_export_options_dialog;

Boolean RunWebExportOptionsDialog(std::string* imagesFolder) { return lv::run_web_export_options_dialog(imagesFolder); }

std::string lv::default_web_images_folder(const std::string& baseName) { return baseName + "_images"; }

bool lv::is_web_images_folder_name(const std::string& name)
{
    // A slash would turn the name into a path, and a zero byte would cut it short wherever it is
    // passed as a C string.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
        && name.find('\0') == std::string::npos;
}

void lv::reset_web_export_options()
{
    gWebExportMergeButtonSeries = 0;
    gWebPreviewFolderStale = 1;
    gWebPreviewFolderLimit = 4;
}
const lv::RegisterReset g_reset_web_export_options("web export options", 460, lv::reset_web_export_options);
