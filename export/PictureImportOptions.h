// The picture import options (dialog 308): how a picture entering the document is placed
// (a picture object, a panel filled with it, the panel it was converted into, or handed
// back to the importer's caller), and whether its white becomes transparent. The answer
// is kept in gPictureImportOptions and two bits of the preferences.
#pragma once

#include "foundation/UpwardCall.h"
#include "platform/core/MacTypes.h"

// One word of fields, from the most significant bit: the placement mode (4 bits), convert
// to panel (1), transparent (1), the option field (3); the other 23 bits are not ours.
extern UInt32 gPictureImportOptions;

enum : UInt32 {
    kPlacementModeMask = 0xF0000000u,
    kConvertToPanelBit = 0x08000000u,
    kTransparentPictureBit = 0x04000000u,
    kImportOptionFieldMask = 0x03800000u,
};
enum : SInt16 {
    kPlaceAsPicture = 1,
    kPlaceAsPanel = 2,
    kKeepConvertedPanel = 3,
    kHandBackPicture = 4,
    kHandBackPictureAtSize = 5,
};
// The preferences' picture flags (the 16-bit word at offset 10): placed pictures are made
// transparent, placed pictures become panels.
constexpr UInt16 kPrefsTransparentPictures = 0x0100;
constexpr UInt16 kPrefsPicturesBecomePanels = 0x0200;

// Asks how the picture is to be placed. False at once when neither a picture nor a path
// panel is possible, and after Cancel (nothing changes); true after OK with `options` and
// the preferences' transparent bit updated. The caller copies the convert-to-panel field
// into the preferences (lv::set_pictures_become_panels). The dialog is the window layer's:
// while none is installed the answer is Cancel's.
Boolean RunPictureImportOptionsDialog(UInt32* options, Boolean pictureAvailable, Boolean pathPanelPossible,
    Boolean transparent, Boolean fromActiveObject);

namespace lv {
extern UpwardCall<Boolean(UInt32* options, Boolean pictureAvailable, Boolean pathPanelPossible,
    Boolean transparent, Boolean fromActiveObject)>
    run_picture_import_options_dialog;
SInt16 placement_mode(UInt32 options);
void set_placement_mode(UInt32* options, SInt16 mode);
// The option field set to `value` (callers store 2 before the dialog).
void set_import_option_field(UInt32* options, UInt32 value);
UInt16 picture_preference_flags();
void set_picture_preference_flag(UInt16 bit, bool on);
// After a confirmed dialog: the preference follows the options' convert-to-panel field.
void copy_convert_to_panel_preference(UInt32 options);
void reset_picture_import_options();
}
