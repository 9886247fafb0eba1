// The 6-byte "thrd" data of the custom control that answers it, read and written for
// part 0.
#pragma once

#include "platform/toolbox/HIView.h"

// Reads the 6 bytes into `value`; the Control Manager's status.
OSStatus GetControlThrdData(ControlRef control, void* value);
OSStatus SetControlThrdData(ControlRef control, const void* value);
