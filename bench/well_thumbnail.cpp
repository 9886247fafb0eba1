// The thumbnail an image well shows for a dropped photo: a 6000 x 4000 JPEG (a camera's
// picture, turned by its EXIF orientation) read at most 120 pixels on its longer side.
// Goal: 50 ms, since the well shows it the moment the drop lands.
#include "platform/media/RasterFiles.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A 6000 x 4000 photo-like JPEG (smooth gradients and fine detail), written once.
const std::string& photo()
{
    static const std::string path = [] {
        const fs::path p = fs::temp_directory_path() / "lv-bench-photo-6000x4000.jpg";
        constexpr std::size_t w = 6000, h = 4000;
        std::vector<uint32_t> px(w * h);
        for (std::size_t y = 0; y < h; ++y)
            for (std::size_t x = 0; x < w; ++x)
                px[y * w + x] = 0xFF000000u | uint32_t(x * 255 / w) << 16 | uint32_t(y * 255 / h) << 8
                    | uint32_t(((x ^ y) & 0x3F) * 4);
        if (lv::write_raster_file(lv::RasterFormat::JPEG, { px.data(), w, h, w }, {}, p.string()) != noErr)
            std::fprintf(stderr, "bench_well_thumbnail: the photo could not be written\n");
        std::atexit([] {
            std::error_code ignored;
            fs::remove(fs::temp_directory_path() / "lv-bench-photo-6000x4000.jpg", ignored);
        });
        return p.string();
    }();
    return path;
}

void BM_DroppedPhotoThumbnail(benchmark::State& state)
{
    const std::string& path = photo();
    for (auto _ : state) {
        lv::RasterImage thumb;
        if (lv::read_raster_thumbnail(path, 120, thumb) != noErr || thumb.width != 120) {
            state.SkipWithError("no thumbnail");
            break;
        }
        benchmark::DoNotOptimize(thumb.pixels.data());
    }
}
BENCHMARK(BM_DroppedPhotoThumbnail)->Unit(benchmark::kMillisecond);

}
