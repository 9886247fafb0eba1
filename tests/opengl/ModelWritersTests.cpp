// The model writers: compaction, the big-endian binary files, and the C header compiled by
// gcc and run against a stand-in GL that counts what the display list would draw.
#include "opengl/models/ModelWriters.h"
#include "opengl/models/PackagingModel.h"

#include "support/ImagePredicate.h"
#include "support/OutsideTools.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// Ten vertices and three triangles in two materials, with vertices 4, 6 and 8 unused and 3 and 9
// shared. Compaction therefore has something to drop and something to reuse.
class ModelWritersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        const float white[4] = { 1, 1, 1, 1 }, grey[4] = { 0.5f, 0.25f, 0.125f, 1 };
        BeginPackagingModel("ZQColaCan.3ds", 0, 0);
        AddModelMaterial(white, grey, white, "first", "", 0);
        AddModelMaterial(grey, white, grey, "second", "label.png", 0);
        // Each vertex can be told by its values. Vertex 7 has s = 0.7 and position (1, 2, 1),
        // because 7 / 3 is an integer division.
        for (int i = 0; i < 10; ++i)
            AddModelVertex(float(i) / 10, 0, 0, 0, 0, float(i % 3), float(i / 3), float(i % 2));
        AddModelTriangle(7, 3, 9, "first");
        AddModelTriangle(9, 3, 5, "first");
        AddModelTriangle(0, 1, 2, "second");
        FinishPackagingModel();
    }
    void TearDown() override { lv::test::reset_program_state(); }
};

// The bytes go through an unsigned type first; as plain char, a value above 0x7F could turn
// negative and spoil the upper bits.
std::uint16_t be16(const std::string& b, std::size_t at) { return std::uint16_t((std::uint8_t(b[at]) << 8) | std::uint8_t(b[at + 1])); }

float be_float(const std::string& b, std::size_t at)
{
    // The high half comes first; the assembled bits are then copied into a float in the machine's
    // own order.
    const std::uint32_t bits = std::uint32_t(be16(b, at)) << 16 | be16(b, at + 2);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

TEST_F(ModelWritersTest, CompactionRenumbersInOrderOfFirstUse)
{
    const CompactedMaterial c = CompactMaterial(CurrentPackagingModel(), 0, false);
    EXPECT_EQ(c.vertices, (std::vector<std::uint32_t> { 7, 3, 9, 5 }));
    // The old numbers 7, 3, 9, 5 become 0, 1, 2, 3. The second triangle, 9-3-5, reuses two of them
    // and reads 2, 1, 3.
    EXPECT_EQ(c.indices, (std::vector<std::uint32_t> { 0, 1, 2, 2, 1, 3 }));
}

TEST_F(ModelWritersTest, BinaryModelIsBigEndian)
{
    std::string error;
    const std::string bmf = ModelBMFBytes(CurrentPackagingModel(), &error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(be16(bmf, 0), 2u);
    EXPECT_EQ(be16(bmf, 2), 0u);
    // Material 0: an empty texture name is length 1 and one zero byte.
    EXPECT_EQ(be16(bmf, 4), 1u);
    EXPECT_EQ(bmf[6], '\0');
    // The material's colours start at byte 7, after two 16-bit values, the name length and the one
    // name byte. Each takes three floats, so the second, diffuse, is 12 bytes further on.
    EXPECT_EQ(be_float(bmf, 7 + 12), 0.5f) << "diffuse r";
    // Three colours of 12 bytes make the 36.
    const std::size_t vertices = 7 + 36;
    EXPECT_EQ(be16(bmf, vertices), 4u);
    // The first compacted vertex is vertex 7: s = 0.7, x = 1, y = 2.
    EXPECT_FLOAT_EQ(be_float(bmf, vertices + 2), 0.7f);
    // A vertex is eight floats: s, t and the normal fill 20 bytes, then x is at 20 and y at 24.
    EXPECT_EQ(be_float(bmf, vertices + 2 + 20), 1.0f);
    EXPECT_EQ(be_float(bmf, vertices + 2 + 24), 2.0f);
    // Past the 16-bit vertex count and four vertices of 32 bytes.
    const std::size_t triangles = vertices + 2 + 4 * 32;
    EXPECT_EQ(be16(bmf, triangles), 2u);
    // The 2 skips the triangle count and the 6 the first triangle's three 16-bit indices, so these
    // are the second triangle's corners 2, 1, 3.
    EXPECT_EQ(be16(bmf, triangles + 2 + 6), 2u);
    EXPECT_EQ(be16(bmf, triangles + 2 + 8), 1u);
    EXPECT_EQ(be16(bmf, triangles + 2 + 10), 3u);
    // Clockwise front faces write each triangle (a, c, b).
    CurrentPackagingModel().clockwiseFront = 1;
    // Only the corner order changes, not the size, so the offsets worked out above still hold. The
    // first triangle (0, 1, 2) is now (0, 2, 1).
    const std::string cw = ModelBMFBytes(CurrentPackagingModel(), &error);
    EXPECT_EQ(be16(cw, triangles + 2 + 2), 2u);
    EXPECT_EQ(be16(cw, triangles + 2 + 4), 1u);

    const std::string mmf = ModelMMFBytes(CurrentPackagingModel(), &error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(be16(mmf, 0), 2u);
    // Name, then four 16-byte colour groups, then V and T, then vertices x first.
    const std::size_t counts = 2 + 2 + 1 + 64;
    // Four vertices and two triangles for this material, the same compacted numbers as in the
    // other format.
    EXPECT_EQ(be16(mmf, counts), 4u);
    EXPECT_EQ(be16(mmf, counts + 2), 2u);
    EXPECT_EQ(be_float(mmf, counts + 4), 1.0f) << "x of vertex 7";
}

TEST_F(ModelWritersTest, CHeaderCompilesAndRebuildsTheModel)
{
    const std::string header = ModelCHeaderText(CurrentPackagingModel());
    // Searching backwards from position 0 can match only at the very start of the text.
    EXPECT_EQ(header.rfind("#include \"gl.h\"\n\n", 0), 0u);
    // Two materials of three colours with four floats each give 24.
    EXPECT_NE(header.find("static GLfloat GL3DS_MATERIAL_ZQColaCan[24] = {\n"), std::string::npos);
    // All ten vertices of eight floats each, unused ones included: the header does not compact.
    EXPECT_NE(header.find("static GLfloat GL3DS_VERTEX_ZQColaCan[80];"), std::string::npos);
    // The indices are therefore the original vertex numbers, both materials in one list.
    EXPECT_NE(header.find("7,3,9,\n9,3,5,\n0,1,2};\n\n"), std::string::npos);
    // The first material's two triangles use six indices, so the second material's start at 6.
    EXPECT_NE(header.find("&GL3DS_INDEX_ZQColaCan[6]);"), std::string::npos);

    // Placed after the text checks, so those run on a machine without a compiler too.
    if (lv::test::run_program({ "gcc", "--version" }) != 0)
        GTEST_SKIP() << "no C compiler";
    const std::string dir = lv::test::test_output_dir() + "/c-header";
    std::filesystem::create_directories(dir);
    ASSERT_EQ(WriteModelCHeader(CurrentPackagingModel(), dir), "");
    // The vertices are in a separate binary file, 32 bytes for each of the ten.
    EXPECT_EQ(std::filesystem::file_size(dir + "/ZQColaCan.gl"), 10u * 32u);
    // A stand-in GL: the calls the header makes, counting the triangles drawn and checking
    // the vertices came back in this machine's byte order.
    std::ofstream(dir + "/gl.h") << R"(#include <stdio.h>
typedef float GLfloat; typedef unsigned int GLuint; typedef unsigned int GLenum;
enum { GL_T2F_N3F_V3F, GL_COMPILE, GL_CCW, GL_CW, GL_CULL_FACE, GL_BACK, GL_FRONT_AND_BACK, GL_FILL, GL_LINE,
  GL_FRONT, GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_UNSIGNED_INT };
static const GLfloat *arrays; static int triangles;
static int glGenLists(int n) { return 1; }
static void glInterleavedArrays(int f, int s, const void *p) { arrays = (const GLfloat *) p; }
static void glNewList(int l, int m) {} static void glEndList(void) {} static void glFrontFace(int m) {}
static void glEnable(int c) {} static void glDisable(int c) {} static void glCullFace(int c) {}
static void glPolygonMode(int f, int m) {} static void glMaterialfv(int f, int p, const GLfloat *v) {}
static void glDrawElements(int mode, int count, int type, const GLuint *i) { triangles += count / 3; }
)";
    // Different exit codes tell a failed initialiser, 2, from wrong vertex data, 3. Vertex 7
    // starts at float 7 * 8, with x at + 5 and y at + 6.
    std::ofstream(dir + "/main.c") << R"(#include "ZQColaCan.h"
int main(void) {
  if (GL3DS_initialize_ZQColaCan() != 1) return 2;
  /* vertex 7: s 0.7, x 1, y 2 */
  if (arrays[7 * 8] < 0.69f || arrays[7 * 8] > 0.71f || arrays[7 * 8 + 5] != 1.0f || arrays[7 * 8 + 6] != 2.0f) return 3;
  printf("%d\n", triangles);
  return 0;
}
)";
    ASSERT_EQ(lv::test::run_program({ "gcc", "-Wall", "-Werror", "-Wno-unused-function", "-Wno-unused-parameter", "-o",
                  dir + "/rebuild", dir + "/main.c", "-I", dir }, nullptr, true),
        0);
    std::string out;
    // The initialiser opens "ZQColaCan.gl" in the current folder: run it from there.
    ASSERT_EQ(lv::test::run_program({ "sh", "-c", "cd \"$0\" && ./rebuild", dir }, &out), 0);
    // Two triangles from the first material and one from the second.
    EXPECT_EQ(out, "3\n");
}

TEST_F(ModelWritersTest, FilesAreNamedAfterTheModel)
{
    const std::string dir = lv::test::test_output_dir() + "/named";
    std::filesystem::create_directories(dir);
    EXPECT_EQ(WriteModelBMF(CurrentPackagingModel(), dir), "");
    EXPECT_EQ(WriteModelMMF(CurrentPackagingModel(), dir), "");
    EXPECT_TRUE(std::filesystem::exists(dir + "/ZQColaCan.bmf"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/ZQColaCan.mmf"));
    // A folder that does not exist must come back as an error text; the empty string means
    // success.
    EXPECT_NE(WriteModelBMF(CurrentPackagingModel(), dir + "/no/such/folder"), "");
}

}
