// Worlds, outline lists and mask images for the mask tests.
#pragma once

#include "support/ImagePredicate.h"
#include "support/DetachedObjects.h"
#include "foundation/geometry/FixedPoint.h"
#include "model/CurrentObject.h"
#include "model/ObjectRecords.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "render/OutlinePointList.h"
#include "render/page/RenderScale.h"
#include "styles/BlurConvolution.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/FillMask.h"
#include "styles/MaskReduction.h"
#include "styles/StrokeMask.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace lv::test {

struct WorldDeleter {
    void operator()(CGrafPort* w) const { DisposeGWorld(w); }
};
using World = std::unique_ptr<CGrafPort, WorldDeleter>;

inline World new_world(short depth, int width, int height, int left = 0, int top = 0)
{
    Rect r = { SInt16(top), SInt16(left), SInt16(top + height), SInt16(left + width) };
    GWorldPtr w = nullptr;
    EXPECT_EQ(NewGWorld(&w, depth, &r, nullptr, nullptr, 0), noErr);
    if (w)
        LockPixels(GetGWorldPixMap(w));
    return World(w);
}

inline UInt8* row_of(GWorldPtr w, int y)
{
    PixMapHandle pm = GetGWorldPixMap(w);
    return reinterpret_cast<UInt8*>(GetPixBaseAddr(pm)) + long(y) * GetPixRowBytes(pm);
}

inline Rect bounds_of(GWorldPtr w)
{
    Rect r;
    GetPortBounds(w, &r);
    return r;
}

// Every byte of a world's pixels, row padding included.
inline std::vector<UInt8> bytes_of(GWorldPtr w)
{
    PixMapHandle pm = GetGWorldPixMap(w);
    const Rect b = bounds_of(w);
    const UInt8* base = reinterpret_cast<const UInt8*>(GetPixBaseAddr(pm));
    return std::vector<UInt8>(base, base + size_t(GetPixRowBytes(pm)) * size_t(b.bottom - b.top));
}

inline void fill_bytes(GWorldPtr w, UInt8 value)
{
    PixMapHandle pm = GetGWorldPixMap(w);
    const Rect b = bounds_of(w);
    std::memset(GetPixBaseAddr(pm), value, size_t(GetPixRowBytes(pm)) * size_t(b.bottom - b.top));
}

// Both passes of the convolution with the kernel's own taps, rounding to nearest after
// each, samples outside the plane at the top value: what the blur must make, slowly.
inline std::vector<long> reference_blur(std::vector<long> img, int w, int h, const lv::BlurKernel& k, long top)
{
    const int n = int(k.taps.size()), half = n / 2;
    for (const bool across : { true, false }) {
        std::vector<long> out(img.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                long r = 0;
                for (int i = 0; i < n; ++i) {
                    const int sx = across ? x - half + i : x, sy = across ? y : y - half + i;
                    const bool inside = sx >= 0 && sx < w && sy >= 0 && sy < h;
                    r += k.taps[size_t(i)] * (inside ? img[size_t(sy) * size_t(w) + size_t(sx)] : top);
                }
                out[size_t(y) * size_t(w) + size_t(x)] = r > 0 ? (r + k.scale / 2) / k.scale : (r - k.scale / 2) / k.scale;
            }
        img = std::move(out);
    }
    return img;
}

// Coverage 0..255 (255 covered) of a 4- or 8-bit mask pixel.
inline int coverage_at(GWorldPtr w, int x, int y)
{
    const UInt8* row = row_of(w, y);
    if (GetPixDepth(GetGWorldPixMap(w)) == 8)
        return 255 - row[x];
    return ((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F) * 17;
}

inline bool bit_at(GWorldPtr w, int x, int y) { return (row_of(w, y)[x >> 3] >> (7 - (x & 7))) & 1; }

// A mask as an image: black covered, white empty (16-bit worlds: the height's top byte).
inline Image mask_image(GWorldPtr w)
{
    const Rect b = bounds_of(w);
    Image img(b.right - b.left, b.bottom - b.top);
    const long depth = GetPixDepth(GetGWorldPixMap(w));
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            int grey;
            if (depth == 16) {
                UInt16 v;
                std::memcpy(&v, row_of(w, y) + 2 * x, 2);
                grey = v >> 8;
            } else if (depth == 1) {
                grey = bit_at(w, x, y) ? 0 : 255;
            } else {
                grey = 255 - coverage_at(w, x, y);
            }
            img.at(x, y) = 0xFF000000u | UInt32(grey) * 0x010101u;
        }
    return img;
}

// Compares with the golden PNG of that name under tests/fixtures/styles/masks; with
// LV_UPDATE_GOLDENS set, (re)writes the golden instead.
inline ::testing::AssertionResult MatchesGolden(const std::string& name, const Image& actual, int tolerance = 2)
{
    const std::string path = fixture_path("styles/masks/" + name + ".png");
    if (std::getenv("LV_UPDATE_GOLDENS")) {
        write_png(path, actual.view());
        return ::testing::AssertionSuccess();
    }
    Image expected;
    if (!read_png(path, expected))
        return ::testing::AssertionFailure() << "no golden " << path;
    return ImagesMatch(name, actual.view(), expected.view(), tolerance, true);
}

// A 4-bit edge mask of w × h pixels, each row carrying `padding` bytes past its pixels.
struct EdgeMask {
    int w, h, rowBytes;
    std::vector<UInt8> bytes;
    EdgeMask(int width, int height, int padding = 3)
        : w(width), h(height), rowBytes((width + 1) / 2 + padding), bytes(size_t(rowBytes) * size_t(height), 0)
    {
    }
    void set(int x, int y, int level)
    {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return;
        UInt8& b = bytes[size_t(y * rowBytes + x / 2)];
        b = x % 2 ? UInt8((b & 0xF0) | level) : UInt8((b & 0x0F) | (level << 4));
    }
    int at(int x, int y) const
    {
        const UInt8 b = bytes[size_t(y * rowBytes + x / 2)];
        return x % 2 ? b & 15 : b >> 4;
    }
    // The pixels that are not 0.
    long pixels() const
    {
        long n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                n += at(x, y) != 0;
        return n;
    }
};

using Contour = std::vector<std::pair<double, double>>; // (h, v)

// An outline list whose parts are given as contours (each closed by repeating its first
// point), its bounds and part bounds filled in.
class OutlineList {
public:
    OutlineList() { m_list = NewOutlinePointList(); }
    ~OutlineList() { DisposeOutlinePointList(m_list); }
    OutlineList(const OutlineList&) = delete;
    OutlineList& operator=(const OutlineList&) = delete;
    Handle handle() const { return m_list; }

    void add_part(const std::vector<Contour>& contours)
    {
        Handle saved = gOutlinePointList;
        gOutlinePointList = m_list;
        const SInt32 first = OutlineLastIndex(m_list) + 1;
        ASSERT_TRUE(BeginOutlinePart(first));
        MyFixedRect b { 0x7FFFFFFF, 0x7FFFFFFF, SInt32(0x80000000), SInt32(0x80000000) };
        for (const Contour& c : contours)
            for (size_t i = 0; i <= c.size(); ++i) {
                const auto& p = c[i % c.size()];
                append(i == 0 ? 1 : 2, p.first, p.second, b);
            }
        const SInt32 part = OutlinePartCount(m_list) - 1;
        OutlinePartRecord* rec = OutlinePart(m_list, part);
        rec->lastIndex = OutlineLastIndex(m_list);
        rec->bounds = b;
        MyFixedRect all;
        std::memcpy(&all, *m_list + 2, sizeof all);
        if (part == 0)
            all = b;
        all.top = std::min(all.top, b.top);
        all.left = std::min(all.left, b.left);
        all.bottom = std::max(all.bottom, b.bottom);
        all.right = std::max(all.right, b.right);
        std::memcpy(*m_list + 2, &all, sizeof all);
        gOutlinePointList = saved;
    }

private:
    void append(UInt8 kind, double h, double v, MyFixedRect& b)
    {
        const SInt32 index = OutlineLastIndex(m_list) + 1;
        SetHandleSize(m_list, kOutlinePointListHeaderSize + Size(index + 1) * kOutlinePointRecordSize);
        OutlinePointRecord* r = OutlineRecord(m_list, index);
        std::memset(r, 0, sizeof *r);
        r->head = UInt32(kind) << 24;
        r->point = MyFixedPoint { Fixed(std::lround(v * 65536)), Fixed(std::lround(h * 65536)) };
        r->pointCopy = r->point;
        SetOutlineLastIndex(m_list, index);
        b.top = std::min(b.top, r->point.v);
        b.left = std::min(b.left, r->point.h);
        b.bottom = std::max(b.bottom, r->point.v);
        b.right = std::max(b.right, r->point.h);
    }
    Handle m_list;
};

inline Contour circle(double ch, double cv, double radius, bool reversed = false, int steps = 64)
{
    Contour c;
    for (int i = 0; i < steps; ++i) {
        const double a = 2 * M_PI * (reversed ? steps - i : i) / steps;
        c.emplace_back(ch + radius * std::cos(a), cv + radius * std::sin(a));
    }
    return c;
}

inline Contour polygon(std::initializer_list<std::pair<double, double>> points) { return Contour(points); }

// The shape set at a scale (1 = output pixels): a ring (one part, two contours), a
// triangle, and two overlapping squares as two parts, side by side in 192 × 64.
inline void add_shape_set(OutlineList& list, double s)
{
    list.add_part({ circle(32 * s, 32 * s, 24 * s), circle(32 * s, 32 * s, 11 * s, true) });
    list.add_part({ polygon({ { 70 * s, 56 * s }, { 98 * s, 8 * s }, { 122 * s, 56 * s } }) });
    list.add_part({ polygon({ { 134 * s, 10 * s }, { 166 * s, 10 * s }, { 166 * s, 42 * s }, { 134 * s, 42 * s } }) });
    list.add_part({ polygon({ { 150 * s, 24 * s }, { 184 * s, 24 * s }, { 184 * s, 56 * s }, { 150 * s, 56 * s } }) });
}

// The benchmark's scene: a ring with a hole and a ten-pointed star, at `scale` times a
// 2000-pixel output.
inline void add_ring_and_star(OutlineList& list, double scale)
{
    Contour ring, hole, star;
    for (int i = 0; i < 720; ++i) {
        const double a = 2 * M_PI * i / 720;
        ring.emplace_back(4 * scale * (700 + 600 * std::cos(a)), 4 * scale * (700 + 600 * std::sin(a)));
        hole.emplace_back(4 * scale * (700 + 250 * std::cos(-a)), 4 * scale * (700 + 250 * std::sin(-a)));
    }
    for (int i = 0; i < 10; ++i) {
        const double a = M_PI * i / 5 - M_PI / 2, r = i % 2 ? 250 : 600;
        star.emplace_back(4 * scale * (1350 + r * std::cos(a)), 4 * scale * (1350 + r * std::sin(a)));
    }
    list.add_part({ ring, hole });
    list.add_part({ star });
}

// One contour that is not closed back to its start (a single node leaves one disc).
inline void add_open_contour(OutlineList& list, const Contour& contour)
{
    const SInt32 before = OutlineLastIndex(list.handle());
    list.add_part({ contour });
    SetOutlineLastIndex(list.handle(), before + SInt32(contour.size()));
}

// The edge stroke as it was first written: the target cleared whole, the disc stamped at
// every point of the walk from the strip, word by word, and the target reduced whole.
class PlainEdgeMask : public CBevelMask {
public:
    OSErr build(SInt32 pen, Handle list, GWorldPtr target, GWorldPtr output, SInt32 factor, UInt8 dither)
    {
        penSize = pen;
        penRect = Rect { 0, 0, SInt16(pen), SInt16(pen) };
        outline = list;
        targetWorld = stampTarget = target;
        outputWorld = output;
        supersample = factor;
        forceDitherReduction = dither;
        if (OSErr err = make_brush_strip(false, memFullErr))
            return err;
        m_discRows.clear();
        fill_bytes(target, 0);
        stamp_node_range(0, OutlineLastIndex(outline), false);
        ReduceMaskIntoOutput(target, output, factor, dither);
        UnlockBrushPixels();
        dispose_brush_worlds();
        return noErr;
    }
};

// The edge stroke the bevel draws round an outline list: w × h output pixels of 4 bits
// from outlines 4× oversampled, each row's pixel bytes copied as they are.
inline EdgeMask bevel_edge_of(Handle list, int w, int h, int padding = 3)
{
    World target = new_world(1, 4 * w, 4 * h);
    World edge = new_world(4, w, h);
    CBevelMask mask;
    mask.Make(1, 4, nullptr, list, target.get(), nullptr, nullptr, nullptr, edge.get(), 4, 0);
    EdgeMask m(w, h, padding);
    for (int y = 0; y < h; ++y)
        std::memcpy(m.bytes.data() + size_t(y * m.rowBytes), row_of(edge.get(), y), size_t((w + 1) / 2));
    return m;
}

// Program state the mask builds read, set to known values and put back.
class MaskStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetCurrentStyleSettings();
        gStrokeMaskUsesQuartz = 1;
        gFillMaskUsesQuartz = 1;
        gRenderScalePercent = 100;
        m_savedObject = gCurObjectHandle;
        m_object = m_records.make();
        (*m_object)->set_overSampleRate(4);
        gCurObjectHandle = m_object;
    }
    void TearDown() override
    {
        gCurObjectHandle = m_savedObject;
        m_records.dispose_all();
        ResetCurrentStyleSettings();
        gStrokeMaskUsesQuartz = 1;
        gFillMaskUsesQuartz = 1;
    }
    lv::test::DetachedObjects m_records;
    ObjectRecHandle m_object;
    ObjectRecHandle m_savedObject;
};

}
