// The document contents file ("ZQDoc.zqx"): its writer and reader. The data fork holds a
// 512-byte header and one record per object, back-most first; the resource fork (written
// right after the data fork) holds the document's resources.
//
// The reader treats the file as outside input: every length, count and index is checked
// against the record and the file before it is used, a shortfall is a format failure,
// and a failed read leaves the document with exactly the objects it had before.
#pragma once

#include "documents/records/DocumentFileRecords.h"
#include "model/ObjectKinds.h"
#include "platform/files/Files.h"

#include <string>
#include <string_view>

struct StyleRecord;

// The version of the file being written (822) or last read; other code tests it.
extern UInt32 gDocumentFileVersion;
// The paper rectangle of the current document (page coordinates at 100 percent).
extern Rect gPaperRect;
// Export options stored in header bits 10-14: whole page, raster option, picture kind.
extern UInt8 gExportWholePage;
extern UInt8 gExportRasterOption;
extern UInt8 gPictExportKind;
// Set while a print or export renders the document (the reader then keeps the page).
extern UInt8 gOutputInProgress;
// Cleared while only a selection is written: the resource writer then skips the thumbnail.
extern UInt8 gWriteThumbnailOnSave;
// The 'clut' the last read document's colours came from: 256, its own, or 8, the standard
// table of documents that carry none.
extern SInt16 gDocumentColorTableID;

constexpr UInt32 kMaxPartRead = 400000000;
constexpr UInt32 kMaxObjectRecords = 32767;
constexpr UInt32 kOldestReadableVersion = 556;
constexpr UInt32 kNewestReadableVersion = 900;

// Writes header and records of the current document at the current mark of an open file,
// sets the end of file and writes the resource fork (the file named by gCurrentFileSpec).
// Selection mode 0 writes every object, others only active objects not marked deleted.
OSErr WriteDocumentDataFork(SInt16 refNum, Boolean storeCaches, Boolean resourceOptions, SInt16 selectionMode);
// Writes the contents file at `fileSpec` safely (a new file renamed over the old one)
// with Finder type 'ZQDX' ('QAAF' with altType) and creator 'ZQLR', then its resources.
OSErr WriteDocumentFile(const FSSpec* fileSpec, Boolean storeCaches, Boolean altType);
// Reads a contents file into the current document (merging adds the objects). 0 on
// success, -108 after a format failure or a shortage of memory, or the open error.
OSErr ReadDocumentFile(const FSSpec* fileSpec, Boolean merge);

namespace lv {
// Style checks of a read style, on the object's own style for texts and panels alike:
// join and miter limits, the repairs of damaged styles, and image fields that name a
// picture of the writing process (a memory reference) are dropped.
void validate_read_style(StyleRecord* style, unsigned kind);
// Writes the contents file of a package (type 'ZQDX', creator 'ZQLX') safely with its
// resources; selection modes 1 and 2 write only the selection and no thumbnail.
[[nodiscard]] OSErr write_contents_file(const FSSpec* fileSpec, SInt16 selectionMode);
// The data fork of the current document as it is stored (fails with -108 when memory
// runs out or paramErr when there are more records than the format counts).
[[nodiscard]] OSErr build_document_contents(std::string* out, Boolean storeCaches, SInt16 selectionMode);
// Reads a whole data fork from memory into the current document; results as
// ReadDocumentBody. On any failure the objects read so far are gone again.
SInt16 read_document_contents(std::string_view bytes, Boolean merge);
// Reads a whole data fork into an empty list and, only when the read succeeded, gives
// up the document's previous objects; on failure the document keeps them.
SInt16 replace_document_contents(std::string_view bytes);
// The same for a contents file (ReadDocumentFile, not merging).
[[nodiscard]] OSErr replace_document_from_file(const FSSpec* fileSpec);
// The reason of the last format failure, for messages and tests.
const char* last_contents_error();
}
