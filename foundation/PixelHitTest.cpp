/*
 * Tells whether drawing touches a small square, using one offscreen world kept between calls.
 * LockGWorldPixels, the drawing and UnlockGWorldPixels must follow in that order, since the saved
 * port and lock state are shared and hold one test at a time.
 */
#include "foundation/PixelHitTest.h"

#include "platform/quickdraw/QDOffscreen.h"

namespace {

GWorldPtr g_world;
CGrafPtr g_savedPort;
GDHandle g_savedDevice;
bool g_locked;

}

void LockGWorldPixels(Point pt)
{
    GetGWorld(&g_savedPort, &g_savedDevice);
    // For h 10, v 20 the square spans 8 to 12 across and 18 to 22 down.
    const Rect square { SInt16(pt.v - 2), SInt16(pt.h - 2), SInt16(pt.v + 2), SInt16(pt.h + 2) };
    if (!g_world) {
        if (NewGWorld(&g_world, 1, &square, nullptr, nullptr, 0) != noErr)
            g_world = nullptr;
    } else if (UpdateGWorld(&g_world, 1, &square, nullptr, nullptr, 0) & gwFlagErr) {
        // Dropped so that the next test makes a new world.
        DisposeGWorld(g_world);
        g_world = nullptr;
    }
    g_locked = g_world != nullptr;
    if (!g_locked)
        return;
    SetGWorld(g_world, nullptr);
    LockPixels(GetGWorldPixMap(g_world));
    EraseRect(&square);
}

Boolean UnlockGWorldPixels()
{
    bool painted = false;
    if (g_locked) {
        PixMapHandle pm = GetGWorldPixMap(g_world);
        const UInt8* base = reinterpret_cast<const UInt8*>(GetPixBaseAddr(pm));
        long rowBytes = GetPixRowBytes(pm);
        // One bit a pixel from the top bit down: the first four bits of each row.
        for (int row = 0; row < 4 && base; ++row)
            painted = painted || (base[row * rowBytes] & 0xF0) != 0;
        UnlockPixels(pm);
        g_locked = false;
    }
    // Runs even when no world could be made.
    SetGWorld(g_savedPort, g_savedDevice);
    return painted;
}
