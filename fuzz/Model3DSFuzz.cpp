// 3DS model files from outside: every read ends in a model or a message, and a model that
// was read builds into the packaging model without a corner past its vertices.
#include "opengl/models/Model3DS.h"
#include "opengl/models/PackagingModel.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Read3DSResult read = Read3DSBytes(std::span(data, size));
    if (!read.error.empty())
        return 0;
    BeginPackagingModel("fuzz.3ds", size & 1, 1);
    Build3DSModel(read.model, (size & 2) != 0);
    const PackagingModel& model = CurrentPackagingModel();
    for (const ModelMaterial& material : model.materials)
        for (const ModelTriangle& t : material.triangles)
            if (t.a >= model.vertexCount() || t.b >= model.vertexCount() || t.c >= model.vertexCount())
                std::abort();
    ReleasePackagingModel();
    return 0;
}
