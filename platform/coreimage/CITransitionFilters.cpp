// The transitions: at "inputTime" 0 each shows "inputImage" exactly and at 1
// "inputTargetImage" exactly; in between, each its own way from one to the other.
#include "platform/coreimage/CIFilterBuilders_p.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lv::ci {

namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<double> vector_value(const CIFilter& f, const std::string& key)
{
    const CIValue v = f.valueForKey(key);
    return std::holds_alternative<std::vector<double>>(v) ? std::get<std::vector<double>>(v) : std::vector<double> {};
}

std::array<double, 2> point_of(const CIFilter& f, const std::string& key)
{
    const auto v = vector_value(f, key);
    return v.size() >= 2 ? std::array<double, 2> { v[0], v[1] } : std::array<double, 2> { 0, 0 };
}

CIRect rect_of(const CIFilter& f, const std::string& key)
{
    const auto v = vector_value(f, key);
    return v.size() >= 4 ? CIRect { v[0], v[1], v[2], v[3] } : CIRect {};
}

CIColor colour_value(const CIFilter& f, const std::string& key)
{
    const CIValue v = f.valueForKey(key);
    return std::holds_alternative<CIColor>(v) ? std::get<CIColor>(v) : CIColor {};
}

double time_of(const CIFilter& f) { return std::clamp(f.number("inputTime"), 0.0, 1.0); }

// a to b by k; a or b themselves, to the bit, at k 0 and 1.
void mix(const float* a, const float* b, float k, float* out)
{
    if (k <= 0)
        std::copy(a, a + 4, out);
    else if (k >= 1)
        std::copy(b, b + 4, out);
    else
        for (int c = 0; c < 4; ++c)
            out[c] = a[c] + (b[c] - a[c]) * k;
}

// Both images over the region, and for each pixel centre (px, py) `pixel(px, py, from, to,
// out)`. Null when either image is missing.
template <typename Pixel> CIImageRef per_pixel(const CIFilter& f, Pixel pixel)
{
    const CIImageRef from = f.image("inputImage"), to = f.image("inputTargetImage");
    if (!from || !to)
        return nullptr;
    return std::make_shared<CIImage>(from->extent().unionWith(to->extent()), [from, to, pixel](CITile& out) {
        const CITile a = from->render(out.rect), b = to->render(out.rect);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                pixel(out.rect.x + x + 0.5, out.rect.y + y + 0.5, a.at(x, y), b.at(x, y), out.at(x, y));
    });
}

// Where a pixel lies across the extent in the direction of `angle`: 0 at the extent's
// first corner that way, 1 at the last.
struct Across {
    double cx, cy, dx, dy, start, span;
    Across(const CIRect& extent, double angle)
        : cx(extent.x + extent.width / 2)
        , cy(extent.y + extent.height / 2)
        , dx(std::cos(angle))
        , dy(std::sin(angle))
    {
        const double half = (std::fabs(dx) * extent.width + std::fabs(dy) * extent.height) / 2;
        start = -half;
        span = std::max(2 * half, 1e-9);
    }
    double operator()(double px, double py) const { return ((px - cx) * dx + (py - cy) * dy - start) / span; }
};

} // namespace

CIImageRef build_dissolve(const CIFilter& f)
{
    const float t = float(time_of(f));
    return per_pixel(f, [t](double, double, const float* a, const float* b, float* out) { mix(a, b, t, out); });
}

// An edge `inputWidth` wide crosses the extent in the direction of `inputAngle`: behind it
// the target, in it a blend, ahead of it the image; the edge is tinted by the colour at
// `inputOpacity`.
CIImageRef build_swipe(const CIFilter& f)
{
    const double t = time_of(f);
    const CIRect extent = rect_of(f, "inputExtent");
    const Across across(extent, f.number("inputAngle"));
    const double width = std::max(f.number("inputWidth"), 1.0) / across.span;
    const CIColor colour = colour_value(f, "inputColor");
    const float opacity = float(std::clamp(f.number("inputOpacity"), 0.0, 1.0));
    const float tint[4] = { colour.red * colour.alpha, colour.green * colour.alpha, colour.blue * colour.alpha,
        colour.alpha };
    return per_pixel(f, [=](double px, double py, const float* a, const float* b, float* out) {
        // The edge's leading side runs from 0 to 1 + width, so that both ends are clear.
        const double k = std::clamp((t * (1 + width) - across(px, py)) / width, 0.0, 1.0);
        mix(a, b, float(k), out);
        if (k > 0 && k < 1 && opacity > 0)
            mix(out, tint, opacity * float(1 - std::fabs(2 * k - 1)), out);
    });
}

// A bar of light `inputWidth` wide sweeps across as under a copier's lid: behind it the
// target, ahead of it the image, the bar itself the colour at `inputOpacity` over both.
CIImageRef build_copy_machine(const CIFilter& f)
{
    const double t = time_of(f);
    const CIRect extent = rect_of(f, "inputExtent");
    const Across across(extent, f.number("inputAngle"));
    const double width = std::max(f.number("inputWidth"), 1.0) / across.span;
    const CIColor colour = colour_value(f, "inputColor");
    const float opacity = float(std::clamp(f.number("inputOpacity"), 0.0, 1.0));
    const float light[4] = { colour.red, colour.green, colour.blue, 1 };
    return per_pixel(f, [=](double px, double py, const float* a, const float* b, float* out) {
        // The bar's middle runs from a width before the extent to a width past it.
        const double middle = -width + t * (1 + 2 * width), u = across(px, py);
        std::copy(u < middle ? b : a, (u < middle ? b : a) + 4, out);
        const double inBar = 1 - std::fabs(u - middle) / (width / 2);
        if (inBar > 0 && opacity > 0)
            mix(out, light, opacity * float(inBar), out);
    });
}

// A flash of the colour from the centre: it swells while the image fades into the target
// and is gone at both ends (4t(1 − t)), strongest at the centre and nothing at the
// extent's corners.
CIImageRef build_flash(const CIFilter& f)
{
    const double t = time_of(f);
    const auto centre = point_of(f, "inputCenter");
    const CIRect extent = rect_of(f, "inputExtent");
    const double reach = std::max(std::hypot(extent.width, extent.height) / 2, 1.0);
    const CIColor colour = colour_value(f, "inputColor");
    const float flash[4] = { colour.red, colour.green, colour.blue, 1 };
    const double strength = 4 * t * (1 - t);
    // The fade itself eases in and out.
    const float fade = float(t * t * (3 - 2 * t));
    return per_pixel(f, [=](double px, double py, const float* a, const float* b, float* out) {
        mix(a, b, fade, out);
        const double k = strength * std::max(0.0, 1 - std::hypot(px - centre[0], py - centre[1]) / reach);
        if (k > 0)
            mix(out, flash, float(k), out);
    });
}

// Bands: the target shows through stripes at `inputAngle`, `inputRadius` apart and bent
// by `inputCompression`, each stripe widening from nothing at time 0 to its whole band at 1.
CIImageRef build_mod(const CIFilter& f)
{
    const double t = time_of(f);
    const auto centre = point_of(f, "inputCenter");
    const double angle = f.number("inputAngle"), radius = std::max(f.number("inputRadius"), 1.0);
    const double compression = std::max(f.number("inputCompression"), 1.0);
    const double c = std::cos(angle), s = std::sin(angle);
    return per_pixel(f, [=](double px, double py, const float* a, const float* b, float* out) {
        const double x = px - centre[0], y = py - centre[1];
        const double u = (x * c + y * s) / radius, v = (-x * s + y * c) / compression;
        const double w = u + v * v;
        const double phase = w - std::floor(w);
        const float* from = phase < t ? b : a;
        std::copy(from, from + 4, out);
    });
}

// The page is turned over from the side `inputAngle` faces: past the fold the target, a
// curl `inputRadius` wide beyond the fold showing the back of the page (the backside image
// seen in a mirror, darkened by the shading picture's middle row), then the image.
CIImageRef build_page_curl(const CIFilter& f)
{
    const CIImageRef from = f.image("inputImage"), to = f.image("inputTargetImage");
    if (!from || !to)
        return nullptr;
    const CIImageRef back = f.image("inputBacksideImage") ? f.image("inputBacksideImage") : from;
    const CIImageRef shading = f.image("inputShadingImage");
    const double t = time_of(f);
    const CIRect extent = rect_of(f, "inputExtent");
    const Across across(extent, f.number("inputAngle"));
    const double radius = std::max(f.number("inputRadius"), 1.0);
    // In pixels along the direction: the fold runs from a curl before the extent to its end.
    const double fold = -radius + t * (across.span + radius);
    std::vector<float> shade;
    if (shading && !shading->extent().isEmpty() && !shading->extent().isInfinite()) {
        const CIRect se = shading->extent().integral();
        const CITile row = shading->render({ se.x, se.y + std::floor(se.height / 2), se.width, 1 });
        for (int x = 0; x < row.width; ++x) {
            const float* p = row.at(x, 0);
            shade.push_back(p[3] > 0 ? std::clamp((p[0] + p[1] + p[2]) / (3 * p[3]), 0.f, 1.f) : 1.f);
        }
    }
    return std::make_shared<CIImage>(from->extent().unionWith(to->extent()), [=](CITile& out) {
        const CITile a = from->render(out.rect), b = to->render(out.rect);
        // The mirror reaches back over the curl's width.
        const CITile backside = back->render(out.rect.insetBy(-2 * radius - 2, -2 * radius - 2));
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                const double px = out.rect.x + x + 0.5, py = out.rect.y + y + 0.5;
                const double s = across(px, py) * across.span; // pixels from the extent's start
                float* o = out.at(x, y);
                if (s < fold) {
                    std::copy(b.at(x, y), b.at(x, y) + 4, o);
                } else if (s < fold + radius) {
                    // Mirrored about the fold, past the curl's edge.
                    const double back2 = 2 * (s - fold);
                    backside.sampleLinear(px - across.dx * back2, py - across.dy * back2, o);
                    const double k = (s - fold) / radius;
                    const float light = shade.empty() ? float(0.6 + 0.4 * k)
                                                      : shade[std::min(shade.size() - 1, std::size_t(k * double(shade.size())))];
                    for (int c = 0; c < 3; ++c)
                        o[c] *= light;
                } else {
                    std::copy(a.at(x, y), a.at(x, y) + 4, o);
                }
            }
    });
}

// A ring `inputWidth` wide spreads from the centre: inside it the target, outside the
// image, the ring a blend of both seen through a wave that moves pixels along the radius
// by up to `inputScale`. At time 1 the ring has passed the extent's farthest corner.
CIImageRef build_ripple(const CIFilter& f)
{
    const CIImageRef from = f.image("inputImage"), to = f.image("inputTargetImage");
    if (!from || !to)
        return nullptr;
    const double t = time_of(f);
    const auto centre = point_of(f, "inputCenter");
    const CIRect extent = rect_of(f, "inputExtent");
    const double width = std::max(f.number("inputWidth"), 1.0), scale = f.number("inputScale");
    double farthest = 0;
    for (double x : { extent.x, extent.maxX() })
        for (double y : { extent.y, extent.maxY() })
            farthest = std::max(farthest, std::hypot(x - centre[0], y - centre[1]));
    // The ring's outer edge: from the centre to a ring's width past the farthest corner.
    const double outer = t * (farthest + width + 1);
    const double reach = std::fabs(scale) + 2;
    return std::make_shared<CIImage>(from->extent().unionWith(to->extent()), [=](CITile& out) {
        const CITile a = from->render(out.rect.insetBy(-reach, -reach)), b = to->render(out.rect.insetBy(-reach, -reach));
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                const double px = out.rect.x + x + 0.5, py = out.rect.y + y + 0.5;
                const double dx = px - centre[0], dy = py - centre[1], d = std::hypot(dx, dy);
                float* o = out.at(x, y);
                if (d >= outer) {
                    a.sample(int(std::floor(px)), int(std::floor(py)), o);
                } else if (d < outer - width) {
                    b.sample(int(std::floor(px)), int(std::floor(py)), o);
                } else {
                    const double k = (outer - d) / width; // 0 at the ring's outside, 1 inside
                    const double shift = scale * std::sin(kPi * k) / std::max(d, 1e-9);
                    float pa[4], pb[4];
                    a.sampleLinear(px + dx * shift, py + dy * shift, pa);
                    b.sampleLinear(px + dx * shift, py + dy * shift, pb);
                    mix(pa, pb, float(k), o);
                }
            }
    });
}

}
