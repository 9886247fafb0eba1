#include "render/RenderLevel.h"

#include "render/DrawObject.h"

void SetObjectRenderLevel(ObjectRecHandle h, SInt16 rate)
{
    if (!h || !*h)
        return;
    if ((*h)->overSampleRate() == unsigned(rate & 7))
        return;
    (*h)->set_overSampleRate(unsigned(rate));
    // Caches made at another level are of no use: the next draw renders at the new one.
    if (CDrawObject* draw = GetObjectDrawObject(h))
        draw->savedOverSampleRate = draw->overSampleRate = rate & 7;
    DeleteObjectRenderCachesNow(h, true, true);
    (*h)->set_needsCacheReMade(1);
    (*h)->set_needsShadowCacheReMade(1);
}
