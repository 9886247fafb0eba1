// Where an object was last rendered, as the image-fill placement reads it.
//
// LV_STANDIN("render") FIXME: the least the object model needs; the render caches complete it.
#pragma once

#include "model/ObjectRecords.h"

// The bounds of the object as last rendered by its draw cache (with the cache origin when
// `withOffset`); until render caches exist, its totalImageRect.
void GetObjectRenderedBounds(ObjectRecHandle h, Rect* bounds, Boolean withOffset);
