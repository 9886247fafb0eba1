#include "platform/coreimage/CoreImage.h"
#include "platform/coreimage/CIFilterBuilders_p.h"

#include <algorithm>
#include <array>
#include <limits>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr double kPi = 3.14159265358979323846;

// ---- helpers for building outputs --------------------------------------------------------

// A filter that changes each pixel on its own: `fn` gets straight colour (0…1, may stray
// outside) and alpha, and returns straight colour.
template <typename Fn> CIImageRef pointwise(const CIImageRef& in, Fn fn)
{
    return std::make_shared<CIImage>(in->extent(), [in, fn](CITile& out) {
        out = in->render(out.rect);
        for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
            float* p = &out.rgba[i];
            const float a = p[3];
            if (a <= 0.f)
                continue;
            float rgb[3] = { p[0] / a, p[1] / a, p[2] / a };
            fn(rgb);
            for (int c = 0; c < 3; ++c)
                p[c] = rgb[c] * a;
        }
    });
}

// A 3×3 colour matrix applied to premultiplied values directly (a linear map commutes
// with the alpha scaling).
CIImageRef colour_matrix(const CIImageRef& in, const std::array<float, 9>& m)
{
    return std::make_shared<CIImage>(in->extent(), [in, m](CITile& out) {
        out = in->render(out.rect);
        for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
            float* p = &out.rgba[i];
            const float r = p[0], g = p[1], b = p[2];
            p[0] = m[0] * r + m[1] * g + m[2] * b;
            p[1] = m[3] * r + m[4] * g + m[5] * b;
            p[2] = m[6] * r + m[7] * g + m[8] * b;
        }
    });
}

float luma(const float* rgb) { return 0.2125f * rgb[0] + 0.7154f * rgb[1] + 0.0721f * rgb[2]; }

CIColor colour_of(const CIFilter& f, const std::string& key)
{
    const CIValue v = f.valueForKey(key);
    return std::holds_alternative<CIColor>(v) ? std::get<CIColor>(v) : CIColor {};
}

std::vector<double> vector_of(const CIFilter& f, const std::string& key)
{
    const CIValue v = f.valueForKey(key);
    return std::holds_alternative<std::vector<double>>(v) ? std::get<std::vector<double>>(v) : std::vector<double> {};
}

// One-dimensional Gaussian weights of standard deviation sigma, out to 3σ.
std::vector<float> gaussian_kernel(double sigma)
{
    const int r = std::max(1, int(std::ceil(sigma * 3)));
    std::vector<float> k(std::size_t(2 * r + 1));
    double sum = 0;
    for (int i = -r; i <= r; ++i)
        sum += k[std::size_t(i + r)] = float(std::exp(-0.5 * i * i / (sigma * sigma)));
    for (float& w : k)
        w = float(w / sum);
    return k;
}

// The blur is separable: rows first, then columns, each with the kernel folded about its
// centre (the weights are symmetric, so each pair of pixels at the same distance shares a
// multiplication). `wide` holds the output's region with the kernel's reach on every side;
// pixels beyond it count as transparent.

// Rows: each row of `wide` takes its horizontal sums over the output's columns, in place
// (the row's other pixels are no longer needed once its sums are made).
void blur_rows(CITile& wide, const std::vector<float>& k, int width)
{
    const int r = int(k.size() / 2);
    const float* w = k.data() + r; // w[-r … r]
    lv::ci::parallel_runs(wide.height, 32, [&](int first, int end) {
        std::vector<float> sums(std::size_t(width) * 4);
        for (int y = first; y < end; ++y) {
            const float* centre = wide.at(r, y); // the first output column's pixel
            // Four pixels at a time: their sums are independent, so the processor need not
            // wait on each addition before the next.
            constexpr int kRun = 4;
            int x = 0;
#if defined(__SSE2__)
            // The same sums with each pixel's four channels in one register.
            for (; x + kRun <= width; x += kRun) {
                const float* p = centre + std::size_t(x) * 4;
                __m128 acc[kRun];
                for (int i = 0; i < kRun; ++i)
                    acc[i] = _mm_mul_ps(_mm_set1_ps(w[0]), _mm_loadu_ps(p + i * 4));
                for (int j = 1; j <= r; ++j) {
                    const float* a = p + std::ptrdiff_t(j) * 4;
                    const float* b = p - std::ptrdiff_t(j) * 4;
                    const __m128 wj = _mm_set1_ps(w[j]);
                    for (int i = 0; i < kRun; ++i)
                        acc[i] = _mm_add_ps(acc[i], _mm_mul_ps(wj, _mm_add_ps(_mm_loadu_ps(a + i * 4), _mm_loadu_ps(b + i * 4))));
                }
                for (int i = 0; i < kRun; ++i)
                    _mm_storeu_ps(&sums[std::size_t(x + i) * 4], acc[i]);
            }
#endif
            for (; x + kRun <= width; x += kRun) {
                const float* p = centre + std::size_t(x) * 4;
                float acc[kRun * 4];
                for (int c = 0; c < kRun * 4; ++c)
                    acc[c] = w[0] * p[c];
                for (int j = 1; j <= r; ++j) {
                    const float* a = p + std::ptrdiff_t(j) * 4;
                    const float* b = p - std::ptrdiff_t(j) * 4;
                    const float wj = w[j];
                    for (int c = 0; c < kRun * 4; ++c)
                        acc[c] += wj * (a[c] + b[c]);
                }
                std::copy(acc, acc + kRun * 4, &sums[std::size_t(x) * 4]);
            }
            for (; x < width; ++x) {
                const float* p = centre + std::size_t(x) * 4;
                float acc[4] = { w[0] * p[0], w[0] * p[1], w[0] * p[2], w[0] * p[3] };
                for (int j = 1; j <= r; ++j) {
                    const float* a = p + std::ptrdiff_t(j) * 4;
                    const float* b = p - std::ptrdiff_t(j) * 4;
                    for (int c = 0; c < 4; ++c)
                        acc[c] += w[j] * (a[c] + b[c]);
                }
                std::copy(acc, acc + 4, &sums[std::size_t(x) * 4]);
            }
            std::copy(sums.begin(), sums.end(), wide.at(r, y));
        }
    });
}

// Columns: each output row is a weighted sum of whole rows of `wide`, taken in strips a
// few cache lines wide so that the rows a strip needs stay in the cache from one output
// row to the next.
void blur_columns(const CITile& wide, const std::vector<float>& k, CITile& out)
{
    const int r = int(k.size() / 2);
    const float* w = k.data() + r;
    constexpr std::size_t kStrip = 512; // floats: 128 pixels
    const std::size_t rowFloats = std::size_t(out.width) * 4;
    const int strips = int((rowFloats + kStrip - 1) / kStrip);
    lv::ci::parallel_runs(strips * out.height, 64, [&](int first, int end) {
        for (int job = first; job < end; ++job) {
            // Strip by strip, each down all of its rows.
            const int strip = job / out.height, y = job % out.height;
            const std::size_t x0 = std::size_t(strip) * kStrip, x1 = std::min(rowFloats, x0 + kStrip);
            float* o = out.at(0, y);
            const float* centre = wide.at(r, y + r);
            std::size_t start = x0;
#if defined(__SSE2__)
            // Four values at a time (a row holds whole pixels, four floats each), with the
            // arithmetic of the plain loops below.
            for (std::size_t i = x0; i < x1; i += 4)
                _mm_storeu_ps(o + i, _mm_mul_ps(_mm_set1_ps(w[0]), _mm_loadu_ps(centre + i)));
            for (int j = 1; j <= r; ++j) {
                const float* a = wide.at(r, y + r + j);
                const float* b = wide.at(r, y + r - j);
                const __m128 wj = _mm_set1_ps(w[j]);
                for (std::size_t i = x0; i < x1; i += 4)
                    _mm_storeu_ps(o + i, _mm_add_ps(_mm_loadu_ps(o + i),
                        _mm_mul_ps(wj, _mm_add_ps(_mm_loadu_ps(a + i), _mm_loadu_ps(b + i)))));
            }
            start = x1;
#endif
            for (std::size_t i = start; i < x1; ++i)
                o[i] = w[0] * centre[i];
            for (int j = 1; j <= r; ++j) {
                const float* a = wide.at(r, y + r + j);
                const float* b = wide.at(r, y + r - j);
                const float wj = w[j];
                for (std::size_t i = start; i < x1; ++i)
                    o[i] += wj * (a[i] + b[i]);
            }
        }
    });
}

CIImageRef blurred(const CIImageRef& in, double sigma)
{
    if (sigma <= 0)
        return in;
    const auto kernel = gaussian_kernel(sigma);
    const double margin = double(kernel.size() / 2);
    return std::make_shared<CIImage>(in->extent().insetBy(-margin, -margin), [in, kernel, margin](CITile& out) {
        CITile wide;
        wide.rgba = lv::ci::take_scratch(std::size_t(out.width + 2 * int(margin)) * std::size_t(out.height + 2 * int(margin)) * 4);
        in->renderInto(out.rect.insetBy(-margin, -margin), wide);
        blur_rows(wide, kernel, out.width);
        blur_columns(wide, kernel, out);
        lv::ci::give_scratch(std::move(wide.rgba));
    },
        nullptr, true); // every pixel of the region is written
}

// ---- the filters -------------------------------------------------------------------------

CIImageRef build_hue(const CIFilter& f)
{
    const CIImageRef in = f.image("inputImage");
    if (!in)
        return nullptr;
    // A rotation of colour about the grey axis.
    const double t = f.number("inputAngle"), c = std::cos(t), s = std::sin(t), k = 1.0 / 3, q = std::sqrt(k);
    const float a = float(c + (1 - c) * k), b = float(k * (1 - c) - q * s), d = float(k * (1 - c) + q * s);
    return colour_matrix(in, { a, b, d, d, a, b, b, d, a });
}

CIImageRef build_affine(const CIFilter& f)
{
    const CIImageRef in = f.image("inputImage");
    if (!in)
        return nullptr;
    const CIValue v = f.valueForKey("inputTransform");
    const CIAffine t = std::holds_alternative<CIAffine>(v) ? std::get<CIAffine>(v) : CIAffine {};
    const CIAffine inverse = t.inverted();
    return std::make_shared<CIImage>(t.applyToRect(in->extent()), [in, t, inverse](CITile& out) {
        // The source pixels this region maps from, with a pixel of margin for the filtering.
        const CIRect src = inverse.applyToRect(out.rect).insetBy(-2, -2).intersection(in->extent().insetBy(-1, -1));
        if (src.isEmpty())
            return;
        const CITile source = in->render(src);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                double sx, sy;
                inverse.apply(out.rect.x + x + 0.5, out.rect.y + y + 0.5, sx, sy);
                source.sampleLinear(sx, sy, out.at(x, y));
            }
    });
}

CIImageRef build_crop(const CIFilter& f)
{
    const CIImageRef in = f.image("inputImage");
    const auto v = vector_of(f, "inputRectangle");
    if (!in || v.size() < 4)
        return in;
    const CIRect crop = CIRect { v[0], v[1], v[2], v[3] }.intersection(in->extent());
    return std::make_shared<CIImage>(crop, [in, crop](CITile& out) {
        const CIRect r = out.rect.intersection(crop).integral();
        if (r.isEmpty())
            return;
        const CITile part = in->render(r);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                const double px = out.rect.x + x + 0.5, py = out.rect.y + y + 0.5;
                if (px >= crop.x && px < crop.maxX() && py >= crop.y && py < crop.maxY())
                    part.sample(int(px), int(py), out.at(x, y));
            }
    });
}

CIImageRef build_blur(const CIFilter& f)
{
    const CIImageRef in = f.image("inputImage");
    return in ? blurred(in, f.number("inputRadius")) : nullptr;
}

CIImageRef build_colour_controls(const CIFilter& f)
{
    const CIImageRef in = f.image("inputImage");
    if (!in)
        return nullptr;
    const float sat = float(f.number("inputSaturation")), bright = float(f.number("inputBrightness")),
                con = float(f.number("inputContrast"));
    return pointwise(in, [=](float* rgb) {
        const float l = luma(rgb);
        for (int c = 0; c < 3; ++c)
            rgb[c] = ((l + (rgb[c] - l) * sat + bright) - 0.5f) * con + 0.5f;
    });
}

CIImageRef build_exposure(const CIFilter& f)
{
    const CIImageRef in = f.image("inputImage");
    if (!in)
        return nullptr;
    const float k = float(std::pow(2.0, f.number("inputEV")));
    return colour_matrix(in, { k, 0, 0, 0, k, 0, 0, 0, k });
}

CIImageRef build_gamma(const CIFilter& f)
{
    const CIImageRef in = f.image("inputImage");
    if (!in)
        return nullptr;
    const float power = float(f.number("inputPower"));
    return pointwise(in, [=](float* rgb) {
        for (int c = 0; c < 3; ++c)
            rgb[c] = std::pow(std::max(rgb[c], 0.f), power);
    });
}

CIImageRef build_sepia(const CIFilter& f)
{
    const CIImageRef in = f.image("inputImage");
    if (!in)
        return nullptr;
    const float k = float(std::clamp(f.number("inputIntensity"), 0.0, 1.0));
    const std::array<float, 9> sepia = { 0.393f, 0.769f, 0.189f, 0.349f, 0.686f, 0.168f, 0.272f, 0.534f, 0.131f };
    std::array<float, 9> m {};
    for (int i = 0; i < 9; ++i)
        m[std::size_t(i)] = (i % 4 == 0 ? 1 - k : 0) + k * sepia[std::size_t(i)];
    return colour_matrix(in, m);
}

CIImageRef build_monochrome(const CIFilter& f)
{
    const CIImageRef in = f.image("inputImage");
    if (!in)
        return nullptr;
    const CIColor tint = colour_of(f, "inputColor");
    const float k = float(std::clamp(f.number("inputIntensity"), 0.0, 1.0));
    return pointwise(in, [=](float* rgb) {
        const float l = luma(rgb), t[3] = { tint.red, tint.green, tint.blue };
        for (int c = 0; c < 3; ++c)
            rgb[c] = rgb[c] * (1 - k) + l * t[c] * k;
    });
}

CIImageRef build_source_over(const CIFilter& f)
{
    const CIImageRef top = f.image("inputImage"), bottom = f.image("inputBackgroundImage");
    if (!top || !bottom)
        return top ? top : bottom;
    return std::make_shared<CIImage>(top->extent().unionWith(bottom->extent()), [top, bottom](CITile& out) {
        const CITile a = top->render(out.rect);
        out = bottom->render(out.rect);
        for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
            const float keep = 1.f - a.rgba[i + 3];
            for (std::size_t c = 0; c < 4; ++c)
                out.rgba[i + c] = a.rgba[i + c] + out.rgba[i + c] * keep;
        }
    });
}

CIImageRef build_constant(const CIFilter& f) { return CIImage::imageWithColor(colour_of(f, "inputColor")); }

CIImageRef build_checkerboard(const CIFilter& f)
{
    const CIColor c0 = colour_of(f, "inputColor0"), c1 = colour_of(f, "inputColor1");
    const double size = std::max(1.0, f.number("inputWidth"));
    const auto centre = vector_of(f, "inputCenter");
    const double cx = centre.size() > 1 ? centre[0] : 0, cy = centre.size() > 1 ? centre[1] : 0;
    return std::make_shared<CIImage>(CIRect::infinite(), [=](CITile& out) {
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                const long i = long(std::floor((out.rect.x + x + 0.5 - cx) / size))
                    + long(std::floor((out.rect.y + y + 0.5 - cy) / size));
                const CIColor& c = (i & 1) ? c1 : c0;
                float* p = out.at(x, y);
                p[0] = c.red * c.alpha;
                p[1] = c.green * c.alpha;
                p[2] = c.blue * c.alpha;
                p[3] = c.alpha;
            }
    });
}

// A hash of the pixel's position and the seed: the same noise wherever it is rendered from.
float noise(long x, long y, std::uint32_t seed, int channel)
{
    std::uint64_t h = std::uint64_t(x) * 0x9E3779B97F4A7C15ull ^ std::uint64_t(y) * 0xC2B2AE3D27D4EB4Full
        ^ (std::uint64_t(seed) << 8 | std::uint64_t(channel)) * 0x165667B19E3779F9ull;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return float(h >> 40) / float(1 << 24);
}

CIImageRef build_random(const CIFilter& f)
{
    const auto seed = std::uint32_t(std::max(0.0, f.number("inputSeed")));
    return std::make_shared<CIImage>(CIRect::infinite(), [seed](CITile& out) {
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                for (int c = 0; c < 4; ++c)
                    out.at(x, y)[c] = noise(long(out.rect.x) + x, long(out.rect.y) + y, seed, c);
        // Colour within alpha, as premultiplied pixels must be.
        for (std::size_t i = 0; i < out.rgba.size(); i += 4)
            for (std::size_t c = 0; c < 3; ++c)
                out.rgba[i + c] *= out.rgba[i + 3];
    });
}

// One running box along `n` positions of `Lanes` interleaved lines: `to` position i takes
// the mean of `from` positions i - radius … i + radius. Both buffers hold the lines with
// `radius` zeros before and `radius + 1` after, so no sum asks where a line ends; `to`'s
// padding is left as it is. The lanes' sums are independent, so they run side by side in
// vector registers.
template <int Lanes> void running_box(const float* from, float* to, int n, int radius, float inv)
{
#if defined(__SSE2__)
    static_assert(Lanes % 4 == 0);
    constexpr int kVectors = Lanes / 4;
    __m128 sum[kVectors];
    for (int k = 0; k < kVectors; ++k)
        sum[k] = _mm_setzero_ps();
    for (int i = 0; i < 2 * radius + 1; ++i)
        for (int k = 0; k < kVectors; ++k)
            sum[k] = _mm_add_ps(sum[k], _mm_loadu_ps(from + std::size_t(i) * Lanes + std::size_t(k) * 4));
    const std::size_t reach = std::size_t(2 * radius + 1) * Lanes;
    const __m128 scale = _mm_set1_ps(inv);
    float* out = to + std::size_t(radius) * Lanes;
    for (int i = 0; i < n; ++i, from += Lanes, out += Lanes)
        for (int k = 0; k < kVectors; ++k) {
            _mm_storeu_ps(out + k * 4, _mm_mul_ps(sum[k], scale));
            const __m128 entering = _mm_loadu_ps(from + reach + std::size_t(k) * 4), leaving = _mm_loadu_ps(from + k * 4);
            sum[k] = _mm_add_ps(sum[k], _mm_sub_ps(entering, leaving));
        }
#else
    float sum[Lanes] = {};
    for (int i = 0; i < 2 * radius + 1; ++i)
        for (int k = 0; k < Lanes; ++k)
            sum[k] += from[std::size_t(i) * Lanes + std::size_t(k)];
    const std::size_t reach = std::size_t(2 * radius + 1) * Lanes;
    float* out = to + std::size_t(radius) * Lanes;
    for (int i = 0; i < n; ++i, from += Lanes, out += Lanes)
        for (int k = 0; k < Lanes; ++k) {
            out[k] = sum[k] * inv;
            sum[k] += from[reach + std::size_t(k)] - from[k];
        }
#endif
}

// Three running boxes in turn over lines gathered into `a` (with `running_box`'s padding,
// zero); the result ends in `b`, whose padding must be zero too.
template <int Lanes> void three_boxes(float* a, float* b, int n, int radius, float inv)
{
    running_box<Lanes>(a, b, n, radius, inv);
    running_box<Lanes>(b, a, n, radius, inv);
    running_box<Lanes>(a, b, n, radius, inv);
}

// Where a blurred plane's values go: its columns [x, x + width) and rows [y, y + height),
// each clamped to 0…1, into `values`, row after row `stride` apart.
struct PlaneWindow {
    float* values = nullptr;
    std::size_t stride = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

#if defined(__SSE2__)
// std::clamp(v, 0, 1) four at a time, NaN kept as it is.
inline __m128 clamp_unit(__m128 v) { return _mm_min_ps(_mm_set1_ps(1.f), _mm_max_ps(_mm_setzero_ps(), v)); }
#endif

// Rows y0 … y0 + 7 of a plane `w` wide, clamped to 0…1, laid side by side into `lanes`:
// value x of row y0 + k goes to lanes[x * 8 + k]. Rows from `count` on are zeros.
void gather_rows(const float* plane, std::size_t w, int y0, int count, float* lanes)
{
    std::size_t x = 0;
#if defined(__SSE2__)
    if (count == 8)
        for (; x + 4 <= w; x += 4)
            for (int half = 0; half < 2; ++half) {
                const float* row = plane + std::size_t(y0 + half * 4) * w + x;
                __m128 r0 = clamp_unit(_mm_loadu_ps(row)), r1 = clamp_unit(_mm_loadu_ps(row + w)),
                       r2 = clamp_unit(_mm_loadu_ps(row + 2 * w)), r3 = clamp_unit(_mm_loadu_ps(row + 3 * w));
                _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
                float* to = lanes + x * 8 + std::size_t(half) * 4;
                _mm_storeu_ps(to, r0);
                _mm_storeu_ps(to + 8, r1);
                _mm_storeu_ps(to + 16, r2);
                _mm_storeu_ps(to + 24, r3);
            }
#endif
    for (int k = 0; k < 8; ++k)
        for (std::size_t i = x; i < w; ++i)
            lanes[i * 8 + std::size_t(k)] = k < count ? std::clamp(plane[std::size_t(y0 + k) * w + i], 0.f, 1.f) : 0.f;
}

// The inverse for columns [x0, x1) of the first `count` rows.
void scatter_rows(const float* lanes, float* plane, std::size_t w, int y0, int count, std::size_t x0, std::size_t x1)
{
    std::size_t x = x0;
#if defined(__SSE2__)
    if (count == 8)
        for (; x + 4 <= x1; x += 4)
            for (int half = 0; half < 2; ++half) {
                const float* from = lanes + x * 8 + std::size_t(half) * 4;
                __m128 r0 = _mm_loadu_ps(from), r1 = _mm_loadu_ps(from + 8), r2 = _mm_loadu_ps(from + 16),
                       r3 = _mm_loadu_ps(from + 24);
                _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
                float* row = plane + std::size_t(y0 + half * 4) * w + x;
                _mm_storeu_ps(row, r0);
                _mm_storeu_ps(row + w, r1);
                _mm_storeu_ps(row + 2 * w, r2);
                _mm_storeu_ps(row + 3 * w, r3);
            }
#endif
    for (int k = 0; k < count; ++k) {
        float* row = plane + std::size_t(y0 + k) * w;
        for (std::size_t i = x; i < x1; ++i)
            row[i] = lanes[i * 8 + std::size_t(k)];
    }
}

// `count` values (at most 16) from `from` to `to`, clamped to 0…1 when `clamp`; the rest of
// the 16 zeros when `fill`.
void copy_strip(const float* from, float* to, std::size_t count, bool clamp, bool fill)
{
#if defined(__SSE2__)
    if (count == 16) {
        for (std::size_t i = 0; i < 16; i += 4) {
            const __m128 v = _mm_loadu_ps(from + i);
            _mm_storeu_ps(to + i, clamp ? clamp_unit(v) : v);
        }
        return;
    }
#endif
    for (std::size_t i = 0; i < count; ++i)
        to[i] = clamp ? std::clamp(from[i], 0.f, 1.f) : from[i];
    if (fill)
        std::fill(to + count, to + 16, 0.f);
}

// Three running-box passes along rows, then three along columns: a Gaussian of about
// `sigma` at a cost that does not grow with the radius. Pixels beyond the plane count as 0;
// its values are clamped to 0…1 as they are read. (A box along rows and one along columns
// change different indices, so their order does not change the result.)
//
// Lines are gathered a few at a time into a small buffer that stays in the cache for all
// three passes, so the plane is read and written once in each direction: rows eight at a
// time, laid side by side; columns in strips sixteen values wide. The rows keep only the
// window's columns, which are all the columns ask for, and the columns go straight into
// the window.
void box_blur_plane(float* plane, int w, int h, double sigma, const PlaneWindow& out)
{
    // Box width whose three-fold repetition has the Gaussian's variance.
    const int radius = std::max(1, int(std::lround((std::sqrt(4.0 * sigma * sigma + 1) - 1) / 2)));
    const float inv = 1.f / float(2 * radius + 1);
    const std::size_t W = std::size_t(w), pad = std::size_t(2 * radius + 1);
    const std::size_t wx0 = std::size_t(out.x), wx1 = wx0 + std::size_t(out.width);
    constexpr int kRows = 8, kColumns = 16;
    const int groups = (h + kRows - 1) / kRows;
    lv::ci::parallel_runs(groups, 8, [&](int first, int end) {
        const std::size_t length = (W + pad) * kRows;
        std::vector<float> a(length, 0.f), b(length, 0.f);
        for (int g = first; g < end; ++g) {
            const int y0 = g * kRows, count = std::min(kRows, h - y0);
            gather_rows(plane, W, y0, count, a.data() + std::size_t(radius) * kRows);
            three_boxes<kRows>(a.data(), b.data(), w, radius, inv);
            scatter_rows(b.data() + std::size_t(radius) * kRows, plane, W, y0, count, wx0, wx1);
        }
    });
    const int strips = (out.width + kColumns - 1) / kColumns;
    lv::ci::parallel_runs(strips, 8, [&](int first, int end) {
        const std::size_t length = (std::size_t(h) + pad) * kColumns;
        std::vector<float> a(length, 0.f), b(length, 0.f);
        for (int strip = first; strip < end; ++strip) {
            const std::size_t x0 = wx0 + std::size_t(strip) * kColumns, count = std::min<std::size_t>(kColumns, wx1 - x0);
            for (int y = 0; y < h; ++y)
                copy_strip(plane + std::size_t(y) * W + x0, a.data() + (std::size_t(radius) + std::size_t(y)) * kColumns,
                    count, false, true);
            three_boxes<kColumns>(a.data(), b.data(), h, radius, inv);
            for (int y = 0; y < out.height; ++y)
                copy_strip(b.data() + (std::size_t(radius) + std::size_t(out.y + y)) * kColumns,
                    out.values + std::size_t(y) * out.stride + (x0 - wx0), count, true, false);
        }
    });
}

// The window of a plane as it stands, clamped to 0…1 (a height field of radius 0).
void copy_plane(const float* plane, int w, const PlaneWindow& out)
{
    for (int y = 0; y < out.height; ++y) {
        const float* from = plane + std::size_t(out.y + y) * std::size_t(w) + std::size_t(out.x);
        float* to = out.values + std::size_t(y) * out.stride;
        for (int x = 0; x < out.width; ++x)
            to[x] = std::clamp(from[x], 0.f, 1.f);
    }
}

// The height of a shape: its mask (red channel) softened over the radius, so that the
// height rises smoothly from 0 outside, through 1/2 at the edge, to 1 in an interior further
// than the radius from any edge. Gray and opaque over the mask's extent.
CIImageRef build_height_field(const CIFilter& f)
{
    const CIImageRef in = f.image("inputImage");
    if (!in)
        return nullptr;
    const double radius = std::max(0.0, f.number("inputRadius"));
    const CIRect extent = in->extent();
    // The heights of `out`'s region.
    auto heights = [in, radius, extent](CIPlane& out) {
        const double margin = std::ceil(radius * 1.5) + 1;
        const CIRect wanted = out.rect.insetBy(-margin, -margin).intersection(extent.insetBy(-margin, -margin)).integral();
        lv::ci::Scratch scratch(std::size_t(wanted.width) * std::size_t(wanted.height));
        CIPlane wide;
        wide.values = std::move(scratch.values);
        in->renderPlane(wanted, wide);
        // The region's columns [x0, x1) and rows [y0, y1) lie over the mask's plane, which
        // starts `shiftX` columns left and `shiftY` rows above; the rest is 0.
        const int shiftX = int(out.rect.x) - int(wide.rect.x), shiftY = int(out.rect.y) - int(wide.rect.y);
        const int x0 = std::clamp(-shiftX, 0, out.width), x1 = std::clamp(wide.width - shiftX, x0, out.width);
        const int y0 = std::clamp(-shiftY, 0, out.height), y1 = std::clamp(wide.height - shiftY, y0, out.height);
        for (int y = 0; y < out.height; ++y) {
            float* row = out.row(y);
            const bool over = y >= y0 && y < y1;
            std::fill(row, row + (over ? x0 : out.width), 0.f);
            if (over)
                std::fill(row + x1, row + out.width, 0.f);
        }
        if (x1 > x0 && y1 > y0) {
            const PlaneWindow window { out.row(y0) + x0, std::size_t(out.width), x0 + shiftX, y0 + shiftY, x1 - x0,
                y1 - y0 };
            if (radius > 0)
                box_blur_plane(wide.values.data(), wide.width, wide.height, radius / 2, window);
            else
                copy_plane(wide.values.data(), wide.width, window);
        }
        scratch.values = std::move(wide.values);
    };
    return std::make_shared<CIImage>(
        extent,
        [heights](CITile& out) {
            lv::ci::Scratch values(std::size_t(out.width) * std::size_t(out.height));
            CIPlane plane { out.rect, out.width, out.height, std::move(values.values) };
            heights(plane);
            for (std::size_t i = 0; i < plane.values.size(); ++i) {
                float* p = &out.rgba[i * 4];
                p[0] = p[1] = p[2] = plane.values[i];
                p[3] = 1;
            }
            values.values = std::move(plane.values);
        },
        heights, true); // both write every pixel of the region
}

// The shading picture of a lit material as the shading reads it: with a transparent
// border a pixel wide, so that each of the four texels of a bilinear read is taken without
// asking whether it lies outside the picture; and where the picture's centre and rim lie
// in it.
struct SphereMap {
    std::vector<float> texels; // premultiplied RGBA, `width` × `height`
    int width = 0, height = 0;
    // The point of the normal (0, 0) in texels less a half (bilinear, pixel centres at
    // .5, as CITile::sampleLinear), the picture's radii, and the largest point whose four
    // texels lie inside the border.
    float centreX = 0, centreY = 0, radiusX = 0, radiusY = 0, lastX = 0, lastY = 0;

    explicit SphereMap(const CIImage& shading)
    {
        const CIRect sx = shading.extent().integral();
        const CITile s = shading.render(sx);
        width = s.width + 2;
        height = s.height + 2;
        texels.assign(std::size_t(width) * std::size_t(height) * 4, 0.f);
        for (int y = 0; y < s.height; ++y)
            std::copy(s.at(0, y), s.at(0, y) + std::size_t(s.width) * 4,
                &texels[(std::size_t(y + 1) * std::size_t(width) + 1) * 4]);
        const double cx = sx.x + sx.width / 2, cy = sx.y + sx.height / 2;
        centreX = float(cx - 0.5 - (sx.x - 1));
        centreY = float(cy - 0.5 - (sx.y - 1));
        radiusX = float(sx.width / 2 - 0.5);
        radiusY = float(sx.height / 2 - 0.5);
        lastX = float(width - 2);
        lastY = float(height - 2);
    }
};

// The shading of one region: its heights, with a pixel of margin round it, turned row by
// row into colours from the sphere map.
class MaterialRegion {
public:
    MaterialRegion(const CIImage& heights, const SphereMap& sphere, double scale, const CIRect& region)
        : sphere_(sphere)
        , scale_(scale)
        , halfScale_(float(scale / 2))
        , width_(int(region.width))
    {
        heights_.values = lv::ci::take_scratch(std::size_t(region.width + 2) * std::size_t(region.height + 2));
        heights.renderPlane(region.insetBy(-1, -1), heights_);
    }
    ~MaterialRegion() { lv::ci::give_scratch(std::move(heights_.values)); }
    MaterialRegion(const MaterialRegion&) = delete;
    MaterialRegion& operator=(const MaterialRegion&) = delete;

    // Row `y` of the region into `out` (`width` RGBA pixels); `px` and `py` hold `width`
    // floats each, for the row's points on the sphere map.
    void shadeRow(int y, float* out, float* px, float* py) const
    {
        const float* above = heights_.row(y) + 1;
        const float* here = heights_.row(y + 1) + 1;
        const float* below = heights_.row(y + 2) + 1;
        if (!findPoints(above, here, below, px, py))
            findPointsPrecisely(above, here, below, px, py);
        const float* texels = sphere_.texels.data();
        const auto pw = std::size_t(sphere_.width);
        for (int x = 0; x < width_; ++x, out += 4) {
            const float fx = px[x], fy = py[x];
            const int x0 = int(fx), y0 = int(fy);
            const float wx = fx - float(x0), wy = fy - float(y0);
            const float* p00 = texels + (std::size_t(y0) * pw + std::size_t(x0)) * 4;
            const float* p01 = p00 + pw * 4;
#if defined(__SSE2__)
            // The four channels side by side, with the arithmetic of the plain loop below.
            const __m128 a = _mm_loadu_ps(p00), b = _mm_loadu_ps(p00 + 4), c = _mm_loadu_ps(p01),
                         d = _mm_loadu_ps(p01 + 4);
            const __m128 across = _mm_set1_ps(wx), down = _mm_set1_ps(wy);
            const __m128 top = _mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(b, a), across));
            const __m128 bottom = _mm_add_ps(c, _mm_mul_ps(_mm_sub_ps(d, c), across));
            _mm_storeu_ps(out, _mm_add_ps(top, _mm_mul_ps(_mm_sub_ps(bottom, top), down)));
#else
            for (int c = 0; c < 4; ++c) {
                const float top = p00[c] + (p00[c + 4] - p00[c]) * wx;
                const float bottom = p01[c] + (p01[c + 4] - p01[c]) * wx;
                out[c] = top + (bottom - top) * wy;
            }
#endif
        }
    }

private:
    // The sphere map's point for each pixel of a row. False when a slope is beyond single
    // precision.
    bool findPoints(const float* above, const float* here, const float* below, float* px, float* py) const
    {
        const SphereMap& s = sphere_;
        bool steep = false;
        int x = 0;
#if defined(__SSE2__)
        // Four pixels at a time, with the arithmetic of the plain loop below; min and max
        // put NaN and strays on the edge as its comparisons do.
        const __m128 half = _mm_set1_ps(halfScale_), one = _mm_set1_ps(1.f), zero = _mm_setzero_ps();
        const __m128 centreX = _mm_set1_ps(s.centreX), centreY = _mm_set1_ps(s.centreY);
        const __m128 radiusX = _mm_set1_ps(s.radiusX), radiusY = _mm_set1_ps(s.radiusY);
        const __m128 lastX = _mm_set1_ps(s.lastX), lastY = _mm_set1_ps(s.lastY);
        const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF)), bound = _mm_set1_ps(1e15f);
        __m128 fine = _mm_castsi128_ps(_mm_set1_epi32(-1));
        for (; x + 4 <= width_; x += 4) {
            const __m128 gx = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(here + x + 1), _mm_loadu_ps(here + x - 1)), half);
            const __m128 gy = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(below + x), _mm_loadu_ps(above + x)), half);
            const __m128 inv
                = _mm_div_ps(one, _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(gx, gx), _mm_mul_ps(gy, gy)), one)));
            const __m128 fx = _mm_sub_ps(centreX, _mm_mul_ps(_mm_mul_ps(gx, inv), radiusX));
            const __m128 fy = _mm_sub_ps(centreY, _mm_mul_ps(_mm_mul_ps(gy, inv), radiusY));
            _mm_storeu_ps(px + x, _mm_max_ps(_mm_min_ps(fx, lastX), zero));
            _mm_storeu_ps(py + x, _mm_max_ps(_mm_min_ps(fy, lastY), zero));
            fine = _mm_and_ps(fine,
                _mm_and_ps(_mm_cmplt_ps(_mm_and_ps(gx, magnitude), bound), _mm_cmplt_ps(_mm_and_ps(gy, magnitude), bound)));
        }
        steep = _mm_movemask_ps(fine) != 0xF;
#endif
        for (; x < width_; ++x) {
            // The normal leans against the slope: up the slope is away from the viewer. A
            // flat pixel's normal is (0, 0), the picture's centre.
            const float dx = here[x + 1] - here[x - 1], dy = below[x] - above[x];
            const float gx = dx * halfScale_, gy = dy * halfScale_;
            const float inv = 1.f / std::sqrt(gx * gx + gy * gy + 1.f);
            const float fx = s.centreX - gx * inv * s.radiusX, fy = s.centreY - gy * inv * s.radiusY;
            // NaN and strays beyond the picture land on its edge.
            px[x] = fx < s.lastX ? (fx > 0.f ? fx : 0.f) : s.lastX;
            py[x] = fy < s.lastY ? (fy > 0.f ? fy : 0.f) : s.lastY;
            steep |= !(std::fabs(gx) < 1e15f && std::fabs(gy) < 1e15f);
        }
        return !steep;
    }

    // The same in double precision, for slopes beyond single precision (a huge scale, or
    // heights that are not numbers).
    void findPointsPrecisely(const float* above, const float* here, const float* below, float* px, float* py) const
    {
        const SphereMap& s = sphere_;
        for (int x = 0; x < width_; ++x) {
            const double ex = (double(here[x + 1]) - double(here[x - 1])) * scale_,
                         ey = (double(below[x]) - double(above[x])) * scale_;
            const double len = std::hypot(ex, ey);
            // Without a direction (an endless or undefined slope) it faces the viewer.
            const double inv = len > 1e150 ? 1 / len : 1 / std::sqrt(len * len + 1);
            const bool known = std::isfinite(len);
            px[x] = std::clamp(s.centreX - (known ? float(ex * inv) : 0.f) * s.radiusX, 0.f, s.lastX);
            py[x] = std::clamp(s.centreY - (known ? float(ey * inv) : 0.f) * s.radiusY, 0.f, s.lastY);
        }
    }

    const SphereMap& sphere_;
    CIPlane heights_;
    double scale_;
    float halfScale_;
    int width_;
};

// A lit material: the height field's slopes give each pixel a surface normal, and the
// normal picks the colour from the shading picture read as a sphere map (its centre faces
// the viewer, its rim looks sideways). A flat area takes the picture's centre colour.
CIImageRef build_shaded_material(const CIFilter& f)
{
    const CIImageRef heights = f.image("inputImage"), shading = f.image("inputShadingImage");
    if (!heights || !shading || shading->extent().isEmpty() || shading->extent().isInfinite())
        return nullptr;
    const double scale = f.number("inputScale");
    auto sphere = std::make_shared<const SphereMap>(*shading);
    auto image = std::make_shared<CIImage>(heights->extent(), [heights, sphere, scale](CITile& out) {
        const MaterialRegion region(*heights, *sphere, scale, out.rect);
        lv::ci::parallel_runs(out.height, 64, [&](int first, int end) {
            std::vector<float> points(std::size_t(out.width) * 2);
            for (int y = first; y < end; ++y)
                region.shadeRow(y, out.at(0, y), points.data(), points.data() + out.width);
        });
    },
        nullptr, true); // every pixel of the region is written: flat ones take the centre colour
    // Drawn into a destination, the rows go on a few at a time from a buffer that stays in
    // the cache.
    image->setBandProducer([heights, sphere, scale](const CIRect& rect, const CIImage::BandSink& sink) {
        const MaterialRegion region(*heights, *sphere, scale, rect);
        const int width = int(rect.width), height = int(rect.height);
        constexpr std::size_t kBandFloats = std::size_t(32) << 10;
        const int rows = std::max(1, int(kBandFloats / (std::size_t(width) * 4)));
        lv::ci::parallel_runs(height, 64, [&](int first, int end) {
            std::vector<float> band(std::size_t(rows) * std::size_t(width) * 4), points(std::size_t(width) * 2);
            for (int y = first; y < end; y += rows) {
                const int n = std::min(rows, end - y);
                for (int i = 0; i < n; ++i)
                    region.shadeRow(y + i, band.data() + std::size_t(i) * std::size_t(width) * 4, points.data(),
                        points.data() + width);
                sink(CIBand { y, n, width, band.data() });
            }
        });
    });
    return image;
}

// The image's edge pixels carried out without end (with the identity transform; another
// transform is applied to the clamped image).
CIImageRef build_affine_clamp(const CIFilter& f)
{
    const CIImageRef in = f.image("inputImage");
    if (!in || in->extent().isEmpty() || in->extent().isInfinite())
        return in;
    const CIValue v = f.valueForKey("inputTransform");
    const CIAffine t = std::holds_alternative<CIAffine>(v) ? std::get<CIAffine>(v) : CIAffine {};
    const CIRect e = in->extent().integral();
    auto pixels = std::make_shared<CITile>(in->render(e));
    const CIAffine inverse = t.inverted();
    return std::make_shared<CIImage>(CIRect::infinite(), [pixels, e, inverse](CITile& out) {
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                double sx, sy;
                inverse.apply(out.rect.x + x + 0.5, out.rect.y + y + 0.5, sx, sy);
                const int px = int(std::clamp(std::floor(sx), e.x, e.maxX() - 1));
                const int py = int(std::clamp(std::floor(sy), e.y, e.maxY() - 1));
                pixels->sample(px, py, out.at(x, y));
            }
    });
}

double lanczos3(double x)
{
    x = std::fabs(x);
    if (x < 1e-9)
        return 1;
    if (x >= 3)
        return 0;
    const double px = kPi * x;
    return 3 * std::sin(px) * std::sin(px / 3) / (px * px);
}

// Resamples one direction of a tile with a Lanczos-3 kernel, widened when shrinking.
// `source` covers the output's span (in source coordinates) plus the kernel's reach.
void lanczos_pass(const CITile& source, CITile& out, double scale, bool horizontal)
{
    const double support = 3 * std::max(1.0, 1 / scale), stretch = std::max(1.0, 1 / scale);
    const int lines = horizontal ? out.height : out.width, count = horizontal ? out.width : out.height;
    for (int i = 0; i < count; ++i) {
        const double centre = ((horizontal ? out.rect.x : out.rect.y) + i + 0.5) / scale;
        const int j0 = int(std::floor(centre - support)), j1 = int(std::ceil(centre + support));
        std::vector<double> w;
        double sum = 0;
        for (int j = j0; j <= j1; ++j)
            sum += w.emplace_back(lanczos3((j + 0.5 - centre) / stretch));
        for (int l = 0; l < lines; ++l) {
            double acc[4] = {};
            for (int j = j0; j <= j1; ++j) {
                float p[4];
                if (horizontal)
                    source.sample(j, int(out.rect.y) + l, p);
                else
                    source.sample(int(out.rect.x) + l, j, p);
                for (int c = 0; c < 4; ++c)
                    acc[c] += w[std::size_t(j - j0)] * p[c];
            }
            float* o = horizontal ? out.at(i, l) : out.at(l, i);
            for (int c = 0; c < 4; ++c)
                o[c] = float(acc[c] / (sum != 0 ? sum : 1));
        }
    }
}

CIImageRef build_lanczos(const CIFilter& f)
{
    const CIImageRef in = f.image("inputImage");
    if (!in)
        return nullptr;
    const double sy = f.number("inputScale"), sx = sy * f.number("inputAspectRatio");
    if (!(sx > 0) || !(sy > 0))
        return CIImage::emptyImage();
    const CIRect e = in->extent();
    const CIRect extent = e.isInfinite() ? e : CIRect { e.x * sx, e.y * sy, e.width * sx, e.height * sy };
    return std::make_shared<CIImage>(extent, [in, sx, sy](CITile& out) {
        const double rx = 3 * std::max(1.0, 1 / sx) + 2, ry = 3 * std::max(1.0, 1 / sy) + 2;
        const CIRect src { out.rect.x / sx - rx, out.rect.y / sy - ry, out.rect.width / sx + 2 * rx,
            out.rect.height / sy + 2 * ry };
        const CITile source = in->render(src);
        // Rows first, into a tile of output width and source height.
        CITile across(CIRect { out.rect.x, source.rect.y, out.rect.width, source.rect.height });
        lanczos_pass(source, across, sx, true);
        lanczos_pass(across, out, sy, false);
    });
}

// ---- the registry ------------------------------------------------------------------------

CIAttribute scalar(const char* key, const char* type, const char* display, double def, double identity, double smin,
    double smax, double minimum = -std::numeric_limits<double>::infinity(),
    double maximum = std::numeric_limits<double>::infinity())
{
    CIAttribute a { key, "NSNumber", type, display, def, identity, smin, smax, minimum, maximum };
    return a;
}

CIAttribute image_input(const char* key = "inputImage", const char* display = "Image")
{
    CIAttribute a;
    a.key = key;
    a.className = "CIImage";
    a.type = "CIAttributeTypeImage";
    a.displayName = display;
    return a;
}

CIAttribute colour_input(const char* key, const char* display, CIColor def)
{
    CIAttribute a;
    a.key = key;
    a.className = "CIColor";
    a.type = "CIAttributeTypeOpaqueColor";
    a.displayName = display;
    a.defaultValue = def;
    return a;
}

CIAttribute vector_input(const char* key, const char* type, const char* display, std::vector<double> def)
{
    CIAttribute a;
    a.key = key;
    a.className = "CIVector";
    a.type = type;
    a.displayName = display;
    a.defaultValue = def;
    return a;
}

CIAttribute transform_input()
{
    CIAttribute a;
    a.key = "inputTransform";
    a.className = "NSAffineTransform";
    a.type = "CIAttributeTypeTransform";
    a.displayName = "Transform";
    a.defaultValue = CIAffine {};
    a.identityValue = CIAffine {};
    return a;
}

CIAttribute data_input(const char* key, const char* display, std::vector<double> def)
{
    CIAttribute a;
    a.key = key;
    a.className = "NSData";
    a.displayName = display;
    a.defaultValue = def;
    return a;
}

CIAttribute transition_time()
{
    return scalar("inputTime", "CIAttributeTypeTime", "Time", 0, 0, 0, 1, 0, 1);
}

CIAttribute transition_extent()
{
    return vector_input("inputExtent", "CIAttributeTypeRectangle", "Extent", { 0, 0, 300, 300 });
}

struct Entry {
    CIFilterAttributes attributes;
    CIFilter::Builder build;
};

const std::vector<Entry>& registry()
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const CIColor white { 1, 1, 1, 1 }, black { 0, 0, 0, 1 };
    static const std::vector<Entry> entries = {
        { { "CIHueAdjust", "Hue Adjust", { "CICategoryColorAdjustment", "CICategoryStillImage" },
              { image_input(), scalar("inputAngle", "CIAttributeTypeAngle", "Angle", 0, 0, -kPi, kPi) } },
            build_hue },
        { { "CIAffineTransform", "Affine Transform", { "CICategoryGeometryAdjustment", "CICategoryStillImage" },
              { image_input(), transform_input() } },
            build_affine },
        { { "CICrop", "Crop", { "CICategoryGeometryAdjustment", "CICategoryStillImage" },
              { image_input(),
                  vector_input("inputRectangle", "CIAttributeTypeRectangle", "Rectangle", { -8.98847e307, -8.98847e307,
                      1.79769e308, 1.79769e308 }) } },
            build_crop },
        { { "CIAffineClamp", "Affine Clamp", { "CICategoryTileEffect", "CICategoryStillImage" },
              { image_input(), transform_input() } },
            build_affine_clamp },
        { { "CILanczosScaleTransform", "Lanczos Scale Transform",
              { "CICategoryGeometryAdjustment", "CICategoryStillImage" },
              { image_input(), scalar("inputScale", "CIAttributeTypeScalar", "Scale", 1, 1, 0.05, 1.5, 0, inf),
                  scalar("inputAspectRatio", "CIAttributeTypeScalar", "Aspect Ratio", 1, 1, 0.05, 2, 0, inf) } },
            build_lanczos },
        { { "CIGaussianBlur", "Gaussian Blur", { "CICategoryBlur", "CICategoryStillImage" },
              { image_input(), scalar("inputRadius", "CIAttributeTypeDistance", "Radius", 10, 0, 0, 100, 0, inf) } },
            build_blur },
        { { "CIColorControls", "Color Controls", { "CICategoryColorAdjustment", "CICategoryStillImage" },
              { image_input(), scalar("inputSaturation", "CIAttributeTypeScalar", "Saturation", 1, 1, 0, 2, 0, inf),
                  scalar("inputBrightness", "CIAttributeTypeScalar", "Brightness", 0, 0, -1, 1),
                  scalar("inputContrast", "CIAttributeTypeScalar", "Contrast", 1, 1, 0.25, 4, 0, inf) } },
            build_colour_controls },
        { { "CIExposureAdjust", "Exposure Adjust", { "CICategoryColorAdjustment", "CICategoryStillImage" },
              { image_input(), scalar("inputEV", "CIAttributeTypeScalar", "EV", 0.5, 0, -10, 10) } },
            build_exposure },
        { { "CIGammaAdjust", "Gamma Adjust", { "CICategoryColorAdjustment", "CICategoryStillImage" },
              { image_input(), scalar("inputPower", "CIAttributeTypeScalar", "Power", 0.75, 1, 0.25, 4, 0, inf) } },
            build_gamma },
        { { "CISepiaTone", "Sepia Tone", { "CICategoryColorEffect", "CICategoryStillImage" },
              { image_input(), scalar("inputIntensity", "CIAttributeTypeScalar", "Intensity", 1, 0, 0, 1, 0, 1) } },
            build_sepia },
        { { "CIColorMonochrome", "Color Monochrome", { "CICategoryColorEffect", "CICategoryStillImage" },
              { image_input(), colour_input("inputColor", "Color", { 0.6f, 0.45f, 0.3f, 1 }),
                  scalar("inputIntensity", "CIAttributeTypeScalar", "Intensity", 1, 0, 0, 1, 0, 1) } },
            build_monochrome },
        { { "CISourceOverCompositing", "Source Over", { "CICategoryCompositeOperation", "CICategoryStillImage" },
              { image_input(), image_input("inputBackgroundImage", "Background Image") } },
            build_source_over },
        { { "CIConstantColorGenerator", "Constant Color", { "CICategoryGenerator", "CICategoryStillImage" },
              { colour_input("inputColor", "Color", black) } },
            build_constant },
        { { "CICheckerboardGenerator", "Checkerboard", { "CICategoryGenerator", "CICategoryStillImage" },
              { vector_input("inputCenter", "CIAttributeTypePosition", "Center", { 150, 150 }),
                  colour_input("inputColor0", "Color 1", white), colour_input("inputColor1", "Color 2", black),
                  scalar("inputWidth", "CIAttributeTypeDistance", "Width", 80, 0, 0, 800, 0, inf),
                  scalar("inputSharpness", "CIAttributeTypeScalar", "Sharpness", 1, 0, 0, 1, 0, 1) } },
            build_checkerboard },
        { { "CIRandomGenerator", "Random Generator", { "CICategoryGenerator", "CICategoryStillImage" },
              { scalar("inputSeed", "CIAttributeTypeCount", "Seed", 0, 0, 0, 1000, 0, inf) } },
            build_random },
        { { "CIHeightFieldFromMask", "Height Field From Mask", { "CICategoryStylize", "CICategoryStillImage" },
              { image_input(), scalar("inputRadius", "CIAttributeTypeDistance", "Radius", 10, 0, 0, 300, 0, inf) } },
            build_height_field },
        { { "CIShadedMaterial", "Shaded Material", { "CICategoryStylize", "CICategoryStillImage" },
              { image_input(), image_input("inputShadingImage", "Shading Image"),
                  scalar("inputScale", "CIAttributeTypeDistance", "Scale", 10, 0, 0, 200, 0, inf) } },
            build_shaded_material },
        { { "CITwirlDistortion", "Twirl Distortion", { "CICategoryDistortionEffect", "CICategoryStillImage" },
              { image_input(), vector_input("inputCenter", "CIAttributeTypePosition", "Center", { 150, 150 }),
                  scalar("inputRadius", "CIAttributeTypeDistance", "Radius", 300, 0, 0, 500, 0, inf),
                  scalar("inputAngle", "CIAttributeTypeAngle", "Angle", kPi, 0, -4 * kPi, 4 * kPi) } },
            lv::ci::build_twirl },
        { { "CIZoomBlur", "Zoom Blur", { "CICategoryBlur", "CICategoryStillImage" },
              { image_input(), vector_input("inputCenter", "CIAttributeTypePosition", "Center", { 150, 150 }),
                  scalar("inputAmount", "CIAttributeTypeDistance", "Amount", 20, 0, 0, 200, 0, inf) } },
            lv::ci::build_zoom_blur },
        { { "CIGloom", "Gloom", { "CICategoryStylize", "CICategoryStillImage" },
              { image_input(), scalar("inputRadius", "CIAttributeTypeDistance", "Radius", 10, 0, 0, 100, 0, inf),
                  scalar("inputIntensity", "CIAttributeTypeScalar", "Intensity", 1, 0, 0, 1, 0, 1) } },
            lv::ci::build_gloom },
        { { "CIPerspectiveTransform", "Perspective Transform",
              { "CICategoryGeometryAdjustment", "CICategoryStillImage" },
              { image_input(), vector_input("inputTopLeft", "CIAttributeTypePosition", "Top Left", { 118, 16 }),
                  vector_input("inputTopRight", "CIAttributeTypePosition", "Top Right", { 646, -7 }),
                  vector_input("inputBottomRight", "CIAttributeTypePosition", "Bottom Right", { 548, 360 }),
                  vector_input("inputBottomLeft", "CIAttributeTypePosition", "Bottom Left", { 155, 347 }) } },
            lv::ci::build_perspective },
        { { "CIColorCube", "Color Cube", { "CICategoryColorEffect", "CICategoryStillImage" },
              { image_input(), scalar("inputCubeDimension", "CIAttributeTypeCount", "Cube Dimension", 2, 2, 2, 64, 2, 128),
                  data_input("inputCubeData", "Cube Data", lv::ci::identity_cube(2)) } },
            lv::ci::build_colour_cube },
        // The transitions: "inputTime" 0 is the image, 1 the target.
        { { "CICopyMachineTransition", "Copy Machine", { "CICategoryTransition" },
              { image_input(), image_input("inputTargetImage", "Target Image"), transition_extent(),
                  colour_input("inputColor", "Color", CIColor { 0.6f, 1, 0.8f, 1 }), transition_time(),
                  scalar("inputAngle", "CIAttributeTypeAngle", "Angle", 0, 0, -kPi, kPi),
                  scalar("inputWidth", "CIAttributeTypeDistance", "Width", 200, 0, 0.1, 500, 0.1, inf),
                  scalar("inputOpacity", "CIAttributeTypeScalar", "Opacity", 1, 0, 0, 1, 0, 1) } },
            lv::ci::build_copy_machine },
        { { "CIDissolveTransition", "Dissolve", { "CICategoryTransition" },
              { image_input(), image_input("inputTargetImage", "Target Image"), transition_time() } },
            lv::ci::build_dissolve },
        { { "CIFlashTransition", "Flash", { "CICategoryTransition" },
              { image_input(), image_input("inputTargetImage", "Target Image"),
                  vector_input("inputCenter", "CIAttributeTypePosition", "Center", { 150, 150 }), transition_extent(),
                  colour_input("inputColor", "Color", CIColor { 1, 0.8f, 0.6f, 1 }), transition_time() } },
            lv::ci::build_flash },
        { { "CIModTransition", "Mod", { "CICategoryTransition" },
              { image_input(), image_input("inputTargetImage", "Target Image"),
                  vector_input("inputCenter", "CIAttributeTypePosition", "Center", { 150, 150 }), transition_time(),
                  scalar("inputAngle", "CIAttributeTypeAngle", "Angle", 2, 0, -kPi, kPi),
                  scalar("inputRadius", "CIAttributeTypeDistance", "Radius", 150, 0, 1, 200, 1, inf),
                  scalar("inputCompression", "CIAttributeTypeDistance", "Compression", 300, 0, 1, 800, 1, inf) } },
            lv::ci::build_mod },
        { { "CIPageCurlTransition", "Page Curl", { "CICategoryTransition" },
              { image_input(), image_input("inputTargetImage", "Target Image"),
                  image_input("inputBacksideImage", "Backside Image"), image_input("inputShadingImage", "Shading Image"),
                  transition_extent(), transition_time(),
                  scalar("inputAngle", "CIAttributeTypeAngle", "Angle", 0, 0, -kPi, kPi),
                  scalar("inputRadius", "CIAttributeTypeDistance", "Radius", 100, 0, 0.01, 400, 0.01, inf) } },
            lv::ci::build_page_curl },
        { { "CIRippleTransition", "Ripple", { "CICategoryTransition" },
              { image_input(), image_input("inputTargetImage", "Target Image"),
                  image_input("inputShadingImage", "Shading Image"),
                  vector_input("inputCenter", "CIAttributeTypePosition", "Center", { 150, 150 }), transition_extent(),
                  transition_time(), scalar("inputWidth", "CIAttributeTypeDistance", "Width", 100, 0, 1, 1000, 1, inf),
                  scalar("inputScale", "CIAttributeTypeScalar", "Scale", 50, 0, -50, 50) } },
            lv::ci::build_ripple },
        { { "CISwipeTransition", "Swipe", { "CICategoryTransition" },
              { image_input(), image_input("inputTargetImage", "Target Image"), transition_extent(),
                  colour_input("inputColor", "Color", CIColor { 1, 1, 1, 1 }), transition_time(),
                  scalar("inputAngle", "CIAttributeTypeAngle", "Angle", 0, 0, -kPi, kPi),
                  scalar("inputWidth", "CIAttributeTypeDistance", "Width", 300, 0, 0.1, 800, 0.1, inf),
                  scalar("inputOpacity", "CIAttributeTypeScalar", "Opacity", 0, 0, 0, 1, 0, 1) } },
            lv::ci::build_swipe },
    };
    return entries;
}

bool fits(const CIAttribute& a, const CIValue& v)
{
    if (a.className == "NSNumber")
        return std::holds_alternative<double>(v);
    if (a.className == "CIImage")
        return std::holds_alternative<CIImageRef>(v) || std::holds_alternative<std::monostate>(v);
    if (a.className == "CIVector")
        return std::holds_alternative<std::vector<double>>(v);
    if (a.className == "CIColor")
        return std::holds_alternative<CIColor>(v);
    if (a.className == "NSAffineTransform")
        return std::holds_alternative<CIAffine>(v);
    if (a.className == "NSData")
        return std::holds_alternative<std::vector<double>>(v);
    return false;
}

} // namespace

CIFilter::CIFilter(const CIFilterAttributes* attributes, Builder build)
    : attributes_(attributes)
    , build_(build)
{
    setDefaults();
}

std::unique_ptr<CIFilter> CIFilter::filterWithName(const std::string& name)
{
    for (const Entry& e : registry())
        if (e.attributes.name == name)
            return std::make_unique<CIFilter>(&e.attributes, e.build);
    return nullptr;
}

std::vector<std::string> CIFilter::filterNames()
{
    std::vector<std::string> names;
    for (const Entry& e : registry())
        names.push_back(e.attributes.name);
    return names;
}

std::vector<std::string> CIFilter::filterNamesInCategory(const std::string& category)
{
    std::vector<std::string> names;
    for (const Entry& e : registry())
        if (std::find(e.attributes.categories.begin(), e.attributes.categories.end(), category)
            != e.attributes.categories.end())
            names.push_back(e.attributes.name);
    return names;
}

void CIFilter::setDefaults()
{
    values_.clear();
    for (const CIAttribute& a : attributes_->inputs)
        values_[a.key] = a.defaultValue;
}

bool CIFilter::setValue(const std::string& key, const CIValue& value)
{
    for (const CIAttribute& a : attributes_->inputs)
        if (a.key == key) {
            if (!fits(a, value))
                return false;
            if (std::holds_alternative<double>(value) && !std::isfinite(std::get<double>(value)))
                return false;
            values_[key] = value;
            return true;
        }
    return false;
}

CIValue CIFilter::valueForKey(const std::string& key) const
{
    const auto it = values_.find(key);
    return it == values_.end() ? CIValue {} : it->second;
}

double CIFilter::number(const std::string& key) const
{
    const CIValue v = valueForKey(key);
    return std::holds_alternative<double>(v) ? std::get<double>(v) : 0.0;
}

CIImageRef CIFilter::image(const std::string& key) const
{
    const CIValue v = valueForKey(key);
    return std::holds_alternative<CIImageRef>(v) ? std::get<CIImageRef>(v) : nullptr;
}

CIImageRef lv::ci::gaussian_blurred(const CIImageRef& in, double sigma) { return blurred(in, sigma); }

CIImageRef CIFilter::outputImage() const { return build_ ? build_(*this) : nullptr; }
