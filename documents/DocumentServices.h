// Services of the native document code that the object model calls: style record upgrade
// and the disposal of render caches.
//
// FIXME: the least the object model needs; the document code completes them.
#pragma once

#include "model/ObjectRecords.h"

// Writes the 812-byte current form of a stored style record of any version.
void ConvertStyleRecordToCurrent(StyleRecord* dst, const StyleRecord* stored);
// Deletes the object's draw cache (first flag) and shadow cache (second flag).
void DeleteObjectRenderCaches(ObjectRecHandle h, Boolean drawCache, Boolean shadowCache);
