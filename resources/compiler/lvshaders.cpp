// Draws the shader list's shading pictures: lit balls of various materials, one per shader
// list cell, as "Shader_<column>_<row>.tiff" (what a shader fill wraps over a shape; the
// whole square is filled, the ball's rim colour carried to the corners) and a ".png" of
// the same name (the list's cell picture: the ball alone on a clear ground). Beside them
// "lightball.tiff", a neutral glossy ball: the light the bevel demonstration shades its
// ribbon with.
//
// usage: lvshaders <folder>
#include "platform/coreimage/CoreImage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <sys/stat.h>

namespace {

constexpr int kSize = 96, kColumns = 5, kCount = 112;

struct Material {
    float base[3];     // the body colour
    float shine;       // strength of the highlight
    float sharpness;   // highlight exponent
    float metal;       // share of the colour from a reflected sky/ground horizon
};

void hsv(double h, double s, double v, float out[3])
{
    h = std::fmod(h, 360.0) / 60.0;
    const int i = int(h);
    const double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    const double rgb[6][3] = { { v, t, p }, { q, v, p }, { p, v, t }, { p, q, v }, { t, p, v }, { v, p, q } };
    for (int c = 0; c < 3; ++c)
        out[c] = float(rgb[i % 6][c]);
}

// Row families: the first rows metals, then colours around the wheel; the column sets the
// finish (satin, gloss, mirror, pearl, dark lacquer).
Material material(int shader)
{
    const int row = shader / kColumns, column = shader % kColumns;
    Material m {};
    static const float metals[5][3] = { { 0.85f, 0.86f, 0.9f }, { 0.95f, 0.75f, 0.3f }, { 0.85f, 0.5f, 0.35f },
        { 0.8f, 0.7f, 0.45f }, { 0.45f, 0.47f, 0.52f } };
    if (row < 5)
        std::copy(metals[row], metals[row] + 3, m.base);
    else
        hsv((row - 5) * 360.0 / 18.0, row % 2 ? 0.75 : 0.55, 0.9, m.base);
    static const Material finishes[kColumns] = {
        { {}, 0.25f, 6, 0.0f },  // satin
        { {}, 0.8f, 40, 0.1f },  // gloss
        { {}, 0.9f, 90, 0.65f }, // mirror
        { {}, 0.5f, 12, 0.3f },  // pearl
        { {}, 0.6f, 60, 0.0f },  // dark lacquer
    };
    const Material& f = finishes[column];
    m.shine = f.shine;
    m.sharpness = f.sharpness;
    m.metal = row < 5 ? std::max(f.metal, 0.45f) : f.metal;
    if (column == 4)
        for (float& c : m.base)
            c *= 0.45f;
    return m;
}

// The colour the ball shows where its surface faces (nx, ny, nz), y down.
void shade(const Material& m, double nx, double ny, double nz, float out[3])
{
    const double l[3] = { -0.5, -0.6, 0.62 }; // light from the upper left, in front
    const double ll = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
    const double diffuse = std::max(0.0, (nx * l[0] + ny * l[1] + nz * l[2]) / ll);
    // Half-way vector between the light and the viewer (0, 0, 1).
    double h[3] = { l[0] / ll, l[1] / ll, l[2] / ll + 1 };
    const double hl = std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]);
    const double highlight = std::pow(std::max(0.0, (nx * h[0] + ny * h[1] + nz * h[2]) / hl), m.sharpness) * m.shine;
    // A reflected horizon: sky above, darker ground below, for the metals' look.
    const double ry = ny * 2 * nz; // the reflection's vertical direction
    const double horizon = ry < 0 ? 0.85 - 0.3 * ry : 0.25 + 0.25 * (1 - ry);
    for (int c = 0; c < 3; ++c) {
        const double body = m.base[c] * (0.18 + 0.82 * diffuse);
        const double mirror = m.base[c] * horizon;
        out[c] = float(std::clamp(body * (1 - m.metal) + mirror * m.metal + highlight, 0.0, 1.0));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: lvshaders <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    mkdir(folder.c_str(), 0755);
    static const char kColumnNames[] = "ABCDE";
    std::vector<std::uint8_t> square(kSize * kSize * 4), ball(kSize * kSize * 4);
    for (int n = 0; n < kCount; ++n) {
        const Material m = material(n);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                double u = (x + 0.5) / kSize * 2 - 1, v = (y + 0.5) / kSize * 2 - 1;
                const double r = std::sqrt(u * u + v * v);
                // Past the rim the rim's own colour, so filtering near the edge stays on the ball.
                const double edge = 0.999;
                if (r > edge) {
                    u *= edge / r;
                    v *= edge / r;
                }
                const double w = std::sqrt(std::max(0.0, 1 - u * u - v * v));
                float rgb[3];
                shade(m, u, v, w, rgb);
                std::uint8_t* s = &square[std::size_t(y * kSize + x) * 4];
                for (int c = 0; c < 3; ++c)
                    s[c] = std::uint8_t(rgb[c] * 255 + 0.5f);
                s[3] = 255;
                std::uint8_t* b = &ball[std::size_t(y * kSize + x) * 4];
                std::copy(s, s + 4, b);
                // Anti-aliased rim for the cell picture.
                b[3] = std::uint8_t(std::clamp((1.0 - r) * kSize / 2 + 0.5, 0.0, 1.0) * 255 + 0.5);
            }
        const std::string stem
            = folder + "/Shader_" + kColumnNames[n % kColumns] + "_" + std::to_string(n / kColumns + 1);
        const CIRect all { 0, 0, kSize, kSize };
        if (!CIContext::writeTIFF(CIImage::imageWithRGBA8(square.data(), kSize, kSize, kSize * 4, false), all,
                stem + ".tiff")
            || !CIContext::writePNG(CIImage::imageWithRGBA8(ball.data(), kSize, kSize, kSize * 4, false), all,
                stem + ".png")) {
            std::fprintf(stderr, "lvshaders: cannot write %s\n", stem.c_str());
            return 1;
        }
    }
    // The light ball: a pale grey gloss, filled to the corners like the shader pictures.
    const Material light { { 0.78f, 0.78f, 0.8f }, 0.85f, 30, 0.0f };
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            double u = (x + 0.5) / kSize * 2 - 1, v = (y + 0.5) / kSize * 2 - 1;
            const double r = std::sqrt(u * u + v * v);
            if (r > 0.999) {
                u *= 0.999 / r;
                v *= 0.999 / r;
            }
            float rgb[3];
            shade(light, u, v, std::sqrt(std::max(0.0, 1 - u * u - v * v)), rgb);
            std::uint8_t* s = &square[std::size_t(y * kSize + x) * 4];
            for (int c = 0; c < 3; ++c)
                s[c] = std::uint8_t(rgb[c] * 255 + 0.5f);
            s[3] = 255;
        }
    if (!CIContext::writeTIFF(CIImage::imageWithRGBA8(square.data(), kSize, kSize, kSize * 4, false),
            { 0, 0, kSize, kSize }, folder + "/lightball.tiff")) {
        std::fprintf(stderr, "lvshaders: cannot write the light ball\n");
        return 1;
    }
    return 0;
}
