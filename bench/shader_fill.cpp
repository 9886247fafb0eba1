// The shader fill's filter chain and the filter library's blur.
//   Shader pipeline: height field and shaded material over a 2550×800 mask (a rounded
//   bar, as wide as a banner's lettering at 300 dpi), lit by a 96×96 shading picture.
//   Goal: at most 40 ms on one core.
//   Blur: σ = 10 over 2550×3300 (a letter page at 300 dpi), beside pixman's separable
//   convolution with the same kernel on the same pixels. Goal: at most 1.0× pixman's time.
// Our filters spread their passes over worker threads: their CPU column is the whole
// process's time (what one core would take), not the calling thread's share, and the
// time column is the wall clock.
#include "platform/coreimage/CoreImage.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A rounded bar across a w × h picture: 255 inside, 0 outside.
std::vector<std::uint8_t> mask_bytes(int w, int h)
{
    std::vector<std::uint8_t> mask(std::size_t(w) * std::size_t(h), 0);
    const double r = h * 0.4;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double cx = std::clamp(double(x), r + 20, w - r - 20), dy = y - h / 2.0, dx = x - cx;
            mask[std::size_t(y) * std::size_t(w) + std::size_t(x)] = dx * dx + dy * dy < r * r ? 255 : 0;
        }
    return mask;
}

CIImageRef mask_image(int w, int h)
{
    const std::vector<std::uint8_t> mask = mask_bytes(w, h);
    return CIImage::imageWithGray8(mask.data(), w, h, std::size_t(w));
}

CIImageRef shading_image()
{
    std::vector<std::uint8_t> px(96 * 96 * 4);
    for (int i = 0; i < 96 * 96; ++i) {
        px[std::size_t(i) * 4] = std::uint8_t(i % 96 * 2);
        px[std::size_t(i) * 4 + 1] = std::uint8_t(i / 96 * 2);
        px[std::size_t(i) * 4 + 2] = 90;
        px[std::size_t(i) * 4 + 3] = 255;
    }
    return CIImage::imageWithRGBA8(px.data(), 96, 96, 96 * 4, false);
}

void ShaderPipeline(benchmark::State& state)
{
    const int w = 2550, h = 800;
    const CIImageRef mask = mask_image(w, h), shading = shading_image();
    std::vector<std::uint32_t> world(std::size_t(w) * std::size_t(h));
    for (auto _ : state) {
        auto field = CIFilter::filterWithName("CIHeightFieldFromMask");
        field->setValue("inputImage", mask);
        field->setValue("inputRadius", 800.0 * 90 / 450);
        auto material = CIFilter::filterWithName("CIShadedMaterial");
        material->setValue("inputImage", field->outputImage());
        material->setValue("inputShadingImage", shading);
        material->setValue("inputScale", 800.0 * 130 / 450);
        CIContext::drawIntoARGB32(material->outputImage(), { 0, 0, double(w), double(h) }, world.data(), w, h,
            std::size_t(w) * 4, 0, 0);
        benchmark::DoNotOptimize(world.data());
    }
}
BENCHMARK(ShaderPipeline)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

constexpr int kPageW = 2550, kPageH = 3300;
constexpr double kSigma = 10;

// Both blurs read the same page (the rounded bar's mask, gray and opaque) and write its
// blurred pixels into 32-bit words.
void BlurOurs(benchmark::State& state)
{
    const CIImageRef page = mask_image(kPageW, kPageH);
    std::vector<std::uint32_t> words(std::size_t(kPageW) * kPageH);
    for (auto _ : state) {
        auto blur = CIFilter::filterWithName("CIGaussianBlur");
        blur->setValue("inputImage", page);
        blur->setValue("inputRadius", kSigma);
        CIContext::drawIntoARGB32(blur->outputImage(), { 0, 0, double(kPageW), double(kPageH) }, words.data(), kPageW,
            kPageH, std::size_t(kPageW) * 4, 0, 0);
        benchmark::DoNotOptimize(words.data());
    }
}
BENCHMARK(BlurOurs)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BlurPixmanSeparable(benchmark::State& state)
{
    // The page's mask as opaque gray words.
    const std::vector<std::uint8_t> mask = mask_bytes(kPageW, kPageH);
    std::vector<std::uint32_t> src(mask.size()), dst(src.size());
    for (std::size_t i = 0; i < mask.size(); ++i)
        src[i] = 0xFF000000u | std::uint32_t(mask[i]) * 0x010101u;
    pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, kPageW, kPageH, src.data(), kPageW * 4);
    pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, kPageW, kPageH, dst.data(), kPageW * 4);
    const int r = int(std::ceil(kSigma * 3));
    std::vector<pixman_fixed_t> params(std::size_t(4 + 2 * (2 * r + 1)));
    params[0] = params[1] = pixman_int_to_fixed(2 * r + 1);
    params[2] = params[3] = 0;
    double sum = 0;
    for (int i = -r; i <= r; ++i)
        sum += std::exp(-0.5 * i * i / (kSigma * kSigma));
    for (int i = -r; i <= r; ++i) {
        const pixman_fixed_t k = pixman_double_to_fixed(std::exp(-0.5 * i * i / (kSigma * kSigma)) / sum);
        params[std::size_t(4 + i + r)] = k;
        params[std::size_t(4 + 2 * r + 1 + i + r)] = k;
    }
    pixman_image_set_filter(s, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params.data(), int(params.size()));
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, kPageW, kPageH);
        benchmark::DoNotOptimize(dst.data());
    }
    pixman_image_unref(s);
    pixman_image_unref(d);
}
BENCHMARK(BlurPixmanSeparable)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
