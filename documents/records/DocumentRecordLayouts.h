// Field tables of the contents-file records and the document template.
#pragma once

#include "foundation/StoredRecordFields.h"

namespace lv {
extern const RecordLayout kDocumentFileHeaderLayout;
extern const RecordLayout kStoredTextEditStateLayout;
extern const RecordLayout kRenderCacheHeaderLayout;
extern const RecordLayout kDataChunkHeaderLayout;
extern const RecordLayout kDocumentFontListHeaderLayout;
extern const RecordLayout kDocumentFontListEntryLayout;
extern const RecordLayout kConstructionDescriptionLayout;
extern const RecordLayout kDocTemplateLayout;
// The 52 bytes of an older 'docC' template that are read.
extern const RecordLayout kOldDocTemplateLayout;

// The fixed block of an object record of the contents file, by kind.
const RecordLayout& ObjectFileBlockLayout(unsigned kind);
}
