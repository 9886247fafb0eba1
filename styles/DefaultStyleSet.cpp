/*
 * Turns a table of compact designs into full style records. build expands one design into a zeroed
 * record and fills in the neutral values that a design does not mention; MakeDefaultStyle hands
 * out one such record by index, and NewDefaultStyleSet packs all of them behind a header into one
 * new block. The table is constant and its length sets the count, so adding a row is enough to
 * extend the set.
 */
#include "styles/DefaultStyleSet.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

// Multiplying by 0x101 repeats the byte in both halves of the 16-bit channel, so the full range is
// reached: 0x1E becomes 0x1E1E and 0xFF becomes 0xFFFF.
constexpr RGBColor rgb(UInt32 hex)
{
    return { UInt16(((hex >> 16) & 0xFF) * 0x101), UInt16(((hex >> 8) & 0xFF) * 0x101), UInt16((hex & 0xFF) * 0x101) };
}

// One drawn part: pattern selector (1 solid; 0 off), its two colours and its width.
struct PartDesign {
    SInt16 selector = 0;
    RGBColor fore {};
    RGBColor back {};
    SInt16 thickness = 0;
};

// Values are separate bits, so a design can join them: kEmboss | kGloss is 9, and build tests each
// bit on its own.
enum Lighting : UInt8 { kNoLight = 0, kEmboss = 1, kBevel = 2, kGloss = 8 };

// Fill kinds of the main fill: 1 flat, 2 linear blend, 3 radial blend, 4 mirrored blend.
struct StyleDesign {
    const char* name;
    PartDesign fill, outline, pin, shadow;
    UInt8 fillType = 1;
    SInt32 fillDirection = 90;
    float shadowAngle = 135;
    float shadowDistance = 0;
    SInt16 shadowFuzz = 0;
    UInt8 lighting = kNoLight;
    Boolean castShadow = false;
};

// Shadows fall to the lower right; soft ones are a translucent-looking grey.
constexpr RGBColor kShadowGrey = rgb(0x8A8A92);
constexpr RGBColor kDeepShadow = rgb(0x45454D);

// Rows are filled by position in the order of StyleDesign's members, so moving a member there
// shifts the meaning of every row. An empty {} is a part that is off, and values left out at the
// end of a row take the member defaults, such as direction 90 and no lighting.
const StyleDesign kDesigns[] = {
    { "Ocean Blue", { 1, rgb(0x1E5BB8), rgb(0x7EC8F2), 0 }, { 1, rgb(0x0B2A5C), rgb(0x0B2A5C), 2 }, {},
        { 1, kShadowGrey, kShadowGrey, 0 }, 2, 90, 135, 5, 3 },
    { "Cherry Bevel", { 1, rgb(0xC8102E), rgb(0xC8102E), 0 }, { 1, rgb(0x5A0612), rgb(0x5A0612), 2 }, {},
        { 1, kShadowGrey, kShadowGrey, 0 }, 1, 90, 135, 4, 2, kBevel },
    { "Gold Leaf", { 1, rgb(0xF6D365), rgb(0xA8741A), 0 }, { 1, rgb(0x5C3B0A), rgb(0x5C3B0A), 2 }, {},
        { 1, kDeepShadow, kDeepShadow, 0 }, 4, 90, 135, 3, 1, kGloss },
    { "Sunset", { 1, rgb(0xFF8C2B), rgb(0xD6246E), 0 }, { 1, rgb(0x4A1033), rgb(0x4A1033), 1 }, {},
        { 1, kShadowGrey, kShadowGrey, 0 }, 2, 90, 135, 6, 4 },
    { "Lime Inline", { 1, rgb(0x8CD43A), rgb(0x8CD43A), 0 }, { 1, rgb(0x1F4D0F), rgb(0x1F4D0F), 3 },
        { 1, rgb(0xFFFFFF), rgb(0xFFFFFF), 1 }, {}, 1 },
    { "Emerald Emboss", { 1, rgb(0x159A6B), rgb(0x159A6B), 0 }, { 1, rgb(0x08402B), rgb(0x08402B), 1 }, {}, {}, 1,
        90, 135, 0, 0, kEmboss },
    { "Chrome", { 1, rgb(0xF4F6F8), rgb(0x6E7780), 0 }, { 1, rgb(0x2B3036), rgb(0x2B3036), 2 }, {},
        { 1, kShadowGrey, kShadowGrey, 0 }, 4, 90, 135, 4, 2, kBevel },
    { "Candy Stripe", { 1, rgb(0xFF9EC4), rgb(0xFF9EC4), 0 }, { 1, rgb(0xB0124F), rgb(0xB0124F), 3 },
        { 1, rgb(0xFFFFFF), rgb(0xFFFFFF), 1 }, { 1, kShadowGrey, kShadowGrey, 0 }, 1, 90, 135, 3, 1 },
    { "Navy Outline", {}, { 1, rgb(0x1B2A6B), rgb(0x1B2A6B), 3 }, {}, {}, 1 },
    { "Paper Card", { 1, rgb(0xFFFDF6), rgb(0xFFFDF6), 0 }, { 1, rgb(0x9A948A), rgb(0x9A948A), 1 }, {},
        { 1, kShadowGrey, kShadowGrey, 0 }, 1, 90, 135, 7, 6 },
    { "Radiant", { 1, rgb(0xFFF27A), rgb(0xF26B1D), 0 }, { 1, rgb(0x7A2E06), rgb(0x7A2E06), 2 }, {},
        { 1, kShadowGrey, kShadowGrey, 0 }, 3, 90, 135, 4, 3 },
    { "Plum Gloss", { 1, rgb(0x7B2D9E), rgb(0x7B2D9E), 0 }, { 1, rgb(0x2E0B40), rgb(0x2E0B40), 2 }, {},
        { 1, kShadowGrey, kShadowGrey, 0 }, 1, 90, 135, 4, 3, kGloss },
    { "Slate Cast", { 1, rgb(0x4F6D8F), rgb(0x9DB4CC), 0 }, { 1, rgb(0x1D2B3A), rgb(0x1D2B3A), 1 }, {},
        { 1, kShadowGrey, kShadowGrey, 0 }, 2, 90, 135, 0, 4, kNoLight, true },
    { "Ice", { 1, rgb(0xFFFFFF), rgb(0x8FD3F5), 0 }, { 1, rgb(0x1670A8), rgb(0x1670A8), 2 },
        { 1, rgb(0xD8F1FF), rgb(0xD8F1FF), 1 }, {}, 3 },
    { "Charcoal", { 1, rgb(0x33363B), rgb(0x33363B), 0 }, {}, {}, { 1, kShadowGrey, kShadowGrey, 0 }, 1, 90, 135, 3,
        2 },
    { "Copper Emboss", { 1, rgb(0xD98A4E), rgb(0x8A4A22), 0 }, { 1, rgb(0x4A230C), rgb(0x4A230C), 1 }, {}, {}, 2,
        90, 135, 0, 0, kEmboss | kGloss },
};

constexpr SInt16 kDesignCount = SInt16(sizeof kDesigns / sizeof kDesigns[0]);

// Clears all the bits before setting flags, since a later clear would wipe them, and gives the
// slot its own RGB value with list index 0 and a tint of 100.
void set_slot(StyleRecord& s, int slot, const RGBColor& colour)
{
    ColorInfo& info = s.slotColorInfo(slot);
    info.bits = 0;
    info.set_isSpecColor(1);
    info.set_colorSpecType(1);
    info.set_tint(100);
    s.slotColorIndex(slot) = 0;
    s.slotColorSpec(slot).rgbColor = colour;
}

void init_tile(TileInfo& tile)
{
    tile = {};
    tile.tileScale = 100;
    tile.numHorTiles = 1;
    tile.numVertTiles = 1;
    tile.set_shaderBlendFactor(100);
}

// Angles and widths carry their whole number in the upper 16 bits, so 35 is stored as 2293760. The
// memset comes first because everything after it relies on the remaining fields being zero.
void init_light(LightingRec& light, unsigned priority)
{
    std::memset(&light, 0, sizeof light);
    light.elevation = 35 << 16;
    light.azimuth = 135 << 16;
    light.hiLightColor = { 0xFFFF, 0xFFFF, 0xFFFF };
    light.loLightColor = { 0, 0, 0 };
    light.hiLightWidth = light.loLightWidth = 5 << 16;
    light.hiLightSaturation = light.loLightSaturation = 80;
    light.set_bevelShapeIndex(2);
    light.set_embossType(1);
    light.set_creaseLocation(1);
    light.set_drawPriority(priority);
}

void build(const StyleDesign& d, StyleRecord* out)
{
    StyleRecord& s = *out;
    // Fields that nothing below sets stay zero, and the record holds no leftover stack bytes when
    // it is copied into a block.
    std::memset(&s, 0, sizeof s);
    s.styleVersion = kCurrentStyleVersion;
    // The name is stored as a length byte followed by the text, cut to 31 characters: "Ocean Blue"
    // stores 10 and then its ten letters from byte 1.
    const std::size_t length = std::min<std::size_t>(std::strlen(d.name), 31);
    s.styleName[0] = UInt8(length);
    std::memcpy(s.styleName + 1, d.name, length);
    const PartDesign* parts[6] = { &d.fill, &d.outline, &d.pin, &d.shadow, nullptr, nullptr };
    // Both pointers are walked over six neighbouring SInt16 fields, so StyleRecord must keep the
    // selectors, and likewise the thicknesses, adjacent and in the order fill, outline, pin stripe
    // for main and then shadow.
    SInt16* selectors = &s.mainFill;
    SInt16* widths = &s.mainFillThickness;
    for (int p = 0; p < 6; ++p) {
        // Stands in for the shadow outline and shadow pin stripe, which no design describes:
        // selector 0, width 0 and black colours.
        const PartDesign none;
        const PartDesign& part = parts[p] ? *parts[p] : none;
        selectors[p] = part.selector;
        widths[p] = part.thickness;
        // Part p owns slots 2p and 2p + 1, so the shadow fill (p = 3) has its fore colour in slot
        // 6 and its back colour in slot 7.
        set_slot(s, p * 2, part.fore);
        set_slot(s, p * 2 + 1, part.back);
    }
    s.set_mainFillType(d.fillType);
    s.set_ShadowFillType(1);
    s.mainFillDirection = d.fillDirection;
    // Mirrored blends put the second colour at both ends.
    s.set_mainInOut(d.fillType == 4 ? 2 : 0);
    s.set_ScaleShadowSwitch(1);
    s.set_ScaleLinesSwitch(1);
    s.set_textThumbnailPreferred(1);
    s.shadowOffsetAngle = d.shadowAngle;
    s.shadowOffsetDistance = d.shadowDistance;
    s.ShadowFillFuzziness = d.shadowFuzz;
    // Follows from the shadow part itself, so a design with {} for its shadow, such as "Navy
    // Outline", is switched off without a flag of its own.
    s.set_shadowOnOffSwitch(d.shadow.selector != 0);
    s.set_castShadow(d.castShadow);
    s.castShadowElevation = 55 << 16;
    s.castShadowAzimuth = 60 << 16;
    s.auxInfo.set_perspectiveBalance(100);
    s.lineJoinType = 1; // round joins keep thick outlines of type from spiking
    s.miterLimit = 40;
    s.ShadowScale = 100;
    s.ShadowDensity = 100;
    for (OpacityInfo* o : { &s.mainFillOpacityInfo, &s.mainOutlineOpacityInfo, &s.mainPinStripeOpacityInfo,
             &s.shadowFillOpacityInfo, &s.shadowOutlineOpacityInfo, &s.shadowPinStripeOpacityInfo,
             &s.savedMainFillOpacityInfo, &s.savedShadowFillOpacityInfo }) {
        *o = {};
        o->set_startValue(100);
        o->set_endValue(100);
    }
    for (FillInfo* f : { &s.mainFillTextureType, &s.mainOutlineTextureType, &s.mainPinStripeTextureType,
             &s.shadowFillTextureType, &s.shadowOutlineTextureType, &s.shadowPinStripeTextureType })
        f->set_fillKind(1);
    for (TileInfo* t : { &s.mainFillTileInfo, &s.mainOutlineTileInfo, &s.mainPinStripeTileInfo, &s.shadowFillTileInfo,
             &s.shadowOutlineTileInfo, &s.shadowPinStripeTileInfo })
        init_tile(*t);
    ExtraStyleInfo& extra = s.extraStyleInfo;
    // Matched by position with the lights array below: emboss gets 4, bevel 3, texture 1 and gloss
    // 2. Reorder both arrays together.
    const unsigned priority[4] = { 4, 3, 1, 2 };
    LightingRec* lights[4] = { &extra.embossRecord, &extra.bevelRecord, &extra.textureRecord, &extra.glossRecord };
    for (int i = 0; i < 4; ++i)
        init_light(*lights[i], priority[i]);
    // Has to follow init_light, whose memset would clear it again.
    extra.glossRecord.glossInfo = { 6, 3, 4, 0, 0, 0 };
    extra.styleBackColor = { 0xFFFF, 0xFFFF, 0xFFFF };
    extra.set_doEmboss((d.lighting & kEmboss) != 0);
    extra.set_doBevel((d.lighting & kBevel) != 0);
    extra.set_doGloss((d.lighting & kGloss) != 0);
    // Copied last, once the loop above has written the selectors; earlier the saved values would
    // be 0.
    s.savedMainFill = s.mainFill;
    s.savedShadowFill = s.ShadowFill;
}

// Goes through *h on each call, so no pointer into the block is kept between writes.
void put_i16(Handle h, Size at, SInt16 value) { std::memcpy(*h + at, &value, sizeof value); }

}

SInt16 DefaultStyleCount() { return kDesignCount; }

Boolean MakeDefaultStyle(SInt16 index, StyleRecord* out)
{
    if (index < 0 || index >= kDesignCount) {
        std::memset(out, 0, sizeof *out);
        return false;
    }
    build(kDesigns[index], out);
    return true;
}

Handle NewDefaultStyleSet()
{
    // The fixed offsets 62, 874 and 1686 lie 812 bytes apart, so each leading copy has room for a
    // record of at most 812 bytes. Entry i then starts at 1686 + i * sizeof(StyleRecord).
    Handle h = NewHandleClear(kStyleSetHeaderBytes + Size(kDesignCount) * Size(sizeof(StyleRecord)));
    if (!h)
        return nullptr;
    put_i16(h, 0, kDesignCount);
    put_i16(h, 2, kDesignCount);
    // The capacity equals the count, so the new block has no spare entries.
    put_i16(h, 4, kDesignCount);
    // The two leading records are the plain first style, for readers that start there.
    StyleRecord first;
    build(kDesigns[0], &first);
    std::memcpy(*h + kStyleSetLeadingRecord, &first, sizeof first);
    std::memcpy(*h + kStyleSetSlotMinusOne, &first, sizeof first);
    for (SInt16 i = 0; i < kDesignCount; ++i) {
        StyleRecord s;
        build(kDesigns[i], &s);
        std::memcpy(*h + kStyleSetHeaderBytes + Size(i) * Size(sizeof(StyleRecord)), &s, sizeof s);
    }
    return h;
}
