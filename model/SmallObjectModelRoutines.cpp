/*
 * Gathers small independent helpers: a range test on handles, pixel-depth and color queries, a
 * path trimmer and plane-vector arithmetic. The depth and color queries share one flag that
 * chooses between the current graphics device and the current port. The vector routines write
 * through a result pointer and keep no state.
 */
#include "model/SmallObjectModelRoutines.h"

#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"
#include "styles/StyleServices.h"

#include <cstring>

UInt32 gWatchedRangeLow;
UInt32 gWatchedRangeBase;
UInt32 gWatchedRangeUpper;
UInt8 gDrawingStateUsesDevice;

Boolean IsHandleInWatchedRanges(Handle h)
{
    if (!h || !*h)
        return false;
    // Handles are references, not addresses: the reference stands for the address.
    UInt32 a = h.ref();
    // Two adjoining half-open ranges, [low, base) and [base, upper). While all three bounds are
    // zero neither can match, because no unsigned value is below zero.
    return (a >= gWatchedRangeBase && a < gWatchedRangeUpper) || (a >= gWatchedRangeLow && a < gWatchedRangeBase);
}

namespace {

// Falls back to 1 bit, black and white, when there is no port or no pixel map.
SInt16 port_depth()
{
    CGrafPtr port = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&port, &device);
    if (!port)
        return 1;
    PixMapHandle pm = GetPortPixMap(port);
    return pm ? SInt16(GetPixDepth(pm)) : 1;
}

SInt16 device_depth()
{
    GDHandle device = GetGDevice();
    if (!device || !device->gdPMap)
        return 1;
    return SInt16(GetPixDepth(device->gdPMap));
}

}

SInt16 GetCurrentPixelDepth() { return gDrawingStateUsesDevice ? device_depth() : port_depth(); }

Boolean IsCurrentDeviceColor()
{
    // The device is asked for its attribute bit 0, the color flag; a port counts as color from 2
    // bits per pixel.
    if (gDrawingStateUsesDevice)
        return TestDeviceAttribute(GetGDevice(), 0);
    return port_depth() >= 2;
}

void ParentFolderPath(Handle pathRecord, Str255 parent)
{
    parent[0] = 0;
    if (!pathRecord || !*pathRecord || GetHandleSize(pathRecord) < 1)
        return;
    const UInt8* path = reinterpret_cast<const UInt8*>(*pathRecord);
    UInt8 length = path[0];
    // The length byte is not relied on beyond the block: a length of 40 in a 20-byte block is cut
    // to 19.
    if (Size(length) + 1 > GetHandleSize(pathRecord))
        length = UInt8(GetHandleSize(pathRecord) - 1);
    int end = length;
    if (end > 0 && path[end] == ':') {
        std::memcpy(parent + 1, path + 1, std::size_t(end - 1));
        parent[0] = UInt8(end - 1);
        return;
    }
    // Characters are numbered from 1, so reaching 0 means no colon was found and the parent stays
    // empty. "Disk:Folder:File" stops at the second colon and gives "Disk:Folder".
    while (end > 0 && path[end] != ':')
        --end;
    if (end == 0)
        return;
    std::memcpy(parent + 1, path + 1, std::size_t(end - 1));
    parent[0] = UInt8(end - 1);
}

Boolean IsShowingFirstAlternateState(ObjectRecHandle h)
{
    return h && *h && (*h)->alternateStatesH && (*h)->altStateIndex == 1;
}

void LoadStyleSettingsVariant(const StyleRecord* style) { LoadStyleRecordSettings(style); }

double Vector2DLengthSquared(const Vector2D* v) { return v->x * v->x + v->y * v->y; }

void Vector2DNegate(Vector2D* v)
{
    v->x = -v->x;
    v->y = -v->y;
}

// Both components are computed before the assignment, so here and in the routines below the result
// may be one of the operands.
void Vector2DAdd(const Vector2D* a, const Vector2D* b, Vector2D* result) { *result = { a->x + b->x, a->y + b->y }; }
void Vector2DSubtract(const Vector2D* a, const Vector2D* b, Vector2D* result) { *result = { a->x - b->x, a->y - b->y }; }
double Vector2DDot(const Vector2D* a, const Vector2D* b) { return a->x * b->x + a->y * b->y; }

// t is not clamped: 0 gives a, 1 gives b, and values outside that range extrapolate along the
// line.
void Vector2DLerp(const Vector2D* a, const Vector2D* b, double t, Vector2D* result)
{
    *result = { a->x + t * (b->x - a->x), a->y + t * (b->y - a->y) };
}

void Vector2DCombine(double s, const Vector2D* a, double t, const Vector2D* b, Vector2D* result)
{
    *result = { s * a->x + t * b->x, s * a->y + t * b->y };
}

void Vector2DMultiply(const Vector2D* a, const Vector2D* b, Vector2D* result) { *result = { a->x * b->x, a->y * b->y }; }
