// Quartz contexts over QuickDraw ports: drawing through them lands in the port's
// pixels, in step with QuickDraw drawing in the same port.
//
// User space is y-up with (0, 0) at the bottom-left corner of the port rectangle
// (GetPortBounds), whatever the port's origin: the QuickDraw point (h, v) is the Quartz
// point (h - portRect.left, portRect.bottom - v). The context is clipped to the port's
// clip and visible regions when it is made. Only 32-bit ports are supported; other
// depths give paramErr.
#pragma once

#include "platform/quartz/CGContext.h"
#include "platform/quickdraw/Quickdraw.h"

// One context per port at a time; QDEndCGContext finishes it (the pixels are written
// and *context becomes null).
OSStatus QDBeginCGContext(CGrafPtr port, CGContextRef* context);
OSStatus QDEndCGContext(CGrafPtr port, CGContextRef* context);
// A context the caller releases with CGContextRelease.
OSStatus CreateCGContextForPort(CGrafPtr port, CGContextRef* context);
// Puts the CTM back to the port's origin (after the port's origin moved).
OSStatus SyncCGContextOriginWithPort(CGContextRef context, CGrafPtr port);
// Clips to a region given in the port's local coordinates; portRect is the port
// rectangle the context was made for.
OSStatus ClipCGContextToRegion(CGContextRef context, const Rect* portRect, RgnHandle region);
