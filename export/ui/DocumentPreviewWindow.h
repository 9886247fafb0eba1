// The window that shows the document as its layered export composites it: one image at
// the output resolution, titled "Document Window". A new preview replaces the old one.
#pragma once

#include "export/RasterExport.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/MacWindows.h"

extern WindowRef gDocumentPreviewWindow;

namespace lv {
// show_document_preview (export/RasterExport.h) shows an image in the window.
// Closes the preview window.
void reset_document_preview();
}
