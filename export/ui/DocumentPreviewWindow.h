// The window that shows the document as its layered export composites it: one image at
// the output resolution, titled "Document Window". A new preview replaces the old one.
#pragma once

#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/MacWindows.h"

extern WindowRef gDocumentPreviewWindow;

namespace lv {
// Shows the image (which the window then owns) in the preview window.
void show_document_preview(GWorldPtr image);
// Closes the preview window.
void reset_document_preview();
}
