/*
 * Turns the colour of the current workshop part into a colour number, leaving its RGB, kind and
 * tint in globals as side results. The public readers all end in read_part_colour, which picks its
 * source by gWorkshopPage; the wrappers change the port or the page around that call and put it
 * back.
 */
#include "palettes/workshop/WorkshopColorExchange.h"

#include "palettes/workshop/StyleWorkshop.h"
#include "render/ColorTableEntry.h"
#include "render/cache/LockedWorlds.h"
#include "styles/ColorSlots.h"

RGBColor gColorPopupRGB {};
SInt16 gColorListSelectedEntry = 0;

namespace {
bool monochrome() { return !gColorDrawingEnabled || gScreenDepth <= 1; }

SInt16 read_part_colour(bool fore)
{
    UInt8& kind = fore ? gForeColorKind : gBackColorKind;
    SInt16& tint = fore ? gForeColorTint : gBackColorTint;
    // Cleared first, so only the spot branch leaves 1. The tint keeps its earlier value for other
    // colours.
    kind = 0;
    if (gWorkshopPage == 2) {
        // Must run before gWorkshopLightingRec is read below.
        SelectLightingRecForEffectKind();
        gColorPopupRGB = fore ? gWorkshopLightingRec->hiLightColor : gWorkshopLightingRec->loLightColor;
        return ColorToIndexWithError(&gColorPopupRGB);
    }
    const int part = CurrentWorkshopPart();
    if (part < 0)
        return 0;
    const CurrentColorSlot& slot = fore ? gCurrentStyleSettings.parts[part].fore : gCurrentStyleSettings.parts[part].back;
    SInt16 number;
    if (slot.isSpot == 1) {
        number = slot.colorIndex;
        kind = 1;
        tint = SInt16(slot.tint);
        gColorListSelectedEntry = number;
    } else if (monochrome()) {
        number = ClassicColorToColorNumber(slot.qdColor);
    } else {
        number = ColorToIndexWithError(&slot.rgb);
    }
    gColorPopupRGB = slot.rgb;
    return number;
}

SInt16 in_offscreen_port(bool fore)
{
    if (monochrome())
        return read_part_colour(fore);
    // No return may slip in between here and the restore, or later drawing would go to the
    // offscreen port.
    SetCustomOffscreenPort();
    const SInt16 n = read_part_colour(fore);
    RestoreSavedPortAndDevice();
    return n;
}

SInt16 main_part_colour_for_effects(bool fore)
{
    if (gWorkshopPage != 2)
        return -1;
    // Posing as page 0 makes the reader take the part branch instead of the lighting record.
    gWorkshopPage = 0;
    const SInt16 n = read_part_colour(fore);
    gWorkshopPage = 2;
    return n;
}
}

SInt16 ReadCurrentForeColor() { return read_part_colour(true); }
SInt16 ReadCurrentBackColor() { return read_part_colour(false); }
SInt16 ReadCurrentForeColorInOffscreenPort() { return in_offscreen_port(true); }
SInt16 ReadCurrentBackColorInOffscreenPort() { return in_offscreen_port(false); }
SInt16 ReadMainPartForeColorForEffects() { return main_part_colour_for_effects(true); }
SInt16 ReadMainPartBackColorForEffects() { return main_part_colour_for_effects(false); }

void NormalizeMainFillSetting()
{
    CurrentStyleSettings& s = gCurrentStyleSettings;
    SInt16& mainFill = s.parts[kPartMainFill].partValue;
    auto lower = [&] {
        // Only 2 is lowered, so a second call changes nothing. Shadow type 5 with kind 3 turns 2
        // into 1; with kind 1 and a main fill type of 1 it stays 2.
        if (mainFill == 2) {
            mainFill = 1;
            gCurElementSettingCache = 1;
        }
    };
    const SInt16 shadowType = s.shadowFillType, kind = s.threeDKind;
    if ((shadowType == 5 && (kind == 2 || kind == 3)) || (shadowType == 6 && (kind == 5 || kind == 6))
        || (shadowType >= 2 && shadowType <= 4))
        lower();
    if (s.mainFillType >= 2 && s.mainFillType <= 4)
        lower();
}

Boolean CurrentElementUsesPictureFill(SInt32 element)
{
    if (GetCurrentShaderOnOff(element))
        return false;
    switch (gWorkshopPage) {
    case 0:
        // 257 itself does not count; 258 is the first setting that does.
        return GetCurrentElementSetting() > 257 && !GetCurrentShaderOnOff(SInt32(gWorkshopElement));
    case 1:
        return GetCurrentElementSetting() > 257;
    default:
        return false;
    }
}

void lv::reset_color_exchange_globals()
{
    gColorPopupRGB = {};
    gColorListSelectedEntry = 0;
}
