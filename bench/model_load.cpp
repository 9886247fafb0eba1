// Packaging model loads: a 100,000-triangle 3DS file (a lathe of two objects, each within
// the format's 16-bit counts) read from memory and built into the packaging model with its
// face lists and smooth normals, without a GL context. Goal: ≤ 50 ms a load, and no slower
// than assimp reading the same file with smooth normals: with LV_BENCH_3DS_FILE set to a
// path the file is also written there, for `time assimp info PATH -gsn` beside this.
#include "opengl/models/Model3DS.h"
#include "opengl/models/PackagingModel.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

namespace {

// A grid of rows × columns quads wrapped round a cylinder: 2 × rows × columns triangles.
Object3DS cylinder(const char* name, int rows, int columns)
{
    Object3DS o;
    o.name = name;
    for (int i = 0; i <= rows; ++i)
        for (int j = 0; j < columns; ++j) {
            const float a = 6.2831853f * float(j) / float(columns);
            o.vertices.push_back({ std::cos(a), std::sin(a), float(i) / float(rows) * 4 });
        }
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            const auto v = [&](int r, int c) { return std::uint16_t(r * columns + (c % columns)); };
            o.faces.push_back({ v(i, j), v(i, j + 1), v(i + 1, j + 1), 0 });
            o.faces.push_back({ v(i, j), v(i + 1, j + 1), v(i + 1, j), 0 });
        }
    // One material group: the faces land once in a one-sided material.
    FaceGroup3DS group;
    group.materialName = "label";
    for (std::size_t f = 0; f < o.faces.size(); ++f)
        group.faceNumbers.push_back(std::uint16_t(f));
    o.groups.push_back(group);
    return o;
}

void BM_Load3DSModel(benchmark::State& state)
{
    Model3DS model;
    Material3DS label;
    label.name = "label";
    model.materials.push_back(label);
    // 2 × 125 × 200 × 2 = 100,000 triangles.
    model.objects.push_back(cylinder("a", 125, 200));
    model.objects.push_back(cylinder("b", 125, 200));
    const std::vector<std::uint8_t> bytes = Write3DSBytes(model);
    if (const char* path = std::getenv("LV_BENCH_3DS_FILE"))
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    for (auto _ : state) {
        ReleasePackagingModel();
        const Read3DSResult read = Read3DSBytes(bytes);
        BeginPackagingModel("bench.3ds", 0, 1);
        Build3DSModel(read.model, true);
        benchmark::DoNotOptimize(CurrentPackagingModel().vertices.data());
    }
    std::int32_t triangles = 0;
    for (const ModelMaterial& m : CurrentPackagingModel().materials)
        triangles += m.triangleCount();
    state.counters["triangles"] = triangles;
    ReleasePackagingModel();
}
BENCHMARK(BM_Load3DSModel)->Unit(benchmark::kMillisecond);

}
