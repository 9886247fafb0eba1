#include "render/DrawObjectMaskFields.h"

#include <map>

namespace {

std::map<const CDrawObject*, DrawObjectMaskFields>& fields()
{
    // Never destroyed: draw objects still cached at exit forget their fields from the
    // destructors of other statics, which may run after this one's would.
    static auto& table = *new std::map<const CDrawObject*, DrawObjectMaskFields>;
    return table;
}

} // namespace

DrawObjectMaskFields* GetDrawObjectMaskFields(CDrawObject* object)
{
    return object ? &fields()[object] : nullptr;
}

void ForgetDrawObjectMaskFields(CDrawObject* object) { fields().erase(object); }
