#include "export/WebExportOptions.h"

#include "export/WebExport.h"

#include "foundation/ResetRegistry.h"
#include "foundation/ui/ChoiceDialog.h"
#include "foundation/ui/DialogAndControlUtilities.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "platform/core/MacRoman.h"
#include "platform/core/PascalStrings.h"

UInt8 gWebExportMergeButtonSeries = 0;

namespace {

enum : DialogItemIndex {
    kMergeBox = 3,
    kFolderField = 5,
};

}

Boolean RunWebExportOptionsDialog(std::string* imagesFolder)
{
    if (!imagesFolder)
        return false;
    ChoiceDialog dialog(kWebExportOptionsDialogID, kNoItem);
    if (!dialog.is_open())
        return false;
    // The page is written from the document the dialog was asked for, also when another
    // document's window took the focus (and became current) while the dialog ran.
    WindowControlBlock* const document = gCurDocControlBlock;
    bool merge = gWebExportMergeButtonSeries != 0;
    dialog.set_value(kMergeBox, merge);
    Str255 text {};
    lv::set_pstring(text, lv::utf8_to_mac_roman(*imagesFolder));
    SetDialogItemTextByNumber(dialog.dialog(), kFolderField, text);
    const bool confirmed = dialog.run([&](DialogItemIndex hit) {
        if (hit == kMergeBox) {
            merge = !merge;
            dialog.set_value(kMergeBox, merge);
        }
    });
    if (document && gCurDocControlBlock != document)
        MakeDocumentCurrent(document, false);
    if (!confirmed)
        return false;
    gWebExportMergeButtonSeries = merge ? 1 : 0;
    GetDialogItemTextByNumber(dialog.dialog(), kFolderField, text);
    const std::string typed = lv::mac_roman_to_utf8(lv::pstring_view(text));
    if (lv::is_web_images_folder_name(typed))
        *imagesFolder = typed;
    return true;
}

std::string lv::default_web_images_folder(const std::string& baseName) { return baseName + "_images"; }

bool lv::is_web_images_folder_name(const std::string& name)
{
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
