// The line join and miter limit dialog: whether line widths and the shadow offset scale
// with the object, the line join, and the miter limit set as a cut-off angle on a dial.
#pragma once

#include "platform/core/MacTypes.h"

constexpr SInt16 kLineJoinDialogID = 279;
constexpr SInt16 kMiterDialCursorID = 7049;

// Runs the dialog on the current style settings; true after OK. The scale switches and
// the join are written on OK only; the miter limit as soon as the dial is released (the
// caller keeps a copy of the settings to restore after Cancel).
Boolean RunLineJoinDialog();
// Draws the dial for `angle` (degrees) and its readout in the running dialog.
void DrawMiterAngleDial(SInt32 angle);
// Follows the mouse round the dial until the button is released and stores the miter
// limit of the angle it ends at.
void TrackMiterAngleDial(Point where);
void SetLineJoinRadios(SInt16 join);

namespace lv {
// The dial's angle for a point: even, from 4 (straight below the centre) to 92 (45° or
// more to either side).
SInt32 miter_dial_angle(Point where);
// limit = 100 / sin(angle / 2) and angle = 2 asin(100 / limit), each truncated.
SInt16 miter_limit_for_angle(SInt32 degrees);
SInt32 miter_angle_for_limit(SInt32 limit);
}
