#include "render/EnvelopeMirroring.h"

#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "render/ActiveShape.h"

#include <initializer_list>

namespace {

// The edge points of the integer record, arc records excepted (their points hold angles).
template <typename F>
void for_each_edge_point(DistortionRec& r, F mirror)
{
    for (Point* p : { &r.topPt1, &r.topPt2, &r.topCtlPt1, &r.topCtlPt2, &r.botPt1, &r.botPt2, &r.botCtlPt1,
             &r.botCtlPt2, &r.extraPt1, &r.topPt2_B, &r.topCtlPt1_B, &r.topCtlPt2_B, &r.extraPt2, &r.botPt2_B,
             &r.botCtlPt1_B, &r.botCtlPt2_B })
        mirror(*p);
}

void mirror_active(bool horizontally)
{
    PanelObjectData* d = lv::styled_prefix(gCurObjectHandle);
    if (!d || d->shape.IsCircleRec)
        return;
    DistortionRec& r = d->shape;
    const Rect b = r.boundsR;
    for_each_edge_point(r, [&](Point& p) {
        if (horizontally)
            p.h = SInt16(b.left + b.right - p.h);
        else
            p.v = SInt16(b.top + b.bottom - p.v);
    });
    r.customized = 1;
    gCurDistortion = r;
    RefreshActiveShapeF();
}

} // namespace

void MirrorEnvelopeHorizontally(SInt32) { mirror_active(true); }

void MirrorEnvelopeVertically(SInt32) { mirror_active(false); }
