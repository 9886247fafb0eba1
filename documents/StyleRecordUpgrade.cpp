/*
 * Brings style records of earlier versions to the current layout. The record's version number
 * picks the path: a plain copy, a copy of the shorter old form with the rest filled in, or the
 * conversion for very old records. Each path ends in the same range check on the gleam width.
 * Source and destination may be the same record.
 */
#include "documents/StyleRecordUpgrade.h"

#include "styles/StyleRecordRepair.h"

#include <cstring>
#include <initializer_list>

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
    tile->set_shaderBlendFactor(100);
}

}

// Gives the fields a converted record has no stored values for a neutral start: single, unrotated
// tiles at scale 100 and empty reference rectangles. It must run after the destination is cleared,
// which would wipe these values.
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

void ConvertVeryOldStyleRecord(StyleRecord* dest, const StyleRecord* source)
{
    // FIXME: the field mapping of the very old form is not built yet; the record comes
    // out empty, so a document's repair replaces it with the library's first style.
    (void)source;
    std::memset(dest, 0, sizeof(StyleRecord));
    dest->styleVersion = kCurrentStyleVersion;
    InitStyleRecordExtension(dest);
}

void ConvertStyleRecordToCurrent(StyleRecord* dest, StyleRecord* source)
{
    SInt16 version = source->styleVersion;
    if (version >= 2003) {
        std::memmove(dest, source, sizeof(StyleRecord));
    } else if (version >= 1998) {
        // The source is written to as well, so it must be writable memory even when dest is
        // another record.
        source->styleVersion = kCurrentStyleVersion;
        SInt16 h = source->nowUnusedShadowHorOffset;
        SInt16 v = source->nowUnusedShadowVertOffset;
        if (dest != source)
            std::memset(dest, 0, sizeof(StyleRecord));
        std::memmove(dest, source, kOldStyleRecordSize);
        // In place, the earlier clearing was skipped to keep the data, so the bytes behind the old
        // form are cleared here instead.
        if (dest == source)
            std::memset(reinterpret_cast<UInt8*>(dest) + kOldStyleRecordSize, 0, kStyleRecordSize - kOldStyleRecordSize);
        dest->styleVersion = kCurrentStyleVersion;
        // The older form holds the shadow as horizontal and vertical offsets; the current one
        // wants an angle and a distance.
        ShadowOffsetToPolar(h, v, &dest->shadowOffsetAngle, &dest->shadowOffsetDistance);
        InitStyleRecordExtension(dest);
    } else {
        source->styleVersion = kCurrentStyleVersion;
        StyleRecord copy;
        std::memcpy(&copy, source, sizeof(copy));
        ConvertVeryOldStyleRecord(dest, &copy);
    }
    GlossInfo& gloss = dest->extraStyleInfo.glossRecord.glossInfo;
    // Widths from 1 to 10 stay as they are; 0 or 11, for example, becomes 3. This also covers
    // records that came out cleared.
    if (gloss.gleamWidth < 1 || gloss.gleamWidth > 10)
        gloss.gleamWidth = 3;
}
