#include "postscript/PostScriptPage.h"

#include "cocoa/text/CocoaTypes.h"
#include "model/ActiveObject.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "model/CurrentDocument.h"
#include "model/ObjectCreation.h"
#include "model/ObjectListUtilities.h"
#include "model/SelectionQueries.h"
#include "model/ShapeConversions.h"
#include "model/StableObjectList.h"
#include "paths/PathEngineState.h"
#include "paths/ShapeEnvelopes.h"
#include "platform/core/FixMath.h"
#include "platform/core/SafeMath.h"
#include "platform/toolbox/Sound.h"
#include "postscript/DieLines.h"
#include "postscript/ObjectPostScript.h"
#include "postscript/PostScriptColors.h"
#include "postscript/PostScriptDocument.h"
#include "postscript/PostScriptImages.h"
#include "postscript/PostScriptOperators.h"
#include "postscript/PostScriptOutputState.h"
#include "postscript/PostScriptStream.h"
#include "postscript/PrintLayout.h"
#include "postscript/PrintMarks.h"
#include "postscript/PrintingState.h"
#include "postscript/RasterEPS.h"
#include "postscript/SeparationSettings.h"
#include "render/AlignmentTestPage.h"
#include "render/OutlineLists.h"
#include "render/composite/CastShadow.h"
#include "render/page/PageGeometry.h"
#include "render/page/RenderScale.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/RegionPainting.h"

#include <algorithm>
#include <cmath>

Rect gOutputBoundsRect;
Rect gPageObjectsRect;

namespace {

// The largest artwork side, in points, written in tenths: ten times it stays in 16 bits.
constexpr SInt32 kTenthsLimit = 3200;

SInt16 scale_coordinate(SInt32 value, SInt32 origin, SInt32 k)
{
    return SInt16(std::clamp<SInt64>(SInt64(value - origin) * k, -32767, 32767));
}

Fixed scale_fixed(Fixed value, SInt32 origin, SInt32 k)
{
    const SInt64 moved = (SInt64(value) - SInt64(origin) * 65536) * k;
    return Fixed(std::clamp<SInt64>(moved, -0x7FFFFFFFLL, 0x7FFFFFFFLL));
}

// An object's envelope records (the shape and its fixed-point form) as they were when
// kept, put back when the keeper goes: the writer changes them only for its own output.
class KeptShape {
public:
    // Keeps the records of an object that has both; answers whether it has.
    bool keep(ObjectRecHandle h)
    {
        PanelObjectData* prefix = lv::styled_prefix(h);
        DistortionRecF* shapeF = lv::shape_f_of(h);
        if (!prefix || !shapeF)
            return false;
        m_h = h;
        m_shape = prefix->shape;
        m_shapeF = *shapeF;
        return true;
    }
    KeptShape() = default;
    ~KeptShape()
    {
        if (!m_h)
            return;
        if (PanelObjectData* prefix = lv::styled_prefix(m_h))
            prefix->shape = m_shape;
        if (DistortionRecF* shapeF = lv::shape_f_of(m_h))
            *shapeF = m_shapeF;
    }
    KeptShape(const KeptShape&) = delete;
    KeptShape& operator=(const KeptShape&) = delete;

private:
    ObjectRecHandle m_h {};
    DistortionRec m_shape {};
    DistortionRecF m_shapeF {};
};

// The output geometry of one object: its shapes moved so that the artwork's top-left
// corner is the origin and, in tenths, scaled by ten; put back when the object is done.
class OutputShape {
public:
    OutputShape(ObjectRecHandle h, Point origin, SInt32 k)
        : m_h(h)
    {
        if (!m_kept.keep(h))
            return;
        map(lv::styled_prefix(h)->shape, origin, k);
        map(*lv::shape_f_of(h), origin, k);
    }

    const DistortionRec* shape() const
    {
        PanelObjectData* prefix = lv::styled_prefix(m_h);
        return prefix ? &prefix->shape : nullptr;
    }

private:
    static void map(DistortionRec& r, Point o, SInt32 k)
    {
        auto rect = [&](Rect& x) {
            x.left = scale_coordinate(x.left, o.h, k);
            x.right = scale_coordinate(x.right, o.h, k);
            x.top = scale_coordinate(x.top, o.v, k);
            x.bottom = scale_coordinate(x.bottom, o.v, k);
        };
        auto point = [&](Point& p) {
            p.h = scale_coordinate(p.h, o.h, k);
            p.v = scale_coordinate(p.v, o.v, k);
        };
        rect(r.boundsR);
        // An arc record keeps its angles and band thickness in the first two points.
        if (!r.IsCircleRec) {
            point(r.topPt1);
            point(r.topPt2);
        }
        for (Point* p : { &r.topCtlPt1, &r.topCtlPt2, &r.botPt1, &r.botPt2, &r.botCtlPt1, &r.botCtlPt2, &r.extraPt1,
                 &r.topPt2_B, &r.topCtlPt1_B, &r.topCtlPt2_B, &r.extraPt2, &r.botPt2_B, &r.botCtlPt1_B,
                 &r.botCtlPt2_B })
            point(*p);
    }
    static void map(DistortionRecF& r, Point o, SInt32 k)
    {
        r.boundsF.left = scale_fixed(r.boundsF.left, o.h, k);
        r.boundsF.right = scale_fixed(r.boundsF.right, o.h, k);
        r.boundsF.top = scale_fixed(r.boundsF.top, o.v, k);
        r.boundsF.bottom = scale_fixed(r.boundsF.bottom, o.v, k);
        for (MyFixedPoint* p : { &r.topPt1, &r.topPt2, &r.topCtlPt1, &r.topCtlPt2, &r.botPt1, &r.botPt2,
                 &r.botCtlPt1, &r.botCtlPt2, &r.extraPt1, &r.topPt2_B, &r.topCtlPt1_B, &r.topCtlPt2_B, &r.extraPt2,
                 &r.botPt2_B, &r.botCtlPt1_B, &r.botCtlPt2_B }) {
            p->h = scale_fixed(p->h, o.h, k);
            p->v = scale_fixed(p->v, o.v, k);
        }
    }

    ObjectRecHandle m_h;
    KeptShape m_kept;
};

bool skipped(ObjectRecHandle h, Boolean markedOnly)
{
    return (*h)->hidden() || (*h)->deleted() || (markedOnly && !(*h)->marked());
}

void write_print_transformation()
{
    const PrintTileLayout& t = gPrintTileLayout;
    if (t.mirror)
        lv::ps_line("clippath pathbbox newpath pop 0 translate pop pop -1 1 scale");
    if (t.landscape)
        lv::ps_line("90 rotate ");
    double x = 0, y = 0;
    PrintTileTranslation(&x, &y);
    WriteTranslateLine(x, y, 40);
    WriteFixedScale(t.printScale, t.printScale);
}

// The halftone screen of the plate being printed: a process plate's and the composite's
// from the separation settings (hundredths), a custom colour's from its colour list entry
// (tenths). A screen without a frequency leaves the printer's own.
void write_plate_screen()
{
    if (gIllustratorForm || !gPrintJobActive)
        return;
    HalftoneScreen screen {};
    if (gPrintSpotSeparation) {
        LoadInkScreenEdit(5, gSpotPlateIndex);
        screen = gScreenEdit;
    } else if (gPrintSeparations) {
        screen = gInkScreens[kCyanScreen + std::clamp<SInt16>(gSeparationPlate, 0, 3)];
    } else if (gPrintCompositePlate) {
        screen = gInkScreens[kCompositeScreen];
    } else {
        return;
    }
    if (screen.frequency == 0)
        return;
    WriteHalftoneScreen(screen.frequency / 100.0, screen.angle / 100.0, screen.dotShape);
}

// While a cast shadow is written the object's envelope is the one its light throws on the
// page, as the screen draws it: the top edge projected onto the ground, the bottom edge
// kept. The outline built from it is the shadow's; the object's own envelope is put back.
class ThrownEnvelope {
public:
    ThrownEnvelope(ObjectRecHandle h, bool cast)
    {
        // An arc's record holds its angles where an envelope holds its top edge.
        PanelObjectData* prefix = lv::styled_prefix(h);
        if (!cast || !prefix || prefix->shape.IsCircleRec || !m_kept.keep(h))
            return;
        ThrowCastShadowEnvelope(&prefix->shape, lv::shape_f_of(h));
    }

private:
    KeptShape m_kept;
};

// A text the text system sets inside its panel is drawn from its laid-out glyphs, each in
// its own colour, not through its style: the glyphs' outlines are written where the screen
// draws them, filled in their colours, one run of a colour at a time through the
// per-object writer (each run in a dictionary block of its own). The screen draws such a
// text without a shadow, and so is it written.
Boolean write_contained_text(ObjectRecHandle text)
{
    const ObjectRecHandle panel = (*text)->containerPartner;
    if (!panel || !*panel)
        return true; // nothing to set the words in: the screen shows none either
    const Point origin = OutputArtworkOrigin();
    const Rect corner = (*panel)->rect;
    CurrentStyleSettings& s = gCurrentStyleSettings;
    const CurrentStyleSettings kept = s;
    const SInt32 keptRule = gPathFillRule;
    for (CurrentStylePart& part : s.parts)
        part.partValue = 0;
    s.shadowOn = 0;
    s.fillIsStroke = 0;
    s.mainFillType = 1;
    CurrentStylePart& fill = s.parts[kPartMainFill];
    fill = CurrentStylePart {};
    fill.partValue = 1; // solid
    auto component = [](double c) { return UInt16(std::lround(std::clamp(c, 0.0, 1.0) * 65535)); };
    const bool ok = ForEachContainedTextColourRun(text, corner.left - origin.h, corner.top - origin.v,
        [&](const NSColor& colour) {
            fill.fore.rgb = fill.back.rgb = { component(colour.red), component(colour.green), component(colour.blue) };
            gPathFillRule = 1; // glyphs are filled as the screen fills them, overlaps and all
            WriteObjectAsPostScript(true, false, 0, 0);
            return gRasterFileError == noErr;
        });
    s = kept;
    gPathFillRule = keptRule;
    return ok && gRasterFileError == noErr;
}

// A text object: the text system lays out its glyphs in the object's (moved) shape and
// each glyph's outline is written through the per-object writer, which brackets it with
// its own dictionary block. The shadow pass goes first, so that no glyph's shadow lies
// over a neighbour's face; a cast shadow's glyphs are laid out in the thrown envelope.
Boolean write_text_object(ObjectRecHandle object, bool shadowWanted, bool cast)
{
    if (!gPSMainPass)
        return true;
    if (IsContainedPureTypeText(object))
        return write_contained_text(object);
    auto glyphs = [&] {
        Handle list = BuildObjectOutlineList(object, 0, 0, 0, 0);
        if (!list)
            return false;
        DisposeOutlineList(list);
        return gRasterFileError == noErr;
    };
    bool ok = true;
    if (shadowWanted) {
        const ThrownEnvelope thrown(object, cast);
        gPSUntenthedTranslate = 1;
        ok = glyphs();
        gPSUntenthedTranslate = 0;
    }
    return ok && glyphs();
}

// A template-only pass prints the alignment test object over the hidden objects; it exists
// only while the page is written, and its render draws the calibration page with the
// offsets the sheet is printed with. The document's template is not made an object of the
// page: the template draws nothing in this pass, and as a page-sized panel it would print
// the page's outline on the test sheet.
class TemplatePassObjects {
public:
    TemplatePassObjects()
    {
        if (!gTemplateOnlyPrintPass)
            return;
        gCalibrationOffsetH = gPrintOptions.offsetH;
        gCalibrationOffsetV = gPrintOptions.offsetV;
        const ObjectRecHandle top = gTopObjectHandle;
        NewAlignmentTestObject();
        if (gTopObjectHandle != top)
            m_made = gTopObjectHandle;
    }
    ~TemplatePassObjects()
    {
        if (!m_made)
            return;
        UnlinkObject(m_made);
        DisposeObject(m_made);
        gAlignmentTestObjectExists = false;
        StoreListInControlBlock(); // the document's list no longer starts at it
    }
    TemplatePassObjects(const TemplatePassObjects&) = delete;
    TemplatePassObjects& operator=(const TemplatePassObjects&) = delete;

private:
    ObjectRecHandle m_made = nullptr;
};

// Set while the vector objects are written over the raster of the page.
bool g_overRaster = false;

constexpr unsigned kImageFillKind = 2;

// Whether the current style (of the active object) draws something that only pixels
// carry: lighting, soft or cast shadows, see-through or fuzzy parts, noise, fills that
// are images. Blends, flat, block and zoom shadows and strokes are vector work.
bool style_needs_pixels()
{
    const CurrentStyleSettings& s = gCurrentStyleSettings;
    if (s.doEmboss || s.doBevel || s.doTexture || s.doGloss || s.castShadow)
        return true;
    if (s.mainFillType > 4)
        return true;
    for (int part = 0; part < kStylePartCount; ++part) {
        const CurrentStylePart& p = s.parts[part];
        const bool shadowPart = part >= kPartShadowFill;
        if (!p.partValue || (shadowPart && !s.shadowOn))
            continue;
        // An image fill has no vector form here: only its pixels show the picture.
        if (p.fillInfo.fillKind() == kImageFillKind && p.imageID != 0)
            return true;
        if (p.fuzziness > 0 || p.noise.useNoise() || p.opacity.startValue() < 100 || p.opacity.endValue() < 100)
            return true;
    }
    return false;
}

bool visible(ObjectRecHandle h) { return h && *h && !(*h)->hidden() && !(*h)->deleted(); }

// Whether any object written in front of `object` covers part of its image.
bool covered_from_the_front(ObjectRecHandle object)
{
    const Rect mine = (*object)->totalImageRect;
    for (ObjectRecHandle h = (*object)->PrevObjectRecH; h && *h; h = (*h)->PrevObjectRecH) {
        Rect theirs = (*h)->totalImageRect, both {};
        if (visible(h) && (*h)->marked() && SectRect(&mine, &theirs, &both))
            return true;
    }
    return false;
}

// Whether some visible styled object of the page draws what only pixels carry, or is
// see-through as a whole.
bool page_needs_pixels(Boolean markedOnly)
{
    bool needed = false;
    ObjectRecHandle saved = gCurObjectHandle;
    for (ObjectRecHandle h = GetLastObject(); h && *h && !needed; h = (*h)->PrevObjectRecH) {
        if (skipped(h, markedOnly) || !IsStyledKind(lv::kind_of(h)))
            continue;
        // An object below full opacity lets the page show through it: pixels carry that.
        if ((*h)->opacity() < 100) {
            needed = true;
            break;
        }
        // A text set in its panel by the text system is drawn without its style.
        if (IsContainedPureTypeText(h))
            continue;
        SetActiveObject(h);
        needed = style_needs_pixels();
    }
    if (saved && *saved)
        SetActiveObject(saved);
    return needed;
}

// 1 a raster of the page under its vector objects, 2 the raster alone, 3 vector objects.
// The Illustrator form and a custom colour's plate are always vector pages. A page whose
// objects are all vector work needs no raster under them.
SInt16 raster_content(Boolean markedOnly)
{
    // The calibration page is a picture the alignment test object's render draws: the
    // test sheet is that raster alone, never the object's panel in its style.
    if (gTemplateOnlyPrintPass && gAlignmentTestObjectExists)
        return 2;
    const SInt16 content = gPrintTileLayout.contentSetting;
    if (gIllustratorForm || gPrintSpotSeparation || (content != 1 && content != 2))
        return 3;
    if (content == 1 && !page_needs_pixels(markedOnly))
        return 3;
    return content;
}

}

// Exports in the program's own form start the artwork at the origin; the Illustrator form
// and print jobs keep the objects where they lie on the page.
namespace {
bool moved_to_origin() { return !gIllustratorForm && (gPSToExportFile || !gPrintJobActive); }
}

Point OutputArtworkOrigin()
{
    return moved_to_origin() ? Point { gOutputBoundsRect.top, gOutputBoundsRect.left } : Point {};
}

void SetupObjectOutputUnits()
{
    const Rect& r = gOutputBoundsRect;
    const SInt32 right = moved_to_origin() ? r.right - r.left : r.right;
    const SInt32 bottom = moved_to_origin() ? r.bottom - r.top : r.bottom;
    gPSTenthsUnits = (right <= kTenthsLimit && bottom <= kTenthsLimit && r.left > -kTenthsLimit
                         && r.top > -kTenthsLimit && r.right >= r.left && r.bottom >= r.top)
        ? 1
        : 0;
}

Boolean WritePageObject(ObjectRecHandle object, SInt32, SInt32)
{
    const unsigned kind = lv::kind_of(object);
    if (!IsDrawableObject(object) && kind != 21)
        return true;
    if (kind == 20 || kind == 21) {
        if (!gIllustratorForm)
            WriteEmbeddedEPS(object);
        return gRasterFileError == noErr;
    }
    if (kind == kPictureObject)
        return WritePictureObjectImage(object, OutputArtworkOrigin());
    CurrentStyleSettings& s = gCurrentStyleSettings;
    WriteLineJoin(s.lineJoinType, s.miterLimit);
    if (s.fillIsStroke)
        WriteLineCap(s.lineJoinType);
    const bool shadowWanted = s.shadowOn && s.parts[kPartShadowFill].partValue && gPSShadowPassOn;
    // A cast shadow (of a drop shadow's fill kinds) is the object's outline in the
    // envelope its light throws, not a copy of the object under it.
    const bool cast = shadowWanted && s.castShadow && s.shadowFillType < 5;
    const Point origin = moved_to_origin() ? Point { gOutputBoundsRect.top, gOutputBoundsRect.left } : Point {};
    // Text is written in points: its glyph outlines come from the text system in points.
    const bool text = IsTextObject(object) && !HasCustomPath(object);
    OutputShape shape(object, origin, (gPSTenthsUnits && !text) ? 10 : 1);
    if (!shape.shape())
        return true;
    // In the Illustrator form each object is a group of its own: a reader of the file
    // (our EPS path import among them) finds the objects as they were.
    if (gIllustratorForm)
        lv::ps_line("u");
    Boolean written;
    if (IsTextObject(object) && !HasCustomPath(object)) {
        written = write_text_object(object, shadowWanted, cast);
    } else {
        BeginObjectDictBlock();
        if (cast) {
            // The widths and the offset are measured on the object's own envelope.
            const DistortionRec envelope = *shape.shape();
            {
                const ThrownEnvelope thrown(object, true);
                DrawObjectWithRegions(&envelope, 0, 1, 0, 0);
            }
            DrawObjectWithRegions(shape.shape(), 1, 0, 0, 0);
        } else {
            DrawObjectWithRegions(shape.shape(), 1, shadowWanted ? 1 : 0, 0, 0);
        }
        if (!gIllustratorForm)
            return WritePSObjectEnd(gPSForPicture) != 0;
        written = gRasterFileError == noErr;
    }
    if (!gIllustratorForm)
        return written;
    lv::ps_line("U");
    return written && gRasterFileError == noErr && DeliverPSOutput() == noErr;
}

Boolean WritePageObjects(SInt32 h, SInt32 v, SInt32, SInt32, SInt32, Boolean markedOnly)
{
    if (gPSForPicture)
        WriteZQMatrixSetup();
    // The objects are written at their own size whatever the screen's scale: the widths
    // and offsets of a view zoomed to 150 percent are not the paper's. (The raster of the
    // page renders at a scale of its own, and puts the screen's back.)
    const lv::ScopedRenderScale fullSize(100, gDrawingForOutput);
    Boolean result = true;
    ObjectRecHandle saved = gCurObjectHandle;
    for (ObjectRecHandle object = GetLastObject(); object && *object && result;) {
        ObjectRecHandle previous = (*object)->PrevObjectRecH;
        const bool styled = !skipped(object, markedOnly) && IsStyledKind(lv::kind_of(object));
        if (styled && gCropMarks) {
            // The marks go round every object on the page, however it is written.
            Rect r = (*object)->totalImageRect;
            if (EmptyRect(&gPageObjectsRect))
                gPageObjectsRect = r;
            else
                UnionRect(&gPageObjectsRect, &r, &gPageObjectsRect);
        }
        if (!skipped(object, markedOnly) && g_overRaster
            && (covered_from_the_front(object) || (styled && (*object)->opacity() < 100))) {
            // The raster under the objects carries it: a vector copy would cover the
            // objects in front of it, or the page a see-through object shows.
        } else if (styled) {
            SetupObjectOutputUnits();
            SetActiveObject(object);
            if (g_overRaster && style_needs_pixels() && !IsContainedPureTypeText(object)) {
                // Its fill, lighting, soft shadow or transparency is in the raster under
                // it, drawn at the output's resolution: only its outline and pinstripe
                // are written over it, sharp at any resolution.
                const CurrentStyleSettings& s = gCurrentStyleSettings;
                if (s.parts[kPartMainOutline].partValue || s.parts[kPartMainPinStripe].partValue) {
                    const UInt8 savedFill = gPSFillPartOn, savedShadow = gPSShadowPassOn;
                    gPSOutlinesOverRaster = 1;
                    gPSFillPartOn = 0;
                    gPSShadowPassOn = 0;
                    result = WritePageObject(object, h, v);
                    gPSOutlinesOverRaster = 0;
                    gPSFillPartOn = savedFill;
                    gPSShadowPassOn = savedShadow;
                }
            } else {
                result = WritePageObject(object, h, v);
            }
            gPSShadowGlow = 0;
        } else if (!skipped(object, markedOnly)) {
            result = WritePageObject(object, h, v);
        }
        object = previous;
    }
    if (saved && *saved)
        SetActiveObject(saved);
    return result && gRasterFileError == noErr;
}

Boolean WritePostScriptPage(CGrafPtr port, Boolean selectionOnly, SInt32 progressA, SInt32 progressB, SInt32 progressC)
{
    // Every object of the page asks whether objects are in the list: one index of the
    // list answers, not a walk of it each (an object made meanwhile is still found by one).
    const lv::StableObjectListScope stable;
    Boolean result = true;
    const Rect savedObjectsRect = gPageObjectsRect;
    // Writing objects in tenths of a point scales the current line and shadow percentages
    // tenfold; a render after the page (the next raster page, an image export) must find
    // them as they were.
    const SInt16 savedLinePercent = gCurrentStyleSettings.lineWidthPercent;
    const SInt16 savedShadowPercent = gCurrentStyleSettings.shadowOffsetPercent;
    gPSPictureDrawn = 0;
    gTileVariablesOffset = -1;
    TemplatePassObjects templatePass;
    if (gPSOutputActive) {
        if (OpenPSOutput(kPSFileMode) != noErr) {
            SysBeep(5);
            return false;
        }
        WriteEPSHeader(true);
        write_plate_screen();
        // A header that failed (its procedure set missing) fails the job: the first
        // error of the job is the one it reports.
        const OSErr err = WritePSPageEnd(true);
        if (gRasterFileError == noErr)
            gRasterFileError = err;
        result = gRasterFileError == noErr;
    }
    if (result) {
        MarkObjectsForOutput(0, 0, !selectionOnly);
        if (gPrintJobActive)
            write_print_transformation();
        // The die lines lie on the page under the objects, as the page view draws them,
        // or over everything when the user has the template drawn over the objects.
        if (lv::die_lines_written() && !lv::die_lines_over_objects())
            lv::write_die_lines(OutputArtworkOrigin());
        const SInt16 content = raster_content(true);
        if (content != 3 && gPSOutputActive) {
            // The rasterized page: the objects as pixels.
            const OSErr err = WriteRasterizedPageEPS(port, true);
            result = err == noErr;
            if (result && content == 1) {
                g_overRaster = true;
                result = WritePageObjects(0, 0, progressA, progressB, progressC, true);
                g_overRaster = false;
            }
        } else {
            result = WritePageObjects(0, 0, progressA, progressB, progressC, true);
        }
        if (result && lv::die_lines_written() && lv::die_lines_over_objects())
            lv::write_die_lines(OutputArtworkOrigin());
        if (result && gPSOutputActive && gPrintJobActive && !gIllustratorForm
            && (gCropMarks || gRegistrationMarks || gPrintSeparations || gPrintSpotSeparation
                || gPrintTileLayout.multiPage))
            WritePrintMarks(gPageRect);
    }
    if (gPSOutputActive) {
        if (result) {
            const OSErr err = WritePSPageEnd(false);
            if (gRasterFileError == noErr)
                gRasterFileError = err;
            result = gRasterFileError == noErr;
        }
        const OSErr closed = ClosePSOutput(gPSForPicture || !gPrintJobActive);
        if (result && closed != noErr) {
            gRasterFileError = closed;
            result = false;
        }
    }
    gPageObjectsRect = savedObjectsRect;
    gPSTenthsUnits = 0;
    gCurrentStyleSettings.lineWidthPercent = savedLinePercent;
    gCurrentStyleSettings.shadowOffsetPercent = savedShadowPercent;
    return result;
}

Boolean WriteDocumentAsPostScript(Boolean selectionOnly, SInt32 progressA, SInt32 progressB, SInt32 progressC)
{
    // Decided before the artwork's box, which then holds the page they lie on.
    const lv::DieLinesScope dieLines(lv::die_lines_wanted(selectionOnly));
    gOutputBoundsRect = lv::output_objects_rect();
    gPSOutputActive = 1;
    const Boolean result = WritePostScriptPage(nullptr, selectionOnly, progressA, progressB, progressC);
    gPSOutputActive = 0;
    return result;
}
