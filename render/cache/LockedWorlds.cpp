/*
 * Builds offscreen worlds and locked memory blocks for drawing code, and keeps one private 8-bit
 * port over a pixel buffer it allocates itself. The port, its buffer and its table live in statics
 * that are freed together, so what a half-finished creation leaves behind goes at the next create
 * or dispose. Two separate pairs of statics remember the caller's port and device: one serves
 * NewLockedGWorld, the other lasts from SetCustomOffscreenPort to RestoreSavedPortAndDevice. Code
 * that gives a device new colours also rebuilds its inverse table, because colour lookup goes
 * through that table.
 */
#include "render/cache/LockedWorlds.h"

#include "foundation/ResetRegistry.h"
#include "render/ColorTableEntry.h"

#include "platform/core/Memory.h"
#include "platform/files/Resources.h"
#include "foundation/AlertRequests.h"
#include "styles/ColorSlots.h"
#include "styles/ColorPalettes.h"

namespace {
// The caller's port and device while NewLockedGWorld makes its world.
CGrafPtr s_lockedSavedPort;
GDHandle s_lockedSavedDevice;

// The private port: a world over a buffer of our own, so that its row bytes follow the
// port's rule (width rounded up to even) and not the offscreen worlds' 16-byte rule.
GWorldPtr s_customPort;
Ptr s_customPixels;
CTabHandle s_customTable;
CGrafPtr s_customSavedPort;
GDHandle s_customSavedDevice;

// Devices are switched only in colour on a screen deeper than one bit.
bool switches_devices() { return gScreenDepth > 1; }

// A copy of the table, or null.
CTabHandle copy_table(CTabHandle table)
{
    if (!table)
        return nullptr;
    // HandToHand overwrites the variable it is given with the new block, so a local takes that
    // role and the caller's handle stays as it was.
    Handle copy = table;
    return HandToHand(&copy) == noErr ? CTabHandle(copy) : nullptr;
}

void dispose_custom_port()
{
    if (s_customPixels) {
        DisposePtr(s_customPixels);
        s_customPixels = nullptr;
    }
    if (s_customPort) {
        DisposeGWorld(s_customPort);
        s_customPort = nullptr;
    }
    if (s_customTable) {
        DisposeCTable(s_customTable);
        s_customTable = nullptr;
    }
}
}

SInt32 NewLockedGWorld(GWorldPtr* world, Rect r)
{
    *world = nullptr;
    GetGWorld(&s_lockedSavedPort, &s_lockedSavedDevice);
    CTabHandle table = nullptr;
    // At 8 bits a pixel is an index, so the world is built with the current port's table and the
    // same index means the same colour in both. Other depths pass a null table.
    if (gScreenDepth == 8 && s_lockedSavedPort) {
        PixMapHandle pm = GetPortPixMap(s_lockedSavedPort);
        if (pm)
            table = (*pm)->pmTable;
    }
    GWorldPtr made = nullptr;
    if (NewGWorld(&made, gScreenDepth, &r, table, nullptr, useTempMem) != noErr || !made)
        if (NewGWorld(&made, gScreenDepth, &r, table, nullptr, 0) != noErr)
            made = nullptr;
    // LockPixels returns false when the pixel block has been purged. A caller that draws at once
    // cannot use such a world, so this counts as a failure.
    if (made && !LockPixels(GetGWorldPixMap(made))) {
        DisposeGWorld(made);
        made = nullptr;
    }
    SetGWorld(s_lockedSavedPort, s_lockedSavedDevice);
    *world = made;
    return made ? 1 : 0;
}

void DisposeGWorldAndClear(GWorldPtr* world)
{
    if (!world || !*world)
        return;
    DisposeGWorld(*world);
    *world = nullptr;
}

SInt32 NewLockedHandle(Size size, Handle* h)
{
    OSErr err = noErr;
    *h = TempNewHandle(size, &err);
    if (*h && err == noErr) {
        HLock(*h);
        return 1;
    }
    *h = NewHandle(size);
    if (!*h)
        return 0;
    // HLockHi moves the block to the top of the heap before locking it, so that it does not split
    // the free space.
    HLockHi(*h);
    return 2;
}

void SyncWorldColorTableToScreen(GWorldPtr world)
{
    if (!world || gScreenDepth != 8)
        return;
    CGrafPtr port = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&port, &device);
    PixMapHandle screen = port ? GetPortPixMap(port) : PixMapHandle();
    PixMapHandle pm = GetGWorldPixMap(world);
    if (!screen || !pm || !(*screen)->pmTable)
        return;
    // A world refers to its table without owning it, and the screen's table lives as long
    // as the screen: the world takes the screen's table itself.
    (*pm)->pmTable = (*screen)->pmTable;
    if (GDHandle gd = GetGWorldDevice(world))
        MakeITable((*pm)->pmTable, gd->gdITable, 5);
}

Boolean SetDeviceColorTable(GDHandle device, CTabHandle table)
{
    if (!device || !device->gdPMap || !table)
        return false;
    // The copy comes before the old table is disposed: if it fails the device keeps its colours,
    // and passing the device's own table still works.
    CTabHandle copy = copy_table(table);
    if (!copy)
        return false;
    PixMapHandle pm = device->gdPMap;
    if ((*pm)->pmTable)
        DisposeCTable((*pm)->pmTable);
    (*pm)->pmTable = copy;
    MakeITable(copy, device->gdITable, 4);
    gQuickDrawError = QDError();
    return gQuickDrawError == noErr;
}

Boolean CreateCustomOffscreenPort(Rect r, CTabHandle table)
{
    dispose_custom_port();
    CGrafPtr port = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&port, &device);
    const SInt32 width = SInt32(r.right) - r.left;
    const SInt32 height = SInt32(r.bottom) - r.top;
    if (width <= 0 || height <= 0)
        return false;
    // One pixel is one byte here. A width of 33 gives 34 / 2 * 2 = 34 bytes a row; a width of 32
    // stays 32.
    const SInt32 rowBytes = (width + 1) / 2 * 2;
    s_customPixels = NewPtrClear(Size(rowBytes) * height);
    if (!s_customPixels)
        return false;
    s_customTable = copy_table(table);
    GWorldPtr world = nullptr;
    if (NewGWorldFromPtr(&world, 8, &r, s_customTable, nullptr, 0, s_customPixels, rowBytes) != noErr || !world)
        return false;
    s_customPort = world;
    if (GDHandle gd = GetGWorldDevice(world); gd && s_customTable) {
        MakeITable(s_customTable, gd->gdITable, 4);
        gQuickDrawError = QDError();
    }
    SetGWorld(world, nullptr);
    EraseRect(&r);
    SetGWorld(port, switches_devices() ? device : GDHandle());
    return true;
}

void SetCustomOffscreenPort()
{
    // Creation puts the caller's port back before it returns, so the pair saved below is the
    // caller's and not the private port.
    if (!s_customPort && (!gScreenColorTable || !CreateCustomOffscreenPort(Rect { 0, 0, 32, 32 }, gScreenColorTable)))
        return;
    GetGWorld(&s_customSavedPort, &s_customSavedDevice);
    SelectCustomOffscreenPort();
}

void RestoreSavedPortAndDevice()
{
    if (s_customSavedPort)
        SetGWorld(s_customSavedPort, switches_devices() ? s_customSavedDevice : GDHandle());
}

void SelectCustomOffscreenPort()
{
    if (s_customPort)
        SetGWorld(s_customPort, nullptr);
}

void DisposeCustomOffscreenPort() { dispose_custom_port(); }

GWorldPtr GetCustomOffscreenPort() { return s_customPort; }

Boolean NewMacPaintBitmap(BitMap* bits, Handle* storage)
{
    constexpr SInt32 kRowBytes = 72, kRows = 720;
    *storage = NewHandleClear(kRowBytes * kRows);
    if (!*storage) {
        ShowOSErrorAlert(MemError() ? MemError() : OSErr(memFullErr));
        return false;
    }
    HLockHi(*storage);
    // The bitmap holds a raw address into the block, so the storage must stay locked and
    // undisposed while the bitmap is in use.
    bits->baseAddr = **storage;
    bits->rowBytes = kRowBytes;
    bits->bounds = Rect { 0, 0, kRows, 576 };
    return true;
}

Boolean IsResourceLoaded(ResType type, ResID id, Handle* h)
{
    // With loading off, GetResource answers with an empty handle for a resource that is not in
    // memory, which the size and pointer tests below detect.
    SetResLoad(false);
    *h = GetResource(type, id);
    // Resource loading is on everywhere else in the program.
    SetResLoad(true);
    return *h && GetHandleSize(*h) >= 1 && *(*h) != nullptr;
}

namespace lv {
void reset_locked_worlds()
{
    dispose_custom_port();
    s_customSavedPort = nullptr;
    s_customSavedDevice = nullptr;
    s_lockedSavedPort = nullptr;
    s_lockedSavedDevice = nullptr;
    gQuickDrawError = 0;
}
const lv::RegisterReset g_reset_locked_worlds("locked worlds", 560, reset_locked_worlds);
}
