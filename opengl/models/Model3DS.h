// 3DS model files (the chunked little-endian scene format of the packaging models): the
// reader over a byte span, which keeps named triangle meshes with their faces, material
// groups and mapping coordinates and the materials' names, colours, two-sided flags and
// texture names; the writer of the same subset, with which the build makes the bundled
// models; and the step that turns what was read into the current packaging model.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Chunk ids of the subset read and written.
enum : std::uint16_t {
    k3DSMain = 0x4D4D,
    k3DSMesh = 0x3D3D,
    k3DSObject = 0x4000,
    k3DSTriangleMesh = 0x4100,
    k3DSVertexList = 0x4110,
    k3DSFaceList = 0x4120,
    k3DSFaceMaterial = 0x4130,
    k3DSMapList = 0x4140,
    k3DSLocalMatrix = 0x4160,
    k3DSMaterial = 0xAFFF,
    k3DSMaterialName = 0xA000,
    k3DSAmbient = 0xA010,
    k3DSDiffuse = 0xA020,
    k3DSSpecular = 0xA030,
    k3DSTwoSided = 0xA081,
    k3DSTextureMap = 0xA200,
    k3DSMapFileName = 0xA300,
    k3DSColorFloat = 0x0010,
    k3DSColorBytes = 0x0011,
    k3DSKeyframer = 0xB000,
};

struct FaceGroup3DS {
    std::string materialName; // at most 63 characters
    std::vector<std::uint16_t> faceNumbers;
};

struct Object3DS {
    std::string name; // at most 63 characters
    std::vector<std::array<std::uint16_t, 4>> faces; // a, b, c, flags
    std::vector<std::array<float, 3>> vertices;
    std::vector<std::array<float, 2>> mapCoords;
    bool hasMatrix = false;
    float matrix[12] {};
    std::vector<FaceGroup3DS> groups;
};

struct Material3DS {
    std::string name; // at most 63 characters
    float ambient[3] {};
    float diffuse[3] {};
    float specular[3] {};
    std::int32_t twoSided = 0;
    std::string mapFileName; // at most 69 characters
};

struct Model3DS {
    std::vector<Object3DS> objects;
    std::vector<Material3DS> materials;
    // A mesh had no material group: the default material "WG_DEFAULT" is needed.
    bool needsDefaultMaterial = false;
};

// A read: the model, or an error message ("" on success). On error the model is empty.
struct Read3DSResult {
    Model3DS model;
    std::string error;
};

// Largest file the reader takes from disk.
constexpr std::size_t kMax3DSFileSize = 256u << 20;

// Reads the bytes of a 3DS file. Refused with a message: a first chunk that is not the
// main chunk ("Not 3ds data"), a chunk whose length is below its header or runs past the
// chunk holding it, data that ends early ("Error reading file"), a name with no end within
// 128 bytes, a face corner past the mesh's vertices, a group face number past its faces.
Read3DSResult Read3DSBytes(std::span<const std::uint8_t> bytes);
Read3DSResult Read3DSFile(const std::string& path);

// Adds the read model's materials, vertices and triangles to the packaging model begun by
// BeginPackagingModel, exchanging y and z, and finishes it.
void Build3DSModel(const Model3DS& model, bool cylindrical);

// Reads the file and builds it into the current packaging model (begun by the caller): 0 on
// success, 1 when the file cannot be read or is refused (nothing added). `error`, when
// given, receives the reader's message.
std::int32_t Load3DSFile(const char* path, std::int32_t cylindrical, std::string* error = nullptr);

// The bytes of a 3DS file holding the model: one main chunk with the mesh chunk, each
// material, then each object (one triangle mesh with its vertices, mapping coordinates
// when it has them, local matrix when it has one, and faces with their material groups).
std::vector<std::uint8_t> Write3DSBytes(const Model3DS& model);
