// The page setup of a document's printing: the paper and orientation the print job lays
// the page out on.
//
// LV_STANDIN("postscript") FIXME: the least the File menu's Page Setup needs; the printing code shows the page setup dialog and keeps its page format in the document's printing data.
#pragma once

#include "platform/core/MacTypes.h"

struct WindowControlBlock;

// Runs the page setup for the document of the block; errors are reported here and
// returned. A block of another kind of window does nothing (noErr).
OSErr RunPageSetup(WindowControlBlock* block);
