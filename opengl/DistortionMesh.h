// A picture warped into an object's envelope: the envelope's top and bottom edges sampled
// into strips of triangles that carry texture coordinates, the picture's top row along
// the top edge and its bottom row along the bottom edge. The strips are drawn by GL
// (immediate mode) or, where GL cannot be had, by the program's own triangle filler; both
// sample the picture bilinearly, so the two agree.
#pragma once

#include "paths/DistortionRec.h"
#include "styles/StyleRecord.h"

#include <vector>

// One vertex: clip-space position ([-1, 1], y up) and texture coordinate (t 0 at the
// picture's top row).
struct DistortionMeshVertex {
    float x;
    float y;
    float s;
    float t;
};

// N strips (N the edge sampler's resolution) of 19 vertex pairs each, column r then r + 1.
struct DistortionMesh {
    int strips = 0;
    std::vector<DistortionMeshVertex> vertices; // strips × 38
};

constexpr int kMeshPairsPerStrip = 19;

// Set while a picture is handed to the texture-range renderer: the mesh then follows the
// current envelope instead of a plain rectangle of its bounds. Held in the renderer's
// state record (TextureRangeRenderer.h).
extern Boolean& gDrawingViaTextureRange;

// The distort-image mapping modes that lay the picture round a full circle.
constexpr UInt32 kDistortMappingCircle = 2;
constexpr UInt32 kDistortMappingRadial = 3;
// With the circle or radial mapping mode (gTileEditingCopy.distortMappingMode), `record`
// becomes a full circle (start 0, extent 360, thickness 9999) over the square at its own
// top-left corner whose side is the larger of the box's width and height; its bounds are
// then that square. Other modes leave it alone.
void MakeCircularDistortion(Fixed top, Fixed left, Fixed bottom, Fixed right);
void make_circular_distortion(DistortionRecF* record, const MyFixedRect& box, UInt32 mode);

// The mesh of `envelope` over the destination rectangle: clip space [-1, 1] covers
// `destination`; the envelope's bounds occupy their part of it. The envelope is not
// changed.
void BuildDistortionMesh(const DistortionRecF& envelope, const MyFixedRect& destination, DistortionMesh* mesh);
// The mesh of gCurDistortionF, emitted into the current GL context as triangle strips;
// binds no texture and sets no state. gCurDistortionF is left as it was.
void DrawDistortionMesh(MyFixedRect destination);
// Emits a built mesh into the current GL context.
void EmitDistortionMesh(const DistortionMesh& mesh);

// How texture coordinates beyond [0, 1] sample the picture: clamped to its edges, or
// repeated (S mirrored on every other repeat when `mirrorS`).
struct MeshTextureWrap {
    bool repeat = false;
    bool mirrorS = false;
};

// The tile settings turned into the mesh's texture coordinates: scaled by 100 / tileScale
// and turned by 360 − tileRotationAngle degrees about the picture's top-left, as a
// texture matrix would. False (and nothing changed) for settings that leave them as they are.
bool apply_tile_transform(DistortionMesh* mesh, const TileInfo& tile);

namespace lv {
// The program's own filler: each triangle of the mesh covers the pixels whose centres lie
// in it, coloured by the texture (width × height words, top row first, 0xAARRGGBB)
// sampled bilinearly with clamped edges at the interpolated coordinate. `out` is
// outWidth × outHeight words, top row first, rowWords apart.
void fill_distortion_mesh(const DistortionMesh& mesh, const UInt32* texture, int width, int height, UInt32* out,
    int outWidth, int outHeight, int rowWords, MeshTextureWrap wrap = {});
// One bilinear sample of the texture at (s, t) in [0, 1] (texel centres at (i + 0.5) / n).
UInt32 sample_bilinear(const UInt32* texture, int width, int height, float s, float t);
}
