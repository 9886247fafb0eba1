/*
 * Sets a dial's angle when there is a dial, and passes a request to apply the tile settings on
 * with its final flag alone, counting total and final requests until a reset.
 */
#include "palettes/workshop/WorkshopDials.h"

#include "palettes/workshop/WorkshopMainPage.h"

#include "palettes/workshop/WorkshopLiveApply.h"

namespace {
int g_applications = 0;
int g_final = 0;
}

void SetDialAngle(HIViewRef dial, SInt16 degrees)
{
    if (dial)
        SetDirectionDialValue(dial, degrees);
}

void ApplyTileSettingsToActiveObject(SInt32, Boolean final)
{
    ++g_applications;
    if (final)
        ++g_final;
    ApplyTileSettingsToActiveObject(final);
}

namespace lv {

int tile_settings_applications(bool finalOnly) { return finalOnly ? g_final : g_applications; }

void reset_workshop_dials() { g_applications = g_final = 0; }

}
