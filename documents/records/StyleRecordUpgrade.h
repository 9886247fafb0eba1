// Bringing a stored style record of any version to the current 812-byte form.
#pragma once

#include "documents/records/RecordServices.h"
#include "styles/StyleRecord.h"
#include "styles/StyleRecordRepair.h" // InitStyleRecordExtension, the defaults an upgrade gives


// The very old style form (before version 1998).
void ConvertVeryOldStyleRecord(StyleRecord* dest, const StyleRecord* source);
