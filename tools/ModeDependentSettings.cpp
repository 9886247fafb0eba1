/*
 * Has an empty body, so a call changes no state.
 */
#include "tools/ModeDependentSettings.h"

void AdjustModeDependentSetting()
{
}
