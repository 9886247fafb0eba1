/*
 * Writes path, line style and transformation operators, in the program's form or the Illustrator
 * form as gIllustratorForm says. WriteObjectPath sets the brackets and the procedure state, then
 * hands the current object to a node list walker or to the arc band writer. The walker sends its
 * moves and lines through the public writers, which remember the start and current points it later
 * needs to close a contour. In the program's form long paths are cut into several procedures,
 * measured by the stream's length.
 */
#include "postscript/PostScriptOperators.h"

#include "foundation/geometry/ArcBands.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "model/CurrentObject.h"
#include "paths/PathEngineState.h"
#include "paths/PathNodeList.h"
#include "paths/PathRecords.h"
#include "platform/core/FixMath.h"
#include "platform/files/Resources.h"
#include "postscript/IllustratorGradients.h"
#include "postscript/ObjectPostScript.h"
#include "postscript/PostScriptNumbers.h"
#include "postscript/PostScriptOutputState.h"
#include "postscript/PostScriptStream.h"
#include "postscript/PrintingState.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/RegionPainting.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

// The Fixed and integer points the move, line and curve writers remember.
MyFixedPoint gStartFixed, gCurrentFixed;
// Start is set by a move alone, current by a move, line or curve. The Fixed and integer pairs are
// separate, so one contour must be written with writers of one kind.
Point gStartInt, gCurrentInt;

// Bytes after which a path procedure is closed and a new one opened.
constexpr SInt32 kPathProcLimit = 2000;

// 'STR#' 270: the brackets of object paths and path procedures.
enum : SInt16 { kPathItemsID = 270, kOpenObjectPath = 1, kCloseObjectPath = 2, kCloseProc = 3, kRingBreak = 4,
    kRingJoin = 5 };

void write_path_item(SInt16 item)
{
    Str255 text;
    GetIndString(text, kPathItemsID, item);
    WritePSLine(text + 1, text[0]);
}

std::string fixed_pair(Fixed h, Fixed v) { return lv::ps_fixed3(h) + " " + lv::ps_fixed3(v) + " "; }

std::string int_pair(SInt32 h, SInt32 v) { return lv::ps_units(h) + " " + lv::ps_units(v) + " "; }

bool illustrator() { return gIllustratorForm != 0; }

// A close node may already have ended the procedure, and then only the new one is opened. The
// start is taken after the brace, so that only the contents are counted.
void open_next_proc()
{
    if (gPSProcOpen)
        write_path_item(kCloseProc);
    lv::ps_line("{");
    gPSProcOpen = 1;
    gPSProcStart = gPSOutputStream.length;
}

// Called after a whole segment, so operands are never parted from their operator; a procedure may
// therefore pass the limit by one segment.
void cut_long_proc()
{
    if (!illustrator() && gPSProcOpen && gPSOutputStream.length - gPSProcStart > kPathProcLimit) {
        write_path_item(kCloseProc);
        lv::ps_line("{");
        gPSProcStart = gPSOutputStream.length;
    }
}

bool fill_is_stroke(bool shadowPass)
{
    return shadowPass ? gCurrentStyleSettings.shadowFillIsStroke : gCurrentStyleSettings.fillIsStroke;
}

// One walker over either list: coordinates as the list holds them, Fixed (kFixed) or
// integer points (both are 32-bit values).
template <bool kFixed> struct Walker {
    using Coord = SInt32;
    // paintKind picks the Illustrator closing operator: 1 writes "s", 2 and 3 go to the paint
    // writers. endFlag counts only while gFusionSetting is on.
    SInt32 paintKind;
    bool shadowPass;
    bool endFlag;
    Coord dh, dv, pageHeight;

    std::string pair(Coord h, Coord v) const;
    void move(Coord h, Coord v) const;
    void line(Coord h, Coord v) const;
    bool at_start() const;

    Coord x(Coord h) const { return h + dh; }
    // The Illustrator form measures upwards, so v is flipped: with pageHeight 800 and dv 0, v 100
    // becomes 700. The program's form keeps v growing downwards.
    Coord y(Coord v) const { return illustrator() ? dv + (pageHeight - v) : v + dv; }

    // kind, h, v of the nodes in order; `last` tells the final node.
    template <typename Nodes> void walk(Nodes nodes) const
    {
        // previous is the last node that was not a control point; written says a contour has
        // begun, so the first move neither ends nor opens anything.
        SInt32 previous = 0;
        bool written = false;
        Coord c1h {}, c1v {}, c2h {}, c2v {};
        nodes([&](SInt32 kind, Coord h, Coord v, bool last) {
            switch (kind) {
            case kPathMove:
                // A further move ends the contour before it. The program's form starts a new
                // procedure. The Illustrator form needs a painting operator if that contour was
                // left open: the gradient paint after a lone move, "S" after a line or curve when
                // the fill is a stroke. After a close it has been painted already.
                if (written) {
                    if (!illustrator())
                        open_next_proc();
                    else if (previous == kPathMove)
                        WriteGradientPaint(paintKind, shadowPass, 0);
                    else if (fill_is_stroke(shadowPass) && (previous == kPathLine || previous == kPathCurveEnd))
                        lv::ps_line("S");
                }
                move(x(h), y(v));
                written = true;
                break;
            case kPathLine:
                line(x(h), y(v));
                cut_long_proc();
                break;
            case kPathControl1:
                // Control points are only held here; the curve is written when its end node
                // arrives, so both must come before it.
                c1h = h, c1v = v;
                break;
            case kPathControl2:
                c2h = h, c2v = v;
                break;
            case kPathCurveEnd:
                lv::ps_line(pair(x(c1h), y(c1v)) + pair(x(c2h), y(c2v)) + pair(x(h), y(v)) + "c");
                // The curve line is written directly, so the current point has to be noted here
                // for the test at a close.
                remember_current(x(h), y(v));
                cut_long_proc();
                break;
            case kPathClose:
                if (!illustrator()) {
                    lv::ps_line("closepath");
                    if (gPSProcOpen)
                        write_path_item(kCloseProc);
                    // Cleared so that neither the next move nor WriteObjectPath closes the same
                    // procedure twice.
                    gPSProcOpen = 0;
                } else {
                    // The contour is brought back to its start unless it is there already. The
                    // remembered points are already shifted and flipped, so they must not pass
                    // through x() and y() again.
                    if (!at_start())
                        line(start_h(), start_v());
                    if (paintKind == 1)
                        lv::ps_line("s");
                    else if (paintKind == 2 || paintKind == 3) {
                        // The gradient paint comes once, at a close that is the list's final node;
                        // earlier contours get the plain operator. With gFusionSetting on, the
                        // final one gets it only if endFlag is set.
                        if (last && (!gFusionSetting || endFlag))
                            WriteGradientPaint(paintKind, shadowPass, 1);
                        else
                            WriteIllustratorPaintOperator(paintKind, shadowPass, 1);
                    }
                }
                break;
            default:
                break;
            }
            if (kind != kPathControl1 && kind != kPathControl2)
                previous = kind;
        });
        // Same rule as at a move, for a path whose last contour was left open.
        if (illustrator() && fill_is_stroke(shadowPass) && (previous == kPathLine || previous == kPathCurveEnd))
            lv::ps_line("S");
    }

    void remember_current(Coord h, Coord v) const;
    Coord start_h() const;
    Coord start_v() const;
};

template <> std::string Walker<true>::pair(Fixed h, Fixed v) const { return fixed_pair(h, v); }
template <> std::string Walker<false>::pair(SInt32 h, SInt32 v) const { return int_pair(h, v); }
template <> void Walker<true>::move(Fixed h, Fixed v) const { WriteFixedMoveTo(h, v); }
template <> void Walker<false>::move(SInt32 h, SInt32 v) const { WriteMoveTo(h, v); }
template <> void Walker<true>::line(Fixed h, Fixed v) const { WriteFixedLineTo(h, v); }
template <> void Walker<false>::line(SInt32 h, SInt32 v) const { WriteLineTo(h, v); }
// Point records hold v before h, hence the swapped order.
template <> void Walker<true>::remember_current(Fixed h, Fixed v) const { gCurrentFixed = { v, h }; }
template <> void Walker<false>::remember_current(SInt32 h, SInt32 v) const { gCurrentInt = { SInt16(v), SInt16(h) }; }
template <> bool Walker<true>::at_start() const { return gCurrentFixed.h == gStartFixed.h && gCurrentFixed.v == gStartFixed.v; }
template <> bool Walker<false>::at_start() const { return gCurrentInt.h == gStartInt.h && gCurrentInt.v == gStartInt.v; }
template <> Fixed Walker<true>::start_h() const { return gStartFixed.h; }
template <> Fixed Walker<true>::start_v() const { return gStartFixed.v; }
template <> SInt32 Walker<false>::start_h() const { return gStartInt.h; }
template <> SInt32 Walker<false>::start_v() const { return gStartInt.v; }

// The remainder keeps the sign in C++, so 360 is added: -90 becomes 270.
SInt32 mod360(SInt32 a) { return ((a % 360) + 360) % 360; }

}

// In tenths 37 gives 3.7 and -5 gives -0.5. The magnitude is taken in 64 bits because the smallest
// SInt32 has no positive counterpart.
std::string lv::ps_units(SInt32 value)
{
    if (!gPSTenthsUnits)
        return std::to_string(value);
    const bool negative = value < 0;
    std::string digits = std::to_string(std::llabs(static_cast<long long>(value)));
    if (digits.size() == 1)
        digits.insert(digits.begin(), '0');
    digits.insert(digits.end() - 1, '.');
    return negative ? "-" + digits : digits;
}

void WriteFixedMoveTo(Fixed x, Fixed y)
{
    lv::ps_line(fixed_pair(x, y) + "m");
    gStartFixed = gCurrentFixed = { y, x };
}

void WriteFixedLineTo(Fixed x, Fixed y)
{
    lv::ps_line(fixed_pair(x, y) + "l");
    gCurrentFixed = { y, x };
}

// Takes v first but writes h first, as PostScript wants x before y.
void WriteFixedPointPair(Fixed v, Fixed h) { lv::ps_write(fixed_pair(h, v)); }

// The end comes first as an argument but last on the line, after both control points.
void WriteFixedCurveTo(MyFixedPoint end, MyFixedPoint control1, MyFixedPoint control2)
{
    lv::ps_line(fixed_pair(control1.h, control1.v) + fixed_pair(control2.h, control2.v) + fixed_pair(end.h, end.v)
        + "c");
    gCurrentFixed = end;
}

// The program's form uses the arc operators; the Illustrator form gets Bezier curves instead.
// There the end angle is first moved by whole turns: from 350 to 10 degrees, not clockwise, the
// end becomes 370 and the arc spans 20 degrees.
void WriteFixedArc(MyFixedPoint centre, Fixed radius, Fixed angle1, Fixed angle2, Boolean clockwise)
{
    constexpr double kRadians = std::numbers::pi / 180, kTurn = 2 * std::numbers::pi;
    const double cx = Fix2X(centre.h), cy = Fix2X(centre.v), r = Fix2X(radius);
    double a0 = Fix2X(angle1) * kRadians, a1 = Fix2X(angle2) * kRadians;
    auto at = [&](double x, double y) { return MyFixedPoint { X2Fix(y), X2Fix(x) }; };
    if (!illustrator()) {
        // PostScript's arc draws the line from the current point itself.
        lv::ps_line(fixed_pair(centre.h, centre.v) + lv::ps_fixed3(radius) + " " + lv::ps_fixed3(angle1) + " "
            + lv::ps_fixed3(angle2) + (clockwise ? " arcn" : " arc"));
        // The interpreter moves to the arc's end by itself, so the remembered point is worked out
        // to match.
        gCurrentFixed = at(cx + r * std::cos(a1), cy + r * std::sin(a1));
        return;
    }
    // As PostScript does, the end goes round by whole turns until it lies the arc's way.
    if (!clockwise && a1 < a0)
        a1 += std::ceil((a0 - a1) / kTurn) * kTurn;
    else if (clockwise && a1 > a0)
        a1 -= std::ceil((a1 - a0) / kTurn) * kTurn;
    // A start the writers would print as the current point needs no line.
    constexpr Fixed kSamePoint = 32; // half the thousandth of a point they print
    const MyFixedPoint start = at(cx + r * std::cos(a0), cy + r * std::sin(a0));
    if (std::abs(start.h - gCurrentFixed.h) > kSamePoint || std::abs(start.v - gCurrentFixed.v) > kSamePoint)
        WriteFixedLineTo(start.h, start.v);
    // At most a quarter turn for each curve: 270 degrees take three of 90, 100 degrees two of 50.
    // The small subtraction keeps rounding from turning an exact quarter into two pieces, and a
    // zero sweep still gives one.
    const int n = std::max(1, int(std::ceil(std::abs(a1 - a0) / (std::numbers::pi / 2) - 1e-9)));
    // k is the control arm's length as a share of the radius, about 0.552 for a quarter turn. It
    // takes the sign of step, so clockwise arcs need no case of their own.
    const double step = (a1 - a0) / n, k = 4.0 / 3.0 * std::tan(step / 4);
    for (int i = 0; i < n; ++i) {
        // Each angle is reckoned from a0, so errors do not add up; the arms leave a forwards and
        // reach b backwards along the tangents.
        const double a = a0 + step * i, b = a + step;
        WriteFixedCurveTo(at(cx + r * std::cos(b), cy + r * std::sin(b)),
            at(cx + r * (std::cos(a) - k * std::sin(a)), cy + r * (std::sin(a) + k * std::cos(a))),
            at(cx + r * (std::cos(b) + k * std::sin(b)), cy + r * (std::sin(b) - k * std::cos(b))));
    }
}

void WriteFixedLineWidth(Fixed width) { lv::ps_line(lv::ps_fixed3(width) + (illustrator() ? " w" : " setlinewidth")); }

void WriteFixedScale(Fixed sx, Fixed sy) { lv::ps_line(fixed_pair(sx, sy) + "scale"); }

void WriteFixedTranslate(Fixed x, Fixed y) { lv::ps_line(fixed_pair(x, y) + "translate"); }

// The text carries the whole value, while the remembered point keeps only 16 bits of each
// coordinate.
void WriteMoveTo(SInt32 x, SInt32 y)
{
    lv::ps_line(int_pair(x, y) + "m");
    gStartInt = gCurrentInt = { SInt16(y), SInt16(x) };
}

void WriteLineTo(SInt32 x, SInt32 y)
{
    lv::ps_line(int_pair(x, y) + "l");
    gCurrentInt = { SInt16(y), SInt16(x) };
}

void WritePointPair(Point p) { lv::ps_write(int_pair(p.h, p.v)); }

void WriteCurveTo(Point end, Point control1, Point control2)
{
    lv::ps_line(int_pair(control1.h, control1.v) + int_pair(control2.h, control2.v) + int_pair(end.h, end.v) + "c");
    gCurrentInt = end;
}

void WriteCoordinatePair(SInt32 a, SInt32 b) { lv::ps_write(int_pair(a, b)); }

// Writes an arc operator in either form and leaves the remembered points alone, unlike
// WriteFixedArc. The radius follows the unit setting, the angles are whole degrees.
void WriteArc(Point centre, SInt32 radius, SInt32 angle1, SInt32 angle2, Boolean clockwise)
{
    lv::ps_line(int_pair(centre.h, centre.v) + lv::ps_units(radius) + " " + std::to_string(angle1) + " "
        + std::to_string(angle2) + " " + (clockwise ? " arcn" : " arc"));
}

void WriteTranslate(SInt32 x, SInt32 y)
{
    // With tenths in use 25 would go out as 2.5; this setting keeps it 25.
    if (gPSUntenthedTranslate)
        lv::ps_line(std::to_string(x) + " " + std::to_string(y) + " translate");
    else
        lv::ps_line(int_pair(x, y) + "translate");
}

void WritePSInteger(SInt32 n, Boolean blankBefore, Boolean blankAfter, Boolean lineEnd)
{
    std::string text = (blankBefore ? " " : "") + std::to_string(n) + (blankAfter ? " " : "");
    if (lineEnd)
        lv::ps_line(text);
    else
        lv::ps_write(text);
}

void WriteLineWidth(SInt32 width)
{
    // Whole units are held at 1 or more, since PostScript takes width 0 as the thinnest line the
    // device can draw. In tenths the width goes out as given.
    const std::string w = gPSTenthsUnits ? lv::ps_units(width) : std::to_string(std::max<SInt32>(width, 1));
    lv::ps_line(w + (illustrator() ? " w" : " setlinewidth"));
}

void WriteLineCap(SInt32 cap) { lv::ps_line(std::to_string(cap) + (illustrator() ? " J" : " setlinecap")); }

// Lengths are written as whole numbers, whatever the unit setting. An empty list gives "[] 0", a
// solid line.
void WriteLineDash(const std::vector<SInt32>& lengths)
{
    std::string text = "[";
    for (std::size_t i = 0; i < lengths.size(); ++i)
        text += (i ? " " : "") + std::to_string(lengths[i]);
    lv::ps_line(text + "] 0" + (illustrator() ? " d" : " setdash"));
}

void WriteLineJoin(SInt32 join, SInt32 miterLimitHundredths)
{
    lv::ps_line(std::to_string(join) + (illustrator() ? " j" : " setlinejoin"));
    // PostScript refuses a miter limit below 1 (a range error ends the whole file).
    if (join == 0)
        lv::ps_line(lv::ps_hundredths(std::max<SInt32>(miterLimitHundredths, 100)) + (illustrator() ? " M" : " setmiterlimit"));
}

void WriteOverprint(Boolean on)
{
    // The Illustrator form has its own one-letter operators (fill, then stroke): a reader
    // of the form takes a PostScript word apart letter by letter.
    if (illustrator()) {
        lv::ps_line(on ? "1 O" : "0 O");
        lv::ps_line(on ? "1 R" : "0 R");
        return;
    }
    // sop is sent in addition to setoverprint, not in its place.
    if ((gPrintSeparations || gPrintSpotSeparation) && (gPartForeIsSpot || gPartBackIsSpot))
        lv::ps_line(on ? "1 sop" : "0 sop");
    lv::ps_line(on ? "true setoverprint" : "false setoverprint");
}

void WritePSBeginProc() { lv::ps_line("{"); }
void WritePSClosePath() { lv::ps_line("closepath"); }
void WritePathProcClose() { write_path_item(kCloseProc); }

// A current arc record takes precedence over both lists; otherwise fixedList picks the Fixed nodes
// or the integer outline.
void WriteObjectPath(SInt32 paintKind, Boolean shadowPass, Boolean endFlag, Boolean fixedList)
{
    if (illustrator()) {
        // "*u" and "*U" bracket a compound path, so both are left out together when gFusionSetting
        // is on.
        if (!gFusionSetting)
            lv::ps_line("*u");
    } else {
        write_path_item(kOpenObjectPath);
        // The opening item counts as the first open procedure; this must be set before the walk,
        // which measures and closes by it.
        gPSProcOpen = 1;
        gPSProcStart = gPSOutputStream.length;
    }
    if (!gCurrentArcRecord) {
        if (fixedList)
            WritePathNodeListPath(paintKind, shadowPass, endFlag);
        else
            WriteQDOutlinePath(paintKind, shadowPass, endFlag);
    } else if (!illustrator()) {
        WriteArcBandPath();
    }
    if (!illustrator()) {
        // After a closed contour the walker has ended the procedure itself, so this serves a path
        // left open.
        if (gPSProcOpen)
            write_path_item(kCloseProc);
        gPSProcOpen = 0;
        write_path_item(kCloseObjectPath);
    } else if (!gFusionSetting) {
        lv::ps_line("*U");
    }
}

void WritePathNodeListPath(SInt32 paintKind, Boolean shadowPass, Boolean endFlag)
{
    SInt32 dh = 0, dv = 0, page = 0;
    GetIllustratorPageOrigin(&dh, &dv, &page, shadowPass);
    // The nodes are Fixed, so the whole-number offsets are converted before they are added.
    Walker<true> walker { paintKind, bool(shadowPass), bool(endFlag), Long2Fix(dh), Long2Fix(dv), Long2Fix(page) };
    walker.walk([](auto visit) {
        // The list is walked by its links; a damaged link cannot make the walk endless.
        SInt32 budget = gPathNodeCount + 1;
        for (SInt32 i = FirstPathNode(); i >= 0 && budget-- > 0;) {
            const PathNode* n = GetPathNode(i);
            if (!n)
                break;
            // Read before the visit, because a negative link is what tells the walker that this
            // node is the last.
            const SInt32 next = PathNodeNext(i);
            visit(SInt32(n->kind), n->h, n->v, next < 0);
            i = next;
        }
    });
}

void WriteQDOutlinePath(SInt32 paintKind, Boolean shadowPass, Boolean endFlag)
{
    SInt32 dh = 0, dv = 0, page = 0;
    GetIllustratorPageOrigin(&dh, &dv, &page, shadowPass);
    Walker<false> walker { paintKind, bool(shadowPass), bool(endFlag), dh, dv, page };
    walker.walk([](auto visit) {
        SInt32 budget = gQDOutlineCount + 1;
        for (SInt32 i = FirstQDOutlineNode(); i >= 0 && budget-- > 0;) {
            const QDOutlineNode* n = GetQDOutlineNode(i);
            if (!n)
                break;
            const SInt32 next = QDOutlineNext(i);
            visit(SInt32(n->kind), SInt32(n->h), SInt32(n->v), next < 0);
            i = next;
        }
    });
}

// Draws the band as one outline: the outer arc forwards, the inner arc back, with round caps
// between them if wanted. Only the width is measured, so the bounds are taken as square.
void WriteArcBandPath()
{
    if (!gCurrentArcRecord)
        return;
    Rect r = gCurrentArcRecord->boundsR;
    SInt32 w = r.right - r.left;
    // An odd width grows by one so that the radius is whole: 101 becomes 102 with radius 51. The
    // bottom moves too, which keeps a square square.
    if (w & 1) {
        ++r.right;
        ++r.bottom;
        ++w;
    }
    const SInt32 radius = w / 2;
    Point centre;
    GetRectCenter(&centre, r);
    // The thickness value is in ten-thousandths of the radius: width 200 and value 2500 give t 25
    // and an inner radius of 75. The product is formed in 64 bits because it can pass 32.
    const SInt32 t = FixRound(Fixed(SInt64(w) * ArcThicknessOf(*gCurrentArcRecord) * 65536 / 20000));
    const SInt32 t2 = t / 2;
    const SInt32 inner = radius - t;
    SInt32 start = ArcStartOf(*gCurrentArcRecord);
    SInt32 sweep = ArcExtentOf(*gCurrentArcRecord);
    // Caps need a band thinner than the radius, which also keeps the ratio given to asin below 1.
    const bool rounded = (gCurShapeKind == 2 || gCurShapeKind == 8) && w - t > 0 && t < w - t;
    Point startCap {}, endCap {};
    if (rounded) {
        // The angle a cap's radius covers on the band's middle circle, so that caps do not reach
        // past the arc's ends. With t 25 and w 200, asin(25 / 175) is 8 degrees: the start moves
        // on by 8 and a sweep of 90 shrinks to 74.
        const SInt32 cap = SInt32(std::asin(double(t) / double(w - t)) * 57.2957795);
        start = mod360(start + cap);
        sweep = std::max(sweep - 2 * cap, 2 * cap);
        // Inset by half the thickness, this is the middle circle, on which the cap centres lie.
        Rect capCircle = r;
        InsetRect(&capCircle, SInt16(t2), SInt16(t2));
        MakeRotatedPoint(&startCap, centre, &capCircle, start);
        MakeRotatedPoint(&endCap, centre, &capCircle, start + sweep);
    }
    // With v growing downwards 270 degrees points up, so a start of 0 lies at the top and growing
    // angles run clockwise on the page.
    const SInt32 a = mod360(start + 270);
    const SInt32 b = mod360(mod360(start + sweep) + 270);
    // For a full ring a and b would coincide and the arcs would shrink to points, so the outer
    // circle runs to a + 360 and the inner one back from there.
    if (sweep >= 360 && !rounded) {
        WriteArc(centre, inner, a, a, false);
        write_path_item(kRingBreak);
        WriteArc(centre, radius, a, a + 360, false);
        write_path_item(kRingJoin);
        WriteArc(centre, inner, a + 360, a, true);
        lv::ps_line("closepath");
        return;
    }
    // The inner arc runs against the outer one; without caps, the arc operator's own line from the
    // current point and closepath make the straight ends.
    WriteArc(centre, radius, a, b, false);
    if (!rounded) {
        WriteArc(centre, inner, b, a, true);
    } else {
        // The end cap goes from the outer edge at b round to the inner edge at b + 180; the start
        // cap goes from inner to outer, back to where the outline began.
        WriteArc(endCap, t2, b, mod360(b + 180), false);
        WriteArc(centre, inner, b, a, true);
        WriteArc(startCap, t2, mod360(a + 180), a, false);
    }
    lv::ps_line("closepath");
}
