// Convolutions of the vImage stand-in (see VImageConvolve.h).
#include "platform/quickdraw/VImageConvolve.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// The flags that choose an edge style. The other flags may be combined with them freely and do not
// affect the edge test in check.
constexpr vImage_Flags kEdgeFlags = kvImageCopyInPlace | kvImageBackgroundColorFill | kvImageEdgeExtend | kvImageTruncateKernel;

vImage_Error check(const vImage_Buffer* src, const vImage_Buffer* dest, const void* kernel, UInt32 kh, UInt32 kw,
    vImagePixelCount roiX, vImagePixelCount roiY, vImage_Flags flags)
{
    // The pointers are tested first because the later tests read the sizes through them.
    if (!src || !dest || !kernel || !src->data || !dest->data)
        return kvImageNullPointerArgument;
    // An odd size gives the kernel a centre cell: with kw = 3, kw / 2 is 1 and the kernel reaches
    // one pixel to each side.
    if (kh == 0 || kw == 0 || (kh & 1) == 0 || (kw & 1) == 0)
        return kvImageInvalidKernelSize;
    if (std::popcount(flags & kEdgeFlags) != 1)
        return kvImageInvalidEdgeStyle;
    if (roiX > src->width)
        return kvImageInvalidOffset_X;
    if (roiY > src->height)
        return kvImageInvalidOffset_Y;
    // The destination's size is the size of the region worked on, so a source 10 wide with roiX =
    // 2 allows a destination at most 8 wide. This keeps the pixel under the kernel's centre inside
    // the source, which the copying branch of convolve relies on.
    if (roiX + dest->width > src->width || roiY + dest->height > src->height)
        return kvImageRoiLargerThanInputBuffer;
    return kvImageNoError;
}

// Convolves every channel of every destination pixel. Load(x, y, c) reads a source sample,
// Store(x, y, c, value) writes a result; Acc is the sum's type.
template<typename Acc, typename Weight, typename Load, typename Store>
void convolve(const vImage_Buffer& src, const vImage_Buffer& dest, vImagePixelCount roiX, vImagePixelCount roiY,
    const Weight* kernel, int kh, int kw, int channels, int skipChannel, vImage_Flags flags, Load load,
    const Acc* background, Store store, auto finish)
{
    // Signed copies of the sizes, since the kernel's corner can lie at negative coordinates.
    // Results are stored while later pixels are still being read from the source, so with a kernel
    // larger than 1 by 1 the two buffers must not share pixels, or finished values would enter
    // later sums.
    const long sw = long(src.width), sh = long(src.height);
    Acc total = 0;
    for (int i = 0; i < kh * kw; ++i)
        total += Acc(kernel[i]);
    for (long y = 0; y < long(dest.height); ++y)
        for (long x = 0; x < long(dest.width); ++x) {
            long cx = x + long(roiX), cy = y + long(roiY);
            long x0 = cx - kw / 2, y0 = cy - kh / 2;
            // Whether the whole kernel lies inside the source. With sw = 10 and kw = 3, cx = 8
            // gives x0 = 7 and 7 + 3 = 10 fits, while cx = 0 and cx = 9 do not.
            bool fits = x0 >= 0 && y0 >= 0 && x0 + kw <= sw && y0 + kh <= sh;
            for (int c = 0; c < channels; ++c) {
                // A skipped channel is copied at every pixel, a whole pixel only where the kernel
                // sticks out. Both take the source sample under the centre and bypass finish, so
                // no divisor applies.
                if (c == skipChannel || (!fits && (flags & kvImageCopyInPlace))) {
                    store(x, y, c, load(cx, cy, c), true);
                    continue;
                }
                Acc sum = 0, used = 0;
                for (int i = 0; i < kh; ++i)
                    for (int j = 0; j < kw; ++j) {
                        long sx = x0 + j, sy = y0 + i;
                        Acc weight = Acc(kernel[i * kw + j]);
                        bool in = sx >= 0 && sy >= 0 && sx < sw && sy < sh;
                        // Under kvImageTruncateKernel an outside sample falls through every branch
                        // and adds nothing; used then holds just the weights that met a source
                        // pixel.
                        if (in) {
                            sum += weight * load(sx, sy, c);
                            used += weight;
                        } else if (flags & kvImageEdgeExtend) {
                            // Clamping repeats the nearest edge sample: sx = -1 reads column 0 and
                            // sx = sw reads column sw - 1.
                            sum += weight * load(std::clamp(sx, 0L, sw - 1), std::clamp(sy, 0L, sh - 1), c);
                        } else if (flags & kvImageBackgroundColorFill) {
                            sum += weight * background[c];
                        }
                    }
                bool truncated = (flags & kvImageTruncateKernel) && !fits;
                // finish turns the raw sum into the result. It gets used in place of total only
                // for a truncated kernel, so that it can make up for the missing weights.
                store(x, y, c, finish(sum, truncated ? used : total, total, truncated), false);
            }
        }
}

// Rounds to nearest with halves away from zero: 7 / 2 gives (7 + 1) / 2 = 4 and -7 / 2 gives -4.
// Integer division cuts towards zero, so a negative dividend is rounded by its magnitude and
// negated afterwards.
long round_div(long long a, long long b)
{
    if (b == 0)
        b = 1;
    // Moving the sign to the dividend keeps b / 2 a positive bias for both branches below.
    if (b < 0) {
        a = -a;
        b = -b;
    }
    long long q = a >= 0 ? (a + b / 2) / b : -((-a + b / 2) / b);
    return long(q);
}

// Negative weights can take a result below 0 and a small divisor can take it above 255; without
// the clamp the cast would wrap round.
UInt8 clamp8(long v) { return UInt8(std::clamp(v, 0L, 255L)); }

}

vImage_Error vImageConvolve_Planar8(const vImage_Buffer* src, const vImage_Buffer* dest, void*, vImagePixelCount roiX,
    vImagePixelCount roiY, const SInt16* kernel, UInt32 kh, UInt32 kw, SInt32 divisor, Pixel_8 background, vImage_Flags flags)
{
    if (vImage_Error e = check(src, dest, kernel, kh, kw, roiX, roiY, flags))
        return e;
    const long long bg[1] = { background };
    // Rows are rowBytes apart, not width, so padding at the end of a row is stepped over.
    auto load = [&](long x, long y, int) -> long long { return static_cast<const UInt8*>(src->data)[y * long(src->rowBytes) + x]; };
    auto store = [&](long x, long y, int, long long v, bool) { static_cast<UInt8*>(dest->data)[y * long(dest->rowBytes) + x] = clamp8(long(v)); };
    // Scales the divisor by the share of the weights in use. For a 3 by 3 kernel of ones with
    // divisor 9, a corner pixel keeps 4 weights: d = 9 * 4 / 9 = 4, and a flat source of 100 gives
    // 400 / 4 = 100. Weights that total 0 leave the divisor as it is, and a scaled divisor of 0
    // becomes 1.
    auto finish = [&](long long sum, long long used, long long total, bool truncated) -> long long {
        long long d = divisor ? divisor : 1;
        if (truncated && total != 0)
            d = d * used / total;
        return round_div(sum, d ? d : 1);
    };
    // One channel, and a skipChannel of -1 matches none, so the samples are all convolved.
    convolve<long long>(*src, *dest, roiX, roiY, kernel, int(kh), int(kw), 1, -1, flags, load, bg, store, finish);
    return kvImageNoError;
}

vImage_Error vImageConvolve_PlanarF(const vImage_Buffer* src, const vImage_Buffer* dest, void*, vImagePixelCount roiX,
    vImagePixelCount roiY, const float* kernel, UInt32 kh, UInt32 kw, Pixel_F background, vImage_Flags flags)
{
    if (vImage_Error e = check(src, dest, kernel, kh, kw, roiX, roiY, flags))
        return e;
    const double bg[1] = { background };
    auto load = [&](long x, long y, int) -> double {
        // rowBytes counts bytes, so the row is found on a char pointer before x indexes floats.
        return reinterpret_cast<const float*>(static_cast<const char*>(src->data) + y * long(src->rowBytes))[x];
    };
    auto store = [&](long x, long y, int, double v, bool) {
        reinterpret_cast<float*>(static_cast<char*>(dest->data) + y * long(dest->rowBytes))[x] = float(v);
    };
    // There is no divisor here, so a truncated sum is scaled up instead: with total 1 and used
    // 0.75, a flat source v sums to 0.75v and comes back as v. When used is 0 the sum stays
    // unscaled, which avoids dividing by zero. Results are neither rounded nor clamped.
    auto finish = [](double sum, double used, double total, bool truncated) {
        return truncated && used != 0 ? sum * total / used : sum;
    };
    convolve<double>(*src, *dest, roiX, roiY, kernel, int(kh), int(kw), 1, -1, flags, load, bg, store, finish);
    return kvImageNoError;
}

vImage_Error vImageConvolve_ARGB8888(const vImage_Buffer* src, const vImage_Buffer* dest, void*, vImagePixelCount roiX,
    vImagePixelCount roiY, const SInt16* kernel, UInt32 kh, UInt32 kw, SInt32 divisor, const Pixel_8888 background,
    vImage_Flags flags)
{
    if (vImage_Error e = check(src, dest, kernel, kh, kw, roiX, roiY, flags))
        return e;
    // The background is a pointer despite its array type and may be null; zeros then serve as the
    // fill colour.
    long long bg[4] = { 0, 0, 0, 0 };
    if (background)
        for (int c = 0; c < 4; ++c)
            bg[c] = background[c];
    // Channel c of a native 0xAARRGGBB word: alpha, red, green, blue.
    auto shift = [](int c) { return 24 - 8 * c; };
    auto load = [&](long x, long y, int c) -> long long {
        UInt32 p = reinterpret_cast<const UInt32*>(static_cast<const char*>(src->data) + y * long(src->rowBytes))[x];
        return (p >> shift(c)) & 0xFF;
    };
    // Replaces one byte of the destination word and keeps the other three. convolve stores
    // channels 0 to 3 in turn, so by the end nothing of the old pixel is left.
    auto store = [&](long x, long y, int c, long long v, bool) {
        UInt32& p = reinterpret_cast<UInt32*>(static_cast<char*>(dest->data) + y * long(dest->rowBytes))[x];
        p = (p & ~(0xFFu << shift(c))) | (UInt32(clamp8(long(v))) << shift(c));
    };
    // The same divisor scaling as in vImageConvolve_Planar8, applied to each channel separately.
    auto finish = [&](long long sum, long long used, long long total, bool truncated) -> long long {
        long long d = divisor ? divisor : 1;
        if (truncated && total != 0)
            d = d * used / total;
        return round_div(sum, d ? d : 1);
    };
    // Channel 0 is alpha. Skipping it makes convolve copy the source's alpha, so the destination's
    // earlier alpha is not kept.
    int skip = (flags & kvImageLeaveAlphaUnchanged) ? 0 : -1;
    convolve<long long>(*src, *dest, roiX, roiY, kernel, int(kh), int(kw), 4, skip, flags, load, bg, store, finish);
    return kvImageNoError;
}

vImage_Error vImageConvolve_ARGBFFFF(const vImage_Buffer* src, const vImage_Buffer* dest, void*, vImagePixelCount roiX,
    vImagePixelCount roiY, const float* kernel, UInt32 kh, UInt32 kw, const Pixel_FFFF background, vImage_Flags flags)
{
    if (vImage_Error e = check(src, dest, kernel, kh, kw, roiX, roiY, flags))
        return e;
    double bg[4] = { 0, 0, 0, 0 };
    if (background)
        for (int c = 0; c < 4; ++c)
            bg[c] = background[c];
    // The four floats of a pixel lie side by side, so channel c of pixel x is float x * 4 + c of
    // its row.
    auto load = [&](long x, long y, int c) -> double {
        return reinterpret_cast<const float*>(static_cast<const char*>(src->data) + y * long(src->rowBytes))[x * 4 + c];
    };
    auto store = [&](long x, long y, int c, double v, bool) {
        reinterpret_cast<float*>(static_cast<char*>(dest->data) + y * long(dest->rowBytes))[x * 4 + c] = float(v);
    };
    auto finish = [](double sum, double used, double total, bool truncated) {
        return truncated && used != 0 ? sum * total / used : sum;
    };
    // As in the ARGB8888 form, alpha is copied from the source when it is to be left unchanged.
    int skip = (flags & kvImageLeaveAlphaUnchanged) ? 0 : -1;
    convolve<double>(*src, *dest, roiX, roiY, kernel, int(kh), int(kw), 4, skip, flags, load, bg, store, finish);
    return kvImageNoError;
}
