// The windows of image documents: the picture fitted into the window over grey, and under
// it the Effects switch, the Exposure and Saturation sliders, the soft-proof profile popup
// and Save As. Reached from the View menu's "Open Image..." item.
#pragma once

#include "panels/PanelServices.h" // what other folders call here is declared there
#include "panels/coreimage/ImageDocument.h"

#include <string>

namespace lv {

// Opens a window on the picture file; null when it is not a picture this program reads.
WindowRef open_image_document(const std::string& path);
// The document a window shows; null for any other window.
ImageDoc* image_document_of(WindowRef window);
// Closes every image document.
void reset_image_documents();

}
