// The user's two pattern lists as the pattern editor stores them.
#pragma once

#include "platform/core/MacTypes.h"

// Writes pattern-table entries 66-129 as 'PAT#' 103 and 130-193 as 'PAT#' 100 into the
// current resource file (the preferences file), replacing the lists there. The first
// error, or noErr.
OSErr SavePatternTables();
