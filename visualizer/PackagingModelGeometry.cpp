// The page, box, bag and torus models of the visualizer, and its texture helpers.
#include "visualizer/PackagingModelGeometry.h"

#include "foundation/Keyboard.h"
#include "foundation/ResetRegistry.h"
#include "foundation/SystemCapabilities.h"
#include "model/ActiveObject.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectList.h"
#include "model/SelectionQueries.h"
#include "paths/PathGeometry.h"
#include "paths/PathNodeList.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "tools/state/PathEditSelection.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"
#include "visualizer/records/FoldUpTemplateGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Turns the current document's template into textured solids and draws them with fixed-function
// OpenGL. For the page, box and bag, a builder returns flat faces whose corners carry texture
// coordinates; the draw step copies each face into gPatchCorners, expands it into gPatchNet and
// hands that to a 2D evaluator. The model of revolution works in two stages: a path is first
// turned into gContourPoints and gContourSegmentLengths, then DrawContourPatches reads them, so
// building must come before drawing. These buffers live in one global that each use overwrites, so
// results have to be drawn before the next build. The torus is sent as plain triangle strips, and
// the texture helpers at the end stand on their own.
PackagingGeometryBuffers gPackagingGeometry {};

namespace {

// Assigns in place, so the reference aliases into the struct (gPatchCorners, gContourPoints and
// the rest) stay bound to valid storage.
void reset_packaging_geometry() { gPackagingGeometry = PackagingGeometryBuffers {}; }

const lv::RegisterReset g_reset_packaging_geometry("packaging model geometry", 892, reset_packaging_geometry);

// Mac virtual key codes: they name positions on the keyboard, not characters.
constexpr UInt16 kShiftKey = 0x38;
constexpr UInt16 kKeyH = 4, kKeyJ = 38, kKeyK = 40, kKeyL = 37, kKeySemicolon = 41, kKeyQuote = 39, kKeyReturn = 36;
// Degrees per radian; an angle in degrees is divided by it before it goes to cos or sin.
constexpr float kDegrees = 57.29578f;

// Returned by reference, so the repairs made by the builders are written into the current
// document's template itself.
ConstructionDescription& description() { return gCurDocTemplate.foldUpDescription; }

float page_width() { return float(gCurDocTemplate.overallBounds.right - gCurDocTemplate.overallBounds.left); }
float page_height() { return float(gCurDocTemplate.overallBounds.bottom - gCurDocTemplate.overallBounds.top); }

// A box or bag without a usable size gets one from the page (inches), and its template.
void repair_dimensions()
{
    ConstructionDescription& d = description();
    // One missing dimension is enough to replace all three, since the defaults are derived
    // together and keep their proportions only as a set.
    if (d.foldUpWidth > 0 && d.foldUpHeight > 0 && d.foldUpDepth > 0)
        return;
    // A fifth of the page height serves as both depth and height, and width takes what is left of
    // half the page width. A page of 720 × 360 points is 10 × 5 inches, which gives depth 1,
    // height 1 and width 10 × 0.5 − 1 = 4, so that twice width plus depth fills the 10 inches.
    d.foldUpDepth = d.foldUpHeight = page_height() / 72.0f / 5.0f;
    d.foldUpWidth = page_width() / 72.0f * 0.5f - d.foldUpDepth;
    // Runs after the three sizes are stored, so that the template is computed from the repaired
    // values.
    ComputeFoldUpTemplateGeometry();
}

struct HalfExtents {
    float X, Y, Z;
};

// Scales the dimensions so that the largest has a half extent of 1 and the model fits in −1 to 1
// about the origin. Sizes 4, 1, 1 give s = 0.25 and half extents 1, 0.25, 0.25. When no dimension
// is positive the scale is 1, which avoids dividing by zero.
HalfExtents half_extents()
{
    const ConstructionDescription& d = description();
    const float largest = std::max({ d.foldUpWidth, d.foldUpHeight, d.foldUpDepth });
    const float s = largest > 0 ? 1.0f / largest : 1.0f;
    return { d.foldUpWidth * s, d.foldUpHeight * s, d.foldUpDepth * s };
}

// A position and the texture coordinate pinned to it, kept together so that a face cannot pair
// them wrongly.
struct Corner {
    float x, y, z, s, t;
};

// The argument order P3, P1, P2, P0 also fixes which way the face looks. The automatic normal is
// the cross product of the directions P3 to P1 and P3 to P2, so swapping P1 and P2 turns the
// lighting to the other side.
PatchFace face(const Corner& p3, const Corner& p1, const Corner& p2, const Corner& p0, std::int32_t grid)
{
    PatchFace f {};
    const Corner* c[4] = { &p3, &p1, &p2, &p0 };
    for (int i = 0; i < 4; ++i) {
        f.corners[i][0] = c[i]->x;
        f.corners[i][1] = c[i]->y;
        f.corners[i][2] = c[i]->z;
        f.texture[i][0] = c[i]->s;
        f.texture[i][1] = c[i]->t;
    }
    f.grid = grid;
    return f;
}

void begin_patches()
{
    // Saves the enable flags and the evaluator grid before changing them. Each call needs a
    // matching end_patches, or the attribute stack grows and the evaluators stay enabled for later
    // drawing.
    glPushAttrib(GL_ENABLE_BIT | GL_EVAL_BIT);
    glEnable(GL_AUTO_NORMAL);
    glEnable(GL_NORMALIZE);
    glEnable(GL_MAP2_VERTEX_3);
    glEnable(GL_MAP2_TEXTURE_COORD_2);
}

void end_patches() { glPopAttrib(); }

void draw_face(const PatchFace& f)
{
    // The corner buffer holds P0..P3; the face lists them P3, P1, P2, P0.
    std::memcpy(gPatchCorners[3], f.corners[0], sizeof(gPatchCorners[3]));
    std::memcpy(gPatchCorners[1], f.corners[1], sizeof(gPatchCorners[1]));
    std::memcpy(gPatchCorners[2], f.corners[2], sizeof(gPatchCorners[2]));
    std::memcpy(gPatchCorners[0], f.corners[3], sizeof(gPatchCorners[0]));
    // Reads the four corners just copied and overwrites gPatchNet, so it has to run between the
    // copies and the glMap2f call below.
    BuildFlatPatchNet();
    // The net is sent as a bicubic patch: u steps 3 floats from column to column, v steps 12
    // floats from row to row.
    glMap2f(GL_MAP2_VERTEX_3, 0, 1, 3, 4, 0, 1, 12, 4, &gPatchNet[0][0][0]);
    // The texture needs just the four corners, as a bilinear map over the same u and v. Its
    // corners stay in the face's own order: P3 at (0, 0), P1 at u = 1, P2 at v = 1 and P0 at (1,
    // 1).
    glMap2f(GL_MAP2_TEXTURE_COORD_2, 0, 1, 2, 2, 0, 1, 4, 2, &f.texture[0][0]);
    // The grid gives f.grid cells each way, so a grid of 12 makes 144 cells. The fine mesh lets
    // per-vertex lighting vary across a flat face.
    glMapGrid2f(f.grid, 0, 1, f.grid, 0, 1);
    glEvalMesh2(GL_FILL, 0, f.grid, 0, f.grid);
}

void draw_faces(const std::vector<PatchFace>& faces, std::size_t first, std::size_t last)
{
    // The range is half open and also cut at the end of the list, so a range past the last face
    // draws fewer faces and reads nothing out of bounds.
    for (std::size_t i = first; i < last && i < faces.size(); ++i)
        draw_face(faces[i]);
}

void draw_triangle(const float corners[3][3], const float texture[3][2])
{
    const float e1[3] = { corners[1][0] - corners[0][0], corners[1][1] - corners[0][1], corners[1][2] - corners[0][2] };
    const float e2[3] = { corners[2][0] - corners[0][0], corners[2][1] - corners[0][1], corners[2][2] - corners[0][2] };
    // The normal is the cross product of the two edges leaving corner 0, so the order of the
    // corners decides which side is lit.
    float n[3] = { e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0] };
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // A triangle with no area keeps a zero normal here and is not divided by zero.
    if (length > 0)
        for (float& c : n)
            c /= length;
    glBegin(GL_TRIANGLES);
    glNormal3fv(n);
    for (int i = 0; i < 3; ++i) {
        glTexCoord2f(texture[i][0], texture[i][1]);
        glVertex3fv(corners[i]);
    }
    glEnd();
}

}

TemplateLines CurrentTemplateLines()
{
    const ConstructionDescription& d = description();
    const float W = d.foldUpWidth, H = d.foldUpHeight, D = d.foldUpDepth;
    // A template without a computed total uses 1 as its divisor, which keeps the fractions finite.
    const float tw = d.totalTemplateWidth > 0 ? d.totalTemplateWidth : 1;
    const float th = d.totalTemplateHeight > 0 ? d.totalTemplateHeight : 1;
    // Types 12 and 13 are treated as bags, whose bottom flap takes a ratio of the depth where the
    // box takes the full depth.
    const bool bag = d.templateType == 12 || d.templateType == 13;
    TemplateLines l {};
    // Running sums from the left: glue tab, front, side, back; the other side takes the rest up to
    // 1. With a glue tab of 2, W = 6, D = 3 and a total width of 20 the lines are 0.1, 0.4, 0.55
    // and 0.85, leaving 0.15 for the last side.
    l.U0 = d.actualGlueTabLength / tw;
    l.U1 = l.U0 + W / tw;
    l.U2 = l.U1 + D / tw;
    l.U3 = l.U2 + W / tw;
    // The same from the bottom up: tuck tab, bottom flap, panel height, top flap. With a tuck tab
    // of 1, D = 3, H = 12 and a total height of 20 the lines are 0.05, 0.2, 0.8 and 0.95. For a
    // bag with a flap ratio of 0.5, V1 becomes 0.125 and the later lines move down with it.
    l.V0 = d.actualTuckTabLength / th;
    l.V1 = l.V0 + (bag ? D * d.bottomFlapLengthRatioOfDepth : D) / th;
    l.V2 = l.V1 + H / th;
    l.V3 = l.V2 + D / th;
    return l;
}

void BuildFlatPatchNet()
{
    // Control points spaced by thirds make the cubic run at an even speed along a straight edge,
    // so the bilinear texture lies on the face without stretching.
    static const float t[4] = { 0, 0.3333f, 0.6666f, 1 };
    const float* P0 = gPatchCorners[0];
    const float* P1 = gPatchCorners[1];
    const float* P2 = gPatchCorners[2];
    const float* P3 = gPatchCorners[3];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 3; ++k) {
                const float e = P3[k] + t[i] * (P2[k] - P3[k]);
                const float f = P1[k] + t[i] * (P0[k] - P1[k]);
                gPatchNet[i][j][k] = e + t[j] * (f - e);
            }
}

std::vector<PatchFace> PageModelFaces()
{
    const float w = page_width(), h = page_height();
    float xmax = 1, ymax = 1;
    // The longer side spans −1 to 1 and the shorter follows in proportion: a page of 612 × 792
    // gets xmax = 0.773 and ymax = 1. The tests against zero give an empty page a square shape.
    if (w > h)
        ymax = w > 0 ? h / w : 1;
    else
        xmax = h > 0 ? w / h : 1;
    const float xmin = -xmax, ymin = -ymax;
    // A sheet just thick enough that its two faces do not fight: thinner as the view zooms.
    const float e = gCurrentWindow ? 1e-05f * gCurrentWindow->wDocumentWindow.wVisualizerSettings.zoom : 2e-05f;
    std::vector<PatchFace> faces;
    // The front face comes first and the back second; DrawPageModel picks between them by index.
    faces.push_back(face({ xmin, ymax, e, 0, 1 }, { xmin, ymin, e, 0, 0 }, { xmax, ymax, e, 1, 1 }, { xmax, ymin, e, 1, 0 }, 20));
    // The back lists its corners from xmax to xmin, which points its normal to −z. Texture s stays
    // tied to x (0 at xmin on both faces), so from behind the artwork appears mirrored, as if seen
    // through the sheet.
    faces.push_back(face({ xmax, ymax, -e, 1, 1 }, { xmax, ymin, -e, 1, 0 }, { xmin, ymax, -e, 0, 1 }, { xmin, ymin, -e, 0, 0 }, 20));
    return faces;
}

std::vector<PatchFace> FoldUpBoxFaces()
{
    // Has to come first: both the half extents and the template lines below read the dimensions it
    // may replace.
    repair_dimensions();
    const auto [X, Y, Z] = half_extents();
    const TemplateLines l = CurrentTemplateLines();
    std::vector<PatchFace> f;
    // The faces follow in the order front, back, bottom, left, right, top. Neighbouring panels use
    // the same U line at the edge they share, for example U1 between front and right and U2
    // between right and back, so artwork runs on round the corner.
    f.push_back(face({ -X, Y, Z, l.U0, l.V2 }, { -X, -Y, Z, l.U0, l.V1 }, { X, Y, Z, l.U1, l.V2 }, { X, -Y, Z, l.U1, l.V1 }, 12));
    f.push_back(face({ X, Y, -Z, l.U2, l.V2 }, { X, -Y, -Z, l.U2, l.V1 }, { -X, Y, -Z, l.U3, l.V2 }, { -X, -Y, -Z, l.U3, l.V1 }, 12));
    // The bottom takes its artwork from below the back panel: V1 lies on the rear edge, where it
    // meets the back, and V0 on the front edge.
    f.push_back(face({ -X, -Y, Z, l.U3, l.V0 }, { -X, -Y, -Z, l.U3, l.V1 }, { X, -Y, Z, l.U2, l.V0 }, { X, -Y, -Z, l.U2, l.V1 }, 12));
    // This side ends at s = 1 while the front starts at U0, so the edge between them is the one
    // where the artwork does not run on.
    f.push_back(face({ -X, Y, -Z, l.U3, l.V2 }, { -X, -Y, -Z, l.U3, l.V1 }, { -X, Y, Z, 1, l.V2 }, { -X, -Y, Z, 1, l.V1 }, 12));
    f.push_back(face({ X, Y, Z, l.U1, l.V2 }, { X, -Y, Z, l.U1, l.V1 }, { X, Y, -Z, l.U2, l.V2 }, { X, -Y, -Z, l.U2, l.V1 }, 12));
    // The top takes the strip above the front panel, with V2 on the shared front edge and V3 at
    // the rear.
    f.push_back(face({ -X, Y, -Z, l.U0, l.V3 }, { -X, Y, Z, l.U0, l.V2 }, { X, Y, -Z, l.U1, l.V3 }, { X, Y, Z, l.U1, l.V2 }, 12));
    return f;
}

GiftBagGeometry GiftBagFaces()
{
    ConstructionDescription& d = description();
    // Written as a negated range test so that a NaN fails it too. The corrected ratio is stored
    // back in the description, not just used here.
    if (!(d.bagOpeningRatio >= 0.001f && d.bagOpeningRatio <= 1))
        d.bagOpeningRatio = 0.001f;
    repair_dimensions();
    const auto [X, Y, Z] = half_extents();
    const TemplateLines l = CurrentTemplateLines();
    // Holding Shift shows the bag almost fully open for this build; the stored ratio is left
    // alone.
    const float o = IsKeyDown(kShiftKey) ? 0.95f : d.bagOpeningRatio;
    // At the mouth the front and back stand oZ from the middle, and the side folds are drawn
    // inward by g, the rest of the half depth. With Z = 0.4 and a ratio of 0.25, oZ is 0.1 and g
    // is 0.3.
    const float oZ = o * Z, g = Z * (1 - o);
    // The half depth as a fraction of the full height 2Y: how far up the side panel the tip of the
    // gusset triangle lies. Z = 0.4 and Y = 1 give 0.2.
    const float k = Y > 0 ? Z / (2 * Y) : 0;
    // A fully open bag (ratio 1) has its gusset triangles upright at 90 degrees; closing the mouth
    // tips them inward. With a ratio of 0.25 and k = 0.2 the angle is (1 − 0.75 × 0.2) × 90 = 76.5
    // degrees.
    const float theta = (1 - (1 - o) * k) * 90.0f;
    const float c = std::cos(theta / kDegrees), s = std::sin(theta / kDegrees);
    // The tip's place on the template uses the same fraction k between V1 and V2, so the artwork
    // follows the fold line.
    const float Vf = l.V1 + k * (l.V2 - l.V1);
    // The side folds run down the middle of each side panel: Um halves the strip from U3 to 1, Ur
    // the one from U1 to U2.
    const float Um = l.U3 * 0.5f + 0.5f, Ur = (l.U1 + l.U2) * 0.5f;
    // L and R are the triangle tips, a distance Z from the bottom edge along the slope theta, in
    // the plane z = 0.
    const Corner L { Z * c - X, Z * s - Y, 0, Um, Vf }, R { X - Z * c, Z * s - Y, 0, Ur, Vf };
    // ML and MR are the middles of the mouth's side edges, moved inward by g. With L and R they
    // form the creases that the two halves of each side share.
    const Corner ML { g - X, Y, 0, Um, l.V2 }, MR { X - g, Y, 0, Ur, l.V2 };
    GiftBagGeometry bag {};
    bag.theta = theta;
    auto& f = bag.faces;
    // Front and back lean: they stand at the full half depth Z at the bottom and at oZ at the
    // mouth.
    f.push_back(face({ -X, Y, oZ, l.U0, l.V2 }, { -X, -Y, Z, l.U0, l.V1 }, { X, Y, oZ, l.U1, l.V2 }, { X, -Y, Z, l.U1, l.V1 }, 12));
    f.push_back(face({ X, Y, -oZ, l.U2, l.V2 }, { X, -Y, -Z, l.U2, l.V1 }, { -X, Y, -oZ, l.U3, l.V2 }, { -X, -Y, -Z, l.U3, l.V1 }, 12));
    f.push_back(face({ -X, -Y, Z, l.U3, l.V0 }, { -X, -Y, -Z, l.U3, l.V1 }, { X, -Y, Z, l.U2, l.V0 }, { X, -Y, -Z, l.U2, l.V1 }, 12));
    // The order of the four side halves matters, because DrawGiftBagModel draws faces 0 to 4
    // before the left triangle and 5 to 6 before the right one.
    f.push_back(face(ML, L, { -X, Y, oZ, 1, l.V2 }, { -X, -Y, Z, 1, l.V1 }, 12));
    f.push_back(face({ -X, Y, -oZ, l.U3, l.V2 }, { -X, -Y, -Z, l.U3, l.V1 }, ML, L, 12));
    f.push_back(face(MR, R, { X, Y, -oZ, l.U2, l.V2 }, { X, -Y, -Z, l.U2, l.V1 }, 12));
    f.push_back(face({ X, Y, oZ, l.U1, l.V2 }, { X, -Y, Z, l.U1, l.V1 }, MR, R, 12));
    // Each triangle joins a tip to its side's bottom edge and closes the gap below the two slanted
    // halves. It reuses their corners, so no seam opens.
    const Corner triangles[2][3] = { { L, { -X, -Y, Z, 1, l.V1 }, { -X, -Y, -Z, l.U3, l.V1 } },
        { R, { X, -Y, -Z, l.U2, l.V1 }, { X, -Y, Z, l.U1, l.V1 } } };
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < 3; ++i) {
            bag.triangles[t][i][0] = triangles[t][i].x;
            bag.triangles[t][i][1] = triangles[t][i].y;
            bag.triangles[t][i][2] = triangles[t][i].z;
            bag.triangleTexture[t][i][0] = triangles[t][i].s;
            bag.triangleTexture[t][i][1] = triangles[t][i].t;
        }
    return bag;
}

bool PageFrontFacesViewer(const float modelview[16])
{
    // The eye, at the origin of eye space, in the sheet's own coordinates: the z of x with
    // A x = -t (A the matrix's upper 3 x 3, column-major, t its translation), by Cramer's rule.
    const float* m = modelview;
    auto det3 = [](float a, float b, float c, float d, float e, float f, float g, float h, float i) {
        return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    };
    // Rows of A: (m0 m4 m8), (m1 m5 m9), (m2 m6 m10).
    const float det = det3(m[0], m[4], m[8], m[1], m[5], m[9], m[2], m[6], m[10]);
    // A flattened matrix gives no eye position in the sheet's coordinates, so the front is chosen
    // without dividing.
    if (det == 0 || !std::isfinite(det))
        return true;
    // Cramer's rule puts −t in the third column. With no rotation and a translation of (0, 0, −5)
    // the determinant is 1 and z is 5: the eye is in front of the sheet.
    const float z = det3(m[0], m[4], -m[12], m[1], m[5], -m[13], m[2], m[6], -m[14]) / det;
    // An edge-on view (z = 0) and a NaN both count as front, so one face is always picked.
    return !(z < 0);
}

void DrawPageModel()
{
    // The two faces of the sheet lie closer together than the depth buffer can tell apart:
    // drawn both, each translucent face shows through the other in a speckle. Only the face
    // turned to the eye is drawn (the other lies behind it, and both read the artwork alike).
    const std::vector<PatchFace> faces = PageModelFaces();
    float modelview[16] {};
    // Reads the matrix as it stands now, so the view has to be set up before this call.
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    const std::size_t facing = PageFrontFacesViewer(modelview) ? 0 : 1;
    begin_patches();
    draw_faces(faces, facing, facing + 1);
    end_patches();
}

void DrawFoldUpBoxModel()
{
    // The builder may change the template's dimensions, so the faces are taken once and then drawn
    // from that copy.
    const std::vector<PatchFace> faces = FoldUpBoxFaces();
    begin_patches();
    draw_faces(faces, 0, faces.size());
    end_patches();
}

void DrawGiftBagModel()
{
    const GiftBagGeometry bag = GiftBagFaces();
    begin_patches();
    // Front, back, bottom, the left gusset's halves and its triangle, then the right's.
    draw_faces(bag.faces, 0, 5);
    draw_triangle(bag.triangles[0], bag.triangleTexture[0]);
    draw_faces(bag.faces, 5, 7);
    draw_triangle(bag.triangles[1], bag.triangleTexture[1]);
    end_patches();
}

// ---- The model of revolution ----

namespace {

// Fixed is 16.16 fixed point: the raw value 98304 is 1.5.
double fixed_to_double(Fixed f) { return double(f) / 65536.0; }

// Ring k of the current segment: a quarter circle of radius r at height z.
void fill_ring(std::int32_t segment, int ring, double h, double v, const MyFixedRect& bounds)
{
    // The radius is the distance from the left edge of the path, in inches: with the edge at 36
    // points, h = 180 gives r = 2. The leftmost points therefore lie on the axis.
    const float r = float((h - fixed_to_double(bounds.left)) / 72.0);
    const float height = float(fixed_to_double(bounds.bottom) - fixed_to_double(bounds.top));
    // Document v grows downward, so the height is measured back from the bottom edge: with the
    // bottom at 144 points, v = 72 gives z = 1.
    const float z = float((double(height) - (v - fixed_to_double(bounds.top))) / 72.0);
    // A segment advances by 12 points though it uses 16, so ring 3 of one segment is stored in the
    // same place as ring 0 of the next. That keeps consecutive patches joined.
    float (*p)[3] = &gContourPoints[12 * segment + 4 * ring];
    // A cubic with controls at about 0.56 of the radius comes close to a quarter circle. It runs
    // from (r, 0) to (0, −r).
    const float ring4[4][3] = { { r, 0, z }, { r, -0.56f * r, z }, { 0.56f * r, -r, z }, { 0, -r, z } };
    std::memcpy(p, ring4, sizeof(ring4));
}

// The length of segment s's profile (the first point of each ring) as 16 chords.
float segment_length(std::int32_t s)
{
    // The first point of each ring has y = 0, so its x and z are the profile curve's own control
    // points.
    const float* c[4] = { gContourPoints[12 * s], gContourPoints[12 * s + 4], gContourPoints[12 * s + 8],
        gContourPoints[12 * s + 12] };
    float length = 0, px = c[0][0], pz = c[0][2];
    for (int i = 1; i <= 16; ++i) {
        const float t = float(i) / 16, u = 1 - t;
        const float b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
        const float x = b0 * c[0][0] + b1 * c[1][0] + b2 * c[2][0] + b3 * c[3][0];
        const float z = b0 * c[0][2] + b1 * c[1][2] + b2 * c[2][2] + b3 * c[3][2];
        length += std::sqrt((x - px) * (x - px) + (z - pz) * (z - pz));
        px = x;
        pz = z;
    }
    return length;
}

}

bool BuildContourPatchesFromPath(std::int32_t* segments)
{
    *segments = 0;
    // No path counts as success with zero segments; callers tell it from a refused path by the
    // return value.
    if (gPathNodeCount <= 0 || FirstPathNode() < 0)
        return true;
    // First pass: only open paths of lines and curves, fewer than 128 segments.
    std::int32_t count = 0;
    for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i)) {
        const UInt16 kind = GetPathNode(i)->kind;
        if (kind == kPathLine || kind == kPathCurveEnd)
            ++count;
        else if (kind != kPathMove && kind != kPathControl1 && kind != kPathControl2)
            return false;
    }
    // Checked before anything is written, so a path that is too long leaves the buffers as they
    // were.
    if (count > kMaxContourSegments)
        return false;
    // Has to run before the bounds are read, because fill_ring measures radius and height from
    // them.
    ComputePathBounds();
    const MyFixedRect bounds = PathBounds.boundsRect;
    // Second pass: the rings.
    std::int32_t segment = 0;
    double lastH = 0, lastV = 0;
    // The index may reach 127 once the last segment is finished. The 16 spare points at the end of
    // gContourPoints leave room for a trailing move or control point there.
    for (SInt32 i = FirstPathNode(); i >= 0 && segment <= kMaxContourSegments; i = PathNodeNext(i)) {
        const PathNode* node = GetPathNode(i);
        const double h = fixed_to_double(node->h), v = fixed_to_double(node->v);
        switch (node->kind) {
        case kPathMove:
            // A move starts a segment by setting its ring 0; later segments take over the previous
            // segment's ring 3 and need no move.
            fill_ring(segment, 0, h, v, bounds);
            break;
        case kPathControl1:
            fill_ring(segment, 1, h, v, bounds);
            break;
        case kPathControl2:
            fill_ring(segment, 2, h, v, bounds);
            break;
        case kPathLine: {
            // A straight piece as a cubic, its controls a third of the way from each end.
            const double third = 21845.0 / 65536.0;
            fill_ring(segment, 1, lastH + (h - lastH) * third, lastV + (v - lastV) * third, bounds);
            fill_ring(segment, 2, h + (lastH - h) * third, v + (lastV - v) * third, bounds);
            fill_ring(segment, 3, h, v, bounds);
            ++segment;
            break;
        }
        case kPathCurveEnd:
            fill_ring(segment, 3, h, v, bounds);
            ++segment;
            break;
        default:
            break;
        }
        lastH = h;
        lastV = v;
    }
    // Measured after the rings are complete, since each length also reads the ring shared with the
    // following segment.
    for (std::int32_t s = 0; s < segment; ++s)
        gContourSegmentLengths[s] = segment_length(s);
    *segments = segment;
    return true;
}

bool BuildContourPatches(ObjectRecHandle object, std::int32_t* segments)
{
    *segments = 0;
    // An object without a path of its own is not an error: the result is true with zero segments.
    if (!object || !HasCustomPath(object))
        return true;
    // Loading the path makes the object active and may switch the drawing port, so the port,
    // device and active object are remembered first.
    CGrafPtr savedPort = nullptr;
    GDHandle savedDevice = nullptr;
    GetGWorld(&savedPort, &savedDevice);
    const ObjectRecHandle savedActive = gCurObjectHandle;
    bool built = true;
    // When loading fails, the result stays true with zero segments; just an unsuitable path gives
    // false.
    if (LoadObjectPathForEditing(object, nullptr))
        built = BuildContourPatchesFromPath(segments);
    if (savedActive)
        SetActiveObject(savedActive);
    // Restored last, so that making the old object active again cannot leave another port current.
    SetGWorld(savedPort, savedDevice);
    return built;
}

bool ContourProfileRises(std::int32_t segments)
{
    if (segments <= 0 || segments > kMaxContourSegments)
        return false;
    // Ring 0 of the first segment and ring 3 of the last: heights above the profile's foot.
    return gContourPoints[0][2] < gContourPoints[12 * (segments - 1) + 12][2];
}

std::int32_t DrawContourPatches(std::int32_t segments, float size, std::int32_t n, GLenum polygonMode)
{
    if (segments <= 0 || n < 1)
        return 0;
    // The label's top (t = 1) goes to the top of the model, whichever end of the profile
    // its path was drawn from.
    const bool rises = ContourProfileRises(segments);
    float total = 0;
    for (std::int32_t s = 0; s < segments; ++s)
        total += gContourSegmentLengths[s];
    glPushAttrib(GL_ENABLE_BIT | GL_EVAL_BIT | GL_POLYGON_BIT);
    glFrontFace(GL_CCW);
    glEnable(GL_AUTO_NORMAL);
    glEnable(GL_NORMALIZE);
    glEnable(GL_MAP2_VERTEX_3);
    glEnable(GL_MAP2_TEXTURE_COORD_2);
    glPushMatrix();
    // GL applies these to the points from the last to the first: height 2.5 moves to the origin,
    // the scale follows, and the rotation stands the z axis upright along y. With size 2, a point
    // at height 3.5 ends at y = 1.
    glRotatef(90, 1, 0, 0);
    glScalef(-size * 0.5f, -size * 0.5f, -size * 0.5f);
    glTranslatef(0, 0, -2.5f);
    std::int32_t cells = 0;
    float start = 0;
    for (std::int32_t s = 0; s < segments; ++s) {
        const float length = gContourSegmentLengths[s];
        // The label runs down the profile by arc length; a profile of no length (all its
        // points on the axis) gets equal shares instead of a division by zero.
        float t0 = total > 0 ? 1 - start / total : 1 - float(s) / float(segments);
        float t1 = total > 0 ? 1 - (start + length) / total : 1 - float(s + 1) / float(segments);
        if (rises)
            t0 = 1 - t0, t1 = 1 - t1;
        start += length;
        const float(*quarter)[3] = &gContourPoints[12 * s];
        // The quarter as built (x ≥ 0, y ≤ 0), then mirrored round to close the circle.
        const struct {
            float sx, sy;
            bool reversed;
            float s0, s1;
        } copies[4] = { { 1, 1, false, 0, 0.25f }, { 1, -1, true, 0.75f, 1 }, { -1, 1, true, 0.25f, 0.5f },
            { -1, -1, false, 0.5f, 0.75f } };
        for (const auto& copy : copies) {
            float net[4][4][3];
            for (int row = 0; row < 4; ++row)
                for (int column = 0; column < 4; ++column) {
                    const float* p = quarter[4 * row + (copy.reversed ? 3 - column : column)];
                    net[row][column][0] = p[0] * copy.sx;
                    net[row][column][1] = p[1] * copy.sy;
                    net[row][column][2] = p[2];
                }
            const float texture[2][2][2] = { { { copy.s0, t0 }, { copy.s1, t0 } }, { { copy.s0, t1 }, { copy.s1, t1 } } };
            // u runs round the model along the columns and v along the profile from ring to ring,
            // matching s and t in the texture map below.
            glMap2f(GL_MAP2_VERTEX_3, 0, 1, 3, 4, 0, 1, 12, 4, &net[0][0][0]);
            glMap2f(GL_MAP2_TEXTURE_COORD_2, 0, 1, 2, 2, 0, 1, 4, 2, &texture[0][0][0]);
            glMapGrid2f(n, 0, 1, n, 0, 1);
            glEvalMesh2(polygonMode, 0, n, 0, n);
        }
        // Four copies of n × n cells, so n = 8 adds 256 for each segment.
        cells += 4 * n * n;
    }
    glPopMatrix();
    glPopAttrib();
    return cells;
}

std::int32_t DrawContourModel(float size, std::int32_t n, GLenum polygonMode)
{
    ObjectRecHandle source = nullptr;
    if (!GetFirstMeshContourSource(&source) || !source)
        return 0;
    std::int32_t segments = 0;
    // A refused path draws nothing and returns 0, the same as having no source object.
    if (!BuildContourPatches(source, &segments))
        return 0;
    return DrawContourPatches(segments, size, n, polygonMode);
}

void DrawTorusModel(float majorRadius, float minorRadius, std::int32_t majorSegments, std::int32_t minorSegments)
{
    if (majorSegments < 1 || minorSegments < 1)
        return;
    // The label is turned through the texture matrix, so the geometry is untouched. The matrix
    // pushed here is popped at the end in the same mode.
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    // Developer switches that turn the label on the ring while a key is held.
    if (IsKeyDown(kKeyH)) {
        glRotatef(180, 0, 0, 1);
    } else if (IsKeyDown(kKeyJ)) {
        glScalef(-1, 1, 1);
    } else if (IsKeyDown(kKeyK)) {
        glRotatef(180, 1, 0, 0);
    } else if (IsKeyDown(kKeyL)) {
        glRotatef(180, 0, 0, 1);
        glScalef(-1, 1, 1);
    } else if (IsKeyDown(kKeySemicolon)) {
        glScalef(-1, 1, 1);
        glRotatef(180, 0, 0, 1);
    } else if (IsKeyDown(kKeyQuote) || IsKeyDown(kKeyReturn)) {
        glScalef(-1, 1, 1);
        glRotatef(180, 1, 0, 0);
    }
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glRotatef(90, 0, 0, 1);
    const float twoPi = 6.2831855f;
    // One strip for each slice round the ring, weaving between the circles at i and i + 1.
    for (std::int32_t i = 0; i < majorSegments; ++i) {
        glBegin(GL_TRIANGLE_STRIP);
        // Runs one past the last step, repeating the angle at a full turn so that the tube closes
        // and t reaches exactly 1.
        for (std::int32_t j = 0; j <= minorSegments; ++j) {
            const float phi = twoPi * float(j) / float(minorSegments);
            for (std::int32_t step = 0; step < 2; ++step) {
                const float theta = twoPi * float(i + step) / float(majorSegments);
                // The normal depends on the two angles alone and is already of unit length,
                // whatever the radii.
                glNormal3f(std::cos(theta) * std::cos(phi), std::sin(theta) * std::cos(phi), std::sin(phi));
                glTexCoord2f(float(i + step) / float(majorSegments), float(j) / float(minorSegments));
                // The distance from the axis: with radii 0.8 and 0.2 it goes from 1.0 on the
                // outside to 0.6 on the inside.
                const float ring = majorRadius + minorRadius * std::cos(phi);
                glVertex3f(ring * std::cos(theta), ring * std::sin(theta), minorRadius * std::sin(phi));
            }
        }
        glEnd();
    }
    glPopMatrix();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    // Leaves the modelview matrix mode current, whichever mode was set on entry.
    glMatrixMode(GL_MODELVIEW);
}

void GetLabelBoundsForSizeBasis(const float regions[24], std::int32_t basis, float* left, float* bottom, float* right,
    float* top)
{
    // The two leading −1 entries pad the table so that the basis can index it directly. Basis 5
    // gives region 1, which is regions[4] to regions[7].
    static const int kRegionOfBasis[8] = { -1, -1, 0, 2, 3, 1, 4, 5 };
    const int region = (basis >= 2 && basis <= 7) ? kRegionOfBasis[basis] : -1;
    if (region < 0) {
        *left = 0;
        *bottom = 0;
        *right = 1;
        *top = 1;
        return;
    }
    *left = regions[region * 4 + 0];
    *bottom = regions[region * 4 + 1];
    *right = regions[region * 4 + 2];
    *top = regions[region * 4 + 3];
}

std::uint32_t NextPowerOfTwo(std::uint32_t n)
{
    std::uint32_t p = 1;
    // The second test stops the shift before the bit falls off the top and the loop never ends;
    // larger inputs return 2^31. Otherwise 0 gives 1, 300 gives 512 and 512 stays 512.
    while (p < n && p < 0x80000000u)
        p <<= 1;
    return p;
}

namespace {

// n & (n − 1) clears the lowest set bit, which leaves 0 for a power of two: 512 & 511 is 0, while
// 96 & 95 is 64. The test for n > 0 turns away empty and inverted sizes.
bool is_power_of_two(std::int64_t n) { return n > 0 && (n & (n - 1)) == 0; }

}

bool IsPowerOfTwoRect(const Rect& r) { return is_power_of_two(r.right - r.left) && is_power_of_two(r.bottom - r.top); }

bool IsPowerOfTwoSize(float, float, float width, float height)
{
    // The negated form also refuses NaN, and the upper bound keeps the conversion to integer in
    // range.
    if (!(width >= 1 && height >= 1 && width < 2147483648.0f && height < 2147483648.0f))
        return false;
    const std::int64_t w = std::int64_t(width), h = std::int64_t(height);
    // Converting back catches fractions: 256.5 becomes 256 and no longer matches.
    return float(w) == width && float(h) == height && is_power_of_two(w) && is_power_of_two(h);
}

void CopyFramebufferToTexture(GLuint name)
{
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // An empty viewport leaves the texture and the binding unchanged. It also keeps negative sizes
    // out of the unsigned conversion below.
    if (viewport[2] <= 0 || viewport[3] <= 0)
        return;
    glBindTexture(GL_TEXTURE_2D, name);
    // Rounding up makes the copied area reach past the viewport: 300 × 200 copies 512 × 256 from
    // the same corner, and the wanted image fills just part of the texture. The texture remains
    // bound afterwards.
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, viewport[0], viewport[1], GLsizei(NextPowerOfTwo(std::uint32_t(viewport[2]))),
        GLsizei(NextPowerOfTwo(std::uint32_t(viewport[3]))), 0);
}

float FitRectToMaxTextureSize(Rect* r)
{
    // 2048 is used while no limit has been recorded.
    const float maximum = float(gMaxTextureSize > 0 ? gMaxTextureSize : 2048);
    const float w = float(r->right - r->left), h = float(r->bottom - r->top);
    if (w <= maximum && h <= maximum)
        return 1;
    // A side that fits counts as 1.
    const float fw = w > maximum ? w / maximum : 1, fh = h > maximum ? h / maximum : 1;
    // Adding 0.4999 before rounding works as a round up that leaves whole numbers alone: 5000 /
    // 2048 is 2.44 and gives 3, while exactly 2 stays 2. With the factor 3, 5000 × 1000 becomes
    // 1666 × 333 and the top left corner stays put.
    const float f = std::round(std::max(fw, fh) + 0.4999f);
    r->right = SInt16(float(r->left) + w / f);
    r->bottom = SInt16(float(r->top) + h / f);
    return f;
}
