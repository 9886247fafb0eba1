// Outlines of every shape kind in a set of envelopes: golden node lists, golden images of
// the filled outline, and Ghostscript's rendering of the same path as an outside check.
#include "OutlineRaster.h"

#include "foundation/BusyCursorState.h"
#include "paths/PolygonShape.h"
#include "paths/PathGeometry.h"
#include "paths/PathNodeList.h"
#include "model/FixedGeometry.h"
#include "paths/EnvelopeEdges.h"
#include "paths/ShapeEnvelopes.h"
#include "paths/ShapeOutlines.h"
#include "paths/StoredPaths.h"
#include "styles/CurrentStyleSettings.h"
#include "support/DetachedObjects.h"
#include "support/ProgramState.h"

#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

using namespace lv::test;

namespace {

// Builds shape outlines into the global working path and compares them with stored node lists,
// stored images and an outside renderer. The parameterized test crosses the kinds in kCases with
// the three named envelopes; the tests after it pin single rules with exact numbers. They share
// one sequence: reset_state, an envelope record, the shape and style globals, BuildShapeOutline,
// then a look at the node list. Inputs and result live in globals, so without reset_state one
// case's settings would leak into the next. Points in records and tables are written v before h,
// but AppendPathNode takes h first.
constexpr int kWidth = 240;
constexpr int kHeight = 160;

Fixed F(double x) { return X2Fix(x); }

DistortionRecF rect_envelope(double top, double left, double bottom, double right)
{
    DistortionRec rec;
    DistortionRecF recF;
    // The sides go through SInt16, so fractions are dropped and the values must fit 16 bits.
    Rect box { SInt16(top), SInt16(left), SInt16(bottom), SInt16(right) };
    NewDistortionRecs(&rec, &recF, false, &box);
    return recF;
}

DistortionRecF envelope_named(const std::string& name)
{
    if (name == "rect")
        return rect_envelope(20, 20, 140, 220);
    if (name == "skew") {
        // The edges stay straight but no two sides are parallel: the top runs from v 20 at h 40 to
        // v 10 at h 220, the bottom from v 140 at h 20 to v 150 at h 200. A mapping that merely
        // scales and shifts cannot produce this.
        DistortionRecF r = rect_envelope(20, 20, 140, 220);
        r.topPt1 = { F(20), F(40) };
        r.topPt2 = { F(10), F(220) };
        r.botPt1 = { F(140), F(20) };
        r.botPt2 = { F(150), F(200) };
        return r;
    }
    // "arch": both edges bent upward by the default control points.
    DistortionRecF r = rect_envelope(40, 20, 140, 220);
    // The box starts at 40 instead of 20 because the top edge rises: with control points 25 units
    // above the corners its crest reaches 40 - 0.75 * 25 = 21.25, still inside the image.
    r.curveTop = 1;
    r.curveBottom = 1;
    return r;
}

struct ObjectFixture {
    lv::test::DetachedObjects records;
    ObjectRecHandle object;
    // The body runs before the members are destroyed, so records still exists while the path
    // handle is disposed. The object is unset for kinds that need no stored path. Clearing
    // gCurObjectHandle keeps later tests from following a handle whose object has gone.
    ~ObjectFixture()
    {
        if (object && (*object)->customPathHandle)
            DisposeHandle((*object)->customPathHandle);
        gCurObjectHandle = nullptr;
    }
};

// A path object whose stored path is an open zig-zag closed back to its start, drawn in
// a box of 100 by 100.
void make_active_path_object(ObjectFixture& fixture)
{
    fixture.object = fixture.records.make(9);
    ResetPathNodeList();
    AppendPathNode(F(0), F(0), kPathMove, false);
    AppendPathNode(F(100), F(0), kPathLine, false);
    AppendPathNode(F(60), F(50), kPathLine, false);
    AppendPathNode(F(100), F(100), kPathLine, false);
    AppendPathNode(F(0), F(100), kPathLine, false);
    AppendPathNode(F(0), F(0), kPathClose, false);
    // Storing starts from a zero-length handle and gives it the size it needs. The object then
    // holds the handle, and the fixture's destructor disposes it.
    auto record = TypedHandle<CustomPathRecord>(NewHandle(0));
    ASSERT_EQ(StoreNodeListInCustomPath(record), 1);
    (*fixture.object)->customPathHandle = record;
    gCurObjectHandle = fixture.object;
}

struct OutlineCase {
    // Part of the test name and of both golden file names, so renaming a case means renaming its
    // files.
    const char* name;
    SInt32 kind;
    // Passed as the third argument of BuildShapeOutline. For the polygon, 1 gives the regular
    // shape with numOfSides corners, as the hexagon test checks.
    SInt32 selector;
};

const OutlineCase kCases[] = {
    { "envelope", kShapeEnvelope, 0 },
    { "roundrect", kShapeRoundRect, 0 },
    { "roundrect_concave", kShapeRoundRectConcave, 0 },
    { "roundrect_s", kShapeRoundRectS, 0 },
    { "roundrect_reversed_s", kShapeRoundRectReversedS, 0 },
    { "oval", kShapeOval, 0 },
    { "polygon", kShapePolygon, 1 },
    { "polygon_preset", kShapePolygon, 0 },
    { "diamond", kShapeDiamond, 0 },
    { "star", kShapeStar, 0 },
    { "half_oval_bottom", kShapeHalfOvalBottom, 0 },
    { "half_oval_right", kShapeHalfOvalRight, 0 },
    { "half_oval_top", kShapeHalfOvalTop, 0 },
    { "half_oval_left", kShapeHalfOvalLeft, 0 },
    { "path_object", kShapePathObject, 0 },
};

const char* const kEnvelopes[] = { "rect", "skew", "arch" };

bool update_golden()
{
    // The variable's presence is what counts, so setting it to an empty text turns updating on as
    // well.
    return std::getenv("LV_UPDATE_GOLDEN") != nullptr;
}

std::string read_file(const std::string& path)
{
    std::ifstream f(path);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void reset_state()
{
    // The program-wide reset goes first so that it cannot undo the values set after it.
    lv::test::reset_program_state();
    AllocatePathNodeArrays();
    ResetCurrentStyleSettings();
    // This radius, like the spike and side counts below, is baked into the golden files; another
    // value here means regenerating them.
    gCurCornerRadius = 16;
    gSubdivideStraightSegments = false;
    gArcOutlineRequest = 0;
    gCurShapeKind = 0;
    gPolygonTween = { 0, 0, 0, 0, 0, 5, 5, 5 };
    gCurrentStyleSettings.numOfSpikes = 7;
    gCurrentStyleSettings.spikePerCent = 50;
    gCurrentStyleSettings.spikeWackyPercent = 0;
    gCurrentStyleSettings.numOfSides = 6;
}

// Builds the case and checks node list, image and Ghostscript's rendering.
void check_outline(const std::string& name, bool nonZero)
{
    std::string dump = dump_working_path();
    // Stops before an update could write an empty golden file.
    ASSERT_FALSE(dump.empty()) << name;
    std::string nodesPath = fixture_path("paths/outlines/" + name + ".txt");
    std::string imagePath = fixture_path("paths/outlines/" + name + ".png");
    Image ours = rasterize(flatten_working_path(), kWidth, kHeight, 4, nonZero);
    // Updating does not return: the new files are read back and compared, and the Ghostscript
    // check still runs, so an outline that Ghostscript disputes fails even while regenerating. The
    // temporary ofstream closes at the end of its statement, before read_file opens the same path.
    if (update_golden()) {
        std::ofstream(nodesPath) << dump;
        write_png(imagePath, ours.view());
    }
    EXPECT_EQ(dump, read_file(nodesPath)) << "node list of " << name;
    Image golden;
    ASSERT_TRUE(read_png(imagePath, golden)) << imagePath;
    EXPECT_TRUE(ImagesMatch(name, ours.view(), golden.view(), 0, true));

    // Outside check: Ghostscript fills the same path, without antialiasing and with fill
    // adjustment off, so it sets exactly the pixels whose centres are inside, as our
    // single-sample fill does. The two flatten curves differently, so they may disagree on
    // pixels whose centres lie within a fraction of a unit of the outline: every
    // disagreeing pixel must touch the edge (a neighbour of the other colour), and at most
    // one pixel in 50 of the shape may disagree.
    Image gs;
    ASSERT_TRUE(render_with_ghostscript(working_path_postscript(kWidth, kHeight, nonZero), kWidth, kHeight, 1, gs));
    Image mine = rasterize(flatten_working_path(), kWidth, kHeight, 1, nonZero);
    int mismatches = 0, interior = 0, filled = 0;
    // A pixel counts as filled when its lowest byte is under 128.
    auto dark = [](const Image& im, int x, int y) { return (im.pixels[std::size_t(y) * im.width + x] & 0xFF) < 128; };
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            bool a = dark(mine, x, y);
            filled += a;
            if (a == dark(gs, x, y))
                continue;
            ++mismatches;
            bool edge = false;
            // Searches the 3 by 3 block around the pixel in our own image for the other colour,
            // skipping positions outside the image. If none is found, the two renderers disagree
            // inside a uniform area, which no difference in curve flattening explains, and the
            // pixel counts as interior.
            for (int dy = -1; dy <= 1 && !edge; ++dy)
                for (int dx = -1; dx <= 1 && !edge; ++dx) {
                    int xx = x + dx, yy = y + dy;
                    if (xx >= 0 && yy >= 0 && xx < kWidth && yy < kHeight && dark(mine, xx, yy) != a)
                        edge = true;
                }
            interior += !edge;
        }
    }
    // Two blank images would agree everywhere, so a minimum of filled pixels is required.
    EXPECT_GT(filled, 100) << name;
    EXPECT_EQ(interior, 0) << name << ": pixels away from the edge differ from Ghostscript";
    // Integer division plus 4 spare pixels for small shapes: 1000 filled pixels allow 24
    // mismatches, 130 allow 6.
    EXPECT_LE(mismatches, filled / 50 + 4) << name << ": too many edge pixels differ from Ghostscript";
}

class ShapeOutlineTest : public ::testing::TestWithParam<std::tuple<OutlineCase, const char*>> { };

}

TEST_P(ShapeOutlineTest, MatchesGoldenNodesImageAndGhostscript)
{
    auto [c, envelopeName] = GetParam();
    reset_state();
    ObjectFixture object;
    if (c.kind == kShapePathObject)
        make_active_path_object(object);
    DistortionRecF recF = envelope_named(envelopeName);
    // The envelope's points and curve flags were edited after NewDistortionRecs, so the edges are
    // prepared here from the final record, before the build.
    PrepareEnvelopeEdges(&recF);
    gCurShapeKind = c.kind;
    ASSERT_EQ(BuildShapeOutline(&recF, 1, c.selector), 1);
    check_outline(std::string(c.name) + "_" + envelopeName, false);
}

// Fifteen kinds by three envelopes give 45 cases. The generator yields the same text that
// check_outline gets, such as star_arch; GoogleTest accepts letters, digits and underscores in it.
INSTANTIATE_TEST_SUITE_P(AllKinds, ShapeOutlineTest, ::testing::Combine(::testing::ValuesIn(kCases), ::testing::ValuesIn(kEnvelopes)),
    [](const auto& info) { return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param); });

TEST(ShapeOutlineArcBand, BandThroughTheRequestFlagMatchesGoldenAndGhostscript)
{
    reset_state();
    DistortionRec rec;
    DistortionRecF recF;
    Rect box { 20, 60, 140, 180 };
    NewDistortionRecs(&rec, &recF, true, &box);
    gCurShapeKind = kShapeOval;
    // The band is requested as an oval plus this flag. The build must leave both globals as they
    // were, so that a following build sees the same request.
    gArcOutlineRequest = 1;
    BuildShapeOutline(&recF, 1, 0);
    EXPECT_EQ(gCurShapeKind, kShapeOval);
    EXPECT_EQ(gArcOutlineRequest, 1);
    EXPECT_EQ(recF.arcStartAngle, 225);
    EXPECT_EQ(recF.arcExtent, 270);
    EXPECT_EQ(recF.arcThickness, 3000);
    check_outline("arc_band", false);
}

TEST(ShapeOutlineArcBand, AskedForDirectlyGivesNoOutline)
{
    reset_state();
    DistortionRecF recF = rect_envelope(20, 20, 140, 220);
    // reset_state has cleared the request flag, so the kind alone asks for the band; kPathListHead
    // as first node means the list is empty.
    gCurShapeKind = kShapeArcBand;
    BuildShapeOutline(&recF, 1, 0);
    EXPECT_EQ(FirstPathNode(), kPathListHead);
}

TEST(ShapeOutlineEdgeCases, EnvelopeWithStraightEdgesIsFiveNodes)
{
    reset_state();
    DistortionRecF recF = rect_envelope(0, 0, 100, 200);
    BuildShapeOutline(&recF, 1, 0);
    // The last two columns are v and h in Fixed: 13107200 is 200 * 65536 and 6553600 is 100 *
    // 65536. The walk goes top left, top right, bottom right, bottom left, and the close repeats
    // the start.
    EXPECT_EQ(dump_working_path(), "1 0000 0 0\n2 0000 0 13107200\n2 0000 6553600 13107200\n2 0000 6553600 0\n6 0000 0 0\n");
}

TEST(ShapeOutlineEdgeCases, RoundRectRadiusIsLimitedByTheShortSideAndZeroGivesTheEnvelope)
{
    reset_state();
    DistortionRecF recF = rect_envelope(0, 0, 20, 50);
    gCurShapeKind = kShapeRoundRect;
    BuildShapeOutline(&recF, 1, 0);
    // r = 10: the left and right sides (20 high) become zero-length lines.
    const PathNode* first = GetPathNode(FirstPathNode());
    // The radius from reset_state is 16, but half of the 20-unit side is 10, so the outline starts
    // 10 units in. The tolerance of 16 Fixed steps is 1/4096 of a unit.
    EXPECT_NEAR(first->h, F(10), 16);
    // Five steps from the move: the top line, the two controls and the end of the first corner,
    // then the right side's line.
    const PathNode* line2 = GetPathNode(PathNodeNext(PathNodeNext(PathNodeNext(PathNodeNext(PathNodeNext(FirstPathNode()))))));
    ASSERT_EQ(line2->kind, kPathLine);
    EXPECT_NEAR(line2->v, F(10), 16);
    EXPECT_NEAR(line2->h, F(50), 16);
    gCurCornerRadius = 0;
    // There is no reset before this second build, so a count of 5 also shows that a build replaces
    // the earlier outline.
    BuildShapeOutline(&recF, 1, 0);
    EXPECT_EQ(CountPathNodes(), 5);
}

TEST(ShapeOutlineEdgeCases, RoundRectCornerControlPointsByCornerStyle)
{
    // The top-right corner with r = 16: control points per corner style.
    struct Expect {
        SInt32 kind;
        double c1v, c1h, c2v, c2h;
    };
    // k is about 8.83. The round corner has its controls at h 192.83 on the top edge and v 7.17 on
    // the right edge, the concave one at v 8.83 under the curve's start and h 191.17 left of its
    // end. The S styles take one control from each.
    const double k = 2 * 16 * 18094 / 65536.0;
    const Expect table[] = {
        { kShapeRoundRect, 0, 200 - 16 + k, 16 - k, 200 },
        { kShapeRoundRectConcave, k, 200 - 16, 16, 200 - k },
        { kShapeRoundRectS, 0, 200 - 16 + k, 16, 200 - k },
        { kShapeRoundRectReversedS, k, 200 - 16, 16 - k, 200 },
    };
    for (const Expect& e : table) {
        reset_state();
        DistortionRecF recF = rect_envelope(0, 0, 100, 200);
        gCurShapeKind = e.kind;
        BuildShapeOutline(&recF, 1, 0);
        // Steps over the move and the top line to the corner's first control.
        SInt32 c1 = PathNodeNext(PathNodeNext(FirstPathNode()));
        SInt32 c2 = PathNodeNext(c1);
        EXPECT_NEAR(GetPathNode(c1)->v / 65536.0, e.c1v, 0.01) << e.kind;
        EXPECT_NEAR(GetPathNode(c1)->h / 65536.0, e.c1h, 0.01) << e.kind;
        EXPECT_NEAR(GetPathNode(c2)->v / 65536.0, e.c2v, 0.01) << e.kind;
        EXPECT_NEAR(GetPathNode(c2)->h / 65536.0, e.c2h, 0.01) << e.kind;
    }
}

TEST(ShapeOutlineEdgeCases, RegularHexagonVerticesBeforeMapping)
{
    reset_state();
    // An envelope equal to the canonical box maps every point onto itself.
    DistortionRecF recF = rect_envelope(0, 0, 1000, 1000);
    gCurShapeKind = kShapePolygon;
    BuildShapeOutline(&recF, 1, 1);
    // Corners run clockwise from the top centre in steps of 60 degrees on a circle of radius 500:
    // the second has v = 500 - 500 * 0.5 = 250 and h = 500 + 500 * 0.866 = 933.01.
    const double expected[6][2] = { { 0, 500 }, { 250, 933.01 }, { 750, 933.01 }, { 1000, 500 }, { 750, 66.99 }, { 250, 66.99 } };
    SInt32 i = FirstPathNode();
    for (const auto& e : expected) {
        // The end of the list is a negative index, so an outline with too few corners stops here
        // instead of reading a node that does not exist.
        ASSERT_GE(i, 0);
        EXPECT_NEAR(GetPathNode(i)->v / 65536.0, e[0], 0.02);
        EXPECT_NEAR(GetPathNode(i)->h / 65536.0, e[1], 0.02);
        i = PathNodeNext(i);
    }
    EXPECT_EQ(GetPathNode(i)->kind, kPathClose);
}

TEST(ShapeOutlineEdgeCases, WackyStarOfFiveSpikesIsBuiltWithSixAndZeroPercentAsOne)
{
    reset_state();
    gCurrentStyleSettings.numOfSpikes = 5;
    gCurrentStyleSettings.spikeWackyPercent = 50;
    gCurrentStyleSettings.spikePerCent = 0;
    DistortionRecF recF = rect_envelope(0, 0, 100, 100);
    gCurShapeKind = kShapeStar;
    BuildShapeOutline(&recF, 1, 0);
    // The raised count is written back to the settings, not kept local to the build.
    EXPECT_EQ(gCurrentStyleSettings.numOfSpikes, 6);
    // A move, two cubics (six nodes) per spike, a close.
    EXPECT_EQ(CountPathNodes(), 1 + 6 * 6 + 1);
}

// A negative wacky value takes the outer points from a shrunk box; the box recorded as
// the star's source stays the canonical one.
TEST(ShapeOutlineEdgeCases, NegativeWackyStarRecordsTheCanonicalSourceBox)
{
    for (SInt8 wacky : { SInt8(-40), SInt8(0), SInt8(30) }) {
        reset_state();
        gCurrentStyleSettings.spikeWackyPercent = wacky;
        DistortionRecF recF = rect_envelope(0, 0, 100, 100);
        gCurShapeKind = kShapeStar;
        BuildShapeOutline(&recF, 1, 0);
        // A copy: the global is packed, and the matchers take their values by reference.
        const auto box = gStarSourceBox;
        const Fixed top = box.top, left = box.left, bottom = box.bottom, right = box.right;
        EXPECT_EQ(top, 0) << int(wacky);
        EXPECT_EQ(left, 0) << int(wacky);
        EXPECT_EQ(bottom, Long2Fix(1000)) << int(wacky);
        EXPECT_EQ(right, Long2Fix(1000)) << int(wacky);
    }
}

// Building an outline inside a long operation keeps its busy cursor turning.
TEST(ShapeOutlineEdgeCases, BuildingAdvancesARunningBusyCursor)
{
    reset_state();
    lv::set_manual_ticks(true);
    lv::advance_ticks(100);
    DistortionRecF recF = rect_envelope(0, 0, 100, 200);
    gBusyCursorActive = 1;
    gBusyCursorStyle = 0;
    gBusyCycleFrame = 3;
    // The clock has moved on 100 ticks and the next turn is due at 0, so a turn is overdue when
    // the build starts.
    gBusyCursorNextTick = 0;
    BuildShapeOutline(&recF, 1, 0);
    EXPECT_EQ(gBusyCycleFrame, 4);
    gBusyCursorActive = 0;
    // Due again, so the frame stands still because the cursor is inactive and not because its turn
    // lies ahead.
    gBusyCursorNextTick = 0;
    BuildShapeOutline(&recF, 1, 0);
    EXPECT_EQ(gBusyCycleFrame, 4) << "no busy cursor, no turn";
    gBusyCycleFrame = 0;
    lv::set_manual_ticks(false);
}

TEST(ShapeOutlineEdgeCases, PathObjectWithoutStoredPathGivesTheEnvelope)
{
    reset_state();
    gCurObjectHandle = nullptr;
    DistortionRecF recF = rect_envelope(0, 0, 100, 200);
    gCurShapeKind = kShapePathObject;
    BuildShapeOutline(&recF, 1, 0);
    EXPECT_EQ(CountPathNodes(), 5);
    EXPECT_EQ(gShapeOutlineSense, -1);
}

TEST(ShapeOutlineEnvelopeMapping, CurvedEnvelopeBendsAStraightOutlineOntoItsEdges)
{
    reset_state();
    ObjectFixture object;
    object.object = object.records.make(9);
    ResetPathNodeList();
    AppendPathNode(F(0), F(0), kPathMove, false);
    AppendPathNode(F(100), F(0), kPathLine, false);
    AppendPathNode(F(100), F(100), kPathLine, false);
    AppendPathNode(F(0), F(100), kPathLine, false);
    AppendPathNode(F(0), F(0), kPathClose, false);
    auto record = TypedHandle<CustomPathRecord>(NewHandle(0));
    ASSERT_EQ(StoreNodeListInCustomPath(record), 1);
    (*object.object)->customPathHandle = record;
    gCurObjectHandle = object.object;

    DistortionRecF arch = envelope_named("arch");
    PrepareEnvelopeEdges(&arch);
    // Subdivision makes four cubics of each straight side, which puts three anchors between the
    // corners of the top side to land on the curve.
    gSubdivideStraightSegments = true;
    gCurShapeKind = kShapePathObject;
    BuildShapeOutline(&arch, 1, 0);
    // Every anchor of the stored top side (v 0) must now lie on the envelope's top cubic.
    auto on_top_cubic = [&](double x, double y) {
        // Brute force: the distance to the nearest of 2001 samples on the curve. Over a width of
        // 200 units the samples lie about a tenth of a unit apart on average, well inside the 0.75
        // tolerance.
        double best = 1e9;
        for (int k = 0; k <= 2000; ++k) {
            double t = k / 2000.0, u = 1 - t;
            auto b = [&](Fixed p0, Fixed p1, Fixed p2, Fixed p3) {
                return (u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3) / 65536.0;
            };
            double cx = b(arch.topPt1.h, arch.topCtlPt1.h, arch.topCtlPt2.h, arch.topPt2.h);
            double cy = b(arch.topPt1.v, arch.topCtlPt1.v, arch.topCtlPt2.v, arch.topPt2.v);
            best = std::min(best, std::hypot(cx - x, cy - y));
        }
        return best;
    };
    int anchors = 0;
    double highest = 1e9;
    SInt32 i = FirstPathNode();
    // The top side is the first 13 nodes, the move and four cubics of three nodes. Controls are
    // skipped since they need not lie on the curve, which leaves 1 + 4 = 5 anchors.
    for (int k = 0; k < 13 && i >= 0; ++k, i = PathNodeNext(i)) {
        const PathNode* n = GetPathNode(i);
        if (n->kind != kPathMove && n->kind != kPathCurveEnd)
            continue;
        ++anchors;
        EXPECT_LT(on_top_cubic(n->h / 65536.0, n->v / 65536.0), 0.75) << "node " << i;
        highest = std::min(highest, n->v / 65536.0);
    }
    EXPECT_EQ(anchors, 5);
    // The middle of the top side rises to the arch's crest, 3/4 of the control offset
    // (25 units) above the envelope's corners.
    EXPECT_NEAR(highest, 40 - 0.75 * 25, 0.75);
}
