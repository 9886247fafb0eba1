#include "cocoa/text/DistortionSettings.h"

DistortionSettings gDistortionSettings;

void lv::reset_distortion_settings()
{
    gDistortionSettings = {};
}
