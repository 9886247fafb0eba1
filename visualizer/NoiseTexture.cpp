// Gradient noise and the 3D noise texture.
#include "visualizer/NoiseTexture.h"

#include "foundation/ResetRegistry.h"
#include "platform/core/Time.h"
#include "platform/gl/OpenGL.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace {

constexpr int kMaxPeriod = 256;
// Room for two copies of a table plus two entries: at the largest period, InitNoiseTables writes
// up to index 2 × 256 + 1 = 513.
constexpr int kTableSize = 2 * kMaxPeriod + 2;

struct NoiseState {
    // 0 until a frequency is chosen or the first evaluation falls back to kMaxPeriod; otherwise a
    // power of two, which the masks in setup rely on.
    int period = 0;
    bool needsInit = false;
    int p[kTableSize] {};
    double g1[kTableSize] {};
    double g2[kTableSize][2] {};
    double g3[kTableSize][3] {};
};

NoiseState g_noise;

void reset_noise() { g_noise = NoiseState {}; }

const lv::RegisterReset g_reset_noise("noise tables", 889, reset_noise);

// QuickDraw's generator seeded with 30757, so the tables are the same on every run and
// every machine; its result taken as 16 unsigned bits, as the C library's rand() would give
// non-negative numbers. The caller's seed is put back afterwards.
struct Generator {
    SInt32 saved;
    explicit Generator(SInt32 seed)
        : saved(GetQDGlobalsRandomSeed())
    {
        SetQDGlobalsRandomSeed(seed);
    }
    ~Generator() { SetQDGlobalsRandomSeed(saved); }
    Generator(const Generator&) = delete;
    Generator& operator=(const Generator&) = delete;
    int next() { return int(std::uint16_t(Random())); }
};

void ensure_tables()
{
    if (g_noise.period == 0)
        SetNoiseFrequency(kMaxPeriod);
    if (g_noise.needsInit) {
        g_noise.needsInit = false;
        InitNoiseTables();
    }
}

// 3t² − 2t³ is level at 0 and 1, so neighbouring cells join without a crease; t = 0.25 gives
// 0.15625.
double s_curve(double t) { return t * t * (3.0 - 2.0 * t); }
double lerp(double t, double a, double b) { return a + t * (b - a); }

// One coordinate's place in the lattice: the wrapped indices of the points on either side and the
// signed distances from them, r0 from 0 up to 1 and r1 = r0 − 1.
struct Axis {
    int b0, b1;
    double r0, r1;
};

Axis setup(double coordinate)
{
    // 4096 is a multiple of every period allowed, so the shift leaves the wrapped cell unchanged.
    // With period 4, 5.25 becomes 4101.25: b0 = 4101 & 3 = 1, b1 = 2, r0 = 0.25, r1 = −0.75.
    const double t = coordinate + 4096.0;
    const int mask = g_noise.period - 1;
    Axis a;
    const double whole = std::floor(t);
    a.b0 = int(static_cast<long long>(whole) & mask);
    a.b1 = (a.b0 + 1) & mask;
    a.r0 = t - whole;
    a.r1 = a.r0 - 1.0;
    return a;
}

}

void SetNoiseFrequency(int frequency)
{
    // A power of two has a single bit set: 16 & 15 is 0, but 12 & 11 is 8, so 12 is refused.
    if (frequency < 2 || frequency > kMaxPeriod || (frequency & (frequency - 1)) != 0)
        return;
    g_noise.period = frequency;
    g_noise.needsInit = true;
}

int NoiseFrequency() { return g_noise.period; }

void InitNoiseTables()
{
    if (g_noise.period == 0) {
        g_noise.period = kMaxPeriod;
    }
    const int B = g_noise.period;
    Generator random { 30757 };
    // Components run from −1 to 1 − 1/B in steps of 1/B: with B = 4, remainders 0 .. 7 give −1 ..
    // 0.75.
    auto r = [&] { return double((random.next() % (2 * B)) - B) / double(B); };
    // The order of the draws fixes the tables for the seed: g1, g2 and g3 of each entry, then the
    // shuffle. Moving or adding a draw changes the noise.
    for (int i = 0; i < B; ++i) {
        g_noise.p[i] = i;
        g_noise.g1[i] = r();
        for (double& c : g_noise.g2[i])
            c = r();
        Normalize2(g_noise.g2[i]);
        for (double& c : g_noise.g3[i])
            c = r();
        Normalize3(g_noise.g3[i]);
    }
    for (int i = B - 1; i > 0; --i)
        std::swap(g_noise.p[i], g_noise.p[random.next() % B]);
    // The repeat lets the noise functions add two wrapped indices without wrapping the sum again.
    for (int i = 0; i < B + 2; ++i) {
        g_noise.p[B + i] = g_noise.p[i];
        g_noise.g1[B + i] = g_noise.g1[i];
        g_noise.g2[B + i][0] = g_noise.g2[i][0];
        g_noise.g2[B + i][1] = g_noise.g2[i][1];
        for (int k = 0; k < 3; ++k)
            g_noise.g3[B + i][k] = g_noise.g3[i][k];
    }
    g_noise.needsInit = false;
}

void Normalize2(double v[2])
{
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1]);
    // A zero vector stays zero, and its lattice point then adds nothing.
    if (length > 0) {
        v[0] /= length;
        v[1] /= length;
    }
}

void Normalize3(double v[3])
{
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length > 0)
        for (int k = 0; k < 3; ++k)
            v[k] /= length;
}

// Each lattice point gives its slope times the distance from it, and s_curve blends the two. At a
// whole x both r0 and the blend weight are 0, so the noise is 0 there.
double Noise1(double x)
{
    ensure_tables();
    const Axis a = setup(x);
    const double u = a.r0 * g_noise.g1[g_noise.p[a.b0]];
    const double v = a.r1 * g_noise.g1[g_noise.p[a.b1]];
    return lerp(s_curve(a.r0), u, v);
}

double Noise2(const double point[2])
{
    ensure_tables();
    const Axis x = setup(point[0]), y = setup(point[1]);
    const int i = g_noise.p[x.b0], j = g_noise.p[x.b1];
    // A permutation entry and a y index are both below B, so their sum stays inside the doubled
    // table. In b10 the first digit is x's side of the cell and the second is y's.
    const int b00 = g_noise.p[i + y.b0], b10 = g_noise.p[j + y.b0], b01 = g_noise.p[i + y.b1], b11 = g_noise.p[j + y.b1];
    auto dot = [](const double g[2], double rx, double ry) { return rx * g[0] + ry * g[1]; };
    const double sx = s_curve(x.r0), sy = s_curve(y.r0);
    const double a = lerp(sx, dot(g_noise.g2[b00], x.r0, y.r0), dot(g_noise.g2[b10], x.r1, y.r0));
    const double b = lerp(sx, dot(g_noise.g2[b01], x.r0, y.r1), dot(g_noise.g2[b11], x.r1, y.r1));
    return lerp(sy, a, b);
}

// The four xy hashes serve both z faces, z's index being added straight into the doubled g3. c
// blends the face at z.b0, d the one at z.b1.
double Noise3(const double point[3])
{
    ensure_tables();
    const Axis x = setup(point[0]), y = setup(point[1]), z = setup(point[2]);
    const int i = g_noise.p[x.b0], j = g_noise.p[x.b1];
    const int b00 = g_noise.p[i + y.b0], b10 = g_noise.p[j + y.b0], b01 = g_noise.p[i + y.b1], b11 = g_noise.p[j + y.b1];
    auto dot = [](const double g[3], double rx, double ry, double rz) { return rx * g[0] + ry * g[1] + rz * g[2]; };
    const double sx = s_curve(x.r0), sy = s_curve(y.r0), sz = s_curve(z.r0);
    const double* g = nullptr;
    g = g_noise.g3[b00 + z.b0];
    const double u0 = dot(g, x.r0, y.r0, z.r0);
    g = g_noise.g3[b10 + z.b0];
    const double a0 = lerp(sx, u0, dot(g, x.r1, y.r0, z.r0));
    const double u1 = dot(g_noise.g3[b01 + z.b0], x.r0, y.r1, z.r0);
    const double b0 = lerp(sx, u1, dot(g_noise.g3[b11 + z.b0], x.r1, y.r1, z.r0));
    const double c = lerp(sy, a0, b0);
    const double u2 = dot(g_noise.g3[b00 + z.b1], x.r0, y.r0, z.r1);
    const double a1 = lerp(sx, u2, dot(g_noise.g3[b10 + z.b1], x.r1, y.r0, z.r1));
    const double u3 = dot(g_noise.g3[b01 + z.b1], x.r0, y.r1, z.r1);
    const double b1 = lerp(sx, u3, dot(g_noise.g3[b11 + z.b1], x.r1, y.r1, z.r1));
    const double d = lerp(sy, a1, b1);
    return lerp(sz, c, d);
}

// With alpha and beta of 2, three octaves give Noise1(x) + Noise1(2x) / 2 + Noise1(4x) / 4, not
// scaled back to one octave's range.
double FractalNoise1(double x, double alpha, double beta, int octaves)
{
    double sum = 0, scale = 1;
    for (int i = 0; i < octaves; ++i) {
        sum += Noise1(x) / scale;
        scale *= alpha;
        x *= beta;
    }
    return sum;
}

double FractalNoise2(const double point[2], double alpha, double beta, int octaves)
{
    double p[2] = { point[0], point[1] }, sum = 0, scale = 1;
    for (int i = 0; i < octaves; ++i) {
        sum += Noise2(p) / scale;
        scale *= alpha;
        p[0] *= beta;
        p[1] *= beta;
    }
    return sum;
}

double FractalNoise3(const double point[3], double alpha, double beta, int octaves)
{
    double p[3] = { point[0], point[1], point[2] }, sum = 0, scale = 1;
    for (int i = 0; i < octaves; ++i) {
        sum += Noise3(p) / scale;
        scale *= alpha;
        for (double& c : p)
            c *= beta;
    }
    return sum;
}

std::vector<std::uint8_t> MakeNoise3DTexels(int size)
{
    std::vector<std::uint8_t> texels(std::size_t(size) * std::size_t(size) * std::size_t(size) * 4);
    for (int k = 0, frequency = 4; k < 4; ++k, frequency *= 2) {
        // Halving the amplitude centres the four channels on 64, 32, 16 and 8; the first reaches
        // at most 128, so the bytes can't overflow.
        const double amplitude = 0.5 / double(1 << k);
        SetNoiseFrequency(frequency);
        // size must be at least 32, or the integer division gives 0. At size 64 and frequency 4
        // the step is 1/16, so 64 texels span 4 units, one full period, and the texture tiles.
        const double step = 1.0 / double(size / frequency);
        double point[3] = { 0, 0, 0 };
        std::uint8_t* out = texels.data() + k;
        // The inner coordinates aren't set back to 0 between rows: at size 64 each row ends whole
        // periods further on, where the noise repeats, and the steps are exact in binary, so
        // nothing drifts.
        for (int i = 0; i < size; ++i, point[0] += step)
            for (int j = 0; j < size; ++j, point[1] += step)
                for (int l = 0; l < size; ++l, point[2] += step) {
                    *out = std::uint8_t(int((Noise3(point) + 1.0) * amplitude * 128.0));
                    out += 4;
                }
    }
    return texels;
}

void UploadNoiseTexture3D(int size, const std::vector<std::uint8_t>& texels)
{
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Level 0 alone is uploaded, and GL's default minifying filter needs mipmaps, without which
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA8, size, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
}

bool BuildNoise3DTexture()
{
    std::vector<std::uint8_t> texels;
    try {
        texels = MakeNoise3DTexels(kNoiseTextureSize);
    } catch (const std::bad_alloc&) {
        return false;
    }
    UploadNoiseTexture3D(kNoiseTextureSize, texels);
    return true;
}

void SetIdentityMatrix4(float m[16])
{
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void AddTranslation4(const float v[3], float m[16])
{
    // Added straight to the translation column, so the move comes after the rotation in m and
    // follows the outer axes.
    m[12] += v[0];
    m[13] += v[1];
    m[14] += v[2];
}

void MakeRotationMatrix4(float m[16], const float axis[3], float radians)
{
    float x = axis[0], y = axis[1], z = axis[2];
    const float length = std::sqrt(x * x + y * y + z * z);
    if (length > 0) {
        x /= length;
        y /= length;
        z /= length;
    }
    // A turn of 90° about z has c = 0, s = 1 and t = 1, so m[1] = 1 and m[4] = −1, which carries x
    // onto y.
    const float c = std::cos(radians), s = std::sin(radians), t = 1 - c;
    SetIdentityMatrix4(m);
    m[0] = t * x * x + c;
    m[1] = t * x * y + s * z;
    m[2] = t * x * z - s * y;
    m[4] = t * x * y - s * z;
    m[5] = t * y * y + c;
    m[6] = t * y * z + s * x;
    m[8] = t * x * z + s * y;
    m[9] = t * y * z - s * x;
    m[10] = t * z * z + c;
}
