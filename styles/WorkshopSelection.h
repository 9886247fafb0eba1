// Which part of the current style settings the style workshop edits (its page and
// element), the editing copy of that part's tiling, and the workshop's fill-type buttons
// that follow a change of the fill. Style and object code reads the choice and keeps the
// copy in step; the workshop's window installs the buttons' refresh in
// `lv::refresh_workshop_fill_type_buttons`.
#pragma once

#include "styles/StyleServices.h"  // what other folders call here is declared there

#include "foundation/UpwardCall.h"
#include "platform/core/MacTypes.h"
#include "styles/StyleRecord.h"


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
    // How the distort-image pane lays the picture into the envelope: 0 and 1 along its
    // edges, 2 wrapped round a full circle, 3 radially (top row round the rim, bottom row
    // at the centre). Not part of the stored tiling.
    UInt32 distortMappingMode = 0;
};
extern TileEditingCopy gTileEditingCopy;
// The tile record the tile controls edit (null until one is remembered).
extern TileInfo* gEditedTileInfoPtr;

// Nothing for a null record; with `remember` the record becomes the one being edited;
// with `load` its fields fill the editing copy.
void LoadTileInfoForEditing(TileInfo* tile, Boolean load, Boolean remember);
// Writes the editing copy into the record. Only the record the copy was last loaded
// from takes it: the copy never lands in another part's tiling.
void StoreTileInfoFromEditing(TileInfo* tile, Boolean store);


namespace lv {
extern UpwardCall<void()> refresh_workshop_fill_type_buttons;
// The main page's fill element, and no tiling being edited.
void reset_workshop_selection();
}
