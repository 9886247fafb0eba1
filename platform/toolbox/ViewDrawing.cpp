// Drawing of the views that draw themselves: each gets a 'cntl' 4 draw event with a
// Quartz context over the window's port pixels, set to the view's own coordinates
// (origin at its top-left, y downward) and clipped to its bounds, while the window's
// port is the current QuickDraw port for views that draw with QuickDraw.
#include "platform/toolbox/Toolbox_p.h"

#include "platform/quartz/CGContext.h"
#include "platform/quickdraw/QDOffscreen.h"

bool lv::window_port_pixels(WindowRef w, UInt32** base, long* rowBytes, int* width, int* height)
{
    if (!w || !w->port)
        return false;
    PixMapHandle pm = GetGWorldPixMap(w->port);
    *base = reinterpret_cast<UInt32*>(GetPixBaseAddr(pm));
    *rowBytes = GetPixRowBytes(pm);
    Rect b;
    GetPortBounds(w->port, &b);
    *width = b.right - b.left;
    *height = b.bottom - b.top;
    return *base != nullptr;
}

bool lv::window_overlay_pixels(WindowRef w, UInt32** base, long* rowBytes, int* width, int* height)
{
    if (!w || !w->overlay)
        return false;
    PixMapHandle pm = GetGWorldPixMap(w->overlay);
    *base = reinterpret_cast<UInt32*>(GetPixBaseAddr(pm));
    *rowBytes = GetPixRowBytes(pm);
    Rect b;
    GetPortBounds(w->overlay, &b);
    *width = b.right - b.left;
    *height = b.bottom - b.top;
    return *base != nullptr;
}

namespace {

bool draws_itself(ControlRef c) { return c->kind == lv::StandardKind::None || c->kind == lv::StandardKind::UserPane; }

// originV: the window-local row of the pixels' first row (0 for the port).
void draw_view(ControlRef c, CGContextRef context, int portHeight, float originV = 0)
{
    HIRect r = lv::view_rect_in_window(c);
    r.origin.y -= originV;
    CGContextSaveGState(context);
    // Quartz space is y-up from the port's bottom-left; the view draws y-down from its top-left.
    CGContextTranslateCTM(context, r.origin.x, portHeight - r.origin.y);
    CGContextScaleCTM(context, 1, -1);
    CGContextClipToRect(context, CGRectMake(0, 0, r.size.width, r.size.height));
    EventRef e = nullptr;
    CreateEvent(nullptr, kEventClassControl, kEventControlDraw, GetCurrentEventTime(), 0, &e);
    SetEventParameter(e, kEventParamDirectObject, typeControlRef, sizeof c, &c);
    SetEventParameter(e, kEventParamCGContextRef, typeCGContextRef, sizeof context, &context);
    SendEventToEventTargetWithOptions(e, GetControlEventTarget(c), kEventTargetDontPropagate);
    ReleaseEvent(e);
    CGContextRestoreGState(context);
    c->needsDisplay = false;
}

// Runs `draw` with a Quartz context over the pixels and the window's port current, and
// puts the previous port back after it.
template <class Draw>
void with_port_context(WindowRef w, UInt32* base, long rowBytes, int width, int height, Draw draw)
{
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    CGContextRef context = CGBitmapContextCreate(base, size_t(width), size_t(height), 8, size_t(rowBytes), space,
        kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host);
    CGColorSpaceRelease(space);
    if (!context)
        return;
    CGrafPtr savedPort = nullptr;
    GDHandle savedDevice = nullptr;
    GetGWorld(&savedPort, &savedDevice);
    SetGWorld(w->port, nullptr);
    draw(context);
    SetGWorld(savedPort, savedDevice);
    CGContextRelease(context);
}

}

void lv::draw_custom_view(ControlRef c, const Rect* clip)
{
    WindowRef w = c->window;
    UInt32* base = nullptr;
    long rowBytes = 0;
    int width = 0, height = 0;
    if (!draws_itself(c) || !c->drawingEnabled || !window_port_pixels(w, &base, &rowBytes, &width, &height))
        return;
    with_port_context(w, base, rowBytes, width, height, [&](CGContextRef context) {
        RgnHandle savedVisible = nullptr;
        if (clip) {
            // The context's space has its origin at the bottom left of the port.
            CGContextClipToRect(context,
                CGRectMake(clip->left, height - clip->bottom, clip->right - clip->left, clip->bottom - clip->top));
            savedVisible = NewRgn();
            if (savedVisible) {
                GetPortVisibleRegion(w->port, savedVisible);
                RgnHandle area = NewRgn();
                if (area) {
                    RectRgn(area, clip);
                    SetPortVisibleRegion(w->port, area);
                    DisposeRgn(area);
                }
            }
        }
        draw_view(c, context, height);
        if (savedVisible) {
            SetPortVisibleRegion(w->port, savedVisible);
            DisposeRgn(savedVisible);
        }
    });
}

void lv::draw_views_into(ControlRef view, UInt32* base, long rowBytes, int width, int height, float originV)
{
    if (!view || !view->window || !base)
        return;
    with_port_context(view->window, base, rowBytes, width, height, [&](CGContextRef context) {
        auto walk = [&](auto& self, ControlRef c) -> void {
            if (!c->visible)
                return;
            if (draws_itself(c) && c->drawingEnabled)
                draw_view(c, context, height, originV);
            for (ControlRef child : c->children)
                self(self, child);
        };
        walk(walk, view);
    });
}

bool lv::current_port_pixels(PortPixels* out)
{
    GrafPtr port = nullptr;
    GetPort(&port);
    if (!port)
        return false;
    PixMapHandle pm = GetPortPixMap(port);
    if (!pm || GetPixDepth(pm) != 32)
        return false;
    out->base = reinterpret_cast<UInt32*>(GetPixBaseAddr(pm));
    out->rowBytes = GetPixRowBytes(pm);
    const Rect& b = (*pm)->bounds;
    out->width = b.right - b.left;
    out->height = b.bottom - b.top;
    out->origin = Point { b.top, b.left };
    GetForeColor(&out->fore);
    out->textSize = GetPortTextSize(port);
    return out->base != nullptr;
}
