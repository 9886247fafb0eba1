// The one current packaging model of the program: the mesh the 3D views draw (interleaved
// vertices in the GL_T2F_N3F_V3F layout, materials with their triangles, the face list of
// every vertex, a display list and the model matrix), the builder that fills it from a
// reader, the list of bundled model files and the drawing and matrix operations.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// One vertex exactly as glInterleavedArrays(GL_T2F_N3F_V3F) reads it, and as the vertex
// files of the model writers store it.
struct ModelVertex {
    float s, t;
    float nx, ny, nz;
    float x, y, z;
};
static_assert(sizeof(ModelVertex) == 32, "the GL_T2F_N3F_V3F layout");

struct ModelTriangle {
    std::int32_t a, b, c;
    float nx, ny, nz;
};
static_assert(sizeof(ModelTriangle) == 24);

struct ModelMaterial {
    char name[52] {};
    float ambient[4] {};
    float diffuse[4] {};
    float specular[4] {};
    std::int32_t twoSided = 0;
    std::vector<ModelTriangle> triangles;
    std::vector<std::uint32_t> triangleIndices; // a, b, c per triangle, made by the finishing step
    char textureName[56] {};
    // Triangle strips, used only in strip mode.
    std::vector<std::int32_t> stripStarts;
    std::vector<std::int32_t> stripLengths;
    std::vector<std::uint32_t> stripIndices;
    std::int32_t triangleCount() const { return std::int32_t(triangles.size()); }
};

// A triangle of a vertex's face list: which material and which of its triangles.
struct FaceListNode {
    std::uint32_t material;
    std::uint32_t triangle;
};

// Per vertex, its triangles in the order they were linked (the newest last; walks go from
// the back, newest first). Held as one array of nodes with each vertex's run in it, so that
// linking a model of many thousand vertices costs two passes and no allocation per vertex.
class FaceLists {
public:
    std::size_t size() const { return starts_.empty() ? 0 : starts_.size() - 1; }
    bool empty() const { return size() == 0; }
    std::span<const FaceListNode> operator[](std::size_t vertex) const
    {
        return { nodes_.data() + starts_[vertex], nodes_.data() + starts_[vertex + 1] };
    }
    // Links every triangle of the materials into the lists of its three corners.
    void build(std::size_t vertexCount, const std::vector<ModelMaterial>& materials);
    void clear();
    void shrink_to_fit();

    class iterator {
    public:
        iterator(const FaceLists* lists, std::size_t at)
            : lists_(lists)
            , at_(at)
        {
        }
        std::span<const FaceListNode> operator*() const { return (*lists_)[at_]; }
        iterator& operator++()
        {
            ++at_;
            return *this;
        }
        bool operator!=(const iterator& other) const { return at_ != other.at_; }

    private:
        const FaceLists* lists_;
        std::size_t at_;
    };
    iterator begin() const { return { this, 0 }; }
    iterator end() const { return { this, size() }; }

private:
    std::vector<std::uint32_t> starts_; // vertex count + 1 offsets into nodes_
    std::vector<FaceListNode> nodes_;
};

struct PackagingModel {
    char name[1024] {};
    std::vector<ModelVertex> vertices;
    std::vector<ModelMaterial> materials;
    FaceLists faceLists;
    std::uint32_t displayList = 0;
    std::int32_t wireframe = 0;
    std::int32_t clockwiseFront = 0;
    std::int32_t normalsFlipped = 0;
    std::int32_t useStrips = 0;
    std::int32_t centreOnLoad = 0;
    float centroidSum[3] {};
    float scale = 1.0f;
    float modelMatrix[16] {};
    float savedView[16] {};
    std::int32_t rotateStep = 3;
    std::int32_t translateStep = 10;

    std::int32_t vertexCount() const { return std::int32_t(vertices.size()); }
    std::int32_t materialCount() const { return std::int32_t(materials.size()); }
};

// The program's current packaging model (reset with the program state).
PackagingModel& CurrentPackagingModel();

// ---- The mesh builder: Release, Begin, materials, vertices and triangles, Finish. ----
void BeginPackagingModel(const char* fileName, std::int32_t useStrips, std::int32_t centreOnLoad);
void AddModelVertex(float s, float t, float nx, float ny, float nz, float x, float y, float z);
void AddModelMaterial(const float ambient[4], const float diffuse[4], const float specular[4], const char* name,
    const char* textureName, std::int32_t twoSided);
// Stores the unit face normal; true when the triangle has no area (nothing stored).
bool ComputeTriangleNormal(ModelTriangle& triangle);
// Corners that are not vertices of the model drop the triangle (as a zero-area one is).
void AddModelTriangle(std::int32_t a, std::int32_t b, std::int32_t c, const char* materialName);
// Links the face lists, computes the vertex normals, centres, makes the index arrays (or
// strips) and, when a GL context is current, compiles the display list.
void FinishPackagingModel();
void GetModelBounds(float* minY, float* minX, float* maxY, float* maxX, float* minZ, float* maxZ);
// Frees the model's storage and its display list.
void ReleasePackagingModel();
// Strip mode's stripifier (in-process): strips of one material's triangles, each strip's
// indices in the order GL_TRIANGLE_STRIP draws them with the triangles' own winding.
void BuildModelStrips(ModelMaterial& material);

// ---- The list of bundled models. ----
struct PackagingModelEntry {
    const char* fileName;
    bool cylindrical;
    float scale;
};
constexpr int kPackagingModelCount = 11;
// Entries 0 to 10; any other entry gives the fallback row.
const PackagingModelEntry& PackagingModelListEntry(std::int32_t entry);
// Writes the model folder ("<bundle>/Data3d/") into `path`; false when the bundle folder is
// unknown or the path would not fit 1023 characters.
bool BuildModelFolderPath(std::string* path);
// Replaces the current model by the entry's file. A load that fails keeps the previous model
// (a damaged or missing file never leaves the views with nothing to draw); the answer is the
// reader's message, "" on success.
std::string LoadPackagingModel(std::int32_t entry, std::int32_t resetView);
// The same for any 3DS file (the developer switch that shows a model).
std::string LoadPackagingModelFile(const std::string& path, bool cylindrical, float scale, std::int32_t resetView);

// ---- Drawing and matrices (the caller's GL context current). ----
void PushModelMatrix();
void PopModelMatrix();
void SaveViewAndLoadIdentity();
void LoadModelMatrix();
void StoreModelMatrix();
void LoadTranslation(std::int32_t x, std::int32_t y, std::int32_t z);
void ResetModelView();
void SetModelRotateStep(std::int32_t degrees);
void SetModelTranslateStep(std::int32_t units);
// axis 0, 1, 2 for x, y, z; sign -1 or +1.
void RotateModel(int axis, int sign);
void TranslateView(int axis, int sign);
void RotateView(int axis, int sign);
void DrawModelMeshes(std::int32_t textured);
void DrawModelMeshesLit(std::int32_t lit);
void BuildModelDisplayList(std::int32_t immediate);
void CallModelDisplayList();
void ShrinkModel();
void GrowModel();
void ToggleModelFrontFace();
void FlipModelNormals();
void SetWireframeMode(std::int32_t on);
void ToggleWireframeMode();
// The star-field backdrop: 600 points on a sphere of radius 300, one per unit of height,
// at angles from QuickDraw's Random seeded with 10 (the caller's seed is kept).
struct StarPoint {
    float x, y, z;
};
std::vector<StarPoint> MakeStarFieldPoints();
void BuildStarField();
void DrawStarField();

// The seam rule of cylindrical mappings: when the three values spread over more than 0.9,
// those below 0.1 move up by 1.
void CloseTextureSeam(float v[3]);
