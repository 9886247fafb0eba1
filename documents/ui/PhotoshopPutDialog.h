// The put dialog of the layered Photoshop copy (File > Save a Photoshop Copy): a sheet on
// the document's window that asks where a copy of the document goes as a layered
// Photoshop file, with the export resolution in a popup of its custom area (item list
// 1130). The shared Navigation callback does the rest: the popup starts at the export
// resolution, the accepted choice becomes the export resolution, and Save writes the
// copy; the document keeps its own name and file.
#pragma once

#include "platform/core/MacTypes.h"

struct WindowControlBlock;

// The item list of the dialog's custom area; its second item is the resolution popup.
constexpr SInt16 kPhotoshopPutItems = 1130;

// Runs the sheet on the block's window until the user has chosen. noErr when it ran,
// paramErr without a document window, else the error of the Navigation call (nothing was
// written then).
OSErr RunPutFileDialog(WindowControlBlock* block, UInt8 flags);
