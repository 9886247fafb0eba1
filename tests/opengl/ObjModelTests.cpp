// OBJ and MTL: the subset read, damaged files, normals and fitting, the writer's round trip,
// and assimp reading what we write.
#include "opengl/models/ObjModel.h"

#include "support/ImagePredicate.h"
#include "support/OutsideTools.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <random>
#include <regex>

namespace {

// A reset before each test is enough here: these tests hold their models in local variables and
// not in a shared current one.
class ObjModelTest : public ::testing::Test {
protected:
    void SetUp() override { lv::test::reset_program_state(); }
};

ObjReadResult read(std::string_view text, std::map<std::string, std::string> libraries = {})
{
    // The libraries come from the map and not from disk, and a path missing from it stands for a
    // file that cannot be opened. The map is captured by value, so the function keeps its own
    // copy.
    return ReadObjText(text, "models/test.obj", [libraries](const std::string& path) -> std::optional<std::string> {
        auto found = libraries.find(path);
        if (found == libraries.end())
            return std::nullopt;
        return found->second;
    });
}

TEST_F(ObjModelTest, ReadsTheSubset)
{
    const std::string text = "# a model\r\n"
                             "mtllib box.mtl\r\n"
                             "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\n"
                             "vn 0 0 1\nvn 0 1 0\n"
                             "vt 0 0\nvt 1 1\n"
                             "g box\r\n"
                             "usemtl red\n"
                             "f 1 2 3 4 5\n"
                             "f 1//2 3//1 5//2\n"
                             "f 1/1/1 2/2/2 -1/-1/-1\n"
                             "usemtl nothing\n"
                             "o ignored line\n";
    // The key has the folder in it, because a library's name is taken relative to the folder of
    // models/test.obj.
    const ObjReadResult r = read(text, { { "models/box.mtl", "newmtl red\nKd 1 0 0\nKa 0.5 0.5 0.5\nNs 500\nnewmtl blue\n" } });
    ASSERT_EQ(r.error, "");
    const ObjModel& m = *r.model;
    EXPECT_EQ(m.vertexCount, 5u);
    EXPECT_EQ(m.normalCount, 2u);
    EXPECT_EQ(m.texcoordCount, 2u);
    // The fan of five corners, then the two single triangles.
    ASSERT_EQ(m.triangleCount(), 5u);
    // Five corners give three triangles, all starting at corner 1. The indices are kept as in the
    // file, counted from 1.
    const std::uint32_t fan[3][3] = { { 1, 2, 3 }, { 1, 3, 4 }, { 1, 4, 5 } };
    for (int t = 0; t < 3; ++t)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(m.triangles[std::size_t(t)].vertexIndex[k], fan[t][k]);
    EXPECT_EQ(m.triangles[3].normalIndex[1], 1u);
    // The form 1//2 leaves the middle out, and index 0 stands for no texture coordinate.
    EXPECT_EQ(m.triangles[3].texcoordIndex[0], 0u);
    EXPECT_EQ(m.triangles[4].vertexIndex[2], 5u) << "-1 is the last vertex so far";
    // A negative index counts back within its own list: -1 means vertex 5 but texture coordinate
    // 2.
    EXPECT_EQ(m.triangles[4].texcoordIndex[2], 2u);
    // The group's name keeps its leading blank; CR LF leaves no line end in it.
    ASSERT_NE(m.groups.size(), 0u);
    // Still the last group after the line beginning with o, so that line opens no group.
    EXPECT_EQ(m.groups.back().name, " box");
    EXPECT_EQ(m.groups.back().triangles.size(), 5u);
    // Materials: "default", then the library's in order; Ns 500 is shininess 64.
    ASSERT_EQ(m.materials.size(), 3u);
    EXPECT_EQ(m.materials[0].name, "default");
    EXPECT_EQ(m.materials[1].diffuse[0], 1.0f);
    // Ns runs to 1000 and shininess to 128, so 500 * 128 / 1000 = 64. The writer turns it back
    // into 500 at the end of the test.
    EXPECT_FLOAT_EQ(m.materials[1].shininess, 64.0f);
    EXPECT_EQ(m.materials[2].diffuse[0], 0.8f) << "defaults";
    // The material belongs to the whole group, so a usemtl after the faces replaces red for the
    // triangles already read.
    EXPECT_EQ(m.groups.back().material, 0u) << "an unknown material name gives material 0";
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(r.warnings[0], "glmFindMaterial():  can't find material \"nothing\".");
    EXPECT_NE(glmWriteMTLText(m).find("Ns 500.000000"), std::string::npos);
}

TEST_F(ObjModelTest, DamagedFilesAreRefused)
{
    struct Case {
        const char* text;
        const char* message;
    };
    // Where three vertices exist, corners 4, 0 and -4 each lie just outside the valid 1 to 3 and
    // -1 to -3. The twenty-digit corner is too big for 64 bits, and nan is refused although common
    // number parsers accept it.
    const Case cases[] = {
        { "vp 1 2 3\n", "Unknown token \"vp\"" },
        { "v 0 0 0\nv 1 0 0\nf 1 2\n", "fewer than three" },
        { "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 4\n", "names a vertex" },
        { "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 0 1 2\n", "names a vertex" },
        { "v 0 0 0\nv 1 0 0\nv 1 1 0\nf -4 1 2\n", "names a vertex" },
        { "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1//1 2//1 3//1\n", "names a normal" },
        { "v 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0\nf 1/1 2/2 3/1\n", "texture coordinate" },
        { "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2/1 3\n", "mixes corner forms" },
        { "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 99999999999999999999\n", "not a face corner" },
        { "v 0 zero 0\n", "not a number" },
        { "v 0 0\n", "too few numbers" },
        { "v nan 0 0\n", "not a number" },
        { "mtllib missing.mtl\n", "can't open material file \"models/missing.mtl\"" },
    };
    for (const Case& c : cases) {
        const ObjReadResult r = read(c.text);
        // A refused file yields no model at all, not a partial one.
        EXPECT_FALSE(r.model.has_value()) << c.text;
        EXPECT_NE(r.error.find(c.message), std::string::npos) << c.text << " -> " << r.error;
    }
}

TEST_F(ObjModelTest, MutatedFilesNeverCrash)
{
    const std::string good = "v 0 0 0\nv 1 0 0\nv 1 1 0\nvn 0 0 1\nvt 0 0\ng a\nf 1/1/1 2/1/1 3/1/1\nf 3 2 1\n";
    std::mt19937 random(114);
    // Characters that OBJ files are made of, so many damaged files still parse and go on to the
    // later steps.
    const char alphabet[] = "vntfg/ -0123456789.\n\r#";
    for (int i = 0; i < 2000; ++i) {
        std::string text = good;
        // Characters are replaced in place, so the text keeps its length and the remainder is
        // never taken by zero. The - 1 leaves out the zero that ends the alphabet.
        for (int e = 0; e < 4; ++e)
            text[random() % text.size()] = alphabet[random() % (sizeof alphabet - 1)];
        ObjReadResult r = read(text);
        if (!r.model)
            continue;
        ObjModel& m = *r.model;
        // Facet normals come first, since the vertex normals are averaged from them. The damaged
        // model may have few faces or flat ones, and every step has to cope with that.
        glmFacetNormals(m);
        glmVertexNormals(m, 90);
        glmCentreAndFit(m);
        glmSphereTexture(m);
        glmFlipWinding(m);
        // Materials are left out of the mode. Whatever the steps above made of the model, the text
        // written must be accepted by the reader.
        const std::string written = glmWriteOBJText(m, GLM_SMOOTH | GLM_TEXTURE);
        EXPECT_TRUE(read(written).model.has_value()) << written;
    }
}

TEST_F(ObjModelTest, NormalsFollowTheAngle)
{
    // Two triangles sharing the edge 1-2, their facets 60 degrees apart.
    const std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0.5 -0.5 -0.8660254\nf 1 2 3\nf 2 1 4\n";
    // One limit above the 60 degrees between the facets and one below it.
    for (float angle : { 90.0f, 30.0f }) {
        ObjModel m = *read(text).model;
        glmFacetNormals(m);
        glmVertexNormals(m, angle);
        // Both corners are vertex 1: the first corner of face 1 2 3 and the second of face 2 1 4.
        const std::uint32_t a = m.triangles[0].normalIndex[0], b = m.triangles[1].normalIndex[1];
        if (angle == 90.0f) {
            EXPECT_EQ(a, b) << "one averaged normal at the shared vertex";
        } else {
            EXPECT_NE(a, b);
            // Normals are numbered from 1 and stored at three times their number, so + 2 is z. The
            // first triangle lies in the plane z = 0, which gives z = 1.
            EXPECT_FLOAT_EQ(m.normals[3 * a + 2], 1.0f) << "the first triangle keeps its facet normal";
        }
    }
}

TEST_F(ObjModelTest, FittingMeasuringAndTextures)
{
    // The extents are 4, 2 and 2 along x, y and z.
    ObjModel m = *read("v 0 -1 -1\nv 4 1 1\nv 2 0 1\nf 1 2 3\n").model;
    float size[3];
    glmMeasureModel(m, size);
    EXPECT_EQ(size[0], 4.0f);
    // The longest side, 4, is brought to length 2, so the scale is 2 / 4 = 0.5 and the model fits
    // -1 to 1.
    EXPECT_EQ(glmCentreAndFit(m), 0.5f);
    // Vertex 1 starts at element 3, as numbering begins at 1. Its x is (0 - 2) * 0.5 = -1, and
    // that of vertex 2 is (4 - 2) * 0.5 = 1.
    EXPECT_EQ(m.vertices[3], -1.0f);
    EXPECT_EQ(m.vertices[6], 1.0f);
    glmPlanarTexture(m);
    EXPECT_EQ(m.texcoordCount, 3u);
    // There is one texture coordinate for each vertex, under the vertex's own number.
    EXPECT_EQ(m.triangles[0].texcoordIndex[1], 2u);
    glmScaleModel(m, 2);
    EXPECT_EQ(m.vertices[6], 2.0f);
    ObjModel merged = *read("v 0 0 0\nv 1 0 0\nv 0.00001 0 0\nv 0 1 0\nf 1 2 4\nf 3 2 4\n").model;
    // Vertex 3 lies 0.00001 from vertex 1, inside the distance of 0.001. The result is the number
    // of vertices removed.
    EXPECT_EQ(glmMergeVertices(merged, 0.001f), 1u);
    EXPECT_EQ(merged.vertexCount, 3u);
    // The face 3 2 4 now starts at vertex 1, the one that was kept.
    EXPECT_EQ(merged.triangles[1].vertexIndex[0], 1u);
}

TEST_F(ObjModelTest, WriterRoundTripsAndAssimpReadsIt)
{
    const std::string text = "mtllib box.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                             "g side\nusemtl red\nf 1/1 2/2 3/3 4/4\n";
    ObjModel m = *read(text, { { "models/box.mtl", "newmtl red\nKd 1 0 0\n" } }).model;
    glmFacetNormals(m);
    glmVertexNormals(m, 90);
    const std::uint32_t mode = GLM_SMOOTH | GLM_TEXTURE | GLM_MATERIAL;
    const std::string written = glmWriteOBJText(m, mode);
    EXPECT_NE(written.find("# 4 vertices"), std::string::npos);
    EXPECT_NE(written.find("mtllib box.mtl"), std::string::npos);
    EXPECT_NE(written.find("usemtl red"), std::string::npos);
    // The writer's own MTL text is served under the same library name, so this reads back both
    // outputs together.
    const ObjReadResult again = read(written, { { "models/box.mtl", glmWriteMTLText(m) } });
    ASSERT_EQ(again.error, "");
    EXPECT_EQ(again.model->triangleCount(), m.triangleCount());
    // Exact equality works because all coordinates are 0 or 1, which decimal text keeps without
    // loss.
    EXPECT_EQ(again.model->vertices, m.vertices);
    // The materials are default and red; a second reading must not add another default.
    EXPECT_EQ(again.model->materials.size(), m.materials.size());
    // Writing asks for what is missing: the modes drop with warnings.
    std::vector<std::string> warnings;
    ObjModel bare = *read("v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3\n").model;
    glmWriteOBJText(bare, GLM_FLAT | GLM_MATERIAL, &warnings);
    // One warning for each mode: this model has no facet normals computed and no material library.
    EXPECT_EQ(warnings.size(), 2u);

    // Placed after the checks in memory, so those run without the tool.
    if (lv::test::run_program({ "assimp", "version" }) != 0)
        GTEST_SKIP() << "assimp is not installed";
    const std::string dir = lv::test::test_output_dir();
    const std::string path = dir + "/written.obj";
    ASSERT_EQ(glmWriteOBJ(m, path, mode), "");
    std::string info;
    ASSERT_EQ(lv::test::run_program({ "assimp", "info", path }, &info), 0);
    std::smatch match;
    ASSERT_TRUE(std::regex_search(info, match, std::regex("Faces:\\s+(\\d+)")));
    // The four-cornered face was split on reading, so both counts are 2.
    EXPECT_EQ(std::stoul(match[1]), m.triangleCount());
    EXPECT_NE(info.find("'red'"), std::string::npos) << "assimp read our material library";
}

}
