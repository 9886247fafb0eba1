// The picture import options (dialog 308): how a picture entering the document is placed
// (a picture object, a panel filled with it, the panel it was converted into, or handed
// back to the importer's caller), and whether its white becomes transparent. The answer
// is kept in gPictureImportOptions and two bits of the preferences.
#pragma once

#include "export/ExportServices.h"  // what other folders call here is declared there
#include "foundation/UpwardCall.h"
#include "platform/core/MacTypes.h"

enum : UInt32 {
    kPlacementModeMask = 0xF0000000u,
    kConvertToPanelBit = 0x08000000u,
    kTransparentPictureBit = 0x04000000u,
    kImportOptionFieldMask = 0x03800000u,
};
// The preferences' picture flags (the 16-bit word at offset 10): placed pictures are made
// transparent, placed pictures become panels.
constexpr UInt16 kPrefsTransparentPictures = 0x0100;
constexpr UInt16 kPrefsPicturesBecomePanels = 0x0200;


namespace lv {
extern UpwardCall<Boolean(UInt32* options, Boolean pictureAvailable, Boolean pathPanelPossible,
    Boolean transparent, Boolean fromActiveObject)>
    run_picture_import_options_dialog;
void set_placement_mode(UInt32* options, SInt16 mode);
UInt16 picture_preference_flags();
void set_picture_preference_flag(UInt16 bit, bool on);
void reset_picture_import_options();
}
