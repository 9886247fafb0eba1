// The packaging model: the mesh builder's rules, the model list, loads that fail, and the
// model drawn through GL into an offscreen frame.
#include "opengl/models/Model3DS.h"
#include "opengl/models/PackagingModel.h"

#include "platform/core/Time.h"
#include "platform/files/Bundle.h"
#include "platform/gl/OpenGL.h"
#include "support/ImagePredicate.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

class PackagingModelTest : public ::testing::Test {
protected:
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override
    {
        lv::test::reset_program_state();
        lv::set_bundle_directory("");
    }
    const float white[4] = { 1, 1, 1, 1 };
};

TEST_F(PackagingModelTest, BuilderDropsFlatTrianglesAndFindsMaterials)
{
    BeginPackagingModel("ZQColaCan.3ds", 0, 0);
    EXPECT_STREQ(CurrentPackagingModel().name, "ZQColaCan");
    AddModelMaterial(white, white, white, "first", "", 0);
    AddModelMaterial(white, white, white, "both", "tex.png", 1);
    AddModelVertex(0, 0, 0, 0, 0, 0, 0, 0);
    AddModelVertex(0, 0, 0, 0, 0, 1, 0, 0);
    AddModelVertex(0, 0, 0, 0, 0, 0, 1, 0);
    AddModelTriangle(0, 1, 1, "first");   // two equal corners: dropped
    AddModelTriangle(0, 1, 5, "first");   // a corner the model does not have: dropped
    AddModelTriangle(0, 1, 2, "nothing"); // unknown material: material 0
    AddModelTriangle(0, 1, 2, "both");    // two-sided: twice, the second reversed
    FinishPackagingModel();
    const PackagingModel& m = CurrentPackagingModel();
    ASSERT_EQ(m.materials[0].triangleCount(), 1);
    ASSERT_EQ(m.materials[1].triangleCount(), 2);
    const ModelTriangle& back = m.materials[1].triangles[1];
    EXPECT_EQ(back.b, 2);
    EXPECT_EQ(back.c, 1);
    EXPECT_FLOAT_EQ(back.nz, -m.materials[1].triangles[0].nz);
    // Three nodes per kept triangle, none for the dropped ones.
    std::size_t nodes = 0;
    for (const auto& list : m.faceLists)
        nodes += list.size();
    EXPECT_EQ(nodes, 9u);
    EXPECT_EQ(m.materials[1].triangleIndices, (std::vector<std::uint32_t> { 0, 1, 2, 0, 2, 1 }));
}

TEST_F(PackagingModelTest, VertexNormalsAreWeightedByTheTurnAtEachCorner)
{
    BeginPackagingModel("w.3ds", 0, 0);
    AddModelMaterial(white, white, white, "m", "", 0);
    // Vertex 0 is a right-angled corner of a triangle in the z = 0 plane (normal +z) and a
    // 60-degree corner of an equilateral triangle in the x = 0 plane (normal +x).
    AddModelVertex(0, 0, 0, 0, 0, 0, 0, 0);
    AddModelVertex(0, 0, 0, 0, 0, 1, 0, 0);
    AddModelVertex(0, 0, 0, 0, 0, 0, 1, 0);
    AddModelVertex(0, 0, 0, 0, 0, 0, 0, 1);
    AddModelVertex(0, 0, 0, 0, 0, 0, std::sqrt(3.0f) / 2, 0.5f);
    AddModelTriangle(0, 1, 2, "m");
    AddModelTriangle(0, 3, 4, "m");
    FinishPackagingModel();
    const PackagingModel& m = CurrentPackagingModel();
    const ModelTriangle& right = m.materials[0].triangles[0];
    const ModelTriangle& equilateral = m.materials[0].triangles[1];
    EXPECT_FLOAT_EQ(right.nz, 1.0f);
    EXPECT_NEAR(std::fabs(equilateral.nx), 1.0f, 1e-6);
    // Weights pi/2 and 2 pi/3.
    const float w1 = 3.14159265f / 2, w2 = 2 * 3.14159265f / 3;
    float n[3] = { w2 * equilateral.nx, 0, w1 };
    const float length = std::sqrt(n[0] * n[0] + n[2] * n[2]);
    EXPECT_NEAR(m.vertices[0].nx, n[0] / length, 1e-5);
    EXPECT_NEAR(m.vertices[0].nz, n[2] / length, 1e-5);
    // A vertex in no triangle keeps a zero normal.
    BeginPackagingModel("x.3ds", 0, 0);
    AddModelMaterial(white, white, white, "m", "", 0);
    AddModelVertex(0, 0, 0, 0, 0, 1, 2, 3);
    FinishPackagingModel();
    EXPECT_EQ(CurrentPackagingModel().vertices[0].nx, 0.0f);
}

TEST_F(PackagingModelTest, CentringAndBounds)
{
    BeginPackagingModel("c.3ds", 0, 1);
    AddModelMaterial(white, white, white, "m", "", 0);
    AddModelVertex(0, 0, 0, 0, 0, 10, 20, 30);
    AddModelVertex(0, 0, 0, 0, 0, 12, 20, 30);
    AddModelVertex(0, 0, 0, 0, 0, 10, 26, 33);
    AddModelTriangle(0, 1, 2, "m");
    FinishPackagingModel();
    float sum[3] = {};
    for (const ModelVertex& v : CurrentPackagingModel().vertices) {
        sum[0] += v.x;
        sum[1] += v.y;
        sum[2] += v.z;
    }
    for (float s : sum)
        EXPECT_NEAR(s, 0.0f, 1e-5);
    float minY, minX, maxY, maxX, minZ, maxZ;
    GetModelBounds(&minY, &minX, &maxY, &maxX, &minZ, &maxZ);
    EXPECT_NEAR(maxX - minX, 2.0f, 1e-5);
    EXPECT_NEAR(maxY - minY, 6.0f, 1e-5);
    EXPECT_NEAR(maxZ - minZ, 3.0f, 1e-5);
}

TEST_F(PackagingModelTest, StripsCoverEveryTriangleWithItsWinding)
{
    BeginPackagingModel("s.3ds", 1, 0);
    AddModelMaterial(white, white, white, "m", "", 0);
    // A 4 x 3 grid of quads, two triangles each.
    for (int y = 0; y <= 3; ++y)
        for (int x = 0; x <= 4; ++x)
            AddModelVertex(0, 0, 0, 0, 0, float(x), float(y), 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            const int a = y * 5 + x;
            AddModelTriangle(a, a + 1, a + 6, "m");
            AddModelTriangle(a, a + 6, a + 5, "m");
        }
    FinishPackagingModel();
    const ModelMaterial& m = CurrentPackagingModel().materials[0];
    std::size_t triangles = 0;
    for (std::size_t s = 0; s < m.stripLengths.size(); ++s) {
        const std::uint32_t* i = m.stripIndices.data() + m.stripStarts[s];
        for (std::int32_t k = 0; k + 2 < m.stripLengths[s]; ++k) {
            ++triangles;
            // Every strip triangle, in the order GL draws it, faces +z like the originals.
            std::uint32_t a = i[k], b = i[k + 1], c = i[k + 2];
            if (k % 2)
                std::swap(a, b);
            const auto& v = CurrentPackagingModel().vertices;
            const float cross = (v[b].x - v[a].x) * (v[c].y - v[a].y) - (v[b].y - v[a].y) * (v[c].x - v[a].x);
            EXPECT_GT(cross, 0) << "strip " << s << " triangle " << k;
        }
    }
    EXPECT_EQ(triangles, 24u);
    EXPECT_LT(m.stripLengths.size(), 24u) << "neighbours join strips";
}

TEST_F(PackagingModelTest, ModelListAndTheSeamRule)
{
    EXPECT_STREQ(PackagingModelListEntry(-1).fileName, "ZQColaCan.3ds");
    EXPECT_EQ(PackagingModelListEntry(11).scale, 145.0f);
    EXPECT_TRUE(PackagingModelListEntry(11).cylindrical);
    EXPECT_EQ(PackagingModelListEntry(0).scale, 190.0f);
    EXPECT_EQ(PackagingModelListEntry(7).scale, 0.24f);
    float s[3] = { 0.95f, 0.98f, 0.02f };
    CloseTextureSeam(s);
    EXPECT_FLOAT_EQ(s[2], 1.02f);
    float t[3] = { 0.2f, 0.5f, 0.02f };
    CloseTextureSeam(t);
    EXPECT_FLOAT_EQ(t[2], 0.02f);
}

// A bundle folder holding one good model and one damaged one.
std::string make_bundle(const std::string& name)
{
    const std::string dir = lv::test::test_output_dir() + "/" + name;
    std::filesystem::create_directories(dir + "/Data3d");
    Model3DS model;
    Object3DS o;
    o.name = "can";
    o.vertices = { { -1, -1, 0 }, { 1, -1, 0 }, { 0, 1, 0 }, { 0, 0, 2 } };
    o.faces = { { 0, 1, 3, 0 }, { 1, 2, 3, 0 }, { 2, 0, 3, 0 }, { 0, 2, 1, 0 } };
    model.objects.push_back(o);
    const auto bytes = Write3DSBytes(model);
    std::ofstream(dir + "/Data3d/ZQColaCan.3ds", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    std::ofstream(dir + "/Data3d/bag.3ds", std::ios::binary).write("MM\x05\0\0\0", 6);
    return dir;
}

TEST_F(PackagingModelTest, AFailedLoadKeepsThePreviousModel)
{
    lv::set_bundle_directory(make_bundle("bundle-load"));
    EXPECT_EQ(LoadPackagingModel(0, 0), "");
    const PackagingModel& m = CurrentPackagingModel();
    EXPECT_EQ(m.vertexCount(), 4);
    EXPECT_EQ(m.scale, 190.0f);
    EXPECT_STREQ(m.name, "ZQColaCan");
    // Entry 1 is damaged, entry 2 missing: both answer why, and the can stays.
    EXPECT_NE(LoadPackagingModel(1, 0), "");
    EXPECT_NE(LoadPackagingModel(2, 0), "");
    EXPECT_EQ(m.vertexCount(), 4);
    EXPECT_EQ(m.scale, 190.0f);
    EXPECT_STREQ(m.name, "ZQColaCan");
    // The fallback row loads the same file with its own scale.
    EXPECT_EQ(LoadPackagingModel(-1, 0), "");
    EXPECT_EQ(m.scale, 145.0f);
    lv::set_bundle_directory(lv::test::test_output_dir() + "/" + std::string(1100, 'x'));
    EXPECT_NE(LoadPackagingModel(0, 0), "") << "a folder path past 1023 characters is refused";
    EXPECT_EQ(m.vertexCount(), 4);
}

// The model drawn with an offscreen GL context, read back and compared with where its
// triangles must be.
TEST_F(PackagingModelTest, StarFieldIsFixedAndLeavesTheSeedAlone)
{
    SetQDGlobalsRandomSeed(777);
    const std::vector<StarPoint> stars = MakeStarFieldPoints();
    EXPECT_EQ(GetQDGlobalsRandomSeed(), 777);
    ASSERT_EQ(stars.size(), 600u);
    // Every star lies on the sphere of radius 300, one per unit of height from -300.
    for (std::size_t i = 0; i < stars.size(); ++i) {
        const StarPoint& s = stars[i];
        EXPECT_EQ(s.z, float(int(i) - 300));
        EXPECT_NEAR(std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z), 300.0f, 1e-3f);
    }
    // The second angle is QuickDraw's second draw from seed 10 spread over a turn (the
    // first star, at the pole, has no radius to show its angle).
    SetQDGlobalsRandomSeed(10);
    Random();
    const float angle = float(int(Random()) + 32767) / 65535.0f * 6.2831855f;
    const float r = std::sqrt(90000.0f - 299.0f * 299.0f);
    EXPECT_FLOAT_EQ(stars[1].x, r * std::cos(angle));
    EXPECT_FLOAT_EQ(stars[1].y, r * std::sin(angle));
    // The same field on every call, whatever the seed was; and the angles go all round.
    EXPECT_EQ(std::memcmp(MakeStarFieldPoints().data(), stars.data(), stars.size() * sizeof(StarPoint)), 0);
    int quadrants[4] = {};
    for (const StarPoint& s : stars)
        ++quadrants[(s.x >= 0 ? 0 : 1) + (s.y >= 0 ? 0 : 2)];
    for (int q : quadrants)
        EXPECT_GT(q, 100);
}

class PackagingModelDrawingTest : public PackagingModelTest {
protected:
    void SetUp() override
    {
        PackagingModelTest::SetUp();
        if (!lv::gl_available())
            GTEST_SKIP() << "no OpenGL";
        const GLint attributes[] = { AGL_RGBA, AGL_DEPTH_SIZE, 16, AGL_NONE };
        AGLPixelFormat format = aglChoosePixelFormat(nullptr, 0, attributes);
        ASSERT_NE(format, nullptr);
        context = aglCreateContext(format, nullptr);
        aglDestroyPixelFormat(format);
        ASSERT_NE(context, nullptr);
        frame.assign(kSize * kSize, 0);
        ASSERT_TRUE(aglSetOffScreen(context, kSize, kSize, kSize * 4, frame.data()));
        ASSERT_TRUE(aglSetCurrentContext(context));
    }
    void TearDown() override
    {
        // The model's display list goes with the reset, while the context is current.
        lv::test::reset_program_state();
        if (context) {
            aglSetCurrentContext(nullptr);
            aglDestroyContext(context);
        }
        PackagingModelTest::TearDown();
    }
    static constexpr int kSize = 96;
    AGLContext context = nullptr;
    std::vector<UInt32> frame;
};

TEST_F(PackagingModelDrawingTest, DrawsTheModelWhereItStands)
{
    // A square from (-1,-1) to (1,1) facing +z, drawn flat red on black.
    BeginPackagingModel("square.3ds", 0, 0);
    AddModelMaterial(white, white, white, "m", "", 0);
    AddModelVertex(0, 0, 0, 0, 0, -1, -1, 0);
    AddModelVertex(1, 0, 0, 0, 0, 1, -1, 0);
    AddModelVertex(1, 1, 0, 0, 0, 1, 1, 0);
    AddModelVertex(0, 1, 0, 0, 0, -1, 1, 0);
    AddModelTriangle(0, 1, 2, "m");
    AddModelTriangle(0, 2, 3, "m");
    FinishPackagingModel();
    EXPECT_NE(CurrentPackagingModel().displayList, 0u);
    glViewport(0, 0, kSize, kSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-2, 2, -2, 2, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    ResetModelView();
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 0, 0);
    // Turned 90 degrees about z in the model's own frame: a square stays a square, and the
    // caller's matrix is untouched.
    SetModelRotateStep(90);
    RotateModel(2, +1);
    PushModelMatrix();
    DrawModelMeshes(0);
    PopModelMatrix();
    aglSwapBuffers(context);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    lv::test::write_png(lv::test::test_output_dir() + "/packaging-model-square.png",
        lv::test::ImageView { frame.data(), kSize, kSize, kSize });
    auto red = [&](int x, int y) { return (frame[std::size_t(y * kSize + x)] & 0x00FFFFFF) == 0xFF0000; };
    // The square covers the middle half of the frame and nothing outside it.
    EXPECT_TRUE(red(kSize / 2, kSize / 2));
    EXPECT_TRUE(red(kSize / 4 + 2, kSize / 4 + 2));
    EXPECT_TRUE(red(3 * kSize / 4 - 2, 3 * kSize / 4 - 2));
    EXPECT_FALSE(red(kSize / 4 - 3, kSize / 2));
    EXPECT_FALSE(red(kSize / 2, 3 * kSize / 4 + 3));
    int count = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            count += red(x, y);
    EXPECT_NEAR(count, kSize * kSize / 4, kSize * 2);

    // The display list draws the same pixels.
    std::vector<UInt32> immediate = frame;
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 0, 0);
    PushModelMatrix();
    CallModelDisplayList();
    PopModelMatrix();
    aglSwapBuffers(context);
    EXPECT_EQ(frame, immediate);

    // Wireframe leaves the middle empty.
    SetWireframeMode(5);
    EXPECT_EQ(CurrentPackagingModel().wireframe, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    PushModelMatrix();
    DrawModelMeshes(0);
    PopModelMatrix();
    aglSwapBuffers(context);
    EXPECT_FALSE(red(kSize / 2 + 5, kSize / 2 - 9));
    SetWireframeMode(0);
}

TEST_F(PackagingModelDrawingTest, ReloadDeletesTheOldDisplayList)
{
    lv::set_bundle_directory(make_bundle("bundle-lists"));
    ASSERT_EQ(LoadPackagingModel(0, 1), "");
    const GLuint first = CurrentPackagingModel().displayList;
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(glIsList(first));
    // ResetModelView made the model matrix the identity.
    EXPECT_EQ(CurrentPackagingModel().modelMatrix[0], 1.0f);
    EXPECT_EQ(CurrentPackagingModel().modelMatrix[15], 1.0f);
    ASSERT_EQ(LoadPackagingModel(0, 1), "");
    EXPECT_FALSE(glIsList(first) && CurrentPackagingModel().displayList != first);
    // Twenty turns of 3 degrees about x make 60 degrees.
    SetModelRotateStep(3);
    for (int i = 0; i < 20; ++i)
        RotateModel(0, +1);
    EXPECT_NEAR(CurrentPackagingModel().modelMatrix[5], 0.5f, 1e-5);
    EXPECT_NEAR(CurrentPackagingModel().modelMatrix[6], std::sqrt(3.0f) / 2, 1e-5);
    BuildStarField();
    DrawStarField();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}
