// The put dialog of the layered Photoshop copy: a sheet on the document's window that asks
// where a copy of the document goes as a layered Photoshop file, at a chosen resolution.
//
// LV_STANDIN("documents") FIXME: the least the File menu's Save a Copy needs (the export sheet for the '8BPS' type); the document code completes its own dialog.
#pragma once

#include "platform/core/MacTypes.h"

struct WindowControlBlock;

// Starts the sheet on the block's window; the copy is written when the user confirms and
// the window's modal loop is then ended. noErr when the sheet ran, else the error of the
// Navigation call (nothing was written).
OSErr RunPutFileDialog(WindowControlBlock* block, UInt8 flags);
