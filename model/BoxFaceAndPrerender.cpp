/*
 * Adds a panel behind the artwork, renders the whole document once offscreen to fill the caches,
 * and judges from estimated render memory whether a zoom fits. Both the render and the estimate
 * link the alternate states into the list first and take them out again, so no return may come
 * between those two calls. The zoom check scales the estimate and also updates the two free-memory
 * globals.
 */
#include "model/BoxFaceAndPrerender.h"

#include "foundation/QDStateSavers.h"
#include "model/ActiveObject.h"
#include "model/AlternateStates.h"
#include "model/CurrentDocument.h"
#include "model/MemoryEstimates.h"
#include "model/ObjectAccess.h"
#include "model/ObjectCreation.h"
#include "model/ObjectList.h"
#include "model/OverlayRefresh.h"
#include "model/PageViewState.h"
#include "model/StackingOrder.h"
#include "render/RenderServices.h"
#include "styles/StyleServices.h"

#include <algorithm>
#include <cstdint>

void NewBoxFaceImageObject()
{
    RecomputePageViewRects();
    static const lv::PageObjectKind kind { 0, 50, "Box Face Image", &gBoxFaceImageObjectExists };
    if (!lv::new_page_object(kind))
        return;
    SendSelectionToBack();
    SaveDocStateToControlBlock(gCurDocControlBlock);
}

void PrerenderAllObjects()
{
    FlattenAlternateStates();
    {
        StSaveGWorld saved;
        GWorldPtr world = nullptr;
        // A failed offscreen renders nothing; the caches are then made on demand.
        SInt32 scale = 100;
        RenderDocumentToPort(&world, nullptr, &scale, true, 32, false, false);
        if (world)
            DisposeGWorld(world);
    }
    RestoreAlternateStates();
}

UInt32 EstimateRenderMemory()
{
    if (lv::list_is_empty())
        return 0;
    UInt64 sum = 0;
    UInt64 largest = 0;
    // Each estimate makes its object active; the object active before is put back.
    const ObjectRecHandle active = gCurObjectHandle;
    FlattenAlternateStates();
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h)) {
        if ((*h)->hidden() || (*h)->deleted())
            continue;
        sum += UInt64(EstimateObjectRenderMemory(h, false));
        // Only the largest full estimate is added: plain estimates 10 and 20 with full ones 15 and
        // 50 give 30 + 50 = 80.
        largest = std::max<UInt64>(largest, UInt64(EstimateObjectRenderMemory(h, true)));
    }
    RestoreAlternateStates();
    if (active && gCurObjectHandle != active && ObjectIsInList(active))
        SetActiveObject(active);
    // The 64-bit sum is capped, so a huge document reports UINT32_MAX instead of wrapping to a
    // small number.
    return UInt32(std::min<UInt64>(sum + largest, UINT32_MAX));
}

Boolean IsEnoughMemoryForZoom(SInt32 percent)
{
    gFreeMemAtLastCheck = SInt32(std::clamp<long>(FreeMem(), 0, INT32_MAX));
    gTempFreeMemAtLastCheck = SInt32(std::clamp<long>(TempFreeMem(), 0, INT32_MAX));
    const SInt64 free = SInt64(gFreeMemAtLastCheck) + gTempFreeMemAtLastCheck;
    const SInt64 inUse = GetObjectCacheMemoryInUse();
    // A zero zoom would divide by zero; treat the page as shown at 100 %.
    const double zoom = gZoomPercent > 0 ? double(gZoomPercent) : 100.0;
    const double scaled = double(EstimateRenderMemory()) * double(percent) / zoom;
    const SInt64 need = SInt64(std::clamp(scaled, double(INT64_MIN / 2), double(INT64_MAX / 2)));
    // Memory the caches already hold is taken off the need. With 80000000 bytes free the limit is
    // 7 * 10000000 - 3000000 = 67000000, and a need equal to it fails.
    return need - inUse < 7 * (free / 8) - 3000000;
}

void RefreshDocumentOverlay()
{
    if (gCurDocControlBlock)
        lv::refresh_front_overlay_window();
}
