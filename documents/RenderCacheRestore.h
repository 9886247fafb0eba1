// The render-cache block stored after a styled object's record: its header, the image
// chunk of a converted picture, and the cache planes.
#pragma once

#include "model/ObjectKinds.h"

// The image field value of a fill whose image must be found again before drawing.
constexpr SInt32 kImageToRebuild = -5;

// Reads the block (`length` bytes at `kindData`, bounded by the caller's record). The
// image chunk of a converted picture becomes the panel's main fill image. Stored cache
// planes are not used: the object's caches are marked to be made again, which is what
// every file of this version asks for. 1 when the object is ready (also when the block is
// damaged: the object then renders its caches again), 0 when it cannot be.
SInt16 RestoreObjectRenderCache(ObjectRecHandle h, const void* kindData, UInt32 length, Boolean cachesNotStored,
    Boolean headerOnly);
