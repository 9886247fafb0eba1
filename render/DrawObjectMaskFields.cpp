#include "render/DrawObjectMaskFields.h"

#include "render/DrawObject.h"

DrawObjectMaskFields* GetDrawObjectMaskFields(CDrawObject* object) { return object ? &object->maskFields : nullptr; }

void ForgetDrawObjectMaskFields(CDrawObject* object)
{
    if (object)
        object->maskFields = {};
}
