// The layered Photoshop file: RGB, 8 bits a channel, four channels (transparency, red,
// green, blue). Every exported object becomes one layer named after it, and an object
// whose style casts a shadow gives a second layer for the shadow, below its own. A file
// holds at most 32,767 layers (its count is a signed 16-bit field): a document that gives
// more has its bottom layers merged into one, "Merged layers", so the page looks the same
// and every layer above stays apart.
//
// A layered export is opened, the objects are rendered one by one and each rendered
// world is handed to WritePhotoshopLayer, which packs its channels into the export;
// then the file is built in memory — the layer records, the channel data and the merged
// image composited from the layers — and written through a temporary file, so a failed
// or cancelled export never leaves a malformed file or replaces a good one. The
// document is rendered as it stands: nothing is deleted or read back.
#pragma once

#include "export/ExportServices.h"  // what other folders call here is declared there
#include "model/ObjectRecords.h"
#include "platform/files/Files.h"
#include "platform/quickdraw/QDOffscreen.h"

#include <string>
#include <vector>

// One layer of the file, bottom layer first.
struct PhotoshopLayerRecord {
    Rect bounds {}; // document pixels at the export scale
    UInt32 channelLength[4] {}; // transparency, red, green, blue; each with its compression word
    ObjectRecHandle object = nullptr;
    UInt8 isShadow = 0;
    SInt16 bandCount = 1;
};

// Layers written to the open export so far.
extern SInt16 gPhotoshopLayerCount;
// Raised while the layers of an export are being rendered.
extern UInt8 gExportRenderFlag;

// The layers the objects of the current document give: one per object (group markers
// skipped; with markedOnly only objects marked for output), plus one per styled object
// whose style casts a shadow.
SInt16 CountPhotoshopLayers(Boolean markedOnly);
// Whether the object gives a shadow layer.
Boolean ObjectHasShadowLayer(ObjectRecHandle h);

// Adds one rendered object (or one horizontal band of it) to the open layered export.
// world: 32 bits, straight alpha; isShadow 1 for a shadow layer; (dx, dy) the shadow
// displacement the renderer used (the layer is moved by the current shadow type's rule);
// bandCount 0 or 1 for a whole layer, else the bands come in order 0 .. bandCount-1 with
// bandRect the part of the layer each covers. paramErr without a world or with bands out
// of order; memFullErr when the channel data cannot be kept. Without an open export the
// layer is only counted.
OSErr WritePhotoshopLayer(GWorldPtr world, SInt16 isShadow, SInt16 dx, SInt16 dy, SInt16 bandCount,
    SInt16 bandIndex, const Rect* bandRect, ObjectRecHandle object);

// The one way a rendered object becomes layer pixels. The renderer keeps its colours
// multiplied by their alpha; a layer holds them straight. StraightenRenderedWorld turns
// a 32-bit world of the renderer's pixels into straight colours in place (other depths
// are left alone).
void StraightenRenderedWorld(GWorldPtr world);
// The object rendered alone into a new 32-bit world at `percent` (force: re-render its
// caches), its colours straight, ready for WritePhotoshopLayer. Null when the render
// failed, with *err memFullErr, or userCanceledErr when the user cancelled.
GWorldPtr RenderObjectLayerWorld(ObjectRecHandle h, SInt32 percent, Boolean force, OSErr* err);
// The object rendered alone (main part and shadow) at the output scale into a new 32-bit
// world, written as a layer of the layered export; with `whiteTransparent`, pure white
// pixels get alpha 255 first. The error of the render or the write; nothing is written
// when the render fails.
OSErr RenderObjectToPhotoshopLayer(ObjectRecHandle h, Boolean whiteTransparent = false);

// Renders every layer of the current document at `percent` (lowered to the common
// scale at which the largest object stays within the output limit; the scale used is
// written back) into a new open export. userCanceledErr when the user cancelled,
// memFullErr when a render failed, paramErr when nothing is exportable. Without
// shadowLayers an object's shadow stays in the object's own layer as the renderer drew
// it: a flat image needs no shadow layer, and the object is rendered once, not twice.
// A box or bag whose visualizer shows label pictures gets them as a layer of their own,
// "Box Face Image", over the die lines and under the objects.
OSErr RenderPhotoshopLayers(SInt32* percent, Boolean markedOnly, Boolean shadowLayers = true);
// Raised by the image exports for the duration of their render when the document's die
// lines go into exports (its template's templateIsExported): RenderPhotoshopLayers then
// gives the page's cut and fold lines a layer of their own, named as the document
// template, under the objects or, when the template is drawn over them, over them; a
// page with no object to export still has that layer.
extern UInt8 gExportDieLinesLayer;
// Opens an empty export that WritePhotoshopLayer adds to.
void BeginPhotoshopLayers();
// Discards the open export.
void EndPhotoshopLayers();
// The records of the open export, for tests.
const std::vector<PhotoshopLayerRecord>& PhotoshopLayerRecords();

// The merged image of the open export: straight 0xAARRGGBB words over
// gPhotoshopDocBounds (made the union of the layers), the layers blended bottom to top
// over transparent white, the white matte then taken out. paramErr without layers.
OSErr CompositePhotoshopLayers(std::vector<UInt32>& pixels);
// The whole file of the open export, tagged with `resolution` dpi.
OSErr WritePhotoshopContents(double resolution, std::string& bytes);


namespace lv {
// Layers accepted since the last reset, for tests.
unsigned photoshop_layer_count();
// Back to no open export and the initial settings.
void reset_photoshop_layers();
// A layer name field as stored: the object's name (the low byte of at most 23 units),
// a space, for a shadow layer the suffix and another space, then spaces until the
// length byte and the text fill a multiple of 4 bytes.
std::string photoshop_layer_name(ObjectRecHandle object, bool isShadow);
}
