// The raster export commands: the current document as a layered Photoshop file, or as a
// PNG, TIFF or JPEG image of the same layers composited. Every object of an exportable
// kind that is not hidden is rendered at the export scale; the image covers the union of
// the rendered objects and is transparent elsewhere (JPEG: white). The document is
// rendered as it stands and is the same afterwards: its objects, output marks and render
// scale are left as they were, whatever happens.
#pragma once

#include "foundation/UpwardCall.h"
#include "platform/core/MacTypes.h"
#include "platform/files/Files.h"
#include "platform/quickdraw/QDOffscreen.h"

// The render percentage for an export resolution: the dpi over 72, so that the pixels
// written are the pixels the resolution asks for, at most kMaxExportScalePercent. Fixed
// steps (150 dpi rendered at 200 %, 1200 dpi at 500 %) would tag the file with a
// resolution its pixels do not have, and it would print at the wrong size.
constexpr SInt32 kMaxExportScalePercent = 1000;
SInt32 MapResolutionToScalePercent(SInt32 dpi);

// Writes the document as a layered Photoshop file at fsSpec. percent from
// MapResolutionToScalePercent; the file is tagged with the resolution its pixels have.
// compress 0 writes raw channel rows. noErr, userCanceledErr (nothing written), paramErr
// when no object is exportable, or the first error (any old file is then unchanged).
OSErr ExportPhotoshopDocument(const FSSpec* fsSpec, SInt32 percent, SInt32 resolution, UInt8 compress);

// The same layers composited into one image of type 'PNGf', 'TIFF' or 'JPEG' (paramErr
// for any other type, before anything is rendered). markVisibleOnly limits the export to
// the objects inside the page view. jpegQuality 1-100 (0: 90).
OSErr ExportImageFileViaImageIO(OSType fileType, const FSSpec* fsSpec, Boolean markVisibleOnly, SInt32 resolution,
    SInt32 percent, SInt16 jpegQuality);

// The document as its layered export composites every object (not only those marked for
// output), at the output resolution factor (2-4 times 72 dpi, else 72), shown in the
// preview window titled "Document Window". The render's error, or paramErr when nothing
// is exportable.
OSErr PreviewDocumentAsPhotoshopFile();

namespace lv {
// Shows the image (which the window then owns) in the document preview window, filled
// by the window when it is linked into the program; until then the image is disposed of
// and nothing is shown.
void show_document_preview(GWorldPtr image);
extern UpwardCall<void(GWorldPtr)> document_preview_shower;
}
