// The current packaging model: the mesh builder, the list of bundled models, loading by
// list entry, and the drawing and matrix operations of the 3D views.
#include "opengl/models/PackagingModel.h"

#include "foundation/Keyboard.h"
#include "foundation/ResetRegistry.h"
#include "opengl/models/Model3DS.h"
#include "platform/core/Time.h"
#include "platform/files/Bundle.h"
#include "platform/gl/OpenGL.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>

namespace {

// The one packaging model that the functions below share. Loading checks the file first, then
// releases the old mesh, starts a new one and fills it. Vertices and materials must be added
// before the triangles that use them, since AddModelTriangle checks both. FinishPackagingModel
// then derives face lists, vertex normals, index arrays or strips, and the display list. Later
// edits change the vertices and recompile that list, because drawing from it does not look at the
// vertices again.
PackagingModel g_model;
GLuint g_starList = 0;

void reset_packaging_model()
{
    // Display lists belong to the GL; a reset without a context only forgets their names.
    if (aglGetCurrentContext()) {
        if (g_model.displayList)
            glDeleteLists(g_model.displayList, 1);
        if (g_starList)
            glDeleteLists(g_starList, 1);
    }
    g_model = PackagingModel {};
    g_starList = 0;
}

const lv::RegisterReset g_reset_packaging_model("packaging model", 888, reset_packaging_model);

// Copies at most size - 1 characters and terminates the result: with size 4, "abcdef" becomes
// "abc". A null text gives an empty string. The size must be at least 1, because the subtraction
// is unsigned and would wrap at 0.
void copy_text(char* out, std::size_t size, const char* text)
{
    std::size_t n = text ? std::strlen(text) : 0;
    if (n > size - 1)
        n = size - 1;
    if (n)
        std::memcpy(out, text, n);
    out[n] = 0;
}

bool gl_current() { return aglGetCurrentContext() != nullptr; }

// The array has one slot more than the list has entries; PackagingModelListEntry answers that
// extra slot for an index outside the list.
const PackagingModelEntry kModelList[kPackagingModelCount + 1] = {
    { "ZQColaCan.3ds", true, 190.0f },
    { "bag.3ds", false, 28.0f },
    { "Billboard.3ds", false, 7.5f },
    { "football.3ds", false, 8.0f },
    { "GoodsCrate.3ds", false, 1.5f },
    { "SauceBottle.3ds", true, 125.0f },
    { "PepperSauce.3ds", false, 140.0f },
    { "TUBE.3ds", false, 0.24f },
    { "Mug.3ds", true, 6.5f },
    { "wineglass.3ds", false, 190.0f },
    { "WineGoblet.3ds", false, 2.0f },
    { "ZQColaCan.3ds", true, 145.0f },
};

// Key codes of the developer switches (US layout).
constexpr UInt16 kKeyH = 4, kKey8 = 28, kKey0 = 29;

}

// Gives the live model, not a copy. Positions or normals changed through it reach the compiled
// display list only after BuildModelDisplayList runs again.
PackagingModel& CurrentPackagingModel() { return g_model; }

// Every corner index must be below vertexCount, which AddModelTriangle ensures before it stores a
// triangle. For four vertices and the triangles (0,1,2) and (0,2,3), the corner counts are 2, 1,
// 2, 1 and starts_ ends as 0, 2, 3, 5, 6, so vertex 2 owns nodes 3 and 4.
void FaceLists::build(std::size_t vertexCount, const std::vector<ModelMaterial>& materials)
{
    // Count each vertex's triangles, lay the runs out one after another, then fill them in
    // linking order.
    starts_.assign(vertexCount + 1, 0);
    for (const ModelMaterial& material : materials)
        for (const ModelTriangle& tr : material.triangles) {
            // Counts go one slot late, so that the running sum below turns slot v into the start
            // of vertex v's run and slot v + 1 into its end.
            ++starts_[std::size_t(tr.a) + 1];
            ++starts_[std::size_t(tr.b) + 1];
            ++starts_[std::size_t(tr.c) + 1];
        }
    for (std::size_t v = 0; v < vertexCount; ++v)
        starts_[v + 1] += starts_[v];
    nodes_.resize(starts_[vertexCount]);
    // A separate write position for each vertex, without the closing total. Advancing starts_
    // itself would destroy the run boundaries.
    std::vector<std::uint32_t> next(starts_.begin(), starts_.end() - 1);
    for (std::uint32_t mi = 0; mi < materials.size(); ++mi) {
        const std::vector<ModelTriangle>& triangles = materials[mi].triangles;
        for (std::uint32_t ti = 0; ti < triangles.size(); ++ti) {
            const ModelTriangle& tr = triangles[ti];
            nodes_[next[std::size_t(tr.a)]++] = { mi, ti };
            nodes_[next[std::size_t(tr.b)]++] = { mi, ti };
            nodes_[next[std::size_t(tr.c)]++] = { mi, ti };
        }
    }
}

void FaceLists::clear()
{
    starts_.clear();
    nodes_.clear();
}

// clear() keeps the capacity; this asks for the memory back, which is why ReleasePackagingModel
// calls both.
void FaceLists::shrink_to_fit()
{
    starts_.shrink_to_fit();
    nodes_.shrink_to_fit();
}

// ---- Builder ----

void BeginPackagingModel(const char* fileName, std::int32_t useStrips, std::int32_t centreOnLoad)
{
    PackagingModel& m = g_model;
    // The display list name, scale and matrices are not touched here. LoadPackagingModelFile
    // therefore calls ReleasePackagingModel first, so the old list is deleted before
    // FinishPackagingModel stores a new name over it.
    m.vertices.clear();
    m.materials.clear();
    m.faceLists.clear();
    m.wireframe = 0;
    m.clockwiseFront = 0;
    m.normalsFlipped = 0;
    m.centroidSum[0] = m.centroidSum[1] = m.centroidSum[2] = 0;
    m.useStrips = useStrips;
    m.centreOnLoad = centreOnLoad;
    // The name is the file name without its four-character extension.
    const std::size_t length = fileName ? std::strlen(fileName) : 0;
    // "Mug.3ds" has seven characters, so three are kept: "Mug". The extension itself is not
    // examined; a name shorter than four characters gives an empty result, and a long one is cut
    // to leave room for the terminator.
    const std::size_t keep = std::min<std::size_t>(length >= 4 ? length - 4 : 0, sizeof(m.name) - 1);
    if (keep)
        std::memcpy(m.name, fileName, keep);
    m.name[keep] = 0;
}

void AddModelVertex(float s, float t, float nx, float ny, float nz, float x, float y, float z)
{
    // The order of texture coordinates, normal, position is the layout that GL_T2F_N3F_V3F
    // describes to glInterleavedArrays, which reads this array directly with stride 0. Reordering
    // or adding members would break that.
    g_model.vertices.push_back(ModelVertex { s, t, nx, ny, nz, x, y, z });
    g_model.centroidSum[0] += x;
    g_model.centroidSum[1] += y;
    g_model.centroidSum[2] += z;
}

// Each colour pointer must give four floats, which are copied. Both names are cut to their
// buffers, and the stored name is what AddModelTriangle compares with.
void AddModelMaterial(const float ambient[4], const float diffuse[4], const float specular[4], const char* name,
    const char* textureName, std::int32_t twoSided)
{
    ModelMaterial material;
    copy_text(material.name, sizeof(material.name), name);
    copy_text(material.textureName, sizeof(material.textureName), textureName);
    std::memcpy(material.ambient, ambient, sizeof(material.ambient));
    std::memcpy(material.diffuse, diffuse, sizeof(material.diffuse));
    std::memcpy(material.specular, specular, sizeof(material.specular));
    material.twoSided = twoSided;
    g_model.materials.push_back(std::move(material));
}

// Answers true when there is no usable normal, leaving the triangle's normal as it was: the
// corners are collinear or coincide, or the squared length is not finite. Otherwise the unit
// normal follows the winding: (0,0,0), (1,0,0), (0,1,0) gives edges (1,0,0) and (-1,1,0) and the
// normal (0,0,1).
bool ComputeTriangleNormal(ModelTriangle& triangle)
{
    const ModelVertex& pa = g_model.vertices[std::size_t(triangle.a)];
    const ModelVertex& pb = g_model.vertices[std::size_t(triangle.b)];
    const ModelVertex& pc = g_model.vertices[std::size_t(triangle.c)];
    const float ux = pb.x - pa.x, uy = pb.y - pa.y, uz = pb.z - pa.z;
    const float vx = pc.x - pb.x, vy = pc.y - pb.y, vz = pc.z - pb.z;
    const float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    const float squared = nx * nx + ny * ny + nz * nz;
    if (squared == 0.0f || !std::isfinite(squared))
        return true;
    const float inverse = 1.0f / std::sqrt(squared);
    triangle.nx = nx * inverse;
    triangle.ny = ny * inverse;
    triangle.nz = nz * inverse;
    return false;
}

// Silently drops a triangle with an index out of range or without a usable normal, and any
// triangle added before the first material. A null or unknown material name falls back to material
// 0; among equal names the first wins.
void AddModelTriangle(std::int32_t a, std::int32_t b, std::int32_t c, const char* materialName)
{
    const std::int32_t count = g_model.vertexCount();
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count || g_model.materials.empty())
        return;
    ModelTriangle triangle { a, b, c, 0, 0, 0 };
    if (ComputeTriangleNormal(triangle))
        return;
    ModelMaterial* material = &g_model.materials[0];
    for (ModelMaterial& candidate : g_model.materials)
        if (materialName && std::strcmp(candidate.name, materialName) == 0) {
            material = &candidate;
            break;
        }
    material->triangles.push_back(triangle);
    // Swapping two corners reverses the winding and so the normal. The copy goes in directly after
    // its front, giving fronts even indices and copies odd ones; FinishPackagingModel tells them
    // apart by that parity.
    if (material->twoSided) {
        ModelTriangle back { a, c, b, 0, 0, 0 };
        if (!ComputeTriangleNormal(back))
            material->triangles.push_back(back);
    }
}

void FinishPackagingModel()
{
    // The steps depend on their order: normals are found by walking the face lists, and the
    // display list must come last because it takes in the final positions, normals and indices.
    PackagingModel& m = g_model;
    // 1. Face lists: each triangle in the lists of its three corners.
    m.faceLists.build(m.vertices.size(), m.materials);
    // 2. Vertex normals weighted by the turn at each corner (180 degrees less the
    // interior angle).
    for (std::size_t v = 0; v < m.vertices.size(); ++v) {
        ModelVertex& vertex = m.vertices[v];
        float sum[3] = { 0, 0, 0 };
        float total = 0;
        const std::span<const FaceListNode> list = m.faceLists[v];
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            // A two-sided material holds each triangle as a pair, the reversed copy second;
            // counting the copies would cancel every normal to nothing, so the front alone
            // decides.
            if (m.materials[it->material].twoSided && (it->triangle & 1))
                continue;
            const ModelTriangle& tr = m.materials[it->material].triangles[it->triangle];
            // p is the corner after v in the winding and q the one before it. For the triangle (5,
            // 9, 2) and v = 9, p is 2 and q is 5.
            std::int32_t p = tr.b, q = tr.c;
            if (std::size_t(tr.b) == v) {
                p = tr.c;
                q = tr.a;
            } else if (std::size_t(tr.c) == v) {
                p = tr.a;
                q = tr.b;
            }
            const ModelVertex& P = m.vertices[std::size_t(p)];
            const ModelVertex& Q = m.vertices[std::size_t(q)];
            // Plain square roots: the three-argument hypot guards against overflow that float
            // positions squared in double cannot reach, and cost most of a large model's load.
            const auto distance = [](double dx, double dy, double dz) { return std::sqrt(dx * dx + dy * dy + dz * dz); };
            const double e1 = distance(double(P.x) - vertex.x, double(P.y) - vertex.y, double(P.z) - vertex.z);
            const double e2 = distance(double(Q.x) - vertex.x, double(Q.y) - vertex.y, double(Q.z) - vertex.z);
            const double e3 = distance(double(P.x) - Q.x, double(P.y) - Q.y, double(P.z) - Q.z);
            // A neighbour at the same position leaves no angle to measure, and the division below
            // would be by zero.
            if (e1 == 0 || e2 == 0)
                continue;
            // This is the law of cosines with its sign reversed, so acos gives 180 degrees less
            // the interior angle. With all three sides 1 the value is -0.5, which is 120 degrees
            // for a 60 degree corner. The clamp keeps rounding from pushing the value past 1 or
            // -1, where acos gives NaN.
            const double cosine = std::clamp((e3 * e3 - e1 * e1 - e2 * e2) / (2 * e1 * e2), -1.0, 1.0);
            const float w = float(std::acos(cosine));
            sum[0] += w * tr.nx;
            sum[1] += w * tr.ny;
            sum[2] += w * tr.nz;
            total += w;
        }
        // A vertex no triangle uses keeps a zero normal.
        if (total > 0) {
            sum[0] /= total;
            sum[1] /= total;
            sum[2] /= total;
            const float length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
            // Facets facing opposite ways can cancel out; the normal then stays zero instead of
            // becoming NaN.
            if (length > 0) {
                sum[0] /= length;
                sum[1] /= length;
                sum[2] /= length;
            }
        }
        vertex.nx = sum[0];
        vertex.ny = sum[1];
        vertex.nz = sum[2];
    }
    // 3. Centring on the vertex centroid.
    if (m.centreOnLoad && !m.vertices.empty()) {
        // The centroid is the mean of all added vertices, including those that no triangle uses: x
        // values 0, 0 and 3 give 1 and become -1, -1 and 2. The normals found above stay valid,
        // since moving the whole mesh changes no direction. The sums are not cleared, so this runs
        // once for each BeginPackagingModel.
        const float n = float(m.vertices.size());
        const float cx = m.centroidSum[0] / n, cy = m.centroidSum[1] / n, cz = m.centroidSum[2] / n;
        for (ModelVertex& vertex : m.vertices) {
            vertex.x -= cx;
            vertex.y -= cy;
            vertex.z -= cz;
        }
    }
    // 4 and 5. Index arrays or strips.
    for (ModelMaterial& material : m.materials) {
        material.triangleIndices.clear();
        material.triangleIndices.reserve(material.triangles.size() * 3);
        for (const ModelTriangle& tr : material.triangles) {
            material.triangleIndices.push_back(std::uint32_t(tr.a));
            material.triangleIndices.push_back(std::uint32_t(tr.b));
            material.triangleIndices.push_back(std::uint32_t(tr.c));
        }
        if (m.useStrips)
            BuildModelStrips(material);
    }
    // 6. The display list, when there is a GL to hold it.
    if (gl_current()) {
        // glGenLists answers 0 on failure, and BuildModelDisplayList does nothing for the name 0.
        m.displayList = glGenLists(1);
        BuildModelDisplayList(0);
    }
}

// Greedy strips: start at an unused triangle, walk across the edge the strip's next
// triangle must share, taking an unused neighbour while there is one. Each strip keeps the
// winding of its first triangle; a triangle that joins no strip is a strip of three.
void BuildModelStrips(ModelMaterial& material)
{
    // Strip i is the run of stripLengths[i] indices beginning at stripStarts[i] in stripIndices.
    // Clearing all three lets the strips be rebuilt from the triangles.
    material.stripStarts.clear();
    material.stripLengths.clear();
    material.stripIndices.clear();
    const std::size_t count = material.triangles.size();
    // Edges are keyed with their direction. Two neighbours of the same winding run along their
    // shared edge in opposite directions: (0,1,2) holds 1 to 2 while (2,1,3) holds 2 to 1. A
    // vector is kept because several triangles may hold the same directed edge.
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::vector<std::uint32_t>> byEdge;
    auto key = [](std::uint32_t u, std::uint32_t v) { return std::make_pair(u, v); };
    for (std::uint32_t i = 0; i < count; ++i) {
        const ModelTriangle& t = material.triangles[i];
        byEdge[key(std::uint32_t(t.a), std::uint32_t(t.b))].push_back(i);
        byEdge[key(std::uint32_t(t.b), std::uint32_t(t.c))].push_back(i);
        byEdge[key(std::uint32_t(t.c), std::uint32_t(t.a))].push_back(i);
    }
    std::vector<bool> used(count, false);
    // The unused triangle holding the directed edge (u, v), and its third corner.
    auto take = [&](std::uint32_t u, std::uint32_t v, std::uint32_t* third) -> bool {
        auto found = byEdge.find(key(u, v));
        if (found == byEdge.end())
            return false;
        for (std::uint32_t i : found->second) {
            if (used[i])
                continue;
            const ModelTriangle& t = material.triangles[i];
            const std::uint32_t c[3] = { std::uint32_t(t.a), std::uint32_t(t.b), std::uint32_t(t.c) };
            // The edge may begin at any of the three corners, so each rotation is tried; the
            // corner left over extends the strip.
            for (int k = 0; k < 3; ++k)
                if (c[k] == u && c[(k + 1) % 3] == v) {
                    *third = c[(k + 2) % 3];
                    used[i] = true;
                    return true;
                }
        }
        return false;
    };
    for (std::uint32_t i = 0; i < count; ++i) {
        if (used[i])
            continue;
        // Marked before the walk so that the strip cannot take its own first triangle again. As
        // take() marks what it hands out, each triangle ends in exactly one strip.
        used[i] = true;
        const ModelTriangle& t = material.triangles[i];
        std::vector<std::uint32_t> strip = { std::uint32_t(t.a), std::uint32_t(t.b), std::uint32_t(t.c) };
        for (;;) {
            const std::size_t n = strip.size();
            // Triangle k of a strip is (k, k+1, k+2) for even k and (k+1, k, k+2) for odd k;
            // the next one (index n-2) shares the edge of the last two indices, in the
            // direction its own winding needs.
            const std::uint32_t p = strip[n - 2], q = strip[n - 1];
            std::uint32_t third = 0;
            // From (0,1,2) the strip has n = 3, so the next triangle is number 1, an odd one, and
            // the edge wanted is 2 to 1. Triangle (2,1,3) holds it and adds 3. With n = 4 the next
            // is even and the edge wanted is 2 to 3, in plain order. Asking for the wrong
            // direction would join triangles of opposite winding.
            const bool nextOdd = ((n - 2) % 2) == 1;
            const bool found = nextOdd ? take(q, p, &third) : take(p, q, &third);
            if (!found)
                break;
            strip.push_back(third);
        }
        // The start must be taken before the insert, while the size of stripIndices is still the
        // position of this strip's first index.
        material.stripStarts.push_back(std::int32_t(material.stripIndices.size()));
        material.stripLengths.push_back(std::int32_t(strip.size()));
        material.stripIndices.insert(material.stripIndices.end(), strip.begin(), strip.end());
    }
}

// Mind the parameter order: Y comes before X. Only vertices used by triangles count, because the
// walk goes through the face lists. Triangles are visited once per corner, which cannot change a
// minimum or maximum. With no triangles nothing is written, so the caller's values stay.
void GetModelBounds(float* minY, float* minX, float* maxY, float* maxX, float* minZ, float* maxZ)
{
    bool first = true;
    for (std::size_t v = 0; v < g_model.faceLists.size(); ++v)
        for (const FaceListNode& node : g_model.faceLists[v]) {
            const ModelTriangle& tr = g_model.materials[node.material].triangles[node.triangle];
            for (std::int32_t corner : { tr.a, tr.b, tr.c }) {
                const ModelVertex& p = g_model.vertices[std::size_t(corner)];
                if (first) {
                    *minX = *maxX = p.x;
                    *minY = *maxY = p.y;
                    *minZ = *maxZ = p.z;
                    first = false;
                    continue;
                }
                // The first corner set both ends to one value, so the minimum never exceeds the
                // maximum and a value below one cannot also be above the other.
                if (p.x < *minX)
                    *minX = p.x;
                else if (p.x > *maxX)
                    *maxX = p.x;
                if (p.y < *minY)
                    *minY = p.y;
                else if (p.y > *maxY)
                    *maxY = p.y;
                if (p.z < *minZ)
                    *minZ = p.z;
                else if (p.z > *maxZ)
                    *maxZ = p.z;
            }
        }
}

// Drops the mesh and its display list but keeps the name, scale, matrices and step sizes, so a
// view can carry over from one model to the next.
void ReleasePackagingModel()
{
    if (g_model.displayList && gl_current())
        glDeleteLists(g_model.displayList, 1);
    g_model.displayList = 0;
    g_model.vertices.clear();
    g_model.vertices.shrink_to_fit();
    g_model.materials.clear();
    g_model.materials.shrink_to_fit();
    g_model.faceLists.clear();
    g_model.faceLists.shrink_to_fit();
}

// ---- The model list and loading ----

const PackagingModelEntry& PackagingModelListEntry(std::int32_t entry)
{
    if (entry < 0 || entry >= kPackagingModelCount)
        return kModelList[kPackagingModelCount];
    return kModelList[entry];
}

// Turns a bundle folder "/Apps/Shop" into "/Apps/Shop/Data3d/". On false, *path is unchanged; on
// true it ends in a slash, so a file name can be appended directly.
bool BuildModelFolderPath(std::string* path)
{
    std::string folder = lv::bundle_directory();
    if (folder.empty())
        return false;
    if (folder.back() != '/')
        folder += '/';
    folder += "Data3d/";
    if (folder.size() > 1022)
        return false;
    *path = folder;
    return true;
}

std::string LoadPackagingModelFile(const std::string& path, bool cylindrical, float scale, std::int32_t resetView)
{
    if (path.size() > 1023)
        return "The model's path is too long.";
    // Read and check the whole file before the current model is touched, so a failure
    // leaves the previous model drawable.
    Read3DSResult read = Read3DSFile(path);
    if (!read.error.empty())
        return read.error;
    ReleasePackagingModel();
    g_model.scale = scale;
    const std::size_t slash = path.find_last_of('/');
    // Passes only the part after the last slash, so "/a/Mug.3ds" names the model "Mug". The 0 and
    // 1 choose index arrays over strips and ask for centring on the centroid.
    BeginPackagingModel(slash == std::string::npos ? path.c_str() : path.c_str() + slash + 1, 0, 1);
    // Holding H while loading reverses the cylindrical setting for this load only; the list entry
    // does not change.
    if (IsKeyDown(kKeyH))
        cylindrical = !cylindrical;
    Build3DSModel(read.model, cylindrical);
    if (resetView && gl_current())
        ResetModelView();
    return "";
}

// An entry outside the list is not an error: the fallback row is loaded. The result is empty on
// success, else the reason.
std::string LoadPackagingModel(std::int32_t entry, std::int32_t resetView)
{
    std::string folder;
    if (!BuildModelFolderPath(&folder))
        return "The model folder cannot be found.";
    const PackagingModelEntry& row = PackagingModelListEntry(entry);
    return LoadPackagingModelFile(folder + row.fileName, row.cylindrical, row.scale, resetView);
}

// ---- Matrices ----

void PushModelMatrix()
{
    // Applies the model's matrix on top of the current view. Each call needs a PopModelMatrix to
    // restore the view and keep the matrix stack level.
    glPushMatrix();
    glMultMatrixf(g_model.modelMatrix);
}

void PopModelMatrix() { glPopMatrix(); }

// There is a single saved view, so a second save replaces the first. The callers here multiply it
// back in right after their own step.
void SaveViewAndLoadIdentity()
{
    glGetFloatv(GL_MODELVIEW_MATRIX, g_model.savedView);
    glLoadIdentity();
}

void LoadModelMatrix()
{
    // Pairs with StoreModelMatrix, which reads the result back and pops. In between, GL calls act
    // on the model's matrix alone, and the view waits on the stack.
    glPushMatrix();
    glLoadMatrixf(g_model.modelMatrix);
}

void StoreModelMatrix()
{
    glGetFloatv(GL_MODELVIEW_MATRIX, g_model.modelMatrix);
    glPopMatrix();
}

void LoadTranslation(std::int32_t x, std::int32_t y, std::int32_t z)
{
    glLoadIdentity();
    glTranslatef(float(x), float(y), float(z));
}

void ResetModelView()
{
    // The model matrix is read while it is still the identity. Translating first would put the 200
    // units into it as well, and PushModelMatrix would then apply them twice.
    glLoadIdentity();
    glGetFloatv(GL_MODELVIEW_MATRIX, g_model.modelMatrix);
    glTranslatef(0, 0, -200);
}

void SetModelRotateStep(std::int32_t degrees) { g_model.rotateStep = degrees; }
void SetModelTranslateStep(std::int32_t units) { g_model.translateStep = units; }

// The axis is 0, 1 or 2 for x, y, z, and the sign gives the direction: axis 1, sign -1 and a step
// of 5 turn by -5 degrees about y. GL multiplies the new turn on the right of the stored matrix,
// so the model turns about its own axes, wherever earlier turns left them.
void RotateModel(int axis, int sign)
{
    LoadModelMatrix();
    glRotatef(float(sign * g_model.rotateStep), axis == 0 ? 1.f : 0.f, axis == 1 ? 1.f : 0.f, axis == 2 ? 1.f : 0.f);
    StoreModelMatrix();
}

// Starting from the identity and multiplying the saved view in last puts the step on the left of
// the view, so the movement follows the viewer's axes however the view is turned. The result stays
// as the current GL matrix.
void TranslateView(int axis, int sign)
{
    SaveViewAndLoadIdentity();
    const float d = float(sign * g_model.translateStep);
    glTranslatef(axis == 0 ? d : 0, axis == 1 ? d : 0, axis == 2 ? d : 0);
    glMultMatrixf(g_model.savedView);
}

// As in TranslateView, the step lands on the left of the saved view, so the scene turns about the
// viewer's origin, its distance included.
void RotateView(int axis, int sign)
{
    SaveViewAndLoadIdentity();
    glRotatef(float(sign * g_model.rotateStep), axis == 0 ? 1.f : 0.f, axis == 1 ? 1.f : 0.f, axis == 2 ? 1.f : 0.f);
    glMultMatrixf(g_model.savedView);
}

// ---- Drawing ----

void CloseTextureSeam(float v[3])
{
    // A triangle across the seam of a wrapped texture may have the coordinates 0.95, 0.02, 0.98.
    // The spread is 0.96, so 0.02 becomes 1.02 and the triangle covers a narrow band; left alone,
    // it would squeeze almost the whole texture in backwards. With a repeating texture, 1.02 shows
    // the same place as 0.02.
    const float spread = std::max({ std::fabs(v[0] - v[1]), std::fabs(v[1] - v[2]), std::fabs(v[0] - v[2]) });
    if (spread > 0.9f)
        for (int i = 0; i < 3; ++i)
            if (v[i] < 0.1f)
                v[i] += 1.0f;
}

namespace {

// Every triangle once per corner: the walk over the vertices' face lists, newest first.
template <typename Emit> void walk_face_lists(Emit emit)
{
    // The nodes hold material and triangle indices, so the lists are valid only while the
    // materials keep the triangles they had when FinishPackagingModel built them.
    for (std::size_t v = 0; v < g_model.faceLists.size(); ++v) {
        const std::span<const FaceListNode> list = g_model.faceLists[v];
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            emit(g_model.materials[it->material].triangles[it->triangle]);
    }
}

}

void DrawModelMeshes(std::int32_t textured)
{
    glBegin(GL_TRIANGLES);
    // Read once before the walk, so the whole mesh is drawn one way even if the key changes
    // meanwhile.
    const bool straight = IsKeyDown(kKey8);
    walk_face_lists([&](const ModelTriangle& tr) {
        const ModelVertex* corner[3] = { &g_model.vertices[std::size_t(tr.a)], &g_model.vertices[std::size_t(tr.b)],
            &g_model.vertices[std::size_t(tr.c)] };
        if (!textured) {
            for (const ModelVertex* p : corner)
                glVertex3f(p->x, p->y, p->z);
            return;
        }
        float s[3] = { corner[0]->s, corner[1]->s, corner[2]->s };
        float t[3] = { corner[0]->t, corner[1]->t, corner[2]->t };
        CloseTextureSeam(s);
        CloseTextureSeam(t);
        for (int k = 0; k < 3; ++k) {
            const ModelVertex* p = corner[k];
            if (straight) {
                glNormal3f(p->nx, p->ny, p->nz);
                glTexCoord2f(s[k], t[k]);
            } else {
                // Without the key the normals are reversed and the texture is mirrored in s.
                // Mirroring comes after the seam is closed, so 0.95 and 1.02 become 0.05 and -0.02
                // and stay close together.
                glNormal3f(-p->nx, -p->ny, -p->nz);
                glTexCoord2f(1.0f - s[k], t[k]);
            }
            glVertex3f(p->x, p->y, p->z);
        }
    });
    glEnd();
}

void DrawModelMeshesLit(std::int32_t lit)
{
    if (lit) {
        const float specular[4] = { 0.996f, 0.996f, 0.996f, 1.0f };
        const float diffuse[4] = { 1.0f, 0.86f, 1.0f, 1.0f };
        const float ambient[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
        // While 0 is held, the second material's colours (the fixed ones when there is none).
        const bool second = IsKeyDown(kKey0) && g_model.materials.size() > 1;
        const ModelMaterial* m = second ? &g_model.materials[1] : nullptr;
        glMaterialfv(GL_FRONT, GL_SPECULAR, m ? m->specular : specular);
        glMaterialfv(GL_FRONT, GL_DIFFUSE, m ? m->diffuse : diffuse);
        glMaterialfv(GL_FRONT, GL_AMBIENT, m ? m->ambient : ambient);
    }
    glBegin(GL_TRIANGLES);
    walk_face_lists([&](const ModelTriangle& tr) {
        const ModelVertex* corner[3] = { &g_model.vertices[std::size_t(tr.a)], &g_model.vertices[std::size_t(tr.b)],
            &g_model.vertices[std::size_t(tr.c)] };
        // Works on a copy, because neighbouring triangles share these vertices and may need the
        // unshifted value. Here only s is closed; t is used as stored.
        float s[3] = { corner[0]->s, corner[1]->s, corner[2]->s };
        CloseTextureSeam(s);
        for (int k = 0; k < 3; ++k) {
            const ModelVertex* p = corner[k];
            if (lit) {
                glNormal3f(p->nx, p->ny, p->nz);
                glTexCoord2f(s[k], p->t);
            }
            glVertex3f(p->x, p->y, p->z);
        }
    });
    glEnd();
}

void BuildModelDisplayList(std::int32_t immediate)
{
    PackagingModel& m = g_model;
    // The list name comes from FinishPackagingModel; until then there is nothing to compile into.
    // Compiling again under the same name replaces the old contents.
    if (!m.displayList)
        return;
    // Array pointers are client state, which GL executes at once rather than recording.
    // glDrawElements reads the arrays during compilation, so the list holds its own copy of the
    // vertices.
    if (m.useStrips && !m.vertices.empty())
        glInterleavedArrays(GL_T2F_N3F_V3F, 0, m.vertices.data());
    glNewList(m.displayList, GL_COMPILE);
    if (m.useStrips) {
        for (const ModelMaterial& material : m.materials) {
            glMaterialfv(GL_FRONT, GL_AMBIENT, material.ambient);
            glMaterialfv(GL_FRONT, GL_DIFFUSE, material.diffuse);
            glMaterialfv(GL_FRONT, GL_SPECULAR, material.specular);
            for (std::size_t i = 0; i < material.stripLengths.size(); ++i)
                glDrawElements(GL_TRIANGLE_STRIP, material.stripLengths[i], GL_UNSIGNED_INT,
                    material.stripIndices.data() + material.stripStarts[i]);
        }
    } else if (immediate) {
        DrawModelMeshesLit(1);
    } else {
        if (!m.vertices.empty())
            glInterleavedArrays(GL_T2F_N3F_V3F, 0, m.vertices.data());
        for (const ModelMaterial& material : m.materials) {
            glMaterialfv(GL_FRONT, GL_AMBIENT, material.ambient);
            glMaterialfv(GL_FRONT, GL_DIFFUSE, material.diffuse);
            glMaterialfv(GL_FRONT, GL_SPECULAR, material.specular);
            if (!material.triangleIndices.empty())
                glDrawElements(
                    GL_TRIANGLES, GLsizei(material.triangleIndices.size()), GL_UNSIGNED_INT, material.triangleIndices.data());
        }
    }
    glEndList();
    // The arrays were read into the list; nothing else draws from them.
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glGetError();
}

void CallModelDisplayList()
{
    if (g_model.displayList)
        glCallList(g_model.displayList);
}

namespace {

// Uniform scaling leaves directions alone, so the normals need no change, but the list holds the
// old positions and must be compiled again. Steps multiply: shrinking and then growing gives 0.9 *
// 1.1 = 0.99, not the starting size.
void scale_positions(float factor)
{
    for (ModelVertex& v : g_model.vertices) {
        v.x *= factor;
        v.y *= factor;
        v.z *= factor;
    }
    BuildModelDisplayList(0);
}

}

void ShrinkModel() { scale_positions(0.9f); }
void GrowModel() { scale_positions(1.1f); }

void ToggleModelFrontFace()
{
    g_model.clockwiseFront = !g_model.clockwiseFront;
    // Issued before the list is opened, so it is a setting of the context and not a command inside
    // the list.
    glFrontFace(g_model.clockwiseFront ? GL_CW : GL_CCW);
    BuildModelDisplayList(0);
}

// Reverses the vertex normals, which are the ones drawn; the triangles' own normals stay. The flag
// only records the state, and a second call restores the first.
void FlipModelNormals()
{
    g_model.normalsFlipped = !g_model.normalsFlipped;
    for (ModelVertex& v : g_model.vertices) {
        v.nx = -v.nx;
        v.ny = -v.ny;
        v.nz = -v.nz;
    }
    BuildModelDisplayList(0);
}

void SetWireframeMode(std::int32_t on)
{
    // Any nonzero value is stored as 1. The polygon mode belongs to the context, so the display
    // list needs no rebuilding.
    g_model.wireframe = on != 0;
    glPolygonMode(GL_FRONT_AND_BACK, g_model.wireframe ? GL_LINE : GL_FILL);
}

void ToggleWireframeMode() { SetWireframeMode(!g_model.wireframe); }

std::vector<StarPoint> MakeStarFieldPoints()
{
    // QuickDraw's generator seeded with 10, so the field is the same on every run; the
    // caller's seed is put back, so other seeded drawing does not see the stars' draws.
    const SInt32 saved = GetQDGlobalsRandomSeed();
    SetQDGlobalsRandomSeed(10);
    std::vector<StarPoint> points(600);
    for (int i = 0; i < 600; ++i) {
        // z runs from -300 to 299 in even steps, and r is the radius at that height of a sphere of
        // radius 300: 0 at i = 0, 300 at i = 300. Equal steps in height cover equal areas of a
        // sphere, so a random angle alone spreads the stars evenly.
        const float z = float(i - 300);
        const float r = std::sqrt(90000.0f - z * z);
        // Random's −32767…32767 spread over one turn.
        const float angle = float(int(Random()) + 32767) / 65535.0f * 6.2831855f;
        points[std::size_t(i)] = { r * std::cos(angle), r * std::sin(angle), z };
    }
    SetQDGlobalsRandomSeed(saved);
    return points;
}

void BuildStarField()
{
    const std::vector<StarPoint> points = MakeStarFieldPoints();
    if (g_starList)
        glDeleteLists(g_starList, 1);
    g_starList = glGenLists(1);
    glNewList(g_starList, GL_COMPILE);
    // These settings are recorded in the list and take effect whenever it is called; DrawStarField
    // saves and restores the attributes around it.
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPointSize(1);
    const float colours[3][3] = { { 1, 1, 1 }, { 1.0f, 0.7f, 0.7f }, { 0.6f, 0.6f, 1.0f } };
    for (int group = 0; group < 3; ++group) {
        glColor3fv(colours[group]);
        glBegin(GL_POINTS);
        // Each colour takes every third point, 200 of the 600, so the colours mix over the whole
        // sphere instead of forming bands by height.
        for (int i = group; i < 600; i += 3)
            glVertex3f(points[std::size_t(i)].x, points[std::size_t(i)].y, points[std::size_t(i)].z);
        glEnd();
    }
    glEndList();
}

void DrawStarField()
{
    if (!g_starList)
        return;
    glPushMatrix();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    float view[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, view);
    // Elements 12 to 14 are the translation of GL's column-major matrix. Clearing them lets the
    // stars turn with the view but never come nearer. The list disables depth testing, which also
    // stops depth writes, so the stars cover what was drawn before them and belong first in a
    // frame.
    view[12] = view[13] = view[14] = 0;
    glLoadMatrixf(view);
    glCallList(g_starList);
    glPopAttrib();
    glPopMatrix();
}
