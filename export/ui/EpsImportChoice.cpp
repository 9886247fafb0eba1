/*
 * Runs a two-button question on a local copy of the caller's choice and writes it back on
 * confirmation, so a false return, whether from Cancel, a null pointer or a dialog that fails to
 * open, leaves the caller's value untouched.
 */
#include "export/ui/EpsImportChoice.h"

#include "foundation/ui/ChoiceDialog.h"

namespace {

constexpr SInt16 kDialogID = 146;
enum : DialogItemIndex {
    kPictureRadio = 3,
    kPathsRadio = 4,
    kGroupFrame = 6,
};

}

static Boolean AskEPSImportChoice(Boolean* convertToPaths)
{
    if (!convertToPaths)
        return false;
    ChoiceDialog dialog(kDialogID, kGroupFrame);
    if (!dialog.is_open())
        return false;
    bool paths = *convertToPaths;
    auto show = [&] {
        // The two buttons show opposite values: paths true clears item 3 and sets item 4.
        dialog.set_value(kPictureRadio, !paths);
        dialog.set_value(kPathsRadio, paths);
    };
    show();
    const bool confirmed = dialog.run([&](DialogItemIndex hit) {
        // Either button turns the choice over, as the two are one question.
        if (hit == kPictureRadio || hit == kPathsRadio) {
            paths = !paths;
            show();
        }
    });
    if (!confirmed)
        return false;
    *convertToPaths = paths;
    return true;
}

const lv::InstallUpwardCall g_install_eps_import_choice(lv::eps_import_choice_dialog, AskEPSImportChoice);
