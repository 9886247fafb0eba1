/*
 * Describes, as constant data, how a style record is stored: each row gives a member's name,
 * offset, element width in bytes, element count and kind. A row for a struct member refers to that
 * struct's own layout, so a walk that starts at kStyleRecordLayout reaches the nested parts down
 * to single words and bytes. Nothing is converted here; a layout pairs a field table with the
 * sizeof of its struct for other code to use. The rows follow the stored order without gaps and
 * add up to 812 bytes, so a member that is added, moved or resized needs its row changed too.
 */
#include "styles/StyleRecordLayout.h"

#include "foundation/CommonRecordLayouts.h"
#include "styles/StyleRecord.h"

namespace lv {

namespace {

// Two bit words around two single bytes, 2 + 1 + 1 + 2 = 6 bytes. The outer pointiness has no row
// because it is packed into the bit words and reached through an accessor, while the inner
// pointiness is a byte of its own.
constexpr FieldSpec kStarTweenDataFields[] = {
    LV_FIELD(StarTweenData, word0, 2, 1, BitWord),
    LV_FIELD(StarTweenData, spikeWackyPercent, 1, 1, Integer),
    LV_FIELD(StarTweenData, innerPointiness, 1, 1, Integer),
    LV_FIELD(StarTweenData, word4, 2, 1, BitWord),
};

constexpr FieldSpec kAuxStyleInfoFields[] = {
    LV_FIELD(AuxStyleInfo, word0, 2, 1, BitWord),
    LV_FIELD(AuxStyleInfo, word2, 2, 1, BitWord),
};

// Each point is a pair of 16-bit numbers, hence width 2 and count 2, and four points make 16
// bytes. The texture and gloss tables below also add up to 16, since the three share one union in
// LightingRec.
constexpr FieldSpec kInterpolationBezierFields[] = {
    LV_FIELD(InterpolationBezier, BezierInterpolationPoint1, 2, 2, Integer),
    LV_FIELD(InterpolationBezier, BezierInterpolationCP1, 2, 2, Integer),
    LV_FIELD(InterpolationBezier, BezierInterpolationCP2, 2, 2, Integer),
    LV_FIELD(InterpolationBezier, BezierInterpolationPoint2, 2, 2, Integer),
};
constexpr FieldSpec kTextureInfoFields[] = {
    LV_FIELD(TextureInfo, word0, 2, 1, BitWord),
    LV_FIELD(TextureInfo, extraWord, 2, 1, Integer),
    LV_FIELD(TextureInfo, imageID, 4, 1, Integer),
    LV_FIELD(TextureInfo, extraLong1, 4, 1, Integer),
    LV_FIELD(TextureInfo, extraLong2, 4, 1, Integer),
};
constexpr FieldSpec kGlossInfoFields[] = {
    LV_FIELD(GlossInfo, glossWidth, 2, 1, Integer),
    LV_FIELD(GlossInfo, gleamWidth, 2, 1, Integer),
    LV_FIELD(GlossInfo, glossSoftness, 2, 1, Integer),
    LV_FIELD(GlossInfo, extraShort1, 2, 1, Integer),
    LV_FIELD(GlossInfo, extraLong1, 4, 1, Integer),
    LV_FIELD(GlossInfo, extraLong2, 4, 1, Integer),
};
// The header does not declare this layout or the next two, so they must be defined ahead of the
// lighting tables that name them. The public layouts can be named before their definition because
// the header declares them.
constexpr RecordLayout kInterpolationBezierLayout { "InterpolationBezier", sizeof(InterpolationBezier), kInterpolationBezierFields };
constexpr RecordLayout kTextureInfoLayout { "TextureInfo", sizeof(TextureInfo), kTextureInfoFields };
constexpr RecordLayout kGlossInfoLayout { "GlossInfo", sizeof(GlossInfo), kGlossInfoFields };

// The eleven rows of a lighting record, with the union's row filled in by the arguments. The rows
// before the union take 4 + 4 + 6 + 6 + 4 * 4 = 36 bytes and each form of the union takes 16, so
// word52 lies at 52 in all three tables and the record ends at 58. The last row has no comma; the
// place of use adds it.
#define LIGHTING_FIELDS(unionMember, unionType, unionLayout, note)                  \
    LV_FIELD(LightingRec, elevation, 4, 1, Integer),                                \
    LV_FIELD(LightingRec, azimuth, 4, 1, Integer),                                  \
    LV_SUB(LightingRec, hiLightColor, RGBColor, 1, kRGBColorLayout),                \
    LV_SUB(LightingRec, loLightColor, RGBColor, 1, kRGBColorLayout),                \
    LV_FIELD(LightingRec, hiLightWidth, 4, 1, Integer),                             \
    LV_FIELD(LightingRec, loLightWidth, 4, 1, Integer),                             \
    LV_FIELD(LightingRec, hiLightSaturation, 4, 1, Integer),                        \
    LV_FIELD(LightingRec, loLightSaturation, 4, 1, Integer),                        \
    noted(LV_SUB(LightingRec, unionMember, unionType, 1, unionLayout), note),       \
    LV_FIELD(LightingRec, word52, 2, 1, BitWord),                                   \
    LV_FIELD(LightingRec, extraLong, 4, 1, Integer)

constexpr FieldSpec kLightingRecBezierFields[] = {
    LIGHTING_FIELDS(customInterpBezier, InterpolationBezier, kInterpolationBezierLayout,
        "the emboss and bevel records use the profile Bezier of their union"),
};
constexpr FieldSpec kLightingRecTextureFields[] = {
    LIGHTING_FIELDS(bumpTexture, TextureInfo, kTextureInfoLayout,
        "the texture record uses the bump texture of its union (imageID is 32-bit)"),
};
constexpr FieldSpec kLightingRecGlossFields[] = {
    LIGHTING_FIELDS(glossInfo, GlossInfo, kGlossInfoLayout, "the gloss record uses the gloss widths of its union"),
};

// Four bytes, used eight times in the style record: once for each of the six parts and twice for
// the saved main and shadow fills.
constexpr FieldSpec kOpacityInfoFields[] = {
    LV_FIELD(OpacityInfo, word0, 2, 1, BitWord),
    LV_FIELD(OpacityInfo, word2, 2, 1, BitWord),
};

// Six bit words and four single bytes, 6 * 2 + 4 = 16 bytes. The row and column indexes, rotations
// and heights of the three shaders are packed into the words and so have no rows of their own; the
// scales are plain bytes.
constexpr FieldSpec kShaderFillInfoFields[] = {
    LV_FIELD(ShaderFillInfo, word0, 2, 1, BitWord),
    LV_FIELD(ShaderFillInfo, word2, 2, 1, BitWord),
    LV_FIELD(ShaderFillInfo, word4, 2, 1, BitWord),
    LV_FIELD(ShaderFillInfo, word6, 2, 1, BitWord),
    LV_FIELD(ShaderFillInfo, word8, 2, 1, BitWord),
    LV_FIELD(ShaderFillInfo, word10, 2, 1, BitWord),
    LV_FIELD(ShaderFillInfo, fillShaderScale, 1, 1, Integer),
    LV_FIELD(ShaderFillInfo, inlineShaderScale, 1, 1, Integer),
    LV_FIELD(ShaderFillInfo, outlineShaderScale, 1, 1, Integer),
    LV_FIELD(ShaderFillInfo, extra8, 1, 1, Integer),
};

// 4 * 4 + 2 * 4 + 2 * 2 = 28 bytes. The biases are as wide as the integers before them but hold
// floating point, so their kind must stay Float. Tiling method, blend factor and hue angle are
// packed into the two bit words.
constexpr FieldSpec kTileInfoFields[] = {
    LV_FIELD(TileInfo, tileRotationAngle, 4, 1, Integer),
    LV_FIELD(TileInfo, tileScale, 4, 1, Integer),
    LV_FIELD(TileInfo, numHorTiles, 4, 1, Integer),
    LV_FIELD(TileInfo, numVertTiles, 4, 1, Integer),
    LV_FIELD(TileInfo, horBias, 4, 1, Float),
    LV_FIELD(TileInfo, vertBias, 4, 1, Float),
    LV_FIELD(TileInfo, word24, 2, 1, BitWord),
    LV_FIELD(TileInfo, word26, 2, 1, BitWord),
};

// Spelled out instead of using LV_FIELD: offset 0, width 2, count 4. The row takes the wider view
// of the colour, 8 bytes; the RGB view would cover 6 and leave out the fourth value. The literal
// offset does not follow the struct if a member is ever put in front of the colour.
constexpr FieldSpec kZQXColorSpecFields[] = {
    noted(lv::FieldSpec { "cmykColor", 0, 2, 4, FieldKind::Integer },
        "converted as the four u16 of the CMYK view; the RGB view is its first three"),
};

constexpr FieldSpec kDesignerExtraDataFields[] = {
    LV_FIELD(DesignerExtraData, word0, 2, 1, BitWord),
    LV_FIELD(DesignerExtraData, word2, 2, 1, BitWord),
};

// Shorthands that fix the struct to StyleRecord and, for SUB, the count to 1; a row with another
// count calls LV_SUB directly. Both are undefined after the table, since a macro named S would
// replace that identifier in all the code that follows.
#define S(member, width, count, kind) LV_FIELD(StyleRecord, member, width, count, kind)
#define SUB(member, Type, layout) LV_SUB(StyleRecord, member, Type, 1, layout)

// Members named after their offset are check points when the rows are summed: those before word48
// give 2 + 32 + 4 * 2 + 6 = 48. Further on, extraStyleInfo takes 240 bytes from 160 to 400, and
// the tile records run from 516 to 516 + 6 * 28 = 684. The colour specs have one row with count
// 12, which covers 12 * 8 = 96 bytes from 696 to 792 and so relies on the twelve specs lying one
// after another. The two rectangles and the 4 bytes of designerExtraData then end the record at
// 812.
constexpr FieldSpec kStyleRecordFields[] = {
    S(styleVersion, 2, 1, Integer),
    S(styleName, 1, 32, Bytes),
    S(textThumbnailResID, 2, 1, Integer),
    S(panelThumbnailResID, 2, 1, Integer),
    S(textThumbnailSizeField, 2, 1, Integer),
    S(panelThumbnailSizeField, 2, 1, Integer),
    SUB(starTweenData, StarTweenData, kStarTweenDataLayout),
    S(word48, 2, 1, BitWord),
    S(word50, 2, 1, BitWord),
    S(mainFill, 2, 1, Integer),
    S(mainOutline, 2, 1, Integer),
    S(mainPinStripe, 2, 1, Integer),
    S(ShadowFill, 2, 1, Integer),
    S(ShadowOutline, 2, 1, Integer),
    S(ShadowPinStripe, 2, 1, Integer),
    S(nowUnusedShadowHorOffset, 2, 1, Integer),
    S(nowUnusedShadowVertOffset, 2, 1, Integer),
    S(mainFillThickness, 2, 1, Integer),
    S(mainOutlineThickness, 2, 1, Integer),
    S(mainPinStripeThickness, 2, 1, Integer),
    S(shadowFillThickness, 2, 1, Integer),
    S(ShadowOutlineThickness, 2, 1, Integer),
    S(ShadowPinStripeThickness, 2, 1, Integer),
    S(mainFillForeColorInfo, 2, 1, BitWord),
    S(mainFillForeColor, 2, 1, Integer),
    S(mainFillBackColorInfo, 2, 1, BitWord),
    S(mainFillBackColor, 2, 1, Integer),
    S(mainOutlineForeColorInfo, 2, 1, BitWord),
    S(mainOutlineForeColor, 2, 1, Integer),
    S(mainOutlineBackColorInfo, 2, 1, BitWord),
    S(mainOutlineBackColor, 2, 1, Integer),
    S(mainPinStripeForeColorInfo, 2, 1, BitWord),
    S(mainPinStripeForeColor, 2, 1, Integer),
    S(mainPinStripeBackColorInfo, 2, 1, BitWord),
    S(mainPinStripeBackColor, 2, 1, Integer),
    S(ShadowFillForeColorInfo, 2, 1, BitWord),
    S(ShadowFillForeColor, 2, 1, Integer),
    S(ShadowFillBackColorInfo, 2, 1, BitWord),
    S(ShadowFillBackColor, 2, 1, Integer),
    S(ShadowOutlineForeColorInfo, 2, 1, BitWord),
    S(ShadowOutlineForeColor, 2, 1, Integer),
    S(ShadowOutlineBackColorInfo, 2, 1, BitWord),
    S(ShadowOutlineBackColor, 2, 1, Integer),
    S(ShadowPinStripeForeColorInfo, 2, 1, BitWord),
    S(ShadowPinStripeForeColor, 2, 1, Integer),
    S(ShadowPinStripeBackColorInfo, 2, 1, BitWord),
    S(ShadowPinStripeBackColor, 2, 1, Integer),
    SUB(auxInfo, AuxStyleInfo, kAuxStyleInfoLayout),
    S(castShadowAzimuth, 4, 1, Fixed),
    S(mainFillDirection, 4, 1, Integer),
    S(ShadowFillDirection, 4, 1, Integer),
    S(lineJoinType, 2, 1, Integer),
    S(miterLimit, 2, 1, Integer),
    S(ShadowScale, 2, 1, Integer),
    S(ShadowDensity, 2, 1, Integer),
    noted(S(word152, 2, 1, BitWord),
        "one 16-bit unit: customized .. shadowOnOffSwitch in its high byte, numOfSides in its low byte "
        "(stored byte 153). The 'flags word at 154' of a text content record is this unit (content "
        "offset 154 = style offset 152): there is no separate word overlapping numOfSides"),
    S(numOfSpikes, 1, 1, Integer),
    S(spikePerCent, 1, 1, Integer),
    S(castShadowElevation, 4, 1, Fixed),
    SUB(extraStyleInfo, ExtraStyleInfo, kExtraStyleInfoLayout),
    S(mainOutlineFuzziness, 2, 1, Integer),
    S(mainPinStripeFuzziness, 2, 1, Integer),
    S(ShadowOutlineFuzziness, 2, 1, Integer),
    S(ShadowPinStripeFuzziness, 2, 1, Integer),
    S(mainFillTextureType, 2, 1, BitWord),
    S(mainOutlineTextureType, 2, 1, BitWord),
    S(mainPinStripeTextureType, 2, 1, BitWord),
    S(shadowFillTextureType, 2, 1, BitWord),
    S(shadowOutlineTextureType, 2, 1, BitWord),
    S(shadowPinStripeTextureType, 2, 1, BitWord),
    S(mainFillImage, 4, 1, Integer),
    S(mainOutlineImage, 4, 1, Integer),
    S(mainPinStripeImage, 4, 1, Integer),
    S(shadowFillImage, 4, 1, Integer),
    S(shadowOutlineImage, 4, 1, Integer),
    S(shadowPinStripeImage, 4, 1, Integer),
    SUB(mainFillOpacityInfo, OpacityInfo, kOpacityInfoLayout),
    SUB(mainOutlineOpacityInfo, OpacityInfo, kOpacityInfoLayout),
    SUB(mainPinStripeOpacityInfo, OpacityInfo, kOpacityInfoLayout),
    SUB(shadowFillOpacityInfo, OpacityInfo, kOpacityInfoLayout),
    SUB(shadowOutlineOpacityInfo, OpacityInfo, kOpacityInfoLayout),
    SUB(shadowPinStripeOpacityInfo, OpacityInfo, kOpacityInfoLayout),
    S(shadowOffsetAngle, 4, 1, Float),
    S(shadowOffsetDistance, 4, 1, Float),
    SUB(shaderFillInfo, ShaderFillInfo, kShaderFillInfoLayout),
    S(mainFillFuzziness, 2, 1, Integer),
    S(ShadowFillFuzziness, 2, 1, Integer),
    S(mainFillNoiseInfo, 2, 1, BitWord),
    S(mainOutlineNoiseInfo, 2, 1, BitWord),
    S(mainPinStripeNoiseInfo, 2, 1, BitWord),
    S(shadowFillNoiseInfo, 2, 1, BitWord),
    S(shadowOutlineNoiseInfo, 2, 1, BitWord),
    S(shadowPinStripeNoiseInfo, 2, 1, BitWord),
    S(fillSeriesType, 2, 1, Integer),
    S(word510, 2, 1, BitWord),
    S(word512, 2, 1, BitWord),
    S(sampleFontID, 2, 1, Integer),
    SUB(mainFillTileInfo, TileInfo, kTileInfoLayout),
    SUB(mainOutlineTileInfo, TileInfo, kTileInfoLayout),
    SUB(mainPinStripeTileInfo, TileInfo, kTileInfoLayout),
    SUB(shadowFillTileInfo, TileInfo, kTileInfoLayout),
    SUB(shadowOutlineTileInfo, TileInfo, kTileInfoLayout),
    SUB(shadowPinStripeTileInfo, TileInfo, kTileInfoLayout),
    SUB(savedMainFillOpacityInfo, OpacityInfo, kOpacityInfoLayout),
    SUB(savedShadowFillOpacityInfo, OpacityInfo, kOpacityInfoLayout),
    S(savedMainFill, 2, 1, Integer),
    S(savedShadowFill, 2, 1, Integer),
    LV_SUB(StyleRecord, mainFillForeColorSpec, ZQXColorSpec, 12, kZQXColorSpecLayout),
    SUB(imageSrcReferenceRect, Rect, kRectLayout),
    SUB(cropSrcReferenceRect, Rect, kRectLayout),
    SUB(designerExtraData, DesignerExtraData, kDesignerExtraDataLayout),
};

#undef S
#undef SUB

// Position decides which union member counts: the same struct gets the Bezier form in the first
// two records, the texture form in the third and the gloss form in the fourth. Four records of 58
// bytes put word232 at 4 * 58 = 232, and with the 6 bytes of the colour the struct comes to 240.
constexpr FieldSpec kExtraStyleInfoFields[] = {
    LV_SUB(ExtraStyleInfo, embossRecord, LightingRec, 1, kLightingRecBezierLayout),
    LV_SUB(ExtraStyleInfo, bevelRecord, LightingRec, 1, kLightingRecBezierLayout),
    LV_SUB(ExtraStyleInfo, textureRecord, LightingRec, 1, kLightingRecTextureLayout),
    LV_SUB(ExtraStyleInfo, glossRecord, LightingRec, 1, kLightingRecGlossLayout),
    LV_FIELD(ExtraStyleInfo, word232, 2, 1, BitWord),
    LV_SUB(ExtraStyleInfo, styleBackColor, RGBColor, 1, kRGBColorLayout),
};

}

// A const object at namespace scope is private to its file unless declared extern first, so these
// definitions depend on the header included at the top; a layout missing there could not be linked
// from elsewhere. The initialisers are constant expressions, so the layouts are ready before any
// start-up code runs.
const RecordLayout kStarTweenDataLayout { "StarTweenData", sizeof(StarTweenData), kStarTweenDataFields };
const RecordLayout kAuxStyleInfoLayout { "AuxStyleInfo", sizeof(AuxStyleInfo), kAuxStyleInfoFields };
// This layout and the next two share name and size and differ only in the union's row, so the name
// alone does not tell which form is meant.
const RecordLayout kLightingRecBezierLayout { "LightingRec", sizeof(LightingRec), kLightingRecBezierFields };
const RecordLayout kLightingRecTextureLayout { "LightingRec", sizeof(LightingRec), kLightingRecTextureFields };
const RecordLayout kLightingRecGlossLayout { "LightingRec", sizeof(LightingRec), kLightingRecGlossFields };
const RecordLayout kExtraStyleInfoLayout { "ExtraStyleInfo", sizeof(ExtraStyleInfo), kExtraStyleInfoFields };
const RecordLayout kOpacityInfoLayout { "OpacityInfo", sizeof(OpacityInfo), kOpacityInfoFields };
const RecordLayout kShaderFillInfoLayout { "ShaderFillInfo", sizeof(ShaderFillInfo), kShaderFillInfoFields };
const RecordLayout kTileInfoLayout { "TileInfo", sizeof(TileInfo), kTileInfoFields };
const RecordLayout kZQXColorSpecLayout { "ZQXColorSpec", sizeof(ZQXColorSpec), kZQXColorSpecFields };
const RecordLayout kDesignerExtraDataLayout { "DesignerExtraData", sizeof(DesignerExtraData), kDesignerExtraDataFields };
// The root of the nested tables. Its extern declaration stands in StyleServices.h, which reaches
// this file through its own header, so other folders can use it without the inner header.
const RecordLayout kStyleRecordLayout { "StyleRecord", sizeof(StyleRecord), kStyleRecordFields };

}
