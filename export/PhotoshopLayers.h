// Layers of the layered Photoshop export: each object's main part and shadow written as
// one layer of the open export.
//
// LV_STANDIN("export") FIXME: the least the renderer's layer output needs: the layers are
// counted, not written; the raster export writes them into its open layered file.
#pragma once

#include "model/ObjectRecords.h"
#include "platform/quickdraw/QDOffscreen.h"

// kind 0 the object's main layer, 1 its shadow; (dh, dv) the layer's offset. noErr, or
// paramErr without a world.
OSErr WritePhotoshopLayer(GWorldPtr world, SInt16 kind, SInt16 dh, SInt16 dv, SInt16 pieceCount, SInt16 pieceIndex,
    const Rect* pieceRect, ObjectRecHandle object);

namespace lv {
// Layers accepted since the last reset, for tests.
unsigned photoshop_layer_count();
void reset_photoshop_layers();
}
