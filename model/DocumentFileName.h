// The file name of a document window's document.
#pragma once

#include "platform/core/MacTypes.h"

struct WindowControlBlock;

// noErr and the name when the document has been saved to a file; fnfErr (name empty) for a
// document that has no file yet, paramErr for a missing block.
OSErr GetDocumentFileName(const WindowControlBlock* block, Str255 name);
