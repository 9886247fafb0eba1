// Pictures warped into envelopes: the mesh's geometry, and the same 64 × 64 picture of
// four distinct corner colours drawn through GL and through the program's own filler.
#include "opengl/DistortionMesh.h"
#include "opengl/TextureRangeRenderer.h"

#include "foundation/geometry/FixedPoint.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectKinds.h"
#include "paths/SampledEdges.h"
#include "paths/ShapeEnvelopes.h"
#include "platform/gl/AGL.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "styles/WorkshopSelection.h"
#include "support/DetachedObjects.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr Fixed F(int v) { return Fixed(v * 65536); }

DistortionRecF rectangle_envelope(int top, int left, int bottom, int right)
{
    DistortionRecF rec {};
    const MyFixedRect box = { F(top), F(left), F(bottom), F(right) };
    InitDistortionRecF(&rec, &box);
    return rec;
}

// An arch: the top edge bowed up by its default control points.
DistortionRecF arch_envelope(int size)
{
    DistortionRecF rec = rectangle_envelope(0, 0, size, size);
    rec.curveTop = 1;
    return rec;
}

// Red, green, blue and yellow quadrants (top-left, top-right, bottom-left, bottom-right).
constexpr UInt32 kCorner[4] = { 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u };

std::vector<UInt32> quadrant_texture(int size)
{
    std::vector<UInt32> t(size_t(size) * size_t(size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            t[size_t(y) * size_t(size) + size_t(x)] = kCorner[(y >= size / 2 ? 2 : 0) + (x >= size / 2 ? 1 : 0)];
    return t;
}

int channel_difference(UInt32 a, UInt32 b)
{
    int most = 0;
    for (int shift = 0; shift < 32; shift += 8)
        most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return most;
}

class DistortionMeshTest : public ::testing::Test {
protected:
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override { lv::test::reset_program_state(); }
};

TEST_F(DistortionMeshTest, MeshGeometryByTable)
{
    const int n = gEdgeSampleCount;
    ASSERT_EQ(n, 40);
    struct Case {
        const char* what;
        DistortionRecF envelope;
        MyFixedRect destination;
        bool keepEnvelope;
        // The vertex: strip, pair, column (0 or 1) → expected clip x, y and texture s, t.
        int strip, pair, column;
        float x, y, s, t;
    } cases[] = {
        { "bottom-left of a plain rectangle", rectangle_envelope(0, 0, 100, 200), { 0, 0, F(100), F(200) }, false, 0,
            0, 0, -1, -1, 0, 1 },
        { "top-left carries texture (0, 0)", rectangle_envelope(0, 0, 100, 200), { 0, 0, F(100), F(200) }, false, 0,
            18, 0, -1, 1, 0, 0 },
        { "top-right, last strip's second column", rectangle_envelope(0, 0, 100, 200), { 0, 0, F(100), F(200) },
            false, 39, 18, 1, 1, 1, 1, 0 },
        { "middle of the grid", rectangle_envelope(0, 0, 100, 200), { 0, 0, F(100), F(200) }, false, 20, 9, 0, 0, 0,
            0.5f, 0.5f },
        { "the envelope in the left half of a wider destination", rectangle_envelope(0, 0, 100, 100),
            { 0, 0, F(100), F(200) }, false, 39, 18, 1, 0, 1, 1, 0 },
        { "an arch's summit at the top of its bounds", arch_envelope(100), { 0, 0, F(100), F(100) }, true, 20, 18, 0,
            0, 1, 0.5f, 0 },
        { "an arch followed only while drawing through the renderer", arch_envelope(100), { 0, 0, F(100), F(100) },
            false, 20, 18, 0, 0, 1, 0.5f, 0 },
    };
    for (const Case& c : cases) {
        gDrawingViaTextureRange = c.keepEnvelope;
        DistortionMesh mesh;
        BuildDistortionMesh(c.envelope, c.destination, &mesh);
        ASSERT_EQ(mesh.strips, n) << c.what;
        ASSERT_EQ(mesh.vertices.size(), size_t(n) * 38) << c.what;
        const DistortionMeshVertex& v = mesh.vertices[size_t(c.strip) * 38 + size_t(c.pair) * 2 + size_t(c.column)];
        EXPECT_NEAR(v.x, c.x, 1e-3) << c.what;
        EXPECT_NEAR(v.y, c.y, 1e-3) << c.what;
        EXPECT_NEAR(v.s, c.s, 1e-6) << c.what;
        EXPECT_NEAR(v.t, c.t, 1e-6) << c.what;
    }
    gDrawingViaTextureRange = false;
}

// The circle and radial mapping modes, vertex by vertex as worked out by hand: a circle
// over the envelope's bounds (the square on its larger side, laid back over the bounds, so
// a wide panel gets an ellipse), and the radial mapping round the bounds' perimeter from
// the middle of the top side, the picture's bottom row pinched to the centre.
TEST_F(DistortionMeshTest, CircleAndRadialMappingVerticesByTable)
{
    ASSERT_EQ(gEdgeSampleCount, 40);
    struct Case {
        const char* what;
        UInt32 mode;
        DistortionRecF envelope;
        MyFixedRect destination;
        int strip, pair, column; // pair 18 is the top edge, pair 0 the bottom edge
        float x, y, s, t;
    } cases[] = {
        // Radial over an 80 × 80 square: 5 steps to the top-right corner, 10 down each side.
        { "radial: the first rim point is the top side's middle", 3, rectangle_envelope(0, 0, 80, 80),
            { 0, 0, F(80), F(80) }, 0, 18, 0, 0, 1, 0, 0 },
        { "radial: the picture's bottom row at the centre", 3, rectangle_envelope(0, 0, 80, 80),
            { 0, 0, F(80), F(80) }, 0, 0, 0, 0, 0, 0, 1 },
        { "radial: the top-right corner after 5 steps", 3, rectangle_envelope(0, 0, 80, 80), { 0, 0, F(80), F(80) },
            4, 18, 1, 1, 1, 5 / 40.0f, 0 },
        { "radial: half way down the right side", 3, rectangle_envelope(0, 0, 80, 80), { 0, 0, F(80), F(80) }, 10,
            18, 0, 1, 0, 10 / 40.0f, 0 },
        { "radial: the bottom-right corner after 15 steps", 3, rectangle_envelope(0, 0, 80, 80),
            { 0, 0, F(80), F(80) }, 14, 18, 1, 1, -1, 15 / 40.0f, 0 },
        { "radial: the bottom-left corner after 25 steps", 3, rectangle_envelope(0, 0, 80, 80),
            { 0, 0, F(80), F(80) }, 25, 18, 0, -1, -1, 25 / 40.0f, 0 },
        { "radial: the top-left corner after 35 steps", 3, rectangle_envelope(0, 0, 80, 80), { 0, 0, F(80), F(80) },
            35, 18, 0, -1, 1, 35 / 40.0f, 0 },
        { "radial: back at the top's middle", 3, rectangle_envelope(0, 0, 80, 80), { 0, 0, F(80), F(80) }, 39, 18, 1,
            0, 1, 1, 0 },
        { "radial: half way in from a corner", 3, rectangle_envelope(0, 0, 80, 80), { 0, 0, F(80), F(80) }, 15, 9, 0,
            0.5f, -0.5f, 15 / 40.0f, 0.5f },
        // Circle over an 80 × 40 panel: radius 40 round (40, 40), laid back over the panel.
        { "circle: the rim starts at the top", 2, rectangle_envelope(0, 0, 40, 80), { 0, 0, F(40), F(80) }, 0, 18, 0,
            0, 1, 0, 0 },
        { "circle: a quarter round, the right", 2, rectangle_envelope(0, 0, 40, 80), { 0, 0, F(40), F(80) }, 10, 18,
            0, 1, 0, 0.25f, 0 },
        { "circle: half round, the bottom", 2, rectangle_envelope(0, 0, 40, 80), { 0, 0, F(40), F(80) }, 20, 18, 0,
            0, -1, 0.5f, 0 },
        { "circle: three quarters, the left", 2, rectangle_envelope(0, 0, 40, 80), { 0, 0, F(40), F(80) }, 30, 18, 0,
            -1, 0, 0.75f, 0 },
        { "circle: an eighth round", 2, rectangle_envelope(0, 0, 40, 80), { 0, 0, F(40), F(80) }, 5, 18, 0,
            float(std::sqrt(0.5)), float(std::sqrt(0.5)), 0.125f, 0 },
        { "circle: the inner rim is the centre", 2, rectangle_envelope(0, 0, 40, 80), { 0, 0, F(40), F(80) }, 10, 0,
            0, 0, 0, 0.25f, 1 },
        { "circle: the panel in the top half of its destination", 2, rectangle_envelope(0, 0, 40, 80),
            { 0, 0, F(80), F(80) }, 20, 18, 0, 0, 0, 0.5f, 0 },
        { "edges (mode 1): a plain rectangle's top-left", 1, rectangle_envelope(0, 0, 40, 80), { 0, 0, F(40), F(80) },
            0, 18, 0, -1, 1, 0, 0 },
    };
    for (const Case& c : cases) {
        gTileEditingCopy.distortMappingMode = c.mode;
        const DistortionRecF before = c.envelope;
        DistortionMesh mesh;
        BuildDistortionMesh(c.envelope, c.destination, &mesh);
        ASSERT_EQ(mesh.vertices.size(), size_t(40) * 38) << c.what;
        const DistortionMeshVertex& v = mesh.vertices[size_t(c.strip) * 38 + size_t(c.pair) * 2 + size_t(c.column)];
        EXPECT_NEAR(v.x, c.x, 2e-3) << c.what;
        EXPECT_NEAR(v.y, c.y, 2e-3) << c.what;
        EXPECT_NEAR(v.s, c.s, 1e-6) << c.what;
        EXPECT_NEAR(v.t, c.t, 1e-6) << c.what;
        EXPECT_EQ(std::memcmp(&before, &c.envelope, sizeof before), 0) << c.what;
    }
}

// The record a circle mapping makes: a full circle over the square on the larger side, at
// the record's own top-left corner; the edge mappings leave it alone.
TEST_F(DistortionMeshTest, CircularMappingMakesAFullCircleOnTheLargerSide)
{
    for (UInt32 mode : { 2u, 3u }) {
        DistortionRecF rec = rectangle_envelope(10, 20, 50, 120);
        make_circular_distortion(&rec, rec.boundsF, mode);
        EXPECT_EQ(rec.IsCircleRec, 1) << mode;
        EXPECT_EQ(rec.arcStartAngle, 0);
        EXPECT_EQ(rec.arcExtent, 360);
        EXPECT_EQ(rec.arcThickness, 9999);
        EXPECT_EQ(rec.boundsF.top, F(10));
        EXPECT_EQ(rec.boundsF.left, F(20));
        EXPECT_EQ(rec.boundsF.bottom, F(110));
        EXPECT_EQ(rec.boundsF.right, F(120));
    }
    DistortionRecF tall = rectangle_envelope(0, 0, 90, 30);
    make_circular_distortion(&tall, tall.boundsF, 2);
    EXPECT_EQ(tall.boundsF.right, F(90)) << "the height is the larger side";
    for (UInt32 mode : { 0u, 1u }) {
        DistortionRecF rec = rectangle_envelope(10, 20, 50, 120);
        const DistortionRecF before = rec;
        make_circular_distortion(&rec, rec.boundsF, mode);
        EXPECT_EQ(std::memcmp(&before, &rec, sizeof rec), 0) << mode;
    }
    // The program's entry works on the current envelope with the pane's mode.
    gCurDistortionF = rectangle_envelope(0, 0, 40, 80);
    gTileEditingCopy.distortMappingMode = 3;
    MakeCircularDistortion(0, 0, F(40), F(80));
    EXPECT_EQ(+gCurDistortionF.IsCircleRec, 1);
    EXPECT_EQ(Fixed(gCurDistortionF.boundsF.bottom), F(80));
}

// A text object (or any object under panel shape kind 2) lays the circle over its own
// frame: its rendered bounds turned upside down about the middle of its envelope. With
// rendered bounds 0–60 and an envelope 0–40 high (middle 20) the frame runs −20 to 40, so
// the circle fills the frame's lower two thirds whatever the destination is.
TEST_F(DistortionMeshTest, ATextObjectLaysTheCircleOverItsOwnFrame)
{
    lv::test::DetachedObjects objects;
    const auto with_envelope = [&](unsigned kind, Size size) {
        ObjectRecHandle h = objects.make(kind, Rect { 0, 0, 60, 80 });
        objects.content(h, size);
        *lv::shape_f_of(h) = rectangle_envelope(0, 0, 40, 80);
        return h;
    };
    const ObjectRecHandle text = with_envelope(kTextObject, Size(sizeof(TextObjectData)));
    const ObjectRecHandle panel = with_envelope(kPanelObject, Size(sizeof(PanelObjectData)));
    struct Case {
        const char* what;
        ObjectRecHandle active;
        SInt32 panelShapeKind;
        UInt32 mode;
        float topRimY, bottomRimY;
    } cases[] = {
        { "a text object's frame", text, 0, 2, 1 / 3.0f, -1 },
        { "a panel under shape kind 2", panel, 2, 2, 1 / 3.0f, -1 },
        { "radial: the rim's top side", text, 0, 3, 1 / 3.0f, -1 },
        { "a panel of another shape kind: the destination", panel, 0, 2, 1, 0 },
        { "no active object: the destination", nullptr, 2, 2, 1, 0 },
        { "the edge mapping has no frame", text, 0, 1, 1, 0 },
    };
    for (const Case& c : cases) {
        gCurObjectHandle = c.active;
        gCurPanelShapeKind = c.panelShapeKind;
        gTileEditingCopy.distortMappingMode = c.mode;
        DistortionMesh mesh;
        // A panel 40 high in the top half of an 80 × 80 destination.
        BuildDistortionMesh(rectangle_envelope(0, 0, 40, 80), { 0, 0, F(80), F(80) }, &mesh);
        ASSERT_EQ(mesh.vertices.size(), size_t(40) * 38) << c.what;
        // Strip 0's first top vertex is the rim's top; strip 20's the bottom (for the edge
        // mapping, the top edge's left and middle, both on the panel's top side).
        EXPECT_NEAR(mesh.vertices[18 * 2].y, c.topRimY, 2e-3) << c.what;
        const float bottomY = mesh.vertices[size_t(20) * 38 + 18 * 2].y;
        EXPECT_NEAR(bottomY, c.mode == 1 ? c.topRimY : c.bottomRimY, 2e-3) << c.what;
    }
    gCurObjectHandle = nullptr;
}

TEST_F(DistortionMeshTest, AnArchedTopEdgeRisesInTheMiddleOnly)
{
    gDrawingViaTextureRange = true;
    DistortionMesh mesh;
    BuildDistortionMesh(arch_envelope(100), { 0, 0, F(100), F(100) }, &mesh);
    gDrawingViaTextureRange = false;
    const float corner = mesh.vertices[18 * 2].y;             // strip 0, top of column 0
    const float summit = mesh.vertices[20 * 38 + 18 * 2].y;   // strip 20, top of column 20
    const float bottom = mesh.vertices[20 * 38].y;            // its bottom
    EXPECT_LT(corner, summit - 0.2f);
    EXPECT_NEAR(bottom, -1, 1e-3);
}

TEST_F(DistortionMeshTest, DrawingLeavesTheEnvelopeAndTheEdgeTablesAsTheyWere)
{
    gCurDistortionF = arch_envelope(80);
    gDrawingViaTextureRange = true;
    const DistortionRecF before = gCurDistortionF;
    std::vector<MyFixedPoint> topBefore(gTopEdgePoints, gTopEdgePoints + kMaxEdgeSamples + 1);
    DistortionMesh mesh;
    BuildDistortionMesh(gCurDistortionF, { 0, 0, F(80), F(80) }, &mesh);
    gDrawingViaTextureRange = false;
    EXPECT_EQ(std::memcmp(&before, &gCurDistortionF, sizeof before), 0);
    EXPECT_EQ(std::memcmp(topBefore.data(), gTopEdgePoints, topBefore.size() * sizeof(MyFixedPoint)), 0);
}

// The fixture through one renderer: 64 × 64 out, the corners checked.
std::vector<UInt32> render(const DistortionRecF& envelope, DistortedPictureRenderer renderer,
    DistortedPictureRenderer* used, int size = 64)
{
    const std::vector<UInt32> texture = quadrant_texture(64);
    std::vector<UInt32> out(size_t(size) * size_t(size), 0xDEADBEEFu);
    *used = lv::render_distorted_texture(envelope, nullptr, texture.data(), 64, 64, out.data(), size, size,
        0x00808080u, renderer);
    return out;
}

TEST_F(DistortionMeshTest, CornersLandRightThroughGLAndTheFiller)
{
    const DistortionRecF plain = rectangle_envelope(0, 0, 64, 64);
    std::vector<DistortedPictureRenderer> renderers = { DistortedPictureRenderer::cpu };
    if (lv::gl_available())
        renderers.push_back(DistortedPictureRenderer::gl);
    for (DistortedPictureRenderer r : renderers) {
        DistortedPictureRenderer used {};
        const std::vector<UInt32> out = render(plain, r, &used);
        ASSERT_EQ(used, r);
        const char* name = r == DistortedPictureRenderer::gl ? "GL" : "filler";
        EXPECT_EQ(out[0], kCorner[0]) << name << std::hex << " " << out[0];
        EXPECT_EQ(out[63], kCorner[1]) << name << std::hex << " " << out[63];
        EXPECT_EQ(out[63 * 64], kCorner[2]) << name << std::hex << " " << out[63 * 64];
        EXPECT_EQ(out[63 * 64 + 63], kCorner[3]) << name << std::hex << " " << out[63 * 64 + 63];
    }
}

TEST_F(DistortionMeshTest, GLAndTheFillerAgree)
{
    if (!lv::gl_available())
        GTEST_SKIP() << "no OpenGL";
    for (bool arch : { false, true }) {
        gDrawingViaTextureRange = true;
        const DistortionRecF envelope = arch ? arch_envelope(64) : rectangle_envelope(0, 0, 64, 64);
        DistortedPictureRenderer usedGL {}, usedCPU {};
        const std::vector<UInt32> gl = render(envelope, DistortedPictureRenderer::gl, &usedGL, 96);
        const std::vector<UInt32> cpu = render(envelope, DistortedPictureRenderer::cpu, &usedCPU, 96);
        gDrawingViaTextureRange = false;
        ASSERT_EQ(usedGL, DistortedPictureRenderer::gl);
        ASSERT_EQ(usedCPU, DistortedPictureRenderer::cpu);
        int far = 0, worst = 0;
        for (size_t i = 0; i < gl.size(); ++i) {
            const int d = channel_difference(gl[i], cpu[i]);
            far += d > 24;
            worst = std::max(worst, d);
        }
        // Pixels on a triangle's edge may fall to either side: a few along the arch's
        // outline, none inside.
        EXPECT_LE(far, arch ? 96 * 2 : 0) << (arch ? "arch" : "rectangle") << ", worst " << worst;
    }
}

TEST_F(DistortionMeshTest, TileSettingsScaleAndMirrorThePictureInside)
{
    const DistortionRecF plain = rectangle_envelope(0, 0, 64, 64);
    const std::vector<UInt32> texture = quadrant_texture(64);
    // Half the scale: the picture twice across and down; mirrored, every other copy
    // across is turned left to right. Samples at the middles of the 16-pixel cells of the
    // top row: red, green, red, green, or mirrored red, green, green, red.
    struct Case {
        bool mirror;
        UInt32 expected[4];
    } cases[] = {
        { false, { kCorner[0], kCorner[1], kCorner[0], kCorner[1] } },
        { true, { kCorner[0], kCorner[1], kCorner[1], kCorner[0] } },
    };
    std::vector<DistortedPictureRenderer> renderers = { DistortedPictureRenderer::cpu };
    if (lv::gl_available())
        renderers.push_back(DistortedPictureRenderer::gl);
    for (const Case& c : cases)
        for (DistortedPictureRenderer r : renderers) {
            TileInfo tile {};
            tile.tileScale = 50;
            tile.set_mirrorTiles(c.mirror);
            std::vector<UInt32> out(64 * 64);
            ASSERT_EQ(lv::render_distorted_texture(plain, nullptr, texture.data(), 64, 64, out.data(), 64, 64, 0, r,
                          &tile),
                r);
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(out[8 * 64 + 8 + 16 * i], c.expected[i])
                    << (r == DistortedPictureRenderer::gl ? "GL" : "filler") << (c.mirror ? " mirrored" : "") << " cell "
                    << i << std::hex << " " << out[8 * 64 + 8 + 16 * i];
            EXPECT_EQ(out[40 * 64 + 8], kCorner[0]) << "the second copy down starts at the top again";
        }
    // A turn of 90 degrees, and the identity, change nothing's size: the identity leaves
    // the mesh alone.
    DistortionMesh mesh;
    BuildDistortionMesh(plain, { 0, 0, F(64), F(64) }, &mesh);
    TileInfo identity {};
    identity.tileScale = 100;
    EXPECT_FALSE(apply_tile_transform(&mesh, identity));
    TileInfo turned = identity;
    turned.tileRotationAngle = 270; // 360 − 270: a quarter turn
    EXPECT_TRUE(apply_tile_transform(&mesh, turned));
    const DistortionMeshVertex& topRight = mesh.vertices[39 * 38 + 18 * 2 + 1];
    EXPECT_NEAR(topRight.s, 0, 1e-6);
    EXPECT_NEAR(topRight.t, 1, 1e-6);
}

TEST_F(DistortionMeshTest, AnArchLeavesTheCornersAboveItsEndsClear)
{
    gDrawingViaTextureRange = true;
    DistortedPictureRenderer used {};
    const std::vector<UInt32> out = render(arch_envelope(64), DistortedPictureRenderer::cpu, &used);
    gDrawingViaTextureRange = false;
    EXPECT_EQ(out[0], 0x00808080u) << "above the arch's left end is background";
    EXPECT_EQ(out[64 + 40], kCorner[1]) << std::hex << out[64 + 40] << ": the summit carries the picture's top row";
    EXPECT_EQ(out[63 * 64], kCorner[2]);
}

// A picture of the four quadrants, recorded as the program records pictures.
PicHandle quadrant_picture()
{
    Rect frame = { 0, 0, 64, 64 };
    GWorldPtr world = nullptr;
    EXPECT_EQ(NewGWorld(&world, 32, &frame, nullptr, nullptr, 0), noErr);
    CGrafPtr savedPort;
    GDHandle savedDevice;
    GetGWorld(&savedPort, &savedDevice);
    SetGWorld(world, nullptr);
    PicHandle picture = OpenPicture(&frame);
    for (int q = 0; q < 4; ++q) {
        const UInt32 c = kCorner[q];
        RGBColor rgb = { UInt16(((c >> 16) & 0xFF) * 257), UInt16(((c >> 8) & 0xFF) * 257), UInt16((c & 0xFF) * 257) };
        RGBForeColor(&rgb);
        Rect r = { SInt16(q >= 2 ? 32 : 0), SInt16(q & 1 ? 32 : 0), SInt16(q >= 2 ? 64 : 32), SInt16(q & 1 ? 64 : 32) };
        PaintRect(&r);
    }
    ClosePicture();
    SetGWorld(savedPort, savedDevice);
    DisposeGWorld(world);
    return picture;
}

UInt32 pixel(GWorldPtr world, int x, int y)
{
    PixMapHandle pm = GetGWorldPixMap(world);
    UInt32 word;
    std::memcpy(&word, GetPixBaseAddr(pm) + y * GetPixRowBytes(pm) + x * 4, 4);
    return word;
}

TEST_F(DistortionMeshTest, AFillPictureReachesTheWorldWithoutAnyStartImages)
{
    PicHandle picture = quadrant_picture();
    ASSERT_NE(picture, nullptr);
    Rect bounds = { 0, 0, 80, 80 };
    GWorldPtr world = nullptr;
    ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
    gCurDistortionF = rectangle_envelope(8, 8, 72, 72);
    for (DistortedPictureRenderer r : { DistortedPictureRenderer::cpu, DistortedPictureRenderer::automatic }) {
        gTextureRange.renderer = r;
        const Rect draw = { 8, 8, 72, 72 };
        EXPECT_TRUE(DrawGWorldViaTextureRangeView(picture, false, world, draw, draw));
        EXPECT_EQ(pixel(world, 8, 8) | 0xFF000000u, kCorner[0]) << std::hex << pixel(world, 8, 8);
        EXPECT_EQ(pixel(world, 71, 8) | 0xFF000000u, kCorner[1]);
        EXPECT_EQ(pixel(world, 8, 71) | 0xFF000000u, kCorner[2]);
        EXPECT_EQ(pixel(world, 71, 71) | 0xFF000000u, kCorner[3]);
        EXPECT_FALSE(gDrawingViaTextureRange);
        EXPECT_EQ(gTextureRange.lastUsed,
            r == DistortedPictureRenderer::cpu || !lv::gl_available() ? DistortedPictureRenderer::cpu
                                                                     : DistortedPictureRenderer::gl);
    }
    // An empty drawing rectangle draws nothing and reports success.
    const UInt32 before = pixel(world, 40, 40);
    const Rect empty = { 10, 10, 10, 40 };
    EXPECT_TRUE(DrawGWorldViaTextureRangeView(picture, false, world, empty, empty));
    EXPECT_EQ(pixel(world, 40, 40), before);
    // A picture without size cannot be drawn: the caller is told, and draws it itself.
    PicHandle emptyPicture = quadrant_picture();
    std::memset(&(*emptyPicture)->picFrame, 0, sizeof(Rect));
    const Rect draw = { 8, 8, 72, 72 };
    EXPECT_FALSE(DrawGWorldViaTextureRangeView(emptyPicture, false, world, draw, draw));
    KillPicture(emptyPicture);
    KillPicture(picture);
    DisposeGWorld(world);
}

TEST_F(DistortionMeshTest, ADestinationBeyondTheRenderLimitIsScaledNotRefused)
{
    PicHandle picture = quadrant_picture();
    Rect bounds = { 0, 0, 40, 5000 };
    GWorldPtr world = nullptr;
    ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
    gCurDistortionF = rectangle_envelope(0, 0, 40, 5000);
    gTextureRange.renderer = DistortedPictureRenderer::cpu;
    EXPECT_TRUE(DrawGWorldViaTextureRangeView(picture, false, world, bounds, bounds));
    EXPECT_EQ(pixel(world, 1, 1) | 0xFF000000u, kCorner[0]);
    EXPECT_EQ(pixel(world, 4998, 1) | 0xFF000000u, kCorner[1]);
    EXPECT_EQ(pixel(world, 1, 38) | 0xFF000000u, kCorner[2]);
    EXPECT_EQ(pixel(world, 4998, 38) | 0xFF000000u, kCorner[3]);
    KillPicture(picture);
    DisposeGWorld(world);
}

}
