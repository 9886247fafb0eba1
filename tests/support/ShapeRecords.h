// Shape records of panels made by code for the tests of envelopes, handles and guides.
#pragma once

#include "paths/DistortionRec.h"

namespace lv::test {

// Control points a third of each side in from its corners.
inline constexpr SInt16 kInsetThirds = -1;

// A rectangle's shape record: straight sides on (top, left, bottom, right), each side's
// control points `inset` in from its corners (kInsetThirds: a third of the width).
inline DistortionRec rect_shape(SInt16 top, SInt16 left, SInt16 bottom, SInt16 right, SInt16 inset = 0)
{
    const SInt16 in = inset == kInsetThirds ? SInt16((right - left) / 3) : inset;
    DistortionRec d {};
    d.boundsR = { top, left, bottom, right };
    d.topPt1 = { top, left };
    d.topPt2 = { top, right };
    d.botPt1 = { bottom, left };
    d.botPt2 = { bottom, right };
    d.topCtlPt1 = { top, SInt16(left + in) };
    d.topCtlPt2 = { top, SInt16(right - in) };
    d.botCtlPt1 = { bottom, SInt16(left + in) };
    d.botCtlPt2 = { bottom, SInt16(right - in) };
    return d;
}

}
