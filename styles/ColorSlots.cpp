/*
 * Resolves a style's colour slots into what drawing needs: an RGB colour and a classic QuickDraw
 * constant. LoadStyleColorSlots sends each slot one of three ways by its flags: a colour stored in
 * the slot, a colour list entry, or the number of a classic or screen table colour. The first two
 * are tinted towards white, and thresholds then reduce the RGB to a classic constant. Results land
 * in the shared gCurrentStyleSettings, so they describe the style loaded last.
 */
#include "styles/ColorSlots.h"

#include "render/RenderServices.h"
#include "styles/DocumentColorList.h"

#include <algorithm>

namespace {

struct ClassicColor {
    RGBColor rgb;
    SInt16 qd;
};

// Indexed directly by colour number, so the order matters; entry 0 only fills the place before
// number 1.
const ClassicColor kClassic[8] = {
    { { 0, 0, 0 }, -1 },
    { { 0, 0, 0 }, 33 },
    { { 0xF2D7, 0x0856, 0x84EC }, 137 },
    { { 0x0000, 0x8000, 0x11B0 }, 341 },
    { { 0x0241, 0xAB54, 0xEAFF }, 273 },
    { { 0xDD6B, 0x08C2, 0x06A2 }, 205 },
    { { 0x0000, 0x0000, 0xD400 }, 409 },
    { { 0xFC00, 0xF37D, 0x052F }, 69 },
};

// Moves a component towards white by the part the tint leaves out. Tint 100 keeps it, and tint 50
// takes 0 to 50 * 65535 / 100 = 32767. The product needs 32 bits.
UInt16 tinted(UInt16 c, SInt32 tint)
{
    SInt32 v = SInt32(c) + (100 - tint) * (65535 - SInt32(c)) / 100;
    return UInt16(std::clamp<SInt32>(v, 0, 65535));
}

}

Boolean UseColorDrawing()
{
    return gColorDrawingEnabled && gScreenDepth > 1;
}

Boolean IsMonochromeOutput()
{
    return gScreenDepth == 1;
}

SInt32 ClassicQDColorForIndex(SInt32 isForeground, SInt32 number)
{
    if (number == 1)
        return isForeground ? 33 : 30;
    if (number < 1 || number > 7)
        return -1;
    return kClassic[number].qd;
}

void ClassicRGBForIndex(SInt32 isForeground, SInt32 number, RGBColor* rgb)
{
    // Number 1 is the only one that depends on the side: black as foreground, white as background.
    // Numbers outside 1-7 give black.
    if (number == 1 && !isForeground) {
        *rgb = { 65535, 65535, 65535 };
        return;
    }
    *rgb = number >= 1 && number <= 7 ? kClassic[number].rgb : RGBColor { 0, 0, 0 };
}

SInt32 NearestClassicQDColor(UInt8* swapped, const RGBColor* rgb, SInt32 isForeground)
{
    *swapped = 0;
    // A component counts as on above 0x7000, so { 0xDD6B, 0x08C2, 0x06A2 } has only red on and
    // ends as 205.
    bool r = rgb->red > 0x7000, g = rgb->green > 0x7000, b = rgb->blue > 0x7000;
    if (r && g && b) {
        if (!isForeground)
            return 30;
        // A white foreground does not come back as 30: in print it becomes 33 with the swapped
        // flag set, on screen 69.
        if (gPrintingInProgress) {
            *swapped = 1;
            return 33;
        }
        return 69;
    }
    if (!r && !g && !b) {
        if (isForeground)
            return 33;
        // The mirror case: a black background becomes 30 with the flag set in print, and 409 on
        // screen.
        if (gPrintingInProgress) {
            *swapped = 1;
            return 30;
        }
        return 409;
    }
    // Pairs must be tested before single components, or red with green would end as 205 instead of
    // 69.
    if (r && b)
        return 137;
    if (r && g)
        return 69;
    if (g && b)
        return 273;
    if (r)
        return 205;
    if (g)
        return 341;
    return 409;
}

void TintRGB(RGBColor* rgb, SInt32 tint)
{
    // Negative tints are raised to 0 before the unsigned conversion; otherwise they would wrap to
    // a huge number and clamp to 100 instead of 1.
    tint = ClampTint(unsigned(std::max<SInt32>(tint, 0)));
    rgb->red = tinted(rgb->red, tint);
    rgb->green = tinted(rgb->green, tint);
    rgb->blue = tinted(rgb->blue, tint);
}

void TintRGBColor(RGBColor* rgb, SInt16 colorListIndex, SInt16 tint)
{
    GetColorListRGB(rgb, colorListIndex);
    TintRGB(rgb, tint);
}

void SpecColorToRGB(RGBColor* rgb, UInt16 colorInfo, const ZQXColorSpec* colorSpec, SInt16 tint)
{
    ColorInfo info { colorInfo };
    switch (info.colorSpecType()) {
    case 1:
        *rgb = colorSpec->rgbColor;
        break;
    case 2: {
        const ZQ_CMYKColor& c = colorSpec->cmykColor;
        // The sum is taken in 32 bits and capped, so cyan 40000 with black 30000 gives red 0
        // rather than wrapping round.
        auto sub = [](UInt16 a, UInt16 k) { return UInt16(65535 - std::min<UInt32>(65535, UInt32(a) + k)); };
        *rgb = { sub(c.cyan, c.black), sub(c.magenta, c.black), sub(c.yellow, c.black) };
        break;
    }
    default:
        *rgb = { 0, 0, 0 };
        break;
    }
    TintRGB(rgb, tint);
}

void LoadStyleColorSlots(StyleRecord* record)
{
    bool colour = UseColorDrawing();
    // A table slot under colour drawing skips NearestClassicQDColor, so a foreground flag left by
    // the previous style has to be cleared here.
    for (auto& part : gCurrentStyleSettings.parts)
        part.fore.swapped = 0;
    // Even slots are foregrounds and odd ones backgrounds: slot 5 is the background of part 2.
    auto slot_of = [](int slot) -> CurrentColorSlot& {
        CurrentStylePart& part = gCurrentStyleSettings.parts[slot / 2];
        return slot % 2 == 0 ? part.fore : part.back;
    };
    for (int slot = 0; slot < 12; ++slot) {
        CurrentColorSlot& s = slot_of(slot);
        ColorInfo info = record->slotColorInfo(slot);
        s.isSpec = UInt8(info.isSpecColor());
        s.specType = UInt16(info.colorSpecType());
        s.colorSpec = record->slotColorSpec(slot);
    }
    // Foregrounds (even slots) first, then backgrounds.
    for (int pass = 0; pass < 2; ++pass) {
        for (int part = 0; part < kStylePartCount; ++part) {
            int slot = part * 2 + pass;
            bool fore = pass == 0;
            CurrentColorSlot& s = slot_of(slot);
            ColorInfo& info = record->slotColorInfo(slot);
            SInt16 index = record->slotColorIndex(slot);
            UInt16 tint = ClampTint(info.tint());
            if (info.isSpecColor()) {
                s.isSpot = 0;
                s.colorIndex = index;
                s.tint = tint;
                SpecColorToRGB(&s.rgb, info.bits, &s.colorSpec, SInt16(tint));
                // A colorSpec slot also gets the classic constant of its colour, so one-bit
                // output never draws it with a constant left from an earlier style.
                s.qdColor = SInt16(NearestClassicQDColor(&s.swapped, &s.rgb, fore));
            } else if (info.spotColor()) {
                s.isSpot = 1;
                s.colorIndex = index;
                s.tint = tint;
                TintRGBColor(&s.rgb, index, SInt16(tint));
                s.qdColor = SInt16(NearestClassicQDColor(&s.swapped, &s.rgb, fore));
            } else {
                // Numbers from 8 up are screen table positions plus 8, so 20 reads entry 12; lower
                // ones are classic colours.
                if (index >= 8) {
                    GetCustomColorTableEntry(&s.rgb, SInt16(index - 8));
                } else {
                    ClassicRGBForIndex(fore, index, &s.rgb);
                }
                if (!colour) {
                    s.qdColor = index < 8 ? SInt16(ClassicQDColorForIndex(fore, index))
                                          : SInt16(NearestClassicQDColor(&s.swapped, &s.rgb, fore));
                }
                s.isSpot = 0;
                s.isSpec = 1;
                s.specType = 1;
                s.colorSpec.rgbColor = s.rgb;
                s.tint = 100;
                // info refers into the record, so this changes the caller's style as well as the
                // current settings.
                info.set_tint(100);
            }
        }
    }
    for (int part = 0; part < kStylePartCount; ++part)
        gCurrentStyleSettings.parts[part].overPrint = UInt8(record->slotColorInfo(part * 2).overPrint());
}

SInt32 NearestClassicQDColorForScreenIndex(SInt32 isForeground, SInt16 index, UInt8* swapped)
{
    RGBColor rgb {};
    GetCustomColorTableEntry(&rgb, index);
    return NearestClassicQDColor(swapped, &rgb, isForeground);
}
