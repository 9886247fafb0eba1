/*
 * Brings style records into the ranges the rest of the program expects, working in place on memory
 * the caller owns and keeping no state between calls. For an object, RepairObjectStyleRecord finds
 * the style inside the content block and hands it to RepairStyleRecord, which either replaces it
 * whole or mends single fields. StyleLibraryEntry finds a record in a library block and can supply
 * the replacement, with index 0. The clamp and validate functions are not part of that chain; a
 * caller applies them separately to the field or part concerned.
 */
#include "styles/StyleRecordRepair.h"

#include "model/ObjectKinds.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

// The largest pattern value left alone: 257 stays, 258 becomes 1.
constexpr SInt16 kMaxPatternIndex = 257;

// Pointers to members let one loop treat the six parts alike, although each part's fields have
// their own names in the record.
struct PartFill {
    FillInfo StyleRecord::*fill;
    SInt16 StyleRecord::*value;
    SInt32 StyleRecord::*image;
};

// The six parts in their order: main fill, outline, pin stripe, then the shadow's.
constexpr PartFill kParts[6] = {
    { &StyleRecord::mainFillTextureType, &StyleRecord::mainFill, &StyleRecord::mainFillImage },
    { &StyleRecord::mainOutlineTextureType, &StyleRecord::mainOutline, &StyleRecord::mainOutlineImage },
    { &StyleRecord::mainPinStripeTextureType, &StyleRecord::mainPinStripe, &StyleRecord::mainPinStripeImage },
    { &StyleRecord::shadowFillTextureType, &StyleRecord::ShadowFill, &StyleRecord::shadowFillImage },
    { &StyleRecord::shadowOutlineTextureType, &StyleRecord::ShadowOutline, &StyleRecord::shadowOutlineImage },
    { &StyleRecord::shadowPinStripeTextureType, &StyleRecord::ShadowPinStripe, &StyleRecord::shadowPinStripeImage },
};

// The two ranges differ: type 9 passes as a main fill but fails as a shadow fill.
bool fill_types_valid(const StyleRecord& s)
{
    return s.mainFillType() >= 1 && s.mainFillType() <= 12 && s.ShadowFillType() >= 1 && s.ShadowFillType() <= 8;
}

// The defaults lie inside the ranges of the valid_ helpers below, so the checks that follow a
// reset leave them unchanged. The extra8 byte is not touched.
void reset_shader(ShaderFillInfo* info)
{
    info->set_fillShaderRowIndex(0);
    info->set_fillShaderRotation(0);
    info->set_inlineShaderRowIndex(0);
    info->set_inlineShaderRotation(0);
    info->set_outlineShaderRowIndex(0);
    info->set_outlineShaderRotation(0);
    info->set_fillShaderColumnIndex(0);
    info->set_inlineShaderColumnIndex(0);
    info->set_outlineShaderColumnIndex(0);
    info->set_fillShaderHeight(90);
    info->set_inlineShaderHeight(90);
    info->set_outlineShaderHeight(90);
    info->fillShaderScale = 130;
    info->inlineShaderScale = 130;
    info->outlineShaderScale = 130;
}

// Like the next four helpers, this falls back to the default of reset_shader and does not clamp to
// the nearest limit: 360 becomes 0, not 359, and a height of 301 becomes 90.
unsigned valid_rotation(unsigned r) { return r > 359 ? 0 : r; }
unsigned valid_row(unsigned r) { return r > 126 ? 0 : r; }
unsigned valid_column(unsigned c) { return c > 4 ? 0 : c; }
unsigned valid_height(unsigned h) { return h == 0 || h > 300 ? 90 : h; }
UInt8 valid_scale(UInt8 s) { return s == 0 || s > 200 ? 130 : s; }

}

// The result reports only a whole replacement. False also comes back after single fields were
// mended, and for a damaged style left as it was.
Boolean RepairStyleRecord(StyleRecord* style, unsigned kind, SInt32 fileVersion, const StyleRecord* libraryFirstEntry)
{
    if (!style || !IsStyledKind(kind))
        return false;
    if (!fill_types_valid(*style)) {
        if (!libraryFirstEntry)
            return false;
        // memmove allows the two records to overlap, so the library entry may be the very record
        // being repaired. The return that follows means the copied entry does not go through the
        // smaller repairs.
        std::memmove(style, libraryFirstEntry, sizeof(StyleRecord));
        return true;
    }
    for (const PartFill& part : kParts) {
        unsigned fillKind = (style->*part.fill).fillKind();
        // A file of version 760 gets -12 for -11, while one of version 761 keeps -11.
        if (fileVersion < 761 && fillKind == 2 && style->*part.image == -11)
            style->*part.image = -12;
        if (fillKind == 1 && style->*part.value > kMaxPatternIndex)
            style->*part.value = 1;
    }
    if (IsPanelKind(kind)) {
        if (style->starTweenData.innerPointiness == 0)
            style->starTweenData.innerPointiness = 1;
        if (style->starTweenData.outerPointiness() == 0)
            style->starTweenData.set_outerPointiness(1);
    }
    return false;
}

void RepairObjectStyleRecord(ObjectRecHandle object, SInt32 fileVersion, const StyleRecord* libraryFirstEntry)
{
    if (!object || !*object)
        return;
    unsigned kind = (*object)->type();
    Handle content = (*object)->dataHandle;
    Size needed = IsTextKind(kind) ? Size(kTextObjectDataSize) : Size(kPanelObjectDataSize);
    // The block must hold the full content record of its kind before the style inside it is
    // addressed; a shorter block is left untouched.
    if (!IsStyledKind(kind) || !content || !*content || GetHandleSize(content) < needed)
        return;
    // The style sits at offset 2 of both content records.
    auto* style = reinterpret_cast<StyleRecord*>(*content + 2);
    RepairStyleRecord(style, kind, fileVersion, libraryFirstEntry);
}

// The result points into the library's own block, so it holds only while that block is neither
// moved, resized nor disposed of.
const StyleRecord* StyleLibraryEntry(Handle library, SInt32 index)
{
    constexpr Size kHeader = 1686;
    if (!library || !*library || index < 0)
        return nullptr;
    Size size = GetHandleSize(library);
    // Must come before the count is read, and keeps the subtraction below from going negative.
    if (size < kHeader)
        return nullptr;
    const auto* p = reinterpret_cast<const UInt8*>(*library);
    SInt16 count;
    // The count is taken in the machine's own byte order, so the block has to be in that order
    // already.
    std::memcpy(&count, p + 2, 2);
    // The division drops a partial last entry. With a count of 3 and 4121 bytes, (4121 - 1686) /
    // 812 gives 2, so index 2 yields null although the count allows it.
    if (index >= count || Size(index) >= (size - kHeader) / Size(kStyleRecordSize))
        return nullptr;
    return reinterpret_cast<const StyleRecord*>(p + kHeader + index * Size(kStyleRecordSize));
}

void ClampLineJoinType(SInt16* lineJoinType)
{
    if (*lineJoinType < 0 || *lineJoinType >= 3)
        *lineJoinType = 0;
}

void ClampMiterLimit(SInt16* miterLimit)
{
    if (*miterLimit < 100)
        *miterLimit = 100;
    else if (*miterLimit >= 2866)
        *miterLimit = 2865;
}

void ValidateGlossInfo(ExtraStyleInfo* info)
{
    // Reads the gloss form of the union, the one the layout tables give to glossRecord. A value
    // out of range takes its default, not the nearest limit: a gleam width of 12 becomes 3.
    GlossInfo& gloss = info->glossRecord.glossInfo;
    if (gloss.glossWidth < 1 || gloss.glossWidth > 40)
        gloss.glossWidth = 10;
    if (gloss.gleamWidth < 1 || gloss.gleamWidth > 11)
        gloss.gleamWidth = 3;
    if (gloss.glossSoftness < 5 || gloss.glossSoftness > 40)
        gloss.glossSoftness = 12;
}

void ValidateShaderFillInfo(ShaderFillInfo* info)
{
    // A zero height or scale in the fill shader resets all three shaders. A zero in the inline or
    // outline shader alone is mended on its own by the checks below.
    if (info->fillShaderHeight() == 0 || info->fillShaderScale == 0)
        reset_shader(info);
    info->set_fillShaderRotation(valid_rotation(info->fillShaderRotation()));
    info->set_inlineShaderRotation(valid_rotation(info->inlineShaderRotation()));
    info->set_outlineShaderRotation(valid_rotation(info->outlineShaderRotation()));
    info->set_fillShaderRowIndex(valid_row(info->fillShaderRowIndex()));
    info->set_inlineShaderRowIndex(valid_row(info->inlineShaderRowIndex()));
    info->set_outlineShaderRowIndex(valid_row(info->outlineShaderRowIndex()));
    info->set_fillShaderColumnIndex(valid_column(info->fillShaderColumnIndex()));
    info->set_inlineShaderColumnIndex(valid_column(info->inlineShaderColumnIndex()));
    info->set_outlineShaderColumnIndex(valid_column(info->outlineShaderColumnIndex()));
    info->set_fillShaderHeight(valid_height(info->fillShaderHeight()));
    info->set_inlineShaderHeight(valid_height(info->inlineShaderHeight()));
    info->set_outlineShaderHeight(valid_height(info->outlineShaderHeight()));
    info->fillShaderScale = valid_scale(info->fillShaderScale);
    info->inlineShaderScale = valid_scale(info->inlineShaderScale);
    info->outlineShaderScale = valid_scale(info->outlineShaderScale);
}

// The blend factor is held at its limit, so 120 becomes 100, while a tiling method or hue angle
// out of range falls back to 0.
void ValidateTileInfo(TileInfo* info)
{
    if (info->tilingMethod() > 3)
        info->set_tilingMethod(0);
    if (info->shaderBlendFactor() > 100)
        info->set_shaderBlendFactor(100);
    if (info->shaderHueAngle() > 200)
        info->set_shaderHueAngle(0);
}

void ShadowOffsetToPolar(SInt16 h, SInt16 v, Float32* angle, Float32* distance)
{
    // For (3, 4) atan2 gives about 36.87 degrees, so the angle is 143.13 and the distance 5; (0,
    // 0) gives 180 and 0. Squaring as double matters, because two squares of -32768 add up to
    // 2147483648, one more than a 32-bit int holds.
    double a = std::atan2(double(h), double(v)) * -57.2957795 + 180.0;
    while (a < 0)
        a += 360.0;
    *angle = Float32(a);
    *distance = Float32(std::sqrt(double(h) * h + double(v) * v));
}

namespace {

void init_tile(TileInfo* tile)
{
    tile->tileRotationAngle = 0;
    tile->tileScale = 100;
    tile->numHorTiles = 1;
    tile->numVertTiles = 1;
    tile->horBias = 0.0f;
    tile->vertBias = 0.0f;
    tile->word24 = 0;
    tile->word26 = 0;
    // Has to follow the clearing of word24 and word26: the blend factor is stored in those bit
    // words, and clearing them afterwards would wipe it.
    tile->set_shaderBlendFactor(100);
}

}

// The saved fills and the colour specs, which lie between the tile records and the rectangles,
// keep their contents.
void InitStyleRecordExtension(StyleRecord* style)
{
    for (TileInfo* tile : { &style->mainFillTileInfo, &style->mainOutlineTileInfo, &style->mainPinStripeTileInfo,
             &style->shadowFillTileInfo, &style->shadowOutlineTileInfo, &style->shadowPinStripeTileInfo })
        init_tile(tile);
    style->imageSrcReferenceRect = {};
    style->cropSrcReferenceRect = {};
    style->designerExtraData.set_polygonTweenIndex(0);
    style->designerExtraData.set_polygonRotation(0);
}
