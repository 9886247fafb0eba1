// The deep bump map's shading, sample for sample, against the lighting formula written out
// per pixel: the row loop runs as vector code with selects in place of early returns, and
// flat stretches, slopes facing away from the light and steep slopes that saturate must
// all come out as the formula gives them.
#include "styles/BumpMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

UInt16 reference_shade(SInt32 nx, SInt32 ny, double azimuth, double elevation, SInt32 width45)
{
    const double lx = std::cos(azimuth) * std::cos(elevation) * 65535.9;
    const double ly = std::sin(azimuth) * std::cos(elevation) * 65535.9;
    const double lz = std::sin(elevation) * 65535.9;
    const double nz = double(393210 / std::max<SInt32>(width45, 1));
    if (nx == 0 && ny == 0)
        return UInt16(SInt32(lz));
    const double d = nx * lx + ny * ly + lz * nz;
    if (d < 0)
        return 0;
    return UInt16(std::min(d / std::sqrt(double(nx) * nx + double(ny) * ny + nz * nz), 65535.0));
}

} // namespace

TEST(BumpShadeReference, DeepShadingFollowsTheFormulaAtEverySample)
{
    const int w = 61, h = 13;
    const SInt32 pitch = 64;
    // Plateaus, ramps and random heights (including full-range jumps) side by side.
    std::vector<UInt16> field(size_t(pitch) * h);
    std::mt19937 rng(12);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < pitch; ++x) {
            UInt16& v = field[size_t(y * pitch + x)];
            if (x < 15)
                v = 0x8000;
            else if (x < 30)
                v = UInt16(0x8000 + 900 * (x - 15) + 300 * y);
            else if (x < 45)
                v = UInt16(rng());
            else
                v = rng() % 2 ? 0xFFFF : 0;
        }
    for (const auto& [azimuth, elevation, width45] :
        { std::tuple { 135.0, 30.0, 7 }, std::tuple { 10.0, 80.0, 1 }, std::tuple { 250.0, 5.0, 40 } }) {
        std::vector<UInt16> shaded = field;
        CBumpMapDeep bump;
        const Rect r { 0, 0, SInt16(h), SInt16(w) };
        ASSERT_EQ(bump.SetImage(shaded.data(), &r, pitch), noErr);
        const double a = azimuth * M_PI / 180, e = elevation * M_PI / 180;
        UInt16 background = 0;
        bump.Shade(a, e, width45, &background);
        EXPECT_EQ(background, reference_shade(0, 0, a, e, width45));
        int wrong = 0;
        for (int y = 1; y < h - 1; ++y)
            for (int x = 1; x < w - 1; ++x) {
                auto at = [&](int dx, int dy) { return SInt32(field[size_t((y + dy) * pitch + x + dx)]); };
                const SInt32 nx = at(-1, -1) + at(-1, 0) + at(-1, 1) - at(1, -1) - at(1, 0) - at(1, 1);
                const SInt32 ny = at(-1, 1) + at(0, 1) + at(1, 1) - at(-1, -1) - at(0, -1) - at(1, -1);
                wrong += shaded[size_t(y * pitch + x)] != reference_shade(nx, ny, a, e, width45);
            }
        EXPECT_EQ(wrong, 0) << "azimuth " << azimuth << ", elevation " << elevation << ", width " << width45;
    }
}
