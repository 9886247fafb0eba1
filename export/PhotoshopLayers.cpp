#include "export/PhotoshopLayers.h"

namespace {
unsigned g_layers;
}

OSErr WritePhotoshopLayer(GWorldPtr world, SInt16, SInt16, SInt16, SInt16, SInt16, const Rect*, ObjectRecHandle)
{
    if (!world)
        return paramErr;
    ++g_layers;
    return noErr;
}

namespace lv {
unsigned photoshop_layer_count() { return g_layers; }
void reset_photoshop_layers() { g_layers = 0; }
}
