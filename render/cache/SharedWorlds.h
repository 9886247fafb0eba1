// The program-wide offscreen buffers that are grown on demand and reused instead of being
// made for each drawing: a scratch world of any size, a spare world of the same kind and
// the tracking pair (colour and 1-bit mask worlds of the front document's content, with
// two regions) that the canvas tools draw into while they follow the mouse. The window
// back buffer, the fourth slot, is in render/cache/WindowBackBuffer.h.
#pragma once

#include "platform/quickdraw/QDOffscreen.h"
#include "model/WindowControlBlock.h"

extern GWorldPtr gScratchWorld;
extern UInt8 gScratchWorldValid;
extern Rect gScratchWorldRect;
extern GWorldPtr gSpareWorld;
extern UInt8 gSpareWorldValid;
extern Rect gSpareWorldRect;
extern GWorldPtr gTrackingColorWorld;
extern GWorldPtr gTrackingMaskWorld;
extern UInt8 gTrackingWorldsValid;
extern Rect gTrackingWorldsRect;
extern RgnHandle gTrackingRegion;
extern RgnHandle gTrackingRegionCopy;

// Scratch world: 32 bits, any rectangle. Ensure answers at once when the rectangle is
// unchanged; prepare ensures and (when asked) locks; release unlocks, or with `dispose`
// disposes (always true); copy-to-port draws the world into the port (its bounds when
// the rectangle is null) with ditherCopy, masked by gTrackingRegion when asked; save
// copies the port into the world.
Boolean EnsureScratchWorldSize(const Rect* r);
Boolean PrepareScratchWorld(Boolean lock, const Rect* r);
Boolean ReleaseScratchWorld(Boolean dispose);
void DisposeScratchWorld();
void CopyScratchWorldToPort(const Rect* r, Boolean masked, CGrafPtr port);
void CopyScratchWorldRectToPort(const Rect* source, const Rect* dest, Boolean masked, CGrafPtr port);
void SaveImageToScratchWorld(const Rect* r, CGrafPtr port);

// Spare world: the same family.
Boolean EnsureSpareWorldSize(const Rect* r);
Boolean PrepareSpareWorld(Boolean lock, const Rect* r);
Boolean ReleaseSpareWorld(Boolean dispose);
void DisposeSpareWorld();
void CopySpareWorldToPort(const Rect* r, Boolean masked, CGrafPtr port);
void CopySpareWorldRectToPort(const Rect* source, const Rect* dest, Boolean masked, CGrafPtr port);
void SaveImageToSpareWorld(const Rect* r, CGrafPtr port);

// Tracking pair over the front document's content rectangle; valid only while the colour
// world's depth still equals gScreenDepth and the rectangle is unchanged.
Boolean EnsureTrackingWorlds();
// Ensures, and with `lock` locks both worlds and the document window's port bits.
Boolean PrepareTrackingWorlds(Boolean lock);
// Unlocks (or with `dispose` disposes worlds and regions); either way the path engine's
// range selection is dropped.
Boolean ReleaseTrackingWorlds(Boolean dispose);
void DisposeTrackingWorlds();
// The colour world to the front document window (srcCopy), masked by gTrackingRegion when
// asked; the mask world to the window.
void CopyTrackingWorldToWindow(const Rect* r, Boolean masked);
void CopyTrackingMaskToWindow(const Rect* r);
// The front document window into the colour world.
void SaveWindowToTrackingWorld(const Rect* r);
// The frames of the selected objects drawn into the mask world, made into gTrackingRegion.
void MakeSelectionTrackingRegion();
// Developer routine: the tracking region painted a hundred times, one pixel further each.
void TrackingSlideTest();

// Paints the rectangle white; the foreground is black again afterwards.
void PaintRectWhite(const Rect* r);
// The grow icon of the window, clipped below the horizontal ruler.
void DrawWindowGrowIcon(Ref32<OpaqueWindowPtr> window);
void DelayTicks(UInt32 ticks);
// Records FreeMem and TempFreeMem, releases the memory reserve and records them again.
void RefreshFreeMemoryReadings();

namespace lv {
// Disposes every slot (the window back buffer too), for tests.
void reset_shared_worlds();
}
