// Keeps the style workshop's fill mode and its variant consistent after either changed.
// LV_STANDIN("tools") FIXME: the workshop's fill-mode pair does not exist yet; nothing to adjust.
#pragma once

void AdjustModeDependentSetting();
