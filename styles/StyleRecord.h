// The style record: how a styled object's six parts (main fill, main outline, main pin
// stripe and the same three for the shadow) are drawn. 812 bytes, stored inside the
// content records, the undo record, documents and 'STYL' libraries; its first 516 bytes
// are the whole record of the older 516-byte form (versions 1998-2002).
#pragma once

#include "foundation/BitWord.h"
#include "platform/core/MacTypes.h"

#include <cstddef>

constexpr SInt16 kCurrentStyleVersion = 2013;
constexpr UInt32 kStyleRecordSize = 812;
// The older form ends exactly where mainFillTileInfo begins, so an old record has no bytes for the
// fields from there on. A field inserted earlier would break that match.
constexpr UInt32 kOldStyleRecordSize = 516;

#pragma pack(push, 2)

// Star shape interpolation (6 bytes, record offset 42).
struct StarTweenData {
    UInt16 word0;
    SInt8 spikeWackyPercent;
    UInt8 innerPointiness;
    // Two byte-wide values in one 16-bit unit: outerPointiness is the high half of the value
    // whatever the machine's byte order, whereas innerPointiness is a byte of its own.
    UInt16 word4;

    // Twelve bits of index sit above four others, so index 5 is stored as 0x0050.
    LV_BITFIELD(word0, 0xFFF0, tweenIndex)
    LV_BITFIELD(word0, 0x000F, extra4)
    LV_BITFIELD(word4, 0xFF00, outerPointiness)
    LV_BITFIELD(word4, 0x00FF, extra8)
};

// The 16-bit unit in front of each of the twelve colour indexes.
struct ColorInfo {
    UInt16 bits;

    // The flags and colorSpecType fill the high byte and tint the low one: a spot colour with tint
    // 128 is 0x8080. Setting one must keep the other bits.
    LV_BITFIELD(bits, 0x8000, spotColor)
    LV_BITFIELD(bits, 0x4000, overPrint)
    LV_BITFIELD(bits, 0x2000, isSpecColor)
    LV_BITFIELD(bits, 0x1E00, colorSpecType)
    LV_BITFIELD(bits, 0x0100, extra1)
    LV_BITFIELD(bits, 0x00FF, tint)
};

// Light distance, perspective balance and 3D kind (4 bytes, record offset 128).
struct AuxStyleInfo {
    // The light distance is split over both words, sixteen fractional bits here and the whole part
    // in the top four bits of word2, so a new distance has to be written to both.
    UInt16 word0;
    UInt16 word2;

    LV_BITFIELD(word0, 0xFFFF, lightDistanceFracPart)
    LV_BITFIELD(word2, 0xF000, lightDistanceIntPart)
    LV_BITFIELD(word2, 0x0FF0, perspectiveBalance)
    LV_BITFIELD(word2, 0x000F, threeDKind)
};

// End point, two control points, end point: four 4-byte Points make 16 bytes, the size the other
// members of the lighting union also have.
struct InterpolationBezier {
    Point BezierInterpolationPoint1;
    Point BezierInterpolationCP1;
    Point BezierInterpolationCP2;
    Point BezierInterpolationPoint2;
};

struct TextureInfo {
    UInt16 word0;
    UInt16 extraWord;
    SInt32 imageID;
    UInt32 extraLong1;
    UInt32 extraLong2;

    LV_BITFIELD(word0, 0xFC00, imageType)
    LV_BITFIELD(word0, 0x03F0, imageIDType)
    LV_BITFIELD(word0, 0x000E, tileKind)
    LV_BITFIELD(word0, 0x0001, extraFlag)
};

struct GlossInfo {
    SInt16 glossWidth;
    SInt16 gleamWidth;
    SInt16 glossSoftness;
    UInt16 extraShort1;
    UInt32 extraLong1;
    UInt32 extraLong2;
};

// One lighting effect (58 bytes). Which member of `extra` a record uses is fixed by its
// place in ExtraStyleInfo: the emboss and bevel records the profile Bezier, the texture
// record the bump texture, the gloss record the gloss widths.
struct LightingRec {
    SInt32 elevation;
    SInt32 azimuth;
    RGBColor hiLightColor;
    RGBColor loLightColor;
    SInt32 hiLightWidth;
    SInt32 loLightWidth;
    SInt32 hiLightSaturation;
    SInt32 loLightSaturation;
    // The members share bytes 36 to 51: setting bumpTexture.imageID also changes
    // BezierInterpolationCP1, which lies over the same four bytes.
    union {
        InterpolationBezier customInterpBezier;
        TextureInfo bumpTexture;
        GlossInfo glossInfo;
    };
    UInt16 word52;
    // Two-byte packing puts this at 54, right after word52. Natural alignment would move it to 56
    // and make the record 60 bytes, so four records would take 240 bytes instead of 232.
    SInt32 extraLong;

    LV_BITFIELD(word52, 0xF000, bevelShapeIndex)
    LV_BITFIELD(word52, 0x0F00, embossType)
    LV_BITFIELD(word52, 0x00F0, creaseLocation)
    LV_BITFIELD(word52, 0x000F, drawPriority)
};

// Lighting records and stroke and effect flags (240 bytes, record offset 160).
struct ExtraStyleInfo {
    LightingRec embossRecord;
    // Starts at 58 here and at 218 in a StyleRecord, which is not a multiple of four. Reach its
    // 32-bit fields through the struct, because a plain SInt32 pointer assumes an alignment they
    // may not have.
    LightingRec bevelRecord;
    LightingRec textureRecord;
    LightingRec glossRecord;
    UInt16 word232;
    RGBColor styleBackColor;

    // The top four bits follow the order of the four records, doEmboss for embossRecord down to
    // doGloss for glossRecord. A record keeps its bytes whichever way its bit stands.
    LV_BITFIELD(word232, 0x8000, doEmboss)
    LV_BITFIELD(word232, 0x4000, doBevel)
    LV_BITFIELD(word232, 0x2000, doTexture)
    LV_BITFIELD(word232, 0x1000, doGloss)
    LV_BITFIELD(word232, 0x0800, outlineIsStroke)
    LV_BITFIELD(word232, 0x0400, shadowOutlineIsStroke)
    LV_BITFIELD(word232, 0x0300, inlineStrokeType)
    LV_BITFIELD(word232, 0x00C0, shadowInlineStrokeType)
    LV_BITFIELD(word232, 0x0020, fillIsStroke)
    LV_BITFIELD(word232, 0x0010, shadowFillIsStroke)
    LV_BITFIELD(word232, 0x000E, extraThree)
    LV_BITFIELD(word232, 0x0001, makeMaskFromImageFill)
};

// Fill kind of one part: 1 pattern fill, 2 image fill.
struct FillInfo {
    // Kind 1 with tileKind 2 is 0x0041, so comparing the whole word with 1 or 2 fails as soon as a
    // tile kind is set; test fillKind alone.
    UInt16 bits;

    LV_BITFIELD(bits, 0xFF00, extra8)
    LV_BITFIELD(bits, 0x00E0, tileKind)
    LV_BITFIELD(bits, 0x001F, fillKind)
};

struct OpacityInfo {
    UInt16 word0;
    UInt16 word2;

    // Start 100 and end 50 with useTransparency set make 0xC800 + 0x00C8 + 0x0002 = 0xC8CA. Each
    // value has seven bits, so nothing above 127 fits.
    LV_BITFIELD(word0, 0xFE00, startValue)
    LV_BITFIELD(word0, 0x01FC, endValue)
    LV_BITFIELD(word0, 0x0002, useTransparency)
    LV_BITFIELD(word0, 0x0001, extra1)
    LV_BITFIELD(word2, 0xFF80, direction)
    LV_BITFIELD(word2, 0x007C, maskIndex)
    LV_BITFIELD(word2, 0x0002, extra2)
    LV_BITFIELD(word2, 0x0001, extra3)
};

// Shader fills of fill, inline and outline (16 bytes, record offset 476).
struct ShaderFillInfo {
    // One shader's settings are spread over several words. Fill has word0, its column and height
    // in word6 and its switch in word8. Inline has word2, its column in word6, and its switch and
    // height in word8. Outline has word4, its column and switch in word8 and its height in word10.
    // To copy a single shader, copy the masked fields, since whole words would carry parts of
    // another along.
    UInt16 word0;
    UInt16 word2;
    UInt16 word4;
    UInt16 word6;
    UInt16 word8;
    UInt16 word10;
    UInt8 fillShaderScale;
    UInt8 inlineShaderScale;
    UInt8 outlineShaderScale;
    UInt8 extra8;

    LV_BITFIELD(word0, 0xFE00, fillShaderRowIndex)
    LV_BITFIELD(word0, 0x01FF, fillShaderRotation)
    LV_BITFIELD(word2, 0xFE00, inlineShaderRowIndex)
    LV_BITFIELD(word2, 0x01FF, inlineShaderRotation)
    LV_BITFIELD(word4, 0xFE00, outlineShaderRowIndex)
    LV_BITFIELD(word4, 0x01FF, outlineShaderRotation)
    LV_BITFIELD(word6, 0xE000, fillShaderColumnIndex)
    LV_BITFIELD(word6, 0x1C00, inlineShaderColumnIndex)
    LV_BITFIELD(word6, 0x0200, extra1_1)
    LV_BITFIELD(word6, 0x01FF, fillShaderHeight)
    LV_BITFIELD(word8, 0xE000, outlineShaderColumnIndex)
    LV_BITFIELD(word8, 0x1000, fillShader_OnOff)
    LV_BITFIELD(word8, 0x0800, inlineShader_OnOff)
    LV_BITFIELD(word8, 0x0400, outlineShader_OnOff)
    LV_BITFIELD(word8, 0x0200, extra1_2)
    LV_BITFIELD(word8, 0x01FF, inlineShaderHeight)
    LV_BITFIELD(word10, 0xFE00, extra7_6)
    LV_BITFIELD(word10, 0x01FF, outlineShaderHeight)
};

struct NoiseInfo {
    UInt16 bits;

    // The switch is separate from the value, so a value survives while noise is off: 20 is 0x2800,
    // and 0x2900 with useNoise set.
    LV_BITFIELD(bits, 0xFE00, noiseValue)
    LV_BITFIELD(bits, 0x0100, useNoise)
    LV_BITFIELD(bits, 0x00F0, noiseType)
    LV_BITFIELD(bits, 0x0008, extra1)
    LV_BITFIELD(bits, 0x0004, extra2)
    LV_BITFIELD(bits, 0x0002, extra3)
    LV_BITFIELD(bits, 0x0001, extra4)
};

struct TileInfo {
    SInt32 tileRotationAngle;
    SInt32 tileScale;
    SInt32 numHorTiles;
    SInt32 numVertTiles;
    Float32 horBias;
    Float32 vertBias;
    UInt16 word24;
    UInt16 word26;

    LV_BITFIELD(word24, 0x8000, recurseTiles)
    LV_BITFIELD(word24, 0x4000, mirrorTiles)
    LV_BITFIELD(word24, 0x2000, distortTiles)
    LV_BITFIELD(word24, 0x1800, textureRotationType)
    LV_BITFIELD(word24, 0x0700, tilingMethod)
    LV_BITFIELD(word24, 0x0080, independentNumTilesSliders)
    LV_BITFIELD(word24, 0x007F, shaderBlendFactor)
    LV_BITFIELD(word26, 0xFF80, shaderHueAngle)
    LV_BITFIELD(word26, 0x007F, extra7)
};

struct ZQ_CMYKColor {
    UInt16 cyan;
    UInt16 magenta;
    UInt16 yellow;
    UInt16 black;
};

struct ZQXColorSpec {
    // rgbColor covers only the first 6 of the 8 bytes, so two equal RGB colours can still differ
    // in the last two when whole specs are compared as bytes. The union itself does not tell which
    // member is in use.
    union {
        RGBColor rgbColor;
        ZQ_CMYKColor cmykColor;
    };
};

// Polygon interpolation and rotation (4 bytes, record offset 808).
struct DesignerExtraData {
    UInt16 word0;
    UInt16 word2;

    // As with the star's tweenIndex, twelve bits above four others. polygonRotation has the top
    // nine bits of word2, so 45 is stored there as 0x1680.
    LV_BITFIELD(word0, 0xFFF0, polygonTweenIndex)
    LV_BITFIELD(word0, 0x000F, extra4)
    LV_BITFIELD(word2, 0xFF80, polygonRotation)
    LV_BITFIELD(word2, 0x007F, extra7)
};

// The fill, thickness, colour, texture, image, opacity, noise and tile groups list the parts in
// one order: main fill, main outline, main pin stripe, then the shadow's three. Fuzziness does
// not: the four line values are at 400 and the two fill values at 492. Records are copied as raw
// bytes, as CopyStyleLibraryEntry does, so members must stay plain data without pointers to owned
// memory.
struct StyleRecord {
    SInt16 styleVersion;
    // The length counts bytes, not characters, so a name with accented letters holds fewer than 31
    // characters.
    UInt8 styleName[32]; // length byte, then up to 31 bytes of UTF-8
    SInt16 textThumbnailResID;
    SInt16 panelThumbnailResID;
    SInt16 textThumbnailSizeField;
    SInt16 panelThumbnailSizeField;
    StarTweenData starTweenData;
    UInt16 word48;
    UInt16 word50;
    SInt16 mainFill;
    SInt16 mainOutline;
    SInt16 mainPinStripe;
    SInt16 ShadowFill;
    SInt16 ShadowOutline;
    SInt16 ShadowPinStripe;
    SInt16 nowUnusedShadowHorOffset;
    SInt16 nowUnusedShadowVertOffset;
    SInt16 mainFillThickness;
    SInt16 mainOutlineThickness;
    SInt16 mainPinStripeThickness;
    SInt16 shadowFillThickness;
    SInt16 ShadowOutlineThickness;
    SInt16 ShadowPinStripeThickness;
    // Twelve 4-byte pairs of info and index run from 80 to 127. The slot accessors rely on an
    // unbroken run: a field put between two pairs would make them return the wrong member from
    // there on.
    ColorInfo mainFillForeColorInfo;
    SInt16 mainFillForeColor;
    ColorInfo mainFillBackColorInfo;
    SInt16 mainFillBackColor;
    ColorInfo mainOutlineForeColorInfo;
    SInt16 mainOutlineForeColor;
    ColorInfo mainOutlineBackColorInfo;
    SInt16 mainOutlineBackColor;
    ColorInfo mainPinStripeForeColorInfo;
    SInt16 mainPinStripeForeColor;
    ColorInfo mainPinStripeBackColorInfo;
    SInt16 mainPinStripeBackColor;
    ColorInfo ShadowFillForeColorInfo;
    SInt16 ShadowFillForeColor;
    ColorInfo ShadowFillBackColorInfo;
    SInt16 ShadowFillBackColor;
    ColorInfo ShadowOutlineForeColorInfo;
    SInt16 ShadowOutlineForeColor;
    ColorInfo ShadowOutlineBackColorInfo;
    SInt16 ShadowOutlineBackColor;
    ColorInfo ShadowPinStripeForeColorInfo;
    SInt16 ShadowPinStripeForeColor;
    ColorInfo ShadowPinStripeBackColorInfo;
    SInt16 ShadowPinStripeBackColor;
    AuxStyleInfo auxInfo;
    // Fixed is 16.16, so 1.5 is 0x00018000. castShadowElevation has the same form, while the two
    // directions that follow are plain SInt32.
    Fixed castShadowAzimuth;
    SInt32 mainFillDirection;
    SInt32 ShadowFillDirection;
    SInt16 lineJoinType;
    SInt16 miterLimit;
    SInt16 ShadowScale;
    SInt16 ShadowDensity;
    // The unit at 152 holds the style flags in its high byte and numOfSides in its low
    // byte (stored byte 153); content records see it at their offset 154.
    UInt16 word152;
    // Bytes of their own at 154 and 155, unlike numOfSides, whose place in memory depends on the
    // byte order and which is therefore taken from word152 by mask.
    UInt8 numOfSpikes;
    UInt8 spikePerCent;
    Fixed castShadowElevation;
    ExtraStyleInfo extraStyleInfo;
    SInt16 mainOutlineFuzziness;
    SInt16 mainPinStripeFuzziness;
    SInt16 ShadowOutlineFuzziness;
    SInt16 ShadowPinStripeFuzziness;
    FillInfo mainFillTextureType;
    FillInfo mainOutlineTextureType;
    FillInfo mainPinStripeTextureType;
    FillInfo shadowFillTextureType;
    FillInfo shadowOutlineTextureType;
    FillInfo shadowPinStripeTextureType;
    SInt32 mainFillImage;
    SInt32 mainOutlineImage;
    SInt32 mainPinStripeImage;
    SInt32 shadowFillImage;
    SInt32 shadowOutlineImage;
    SInt32 shadowPinStripeImage;
    OpacityInfo mainFillOpacityInfo;
    OpacityInfo mainOutlineOpacityInfo;
    OpacityInfo mainPinStripeOpacityInfo;
    OpacityInfo shadowFillOpacityInfo;
    OpacityInfo shadowOutlineOpacityInfo;
    OpacityInfo shadowPinStripeOpacityInfo;
    // MakeStyleAngleRotation works from the same pair in the current settings: angle 90 and
    // distance 10 give a horizontal offset of 10 and a vertical one of 0.
    Float32 shadowOffsetAngle;
    Float32 shadowOffsetDistance;
    ShaderFillInfo shaderFillInfo;
    SInt16 mainFillFuzziness;
    SInt16 ShadowFillFuzziness;
    NoiseInfo mainFillNoiseInfo;
    NoiseInfo mainOutlineNoiseInfo;
    NoiseInfo mainPinStripeNoiseInfo;
    NoiseInfo shadowFillNoiseInfo;
    NoiseInfo shadowOutlineNoiseInfo;
    NoiseInfo shadowPinStripeNoiseInfo;
    UInt16 fillSeriesType;
    UInt16 word510;
    UInt16 word512;
    UInt16 sampleFontID;
    TileInfo mainFillTileInfo;
    TileInfo mainOutlineTileInfo;
    TileInfo mainPinStripeTileInfo;
    TileInfo shadowFillTileInfo;
    TileInfo shadowOutlineTileInfo;
    TileInfo shadowPinStripeTileInfo;
    // These four have the types of the opacity and fill fields they are named after, so a value
    // can pass either way by plain assignment.
    OpacityInfo savedMainFillOpacityInfo;
    OpacityInfo savedShadowFillOpacityInfo;
    SInt16 savedMainFill;
    SInt16 savedShadowFill;
    // Twelve 8-byte specs without gaps, in slot order: slot 3 is mainOutlineBackColorSpec at 696 +
    // 3 × 8 = 720.
    ZQXColorSpec mainFillForeColorSpec;
    ZQXColorSpec mainFillBackColorSpec;
    ZQXColorSpec mainOutlineForeColorSpec;
    ZQXColorSpec mainOutlineBackColorSpec;
    ZQXColorSpec mainPinStripeForeColorSpec;
    ZQXColorSpec mainPinStripeBackColorSpec;
    ZQXColorSpec ShadowFillForeColorSpec;
    ZQXColorSpec ShadowFillBackColorSpec;
    ZQXColorSpec ShadowOutlineForeColorSpec;
    ZQXColorSpec ShadowOutlineBackColorSpec;
    ZQXColorSpec ShadowPinStripeForeColorSpec;
    ZQXColorSpec ShadowPinStripeBackColorSpec;
    Rect imageSrcReferenceRect;
    Rect cropSrcReferenceRect;
    DesignerExtraData designerExtraData;

    // The six fields use the whole word: 5 + 5 + 1 + 2 + 1 + 2 = 16 bits, so none can be widened
    // in place.
    LV_BITFIELD(word48, 0xF800, mainFillType)
    LV_BITFIELD(word48, 0x07C0, ShadowFillType)
    LV_BITFIELD(word48, 0x0020, mainTaper)
    LV_BITFIELD(word48, 0x0018, mainInOut)
    LV_BITFIELD(word48, 0x0004, shadowTaper)
    LV_BITFIELD(word48, 0x0003, shadowInOut)
    LV_BITFIELD(word50, 0x8000, ScaleShadowSwitch)
    LV_BITFIELD(word50, 0x4000, ScaleLinesSwitch)
    LV_BITFIELD(word50, 0x2000, textThumbnailPreferred)
    LV_BITFIELD(word50, 0x1FFE, roundRectTweenIndex)
    LV_BITFIELD(word50, 0x0001, roundRectsUseSCurveCorners)
    LV_BITFIELD(word152, 0x8000, customized)
    LV_BITFIELD(word152, 0x4000, edited)
    LV_BITFIELD(word152, 0x2000, castShadow)
    LV_BITFIELD(word152, 0x1000, flipContour)
    LV_BITFIELD(word152, 0x0800, isSavedCustomStyle)
    LV_BITFIELD(word152, 0x0400, extra)
    LV_BITFIELD(word152, 0x0200, useFillSeriesSpec)
    LV_BITFIELD(word152, 0x0100, shadowOnOffSwitch)
    LV_BITFIELD(word152, 0x00FF, numOfSides)
    LV_BITFIELD(word510, 0xFC00, fillSeriesOffset)
    LV_BITFIELD(word510, 0x03FF, fillSeriesStartPos)
    LV_BITFIELD(word512, 0x8000, fillSeriesRepeat)
    LV_BITFIELD(word512, 0x4000, extraFlag2)
    LV_BITFIELD(word512, 0x3FE0, backgroundFillIndex)
    LV_BITFIELD(word512, 0x001F, samplePanelType)

    // The twelve colour slots in slot order (main fill fore, main fill back, main
    // outline fore, ..., shadow pin stripe back).
    ColorInfo& slotColorInfo(int slot) { return reinterpret_cast<ColorInfo*>(&mainFillForeColorInfo)[slot * 2]; }
    // The step of 2 skips the ColorInfo between two indexes: slot 11 lies 44 bytes past offset 82,
    // at 126, which is ShadowPinStripeBackColor. The slot must be 0 to 11, as nothing here checks
    // it.
    SInt16& slotColorIndex(int slot) { return (&mainFillForeColor)[slot * 2]; }
    ZQXColorSpec& slotColorSpec(int slot) { return (&mainFillForeColorSpec)[slot]; }
};

#pragma pack(pop)

// These stop the build when a change of type, order or packing moves a checked field. Stored
// records keep the old layout, so a failure calls for restoring the struct, not for adjusting the
// number.
static_assert(sizeof(StarTweenData) == 6);
static_assert(sizeof(ColorInfo) == 2);
static_assert(sizeof(AuxStyleInfo) == 4);
static_assert(sizeof(InterpolationBezier) == 16);
static_assert(sizeof(TextureInfo) == 16);
static_assert(sizeof(GlossInfo) == 16);
static_assert(sizeof(LightingRec) == 58);
static_assert(offsetof(LightingRec, extraLong) == 54);
static_assert(sizeof(ExtraStyleInfo) == 240);
static_assert(offsetof(ExtraStyleInfo, word232) == 232);
static_assert(sizeof(FillInfo) == 2);
static_assert(sizeof(OpacityInfo) == 4);
static_assert(sizeof(ShaderFillInfo) == 16);
static_assert(sizeof(NoiseInfo) == 2);
static_assert(sizeof(TileInfo) == 28);
static_assert(sizeof(ZQXColorSpec) == 8);
static_assert(sizeof(DesignerExtraData) == 4);
// The total alone would not notice two groups trading places, hence the offsets below. Swapping
// two neighbours of equal size inside a group still passes them all.
static_assert(sizeof(StyleRecord) == kStyleRecordSize);
static_assert(offsetof(StyleRecord, starTweenData) == 42);
static_assert(offsetof(StyleRecord, mainFill) == 52);
static_assert(offsetof(StyleRecord, mainFillForeColorInfo) == 80);
static_assert(offsetof(StyleRecord, ShadowPinStripeBackColor) == 126);
static_assert(offsetof(StyleRecord, auxInfo) == 128);
static_assert(offsetof(StyleRecord, lineJoinType) == 144);
static_assert(offsetof(StyleRecord, word152) == 152);
static_assert(offsetof(StyleRecord, numOfSpikes) == 154);
static_assert(offsetof(StyleRecord, castShadowElevation) == 156);
static_assert(offsetof(StyleRecord, extraStyleInfo) == 160);
static_assert(offsetof(StyleRecord, mainOutlineFuzziness) == 400);
static_assert(offsetof(StyleRecord, mainFillTextureType) == 408);
static_assert(offsetof(StyleRecord, mainFillImage) == 420);
static_assert(offsetof(StyleRecord, mainFillOpacityInfo) == 444);
static_assert(offsetof(StyleRecord, shadowOffsetAngle) == 468);
static_assert(offsetof(StyleRecord, shaderFillInfo) == 476);
static_assert(offsetof(StyleRecord, mainFillNoiseInfo) == 496);
static_assert(offsetof(StyleRecord, fillSeriesType) == 508);
static_assert(offsetof(StyleRecord, sampleFontID) == 514);
static_assert(offsetof(StyleRecord, mainFillTileInfo) == 516);
// Checks the six tile records as well: 516 + 6 × 28 = 684.
static_assert(offsetof(StyleRecord, savedMainFillOpacityInfo) == 684);
static_assert(offsetof(StyleRecord, savedMainFill) == 692);
static_assert(offsetof(StyleRecord, mainFillForeColorSpec) == 696);
static_assert(offsetof(StyleRecord, imageSrcReferenceRect) == 792);
static_assert(offsetof(StyleRecord, cropSrcReferenceRect) == 800);
static_assert(offsetof(StyleRecord, designerExtraData) == 808);
