#include "export/PictureImportOptions.h"

#include "foundation/ResetRegistry.h"
#include "foundation/ui/ChoiceDialog.h"
#include "model/CurrentObject.h"
#include "shell/prefs/PreferencesRecord.h"

#include <cstring>

UInt32 gPictureImportOptions = 0;

namespace {

constexpr SInt16 kDialogID = 308;
enum : DialogItemIndex {
    kFirstModeRadio = 4,
    kTransparentBox = 9,
    kOptionBox = 10,
    kGroupFrame = 11,
};
constexpr std::size_t kPictureFlagsOffset = 10;
constexpr UInt32 kOptionFieldShift = 23;

}

void SetPictureImportRadios(ChoiceDialog& dialog, SInt16 mode, bool transparent, bool optionOn)
{
    for (DialogItemIndex item = kFirstModeRadio; item <= kOptionBox; ++item)
        dialog.set_value(item, false);
    dialog.set_value(DialogItemIndex(mode + 3), true);
    dialog.set_value(kTransparentBox, transparent);
    dialog.set_value(kOptionBox, optionOn);
}

Boolean RunPictureImportOptionsDialog(UInt32* options, Boolean pictureAvailable, Boolean pathPanelPossible,
    Boolean transparent, Boolean fromActiveObject)
{
    if (!options || (!pictureAvailable && !pathPanelPossible))
        return false;
    SInt16 mode = lv::placement_mode(*options);
    bool convert = (*options & kConvertToPanelBit) != 0;
    bool optionOn = ((*options & kImportOptionFieldMask) >> kOptionFieldShift) < 2;
    bool isTransparent = transparent;
    ChoiceDialog dialog(kDialogID, kGroupFrame);
    if (!dialog.is_open())
        return false;
    ObjectRecHandle active = gCurObjectHandle;
    if (!fromActiveObject) {
        for (DialogItemIndex item : {DialogItemIndex(4), DialogItemIndex(5), DialogItemIndex(7), DialogItemIndex(8)})
            dialog.set_active(item, pictureAvailable);
        if (!pathPanelPossible) {
            dialog.set_active(6, false);
            mode = kPlaceAsPanel;
            convert = true;
        } else {
            dialog.set_active(6, true);
            mode = kKeepConvertedPanel;
            convert = false;
        }
    } else if (active && *active) {
        const bool pathPanel = (*active)->convertedPictObject() && (*active)->customPathHandle;
        if (!pathPanel) {
            mode = kPlaceAsPanel;
            convert = true;
            dialog.set_active(6, false);
            dialog.set_active(5, true);
        } else {
            mode = kKeepConvertedPanel;
            convert = false;
            dialog.set_active(6, true);
            dialog.set_active(5, false);
        }
        dialog.set_active(4, false);
    }
    dialog.set_active(7, false);
    dialog.set_active(8, false);
    SetPictureImportRadios(dialog, mode, isTransparent, optionOn);
    const bool confirmed = dialog.run([&](DialogItemIndex hit) {
        switch (hit) {
        case 4: mode = kPlaceAsPicture; convert = false; break;
        case 5: mode = kPlaceAsPanel; convert = true; break;
        case 6: mode = kKeepConvertedPanel; break;
        case 7: mode = kHandBackPicture; break;
        case 8: mode = kHandBackPictureAtSize; break;
        case kTransparentBox: isTransparent = !isTransparent; break;
        case kOptionBox: optionOn = !optionOn; break;
        default: return;
        }
        SetPictureImportRadios(dialog, mode, isTransparent, optionOn);
    });
    if (!confirmed)
        return false;
    lv::set_picture_preference_flag(kPrefsTransparentPictures, isTransparent);
    *options = isTransparent ? (*options | kTransparentPictureBit) : (*options & ~kTransparentPictureBit);
    lv::set_import_option_field(options, optionOn ? 0 : 2);
    *options = convert ? (*options | kConvertToPanelBit) : (*options & ~kConvertToPanelBit);
    lv::set_placement_mode(options, mode);
    return true;
}

SInt16 lv::placement_mode(UInt32 options) { return SInt16(options >> 28); }

void lv::set_placement_mode(UInt32* options, SInt16 mode)
{
    *options = (*options & ~kPlacementModeMask) | (UInt32(mode & 0xF) << 28);
}

void lv::set_import_option_field(UInt32* options, UInt32 value)
{
    *options = (*options & ~kImportOptionFieldMask) | ((value << kOptionFieldShift) & kImportOptionFieldMask);
}

UInt16 lv::picture_preference_flags()
{
    UInt16 flags;
    std::memcpy(&flags, gPreferencesRecord + kPictureFlagsOffset, sizeof flags);
    return flags;
}

void lv::set_picture_preference_flag(UInt16 bit, bool on)
{
    UInt16 flags = picture_preference_flags();
    flags = on ? UInt16(flags | bit) : UInt16(flags & ~bit);
    std::memcpy(gPreferencesRecord + kPictureFlagsOffset, &flags, sizeof flags);
}

void lv::copy_convert_to_panel_preference(UInt32 options)
{
    set_picture_preference_flag(kPrefsPicturesBecomePanels, (options & kConvertToPanelBit) != 0);
}

void lv::reset_picture_import_options()
{
    gPictureImportOptions = 0;
}
const lv::RegisterReset g_reset_picture_import_options("picture import options", 450, lv::reset_picture_import_options);
