// The two in-memory style library blocks (gStyleLibrary and the thumbnail library that
// runs parallel to it) are always sized together: entry i of one belongs to entry i of
// the other.
#pragma once

#include "platform/core/Memory.h"

// Resizes both blocks to `count` + `spare` entries (the library layout: count at bytes 0
// and 2, capacity at byte 4, entries of 812 bytes from byte 1686) and copies the first
// `count` entries from the given 'STYL' blocks (null: that block's entries are left as
// they were, new room cleared). A source shorter than `count` entries gives what it
// has. memFullErr when memory runs out; the blocks then keep their old size.
OSErr SetStyleLibraryContents(SInt16 count, SInt16 spare, Handle mainSource, Handle parallelSource);
// Writes the in-memory sets back into the style library file: gStyleLibrary as 'STYL'
// gStyleSetID and the parallel set as gStyleSetID + 1000 (each as many entries as it
// holds), then flushes the library files. The first error, or noErr.
OSErr LoadStyleResource(Boolean writeMain, Boolean writeParallel);
