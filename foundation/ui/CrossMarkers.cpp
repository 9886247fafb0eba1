/*
 * Draws cross markers through one shared routine for the two arms. The variants differ in how they
 * treat the pen: those built on draw_saved put the caller's pen back, while the others leave a
 * normal pen behind.
 */
#include "foundation/ui/CrossMarkers.h"

#include "platform/core/FixMath.h"

namespace {
// At (100, 50) with arm 5 the lines run from (100, 45) to (100, 55) and from (95, 50) to (105,
// 50).
void draw_arms(SInt16 h, SInt16 v, SInt16 arm)
{
    MoveTo(h, SInt16(v - arm));
    LineTo(h, SInt16(v + arm));
    MoveTo(SInt16(h - arm), v);
    LineTo(SInt16(h + arm), v);
}

void draw_saved(SInt16 h, SInt16 v, const Pattern* pat, SInt16 arm, SInt16 penSize)
{
    PenState saved;
    GetPenState(&saved);
    PenPat(pat);
    // A size of 0 keeps the caller's pen size, which the two unsized variants rely on.
    if (penSize > 0)
        PenSize(penSize, penSize);
    draw_arms(h, v, arm);
    SetPenState(&saved);
}
}

void DrawCrossAtPoint(Point pt, const Pattern* pat) { draw_saved(pt.h, pt.v, pat, 10, 0); }

void DrawCrossAtXY(SInt16 h, SInt16 v, const Pattern* pat) { draw_saved(h, v, pat, 5, 0); }

void DrawCrossAtXYSized(SInt16 h, SInt16 v, const Pattern* pat, SInt16 penSize, SInt16 arm)
{
    draw_saved(h, v, pat, arm, penSize);
}

void DrawCrossAtPointSized(Point pt, const Pattern* pat, SInt16 penSize, SInt16 arm)
{
    PenPat(pat);
    PenSize(penSize, penSize);
    draw_arms(pt.h, pt.v, arm);
    PenNormal();
}

void DrawCrossAtXYSizedMoveBack(SInt16 h, SInt16 v, const Pattern* pat, SInt16 penSize, SInt16 arm)
{
    PenPat(pat);
    PenSize(penSize, penSize);
    draw_arms(h, v, arm);
    // PenNormal resets size, mode and pattern but not the location, so the pen stays at the
    // centre.
    MoveTo(h, v);
    PenNormal();
}

void DrawCrossAtFixedPoint(MyFixedPoint pt, const Pattern* pat, SInt16 penSize, SInt16 arm)
{
    PenPat(pat);
    PenSize(penSize, penSize);
    // The centre is rounded before the arm is added, so the arms keep their whole-pixel length.
    MoveTo(FixRound(pt.h), SInt16(FixRound(pt.v) - arm));
    LineTo(FixRound(pt.h), SInt16(FixRound(pt.v) + arm));
    MoveTo(SInt16(FixRound(pt.h) - arm), FixRound(pt.v));
    LineTo(SInt16(FixRound(pt.h) + arm), FixRound(pt.v));
    PenNormal();
}

void DrawCrossAtFixedXY(Fixed x, Fixed y, const Pattern* pat, SInt16 penSize, SInt16 arm)
{
    // The vertical coordinate comes first in the point, hence y before x.
    DrawCrossAtFixedPoint(MyFixedPoint { y, x }, pat, penSize, arm);
}
