/*
 * Answers feature queries from fixed values: a known selector stores its answer, an unknown one
 * stores 0 and returns an error.
 */
#include "platform/core/Gestalt.h"

#include "platform/core/MacErrors.h"

OSErr Gestalt(OSType selector, SInt32* response)
{
    // Checked first, because every branch below writes through response.
    if (!response)
        return paramErr;
    switch (selector) {
    case gestaltMenuMgrAttr:
        *response = gestaltMenuMgrPresentMask | gestaltMenuMgrAquaLayoutMask;
        return noErr;
    case gestaltQuickdrawVersion:
        *response = gestaltQuickdrawVersionWithCGContexts;
        return noErr;
    case gestaltATSUFeatures:
        *response = gestaltATSUDirectAccess;
        return noErr;
    default:
        *response = 0;
        return gestaltUndefSelectorErr;
    }
}
