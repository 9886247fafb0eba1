// Fills and 32-bit composites over runs of pixels, in SSE2 where the compiler targets it
// (every x86-64 does) and in portable C++ otherwise; both give the same bytes.
//
// The composites compute mix16(d·257, s·257, W) >> 8 = ⌊(d·(65535 − W) + s·W + 127) / 65280⌋
// for 8-bit channels d, s and a 16-bit weight W. With W = 256·Wh + Wl that is
// ⌊(A + ⌊(B + 127) / 256⌋) / 255⌋ where A = d·(255 − Wh) + s·Wh and B = d·(255 − Wl) + s·Wl,
// so every step fits 16-bit lanes; x / 255 for x < 65536 is (x · 0x8081) >> 23.
#include "platform/quickdraw/PixelLoops_p.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define LV_PIXEL_LOOPS_SSE2 1
#endif

namespace lv {

namespace {
    inline UInt32 mix_channel(UInt32 d, UInt32 s, UInt32 w)
    {
        return (d * (65535u - w) + s * w + 127u) / 65280u;
    }

    inline UInt32 blend_pixel(UInt32 d, UInt32 s, const UInt16 weight[3])
    {
        UInt32 r = mix_channel((d >> 16) & 255, (s >> 16) & 255, weight[0]);
        UInt32 g = mix_channel((d >> 8) & 255, (s >> 8) & 255, weight[1]);
        UInt32 b = mix_channel(d & 255, s & 255, weight[2]);
        return 0xFF000000u | (r << 16) | (g << 8) | b;
    }

    inline UInt32 weighted_pixel(UInt32 d, UInt32 s, UInt32 w)
    {
        if (w == 255)
            return s;
        if (w == 0)
            return d;
        UInt32 out = 0;
        for (int sh = 0; sh < 32; sh += 8)
            out |= mix_channel((d >> sh) & 255, (s >> sh) & 255, w * 257u) << sh;
        return out;
    }

#if LV_PIXEL_LOOPS_SSE2
    // Eight 16-bit channels of d and s through weights split as above (hi = Wh, lo = Wl).
    inline __m128i mix8(__m128i d, __m128i s, __m128i hi, __m128i hiInv, __m128i lo, __m128i loInv)
    {
        __m128i a = _mm_add_epi16(_mm_mullo_epi16(d, hiInv), _mm_mullo_epi16(s, hi));
        __m128i b = _mm_add_epi16(_mm_mullo_epi16(d, loInv), _mm_mullo_epi16(s, lo));
        a = _mm_add_epi16(a, _mm_srli_epi16(_mm_add_epi16(b, _mm_set1_epi16(127)), 8));
        return _mm_srli_epi16(_mm_mulhi_epu16(a, _mm_set1_epi16(short(0x8081))), 7);
    }

    // With one 8-bit weight per pixel, Wh = Wl = w: B = A.
    inline __m128i mix8_same(__m128i d, __m128i s, __m128i w, __m128i wInv)
    {
        __m128i a = _mm_add_epi16(_mm_mullo_epi16(d, wInv), _mm_mullo_epi16(s, w));
        a = _mm_add_epi16(a, _mm_srli_epi16(_mm_add_epi16(a, _mm_set1_epi16(127)), 8));
        return _mm_srli_epi16(_mm_mulhi_epu16(a, _mm_set1_epi16(short(0x8081))), 7);
    }
#endif
}

void fill_run32(UInt32* dst, std::size_t n, UInt32 value)
{
#if LV_PIXEL_LOOPS_SSE2
    while (n > 0 && (reinterpret_cast<std::uintptr_t>(dst) & 15) != 0) {
        *dst++ = value;
        --n;
    }
    __m128i v = _mm_set1_epi32(int(value));
    for (; n >= 16; n -= 16, dst += 16) {
        _mm_store_si128(reinterpret_cast<__m128i*>(dst), v);
        _mm_store_si128(reinterpret_cast<__m128i*>(dst + 4), v);
        _mm_store_si128(reinterpret_cast<__m128i*>(dst + 8), v);
        _mm_store_si128(reinterpret_cast<__m128i*>(dst + 12), v);
    }
    for (; n >= 4; n -= 4, dst += 4)
        _mm_store_si128(reinterpret_cast<__m128i*>(dst), v);
#endif
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = value;
}

void blend_run32_portable(UInt32* dst, const UInt32* src, std::size_t n, const UInt16 weight[3])
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = blend_pixel(dst[i], src[i], weight);
}

void blend_run32(UInt32* dst, const UInt32* src, std::size_t n, const UInt16 weight[3])
{
#if LV_PIXEL_LOOPS_SSE2
    // Lanes hold blue, green, red, alpha of two pixels; alpha's weight is immaterial.
    auto lanes = [&](int shift, bool invert) {
        short c[3];
        for (int i = 0; i < 3; ++i) {
            int part = shift ? weight[i] >> 8 : weight[i] & 255;
            c[i] = short(invert ? 255 - part : part);
        }
        return _mm_setr_epi16(c[2], c[1], c[0], 0, c[2], c[1], c[0], 0);
    };
    const __m128i hi = lanes(8, false), hiInv = lanes(8, true), lo = lanes(0, false), loInv = lanes(0, true);
    const __m128i zero = _mm_setzero_si128(), alpha = _mm_set1_epi32(int(0xFF000000u));
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i l = mix8(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero), hi, hiInv, lo, loInv);
        __m128i h = mix8(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero), hi, hiInv, lo, loInv);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(_mm_packus_epi16(l, h), alpha));
    }
    blend_run32_portable(dst + i, src + i, n - i, weight);
#else
    blend_run32_portable(dst, src, n, weight);
#endif
}

void weighted_copy_run32_portable(UInt32* dst, const UInt32* src, const UInt8* weight, std::size_t n, bool inverted)
{
    const UInt8 flip = inverted ? 0xFF : 0;
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = weighted_pixel(dst[i], src[i], UInt8(weight[i] ^ flip));
}

void weighted_copy_run32(UInt32* dst, const UInt32* src, const UInt8* weight, std::size_t n, bool inverted)
{
#if LV_PIXEL_LOOPS_SSE2
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    const UInt32 flip = inverted ? 0xFFFFFFFFu : 0;
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        UInt32 w4;
        std::memcpy(&w4, weight + i, 4);
        w4 ^= flip;
        if (w4 == 0)
            continue; // all four keep the destination
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if (w4 == 0xFFFFFFFFu) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        // Each pixel's weight spread over its four channel lanes.
        __m128i w = _mm_cvtsi32_si128(int(w4));
        w = _mm_unpacklo_epi8(w, w);
        w = _mm_unpacklo_epi8(w, w);
        __m128i wl = _mm_unpacklo_epi8(w, zero), wh = _mm_unpackhi_epi8(w, zero);
        __m128i l = mix8_same(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero), wl, _mm_sub_epi16(full, wl));
        __m128i h = mix8_same(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero), wh, _mm_sub_epi16(full, wh));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(l, h));
    }
    weighted_copy_run32_portable(dst + i, src + i, weight + i, n - i, inverted);
#else
    weighted_copy_run32_portable(dst, src, weight, n, inverted);
#endif
}

}
