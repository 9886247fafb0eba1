#include "postscript/DieLines.h"

#include "documents/ConstructionTemplate.h"
#include "documents/records/DocTemplate.h"
#include "foundation/OutputState.h"
#include "model/CurrentDocument.h"
#include "model/ObjectListUtilities.h"
#include "postscript/PostScriptNumbers.h"
#include "postscript/PostScriptOutputState.h"
#include "postscript/PostScriptStream.h"
#include "postscript/PrintingState.h"
#include "render/page/PageGeometry.h"
#include "render/page/SelectionFeedbackState.h"

#include <cmath>
#include <numbers>
#include <string>

namespace {

bool g_written = false;

// The page view draws the lines half a point wide at 100 %.
constexpr double kLineWidth = 0.5;
// The Illustrator form's y runs up from the foot of a 792-point page.
constexpr double kIllustratorPageHeight = 792;

std::string number(double v) { return lv::ps_number(v); }

// One stroke's path in the output's form: the program's own PostScript operators, or
// the Illustrator form's one-letter ones (whose y runs up the page, and which has no arc:
// an arc goes as curves of at most a quarter turn each).
class PathText {
public:
    PathText(Point origin, bool illustrator)
        : m_origin(origin)
        , m_illustrator(illustrator)
    {
    }
    void move(double x, double y)
    {
        line_op(x, y, m_illustrator ? "m" : "moveto");
        m_start = { x, y };
        m_current = m_start;
        m_open = true;
    }
    void line(double x, double y)
    {
        line_op(x, y, m_illustrator ? "l" : "lineto");
        m_current = { x, y };
    }
    void curve(double x1, double y1, double x2, double y2, double x3, double y3)
    {
        lv::ps_line(pair(x1, y1) + " " + pair(x2, y2) + " " + pair(x3, y3) + (m_illustrator ? " c" : " curveto"));
        m_current = { x3, y3 };
    }
    // Angles grow from x toward y in both models; a clockwise arc runs against them.
    void arc(double cx, double cy, double r, double a0, double a1, bool clockwise)
    {
        constexpr double turn = 2 * std::numbers::pi;
        if (!clockwise && a1 < a0)
            a1 += std::ceil((a0 - a1) / turn) * turn;
        else if (clockwise && a1 > a0)
            a1 -= std::ceil((a1 - a0) / turn) * turn;
        const double x0 = cx + r * std::cos(a0), y0 = cy + r * std::sin(a0);
        if (!m_open)
            move(x0, y0);
        else if (std::hypot(x0 - m_current.first, y0 - m_current.second) > 1e-6)
            line(x0, y0);
        if (!m_illustrator) {
            lv::ps_line(pair(cx, cy) + " " + number(r) + " " + number(a0 * 180 / std::numbers::pi)
                + " " + number(a1 * 180 / std::numbers::pi) + (clockwise ? " arcn" : " arc"));
            m_current = { cx + r * std::cos(a1), cy + r * std::sin(a1) };
            return;
        }
        const int n = std::max(1, int(std::ceil(std::abs(a1 - a0) / (std::numbers::pi / 2) - 1e-9)));
        const double step = (a1 - a0) / n, k = 4.0 / 3.0 * std::tan(step / 4);
        for (int i = 0; i < n; ++i) {
            const double a = a0 + step * i, b = a + step;
            curve(cx + r * (std::cos(a) - k * std::sin(a)), cy + r * (std::sin(a) + k * std::cos(a)),
                cx + r * (std::cos(b) + k * std::sin(b)), cy + r * (std::sin(b) - k * std::cos(b)),
                cx + r * std::cos(b), cy + r * std::sin(b));
        }
    }
    void close()
    {
        m_closed = true;
        if (!m_illustrator)
            lv::ps_line("closepath");
        m_current = m_start;
    }
    void stroke() { lv::ps_line(m_illustrator ? (m_closed ? "s" : "S") : "stroke"); }

private:
    std::string pair(double x, double y) const
    {
        x -= m_origin.h;
        y -= m_origin.v;
        return number(x) + " " + number(m_illustrator ? kIllustratorPageHeight - y : y);
    }
    void line_op(double x, double y, const char* op) { lv::ps_line(pair(x, y) + " " + op); }

    Point m_origin;
    bool m_illustrator;
    bool m_open = false, m_closed = false;
    std::pair<double, double> m_start {}, m_current {};
};

void write_stroke(const lv::TemplateStroke& s, Point origin, bool illustrator)
{
    const char* dash = s.line == lv::TemplateLine::Fold ? "[8 3 1 3] 0"
        : s.line == lv::TemplateLine::Gusset             ? "[24 3 8 3 1 3] 0"
                                                         : "[] 0";
    lv::ps_line(std::string(dash) + (illustrator ? " d" : " setdash"));
    if (!illustrator)
        lv::ps_line("newpath");
    PathText path(origin, illustrator);
    for (const lv::TemplatePathOp& op : s.ops) {
        const float* v = op.v;
        switch (op.kind) {
        case lv::TemplatePathOp::Move: path.move(v[0], v[1]); break;
        case lv::TemplatePathOp::Line: path.line(v[0], v[1]); break;
        case lv::TemplatePathOp::Curve: path.curve(v[0], v[1], v[2], v[3], v[4], v[5]); break;
        case lv::TemplatePathOp::Arc: path.arc(v[0], v[1], v[2], v[3], v[4], v[5] != 0); break;
        case lv::TemplatePathOp::Close: path.close(); break;
        }
    }
    path.stroke();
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
        lv::ps_line(number(kLineWidth) + " w 0 J 0 j");
    } else {
        lv::ps_line("gsave");
        lv::ps_line(number(c.red * unit) + " " + number(c.green * unit) + " " + number(c.blue * unit) + " setrgbcolor");
        lv::ps_line(number(kLineWidth) + " setlinewidth 0 setlinecap 0 setlinejoin");
    }
    for (const TemplateStroke& s : strokes)
        write_stroke(s, origin, illustrator);
    if (illustrator) {
        // The form has no saved graphics state: the objects after the lines start solid.
        lv::ps_line("[] 0 d");
        lv::ps_line("U");
    } else {
        lv::ps_line("grestore");
    }
}
