// Rotate by angle: a small dialog asks for an angle in whole degrees and the direction,
// and the selection turns about its centre (or the given point). Turning back exactly by
// the last rotation takes that rotation back instead of stacking a second one.
#pragma once

#include "tools/ToolServices.h"  // what other folders call here is declared there
#include "platform/toolbox/Dialogs.h"

constexpr SInt16 kRotateAngleDialogID = 264;

// The angle last entered (it fills the field) and the direction chosen: set for
// clockwise (item 7), clear for counter-clockwise (item 6).
extern SInt16 gRotateAngle;
extern UInt8 gRotateDirectionFlag;

// Runs the dialog; 1 with the angle held within -359..359 on OK, 0 on Cancel.
SInt16 RunRotateAngleDialog(float* outAngle);

namespace lv {
void reset_rotate_angle_dialog();
}
