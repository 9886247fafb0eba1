// Services on the render caches of the document's objects: deciding which cached worlds a
// later redraw keeps and trimming the rest (before a save or an export snapshot), the
// placement offset and working worlds of an object's caches, and one object rendered
// alone as a layer of the layered image export.
#pragma once

#include "model/ObjectRecords.h"
#include "platform/quickdraw/QDOffscreen.h"

class CDrawObject;

// Re-decides (when asked) the worlds the caches need and marks those that hold the
// current image, mask and part masks as in use.
void MarkCacheWorldsToKeep(ObjectRecHandle h, Boolean drawCache, Boolean shadowCache, Boolean redecide);
// Disposes the wanted worlds that exist but are not in use.
void TrimCacheWorlds(CDrawObject* cache);
// Over the current document's objects, front to back: with `remark` each is made active
// and its caches' kept worlds decided again; with `trim` each styled object's caches are
// trimmed.
void PurgeObjectRenderCaches(Boolean remark, Boolean trim);

// The draw object's placement offset; (0, 0) without one.
void GetObjectWorldOffset(ObjectRecHandle h, SInt16* dh, SInt16* dv);
// The source and mask worlds of the draw (or shadow) object after its default working
// worlds are chosen, the source freed from its white matte; null without the cache.
void GetObjectWorkingWorlds(ObjectRecHandle h, Boolean shadow, GWorldPtr* source, GWorldPtr* mask);
// The default working worlds: source slot 10 (else 11), mask slot 2, 1 or 0, the first
// that exists; a newly chosen world is erased.
void SelectDefaultWorkingWorlds(CDrawObject* cache);

