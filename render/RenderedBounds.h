// Where an object was last rendered, as the image-fill placement reads it.
#pragma once

#include "model/ObjectRecords.h"

// The bounds of the object as last rendered by its draw cache (moved by the cache's
// placement offset when `withOffset`); an object not rendered yet gives its totalImageRect.
void GetObjectRenderedBounds(ObjectRecHandle h, Rect* bounds, Boolean withOffset);
