#include "postscript/DieLines.h"

#include "documents/ConstructionTemplate.h"
#include "documents/records/DocTemplate.h"
#include "foundation/OutputState.h"
#include "model/CurrentDocument.h"
#include "model/ObjectListUtilities.h"
#include "platform/core/FixMath.h"
#include "postscript/PostScriptNumbers.h"
#include "postscript/PostScriptOperators.h"
#include "postscript/PostScriptOutputState.h"
#include "postscript/PostScriptStream.h"
#include "postscript/PrintingState.h"
#include "render/page/PageGeometry.h"
#include "render/page/SelectionFeedbackState.h"

#include <numbers>
#include <string>
#include <vector>

namespace {

bool g_written = false;

// The page view draws the lines half a point wide at 100 %.
constexpr double kLineWidth = 0.5;
// Their corners are mitred, at PostScript's own limit.
constexpr SInt32 kMiterLimitHundredths = 1000;
// The Illustrator form's y runs up from the foot of a 792-point page.
constexpr double kIllustratorPageHeight = 792;

std::string number(double v) { return lv::ps_number(v); }

// One stroke's path through the path writers, in page points less `origin`. The
// Illustrator form's y runs up the page: mirrored so, an arc's angles turn the other way.
// That form paints each part of a path by itself, closed or open, as it writes the objects'
// outlines: its closing operator closes only the last part, which left a handle hole
// open and drew a winged bag's top across its wings.
void write_stroke(const lv::TemplateStroke& s, Point origin, bool illustrator)
{
    static const std::vector<SInt32> kSolid, kFold { 8, 3, 1, 3 }, kGusset { 24, 3, 8, 3, 1, 3 };
    WriteLineDash(s.line == lv::TemplateLine::Fold ? kFold : s.line == lv::TemplateLine::Gusset ? kGusset : kSolid);
    if (!illustrator)
        lv::ps_line("newpath");
    auto at = [&](float x, float y) {
        const double h = x - origin.h, v = y - origin.v;
        return MyFixedPoint { X2Fix(illustrator ? kIllustratorPageHeight - v : v), X2Fix(h) };
    };
    constexpr double kDegrees = 180 / std::numbers::pi;
    bool open = false, closed = false;
    auto paint = [&] {
        if (open)
            lv::ps_line(closed ? "s" : "S");
        open = closed = false;
    };
    for (const lv::TemplatePathOp& op : s.ops) {
        const float* v = op.v;
        switch (op.kind) {
        case lv::TemplatePathOp::Move: {
            if (illustrator)
                paint();
            const MyFixedPoint p = at(v[0], v[1]);
            WriteFixedMoveTo(p.h, p.v);
            open = true;
            break;
        }
        case lv::TemplatePathOp::Line: {
            const MyFixedPoint p = at(v[0], v[1]);
            WriteFixedLineTo(p.h, p.v);
            break;
        }
        case lv::TemplatePathOp::Curve: WriteFixedCurveTo(at(v[4], v[5]), at(v[0], v[1]), at(v[2], v[3])); break;
        case lv::TemplatePathOp::Arc: {
            const double sign = illustrator ? -1 : 1;
            WriteFixedArc(at(v[0], v[1]), X2Fix(v[2]), X2Fix(sign * v[3] * kDegrees), X2Fix(sign * v[4] * kDegrees),
                (v[5] != 0) != illustrator);
            break;
        }
        case lv::TemplatePathOp::Close:
            if (!illustrator)
                WritePSClosePath();
            closed = true;
            break;
        }
    }
    if (illustrator)
        paint();
    else
        lv::ps_line("stroke");
}

}

bool lv::die_lines_go_into()
{
    const DocTemplate& t = gCurDocTemplate;
    if (gTemplateOnlyPrintPass || !DocShowsConstructionOverlay())
        return false;
    if (t.docSetupDocKind != kDocKindFoldUpBox && t.docSetupDocKind != kDocKindGiftBag)
        return false;
    const ConstructionDescription& d = t.foldUpDescription;
    if (!(d.foldUpWidth > 0 && d.foldUpHeight > 0 && d.foldUpDepth > 0))
        return false; // no sizes, no template: the page view draws none either
    return true;
}

bool lv::die_lines_wanted(bool selectionOnly)
{
    if (selectionOnly || gPSForPicture)
        return false;
    if (gPSToExportFile)
        return die_lines_go_into();
    return gPrintJobActive && die_lines_go_into();
}

lv::DieLinesScope::DieLinesScope(bool written)
    : m_saved(g_written)
{
    g_written = written;
}

lv::DieLinesScope::~DieLinesScope() { g_written = m_saved; }

bool lv::die_lines_written() { return g_written; }

Rect lv::die_lines_rect() { return gPageRect; }

bool lv::die_lines_over_objects() { return gCurDocTemplate.drawContructionTemplateInOverlay() != 0; }

void lv::write_die_lines(Point origin)
{
    const DocTemplate& t = gCurDocTemplate;
    const SInt32 type = t.foldUpDescription.templateType;
    const std::vector<TemplateStroke> strokes = type == 12 || type == 13 ? gift_bag_strokes(t.foldUpDescription)
                                                                         : fold_up_box_strokes(t.foldUpDescription);
    if (strokes.empty())
        return;
    const bool illustrator = gIllustratorForm != 0;
    const double unit = 1.0 / 65535.0;
    const RGBColor& c = gSelectionColor;
    if (illustrator) {
        // One group, stroked in the colour's plain CMYK as the form writes every colour.
        lv::ps_line("u");
        lv::ps_line(number(1 - c.red * unit) + " " + number(1 - c.green * unit) + " " + number(1 - c.blue * unit)
            + " 0 K");
    } else {
        // The path writers' operators are the procedure set's.
        lv::ps_line("gsave LettrovaneDict begin");
        lv::ps_line(number(c.red * unit) + " " + number(c.green * unit) + " " + number(c.blue * unit) + " setrgbcolor");
    }
    WriteFixedLineWidth(X2Fix(kLineWidth));
    WriteLineCap(0);
    WriteLineJoin(0, kMiterLimitHundredths);
    for (const TemplateStroke& s : strokes)
        write_stroke(s, origin, illustrator);
    if (illustrator) {
        // The form has no saved graphics state: the objects after the lines start solid.
        WriteLineDash({});
        lv::ps_line("U");
    } else {
        lv::ps_line("end grestore");
    }
}
