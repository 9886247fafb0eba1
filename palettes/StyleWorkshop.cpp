/*
 * Holds the workshop's page and element choice and an editing copy of one tile record.
 * LoadTileInfoForEditing can remember a record, copy its fields, or do both, and a null record
 * changes nothing. The button refresh only counts its calls.
 */
#include "palettes/StyleWorkshop.h"

SInt16 gWorkshopPage;
SInt16 gWorkshopElement;
TileEditingCopy gTileEditingCopy;
TileInfo* gEditedTileInfoPtr = nullptr;

namespace {
unsigned s_refreshes = 0;
}

void RefreshWorkshopFillTypeButtons() { ++s_refreshes; }

void LoadTileInfoForEditing(TileInfo* tile, Boolean load, Boolean remember)
{
    if (!tile)
        return;
    // Keeps the pointer itself, so the record must stay in place for as long as it is being
    // edited.
    if (remember)
        gEditedTileInfoPtr = tile;
    if (!load)
        return;
    TileEditingCopy& e = gTileEditingCopy;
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
}

unsigned lv::workshop_button_refresh_count() { return s_refreshes; }
