// The visualizer's procedural packaging models: the flat two-sided page, the tuck-end box
// and the gift bag folded up from the document's template (flat bicubic patches drawn by
// GL evaluators, the label texture laid out by the template's lines), a textured torus,
// and the texture helpers the exhibits share.
#pragma once

#include "model/ObjectRecords.h"
#include "platform/core/MacTypes.h"
#include "platform/gl/OpenGL.h"

#include <cstdint>
#include <vector>

// One flat face: its corners P3, P1, P2, P0 with their texture coordinates, in the order
// the evaluators take them (row 0 of the net runs from P3 to P1, row 3 from P2 to P0).
struct PatchFace {
    float corners[4][3]; // P3, P1, P2, P0
    float texture[4][2]; // the same order
    std::int32_t grid;   // an N × N mesh
};

// The template's fold lines as fractions of the template texture (t = 0 at its bottom).
struct TemplateLines {
    float U0, U1, U2, U3, V0, V1, V2, V3;
};
TemplateLines CurrentTemplateLines();

// The scratch buffers of the procedural models, rewritten by every face and every draw.
constexpr int kMaxContourSegments = 127;
struct PackagingGeometryBuffers {
    float patchCorners[4][3];                             // P0, P1, P2, P3
    float patchNet[4][4][3];                              // the control net made from them
    float contourPoints[12 * kMaxContourSegments + 16][3]; // see BuildContourPatchesFromPath
    float contourSegmentLengths[kMaxContourSegments];
};
extern PackagingGeometryBuffers gPackagingGeometry;
inline float (&gPatchCorners)[4][3] = gPackagingGeometry.patchCorners;
inline float (&gPatchNet)[4][4][3] = gPackagingGeometry.patchNet;
// Fills gPatchNet from gPatchCorners: row i from P3 + t(P2 − P3) to P1 + t(P0 − P1), with
// t = 0, 0.3333, 0.6666, 1.
void BuildFlatPatchNet();

// The faces of each model, as they are drawn; the builders may repair the current template
// first (missing box dimensions from the page size, a bag opening out of range).
std::vector<PatchFace> PageModelFaces();
std::vector<PatchFace> FoldUpBoxFaces();
struct GiftBagGeometry {
    std::vector<PatchFace> faces; // front, back, bottom, left front and back halves, right back and front halves
    float triangles[2][3][3];     // the two gusset triangles' corners
    float triangleTexture[2][3][2];
    float theta;                  // the gussets' fold angle, in degrees
};
GiftBagGeometry GiftBagFaces();

// Whether the page's front face (the first of PageModelFaces, at +z) is turned to the eye
// under the modelview matrix (column-major); a matrix that cannot be inverted counts as
// facing. The page draws only the face turned to the eye.
bool PageFrontFacesViewer(const float modelview[16]);
void DrawPageModel();
void DrawFoldUpBoxModel();
void DrawGiftBagModel();
// ---- The model of revolution ----
// The profile of the document's contour source object, turned round its left edge: each
// line or curve of the path one segment of 16 control points (four rings of a quarter
// circle), consecutive segments sharing a ring. Up to 127 segments.
inline float (&gContourPoints)[12 * kMaxContourSegments + 16][3] = gPackagingGeometry.contourPoints;
// The segments' profile lengths (inches) along the outline.
inline float (&gContourSegmentLengths)[kMaxContourSegments] = gPackagingGeometry.contourSegmentLengths;

// Builds the patches from the working path (the node list): true on success with the
// segment count; false for a node kind other than move, line, curve end and the two
// control points (a closed path), or 128 segments and more. An empty path is a success
// with 0 segments.
bool BuildContourPatchesFromPath(std::int32_t* segments);
// The same for an object's stored path, loaded into the working list while the object is
// made active (the active object and graphics world are put back afterwards).
bool BuildContourPatches(ObjectRecHandle object, std::int32_t* segments);
// True when the built profile was drawn from its foot up (its first point lower than its
// last); the label's top then lies at the profile's end.
bool ContourProfileRises(std::int32_t segments);
// Draws the built patches, `size` across, each quarter net four times round, on an n × n
// grid with the evaluator mesh mode; returns the number of cells drawn.
std::int32_t DrawContourPatches(std::int32_t segments, float size, std::int32_t n, GLenum polygonMode);
// The document's first contour source object drawn so; 0 when there is none.
std::int32_t DrawContourModel(float size, std::int32_t n, GLenum polygonMode);

void DrawTorusModel(float majorRadius, float minorRadius, std::int32_t majorSegments, std::int32_t minorSegments);

// Copies one of the six template label regions (24 floats, {left, bottom, right, top} each)
// by size basis: 2 → 0, 3 → 2, 4 → 3, 5 → 1, 6 → 4, 7 → 5; any other basis gives the whole
// texture (0, 0, 1, 1).
void GetLabelBoundsForSizeBasis(const float regions[24], std::int32_t basis, float* left, float* bottom, float* right,
    float* top);

std::uint32_t NextPowerOfTwo(std::uint32_t n);
bool IsPowerOfTwoRect(const Rect& r);
bool IsPowerOfTwoSize(float x, float y, float width, float height);
// Copies the current viewport into the 2D texture `name` as RGBA, level 0, its size rounded
// up to powers of two.
void CopyFramebufferToTexture(GLuint name);
// Shrinks the rectangle by a whole factor until it fits gMaxTextureSize; returns the factor
// (1 when it fits already).
float FitRectToMaxTextureSize(Rect* r);
