#include "documents/OpenModeFlags.h"

UInt8 gOpenAsTemplateFlag;
UInt8 gImportFlag;
UInt8 gImportObjectsFlag;
