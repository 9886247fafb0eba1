/*
 * Holds the one program-wide record of distortion settings and registers the routine that restores
 * its defaults.
 */
#include "cocoa/text/DistortionSettings.h"

#include "foundation/ResetRegistry.h"

DistortionSettings gDistortionSettings;

void lv::reset_distortion_settings()
{
    gDistortionSettings = {};
}
const lv::RegisterReset g_reset_distortion_settings("distortion settings", 520, lv::reset_distortion_settings);
