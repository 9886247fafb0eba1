#include "render/RenderLevel.h"

void SetObjectRenderLevel(ObjectRecHandle h, SInt16 rate)
{
    if (h && *h)
        (*h)->set_overSampleRate(unsigned(rate));
}
