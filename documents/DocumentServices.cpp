/*
 * Passes cache deletion on to the renderer, and counts how often one object's style refers to an
 * image.
 */
#include "documents/DocumentServices.h"

#include "render/DrawObject.h"

#include <initializer_list>

void DeleteObjectRenderCaches(ObjectRecHandle h, Boolean drawCache, Boolean shadowCache)
{
    DeleteObjectRenderCachesNow(h, drawCache, shadowCache);
}

SInt32 CountImageUsesInStyle(ObjectRecHandle h, SInt32 imageID)
{
    if (!h || !*h || (*h)->type() < 7 || (*h)->type() > 10 || !(*h)->dataHandle || imageID == 0)
        return 0;
    const StyleRecord& s = reinterpret_cast<const PanelObjectData*>(*(*h)->dataHandle)->style;
    SInt32 n = 0;
    // Each slot counts separately: an image used as main fill and as shadow fill gives 2.
    for (SInt32 id : { s.mainFillImage, s.mainOutlineImage, s.mainPinStripeImage, s.shadowFillImage,
             s.shadowOutlineImage, s.shadowPinStripeImage })
        n += id == imageID ? 1 : 0;
    return n;
}
