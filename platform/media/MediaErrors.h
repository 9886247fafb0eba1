// The codec errors of the media layer, with their QuickTime numbers, and the device error
// of its outputs.
#pragma once

#include "platform/core/MacErrors.h"

enum : OSErr {
    codecErr = -8960, // an encoder or decoder that cannot be opened or fails
    noCodecErr = -8961, // no encoder at all: its library is not installed
    codecBadDataErr = -8969, // data that cannot be decoded
    notOpenErr = -28, // the device (a FireWire port) is not there to be opened
};
