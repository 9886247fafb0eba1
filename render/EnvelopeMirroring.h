// Mirroring the active object's envelope about the centre of its bounds.
//
// LV_STANDIN("render") FIXME: the least the flip command needs (every point of the integer
// record mirrored, the Fixed record refreshed); the renderer completes it with its shape
// caches and the value it is passed.
#pragma once

#include "platform/core/MacTypes.h"

// Left to right: every h becomes left + right − h of the record's bounds.
void MirrorEnvelopeHorizontally(SInt32 passedOn);
// Top to bottom: every v becomes top + bottom − v.
void MirrorEnvelopeVertically(SInt32 passedOn);
