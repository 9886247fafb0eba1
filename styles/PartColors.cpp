/*
 * Paints nothing itself: each part-specific call passes an index into the current style's parts to
 * one shared routine, which sets the port's foreground and background for the drawing that
 * follows.
 */
#include "styles/PartColors.h"

#include "platform/quickdraw/Quickdraw.h"
#include "foundation/OutputState.h"
#include "styles/ColorSlots.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/ColorPalettes.h"

namespace {

void set_part_colors(int part)
{
    const CurrentStylePart& p = gCurrentStyleSettings.parts[part];
    if (UseColorDrawing()) {
        SetForeColorForOutput(&p.fore.rgb);
        SetBackColorForOutput(&p.back.rgb);
        return;
    }
    // The exchange applies to the classic constants alone; the RGB path above takes both slots as
    // stored.
    const bool swapped = p.fore.swapped;
    const SInt16 fore = swapped ? p.back.qdColor : p.fore.qdColor;
    const SInt16 back = swapped ? p.fore.qdColor : p.back.qdColor;
    // On a 1-bit screen, unless printing, the port keeps the colours it already had.
    if (gPrintingInProgress || (gColorDrawingEnabled && gScreenDepth > 1)) {
        ForeColor(fore);
        BackColor(back);
    }
}

} // namespace

void SetMainFillColors() { set_part_colors(kPartMainFill); }
void SetMainOutlineColors() { set_part_colors(kPartMainOutline); }
void SetMainPinStripeColors() { set_part_colors(kPartMainPinStripe); }
void SetShadowFillColors() { set_part_colors(kPartShadowFill); }
void SetShadowOutlineColors() { set_part_colors(kPartShadowOutline); }
void SetShadowPinStripeColors() { set_part_colors(kPartShadowPinStripe); }

void SetForeColorPercent(SInt32 red, SInt32 green, SInt32 blue)
{
    RGBColor c;
    // Multiplying before dividing keeps the fraction: 50 gives 3276750 / 100 = 32767, whereas 50 /
    // 100 first would give 0.
    SetRGBColor(&c, red * 65535 / 100, green * 65535 / 100, blue * 65535 / 100);
    RGBForeColor(&c);
}

void SetRGBColor(RGBColor* rgb, SInt32 red, SInt32 green, SInt32 blue)
{
    rgb->red = UInt16(red);
    rgb->green = UInt16(green);
    rgb->blue = UInt16(blue);
}
