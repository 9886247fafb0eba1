// OBJ text from outside (with an MTL library made of the same bytes): a model or a message,
// and a model that was read survives the normal, fitting and writing operations.
#include "opengl/models/ObjModel.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    ObjReadResult read = ReadObjText(text, "fuzz/model.obj", [&text](const std::string&) { return std::optional<std::string>(text); });
    if (!read.model)
        return 0;
    ObjModel& model = *read.model;
    glmFacetNormals(model);
    glmVertexNormals(model, 45);
    glmSphereTexture(model);
    glmCentreAndFit(model);
    glmFlipWinding(model);
    glmWriteOBJText(model, GLM_SMOOTH | GLM_TEXTURE | GLM_MATERIAL);
    glmWriteMTLText(model);
    return 0;
}
