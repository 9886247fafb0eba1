// Offscreen graphics worlds: a port over a pixel buffer of 1, 2, 4, 8, 16 or 32 bits.
//
// NewGWorld makes a zero-filled buffer with row bytes width × depth / 8 rounded up to 16;
// the port rectangle and the pixel map's bounds are boundsRect (not moved to 0, 0). Depth
// 0 means 32. A null colour table gives the standard table of the depth. Worlds of one
// depth share one device. Pixels never move: LockPixels always succeeds.
#pragma once

#include "platform/quickdraw/Quickdraw.h"

using GWorldFlags = UInt32;
enum : UInt32 {
    pixPurge = 1u << 0,
    noNewDevice = 1u << 1,
    useTempMem = 1u << 2,
    keepLocal = 1u << 3,
    useDistantHdwrMem = 1u << 4,
    useLocalHdwrMem = 1u << 5,
    pixelsPurgeable = 1u << 6,
    pixelsLocked = 1u << 7,
    kAllocDirectDrawSurface = 1u << 14,
    mapPix = 1u << 16,
    newDepth = 1u << 17,
    alignPix = 1u << 18,
    newRowBytes = 1u << 19,
    reallocPix = 1u << 20,
    clipPix = 1u << 28,
    stretchPix = 1u << 29,
    ditherPix = 1u << 30,
    gwFlagErr = 1u << 31,
};

// Pixel formats for NewGWorldFromPtr beside the plain depths.
enum : OSType {
    k32ARGBPixelFormat = 0x00000020,
    k16BE555PixelFormat = 0x00000010,
    k8IndexedGrayPixelFormat = 0x00000028,
};

// memFullErr when the buffer cannot be allocated, cDepthErr for an unsupported depth,
// paramErr for an empty or negative rectangle; *offscreenGWorld stays null on failure.
using QDErr = OSErr;
QDErr NewGWorld(GWorldPtr* offscreenGWorld, short pixelDepth, const Rect* boundsRect, CTabHandle cTable,
    GDHandle aGDevice, GWorldFlags flags);
// A world over the caller's buffer (kept by the caller, not freed by DisposeGWorld).
QDErr NewGWorldFromPtr(GWorldPtr* offscreenGWorld, UInt32 pixelFormat, const Rect* boundsRect, CTabHandle cTable,
    GDHandle aGDevice, GWorldFlags flags, Ptr newBuffer, SInt32 rowBytes);
// Changes the bounds, depth or table; with clipPix or stretchPix the old pixels are kept
// (cropped or scaled). Returns the flags done, or gwFlagErr with QDError set.
GWorldFlags UpdateGWorld(GWorldPtr* offscreenGWorld, short pixelDepth, const Rect* boundsRect, CTabHandle cTable,
    GDHandle aGDevice, GWorldFlags flags);
void DisposeGWorld(GWorldPtr offscreenGWorld);
void GetGWorld(CGrafPtr* port, GDHandle* gdh);
void SetGWorld(CGrafPtr port, GDHandle gdh);
PixMapHandle GetGWorldPixMap(GWorldPtr offscreenGWorld);
GDHandle GetGWorldDevice(GWorldPtr offscreenGWorld);
Boolean LockPixels(PixMapHandle pm);
void UnlockPixels(PixMapHandle pm);
GWorldFlags GetPixelsState(PixMapHandle pm);
void SetPixelsState(PixMapHandle pm, GWorldFlags state);
Ptr GetPixBaseAddr(PixMapHandle pm);
// The row bytes without the pixel-map flag (rows may be wider than 16,383 bytes).
long GetPixRowBytes(PixMapHandle pm);
long GetPixDepth(PixMapHandle pm);
Boolean PixMap32Bit(PixMapHandle pm);
void AllowPurgePixels(PixMapHandle pm);
void NoPurgePixels(PixMapHandle pm);
Boolean PortChanged(GrafPtr port);
OSErr LockPortBits(GrafPtr port);
OSErr UnlockPortBits(GrafPtr port);
