/*
 * Opens one shared Quartz context on the current QuickDraw port and gives it QuickDraw's downward
 * y axis. Each successful BeginPortCGContext needs an EndPortCGContext before the next can
 * succeed.
 */
#include "render/PortCGContext.h"

#include "foundation/QDStateSavers.h"
#include "platform/quartz/QuartzPorts.h"

CGContextRef gPortCGContext;

namespace {
CGrafPtr s_openPort;
}

void SetupCGContextForPort(CGContextRef context, CGrafPtr port)
{
    if (!context || !port)
        return;
    Rect bounds;
    GetPortBounds(port, &bounds);
    if (RgnHandle visible = NewRgn()) {
        GetPortVisibleRegion(port, visible);
        ClipCGContextToRegion(context, &bounds, visible);
        DisposeRgn(visible);
    }
    // In a port 200 high, y becomes 200 - y, so 0 lands on the top edge.
    CGContextTranslateCTM(context, 0, CGFloat(float(bounds.bottom - bounds.top)));
    CGContextScaleCTM(context, 1, -1);
    CGContextSetTextMatrix(context, CGAffineTransform { 1, 0, 0, -1, 0, 0 });
}

Boolean BeginPortCGContext()
{
    if (gPortCGContext)
        return false;
    CGrafPtr port = GetCurrentPort();
    if (!port || QDBeginCGContext(port, &gPortCGContext) != noErr) {
        gPortCGContext = nullptr;
        return false;
    }
    s_openPort = port;
    SetupCGContextForPort(gPortCGContext, port);
    return true;
}

void EndPortCGContext()
{
    if (!gPortCGContext)
        return;
    CGrafPtr port = GetCurrentPort();
    // Ends the context on the port remembered at Begin, even if another port is current now.
    QDEndCGContext(port == s_openPort ? port : s_openPort, &gPortCGContext);
    gPortCGContext = nullptr;
    s_openPort = nullptr;
}
