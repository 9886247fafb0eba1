/*
 * Keeps offscreen worlds between drawings so that they can be reused: two 32-bit slots, scratch
 * and spare, and a colour and mask pair for the front document. The scratch and spare functions
 * pass their slot to shared bodies. Copies and saves do nothing until a valid flag is set, so
 * callers ensure or prepare a world first, then draw or copy, then release it. gTrackingRegion
 * ties the groups together: it is built from the mask world and also clips masked copies of the
 * scratch and spare worlds.
 */
#include "render/cache/SharedWorlds.h"

#include "foundation/QDStateSavers.h"
#include "foundation/ResetRegistry.h"
#include "model/CurrentObject.h"
#include "model/MemoryEstimates.h"
#include "paths/PathEngineState.h"
#include "platform/core/Memory.h"
#include "platform/core/Time.h"
#include "platform/toolbox/MacWindows.h"
#include "model/PageViewRecord.h"
#include "model/WindowTable.h"
#include "render/cache/WindowBackBuffer.h"
#include "foundation/MemoryReserve.h"
#include "render/page/SelectionFeedbackState.h"
#include "render/page/WindowPort.h"
#include "styles/ColorSlots.h"

#include <algorithm>
#include <climits>

GWorldPtr gScratchWorld;
UInt8 gScratchWorldValid;
Rect gScratchWorldRect;
GWorldPtr gSpareWorld;
UInt8 gSpareWorldValid;
Rect gSpareWorldRect;
GWorldPtr gTrackingColorWorld;
GWorldPtr gTrackingMaskWorld;
// Set only when both worlds exist and their rectangle has been stored, so code that tests it can
// use either world.
UInt8 gTrackingWorldsValid;
Rect gTrackingWorldsRect;
RgnHandle gTrackingRegion;
RgnHandle gTrackingRegionCopy;

namespace {
// One slot's globals, so that the scratch and spare families share their bodies.
struct WorldSlot {
    // These are references, so a slot passed by value still changes the globals behind it.
    GWorldPtr& world;
    UInt8& valid;
    Rect& rect;
};
WorldSlot scratch_slot() { return { gScratchWorld, gScratchWorldValid, gScratchWorldRect }; }
WorldSlot spare_slot() { return { gSpareWorld, gSpareWorldValid, gSpareWorldRect }; }

// Leaves the rectangle as it was; ensure_slot ignores it while valid is 0.
void dispose_slot(WorldSlot s)
{
    if (s.world)
        DisposeGWorld(s.world);
    s.world = nullptr;
    s.valid = 0;
}

Boolean ensure_slot(WorldSlot s, const Rect* r)
{
    if (!r)
        return false;
    // Reuse needs the very same edges, not just the same size: a world made for (0, 0, 100, 200)
    // is remade for (10, 0, 110, 200), and its pixels are lost.
    if (s.valid && s.world && GetGWorldPixMap(s.world) && EqualRect(&s.rect, r))
        return true;
    // The old world goes before the new one is requested, so memory never has to hold both. If the
    // request fails the slot stays empty.
    dispose_slot(s);
    StSaveGWorld saved;
    GWorldPtr made = nullptr;
    if (NewGWorldIfMemory(&made, 32, r, nullptr, nullptr, 0) == noErr && made) {
        s.world = made;
        s.rect = *r;
        s.valid = 1;
    }
    return s.valid != 0;
}

// When a lock is asked for, false can also mean that the pixels could not be locked; the slot is
// then still valid.
Boolean prepare_slot(WorldSlot s, Boolean lock, const Rect* r)
{
    if (!ensure_slot(s, r))
        return false;
    return !lock || LockPixels(GetGWorldPixMap(s.world));
}

// Without dispose the world and its pixels stay for the next request with the same rectangle.
Boolean release_slot(WorldSlot s, Boolean dispose)
{
    if (dispose)
        dispose_slot(s);
    else if (s.valid && s.world)
        UnlockPixels(GetGWorldPixMap(s.world));
    return true;
}

// Black on white, so that CopyBits copies the pixels without colourising them.
void copy_world(GWorldPtr world, CGrafPtr port, const Rect* source, const Rect* dest, short mode, RgnHandle mask)
{
    if (!world || !port)
        return;
    // ForeColor and BackColor act on the current port, so the destination must be current before
    // they are called. The mask region is taken in that port's coordinates.
    StSaveGWorld saved(port);
    ForeColor(blackColor);
    BackColor(whiteColor);
    CopyBits(GetPortBitMapForCopyBits(world), GetPortBitMapForCopyBits(port), source, dest, mode, mask);
}

void copy_slot_to_port(WorldSlot s, const Rect* source, const Rect* dest, Boolean masked, CGrafPtr port)
{
    if (!s.valid || !port)
        return;
    Rect bounds;
    GetPortBounds(port, &bounds);
    // One missing rectangle replaces both, since CopyBits would scale between two of different
    // sizes.
    if (!source || !dest)
        source = dest = &bounds;
    // If gTrackingRegion has not been made yet it is null, and a masked copy then goes through
    // unclipped.
    copy_world(s.world, port, source, dest, ditherCopy, masked ? gTrackingRegion : nullptr);
}

void save_port_to_world(GWorldPtr world, const Rect* r, CGrafPtr port)
{
    if (!world || !port)
        return;
    Rect bounds;
    if (!r)
        r = GetPortBounds(port, &bounds);
    StSaveGWorld saved(world);
    ForeColor(blackColor);
    BackColor(whiteColor);
    // The same rectangle serves both sides, so the world must have been made in the port's own
    // coordinates.
    CopyBits(GetPortBitMapForCopyBits(port), GetPortBitMapForCopyBits(world), r, r, srcCopy, nullptr);
}

// Null when the front document's reference gives no window; the callers check for that before they
// draw.
CGrafPtr front_document_port()
{
    WindowRef window = lv::window_from_reference(gFrontDocumentWindow.ref);
    return window ? GetWindowPort(window) : nullptr;
}
}

Boolean EnsureScratchWorldSize(const Rect* r) { return ensure_slot(scratch_slot(), r); }
Boolean PrepareScratchWorld(Boolean lock, const Rect* r) { return prepare_slot(scratch_slot(), lock, r); }
Boolean ReleaseScratchWorld(Boolean dispose) { return release_slot(scratch_slot(), dispose); }
void DisposeScratchWorld() { dispose_slot(scratch_slot()); }
void CopyScratchWorldToPort(const Rect* r, Boolean masked, CGrafPtr port)
{
    copy_slot_to_port(scratch_slot(), r, r, masked, port);
}
void CopyScratchWorldRectToPort(const Rect* source, const Rect* dest, Boolean masked, CGrafPtr port)
{
    copy_slot_to_port(scratch_slot(), source, dest, masked, port);
}
void SaveImageToScratchWorld(const Rect* r, CGrafPtr port)
{
    if (gScratchWorldValid)
        save_port_to_world(gScratchWorld, r, port);
}

Boolean EnsureSpareWorldSize(const Rect* r) { return ensure_slot(spare_slot(), r); }
Boolean PrepareSpareWorld(Boolean lock, const Rect* r) { return prepare_slot(spare_slot(), lock, r); }
Boolean ReleaseSpareWorld(Boolean dispose) { return release_slot(spare_slot(), dispose); }
void DisposeSpareWorld() { dispose_slot(spare_slot()); }
void CopySpareWorldToPort(const Rect* r, Boolean masked, CGrafPtr port)
{
    copy_slot_to_port(spare_slot(), r, r, masked, port);
}
void CopySpareWorldRectToPort(const Rect* source, const Rect* dest, Boolean masked, CGrafPtr port)
{
    copy_slot_to_port(spare_slot(), source, dest, masked, port);
}
void SaveImageToSpareWorld(const Rect* r, CGrafPtr port)
{
    if (gSpareWorldValid)
        save_port_to_world(gSpareWorld, r, port);
}

Boolean EnsureTrackingWorlds()
{
    Rect content {};
    GetDocumentContentRect(gFrontDocumentWindow, &content);
    // The depth is compared too, so changing the screen from 32 to 8 bits remakes the pair even
    // though the content rectangle is the same.
    if (gTrackingWorldsValid && gTrackingColorWorld && gTrackingMaskWorld
        && GetPixDepth(GetGWorldPixMap(gTrackingColorWorld)) == gScreenDepth && EqualRect(&gTrackingWorldsRect, &content))
        return true;
    if (gTrackingColorWorld)
        DisposeGWorld(gTrackingColorWorld);
    if (gTrackingMaskWorld)
        DisposeGWorld(gTrackingMaskWorld);
    // Cleared before the new requests, so a failure below cannot leave pointers to disposed
    // worlds.
    gTrackingColorWorld = gTrackingMaskWorld = nullptr;
    gTrackingWorldsValid = 0;
    // The regions are created once and outlive a remake of the worlds; DisposeTrackingWorlds frees
    // them.
    if (!gTrackingRegion)
        gTrackingRegion = NewRgn();
    if (!gTrackingRegionCopy)
        gTrackingRegionCopy = NewRgn();
    StSaveGWorld saved;
    CTabHandle table = nullptr;
    // At 8 bits a pixel is an index into a colour table. Taking the current port's table makes the
    // same index mean the same colour in both.
    if (gScreenDepth == 8) {
        CGrafPtr port = nullptr;
        GDHandle device = nullptr;
        GetGWorld(&port, &device);
        if (PixMapHandle pm = port ? GetPortPixMap(port) : PixMapHandle())
            table = (*pm)->pmTable;
    }
    if (NewGWorldIfMemory(&gTrackingColorWorld, gScreenDepth, &content, table, nullptr, 0) != noErr)
        gTrackingColorWorld = nullptr;
    // The mask is 1 bit deep because BitMapToRegion, which later reads it, needs a 1-bit map.
    if (gTrackingColorWorld && NewGWorldIfMemory(&gTrackingMaskWorld, 1, &content, nullptr, nullptr, 0) != noErr) {
        // Half a pair is no use to a tracking loop.
        DisposeGWorld(gTrackingColorWorld);
        gTrackingColorWorld = gTrackingMaskWorld = nullptr;
    }
    if (gTrackingColorWorld && gTrackingMaskWorld) {
        gTrackingWorldsRect = content;
        gTrackingWorldsValid = 1;
    }
    return gTrackingWorldsValid != 0;
}

Boolean PrepareTrackingWorlds(Boolean lock)
{
    if (!EnsureTrackingWorlds())
        return false;
    if (!lock)
        return true;
    // The chain stops at the first lock that fails and does not undo the ones already taken.
    Boolean locked = LockPixels(GetGWorldPixMap(gTrackingColorWorld)) && LockPixels(GetGWorldPixMap(gTrackingMaskWorld));
    if (CGrafPtr port = front_document_port())
        locked = locked && LockPortBits(port) == noErr;
    return locked;
}

Boolean ReleaseTrackingWorlds(Boolean dispose)
{
    if (dispose) {
        DisposeTrackingWorlds();
    } else if (gTrackingWorldsValid) {
        UnlockPixels(GetGWorldPixMap(gTrackingColorWorld));
        UnlockPixels(GetGWorldPixMap(gTrackingMaskWorld));
        if (CGrafPtr port = front_document_port())
            (void)UnlockPortBits(port); // nothing to undo when the bits were not locked
    }
    // Clears this one flag and keeps the rest. The cast is there because ~ widens the value to
    // int.
    gPathNodeList.stateFlags &= UInt16(~kPathStateRangeSelected);
    return true;
}

// Frees the regions as well as the worlds, so masked copies have no clip until
// EnsureTrackingWorlds and MakeSelectionTrackingRegion have run again. The pointers are cleared,
// so a second call finds nothing to dispose.
void DisposeTrackingWorlds()
{
    if (gTrackingColorWorld)
        DisposeGWorld(gTrackingColorWorld);
    if (gTrackingMaskWorld)
        DisposeGWorld(gTrackingMaskWorld);
    gTrackingColorWorld = gTrackingMaskWorld = nullptr;
    gTrackingWorldsValid = 0;
    if (gTrackingRegion)
        DisposeRgn(gTrackingRegion);
    if (gTrackingRegionCopy)
        DisposeRgn(gTrackingRegionCopy);
    gTrackingRegion = gTrackingRegionCopy = nullptr;
}

void CopyTrackingWorldToWindow(const Rect* r, Boolean masked)
{
    CGrafPtr port = front_document_port();
    if (!gTrackingWorldsValid || !port)
        return;
    Rect bounds;
    if (!r)
        r = GetPortBounds(port, &bounds);
    // The colour world was made at the screen's depth, so plain srcCopy is enough where the 32-bit
    // slots use ditherCopy.
    copy_world(gTrackingColorWorld, port, r, r, srcCopy, masked ? gTrackingRegion : nullptr);
}

void CopyTrackingMaskToWindow(const Rect* r)
{
    CGrafPtr port = front_document_port();
    if (!gTrackingWorldsValid || !port)
        return;
    Rect bounds;
    if (!r)
        r = GetPortBounds(port, &bounds);
    // With black on white set by copy_world, set bits of the mask show black and clear bits white.
    copy_world(gTrackingMaskWorld, port, r, r, srcCopy, nullptr);
}

void SaveWindowToTrackingWorld(const Rect* r)
{
    if (gTrackingWorldsValid)
        save_port_to_world(gTrackingColorWorld, r, front_document_port());
}

// Erases the mask world, outlines every active object that is not deleted, and turns the black
// pixels into the region. FrameRect draws borders only, so the region covers the outlines and not
// the interiors. The result replaces the region's earlier contents, including any offset applied
// to it.
void MakeSelectionTrackingRegion()
{
    if (!gTrackingWorldsValid || !gTrackingRegion)
        return;
    StSaveGWorld saved(gTrackingMaskWorld);
    EraseRect(&gTrackingWorldsRect);
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
        if ((*h)->active() && !(*h)->deleted())
            FrameRect(&(*h)->totalImageRect);
    (void)BitMapToRegion(gTrackingRegion, GetPortBitMapForCopyBits(gTrackingMaskWorld)); // an empty region draws nothing
}

void TrackingSlideTest()
{
    CGrafPtr port = front_document_port();
    if (!PrepareTrackingWorlds(true) || !port)
        return;
    MakeSelectionTrackingRegion();
    StSaveGWorld saved(port);
    for (int i = 0; i < 100; ++i) {
        // The shifts add up in gTrackingRegion itself: after the loop it lies 100 pixels right of
        // and below the selection, and must be rebuilt before it can mask a copy there.
        OffsetRgn(gTrackingRegion, 1, 1);
        PaintRgn(gTrackingRegion);
    }
    ReleaseTrackingWorlds(false);
}

void PaintRectWhite(const Rect* r)
{
    ForeColor(whiteColor);
    PaintRect(r);
    ForeColor(blackColor);
}

void DrawWindowGrowIcon(Ref32<OpaqueWindowPtr> window)
{
    WindowRef w = lv::window_from_reference(window.ref);
    if (!w)
        return;
    StSaveGWorld saved;
    SetPortToWindow(window);
    // Declared after the port switch so that it saves this window's clip. It is also destroyed
    // first, which puts the clip back while the window is still current.
    StSaveClip clip;
    Rect bounds;
    GetWindowPortBounds(w, &bounds);
    bounds.top = SInt16(bounds.top + gRulerWidthV);
    ClipRect(&bounds);
    // The window's frame draws its own resize grip: there is no icon to draw into the port.
}

void DelayTicks(UInt32 ticks)
{
    UInt32 final = 0;
    // A tick is about a sixtieth of a second, so 30 ticks wait half a second. Delay also reports
    // the final tick count, which is dropped.
    Delay(ticks, &final);
}

void RefreshFreeMemoryReadings()
{
    auto record = [] {
        // Capped before narrowing, so a reading of 3 GB is stored as 2147483647 instead of
        // wrapping negative.
        gFreeMemAtLastCheck = SInt32(std::min<long>(FreeMem(), INT32_MAX));
        gTempFreeMemAtLastCheck = SInt32(std::min<long>(TempFreeMem(), INT32_MAX));
    };
    record();
    // The reserve is given up and not allocated again here. The second reading overwrites the
    // first, so the stored values include the memory just freed.
    if (gMemoryReserve) {
        DisposeHandle(gMemoryReserve);
        gMemoryReserve = nullptr;
    }
    record();
}

namespace lv {
void reset_shared_worlds()
{
    DisposeScratchWorld();
    DisposeSpareWorld();
    DisposeTrackingWorlds();
    DisposeWindowBackWorld();
    // Disposing a slot does not reset its rectangle, so they are emptied here to return to the
    // starting state.
    gScratchWorldRect = gSpareWorldRect = gTrackingWorldsRect = gWindowBackWorldRect = Rect {};
}
const lv::RegisterReset g_reset_shared_worlds("shared worlds", 550, reset_shared_worlds);
}
