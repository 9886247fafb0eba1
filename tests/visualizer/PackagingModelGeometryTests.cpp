// The procedural packaging models: the page's proportions, the box and bag folded from the
// template (their extents, and label texture laid out exactly as the template's label
// regions), the repairs of a template without a size, the flat patch net, and the texture
// helpers; the bitmap texture upload read back from GL.
#include "visualizer/BitmapImageRep.h"
#include "visualizer/PackagingModelGeometry.h"
#include "visualizer/records/FoldUpTemplateGeometry.h"

#include "foundation/SystemCapabilities.h"
#include "model/CurrentDocument.h"
#include "paths/PathNodeList.h"
#include "platform/gl/OpenGL.h"
#include "support/OffscreenGL.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <tuple>
#include <vector>

namespace {

class PackagingModelGeometryTest : public ::testing::Test {
protected:
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override { lv::test::reset_program_state(); }

    static void make_box(float w, float h, float d)
    {
        gCurDocTemplate.overallBounds = { 0, 0, 600, 800 };
        gCurDocTemplate.docSetupDocKind = 6;
        ConstructionDescription& c = gCurDocTemplate.foldUpDescription;
        c.templateType = 1;
        c.foldUpWidth = w;
        c.foldUpHeight = h;
        c.foldUpDepth = d;
        ComputeFoldUpTemplateGeometry();
    }
    static void make_bag(float w, float h, float d, float opening)
    {
        gCurDocTemplate.overallBounds = { 0, 0, 600, 800 };
        gCurDocTemplate.docSetupDocKind = 5;
        ConstructionDescription& c = gCurDocTemplate.foldUpDescription;
        c.templateType = 12;
        c.foldUpWidth = w;
        c.foldUpHeight = h;
        c.foldUpDepth = d;
        c.bagOpeningRatio = opening;
        c.topFoldOverLengthRatioOfDepth = 0.5f;
        ComputeFoldUpTemplateGeometry();
    }
    // The extent of a face list along one axis.
    static std::pair<float, float> extent(const std::vector<PatchFace>& faces, int axis)
    {
        float lo = 1e9f, hi = -1e9f;
        for (const PatchFace& f : faces)
            for (const auto& c : f.corners) {
                lo = std::min(lo, c[axis]);
                hi = std::max(hi, c[axis]);
            }
        return { lo, hi };
    }
    // The texture rectangle {left, bottom, right, top} a face covers.
    static std::array<float, 4> texture_box(const PatchFace& f)
    {
        std::array<float, 4> box { 1e9f, 1e9f, -1e9f, -1e9f };
        for (const auto& t : f.texture) {
            box[0] = std::min(box[0], t[0]);
            box[1] = std::min(box[1], t[1]);
            box[2] = std::max(box[2], t[0]);
            box[3] = std::max(box[3], t[1]);
        }
        return box;
    }
};

TEST_F(PackagingModelGeometryTest, PageFollowsThePageProportions)
{
    struct Case {
        Rect page;
        float x, y;
    };
    const Case cases[] = { { { 0, 0, 600, 800 }, 1, 0.75f }, { { 0, 0, 800, 600 }, 0.75f, 1 }, { { 0, 0, 500, 500 }, 1, 1 } };
    for (const Case& c : cases) {
        gCurDocTemplate.overallBounds = c.page;
        const std::vector<PatchFace> faces = PageModelFaces();
        ASSERT_EQ(faces.size(), 2u);
        EXPECT_FLOAT_EQ(extent(faces, 0).second, c.x);
        EXPECT_FLOAT_EQ(extent(faces, 0).first, -c.x);
        EXPECT_FLOAT_EQ(extent(faces, 1).second, c.y);
        // Without a document the sheet is 4e-05 thick; both faces map s along +x.
        EXPECT_FLOAT_EQ(faces[0].corners[0][2], 2e-05f);
        EXPECT_FLOAT_EQ(faces[1].corners[0][2], -2e-05f);
        for (const PatchFace& f : faces)
            for (int i = 0; i < 4; ++i)
                EXPECT_FLOAT_EQ(f.texture[i][0], f.corners[i][0] > 0 ? 1.0f : 0.0f);
    }
}

TEST_F(PackagingModelGeometryTest, BoxFacesCarryTheTemplateLabelRegions)
{
    make_box(2, 6, 1);
    const std::vector<PatchFace> faces = FoldUpBoxFaces();
    ASSERT_EQ(faces.size(), 6u);
    // The height is the largest side: Y = 1, X = 1/3, Z = 1/6.
    EXPECT_FLOAT_EQ(extent(faces, 1).second, 1.0f);
    EXPECT_FLOAT_EQ(extent(faces, 0).second, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(extent(faces, 2).second, 1.0f / 6.0f);
    // Front, back, side and top faces show exactly the template's label regions: the front
    // panel (0), the back (3), the first side (2) and the flap above the front (4).
    float regions[6][4];
    ComputeTemplateLabelRegions(regions);
    const struct {
        int face, region;
    } pairs[] = { { 0, 0 }, { 1, 3 }, { 4, 2 }, { 5, 4 } };
    for (const auto& p : pairs) {
        const auto box = texture_box(faces[std::size_t(p.face)]);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(box[std::size_t(k)], regions[p.region][k], 1e-6) << "face " << p.face << " edge " << k;
    }
    // The front's top-left corner (P3) takes the panel's top-left texel.
    EXPECT_FLOAT_EQ(faces[0].corners[0][0], -1.0f / 3.0f);
    EXPECT_FLOAT_EQ(faces[0].corners[0][1], 1.0f);
    EXPECT_FLOAT_EQ(faces[0].texture[0][0], regions[0][0]);
    EXPECT_FLOAT_EQ(faces[0].texture[0][1], regions[0][3]);
}

TEST_F(PackagingModelGeometryTest, BoxWithoutASizeTakesOneFromThePage)
{
    make_box(2, 6, 1);
    gCurDocTemplate.foldUpDescription.foldUpDepth = 0;
    FoldUpBoxFaces();
    const ConstructionDescription& c = gCurDocTemplate.foldUpDescription;
    // An 800 × 600 page: D = H = 600 / 72 / 5, W = 800 / 72 / 2 - D, and the template redone.
    EXPECT_FLOAT_EQ(c.foldUpDepth, 600.0f / 72.0f / 5.0f);
    EXPECT_FLOAT_EQ(c.foldUpHeight, 600.0f / 72.0f / 5.0f);
    EXPECT_FLOAT_EQ(c.foldUpWidth, 800.0f / 72.0f * 0.5f - 600.0f / 72.0f / 5.0f);
    EXPECT_GT(c.totalTemplateWidth, 2 * c.foldUpWidth + 2 * c.foldUpDepth);
}

TEST_F(PackagingModelGeometryTest, BagGussetsFoldByTheOpening)
{
    // Fully open: the mouth is as deep as the bottom and each fold line runs straight down
    // the middle of its side, to a height Z above the bottom.
    make_bag(3, 4, 2, 1);
    GiftBagGeometry bag = GiftBagFaces();
    ASSERT_EQ(bag.faces.size(), 7u);
    EXPECT_FLOAT_EQ(bag.theta, 90.0f);
    const float X = 0.75f, Y = 1.0f, Z = 0.5f;
    const float* L = bag.triangles[0][0];
    EXPECT_NEAR(L[0], -X, 1e-6);
    EXPECT_NEAR(L[1], Z - Y, 1e-6);
    EXPECT_FLOAT_EQ(bag.faces[3].corners[0][0], -X); // the mouth point ML at g = 0
    EXPECT_FLOAT_EQ(bag.faces[0].corners[0][2], Z);  // the front's mouth edge at full depth
    // Nearly closed: the mouth's depth nearly 0, the gusset folded in to (1 - k) · 90°.
    make_bag(3, 4, 2, 0.001f);
    bag = GiftBagFaces();
    EXPECT_NEAR(bag.faces[0].corners[0][2], 0.001f * Z, 1e-7);
    EXPECT_NEAR(bag.theta, (1 - 0.999f * Z / (2 * Y)) * 90.0f, 1e-4);
    EXPECT_NEAR(bag.faces[3].corners[0][0], 0.999f * Z - X, 1e-6);
    // An opening out of range is stored as 0.001.
    gCurDocTemplate.foldUpDescription.bagOpeningRatio = 1.5f;
    GiftBagFaces();
    EXPECT_FLOAT_EQ(gCurDocTemplate.foldUpDescription.bagOpeningRatio, 0.001f);
    // The bag's front panel texture starts above the bottom flap, not a full depth up.
    float regions[6][4];
    ComputeTemplateLabelRegions(regions);
    const auto front = texture_box(bag.faces[0]);
    EXPECT_NEAR(front[1], regions[0][1], 1e-6);
    EXPECT_NEAR(front[3], regions[0][3], 1e-6);
}

TEST_F(PackagingModelGeometryTest, FlatPatchNet)
{
    const float corners[4][3] = { { 1, -1, 0 }, { -1, -1, 0 }, { 1, 1, 0 }, { -1, 1, 0 } }; // P0..P3
    std::memcpy(gPatchCorners, corners, sizeof(corners));
    BuildFlatPatchNet();
    const struct {
        int row, column, corner;
    } ends[] = { { 0, 0, 3 }, { 0, 3, 1 }, { 3, 0, 2 }, { 3, 3, 0 } };
    for (const auto& e : ends)
        for (int k = 0; k < 3; ++k)
            EXPECT_FLOAT_EQ(gPatchNet[e.row][e.column][k], corners[e.corner][k]);
    // The inner rows at 0.3333 and 0.6666 (not exact thirds) of the way.
    EXPECT_FLOAT_EQ(gPatchNet[1][0][1], 1 + 0.3333f * (1 - 1));
    EXPECT_FLOAT_EQ(gPatchNet[0][1][1], 1 + 0.3333f * (-1 - 1));
    EXPECT_FLOAT_EQ(gPatchNet[2][2][0], -1 + 0.6666f * 2);
}

TEST_F(PackagingModelGeometryTest, ContourProfileBecomesRingsOfPatches)
{
    auto path = [](std::initializer_list<std::tuple<double, double, UInt16>> nodes) {
        ResetPathNodeList();
        for (const auto& [h, v, kind] : nodes)
            AppendPathNode(Fixed(h * 65536), Fixed(v * 65536), kind, false);
    };
    // Two straight lines: two segments. The profile's left edge is the axis; heights count
    // up from the path bounds' bottom, which lies one point below the lowest point (the
    // bounds are a QuickDraw rectangle); points are page points, 72 an inch.
    path({ { 72, 0, kPathMove }, { 144, 72, kPathLine }, { 0, 144, kPathLine } });
    std::int32_t segments = -1;
    ASSERT_TRUE(BuildContourPatchesFromPath(&segments));
    EXPECT_EQ(segments, 2);
    // Ring 0 of segment 0: radius 1, height 2; ring 3 (shared with segment 1's ring 0):
    // radius 2, height 1; the quarter circle's inner points at 0.56 of the radius.
    const float above = 1.0f / 72.0f;
    EXPECT_FLOAT_EQ(gContourPoints[0][0], 1);
    EXPECT_FLOAT_EQ(gContourPoints[0][2], 2 + above);
    EXPECT_FLOAT_EQ(gContourPoints[12][0], 2);
    EXPECT_FLOAT_EQ(gContourPoints[12][2], 1 + above);
    EXPECT_FLOAT_EQ(gContourPoints[13][1], -0.56f * 2);
    EXPECT_FLOAT_EQ(gContourPoints[15][1], -2);
    // The line's controls a third of the way from each end (21845/65536).
    EXPECT_NEAR(gContourPoints[4][0], 1 + 21845.0 / 65536.0, 1e-5);
    EXPECT_NEAR(gContourPoints[8][0], 2 - 21845.0 / 65536.0, 1e-5);
    EXPECT_NEAR(gContourSegmentLengths[0], std::sqrt(2.0f), 1e-4);
    EXPECT_NEAR(gContourSegmentLengths[1], std::sqrt(5.0f), 1e-4);
    // Drawn from the top down, as here, the profile falls; drawn from its foot up (as the
    // bundled bottles are), it rises, and its label's top goes to its far end.
    EXPECT_FALSE(ContourProfileRises(segments));
    path({ { 0, 144, kPathMove }, { 144, 72, kPathLine }, { 72, 0, kPathLine } });
    ASSERT_TRUE(BuildContourPatchesFromPath(&segments));
    EXPECT_TRUE(ContourProfileRises(segments));
    EXPECT_FALSE(ContourProfileRises(0));
    // A closed path is refused; so are 128 segments; an empty one is no model.
    path({ { 0, 0, kPathMove }, { 10, 10, kPathLine }, { 0, 20, kPathLine }, { 0, 0, kPathClose } });
    EXPECT_FALSE(BuildContourPatchesFromPath(&segments));
    ResetPathNodeList();
    AppendPathNode(0, 0, kPathMove, false);
    for (int i = 1; i <= 128; ++i)
        AppendPathNode(Fixed((i % 2) * 65536 * 10), Fixed(i * 65536), kPathLine, false);
    EXPECT_FALSE(BuildContourPatchesFromPath(&segments));
    ResetPathNodeList();
    ASSERT_TRUE(BuildContourPatchesFromPath(&segments));
    EXPECT_EQ(segments, 0);
    // No document, no contour source: nothing drawn.
    EXPECT_EQ(DrawContourModel(1.0f, 14, GL_FILL), 0);
    // A profile lying on the axis has no length: its label is shared out by segment, not
    // divided by zero (drawn into a feedback buffer so that nothing needs a window).
    if (!lv::gl_available())
        return;
    const GLint attributes[] = { AGL_RGBA, AGL_NONE };
    AGLPixelFormat format = aglChoosePixelFormat(nullptr, 0, attributes);
    AGLContext context = aglCreateContext(format, nullptr);
    aglDestroyPixelFormat(format);
    UInt32 pixel = 0;
    ASSERT_TRUE(context && aglSetOffScreen(context, 1, 1, 4, &pixel) && aglSetCurrentContext(context));
    path({ { 0, 0, kPathMove }, { 0, 72, kPathLine } });
    ASSERT_TRUE(BuildContourPatchesFromPath(&segments));
    EXPECT_EQ(DrawContourPatches(segments, 1.0f, 4, GL_FILL), 4 * 4 * 4);
    path({ { 72, 0, kPathMove }, { 144, 72, kPathLine }, { 0, 144, kPathLine } });
    ASSERT_TRUE(BuildContourPatchesFromPath(&segments));
    EXPECT_EQ(DrawContourPatches(segments, 1.0f, 14, GL_FILL), 2 * 4 * 14 * 14);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    aglSetCurrentContext(nullptr);
    aglDestroyContext(context);
}

TEST_F(PackagingModelGeometryTest, TextureHelpers)
{
    float regions[24];
    for (int i = 0; i < 24; ++i)
        regions[i] = float(i);
    const int regionOfBasis[][2] = { { 2, 0 }, { 3, 2 }, { 4, 3 }, { 5, 1 }, { 6, 4 }, { 7, 5 } };
    for (const auto& rb : regionOfBasis) {
        float l, b, r, t;
        GetLabelBoundsForSizeBasis(regions, rb[0], &l, &b, &r, &t);
        EXPECT_EQ(l, float(rb[1] * 4)) << rb[0];
        EXPECT_EQ(t, float(rb[1] * 4 + 3)) << rb[0];
    }
    for (int basis : { 0, 1, 8, -3 }) {
        float l, b, r, t;
        GetLabelBoundsForSizeBasis(regions, basis, &l, &b, &r, &t);
        EXPECT_EQ(l, 0);
        EXPECT_EQ(b, 0);
        EXPECT_EQ(r, 1);
        EXPECT_EQ(t, 1);
    }
    const std::uint32_t powers[][2] = { { 1, 1 }, { 5, 8 }, { 512, 512 }, { 513, 1024 }, { 0, 1 } };
    for (const auto& p : powers)
        EXPECT_EQ(NextPowerOfTwo(p[0]), p[1]) << p[0];
    EXPECT_TRUE(IsPowerOfTwoRect(Rect { 10, 20, 266, 148 }));
    EXPECT_FALSE(IsPowerOfTwoRect(Rect { 0, 0, 100, 128 }));
    EXPECT_TRUE(IsPowerOfTwoSize(3, 4, 256, 128));
    EXPECT_FALSE(IsPowerOfTwoSize(0, 0, 256, 128.5f));
    EXPECT_FALSE(IsPowerOfTwoSize(0, 0, 0, 128));
    gMaxTextureSize = 2048;
    Rect r { 0, 0, 1000, 3000 };
    EXPECT_EQ(FitRectToMaxTextureSize(&r), 2.0f);
    EXPECT_EQ(r.right, 1500);
    EXPECT_EQ(r.bottom, 500);
    Rect fits { 5, 5, 2053, 1005 };
    EXPECT_EQ(FitRectToMaxTextureSize(&fits), 1.0f);
    EXPECT_EQ(fits.bottom, 2053);
    EXPECT_EQ(fits.right, 1005);
    Rect tall { 0, 0, 7000, 100 }; // 3.42 + 0.4999 rounds to 4
    EXPECT_EQ(FitRectToMaxTextureSize(&tall), 4.0f);
    EXPECT_EQ(tall.bottom, 1750);
}

TEST_F(PackagingModelGeometryTest, BitmapUploadAndLoad)
{
    // A 3 × 2 RGB bitmap has 9-byte rows: read with one-byte alignment they come back whole.
    BitmapImageRep bitmap;
    bitmap.pixelsWide = 3;
    bitmap.pixelsHigh = 2;
    bitmap.samplesPerPixel = 3;
    for (int i = 0; i < 18; ++i)
        bitmap.bitmapData.push_back(std::uint8_t(i * 13));
    BitmapImageRep shortData = bitmap;
    shortData.bitmapData.resize(17);
    EXPECT_FALSE(UploadAsOpenGLTexture(shortData, 1));

    // An image file read as a bitmap, and read again upside down.
    const std::filesystem::path png = std::filesystem::path(LV_BUILD_DIR) / "share/lettrovane/Block.png";
    if (std::filesystem::exists(png)) {
        const auto upright = LoadBitmapImageRep(png.string(), false);
        const auto flipped = LoadBitmapImageRep(png.string(), true);
        ASSERT_TRUE(upright && flipped);
        const std::size_t row = std::size_t(upright->pixelsWide * upright->samplesPerPixel);
        ASSERT_EQ(upright->bitmapData.size(), row * std::size_t(upright->pixelsHigh));
        EXPECT_TRUE(std::equal(upright->bitmapData.begin(), upright->bitmapData.begin() + std::ptrdiff_t(row),
            flipped->bitmapData.end() - std::ptrdiff_t(row)));
    }
    EXPECT_EQ(LoadBitmapImageRep("/nonexistent/image.png", false), nullptr);

    if (!lv::gl_available())
        GTEST_SKIP() << "no OpenGL";
    const lv::test::OffscreenGL context;
    ASSERT_TRUE(context);
    GLuint name = 0;
    glGenTextures(1, &name);
    ASSERT_TRUE(UploadAsOpenGLTexture(bitmap, name));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    std::vector<std::uint8_t> back(18, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, back.data());
    EXPECT_EQ(back, bitmap.bitmapData);
    // The viewport copied into a texture rounds its size up to powers of two.
    glViewport(0, 0, 1, 1);
    CopyFramebufferToTexture(name);
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 1);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    glDeleteTextures(1, &name);
}

}
