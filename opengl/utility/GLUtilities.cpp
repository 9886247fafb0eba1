/*
 * Draws text through bitmap-font display lists and keeps the swap-rate and frame-rate overlays,
 * beside free-standing vector, matrix and timing helpers. The list base from BuildBitmapFontLists
 * is what the drawing calls take and DeleteBitmapFontLists frees; with a base of 0 nothing is
 * drawn, though the rate counters still advance. The frame counter, the swap text and the timer
 * start live in one process-wide `g_utility`, which the registered reset puts back to its
 * defaults.
 */
#include "opengl/utility/GLUtilities.h"

#include "foundation/ResetRegistry.h"
#include "platform/gl/OpenGL.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct GLUtilityState {
    lv::RateOverlay frameRate;
    char swapText[256] = {};
    UInt64 timerStart = 0;
};
GLUtilityState g_utility;

void reset_gl_utility() { g_utility = GLUtilityState {}; }

const lv::RegisterReset g_reset_gl_utility("GL utility overlays", 885, reset_gl_utility);

double seconds_now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

UInt64 microseconds_now()
{
    using namespace std::chrono;
    return UInt64(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

}

namespace lv {

void advance_rate_overlay(RateOverlay* overlay, double now, const char* format)
{
    const double elapsed = now - overlay->last;
    ++overlay->frames;
    // The frame is counted before the test, so with `last` at 10.0 a 30th frame at 10.5 gives 30 /
    // 0.5 = 60.0; between updates the old text stands.
    if (elapsed >= 0.5) {
        std::snprintf(overlay->text, sizeof overlay->text, format, double(overlay->frames) / elapsed);
        overlay->last = now;
        overlay->frames = 0;
    }
}

}

GLuint BuildBitmapFontLists(AGLContext context, SInt16 fontFamily, Style style, SInt16 size)
{
    // GL list calls act on the current context, so the lists would otherwise be made in another
    // one.
    if (!context || aglGetCurrentContext() != context)
        return 0;
    GLuint base = glGenLists(256);
    if (base && !aglUseFont(context, fontFamily, style, size, 0, 256, GLint(base))) {
        glDeleteLists(base, 256);
        base = 0;
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    return base;
}

void DeleteBitmapFontLists(GLuint base)
{
    if (base && aglGetCurrentContext())
        glDeleteLists(base, 256);
}

void DrawCStringWithLists(GLuint base, const char* text)
{
    if (!base || !text)
        return;
    // Unsigned bytes put characters from 128 up at base + 128 to base + 255 instead of below the
    // base.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        glCallList(base + *p);
}

void DrawPStringWithLists(GLuint base, ConstStr255Param text)
{
    if (!base || !text)
        return;
    // Byte 0 of a Pascal string is its length, so the characters are bytes 1 to text[0] and no
    // terminator is needed.
    for (int i = 1; i <= text[0]; ++i)
        glCallList(base + text[i]);
}

void DrawSwapRate(GLuint base, UInt32* frames, double* lastTime)
{
    if (!frames || !lastTime)
        return;
    lv::RateOverlay o;
    o.frames = *frames;
    o.last = *lastTime;
    // The shared text is copied in because the step rewrites it only on an update and it is drawn
    // on every call.
    std::memcpy(o.text, g_utility.swapText, sizeof o.text);
    lv::advance_rate_overlay(&o, seconds_now(), "Swaps/Sec: %0.1f");
    *frames = o.frames;
    *lastTime = o.last;
    std::memcpy(g_utility.swapText, o.text, sizeof o.text);
    DrawCStringWithLists(base, g_utility.swapText);
}

void DrawFrameRate(GLuint base)
{
    lv::advance_rate_overlay(&g_utility.frameRate, seconds_now(), "FPS: %0.1f");
    DrawCStringWithLists(base, g_utility.frameRate.text);
}

float VectorLength(const float v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

float* NormalizeVector(float v[3])
{
    const float length = VectorLength(v);
    if (length != 0)
        for (int i = 0; i < 3; ++i)
            v[i] /= length;
    return v;
}

namespace {

void cross(float out[3], const float a[3], const float b[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

}

// Keeps the direction of the first column, uses the second only to fix the plane of the two, and
// rebuilds the third, so the result is right-handed. Columns (2,0,0) and (1,1,0) give x = (1,0,0),
// z = (0,0,1) and y = z × x = (0,1,0). When the first two are parallel and their cross product is
// zero, y and z come out as zero columns.
void OrthonormalizeMatrix3(Matrix3 m)
{
    float x[3] = { m[0][0], m[1][0], m[2][0] };
    const float c1[3] = { m[0][1], m[1][1], m[2][1] };
    NormalizeVector(x);
    float z[3], y[3];
    cross(z, x, c1);
    NormalizeVector(z);
    cross(y, z, x);
    NormalizeVector(y);
    for (int i = 0; i < 3; ++i) {
        m[i][0] = x[i];
        m[i][1] = y[i];
        m[i][2] = z[i];
    }
}

void SetIdentityMatrix3(Matrix3 m)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = i == j ? 1.0f : 0.0f;
}

void MultiplyMatrix3(Matrix3 out, const Matrix3 a, const Matrix3 b)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            float sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += a[i][k] * b[k][j];
            out[i][j] = sum;
        }
}

// `out` must not be `v`: out[0] is written before the later rows read v[0].
void MultiplyMatrix3Vector(float out[3], const Matrix3 m, const float v[3])
{
    for (int i = 0; i < 3; ++i)
        out[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
}

// Shifting the bits halves the exponent and the subtraction negates it, which gives a first guess;
// one Newton step then refines it, so 4 gives about 0.499. `x` must be positive.
float InverseSqrtFast(float x)
{
    SInt32 bits;
    std::memcpy(&bits, &x, 4);
    bits = 0x5f3759df - (bits >> 1);
    float y;
    std::memcpy(&y, &bits, 4);
    return y * (1.5f - 0.5f * x * y * y);
}

double IntegerPower(double base, int exponent)
{
    double result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= base;
    return result;
}

// A point P goes to dot · P − (plane · P) · light, so points on the plane stay put after the
// divide by w. With plane (0,1,0,0) and light (0,10,0,1), the point (1,5,0) becomes (10,0,0,5),
// which is (2,0,0).
void ShadowProjectionMatrix(float matrix[16], const float plane[4], const float light[4])
{
    const float dot = plane[0] * light[0] + plane[1] * light[1] + plane[2] * light[2] + plane[3] * light[3];
    // Column i, row j at matrix[4 i + j].
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            matrix[4 * i + j] = (i == j ? dot : 0.0f) - light[j] * plane[i];
}

// The normal is e × f and is not scaled to unit length; points on one line give a zero normal.
void PlaneFromPoints(float plane[4], const float p[3], const float q[3], const float r[3])
{
    const float e[3] = { q[0] - p[0], q[1] - p[1], q[2] - p[2] };
    const float f[3] = { r[0] - p[0], r[1] - p[1], r[2] - p[2] };
    cross(plane, e, f);
    plane[3] = -(plane[0] * p[0] + plane[1] * p[1] + plane[2] * p[2]);
}

void RandomVector(float v[3])
{
    for (int i = 0; i < 3; ++i)
        v[i] = float(1.0 - 2.0 * double(std::rand()) / 2147483648.0);
}

void PrintVector4(const float v[4], const char* label)
{
    if (label)
        std::fprintf(stderr, "%s\n", label);
    std::fprintf(stderr, ">%12g\t%12g\t%12g\t%12g\n", double(v[0]), double(v[1]), double(v[2]), double(v[3]));
}

void StartMicrosecondTimer() { g_utility.timerStart = microseconds_now(); }

float ElapsedMicroseconds()
{
    // Both readings are cut to 32 bits and subtracted modulo 2^32, so a wrap between them does no
    // harm, but the result starts again from 0 after about 71 minutes.
    return float(UInt32(microseconds_now()) - UInt32(g_utility.timerStart));
}

void ProbeGLError(const char*)
{
    // Reading the error also clears it, so a later glGetError no longer reports it.
    if (aglGetCurrentContext())
        glGetError();
}
