// Rasterized pages in PostScript. Effects PostScript cannot express (textures, lighting,
// soft shadows) are printed and exported as pixels: the objects are rendered at the
// output resolution into a temporary layered Photoshop file, which is read back band by
// band into PostScript image data, a composite RGB or CMYK image (with a clip path traced
// around the artwork when asked) or one separation plate, or drawn into a port.
//
// The document is rendered as it stands: the layers are rendered at the output scale by
// the layered writer, so nothing in the document is rescaled, deleted or read back.
#pragma once

#include "platform/files/Files.h"
#include "platform/quickdraw/QDOffscreen.h"

// Rows of the layered file handled at a time.
constexpr SInt32 kRasterBandHeight = 350;

// Draw a clip path traced around the non-white pixels of the raster image.
extern UInt8 gEPSClipPath;
// Rasterized content is written as PostScript (clear: drawn into the port).
extern UInt8 gPSRasterContent;

// ---- Reading the layered file --------------------------------------------------------

// Skips a section given by its 32-bit length; ioErr when the file ends first.
OSErr SkipPSDSection(SInt16 refNum);
// Composites the layers that meet bandRect (file pixels; the world's top-left is the
// band's top-left) into destWorld, reading from the start of the layer section at the
// current file position. maskMode: each layer's transparency darkens the world instead
// (opaque pixels black).
OSErr ReadPSDLayersIntoBand(GWorldPtr destWorld, const Rect* bandRect, SInt16 refNum, Boolean maskMode);
OSErr DrawPSDBandPreview(CGrafPtr port, Point destOffset, SInt16 refNum, SInt32 position, SInt32 width,
    SInt32 bandHeight, SInt32 band, SInt32 imageHeight);
// The band's mask cut to clipRect into maskWorld (file pixel coordinates).
OSErr ReadPSDBandMask(GWorldPtr maskWorld, const Rect* clipRect, SInt16 refNum, SInt32 position, SInt32 width,
    SInt32 bandHeight, SInt32 band, SInt32 imageHeight);
// The band's pixels cut to clipRect as image data (RGB or CMYK by gImageCMYK).
OSErr WritePSDBandImageData(SInt16 refNum, SInt32 position, SInt32 width, SInt32 bandHeight, SInt32 band,
    const Rect* clipRect, SInt32 imageHeight);
// One plate of the band (0 cyan, 1 magenta, 2 yellow, else black), one byte a pixel,
// 255 where the plate carries no ink.
OSErr WritePSDBandSeparation(SInt16 plate, SInt16 refNum, SInt32 position, SInt32 width, SInt32 bandHeight,
    SInt32 band, const Rect* clipRect, SInt32 imageHeight);

// ---- Writing a layered file ----------------------------------------------------------

// The layered file's pixel grid, as its header and resolution resource say.
struct LayeredFileInfo {
    SInt32 width = 0;
    SInt32 height = 0;
    double dpi = 72;
    SInt32 layerPosition = 0; // the file position of the layer section
};
// Where the file's top-left pixel lands on the written page, in points.
struct RasterPlacement {
    double x = 0;
    double y = 0;
};
// Reads the header and steps to the layer section; paramErr for a file that is not a
// layered RGB file of 8 bits, ioErr when it ends early.
OSErr ReadLayeredFileInfo(SInt16 refNum, LayeredFileInfo* info);

// The body that places the file's image on the page: the placement of imageRect (file
// pixels at `info.dpi`, the artwork origin moved to 0, 0), the clip when withClip, the
// colour image of every band from the last to the first.
OSErr WriteRasterEPSBody(const LayeredFileInfo& info, const RasterPlacement& placement, SInt16 refNum, Boolean withClip);
// The layered file written as a composite image; gRasterFileError.
OSErr WriteLayeredFileAsEPSImage(const FSSpec* file, CGrafPtr port, const RasterPlacement& placement, Boolean clipPath);
// The layered file written as one separation plate; gRasterFileError.
OSErr WriteLayeredFileAsSeparation(const FSSpec* file, CGrafPtr port, const RasterPlacement& placement, SInt16 plate);
// Draws every band of the layered file into the current port at destRect's top-left.
OSErr DrawRasterizedDocumentBands(const FSSpec* file, const Rect* destRect);

// Renders the objects marked for output (all when !markedOnly) at the output resolution
// (gOutputResolutionFactor) into a temporary layered file and writes it into the page as
// PostScript (or draws it into port when no PostScript is produced). The temporary file
// is deleted on every path. noErr, userCanceledErr or the first error.
OSErr WriteRasterizedPageEPS(CGrafPtr port, Boolean markedOnly);

namespace lv {
// The render percent and resolution of a resolution choice (2, 3, 4; else 100 and 72).
void raster_output_scale(SInt32 choice, SInt32* percent, SInt32* dpi);
// The placement of a file whose pixels cover docBounds (at dpi) on the page written now.
RasterPlacement raster_placement(const Rect& docBounds, double dpi);
}
