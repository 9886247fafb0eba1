// The line options dialog (dialog 279): whether line widths and the shadow offset scale
// with the object, and the line join, edited in the current style settings.
// LV_STANDIN("styles") FIXME: the dialog is not built yet; it answers Cancel and changes nothing.
#pragma once

#include "platform/core/MacTypes.h"

// Runs the dialog modally; true when the user confirmed it.
Boolean RunLineOptionsDialog();
