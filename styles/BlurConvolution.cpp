#include "styles/BlurConvolution.h"

#include "foundation/BusyCursorState.h"
#include "foundation/ParallelBands.h"
#include "platform/core/FixMath.h"
#include "styles/MaskReduction.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

// Hot loops have an AVX2 version beside the baseline one, picked at run time; the baseline
// is vectorised by the compiler (clang, in the fuzz build, does so on its own).
#if defined(__clang__)
#define LV_VECTORISED
#else
#define LV_VECTORISED __attribute__((optimize("tree-vectorize")))
#endif

// Rounds a weighted sum r to the nearest sample, (r + scale / 2) / scale. The quotient
// comes from a single-precision estimate, which is at most one off for sums below 2^31,
// and is then put right by two integer comparisons: no 64-bit lanes, no division.
struct Rounding {
    UInt32 half;
    float inverse;
    UInt32 scale;
    explicit Rounding(SInt32 s)
        : half(UInt32(s / 2))
        , inverse(1.0f / float(s))
        , scale(UInt32(s))
    {
    }
    UInt32 operator()(SInt32 sum) const
    {
        const UInt32 r = UInt32(sum) + half;
        UInt32 q = UInt32(SInt32(float(SInt32(r)) * inverse));
        q += UInt32((q + 1) * scale <= r);
        q -= UInt32(q * scale > r);
        return q;
    }
};

// Runs of samples a sweep covers, as (first, end) pairs: the runs of a row that are
// convolved are swept in one call, the taps set up once for them all.
struct Runs {
    const SInt32* bounds;
    int count;
};

// Up to eight terms of the kernel for one sweep, each tap · (a + b).
template <typename T>
struct SweepTerms {
    const T* a[8];
    const T* b[8];
    SInt32 tap[8];
};

// One sweep of the accumulator row over `terms` terms of the kernel, from sample `from`:
// sum = (first ? 0 : acc) + Σ tap · (a + b), stored into acc, or, in the last sweep,
// rounded into the output samples.
template <bool first, bool last, int terms, typename T>
LV_VECTORISED void sweep_terms(SInt32* acc, T* out, const SweepTerms<T>& t, SInt32 from, SInt32 count, Rounding k)
{
    for (SInt32 x = from; x < count; ++x) {
        SInt32 sum = first ? 0 : acc[x];
        for (int i = 0; i < terms; ++i)
            sum += t.tap[i] * (SInt32(t.a[i][x]) + SInt32(t.b[i][x]));
        if constexpr (last)
            out[x] = T(k(sum));
        else
            acc[x] = sum;
    }
}

#if defined(__x86_64__)
// The same sweep eight sums at a time with AVX2, so that a run of whole chunks (a multiple
// of 16 samples) leaves no remainder: the compiler's own vectorisation took 32 byte samples
// a step and left most of each short run to a scalar remainder.
#define LV_AVX2 __attribute__((target("avx2")))

LV_AVX2 inline __m256i load_lanes(const UInt8* p)
{
    return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
}

LV_AVX2 inline __m256i load_lanes(const UInt16* p)
{
    return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

// The low 8 or 16 bits of each quotient, as T(q) takes them.
LV_AVX2 inline void store_lanes(UInt8* out, __m256i q)
{
    const __m256i low = _mm256_shuffle_epi8(q,
        _mm256_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 4, 8, 12, -1, -1, -1, -1, -1, -1,
            -1, -1, -1, -1, -1, -1));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out),
        _mm_unpacklo_epi32(_mm256_castsi256_si128(low), _mm256_extracti128_si256(low, 1)));
}

LV_AVX2 inline void store_lanes(UInt16* out, __m256i q)
{
    const __m256i low = _mm256_shuffle_epi8(q,
        _mm256_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1, 0, 1, 4, 5, 8, 9, 12, 13, -1, -1, -1,
            -1, -1, -1, -1, -1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
        _mm_unpacklo_epi64(_mm256_castsi256_si128(low), _mm256_extracti128_si256(low, 1)));
}

// Rounding as Rounding::operator() does it, lane by lane; unsigned a <= b is max(a, b) == b.
LV_AVX2 inline __m256i round_lanes(__m256i sum, const Rounding& k)
{
    const __m256i scale = _mm256_set1_epi32(SInt32(k.scale));
    const __m256i r = _mm256_add_epi32(sum, _mm256_set1_epi32(SInt32(k.half)));
    __m256i q = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(r), _mm256_set1_ps(k.inverse)));
    const __m256i above = _mm256_mullo_epi32(_mm256_add_epi32(q, _mm256_set1_epi32(1)), scale);
    q = _mm256_sub_epi32(q, _mm256_cmpeq_epi32(_mm256_max_epu32(above, r), r));
    const __m256i at = _mm256_mullo_epi32(q, scale);
    const __m256i notAbove = _mm256_cmpeq_epi32(_mm256_max_epu32(at, r), r);
    return _mm256_add_epi32(q, _mm256_xor_si256(notAbove, _mm256_set1_epi32(-1)));
}

template <bool first, bool last, int terms, typename T>
LV_AVX2 void sweep_terms_avx2(SInt32* acc, T* out, const SweepTerms<T>& t, SInt32 count, Rounding k)
{
    const T* a[terms];
    const T* b[terms];
    __m256i tap[terms];
    for (int i = 0; i < terms; ++i) {
        a[i] = t.a[i];
        b[i] = t.b[i];
        tap[i] = _mm256_set1_epi32(t.tap[i]);
    }
    SInt32 x = 0;
    for (; x + 8 <= count; x += 8) {
        __m256i sum = first ? _mm256_setzero_si256() : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(acc + x));
#pragma GCC unroll 8
        for (int i = 0; i < terms; ++i)
            sum = _mm256_add_epi32(sum, _mm256_mullo_epi32(tap[i], _mm256_add_epi32(load_lanes(a[i] + x), load_lanes(b[i] + x))));
        if constexpr (last)
            store_lanes(out + x, round_lanes(sum, k));
        else
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(acc + x), sum);
    }
    if (x < count)
        sweep_terms<first, last, terms, T>(acc, out, t, x, count, k);
}

bool has_avx2()
{
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}

// The same sweep sixteen sums at a time where the processor has AVX-512: the sweep is
// bound by its 32-bit multiplies (one a term, two in the rounding), which then do twice
// the sums each. The arithmetic is the AVX2 version's, lane for lane; runs of whole
// chunks (multiples of 16 samples) again leave no remainder.
#define LV_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,bmi2")))
// g++ 12's own AVX-512 conversion intrinsics start from an undefined vector, which its
// flow analysis reports as used uninitialised wherever they are inlined.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

LV_AVX512 inline __m512i load_lanes16(const UInt8* p)
{
    return _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

LV_AVX512 inline __m512i load_lanes16(const UInt16* p)
{
    return _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
}

// The first lanes of `lanes` alone, the others zero and their samples not read.
LV_AVX512 inline __m512i load_lanes16(const UInt8* p, __mmask16 lanes)
{
    return _mm512_cvtepu8_epi32(_mm_maskz_loadu_epi8(lanes, p));
}

LV_AVX512 inline __m512i load_lanes16(const UInt16* p, __mmask16 lanes)
{
    return _mm512_cvtepu16_epi32(_mm256_maskz_loadu_epi16(lanes, p));
}

LV_AVX512 inline void store_lanes16(UInt8* out, __m512i q, __mmask16 lanes)
{
    _mm512_mask_cvtepi32_storeu_epi8(out, lanes, q);
}

LV_AVX512 inline void store_lanes16(UInt16* out, __m512i q, __mmask16 lanes)
{
    _mm512_mask_cvtepi32_storeu_epi16(out, lanes, q);
}

// The low 8 or 16 bits of each quotient (the quotients fit them), as T(q) takes them.
LV_AVX512 inline void store_lanes16(UInt8* out, __m512i q)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm512_cvtepi32_epi8(q));
}

LV_AVX512 inline void store_lanes16(UInt16* out, __m512i q)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm512_cvtepi32_epi16(q));
}

// Rounding as Rounding::operator() does it for the sums a blur makes (0 ≤ sum, and sum +
// scale / 2 below 2^31), lane by lane. The single-precision estimate less a quarter is the
// quotient or one below it (its error is below 2^-6 for quotients up to 2^16: a quarter
// keeps it from ever being one above, as it was without), so one comparison puts it right
// where two were needed.
LV_AVX512 inline __m512i round_lanes16(__m512i sum, const Rounding& k)
{
    const __m512i r = _mm512_add_epi32(sum, _mm512_set1_epi32(SInt32(k.half)));
    const __m512i q = _mm512_cvttps_epi32(
        _mm512_fmadd_ps(_mm512_cvtepi32_ps(r), _mm512_set1_ps(k.inverse), _mm512_set1_ps(-0.25f)));
    const __m512i one = _mm512_set1_epi32(1);
    const __mmask16 up
        = _mm512_cmple_epu32_mask(_mm512_mullo_epi32(_mm512_add_epi32(q, one), _mm512_set1_epi32(SInt32(k.scale))), r);
    return _mm512_mask_add_epi32(q, up, q, one);
}

template <bool first, bool last, int terms, typename T>
LV_AVX512 void sweep_terms_avx512(SInt32* acc, T* out, const SweepTerms<T>& t, Runs runs, Rounding k)
{
    const T* a[terms];
    const T* b[terms];
    __m512i tap[terms];
    for (int i = 0; i < terms; ++i) {
        a[i] = t.a[i];
        b[i] = t.b[i];
        tap[i] = _mm512_set1_epi32(t.tap[i]);
    }
    for (int run = 0; run < runs.count; ++run) {
    const SInt32 count = runs.bounds[2 * run + 1];
    SInt32 x = runs.bounds[2 * run];
    for (; x + 16 <= count; x += 16) {
        __m512i sum = first ? _mm512_setzero_si512() : _mm512_loadu_si512(acc + x);
#pragma GCC unroll 8
        for (int i = 0; i < terms; ++i)
            sum = _mm512_add_epi32(
                sum, _mm512_mullo_epi32(tap[i], _mm512_add_epi32(load_lanes16(a[i] + x), load_lanes16(b[i] + x))));
        if constexpr (last)
            store_lanes16(out + x, round_lanes16(sum, k));
        else
            _mm512_storeu_si512(acc + x, sum);
    }
    // The last samples of a run that is no multiple of 16 (the ends of rows, the stretches
    // at a row's ends that read beyond it) in one masked step rather than one by one.
    if (x < count) {
        const __mmask16 lanes = __mmask16((1u << (count - x)) - 1);
        __m512i sum = first ? _mm512_setzero_si512() : _mm512_maskz_loadu_epi32(lanes, acc + x);
#pragma GCC unroll 8
        for (int i = 0; i < terms; ++i) {
            const __m512i pair = _mm512_add_epi32(load_lanes16(a[i] + x, lanes), load_lanes16(b[i] + x, lanes));
            sum = _mm512_add_epi32(sum, _mm512_mullo_epi32(tap[i], pair));
        }
        if constexpr (last)
            store_lanes16(out + x, round_lanes16(sum, k), lanes);
        else
            _mm512_mask_storeu_epi32(acc + x, lanes, sum);
    }
    }
}

// The sums of sweep_pair_avx512's two rows from the widened samples v[0 … N].
template <int N>
LV_AVX512 inline __attribute__((always_inline)) void pair_sums(
    const __m512i* v, const __m512i* tap, __m512i& sum0, __m512i& sum1)
{
    constexpr int pairs = N / 2;
    sum0 = _mm512_setzero_si512();
    sum1 = _mm512_setzero_si512();
#pragma GCC unroll 8
    for (int i = 0; i < pairs; ++i) {
        sum0 = _mm512_add_epi32(sum0, _mm512_mullo_epi32(tap[i], _mm512_add_epi32(v[i], v[N - 1 - i])));
        sum1 = _mm512_add_epi32(sum1, _mm512_mullo_epi32(tap[i], _mm512_add_epi32(v[i + 1], v[N - i])));
    }
    if constexpr (N % 2 == 1) {
        sum0 = _mm512_add_epi32(sum0, _mm512_mullo_epi32(tap[pairs], v[pairs]));
        sum1 = _mm512_add_epi32(sum1, _mm512_mullo_epi32(tap[pairs], v[pairs + 1]));
    }
}

// Two output rows of the blur down at once, y from rows[0 … N − 1] and y + 1 from rows[1 …
// N], over the same runs: the N − 1 rows the two windows share are loaded once, and the
// runs are walked once for both. `taps` is a symmetric kernel of length N, its mirrored
// rows added before multiplying as in the single sweep, so the sums are the same integers.
template <int N, typename T>
LV_AVX512 void sweep_pair_avx512(T* out0, T* out1, const T* const* rows, const SInt32* taps, Runs runs, Rounding k)
{
    const T* r[N + 1];
    for (int j = 0; j <= N; ++j)
        r[j] = rows[j];
    __m512i tap[(N + 1) / 2];
    for (int i = 0; i < (N + 1) / 2; ++i)
        tap[i] = _mm512_set1_epi32(taps[i]);
    for (int run = 0; run < runs.count; ++run) {
        const SInt32 count = runs.bounds[2 * run + 1];
        SInt32 x = runs.bounds[2 * run];
        for (; x + 16 <= count; x += 16) {
            __m512i v[N + 1];
#pragma GCC unroll 17
            for (int j = 0; j <= N; ++j)
                v[j] = load_lanes16(r[j] + x);
            __m512i sum0, sum1;
            pair_sums<N>(v, tap, sum0, sum1);
            store_lanes16(out0 + x, round_lanes16(sum0, k));
            store_lanes16(out1 + x, round_lanes16(sum1, k));
        }
        if (x < count) {
            const __mmask16 lanes = __mmask16((1u << (count - x)) - 1);
            __m512i v[N + 1];
#pragma GCC unroll 17
            for (int j = 0; j <= N; ++j)
                v[j] = load_lanes16(r[j] + x, lanes);
            __m512i sum0, sum1;
            pair_sums<N>(v, tap, sum0, sum1);
            store_lanes16(out0 + x, round_lanes16(sum0, k), lanes);
            store_lanes16(out1 + x, round_lanes16(sum1, k), lanes);
        }
    }
}

#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif

bool has_avx512()
{
    static const bool avx512 =
        __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl")
        && __builtin_cpu_supports("bmi2");
    return avx512;
}
#endif

template <bool first, bool last, int terms, typename T>
void sweep(SInt32* acc, T* out, const SweepTerms<T>& t, Runs runs, const Rounding& k)
{
#if defined(__x86_64__)
    if (has_avx512()) {
        sweep_terms_avx512<first, last, terms, T>(acc, out, t, runs, k);
        return;
    }
#endif
    for (int run = 0; run < runs.count; ++run) {
        const SInt32 from = runs.bounds[2 * run], count = runs.bounds[2 * run + 1] - from;
        SweepTerms<T> at = t;
        for (int i = 0; i < terms; ++i) {
            at.a[i] += from;
            at.b[i] += from;
        }
#if defined(__x86_64__)
        if (has_avx2()) {
            sweep_terms_avx2<first, last, terms, T>(acc + from, out + from, at, count, k);
            continue;
        }
#endif
        sweep_terms<first, last, terms, T>(acc + from, out + from, at, 0, count, k);
    }
}

// The kernel as terms of the sweeps: a symmetric kernel (every kind the blur makes) as
// mirrored pairs of lines added before multiplying, the middle tap of an odd length paired
// with a line of zeros, and any other kernel tap by tap, each with a line of zeros.
template <typename T>
struct Convolution {
    const lv::BlurKernel& kernel;
    bool symmetric;
    SInt32 terms;
    Rounding rounding;
    std::vector<T> zeros;

    Convolution(const lv::BlurKernel& k, SInt32 width)
        : kernel(k)
        , symmetric(std::equal(k.taps.begin(), k.taps.end(), k.taps.rbegin()))
        , terms(symmetric ? SInt32(k.taps.size() + 1) / 2 : SInt32(k.taps.size()))
        , rounding(k.scale)
        , zeros(size_t(std::max(width, 1)), T(0))
    {
    }

    // The longest kernel whose two rows of the blur down are swept together.
    static constexpr SInt32 kPairedLength = 16;

    // out0 and out1 over the runs, out0 from rows[0 … n − 1] and out1 from rows[1 … n]: in
    // one sweep for a symmetric kernel of up to kPairedLength taps where the processor has
    // AVX-512, else one row after the other.
    void pair(SInt32* acc, T* out0, T* out1, Runs runs, const T* const* rows) const
    {
        const SInt32 n = SInt32(kernel.taps.size());
#if defined(__x86_64__)
        if (has_avx512() && symmetric && n >= 2 && n <= kPairedLength) {
            using Fn = void (*)(T*, T*, const T* const*, const SInt32*, Runs, Rounding);
            static constexpr Fn sweeps[kPairedLength + 1] = { nullptr, nullptr, sweep_pair_avx512<2, T>,
                sweep_pair_avx512<3, T>, sweep_pair_avx512<4, T>, sweep_pair_avx512<5, T>, sweep_pair_avx512<6, T>,
                sweep_pair_avx512<7, T>, sweep_pair_avx512<8, T>, sweep_pair_avx512<9, T>, sweep_pair_avx512<10, T>,
                sweep_pair_avx512<11, T>, sweep_pair_avx512<12, T>, sweep_pair_avx512<13, T>, sweep_pair_avx512<14, T>,
                sweep_pair_avx512<15, T>, sweep_pair_avx512<16, T> };
            sweeps[n](out0, out1, rows, kernel.taps.data(), runs, rounding);
            return;
        }
#endif
        (*this)(acc, out0, runs, [rows](SInt32 k) { return rows[k]; });
        (*this)(acc, out1, runs, [rows](SInt32 k) { return rows[k + 1]; });
    }

    // out[x] = the rounded Σ taps[k] · source(k)[x] for x < count (count ≤ the width), eight
    // terms a sweep while more than four are left (a length-16 kernel in one sweep, its sums
    // never stored between sweeps), else four, or two when no more than two are left, the
    // accumulator row holding the partial sums between sweeps. The sums are the same
    // integers in any order of the terms.
    template <typename Source>
    void operator()(SInt32* acc, T* out, SInt32 count, Source source) const
    {
        const SInt32 whole[2] = { 0, count };
        (*this)(acc, out, Runs { whole, 1 }, source);
    }

    // The same over runs of samples, source(k)[x] for x in each run.
    template <typename Source>
    void operator()(SInt32* acc, T* out, Runs runs, Source source) const
    {
        const SInt32 n = SInt32(kernel.taps.size());
        for (SInt32 i = 0; i < terms;) {
            const int group = terms - i > 4 ? 8 : terms - i > 2 ? 4 : 2;
            SweepTerms<T> t;
            for (int g = 0; g < group; ++g, ++i) {
                if (i >= terms) {
                    t.a[g] = t.b[g] = zeros.data();
                    t.tap[g] = 0;
                    continue;
                }
                t.tap[g] = kernel.taps[size_t(i)];
                t.a[g] = source(i);
                t.b[g] = symmetric && i < n - 1 - i ? source(n - 1 - i) : zeros.data();
            }
            const bool first = i == group, last = i >= terms;
            if (group == 8)
                (first ? (last ? sweep<true, true, 8, T> : sweep<true, false, 8, T>)
                       : (last ? sweep<false, true, 8, T> : sweep<false, false, 8, T>))(acc, out, t, runs, rounding);
            else if (group == 4)
                (first ? (last ? sweep<true, true, 4, T> : sweep<true, false, 4, T>)
                       : (last ? sweep<false, true, 4, T> : sweep<false, false, 4, T>))(acc, out, t, runs, rounding);
            else
                (first ? (last ? sweep<true, true, 2, T> : sweep<true, false, 2, T>)
                       : (last ? sweep<false, true, 2, T> : sweep<false, false, 2, T>))(acc, out, t, runs, rounding);
        }
    }
};

template <typename T>
struct Plane {
    UInt8* base;
    long rowBytes;
    SInt32 width;
    SInt32 height;
    T* row(SInt32 y) const { return reinterpret_cast<T*>(base + long(y) * rowBytes); }
};

// Masks are mostly wholly empty or wholly covered. The blur first finds where each row
// changes along itself (sample by sample) and, in chunks of kChunk samples, where it
// differs from the row below; only chunks holding an output whose blur window reaches
// such a change are convolved. Everywhere
// else every window holds one value. A blur of 8-bit samples leaves any such value as it
// is, so those samples are already right and are not touched. The taps of a 16-bit blur
// lose more than half a level on all but the smallest values (the top among those it
// moves), but a window of one value v still blurs to one known value, each pass rounding
// Σ taps · v: such stretches are filled with it rather than convolved (and the flat floor
// of a height field, 0, is left as it is).
constexpr SInt32 kChunk = 16;

// One bitmap of chunks for each of a range of rows (first row `firstRow`), in storage
// the caller keeps from one blur to the next rather than allocated and cleared for each.
// Nothing is cleared here; whoever fills a row clears it first.
class ChunkRows {
public:
    ChunkRows(std::vector<UInt64>& storage, SInt32 firstRow, SInt32 rows, SInt32 chunks)
        : m_first(firstRow)
        , m_words((chunks + 63) / 64)
    {
        if (storage.size() < size_t(rows) * size_t(m_words))
            storage.resize(size_t(rows) * size_t(m_words));
        m_bits = storage.data();
    }
    UInt64* row(SInt32 r) { return m_bits + size_t(r - m_first) * size_t(m_words); }
    SInt32 words() const { return m_words; }
    void clear_rows(SInt32 from, SInt32 end)
    {
        if (end > from)
            std::fill_n(row(from), size_t(end - from) * size_t(m_words), UInt64(0));
    }

private:
    SInt32 m_first;
    SInt32 m_words;
    UInt64* m_bits = nullptr;
};

// Sets bits c0 … c1 − 1, a word at a time.
void mark_chunks(UInt64* bits, SInt32 c0, SInt32 c1)
{
    while (c0 < c1) {
        const SInt32 end = std::min(c1, (c0 | 63) + 1);
        const UInt64 upTo = end - (c0 & ~63) == 64 ? ~UInt64(0) : (UInt64(1) << (end & 63)) - 1;
        bits[c0 >> 6] |= upTo & (~UInt64(0) << (c0 & 63));
        c0 = end;
    }
}

// The chunks of a word of 64 samples that hold a set bit, as its four low bits: the bit
// at the foot of each 16-bit quarter, once each quarter is folded onto it, is gathered by
// a multiply whose other products land on bits below 48, apart and without carries.
inline UInt64 chunks_of_samples(UInt64 bits)
{
    static_assert(kChunk == 16);
    bits |= bits >> 8;
    bits |= bits >> 4;
    bits |= bits >> 2;
    bits |= bits >> 1;
    bits &= 0x0001000100010001ull;
    return (bits * 0x0001000200040008ull) >> 48 & 0xF;
}

constexpr SInt32 floor_div(SInt32 a, SInt32 b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Into `out` (the words of `chunks` bits), each set bit of `bits` (`bitWords` words)
// widened to the bits from … to places on from it: out bit c is set when one of bits
// c − to … c − from is. A word of the result is a few shifted words of `bits`.
void widen_chunks(const UInt64* bits, SInt32 bitWords, SInt32 from, SInt32 to, UInt64* out, SInt32 chunks)
{
    const SInt32 words = (chunks + 63) / 64;
    auto word = [&](SInt32 i) { return i >= 0 && i < bitWords ? bits[i] : UInt64(0); };
    for (SInt32 k = 0; k < words; ++k) {
        UInt64 v = 0;
        for (SInt32 d = from; d <= to; ++d) {
            // The bit of `bits` that lands on bit 0 of word k, as word and place.
            const SInt32 s = 64 * k - d, i = s >> 6, place = s & 63;
            v |= place ? word(i) >> place | word(i + 1) << (64 - place) : word(i);
        }
        out[k] = v;
    }
    if (chunks % 64)
        out[words - 1] &= (UInt64(1) << (chunks % 64)) - 1;
}

// The top bit of each 16-bit quarter of `bits` that holds a set bit, the other bits clear.
inline UInt64 nonzero_quarters(UInt64 bits)
{
    constexpr UInt64 low15 = 0x7FFF7FFF7FFF7FFFull;
    return (((bits & low15) + low15) | bits) & ~low15;
}

// Where a row changes along itself, turned at once into the chunks holding an output whose
// window meets a change: a change between samples j − 1 and j (0 ≤ j ≤ w, the top value
// beyond the row's ends) is in the windows of outputs j − before … j + after. The scan
// hands the changes over as it finds them, gathered a word of samples at a time in a
// register, and each word is marked there rather than stored as bits of the row, to be
// read back and cleared.
class AcrossMarks {
public:
    // Marks are kept in `chunks` bits; a reach `before` + `after` below 0 marks nothing.
    // With `track`, the first and the last change within the row are kept as well.
    AcrossMarks(SInt32 before, SInt32 after, SInt32 chunks, SInt32 w, bool track)
        : m_w(w)
        , m_track(track)
        , m_chunks(chunks)
        , m_words((chunks + 63) / 64)
        , m_before(before)
        , m_after(after)
        , m_mode(before + after < 0 ? Mode::None : before > kChunk || after > kChunk ? Mode::Wide : Mode::Quarters)
        , m_lastOf(after > 0 ? (~UInt64(0) << (16 - std::min(after, 16)) & 0xFFFF) * 0x0001000100010001ull : 0)
        , m_firstOf(before > 0 ? ((UInt64(1) << std::min(before, 16)) - 1) * 0x0001000100010001ull : 0)
    {
    }

    // Starts a row, its marks (the words of the chunks) cleared; with none, the row's
    // changes are marked where nothing reads them.
    void start(UInt64* marks)
    {
        if (!marks) {
            m_unread.resize(size_t(m_words));
            marks = m_unread.data();
        }
        m_marks = marks;
        for (SInt32 k = 0; k < m_words; ++k)
            marks[k] = 0;
        if (m_mode == Mode::Wide) {
            // Kept by the thread from one row to the next: this runs for every row scanned.
            thread_local std::vector<UInt64> t_chunkBits;
            t_chunkBits.assign(size_t(m_words) + 1, 0);
            m_chunkBits = t_chunkBits.data();
        }
        m_pendingWord = 0;
        m_pending = 0;
        m_firstInner = m_w;
        m_lastInner = 0;
    }

    // `bits` at samples j, j + 1, …, all within one word.
    void add(SInt32 j, UInt64 bits)
    {
        if (j >> 6 != m_pendingWord) {
            flush();
            m_pendingWord = j >> 6;
        }
        m_pending |= bits << (j & 63);
    }

    // The first and the last change within the row (0 < j < w), once it is finished and
    // when tracked: w and 0 when there is none.
    SInt32 first_inner() const { return m_firstInner; }
    SInt32 last_inner() const { return m_lastInner; }

    // Ends the row: its marks are complete.
    void finish()
    {
        flush();
        if (m_mode == Mode::Wide) {
            const SInt32 from = -floor_div(m_before + kChunk - 1, kChunk), to = floor_div(m_after + kChunk - 1, kChunk);
            widen_chunks(m_chunkBits, m_words + 1, from, to, m_marks, m_chunks);
        } else if (m_chunks % 64)
            m_marks[m_words - 1] &= (UInt64(1) << (m_chunks % 64)) - 1;
    }

private:
    enum class Mode { None, Quarters, Wide };

    void flush()
    {
        if (!m_pending)
            return;
        mark_word(m_pendingWord, m_pending);
        if (!m_track) {
            m_pending = 0;
            return;
        }
        UInt64 inner = m_pending;
        if (m_pendingWord == 0)
            inner &= ~UInt64(1);
        if (m_pendingWord == m_w >> 6)
            inner &= ~(UInt64(1) << (m_w & 63));
        if (inner) {
            m_firstInner = std::min(m_firstInner, 64 * m_pendingWord + __builtin_ctzll(inner));
            m_lastInner = std::max(m_lastInner, 64 * m_pendingWord + 63 - __builtin_clzll(inner));
        }
        m_pending = 0;
    }

    // Word k of the changes. A word is four chunks, tested a quarter at a time, so that a
    // change marks the chunks its outputs lie in and no more: chunk c is marked when a
    // change lies in samples 16c − after … 16c + 15 + before, in chunk c itself, in the
    // last `after` samples of chunk c − 1 or in the first `before` of chunk c + 1 (a
    // chunk's worth of widening either side marked twice the chunks an edge needs).
    // Longer reaches are widened a whole chunk at a time.
    void mark_word(SInt32 k, UInt64 bits)
    {
        if (m_mode == Mode::Wide) {
            m_chunkBits[size_t(k) >> 4] |= chunks_of_samples(bits) << (4 * k & 63);
            return;
        }
        if (m_mode == Mode::None)
            return;
        // Quarters of chunks 4k … 4k + 3; those reached from the chunk before move up a
        // quarter (the last into chunk 4k + 4), those from the chunk after down a quarter
        // (the first into chunk 4k − 1): bit 15 + 16i of `mid` is chunk 4k + i.
        const UInt64 self = nonzero_quarters(bits), up = nonzero_quarters(bits & m_lastOf),
                     down = nonzero_quarters(bits & m_firstOf);
        const UInt64 mid = self | up << 16 | down >> 16;
        // Chunks 4k − 1 … 4k + 4 as bits 0 … 5.
        UInt64 m = (down >> 15 & 1) | (((mid >> 15 & 0x0001000100010001ull) * 0x0001000200040008ull) >> 47 & 0x1E)
            | (up >> 63) << 5;
        SInt32 c = 4 * k - 1;
        if (c < 0) {
            m >>= 1;
            c = 0;
        }
        const SInt32 word = c >> 6, place = c & 63;
        if (word < m_words)
            m_marks[word] |= m << place;
        if (place > 58 && word + 1 < m_words)
            m_marks[word + 1] |= m >> (64 - place);
    }

    SInt32 m_w;
    bool m_track;
    SInt32 m_chunks, m_words, m_before, m_after;
    Mode m_mode;
    UInt64 m_lastOf, m_firstOf;
    UInt64* m_marks = nullptr;
    UInt64* m_chunkBits = nullptr;
    std::vector<UInt64> m_unread;
    SInt32 m_pendingWord = 0;
    UInt64 m_pending = 0;
    SInt32 m_firstInner = 0, m_lastInner = 0;
};

// Into `out`, `words` words of `first` ORed with those of `count` rows from `rows`, one
// every `stride` words, each word gathered in a register: ORed into memory a row at a
// time, each word waited on the store before. The count of words is fixed, so that each
// is a register of its own.
template <int words>
void fold_rows(UInt64* out, const UInt64* first, const UInt64* rows, SInt32 count, SInt32 stride)
{
    UInt64 m[words];
    for (int k = 0; k < words; ++k)
        m[k] = first[k];
    for (SInt32 j = 0; j < count; ++j)
        for (int k = 0; k < words; ++k)
            m[k] |= rows[size_t(j) * size_t(stride) + size_t(k)];
    for (int k = 0; k < words; ++k)
        out[k] = m[k];
}

// Calls f(first, end) for each run of marked chunks, in samples clipped to the width; a run
// is found a word of chunks at a time.
template <typename F>
void for_each_run(const UInt64* bits, SInt32 chunks, SInt32 width, F f)
{
    const SInt32 words = (chunks + 63) / 64;
    SInt32 i = 0;
    UInt64 word = words ? bits[0] : 0;
    for (;;) {
        while (!word) {
            if (++i >= words)
                return;
            word = bits[i];
        }
        const SInt32 first = i * 64 + __builtin_ctzll(word);
        if (first >= chunks)
            return;
        // The run ends at the first clear bit from `first` on.
        UInt64 clear = ~bits[i] & (~UInt64(0) << (first & 63));
        while (!clear && ++i < words)
            clear = ~bits[i];
        const SInt32 end = std::min(chunks, clear ? i * 64 + __builtin_ctzll(clear) : words * 64);
        f(first * kChunk, std::min(width, end * kChunk));
        if (end >= chunks || !clear)
            return;
        // Bits of word i from `end` on.
        word = bits[i] & (~UInt64(0) << (end & 63));
    }
}

// The samples j of chunk c whose neighbour j − 1 differs, as bits from the chunk's first.
template <typename T>
UInt64 sample_changes(const T* src, SInt32 c)
{
    UInt64 bits = 0;
    for (SInt32 i = 0; i < kChunk; ++i)
        bits |= UInt64(src[c * kChunk + i] != src[c * kChunk + i - 1]) << i;
    return bits;
}

// For each whole chunk after the first: where the row changes between neighbours within
// it (bits in `along`) and whether it differs from `below` (a bit in `down`). Most
// of a mask is wholly covered or wholly empty, so 64 bytes are first compared at once and
// passed over when nothing in them changes; only where something does is each chunk
// folded to its bits. The bits of up to 64 chunks are gathered in registers before they
// are stored.
template <typename T>
LV_VECTORISED void scan_chunks(
    const T* src, const T* below, SInt32 firstChunk, SInt32 endChunk, AcrossMarks& along, UInt64* down)
{
    typedef UInt64 Bytes32 __attribute__((vector_size(32)));
    typedef UInt64 Bytes16 __attribute__((vector_size(16)));
    constexpr SInt32 bytes = kChunk * SInt32(sizeof(T));
    constexpr SInt32 groupChunks = 64 / bytes;
    static_assert(bytes % 16 == 0 && 64 % bytes == 0);
    for (SInt32 c = firstChunk; c < endChunk;) {
        const SInt32 word = c >> 6, wordEnd = std::min(endChunk, (word + 1) * 64);
        UInt64 d = 0;
        while (c < wordEnd) {
            const UInt8* s = reinterpret_cast<const UInt8*>(src + c * kChunk);
            const UInt8* b = reinterpret_cast<const UInt8*>(below + c * kChunk);
            if (c + groupChunks <= wordEnd) {
                Bytes32 here0, here1, left0, left1, under0, under1;
                std::memcpy(&here0, s, 32);
                std::memcpy(&here1, s + 32, 32);
                std::memcpy(&left0, s - sizeof(T), 32);
                std::memcpy(&left1, s + 32 - sizeof(T), 32);
                std::memcpy(&under0, b, 32);
                std::memcpy(&under1, b + 32, 32);
                const Bytes32 x = (here0 ^ left0) | (here1 ^ left1) | (here0 ^ under0) | (here1 ^ under1);
                if (!((x[0] | x[1]) | (x[2] | x[3]))) {
                    c += groupChunks;
                    continue;
                }
            }
            Bytes16 x = {}, y = {};
            for (SInt32 i = 0; i < bytes; i += 16) {
                Bytes16 here, left, under;
                std::memcpy(&here, s + i, 16);
                std::memcpy(&left, s + i - sizeof(T), 16);
                std::memcpy(&under, b + i, 16);
                x |= here ^ left;
                y |= here ^ under;
            }
            if ((x[0] | x[1]) != 0)
                along.add(c * kChunk, sample_changes(src, c));
            d |= UInt64((y[0] | y[1]) != 0) << (c & 63);
            ++c;
        }
        down[word] |= d;
    }
}

#if defined(__x86_64__)
LV_AVX2 inline __m256i load32(const UInt8* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
LV_AVX2 inline __m128i load16(const UInt8* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// scan_chunks with AVX2: a stretch of 64 unchanged bytes costs one test of the folded
// differences, where the compiler's version took the folded vector apart lane by lane.
template <typename T>
LV_AVX2 void scan_chunks_avx2(
    const T* src, const T* below, SInt32 firstChunk, SInt32 endChunk, AcrossMarks& along, UInt64* down)
{
    constexpr SInt32 bytes = kChunk * SInt32(sizeof(T));
    constexpr SInt32 groupChunks = 64 / bytes;
    constexpr SInt32 step = SInt32(sizeof(T));
    for (SInt32 c = firstChunk; c < endChunk;) {
        const SInt32 word = c >> 6, wordEnd = std::min(endChunk, (word + 1) * 64);
        UInt64 d = 0;
        while (c < wordEnd) {
            const UInt8* s = reinterpret_cast<const UInt8*>(src + c * kChunk);
            const UInt8* b = reinterpret_cast<const UInt8*>(below + c * kChunk);
            if (c + groupChunks <= wordEnd) {
                const __m256i here0 = load32(s), here1 = load32(s + 32);
                const __m256i x = _mm256_or_si256(
                    _mm256_or_si256(_mm256_xor_si256(here0, load32(s - step)), _mm256_xor_si256(here1, load32(s + 32 - step))),
                    _mm256_or_si256(_mm256_xor_si256(here0, load32(b)), _mm256_xor_si256(here1, load32(b + 32))));
                if (_mm256_testz_si256(x, x)) {
                    c += groupChunks;
                    continue;
                }
            }
            __m128i x = _mm_setzero_si128(), y = _mm_setzero_si128();
            for (SInt32 i = 0; i < bytes; i += 16) {
                const __m128i here = load16(s + i);
                x = _mm_or_si128(x, _mm_xor_si128(here, load16(s + i - step)));
                y = _mm_or_si128(y, _mm_xor_si128(here, load16(b + i)));
            }
            if (!_mm_testz_si128(x, x))
                along.add(c * kChunk, sample_changes(src, c));
            d |= UInt64(!_mm_testz_si128(y, y)) << (c & 63);
            ++c;
        }
        down[word] |= d;
    }
}

#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// 64 bytes of a row from p, the lanes outside `valid` holding `top` (and not read).
LV_AVX512 inline __m512i load_row_bytes(const UInt8* p, UInt64 valid, UInt8 top)
{
    return _mm512_mask_loadu_epi8(_mm512_set1_epi8(char(top)), __mmask64(valid), p);
}

LV_AVX512 inline __m512i load_row_bytes(const UInt16* p, UInt64 valid, UInt16 top)
{
    return _mm512_mask_loadu_epi16(_mm512_set1_epi16(short(top)), __mmask32(valid), p);
}

// The samples of a 64-byte step whose difference is not zero, one bit a sample.
LV_AVX512 inline UInt64 nonzero_samples(__m512i x, const UInt8*) { return _mm512_test_epi8_mask(x, x); }
LV_AVX512 inline UInt64 nonzero_samples(__m512i x, const UInt16*) { return _mm512_test_epi16_mask(x, x); }

// The chunks of a 64-byte step holding a difference, one bit a chunk, from the 8-byte
// lanes of the step's differences that are not zero: the lanes of each chunk folded onto
// its first, and those first lanes gathered.
template <typename T>
LV_AVX512 inline UInt32 chunks_of_lanes(UInt32 lanes)
{
    if constexpr (sizeof(T) == 1)
        return _pext_u32(lanes | lanes >> 1, 0x55);
    else
        return _pext_u32(lanes | lanes >> 1 | lanes >> 2 | lanes >> 3, 0x11);
}

LV_AVX512 inline __m512i broadcast_sample(UInt8 v) { return _mm512_set1_epi8(char(v)); }
LV_AVX512 inline __m512i broadcast_sample(UInt16 v) { return _mm512_set1_epi16(short(v)); }

// scan_row with AVX-512, the whole row 64 bytes a step: the first step and those at the
// row's end read only the samples of the row (masked loads), the others count as the top
// value, so no sample is compared one at a time. A step with no difference costs one test.
template <typename T>
LV_AVX512 void scan_row_avx512(const T* src, const T* below, SInt32 w, T top, AcrossMarks& along, UInt64* down)
{
    constexpr SInt32 step = 64 / SInt32(sizeof(T));
    constexpr UInt64 all = step == 64 ? ~UInt64(0) : (UInt64(1) << step) - 1;
    // The lanes i of a step at a with from ≤ a + i < to.
    auto lanes = [&](SInt32 a, SInt32 from, SInt32 to) {
        const SInt32 lo = std::clamp(from - a, 0, step), hi = std::clamp(to - a, 0, step);
        const UInt64 upTo = hi >= 64 ? ~UInt64(0) : (UInt64(1) << hi) - 1;
        return hi > lo ? upTo & ~((UInt64(1) << lo) - 1) : UInt64(0);
    };
    // The bits of `down` are gathered a word at a time in a register and stored when the
    // steps move on to the next word: stored step by step, each store made the next step
    // load the array's address again.
    SInt32 downAt = 0;
    UInt64 downBits = 0;
    for (SInt32 a = 0; a <= w; a += step) {
        // Two steps inside the row that change nowhere, passed on one test: every sample
        // equals the one before the steps and the one below ((a ^ b) | (a ^ c) is one
        // ternary-logic instruction, 0x7E). After such a pair the sample before the next
        // is that same value, so it is broadcast once for a whole flat stretch, and no
        // sample is moved a place along to meet its neighbour.
        if (a > 0 && a + 2 * step <= w) {
            const __m512i same = broadcast_sample(src[a - 1]);
            do {
                const __m512i x0 = _mm512_ternarylogic_epi64(
                    _mm512_loadu_si512(src + a), same, _mm512_loadu_si512(below + a), 0x7E);
                const __m512i x1 = _mm512_ternarylogic_epi64(
                    _mm512_loadu_si512(src + a + step), same, _mm512_loadu_si512(below + a + step), 0x7E);
                const __m512i x = _mm512_or_si512(x0, x1);
                if (_mm512_test_epi64_mask(x, x)) {
                    // The first step of the pair unchanged: the step below starts at the
                    // second, not again at a step already known to hold nothing.
                    if (!_mm512_test_epi64_mask(x0, x0))
                        a += step;
                    break;
                }
                a += 2 * step;
            } while (a + 2 * step <= w);
        }
        if (a > w)
            break;
        __m512i here, left, under;
        if (a > 0 && a + step <= w) {
            here = _mm512_loadu_si512(src + a);
            left = _mm512_loadu_si512(src + a - 1);
            under = _mm512_loadu_si512(below + a);
        } else if (a == 0 && step <= w) {
            // The row's first step, whole: the samples before it are the top value, moved in
            // from a vector of it rather than through masked loads (every row starts so).
            here = _mm512_loadu_si512(src);
            under = _mm512_loadu_si512(below);
            const __m512i lanesBefore = _mm512_alignr_epi64(here, broadcast_sample(top), 6);
            left = _mm512_alignr_epi8(here, lanesBefore, 16 - int(sizeof(T)));
        } else {
            const UInt64 inside = lanes(a, 0, w) & all;
            // Sample j − 1 for lane j, in the row for 1 ≤ j ≤ w; the load's address is
            // taken as an integer, as lane 0 of the first step lies before the row.
            const auto* before = reinterpret_cast<const T*>(reinterpret_cast<std::uintptr_t>(src + a) - sizeof(T));
            here = load_row_bytes(src + a, inside, top);
            left = load_row_bytes(before, lanes(a, 1, w + 1) & all, top);
            under = load_row_bytes(below + a, inside, top);
        }
        const __m512i x = _mm512_xor_si512(here, left), y = _mm512_xor_si512(here, under);
        const UInt64 alongSamples = nonzero_samples(x, src);
        const UInt32 downLanes = _mm512_test_epi64_mask(y, y);
        if (!(alongSamples | downLanes))
            continue;
        // A step's samples lie in one word of bits, and so do its chunks; those past the
        // row have no bits.
        if (alongSamples)
            along.add(a, alongSamples);
        const SInt32 c = a / kChunk;
        if (const UInt64 bits = chunks_of_lanes<T>(downLanes)) {
            if (c >> 6 != downAt) {
                down[downAt] |= downBits;
                downAt = c >> 6;
                downBits = 0;
            }
            downBits |= bits << (c & 63);
        }
    }
    down[downAt] |= downBits;
}

#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif

// The changes of one row, as bits: `along` gets each j (0 ≤ j ≤ w) whose samples j − 1
// and j differ, the samples outside the row counting as the top value; `down` the chunks
// where the row differs from `below`. Bits are only set: `down` is cleared by the caller
// first, and `along` started for the row.
template <typename T>
void scan_row(const T* src, const T* below, SInt32 w, T top, AcrossMarks& along, UInt64* down)
{
    const SInt32 whole = w / kChunk;
#if defined(__x86_64__)
    if (has_avx512()) {
        scan_row_avx512(src, below, w, top, along, down);
        return;
    }
#endif
    if (whole > 1) {
#if defined(__x86_64__)
        if (has_avx2())
            scan_chunks_avx2(src, below, 1, whole, along, down);
        else
#endif
            scan_chunks(src, below, 1, whole, along, down);
    }
    auto scalar = [&](SInt32 from, SInt32 to) {
        for (SInt32 j = from; j < to; ++j) {
            const T left = j == 0 ? top : src[j - 1];
            const T here = j == w ? top : src[j];
            if (left != here)
                along.add(j, 1);
            if (j < w && src[j] != below[j])
                mark_chunks(down, j / kChunk, j / kChunk + 1);
        }
    };
    scalar(0, std::min(w, kChunk));
    scalar(std::max(std::min(w, kChunk), whole * kChunk), w + 1);
}

#if defined(__x86_64__)
// 16-bit samples 32 at a time, then a chunk of 16 if one is left (a stretch is most often
// whole chunks), the last few with one masked store: a masked store costs several plain
// ones on some processors.
LV_AVX512 void fill_samples_avx512(UInt16* out, SInt32 count, UInt16 v)
{
    const __m512i all = _mm512_set1_epi16(short(v));
    SInt32 i = 0;
    for (; i + 32 <= count; i += 32)
        _mm512_storeu_si512(out + i, all);
    if (i + 16 <= count) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_set1_epi16(short(v)));
        i += 16;
    }
    if (i < count)
        _mm512_mask_storeu_epi16(out + i, __mmask32((UInt64(1) << (count - i)) - 1), all);
}
#endif

// Fills `count` samples with v: a stretch of a flat region is often hundreds of samples,
// which a plain loop of 16-bit stores (the compiler's at -O2) writes one at a time.
template <typename T>
LV_VECTORISED void fill_samples(T* out, SInt32 count, T v)
{
    if constexpr (sizeof(T) == 1) {
        std::memset(out, v, size_t(count));
    } else {
#if defined(__x86_64__)
        if (has_avx512()) {
            fill_samples_avx512(out, count, v);
            return;
        }
#endif
        for (SInt32 i = 0; i < count; ++i)
            out[i] = v;
    }
}

// The blur across of samples a … e − 1 of a row of width w. Output x reads samples
// x − half … x − half + n − 1: a run whose outputs all lie from half up to w − n + half
// reads the row alone and is added to `middle` as a run of x − half, to be swept with the
// others; a run holding an output that reads beyond the row's ends is added to `edges`
// whole, to be swept from `padded`, which holds sample s at s + half and the top value
// beyond the row's ends (filled once a band): only the samples its outputs read are
// copied into it.
template <typename T>
void split_across(SInt32 n, SInt32 w, const T* src, T* padded, SInt32 a, SInt32 e, std::vector<SInt32>& middle,
    std::vector<SInt32>& edges)
{
    const SInt32 half = n / 2;
    if (a >= half && e <= w - n + half + 1) {
        middle.push_back(a - half);
        middle.push_back(e - half);
        return;
    }
    // Whole: split where the outputs reading beyond the row begin, its pieces would each
    // end part of the way through a step of the sweep.
    const SInt32 s0 = std::max(0, a - half), s1 = std::min(w, e - half + n - 1);
    if (s1 > s0)
        std::memcpy(padded + s0 + half, src + s0, size_t(s1 - s0) * sizeof(T));
    edges.push_back(a);
    edges.push_back(e);
}

// The buffer split_across copies samples into: sample s of a row of width w at s + half,
// the top value beyond the row's ends.
template <typename T>
T* padded_row(std::vector<T>& storage, SInt32 w, SInt32 n, T top)
{
    const SInt32 half = n / 2;
    if (storage.size() < size_t(w + n))
        storage.resize(size_t(w + n));
    std::fill_n(storage.data(), half, top);
    std::fill_n(storage.data() + half + w, n - half, top);
    return storage.data();
}

// Sweeps the runs of a row's blur across that split_across laid out. A row convolved at
// its ends (a height field's rows, 0 against the top beyond them) is swept in one call
// from `padded`, its inner runs copied there too: a call costs more than copying the few
// samples they read.
template <typename T>
void sweep_across(const Convolution<T>& convolution, SInt32* acc, T* out, const T* src, T* padded,
    const std::vector<SInt32>& middle, std::vector<SInt32>& edges)
{
    const SInt32 n = SInt32(convolution.kernel.taps.size()), half = n / 2;
    if (edges.empty()) {
        // Output x at x − half of the rows moved by half, so that term k reads src + k.
        convolution(acc + half, out + half, Runs { middle.data(), int(middle.size() / 2) },
            [src](SInt32 k) { return src + k; });
        return;
    }
    for (size_t k = 0; k < middle.size(); k += 2) {
        const SInt32 s0 = middle[k], s1 = middle[k + 1] + n - 1;
        std::memcpy(padded + s0 + half, src + s0, size_t(s1 - s0) * sizeof(T));
        edges.push_back(middle[k] + half);
        edges.push_back(middle[k + 1] + half);
    }
    convolution(acc, out, Runs { edges.data(), int(edges.size() / 2) }, [padded](SInt32 k) { return padded + k; });
}

// A row's first and last chunks where the row holds one value v from its end on, as far
// as those chunks' windows reach: both passes there read only v and the top value beyond
// the row, so their blur is one profile of v for every such row. A height field has its
// flat floor against the top value at both ends of every row, and convolving those two
// chunks of every row, twice, cost more than a tenth of its blur. `across` is the blur
// across of such a chunk, `down` the blur down of n rows that all hold that profile; each
// is the rounded sum the sweeps make, so the samples are the same.
template <typename T>
class RowEnds {
public:
    struct Profile {
        T across[2][kChunk];
        T down[2][kChunk];
    };

    // `tapSum` is the sum of the kernel's taps, `lastChunk` the last chunk of a row.
    RowEnds(const lv::BlurKernel& kernel, const Rounding& rounding, SInt64 tapSum, SInt32 w, SInt32 lastChunk, T top)
        : m_kernel(kernel)
        , m_rounding(rounding)
        , m_tapSum(tapSum)
        , m_w(w)
        , m_last(lastChunk)
        , m_top(top)
        , m_n(SInt32(kernel.taps.size()))
    {
    }

    // Whether rows of width w are long enough, for a kernel of length n, for the windows
    // and flat stretches of their two ends to lie apart.
    static bool applies(SInt32 w, SInt32 n) { return w >= 2 * kChunk + 2 * n; }
    // The first sample of chunk `end` (0 the first chunk, 1 the last) and its count.
    SInt32 from(int end) const { return end ? m_last * kChunk : 0; }
    SInt32 count(int end) const { return end ? m_w - m_last * kChunk : kChunk; }

    // The profiles of v, from the last two values asked for.
    const Profile& of(T v)
    {
        if (m_count > 0 && m_v[0] == v)
            return m_profiles[0];
        if (m_count > 1 && m_v[1] == v) {
            std::swap(m_v[0], m_v[1]);
            std::swap(m_profiles[0], m_profiles[1]);
            return m_profiles[0];
        }
        m_v[1] = m_v[0];
        m_profiles[1] = m_profiles[0];
        m_count = std::min(m_count + 1, 2);
        m_v[0] = v;
        Profile& p = m_profiles[0];
        const SInt32 half = m_n / 2;
        for (int end = 0; end < 2; ++end)
            for (SInt32 i = 0; i < count(end); ++i) {
                const SInt32 x = from(end) + i;
                SInt32 sum = 0;
                for (SInt32 k = 0; k < m_n; ++k) {
                    const SInt32 j = x - half + k;
                    sum += m_kernel.taps[size_t(k)] * SInt32(j < 0 || j >= m_w ? m_top : v);
                }
                p.across[end][i] = T(m_rounding(sum));
                p.down[end][i] = T(m_rounding(SInt32(m_tapSum * SInt64(p.across[end][i]))));
            }
        return p;
    }

private:
    const lv::BlurKernel& m_kernel;
    Rounding m_rounding;
    SInt64 m_tapSum;
    SInt32 m_w;
    SInt32 m_last;
    T m_top;
    SInt32 m_n;
    int m_count = 0;
    T m_v[2] {};
    Profile m_profiles[2] {};
};

// Both passes in one sweep down the image, in place. Row r's blur across goes into a
// ring of the last n + 1 such rows, over the chunks some output still to come will read;
// output rows y and y + 1 then take their blur down from the ring together, over the
// chunks that either needs.
//
// A large image is swept in bands of output rows on the worker threads, in one run with
// no barrier: a band reads the n − 1 rows about each of its borders as they were before
// any band wrote, and the band above a border provides them. At its start it copies the
// rows about its lower border and scans them for changes, then sets the border's flag;
// the band below waits for that flag before it writes a row or reads what was provided.
// Tasks start in index order, so the band above has always started. Every other row is
// scanned by its own band as it sweeps, a few dozen rows ahead of the rows it writes,
// which then marks the chunks its output rows need and sweeps them, reading rows beyond
// its own band from the copies.
template <typename T>
void blur_plane(const Plane<T>& p, const lv::BlurKernel& kernel, T top)
{
    const SInt32 n = SInt32(kernel.taps.size());
    const SInt32 half = n / 2;
    const SInt32 w = p.width, h = p.height;
    const SInt32 chunks = (w + kChunk - 1) / kChunk;
    SInt64 tapSum = 0;
    for (SInt32 t : kernel.taps)
        tapSum += t;
    // What one pass makes of a window holding only c: the rounded Σ taps · c. Whether it
    // is c for every value (so for 8-bit samples, whose taps lose far less than half a
    // level): otherwise uniform stretches are filled with their value after one pass
    // (across) or both, or, in an output row whose window reaches the rows outside the
    // image (which the pass down reads as the top value itself), with the blur down of
    // that window (border_blur).
    // The rounded sum drifts from c by c · (tapSum − scale) / scale, growing with c, so
    // every value is kept when the top is.
    auto one_pass = [&](T c) { return T((tapSum * SInt64(c) + kernel.scale / 2) / kernel.scale); };
    const bool identity = one_pass(top) == top;

    // Rows −n − 1 … h + n: rows outside the image are the top value throughout.
    const SInt32 firstRow = -n - 1, rows = h + 2 * n + 2;
    thread_local std::vector<UInt64> t_across, t_changes, t_needed;
    ChunkRows across(t_across, firstRow, rows, chunks); // chunks whose blur across is not the sample
    // chunks where row r differs from row r + 1, or whose blur across is not the sample
    ChunkRows changes(t_changes, firstRow, rows, chunks);
    ChunkRows needed(t_needed, firstRow, rows, chunks); // chunks of output row y that are convolved
    const SInt32 words = across.words();
    // Rows of the image are cleared as they are scanned; those outside it never are.
    for (ChunkRows* bits : { &across, &changes }) {
        bits->clear_rows(firstRow, 0);
        bits->clear_rows(h, firstRow + rows);
    }
    std::vector<T> topRow(size_t(w), top);
    const Convolution<T> convolution(kernel, w);
    // Where a 16-bit blur's rows end in a flat stretch of a value other than the top, the
    // end chunk is not marked for its blur across: it takes the profile of its value, and
    // an output whose window holds only such rows takes that profile's blur down. Which
    // ends of each row are so, by row. (An 8-bit blur leaves unmarked chunks untouched,
    // and its masks seldom end in anything but the top value.)
    const bool profiledEnds = !identity && RowEnds<T>::applies(w, n);
    thread_local std::vector<UInt8> t_endFlags;
    if (profiledEnds && t_endFlags.size() < size_t(h))
        t_endFlags.resize(size_t(h));
    UInt8* const endFlags = t_endFlags.data();
    const SInt32 lastChunk = chunks - 1, lastWord = lastChunk >> 6;
    const UInt64 lastBit = UInt64(1) << (lastChunk & 63);

    // The bands of output rows. A band reads rows band.first − half … band.end − half +
    // n − 2; those beyond its own rows lie within n − 1 rows of one of its borders. Bands
    // of at least n rows (a short last band joins the one before) keep the rows about one
    // border within the two bands that meet there, apart from those about the next.
    // Every band copies the n − 1 rows about its lower border and blurs across again
    // those about its upper border, which the band above blurs too: two bands a thread
    // rather than four.
    const long bytes = long(w) * h * long(sizeof(T));
    const SInt32 minRows = bytes >= (1L << 20) ? std::max<SInt32>(64, 2 * n) : h;
    std::vector<std::pair<int, int>> bands = lv::split_into_bands(h, minRows, 1, 2);
    if (bands.size() > 1 && bands.back().second - bands.back().first < n) {
        bands[bands.size() - 2].second = bands.back().second;
        bands.pop_back();
    }
    const size_t bandCount = bands.size();
    // Copies of rows b − half … b + n − half − 2 about each inner border b, the copy about
    // the upper border of band i at i − 1 (not cleared: every copied row is written).
    const SInt32 haloRows = n - 1;
    const size_t haloSize = size_t(haloRows) * size_t(w);
    // Kept by the calling thread from one blur to the next, like the bitmaps: a fresh
    // block of this size would be mapped and faulted in again by the bands every time.
    thread_local std::vector<T> t_halos;
    if (t_halos.size() < std::max<size_t>(haloSize * (bandCount - 1), 1))
        t_halos.resize(std::max<size_t>(haloSize * (bandCount - 1), 1));
    T* const haloBase = t_halos.data();
    auto halo_row = [&](size_t upperBand, SInt32 r) -> const T* {
        return haloBase + haloSize * (upperBand - 1) + size_t(r - (bands[upperBand].first - half)) * size_t(w);
    };
    const auto provided = std::make_unique<std::atomic<bool>[]>(bandCount);

    // The change chunks of row r (its along changes widened to the outputs whose window
    // they fall in), from the rows as they were. A change between samples j − 1 and j is
    // inside the window of outputs j + half − n + 1 … j + half − 1.
    auto scan = [&](SInt32 r, AcrossMarks& along) {
        const T* src = r < 0 ? topRow.data() : p.row(r);
        const T* below = r + 1 < h ? p.row(r + 1) : topRow.data();
        UInt64* down = changes.row(r);
        for (SInt32 k = 0; k < words; ++k)
            down[k] = 0;
        UInt64* marks = r < 0 ? nullptr : across.row(r);
        along.start(marks);
        scan_row<T>(src, below, w, top, along, down);
        along.finish();
        if (!identity && (r == -1 || r == h - 1)) {
            // The step between the image and the rows outside it is not a change: the
            // fill of flat chunks gives it its due. The end chunks are convolved, their
            // windows reaching the columns outside too.
            for (SInt32 k = 0; k < words; ++k)
                down[k] = 0;
            mark_chunks(down, 0, 1);
            mark_chunks(down, lastChunk, chunks);
        }
        if (r < 0)
            return;
        if (profiledEnds) {
            // An end is flat when no change within the row reaches its chunk's windows:
            // the end chunk is then marked by the change at the row's end alone.
            UInt8 flags = 0;
            if (src[0] != top && along.first_inner() > kChunk - 1 + (n - 1 - half)) {
                flags |= 1;
                marks[0] &= ~UInt64(1);
            }
            if (src[w - 1] != top && along.last_inner() < lastChunk * kChunk - (half - 1)) {
                flags |= 2;
                marks[lastWord] &= ~lastBit;
            }
            endFlags[r] = flags;
        }
        // The outputs reading this row and the next convolve the chunks of both rows'
        // marks and the changes between them alike: the row of changes holds its marks too.
        for (SInt32 k = 0; k < words; ++k)
            down[k] |= marks[k];
    };

    lv::run_in_parallel(SInt32(bandCount), [&](int i) {
        // Plain locals, not a structured binding: the row lambdas below capture them.
        const int y0 = bands[size_t(i)].first, y1 = bands[size_t(i)].second;
        const bool lowerBorder = size_t(i) + 1 < bandCount;
        // The rows about each border that the band above scans: b − half … b + n − half − 2.
        const SInt32 upperFrom = i > 0 ? y0 + n - half - 1 : -1;
        const SInt32 lowerFrom = lowerBorder ? y1 - half : y1;
        AcrossMarks along(n - 1 - half, half - 1, chunks, w, profiledEnds);
        if (lowerBorder) {
            T* halo = haloBase + haloSize * size_t(i);
            for (SInt32 k = 0; k < haloRows; ++k) {
                const SInt32 r = y1 - half + k;
                if (r >= 0 && r < h)
                    std::memcpy(halo + size_t(k) * size_t(w), p.row(r), size_t(w) * sizeof(T));
                else
                    std::fill_n(halo + size_t(k) * size_t(w), w, top);
            }
            for (SInt32 r = std::max(y1 - half, 0); r < std::min(y1 + n - half - 1, h); ++r)
                scan(r, along);
            provided[size_t(i)].store(true, std::memory_order_release);
        }
        if (i > 0)
            lv::wait_for_flag(provided[size_t(i) - 1]);

        // One pass and both passes of the last two values asked for, kept: each is a 64-bit
        // division, and a flat chunk nearly always holds the value of one of the last two
        // flat chunks (a shape's inside and its outside, in turn along a row).
        struct Recent {
            T in[2], out[2];
        };
        auto recall = [](Recent& recent, T c, auto pass) {
            if (c == recent.in[0])
                return recent.out[0];
            if (c != recent.in[1]) {
                recent.in[1] = c;
                recent.out[1] = pass(c);
            }
            std::swap(recent.in[0], recent.in[1]);
            std::swap(recent.out[0], recent.out[1]);
            return recent.out[0];
        };
        Recent once { { 0, top }, { one_pass(0), one_pass(top) } };
        Recent twice { { 0, top }, { one_pass(one_pass(0)), one_pass(one_pass(top)) } };
        auto one_pass_of = [&](T c) { return recall(once, c, one_pass); };
        auto both_passes_of = [&](T c) { return recall(twice, c, [&](T v) { return one_pass(one_pass(v)); }); };
        // The taps of output row y's window that fall on rows of the image, and the blur
        // down there of a chunk flat in v in each of them: the blur across of v inside the
        // image, the top value itself outside it.
        auto taps_inside = [&](SInt32 y) {
            SInt64 inside = 0;
            for (SInt32 k = std::max<SInt32>(0, half - y); k < std::min<SInt32>(n, h - y + half); ++k)
                inside += kernel.taps[size_t(k)];
            return inside;
        };
        auto border_blur = [&](T v, SInt64 inside) {
            const SInt64 sum = inside * SInt64(one_pass_of(v)) + (tapSum - inside) * SInt64(top);
            return T(convolution.rounding(SInt32(sum)));
        };

        // Scratch rows kept by each thread from one blur to the next; nothing in them is
        // read before this band writes it.
        thread_local std::vector<T> t_ring, t_padded;
        thread_local std::vector<SInt32> t_acc;
        thread_local std::vector<UInt64> t_copied;
        thread_local std::vector<SInt32> t_runs, t_middle, t_edges;
        std::vector<SInt32>& edges = t_edges;
        std::vector<SInt32>& runs = t_runs;
        std::vector<SInt32>& middle = t_middle;
        std::vector<T>& ring = t_ring;
        T* const padded = padded_row(t_padded, w, n, top);
        // Output rows are made two at a time, which read n + 1 rows of the ring.
        const SInt32 m = n + 1;
        if (ring.size() < size_t(m) * size_t(w))
            ring.resize(size_t(m) * size_t(w));
        if (t_acc.size() < size_t(w))
            t_acc.resize(size_t(w));
        SInt32* acc = t_acc.data();
        if (t_copied.size() < size_t(words))
            t_copied.resize(size_t(words));
        thread_local std::vector<UInt64> t_served, t_pairMarks;
        if (t_served.size() < size_t(words)) {
            t_served.resize(size_t(words));
            t_pairMarks.resize(size_t(words));
        }
        RowEnds<T> rowEnds(kernel, convolution.rounding, tapSum, w, lastChunk, top);
        // Source row r as it was before any band wrote: rows of a neighbouring band come
        // from the copies about the border between them.
        auto source_row = [&](SInt32 r) -> const T* {
            if (r >= y0 && r < y1)
                return p.row(r);
            if (r < y0)
                return halo_row(size_t(i), r);
            return halo_row(size_t(i) + 1, r);
        };

        SInt32 scanned = std::max(upperFrom, y0 - 1);
        auto scan_to = [&](SInt32 end) {
            for (end = std::min(end, lowerFrom); scanned < end; ++scanned)
                scan(scanned, along);
        };
        // The chunks output y convolves, for y up to end − 1: the marks across of rows
        // y − half … y − half + n − 1 and the changes down between them, those rows scanned
        // first, a few dozen at a time: a long run of rows read one after another keeps
        // the memory ahead of the scan streaming in, where one row at a time between the
        // sweeps did not.
        constexpr SInt32 kScanAhead = 64;
        SInt32 neededTo = y0;
        auto need_to = [&](SInt32 end) {
            for (end = std::min(end, y1); neededTo < end; ++neededTo) {
                const SInt32 y = neededTo, last = y - half + n - 1;
                if (scanned <= last)
                    scan_to(last + kScanAhead);
                // Rows y − half … last − 1 of `changes`, which also hold their marks across,
                // lie one after another. Rows of two words (up to 2,048 samples) are
                // gathered both words at once.
                const UInt64* window = changes.row(y - half);
                if (words == 2)
                    fold_rows<2>(needed.row(y), across.row(last), window, n - 1, words);
                else
                    for (SInt32 k = 0; k < words; ++k)
                        fold_rows<1>(needed.row(y) + k, across.row(last) + k, window + k, n - 1, words);
            }
        };

        // Row r's ring entry becomes its blur across over the chunks some output of the
        // band reads: outputs r + half − n + 1 … r + half, whose windows run on from one
        // another, so that the chunks they convolve are those of the first and the last.
        // The chunks whose blur across is marked are convolved (every output reading the
        // row convolves them); each of the others holds one value, which each window over
        // it holds too, so it takes the sample (8-bit) or its one-pass blur, and the
        // windows of neighbouring such chunks overlap, so a whole run of them holds one
        // value: one fill a run. Rows outside the image are the top value itself.
        //
        // Two output rows are convolved together, each over the chunks either of them needs,
        // so a row serves the chunks of the outputs one either side of its readers too: those
        // of outputs firstReader − 1 … lastReader + 1, which are those of the first two and
        // the last two, whose windows together cover the rows the others' do.
        UInt64* const copied = t_copied.data();
        UInt64* const served = t_served.data();
        // Rows come in order, one slot after another: a division a row cost more than the
        // rest of a row with nothing to convolve.
        SInt32 nextRow = y0 - half, nextSlot = 0;
        auto blur_across = [&](SInt32 r) {
            const SInt32 slot = r == nextRow ? nextSlot : (r - (y0 - half)) % m;
            nextRow = r + 1;
            nextSlot = slot + 1 == m ? 0 : slot + 1;
            const SInt32 firstReader = std::max(y0, r + half - n + 1), lastReader = std::min(y1 - 1, r + half);
            const SInt32 before = std::max(y0, firstReader - 1), after = std::min(y1 - 1, lastReader + 1);
            need_to(after + 1);
            for (SInt32 k = 0; k < words; ++k)
                served[k] = needed.row(before)[k] | needed.row(firstReader)[k] | needed.row(lastReader)[k]
                    | needed.row(after)[k];
            T* out = ring.data() + size_t(slot) * size_t(w);
            if (r < 0 || r >= h) {
                for_each_run(served, chunks, w, [&](SInt32 a, SInt32 e) { fill_samples(out + a, e - a, top); });
                return;
            }
            const T* src = source_row(r);
            const UInt64* marks = across.row(r);
            for (SInt32 k = 0; k < words; ++k)
                copied[k] = served[k] & ~marks[k];
            if (identity) {
                // The samples themselves, a chunk at a time: a row holds a few such chunks
                // (a shape's edges), where one copy from the first to the last moved eight
                // times the bytes. The last chunk of a row may be short.
                for (SInt32 k = 0; k < words; ++k)
                    for (UInt64 bits = copied[k]; bits; bits &= bits - 1) {
                        const SInt32 a = (k * 64 + __builtin_ctzll(bits)) * kChunk;
                        if (a + kChunk <= w)
                            std::memcpy(out + a, src + a, kChunk * sizeof(T));
                        else
                            std::memcpy(out + a, src + a, size_t(w - a) * sizeof(T));
                    }
            } else
                for_each_run(
                    copied, chunks, w, [&](SInt32 a, SInt32 e) { fill_samples(out + a, e - a, one_pass_of(src[a])); });
            if (profiledEnds && endFlags[r]) {
                if ((endFlags[r] & 1) && (served[0] & 1))
                    std::copy_n(rowEnds.of(src[0]).across[0], kChunk, out);
                if ((endFlags[r] & 2) && (served[lastWord] & lastBit))
                    std::copy_n(rowEnds.of(src[w - 1]).across[1], rowEnds.count(1), out + rowEnds.from(1));
            }
            middle.clear();
            edges.clear();
            for_each_run(marks, chunks, w, [&](SInt32 a, SInt32 e) { split_across(n, w, src, padded, a, e, middle, edges); });
            if (!middle.empty() || !edges.empty())
                sweep_across(convolution, acc, out, src, padded, middle, edges);
        };

        // Ring entries 0 … m − 1 twice over, so that the entries output y reads, from
        // (y − y0) mod m on, lie one after another: row r has entry (r − y0 + half) mod m.
        std::vector<const T*> entries(2 * static_cast<size_t>(m));
        for (SInt32 k = 0; k < 2 * m; ++k)
            entries[size_t(k)] = ring.data() + size_t(k % m) * size_t(w);
        for (SInt32 k = 0; k + 1 < n; ++k)
            blur_across(y0 - half + k);
        UInt64* const pairMarks = t_pairMarks.data();
        for (SInt32 y = y0, spin = y0, entry = 0; y < y1;) {
            if (y >= spin) {
                lv::spin_busy_cursor();
                spin += 32;
            }
            const bool two = y + 1 < y1;
            blur_across(y - half + n - 1);
            if (two)
                blur_across(y - half + n);
            const T* const* rowsDown = entries.data() + entry;
            T* out = p.row(y);
            T* out1 = two ? p.row(y + 1) : nullptr;
            const UInt64* marked = needed.row(y);
            if (two) {
                for (SInt32 k = 0; k < words; ++k)
                    pairMarks[k] = marked[k] | needed.row(y + 1)[k];
                marked = pairMarks;
            }
            runs.clear();
            for_each_run(marked, chunks, w, [&](SInt32 a, SInt32 e) {
                runs.push_back(a);
                runs.push_back(e);
            });
            if (!runs.empty()) {
                const Runs all { runs.data(), int(runs.size() / 2) };
                if (two)
                    convolution.pair(acc, out, out1, all, rowsDown);
                else
                    convolution(acc, out, all, [rowsDown](SInt32 k) { return rowsDown[k]; });
            }
            if (!identity) {
                // The other chunks, whose every window holds their one value v (still in the
                // row: nothing has written it): both passes' blur of v where that is not v.
                // Windows of neighbouring chunks overlap, so a run of them holds one value.
                for (SInt32 k = 0; k < words; ++k)
                    copied[k] = ~marked[k];
                for (SInt32 q = 0; q < (two ? 2 : 1); ++q) {
                    T* const row = q ? out1 : out;
                    // A window reaching past the image's top or bottom row: its end chunks
                    // are marked, so no run here holds them.
                    const SInt32 yq = y + q;
                    const bool border = yq < half || yq - half + n > h;
                    const SInt64 inside = border ? taps_inside(yq) : tapSum;
                    for_each_run(copied, chunks, w, [&](SInt32 a, SInt32 e) {
                        const T v = row[a], blurred = border ? border_blur(v, inside) : both_passes_of(v);
                        if (blurred != v)
                            fill_samples(row + a, e - a, blurred);
                        // A window of rows whose end is flat in a value other than the top:
                        // every such row was marked by its end alone, its profile there.
                        if (profiledEnds && v != top) {
                            if (a == 0)
                                std::copy_n(rowEnds.of(v).down[0], kChunk, row);
                            if (e == w)
                                std::copy_n(rowEnds.of(v).down[1], rowEnds.count(1), row + rowEnds.from(1));
                        }
                    });
                }
            }
            y += two ? 2 : 1;
            entry += two ? 2 : 1;
            if (entry >= m)
                entry -= m;
        }
    });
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
