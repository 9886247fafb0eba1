#include "documents/DocumentServices.h"

void DeleteObjectRenderCaches(ObjectRecHandle h, Boolean drawCache, Boolean shadowCache)
{
    if (!h || !*h)
        return;
    if (drawCache)
        (*h)->objectCache = {};
    if (shadowCache)
        (*h)->shadowCache = {};
}
