#include "platform/appkit/GraphicsContext.h"

#include <deque>

namespace {
NSGraphicsContext* g_current = nullptr;
}

NSGraphicsContext* NSGraphicsContext::graphicsContextWithGraphicsPort(CGContextRef context, bool flipped)
{
    if (!context)
        return nullptr;
    // Contexts are small and made per drawing; keep them for the run like autoreleased
    // objects would be kept for the event.
    static std::deque<NSGraphicsContext> made;
    if (made.size() > 256)
        made.pop_front();
    return &made.emplace_back(context, flipped);
}

NSGraphicsContext* NSGraphicsContext::currentContext() { return g_current; }
void NSGraphicsContext::setCurrentContext(NSGraphicsContext* context) { g_current = context; }
