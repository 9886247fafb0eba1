// Wavefront OBJ models with MTL material libraries: the reader over text, the writer, the
// normal, fitting and texture-coordinate operations, and drawing through GL. The arrays of
// positions, normals, texture coordinates and facet normals are 1-based as OBJ numbers
// them: entry i starts at element 3i (2i for texture coordinates), entry 0 is unused.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum : std::uint32_t {
    GLM_NONE = 0,
    GLM_FLAT = 1,
    GLM_SMOOTH = 2,
    GLM_TEXTURE = 4,
    GLM_COLOR = 8,
    GLM_MATERIAL = 16,
};

struct ObjTriangle {
    std::uint32_t vertexIndex[3] {};
    std::uint32_t normalIndex[3] {};
    std::uint32_t texcoordIndex[3] {};
    std::uint32_t facetNormalIndex = 0;
};
static_assert(sizeof(ObjTriangle) == 40);

struct ObjMaterial {
    std::string name;
    float diffuse[4] = { 0.8f, 0.8f, 0.8f, 1.0f };
    float ambient[4] = { 0.2f, 0.2f, 0.2f, 1.0f };
    float specular[4] = { 0.0f, 0.0f, 0.0f, 1.0f };
    float shininess = 65.0f;
};

struct ObjGroup {
    std::string name;
    std::vector<std::uint32_t> triangles;
    std::uint32_t material = 0;
};

struct ObjModel {
    std::string path;
    std::string materialLibrary;
    std::uint32_t vertexCount = 0, normalCount = 0, texcoordCount = 0, facetNormalCount = 0;
    std::vector<float> vertices, normals, texcoords, facetnorms;
    std::vector<ObjTriangle> triangles;
    std::vector<ObjMaterial> materials;
    // In the order they were made; the classic list is newest first, so walks that follow
    // it (drawing, writing) go from the back.
    std::vector<ObjGroup> groups;
    float position[3] {};

    std::uint32_t triangleCount() const { return std::uint32_t(triangles.size()); }
};

// A read: the model, or the reason there is none. `warnings` holds what was tolerated
// (an unknown material name).
struct ObjReadResult {
    std::optional<ObjModel> model;
    std::string error;
    std::vector<std::string> warnings;
};

// Gives the bytes of the material library at a path, or nothing when it cannot be read.
using ObjLibraryLoader = std::function<std::optional<std::string>(const std::string& path)>;

// Reads OBJ text; `path` names the model (its folder is where "mtllib" libraries are
// looked for, through `loader`). Refused: a keyword starting with "v" other than v, vn and
// vt, a face with fewer than three corners or corners of mixed forms, an index that names
// nothing (0, past the count, or a relative index before the first entry), numbers that
// are not numbers, a library that cannot be read.
ObjReadResult ReadObjText(std::string_view text, const std::string& path, const ObjLibraryLoader& loader);
// Reads an OBJ file and its library from disk.
ObjReadResult glmReadOBJFile(const std::string& path);
// Reads an OBJ file beside the bundle folder.
ObjReadResult glmReadOBJ(const std::string& bundleRelativeName);
// Reads MTL text into the model's materials (material 0 "default", then one per newmtl).
void ReadMtlText(ObjModel& model, std::string_view text);

// The OBJ text of the model for the mode bits, and its material library's text (written
// only in material mode when the model has a library name). Mode bits whose data is
// missing are dropped, each with a warning in `warnings`.
std::string glmWriteOBJText(const ObjModel& model, std::uint32_t mode, std::vector<std::string>* warnings = nullptr);
std::string glmWriteMTLText(const ObjModel& model);
// Writes the OBJ file (and, in material mode, the library beside it) safely; "" on success,
// else the reason.
std::string glmWriteOBJ(const ObjModel& model, const std::string& path, std::uint32_t mode);

void glmFacetNormals(ObjModel& model);
// Smooth normals: at each vertex, the facets within `angleDegrees` of the first facet there
// share their averaged normal; the others keep their own.
void glmVertexNormals(ObjModel& model, float angleDegrees);
void glmMeasureModel(const ObjModel& model, float size[3]);
float glmCentreAndFit(ObjModel& model);
void glmScaleModel(ObjModel& model, float factor);
void glmFlipWinding(ObjModel& model);
void glmPlanarTexture(ObjModel& model);
void glmSphereTexture(ObjModel& model);
// Merges positions closer than epsilon on every axis; answers how many were removed.
std::uint32_t glmMergeVertices(ObjModel& model, float epsilon);
// The group of that name, or null; glmEnsureGroup makes it when missing.
ObjGroup* glmLookupGroup(ObjModel& model, std::string_view name);
ObjGroup& glmEnsureGroup(ObjModel& model, std::string_view name);
// The material's index; 0 (with a warning) when the name is unknown.
std::uint32_t glmFindMaterial(const ObjModel& model, std::string_view name, std::vector<std::string>* warnings = nullptr);

// Draws the model (a GL context current); glmCompileList answers a new display list
// holding one glmDraw.
void glmDraw(const ObjModel& model, std::uint32_t mode, std::vector<std::string>* warnings = nullptr);
std::uint32_t glmCompileList(const ObjModel& model, std::uint32_t mode);
