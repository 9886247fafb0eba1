/*
 * Computes the rectangle that encloses a distortion record's points, by growing a box one point at
 * a time, or takes the record's stored bounds for a circle.
 */
#include "styles/ShapeRecords.h"
#include "platform/core/FixMath.h"
#include "model/CurrentObject.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <cstring>

namespace {

template<typename P, typename Coord>
struct Box {
    Coord top {}, left {}, bottom {}, right {};
    bool any = false;
    void add(Coord v, Coord h)
    {
        // The first point sets all four sides; otherwise the zero defaults would pull the origin
        // into the box: a lone point (v 10, h 20) gives 10, 20, 10, 20, an empty Rect.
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
    // The _B points count only for a double-Bezier record, so their values cannot stretch the box
    // of a single one.
    if (r->doubleBeziers()) {
        for (const Point* p : { &r->topPt2_B, &r->topCtlPt1_B, &r->topCtlPt2_B, &r->botPt2_B, &r->botCtlPt1_B,
                 &r->botCtlPt2_B })
            box.add(p->v, p->h);
    }
    *bounds = { box.top, box.left, box.bottom, box.right };
}

