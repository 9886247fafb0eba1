// The current style as a record (a mirror of the current style settings that the object
// model and the tools read and save), and the shape settings of the style workshop.
#pragma once

#include "styles/StyleServices.h"  // what other folders call here is declared there

#include "styles/StyleRecord.h"
#include "styles/StyleSettingsRules.h"
