/*
 * Draws the cutting and folding template of a box or bag, or a template picture, over the page.
 * DrawDocKindTemplateCG chooses the drawing from the template type. For boxes and bags,
 * begin_template checks the document, refreshes the geometry and sets up the context; functions
 * that do no drawing then turn the description into strokes in points, and stroke paints them with
 * the dashes of their line kind. The picture is looked up in the document's package or the
 * templates folder, and the page view keeps it between draws.
 */
#include "documents/ConstructionTemplate.h"

#include "documents/ImageCatalog.h"
#include "documents/records/PageSetupRecord.h"
#include "foundation/files/TemplatesFolder.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectListUtilities.h"
#include "platform/cf/CFString.h"
#include "platform/core/MacRoman.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/FileSystem.h"
#include "platform/media/ImageIO.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/Sound.h"
#include "render/ObjectRendering.h"
#include "render/RenderServices.h"
#include "render/page/SelectionFeedbackState.h"
#include "render/page/TemplateDrawingGlobals.h"
#include "model/PageViewRecord.h"
#include "model/WindowControlBlock.h"
#include "model/VisualizerSettings.h"
#include "visualizer/records/FoldUpTemplateGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

using lv::TemplateLine;
using lv::TemplatePathOp;
using lv::TemplateStroke;

namespace {

constexpr float kPointsPerInch = 72.0f;
constexpr float kPi = 3.14159265f;

TemplatePathOp move(float x, float y) { return { TemplatePathOp::Move, { x, y } }; }
TemplatePathOp line(float x, float y) { return { TemplatePathOp::Line, { x, y } }; }
TemplatePathOp curve(float x1, float y1, float x2, float y2, float x, float y)
{
    return { TemplatePathOp::Curve, { x1, y1, x2, y2, x, y } };
}
// Angles are in radians. The last value is the clockwise flag of CGContextAddArc; at 0 the arc
// runs through increasing angles.
TemplatePathOp arc(float cx, float cy, float r, float from, float to)
{
    return { TemplatePathOp::Arc, { cx, cy, r, from, to, 0 } };
}
TemplatePathOp close_path() { return { TemplatePathOp::Close, {} }; }

// The template's lengths in points and its five column edges.
struct Columns {
    float g, t, c, w, h, d, tw, th;
    // A glue tab of 0.5 inch, width 4, depth 2 and total width 12.5 give edges at 36, 324, 468,
    // 756 and 900 points. The last one comes from the total width and not from x3 + d, so the
    // total must agree with the parts.
    float x0, x1, x2, x3, x4;
};

Columns columns_of(const ConstructionDescription& c)
{
    Columns k;
    k.g = c.actualGlueTabLength * kPointsPerInch;
    k.t = c.actualTuckTabLength * kPointsPerInch;
    k.c = c.actualClosureFlapTongueLength * kPointsPerInch;
    k.w = c.foldUpWidth * kPointsPerInch;
    k.h = c.foldUpHeight * kPointsPerInch;
    k.d = c.foldUpDepth * kPointsPerInch;
    k.tw = c.totalTemplateWidth * kPointsPerInch;
    k.th = c.totalTemplateHeight * kPointsPerInch;
    k.x0 = k.g;
    k.x1 = k.g + k.w;
    k.x2 = k.x1 + k.d;
    k.x3 = k.x2 + k.w;
    k.x4 = k.tw;
    return k;
}

// Segments from point to point; each pair of points is its own subpath.
std::vector<TemplatePathOp> segments(std::initializer_list<std::initializer_list<std::pair<float, float>>> polylines)
{
    std::vector<TemplatePathOp> ops;
    for (const auto& polyline : polylines) {
        bool first = true;
        for (auto [x, y] : polyline) {
            ops.push_back(first ? move(x, y) : line(x, y));
            first = false;
        }
    }
    return ops;
}

// ---- Drawing -------------------------------------------------------------------------

void add_ops(CGContextRef c, const std::vector<TemplatePathOp>& ops)
{
    // Adds to the path the caller has begun; painting it is left to the caller too.
    for (const TemplatePathOp& op : ops) {
        const float* v = op.v;
        switch (op.kind) {
        case TemplatePathOp::Move: CGContextMoveToPoint(c, v[0], v[1]); break;
        case TemplatePathOp::Line: CGContextAddLineToPoint(c, v[0], v[1]); break;
        case TemplatePathOp::Curve: CGContextAddCurveToPoint(c, v[0], v[1], v[2], v[3], v[4], v[5]); break;
        case TemplatePathOp::Arc: CGContextAddArc(c, v[0], v[1], v[2], v[3], v[4], int(v[5])); break;
        case TemplatePathOp::Close: CGContextClosePath(c); break;
        }
    }
}

// Zoomed out, the lines keep the width and dashes they have at 100 %: scaled down with
// the page, a bag fitted to the window at 25 % showed its cuts and folds as a tint too
// faint to see and its dashes as a solid line. Zoomed in they grow with the page.
CGFloat zoomed_out_factor(float scale) { return scale > 0 && scale < 1 ? 1 / CGFloat(scale) : 1; }

void stroke(CGContextRef c, const TemplateStroke& s, CGFloat dashFactor)
{
    static const CGFloat kFold[] = { 8, 3, 1, 3 };
    static const CGFloat kGusset[] = { 24, 3, 8, 3, 1, 3 };
    CGFloat dashes[6];
    const auto set_dash = [&](const CGFloat* pattern, size_t count) {
        for (size_t i = 0; i < count; ++i)
            dashes[i] = pattern[i] * dashFactor;
        CGContextSetLineDash(c, 0, dashes, count);
    };
    // A dash pattern stays set in the context, so a cut has to clear the one left by the stroke
    // before it.
    switch (s.line) {
    case TemplateLine::Cut: CGContextSetLineDash(c, 0, nullptr, 0); break;
    case TemplateLine::Fold: set_dash(kFold, 4); break;
    case TemplateLine::Gusset: set_dash(kGusset, 6); break;
    }
    CGContextBeginPath(c);
    add_ops(c, s.ops);
    CGContextStrokePath(c);
}

bool kind_is(UInt8 kind, std::initializer_list<UInt8> kinds)
{
    for (UInt8 k : kinds)
        if (k == kind)
            return true;
    return false;
}

// The page's origin in the context: the caller's page coordinates (mode 0) or the
// window's overlay, which scrolls.
CGPoint template_origin(float scale, ScalingScrollerData* pageView, SInt32 mode)
{
    // pageView is read only for the overlay and must not be null there. With the page at 10, a
    // scroll value of 120 and view bounds starting at 20, x becomes 110.
    CGPoint origin = { CGFloat(gPageViewRect.left), CGFloat(gPageViewRect.top) };
    if (mode == 0) {
        if (gOutputZoomActive)
            origin.y -= 16 * scale;
    } else {
        SInt32 h = 0, v = 0;
        ReadScrollerControlValues(pageView, &h, &v);
        origin.x += h - pageView->pageViewBounds.left;
        origin.y += v - pageView->pageViewBounds.top;
    }
    return origin;
}

// The common set-up: false when nothing is to be drawn. On true the state is saved and
// the caller restores it.
bool begin_template(float lineWidth, float scale, ScalingScrollerData* pageView, CGContextRef c, SInt32 mode,
    std::initializer_list<UInt8> kinds)
{
    // The tests come before the state is saved, so a caller that gets false must not restore it.
    if (!pageView || !c || !kind_is(gCurDocTemplate.docSetupDocKind, kinds))
        return false;
    // The drawing reads the geometry and leaves the document as it is: a box or bag
    // without its three sizes has no template to draw (the geometry would make it a
    // one-page document), and the page follows the template where the template is
    // changed (the setup dialog's sizes and saved setups, the visualizer), not here,
    // where the page would change under the page view that is drawing it.
    const ConstructionDescription& d = gCurDocTemplate.foldUpDescription;
    if (!(d.foldUpWidth > 0 && d.foldUpHeight > 0 && d.foldUpDepth > 0))
        return false;
    // Has to run before the callers take the lengths for their strokes from the description.
    ComputeFoldUpTemplateGeometry();
    const CGPoint origin = template_origin(scale, pageView, mode);
    CGContextSaveGState(c);
    CGContextTranslateCTM(c, origin.x, origin.y);
    // The width takes effect when stroking, under the scale set next: at 25 % a width of 1 is
    // stored as 4 and drawn as 1; at 200 % it is stored as 1 and drawn as 2.
    CGContextSetLineWidth(c, lineWidth * zoomed_out_factor(scale));
    CGContextScaleCTM(c, scale, scale);
    const double unit = 1.0 / 65536.0;
    CGContextSetRGBStrokeColor(c, gSelectionColor.red * unit, gSelectionColor.green * unit, gSelectionColor.blue * unit,
        gCurDocTemplate.foldUpDescription.templateOpacity / 100.0);
    return true;
}

std::string package_template_folder()
{
    if (!gCurDocControlBlock)
        return {};
    static const FSRefStorage kEmpty {};
    const FSRefStorage& storage = gCurDocControlBlock->wDocumentWindow.wTempDocBundleFileTemplateFSRef;
    if (std::memcmp(&storage, &kEmpty, sizeof storage) == 0)
        return {};
    FSRef ref;
    std::memcpy(&ref, &storage, sizeof ref);
    return lv::path_from_ref(ref);
}

CFURLRef url_for_path(const std::string& path)
{
    return CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(path.data()),
        CFIndex(path.size()), false);
}

std::string path_of_url(CFURLRef url)
{
    // A path too long for the buffer makes the call fail and comes back empty.
    UInt8 buffer[4096];
    if (!url || !CFURLGetFileSystemRepresentation(url, true, buffer, sizeof buffer))
        return {};
    return reinterpret_cast<const char*>(buffer);
}

// The first image of a template file: a Photoshop file, or a PNG, TIFF or JPEG picture
// put in a package by hand. Null when the file gives none.
CGImageRef load_template_image(CFURLRef url)
{
    // The image belongs to the caller; DrawVideoTemplateImageCG keeps it in the page view and
    // releases it while saved setups are previewed.
    CGImageSourceRef source = CGImageSourceCreateWithURL(url, nullptr);
    CGImageRef image = source ? CGImageSourceCreateImageAtIndex(source, 0, nullptr) : nullptr;
    CGImageSourceRelease(source);
    return image;
}

}

// ---- Geometry --------------------------------------------------------------------------

namespace lv {

std::vector<TemplateStroke> fold_up_box_strokes(const ConstructionDescription& desc)
{
    const Columns k = columns_of(desc);
    const float g = k.g, c = k.c, d = k.d, w = k.w, TH = k.th;
    const float x0 = k.x0, x1 = k.x1, x2 = k.x2, x3 = k.x3, x4 = k.x4;
    // Rows in order of y: a tuck tab of 36, depth 144 and height 432 points put the body between
    // y1 180 and y2 612, and a total height of 792 puts y3 at 756. The first column has its lid
    // before y1, the third after y2, and the two depth columns have flaps at both ends.
    const float y0 = k.t, y1 = k.t + k.d, y2 = y1 + k.h, y3 = TH - k.t;
    std::vector<TemplateStroke> out;
    // One closed outline: glue tab, the first column's lid with its tab corners rounded, the flaps
    // and the third column's lid, then back along y2. In the lid, w stands for x1 - g and 2 * g
    // for x0 + g, because x0 equals g.
    out.push_back({ TemplateLine::Cut,
        {
            move(x0, y2),
            line(0, y2 - 0.25f * g), line(0, y1 + 0.25f * g), line(x0, y1),
            line(x0, y0), line(x0, g),
            curve(x0, 0.5f * g, 1.5f * g, 0, 2 * g, 0),
            line(w, 0),
            curve(w + 0.5f * g, 0, x1, 0.5f * g, x1, g),
            line(x1, y0), line(x1, y1 - c),
            line(x1 + 0.8f * d, y1 - c), line(x1 + 0.92f * d, y1 - 0.4f * c), line(x2, y1 - 0.3f * c), line(x2, y1),
            line(x3, y1),
            line(x3, y1 - 0.3f * c), line(x3 + 0.08f * d, y1 - 0.4f * c), line(x3 + 0.2f * d, y1 - c), line(x4, y1 - c),
            line(x4, y2 + 0.3f * c), line(x4 - 0.08f * d, y2 + 0.4f * c), line(x4 - 0.2f * d, y2 + c), line(x3, y2 + c),
            line(x3, y3), line(x3, TH - g),
            curve(x3, TH - 0.5f * g, x3 - 0.5f * g, TH, x3 - g, TH),
            line(x2 + g, TH),
            curve(x2 + 0.5f * g, TH, x2, TH - 0.5f * g, x2, TH - g),
            line(x2, y3), line(x2, y2 + c),
            line(x1 + 0.2f * d, y2 + c), line(x1 + 0.08f * d, y2 + 0.4f * c), line(x1, y2 + 0.3f * c), line(x1, y2),
            close_path(),
        } });
    // Slits inside the outline. The short ones enter each tuck fold from its two ends, 0.3 * c + 1
    // long, or 11.8 points for a c of 36; the others part a flap from the lid beside it.
    const std::initializer_list<std::pair<float, float>> cuts[] = {
        { { x0, y0 }, { x0 + 0.3f * c + 1, y0 } },
        { { x1 - 0.3f * c - 1, y0 }, { x1, y0 } },
        { { x1, y1 - c }, { x1, y1 } },
        { { x2, y2 }, { x2, y2 + c } },
        { { x2, y3 }, { x2 + 0.3f * c + 1, y3 } },
        { { x3 - 0.3f * c - 1, y3 }, { x3, y3 } },
        { { x3, y2 + c }, { x3, y2 } },
    };
    for (const auto& cut : cuts)
        out.push_back({ TemplateLine::Cut, segments({ cut }) });
    // This stroke and the next two go over each fold of the body once. An edge drawn twice could
    // have the dashes of one pass fill the gaps of the other.
    out.push_back({ TemplateLine::Fold,
        segments({ { { x0, y2 }, { x0, y1 }, { x1, y1 }, { x1, y2 }, { x2, y2 }, { x2, y1 }, { x1, y1 } } }) });
    out.push_back({ TemplateLine::Fold, segments({ { { x2, y2 }, { x3, y2 } } }) });
    // The second line is the tuck fold: 2 points in from its slits, and overlapping their ends by
    // 1 point.
    out.push_back({ TemplateLine::Fold,
        segments({ { { x4, y2 }, { x3, y2 }, { x3, y1 }, { x4, y1 } }, { { x0 + 0.3f * c, y0 + 2 }, { x1 - 0.3f * c, y0 + 2 } } }) });
    out.push_back({ TemplateLine::Fold, segments({ { { x2 + 0.3f * c, y3 - 2 }, { x3 - 0.3f * c, y3 - 2 } } }) });
    return out;
}

std::vector<TemplatePathOp> bag_hole_path(const ConstructionDescription& desc)
{
    const Columns k = columns_of(desc);
    // A panel 288 wide with ratios 0.5 and 0.25 gets a handle 144 long and 36 thick. The centres
    // of its ends lie 54 points either side of the middle, so ends of radius 18 reach exactly 72.
    const float hw = k.w * desc.handleWidthRatioOfWidth;
    const float thick = hw * desc.handleThicknessRatioOfHandleWidth, r = thick / 2;
    const float y = k.d * desc.topFoldOverLengthRatioOfDepth + desc.holeCenterPosAsRatioOfHandleThickness * thick;
    std::vector<TemplatePathOp> ops;
    for (float cx : { k.x0 + 0.5f * k.w, k.x2 + 0.5f * k.w }) {
        const float left = cx - (hw / 2 - r), right = cx + (hw / 2 - r);
        switch (desc.dieCutHoleKind) {
        case 1:
            // A slot: the left half circle runs from y + r round to y - r, a straight side leads
            // to the right one, which runs back to y + r, and closing the path draws the other
            // side.
            ops.push_back(move(left, y + r));
            ops.push_back(arc(left, y, r, kPi / 2, 3 * kPi / 2));
            ops.push_back(line(right, y - r));
            ops.push_back(arc(right, y, r, 3 * kPi / 2, 5 * kPi / 2));
            ops.push_back(close_path());
            break;
        case 2:
        case 3: {
            // Two round holes instead of a slot, a quarter or an eighth of the thickness across:
            // 36 gives radius 4.5 or 2.25. Each circle begins with a move, or a line would join it
            // to the one before.
            const float radius = thick / (desc.dieCutHoleKind == 2 ? 8 : 16);
            for (float ex : { left, right }) {
                ops.push_back(move(ex + radius, y));
                ops.push_back(arc(ex, y, radius, 0, 2 * kPi));
                ops.push_back(close_path());
            }
            break;
        }
        // Another kind adds nothing, and the callers test for an empty path before painting.
        default: break;
        }
    }
    return ops;
}

std::vector<TemplateStroke> gift_bag_strokes(const ConstructionDescription& desc)
{
    const Columns k = columns_of(desc);
    const float d = k.d, h = k.h, TW = k.tw, TH = k.th;
    const float x0 = k.x0, x1 = k.x1, x2 = k.x2, x3 = k.x3;
    // Depth 144 with a fold-over ratio of 0.25 gives f 36, and a height of 432 then puts the
    // bottom fold yb at 468.
    const float f = d * desc.topFoldOverLengthRatioOfDepth, yb = f + h;
    const float b = d * desc.bottomFlapLengthRatioOfDepth, v = d * desc.sideWingVerticalLocRatioOfDepth;
    const bool winged = desc.templateType == 13;
    std::vector<TemplateStroke> out;

    TemplateStroke cut { TemplateLine::Cut, { move(0, 0), line(TW, 0), line(TW, TH), line(0, TH), close_path() } };
    if (winged) {
        // A second subpath of the cut: along f to x2, out around the wing, and on along f from x3.
        // The wing bulges over both neighbouring columns, and its sides mirror each other, as x1 +
        // 0.59 * d is the same as x2 - 0.41 * d.
        const std::vector<TemplatePathOp> top = {
            move(0, f), line(x2, f), line(x1 + 0.59f * d, v),
            curve(x1 + 0.5f * d, 0.5f * v, x1 + 0.5f * d, 0, x1 + 0.725f * d, 0),
            line(x3 + 0.275f * d, 0),
            curve(x3 + 0.5f * d, 0, x3 + 0.5f * d, 0.5f * v, x3 + 0.41f * d, v),
            line(x3, f), line(TW, f),
        };
        cut.ops.insert(cut.ops.end(), top.begin(), top.end());
    }
    out.push_back(cut);
    std::vector<TemplatePathOp> holes = bag_hole_path(desc);
    if (!holes.empty())
        out.push_back({ TemplateLine::Cut, holes });

    TemplateStroke folds { TemplateLine::Fold, {} };
    // On a winged bag the edge at f is a cut on both sides of the wing, so the fold across the
    // full width is left out.
    if (!winged)
        folds.ops = segments({ { { 0, f }, { TW, f } } });
    // The fold half a depth before yb starts at x1 and spares the first panel. The slanted folds
    // leave the panel corners at yb and lean into the two wide panels, b points by the lower edge.
    const std::vector<TemplatePathOp> rest = segments({
        { { x0, 0 }, { x0, TH } },
        { { x1, yb - 0.5f * d }, { TW, yb - 0.5f * d } },
        { { x0, yb }, { TW, yb } },
        { { x0, yb }, { x0 + b, TH } },
        { { x1, yb }, { x1 - b, TH } },
        { { x3, yb }, { x3 - b, TH } },
        { { x2, yb }, { x2 + b, TH } },
        { { x3, f }, { x3, TH } },
    });
    folds.ops.insert(folds.ops.end(), rest.begin(), rest.end());
    out.push_back(folds);
    out.push_back({ TemplateLine::Fold, segments({ { { x1, 0 }, { x1, TH } } }) });
    if (winged) {
        out.push_back({ TemplateLine::Fold, segments({ { { x2, f }, { x2, TH } } }) });
        // The wing's own fold keeps 2 points outside the column and before f, clear of the cut
        // along f and the folds at x2 and x3.
        out.push_back({ TemplateLine::Fold,
            segments({ { { x2 - 2, 0 }, { x2 - 2, f - 2 }, { x3 + 2, f - 2 }, { x3 + 2, 0 } } }) });
    } else {
        out.push_back({ TemplateLine::Fold, segments({ { { x2, 0 }, { x2, TH } } }) });
        out.push_back({ TemplateLine::Fold, segments({ { { x3, 0 }, { x3, TH } } }) });
    }
    // In each depth column a crease follows the middle and then splits to both bottom corners.
    // With depth 144 and yb 468 it splits at 396, 72 points from yb and from either side, so the
    // branches slope at 45 degrees.
    out.push_back({ TemplateLine::Gusset,
        segments({
            { { x1 + 0.5f * d, yb - 0.5f * d }, { x1, yb } },
            { { x1 + 0.5f * d, f }, { x1 + 0.5f * d, yb - 0.5f * d }, { x2, yb } },
            { { x3 + 0.5f * d, f }, { x3 + 0.5f * d, yb - 0.5f * d }, { x3, yb } },
            { { x3 + 0.5f * d, yb - 0.5f * d }, { TW, yb } },
        }) });
    return out;
}

}

// ---- Entry points ------------------------------------------------------------------------

void DrawDocKindTemplateCG(float lineWidth, float scale, ScalingScrollerData* pageView, CGContextRef c, SInt32 mode)
{
    const DocTemplate& t = gCurDocTemplate;
    if (t.templateIsHidden() || IsTemplateOnlyPrintPass())
        return;
    const SInt32 type = t.foldUpDescription.templateType;
    // The type only chooses the drawing. Each drawing tests the document kind itself and does
    // nothing when the two do not match.
    if (t.useTemplateFile() || (type >= 100 && type <= 106))
        DrawVideoTemplateImageCG(lineWidth, scale, pageView, c, mode);
    else if (type == 12 || type == 13)
        DrawGiftBagTemplateCG(lineWidth, scale, pageView, c, mode);
    else
        DrawFoldUpBoxTemplateCG(lineWidth, scale, pageView, c, mode);
}

const lv::InstallUpwardCall g_install_draw_construction_template(lv::draw_construction_template, DrawDocKindTemplateCG);

void DrawFoldUpBoxTemplateCG(float lineWidth, float scale, ScalingScrollerData* pageView, CGContextRef c, SInt32 mode)
{
    // Gift bag documents are accepted too, because the choice above sends them here when their
    // type is neither 12, 13 nor a picture.
    if (!begin_template(lineWidth, scale, pageView, c, mode, { kDocKindGiftBag, kDocKindFoldUpBox }))
        return;
    for (const TemplateStroke& s : lv::fold_up_box_strokes(gCurDocTemplate.foldUpDescription))
        stroke(c, s, zoomed_out_factor(scale));
    CGContextRestoreGState(c);
}

void DrawGiftBagTemplateCG(float lineWidth, float scale, ScalingScrollerData* pageView, CGContextRef c, SInt32 mode)
{
    if (!begin_template(lineWidth, scale, pageView, c, mode, { kDocKindGiftBag }))
        return;
    for (const TemplateStroke& s : lv::gift_bag_strokes(gCurDocTemplate.foldUpDescription))
        stroke(c, s, zoomed_out_factor(scale));
    CGContextRestoreGState(c);
}

void FillBagDieCutHolesCG(float lineWidth, float scale, ScalingScrollerData* pageView, CGContextRef c, SInt32 mode)
{
    if (!begin_template(lineWidth, scale, pageView, c, mode, { kDocKindGiftBag }))
        return;
    const std::vector<TemplatePathOp> holes = lv::bag_hole_path(gCurDocTemplate.foldUpDescription);
    if (!holes.empty()) {
        // Filled with the colour the caller has set in the context, as begin_template sets only
        // the stroke colour.
        CGContextBeginPath(c);
        add_ops(c, holes);
        CGContextFillPath(c);
    }
    CGContextRestoreGState(c);
}

void DrawVideoTemplateImageCG(float lineWidth, float scale, ScalingScrollerData* pageView, CGContextRef c, SInt32 mode)
{
    // While the setup dialog previews the saved setups, each one highlighted shows its own
    // picture, not the one kept from the setup before.
    if (pageView && pageView->templateImage && SavedSetupsPopupTracked()) {
        CGImageRelease(pageView->templateImage);
        pageView->templateImage = nullptr;
    }
    DocTemplate& t = gCurDocTemplate;
    if (!pageView || !c || t.docSetupDocKind != kDocKindVideo)
        return;
    // The order matters: the page is fitted after the geometry is refreshed, and the origin and
    // picture size below are read from the page rects after that.
    ComputeFoldUpTemplateGeometry();
    FitPageToTemplateBounds();
    const CGPoint origin = template_origin(scale, pageView, mode);
    MenuRef setups = GetMenuHandle(kSavedSetupsMenuID);
    if (!setups)
        return;
    // Loaded once and then reused. After a failed load the image stays null, and the next draw
    // tries again.
    if (!pageView->templateImage) {
        CFURLRef url = nullptr;
        // The stored name has the file system's layout: copied, not read through a cast.
        HFSUniStr255 templateName;
        static_assert(sizeof templateName == sizeof t.templateName);
        std::memcpy(&templateName, &t.templateName, sizeof templateName);
        bool made = t.useTemplateFile() && MakePackageTemplateFileURL(templateName, &url);
        // The picture named by the saved setup steps in only when no package URL could be made; a
        // package file that then fails to load leaves the page without a picture.
        if (!made) {
            Str255 name;
            GetMenuItemText(setups, MenuItemIndex(t.templateMenuItemNum), name);
            made = MakeTemplateImageURL(name, &url);
        }
        if (made) {
            pageView->templateImage = load_template_image(url);
            CFRelease(url);
        }
    }
    if (!pageView->templateImage)
        return;
    const CGFloat width = gPageRect.right - gPageRect.left, height = gPageRect.bottom - gPageRect.top;
    CGContextSaveGState(c);
    CGContextTranslateCTM(c, origin.x, origin.y);
    CGContextScaleCTM(c, scale, scale);
    // Core Graphics draws images with y running up, while the page's runs down. With a height of
    // 612, the picture's top edge at 612 lands on page y 0.
    CGContextTranslateCTM(c, 0, height);
    CGContextScaleCTM(c, 1, -1);
    CGContextSetLineWidth(c, lineWidth);
    CGContextSetAlpha(c, t.foldUpDescription.templateOpacity / 100.0);
    CGContextDrawImage(c, CGRectMake(0, 0, width, height), pageView->templateImage);
    CGContextRestoreGState(c);
}

Boolean MakeTemplateImageURL(ConstStr255Param name, CFURLRef* url)
{
    if (!url || !name)
        return false;
    *url = nullptr;
    // Only the name is checked here, not whether the file exists. The caller releases the URL on
    // success.
    const std::string file = lv::mac_roman_to_utf8(lv::pstring_view(name)) + ".psd";
    if (!gTemplatesFolderFound || !lv::is_safe_package_name(file)) {
        SysBeep(1);
        return false;
    }
    *url = url_for_path(lv::path_from_ref(gTemplatesFolderRef) + "/" + file);
    return *url != nullptr;
}

Boolean MakePackageTemplateFileURL(const HFSUniStr255& name, CFURLRef* url)
{
    if (!url)
        return false;
    *url = nullptr;
    // The stored length is held to 255 units, so a length of 300 reads no further than that.
    const std::u16string_view units(reinterpret_cast<const char16_t*>(name.unicode), std::min<UInt16>(name.length, 255));
    const std::string file = lv::utf16_to_utf8(units);
    const std::string folder = package_template_folder();
    // A name from the document never reaches outside its package.
    if (folder.empty() || !lv::is_safe_package_name(file))
        return false;
    *url = url_for_path(folder + "/" + file);
    return *url != nullptr;
}

Boolean TemplateImageFileExists(ConstStr255Param name, FSSpec* file)
{
    CFURLRef url = nullptr;
    if (!MakeTemplateImageURL(name, &url))
        return false;
    const std::string path = path_of_url(url);
    CFRelease(url);
    FSSpec found {};
    // A folder of that name does not count. The caller's file is written only on success and may
    // be null.
    if (!lv::path_is_file(path) || lv::spec_from_path(path, &found) != noErr)
        return false;
    if (file)
        *file = found;
    return true;
}
