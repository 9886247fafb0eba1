// Small routines of the OpenGL views: text through bitmap-font display lists, swap- and
// frame-rate overlays, 3-vector and 3 × 3 matrix maths, the planar shadow matrix, a plane
// through three points, and timing aids.
#pragma once

#include "platform/gl/AGL.h"

// A 3 × 3 matrix: rows of three; its columns are the axis vectors.
using Matrix3 = float[3][3];

// 256 display lists, base + c drawing character c; 0 when the font could not be made.
GLuint BuildBitmapFontLists(AGLContext context, SInt16 fontFamily, Style style, SInt16 size);
void DeleteBitmapFontLists(GLuint base);
void DrawCStringWithLists(GLuint base, const char* text);
void DrawPStringWithLists(GLuint base, ConstStr255Param text);
// "Swaps/Sec: %0.1f", counted in the caller's variables (the last update's up-time in
// seconds); the text is redrawn every call.
void DrawSwapRate(GLuint base, UInt32* frames, double* lastTime);
// "FPS: %0.1f", counted process-wide.
void DrawFrameRate(GLuint base);

float VectorLength(const float v[3]);
float* NormalizeVector(float v[3]);
void OrthonormalizeMatrix3(Matrix3 m);
void SetIdentityMatrix3(Matrix3 m);
// out = a · b; out must be neither.
void MultiplyMatrix3(Matrix3 out, const Matrix3 a, const Matrix3 b);
void MultiplyMatrix3Vector(float out[3], const Matrix3 m, const float v[3]);
float InverseSqrtFast(float x);
double IntegerPower(double base, int exponent);
// Projects onto the plane away from the light (a 4 × 4 matrix in GL's column order).
void ShadowProjectionMatrix(float matrix[16], const float plane[4], const float light[4]);
void PlaneFromPoints(float plane[4], const float p[3], const float q[3], const float r[3]);
void RandomVector(float v[3]);
void PrintVector4(const float v[4], const char* label);
void StartMicrosecondTimer();
float ElapsedMicroseconds();
void ProbeGLError(const char* label);

namespace lv {
// The rate overlay's step, for tests: the text after one more frame at `now`, counted in
// `frames` since `last` (updated when at least half a second passed). Empty until then.
struct RateOverlay {
    UInt32 frames = 0;
    double last = 0; // seconds
    char text[256] = {};
};
void advance_rate_overlay(RateOverlay* overlay, double now, const char* format);
}
