// Memory estimates for objects, their rendering and the document, offscreen worlds in
// the pool with more room, the oversampling limit of large exports and a guarded block
// move. Estimates are byte counts saturated at the largest 32-bit value.
#pragma once

#include "model/ObjectRecords.h"
#include "platform/quickdraw/QDOffscreen.h"

extern SInt32 gFreeMemAtLastCheck;
extern SInt32 gTempFreeMemAtLastCheck;
extern SInt32 gMemoryPreference; // 0 automatic, 1 application memory first, else temporary first

QDErr NewGWorldIfMemory(GWorldPtr* world, short depth, const Rect* bounds, CTabHandle table, GDHandle device,
    GWorldFlags flags);
SInt32 EstimateObjectRenderMemory(ObjectRecHandle h, Boolean full);
namespace lv {
// The same estimate without the 32-bit ceiling, for comparing with the free memory of
// both pools, whose sum can pass it.
SInt64 object_render_memory(ObjectRecHandle h, Boolean full);
}
Boolean EnoughMemoryForObjectRender(ObjectRecHandle h);
SInt32 EstimateObjectMemory(ObjectRecHandle h, Boolean scale, SInt32 numerator, SInt32 denominator);
SInt32 EstimateDocumentMemory();
SInt32 SumObjectRecordSizes();
SInt32 SumPictureSizes();
// Largest object size in pixels after lowering; `suggested` gets a percentage when asked.
void LimitOverSampleRates(SInt32 percent, SInt32* suggested, Boolean suggest);
// 1 when moved; status 1 moved, 65534 null pointer, 0 count above 1,600,000,000.
SInt32 SafeBlockMove(const void* source, void* destination, SInt32 count, UInt16* status);
// A new handle; the status is always set to 0 (the handle is 0 when memory is short).
Handle NewHandleWithStatus(Size size, SInt16* status);
// Disposes of the handle in its pool; nothing for 0.
void DisposeHandleInPool(Handle h, Boolean temporary);
// A new world of the same depth, bounds and colour table holding a copy of the pixels;
// 0 when the world is 0 or there is no memory for the copy.
GWorldPtr DuplicateGWorld(GWorldPtr world);
// Copies the source's whole bounds into the destination, then disposes of the source.
// With no destination nothing is copied; the source is disposed of all the same.
void CopyGWorldAndDispose(GWorldPtr source, GWorldPtr destination);
