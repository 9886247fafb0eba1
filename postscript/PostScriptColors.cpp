/*
 * Writes the colours and fills of the current style part as PostScript text, along with pattern
 * and halftone settings, the colour comments of the document and placed EPS pictures.
 * gPSCurrentPart selects the part; GetPartColors reads its two colours and leaves in globals
 * whether they are custom colours and whether painting must be left out on the current plate. The
 * colour and gradient writers call it first, so those globals describe the part written last. The
 * fill writers put operands and a colour procedure on the PostScript stack for operators such as
 * starburst and zfill, which the output must already define.
 */
#include "postscript/PostScriptColors.h"

#include "foundation/geometry/PlaneGeometry.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "platform/core/FixMath.h"
#include "platform/core/PascalStrings.h"
#include "postscript/PostScriptDocument.h"
#include "postscript/PostScriptImages.h"
#include "postscript/PostScriptNumbers.h"
#include "postscript/PostScriptOperators.h"
#include "postscript/PostScriptOutputState.h"
#include "postscript/PostScriptPage.h"
#include "postscript/PostScriptStream.h"
#include "postscript/PrintingState.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/DocumentColorList.h"
#include "styles/RegionPainting.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

const CurrentStylePart& current_part()
{
    // An index outside the parts is clamped to the first or last one, so a stray gPSCurrentPart
    // cannot read past the array.
    return gCurrentStyleSettings.parts[std::clamp<SInt32>(gPSCurrentPart, 0, kStylePartCount - 1)];
}

double unit(UInt16 c) { return double(c) / 65535.0; }

// Process inks of an RGB colour (no black generation): what a plate receives.
std::array<double, 4> process_inks(const RGBColor& rgb)
{
    // Each ink is the complement of a light: pure red gives 0, 1, 1, 0. Black is always 0 here, so
    // GetPartColors decides the black plate by a test of its own.
    return { 1 - unit(rgb.red), 1 - unit(rgb.green), 1 - unit(rgb.blue), 0 };
}

bool is_white(const RGBColor& c) { return c.red == 0xFFFF && c.green == 0xFFFF && c.blue == 0xFFFF; }
bool is_black(const RGBColor& c) { return c.red == 0 && c.green == 0 && c.blue == 0; }

// Each number is followed by a space, the last one too, so callers append a name or an operator
// directly.
std::string cmyk_text(const UInt16 components[4])
{
    std::string text;
    for (int i = 0; i < 4; ++i)
        text += lv::ps_number(unit(components[i])) + " ";
    return text;
}

// An index without a name gives an empty string, which ps_string_literal turns into ().
std::string colour_name(SInt16 index)
{
    Str255 name;
    if (!GetColorListName(index, name))
        return {};
    return lv::pstring_to_std(name);
}

// The area a part's blend covers: the current outline's bounds (tenths while in use).
Rect part_bounds() { return gDrawingRect; }

// Despite its name this goes in front of the operator: a fill rule other than 1 selects the eo
// form, such as eostarburst.
const char* fill_rule_suffix() { return gPathFillRule == 1 ? "" : "eo"; }

}

// Makes a PostScript string that reads back as the same bytes: parentheses and backslashes get a
// backslash, control bytes become octal, and bytes from 128 up go out unchanged.
std::string lv::ps_string_literal(std::string_view text)
{
    std::string out = "(";
    for (unsigned char c : text) {
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 32 || c == 127) {
            char octal[5];
            octal[0] = '\\';
            // Three digits are written even for small values, so a digit that follows in the text
            // is not taken into the escape. A return, 13, becomes \015.
            octal[1] = char('0' + ((c >> 6) & 7));
            octal[2] = char('0' + ((c >> 3) & 7));
            octal[3] = char('0' + (c & 7));
            out.append(octal, 4);
        } else {
            out += char(c);
        }
    }
    return out + ")";
}

RGBColor lv::blend_part_colour(const RGBColor& a, const RGBColor& b, double position)
{
    // The share of `a`: position 0 gives `a`, 100 gives `b`. At 25 a channel going from 65535 to 0
    // is 65535 * 0.75, rounded to 49151.
    const double k = (100.0 - position) / 100.0;
    auto mix = [&](UInt16 ca, UInt16 cb) { return UInt16(std::lround(cb + (double(ca) - cb) * k)); };
    return { mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue) };
}

// Besides filling the two colours this resets the custom colour flags and gPSPaintSuppressed, so
// callers must read those after this call. Suppression is judged by the fore colour alone, and
// only for an overprinting part.
void GetPartColors(RGBColor* fore, RGBColor* back)
{
    const CurrentStylePart& part = current_part();
    *fore = part.fore.rgb;
    *back = part.back.rgb;
    gPartForeIsSpot = part.fore.isSpot;
    gPartBackIsSpot = part.back.isSpot;
    gPartColorIsSpot = part.fore.isSpot && part.back.isSpot;
    // Cleared before the early return, so that the suppression of a former part does not carry
    // over to this one.
    gPSPaintSuppressed = 0;
    if (!part.overPrint)
        return;
    // An overprinting colour that puts no ink on the current plate must not knock out
    // what lies under it there: its paint is left out.
    // A custom colour puts no ink on a process plate.
    if (gPrintSeparations && part.fore.isSpot && !gTintsDisabled)
        gPSPaintSuppressed = 1;
    if (gPrintSeparations && !part.fore.isSpot) {
        const auto inks = process_inks(*fore);
        const SInt16 plate = std::clamp<SInt16>(gSeparationPlate, 0, 3);
        // Plates 0 to 2 index the inks directly. Pure red has no ink on plate 0, so its paint is
        // left out there, but has full ink on plates 1 and 2.
        if (plate < 3 && inks[std::size_t(plate)] <= 0)
            gPSPaintSuppressed = 1;
        // The black plate takes paint only from greys other than white.
        if (plate == 3 && !(IsGrayRGB(*fore) && !is_white(*fore)))
            gPSPaintSuppressed = 1;
    }
    // On a custom colour plate only the part whose fore colour is that very list entry paints.
    if (gPrintSpotSeparation && !(part.fore.isSpot && part.fore.colorIndex == gSpotPlateIndex))
        gPSPaintSuppressed = 1;
}

// Writes one colour operator for a position from 0 to 100 between the part's colours. The colour
// is written even when GetPartColors suppresses painting; the caller has to test
// gPSPaintSuppressed before it fills, as WriteZoomFill does.
void WritePartColor(Fixed position, Boolean stroke, Boolean swap)
{
    RGBColor a, b;
    GetPartColors(&a, &b);
    if (swap)
        std::swap(a, b);
    const double p = Fix2X(position);
    const bool illustrator = gIllustratorForm != 0;
    const CurrentStylePart& part = current_part();
    // Custom colours keep their names while separating: the separation rules put their
    // ink on their own plate only, never on the process plates as well.
    if (!gTintsDisabled && (gPartForeIsSpot || gPartBackIsSpot)) {
        const CurrentColorSlot& spot = gPartForeIsSpot ? (swap ? part.back : part.fore) : (swap ? part.fore : part.back);
        UInt16 components[4];
        GetColorListComponents(components, spot.colorIndex);
        // At either end the slot's own tint counts, so a tint of 30 gives 0.7; in between the
        // position itself is the amount, so 25 gives 0.25.
        const double tint = (p == 0 || p == 100) ? 1.0 - spot.tint / 100.0 : p / 100.0;
        lv::ps_line(cmyk_text(components) + lv::ps_string_literal(colour_name(spot.colorIndex)).insert(0, " ") + " "
            + lv::ps_number(tint) + (illustrator ? (stroke ? " X" : " x") : " setspotcolor"));
        return;
    }
    const RGBColor c = lv::blend_part_colour(a, b, p);
    // Both ends are tested, not the blend: between two greys every step is grey, so the red
    // channel can stand for all three.
    if (IsGrayRGB(a) && IsGrayRGB(b)) {
        lv::ps_line(lv::ps_number(unit(c.red)) + (illustrator ? (stroke ? " G" : " g") : " setgray"));
    } else if (!illustrator) {
        lv::ps_line(lv::ps_number(unit(c.red)) + " " + lv::ps_number(unit(c.green)) + " " + lv::ps_number(unit(c.blue))
            + " setrgbcolor");
    } else {
        // The k and K operators take four inks, so the RGB colour is complemented with black at 0;
        // the capital form sets the stroke colour and the small one the fill colour.
        const UInt16 cmyk[4] = { UInt16(65535 - c.red), UInt16(65535 - c.green), UInt16(65535 - c.blue), 0 };
        lv::ps_line(cmyk_text(cmyk) + (stroke ? "K" : "k"));
    }
}

void FormatCMYKText(const UInt16 components[4], Str255 out) { lv::set_pstring(out, cmyk_text(components)); }

void WriteCMYKText(const UInt16 components[4]) { lv::ps_write(cmyk_text(components)); }

// Writes the body of a fill's colour procedure: the start x and the end y of the blend. One custom
// colour running to white, or between two tints of itself, goes out as a named ink with two tints;
// other pairs go out as a start and a difference for each RGB channel.
void WriteGradientColorPair(Boolean swap, Boolean useLevel, Boolean noLog, Boolean startOnly)
{
    const CurrentStylePart& part = current_part();
    RGBColor fore, back;
    GetPartColors(&fore, &back);
    RGBColor x = swap ? fore : back, y = swap ? back : fore;
    const CurrentColorSlot& xs = swap ? part.fore : part.back;
    const CurrentColorSlot& ys = swap ? part.back : part.fore;
    const bool custom = (xs.isSpot && is_white(y)) || (ys.isSpot && is_white(x))
        || (xs.isSpot && ys.isSpot && xs.colorIndex == ys.colorIndex);
    if (custom) {
        const CurrentColorSlot& spot = xs.isSpot ? xs : ys;
        const RGBColor spotRGB = xs.isSpot ? x : y;
        std::string text;
        // With tints disabled the colour's own name is not written: one whose RGB is black goes
        // out as Black, another as White.
        if (gTintsDisabled) {
            text = is_black(spotRGB) ? "0 0 0 1 (Black) " : "0 0 0 0 (White) ";
        } else {
            UInt16 components[4];
            GetColorListComponents(components, spot.colorIndex);
            text = cmyk_text(components) + lv::ps_string_literal(colour_name(spot.colorIndex)) + " ";
        }
        const double xv = xs.isSpot ? 1 - xs.tint / 100.0 : 1;
        const double yv = ys.isSpot ? 1 - ys.tint / 100.0 : 1;
        lv::ps_line(text + lv::ps_number(xv) + " " + lv::ps_number(yv) + " setcmyk");
        return;
    }
    if (useLevel) {
        const double p = std::trunc(Fix2X(gPSFillPatternLevel));
        // Flattens the blend to a single colour, the level being the percentage of x. With x
        // 65535, y 0 and a level of 40 both ends become 26214, so the differences written below
        // are 0.
        auto flat = [&](UInt16 cx, UInt16 cy) { return UInt16(std::lround(cy + p * (double(cx) - cy) / 100.0)); };
        const RGBColor f { flat(x.red, y.red), flat(x.green, y.green), flat(x.blue, y.blue) };
        x = y = f;
        // The level is used up by the flattening; cleared, it makes q below 100 and does not reach
        // a later fill.
        gPSFillPatternLevel = 0;
    }
    // The level moves the start toward y: with x 1, y 0 and a level of 25 the channel starts at
    // 0.75 and its difference is -0.75. Start plus difference is y at any level, and startOnly
    // ignores the level.
    const double q = 100.0 - std::trunc(Fix2X(gPSFillPatternLevel));
    std::string text;
    // setrgb takes the pairs by their place on the stack, so the order green, blue, red must be
    // kept in step with its definition.
    const UInt16 xc[3] = { x.green, x.blue, x.red };
    const UInt16 yc[3] = { y.green, y.blue, y.red };
    for (int i = 0; i < 3; ++i) {
        const double start = startOnly ? unit(xc[i]) : (yc[i] + q * (double(xc[i]) - yc[i]) / 100.0) / 65535.0;
        const double delta = unit(yc[i]) - start;
        text += lv::ps_number(start) + " " + lv::ps_number(delta) + (i < 2 ? " " : "");
    }
    // No line end is written: the fill writers close the procedure with a brace right after it.
    lv::ps_write(text + (noLog ? "" : " setforlog") + " setrgb ");
}

void WriteStarburstFill(Boolean a, Boolean b)
{
    const Rect r = part_bounds();
    Point centre;
    GetRectCenter(&centre, r);
    // The distance from the centre to a corner, so that the circle covers the whole bounds.
    const SInt32 radius = PointDistance(centre.h, r.left, centre.v, r.top);
    lv::ps_write(" curchar " + lv::ps_units(centre.h) + " " + lv::ps_units(centre.v) + " " + lv::ps_units(radius)
        + " {");
    WriteGradientColorPair(a, 0, b, !a);
    // Read after WriteGradientColorPair, which sets it through GetPartColors. With two custom
    // colours no blend is painted, and the four operands (centre h and v, radius, procedure) are
    // popped to leave the stack as it was.
    if (gPartColorIsSpot)
        lv::ps_line("} 4 {pop} repeat");
    else
        lv::ps_line(std::string("} 200 199 ") + fill_rule_suffix() + "starburst");
}

void WriteLinearBlendFill(SInt32 angle, Boolean doubleBlend, Boolean colourOrder, Boolean colourOption)
{
    const Rect r = part_bounds();
    Point centre;
    GetRectCenter(&centre, r);
    // Half a turn is added and the result brought into 0 to 359, negative angles included: 270
    // becomes 90, and -270 becomes 270.
    const SInt32 turned = ((angle + 180) % 360 + 360) % 360;
    lv::ps_write(" curchar " + lv::ps_units(centre.h) + " " + lv::ps_units(centre.v) + " " + std::to_string(turned)
        + " " + lv::ps_units(r.left) + " " + lv::ps_units(r.top) + " " + lv::ps_units(r.right) + " "
        + lv::ps_units(r.bottom) + " {");
    const bool order = doubleBlend ? colourOrder : !colourOrder;
    WriteGradientColorPair(order, 0, colourOption, false);
    // Eight operands here: the centre's two, the angle, the four sides and the procedure. Adding
    // an operand above means raising this count.
    if (gPartColorIsSpot)
        lv::ps_line("} 8 {pop} repeat");
    else
        lv::ps_line(std::string("} 200 199 ") + fill_rule_suffix() + (doubleBlend ? "gradfill" : "dualfill"));
}

void WriteZoomFill()
{
    const CurrentStyleSettings& s = gCurrentStyleSettings;
    const Rect from = part_bounds();
    const SInt32 fw = from.right - from.left, fh = from.bottom - from.top;
    // Must come before GetPartColors, which reads the current part. The shadow part stays selected
    // after the return.
    gPSCurrentPart = kPartShadowFill;
    RGBColor fore, back;
    GetPartColors(&fore, &back);
    if (fw <= 0 || fh <= 0) {
        // Nothing to sweep: the outline in the shadow's colour, never a scale by zero.
        WritePartColor(0, false, false);
        if (!gPSPaintSuppressed)
            lv::ps_line("curchar fill");
        return;
    }
    // The far copy: the outline moved by the shadow offset and scaled about its centre
    // by the shadow scale; the copies between are swept as the screen stamps them.
    Rect to = from;
    OffsetRect(&to, s.scaledShadowHorOffset, s.scaledShadowVertOffset);
    const SInt32 scale = s.shadowScale > 0 ? s.shadowScale : 100;
    // The growth of one side, half the total: a width of 200 at scale 150 gives 200 * 50 / 200 =
    // 50 on the left and on the right, 300 in all.
    const SInt32 dw = fw * (scale - 100) / 200, dh = fh * (scale - 100) / 200;
    // Worked out in 32 bits and clamped, because a Rect side holds only 16.
    to.left = SInt16(std::clamp<SInt32>(to.left - dw, -32767, 32767));
    to.right = SInt16(std::clamp<SInt32>(to.right + dw, -32767, 32767));
    to.top = SInt16(std::clamp<SInt32>(to.top - dh, -32767, 32767));
    to.bottom = SInt16(std::clamp<SInt32>(to.bottom + dh, -32767, 32767));
    double n = 0;
    // The farthest travel of the four corners; bit 0 of `corner` picks the right side and bit 1
    // the bottom.
    for (int corner = 0; corner < 4; ++corner) {
        const double x0 = corner & 1 ? from.right : from.left, y0 = corner & 2 ? from.bottom : from.top;
        const double x1 = corner & 1 ? to.right : to.left, y1 = corner & 2 ? to.bottom : to.top;
        n = std::max(n, std::hypot(x1 - x0, y1 - y0));
    }
    if (gPSTenthsUnits)
        n /= 10;
    const SInt32 density = s.shadowDensity > 0 ? s.shadowDensity : 100;
    // About one step per point travelled at density 100: a travel of 40 at density 50 gives 20
    // steps, and 64 is the most.
    const SInt32 steps = std::clamp<SInt32>(SInt32(n) * density / 100, 0, 64);
    // Fading toward the paper: type 7 the near copies, type 8 the far ones.
    const int fade = s.shadowFillType == 7 ? 1 : s.shadowFillType == 8 ? 2 : 0;
    const RGBColor c = fore;
    auto channel = [](UInt16 v) { return lv::ps_number(v / 65535.0); };
    // The procedure takes a fade from 0 to 1 and moves each channel toward white by v + (1 - v) *
    // zc: a channel of 0.2 at fade 0.5 becomes 0.6.
    std::string proc = "{/zc exch def";
    for (UInt16 v : { c.red, c.green, c.blue })
        proc += " " + channel(v) + " 1 " + channel(v) + " sub zc mul add";
    proc += " setrgbcolor}";
    // A suppressed sweep drops the current path instead of painting it, so the path does not run
    // into the next one.
    if (gPSPaintSuppressed) {
        lv::ps_line("newpath");
        return;
    }
    lv::ps_line(proc + " " + lv::ps_units(from.left) + " " + lv::ps_units(from.top) + " " + lv::ps_units(from.right)
        + " " + lv::ps_units(from.bottom) + " " + lv::ps_units(to.left) + " " + lv::ps_units(to.top) + " "
        + lv::ps_units(to.right) + " " + lv::ps_units(to.bottom) + " " + std::to_string(steps) + " "
        + std::to_string(fade) + " zfill");
}

namespace {

std::string hex_bytes8(const UInt8 bytes[8])
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 8; ++i) {
        // High half first, so the byte 0xA5 reads a5 and the eight bytes give sixteen digits.
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

}

void WritePatternFill(const UInt8 pattern[8])
{
    // Writes nothing in this form, so the colour already set stays in force.
    if (gIllustratorForm)
        return;
    lv::ps_line("<" + hex_bytes8(pattern) + "> 8 1 300 32 div setpattern");
}

void WriteHexBytes8(const UInt8 bytes[8]) { lv::ps_write(hex_bytes8(bytes)); }

void WriteHalftoneScreen(double frequency, double angle, SInt32 spotKind)
{
    // setscreen calls the spot procedure with x and y from -1 to 1 and needs a result in that
    // range. The default, 1 - (x² + y²), runs from 1 at the centre of the cell to -1 in its
    // corners, which grows round dots.
    const char* spot;
    switch (spotKind) {
    case 1:
        spot = " {abs exch abs add 2 div} setscreen";
        break;
    case 2:
        // 1 - sqrt(x² + 5y²/8): y counts for less than x, so the dots are ellipses.
        spot = " {dup 5 mul 8 div mul exch dup mul exch add sqrt 1 exch sub} setscreen";
        break;
    case 3:
        spot = " {abs .7 mul exch abs add 2 div} setscreen";
        break;
    case 4:
        // Leaves x alone, which makes a screen of lines.
        spot = " {pop} setscreen";
        break;
    default:
        spot = " {dup mul exch dup mul add 1 exch sub} setscreen";
        break;
    }
    lv::ps_line(lv::ps_number(frequency) + " " + lv::ps_number(angle) + spot);
}

void WriteProcessColorsComment(Boolean all)
{
    bool cyan = all, magenta = all, yellow = all, black = all;
    for (const RGBColor& c : lv::document_output_colours()) {
        if (is_white(c))
            continue;
        // A grey needs the black plate only and must not mark the three coloured inks.
        if (IsGrayRGB(c)) {
            black = true;
            continue;
        }
        // Each light is taken as a mix of two inks: pure red names Magenta and Yellow, pure green
        // Cyan and Yellow.
        if (c.red)
            magenta = yellow = true;
        if (c.green)
            cyan = yellow = true;
        if (c.blue)
            cyan = magenta = true;
    }
    std::string text = "%%DocumentProcessColors:";
    if (cyan)
        text += " Cyan";
    if (magenta)
        text += " Magenta";
    if (yellow)
        text += " Yellow";
    if (black)
        text += " Black";
    lv::ps_line(text);
}

void WriteCustomColorsComments()
{
    if (!gColorList || !*gColorList)
        return;
    const SInt16 count = ColorListCount(gColorList);
    // The two comments are gathered apart in one pass, because the continuation lines of a comment
    // must follow it directly. With no colour in use both stay empty.
    std::string names, values;
    for (SInt16 i = 0; i < count; ++i) {
        // Unused entries are skipped without renumbering: `i` is the same index the style slots
        // keep in colorIndex.
        if (!(*gColorList)->entries[i].inUse())
            continue;
        const std::string name = lv::ps_string_literal(colour_name(i));
        names += (names.empty() ? "%%DocumentCustomColors: " : "%%+ ") + name + "\r";
        UInt16 components[4];
        GetColorListComponents(components, i);
        values += (values.empty() ? "%%CMYKCustomColor: " : "%%+ ") + cmyk_text(components) + name + "\r";
    }
    lv::ps_write(names);
    lv::ps_write(values);
}

namespace {

// The EPS text a placed picture carries in its data: text that starts as PostScript does.
Handle placed_eps_text(ObjectRecHandle picture)
{
    // The handle still belongs to the picture, so the caller must not dispose of it. Data that is
    // too short or does not start with %! answers null.
    Handle text = (*picture)->dataHandle;
    if (!text || !*text || GetHandleSize(text) < 4 || std::memcmp(*text, "%!", 2) != 0)
        return nullptr;
    return text;
}

}

void WriteEmbeddedEPS(ObjectRecHandle picture)
{
    if (!picture || !*picture || !IsImageKind(lv::kind_of(picture)))
        return;
    const Point origin = OutputArtworkOrigin();
    Handle eps = placed_eps_text(picture);
    MyFixedRect box;
    const bool boxed = eps && ReadEPSBoundingBox(eps, &box);
    // The box is y up: its `top` holds the lower y and its `bottom` the upper one.
    const double llx = Fix2X(box.left), lly = Fix2X(box.top), urx = Fix2X(box.right), ury = Fix2X(box.bottom);
    const Rect place = (*picture)->rect;
    const double width = place.right - place.left, height = place.bottom - place.top;
    // Without its text or a box of some size the picture is written as an image of its
    // preview: a scale of the placement over nothing is never computed.
    if (!boxed || urx - llx < 0.001 || ury - lly < 0.001 || width <= 0 || height <= 0) {
        (void)WritePictureObjectImage(picture, origin); // a failed write is in gRasterFileError
        return;
    }
    // EPS space, y up, onto the placement on the page, y down.
    const double sx = width / (urx - llx), sy = height / (ury - lly);
    // The upper edge of the box lands on the top of the placement. For a box 0 to 100 high placed
    // at top 50 with height 200, sy is 2 and ty is 250: y 100 goes to 50 and y 0 to 250.
    double tx = place.left - sx * llx, ty = place.top + sy * ury;
    // For a picture the artwork starts at 0, 0, so the placement's own corner is taken off;
    // otherwise the artwork origin is.
    if (gPSForPicture) {
        tx -= place.left;
        ty -= place.top;
    } else {
        tx -= origin.h;
        ty -= origin.v;
    }
    // What is opened before the EPS text is closed after it in reverse order: the dictionary, the
    // ` operator with its ~, and the document comments. Keep the nesting when adding a line.
    lv::ps_line("LettrovaneDict begin");
    lv::ps_line("[" + lv::ps_number(sx) + " 0 0 " + lv::ps_number(-sy) + " " + lv::ps_number(tx) + " "
        + lv::ps_number(ty) + "] `");
    lv::ps_line("%%BeginDocument:Lettrovane Document");
    // Locked because the text is written through a pointer into the handle, which must not move
    // meanwhile.
    HLock(eps);
    WritePSLine(*eps, SInt32(GetHandleSize(eps)));
    HUnlock(eps);
    // Ends the last line of the EPS text, so that %%EndDocument starts a line of its own.
    lv::ps_line("");
    lv::ps_line("%%EndDocument ");
    lv::ps_line("~");
    lv::ps_line("end");
}
