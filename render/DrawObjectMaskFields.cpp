#include "render/DrawObjectMaskFields.h"

#include <map>

namespace {

std::map<const CDrawObject*, DrawObjectMaskFields>& fields()
{
    static std::map<const CDrawObject*, DrawObjectMaskFields> table;
    return table;
}

} // namespace

DrawObjectMaskFields* GetDrawObjectMaskFields(CDrawObject* object)
{
    return object ? &fields()[object] : nullptr;
}

void ForgetDrawObjectMaskFields(CDrawObject* object) { fields().erase(object); }
