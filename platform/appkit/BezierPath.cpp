/*
 * Stores a path as a flat list of elements in float coordinates, together with the current point
 * and the start of the current subpath, and converts it to and from Quartz paths. The building
 * methods append one element at a time and keep both points in step; outlines coming from Quartz,
 * glyphs included, are replayed through them by collect. Measuring the outline, filling and
 * stroking go the other way: each builds a temporary path with quartzPath and releases it when
 * done.
 */
#include "platform/appkit/BezierPath.h"

#include "platform/appkit/GraphicsContext.h"
#include "platform/fonts/FontRegistry.h"

#include <algorithm>
#include <cmath>

void NSBezierPath::moveToPoint(NSPoint p)
{
    // The one point fills all three slots, so transform can map every slot without looking at the
    // element's type.
    m_elements.push_back({ NSMoveToBezierPathElement, { p, p, p } });
    m_current = m_subpathStart = p;
}

void NSBezierPath::lineToPoint(NSPoint p)
{
    m_elements.push_back({ NSLineToBezierPathElement, { p, p, p } });
    m_current = p;
}

void NSBezierPath::curveToPoint(NSPoint end, NSPoint c1, NSPoint c2)
{
    m_elements.push_back({ NSCurveToBezierPathElement, { c1, c2, end } });
    m_current = end;
}

void NSBezierPath::closePath()
{
    // Closing puts the current point back at the subpath's start, so a line added next begins
    // there.
    m_elements.push_back({ NSClosePathBezierPathElement, { m_subpathStart, m_subpathStart, m_subpathStart } });
    m_current = m_subpathStart;
}

namespace {
void collect(void* info, const CGPathElement* e)
{
    auto* path = static_cast<NSBezierPath*>(info);
    auto pt = [&](int i) { return NSPoint { float(e->points[i].x), float(e->points[i].y) }; };
    switch (e->type) {
    case kCGPathElementMoveToPoint:
        path->moveToPoint(pt(0));
        break;
    case kCGPathElementAddLineToPoint:
        path->lineToPoint(pt(0));
        break;
    case kCGPathElementAddQuadCurveToPoint: {
        // Raised to a cubic with the same curve.
        const NSPoint p0 = path->currentPoint(), q = pt(0), p2 = pt(1);
        // The start point must be read before curveToPoint replaces it. With p0 (0,0), q (3,3) and
        // p2 (6,0) the cubic's controls become (2,2) and (4,2).
        path->curveToPoint(p2, { p0.x + 2.f / 3.f * (q.x - p0.x), p0.y + 2.f / 3.f * (q.y - p0.y) },
            { p2.x + 2.f / 3.f * (q.x - p2.x), p2.y + 2.f / 3.f * (q.y - p2.y) });
        break;
    }
    case kCGPathElementAddCurveToPoint:
        path->curveToPoint(pt(2), pt(0), pt(1));
        break;
    case kCGPathElementCloseSubpath:
        path->closePath();
        break;
    }
}
}

NSBezierPath NSBezierPath::fromQuartzPath(CGPathRef path)
{
    NSBezierPath out;
    if (path)
        CGPathApply(path, &out, collect);
    return out;
}

void NSBezierPath::appendBezierPathWithGlyph(UInt32 glyph, const NSFont& font)
{
    if (!font.face)
        return;
    // Kept aside because replaying the outline through collect moves m_current.
    const NSPoint origin = m_current;
    CGMutablePathRef outline = CGPathCreateMutable();
    font.face->append_outline(glyph, font.pointSize, origin.x, origin.y, outline);
    CGPathApply(outline, this, collect);
    CGPathRelease(outline);
    // Font units scale to the point size: an advance of 600 at size 20 with 1000 units per em
    // gives 12. The max keeps a zero unitsPerEm from dividing by zero.
    const double advance = font.face->advance(glyph) * font.pointSize / std::max(font.face->metrics().unitsPerEm, 1);
    moveToPoint({ float(origin.x + advance), origin.y });
}

void NSBezierPath::appendBezierPathWithGlyphs(const UInt32* glyphs, std::size_t count, const NSFont& font)
{
    for (std::size_t i = 0; i < count; ++i)
        appendBezierPathWithGlyph(glyphs[i], font);
}

void NSBezierPath::appendBezierPath(const NSBezierPath& other)
{
    for (const Element& e : other.m_elements)
        m_elements.push_back(e);
    // An empty path to append leaves the current point where it was.
    if (!other.m_elements.empty()) {
        m_current = other.m_current;
        m_subpathStart = other.m_subpathStart;
    }
}

void NSBezierPath::transform(const CGAffineTransform& t)
{
    auto map = [&](NSPoint& p) {
        const double x = p.x, y = p.y;
        p = { float(t.a * x + t.c * y + t.tx), float(t.b * x + t.d * y + t.ty) };
    };
    for (Element& e : m_elements)
        for (NSPoint& p : e.points)
            map(p);
    // The two remembered points move with the elements, so segments added afterwards continue from
    // the transformed end.
    map(m_current);
    map(m_subpathStart);
}

NSRect NSBezierPath::controlPointBounds() const
{
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const Element& e : m_elements) {
        // Elements other than curves repeat one point, so looking at the first is enough.
        const int n = e.type == NSCurveToBezierPathElement ? 3 : 1;
        for (int i = 0; i < n; ++i) {
            const NSPoint p = e.points[i];
            // The first point seeds the box; starting from the zeros would pull the origin into
            // it.
            if (!any) {
                x0 = x1 = p.x;
                y0 = y1 = p.y;
                any = true;
            }
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
    }
    return NSMakeRect(x0, y0, x1 - x0, y1 - y0);
}

NSRect NSBezierPath::bounds() const
{
    CGMutablePathRef p = quartzPath();
    const CGRect r = CGPathGetPathBoundingBox(p);
    CGPathRelease(p);
    // Quartz answers an empty path with the null rectangle, whose origin is infinite, so it is
    // turned into a plain zero rectangle.
    if (CGRectIsNull(r))
        return NSMakeRect(0, 0, 0, 0);
    return NSMakeRect(float(r.origin.x), float(r.origin.y), float(r.size.width), float(r.size.height));
}

CGMutablePathRef NSBezierPath::quartzPath() const
{
    CGMutablePathRef p = CGPathCreateMutable();
    for (const Element& e : m_elements) {
        switch (e.type) {
        case NSMoveToBezierPathElement:
            CGPathMoveToPoint(p, nullptr, e.points[0].x, e.points[0].y);
            break;
        case NSLineToBezierPathElement:
            CGPathAddLineToPoint(p, nullptr, e.points[0].x, e.points[0].y);
            break;
        case NSCurveToBezierPathElement:
            CGPathAddCurveToPoint(p, nullptr, e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y, e.points[2].x,
                e.points[2].y);
            break;
        case NSClosePathBezierPathElement:
            CGPathCloseSubpath(p);
            break;
        }
    }
    return p;
}

void NSBezierPath::fill() const
{
    NSGraphicsContext* ctx = NSGraphicsContext::currentContext();
    if (!ctx)
        return;
    CGMutablePathRef p = quartzPath();
    // Beginning a path discards whatever path the context still held, which would otherwise be
    // filled along with this one.
    CGContextBeginPath(ctx->graphicsPort());
    CGContextAddPath(ctx->graphicsPort(), p);
    CGContextFillPath(ctx->graphicsPort());
    CGPathRelease(p);
}

void NSBezierPath::stroke() const
{
    NSGraphicsContext* ctx = NSGraphicsContext::currentContext();
    if (!ctx)
        return;
    CGContextRef c = ctx->graphicsPort();
    CGMutablePathRef p = quartzPath();
    // Width and join are set inside a saved state so that they do not carry over to later drawing.
    CGContextSaveGState(c);
    CGContextSetLineWidth(c, m_lineWidth);
    CGContextSetLineJoin(c, m_join == NSRoundLineJoinStyle ? kCGLineJoinRound
            : m_join == NSBevelLineJoinStyle               ? kCGLineJoinBevel
                                                           : kCGLineJoinMiter);
    CGContextBeginPath(c);
    CGContextAddPath(c, p);
    CGContextStrokePath(c);
    CGContextRestoreGState(c);
    CGPathRelease(p);
}
