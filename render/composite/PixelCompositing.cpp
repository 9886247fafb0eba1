/*
 * Walks 32-bit pixel maps and 8-bit masks row by row and rewrites the destination in place. Many
 * of the public functions supply only the arithmetic for a pixel or a row; a shared driver turns
 * the handles into Map snapshots, clips the rectangles and applies that arithmetic to what is
 * left. A map without pixels or an empty clip ends the call quietly, with no error for the caller
 * to see. Base addresses are read at the start of a call, so the pixels must stay in place until
 * it returns.
 */
#include "render/composite/PixelCompositing.h"

#include "foundation/BusyCursorState.h"
#include "foundation/QDStateSavers.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// Starts out null; FillWorldExceptRect draws nothing until a world has been assigned here.
GWorldPtr gFillExceptScratchWorld;

namespace {

void spin()
{
    if (gBusyCursorActive)
        SpinBusyCursor();
}

// A snapshot of a pixel map's layout. Coordinates are those of bounds, not offsets from zero: with
// bounds starting at row 10, column 20, 400 bytes a row and 4 bytes a pixel, at(12, 25) is base +
// 2 * 400 + 5 * 4 = base + 820. Nothing is range-checked, so callers clip first.
struct Map {
    UInt8* base;
    SInt32 rowBytes;
    Rect bounds;
    SInt32 bytesPerPixel;

    // T only types the pointer; the column step comes from the map's own depth, so T must be as
    // wide as the map's pixels.
    template<typename T>
    T* at(SInt32 v, SInt32 h) const
    {
        return reinterpret_cast<T*>(base + std::size_t(v - bounds.top) * std::size_t(rowBytes)
            + std::size_t(h - bounds.left) * std::size_t(bytesPerPixel));
    }
};

bool map_of(PixMapHandle pm, Map& m)
{
    // All failure tests come before the first write, so m is untouched when this returns false.
    if (!pm || !*pm || !(*pm)->baseAddr)
        return false;
    m.base = reinterpret_cast<UInt8*>((*pm)->baseAddr);
    // The high bits of a PixMap's rowBytes are flags, not length, and would throw off every row
    // address after the first.
    m.rowBytes = SInt32((*pm)->rowBytes & kRowBytesMask);
    m.bounds = (*pm)->bounds;
    // A depth under 8 bits divides to 0; the floor of 1 keeps columns from all landing on one
    // address.
    m.bytesPerPixel = std::max<SInt32>((*pm)->pixelSize / 8, 1);
    return true;
}

// The shared clip of the two-map frame: both rectangles lose the same rows and columns.
bool clip_pair(const Map& s, const Map& d, Rect& sr, Rect& dr)
{
    // The drivers loop with one width and one height for both maps, so unequal sizes cannot be
    // paired up.
    if (sr.bottom - sr.top != dr.bottom - dr.top || sr.right - sr.left != dr.right - dr.left)
        return false;
    // The larger overhang of the two maps decides the cut. With both maps starting at row 0,
    // dr.top = -3 and sr.top = -1 give t = 3, so dr.top becomes 0 and sr.top becomes 2, and the
    // rows still match.
    SInt32 t = std::max(SInt32(d.bounds.top) - dr.top, SInt32(s.bounds.top) - sr.top);
    if (t > 0) {
        dr.top = SInt16(dr.top + t);
        sr.top = SInt16(sr.top + t);
    }
    SInt32 b = std::max(SInt32(dr.bottom) - d.bounds.bottom, SInt32(sr.bottom) - s.bounds.bottom);
    if (b > 0) {
        dr.bottom = SInt16(dr.bottom - b);
        sr.bottom = SInt16(sr.bottom - b);
    }
    SInt32 l = std::max(SInt32(d.bounds.left) - dr.left, SInt32(s.bounds.left) - sr.left);
    if (l > 0) {
        dr.left = SInt16(dr.left + l);
        sr.left = SInt16(sr.left + l);
    }
    SInt32 r = std::max(SInt32(dr.right) - d.bounds.right, SInt32(sr.right) - s.bounds.right);
    if (r > 0) {
        dr.right = SInt16(dr.right - r);
        sr.right = SInt16(sr.right - r);
    }
    // The cuts can leave a rectangle empty or crossed over when it lies outside a map; both cases
    // count as nothing to draw.
    return dr.bottom > dr.top && dr.right > dr.left;
}

bool clip_one(const Map& m, Rect& r)
{
    // The intersection goes to a separate rectangle so that r changes only on success.
    Rect c;
    if (!SectRect(&r, &m.bounds, &c))
        return false;
    r = c;
    return true;
}

// Runs f(srcPixel, dstPixel, maskByte or null) over the clipped two-map frame.
template<typename S, typename D, typename F>
void two_map(PixMapHandle src, PixMapHandle dst, PixMapHandle mask, const Rect* srIn, const Rect* drIn, F f,
    bool spinPerRow = true)
{
    // The mask is read at the source's coordinates and takes no part in the clip below, so it must
    // cover the clipped source rectangle. Its Map is zeroed because it stays unfilled when there
    // is no mask.
    Map s, d, m {};
    if (!map_of(src, s) || !map_of(dst, d) || (mask && !map_of(mask, m)))
        return;
    Rect sr = *srIn, dr = *drIn;
    if (!clip_pair(s, d, sr, dr))
        return;
    if (!spinPerRow)
        spin();
    for (SInt32 y = 0; y < dr.bottom - dr.top; ++y) {
        if (spinPerRow)
            spin();
        S* sp = s.at<S>(sr.top + y, sr.left);
        D* dp = d.at<D>(dr.top + y, dr.left);
        UInt8* mp = mask ? m.at<UInt8>(sr.top + y, sr.left) : nullptr;
        for (SInt32 x = 0; x < dr.right - dr.left; ++x)
            f(sp[x], dp[x], mp ? mp + x : nullptr);
    }
}

// Shift 24 is alpha, 16 red, 8 green and 0 blue.
constexpr UInt32 ch(UInt32 p, int shift) { return (p >> shift) & 0xFF; }
// Nothing is masked here: an argument above 255 would spill into the neighbouring byte, so callers
// clamp or shift their results first.
constexpr UInt32 pack(UInt32 a, UInt32 r, UInt32 g, UInt32 b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// two_map with the whole row at once: row(srcRow, dstRow, maskRow or null, count), for
// loops the compiler turns into vector code.
template<typename S, typename D, typename R>
void two_map_rows(PixMapHandle src, PixMapHandle dst, PixMapHandle mask, const Rect* srIn, const Rect* drIn, R row)
{
    Map s, d, m {};
    if (!map_of(src, s) || !map_of(dst, d) || (mask && !map_of(mask, m)))
        return;
    Rect sr = *srIn, dr = *drIn;
    if (!clip_pair(s, d, sr, dr))
        return;
    for (SInt32 y = 0; y < dr.bottom - dr.top; ++y) {
        spin();
        // Only the clipped width is handed over, so a row function must stop at count; row padding
        // and pixels outside the rectangle follow.
        row(s.at<S>(sr.top + y, sr.left), d.at<D>(dr.top + y, dr.left),
            mask ? m.at<UInt8>(sr.top + y, sr.left) : nullptr, dr.right - dr.left);
    }
}

// Out of line: inlined into a caller, the loop would take the caller's options and stay
// scalar.
#if defined(__clang__)
#define LV_PIXEL_LOOP __attribute__((noinline))
#else
#define LV_PIXEL_LOOP __attribute__((noinline, optimize("tree-vectorize")))
#endif

// d = s where the mask is clear, d where it is full, between them s · (255 − m) + d · (m + 1)
// in 1/256ths, keeping d's alpha. Masks are mostly wholly clear or wholly full: sixteen
// mask bytes of one kind are passed, or copied, at once.
void composite_row(const UInt32* sp, UInt32* dp, const UInt8* mp, SInt32 n)
{
    // A clear mask copies the whole word, source alpha included; only partial mask values keep the
    // destination's alpha.
    auto one = [&](SInt32 x) {
        const UInt32 m = mp[x];
        if (m == 0) {
            dp[x] = sp[x];
        } else if (m != 255) {
            const UInt32 s = sp[x], d = dp[x];
            // The weights add up to 256, so the shift by 8 is an exact scale and the result cannot
            // pass 255. For m = 128, s = 200, d = 100: w = 127, k = 129, and (25400 + 12900) >> 8
            // = 149.
            const UInt32 w = 255 - m, k = m + 1;
            dp[x] = (d & 0xFF000000u) | pack(0, (ch(s, 16) * w + ch(d, 16) * k) >> 8, (ch(s, 8) * w + ch(d, 8) * k) >> 8,
                (ch(s, 0) * w + ch(d, 0) * k) >> 8);
        }
    };
    SInt32 x = 0;
    for (; x + 16 <= n; x += 16) {
        UInt64 q[2];
        // Copying into q avoids an unaligned 64-bit read, since a mask row may start at any
        // address. The AND is all ones only if all sixteen bytes are 255, the OR is zero only if
        // all are 0.
        std::memcpy(q, mp + x, 16);
        if ((q[0] & q[1]) == ~UInt64(0))
            continue;
        if ((q[0] | q[1]) == 0) {
            std::memcpy(dp + x, sp + x, 16 * sizeof(UInt32));
            continue;
        }
        for (SInt32 i = x; i < x + 16; ++i)
            one(i);
    }
    // The last n % 16 pixels: for n = 35, two blocks cover 32 and this loop does 3.
    for (; x < n; ++x)
        one(x);
}

// XOR with 255 equals 255 - m for a byte (40 becomes 215) and XOR with 0 leaves it alone, so one
// branch-free loop serves both polarities.
LV_PIXEL_LOOP void alpha_from_mask_row(UInt32* pp, const UInt8* mp, SInt32 n, UInt8 flip)
{
    for (SInt32 x = 0; x < n; ++x)
        pp[x] = (pp[x] & 0x00FFFFFFu) | (UInt32(mp[x] ^ flip) << 24);
}

template<typename F>
void one_map(PixMapHandle p, PixMapHandle mask, const Rect* rIn, F f)
{
    Map pm, m {};
    if (!map_of(p, pm) || (mask && !map_of(mask, m)))
        return;
    Rect r = *rIn;
    // Map and mask are addressed with the same coordinates, so r is cut to both; unlike the
    // two-map drivers, a small mask shrinks the area.
    if (!clip_one(pm, r) || (mask && !clip_one(m, r)))
        return;
    for (SInt32 y = r.top; y < r.bottom; ++y) {
        spin();
        UInt32* pp = pm.at<UInt32>(y, r.left);
        UInt8* mp = mask ? m.at<UInt8>(y, r.left) : nullptr;
        // Without a mask f sees 0, the value that applies the operation in full.
        for (SInt32 x = 0; x < r.right - r.left; ++x)
            f(pp[x], mp ? mp[x] : UInt8(0));
    }
}


} // namespace

void CompositeThroughMask32(PixMapHandle src, PixMapHandle mask, PixMapHandle dst, const Rect* sr, const Rect* dr)
{
    // Without a mask there is nothing to composite through.
    if (!mask)
        return;
    // The public order is source, mask, destination, but the driver takes the mask last. The mask
    // is read at sr, not dr.
    two_map_rows<UInt32, UInt32>(src, dst, mask, sr, dr, composite_row);
}

void MultiplyMaskPixMaps(PixMapHandle src, PixMapHandle dst, const Rect* sr, const Rect* dr)
{
    // Multiplying by 255 and shifting by 8 would lose a level (200 would become 199), so 255 is
    // skipped to leave d exact. In between, s = 128 and d = 200 give 100.
    two_map<UInt8, UInt8>(src, dst, nullptr, sr, dr, [](UInt8 s, UInt8& d, const UInt8*) {
        if (s == 0)
            d = 0;
        else if (s != 255)
            d = UInt8((d * s) >> 8);
    });
}

void CopyPixels32(PixMapHandle src, PixMapHandle dst, const Rect* sr, const Rect* dr, Boolean useAlpha,
    Boolean updateDestAlpha, Boolean alphaMeansTransparent)
{
    // This one mode turns the busy cursor once before the loop; the others turn it on each row.
    bool once = useAlpha && !alphaMeansTransparent && updateDestAlpha;
    two_map<UInt32, UInt32>(
        src, dst, nullptr, sr, dr,
        [&](UInt32 s, UInt32& d, const UInt8*) {
            if (!useAlpha) {
                d = s;
                return;
            }
            UInt32 a = ch(s, 24), da = ch(d, 24);
            if (!alphaMeansTransparent) {
                if (a == 255) {
                    d = s;
                } else if (a != 0) {
                    // These weights add up to 255 while the shift divides by 256, so blends land
                    // slightly low: s = d = 200 with a = 128 gives 51000 >> 8 = 199.
                    auto mix = [&](int sh) { return (ch(d, sh) * (255 - a) + a * ch(s, sh)) >> 8; };
                    UInt32 na = updateDestAlpha ? (da * (255 - a) + a * a) >> 8 : da;
                    d = pack(na, mix(16), mix(8), mix(0));
                }
            } else {
                // The source alpha now acts like a mask: 0 copies the whole word, alpha included,
                // whatever updateDestAlpha says, and 255 leaves the destination alone.
                if (a == 0) {
                    d = s;
                } else if (a != 255) {
                    auto mix = [&](int sh) { return (ch(s, sh) * (255 - a) + ch(d, sh) * (a + 1)) >> 8; };
                    UInt32 na = updateDestAlpha ? (a * (255 - a) + da * (a + 1)) >> 8 : da;
                    d = pack(na, mix(16), mix(8), mix(0));
                }
            }
        },
        !once);
}

void ConvertRGBToCMYK32(PixMapHandle src, PixMapHandle dst, const Rect* sr, const Rect* dr, Boolean useBlack,
    double undercolourRemoval, double blackGeneration)
{
    two_map<UInt32, UInt32>(src, dst, nullptr, sr, dr, [&](UInt32 s, UInt32& d, const UInt8*) {
        SInt32 c = 255 - SInt32(ch(s, 16)), m = 255 - SInt32(ch(s, 8)), y = 255 - SInt32(ch(s, 0));
        SInt32 k = 255;
        if (useBlack) {
            SInt32 black = std::min({ c, m, y });
            // The product must fit a byte to survive the cast, which a factor from 0 to 1 ensures.
            // For RGB 100, 150, 200 the inks are 155, 105, 55 and black is 55; a factor of 0.5
            // gives u = 27 and leaves 128, 78, 28.
            SInt32 u = UInt8(SInt32(black * undercolourRemoval));
            c = std::clamp(c - u, 0, 255);
            m = std::clamp(m - u, 0, 255);
            y = std::clamp(y - u, 0, 255);
            k = std::clamp(SInt32(black * blackGeneration), 0, 255);
        }
        // Bytes 0 to 3 of the pixel: cyan, magenta, yellow, black.
        d = pack(UInt32(c), UInt32(m), UInt32(y), UInt32(k));
    });
}

void CompositeOver32(PixMapHandle src, PixMapHandle dst, const Rect* sr, const Rect* dr)
{
    two_map<UInt32, UInt32>(
        src, dst, nullptr, sr, dr,
        [](UInt32 s, UInt32& d, const UInt8*) {
            UInt32 a = ch(s, 24), b = ch(d, 24);
            if (a == 255) {
                d = s;
                return;
            }
            if (a == 0)
                return;
            // Colours are not premultiplied: f is the share of the destination still showing, and
            // the sum is divided by the new alpha. With a = 128 and an opaque destination, f = 127
            // and na = 255, so s = 200 over d = 100 gives 38427 / 255 = 150.
            UInt32 f = ((255 - a) * b + 127) / 255;
            UInt32 na = (a * 255 + (255 - a) * b + 127) / 255;
            auto mix = [&](int sh) { return na ? std::min<UInt32>((a * ch(s, sh) + f * ch(d, sh) + 127) / na, 255) : 0; };
            d = pack(na, mix(16), mix(8), mix(0));
        },
        false);
}

void UnmatteFromMask32(PixMapHandle p, PixMapHandle mask, const Rect* r, Boolean inverted)
{
    one_map(p, mask, r, [&](UInt32& px, UInt8 m) {
        // Undoes a blend with white, where the stored c is colour * (255 - m) / 255 + m. For m =
        // 51 and c = 131 this gives 80 * 255 / 204 = 100. Signed arithmetic lets a c below m go
        // negative and clamp to 0; the callers below handle m = 255 first, which would divide by
        // zero.
        auto unmatte = [&](int sh) {
            SInt32 c = SInt32(ch(px, sh));
            return UInt32(std::clamp(((c - SInt32(m)) * 255) / (255 - SInt32(m)), 0, 255));
        };
        if (!inverted) {
            if (m == 0)
                px = (px & 0x00FFFFFFu) | 0xFF000000u;
            else if (m == 255)
                px = 0x00FFFFFFu;
            else
                px = pack(255u - m, unmatte(16), unmatte(8), unmatte(0));
        } else {
            if (m == 0)
                px &= 0x00FFFFFFu;
            else if (m == 255)
                px = 0xFFFFFFFFu;
            else
                px = pack(m, unmatte(16), unmatte(8), unmatte(0));
        }
    });
}

void Unpremultiply32(PixMapHandle p, const Rect* r)
{
    one_map(p, nullptr, r, [](UInt32& px, UInt8) {
        UInt32 a = ch(px, 24);
        if (a == 255)
            return;
        // No colour can be recovered from zero alpha, and the division below needs a nonzero a, so
        // the pixel becomes transparent white.
        if (a == 0) {
            px |= 0x00FFFFFFu;
            return;
        }
        // Adding a / 2 rounds to nearest: a = 128 and a stored 64 give 128. The cap catches colour
        // bytes larger than the alpha.
        auto un = [&](int sh) { return std::min<UInt32>((ch(px, sh) * 255 + a / 2) / a, 255); };
        px = pack(a, un(16), un(8), un(0));
    });
}

void MaskToAlpha32(PixMapHandle p, PixMapHandle mask, const Rect* r, Boolean inverted)
{
    Map pm, m {};
    if (!map_of(p, pm) || (mask && !map_of(mask, m)))
        return;
    Rect c = *r;
    if (!clip_one(pm, c) || (mask && !clip_one(m, c)))
        return;
    // Without a mask every pixel reads mask 0: opaque, or clear when inverted.
    const UInt8 flip = inverted ? 0 : 255;
    // A row of zeros stands in for the missing mask, so the row loop needs no null test. The clip
    // above guarantees a positive width.
    std::vector<UInt8> zeros(mask ? 0 : size_t(c.right - c.left), 0);
    for (SInt32 y = c.top; y < c.bottom; ++y) {
        spin();
        alpha_from_mask_row(pm.at<UInt32>(y, c.left), mask ? m.at<UInt8>(y, c.left) : zeros.data(), c.right - c.left, flip);
    }
}

void AlphaFromWhite32(PixMapHandle p, const Rect* r, Boolean inverted)
{
    one_map(p, nullptr, r, [&](UInt32& px, UInt8) {
        // Only exact white counts; a pixel one level off in any colour byte is treated as not
        // white.
        bool white = (px & 0x00FFFFFFu) == 0x00FFFFFFu;
        px = (px & 0x00FFFFFFu) | ((white != bool(inverted)) ? 0xFF000000u : 0u);
    });
}

void FillColorThroughMask32(UInt32 colour, PixMapHandle mask, PixMapHandle p, const Rect* r)
{
    // With no mask, one_map passes 0 and the whole clipped rectangle becomes colour, including its
    // alpha byte.
    one_map(p, mask, r, [&](UInt32& px, UInt8 m) {
        if (m == 0) {
            px = colour;
        } else if (m != 255) {
            // Only the colour bytes mix: the pixel keeps its own alpha where the mask is partial.
            auto mix = [&](int sh) { return (ch(colour, sh) * (255u - m) + ch(px, sh) * (m + 1u)) >> 8; };
            px = pack(ch(px, 24), mix(16), mix(8), mix(0));
        }
    });
}

void AddNoise32(PixMapHandle p, const Rect* rIn, SInt32 percent)
{
    Map pm;
    if (!map_of(p, pm) || percent == 0)
        return;
    // Clipped, unlike the original loop: a rectangle beyond the map never reaches memory
    // outside it.
    Rect r = *rIn;
    if (!clip_one(pm, r))
        return;
    SInt32 width = r.right - r.left, height = r.bottom - r.top;
    // Maps percent to a byte: 50 becomes 127. Values outside 0 to 100 are pinned first, so a
    // negative percent gives strength 0.
    UInt32 strength = UInt8((std::clamp<SInt32>(percent, 0, 100) * 255) / 100);
    std::vector<UInt8> buffer = lv::noise_buffer(width, height);
    if (buffer.empty())
        return;
    const std::size_t size = buffer.size();
    for (SInt32 y = 0; y < height; ++y) {
        spin();
        // Each row starts at an offset taken from the noise itself, so neighbouring rows do not
        // line up into columns.
        std::size_t at = buffer[std::size_t(y) % size];
        UInt32* row = pm.at<UInt32>(r.top + y, r.left);
        for (SInt32 x = 0; x < width; ++x) {
            UInt32 b = buffer[at++ % size];
            UInt32 v = (b * strength) >> 8;
            UInt32 px = row[x];
            // All three channels share b, which keeps the noise grey. Low b darkens in proportion
            // to c, high b lightens in proportion to the room left. At strength 127 and c = 200, b
            // = 64 gives v = 31 and 200 - 48 = 152; b = 200 gives v = 99, w = 36 and 200 + 15 =
            // 215.
            auto move = [&](int sh) -> UInt32 {
                SInt32 c = SInt32(ch(px, sh));
                if (b < 128) {
                    SInt32 n = c - SInt32((v * UInt32(c)) >> 7);
                    return UInt32(n < 0 || n > c ? 0 : n);
                }
                SInt32 w = SInt32(v) - SInt32(strength / 2);
                SInt32 n = c + ((w * (255 - c)) >> 7);
                return UInt32(n > 255 || n < c ? 255 : n);
            };
            row[x] = pack(ch(px, 24), move(16), move(8), move(0));
        }
    }
}

OSErr ExtractInvertedAlpha(GWorldPtr world, const Rect* r, GWorldPtr mask)
{
    if (!world || !mask)
        return noErr;
    PixMapHandle wp = GetGWorldPixMap(world), mp = GetGWorldPixMap(mask);
    Map w, m;
    if (!map_of(wp, w) || !map_of(mp, m))
        return noErr;
    Rect c;
    // Only the size of the intersection is used below; its position does not shift where reading
    // or writing starts. An empty one still returns noErr.
    if (!SectRect(r, &w.bounds, &c) || !SectRect(&c, &m.bounds, &c))
        return noErr;
    SInt32 rows = c.bottom - c.top, cols = c.right - c.left;
    for (SInt32 y = 0; y < rows; ++y) {
        const UInt32* wr = reinterpret_cast<const UInt32*>(w.base + std::size_t(y) * std::size_t(w.rowBytes));
        UInt8* mr = m.base + std::size_t(y) * std::size_t(m.rowBytes);
        for (SInt32 x = 0; x < cols; ++x)
            mr[x] = UInt8(255 - ch(wr[x], 24));
    }
    return noErr;
}

std::vector<UInt8> lv::noise_buffer(SInt32 width, SInt32 height)
{
    // 32-bit length: wide worlds get a buffer that covers their rows and columns.
    std::size_t size = std::max<std::size_t>(512, 2 * std::size_t(std::max({ width, height, SInt32(0) })));
    std::vector<UInt8> buffer;
    try {
        buffer.resize(size);
    } catch (const std::bad_alloc&) {
        return {};
    }
    for (UInt8& b : buffer)
        b = UInt8(RandomInRange(0, 255));
    return buffer;
}

SInt16 RandomInRange(SInt16 lo, SInt16 hi)
{
    // Random returns a signed 16-bit value; the cast moves it to 0 to 65535.
    SInt32 r = UInt16(Random());
    // hi - lo must not exceed 32768, or the product can overflow 32 bits. For 0 to 255, r = 32768
    // gives 127.
    return SInt16(lo + ((SInt32(hi) - lo) * r) / 65536);
}

void FillWorldExceptRect(const Pattern* pattern, const Rect* rect)
{
    if (!gFillExceptScratchWorld || !LockPixels(GetGWorldPixMap(gFillExceptScratchWorld)))
        return;
    // The order matters: the current world is saved before it is switched, and the clip is saved
    // after, because a clip belongs to the current port. The savers are destroyed in reverse, the
    // clip's first.
    StSaveGWorld saved;
    SetGWorld(gFillExceptScratchWorld, nullptr);
    Rect bounds;
    GetPortBounds(gFillExceptScratchWorld, &bounds);
    StSaveClip clip;
    StSaveClip::ClipSubtractRect(*rect);
    FillRect(&bounds, pattern);
    UnlockPixels(GetGWorldPixMap(gFillExceptScratchWorld));
}
