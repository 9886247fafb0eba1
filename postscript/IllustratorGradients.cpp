/*
 * Turns the two-colour blends of the document's objects into named Illustrator gradients and
 * places them on the paths that use them. Collecting walks the object list, enters equal blends
 * once in gGradientTable and notes each object's main and shadow index in gObjectGradients.
 * WriteGradientDefinitions runs that collection and writes the table; WriteGradientPaint later
 * looks up the current object's index and writes an instance ahead of the paint operator. The
 * definitions must therefore come before the paths, and the table must not be rebuilt in between,
 * since instance and definition are matched by the id in the name.
 */
#include "postscript/IllustratorGradients.h"

#include "model/ActiveObject.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "platform/core/PascalStrings.h"
#include "postscript/ObjectPostScript.h"
#include "postscript/PostScriptColors.h"
#include "postscript/PostScriptNumbers.h"
#include "postscript/PostScriptOutputState.h"
#include "postscript/PostScriptStream.h"
#include "postscript/PrintingState.h"
#include "styles/RegionPainting.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/DocumentColorList.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <vector>

std::vector<GradientEntry> gGradientTable;

namespace {

const char kGradientName[] = "ZQ Gradient";

// Each object's main and shadow entries, by its handle.
std::map<UInt32, std::pair<SInt16, SInt16>> gObjectGradients;

bool is_grey(const RGBColor& c) { return c.red == c.green && c.green == c.blue; }

// Writes one end's colour as the start of a stop line and leaves its components in cmyk for the
// ramps. Kind 0 leaves cmyk as it was, because grey ramps read the red channel instead.
std::string stop_colour(SInt16 kind, const RGBColor& rgb, SInt16 index, SInt16 tint, UInt16 cmyk[4])
{
    Str255 text;
    switch (kind) {
    case 1:
        // Plain complements with no black taken out: RGB black gives three full inks and a black
        // of 0.
        cmyk[0] = UInt16(65535 - rgb.red);
        cmyk[1] = UInt16(65535 - rgb.green);
        cmyk[2] = UInt16(65535 - rgb.blue);
        cmyk[3] = 0;
        FormatCMYKText(cmyk, text);
        return lv::pstring_to_std(text) + "1";
    case 3: {
        GetColorListComponents(cmyk, index);
        FormatCMYKText(cmyk, text);
        Str255 name;
        const std::string n = GetColorListName(index, name) ? lv::pstring_to_std(name) : std::string();
        // The tint is turned round: 30 is written as 0.7.
        return lv::pstring_to_std(text) + lv::ps_string_literal(n) + " " + lv::ps_number((100 - tint) / 100.0)
            + " 3";
    }
    case 0:
        return lv::ps_number(rgb.red / 65535.0) + " 0";
    default:
        return {};
    }
}


// The hash one more byte gives: the hash reads its text a byte at a time.
UInt32 hash_step(UInt32 h, unsigned char byte)
{
    h = (h << 4) + byte;
    // The top four bits are folded back and cleared, so the hash stays below 2 to the 28th. From
    // 0x41 the byte 0x42 gives 0x410 + 0x42 = 0x452.
    const UInt32 g = h & 0xF0000000u;
    if (g)
        h ^= g >> 24;
    return h & ~g;
}

SInt16 unique_id(const std::string& description)
{
    // Blanks are appended while the id is taken; with a free id somewhere the probing is
    // bounded all the same, then the first free id is taken. The hash of the text with
    // one blank more follows from the last one, and the ids in use are marked once: a
    // nearly full table costs a few thousand steps, not a rehash and a scan per probe.
    std::vector<bool> taken(std::size_t(kGradientIdCount), false);
    for (const GradientEntry& e : gGradientTable)
        if (e.id >= 0 && e.id < kGradientIdCount)
            taken[std::size_t(e.id)] = true;
    UInt32 h = lv::gradient_hash(description);
    for (int attempt = 0; attempt < 4 * kGradientIdCount; ++attempt) {
        const SInt16 id = SInt16(h % UInt32(kGradientIdCount));
        if (!taken[std::size_t(id)])
            return id;
        h = hash_step(h, ' ');
    }
    // Below 1453 entries some id is still free, so -1 comes back just for a full table.
    for (SInt16 id = 0; id < kGradientIdCount; ++id)
        if (!taken[std::size_t(id)])
            return id;
    return -1;
}

// Enters one blended part of the current style settings; -1 when it has none.
SInt16 collect_part(int part, SInt16 fillType, SInt16 inOut)
{
    const CurrentStylePart& p = gCurrentStyleSettings.parts[part];
    const CurrentColorSlot& fore = p.fore;
    const CurrentColorSlot& back = p.back;
    SInt16 kind = 1;
    // A custom-colour gradient needs spot colours at both ends; a spot end with a process end goes
    // by its RGB, as grey if both ends are neutral.
    if (fore.isSpot && back.isSpot)
        kind = 3;
    else if (is_grey(fore.rgb) && is_grey(back.rgb))
        kind = 0;
    // In-out 2 swaps the ends of starburst (3) and double (4) blends; a linear blend (2) keeps its
    // order.
    const bool backFirst = (fillType == 3 || fillType == 4) && inOut == 2;
    const CurrentColorSlot& a = backFirst ? back : fore;
    const CurrentColorSlot& b = backFirst ? fore : back;
    return FindOrAddGradient(a.rgb, b.rgb, a.colorIndex, b.colorIndex, SInt16(a.tint), SInt16(b.tint),
        fillType == 3 ? 1 : 0, fillType == 4 ? 3 : 2, kind);
}

// Fixed-width 16.16 arithmetic is not needed here: the matrix entries are written with
// three decimals.
void write_matrix(double a, double b, double c, double d, double tx, double ty, bool cap)
{
    lv::ps_line(lv::ps_number(a) + " " + lv::ps_number(b) + " " + lv::ps_number(c) + " " + lv::ps_number(d) + " "
        + lv::ps_number(tx) + " " + lv::ps_number(ty) + (cap ? " Bc" : " Bm"));
}

bool blended(SInt16 fillType) { return fillType >= 2 && fillType <= 4; }

}

UInt32 lv::gradient_hash(const std::string& text)
{
    UInt32 h = 0;
    for (unsigned char byte : text)
        h = hash_step(h, byte);
    return h;
}

SInt32 lv::gradient_angle(SInt32 direction)
{
    // The remainder is taken twice because % keeps the sign of a negative number: direction 500
    // gives -95, then 265, and the angle 310.
    const SInt32 turned = ((405 - direction) % 360 + 360) % 360;
    return (turned + 45) % 360;
}

void lv::reset_gradient_table()
{
    // Both go together, since the map holds indexes into the table.
    gGradientTable.clear();
    gObjectGradients.clear();
}

SInt16 FindOrAddGradient(const RGBColor& first, const RGBColor& second, SInt16 firstIndex, SInt16 secondIndex,
    SInt16 firstTint, SInt16 secondTint, SInt16 radial, SInt16 stopCount, SInt16 kind)
{
    auto same = [](const RGBColor& x, const RGBColor& y) {
        return x.red == y.red && x.green == y.green && x.blue == y.blue;
    };
    for (std::size_t i = 0; i < gGradientTable.size(); ++i) {
        const GradientEntry& e = gGradientTable[i];
        if (same(e.first, first) && same(e.second, second) && e.radial == radial && e.stops == stopCount
            && e.kind == kind)
            return SInt16(i);
    }
    if (gGradientTable.size() >= std::size_t(kGradientIdCount))
        return -1; // every id is in use: the blend is written in its flat colour
    GradientEntry e {};
    e.first = first;
    e.second = second;
    const std::string A = stop_colour(kind, first, firstIndex, firstTint, e.firstCMYK);
    const std::string B = stop_colour(kind, second, secondIndex, secondTint, e.secondCMYK);
    // Each stop line ends in the mid-point and the position on the ramp. A double blend has its
    // second colour in the middle at 50; the other two have the first colour at 100 and the second
    // at 0, and differ just in the order of the lines.
    if (stopCount == 3)
        e.stopText = A + " 50 100 %_Bs\r" + B + " 50 50 %_Bs\r" + A + " 50 0 %_Bs\r";
    else if (radial)
        e.stopText = B + " 50 0 %_Bs\r" + A + " 50 100 %_Bs\r";
    else
        e.stopText = A + " 50 100 %_Bs\r" + B + " 50 0 %_Bs\r";
    e.stopText += "BD\r";
    e.firstIndex = firstIndex;
    e.secondIndex = secondIndex;
    e.firstTint = firstTint;
    e.secondTint = secondTint;
    e.kind = kind;
    e.radial = radial;
    e.stops = stopCount;
    e.rampSteps = 256;
    // The id is hashed from the whole description, so a gradient gets the same id in a later
    // collection unless another entry has taken it first.
    e.id = unique_id(std::to_string(kind) + std::to_string(radial) + " " + std::to_string(stopCount) + " " + e.stopText);
    if (e.id < 0)
        return -1;
    gGradientTable.push_back(std::move(e));
    return SInt16(gGradientTable.size() - 1);
}

void CollectObjectGradients(ObjectRecHandle object)
{
    // Has to come first: the fill types and colours below are read from gCurrentStyleSettings,
    // which follows the active object.
    SetActiveObject(object);
    const CurrentStyleSettings& s = gCurrentStyleSettings;
    SInt16 main = -1, shadow = -1;
    if (blended(s.mainFillType))
        main = collect_part(kPartMainFill, s.mainFillType, s.mainInOut);
    const bool noShadow = s.shadowFillType == 0 || s.shadowFillType == 1
        || (s.shadowFillType >= 5 && (s.threeDKind == 1 || s.threeDKind == 4));
    if (!noShadow && blended(s.shadowFillType))
        shadow = collect_part(kPartShadowFill, s.shadowFillType, s.shadowInOut);
    gObjectGradients[object.ref()] = { main, shadow };
}

void CollectDocumentGradients()
{
    lv::reset_gradient_table();
    ObjectRecHandle saved = gCurObjectHandle;
    for (ObjectRecHandle h = GetLastObject(); h && *h; h = (*h)->PrevObjectRecH) {
        const unsigned kind = lv::kind_of(h);
        // Objects passed over here get no map entry, so a lookup for them gives -1 and their paths
        // are painted flat.
        if (kind >= 7 && kind <= 10 && !(*h)->hidden() && !(*h)->deleted())
            CollectObjectGradients(h);
    }
    if (saved && *saved)
        SetActiveObject(saved);
}

SInt16 ObjectGradientIndex(ObjectRecHandle object, Boolean shadow)
{
    // A null handle is looked up as 0. The index is checked against the table's size below, so a
    // result other than -1 can index the table directly.
    const auto found = gObjectGradients.find(object ? object.ref() : 0);
    if (found == gObjectGradients.end())
        return -1;
    const SInt16 index = shadow ? found->second.second : found->second.first;
    return index >= 0 && std::size_t(index) < gGradientTable.size() ? index : -1;
}

// Samples the way from start to end, with end passed before start. Three steps from 0 to 255 move
// by 127.5 and give 00, 80 and ff. Dividing by steps - 1 lands the last sample on end, and the
// early return below 2 steps keeps that divisor above zero.
void WriteHexRamp(SInt32 steps, SInt32 end, SInt32 start)
{
    if (start == end || steps < 2) {
        lv::ps_line(lv::ps_number(start / 255.0));
        return;
    }
    static const char digits[] = "0123456789abcdef";
    std::string text = "<";
    const double step = double(end - start) / double(steps - 1);
    for (SInt32 i = 0; i < steps; ++i) {
        const int v = std::clamp(int(std::lround(start + step * i)), 0, 255);
        text += digits[v >> 4];
        text += digits[v & 15];
    }
    lv::ps_line(text + ">");
}

void WriteGradientDefinitions()
{
    CollectDocumentGradients();
    if (gGradientTable.empty())
        return;
    lv::ps_line(std::to_string(gGradientTable.size()) + " Bn");
    // 16 bits to 8 with rounding: 32768 gives 128.
    auto channel = [](UInt16 v) { return SInt32(v * 255.0 / 65535.0 + 0.5); };
    for (const GradientEntry& e : gGradientTable) {
        const std::string name = std::string(kGradientName) + " " + std::to_string(e.id);
        lv::ps_line("%AI5_BeginGradient: (" + name + ")");
        lv::ps_line("(" + name + ") " + std::to_string(e.radial) + " " + std::to_string(e.stops) + " Bd");
        lv::ps_line("[");
        // The forward ramps run from the first colour to the second, the back ramps from the
        // second to the first. A double blend writes both sets, one for each half.
        auto ramps = [&](bool back) {
            if (e.kind == 0) {
                const SInt32 a = channel(e.first.red), b = channel(e.second.red);
                back ? WriteHexRamp(e.rampSteps, a, b) : WriteHexRamp(e.rampSteps, b, a);
                return;
            }
            for (int c = 0; c < 4; ++c) {
                const SInt32 a = channel(e.firstCMYK[c]), b = channel(e.secondCMYK[c]);
                back ? WriteHexRamp(e.rampSteps, a, b) : WriteHexRamp(e.rampSteps, b, a);
            }
            // Custom colours add two ramps after the four inks, one rising from 0 to 255 and one
            // falling; for the way back their order is swapped.
            if (e.kind == 3) {
                WriteHexRamp(e.rampSteps, back ? 0 : 255, back ? 255 : 0);
                WriteHexRamp(e.rampSteps, back ? 255 : 0, back ? 0 : 255);
            }
        };
        const char* model = e.kind == 0 ? "0 %_Br" : e.kind == 3 ? "3 %_Br" : "1 %_Br";
        ramps(false);
        lv::ps_line(model);
        if (e.stops == 3) {
            ramps(true);
            lv::ps_line(model);
        }
        lv::ps_line("[");
        // The stop text ends with BD, so nothing more closes the lists here.
        lv::ps_write(e.stopText);
        lv::ps_line("%AI5_EndGradient");
    }
}

void WriteGradientInstance(SInt32 direction, Boolean radial, Boolean threeStop, Boolean shadow)
{
    const SInt16 index = ObjectGradientIndex(gCurObjectHandle, shadow);
    if (index < 0)
        return;
    const GradientEntry& e = gGradientTable[std::size_t(index)];
    if (radial)
        lv::ps_line("0 0 0 0 Bh");
    lv::ps_write("1 (" + std::string(kGradientName) + " " + std::to_string(e.id) + ") ");
    const SInt32 angle = lv::gradient_angle(direction);
    const double theta = angle * std::numbers::pi / 180.0;
    // The reference: the current outline's bounds, in output units.
    const Rect r = gDrawingRect;
    const double k = gPSTenthsUnits ? 10.0 : 1.0;
    const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    SInt32 dh = 0, dv = 0, page = 0;
    GetIllustratorPageOrigin(&dh, &dv, &page, shadow);
    // Screen v runs down and page y runs up: with a page of 792 and no origin shift, v 100 becomes
    // y 692.
    auto to_ai = [&](double h, double v, double& x, double& y) {
        x = h + dh;
        y = page - v + dv;
    };
    double ox, oy, length;
    double left = 0, top = 0, right = 0, height = 0;
    if (radial) {
        to_ai(cx, cy, ox, oy);
        // Half the diagonal, so the circle reaches the corners: a 60 by 80 box gives 50.
        length = std::hypot(r.right - r.left, r.bottom - r.top) / 2.0;
    } else {
        // The bounds turned by the angle about their centre.
        const double c = std::cos(theta), s = std::sin(theta);
        // Turning the corners this way lays the blend's axis level, so the horizontal extent is
        // the blend's length and the vertical one its breadth. A box 200 wide and 50 high at angle
        // 90 gives length 50 and height 200.
        double xs[4], ys[4];
        const double corners[4][2] = { { double(r.left), double(r.top) }, { double(r.right), double(r.top) },
            { double(r.left), double(r.bottom) }, { double(r.right), double(r.bottom) } };
        for (int i = 0; i < 4; ++i) {
            const double dx = corners[i][0] - cx, dy = corners[i][1] - cy;
            xs[i] = cx + dx * c - dy * s;
            ys[i] = cy + dx * s + dy * c;
        }
        left = *std::min_element(xs, xs + 4);
        right = *std::max_element(xs, xs + 4);
        top = *std::min_element(ys, ys + 4);
        const double bottom = *std::max_element(ys, ys + 4);
        length = right - left;
        height = bottom - top;
        // The start of the axis, turned back.
        const double px = left - cx, py = (top + bottom) / 2.0 - cy;
        to_ai(cx + px * c + py * s, cy - px * s + py * c, ox, oy);
    }
    auto units = [&](double v) { return gPSTenthsUnits ? lv::ps_number(std::round(v) / 10.0) : std::to_string(std::lround(v)); };
    lv::ps_line(units(ox) + " " + units(oy) + " " + std::to_string(angle) + " " + units(length) + " 1 0 0 1 0 0 Bg");
    if (radial) {
        write_matrix(length / k, 0, 0, -length / k, ox / k, oy / k, false);
        return;
    }
    // The ramp and its two caps along the axis, in points.
    const double c = std::cos(theta), s = std::sin(theta);
    const double sy = height / k + 4;
    double acx, acy;
    to_ai(cx, cy, acx, acy);
    // Takes a point of the levelled box back to the page: first the flip to y upwards, then the
    // turn by the angle about the centre, then the division to points.
    auto turned = [&](double h, double v, double& x, double& y) {
        double ax, ay;
        to_ai(h, v, ax, ay);
        const double dx = ax - acx, dy = ay - acy;
        x = (acx + dx * c - dy * s) / k;
        y = (acy + dx * s + dy * c) / k;
    };
    double tlx, tly, trx, try_;
    turned(left, top, tlx, tly);
    turned(right, top, trx, try_);
    constexpr double kCap = 12064;
    auto line = [&](double sx, double tx, double ty, bool cap) {
        // The first pair runs along the axis, the second across it from the top edge: at angle 0
        // this is sx, 0, 0, -sy, so right and down from the corner.
        write_matrix(sx * c, sx * s, sy * s, -sy * c, tx, ty, cap);
    };
    // The start cap lies against the ramp's start edge, on the side away from it.
    line(kCap, tlx - kCap * c, tly - kCap * s, true);
    // A double blend covers the box with two ramps of half the length, the second starting at the
    // middle of the top edge.
    const double ramp = threeStop ? std::trunc(length / 2) / k : length / k;
    line(ramp, tlx, tly, false);
    if (threeStop)
        line(ramp, std::trunc((tlx + trx) / 2), std::trunc((tly + try_) / 2), false);
    line(kCap, trx, try_, true);
}

void WriteGradientPaint(SInt32 paintKind, Boolean shadowPass, Boolean closed)
{
    const CurrentStyleSettings& s = gCurrentStyleSettings;
    const SInt16 fillType = shadowPass ? s.shadowFillType : s.mainFillType;
    // Strokes, unblended fills and objects without an entry take the plain operator, so that Bb is
    // not opened with no instance to put in it.
    if (paintKind == 1 || !blended(fillType) || ObjectGradientIndex(gCurObjectHandle, shadowPass) < 0) {
        WriteIllustratorPaintOperator(paintKind, shadowPass, closed);
        return;
    }
    lv::ps_line("Bb");
    WriteGradientInstance(shadowPass ? s.shadowFillDirection : s.mainFillDirection, fillType == 3, fillType == 4,
        shadowPass);
    WriteIllustratorPaintOperator(paintKind, shadowPass, closed);
    const int pin = shadowPass ? kPartShadowPinStripe : kPartMainPinStripe;
    const bool noPin = s.parts[pin].partValue == 0 || (shadowPass && s.shadowFillType >= 5);
    const unsigned kind = gCurObjectHandle ? lv::kind_of(gCurObjectHandle) : 0;
    // 2 is written when the part has a pin stripe in use, but with gFusionSetting on just for
    // kinds 9 and 10.
    lv::ps_line((gFusionSetting && kind != 9 && kind != 10) || noPin ? "0 BB" : "2 BB");
}
