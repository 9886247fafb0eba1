#include "styles/ShapeRecords.h"
#include "platform/core/FixMath.h"
#include "model/CurrentObject.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <cstring>

namespace {

SInt16 quarter_in(SInt16 from, SInt16 to) { return SInt16(from + (SInt32(to) - from) / 4); }

template<typename P, typename Coord>
struct Box {
    Coord top, left, bottom, right;
    bool any = false;
    void add(Coord v, Coord h)
    {
        if (!any) {
            top = bottom = v;
            left = right = h;
            any = true;
            return;
        }
        top = std::min(top, v);
        bottom = std::max(bottom, v);
        left = std::min(left, h);
        right = std::max(right, h);
    }
};

// Samples a cubic densely enough for its bounds to the unit.
template<typename B>
void add_cubic(B& box, double v0, double h0, double v1, double h1, double v2, double h2, double v3, double h3,
    double scale)
{
    constexpr int steps = 64;
    for (int i = 0; i <= steps; ++i) {
        double t = double(i) / steps, u = 1 - t;
        double v = u * u * u * v0 + 3 * t * u * u * v1 + 3 * t * t * u * v2 + t * t * t * v3;
        double h = u * u * u * h0 + 3 * t * u * u * h1 + 3 * t * t * u * h2 + t * t * t * h3;
        box.add(decltype(box.top)(v * scale), decltype(box.top)(h * scale));
    }
}

template<typename Rec, typename B, typename Get>
void add_edges(const Rec& r, B& box, Get&& get, double scale)
{
    auto cubic = [&](const auto& p0, const auto& c1, const auto& c2, const auto& p1) {
        add_cubic(box, get(p0.v), get(p0.h), get(c1.v), get(c1.h), get(c2.v), get(c2.h), get(p1.v), get(p1.h), scale);
    };
    cubic(r.topPt1, r.topCtlPt1, r.topCtlPt2, r.topPt2);
    cubic(r.botPt1, r.botCtlPt1, r.botCtlPt2, r.botPt2);
    if (r.doubleBeziers()) {
        cubic(r.topPt2, r.topCtlPt1_B, r.topCtlPt2_B, r.topPt2_B);
        cubic(r.botPt2, r.botCtlPt1_B, r.botCtlPt2_B, r.botPt2_B);
    }
}

}

void InitDistortionRec(DistortionRec* r, const Rect* rect)
{
    UInt8 circle = r->IsCircleRec;
    std::memset(r, 0, sizeof(DistortionRec));
    r->boundsR = *rect;
    r->IsCircleRec = circle;
    if (circle) {
        r->buildFromTop = gBuildFromTop;
        r->topPt1 = { gCircleStartAngle, gCircleSweep };
        r->topPt2 = { gCircleDepthPercent, 0 };
        return;
    }
    const Rect& b = *rect;
    r->topPt1 = { b.top, b.left };
    r->topPt2 = { b.top, b.right };
    r->botPt1 = { b.bottom, b.left };
    r->botPt2 = { b.bottom, b.right };
    r->topCtlPt1 = { b.top, quarter_in(b.left, b.right) };
    r->topCtlPt2 = { b.top, quarter_in(b.right, b.left) };
    r->botCtlPt1 = { b.bottom, quarter_in(b.left, b.right) };
    r->botCtlPt2 = { b.bottom, quarter_in(b.right, b.left) };
}

void GetDistortionRecBounds(const DistortionRec* r, Rect* bounds)
{
    if (r->IsCircleRec) {
        *bounds = r->boundsR;
        return;
    }
    Box<Point, double> box;
    add_edges(*r, box, [](SInt16 x) { return double(x); }, 1.0);
    *bounds = { SInt16(std::floor(box.top)), SInt16(std::floor(box.left)), SInt16(std::ceil(box.bottom)),
        SInt16(std::ceil(box.right)) };
}

void GetDistortionRecPointBounds(const DistortionRec* r, Rect* bounds)
{
    if (r->IsCircleRec) {
        *bounds = r->boundsR;
        return;
    }
    Box<Point, SInt16> box;
    for (const Point* p : { &r->topPt1, &r->topPt2, &r->topCtlPt1, &r->topCtlPt2, &r->botPt1, &r->botPt2,
             &r->botCtlPt1, &r->botCtlPt2 })
        box.add(p->v, p->h);
    if (r->doubleBeziers()) {
        for (const Point* p : { &r->topPt2_B, &r->topCtlPt1_B, &r->topCtlPt2_B, &r->botPt2_B, &r->botCtlPt1_B,
                 &r->botCtlPt2_B })
            box.add(p->v, p->h);
    }
    *bounds = { box.top, box.left, box.bottom, box.right };
}

void GetFixedShapeBounds(const DistortionRecF* r, MyFixedRect* bounds)
{
    if (r->IsCircleRec) {
        *bounds = r->boundsF;
        return;
    }
    Box<MyFixedPoint, double> box;
    add_edges(*r, box, [](Fixed x) { return Fix2X(x); }, 1.0);
    *bounds = { X2Fix(box.top), X2Fix(box.left), X2Fix(box.bottom), X2Fix(box.right) };
}
