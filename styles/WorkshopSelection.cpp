/*
 * Keeps the style workshop's choice of page and element and moves one part's tiling between its
 * record and an editing copy. Loading converts the record's fields and notes which record they
 * came from; storing writes back to that same record and ignores others, so a load must come
 * before a store. The reset clears the choice, the copy and both record pointers together.
 */
#include "styles/WorkshopSelection.h"

#include "platform/core/SafeMath.h"

UInt32 gWorkshopPage = 0;
UInt32 gWorkshopElement = 0;
TileEditingCopy gTileEditingCopy;
TileInfo* gEditedTileInfoPtr = nullptr;

lv::UpwardCall<void()> lv::refresh_workshop_fill_type_buttons;

namespace {
// The record the tile editing copy was last filled from: a store goes only there.
const TileInfo* s_tileCopySource = nullptr;
}

void LoadTileInfoForEditing(TileInfo* tile, Boolean load, Boolean remember)
{
    if (!tile)
        return;
    // Remembering and loading are independent: a record can become the edited one while the copy
    // still holds another's values, and storing into it then does nothing.
    if (remember)
        gEditedTileInfoPtr = tile;
    if (!load)
        return;
    TileEditingCopy& e = gTileEditingCopy;
    // The four tiling numbers are edited as floats, so a control can pass through fractions the
    // record's integers cannot hold.
    e.tileRotationAngle = float(tile->tileRotationAngle);
    e.tileScale = float(tile->tileScale);
    e.numHorTiles = float(tile->numHorTiles);
    e.numVertTiles = float(tile->numVertTiles);
    e.horBias = tile->horBias;
    e.vertBias = tile->vertBias;
    e.independentNumTilesSliders = UInt8(tile->independentNumTilesSliders());
    e.recurseTiles = UInt8(tile->recurseTiles());
    e.mirrorTiles = UInt8(tile->mirrorTiles());
    e.distortTiles = UInt8(tile->distortTiles());
    e.textureRotationType = tile->textureRotationType();
    e.tilingMethod = tile->tilingMethod();
    s_tileCopySource = tile;
}

void StoreTileInfoFromEditing(TileInfo* tile, Boolean store)
{
    if (!tile || !store)
        return;
    // The copy holds another part's tiling (or none): storing it here would move that
    // part's tiling into this one.
    if (tile != s_tileCopySource)
        return;
    const TileEditingCopy& e = gTileEditingCopy;
    // Fractions are cut off on the way back, so 2.9 tiles become 2, and values beyond the integer
    // range stop at its ends.
    tile->tileRotationAngle = lv::saturating_trunc<SInt32>(e.tileRotationAngle);
    tile->tileScale = lv::saturating_trunc<SInt32>(e.tileScale);
    tile->numHorTiles = lv::saturating_trunc<SInt32>(e.numHorTiles);
    tile->numVertTiles = lv::saturating_trunc<SInt32>(e.numVertTiles);
    tile->horBias = e.horBias;
    tile->vertBias = e.vertBias;
    // The flags are brought to 0 or 1 before they reach the record.
    tile->set_independentNumTilesSliders(e.independentNumTilesSliders ? 1 : 0);
    tile->set_recurseTiles(e.recurseTiles ? 1 : 0);
    tile->set_mirrorTiles(e.mirrorTiles ? 1 : 0);
    tile->set_distortTiles(e.distortTiles ? 1 : 0);
    tile->set_textureRotationType(e.textureRotationType);
    tile->set_tilingMethod(e.tilingMethod);
}

void RefreshWorkshopFillTypeButtons() { lv::refresh_workshop_fill_type_buttons(); }


void lv::reset_workshop_selection()
{
    gWorkshopPage = 0;
    gWorkshopElement = 0;
    gTileEditingCopy = {};
    gEditedTileInfoPtr = nullptr;
    s_tileCopySource = nullptr;
}
