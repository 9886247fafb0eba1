// Filters that move pixels or read them along a path: twirl, zoom blur, perspective; and
// the two that change colour by a table or a blurred copy: colour cube and gloom.
#include "platform/coreimage/CIFilterBuilders_p.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lv::ci {

namespace {

std::vector<double> vector_value(const CIFilter& f, const std::string& key)
{
    const CIValue v = f.valueForKey(key);
    return std::holds_alternative<std::vector<double>>(v) ? std::get<std::vector<double>>(v) : std::vector<double> {};
}

// A point input as (x, y); (0, 0) when the vector is short.
std::array<double, 2> point_value(const CIFilter& f, const std::string& key)
{
    const auto v = vector_value(f, key);
    return v.size() >= 2 ? std::array<double, 2> { v[0], v[1] } : std::array<double, 2> { 0, 0 };
}

// An image whose every output pixel samples the input at the point `source` gives for the
// pixel's centre; `reach` is how far from an output pixel a source point may lie.
template <typename Map> CIImageRef warp(const CIImageRef& in, const CIRect& extent, double reach, Map source)
{
    return std::make_shared<CIImage>(extent, [in, reach, source](CITile& out) {
        const CIRect wanted = out.rect.insetBy(-reach - 2, -reach - 2).intersection(in->extent().insetBy(-1, -1));
        if (wanted.isEmpty())
            return;
        const CITile tile = in->render(wanted);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                double sx = 0, sy = 0;
                source(out.rect.x + x + 0.5, out.rect.y + y + 0.5, sx, sy);
                tile.sampleLinear(sx, sy, out.at(x, y));
            }
    });
}

}

// ---- twirl -------------------------------------------------------------------------------

// Inside the radius the picture turns about the centre, by the whole angle at the centre
// and less the farther out, down to nothing at the radius.
CIImageRef build_twirl(const CIFilter& f)
{
    const CIImageRef in = f.image("inputImage");
    if (!in)
        return nullptr;
    const auto c = point_value(f, "inputCenter");
    const double radius = std::max(0.0, f.number("inputRadius")), angle = f.number("inputAngle");
    if (radius <= 0 || angle == 0)
        return in;
    return warp(in, in->extent(), radius, [=](double px, double py, double& sx, double& sy) {
        const double dx = px - c[0], dy = py - c[1], r = std::hypot(dx, dy);
        if (r >= radius) {
            sx = px;
            sy = py;
            return;
        }
        // The pixel shows what lies this much back against the turn.
        const double t = -angle * (1 - r / radius), cs = std::cos(t), sn = std::sin(t);
        sx = c[0] + dx * cs - dy * sn;
        sy = c[1] + dx * sn + dy * cs;
    });
}

// ---- zoom blur ---------------------------------------------------------------------------

// Each pixel averages the picture along a streak of `inputAmount` pixels towards the
// centre (shorter where the centre is nearer), one sample a pixel.
CIImageRef build_zoom_blur(const CIFilter& f)
{
    const CIImageRef in = f.image("inputImage");
    if (!in)
        return nullptr;
    const auto c = point_value(f, "inputCenter");
    const double amount = std::clamp(f.number("inputAmount"), 0.0, 2000.0);
    if (amount <= 0)
        return in;
    return std::make_shared<CIImage>(in->extent(), [in, c, amount](CITile& out) {
        const CIRect wanted = out.rect.insetBy(-amount - 2, -amount - 2).intersection(in->extent().insetBy(-1, -1));
        if (wanted.isEmpty())
            return;
        const CITile tile = in->render(wanted);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                const double px = out.rect.x + x + 0.5, py = out.rect.y + y + 0.5;
                const double dx = c[0] - px, dy = c[1] - py, d = std::hypot(dx, dy);
                const double length = std::min(amount, d);
                const int steps = int(std::ceil(length));
                float sum[4] = {}, s[4];
                for (int k = 0; k <= steps; ++k) {
                    const double along = steps ? length * k / steps / d : 0;
                    tile.sampleLinear(px + dx * along, py + dy * along, s);
                    for (int ch = 0; ch < 4; ++ch)
                        sum[ch] += s[ch];
                }
                float* p = out.at(x, y);
                for (int ch = 0; ch < 4; ++ch)
                    p[ch] = sum[ch] / float(steps + 1);
            }
    });
}

// ---- gloom -------------------------------------------------------------------------------

// Highlights are dulled: each colour moves towards the darker of itself and its blurred
// neighbourhood, by the intensity.
CIImageRef build_gloom(const CIFilter& f)
{
    const CIImageRef in = f.image("inputImage");
    if (!in)
        return nullptr;
    const float k = float(std::clamp(f.number("inputIntensity"), 0.0, 1.0));
    const double radius = std::max(0.0, f.number("inputRadius"));
    if (k == 0 || radius == 0)
        return in;
    const CIImageRef soft = gaussian_blurred(in, radius);
    return std::make_shared<CIImage>(in->extent(), [in, soft, k](CITile& out) {
        out = in->render(out.rect);
        const CITile b = soft->render(out.rect);
        for (std::size_t i = 0; i < out.rgba.size(); i += 4)
            for (std::size_t ch = 0; ch < 3; ++ch) {
                const float v = out.rgba[i + ch];
                out.rgba[i + ch] = v + k * (std::min(v, b.rgba[i + ch]) - v);
            }
    });
}

// ---- perspective -------------------------------------------------------------------------

namespace {

using Matrix3 = std::array<double, 9>;

// The projective map of the unit square onto the quadrilateral p0 (0,0), p1 (1,0),
// p2 (1,1), p3 (0,1).
Matrix3 square_to_quad(const std::array<std::array<double, 2>, 4>& p)
{
    const double sx = p[0][0] - p[1][0] + p[2][0] - p[3][0], sy = p[0][1] - p[1][1] + p[2][1] - p[3][1];
    if (std::fabs(sx) < 1e-12 && std::fabs(sy) < 1e-12)
        return { p[1][0] - p[0][0], p[2][0] - p[1][0], p[0][0], p[1][1] - p[0][1], p[2][1] - p[1][1], p[0][1], 0, 0, 1 };
    const double dx1 = p[1][0] - p[2][0], dx2 = p[3][0] - p[2][0], dy1 = p[1][1] - p[2][1], dy2 = p[3][1] - p[2][1];
    const double den = dx1 * dy2 - dx2 * dy1;
    const double g = (sx * dy2 - dx2 * sy) / den, h = (dx1 * sy - sx * dy1) / den;
    return { p[1][0] - p[0][0] + g * p[1][0], p[3][0] - p[0][0] + h * p[3][0], p[0][0],
        p[1][1] - p[0][1] + g * p[1][1], p[3][1] - p[0][1] + h * p[3][1], p[0][1], g, h, 1 };
}

bool invert(const Matrix3& m, Matrix3& r)
{
    const double det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6])
        + m[2] * (m[3] * m[7] - m[4] * m[6]);
    if (!std::isfinite(det) || std::fabs(det) < 1e-12)
        return false;
    r = { (m[4] * m[8] - m[5] * m[7]) / det, (m[2] * m[7] - m[1] * m[8]) / det, (m[1] * m[5] - m[2] * m[4]) / det,
        (m[5] * m[6] - m[3] * m[8]) / det, (m[0] * m[8] - m[2] * m[6]) / det, (m[2] * m[3] - m[0] * m[5]) / det,
        (m[3] * m[7] - m[4] * m[6]) / det, (m[1] * m[6] - m[0] * m[7]) / det, (m[0] * m[4] - m[1] * m[3]) / det };
    return true;
}

}

// The picture's four corners move to the four points (top left, top right, bottom right,
// bottom left of the picture as it stands), the rest following in perspective.
CIImageRef build_perspective(const CIFilter& f)
{
    const CIImageRef in = f.image("inputImage");
    if (!in)
        return nullptr;
    const CIRect e = in->extent();
    if (e.isInfinite() || e.isEmpty())
        return in;
    const std::array<std::array<double, 2>, 4> quad { point_value(f, "inputTopLeft"), point_value(f, "inputTopRight"),
        point_value(f, "inputBottomRight"), point_value(f, "inputBottomLeft") };
    const Matrix3 forward = square_to_quad(quad);
    Matrix3 back;
    if (!invert(forward, back))
        return CIImage::emptyImage(); // the corners fall on one line: nothing of the picture shows
    double x0 = quad[0][0], y0 = quad[0][1], x1 = x0, y1 = y0;
    for (const auto& p : quad) {
        x0 = std::min(x0, p[0]);
        y0 = std::min(y0, p[1]);
        x1 = std::max(x1, p[0]);
        y1 = std::max(y1, p[1]);
    }
    const CIRect extent = CIRect { x0, y0, x1 - x0, y1 - y0 }.integral();
    return std::make_shared<CIImage>(extent, [in, e, back](CITile& out) {
        // Every output row may read anywhere in the picture.
        const CITile tile = in->render(e.insetBy(-1, -1).integral());
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                const double px = out.rect.x + x + 0.5, py = out.rect.y + y + 0.5;
                const double w = back[6] * px + back[7] * py + back[8];
                float* o = out.at(x, y);
                if (w <= 0) {
                    std::fill(o, o + 4, 0.f);
                    continue;
                }
                const double u = (back[0] * px + back[1] * py + back[2]) / w,
                             v = (back[3] * px + back[4] * py + back[5]) / w;
                tile.sampleLinear(e.x + u * e.width, e.y + v * e.height, o);
            }
    });
}

// ---- colour cube -------------------------------------------------------------------------

std::vector<double> identity_cube(int n)
{
    std::vector<double> data;
    data.reserve(std::size_t(n) * std::size_t(n) * std::size_t(n) * 4);
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r)
                data.insert(data.end(), { double(r) / (n - 1), double(g) / (n - 1), double(b) / (n - 1), 1.0 });
    return data;
}

// Each straight colour is looked up in the cube (trilinear between its points); the
// cube's alpha multiplies the pixel's. A cube whose data does not fill its dimension
// leaves the picture as it is.
CIImageRef build_colour_cube(const CIFilter& f)
{
    const CIImageRef in = f.image("inputImage");
    if (!in)
        return nullptr;
    const int n = int(f.number("inputCubeDimension"));
    const auto data = vector_value(f, "inputCubeData");
    if (n < 2 || n > 128 || data.size() != std::size_t(n) * std::size_t(n) * std::size_t(n) * 4)
        return in;
    std::vector<float> cube(data.begin(), data.end());
    return std::make_shared<CIImage>(in->extent(), [in, n, cube](CITile& out) {
        out = in->render(out.rect);
        const auto at = [&](int r, int g, int b) { return &cube[((std::size_t(b) * n + std::size_t(g)) * n + std::size_t(r)) * 4]; };
        for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
            float* p = &out.rgba[i];
            const float a = p[3];
            if (a <= 0.f)
                continue;
            float pos[3], w[3];
            int lo[3];
            for (int c = 0; c < 3; ++c) {
                pos[c] = std::clamp(p[c] / a, 0.f, 1.f) * float(n - 1);
                lo[c] = std::min(int(pos[c]), n - 2);
                w[c] = pos[c] - float(lo[c]);
            }
            float result[4] = {};
            for (int corner = 0; corner < 8; ++corner) {
                const int dr = corner & 1, dg = (corner >> 1) & 1, db = (corner >> 2) & 1;
                const float weight = (dr ? w[0] : 1 - w[0]) * (dg ? w[1] : 1 - w[1]) * (db ? w[2] : 1 - w[2]);
                const float* q = at(lo[0] + dr, lo[1] + dg, lo[2] + db);
                for (int c = 0; c < 4; ++c)
                    result[c] += weight * q[c];
            }
            const float alpha = a * std::clamp(result[3], 0.f, 1.f);
            for (int c = 0; c < 3; ++c)
                p[c] = result[c] * alpha;
            p[3] = alpha;
        }
    });
}

}
