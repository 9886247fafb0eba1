#include "opengl/DistortionMesh.h"

#include "model/CurrentObject.h"
#include "model/ShapeConversions.h"
#include "paths/SampledEdges.h"
#include "paths/ShapeEnvelopes.h"
#include "platform/gl/OpenGL.h"
#include "platform/core/FixMath.h"
#include "styles/WorkshopSelection.h"

#include <algorithm>
#include <cmath>

namespace {

double fixed_to_double(Fixed f) { return double(f) / 65536.0; }

}

void make_circular_distortion(DistortionRecF* record, const MyFixedRect& box, UInt32 mode)
{
    if (mode != kDistortMappingCircle && mode != kDistortMappingRadial)
        return;
    record->IsCircleRec = 1;
    const Fixed side = std::max(box.bottom - box.top, box.right - box.left);
    const MyFixedRect square = { record->boundsF.top, record->boundsF.left, record->boundsF.top + side,
        record->boundsF.left + side };
    InitDistortionRecF(record, &square);
    record->arcStartAngle = 0;
    record->arcExtent = 360;
    record->arcThickness = 9999;
    GetFixedShapeBounds(record, &record->boundsF);
}

void MakeCircularDistortion(Fixed top, Fixed left, Fixed bottom, Fixed right)
{
    const MyFixedRect box = { top, left, bottom, right };
    make_circular_distortion(&gCurDistortionF, box, gTileEditingCopy.distortMappingMode);
}

namespace {

// A circle record's edges: the top one round its outer rim, the bottom one round its inner
// rim (the band's thickness in 20000ths of the width in), both from the start angle (0 at
// the top) clockwise by the extent, so the picture reads left to right round the circle
// with its top row outside.
void sample_arc_edges(const DistortionRecF& rec, int n, MyFixedPoint* top, MyFixedPoint* bottom)
{
    const double left = fixed_to_double(rec.boundsF.left), right = fixed_to_double(rec.boundsF.right);
    const double upper = fixed_to_double(rec.boundsF.top), lower = fixed_to_double(rec.boundsF.bottom);
    const double cx = (left + right) / 2, cy = (upper + lower) / 2, width = right - left;
    const double outer = width / 2, inner = std::max(0.0, outer - width * rec.arcThickness / 20000.0);
    for (int i = 0; i <= n; ++i) {
        const double degrees = rec.arcStartAngle - 90.0 + double(rec.arcExtent) * i / n;
        const double c = std::cos(degrees * M_PI / 180.0), sn = std::sin(degrees * M_PI / 180.0);
        top[i] = { X2Fix(cy + outer * sn), X2Fix(cx + outer * c) };
        bottom[i] = { X2Fix(cy + inner * sn), X2Fix(cx + inner * c) };
    }
}

// The radial mapping's edges: the top one round the bounds' perimeter, from the middle of
// the top side clockwise (n/8 steps to the corner, n/4 down each side, the rest back to the
// middle), every bottom point at the centre.
void sample_radial_edges(const MyFixedRect& r, int n, MyFixedPoint* top, MyFixedPoint* bottom)
{
    const Fixed midH = r.left + (r.right - r.left) / 2, midV = r.top + (r.bottom - r.top) / 2;
    const MyFixedPoint corners[] = { { r.top, midH }, { r.top, r.right }, { r.bottom, r.right }, { r.bottom, r.left },
        { r.top, r.left }, { r.top, midH } };
    const int runs[] = { n / 8, n / 4, n / 4, n / 4, n - n / 8 - 3 * (n / 4) };
    int k = 0;
    top[0] = corners[0];
    for (int run = 0; run < 5; ++run)
        for (int i = 1; i <= runs[run]; ++i) {
            const double f = double(i) / runs[run];
            const MyFixedPoint a = corners[run], b = corners[run + 1];
            top[++k] = { a.v + X2Fix((fixed_to_double(b.v) - fixed_to_double(a.v)) * f),
                a.h + X2Fix((fixed_to_double(b.h) - fixed_to_double(a.h)) * f) };
        }
    for (int i = 0; i <= n; ++i)
        bottom[i] = { midV, midH };
}

}

void BuildDistortionMesh(const DistortionRecF& envelope, const MyFixedRect& destination, DistortionMesh* mesh)
{
    mesh->strips = 0;
    mesh->vertices.clear();
    DistortionRecF rec = envelope;
    const MyFixedRect B = rec.boundsF;
    if (!gDrawingViaTextureRange) {
        rec.IsCircleRec = 0;
        InitDistortionRecF(&rec, &B);
    }
    const UInt32 mode = gTileEditingCopy.distortMappingMode;
    make_circular_distortion(&rec, B, mode);
    const bool circular = mode == kDistortMappingCircle || mode == kDistortMappingRadial;
    MyFixedRect shapeBounds;
    GetFixedShapeBounds(&rec, &shapeBounds);
    rec.boundsF = shapeBounds;
    const double W = fixed_to_double(shapeBounds.right - shapeBounds.left);
    const double H = fixed_to_double(shapeBounds.bottom - shapeBounds.top);
    if (!(W > 0) || !(H > 0))
        return;
    // The edges sampled in the edge tables' own resolution; the tables are the user's edge
    // profile too, so they are put back afterwards.
    lv::SampledEdgesSaver keep;
    const int n = std::clamp<int>(gEdgeSampleCount, 1, kMaxEdgeSamples);
    MyFixedPoint top[kMaxEdgeSamples + 1], bottom[kMaxEdgeSamples + 1];
    if (mode == kDistortMappingRadial) {
        sample_radial_edges(shapeBounds, n, top, bottom);
    } else if (circular) {
        sample_arc_edges(rec, n, top, bottom);
    } else {
        if (!rec.curveTop)
            SetStraightEdgeControlPoints(&rec, true, false);
        if (!rec.curveBottom)
            SetStraightEdgeControlPoints(&rec, false, true);
        Fixed lengths[kMaxEdgeSamples];
        FlattenDistortionRecFEdge(&rec, true, top, lengths);
        FlattenDistortionRecFEdge(&rec, false, bottom, lengths);
    }
    // M: the envelope's bounds as a share of the destination (the unit rectangle is the
    // destination). A circle is laid over the bounds the envelope had before, so it fills
    // the object as an ellipse.
    const double dw = fixed_to_double(destination.right - destination.left);
    const double dh = fixed_to_double(destination.bottom - destination.top);
    if (!(dw > 0) || !(dh > 0))
        return;
    const double mLeft = fixed_to_double(B.left - destination.left) / dw;
    const double mTop = fixed_to_double(B.top - destination.top) / dh;
    const double mWidth = fixed_to_double(B.right - B.left) / dw;
    const double mHeight = fixed_to_double(B.bottom - B.top) / dh;
    mesh->strips = n;
    mesh->vertices.reserve(size_t(n) * 2 * kMeshPairsPerStrip);
    for (int r = 0; r < n; ++r)
        for (int j = 0; j < kMeshPairsPerStrip; ++j) {
            const double t = double(j) / double(kMeshPairsPerStrip - 1);
            for (int column = r; column <= r + 1; ++column) {
                const double pv = fixed_to_double(bottom[column].v) + (fixed_to_double(top[column].v) - fixed_to_double(bottom[column].v)) * t;
                const double ph = fixed_to_double(bottom[column].h) + (fixed_to_double(top[column].h) - fixed_to_double(bottom[column].h)) * t;
                const double x = (ph - fixed_to_double(shapeBounds.left)) / W;
                const double y = (pv - fixed_to_double(shapeBounds.top)) / H;
                const double mx = mLeft + x * mWidth, my = mTop + y * mHeight;
                mesh->vertices.push_back({ float(2 * mx - 1), float(1 - 2 * my), float(double(column) / n), float(1 - t) });
            }
        }
}

void EmitDistortionMesh(const DistortionMesh& mesh)
{
    const size_t perStrip = 2 * kMeshPairsPerStrip;
    for (int r = 0; r < mesh.strips; ++r) {
        glBegin(GL_TRIANGLE_STRIP);
        for (size_t i = 0; i < perStrip; ++i) {
            const DistortionMeshVertex& v = mesh.vertices[size_t(r) * perStrip + i];
            glTexCoord2f(v.s, v.t);
            glVertex3f(v.x, v.y, 0);
        }
        glEnd();
    }
}

bool apply_tile_transform(DistortionMesh* mesh, const TileInfo& tile)
{
    const double scale = tile.tileScale > 0 ? 100.0 / double(tile.tileScale) : 1.0;
    const double degrees = std::fmod(360.0 - double(tile.tileRotationAngle), 360.0);
    if (scale == 1.0 && degrees == 0.0)
        return false;
    const double radians = degrees * M_PI / 180.0, c = std::cos(radians), sn = std::sin(radians);
    for (DistortionMeshVertex& v : mesh->vertices) {
        const double s = c * v.s - sn * v.t, t = sn * v.s + c * v.t;
        v.s = float(s * scale);
        v.t = float(t * scale);
    }
    return true;
}

void DrawDistortionMesh(MyFixedRect destination)
{
    DistortionMesh mesh;
    BuildDistortionMesh(gCurDistortionF, destination, &mesh);
    EmitDistortionMesh(mesh);
}

namespace lv {

namespace {

// Two channels at once: a and b blended by w / 256 in the 0x00FF00FF lanes.
inline UInt32 lerp_lanes(UInt32 a, UInt32 b, UInt32 w)
{
    const UInt32 rb = ((a & 0x00FF00FFu) * (256 - w) + (b & 0x00FF00FFu) * w) >> 8 & 0x00FF00FFu;
    const UInt32 ag = (((a >> 8) & 0x00FF00FFu) * (256 - w) + ((b >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
    return rb | ag;
}

// The sample at texel position (fx, fy) in 1/256ths (texel centres at +128).
inline UInt32 sample_fixed(const UInt32* texture, int width, int height, int fx, int fy)
{
    const int x = fx >> 8, y = fy >> 8;
    const UInt32 ax = UInt32(fx & 0xFF), ay = UInt32(fy & 0xFF);
    const int x0 = std::clamp(x, 0, width - 1), x1 = std::clamp(x + 1, 0, width - 1);
    const int y0 = std::clamp(y, 0, height - 1), y1 = std::clamp(y + 1, 0, height - 1);
    const UInt32* r0 = texture + size_t(y0) * size_t(width);
    const UInt32* r1 = texture + size_t(y1) * size_t(width);
    return lerp_lanes(lerp_lanes(r0[x0], r0[x1], ax), lerp_lanes(r1[x0], r1[x1], ax), ay);
}

inline int wrap_index(int i, int size, bool mirror)
{
    if (!mirror)
        return ((i % size) + size) % size;
    const int m = ((i % (2 * size)) + 2 * size) % (2 * size);
    return m < size ? m : 2 * size - 1 - m;
}

// The same with repeated (or mirrored) coordinates.
inline UInt32 sample_fixed_wrapped(const UInt32* texture, int width, int height, int fx, int fy, bool mirrorS)
{
    const int x = fx >> 8, y = fy >> 8;
    const UInt32 ax = UInt32(fx & 0xFF), ay = UInt32(fy & 0xFF);
    const int x0 = wrap_index(x, width, mirrorS), x1 = wrap_index(x + 1, width, mirrorS);
    const int y0 = wrap_index(y, height, false), y1 = wrap_index(y + 1, height, false);
    const UInt32* r0 = texture + size_t(y0) * size_t(width);
    const UInt32* r1 = texture + size_t(y1) * size_t(width);
    return lerp_lanes(lerp_lanes(r0[x0], r0[x1], ax), lerp_lanes(r1[x0], r1[x1], ax), ay);
}

inline int to_fixed_texel(float coordinate, int size)
{
    const float f = coordinate * float(size) * 256.0f - 128.0f;
    return int(std::floor(std::clamp(f, -65536.0f * 256, 65536.0f * 256)));
}

}

UInt32 sample_bilinear(const UInt32* texture, int width, int height, float s, float t)
{
    return sample_fixed(texture, width, height, to_fixed_texel(s, width), to_fixed_texel(t, height));
}

namespace {

struct PixelVertex {
    float x, y, s, t;
};

// Pixels whose centres lie inside the triangle (edges shared by two triangles drawn by
// both: the same texture coordinates give the same colour). The edge functions and the
// texture coordinates are affine in x and y: stepped along each row.
template <bool Repeat>
void fill_triangle(PixelVertex a, PixelVertex b, PixelVertex c, const UInt32* texture, int width, int height,
    UInt32* out, int outWidth, int outHeight, int rowWords, bool mirrorS)
{
    const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (std::fabs(area) < 1e-12f)
        return;
    const int minX = std::max(0, int(std::floor(std::min({ a.x, b.x, c.x }) - 0.5f)));
    const int maxX = std::min(outWidth - 1, int(std::ceil(std::max({ a.x, b.x, c.x }) - 0.5f)));
    const int minY = std::max(0, int(std::floor(std::min({ a.y, b.y, c.y }) - 0.5f)));
    const int maxY = std::min(outHeight - 1, int(std::ceil(std::max({ a.y, b.y, c.y }) - 0.5f)));
    if (minX > maxX || minY > maxY)
        return;
    const float inv = 1.0f / area;
    // w0 = (A0 x + B0 y + C0) / area, the weight of a; w1 likewise of b.
    const float A0 = (b.y - c.y) * inv, B0 = (c.x - b.x) * inv, C0 = (b.x * c.y - c.x * b.y) * inv;
    const float A1 = (c.y - a.y) * inv, B1 = (a.x - c.x) * inv, C1 = (c.x * a.y - a.x * c.y) * inv;
    // The texture coordinates in fixed texels: s = a.s w0 + b.s w1 + c.s (1 - w0 - w1).
    const float sw = float(width) * 256.0f, th = float(height) * 256.0f;
    const float dSdx = ((a.s - c.s) * A0 + (b.s - c.s) * A1) * sw, dTdx = ((a.t - c.t) * A0 + (b.t - c.t) * A1) * th;
    const float eps = -1e-5f;
    for (int y = minY; y <= maxY; ++y) {
        const float py = float(y) + 0.5f;
        float px = float(minX) + 0.5f;
        float w0 = A0 * px + B0 * py + C0;
        float w1 = A1 * px + B1 * py + C1;
        float sf = (c.s + (a.s - c.s) * w0 + (b.s - c.s) * w1) * sw - 128.0f;
        float tf = (c.t + (a.t - c.t) * w0 + (b.t - c.t) * w1) * th - 128.0f;
        UInt32* row = out + size_t(y) * size_t(rowWords);
        for (int x = minX; x <= maxX; ++x) {
            if (w0 >= eps && w1 >= eps && 1.0f - w0 - w1 >= eps)
                row[x] = Repeat
                    ? sample_fixed_wrapped(texture, width, height, int(std::floor(sf)), int(std::floor(tf)), mirrorS)
                    : sample_fixed(texture, width, height, int(std::floor(sf)), int(std::floor(tf)));
            w0 += A0;
            w1 += A1;
            sf += dSdx;
            tf += dTdx;
        }
    }
}

}

void fill_distortion_mesh(const DistortionMesh& mesh, const UInt32* texture, int width, int height, UInt32* out,
    int outWidth, int outHeight, int rowWords, MeshTextureWrap wrap)
{
    if (!texture || width <= 0 || height <= 0 || !out || outWidth <= 0 || outHeight <= 0 || rowWords < outWidth)
        return;
    const size_t perStrip = 2 * kMeshPairsPerStrip;
    if (mesh.vertices.size() < size_t(mesh.strips) * perStrip)
        return;
    auto to_pixels = [&](const DistortionMeshVertex& v) {
        return PixelVertex { (v.x + 1) * 0.5f * float(outWidth), (1 - v.y) * 0.5f * float(outHeight), v.s, v.t };
    };
    for (int r = 0; r < mesh.strips; ++r) {
        const DistortionMeshVertex* strip = &mesh.vertices[size_t(r) * perStrip];
        for (size_t i = 2; i < perStrip; ++i) {
            const PixelVertex a = to_pixels(strip[i - 2]), b = to_pixels(strip[i - 1]), c = to_pixels(strip[i]);
            if (wrap.repeat)
                fill_triangle<true>(a, b, c, texture, width, height, out, outWidth, outHeight, rowWords, wrap.mirrorS);
            else
                fill_triangle<false>(a, b, c, texture, width, height, out, outWidth, outHeight, rowWords, false);
        }
    }
}

}
