// Shapes are scan-converted only within the port's clip and visible bounds. The limited
// conversion must give exactly the pixels of the whole shape there: seeded random wedges and
// lines against the obvious per-pixel versions, every drawing call clipped against the same
// call unclipped, and pictures whose shapes or pens are huge play to the right pixels.
#include "QDTestSupport.h"

#include "platform/quickdraw/Shapes_p.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>

using namespace lv::test;

namespace {

struct RgnScope {
    RgnHandle h = NewRgn();
    RgnScope() = default;
    RgnScope(const RgnScope&) = delete;
    RgnScope& operator=(const RgnScope&) = delete;
    ~RgnScope() { DisposeRgn(h); }
};

void limit_to(RgnHandle rgn, const Rect* limit)
{
    if (!limit)
        return;
    RgnScope box;
    RectRgn(box.h, limit);
    SectRgn(rgn, box.h, rgn);
}

struct Rand {
    std::mt19937 rng;
    explicit Rand(unsigned seed)
        : rng(seed)
    {
    }
    short operator()(int lo, int hi) { return short(lo + int(rng() % unsigned(hi - lo + 1))); }
    Rect rect(int lo, int hi, int maxSide)
    {
        Rect r;
        r.top = (*this)(lo, hi);
        r.left = (*this)(lo, hi);
        r.bottom = short(r.top + (*this)(0, maxSide));
        r.right = short(r.left + (*this)(0, maxSide));
        return r;
    }
};

std::string describe(const Rect& r) { return "{" + std::to_string(r.top) + "," + std::to_string(r.left) + "," + std::to_string(r.bottom) + "," + std::to_string(r.right) + "}"; }

TEST(LimitedScanConversion, WedgesMatchTheEveryPixelReference)
{
    Rand rnd(7);
    for (int iter = 0; iter < 400; ++iter) {
        // Odd and even sizes, slivers, angles past a full turn either way, degenerate arcs.
        Rect r = rnd.rect(-60, 60, 140);
        short start = rnd(-720, 720);
        short arc = iter % 10 == 0 ? short(rnd(-1, 1) * 360) : rnd(-400, 400);
        Rect lim = rnd.rect(-80, 80, 90);
        const Rect* limit = iter % 4 == 0 ? nullptr : &lim;
        RgnScope fast, ref;
        lv::wedge_pixels(r, start, arc, limit, fast.h);
        lv::wedge_pixels_reference(r, start, arc, ref.h);
        limit_to(ref.h, limit);
        ASSERT_TRUE(EqualRgn(fast.h, ref.h)) << "oval " << describe(r) << " start " << start << " arc " << arc << " limit "
                                              << (limit ? describe(lim) : "none");
    }
    // Large ovals seen through small windows on their edges and across their centres.
    const struct {
        Rect oval, limit;
        short start, arc;
    } big[] = {
        { { -300, -500, 601, 700 }, { 140, 590, 190, 720 }, 30, 100 },
        { { -300, -500, 601, 700 }, { 120, 70, 180, 130 }, 200, -150 },
        { { 0, 0, 999, 400 }, { -10, 180, 1000, 221 }, 350, 20 },
    };
    for (const auto& c : big) {
        RgnScope fast, ref;
        lv::wedge_pixels(c.oval, c.start, c.arc, &c.limit, fast.h);
        lv::wedge_pixels_reference(c.oval, c.start, c.arc, ref.h);
        limit_to(ref.h, &c.limit);
        EXPECT_FALSE(EmptyRgn(fast.h));
        EXPECT_TRUE(EqualRgn(fast.h, ref.h)) << describe(c.oval) << " through " << describe(c.limit);
    }
}

TEST(LimitedScanConversion, LinesMatchThePenStampedAtEveryPoint)
{
    Rand rnd(11);
    for (int iter = 0; iter < 400; ++iter) {
        Point from { rnd(-120, 120), rnd(-120, 120) }, to { rnd(-120, 120), rnd(-120, 120) };
        if (iter % 8 == 0)
            to = from; // a dot
        if (iter % 8 == 1)
            to.v = from.v; // horizontal
        if (iter % 8 == 2)
            to.h = from.h; // vertical
        Point pen { rnd(-1, 25), rnd(-1, 25) };
        if (iter % 5 == 0)
            pen.v = rnd(60, 300); // taller than the limit
        Rect lim = rnd.rect(-100, 100, 80);
        const Rect* limit = iter % 4 == 0 ? nullptr : &lim;
        RgnScope fast, ref;
        lv::line_pixels(from, to, pen, limit, fast.h);
        lv::line_pixels_reference(from, to, pen, ref.h);
        limit_to(ref.h, limit);
        ASSERT_TRUE(EqualRgn(fast.h, ref.h)) << "line (" << from.h << "," << from.v << ")-(" << to.h << "," << to.v << ") pen "
                                              << pen.h << "x" << pen.v << " limit " << (limit ? describe(lim) : "none");
    }
}

// ---- Every drawing call, clipped against unclipped -----------------------------------------

struct Shape {
    Rect r, r2;
    short a = 0, b = 0;
    Point pen { 1, 1 };
    std::vector<Point> pts;
};

PolyHandle make_poly(const std::vector<Point>& pts)
{
    PolyHandle poly = OpenPoly();
    MoveTo(pts[0].h, pts[0].v);
    for (std::size_t i = 1; i < pts.size(); ++i)
        LineTo(pts[i].h, pts[i].v);
    ClosePoly();
    return poly;
}

struct DrawCase {
    const char* name;
    std::function<void(const Shape&)> draw;
};

void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

const DrawCase kDrawCases[] = {
    { "PaintOval", [](const Shape& s) { PaintOval(&s.r); } },
    { "FrameOval", [](const Shape& s) { FrameOval(&s.r); } },
    { "PaintRoundRect", [](const Shape& s) { PaintRoundRect(&s.r, s.a, s.b); } },
    { "FrameRoundRect", [](const Shape& s) { FrameRoundRect(&s.r, s.a, s.b); } },
    { "PaintArc", [](const Shape& s) { PaintArc(&s.r, s.a, s.b); } },
    { "FrameArc", [](const Shape& s) { FrameArc(&s.r, s.a, s.b); } },
    { "FrameRect", [](const Shape& s) { FrameRect(&s.r); } },
    { "Lines",
        [](const Shape& s) {
            MoveTo(s.pts[0].h, s.pts[0].v);
            for (std::size_t i = 1; i < s.pts.size(); ++i)
                LineTo(s.pts[i].h, s.pts[i].v);
        } },
    { "PaintPoly",
        [](const Shape& s) {
            PolyHandle p = make_poly(s.pts);
            PaintPoly(p);
            KillPoly(p);
        } },
    { "FramePoly",
        [](const Shape& s) {
            PolyHandle p = make_poly(s.pts);
            FramePoly(p);
            KillPoly(p);
        } },
    { "FrameRgn",
        [](const Shape& s) {
            RgnScope rgn;
            OpenRgn();
            FrameOval(&s.r);
            FrameRect(&s.r2);
            CloseRgn(rgn.h);
            FrameRgn(rgn.h);
        } },
    { "InvertRgn",
        [](const Shape& s) {
            RgnScope rgn;
            OpenRgn();
            FrameRoundRect(&s.r, s.a, s.b);
            FrameOval(&s.r2);
            CloseRgn(rgn.h);
            InvertRgn(rgn.h);
        } },
};

class ClippedDrawing : public ::testing::TestWithParam<DrawCase> { };

Image draw_into(const Rect& bounds, const Rect* clip, const DrawCase& c, const Shape& s)
{
    WorldScope w(bounds);
    if (clip)
        ClipRect(clip);
    PenSize(s.pen.h, s.pen.v);
    c.draw(s);
    return image_of(w.world());
}

TEST_P(ClippedDrawing, GivesTheUnclippedPixelsInsideTheClip)
{
    const DrawCase& c = GetParam();
    Rand rnd(unsigned(std::strlen(c.name)) * 131u + unsigned(c.name[0]));
    // The whole world holds every shape, so drawing into it is unclipped.
    const Rect whole = { -70, -70, 250, 250 };
    for (int iter = 0; iter < 24; ++iter) {
        Shape s;
        s.r = rnd.rect(-60, 120, 120);
        s.r2 = rnd.rect(-60, 120, 120);
        s.a = rnd(-400, 400);
        s.b = rnd(-400, 400);
        if (std::string(c.name).find("Round") != std::string::npos) {
            s.a = rnd(-4, 130);
            s.b = rnd(-4, 130);
        }
        s.pen = { rnd(1, iter % 3 == 0 ? 40 : 6), rnd(1, iter % 3 == 1 ? 40 : 6) };
        int n = rnd(2, 9);
        for (int i = 0; i < n; ++i)
            s.pts.push_back({ rnd(-60, 180), rnd(-60, 180) });

        Image all = draw_into(whole, nullptr, c, s);
        auto expect_window = [&](const Rect& bounds, const Rect* clip, const char* what) {
            Image got = draw_into(bounds, clip, c, s);
            Image want(got.width, got.height);
            for (int y = 0; y < want.height; ++y)
                for (int x = 0; x < want.width; ++x) {
                    Point pt { short(bounds.top + y), short(bounds.left + x) };
                    if (!clip || PtInRect(pt, clip))
                        want.at(x, y) = all.at(pt.h - whole.left, pt.v - whole.top);
                }
            return ImagesMatch(std::string(c.name) + what + std::to_string(iter), got.view(), want.view());
        };
        Rect clip = rnd.rect(-70, 200, 70);
        EXPECT_TRUE(expect_window(whole, &clip, "Clip"));
        // A small pixel map over part of the picture: the visible bounds limit the shape.
        Rect window = rnd.rect(-70, 200, 50);
        window.right = std::max(window.right, short(window.left + 1));
        window.bottom = std::max(window.bottom, short(window.top + 1));
        EXPECT_TRUE(expect_window(window, nullptr, "Window"));
        Rect inner = rnd.rect(-70, 200, 40);
        EXPECT_TRUE(expect_window(window, &inner, "WindowAndClip"));
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ClippedDrawing, ::testing::ValuesIn(kDrawCases),
    [](const ::testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.name); });

// ---- Hostile pictures ------------------------------------------------------------------------

// A version 2 picture with a 64 × 64 frame around the given opcodes.
struct PictureBytes {
    std::vector<UInt8> bytes;
    PictureBytes() { w(0).rect(0, 0, 64, 64).w(0x0011).w(0x02FF); }
    PictureBytes& w(int v)
    {
        bytes.push_back(UInt8((v >> 8) & 0xFF));
        bytes.push_back(UInt8(v & 0xFF));
        return *this;
    }
    PictureBytes& rect(int top, int left, int bottom, int right) { return w(top).w(left).w(bottom).w(right); }
    std::vector<UInt8> done()
    {
        w(0x00FF);
        return bytes;
    }
};

// Inside test of the polygon fill at a pixel centre: an odd number of edges cross the row's
// centre line to the left of it (edges own their upper end).
bool inside_polygon(const std::vector<Point>& pts, int x, int y)
{
    bool in = false;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const Point& a = pts[i];
        const Point& b = pts[(i + 1) % pts.size()];
        if (a.v == b.v)
            continue;
        const Point& lo = a.v < b.v ? a : b;
        const Point& hi = a.v < b.v ? b : a;
        long long cy2 = 2LL * y + 1; // twice the centre line
        if (cy2 < 2LL * lo.v || cy2 >= 2LL * hi.v)
            continue;
        // crossing x < x + 1/2, in integers: (2·lo.h·dv + (cy2 − 2·lo.v)·dh) < (2x + 1)·dv
        long long dv = hi.v - lo.v, dh = hi.h - lo.h;
        if (2LL * lo.h * dv + (cy2 - 2LL * lo.v) * dh < (2LL * x + 1) * dv)
            in = !in;
    }
    return in;
}

// The pixel centre inside or on the oval inscribed in r.
bool inside_oval(const Rect& r, int x, int y)
{
    __int128 w = r.right - r.left, h = r.bottom - r.top;
    __int128 dx = 2 * (x - r.left) + 1 - w, dy = 2 * (y - r.top) + 1 - h;
    return dx * dx * h * h + dy * dy * w * w <= w * w * h * h;
}

struct HostileCase {
    const char* name;
    std::vector<UInt8> picture;
    std::function<bool(int, int)> black;
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

std::vector<Point> star_polygon()
{
    // Spikes reaching the far ends of the coordinate space, crossing the window.
    std::vector<Point> pts;
    std::mt19937 rng(99);
    for (int i = 0; i < 2000; ++i) {
        bool far = i % 2 == 0;
        int h = far ? int(rng() % 64001) - 32000 : int(rng() % 64);
        int v = far ? (i % 4 == 0 ? -32000 : 32000) : int(rng() % 64);
        pts.push_back({ SInt16(v), SInt16(h) });
    }
    return pts;
}

std::vector<HostileCase> hostile_cases()
{
    std::vector<HostileCase> cases;
    // One wedge of an oval 64000 pixels across: the window sees its lower right quadrant,
    // the wedge from 135° takes the pixels on and below the diagonal.
    cases.push_back({ "HugeArc", PictureBytes().w(0x0061).rect(-32000, -32000, 32000, 32000).w(135).w(90).done(),
        [](int x, int y) { return y >= x; } });
    // A pen 32767 pixels tall drawn along a diagonal across the whole coordinate space.
    cases.push_back({ "TallPenLine", PictureBytes().w(0x0007).w(32767).w(4).w(0x0020).w(-32000).w(-32000).w(32000).w(32000).done(),
        [](int x, int y) { return y >= x - 3; } });
    // An oval 64000 pixels tall whose right edge runs down the window.
    {
        Rect rr = { -32000, -32000, 32000, 40 };
        cases.push_back({ "HugeOvalEdge",
            PictureBytes().w(0x0051).rect(rr.top, rr.left, rr.bottom, rr.right).done(),
            [rr](int x, int y) { return inside_oval(rr, x, y); } });
    }
    {
        std::vector<Point> pts = star_polygon();
        PictureBytes p;
        p.w(0x0071).w(int(10 + 4 * pts.size())).rect(-32000, -32000, 32000, 32000);
        for (const Point& pt : pts)
            p.w(pt.v).w(pt.h);
        cases.push_back({ "HugePolygon", p.done(), [pts](int x, int y) { return inside_polygon(pts, x, y); } });
    }
    // Framed with a 32767-pixel pen: the pen fills the whole oval.
    cases.push_back({ "HugePenFrameOval",
        PictureBytes().w(0x0007).w(32767).w(32767).w(0x0050).rect(-32000, -32000, 32000, 32000).done(),
        [](int, int) { return true; } });
    return cases;
}

class HostilePicture : public ::testing::TestWithParam<HostileCase> { };

TEST_P(HostilePicture, PlaysToThePixelsItCanTouch)
{
    const HostileCase& c = GetParam();
    WorldScope w(64, 64);
    Rect dst = { 0, 0, 64, 64 };
    ASSERT_EQ(lv::play_picture_bytes(c.picture.data(), c.picture.size(), &dst), noErr);
    Image want(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (c.black(x, y))
                want.at(x, y) = kBlack;
    EXPECT_TRUE(ImagesMatch(c.name, image_of(w.world()).view(), want.view()));
}

INSTANTIATE_TEST_SUITE_P(Pictures, HostilePicture, ::testing::ValuesIn(hostile_cases()),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

}
