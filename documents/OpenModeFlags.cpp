/*
 * Holds the four open-mode flags, which start at zero and return to zero when the registered reset
 * routine runs.
 */
#include "documents/OpenModeFlags.h"

#include "foundation/ResetRegistry.h"

UInt8 gOpenAsTemplateFlag;
UInt8 gImportFlag;
UInt8 gImportObjectsFlag;
UInt8 gImportingMeshContour;

namespace {
void reset_open_modes()
{
    gOpenAsTemplateFlag = 0;
    gImportFlag = 0;
    gImportObjectsFlag = 0;
    gImportingMeshContour = 0;
}
const lv::RegisterReset g_reset_open_modes("open mode flags", 231, reset_open_modes);
}
