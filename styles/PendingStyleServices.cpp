/*
 * Replaces style values outside their ranges with fixed defaults and gives a new style record
 * extension its starting values. Every function edits the structure passed in, returns nothing and
 * reports no repair, so callers cannot tell whether something changed. The functions do not call
 * each other and share no state.
 */
#include "styles/PendingStyleServices.h"

#include <cstring>
#include <initializer_list>

void ValidateGlossInfo(ExtraStyleInfo* info)
{
    GlossInfo& g = info->glossRecord.glossInfo;
    if (g.glossWidth < 1 || g.glossWidth > 40)
        g.glossWidth = 10;
    if (g.gleamWidth < 1 || g.gleamWidth > 11)
        g.gleamWidth = 3;
    if (g.glossSoftness < 5 || g.glossSoftness > 40)
        g.glossSoftness = 12;
}

void ValidateShaderFillInfo(ShaderFillInfo* s)
{
    // A zero fill height or fill scale resets the columns, heights and scales of all three parts,
    // even where the inline or outline values were in range. The words are cleared before the
    // setters run, so the clearing cannot wipe what they store.
    if (s->fillShaderHeight() == 0 || s->fillShaderScale == 0) {
        for (UInt16* w : { &s->word0, &s->word2, &s->word4 })
            *w = 0;
        s->set_fillShaderColumnIndex(0);
        s->set_inlineShaderColumnIndex(0);
        s->set_outlineShaderColumnIndex(0);
        s->set_fillShaderHeight(90);
        s->set_inlineShaderHeight(90);
        s->set_outlineShaderHeight(90);
        s->fillShaderScale = s->inlineShaderScale = s->outlineShaderScale = 130;
    }
    // Bad rotations become 0 and are not wrapped: 370 gives 0, not 10.
    auto rotation = [](unsigned v) { return v > 359 ? 0u : v; };
    auto row = [](unsigned v) { return v > 126 ? 0u : v; };
    auto column = [](unsigned v) { return v > 4 ? 0u : v; };
    // For heights and scales zero counts as bad too: 300 stays, while 0 and 301 both become 90.
    auto height = [](unsigned v) { return v == 0 || v > 300 ? 90u : v; };
    auto scale = [](UInt8 v) { return UInt8(v == 0 || v > 200 ? 130 : v); };
    s->set_fillShaderRotation(rotation(s->fillShaderRotation()));
    s->set_inlineShaderRotation(rotation(s->inlineShaderRotation()));
    s->set_outlineShaderRotation(rotation(s->outlineShaderRotation()));
    s->set_fillShaderRowIndex(row(s->fillShaderRowIndex()));
    s->set_inlineShaderRowIndex(row(s->inlineShaderRowIndex()));
    s->set_outlineShaderRowIndex(row(s->outlineShaderRowIndex()));
    s->set_fillShaderColumnIndex(column(s->fillShaderColumnIndex()));
    s->set_inlineShaderColumnIndex(column(s->inlineShaderColumnIndex()));
    s->set_outlineShaderColumnIndex(column(s->outlineShaderColumnIndex()));
    s->set_fillShaderHeight(height(s->fillShaderHeight()));
    s->set_inlineShaderHeight(height(s->inlineShaderHeight()));
    s->set_outlineShaderHeight(height(s->outlineShaderHeight()));
    s->fillShaderScale = scale(s->fillShaderScale);
    s->inlineShaderScale = scale(s->inlineShaderScale);
    s->outlineShaderScale = scale(s->outlineShaderScale);
}

void ValidateTileInfo(TileInfo* t)
{
    if (t->tilingMethod() > 3)
        t->set_tilingMethod(0);
    // Too large a blend factor is held at the limit, while a bad method or hue angle falls back to
    // 0.
    if (t->shaderBlendFactor() > 100)
        t->set_shaderBlendFactor(100);
    if (t->shaderHueAngle() > 200)
        t->set_shaderHueAngle(0);
}

void InitStyleRecordExtension(StyleRecord* r)
{
    // Steps through the tile records as if they were an array, so StyleRecord must keep them
    // adjacent, with the main fill first and the shadow pin stripe last.
    for (TileInfo* t = &r->mainFillTileInfo; t <= &r->shadowPinStripeTileInfo; ++t) {
        t->tileRotationAngle = 0;
        t->tileScale = 100;
        t->numHorTiles = 1;
        t->numVertTiles = 1;
        t->horBias = 0.0f;
        t->vertBias = 0.0f;
        t->word24 = 0;
        t->set_shaderBlendFactor(100);
        t->word26 = 0;
    }
    r->imageSrcReferenceRect = Rect {};
    r->cropSrcReferenceRect = Rect {};
    r->designerExtraData.set_polygonTweenIndex(0);
    r->designerExtraData.set_polygonRotation(0);
}
