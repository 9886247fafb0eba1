// Converters between host order and the stored (big-endian) order of the records of the
// contents file and of the records carried in picture comments. Each converts in place;
// converting to stored order and back gives the bytes it started from.
//
// The contents-file converters to stored order (DocumentHeaderToDisk, ObjectBlockToDisk)
// act on the copy that is about to be written: they first clear what must never reach a
// file (reference slots, padding; the flags at 56 and 184 become 0 or 1).
//
// Converters whose conversion a count steers (PathToDisk, FontListToDisk and their
// reverses) take the data's size and refuse, with errCoreEndianDataTooShortForFormat and
// nothing changed, a record whose count does not fit inside it.
#pragma once

#include "documents/records/DocumentFileRecords.h"
#include "documents/records/RecordServices.h"
#include "model/ObjectRecords.h"
#include "model/UndoRecord.h"
#include "paths/DistortionRec.h"
#include "paths/PathRecords.h"
#include "platform/core/MacTypes.h"
#include "styles/StyleRecord.h"

// ---- Contents file -------------------------------------------------------------------

void DocumentHeaderToDisk(DocumentFileHeader* header);
void DocumentHeaderFromDisk(DocumentFileHeader* header);
// The fixed block of an object record of `kind` (220, 1436, 1816 or 488 bytes).
void ObjectBlockToDisk(void* block, unsigned kind);
void ObjectBlockFromDisk(void* block, unsigned kind);
OSErr PathFromDisk(void* path, UInt32 size);
OSErr FontListToDisk(void* list, UInt32 size);
OSErr FontListFromDisk(void* list, UInt32 size);
void RenderCacheHeaderToDisk(RenderCacheHeader* header);
void RenderCacheHeaderFromDisk(RenderCacheHeader* header);
void HostChunkHeaderToDisk(DataChunkHeader* header);
void HostChunkHeaderFromDisk(DataChunkHeader* header);
void HostLongToBigEndian(UInt32* value);
void BigEndianLongToHost(UInt32* value);

// ---- Records -------------------------------------------------------------------------

// The object record converts by its kind (the `aux` part differs); the kind is read in
// host order, so the same record converts the same way in both directions.
void ObjectRecToDisk(ObjectRec* rec);
void ObjectRecFromDisk(ObjectRec* rec);
void TextObjectDataFromDisk(TextObjectData* data);
void PanelObjectDataFromDisk(PanelObjectData* data);
// The content record of `kind`: TextObjectData for 7-8, PanelObjectData for 9-10,
// nothing for the others.
void ContentRecordToDisk(void* data, unsigned kind);
void ContentRecordFromDisk(void* data, unsigned kind);
void StyleRecordToDisk(StyleRecord* style);
void StyleRecordFromDisk(StyleRecord* style);
void DistortionRecToDisk(DistortionRec* rec);
void DistortionRecFromDisk(DistortionRec* rec);
void DistortionRecFToDisk(DistortionRecF* rec);
void DistortionRecFFromDisk(DistortionRecF* rec);
void StoredTextEditStateToDisk(StoredTextEditState* state);
void StoredTextEditStateFromDisk(StoredTextEditState* state);
void UndoRecordToDisk(UndoRecord* rec);
void UndoRecordFromDisk(UndoRecord* rec);

// Content records of the older forms carried in picture comments and old files, by
// `size`: 1546 and 1216 (current text and panel); 1238 (the first 1238 bytes of
// TextObjectData); 942 or 920 (the 516-byte style form of text or panel content: style
// index, 516 style bytes, then the content from offset 814 on); 386 or 362 (the
// long-field style form: style index, a 160-byte long-field style, then 224 or 200 bytes
// of the content from offset 814 on). Other sizes: errCoreEndianDataDoesNotMatchFormat.
OSErr ContentFormToDisk(void* data, UInt32 size, unsigned kind);
OSErr ContentFormFromDisk(void* data, UInt32 size, unsigned kind);
