// The style workshop's chosen element and its fill-type buttons, as the object model
// reaches them.
//
// LV_STANDIN("palettes") FIXME: the least the object model needs; the style workshop completes it.
#pragma once

#include "platform/core/MacTypes.h"
#include "styles/StyleRecord.h"

// 0 main elements, 1 shadow elements.
extern SInt16 gWorkshopPage;
// 0 fill, 1 pin stripe, 2 outline.
extern SInt16 gWorkshopElement;

// Sets the four fill-type buttons from the current main fill settings.
void RefreshWorkshopFillTypeButtons();

// The tile settings being edited, one variable per TileInfo field in editable form.
struct TileEditingCopy {
    float tileRotationAngle = 0;
    float tileScale = 100;
    float numHorTiles = 1;
    float numVertTiles = 1;
    float horBias = 0;
    float vertBias = 0;
    UInt8 independentNumTilesSliders = 0;
    UInt8 recurseTiles = 0;
    UInt8 mirrorTiles = 0;
    UInt8 distortTiles = 0;
    UInt32 textureRotationType = 1;
    UInt32 tilingMethod = 1;
};
extern TileEditingCopy gTileEditingCopy;
// The tile record the tile controls edit (null until one is remembered).
extern TileInfo* gEditedTileInfoPtr;

// Nothing for a null record; with `remember` the record becomes the one being edited;
// with `load` its fields fill the editing copy.
void LoadTileInfoForEditing(TileInfo* tile, Boolean load, Boolean remember);

namespace lv {
unsigned workshop_button_refresh_count();
}
