/*
 * Estimates the bytes that objects, their rendering and the document take, and allocates offscreen
 * worlds from whichever memory pool suits. Sums are built in 64 bits and saturated to 32 bits on
 * return. The two free-memory globals are a snapshot: NewGWorldIfMemory refreshes it before
 * choosing a pool, and the render estimate refreshes it at its end for EnoughMemoryForObjectRender
 * to compare against. The world copying routines share copy_world_pixels, and LimitOverSampleRates
 * changes the objects themselves.
 */
#include "model/MemoryEstimates.h"

#include "foundation/QDStateSavers.h"
#include "model/ActiveObject.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "platform/core/TextEdit.h"
#include "render/RenderServices.h"
#include "styles/StyleServices.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

SInt32 gFreeMemAtLastCheck;
SInt32 gTempFreeMemAtLastCheck;
SInt32 gMemoryPreference;

namespace {

using lv::kind_of;
using lv::prev_of;

// Negative values become 0 as well, so a caller never sees a negative size.
SInt32 saturate(SInt64 x) { return SInt32(std::clamp<SInt64>(x, 0, INT32_MAX)); }

void measure_free_memory()
{
    gFreeMemAtLastCheck = saturate(FreeMem());
    gTempFreeMemAtLastCheck = saturate(TempFreeMem());
}

// A null handle or a null master pointer counts as 0, so optional parts can be added without a
// test.
SInt64 handle_size(Handle h) { return h && *h ? SInt64(GetHandleSize(h)) : 0; }

// One part of the render estimate: 2x + nA + (kA)/2 + 2(2mA + y).
SInt64 part_estimate(SInt64 A, bool full, SInt16 pinStripe, SInt16 outline, int effects)
{
    // For A = 1000 with no stripe, outline or effects, the full estimate is 6000 + 5000 + 500 +
    // 10000 = 21500, and the short one is 0 + 3000 + 500 + 4000 = 7500.
    SInt64 n = full ? 5 : 3, x = full ? 3 * A : 0, m = full ? 2 : 1, y = full ? A : 0, k = 1;
    // A stripe sets k to 2 and an outline then adds 1, so both together give k = 3 and n two
    // higher. The order matters because the stripe assigns k instead of adding to it.
    if (pinStripe > 0) {
        n += 1;
        k = 2;
    }
    if (outline > 0) {
        n += 1;
        k += 1;
    }
    n += 2 * effects;
    return 2 * x + n * A + (k * A) / 2 + 2 * (2 * m * A + y);
}

} // namespace

QDErr NewGWorldIfMemory(GWorldPtr* world, short depth, const Rect* bounds, CTabHandle table, GDHandle device,
    GWorldFlags flags)
{
    measure_free_memory();
    // In automatic mode temporary memory goes first only when it is strictly larger; a tie starts
    // with the caller's own flags.
    bool tempFirst = (gMemoryPreference == 0 && gTempFreeMemAtLastCheck > gFreeMemAtLastCheck)
        || (gMemoryPreference != 0 && gMemoryPreference != 1);
    GWorldFlags first = tempFirst ? (flags | useTempMem) : flags;
    GWorldFlags second = tempFirst ? (flags & ~GWorldFlags(useTempMem)) : (flags | useTempMem);
    if (NewGWorld(world, depth, bounds, table, device, first) == noErr)
        return noErr;
    // The second attempt turns the pool flag the other way, and its error is the one the caller
    // sees.
    return NewGWorld(world, depth, bounds, table, device, second);
}

SInt32 EstimateObjectRenderMemory(ObjectRecHandle h, Boolean full) { return saturate(lv::object_render_memory(h, full)); }

SInt64 lv::object_render_memory(ObjectRecHandle h, Boolean full)
{
    if (!h || !*h || !IsStyledKind(kind_of(h)))
        return 0;
    const Rect r = (*h)->totalImageRect;
    // The sides are widened before the arithmetic: 65535 × 65535 is 4,294,836,225, which does not
    // fit in 32 bits.
    const SInt64 A = (SInt64(r.bottom) - r.top) * (SInt64(r.right) - r.left);
    // The style below is read from gCurrentStyle, so h has to be made active first. The previous
    // active object is not restored here.
    SetActiveObject(h);
    const StyleRecord& s = gCurrentStyle;
    const ExtraStyleInfo& e = s.extraStyleInfo;
    int effects = int(e.doEmboss() != 0) + int(e.doBevel() != 0) + int(e.doTexture() != 0) + int(e.doGloss() != 0);
    SInt64 estimate = part_estimate(A, full, s.mainPinStripe, s.mainOutline, effects);
    // A shadow fill, outline or stripe adds a second part of the same area, without the effects,
    // which count for the main part alone.
    if (s.ShadowFill || s.ShadowOutline || s.ShadowPinStripe)
        estimate += part_estimate(A, full, s.ShadowPinStripe, s.ShadowOutline, 0);
    // Measured after the object was activated, so the snapshot reflects the memory left at this
    // point.
    measure_free_memory();
    return estimate;
}

Boolean EnoughMemoryForObjectRender(ObjectRecHandle h)
{
    SInt64 need = EstimateObjectRenderMemory(h, true);
    // Keeps 4,000,000 bytes in reserve: with 3,000,000 free in each pool, a need of 1,500,000
    // passes and one of 2,000,000 does not. The sum is 64-bit because two large pools can exceed
    // 32 bits.
    return need < SInt64(gFreeMemAtLastCheck) + gTempFreeMemAtLastCheck - 4000000;
}

SInt32 EstimateObjectMemory(ObjectRecHandle h, Boolean scale, SInt32 numerator, SInt32 denominator)
{
    if (!gTopObjectHandle || !h || !*h)
        return 0;
    SInt64 sum = handle_size(h) + handle_size((*h)->dataHandle);
    SInt64 pic = handle_size((*h)->thePicHandle);
    // Only the picture is scaled, and only for text and panel kinds. Multiplying before dividing
    // keeps precision, and a zero denominator leaves the size as it is.
    if (scale && IsStyledKind(kind_of(h)))
        pic = denominator ? pic * numerator / denominator : pic;
    sum += pic;
    if (TextObjectData* t = lv::text_data(h)) {
        sum += handle_size(t->teHandle) + handle_size(t->kernTable);
        TEHandle te(t->teHandle);
        // The characters live in a block of their own, outside the edit record's handle size, so
        // their length is added; a negative length counts as 0.
        if (te && *te)
            sum += std::max<SInt16>((*te)->teLength, 0);
    }
    return saturate(sum);
}

SInt32 EstimateDocumentMemory()
{
    // The sum starts at 512, so an empty document still reports 512 bytes.
    SInt64 sum = 512;
    for (ObjectRecHandle h = GetLastObject(); h; h = prev_of(h)) {
        sum += handle_size(h) + handle_size((*h)->thePicHandle) + handle_size((*h)->dataHandle);
        if (kind_of(h) == 7)
            if (TextObjectData* t = lv::text_data(h))
                sum += handle_size(t->teHandle);
    }
    return saturate(sum);
}

SInt32 SumObjectRecordSizes()
{
    SInt64 sum = 512;
    for (ObjectRecHandle h = gTopObjectHandle; h; h = (*h)->NextObjectRecH)
        sum += handle_size(h);
    return saturate(sum);
}

SInt32 SumPictureSizes()
{
    SInt64 sum = 0;
    for (ObjectRecHandle h = gTopObjectHandle; h; h = (*h)->NextObjectRecH)
        sum += handle_size((*h)->thePicHandle);
    return saturate(sum);
}

void LimitOverSampleRates(SInt32 percent, SInt32* suggested, Boolean suggest)
{
    SInt64 largest = 0;
    for (ObjectRecHandle h = gTopObjectHandle; h; h = (*h)->NextObjectRecH) {
        if (!IsStyledKind(kind_of(h)) || (*h)->deleted())
            continue;
        const Rect r = (*h)->totalImageRect;
        SInt64 w = SInt64(percent) * (SInt64(r.right) - r.left) / 100;
        SInt64 v = SInt64(percent) * (SInt64(r.bottom) - r.top) / 100;
        SInt64 side = std::max(w, v);
        SInt64 rate = (*h)->overSampleRate();
        const SInt64 original = rate;
        // At 400 percent a 3000-pixel side becomes 12000; rate 4 gives 48000, rate 3 gives 36000
        // and rate 2 gives 24000, which is accepted. The rate stops at 1 even when the side alone
        // is over the limit.
        while (side * rate > 32700 && rate > 1)
            --rate;
        if (rate != original)
            SetObjectRenderLevel(h, SInt16(rate));
        // Uses the lowered rate, so the suggestion reflects the sizes after the limit was applied.
        largest = std::max(largest, side * rate);
    }
    if (!suggest || !suggested)
        return;
    // A largest size of 10000 at 400 percent suggests 300. At 7500 or below *suggested keeps the
    // caller's value.
    if (largest > 22000)
        *suggested = 100;
    else if (largest > 15000)
        *suggested = percent >= 200 ? 200 : 100;
    else if (largest > 7500)
        *suggested = percent >= 400 ? 300 : (percent > 100 ? 200 : 100);
}

SInt32 SafeBlockMove(const void* source, void* destination, SInt32 count, UInt16* status)
{
    UInt16 result;
    SInt32 moved = 0;
    if (!source || !destination) {
        result = 65534;
    } else if (count > 1600000000) {
        result = 0;
    } else {
        // A zero or negative count moves nothing yet still reports success. The regions may
        // overlap, which memmove allows.
        if (count > 0)
            std::memmove(destination, source, std::size_t(count));
        result = 1;
        moved = 1;
    }
    if (status)
        *status = result;
    return moved;
}

Handle NewHandleWithStatus(Size size, SInt16* status)
{
    if (status)
        *status = 0;
    return NewHandle(size);
}

void DisposeHandleInPool(Handle h, Boolean temporary)
{
    if (!h)
        return;
    // The flag alone selects the disposal call, so it must match the way the handle was allocated.
    if (temporary) {
        OSErr err = noErr;
        TempDisposeHandle(h, &err);
    } else {
        DisposeHandle(h);
    }
}

namespace {

// A plain copy of the whole source bounds into the same place of the destination, drawn
// with the destination as the current port so only its own clip applies.
void copy_world_pixels(GWorldPtr source, GWorldPtr destination)
{
    Rect bounds;
    GetPortBounds(source, &bounds);
    StSaveGWorld saved(destination);
    PixMapHandle sourcePixels = GetGWorldPixMap(source);
    PixMapHandle destinationPixels = GetGWorldPixMap(destination);
    // Both pixel maps stay locked during CopyBits, since unlocked pixels may move while they are
    // being read or written.
    LockPixels(sourcePixels);
    LockPixels(destinationPixels);
    CopyBits(GetPortBitMapForCopyBits(source), GetPortBitMapForCopyBits(destination), &bounds, &bounds, srcCopy,
        nullptr);
    UnlockPixels(destinationPixels);
    UnlockPixels(sourcePixels);
}

} // namespace

GWorldPtr DuplicateGWorld(GWorldPtr world)
{
    if (!world)
        return nullptr;
    PixMapHandle pixels = GetGWorldPixMap(world);
    if (!pixels || !*pixels)
        return nullptr;
    Rect bounds;
    GetPortBounds(world, &bounds);
    GWorldPtr copy = nullptr;
    // No pool flag is passed, so the memory preference decides where the copy is tried first.
    if (NewGWorldIfMemory(&copy, (*pixels)->pixelSize, &bounds, (*pixels)->pmTable, nullptr, 0) != noErr || !copy)
        return nullptr;
    copy_world_pixels(world, copy);
    return copy;
}

void CopyGWorldAndDispose(GWorldPtr source, GWorldPtr destination)
{
    if (!source)
        return;
    if (destination && destination != source)
        copy_world_pixels(source, destination);
    // When both arguments are the same world it is neither copied nor disposed of, so the caller's
    // destination stays valid.
    if (destination != source)
        DisposeGWorld(source);
}
