/*
 * Defines the shared settings and registers a reset that assigns a freshly value-initialised
 * object over them.
 */
#include "styles/CurrentStyleSettings.h"

#include "foundation/ResetRegistry.h"

CurrentStyleSettings gCurrentStyleSettings;

void ResetCurrentStyleSettings()
{
    gCurrentStyleSettings = CurrentStyleSettings {};
}
const lv::RegisterReset g_reset_current_style_settings("current style settings", 110, ResetCurrentStyleSettings);
