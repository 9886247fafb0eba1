/*
 * Converts a pixel mask into a path of lines and cubic curves in three stages. FollowMaskContours
 * walks the borders between covered and uncovered pixels into a list of contour records,
 * SimplifyMaskContours drops the points inside straight runs, and FitMaskContours fits pieces to
 * the rest and appends them to the shared path node list. Rows are delivered bottom to top through
 * gRows, which has to be filled before ReadNextMaskRow is used. TraceMaskToPaths runs the stages
 * and refits the same list with looser settings when the path has too many nodes; the drivers at
 * the end draw results for inspection.
 */
#include "paths/MaskTracer.h"

#include "paths/CurveDrawing.h"
#include "paths/PathNodeList.h"
#include "paths/PathRecords.h"
#include "paths/TracerMath.h"
#include "platform/core/SafeMath.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/MacWindows.h"
#include "foundation/OutputState.h"
#include "foundation/DeviceWorlds.h"

#include <cmath>
#include <cstring>
#include <new>
#include <numbers>
#include <vector>

// Largest distance in pixels between a fitted piece and the contour. TraceMaskToPaths resets this
// and the settings below, then may raise the tolerance and window; the raised values remain and
// are what DrawTracePreview uses next.
double gTraceTolerance = 1.2;
double gTraceCornerThreshold = 1.1;
// Contours with this many edges or fewer are dropped. A 3 by 3 pixel square has 4 edges and
// vanishes; a 4 by 4 square gains one extra point on each side, has 8 and stays.
SInt32 gTraceMinPoints = 4;
// Number of point steps a tangent window may span on one side.
SInt32 gTraceWindow = 4;
// Total turning in radians that one curve piece may cover before it is cut.
double gTraceTurnLimit = 2 * std::numbers::pi;

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

void reset_trace_settings()
{
    gTraceTolerance = 1.2;
    gTraceCornerThreshold = 1.1;
    gTraceMinPoints = 4;
    gTraceWindow = 4;
    gTraceTurnLimit = kTwoPi;
}

// ---- The contour list ------------------------------------------------------------------

// Appends big-endian records to a growing byte vector; the handle is filled at the end.
struct ContourWriter {
    std::vector<UInt8> bytes;
    void kind(UInt16 k)
    {
        // High byte first, matching the way read_contours puts the values together, whatever the
        // byte order of the machine.
        bytes.push_back(UInt8(k >> 8));
        bytes.push_back(UInt8(k));
    }
    void fixed(SInt32 f)
    {
        for (int s = 24; s >= 0; s -= 8)
            bytes.push_back(UInt8(UInt32(f) >> s));
    }
    void point(UInt16 k, SInt32 v, SInt32 h)
    {
        // A point record takes 10 bytes: 2 for the kind and 4 for each coordinate. End records are
        // the 2-byte kind alone.
        kind(k);
        fixed(v);
        fixed(h);
    }
    // Copies the records into `list`; false when the handle cannot grow.
    bool store(Handle list) const
    {
        SetHandleSize(list, Size(bytes.size()));
        if (MemError() != noErr)
            return false;
        // The handle is dereferenced after resizing, because SetHandleSize may move its block.
        if (!bytes.empty())
            std::memcpy(*list, bytes.data(), bytes.size());
        return true;
    }
};

struct ContourRecord {
    UInt16 kind;
    SInt32 v, h; // Fixed, for kinds 0 and 1
};

// Reads the records of a list, stopping at its end record or where the data ends.
std::vector<ContourRecord> read_contours(Handle list)
{
    std::vector<ContourRecord> out;
    if (!list || !*list)
        return out;
    const Size size = GetHandleSize(list);
    const UInt8* p = reinterpret_cast<const UInt8*>(*list);
    auto u16 = [&](Size at) { return UInt16((p[at] << 8) | p[at + 1]); };
    auto s32 = [&](Size at) { return SInt32(UInt32(p[at]) << 24 | UInt32(p[at + 1]) << 16 | UInt32(p[at + 2]) << 8 | p[at + 3]); };
    for (Size at = 0; at + 2 <= size;) {
        const UInt16 kind = u16(at);
        if (kind == kContourFirstPoint || kind == kContourNextPoint) {
            // A point record cut off by the end of the data is not used; reading stops with the
            // records already collected.
            if (at + 10 > size)
                break;
            out.push_back({ kind, s32(at + 2), s32(at + 6) });
            at += 10;
        } else {
            out.push_back({ kind, 0, 0 });
            at += 2;
            if (kind == kContourListEnd)
                break;
        }
    }
    return out;
}

// Outgoing crack edges at a pixel corner.
enum : UInt8 { kNorth = 1, kEast = 2, kSouth = 4, kWest = 8 };

// Turns as seen on screen, where v grows downwards: heading east, a right turn leads south.
UInt8 right_turn(UInt8 d)
{
    switch (d) {
    case kEast: return kSouth;
    case kSouth: return kWest;
    case kWest: return kNorth;
    default: return kEast;
    }
}

// ---- The row source of TraceMaskToPaths ---------------------------------------------------

struct RowState {
    GWorldPtr mask = nullptr;
    GWorldPtr row = nullptr;
    Rect source {};
    SInt32 width = 0;
};
// The row callback takes no arguments, so its position is kept here. One trace can therefore run
// at a time, and the users clear it again once the rows are read.
RowState gRows;

}

// Hands out the mask's rows from the bottom upwards, one per call, as one byte per pixel. The
// caller owns the array and releases it with delete[]. Null means there is no row state or no
// memory.
UInt8* ReadNextMaskRow()
{
    RowState& s = gRows;
    if (!s.mask || !s.row || s.width <= 0)
        return nullptr;
    CGrafPtr port;
    GDHandle device;
    GetGWorld(&port, &device);
    SetGWorld(s.row, nullptr);
    // CopyBits colours its result by the port's fore and back colours, so black on white is set to
    // copy the pixels unchanged.
    ForeColor(blackColor);
    BackColor(whiteColor);
    PixMapHandle pm = GetGWorldPixMap(s.row);
    Rect dst = (*pm)->bounds;
    // Covered pixels come out non-zero: black is index 255 of our 8-bit worlds.
    CopyBits(GetPortBitMapForCopyBits(s.mask), GetPortBitMapForCopyBits(s.row), &s.source, &dst,
        gEightBitBlackIsFF ? srcCopy : notSrcCopy, nullptr);
    SetGWorld(port, device);
    // Moves on to the row above: in a mask from 0 to 10 the first call copies row 9, the next row
    // 8.
    OffsetRect(&s.source, 0, -1);
    UInt8* out = new (std::nothrow) UInt8[std::size_t(s.width)];
    if (out)
        std::memcpy(out, GetPixBaseAddr(pm), std::size_t(s.width));
    return out;
}

// Returns 0 with the records in `list`, or -1 with gOutputErrorCode set to 3. Coordinates count
// from the mask's top left corner, whatever its bounds are. The source must deliver `height` rows,
// the bottom one first.
SInt16 FollowMaskContours(const MaskRowSource& source, SInt32 width, SInt32 height, Boolean invert, Handle list)
{
    auto fail = [] {
        gOutputErrorCode = 3;
        return SInt16(-1);
    };
    if (width < 0 || height < 0 || !list)
        return fail();
    // One byte of outgoing edges per pixel corner. Built row by row with two mask rows in
    // memory, then walked: the walk needs every edge of a contour at once.
    const std::size_t cols = std::size_t(width) + 1;
    // There is one more corner than pixels in each direction: a mask 3 wide and 2 high has 4 * 3 =
    // 12 corners.
    const std::size_t corners = cols * (std::size_t(height) + 1);
    std::unique_ptr<UInt8[]> grid(new (std::nothrow) UInt8[corners]());
    std::unique_ptr<UInt8[]> lower(new (std::nothrow) UInt8[std::size_t(width) + 1]());
    std::unique_ptr<UInt8[]> upper(new (std::nothrow) UInt8[std::size_t(width) + 1]());
    if (!grid || !lower || !upper)
        return fail();
    auto at = [&](SInt32 v, SInt32 h) -> UInt8& { return grid[std::size_t(v) * cols + std::size_t(h)]; };
    // Crack row y lies between pixel row y - 1 (upper) and pixel row y (lower).
    for (SInt32 y = height; y >= 0; --y) {
        if (y > 0) {
            std::unique_ptr<UInt8[]> row(source());
            if (!row)
                return fail();
            // Reduces a pixel to 0 or 1 and flips it when `invert` is set, so the edge tests can
            // compare plain truth values.
            for (SInt32 x = 0; x < width; ++x)
                upper[std::size_t(x)] = UInt8((row[std::size_t(x)] != 0) != (invert != 0));
        } else {
            // Above the top row nothing is covered, which closes shapes that touch the mask's top.
            // The zeroed `lower` row does the same at the bottom.
            std::memset(upper.get(), 0, std::size_t(width));
        }
        // Edges are directed so that the covered pixel lies to the left of travel. Outer borders
        // therefore run counterclockwise on screen and holes clockwise. An edge is stored at the
        // corner where it starts, which is why a westward one goes to x + 1 and a southward one to
        // y - 1.
        for (SInt32 x = 0; x < width; ++x) {
            const bool up = upper[std::size_t(x)], low = lower[std::size_t(x)];
            if (up && !low)
                at(y, x) |= kEast; // the bottom edge of the upper pixel, running right
            else if (low && !up)
                at(y, x + 1) |= kWest; // the top edge of the lower pixel, running left
        }
        if (y > 0) {
            for (SInt32 x = 0; x <= width; ++x) {
                const bool left = x > 0 && upper[std::size_t(x - 1)];
                const bool right = x < width && upper[std::size_t(x)];
                if (left && !right)
                    at(y, x) |= kNorth; // the right edge of the left pixel, running up
                else if (right && !left)
                    at(y - 1, x) |= kSouth; // the left edge of the right pixel, running down
            }
        }
        // The row just read becomes the lower row of the next crack row up; the other buffer is
        // overwritten in full on the next pass.
        std::swap(lower, upper);
    }

    // Each contour starts at its first corner in scan order (rows from the bottom, columns
    // from the left), which is the lower-left corner of its lowest, leftmost pixel (running
    // right) or of its hole (running up). Where two covered pixels touch at a corner the
    // walk turns right, so they join one contour.
    ContourWriter out;
    try {
        for (SInt32 v0 = height; v0 >= 0; --v0) {
            for (SInt32 h0 = 0; h0 <= width; ++h0) {
                // A corner can have two outgoing edges where pixels touch diagonally, so it is
                // tried again until its edges are used up.
                while (at(v0, h0)) {
                    const UInt8 bits = at(v0, h0);
                    UInt8 d = (bits & kEast) ? kEast : (bits & kNorth) ? kNorth : (bits & kWest) ? kWest : kSouth;
                    SInt32 v = v0, h = h0;
                    out.point(kContourFirstPoint, v << 16, h << 16);
                    for (;;) {
                        // Edges are erased as they are walked. No edge is traced twice, and the
                        // walk must come to an end.
                        at(v, h) &= UInt8(~d);
                        v += d == kNorth ? -1 : d == kSouth ? 1 : 0;
                        h += d == kEast ? 1 : d == kWest ? -1 : 0;
                        out.point(kContourNextPoint, v << 16, h << 16);
                        if (v == v0 && h == h0)
                            break;
                        const UInt8 next = at(v, h);
                        if (!next)
                            break; // cannot happen with a consistent grid; ends the contour
                        const UInt8 turn = right_turn(d);
                        // next & (next - 1) is non-zero when more than one edge leaves the corner.
                        // For east and west, 8 + 2 = 10 and 10 & 9 = 8. With a single edge, 2 & 1
                        // = 0 and the walk just follows it.
                        if ((next & (next - 1)) && (next & turn))
                            d = turn;
                        else
                            d = (next & kEast) ? kEast : (next & kNorth) ? kNorth : (next & kWest) ? kWest : kSouth;
                    }
                    out.kind(kContourEnd);
                }
            }
        }
        out.kind(kContourListEnd);
    } catch (const std::bad_alloc&) {
        return fail();
    }
    if (!out.store(list))
        return fail();
    return 0;
}

// Keeps the start, the points where the direction changes and, where needed, the closing point. On
// success *list is a new handle and the old one is gone, so copies of the old handle must not be
// used. On failure the caller still owns the original list.
SInt16 SimplifyMaskContours(Handle* list)
{
    if (!list || !*list)
        return 0;
    const std::vector<ContourRecord> in = read_contours(*list);
    ContourWriter out;
    try {
        std::size_t i = 0;
        while (i < in.size() && in[i].kind != kContourListEnd) {
            if (in[i].kind != kContourFirstPoint) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j + 1 < in.size() && in[j + 1].kind == kContourNextPoint)
                ++j;
            // Points i..j; j repeats i.
            out.point(kContourFirstPoint, in[i].v, in[i].h);
            auto step = [&](std::size_t a) { return std::pair { in[a + 1].v - in[a].v, in[a + 1].h - in[a].h }; };
            // The follower's steps are one pixel long, so two equal steps mean the same direction
            // and the point between them can go. A bar 3 pixels wide and 1 high shrinks from 8
            // steps to its 4 corners plus the repeated start.
            for (std::size_t k = i + 1; k < j; ++k)
                if (step(k - 1) != step(k))
                    out.point(kContourNextPoint, in[k].v, in[k].h);
            // The closing point is left out when the last step runs straight on into the first, as
            // the start is then no real corner. A contour of a single step keeps it.
            if (j > i && (j - i < 2 || step(j - 1) != step(i)))
                out.point(kContourNextPoint, in[j].v, in[j].h);
            out.kind(kContourEnd);
            i = j + 1;
            if (i < in.size() && in[i].kind == kContourEnd)
                ++i;
        }
        out.kind(kContourListEnd);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    // The old list is released after the new one exists, so running out of memory leaves the
    // caller's list intact.
    Handle fresh = NewHandle(Size(out.bytes.size()));
    if (!fresh)
        return -1;
    std::memcpy(*fresh, out.bytes.data(), out.bytes.size());
    DisposeHandle(*list);
    *list = fresh;
    return 0;
}

// ---- Fitting -------------------------------------------------------------------------------

namespace {

struct Vec {
    double h = 0, v = 0;
};
Vec operator+(Vec a, Vec b) { return { a.h + b.h, a.v + b.v }; }
Vec operator-(Vec a, Vec b) { return { a.h - b.h, a.v - b.v }; }
Vec operator*(Vec a, double s) { return { a.h * s, a.v * s }; }
double dot(Vec a, Vec b) { return a.h * b.h + a.v * b.v; }
double length(Vec a) { return std::hypot(a.h, a.v); }
// A zero vector is returned unchanged, which avoids dividing by zero where no direction can be
// found.
Vec unit(Vec a)
{
    const double l = length(a);
    return l == 0 ? a : a * (1 / l);
}

// Fits one buffered contour at a time: add() collects points, then FitOneContour or fit_open turns
// them into path nodes and empties the buffers for the next contour. Points are doubles in pixels.
// The tangent functions rely on m_s and m_e, so fit_stretches sets those before any piece is
// fitted.
class ContourFitter {
public:
    // The tolerance is the largest distance a fitted piece may keep from the contour's
    // points: the corners of the pixel staircase and the points set along its long edges.
    ContourFitter(double tol, double cornerThreshold, double turnLimit, SInt32 window)
        : m_tol(tol), m_cornerThreshold(cornerThreshold), m_turnLimit(turnLimit), m_w(std::max<SInt32>(window, 1))
    {
        // Holds 0, 1, 2 and so on, the x values of the line fits. It also caps the points in one
        // fit: 17 with a window of 4.
        m_abscissa.resize(std::size_t(4 * m_w + 1));
        for (std::size_t i = 0; i < m_abscissa.size(); ++i)
            m_abscissa[i] = double(i);
    }

    std::vector<double> hs, vs; // the buffered points

    void add(double h, double v)
    {
        hs.push_back(h);
        vs.push_back(v);
    }
    void clear()
    {
        hs.clear();
        vs.clear();
    }

    // One closed contour p0..pn (pn = p0) in the buffers.
    bool FitOneContour(SInt32 minPoints)
    {
        // The number of edges, since the last buffered point repeats the first.
        const SInt32 n = SInt32(hs.size()) - 1;
        if (n <= minPoints) {
            clear();
            return true;
        }
        // The contour is too short for the tangent windows, so its points are joined by straight
        // lines. With the default settings this applies to contours of 5 to 7 edges.
        if (n + 1 <= 2 * m_w) {
            bool ok = append(hs[0], vs[0], kPathMove);
            for (SInt32 i = 1; i <= n && ok; ++i)
                ok = append(hs[std::size_t(i)], vs[std::size_t(i)], kPathLine);
            ok = ok && append(hs[0], vs[0], kPathClose);
            clear();
            return ok;
        }
        // Corners are looked for, and pieces fitted, on the staircase's own points: the
        // tangent windows span several steps, so a single step's turn is no corner.
        const SInt32 laps = n;
        // Three laps, so that every window wraps round the contour; contour index i is
        // buffer index laps + i.
        hs.pop_back();
        vs.pop_back();
        for (int lap = 0; lap < 2; ++lap)
            for (SInt32 i = 0; i < laps; ++i) {
                hs.push_back(hs[std::size_t(i)]);
                vs.push_back(vs[std::size_t(i)]);
            }
        std::vector<SInt32> corners = find_corners(laps);
        m_hasCorners = !corners.empty();
        // A contour without corners still needs a place to start. Index 0 serves, and m_hasCorners
        // stays false so that the tangent there is averaged from both sides and the join is
        // smooth.
        if (corners.empty())
            corners.push_back(0);
        // The first corner is repeated one lap later, so the last stretch leads back to the start.
        // With 40 points and corners at 5 and 25 the list becomes 5, 25, 45 and, moved into the
        // middle lap, 45, 65, 85.
        corners.push_back(corners.front() + laps);
        for (SInt32& c : corners)
            c += laps;
        bool ok = fit_stretches(corners);
        ok = ok && append(hs[std::size_t(corners.front())], vs[std::size_t(corners.front())], kPathClose);
        clear();
        return ok;
    }

    // The buffered points as an open path, its ends acting as corners.
    bool fit_open()
    {
        const SInt32 last = SInt32(hs.size()) - 1;
        bool ok = true;
        if (last >= 1) {
            m_hasCorners = true;
            ok = fit_stretches({ 0, last });
        }
        clear();
        return ok;
    }

private:
    Vec pt(SInt32 i) const { return { hs[std::size_t(i)], vs[std::size_t(i)] }; }

    static bool append(double h, double v, UInt16 kind)
    {
        // Pixels become 16.16 Fixed, so 1.5 is stored as 98304. Values outside the range are held
        // at its limit instead of wrapping.
        return AppendPathNode(lv::saturating_round<Fixed>(h * 65536.0), lv::saturating_round<Fixed>(v * 65536.0), kind, true);
    }

    // Slopes of h and v against the point index over buffer indexes [a, b].
    Vec slopes(SInt32 a, SInt32 b) const
    {
        a = std::max<SInt32>(a, 0);
        b = std::min<SInt32>(b, SInt32(hs.size()) - 1);
        const SInt32 count = std::min<SInt32>(b - a + 1, SInt32(m_abscissa.size()));
        if (count < 2)
            return {};
        double ah, bh, av, bv;
        FitLineDirection(m_abscissa.data(), &hs[std::size_t(a)], count, &ah, &bh);
        FitLineDirection(m_abscissa.data(), &vs[std::size_t(a)], count, &av, &bv);
        return { ah != 0 ? bh / ah : 0, av != 0 ? bv / av : 0 };
    }

    std::vector<SInt32> find_corners(SInt32 n) const
    {
        // Points on each side used for the corner test: 3 for windows up to 7, otherwise half the
        // window, so 12 gives 6.
        const SInt32 k = m_w > 7 ? m_w / 2 : 3;
        auto normalised = [](Vec d) {
            const double s = std::fabs(d.h) + std::fabs(d.v);
            return s == 0 ? d : d * (1 / s);
        };
        std::vector<SInt32> corners;
        bool inRun = false;
        double best = 0;
        SInt32 bestIndex = 0;
        for (SInt32 i = 0; i < n; ++i) {
            // Index i is looked up in the middle lap, so the windows before and after it wrap
            // round the contour.
            const SInt32 b = n + i;
            const Vec back = normalised(slopes(b - k, b));
            const Vec fwd = normalised(slopes(b, b + k));
            // Directions are scaled so that |h| + |v| = 1 before they are compared. Going from
            // east (1, 0) to south (0, 1) measures 2, a clear corner at the threshold 1.1; bending
            // 45 degrees to (0.5, 0.5) measures 1 and is not one.
            const double measure = std::fabs(back.h - fwd.h) + std::fabs(back.v - fwd.v);
            if (measure > m_cornerThreshold) {
                // Neighbouring points over the threshold belong to the same bend, so the sharpest
                // of them stands for the run. Without this a single corner would give several tiny
                // stretches.
                if (!inRun || measure > best)
                    best = measure, bestIndex = i;
                inRun = true;
            } else if (inRun) {
                corners.push_back(bestIndex);
                inRun = false;
            }
        }
        return corners; // a run still open at the last index is not a corner
    }

    // The direction on one side of point i, pointing along the travel for both values of
    // `backward`. The window shrinks near the end of the stretch, so that points beyond a corner
    // have little effect, but spans at least 3 steps. With a window of 4, a point 10 steps from
    // the end uses 4 and one a single step away uses 3.
    Vec EstimateContourTangent(SInt32 i, bool backward) const
    {
        SInt32 k = backward ? i - m_s : m_e - i;
        k = std::clamp<SInt32>(k, 3, m_w);
        k = std::max<SInt32>(k, 3);
        const Vec d = backward ? slopes(i - k, i) : slopes(i, i + k);
        return unit(d);
    }

    Vec mean_tangent(SInt32 i) const
    {
        const Vec f = EstimateContourTangent(i, false), b = EstimateContourTangent(i, true);
        // Exactly opposite directions would add up to zero, so the forward one is taken.
        if (f.h == -b.h && f.v == -b.v)
            return f;
        return unit(f + b);
    }

    // The angle lies between 0 and two pi. The window is clipped to the piece from ps to pe, so
    // turning outside the piece does not count towards its limit.
    double ContourTangentAngle(SInt32 ps, SInt32 pe, SInt32 i) const
    {
        const SInt32 k = m_w < 8 ? 3 : m_w / 2;
        const Vec d = slopes(std::max(ps, i - k), std::min(pe, i + k));
        if (d.h == 0)
            return d.v > 0 ? std::numbers::pi / 2 : d.v < 0 ? 3 * std::numbers::pi / 2 : 0;
        double a = std::atan2(d.v, d.h);
        return a < 0 ? a + kTwoPi : a;
    }

    // Points may stray from the chord by tolerance / 1.5, which is 0.8 pixel at 1.2. A 45-degree
    // pixel staircase strays about 0.71 and so becomes one line.
    bool IsRunStraight(SInt32 s, SInt32 e) const
    {
        const Vec a = pt(s), b = pt(e), chord = b - a;
        const double len = length(chord);
        for (SInt32 i = s + 1; i <= e; ++i) {
            const Vec d = pt(i) - a;
            // The first branch handles vertical chords and runs that end where they began. In the
            // second the length cannot be zero, because chord.h is not.
            const double dist = chord.h == 0 ? std::fabs(d.h) : std::fabs(chord.h * d.v - chord.v * d.h) / len;
            if (dist > m_tol / 1.5)
                return false;
        }
        return true;
    }

    static Vec bezier(const Vec* c, double u)
    {
        const double m = 1 - u;
        return c[0] * (m * m * m) + c[1] * (3 * u * m * m) + c[2] * (3 * u * u * m) + c[3] * (u * u * u);
    }

    // Inner control points by least squares along the start tangent t1 and the end
    // tangent t2, both pointing along the direction of travel: the second control point
    // is sought at pe + a2 t2 and kept only with a1, a2 >= 0. Where the run reaches its end
    // along t2 that solution has a2 < 0, and the piece takes handles of a third of the
    // chord instead, the second one behind pe; the pieces the fitter settles on, and their
    // number, follow from that rule.
    void FitBezierToRun(SInt32 s, SInt32 e, Vec t1, Vec t2, const std::vector<double>& u, Vec* c) const
    {
        const Vec ps = pt(s), pe = pt(e);
        const Vec back = t2;
        // Sums for the two equations in the handle lengths a1 and a2. The tangents have unit
        // length, so c11 and c22 need no dot product, and c12 gets its factor after the loop.
        double c11 = 0, c22 = 0, c12 = 0, x1 = 0, x2 = 0;
        for (SInt32 i = s; i <= e; ++i) {
            const double t = u[std::size_t(i - s)], m = 1 - t;
            const double b0 = m * m * m, b1 = 3 * t * m * m, b2 = 3 * t * t * m, b3 = t * t * t;
            // What remains of the point once the fixed ends have had their share; the two handles
            // must explain this rest.
            const Vec r = pt(i) - ps * (b0 + b1) - pe * (b2 + b3);
            c11 += b1 * b1;
            c22 += b2 * b2;
            c12 += b1 * b2;
            x1 += b1 * dot(t1, r);
            x2 += b2 * dot(back, r);
        }
        c12 *= dot(t1, back);
        const double det = c11 * c22 - c12 * c12;
        c[0] = ps;
        c[3] = pe;
        // A determinant near zero means the two lengths cannot be told apart, as with very few
        // points, so the fallback below is used. For a chord of 9 pixels it gives handles of 3.
        if (std::fabs(det) >= 0.001) {
            const double a1 = (x1 * c22 - c12 * x2) / det, a2 = (c11 * x2 - c12 * x1) / det;
            if (a1 >= 0 && a2 >= 0) {
                c[1] = ps + t1 * a1;
                c[2] = pe + back * a2;
                return;
            }
        }
        const double d = length(pe - ps);
        c[1] = ps + t1 * (d / 3);
        c[2] = pe - t2 * (d / 3);
    }

    // The largest distance of the points from the curve at their parameters, and of the
    // curve halfway between two parameters from the edge joining their points: a curve that
    // meets every point can still bulge or loop between them.
    double ComputeFitMaxError(SInt32 s, SInt32 e, const Vec* c, const std::vector<double>& u, SInt32* index) const
    {
        double worst = 0;
        *index = e;
        for (SInt32 i = s; i <= e; ++i) {
            const double d = length(bezier(c, u[std::size_t(i - s)]) - pt(i));
            if (d > worst)
                worst = d, *index = i;
            if (i == e)
                break;
            const double between = segment_distance(bezier(c, (u[std::size_t(i - s)] + u[std::size_t(i + 1 - s)]) / 2), pt(i), pt(i + 1));
            // For an error between two points, the edge's end nearer the middle of the run is
            // reported. In a run from 0 to 10, edge 0 reports point 1 and edge 9 reports point 9,
            // so a split there shortens the run without emptying it.
            if (between > worst)
                worst = between, *index = i - s < e - i - 1 ? i + 1 : i;
        }
        return worst;
    }

    static double segment_distance(Vec p, Vec a, Vec b)
    {
        const Vec ab = b - a;
        const double l2 = dot(ab, ab);
        // The projection is held between the segment's ends, and a segment of no length counts as
        // its point a.
        const double t = l2 == 0 ? 0 : std::clamp(dot(p - a, ab) / l2, 0.0, 1.0);
        return length(p - (a + ab * t));
    }

    // Moves the parameters towards the curve's nearest points by one Newton step each, looking for
    // where the offset from the point is at right angles to the curve's tangent. The changed
    // parameters give the next least squares fit a better start.
    void reparameterise(SInt32 s, SInt32 e, const Vec* c, std::vector<double>& u) const
    {
        // Control points of the first and second derivatives; the factors 3 and 2 come from
        // differentiating a cubic and then a quadratic.
        const Vec d1[3] = { (c[1] - c[0]) * 3, (c[2] - c[1]) * 3, (c[3] - c[2]) * 3 };
        const Vec d2[2] = { (d1[1] - d1[0]) * 2, (d1[2] - d1[1]) * 2 };
        for (SInt32 i = s; i <= e; ++i) {
            double& t = u[std::size_t(i - s)];
            const double m = 1 - t;
            const Vec q = bezier(c, t) - pt(i);
            const Vec q1 = d1[0] * (m * m) + d1[1] * (2 * t * m) + d1[2] * (t * t);
            const Vec q2 = d2[0] * m + d2[1] * t;
            const double f = dot(q, q1), df = dot(q1, q1) + dot(q, q2);
            if (df == 0)
                continue;
            const double next = t - f / df;
            // A step landing far outside the curve is ignored and the old parameter kept.
            if (next <= 2.0 && next >= -1.0)
                t = next;
        }
        // Steps may move the end parameters off 0 and 1, so the list is rescaled to put them back;
        // the fit assumes that the piece starts at 0 and ends at 1.
        const double first = u.front(), span = u.back() - u.front();
        if (span != 0)
            for (double& t : u)
                t = (t - first) / span;
    }

    // Spreads the parameters by distance travelled: edges of 1 and 3 pixels give 0, 0.25 and 1. A
    // run without length keeps zeros.
    std::vector<double> chord_parameters(SInt32 s, SInt32 e) const
    {
        std::vector<double> u(std::size_t(e - s + 1), 0.0);
        for (SInt32 i = s + 1; i <= e; ++i)
            u[std::size_t(i - s)] = u[std::size_t(i - s - 1)] + length(pt(i) - pt(i - 1));
        const double total = u.back();
        if (total > 0)
            for (double& t : u)
                t /= total;
        return u;
    }

    // Where the piece from `cur` ends so that its tangent turns no more than the limit.
    SInt32 turn_limited_end(SInt32 cur, SInt32 e) const
    {
        std::vector<double> sums { 0.0 };
        double previous = ContourTangentAngle(cur, e, cur), sum = 0;
        for (SInt32 j = cur + 1; j <= e; ++j) {
            const double a = ContourTangentAngle(cur, e, j);
            double d = a - previous;
            // Brings the change into the range of minus pi to pi, so going from 350 to 10 degrees
            // counts as 20, not 340.
            while (d > std::numbers::pi)
                d -= kTwoPi;
            while (d < -std::numbers::pi)
                d += kTwoPi;
            sum += std::fabs(d);
            previous = a;
            sums.push_back(sum);
            // Over the limit, the cut goes where about half of the turning is done, not at the
            // limit itself, which leaves two pieces of similar bend. If the sum reaches 6.4, the
            // point nearest 3.2 is taken, the later one on a tie.
            if (sum > m_turnLimit) {
                if (j == cur + 1)
                    return j;
                SInt32 best = cur + 1;
                for (SInt32 t = cur + 1; t < j; ++t)
                    if (std::fabs(sums[std::size_t(t - cur)] - sum / 2) <= std::fabs(sums[std::size_t(best - cur)] - sum / 2))
                        best = t;
                return best;
            }
        }
        return e;
    }

    // Writes the opening move, then one line or a series of curve pieces for each stretch between
    // neighbouring corners. The close node is left to FitOneContour, so open paths can use this
    // too.
    bool fit_stretches(const std::vector<SInt32>& corners)
    {
        if (!append(pt(corners.front()).h, pt(corners.front()).v, kPathMove))
            return false;
        for (std::size_t c = 0; c + 1 < corners.size(); ++c) {
            m_s = corners[c];
            m_e = corners[c + 1];
            if (m_e - m_s == 1 || IsRunStraight(m_s, m_e)) {
                if (!append(pt(m_e).h, pt(m_e).v, kPathLine))
                    return false;
                continue;
            }
            if (!fit_pieces())
                return false;
        }
        return true;
    }

    // Covers the stretch from m_s to m_e piece by piece. A piece starts as long as the turn limit
    // allows and is shortened until a curve fits within the tolerance or a line takes its place.
    bool fit_pieces()
    {
        const SInt32 e = m_e;
        SInt32 cur = m_s;
        bool haveTangent = false;
        Vec t1;
        while (cur < e) {
            // At a real corner the tangent looks into the stretch, keeping the corner sharp.
            // Elsewhere it is averaged from both sides.
            if (!haveTangent)
                t1 = cur == m_s && m_hasCorners ? EstimateContourTangent(cur, false) : mean_tangent(cur);
            SInt32 end = turn_limited_end(cur, e);
            bool shortened = false;
            Vec c[4];
            Vec t2;
            bool curve = false;
            for (;;) {
                // Leaving here without a curve produces a line. The straight test waits for a
                // shortened run, because fit_stretches has already tested the whole stretch.
                if (end - cur <= 1 || (shortened && IsRunStraight(cur, end)))
                    break;
                const Vec a = pt(cur), b = pt(end);
                // A run that returns to its own start has no chord to fit along, as happens with a
                // contour without corners. It is cut in half: from 40 to 80 the end becomes 60.
                if (a.h == b.h && a.v == b.v) {
                    end = (cur + end) / 2;
                    continue;
                }
                t2 = end == e && m_hasCorners ? EstimateContourTangent(end, true) : mean_tangent(end);
                std::vector<double> u = chord_parameters(cur, end);
                FitBezierToRun(cur, end, t1, t2, u, c);
                SInt32 worst;
                double err = ComputeFitMaxError(cur, end, c, u, &worst);
                if (err <= m_tol) {
                    curve = true;
                    break;
                }
                // Refitting is tried when the error is within ten times the tolerance, 12 pixels
                // at 1.2; a worse fit is split at once. The five rounds stop early when the error
                // changes by less than 0.001.
                if (err <= 10 * m_tol) {
                    double previous = -100.0;
                    for (int it = 0; it < 5; ++it) {
                        reparameterise(cur, end, c, u);
                        FitBezierToRun(cur, end, t1, t2, u, c);
                        err = ComputeFitMaxError(cur, end, c, u, &worst);
                        if (err < m_tol) {
                            curve = true;
                            break;
                        }
                        if (std::fabs(err - previous) < 0.001)
                            break;
                        previous = err;
                    }
                    if (curve)
                        break;
                }
                // Split at the worst point and try the shorter piece.
                end = std::clamp(worst, cur + 1, end - 1);
                // The clamp above keeps the new end after `cur` and before the old one. Each round
                // therefore shortens the run and the loop ends at a single edge at the latest.
                shortened = true;
            }
            if (curve) {
                if (!append(c[1].h, c[1].v, kPathControl1) || !append(c[2].h, c[2].v, kPathControl2)
                    || !append(c[3].h, c[3].v, kPathCurveEnd))
                    return false;
                // The next piece starts with this piece's end tangent, so the curves join without
                // a kink. After a line the tangent is measured afresh.
                t1 = t2;
                haveTangent = true;
            } else {
                if (!append(pt(end).h, pt(end).v, kPathLine))
                    return false;
                haveTangent = false;
            }
            cur = end;
        }
        return true;
    }

    double m_tol, m_cornerThreshold, m_turnLimit;
    SInt32 m_w;
    std::vector<double> m_abscissa;
    // Tells the tangent code whether stretch ends are true corners or just the arbitrary start of
    // a smooth contour.
    bool m_hasCorners = false;
    SInt32 m_s = 0, m_e = 0; // the corner-to-corner stretch being fitted
};

}

SInt16 FitMaskContours(Handle list, double tolerance, double cornerThreshold, double turnLimit, SInt32 window,
    SInt32 minPoints)
{
    // Earlier nodes are dropped, so the list can be fitted again with other settings without
    // adding to the previous result.
    ResetPathNodeList();
    try {
        ContourFitter fitter(tolerance, cornerThreshold, turnLimit, window);
        bool fitted = false;
        double lastH = 0, lastV = 0;
        for (const ContourRecord& r : read_contours(list)) {
            const double h = r.h / 65536.0, v = r.v / 65536.0;
            if (r.kind == kContourFirstPoint) {
                fitter.add(h, v);
                lastH = h, lastV = v;
            } else if (r.kind == kContourNextPoint) {
                // A long edge gets floor(d / 2) - 1 points at steps of 2 tol / floor(d)
                // from its start, so that the tangent windows there follow the edge.
                const double dh = h - lastH, dv = v - lastV, d = std::hypot(dh, dv);
                if (d >= 4.0) {
                    // An edge of 10 pixels at tolerance 1.2 gets 4 points at steps of 0.24, that
                    // is at 0.24, 0.48, 0.72 and 0.96 from its start.
                    const SInt32 count = SInt32(std::floor(d / 2)) - 1;
                    const double step = 2 * tolerance / std::floor(d);
                    double a = std::atan2(dv, dh);
                    if (a < 0)
                        a += kTwoPi;
                    for (SInt32 i = 1; i <= count; ++i)
                        fitter.add(lastH + i * step * std::cos(a), lastV + i * step * std::sin(a));
                }
                fitter.add(h, v);
                lastH = h, lastV = v;
            } else if (r.kind == kContourEnd) {
                if (!fitter.FitOneContour(minPoints))
                    return -1;
                fitted = true;
            } else if (r.kind == kContourListEnd) {
                break;
            }
        }
        // Without a contour end record, the points collected so far are fitted as one open path.
        // An empty list passes with no nodes.
        if (!fitted && !fitter.fit_open())
            return -1;
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return gPathNodeAppendFailed ? -1 : 0;
}

// Returns 0 with the path in the shared node list, or -1 on failure. A null mask fails, while a
// mask without area succeeds with an empty path.
SInt16 TraceMaskToPaths(GWorldPtr mask)
{
    // An earlier trace may have loosened the settings, so this one starts again from the defaults.
    reset_trace_settings();
    ResetPathNodeList();
    if (!mask)
        return -1;
    PixMapHandle pm = GetGWorldPixMap(mask);
    const Rect bounds = (*pm)->bounds;
    const SInt32 width = SInt32(bounds.right) - bounds.left, height = SInt32(bounds.bottom) - bounds.top;
    if (width <= 0 || height <= 0)
        return 0;
    Handle list = NewHandle(0);
    if (!list)
        return -1;
    // Starts on the bottom row of the mask; ReadNextMaskRow moves its own copy upwards.
    Rect rowRect { SInt16(bounds.bottom - 1), bounds.left, bounds.bottom, bounds.right };
    GWorldPtr row = nullptr;
    if (NewGWorld(&row, 8, &rowRect, nullptr, nullptr, 0) == noErr && row) {
        // The rows are read through a pixel address, which must not move in the meantime.
        LockPixels(GetGWorldPixMap(row));
        gRows = { mask, row, rowRect, width };
        const SInt16 followed = FollowMaskContours(ReadNextMaskRow, width, height, false, list);
        gRows = {};
        DisposeGWorld(row);
        if (followed != 0 || SimplifyMaskContours(&list) != 0) {
            // Replaces the code 3 that the follower may have set.
            gOutputErrorCode = 2;
            DisposeHandle(list);
            return -1;
        }
    }
    SInt16 result = FitMaskContours(list, gTraceTolerance, gTraceCornerThreshold, gTraceTurnLimit, gTraceWindow, gTraceMinPoints);
    // Up to 11 refits, each with a tolerance 0.6 larger and a window 4 wider, so the last runs
    // with 7.8 and 48. If there are still too many nodes, the trace fails. The contours are not
    // followed again.
    for (int retry = 0; result == 0 && CountPathNodes() > kMaxTracedNodes; ++retry) {
        if (retry == 11) {
            result = -1;
            break;
        }
        gTraceTolerance += 0.6;
        gTraceWindow += 4;
        result = FitMaskContours(list, gTraceTolerance, gTraceCornerThreshold, gTraceTurnLimit, gTraceWindow, gTraceMinPoints);
    }
    DisposeHandle(list);
    return result;
}

// ---- Inspection drivers ---------------------------------------------------------------------

namespace {

// Follows and simplifies the contours of `mask` into a new list handle; null on failure.
Handle trace_contours(GWorldPtr mask)
{
    PixMapHandle pm = GetGWorldPixMap(mask);
    const Rect bounds = (*pm)->bounds;
    Handle list = NewHandle(0);
    Rect rowRect { SInt16(bounds.bottom - 1), bounds.left, bounds.bottom, bounds.right };
    GWorldPtr row = nullptr;
    if (!list || NewGWorld(&row, 8, &rowRect, nullptr, nullptr, 0) != noErr || !row) {
        if (list)
            DisposeHandle(list);
        return nullptr;
    }
    gRows = { mask, row, rowRect, SInt32(bounds.right) - bounds.left };
    const SInt16 followed = FollowMaskContours(ReadNextMaskRow, gRows.width, SInt32(bounds.bottom) - bounds.top, false, list);
    gRows = {};
    DisposeGWorld(row);
    if (followed != 0 || SimplifyMaskContours(&list) != 0) {
        DisposeHandle(list);
        return nullptr;
    }
    return list;
}

void draw_traced_path(short h, short v, bool withControls)
{
    // Moves the port's origin so that the path's (0, 0) shows at (h, v), without changing the
    // nodes. The origin is then set to (0, 0), whatever it was before.
    SetOrigin(short(-h), short(-v));
    FramePathNodeList();
    if (withControls)
        DrawPathNodeMarkersWithHandles();
    SetOrigin(0, 0);
}

}

void DrawTracePreview(GWorldPtr mask, CGrafPtr port)
{
    Handle list = mask ? trace_contours(mask) : nullptr;
    if (!list)
        return;
    // Uses the trace settings as they stand, including values loosened by an earlier trace. The
    // path is drawn twice, plain and then 320 pixels lower with its node markers.
    if (FitMaskContours(list, gTraceTolerance, gTraceCornerThreshold, gTraceTurnLimit, gTraceWindow, gTraceMinPoints) == 0) {
        CGrafPtr saved;
        GDHandle device;
        GetGWorld(&saved, &device);
        SetGWorld(port, nullptr);
        draw_traced_path(10, 10, false);
        draw_traced_path(10, 330, true);
        SetGWorld(saved, device);
    }
    DisposeHandle(list);
}

void TraceMaskDebug(GWorldPtr mask)
{
    WindowRef window = FrontWindow();
    Handle list = mask ? trace_contours(mask) : nullptr;
    if (!list || !window) {
        if (list)
            DisposeHandle(list);
        return;
    }
    CGrafPtr saved;
    GDHandle device;
    GetGWorld(&saved, &device);
    SetGWorld(GetWindowPort(window), nullptr);
    // One page per tolerance, with the window growing from 4 to 32 in eight columns 100 pixels
    // apart. The first fit that fails ends its page early.
    for (const double tol : { 0.9, 1.1 }) {
        for (int i = 0; i < 8; ++i) {
            if (FitMaskContours(list, tol, 1.0, kTwoPi, 4 + 4 * i, gTraceMinPoints) != 0)
                break;
            draw_traced_path(short(10 + 100 * i), 10, false);
            draw_traced_path(short(10 + 100 * i), 110, true);
        }
        // Waits for the button to go down and then up again, so that one click turns one page.
        // Nothing else in this function runs until then.
        while (!Button()) { }
        while (Button()) { }
        Rect r;
        GetWindowPortBounds(window, &r);
        EraseRect(&r);
    }
    SetGWorld(saved, device);
    DisposeHandle(list);
}

void TraceImageDebug(GWorldPtr image)
{
    if (!image)
        return;
    PixMapHandle pm = GetGWorldPixMap(image);
    Rect bounds = (*pm)->bounds;
    Rect maskRect = bounds;
    // Leaves a margin of 8 pixels round the image, so that shapes touching its edge are traced
    // with uncovered pixels outside them.
    InsetRect(&maskRect, -8, -8);
    GWorldPtr mask = nullptr;
    if (NewGWorld(&mask, 1, &maskRect, nullptr, nullptr, 0) != noErr || !mask)
        return;
    CGrafPtr saved;
    GDHandle device;
    GetGWorld(&saved, &device);
    SetGWorld(mask, nullptr);
    // Clears the margin too, which the copy below does not reach.
    EraseRect(&maskRect);
    ForeColor(blackColor);
    BackColor(whiteColor);
    // The 1-bit copy thresholds the image.
    CopyBits(GetPortBitMapForCopyBits(image), GetPortBitMapForCopyBits(mask), &bounds, &bounds, srcCopy, nullptr);
    SetGWorld(saved, device);
    if (WindowRef window = FrontWindow()) {
        SetGWorld(GetWindowPort(window), nullptr);
        CopyBits(GetPortBitMapForCopyBits(mask), GetPortBitMapForCopyBits(GetWindowPort(window)), &maskRect, &maskRect,
            srcCopy, nullptr);
        FrameRect(&maskRect);
        // The port is put back before the tracing step, which saves and sets the port itself.
        SetGWorld(saved, device);
    }
    TraceMaskDebug(mask);
    DisposeGWorld(mask);
}
