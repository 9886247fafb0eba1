/*
 * Packs and unpacks the options word of picture import and copies its convert-to-panel answer into
 * the 16-bit flag word of the preferences record. The dialog itself is reached through an upward
 * call, and a registered reset returns the global word to 0.
 */
#include "export/PictureImportOptions.h"

#include "foundation/ResetRegistry.h"
#include "model/CurrentObject.h"
#include "foundation/PreferencesRecord.h"

#include <cstring>

UInt32 gPictureImportOptions = 0;

namespace {

constexpr std::size_t kPictureFlagsOffset = 10;
constexpr UInt32 kOptionFieldShift = 23;

}

lv::UpwardCall<Boolean(UInt32*, Boolean, Boolean, Boolean, Boolean)> lv::run_picture_import_options_dialog;

Boolean RunPictureImportOptionsDialog(UInt32* options, Boolean pictureAvailable, Boolean pathPanelPossible,
    Boolean transparent, Boolean fromActiveObject)
{
    return lv::run_picture_import_options_dialog(options, pictureAvailable, pathPanelPossible, transparent,
        fromActiveObject);
}

// The shift leaves bits 28 to 31, so the result is 0 to 15; 0x28000000 gives 2.
SInt16 lv::placement_mode(UInt32 options) { return SInt16(options >> 28); }

void lv::set_placement_mode(UInt32* options, SInt16 mode)
{
    *options = (*options & ~kPlacementModeMask) | (UInt32(mode & 0xF) << 28);
}

// A value above 7 loses its high bits to the mask and cannot spill into the flags above: 5 becomes
// 0x02800000, and 9 is stored as 1.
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
