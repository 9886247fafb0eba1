/*
 * Paints the shaded layers of a draw object's fill, outline and pinstripe into 32-bit worlds. Each
 * public render call first tries to emboss the part with Core Image, lit by the picture chosen in
 * the style settings. If that reports that it drew nothing, a relief computed here from the
 * blurred coverage takes its place. Both routes start from the part's 4-bit mask slot and read the
 * global style settings, which must be set up before the call. Failure is not passed on to the
 * caller.
 */
#include "render/composite/ShaderLayers.h"

#include "render/DrawObject.h"
#include "render/composite/MaskOperations.h"
#include "platform/coreimage/CoreImage.h"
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
    // Two pixels share a byte, so a row holds rowBytes4 * 2 of them. An absent slot or too short a
    // row yields a plane of zeros, which reads as no coverage.
    if (!base || d->rowBytes4 * 2 < w)
        return out;
    for (SInt32 y = 0; y < h; ++y) {
        const UInt8* row = base + std::size_t(y) * std::size_t(d->rowBytes4);
        for (SInt32 x = 0; x < w; ++x) {
            // The left pixel of a pair is in the high half: byte 0xF3 gives 1.0 for an even x and
            // 3 / 15 = 0.2 for the odd one after it.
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
    // Results collect here first, because the running sum still needs the unblurred values behind
    // the current position.
    std::vector<float> line(std::size_t(std::max(w, h)));
    auto pass = [&](float* start, SInt32 count, SInt32 stride) {
        float sum = 0;
        const SInt32 span = 2 * radius + 1;
        // The first window is centred on element 0, with the end values repeated beyond the edges.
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
        // Columns run through the same pass, using the plane width as stride.
        for (SInt32 x = 0; x < w; ++x)
            pass(&plane[std::size_t(x)], h, w);
    }
}

// Without a shading picture, a relief of the part's own colour: height from the blurred coverage (a dome that rises over `size` pixels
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
    // Copied before the blur, which spreads height past the edge; the sharp coverage decides later
    // which pixels belong to the part.
    const std::vector<float> inside = height;
    size = std::max<SInt32>(1, size);
    // The full plane width is passed even when the world is narrower, because it is also the row
    // stride. Rows beyond h are never read, so they are left out.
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
            // Clamping lets the slope at the border reuse the edge pixel instead of reading
            // outside the plane.
            auto at = [&](SInt32 xx, SInt32 yy) {
                return double(height[std::size_t(std::clamp<SInt32>(yy, 0, h - 1)) * std::size_t(pw)
                    + std::size_t(std::clamp<SInt32>(xx, 0, pw - 1))]);
            };
            // The surface normal is (-slope x, -slope y, 1), with slopes taken across two pixels
            // and scaled by depth. Dividing by its length below turns the dot product into the
            // cosine of the angle to the light.
            const double nx = -(at(x + 1, y) - at(x - 1, y)) * depth / 2, ny = -(at(x, y + 1) - at(x, y - 1)) * depth / 2;
            const double length = std::sqrt(nx * nx + ny * ny + 1);
            const double diffuse = std::max(0.0, (nx * lx + ny * ly + lz) / length);
            // The high power confines the gleam to slopes almost facing the light. Flat ground has
            // diffuse 0.71, which adds under 0.001, while a slope facing it squarely adds 0.7.
            const double gleam = std::pow(diffuse, 24) * 0.7;
            double rgb[3];
            for (int c = 0; c < 3; ++c)
                rgb[c] = std::clamp(base[c] * (0.25 + 0.95 * diffuse) + gleam, 0.0, 1.0);
            // Outside the part the layer keeps the flat colour: the mask hides it.
            if (inside[std::size_t(y) * std::size_t(pw) + std::size_t(x)] <= 0.f)
                for (int c = 0; c < 3; ++c)
                    rgb[c] = base[c];
            // The values lie in 0 to 1, so adding 0.5 rounds without passing 255. Alpha is opaque
            // throughout, even outside the part.
            out[x] = 0xFF000000u | UInt32(rgb[0] * 255 + 0.5) << 16 | UInt32(rgb[1] * 255 + 0.5) << 8
                | UInt32(rgb[2] * 255 + 0.5);
        }
    }
}

// One part's shader choices: column and row select the picture, rotation is in degrees, and height
// and scale become filter parameters in ShaderSlotGeometryFor.
struct SlotSettings {
    SInt32 column, row, rotation, height, scale;
};

SlotSettings slot_settings(int part)
{
    const ShaderFillInfo& i = gCurrentStyleSettings.shaderFillInfo;
    switch (part) {
    case kPartMainOutline:
        return { SInt32(i.outlineShaderColumnIndex()), SInt32(i.outlineShaderRowIndex()),
            SInt32(i.outlineShaderRotation()), SInt32(i.outlineShaderHeight()), i.outlineShaderScale };
    case kPartMainPinStripe:
        return { SInt32(i.inlineShaderColumnIndex()), SInt32(i.inlineShaderRowIndex()),
            SInt32(i.inlineShaderRotation()), SInt32(i.inlineShaderHeight()), i.inlineShaderScale };
    // Any other part falls back to the fill's settings.
    default:
        return { SInt32(i.fillShaderColumnIndex()), SInt32(i.fillShaderRowIndex()), SInt32(i.fillShaderRotation()),
            SInt32(i.fillShaderHeight()), i.fillShaderScale };
    }
}

// Builds one Core Image filter, sets its inputs by key and returns its output; null when no filter
// has that name.
CIImageRef filtered(const char* name, std::initializer_list<std::pair<const char*, CIValue>> values)
{
    auto f = CIFilter::filterWithName(name);
    if (!f)
        return nullptr;
    for (const auto& [key, value] : values)
        f->setValue(key, value);
    return f->outputImage();
}

// The slot's shading picture, hue-shifted, turned clockwise about its centre and cut back
// to its own square; null when the picture cannot be found or read.
CIImageRef shading_picture(const SlotSettings& slot)
{
    const std::string path = lv::shader_picture_path(slot.column, slot.row);
    CIImageRef picture = path.empty() ? nullptr : CIImage::imageWithContentsOfFile(path);
    if (!picture || picture->extent().isEmpty())
        return nullptr;
    // One hue for all three slots: the main fill's.
    const double hue = double(gCurrentStyleSettings.parts[kPartMainFill].tile.shaderHueAngle()) * 3.14 / 100;
    // The angle is in radians, so a hue setting of 100 becomes 3.14, about half a turn.
    picture = filtered("CIHueAdjust", { { "inputImage", picture }, { "inputAngle", double(float(hue)) } });
    // Measured before the turn, which enlarges the extent: a square of side 100 turned by 45
    // degrees spans about 141, and the crop brings it back to 100.
    const CIRect e = picture->extent();
    const double cx = e.x + e.width * 0.5, cy = e.y + e.height * 0.5;
    // Rotation works about the origin, so the centre is moved there first and moved back
    // afterwards.
    const CIAffine turn = CIAffine::translation(-cx, -cy)
                              .concat(CIAffine::rotation(slot.rotation * M_PI / 180.0))
                              .concat(CIAffine::translation(cx, cy));
    picture = filtered("CIAffineTransform", { { "inputImage", picture }, { "inputTransform", turn } });
    return filtered("CICrop",
        { { "inputImage", picture }, { "inputRectangle", std::vector<double> { 0, 0, e.width, e.height } } });
}

// The part embossed and lit by its slot's shading picture, drawn into the 32-bit world.
// False (nothing drawn) when the slot has no picture to light it with.
bool render_picture_shader(CDrawObject* d, GWorldPtr destWorld, int maskSlot, int part, SInt32 width)
{
    PixMapHandle pm = destWorld ? GetGWorldPixMap(destWorld) : nullptr;
    if (!d || !pm || GetPixDepth(pm) != 32 || !d->SlotBase(maskSlot))
        return false;
    const SlotSettings slot = slot_settings(part);
    // Looked up before any plane is built, so a slot without a picture falls through to the relief
    // cheaply.
    const CIImageRef shading = shading_picture(slot);
    if (!shading)
        return false;
    const SInt32 pw = d->PlaneWidth(), ph = d->PlaneHeight();
    // w and h limit only the final drawing; the filters get the whole plane, so a smaller world
    // does not change the part's shape.
    const SInt32 w = std::min<SInt32>(pw, (*pm)->bounds.right - (*pm)->bounds.left);
    const SInt32 h = std::min<SInt32>(ph, (*pm)->bounds.bottom - (*pm)->bounds.top);
    if (w <= 0 || h <= 0)
        return false;
    // The part's 8-bit mask, and the bounds of what it covers.
    const std::vector<float> coverage = coverage_of(d, maskSlot);
    std::vector<UInt8> mask(std::size_t(pw) * std::size_t(ph));
    // The bounds start inside out, so the first covered pixel sets all four sides. If nothing is
    // covered, the differences are negative and are raised to 0 below.
    SInt32 left = pw, top = ph, right = 0, bottom = 0;
    for (SInt32 y = 0; y < ph; ++y)
        for (SInt32 x = 0; x < pw; ++x) {
            const float c = coverage[std::size_t(y) * std::size_t(pw) + std::size_t(x)];
            // Each 4-bit step becomes 17 levels: 8 / 15 turns into 136.
            mask[std::size_t(y) * std::size_t(pw) + std::size_t(x)] = UInt8(c * 255.f + 0.5f);
            if (c > 0) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
        }
    const ShaderSlotGeometry g = ShaderSlotGeometryFor(slot.height, slot.scale, width, std::max<SInt32>(0, right - left),
        std::max<SInt32>(0, bottom - top));
    const CIImageRef field = filtered("CIHeightFieldFromMask",
        { { "inputImage", CIImage::imageWithGray8(mask.data(), pw, ph, std::size_t(pw)) },
            { "inputRadius", double(g.heightRadius) } });
    // The shading picture works as a lookup by surface slope, so the lit colours come from it and
    // not from the part's own colour.
    const CIImageRef lit = filtered("CIShadedMaterial",
        { { "inputImage", field }, { "inputShadingImage", shading }, { "inputScale", double(g.materialScale) } });
    // Returning before the draw leaves the world untouched for the relief that follows.
    if (!lit)
        return false;
    CIContext::drawIntoARGB32(lit, { 0, 0, double(w), double(h) }, reinterpret_cast<std::uint32_t*>(GetPixBaseAddr(pm)),
        w, h, std::size_t(GetPixRowBytes(pm)), 0, 0);
    return true;
}

} // namespace

namespace lv {
// Gives the picture file for a column and row. An empty result means there is no picture, and the
// part is then drawn as a relief.
UpwardCall<std::string(SInt32 column, SInt32 row)> shader_picture_path;
}

ShaderSlotGeometry ShaderSlotGeometryFor(SInt32 slotHeight, SInt32 slotScale, SInt32 width, SInt32 boundsWidth,
    SInt32 boundsHeight)
{
    // A positive width counts three times; otherwise the shorter side of the covered bounds is the
    // measure. Width 30 gives base 90, so a height setting of 50 becomes 90 * 50 / 450 = 10.
    const float base = width > 0 ? float(width) * 3.0f : float(std::min(boundsWidth, boundsHeight));
    auto share = [&](SInt32 setting) {
        const float v = base * float(setting) / 450.f;
        // A nonzero setting on a zero base, as with empty bounds, still yields a small positive
        // value rather than 0.
        return v == 0.f && setting != 0 ? 0.1f : v;
    };
    return { share(slotHeight), share(slotScale) };
}

Boolean PartShaderIsOn(int part)
{
    const ShaderFillInfo& info = gCurrentStyleSettings.shaderFillInfo;
    switch (part) {
    case kPartMainFill:
        return info.fillShader_OnOff();
    case kPartMainOutline:
        return info.outlineShader_OnOff();
    // The pinstripe part is governed by the settings named inline.
    case kPartMainPinStripe:
        return info.inlineShader_OnOff();
    default:
        return false;
    }
}

SInt32 FillShaderSize(CDrawObject* d)
{
    // A stroked fill is as thick as its scaled stroke. Otherwise the size is estimated from how
    // much of the plane the fill covers.
    const CurrentStyleSettings& s = gCurrentStyleSettings;
    if (s.fillIsStroke)
        return std::max<SInt32>(1, ScaleByRenderPercent(s.parts[kPartMainFill].thickness));
    const UInt8* fill = reinterpret_cast<const UInt8*>(d->SlotBase(1));
    const SInt32 dark = fill ? PlaneCoveragePercent(d, fill, 4) : 0;
    const SInt32 m = std::min(d->PlaneWidth(), d->PlaneHeight());
    const SInt32 x = m * dark / 100;
    // Sparse coverage shrinks the estimate further. A 400 by 200 plane that is 60 percent covered
    // gives x = 120, less 40 * 120 / 200 = 24, so 96; full coverage gives the whole 200. The floor
    // of 1 covers an empty or absent fill.
    return std::max<SInt32>(1, x - ((100 - dark) * x) / 200);
}

void RenderFillShader(CDrawObject* d, GWorldPtr destWorld, SInt32 size)
{
    // The size goes in unchanged: at 0 or below, the picture route measures the covered bounds
    // instead. Only the relief needs the estimate from FillShaderSize.
    if (render_picture_shader(d, destWorld, 7, kPartMainFill, size))
        return;
    render_shader(d, destWorld, 7, kPartMainFill, size > 0 ? size : FillShaderSize(d),
        gCurrentStyleSettings.shaderFillInfo.fillShaderRotation());
}

void RenderOutlineShader(CDrawObject* d, GWorldPtr destWorld, SInt32 size)
{
    if (render_picture_shader(d, destWorld, 9, kPartMainOutline, size))
        return;
    // Without a given size, the relief takes the outline's thickness at the current render scale.
    render_shader(d, destWorld, 9, kPartMainOutline,
        size > 0 ? size : ScaleByRenderPercent(gCurrentStyleSettings.parts[kPartMainOutline].thickness),
        gCurrentStyleSettings.shaderFillInfo.outlineShaderRotation());
}

void RenderInlineShader(CDrawObject* d, GWorldPtr destWorld, SInt32 size)
{
    // Mask slot and part must name the same element: slot 8 supplies the pinstripe's coverage, and
    // the part selects its settings and colour.
    if (render_picture_shader(d, destWorld, 8, kPartMainPinStripe, size))
        return;
    render_shader(d, destWorld, 8, kPartMainPinStripe,
        size > 0 ? size : ScaleByRenderPercent(gCurrentStyleSettings.parts[kPartMainPinStripe].thickness),
        gCurrentStyleSettings.shaderFillInfo.inlineShaderRotation());
}
