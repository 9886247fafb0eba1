/*
 * Writes the current object's path and painted parts as PostScript, in one of two forms. The
 * program's own form defines the path once and calls it for each stroke and fill between gsave and
 * grestore; the Illustrator form repeats the path for each paint, after its colour and width.
 * WriteObject drives both: it scales the style widths, then paints the shadow's PartSet and after
 * it the main one, so the object lies over its shadow. Parts go bottom to top, and their widths
 * depend on what a later part covers.
 */
#include "postscript/ObjectPostScript.h"

#include "foundation/ResetRegistry.h"
#include "model/CurrentObject.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "paths/PathEngineState.h"
#include "platform/core/SafeMath.h"
#include "postscript/PostScriptColors.h"
#include "postscript/PostScriptDocument.h"
#include "postscript/PostScriptNumbers.h"
#include "postscript/PostScriptOperators.h"
#include "postscript/PostScriptOutputState.h"
#include "postscript/PostScriptStream.h"
#include "postscript/PrintingState.h"
#include "render/page/PageGeometry.h"
#include "render/RectUtilities.h"
#include "paths/PathGeometry.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/RegionPainting.h"
#include "styles/StyleWidthScaling.h"

#include <algorithm>
#include <cstdlib>


// While set, fill_shown() is false: the own form leaves the fill out and outline_widths() treats
// the path as unfilled.
UInt8 gPSOutlinesOverRaster = 0;

namespace {

CurrentStyleSettings& settings() { return gCurrentStyleSettings; }

bool illustrator() { return gIllustratorForm != 0; }
bool tenths() { return gPSTenthsUnits != 0; }

const Pattern* part_pattern(SInt32 index)
{
    InitPatternTable();
    if (index >= kGreyRampFirstEntry && index < kPatternTableEntries)
        return &gPatternTable[index];
    return &gPatternTable[kBandPatternEntry];
}

// One sequence of parts: the main parts or the shadow's.
struct PartSet {
    bool shadow;
    int fill, outline, pin;
    // Scaled widths of fill, outline and pin stripe, copied when the set is built, so
    // ScaleCurrentStyleWidths has to run before that.
    SInt16 F, O, P;
    bool fillIsStroke, outlineIsStroke;
    SInt16 fillType;
    SInt32 direction;
    SInt16 inOut, taper;

    bool present(int part) const { return settings().parts[part].partValue != 0; }
    // The shadow's fill needs shadowOn as well; its outline and pin stripe are not tied to it.
    bool fill_present() const { return present(fill) && (!shadow || settings().shadowOn); }
    // Whether the fill is painted under the strokes of the program's own form.
    bool fill_shown() const { return fill_present() && !gPSOutlinesOverRaster; }
};

PartSet main_set()
{
    const CurrentStyleSettings& s = settings();
    return { false, kPartMainFill, kPartMainOutline, kPartMainPinStripe, s.scaledMainFillWidth,
        s.scaledMainOutlineWidth, s.scaledMainPinStripeWidth, s.fillIsStroke != 0, s.outlineIsStroke != 0,
        s.mainFillType, s.mainFillDirection, s.mainInOut, s.mainTaper };
}

PartSet shadow_set()
{
    const CurrentStyleSettings& s = settings();
    return { true, kPartShadowFill, kPartShadowOutline, kPartShadowPinStripe, s.scaledShadowFillWidth,
        s.scaledShadowOutlineWidth, s.scaledShadowPinStripeWidth, s.shadowFillIsStroke != 0,
        s.shadowOutlineIsStroke != 0, s.shadowFillType, s.shadowFillDirection, s.shadowInOut, s.shadowTaper };
}

bool zoom_shadow() { return settings().shadowFillType >= 6 && settings().shadowFillType <= 8; }

// Block and zoom shadows reach from the object to the shadow's offset. The Illustrator
// form has no procedure to sweep them: they are written as copies of the shadow's path
// stepping out to the offset, and this is the step being written.
bool g_sweeping = false;
// The current copy's offset, which GetIllustratorPageOrigin adds to the page origin while
// g_sweeping is set.
SInt32 g_sweepH = 0, g_sweepV = 0;

bool swept_shadow()
{
    const CurrentStyleSettings& s = settings();
    if (zoom_shadow())
        return true;
    return s.shadowFillType == 5 && (s.threeDKind < 4 || s.threeDKind > 6);
}

// The shadow sequence of the Illustrator form: once, or once for every step of a swept
// shadow, the farthest copy first.
template <class WriteSet>
void illustrator_shadow(WriteSet&& write)
{
    if (gPSShadowGlow || !swept_shadow()) {
        write();
        return;
    }
    const SInt32 h = settings().scaledShadowHorOffset, v = settings().scaledShadowVertOffset;
    const SInt32 unit = tenths() ? 10 : 1;
    // One copy per point of the larger offset, from 1 to 64. In tenths, offsets of 80 and -30 make
    // 8 steps: the first copy at 80, -30, the fifth at 40, -15 and the last at 10, -3, each
    // painted over the one before.
    const SInt32 steps = std::clamp<SInt32>(std::max(std::abs(h), std::abs(v)) / unit, 1, 64);
    g_sweeping = true;
    for (SInt32 i = steps; i >= 1; --i) {
        g_sweepH = h * i / steps;
        g_sweepV = v * i / steps;
        write();
    }
    g_sweeping = false;
    g_sweepH = g_sweepV = 0;
}

void shadow_translate(const PartSet& set)
{
    // A zoom shadow's fill sweeps from the object to its offset itself.
    if (set.shadow && set.fill_present() && zoom_shadow() && !set.fillIsStroke)
        return;
    // Changes the current matrix, so callers put it after gsave; with gPSShadowInPlace the shadow
    // stays where the object is.
    if (set.shadow && !gPSShadowInPlace)
        WriteTranslate(settings().scaledShadowHorOffset, settings().scaledShadowVertOffset);
}

void pattern_and_colour(int part, bool stroke)
{
    gPSCurrentPart = part;
    const SInt32 index = settings().parts[part].partValue;
    const Pattern* pattern = part_pattern(index);
    // Indexes 66 to 191 also write their pattern; the others pass on just their grey level.
    // write_fill() tests the same range.
    if (index >= 66 && index <= 191)
        WritePatternFill(pattern->pat);
    WritePartColor(PatternToGrayLevel(pattern), stroke, false);
    WriteOverprint(settings().parts[part].overPrint != 0);
}

const char* fill_call() { return gPathFillRule == 1 ? "curchar fill" : "curchar eofill"; }

// One stroked part in the program's own form.
void paint_stroke(const PartSet& set, int part, SInt32 width, const char* call)
{
    lv::ps_line("gsave");
    shadow_translate(set);
    WriteLineWidth(width);
    pattern_and_colour(part, true);
    if (!gPSPaintSuppressed)
        lv::ps_line(call);
    lv::ps_line("grestore");
}

// One part in the Illustrator form: width, colour and the path with its paint operator.
void paint_illustrator(const PartSet& set, int part, SInt32 width, SInt32 paintKind, bool plainText,
    Boolean endFlag)
{
    if (width > 0)
        WriteLineWidth(width);
    pattern_and_colour(part, paintKind == 1);
    if (paintKind == 3) {
        // The stroke colour of a fill-and-stroke path.
        gPSCurrentPart = part;
        WritePartColor(PatternToGrayLevel(part_pattern(settings().parts[part].partValue)), true, false);
    }
    WriteObjectPath(paintKind, set.shadow, endFlag, plainText);
}

struct Widths {
    SInt32 W, P;
};

// Works out how wide each centred stroke must be so that the right band shows once later parts
// cover its middle. With F 10, P 2 and O 3 under a stroked fill, the outline is 10 + 4 + 6 = 20
// and the pin stripe 14, leaving bands of 3 and 2 on each side of the fill.
Widths outline_widths(const PartSet& set, bool strokedFill, bool singlePart)
{
    SInt32 W, P = set.P;
    if (!set.present(set.pin) || !gPSPinStripePartOn) {
        // With no fill over it the outline keeps its own width; a fill hides the inner half, so
        // the width is doubled: O 3 becomes 6.
        if (!set.fill_shown() || (set.outlineIsStroke && !set.fillIsStroke))
            W = set.O;
        else
            W = 2 * set.O + (strokedFill ? set.F : 0);
    } else if (strokedFill) {
        W = set.F + 2 * set.P + 2 * set.O;
        if (tenths())
            W = std::max<SInt32>(W, set.P + 5);
        P = 2 * set.P + set.F;
    } else {
        W = set.P + 2 * set.O;
        // In tenths, 5 is half a point: the outline stays at least that much wider than the pin
        // stripe, which would otherwise cover it.
        if (tenths())
            W = std::max<SInt32>(W, set.P + 5);
        // Here the pin stripe lies under the fill too, so it is doubled and the outline grows to
        // match: P 2 and O 3 give 4 and 10 instead of 2 and 8.
        if (singlePart) {
            W += set.P;
            P = 2 * set.P;
        }
    }
    if (tenths())
        W = std::max<SInt32>(W, 5);
    return { W, P };
}

void write_fill(const PartSet& set)
{
    lv::ps_line("gsave");
    shadow_translate(set);
    gPSCurrentPart = set.fill;
    const Pattern* pattern = part_pattern(settings().parts[set.fill].partValue);
    gPSFillPatternLevel = PatternToGrayLevel(pattern);
    const SInt32 index = settings().parts[set.fill].partValue;
    if (index >= 66 && index <= 191)
        WritePatternFill(pattern->pat);
    const bool overprint = settings().parts[set.fill].overPrint != 0;
    // A stroked fill is taken first, for main and shadow alike: it gets a flat colour, and the
    // blend and shadow types are not looked at.
    if (set.fillIsStroke) {
        WritePartColor(gPSFillPatternLevel, false, false);
        WriteOverprint(overprint);
        WriteLineWidth(set.F);
        if (!gPSPaintSuppressed)
            lv::ps_line("curchar stroke");
    } else if (set.shadow) {
        WriteShadowFillPaint();
    } else {
        switch (set.fillType) {
        case 1:
            WritePartColor(gPSFillPatternLevel, false, false);
            WriteOverprint(overprint);
            if (!gPSPaintSuppressed)
                lv::ps_line(fill_call());
            break;
        case 2:
            WriteLinearBlendFill(set.direction, false, false, set.taper == 1);
            break;
        case 3:
            WriteStarburstFill(set.inOut == 1, set.taper == 1);
            break;
        case 4:
            WriteLinearBlendFill(set.direction, true, set.inOut == 1, set.taper == 1);
            break;
        default:
            lv::ps_line("curchar eofill");
            break;
        }
    }
    lv::ps_line("grestore");
}

void plain_sequence(const PartSet& set)
{
    const bool strokedFill = set.fill_shown() && gPSFillPartOn && set.fillIsStroke;
    const Widths w = outline_widths(set, strokedFill, false);
    // Shadow types 5 and up get no outline under the fill and no strokes over it.
    const bool underOK = !set.shadow || settings().shadowFillType < 5;
    const bool outlineOn = set.present(set.outline) && gPSOutlinePartOn;
    const bool pinOn = set.present(set.pin) && gPSPinStripePartOn;
    // Goes under the fill, which hides its inner half. With P 2 and O 3 the outline is 8 wide, and
    // the pin stripe of 2 drawn later along the edge leaves 3 of it showing outside.
    if (outlineOn && underOK && (!set.outlineIsStroke || strokedFill))
        paint_stroke(set, set.outline, w.W,
            (!set.outlineIsStroke && !set.fill_shown()) ? "curchar OutStroke" : "curchar stroke");
    if (pinOn && strokedFill)
        paint_stroke(set, set.pin, w.P, "curchar stroke");
    if (set.fill_shown() && gPSFillPartOn)
        write_fill(set);
    // Under a stroked fill the outline and pin stripe are already down; drawing them again here
    // would cover the fill.
    if (strokedFill || !underOK)
        return;
    if (pinOn) {
        if (set.outlineIsStroke && outlineOn)
            paint_stroke(set, set.outline, w.W, "curchar stroke");
        paint_stroke(set, set.pin, w.P, "curchar stroke");
    } else if (set.outlineIsStroke && outlineOn) {
        paint_stroke(set, set.outline, w.W, set.fill_shown() ? "curchar stroke" : "curchar OutStroke");
    }
}

void illustrator_sequence(const PartSet& set, bool combined, bool plainText, Boolean endFlag)
{
    const bool strokedFill = set.fill_present() && gPSFillPartOn && set.fillIsStroke;
    // Parts written separately put the pin stripe under the fill, hence the single-part widths
    // when not combined.
    const Widths w = outline_widths(set, strokedFill, !combined);
    const bool outlineOn = set.present(set.outline) && gPSOutlinePartOn;
    const bool pinOn = set.present(set.pin) && gPSPinStripePartOn;
    const bool fillOn = set.fill_present() && gPSFillPartOn;
    if (outlineOn && (!set.outlineIsStroke || strokedFill))
        paint_illustrator(set, set.outline, w.W, 1, plainText, endFlag);
    if (pinOn && (!combined || strokedFill))
        paint_illustrator(set, set.pin, w.P, 1, plainText, endFlag);
    if (!combined || strokedFill) {
        if (fillOn)
            paint_illustrator(set, set.fill, set.fillIsStroke ? set.F : 0, set.fillIsStroke ? 1 : 2, plainText,
                endFlag);
        return;
    }
    if (pinOn) {
        // The fill colour without a path; the first stroke after it paints both.
        if (fillOn) {
            gPSCurrentPart = set.fill;
            WritePartColor(PatternToGrayLevel(part_pattern(settings().parts[set.fill].partValue)), false, false);
        }
        // One path can carry the fill and the first stroke, so the lowest stroke is chosen here:
        // the outline if it is a stroke, else the pin stripe. Kind 3 relies on the fill colour
        // written just above.
        const int first = (set.outlineIsStroke && outlineOn) ? set.outline : set.pin;
        WriteLineWidth(first == set.outline ? w.W : w.P);
        pattern_and_colour(first, true);
        WriteObjectPath(fillOn ? 3 : 1, set.shadow, endFlag, plainText);
        if (first == set.outline)
            paint_illustrator(set, set.pin, w.P, 1, plainText, endFlag);
    } else {
        if (fillOn)
            paint_illustrator(set, set.fill, 0, 2, plainText, endFlag);
        if (set.outlineIsStroke && outlineOn)
            paint_illustrator(set, set.outline, w.W, 1, plainText, endFlag);
    }
}

}

// Gives the shift and page height that turn screen positions into Illustrator page positions, in
// output units: a view left of -20 gives 200 in tenths. In the own form all three results are 0.
void GetIllustratorPageOrigin(SInt32* h, SInt32* v, SInt32* pageHeight, Boolean forShadow)
{
    *h = *v = *pageHeight = 0;
    if (!illustrator())
        return;
    const SInt32 k = tenths() ? 10 : 1;
    *h = -gPageViewRect.left * k;
    *v = -gPageViewRect.top * k;
    *pageHeight = 792 * k;
    // Shadow types below 5 are moved through the origin by their whole offset, swept ones by the
    // step in hand. The vertical part is subtracted because page y runs upwards.
    if (forShadow && settings().shadowFillType < 5) {
        *h += settings().scaledShadowHorOffset;
        *v -= settings().scaledShadowVertOffset;
    } else if (forShadow && g_sweeping) {
        *h += g_sweepH;
        *v -= g_sweepV;
    }
}

// The lower-case operators close the path before painting; the capitals leave it open.
void WriteIllustratorPaintOperator(SInt32 paintKind, Boolean, Boolean closed)
{
    const char* open = paintKind == 1 ? "S" : paintKind == 3 ? "B" : "F";
    const char* shut = paintKind == 1 ? "s" : paintKind == 3 ? "b" : "f";
    lv::ps_line(closed ? shut : open);
}

// Opens a dictionary and a save that stay open on return; WriteObject calls WritePSObjectEnd for
// the same plain text objects.
void BeginObjectDictBlock()
{
    if (illustrator())
        return;
    lv::ps_line("LettrovaneDict begin save");
    if (gPSForPicture)
        lv::ps_line("zqmatrix setmatrix");
}

static void WriteObject(Boolean drawMain, Boolean drawShadow, Boolean endFlag, Boolean clipOnly)
{
    if (!gPSOutputActive)
        return;
    // Changed for plain text and put back at the end together with gDrawingRect; a return added in
    // between would leave the changed values to later objects.
    const UInt8 savedTenths = gPSTenthsUnits;
    ObjectRecHandle object = gCurObjectHandle;
    const bool plainText = object && IsTextObject(object) && !HasCustomPath(object);
    if (plainText && gPSUntenthedTranslate) {
        // The text's shadow pass: the glyphs' shadow parts instead of their faces.
        drawShadow = drawMain;
        drawMain = false;
    }
    const Rect savedDrawingRect = gDrawingRect;
    if (plainText) {
        // Units and percentages have to change before ScaleCurrentStyleWidths runs, or the widths
        // would still be on the old scale.
        gPSTenthsUnits = 0;
        settings().lineWidthPercent = settings().shadowOffsetPercent = 100;
        // The glyphs are written from the node list in points: the blends' reference box
        // is their bounds, not the last outline painted before them.
        const PathBoundsRec savedBounds = PathBounds;
        ComputePathBounds();
        // Each side moves out by half a point and is then rounded: 10.2 to 20.2 becomes 10 to 21.
        gDrawingRect = { SInt16(FixRound(PathBounds.minV - fixed1 / 2)), SInt16(FixRound(PathBounds.minH - fixed1 / 2)),
            SInt16(FixRound(PathBounds.maxV + fixed1 / 2)), SInt16(FixRound(PathBounds.maxH + fixed1 / 2)) };
        PathBounds = savedBounds;
    }
    ScaleCurrentStyleWidths();
    if (plainText)
        BeginObjectDictBlock();
    bool combined = true;
    if (illustrator()) {
        gPSProcOpen = 0;
        combined = gPSOutlinePartOn && gPSPinStripePartOn;
        if (combined)
            lv::ps_line("%AI3_Note:");
    } else {
        // Defines the path without painting it; the strokes and fills below run it by the name
        // curchar. For a clip the definition is followed by the clip call, and both paint passes
        // are turned off.
        WriteObjectPath(0, false, endFlag, clipOnly ? true : plainText);
        if (clipOnly) {
            lv::ps_line("curchar /eoclip 0 AvoidLimit");
            drawMain = drawShadow = false;
        }
    }
    if (drawShadow) {
        // present() reads these values at the time of the call, so a glow is left with its fill
        // alone.
        if (gPSShadowGlow) {
            settings().parts[kPartShadowOutline].partValue = 0;
            settings().parts[kPartShadowPinStripe].partValue = 0;
        }
        if (illustrator())
            illustrator_shadow([&] { illustrator_sequence(shadow_set(), combined, plainText, endFlag); });
        else
            plain_sequence(shadow_set());
    }
    if (drawMain) {
        if (illustrator())
            illustrator_sequence(main_set(), combined, plainText, endFlag);
        else
            plain_sequence(main_set());
    }
    if (plainText)
        (void)WritePSObjectEnd(gPSForPicture); // a failed delivery is reported by the page writer
    // Suppression lasts for one object: it has to be set again before the next.
    gPSPaintSuppressed = 0;
    gPSTenthsUnits = savedTenths;
    gDrawingRect = savedDrawingRect;
}
const lv::InstallUpwardCall g_install_write_object(lv::write_object_as_postscript, WriteObject);

void WriteOpenPathStrokes(Boolean drawMain, Boolean drawShadow)
{
    ScaleCurrentStyleWidths();
    WriteObjectPath(1, false, false, false);
    auto stroke_set = [](const PartSet& set) {
        SInt32 W = set.P + 2 * set.O;
        if (tenths())
            W = std::max<SInt32>(W, set.P + 5);
        if (set.present(set.outline))
            paint_stroke(set, set.outline, W, "curchar stroke");
        if (set.present(set.pin))
            paint_stroke(set, set.pin, set.P, "curchar stroke");
        return set.present(set.outline) || set.present(set.pin);
    };
    if (drawShadow)
        stroke_set(shadow_set());
    // A main path with neither outline nor pin stripe still gets a line one unit wide, so an open
    // path does not vanish.
    if (drawMain && !stroke_set(main_set())) {
        lv::ps_line("gsave");
        WriteLineWidth(1);
        gPSCurrentPart = kPartMainOutline;
        WritePartColor(0, true, false);
        lv::ps_line("curchar stroke");
        lv::ps_line("grestore");
    }
}

void WriteShadowFillPaint()
{
    const CurrentStyleSettings& s = settings();
    switch (s.shadowFillType) {
    case 1:
        // A shadow in place takes its colour from setrgbproc instead of the part. The level used
        // otherwise is the one write_fill() stored, so that has to run first.
        if (!gPSShadowInPlace) {
            WritePartColor(gPSFillPatternLevel, false, false);
            WriteOverprint(s.parts[kPartShadowFill].overPrint != 0);
        } else {
            lv::ps_line("setrgbproc");
        }
        if (!gPSPaintSuppressed)
            lv::ps_line(fill_call());
        break;
    case 2:
        WriteLinearBlendFill(s.shadowFillDirection, false, false, s.shadowTaper == 1);
        break;
    case 3:
        WriteStarburstFill(s.shadowInOut == 1, s.shadowTaper == 1);
        break;
    case 4:
        WriteLinearBlendFill(s.shadowFillDirection, true, s.shadowInOut == 1, s.shadowTaper == 1);
        break;
    case 5:
        WriteSoftShadowFill();
        break;
    case 6:
    case 7:
    case 8:
        WriteZoomFill();
        break;
    default:
        lv::ps_line("curchar eofill");
        break;
    }
}

void WriteSoftShadowFill()
{
    const CurrentStyleSettings& s = settings();
    // Adds up the main parts' widths, not the shadow's, so the shadow is widened by the strokes
    // the object itself shows: P 2 and O 3 give 8.
    SInt32 width = 0;
    if (s.parts[kPartMainPinStripe].partValue)
        width += s.scaledMainPinStripeWidth;
    if (s.parts[kPartMainOutline].partValue)
        width += 2 * s.scaledMainOutlineWidth;
    // In tenths, strokes under one point are ignored, and the call becomes dfill in place of
    // sfill.
    if (tenths() && width <= 9)
        width = 0;
    if (width > 0)
        WriteLineWidth(width);
    lv::ps_write(" {");
    gPSCurrentPart = kPartShadowFill;
    if (s.threeDKind == 2)
        WriteGradientColorPair(0, 0, 1, 1);
    else if (s.threeDKind == 3)
        WriteGradientColorPair(1, 0, 1, 0);
    else
        WriteGradientColorPair(0, 1, 1, 0);
    lv::ps_write("} ");
    // The colour procedure is already on the stack, so with no fill call to use it up it is
    // popped.
    if (gPSPaintSuppressed) {
        lv::ps_line("pop");
        return;
    }
    std::string call;
    FormatSoftShadowFillCall(call, width);
    lv::ps_write(call);
}

// The larger offset is the distance; each direction is its offset measured against that distance
// in hundredths, with the sign reversed. Offsets 30 and -40 in points give the distance 40 and the
// directions -75 and 100.
void FormatSoftShadowFillCall(std::string& text, SInt32 width)
{
    const SInt32 h = settings().scaledShadowHorOffset, v = settings().scaledShadowVertOffset;
    const bool vertical = std::abs(v) >= std::abs(h);
    const SInt32 m = vertical ? std::abs(v) : std::abs(h);
    // No offset: a zero distance and straight-up directions, never a division by zero.
    auto component = [&](SInt32 offset, bool larger) -> SInt32 {
        if (larger)
            return offset >= 0 ? -100 : 100;
        const SInt32 share = m == 0 ? 0 : SInt32(100LL * std::abs(offset) / m);
        return offset >= 0 ? -share : share;
    };
    std::string distance;
    if (tenths() && !gPSUntenthedTranslate)
        distance = lv::ps_number(m / 10.0);
    else
        distance = std::to_string(m);
    text = distance + " " + lv::ps_hundredths(component(h, !vertical)) + " " + lv::ps_hundredths(component(v, vertical))
        + (width > 0 ? " sfill" : " dfill") + "\r";
}

void WriteGlowMiterLimit(SInt32 width)
{
    if (settings().lineJoinType != 0)
        return;
    width = std::clamp<SInt32>(width, 10, 200);
    // Wider glows get a lower limit, in hundredths: width 100 gives 700, and the clamp keeps the
    // limit between 400 and 970. A style limit already at or below this is left alone.
    const SInt32 limit = 1000 - 3 * width;
    if (settings().miterLimit > limit) {
        lv::ps_line(std::string("0") + (illustrator() ? " j" : " setlinejoin"));
        lv::ps_line(lv::ps_hundredths(limit) + (illustrator() ? " M" : " setmiterlimit"));
    }
}

std::string lv::object_postscript() { return lv::ps_output_text(); }

void lv::reset_object_postscript() { lv::reset_postscript_stream(); }
const lv::RegisterReset g_reset_object_postscript("object postscript", 150, lv::reset_object_postscript);
