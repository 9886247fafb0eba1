/*
 * Builds grey colour tables and small offscreen worlds on demand, keeps them in globals, and
 * measures how an 8-bit world stores black. Creation stops at the first error, but what exists
 * stays and is passed over on the next call, so a retry makes only what is absent. Disposal clears
 * the pointers, so the whole set can be made again.
 */
#include "foundation/DeviceWorlds.h"

#include "foundation/QDStateSavers.h"

CTabHandle gGreyRampTable;
UInt8 gEightBitBlackIsFF = 1;
GWorldPtr gProbeGWorld32;
GWorldPtr gProbeGWorld16;
GWorldPtr gProbeGWorld8;
GWorldPtr gProbeGWorld4;
GWorldPtr gProbeGWorld1;

namespace {
CTabHandle g_greyTable4;

OSErr make_world(GWorldPtr* world, SInt16 depth, SInt16 size, CTabHandle table)
{
    if (*world)
        return noErr;
    const Rect bounds { 0, 0, size, size };
    return OSErr(NewGWorld(world, depth, &bounds, table, nullptr, 0));
}
}

CTabHandle GetGreyRampTable()
{
    if (gGreyRampTable)
        return gGreyRampTable;
    CTabHandle table = NewColorTable(256);
    if (!table)
        return nullptr;
    for (int i = 0; i < 256; ++i) {
        // Multiplying by 257 repeats the byte in both halves: 128 becomes 0x8080 and 255 becomes
        // 0xFFFF, full white.
        UInt16 level = UInt16(i * 257);
        (*table)->ctTable[i] = { SInt16(i), { level, level, level } };
    }
    // The entries were written directly, so QuickDraw must be told that the table has changed.
    CTabChanged(table);
    gGreyRampTable = table;
    return table;
}

CTabHandle GetGreyTable4()
{
    if (!g_greyTable4)
        g_greyTable4 = GetCTable(36);
    return g_greyTable4;
}

OSErr CreateProbeWorlds()
{
    OSErr err = make_world(&gProbeGWorld32, 32, 8, nullptr);
    if (!err)
        err = make_world(&gProbeGWorld16, 16, 8, nullptr);
    if (!err)
        err = make_world(&gProbeGWorld8, 8, 8, GetGreyRampTable());
    if (!err)
        err = make_world(&gProbeGWorld4, 4, 8, GetGreyTable4());
    if (!err)
        err = make_world(&gProbeGWorld1, 1, 4, nullptr);
    if (err)
        return err;
    // How an 8-bit world of the default table stores black decides how masks are copied.
    GWorldPtr defaultEight = nullptr;
    if (OSErr probeErr = make_world(&defaultEight, 8, 8, nullptr))
        return probeErr;
    {
        // The saver lives in this inner block so that it is gone before the world is disposed of.
        StSaveGWorld saver(defaultEight);
        PixMapHandle pixels = GetGWorldPixMap(defaultEight);
        (void)LockPixels(pixels); // a new world's pixels are resident
        Rect all { 0, 0, 8, 8 };
        ForeColor(blackColor);
        BackColor(whiteColor);
        EraseRect(&all);
        PaintRect(&all);
        // All pixels are painted alike, so the first byte speaks for them all.
        gEightBitBlackIsFF = *reinterpret_cast<const UInt8*>(GetPixBaseAddr(pixels)) == 0xFF ? 1 : 0;
        UnlockPixels(pixels);
    }
    DisposeGWorld(defaultEight);
    return noErr;
}

void DisposeDeviceWorlds()
{
    for (GWorldPtr* world : { &gProbeGWorld32, &gProbeGWorld16, &gProbeGWorld8, &gProbeGWorld4, &gProbeGWorld1 }) {
        if (*world)
            DisposeGWorld(*world);
        *world = nullptr;
    }
    if (gGreyRampTable)
        DisposeCTable(gGreyRampTable);
    gGreyRampTable = nullptr;
    if (g_greyTable4)
        DisposeCTable(g_greyTable4);
    g_greyTable4 = nullptr;
    gEightBitBlackIsFF = 1;
}
