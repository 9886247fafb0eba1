#include "documents/DocumentServices.h"

void ConvertStyleRecordToCurrent(StyleRecord* dst, const StyleRecord* stored) { *dst = *stored; }

void DeleteObjectRenderCaches(ObjectRecHandle h, Boolean drawCache, Boolean shadowCache)
{
    if (!h || !*h)
        return;
    if (drawCache)
        (*h)->objectCache = {};
    if (shadowCache)
        (*h)->shadowCache = {};
}
