#include "render/composite/ShaderLayers.h"

#include "render/DrawObject.h"
#include "render/composite/MaskOperations.h"
#include "styles/CurrentStyleSettings.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The part's coverage (255 inside) from its 4-bit mask slot: 7 fill, 9 outline, 8 pinstripe.
std::vector<float> coverage_of(const CDrawObject* d, int slot)
{
    const SInt32 w = d->PlaneWidth(), h = d->PlaneHeight();
    std::vector<float> out(std::size_t(std::max(w, 0)) * std::size_t(std::max(h, 0)), 0.f);
    const UInt8* base = reinterpret_cast<const UInt8*>(d->SlotBase(slot));
    if (!base || d->rowBytes4 * 2 < w)
        return out;
    for (SInt32 y = 0; y < h; ++y) {
        const UInt8* row = base + std::size_t(y) * std::size_t(d->rowBytes4);
        for (SInt32 x = 0; x < w; ++x) {
            const UInt8 v = (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
            out[std::size_t(y) * std::size_t(w) + std::size_t(x)] = float(v) / 15.f;
        }
    }
    return out;
}

// Three box passes approximate a Gaussian of about `radius` pixels.
void blur(std::vector<float>& plane, SInt32 w, SInt32 h, SInt32 radius)
{
    if (radius <= 0 || w <= 0 || h <= 0)
        return;
    std::vector<float> line(std::size_t(std::max(w, h)));
    auto pass = [&](float* start, SInt32 count, SInt32 stride) {
        float sum = 0;
        const SInt32 span = 2 * radius + 1;
        for (SInt32 i = -radius; i <= radius; ++i)
            sum += start[std::size_t(std::clamp<SInt32>(i, 0, count - 1)) * std::size_t(stride)];
        for (SInt32 i = 0; i < count; ++i) {
            line[std::size_t(i)] = sum / float(span);
            const SInt32 out = std::clamp<SInt32>(i - radius, 0, count - 1), in = std::clamp<SInt32>(i + radius + 1, 0, count - 1);
            sum += start[std::size_t(in) * std::size_t(stride)] - start[std::size_t(out) * std::size_t(stride)];
        }
        for (SInt32 i = 0; i < count; ++i)
            start[std::size_t(i) * std::size_t(stride)] = line[std::size_t(i)];
    };
    for (int round = 0; round < 3; ++round) {
        for (SInt32 y = 0; y < h; ++y)
            pass(&plane[std::size_t(y) * std::size_t(w)], w, 1);
        for (SInt32 x = 0; x < w; ++x)
            pass(&plane[std::size_t(x)], h, w);
    }
}

// The relief: height from the blurred coverage (a dome that rises over `size` pixels
// from the edge), shaded by a light from the upper left; the part colour darkened on the
// far slopes, lightened and given a gleam on the near ones.
void render_shader(CDrawObject* d, GWorldPtr destWorld, int maskSlot, int part, SInt32 size, SInt32 rotation)
{
    PixMapHandle pm = destWorld ? GetGWorldPixMap(destWorld) : nullptr;
    if (!d || !pm || GetPixDepth(pm) != 32 || !d->SlotBase(maskSlot))
        return;
    const SInt32 w = std::min<SInt32>(d->PlaneWidth(), (*pm)->bounds.right - (*pm)->bounds.left);
    const SInt32 h = std::min<SInt32>(d->PlaneHeight(), (*pm)->bounds.bottom - (*pm)->bounds.top);
    if (w <= 2 || h <= 2)
        return;
    std::vector<float> height = coverage_of(d, maskSlot);
    const std::vector<float> inside = height;
    size = std::max<SInt32>(1, size);
    blur(height, d->PlaneWidth(), h, std::max<SInt32>(1, size / 2));
    const double azimuth = (135.0 + rotation) * M_PI / 180.0, elevation = 45.0 * M_PI / 180.0;
    // The light in page terms: x to the right, y down, z towards the viewer.
    const double lx = std::cos(azimuth) * std::cos(elevation), ly = -std::sin(azimuth) * std::cos(elevation);
    const double lz = std::sin(elevation);
    const RGBColor& colour = gCurrentStyleSettings.parts[part].fore.rgb;
    const double base[3] = { colour.red / 65535.0, colour.green / 65535.0, colour.blue / 65535.0 };
    // The relief's steepness: a dome as high as its width is wide.
    const double depth = double(size);
    const SInt32 pw = d->PlaneWidth();
    for (SInt32 y = 0; y < h; ++y) {
        UInt32* out = reinterpret_cast<UInt32*>(GetPixBaseAddr(pm) + y * GetPixRowBytes(pm));
        for (SInt32 x = 0; x < w; ++x) {
            auto at = [&](SInt32 xx, SInt32 yy) {
                return double(height[std::size_t(std::clamp<SInt32>(yy, 0, h - 1)) * std::size_t(pw)
                    + std::size_t(std::clamp<SInt32>(xx, 0, pw - 1))]);
            };
            const double nx = -(at(x + 1, y) - at(x - 1, y)) * depth / 2, ny = -(at(x, y + 1) - at(x, y - 1)) * depth / 2;
            const double length = std::sqrt(nx * nx + ny * ny + 1);
            const double diffuse = std::max(0.0, (nx * lx + ny * ly + lz) / length);
            const double gleam = std::pow(diffuse, 24) * 0.7;
            double rgb[3];
            for (int c = 0; c < 3; ++c)
                rgb[c] = std::clamp(base[c] * (0.25 + 0.95 * diffuse) + gleam, 0.0, 1.0);
            // Outside the part the layer keeps the flat colour: the mask hides it.
            if (inside[std::size_t(y) * std::size_t(pw) + std::size_t(x)] <= 0.f)
                for (int c = 0; c < 3; ++c)
                    rgb[c] = base[c];
            out[x] = 0xFF000000u | UInt32(rgb[0] * 255 + 0.5) << 16 | UInt32(rgb[1] * 255 + 0.5) << 8
                | UInt32(rgb[2] * 255 + 0.5);
        }
    }
}

} // namespace

Boolean PartShaderIsOn(int part)
{
    const ShaderFillInfo& info = gCurrentStyleSettings.shaderFillInfo;
    switch (part) {
    case kPartMainFill:
        return info.fillShader_OnOff();
    case kPartMainOutline:
        return info.outlineShader_OnOff();
    case kPartMainPinStripe:
        return info.inlineShader_OnOff();
    default:
        return false;
    }
}

SInt32 FillShaderSize(CDrawObject* d)
{
    const CurrentStyleSettings& s = gCurrentStyleSettings;
    if (s.fillIsStroke)
        return std::max<SInt32>(1, ScaleByRenderPercent(s.parts[kPartMainFill].thickness));
    const UInt8* fill = reinterpret_cast<const UInt8*>(d->SlotBase(1));
    const SInt32 dark = fill ? PlaneCoveragePercent(d, fill, 4) : 0;
    const SInt32 m = std::min(d->PlaneWidth(), d->PlaneHeight());
    const SInt32 x = m * dark / 100;
    return std::max<SInt32>(1, x - ((100 - dark) * x) / 200);
}

void RenderFillShader(CDrawObject* d, GWorldPtr destWorld, SInt32 size)
{
    render_shader(d, destWorld, 7, kPartMainFill, size > 0 ? size : FillShaderSize(d),
        gCurrentStyleSettings.shaderFillInfo.fillShaderRotation());
}

void RenderOutlineShader(CDrawObject* d, GWorldPtr destWorld, SInt32 size)
{
    render_shader(d, destWorld, 9, kPartMainOutline,
        size > 0 ? size : ScaleByRenderPercent(gCurrentStyleSettings.parts[kPartMainOutline].thickness),
        gCurrentStyleSettings.shaderFillInfo.outlineShaderRotation());
}

void RenderInlineShader(CDrawObject* d, GWorldPtr destWorld, SInt32 size)
{
    render_shader(d, destWorld, 8, kPartMainPinStripe,
        size > 0 ? size : ScaleByRenderPercent(gCurrentStyleSettings.parts[kPartMainPinStripe].thickness),
        gCurrentStyleSettings.shaderFillInfo.inlineShaderRotation());
}
