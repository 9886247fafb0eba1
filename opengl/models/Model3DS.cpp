// The 3DS reader and writer. Every chunk's length is checked against the chunk that holds
// it before anything inside is read, so a damaged or hostile file is refused with a message
// instead of looping, reading past its end or handing the mesh builder corners it does not
// have.
#include "opengl/models/Model3DS.h"

#include "foundation/Keyboard.h"
#include "opengl/models/ByteSpanReader.h"
#include "opengl/models/PackagingModel.h"
#include "platform/files/Files.h"

#include <cmath>
#include <cstring>

namespace {

using lv::models::ByteSpanReader;

// Turns 3DS bytes into a Model3DS, feeds such a model to the packaging model, and writes one back
// to bytes. Reading descends through nested chunks with one reader position: a parent reads a
// child's header, hands the body to the matching method and then jumps to the child's end. A
// failed check throws, and Read3DSBytes turns that into an empty model with a message. Load3DSFile
// joins reading and building, and starts to build once the whole file has been accepted. Writing
// produces the same nesting and fills in each chunk's length when the chunk is closed.
constexpr std::size_t kHeaderSize = 6;
// Counts the terminating zero, so 127 characters fit.
constexpr std::size_t kMaxStringBytes = 128;

// A parse error: the message the read answers with.
struct ParseError {
    std::string message;
};

// The length in a header counts the header too, so the body runs from start + 6 up to, but not
// including, end.
struct Chunk {
    std::uint16_t id;
    std::size_t start; // the header's offset
    std::size_t end;   // start + length
};

// Serves one read. Each read_ method starts with the position just after its chunk's header and
// may stop anywhere up to the chunk's end, because the caller skips to the end afterwards. That is
// also how chunks of unknown kind are passed over. The position must not go beyond the end of the
// chunk being read, since the remaining length is found by unsigned subtraction.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : in_(bytes) {}

    Model3DS read()
    {
        Model3DS model;
        // Points at this function's local model, so the other methods may use it just while read
        // runs.
        model_ = &model;
        if (in_.size() < kHeaderSize)
            throw ParseError { "Not 3ds data" };
        const Chunk main = header(in_.size());
        if (main.id != k3DSMain)
            throw ParseError { "Not 3ds data" };
        // Bytes after the main chunk are ignored. Inside it, one to five left-over bytes cannot
        // hold a header and are refused.
        while (in_.position() < main.end) {
            const Chunk chunk = header(main.end);
            if (chunk.id == k3DSMesh)
                read_mesh(chunk);
            skip_to(chunk.end);
        }
        return model;
    }

private:
    // Throws straight out of however many nested chunks are open, so no method has to pass a
    // failure back.
    void need(bool ok, const char* message) const
    {
        if (!ok)
            throw ParseError { message };
    }

    // A chunk header at the current position, inside a parent ending at `parentEnd`.
    Chunk header(std::size_t parentEnd)
    {
        const std::size_t start = in_.position();
        need(parentEnd - start >= kHeaderSize, "Error reading file");
        const std::uint16_t id = in_.u16le();
        const std::uint32_t length = in_.u32le();
        need(!in_.failed(), "Error reading file");
        // A length of 0 to 5 would put the chunk's end inside its own header, and the loops over
        // chunks could then stop moving forward.
        need(length >= kHeaderSize, "Error reading file: a chunk is shorter than its header");
        // Compared as a remaining length, so the sum below cannot overflow. At offset 100 in a
        // parent ending at 120, a length of 26 is refused because 20 bytes remain.
        need(length <= parentEnd - start, "Error reading file: a chunk runs past the chunk that holds it");
        return Chunk { id, start, start + length };
    }

    void skip_to(std::size_t offset) { need(in_.seek(offset), "Error moving filepointer"); }

    // A zero-terminated name of at most 128 bytes inside the chunk; kept to `keep`
    // characters.
    std::string name(std::size_t end, std::size_t keep)
    {
        std::string text;
        for (std::size_t n = 0;; ++n) {
            need(n < kMaxStringBytes, "Error reading file: a name is longer than 127 characters");
            need(in_.position() < end, "Error reading file");
            const char c = char(in_.u8());
            if (c == 0)
                break;
            // Characters beyond the kept length are still read, so that the position lands after
            // the zero, where the next field begins.
            if (text.size() < keep)
                text += c;
        }
        return text;
    }

    // A uint16 count followed by `count` items of `itemSize` bytes, all inside the chunk.
    std::uint16_t counted(std::size_t end, std::size_t itemSize)
    {
        need(end - in_.position() >= 2, "Error reading file");
        const std::uint16_t count = in_.u16le();
        // Checked before the caller resizes anything, so a false count cannot ask for more items
        // than the chunk's bytes could hold. The largest product used here, 65535 × 12, is far
        // below the limit of size_t.
        need(std::size_t(count) * itemSize <= end - in_.position(), "Error reading file: a count runs past its chunk");
        return count;
    }

    void read_mesh(const Chunk& mesh)
    {
        // Materials and objects are siblings here and may come in any order, because faces refer
        // to materials by name and the names are first looked up when the model is built.
        while (in_.position() < mesh.end) {
            const Chunk chunk = header(mesh.end);
            if (chunk.id == k3DSMaterial)
                read_material(chunk);
            else if (chunk.id == k3DSObject)
                read_object(chunk);
            skip_to(chunk.end);
        }
    }

    void read_object(const Chunk& object)
    {
        // The name has no header of its own; it stands at the start of the object's body, before
        // the first sub-chunk. An object without a triangle mesh leaves nothing in the model, and
        // one with several gives several entries of the same name.
        const std::string objectName = name(object.end, 63);
        while (in_.position() < object.end) {
            const Chunk chunk = header(object.end);
            if (chunk.id == k3DSTriangleMesh)
                read_triangle_mesh(chunk, objectName);
            skip_to(chunk.end);
        }
    }

    void read_triangle_mesh(const Chunk& mesh, const std::string& objectName)
    {
        Object3DS object;
        object.name = objectName;
        bool hadFaceList = false;
        while (in_.position() < mesh.end) {
            const Chunk chunk = header(mesh.end);
            switch (chunk.id) {
            case k3DSVertexList: {
                const std::uint16_t count = counted(chunk.end, 12);
                object.vertices.resize(count);
                // Braced initialisers are evaluated from left to right, so the reads take the
                // components in file order; as plain function arguments their order would not be
                // fixed.
                for (auto& v : object.vertices)
                    v = { in_.f32le(), in_.f32le(), in_.f32le() };
                break;
            }
            case k3DSFaceList: {
                const std::uint16_t count = counted(chunk.end, 8);
                object.faces.resize(count);
                for (auto& f : object.faces) {
                    f = { in_.u16le(), in_.u16le(), in_.u16le(), in_.u16le() };
                    // A face stored as 4, 5, 6 with flags 7 becomes 4, 6, 5. The flags stay in the
                    // face, which lets Write3DSBytes undo the exchange.
                    if (f[3] == 7)
                        std::swap(f[1], f[2]);
                }
                hadFaceList = true;
                // The face list's own sub-chunks (the material groups) lie inside it.
                while (in_.position() < chunk.end) {
                    const Chunk sub = header(chunk.end);
                    if (sub.id == k3DSFaceMaterial) {
                        FaceGroup3DS group;
                        group.materialName = name(sub.end, 63);
                        const std::uint16_t numbers = counted(sub.end, 2);
                        group.faceNumbers.resize(numbers);
                        for (auto& n : group.faceNumbers) {
                            n = in_.u16le();
                            need(n < object.faces.size(), "Error reading file: a material group names a face the mesh does not have");
                        }
                        object.groups.push_back(std::move(group));
                    }
                    skip_to(sub.end);
                }
                break;
            }
            case k3DSMapList: {
                const std::uint16_t count = counted(chunk.end, 8);
                object.mapCoords.resize(count);
                for (auto& m : object.mapCoords)
                    m = { in_.f32le(), in_.f32le() };
                break;
            }
            case k3DSLocalMatrix:
                // Twelve floats of 4 bytes. The matrix is kept for the writer; Build3DSModel does
                // not apply it to the vertices.
                need(chunk.end - in_.position() >= 48, "Error reading file");
                for (float& f : object.matrix)
                    f = in_.f32le();
                object.hasMatrix = true;
                break;
            default:
                break;
            }
            need(!in_.failed(), "Error reading file");
            skip_to(chunk.end);
        }
        // Every corner must be a vertex of this mesh, whatever order the chunks came in.
        for (const auto& f : object.faces)
            need(f[0] < object.vertices.size() && f[1] < object.vertices.size() && f[2] < object.vertices.size(),
                "Error reading file: a face names a vertex the mesh does not have");
        // Triangles reach the built model through groups alone, so a mesh without a group gets one
        // that lists its faces under the default material. Once a mesh has any group, faces that
        // no group names are not built.
        if (object.groups.empty()) {
            model_->needsDefaultMaterial = true;
            FaceGroup3DS group;
            group.materialName = "WG_DEFAULT";
            if (hadFaceList)
                for (std::size_t i = 0; i < object.faces.size(); ++i)
                    group.faceNumbers.push_back(std::uint16_t(i));
            object.groups.push_back(std::move(group));
        }
        model_->objects.push_back(std::move(object));
    }

    void read_colour(const Chunk& colour, float rgb[3])
    {
        // A colour may hold several forms of itself; the last one read wins, and without a known
        // form the caller's values stay as they were.
        while (in_.position() < colour.end) {
            const Chunk chunk = header(colour.end);
            if (chunk.id == k3DSColorFloat) {
                need(chunk.end - in_.position() >= 12, "Error reading file");
                for (int i = 0; i < 3; ++i)
                    rgb[i] = in_.f32le();
            } else if (chunk.id == k3DSColorBytes) {
                need(chunk.end - in_.position() >= 3, "Error reading file");
                for (int i = 0; i < 3; ++i)
                    rgb[i] = float(in_.u8()) * 0.00390625f;
            }
            skip_to(chunk.end);
        }
    }

    void read_material(const Chunk& entry)
    {
        Material3DS material;
        while (in_.position() < entry.end) {
            const Chunk chunk = header(entry.end);
            switch (chunk.id) {
            case k3DSMaterialName:
                material.name = name(chunk.end, 63);
                break;
            case k3DSAmbient:
                read_colour(chunk, material.ambient);
                break;
            case k3DSDiffuse:
                read_colour(chunk, material.diffuse);
                break;
            case k3DSSpecular:
                read_colour(chunk, material.specular);
                break;
            case k3DSTwoSided:
                // The chunk's presence is the whole message; its body is not looked at.
                material.twoSided = 1;
                break;
            case k3DSTextureMap:
                // The map's other sub-chunks are skipped, and a repeated file name replaces the
                // earlier one.
                while (in_.position() < chunk.end) {
                    const Chunk sub = header(chunk.end);
                    if (sub.id == k3DSMapFileName)
                        material.mapFileName = name(sub.end, 69);
                    skip_to(sub.end);
                }
                break;
            default:
                break;
            }
            skip_to(chunk.end);
        }
        model_->materials.push_back(std::move(material));
    }

    ByteSpanReader in_;
    Model3DS* model_ = nullptr;
};

// ---- Writer ----

class ChunkWriter {
public:
    // Writes the id and a zero in place of the length. It answers an offset instead of a pointer
    // because the buffer may move as it grows.
    std::size_t open(std::uint16_t id)
    {
        const std::size_t at = bytes.size();
        u16(id);
        u32(0);
        return at;
    }
    void close(std::size_t at)
    {
        // The length sits 2 bytes into the header, after the id, and is stored low byte first: 300
        // becomes 44, 1, 0, 0. A chunk closed right after its open has length 6.
        const std::uint32_t length = std::uint32_t(bytes.size() - at);
        for (int i = 0; i < 4; ++i)
            bytes[at + 2 + std::size_t(i)] = std::uint8_t(length >> (8 * i));
    }
    void u8(std::uint8_t v) { bytes.push_back(v); }
    void u16(std::uint16_t v)
    {
        bytes.push_back(std::uint8_t(v));
        bytes.push_back(std::uint8_t(v >> 8));
    }
    void u32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(std::uint8_t(v >> (8 * i)));
    }
    void f32(float f)
    {
        // Copies the bit pattern, the reverse of the reader's f32le, so a float comes back
        // unchanged.
        std::uint32_t bits;
        std::memcpy(&bits, &f, 4);
        u32(bits);
    }
    void text(const std::string& s, std::size_t keep)
    {
        // Cuts the text at the length the reader keeps; the zero comes on top, so 63 characters
        // take 64 bytes.
        const std::size_t n = std::min(s.size(), keep);
        bytes.insert(bytes.end(), s.begin(), s.begin() + std::ptrdiff_t(n));
        bytes.push_back(0);
    }
    void colour(std::uint16_t id, const float rgb[3])
    {
        // Two headers and three floats make 24 bytes. The float form is used because the byte form
        // would round the values.
        const std::size_t at = open(id);
        const std::size_t inner = open(k3DSColorFloat);
        for (int i = 0; i < 3; ++i)
            f32(rgb[i]);
        close(inner);
        close(at);
    }
    std::vector<std::uint8_t> bytes;
};

}

Read3DSResult Read3DSBytes(std::span<const std::uint8_t> bytes)
{
    Read3DSResult result;
    try {
        Reader reader(bytes);
        result.model = reader.read();
    } catch (const ParseError& error) {
        // Read may have got part of the way, so the result is cleared: a caller sees either a
        // whole model with an empty error or an empty model with a message.
        result.model = Model3DS {};
        result.error = error.message;
    } catch (const std::bad_alloc&) {
        result.model = Model3DS {};
        result.error = "Error allocating mem";
    }
    return result;
}

Read3DSResult Read3DSFile(const std::string& path)
{
    std::string bytes;
    // Any answer but 0 is reported as an unreadable file, with the path in the message.
    if (lv::read_whole_file(path, &bytes, true, kMax3DSFileSize) != 0) {
        Read3DSResult result;
        result.error = "Error reading file: " + path + " cannot be read";
        return result;
    }
    return Read3DSBytes(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// Adds the materials first, then each object's vertices and triangles, since a triangle refers to
// its material by name and to its corners by number.
void Build3DSModel(const Model3DS& model, bool cylindrical)
{
    const float white[4] = { 1, 1, 1, 1 };
    // Triangles need a material to land in: the default one when a mesh had no group, or
    // when the file defines no material at all.
    if (model.needsDefaultMaterial || model.materials.empty())
        AddModelMaterial(white, white, white, "WG_DEFAULT", "", 1);
    for (const Material3DS& material : model.materials) {
        // Of the file's colours the specular one alone is passed on; ambient is white and diffuse
        // is the same fixed tint for each material.
        const float diffuse[4] = { 1.0f, 0.6f, 1.0f, 1.0f };
        const float specular[4] = { material.specular[0], material.specular[1], material.specular[2], 1.0f };
        AddModelMaterial(white, diffuse, specular, material.name.c_str(), material.mapFileName.c_str(), material.twoSided);
    }
    // Room for every vertex and triangle before any is added: growing the arrays one
    // element at a time copied a large model's arrays over and over.
    {
        PackagingModel& m = CurrentPackagingModel();
        std::size_t vertexCount = 0;
        std::vector<std::size_t> triangles(m.materials.size(), 0);
        for (const Object3DS& object : model.objects) {
            vertexCount += object.vertices.size();
            for (const FaceGroup3DS& group : object.groups) {
                // A group whose material is not found is counted under the first material, and of
                // several materials with one name the first is taken. The numbers serve to reserve
                // room, so a wrong one costs memory or a regrowth, not a triangle.
                std::size_t index = 0;
                for (std::size_t i = 0; i < m.materials.size(); ++i)
                    if (group.materialName == m.materials[i].name) {
                        index = i;
                        break;
                    }
                if (index < triangles.size())
                    triangles[index] += group.faceNumbers.size() * (m.materials[index].twoSided ? 2 : 1);
            }
        }
        m.vertices.reserve(m.vertices.size() + vertexCount);
        for (std::size_t i = 0; i < triangles.size(); ++i)
            m.materials[i].triangles.reserve(m.materials[i].triangles.size() + triangles[i]);
    }
    // The developer keys that turn the cylindrical mapping's seam (1, 2, 3: a quarter, a
    // half, three quarters round) are read once: asking the keyboard for every vertex cost
    // more than the rest of a large model's load.
    float k = 360;
    if (cylindrical) {
        if (IsKeyDown(1))
            k = 90;
        else if (IsKeyDown(2))
            k = 180;
        else if (IsKeyDown(3))
            k = 270;
    }
    std::int32_t base = 0;
    for (const Object3DS& object : model.objects) {
        for (std::size_t i = 0; i < object.vertices.size(); ++i) {
            // Exchanges the file's second and third coordinates: (1, 2, 3) becomes x = 1, y = 3, z
            // = 2. This mirrors the model, which the corner order of the triangles below makes up
            // for.
            const float x = object.vertices[i][0], y = object.vertices[i][2], z = object.vertices[i][1];
            float u = 0, v = 0;
            if (cylindrical) {
                // The bracket runs from 0 to 360 degrees round the y axis. For x = 1, z = 0 the
                // arctangent is 90, so the angle is 360 - 270 = 90 and u is 0.25; with a start of
                // 90 it is -180 and u is -0.5.
                const float angle = k - (float(std::atan2(x, z)) * 57.2957795f + 180.0f);
                u = angle / 360.0f;
                // Maps height linearly: y = 2.1 gives 0.45 and y = 4.4 gives 0.95. The result is
                // not clamped.
                v = (y - 2.1f) / 4.6f + 0.45f;
            } else if (i < object.mapCoords.size()) {
                u = object.mapCoords[i][0];
                v = object.mapCoords[i][1];
            }
            AddModelVertex(u, v, 0, 0, 0, x, y, z);
        }
        for (const FaceGroup3DS& group : object.groups)
            for (std::uint16_t number : group.faceNumbers) {
                const auto& f = object.faces[number];
                // Corners two and three change places because the exchange of axes above reversed
                // the winding; without this the faces would point the other way. Face corners
                // count from 0 in each object, so base is added: after an object of 100 vertices,
                // the next one's corner 0 is number 100.
                AddModelTriangle(base + f[0], base + f[2], base + f[1], group.materialName.c_str());
            }
        // Advanced after the object's groups are done, since its own triangles need the old value.
        base += std::int32_t(object.vertices.size());
    }
    FinishPackagingModel();
}

std::int32_t Load3DSFile(const char* path, std::int32_t cylindrical, std::string* error)
{
    // A null path is treated as an empty one.
    Read3DSResult read = Read3DSFile(path ? path : "");
    // The message is optional, and success leaves it empty, wiping what an earlier call put there.
    if (error)
        *error = read.error;
    // A refused file answers 1 before anything has been added to the packaging model.
    if (!read.error.empty())
        return 1;
    Build3DSModel(read.model, cylindrical != 0);
    return 0;
}

// Writes what Read3DSBytes reads, with names cut to the lengths kept there. Counts are stored in
// 16 bits, so a list may hold at most 65535 entries; lists that came from the reader stay within
// that.
std::vector<std::uint8_t> Write3DSBytes(const Model3DS& model)
{
    ChunkWriter w;
    const std::size_t main = w.open(k3DSMain);
    const std::size_t mesh = w.open(k3DSMesh);
    for (const Material3DS& material : model.materials) {
        const std::size_t entry = w.open(k3DSMaterial);
        const std::size_t nameChunk = w.open(k3DSMaterialName);
        w.text(material.name, 63);
        w.close(nameChunk);
        w.colour(k3DSAmbient, material.ambient);
        w.colour(k3DSDiffuse, material.diffuse);
        w.colour(k3DSSpecular, material.specular);
        if (material.twoSided)
            w.close(w.open(k3DSTwoSided));
        if (!material.mapFileName.empty()) {
            const std::size_t map = w.open(k3DSTextureMap);
            const std::size_t file = w.open(k3DSMapFileName);
            w.text(material.mapFileName, 69);
            w.close(file);
            w.close(map);
        }
        w.close(entry);
    }
    for (const Object3DS& object : model.objects) {
        const std::size_t block = w.open(k3DSObject);
        // Written without a chunk of its own, as read_object expects, and ahead of the triangle
        // mesh.
        w.text(object.name, 63);
        const std::size_t tri = w.open(k3DSTriangleMesh);
        const std::size_t verts = w.open(k3DSVertexList);
        w.u16(std::uint16_t(object.vertices.size()));
        for (const auto& v : object.vertices)
            for (float f : v)
                w.f32(f);
        w.close(verts);
        // Left out when empty; the reader then leaves the list empty as well.
        if (!object.mapCoords.empty()) {
            const std::size_t maps = w.open(k3DSMapList);
            w.u16(std::uint16_t(object.mapCoords.size()));
            for (const auto& m : object.mapCoords) {
                w.f32(m[0]);
                w.f32(m[1]);
            }
            w.close(maps);
        }
        if (object.hasMatrix) {
            const std::size_t matrix = w.open(k3DSLocalMatrix);
            for (float f : object.matrix)
                w.f32(f);
            w.close(matrix);
        }
        const std::size_t faces = w.open(k3DSFaceList);
        w.u16(std::uint16_t(object.faces.size()));
        for (const auto& f : object.faces) {
            // Flags 7 make a reader exchange b and c: write them exchanged, to come back
            // as they are.
            const bool exchanged = f[3] == 7;
            w.u16(f[0]);
            w.u16(exchanged ? f[2] : f[1]);
            w.u16(exchanged ? f[1] : f[2]);
            w.u16(f[3]);
        }
        // The groups go inside the face list's chunk and after its faces, because the reader
        // checks each face number against the faces it has already read.
        for (const FaceGroup3DS& group : object.groups) {
            const std::size_t g = w.open(k3DSFaceMaterial);
            w.text(group.materialName, 63);
            w.u16(std::uint16_t(group.faceNumbers.size()));
            for (std::uint16_t n : group.faceNumbers)
                w.u16(n);
            w.close(g);
        }
        w.close(faces);
        w.close(tri);
        w.close(block);
    }
    w.close(mesh);
    w.close(main);
    // The buffer is a member of a local, which a plain return would copy, so it is moved out.
    return std::move(w.bytes);
}
