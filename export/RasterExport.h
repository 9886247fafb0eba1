// The raster export commands: the current document as a layered Photoshop file, or as a
// PNG, TIFF or JPEG image of the same layers composited. Every object of an exportable
// kind that is not hidden is rendered at the export scale; the image covers the union of
// the rendered objects and is transparent elsewhere (JPEG: white). The document is
// rendered as it stands and is the same afterwards: its objects, output marks and render
// scale are left as they were, whatever happens.
#pragma once

#include "export/ExportServices.h"  // what other folders call here is declared there
#include "foundation/UpwardCall.h"
#include "platform/core/MacTypes.h"
#include "platform/files/Files.h"
#include "platform/quickdraw/QDOffscreen.h"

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
