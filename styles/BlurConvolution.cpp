#include "styles/BlurConvolution.h"

#include "foundation/BusyCursor.h"
#include "platform/core/FixMath.h"
#include "styles/MaskReduction.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace lv {

BlurKernel make_blur_kernel(SInt32 n, SInt32 kind, SInt32 top)
{
    std::vector<double> k(size_t(n), 0.1);
    if (kind == kBlurTent) {
        for (SInt32 i = 0; i < (n + 1) / 2; ++i)
            k[size_t(i)] = k[size_t(n - 1 - i)] = double(i) / n + 0.1;
    } else if (kind == kBlurGaussian) {
        for (SInt32 i = 0; i < n; ++i) {
            const double x = (i - (n - 1) / 2.0) / (n / 4.0);
            k[size_t(i)] = std::exp(-x * x);
        }
    }
    double sum = 0;
    for (double v : k)
        sum += v;
    double absSum = 0;
    for (double& v : k) {
        v /= sum;
        absSum += std::fabs(v);
    }
    BlurKernel kernel;
    const double product = double(top + 1) * absSum;
    kernel.scale = product < 1 ? 2147483647 : SInt32(std::floor(2147483647.0 / product));
    kernel.taps.resize(size_t(n));
    for (SInt32 i = 0; i < n; ++i)
        kernel.taps[size_t(i)] = SInt32(std::trunc(kernel.scale * k[size_t(i)]));
    return kernel;
}

} // namespace lv

namespace {

// Hot loops get an AVX2 version beside the baseline one, picked at load time. clang (the
// fuzz build) cannot clone templates and vectorises these loops on its own.
#if defined(__clang__)
#define LV_VECTOR_LOOP
#else
#define LV_VECTOR_LOOP __attribute__((target_clones("avx2", "default"), optimize("tree-vectorize")))
#endif

// Rounds each weighted sum (r + scale / 2) / scale into a sample.
// The quotient comes from a single-precision estimate, which is at most one off for sums
// below 2^31, and is then put right by two integer comparisons: no 64-bit lanes.
template <typename T>
LV_VECTOR_LOOP void store_rounded(const SInt32* acc, T* out, SInt32 count, SInt32 scale)
{
    const UInt32 half = UInt32(scale / 2);
    const float inverse = 1.0f / float(scale);
    const UInt32 s = UInt32(scale);
    for (SInt32 x = 0; x < count; ++x) {
        const UInt32 r = UInt32(acc[x]) + half;
        UInt32 q = UInt32(SInt32(float(SInt32(r)) * inverse));
        q += UInt32((q + 1) * s <= r);
        q -= UInt32(q * s > r);
        out[x] = T(q);
    }
}

// Each sweep adds into the accumulator row, or starts it when first.
template <bool first, typename T>
LV_VECTOR_LOOP void multiply_add(SInt32* acc, const T* src, SInt32 tap, SInt32 count)
{
    for (SInt32 x = 0; x < count; ++x)
        acc[x] = (first ? 0 : acc[x]) + tap * SInt32(src[x]);
}

// Two mirrored pairs of samples at once: acc += tap1 · (a + b) + tap2 · (c + d).
template <bool first, typename T>
LV_VECTOR_LOOP void multiply_add_pairs(
    SInt32* acc, const T* a, const T* b, const T* c, const T* d, SInt32 tap1, SInt32 tap2, SInt32 count)
{
    for (SInt32 x = 0; x < count; ++x)
        acc[x] = (first ? 0 : acc[x]) + tap1 * (SInt32(a[x]) + SInt32(b[x])) + tap2 * (SInt32(c[x]) + SInt32(d[x]));
}

template <bool first, typename T>
LV_VECTOR_LOOP void multiply_add_pair(SInt32* acc, const T* a, const T* b, SInt32 tap, SInt32 count)
{
    for (SInt32 x = 0; x < count; ++x)
        acc[x] = (first ? 0 : acc[x]) + tap * (SInt32(a[x]) + SInt32(b[x]));
}

bool symmetric(const lv::BlurKernel& kernel)
{
    return std::equal(kernel.taps.begin(), kernel.taps.end(), kernel.taps.rbegin());
}

// acc[x] = Σ taps[k] · source(k)[x], source(k) being the k-th line of the window. A
// symmetric kernel (every kind the blur makes) adds mirrored lines before multiplying,
// two pairs a sweep, so the accumulator row is swept a quarter as often. The sums are
// the same integers either way.
template <typename T, typename Source>
void convolve(SInt32* acc, SInt32 count, const lv::BlurKernel& kernel, Source source)
{
    const SInt32 n = SInt32(kernel.taps.size());
    const auto& t = kernel.taps;
    if (!symmetric(kernel) || n < 2) {
        multiply_add<true>(acc, source(0), t[0], count);
        for (SInt32 k = 1; k < n; ++k)
            multiply_add<false>(acc, source(k), t[size_t(k)], count);
        return;
    }
    SInt32 k = 0;
    for (; k + 1 < n / 2; k += 2) {
        auto sweep = k == 0 ? multiply_add_pairs<true, T> : multiply_add_pairs<false, T>;
        sweep(acc, source(k), source(n - 1 - k), source(k + 1), source(n - 2 - k), t[size_t(k)], t[size_t(k + 1)],
            count);
    }
    if (k < n / 2)
        (k == 0 ? multiply_add_pair<true, T> : multiply_add_pair<false, T>)(
            acc, source(k), source(n - 1 - k), t[size_t(k)], count);
    if (n % 2)
        multiply_add<false>(acc, source(n / 2), t[size_t(n / 2)], count);
}

// acc[x] = Σ taps[k] · src[x + k] over a padded line.
template <typename T>
void convolve_line(const T* src, SInt32* acc, SInt32 count, const lv::BlurKernel& kernel)
{
    convolve<T>(acc, count, kernel, [src](SInt32 k) { return src + k; });
}

template <typename T>
struct Plane {
    UInt8* base;
    long rowBytes;
    SInt32 width;
    SInt32 height;
    T* row(SInt32 y) const { return reinterpret_cast<T*>(base + long(y) * rowBytes); }
};

// Masks are mostly wholly empty or wholly covered: a block of output whose inputs are all
// one value c takes the value a blurred plane of c has, without multiplying. Blocks are
// this many samples wide.
constexpr SInt32 kBlock = 32;

// Whether count samples from p on are all p[0], eight bytes at a time.
template <typename T>
inline bool all_equal(const T* p, SInt32 count)
{
    const UInt8* bytes = reinterpret_cast<const UInt8*>(p);
    const size_t total = size_t(count) * sizeof(T);
    UInt64 pattern;
    if constexpr (sizeof(T) == 1)
        pattern = 0x0101010101010101ULL * p[0];
    else
        pattern = 0x0001000100010001ULL * p[0];
    size_t i = 0;
    for (; i + 8 <= total; i += 8) {
        UInt64 q;
        std::memcpy(&q, bytes + i, 8);
        if (q != pattern)
            return false;
    }
    for (size_t k = i / sizeof(T); k < size_t(count); ++k)
        if (p[k] != p[0])
            return false;
    return true;
}

// The blurred value of a plane of `value`: the same sum the taps make, rounded the same way.
template <typename T>
T uniform_result(const lv::BlurKernel& kernel, SInt64 tapSum, T value)
{
    return T((tapSum * value + kernel.scale / 2) / kernel.scale);
}

// Collects the blocks of one output row into runs: neighbouring uniform blocks of one
// value are written with one fill, neighbouring mixed blocks convolved in one call.
template <typename T>
class Runs {
public:
    // `fills` false: uniform blocks already hold their value and are left as they are.
    Runs(T* out, bool fills, std::function<void(SInt32, SInt32)> convolveRange)
        : m_out(out)
        , m_fills(fills)
        , m_convolve(std::move(convolveRange))
    {
    }
    void uniform(SInt32 x0, SInt32 x1, T v)
    {
        if (m_mixed >= 0 || (m_fill >= 0 && m_value != v))
            finish();
        if (m_fill < 0) {
            m_fill = x0;
            m_value = v;
        }
        m_end = x1;
    }
    void mixed(SInt32 x0, SInt32 x1)
    {
        if (m_fill >= 0)
            finish();
        if (m_mixed < 0)
            m_mixed = x0;
        m_end = x1;
    }
    void finish()
    {
        if (m_fill >= 0 && m_fills)
            std::fill(m_out + m_fill, m_out + m_end, m_value);
        if (m_mixed >= 0)
            m_convolve(m_mixed, m_end);
        m_fill = m_mixed = -1;
    }

private:
    T* m_out;
    bool m_fills;
    std::function<void(SInt32, SInt32)> m_convolve;
    SInt32 m_fill = -1;
    SInt32 m_mixed = -1;
    SInt32 m_end = 0;
    T m_value = 0;
};

// Both passes in one sweep down the image, in place. Row r is blurred across into a ring
// of the last n such rows as soon as it is needed, before the sweep overwrites it; the
// ring gives row y its blur down. Each block of each ring row keeps its value when it is
// uniform (−1 otherwise), so a block of output whose n rows are all one value is written
// without touching the ring.
template <typename T>
void blur_plane(const Plane<T>& p, const lv::BlurKernel& kernel, T top)
{
    const SInt32 n = SInt32(kernel.taps.size());
    const SInt32 half = n / 2;
    const SInt32 w = p.width;
    const SInt32 blocks = (w + kBlock - 1) / kBlock;
    SInt64 tapSum = 0;
    for (SInt32 t : kernel.taps)
        tapSum += t;
    // Whether a plane of any value blurs to itself (so for 8-bit samples, whose taps lose
    // far less than half a level): then uniform stretches keep the samples they have.
    bool identity = true;
    for (SInt64 c = 0; c <= SInt64(top) && identity; ++c)
        identity = uniform_result(kernel, tapSum, T(c)) == T(c);

    std::vector<T> line(size_t(n + w), top);
    std::vector<SInt32> acc(static_cast<size_t>(w));
    std::vector<T> ring(size_t(n) * size_t(w));
    std::vector<SInt32> uniform(size_t(n) * size_t(blocks));
    auto slot = [&](SInt32 r) { return size_t((r + half) % n); };
    // Ring slots of the n rows the current output row reads.
    std::vector<size_t> window(static_cast<size_t>(n));

    // Ring entry of row r: its blur across; rows outside the image count as the top value.
    auto across = [&](SInt32 r) {
        T* out = ring.data() + slot(r) * size_t(w);
        SInt32* sig = uniform.data() + slot(r) * size_t(blocks);
        if (r < 0 || r >= p.height) {
            std::fill(out, out + w, top);
            std::fill(sig, sig + blocks, SInt32(top));
            return;
        }
        std::memcpy(line.data() + half, p.row(r), size_t(w) * sizeof(T));
        if (identity)
            std::memcpy(out, line.data() + half, size_t(w) * sizeof(T));
        Runs<T> runs(out, !identity, [&](SInt32 a, SInt32 e) {
            convolve_line(line.data() + a, acc.data() + a, e - a, kernel);
            store_rounded(acc.data() + a, out + a, e - a, kernel.scale);
        });
        for (SInt32 b = 0; b < blocks; ++b) {
            const SInt32 x0 = b * kBlock, x1 = std::min(w, x0 + kBlock);
            // Output x reads line[x .. x + n − 1].
            if (all_equal(line.data() + x0, x1 - x0 + n - 1)) {
                const T v = uniform_result(kernel, tapSum, line[size_t(x0)]);
                runs.uniform(x0, x1, v);
                sig[b] = v;
            } else {
                runs.mixed(x0, x1);
                sig[b] = -1;
            }
        }
        runs.finish();
    };

    for (SInt32 r = -half; r < n - half - 1; ++r)
        across(r);
    for (SInt32 y = 0; y < p.height; ++y) {
        lv::spin_busy_cursor();
        across(y - half + n - 1);
        T* out = p.row(y);
        for (SInt32 k = 0; k < n; ++k)
            window[size_t(k)] = slot(y - half + k);
        // Output row y is one of the n rows: where they are all v, it holds v already.
        Runs<T> runs(out, !identity, [&](SInt32 a, SInt32 e) {
            convolve<T>(acc.data() + a, e - a, kernel,
                [&](SInt32 k) -> const T* { return ring.data() + window[size_t(k)] * size_t(w) + a; });
            store_rounded(acc.data() + a, out + a, e - a, kernel.scale);
        });
        for (SInt32 b = 0; b < blocks; ++b) {
            const SInt32 x0 = b * kBlock, x1 = std::min(w, x0 + kBlock);
            const SInt32 v = uniform[window[0] * size_t(blocks) + size_t(b)];
            bool same = v >= 0;
            for (SInt32 k = 1; k < n && same; ++k)
                same = uniform[window[size_t(k)] * size_t(blocks) + size_t(b)] == v;
            if (same)
                runs.uniform(x0, x1, uniform_result(kernel, tapSum, T(v)));
            else
                runs.mixed(x0, x1);
        }
        runs.finish();
    }
}

template <typename T>
bool plane_of(GWorldPtr world, Plane<T>& p)
{
    const lv::MaskPixels m = lv::mask_pixels(world);
    p = Plane<T> { m.base, m.rowBytes, m.width(), m.height() };
    return m.base && p.width > 0 && p.height > 0 && long(p.width) * long(sizeof(T)) <= m.rowBytes;
}

// The table that maps each value of a blurred straight edge to its place along the ramp,
// so that applying it turns the blurred edge into a straight slope from 0 to 255.
void build_edge_table(UInt8* table, const lv::BlurKernel& kernel)
{
    const SInt32 n = SInt32(kernel.taps.size());
    const SInt32 half = n / 2;
    std::vector<UInt8> signal(size_t(n + 100), 0);
    for (SInt32 i = n + 49 - half; i < n + 100; ++i)
        signal[size_t(i)] = 255;
    Fixed exact[100];
    SInt32 rounded[100];
    for (SInt32 p = 0; p < 100; ++p) {
        SInt32 r = 0;
        for (SInt32 k = 0; k < n; ++k)
            r += kernel.taps[size_t(k)] * signal[size_t(p + k)];
        exact[p] = Fixed(std::clamp(double(r) / kernel.scale * 65536.0, -2147483648.0, 2147483647.0));
        rounded[p] = std::clamp(lv::kernel_round(r, kernel.scale), 0, 255);
    }
    std::memset(table, 0, 256);
    SInt32 start = -1, end = -1;
    for (SInt32 p = 0; p < 100 && start < 0; ++p)
        if (exact[p] > 0)
            start = std::max(p - 1, 0);
    for (SInt32 p = std::max(start, 0); p < 100 && end < 0; ++p)
        if (SInt64(exact[p]) + 0x2000 > 0x00FF0000)
            end = p;
    if (start < 0 || end <= start)
        return;
    const Fixed perPosition = FixRatio(255, SInt16(end - start));
    for (SInt32 j = start; j < end; ++j) {
        const SInt32 lo = rounded[j], hi = rounded[j + 1];
        for (SInt32 v = lo + 1; v <= hi; ++v) {
            const Fixed along = ((j - start) << 16) + FixRatio(SInt16(v - lo), SInt16(hi - lo));
            table[v] = UInt8(std::clamp<SInt32>(FixRound(FixMul(perPosition, along)), 0, 255));
        }
    }
}

} // namespace

SInt32 CMaskConvolution::GetImageWidth()
{
    Rect r {};
    if (imageWorld)
        GetPortBounds(imageWorld, &r);
    return r.right - r.left;
}

SInt32 CMaskConvolution::GetImageHeight()
{
    Rect r {};
    if (imageWorld)
        GetPortBounds(imageWorld, &r);
    return r.bottom - r.top;
}

SInt32 CMaskConvolution::GetRowBytes() { return imageWorld ? SInt32(GetPixRowBytes(GetGWorldPixMap(imageWorld))) : 0; }

void CMaskConvolution::SetImage(GWorldPtr world) { imageWorld = world; }

namespace {

void free_line_buffers(Ptr& a, Ptr& b)
{
    if (a)
        DisposePtr(a);
    if (b)
        DisposePtr(b);
    a = b = nullptr;
}

OSErr allocate_line_buffers(Ptr& a, Ptr& b, Size bytes)
{
    free_line_buffers(a, b);
    a = NewPtr(std::max<Size>(bytes, 1));
    b = NewPtr(std::max<Size>(bytes, 1));
    return a && b ? noErr : memFullErr;
}

} // namespace

CBlurMask::~CBlurMask() { free_line_buffers(lineBuffer1, lineBuffer2); }

OSErr CBlurMask::Init(GWorldPtr world, UInt8* table)
{
    lineBuffer1 = lineBuffer2 = nullptr;
    edgeTable = table;
    SetImage(world);
    return AllocateLineBuffers();
}

OSErr CBlurMask::AllocateLineBuffers()
{
    return allocate_line_buffers(lineBuffer1, lineBuffer2, Size(std::max<SInt32>(GetImageWidth(), 0)));
}

void CBlurMask::Blur(SInt32 n, SInt32 kind)
{
    if (n < 1)
        return;
    if (n == 1)
        kind = kBlurBox;
    if (kind < 0 || kind > 3)
        return;
    Plane<UInt8> p;
    if (!plane_of(imageWorld, p))
        return;
    if (kind == kBlurBox || kind == kBlurBoxAlso) {
        // Each repetition replaces every inner sample by the mean of its 3 × 3
        // neighbourhood before the repetition; borders keep their values.
        if (p.height <= 2 || p.width <= 2 || !lineBuffer1 || !lineBuffer2)
            return;
        UInt8* above = reinterpret_cast<UInt8*>(lineBuffer1);
        UInt8* current = reinterpret_cast<UInt8*>(lineBuffer2);
        for (SInt32 r = 0; r < n; ++r) {
            std::memcpy(above, p.row(0), size_t(p.width));
            for (SInt32 y = 1; y < p.height - 1; ++y) {
                std::memcpy(current, p.row(y), size_t(p.width));
                const UInt8* below = p.row(y + 1);
                UInt8* out = p.row(y);
                for (SInt32 x = 1; x < p.width - 1; ++x) {
                    const SInt32 sum = above[x - 1] + above[x] + above[x + 1] + current[x - 1] + current[x]
                        + current[x + 1] + below[x - 1] + below[x] + below[x + 1];
                    out[x] = UInt8(sum / 9);
                }
                std::swap(above, current);
            }
        }
        return;
    }
    const lv::BlurKernel kernel = lv::make_blur_kernel(n, kind, 255);
    if (edgeTable)
        build_edge_table(edgeTable, kernel);
    blur_plane<UInt8>(p, kernel, 255);
}

CBlurDeepMask::~CBlurDeepMask() { free_line_buffers(lineBuffer1, lineBuffer2); }

OSErr CBlurDeepMask::Init(GWorldPtr world, UInt8* table)
{
    lineBuffer1 = lineBuffer2 = nullptr;
    edgeTable = table;
    SetImage(world);
    return AllocateLineBuffers();
}

OSErr CBlurDeepMask::AllocateLineBuffers()
{
    return allocate_line_buffers(lineBuffer1, lineBuffer2, 2 * Size(std::max<SInt32>(GetImageWidth(), 0)));
}

void CBlurDeepMask::Blur(SInt32 n, SInt32 kind)
{
    if (n < 2 || (kind != kBlurTent && kind != kBlurGaussian))
        return;
    Plane<UInt16> p;
    if (!plane_of(imageWorld, p))
        return;
    const lv::BlurKernel kernel = lv::make_blur_kernel(n, kind, 65535);
    blur_plane<UInt16>(p, kernel, 0xFFFF);
}
