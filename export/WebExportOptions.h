// Options of the web export: whether every button series shares one number (so that the
// page has one rollover image for all buttons; the object model reads it while it numbers
// the series), and the folder beside the page that takes its images. The options dialog
// (DLOG 1241) asks both before a web page is written.
#pragma once

#include "foundation/UpwardCall.h"
#include "model/SeriesBadges.h"
#include "platform/core/MacTypes.h"

#include <string>

// gWebExportMergeButtonSeries (model/SeriesBadges.h): all button series share one number.

constexpr SInt16 kWebExportOptionsDialogID = 1241;

// Asks for the options, starting from the current merge setting and *imagesFolder. True
// after OK: the merge setting is kept and *imagesFolder is the typed name, or (for a name
// that is empty or not one folder name) the name it started with. False after Cancel,
// nothing changed. The dialog is the window layer's: while none is installed the answer
// is Cancel's.
Boolean RunWebExportOptionsDialog(std::string* imagesFolder);

namespace lv {
extern UpwardCall<Boolean(std::string* imagesFolder)> run_web_export_options_dialog;
// The images folder a page of this base name gets unless the user names another.
std::string default_web_images_folder(const std::string& baseName);
// A typed folder name that can stand beside the page: one component, not "." or "..".
bool is_web_images_folder_name(const std::string& name);
void reset_web_export_options();
}
