/*
 * Asks for a preset slot through a popup in a modal dialog and installs itself as the handler
 * behind lv::ask_object_preset_slot. The answer is the chosen popup item, or 0 when the dialog
 * can't open or isn't confirmed.
 */
#include "documents/ObjectPresets.h"

#include "foundation/ui/ChoiceDialog.h"
#include "foundation/ui/DialogAndControlUtilities.h"

namespace {

constexpr DialogItemIndex kPresetPopupItem = 4;

SInt16 ask_preset_slot(MenuRef slots)
{
    ChoiceDialog dialog(kStorePresetDialogID, kNoItem);
    if (!dialog.is_open())
        return 0;
    SetDialogPopupMenu(dialog.dialog(), kPresetPopupItem, slots, 1);
    const bool confirmed = dialog.run([&](DialogItemIndex hit) {
        if (hit == kPresetPopupItem)
            (void)SyncDialogPopupTitle(dialog.dialog(), kPresetPopupItem, slots);
    });
    const SInt16 value = SyncDialogPopupTitle(dialog.dialog(), kPresetPopupItem, slots);
    return confirmed ? value : 0;
}

}

const lv::InstallUpwardCall g_install_preset_slot_dialog(lv::ask_object_preset_slot, ask_preset_slot);
