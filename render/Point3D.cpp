/*
 * Rotates, translates and projects one point held in globals, and adds a few small helpers. Set
 * the angles and call ComputeRotationSines before rotating; then set the point, translation and
 * viewer distance and call ProjectRotatedPoint3D. The point is overwritten on the way, so it must
 * be set anew for each projection.
 */
#include "render/Point3D.h"

#include "foundation/geometry/PlaneGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

Fixed gRotAngleA, gRotAngleB, gRotAngleC;
// 0x40000000 is 1.0 as a Fract, so with the sines at 0 the rotation changes nothing until
// ComputeRotationSines runs.
Fract gRotSinA, gRotCosA = 0x40000000, gRotSinB, gRotCosB = 0x40000000, gRotSinC, gRotCosC = 0x40000000;
Fixed gPoint3DX, gPoint3DY, gPoint3DZ;
Fixed gTranslateX, gTranslateY, gTranslateZ;
SInt32 gViewerDistance;
SInt32 gProjectedH, gProjectedV;

void ComputeRotationSines()
{
    gRotSinA = FracSin(gRotAngleA);
    gRotCosA = FracCos(gRotAngleA);
    gRotSinB = FracSin(gRotAngleB);
    gRotCosB = FracCos(gRotAngleB);
    gRotSinC = FracSin(gRotAngleC);
    gRotCosC = FracCos(gRotAngleC);
}

void RotatePoint3D()
{
    // Working copies, because the globals are overwritten below. Angle B turns x and y first, then
    // C turns x and z, and A turns y and z last.
    const Fixed x = gPoint3DX, y = gPoint3DY, z = gPoint3DZ;
    Fixed t1 = FracMul(gRotCosB, x) - FracMul(gRotSinB, y);
    Fixed t2 = FracMul(gRotCosC, z) - FracMul(gRotSinC, t1);
    Fixed t3 = FracMul(gRotSinB, x) + FracMul(gRotCosB, y);
    gPoint3DX = FracMul(gRotCosC, t1) + FracMul(gRotSinC, z);
    gPoint3DZ = FracMul(gRotSinA, t3) + FracMul(gRotCosA, t2);
    gPoint3DY = FracMul(gRotCosA, t3) - FracMul(gRotSinA, t2);
}

namespace {

SInt32 project(double across, double depth)
{
    if (depth == 0)
        depth = 1.0 / 65536.0;
    // The ratio is cut to 16 fraction bits, as in Fixed: across 1, depth 3 and distance 300 give
    // 99, not 100.
    double ratio = std::trunc(across / depth * 65536.0) / 65536.0;
    double v = double(gViewerDistance) * ratio;
    if (!(v > double(std::numeric_limits<SInt32>::min())))
        return std::numeric_limits<SInt32>::min();
    if (!(v < double(std::numeric_limits<SInt32>::max())))
        return std::numeric_limits<SInt32>::max();
    return SInt32(v);
}

} // namespace

void ProjectTranslatedPoint3D()
{
    gPoint3DX += gTranslateX;
    gPoint3DY += gTranslateY;
    gPoint3DZ += gTranslateZ;
    gProjectedH = project(Fix2X(gPoint3DX), Fix2X(gPoint3DY));
    gProjectedV = project(Fix2X(gPoint3DZ), Fix2X(gPoint3DY));
}

void ProjectRotatedPoint3D()
{
    RotatePoint3D();
    ProjectTranslatedPoint3D();
}

// The old block is freed once copied, so other pointers into it become stale. A smaller count cuts
// the contents short, and added bytes are not cleared.
Boolean GrowPtrArray(Ptr* block, SInt32 count, SInt32 size)
{
    if (count < 0 || size <= 0)
        return false;
    Size bytes = Size(count) * Size(size);
    Ptr grown = NewPtr(bytes);
    if (!grown)
        return false;
    if (*block) {
        std::memcpy(grown, *block, std::size_t(std::min(bytes, GetPtrSize(*block))));
        DisposePtr(*block);
    }
    *block = grown;
    return true;
}

SInt32 MaxCornerDistance(const Rect* a, const Rect* b)
{
    SInt32 best = 0;
    const SInt16 av[4][2] = { { a->top, a->left }, { a->top, a->right }, { a->bottom, a->left }, { a->bottom, a->right } };
    const SInt16 bv[4][2] = { { b->top, b->left }, { b->top, b->right }, { b->bottom, b->left }, { b->bottom, b->right } };
    for (int i = 0; i < 4; ++i)
        best = std::max<SInt32>(best, PointDistance(av[i][1], bv[i][1], av[i][0], bv[i][0]));
    return best;
}

void AppendCharToString(Str255 s, UInt8 c)
{
    if (s[0] < 255)
        s[++s[0]] = c;
}

Boolean IsBrowserPictureNumber(SInt16 n) { return n >= 2000 && n <= 32499; }
Boolean IsQuitAllowed() { return true; }
Boolean AlwaysFalse() { return false; }
