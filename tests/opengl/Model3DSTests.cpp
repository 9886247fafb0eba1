// 3DS files: what the reader keeps, the axis exchange and face order of the built model,
// the files it refuses, random damage, and agreement with assimp on files it made and on
// ours.
#include "opengl/models/Model3DS.h"
#include "opengl/models/PackagingModel.h"

#include "support/ImagePredicate.h"
#include "support/OutsideTools.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <random>
#include <regex>

namespace {

// A small chunk writer for hand-made files, damaged ones included.
struct Chunks {
    // Multi-byte values go in low byte first, as u16 and u32 append them.
    std::vector<std::uint8_t> bytes;
    // Start offsets of the chunks begun and not yet ended, innermost last, so end() closes the
    // chunk begun most recently.
    std::vector<std::size_t> open;
    // Writes the six-byte header with a length of 0 as a placeholder. The size is unknown until
    // the contents are written, so end() fills it in.
    Chunks& begin(std::uint16_t id)
    {
        open.push_back(bytes.size());
        u16(id);
        u32(0);
        return *this;
    }
    Chunks& end()
    {
        // Needs an open chunk: an end() without its begin() would read the back of an empty
        // vector.
        const std::size_t at = open.back();
        open.pop_back();
        // Counted from the id, so the length takes in the header itself and any nested chunks. A
        // chunk with no contents has length 6.
        const std::uint32_t length = std::uint32_t(bytes.size() - at);
        // The + 2 skips the id. The four bytes are copied in the machine's own order, which agrees
        // with u32() on a little-endian machine.
        std::memcpy(&bytes[at + 2], &length, 4);
        return *this;
    }
    Chunks& u8(std::uint8_t v)
    {
        bytes.push_back(v);
        return *this;
    }
    Chunks& u16(std::uint16_t v)
    {
        // The low byte goes first: 0x1234 is stored as 34 12.
        u8(std::uint8_t(v));
        return u8(std::uint8_t(v >> 8));
    }
    Chunks& u32(std::uint32_t v)
    {
        u16(std::uint16_t(v));
        return u16(std::uint16_t(v >> 16));
    }
    Chunks& f32(float f)
    {
        std::uint32_t b;
        // Copies the bit pattern, so the float goes out through u32() in the same byte order as
        // the integers.
        std::memcpy(&b, &f, 4);
        return u32(b);
    }
    Chunks& text(const std::string& s)
    {
        // The characters carry no length of their own; the zero byte added next ends them.
        bytes.insert(bytes.end(), s.begin(), s.end());
        return u8(0);
    }
};

// One triangle mesh: vertices, faces (with flags) and optional material group.
Chunks triangle_file(std::uint16_t flags, bool group, std::uint16_t corner = 2)
{
    // The two chunks begun first put the main header at offset 0 and the mesh header at offset 6.
    // The refusal test patches the mesh length at that place, so nothing may be written between
    // them.
    Chunks c;
    c.begin(k3DSMain).begin(k3DSMesh);
    c.begin(k3DSMaterial).begin(k3DSMaterialName).text("red").end();
    c.begin(k3DSSpecular).begin(k3DSColorBytes).u8(255).u8(128).u8(0).end().end();
    c.end();
    c.begin(k3DSObject).text("tri").begin(k3DSTriangleMesh);
    c.begin(k3DSVertexList).u16(3);
    // File coordinates, z up: (0,0,0), (1,0,0), (0,0,1).
    c.f32(0).f32(0).f32(0).f32(1).f32(0).f32(0).f32(0).f32(0).f32(1);
    c.end();
    // One face: the count, corners 0, 1 and the caller's third corner, then the flags word. With
    // three vertices, the default corner 2 is the last valid one and 3 is the first invalid one.
    c.begin(k3DSFaceList).u16(1).u16(0).u16(1).u16(corner).u16(flags);
    // The group is a chunk nested inside the face list, so it has to be written before the end()
    // that closes that list.
    if (group)
        c.begin(k3DSFaceMaterial).text("red").u16(1).u16(0).end();
    c.end();
    c.end().end();
    c.end().end();
    // Each begin() has met its end() by now, so no placeholder length is left in the bytes.
    return c;
}

// The span borrows the bytes. Passing a temporary Chunks works inside one call, because the
// temporary lives until the full expression ends, but the span must not be kept beyond that.
std::span<const std::uint8_t> span_of(const Chunks& c) { return std::span(c.bytes); }

// The packaging model is shared program state, reached through CurrentPackagingModel(), and some
// tests end with one still current. Resetting on both sides keeps it from passing between tests.
class Model3DSTest : public ::testing::Test {
protected:
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override { lv::test::reset_program_state(); }
};

TEST_F(Model3DSTest, ReadsMeshesMaterialsAndColours)
{
    // The file's bytes are gone after this statement while the result is still read below, so the
    // model has to hold its own copies of names and lists.
    const Read3DSResult r = Read3DSBytes(span_of(triangle_file(3, true)));
    ASSERT_EQ(r.error, "");
    // ASSERT and not EXPECT, since the next line indexes the list.
    ASSERT_EQ(r.model.objects.size(), 1u);
    const Object3DS& o = r.model.objects[0];
    EXPECT_EQ(o.name, "tri");
    EXPECT_EQ(o.vertices.size(), 3u);
    ASSERT_EQ(o.faces.size(), 1u);
    ASSERT_EQ(o.groups.size(), 1u);
    EXPECT_EQ(o.groups[0].materialName, "red");
    EXPECT_FALSE(r.model.needsDefaultMaterial);
    ASSERT_EQ(r.model.materials.size(), 1u);
    // 24-bit colours are divided by 256, not 255.
    EXPECT_FLOAT_EQ(r.model.materials[0].specular[0], 0.99609375f);
    // 128 / 256 is exactly 0.5, while 128 / 255 would be about 0.502, so this value tells the two
    // divisors apart.
    EXPECT_FLOAT_EQ(r.model.materials[0].specular[1], 0.5f);
    EXPECT_FLOAT_EQ(r.model.materials[0].specular[2], 0.0f);
}

// The axis exchange, the a-c-b corner order, flags 7 and the default material, by table.
TEST_F(Model3DSTest, BuiltModelExchangesAxesAndKeepsFacesFrontFacing)
{
    // One row: the file to make and the triangle and materials expected from it.
    struct Case {
        std::uint16_t flags;
        bool group;
        std::int32_t b, c;            // corners b and c of the built triangle (a is 0)
        const char* material0;       // name of material 0
        std::size_t materials;
    };
    // The file's corners are 0, 1, 2. Flags 3 come out as a-c-b, giving (0, 2, 1); flags 7 keep
    // (0, 1, 2). Without a group the material count rises from 1 to 2, and WG_DEFAULT takes place
    // 0 ahead of red.
    const Case cases[] = {
        { 3, true, 2, 1, "red", 1 },
        { 7, true, 1, 2, "red", 1 },
        { 3, false, 2, 1, "WG_DEFAULT", 2 },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << k.flags << " group " << k.group);
        // Build3DSModel fills the current packaging model, so each row begins its own and releases
        // it at the end.
        BeginPackagingModel("tri.3ds", 0, 0);
        const Read3DSResult r = Read3DSBytes(span_of(triangle_file(k.flags, k.group)));
        ASSERT_EQ(r.error, "");
        Build3DSModel(r.model, false);
        const PackagingModel& m = CurrentPackagingModel();
        ASSERT_EQ(m.materials.size(), k.materials);
        EXPECT_STREQ(m.materials[0].name, k.material0);
        // The triangle is in the first material that has one; the default material is
        // two-sided, so it holds the reversed copy as well.
        std::size_t found = 0;
        // Searches all materials instead of assuming an index. The final count of 1 shows that in
        // the ungrouped row red stays empty while the default material holds the triangle.
        for (const ModelMaterial& mat : m.materials) {
            if (mat.triangles.empty())
                continue;
            ++found;
            // The corner checks below look at the first triangle of the list, which is the forward
            // copy when there are two.
            EXPECT_EQ(mat.triangles.size(), mat.twoSided ? 2u : 1u);
            EXPECT_EQ(mat.triangles[0].a, 0);
            EXPECT_EQ(mat.triangles[0].b, k.b);
            EXPECT_EQ(mat.triangles[0].c, k.c);
        }
        EXPECT_EQ(found, 1u);
        // File (1,0,0) and (0,0,1) become (1,0,0) and (0,1,0): y and z exchanged.
        EXPECT_EQ(m.vertices[2].y, 1.0f);
        EXPECT_EQ(m.vertices[2].z, 0.0f);
        ReleasePackagingModel();
    }
    // Built once more, because the loop released each of its models and the normal check needs a
    // current one.
    BeginPackagingModel("tri.3ds", 0, 0);
    Build3DSModel(Read3DSBytes(span_of(triangle_file(3, true))).model, false);
    // The built triangle is (0, 2, 1), with corners (0,0,0), (0,1,0) and (1,0,0). The cross
    // product of its edges (0,1,0) and (1,0,0) is (0, 0, -1).
    const ModelTriangle& t = CurrentPackagingModel().materials[0].triangles[0];
    // The file's face normal (0, -1, 0) becomes (0, 0, -1): the exchange keeps each face's
    // outward side.
    EXPECT_FLOAT_EQ(t.nz, -1.0f);
}

TEST_F(Model3DSTest, CylindricalMappingAndFileCoordinates)
{
    // The model is put together in memory and not read from bytes, so its mapping list can be
    // given any length.
    Model3DS model;
    Object3DS o;
    o.name = "m";
    // File (x, y, z) = (0, 1, 0): after the exchange x = 0, z = 1.
    o.vertices = { { 0, 1, 0 }, { 1, 0, 0 }, { 0, 0, 1 } };
    // Three corners, then the flags.
    o.faces = { { 0, 1, 2, 0 } };
    o.mapCoords = { { 0.25f, 0.75f } }; // shorter than the vertex list
    // The group names a material the model does not list. The checks below look at vertices alone.
    o.groups = { FaceGroup3DS { "x", { 0 } } };
    model.objects.push_back(o);
    BeginPackagingModel("m.3ds", 0, 0);
    // With true, s and t are computed from the vertex position; with false, further down, they
    // come from the file's mapping list.
    Build3DSModel(model, true);
    EXPECT_FLOAT_EQ(CurrentPackagingModel().vertices[0].s, 0.5f);
    // About -0.0065: a t slightly below 0 is the expected result and is not clamped.
    EXPECT_FLOAT_EQ(CurrentPackagingModel().vertices[0].t, (0 - 2.1f) / 4.6f + 0.45f);
    // The same source model is built a second time, so the two results differ through the flag
    // alone.
    ReleasePackagingModel();
    BeginPackagingModel("m.3ds", 0, 0);
    Build3DSModel(model, false);
    EXPECT_EQ(CurrentPackagingModel().vertices[0].s, 0.25f);
    // The mapping list has one entry, so vertex 1 has none of its own and must not be read from
    // past the end of the list.
    EXPECT_EQ(CurrentPackagingModel().vertices[1].s, 0.0f) << "past the mapping list: (0, 0)";
}

TEST_F(Model3DSTest, WriterRoundTrips)
{
    Model3DS model;
    Material3DS red;
    red.name = "red";
    red.diffuse[0] = 1;
    // 0.5 has an exact float value, so the check after the round trip can ask for equality without
    // a tolerance.
    red.specular[1] = 0.5f;
    red.twoSided = 1;
    red.mapFileName = "label.png";
    model.materials.push_back(red);
    // Two objects that differ in name and in having a matrix, so a value carried over from one
    // object to the next would show.
    for (int n = 0; n < 2; ++n) {
        Object3DS o;
        o.name = "part" + std::to_string(n);
        o.vertices = { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0 } };
        o.mapCoords = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
        // The square is split along the diagonal 0-2. The fourth numbers, 3 and 7, are face flags
        // that must come back unchanged.
        o.faces = { { 0, 1, 2, 3 }, { 0, 2, 3, 7 } };
        o.groups = { FaceGroup3DS { "red", { 0, 1 } } };
        // Both objects get a changed matrix, but only the second is marked as having one. The flag
        // must return false for the first, and the matrix value is compared for the second alone.
        o.hasMatrix = n == 1;
        o.matrix[0] = 2;
        model.objects.push_back(o);
    }
    const std::vector<std::uint8_t> bytes = Write3DSBytes(model);
    const Read3DSResult r = Read3DSBytes(bytes);
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.model.objects.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(r.model.objects[i].name, model.objects[i].name);
        EXPECT_EQ(r.model.objects[i].vertices, model.objects[i].vertices);
        EXPECT_EQ(r.model.objects[i].mapCoords, model.objects[i].mapCoords);
        EXPECT_EQ(r.model.objects[i].faces, model.objects[i].faces);
        EXPECT_EQ(r.model.objects[i].groups[0].faceNumbers, model.objects[i].groups[0].faceNumbers);
        EXPECT_EQ(r.model.objects[i].hasMatrix, model.objects[i].hasMatrix);
    }
    EXPECT_EQ(r.model.objects[1].matrix[0], 2.0f);
    ASSERT_EQ(r.model.materials.size(), 1u);
    EXPECT_EQ(r.model.materials[0].name, "red");
    EXPECT_EQ(r.model.materials[0].twoSided, 1);
    EXPECT_EQ(r.model.materials[0].mapFileName, "label.png");
    EXPECT_EQ(r.model.materials[0].specular[1], 0.5f);
}

// Files the reader must refuse, each with a message and an empty model.
TEST_F(Model3DSTest, HostileFilesAreRefused)
{
    // The message is a fragment looked for inside the error, so the reader may add details around
    // it.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    std::vector<Case> cases;
    cases.push_back({ "empty", {}, "Not 3ds data" });
    // A complete six-byte chunk with a correct length of 6, so its id, 0x3D4D read low byte first,
    // is what gets it refused.
    cases.push_back({ "not 3DS", { 0x4D, 0x3D, 6, 0, 0, 0 }, "Not 3ds data" });
    {
        // One buffer is patched three times. Each push_back copies the bytes, so the earlier cases
        // keep their own damage.
        Chunks c = triangle_file(3, true);
        std::uint32_t zero = 0;
        // Offset 6 is past the main header, and 2 more skip the mesh id. A length of 0 would leave
        // a reader that steps by length standing still.
        std::memcpy(&c.bytes[6 + 2], &zero, 4); // the mesh chunk's length
        cases.push_back({ "length 0", c.bytes, "shorter than its header" });
        // One less than the six-byte header, the largest length that is still too short.
        std::uint32_t five = 5;
        std::memcpy(&c.bytes[6 + 2], &five, 4);
        cases.push_back({ "length 5", c.bytes, "shorter than its header" });
        // The mesh chunk starts at offset 6, so a length equal to the whole file puts its end six
        // bytes past its parent's.
        std::uint32_t past = std::uint32_t(c.bytes.size());
        std::memcpy(&c.bytes[6 + 2], &past, 4);
        cases.push_back({ "past the parent", c.bytes, "runs past" });
    }
    cases.push_back({ "face corner past the vertices", triangle_file(3, true, 3).bytes, "names a vertex" });
    {
        Chunks c;
        // All lengths and corners are valid here. The fault is the group's face number 1, where
        // the one face has number 0.
        c.begin(k3DSMain).begin(k3DSMesh).begin(k3DSObject).text("o").begin(k3DSTriangleMesh);
        c.begin(k3DSVertexList).u16(3);
        for (int i = 0; i < 9; ++i)
            c.f32(float(i));
        c.end();
        c.begin(k3DSFaceList).u16(1).u16(0).u16(1).u16(2).u16(0);
        c.begin(k3DSFaceMaterial).text("m").u16(1).u16(1).end();
        // Closes the face list, the triangle mesh, the object, the mesh and the main chunk, in
        // that order.
        c.end().end().end().end().end();
        cases.push_back({ "group face number past the faces", c.bytes, "names a face" });
    }
    {
        Chunks c;
        // 128 characters before the zero byte, one over the limit of 127.
        c.begin(k3DSMain).begin(k3DSMesh).begin(k3DSObject).text(std::string(128, 'n')).end().end().end();
        cases.push_back({ "128-byte name", c.bytes, "longer than 127" });
    }
    {
        Chunks c;
        c.begin(k3DSMain).begin(k3DSMesh).begin(k3DSObject).text("o").begin(k3DSTriangleMesh);
        // 40,000 vertices of three floats would take 480,000 bytes, and the chunk holds 12. The
        // chunk lengths agree with each other, so the count itself has to be checked against the
        // space left.
        c.begin(k3DSVertexList).u16(40000).f32(0).f32(0).f32(0).end();
        c.end().end().end().end();
        cases.push_back({ "40,000 vertices claimed in a short list", c.bytes, "count runs past" });
    }
    {
        Chunks c = triangle_file(3, true);
        // The lengths stay as written, so the main chunk now claims nine bytes more than the data
        // has.
        c.bytes.resize(c.bytes.size() - 9);
        cases.push_back({ "truncated", c.bytes, "Error reading file" });
    }
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const Read3DSResult r = Read3DSBytes(k.bytes);
        EXPECT_NE(r.error.find(k.message), std::string::npos) << r.error;
        // In the files from triangle_file the red material stands before the faulty face. An empty
        // model shows that parts read before the error are dropped as well.
        EXPECT_TRUE(r.model.objects.empty());
        EXPECT_TRUE(r.model.materials.empty());
    }
}

TEST_F(Model3DSTest, LargeMeshesWithinTheFormatAreRead)
{
    // Counts are unsigned 16-bit: 40,000 real vertices are a valid mesh.
    Model3DS model;
    Object3DS o;
    o.name = "big";
    // A grid of 200 columns and 200 rows: vertex 201 is (1, 1, 0).
    for (int i = 0; i < 40000; ++i)
        o.vertices.push_back({ float(i % 200), float(i / 200), 0 });
    // The sum is done in int, so it does not wrap at 16 bits. i takes the even numbers 0 to 39798,
    // which makes 19,900 faces; an even i is never the last in its row, so i + 1 stays in that
    // row.
    for (std::uint16_t i = 0; i + 201 < 40000; i += 2)
        o.faces.push_back({ i, std::uint16_t(i + 1), std::uint16_t(i + 200), 0 });
    // Stores a copy, so o.faces can still be counted at the end of the test.
    model.objects.push_back(o);
    const Read3DSResult r = Read3DSBytes(Write3DSBytes(model));
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.model.objects[0].vertices.size(), 40000u);
    BeginPackagingModel("big.3ds", 0, 1);
    Build3DSModel(r.model, false);
    // 40,000 does not fit a signed 16-bit count, where it would turn into -25,536.
    EXPECT_EQ(CurrentPackagingModel().vertexCount(), 40000);
    // Without a material group the faces land in the two-sided default material: twice.
    EXPECT_EQ(CurrentPackagingModel().materials[0].triangleCount(), 2 * std::int32_t(o.faces.size()));
}

// Random damage to a good file: every result is a model or a message, never a crash (the
// sanitizer build runs this too).
TEST_F(Model3DSTest, MutatedFilesNeverCrash)
{
    const std::vector<std::uint8_t> good = triangle_file(7, true).bytes;
    // A fixed seed, so a round that fails comes up again when the same build is run.
    std::mt19937 random(57);
    int refused = 0;
    for (int i = 0; i < 2000; ++i) {
        std::vector<std::uint8_t> bytes = good;
        // One to four edits a file.
        const int edits = 1 + int(random() % 4);
        for (int e = 0; e < edits; ++e) {
            switch (random() % 3) {
            case 0:
                // The size is not zero here: the good file has bytes, and the loop stops as soon
                // as an edit empties the list.
                bytes[random() % bytes.size()] = std::uint8_t(random());
                break;
            case 1:
                // The new size is 0 up to one less than the old, so this edit shortens the file
                // every time and can empty it.
                bytes.resize(random() % bytes.size());
                break;
            default:
                // An inserted byte shifts everything behind it, so the enclosing lengths no longer
                // fit their contents.
                if (!bytes.empty())
                    bytes.insert(bytes.begin() + std::ptrdiff_t(random() % bytes.size()), std::uint8_t(random()));
                break;
            }
            // A further edit would take a remainder by zero. The empty list still goes to the
            // reader below.
            if (bytes.empty())
                break;
        }
        const Read3DSResult r = Read3DSBytes(bytes);
        if (!r.error.empty()) {
            ++refused;
            continue;
        }
        BeginPackagingModel("m.3ds", 0, 1);
        // Odd rounds use the computed mapping and even rounds the file's own, so damaged models go
        // through both.
        Build3DSModel(r.model, (i & 1) != 0);
        for (const ModelMaterial& m : CurrentPackagingModel().materials)
            for (const ModelTriangle& t : m.triangles)
                ASSERT_LT(t.c, CurrentPackagingModel().vertexCount());
        ReleasePackagingModel();
    }
    // Guards the test itself: if hardly any file were refused, the damage would not be reaching
    // the reader's checks.
    EXPECT_GT(refused, 100);
}

// Any exit status other than 0 counts as not installed.
bool have_assimp() { return lv::test::run_program({ "assimp", "version" }) == 0; }

// "Vertices: N" and "Faces: N" of `assimp info`.
bool assimp_counts(const std::string& file, long* vertices, long* faces)
{
    // The match object below refers into this string, so the string must stay unchanged while the
    // match is in use.
    std::string out;
    if (lv::test::run_program({ "assimp", "info", file }, &out) != 0)
        return false;
    std::smatch m;
    if (!std::regex_search(out, m, std::regex("Vertices:\\s+(\\d+)")))
        return false;
    *vertices = std::stol(m[1]);
    // The vertex count is already stored by now, so a false return from here leaves that output
    // changed.
    if (!std::regex_search(out, m, std::regex("Faces:\\s+(\\d+)")))
        return false;
    *faces = std::stol(m[1]);
    return true;
}

TEST_F(Model3DSTest, AgreesWithAssimp)
{
    if (!have_assimp())
        GTEST_SKIP() << "assimp is not installed (scripts/install-deps installs it)";
    const std::string dir = lv::test::test_output_dir();
    // Ours, read by assimp.
    Model3DS model;
    Material3DS grey;
    grey.name = "grey";
    model.materials.push_back(grey);
    Object3DS o;
    o.name = "box";
    o.vertices = { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0 }, { 0, 0, 1 }, { 1, 0, 1 }, { 1, 1, 1 }, { 0, 1, 1 } };
    // Bottom, top and one side of the cube, two triangles each. They use all eight vertices, which
    // the vertex check below relies on.
    o.faces = { { 0, 2, 1, 0 }, { 0, 3, 2, 0 }, { 4, 5, 6, 0 }, { 4, 6, 7, 0 }, { 0, 1, 5, 0 }, { 0, 5, 4, 0 } };
    o.groups = { FaceGroup3DS { "grey", { 0, 1, 2, 3, 4, 5 } } };
    model.objects.push_back(o);
    const std::string ours = dir + "/ours.3ds";
    const std::vector<std::uint8_t> bytes = Write3DSBytes(model);
    // The stream is a temporary that closes the file at the end of the statement, so the data is
    // on disk before assimp opens it.
    std::ofstream(ours, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    long vertices = 0, faces = 0;
    ASSERT_TRUE(assimp_counts(ours, &vertices, &faces));
    EXPECT_EQ(faces, 6);
    // assimp splits vertices per face corner; the faces are what both count alike.
    EXPECT_GE(vertices, 8);

    // One assimp made, read by us: the same face count.
    const std::string obj = dir + "/made.obj", made = dir + "/made.3ds";
    // Five vertices and three triangles; OBJ numbers its corners from 1.
    std::ofstream(obj) << "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nf 1 2 3\nf 1 3 4\nf 1 2 5\n";
    ASSERT_EQ(lv::test::run_program({ "assimp", "export", obj, made }), 0);
    ASSERT_TRUE(assimp_counts(made, &vertices, &faces));
    const Read3DSResult r = Read3DSFile(made);
    ASSERT_EQ(r.error, "");
    // Summed over all objects, since the file may hold more than one and assimp's counts are for
    // the whole of it.
    long ourFaces = 0, ourVertices = 0;
    for (const Object3DS& object : r.model.objects) {
        ourFaces += long(object.faces.size());
        ourVertices += long(object.vertices.size());
    }
    EXPECT_EQ(ourFaces, faces);
    EXPECT_EQ(ourVertices, vertices);
    BeginPackagingModel("made.3ds", 0, 1);
    Build3DSModel(r.model, false);
    std::int32_t triangles = 0;
    for (const ModelMaterial& m : CurrentPackagingModel().materials)
        triangles += m.triangleCount();
    // A face in a two-sided material is stored twice, so equal numbers also show that no face fell
    // into the default material.
    EXPECT_EQ(triangles, faces);
}

}
