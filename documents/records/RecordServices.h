// What earlier folders of the engine may call in documents/records/: the stored forms of
// the records and resources the object model, the paths and the renderers read and write
// themselves. The document reader and writer (documents/, a later library) is reached only
// through slots; this header is the engine's side of the documents folder.
#pragma once

#include "documents/records/DocumentTypes.h"
#include "platform/core/MacTypes.h"
#include "platform/core/Memory.h"

struct ObjectRec;
struct PanelObjectData;
struct StyleRecord;
struct TextObjectData;

// ---- Resource flippers (ResourceFlippers) --------------------------------------------

// Installs the flippers for domain 'rsrc' (reference value 0) in this order: 'CUCL',
// 'SHAP', 'STYL', 'LVer', 'PRFS', 'docX', 'docZ' (the 'docX' flipper), 'docC', 'imgL',
// 'preV', 'WaCk', 'filS', 'clut'. Called once at start-up; a failed installation is ignored.
void InstallResourceTypeFlippers();
// The flipper of the shape library resource ('SHAP'; the Core Endian flipper signature):
// a count that does not fit the data is refused with a Core Endian error, nothing changed.
OSStatus FlipShapeLibraryResource(OSType domain, OSType type, SInt16 id, void* data, ByteCount size, Boolean currentlyNative, void* refcon);

// ---- Stored record order (StoredRecordConverters) ------------------------------------

// A stored path of `size` bytes to stored order; errCoreEndianDataTooShortForFormat, with
// nothing changed, when its count does not fit inside it.
OSErr PathToDisk(void* path, UInt32 size);
// For a copy of an object record that leaves the program (a picture comment on the
// clipboard): clears its memory references (the alternate-state and partner slots become
// 0 or 1, as readers only test them for zero), then converts it to stored order.
void ObjectRecCopyToDisk(ObjectRec* copy);
// A text object's or a panel object's content record to stored order, in place.
void TextObjectDataToDisk(TextObjectData* data);
void PanelObjectDataToDisk(PanelObjectData* data);

// ---- Style records (StyleRecordUpgrade) ----------------------------------------------

// Fills `dest` from a stored record of any version (the two may be the same record).
// 2003 and later: copied whole. 1998-2002 (the 516-byte form): the first 516 bytes, the
// old shadow offset pair turned into angle and distance, the extension set to its
// defaults. Older: converted from the very old form. In every case a gloss gleam width
// outside 1..10 becomes 3. The source's version is set to 2013 when it was older.
void ConvertStyleRecordToCurrent(StyleRecord* dest, StyleRecord* source);

// ---- The distortion library (DistortionLibrary) --------------------------------------

// A 'WaCk' record: an i16 frame count, then frames of 16 bytes.
constexpr Size kDistortionRecordHeaderSize = 2;
constexpr Size kDistortionRecordFrameSize = 16;
// Stores the 'WaCk' resource of `id` from the open resource files (the effects library
// among them) in *record: nil for id 0 or when there is none. Always 0. The handle is the
// Resource Manager's; the caller releases it with ReleaseResource.
OSErr GetDistortionLibraryRecord(SInt16 id, Handle* record);
// The number of whole frames the record really holds: its count word, limited to what
// the block's size has room for; 0 for a nil record or one without frames.
SInt32 CountDistortionRecordFrames(Handle record);

// ---- The document's link lists (DocumentLinkResources) -------------------------------

// Store the list in the current resource file, in place of the copy an earlier save left.
// A document without the list keeps none in its file, so that a stale copy is never read
// back. 0 or the resource error (the file then keeps its old copy).
[[nodiscard]] OSErr WriteStringListResource();
// The same for the group list, stored only while the document has a target series and a
// button that names an entry (nothing else reads it).
[[nodiscard]] OSErr WriteTarListResource();
// Disposes of both lists (the document they belong to has gone).
void DisposeDocumentLinkLists();

// ---- Whole-document undo (UndoSnapshots) ---------------------------------------------

// Writes the next slot (PrepareSnapshotUndo); 0 or the write's status.
OSErr SaveUndoSnapshot();
// Saves the document into the other slot and restores the prepared one
// (PerformSnapshotUndo); 0 when nothing was prepared, else the status.
OSErr RestoreUndoSnapshot();
// The snapshot just saved keeps the current page setup too (the document's kind, page and
// construction): its undo puts that setup back with the objects, and the redo the setup
// the undo found. Snapshots saved without it leave the setup alone.
void KeepPageSetupWithUndoSnapshot();

// ---- The render scale of output (DocumentRenderScale) --------------------------------

// Copies the zoom into gCacheRenderPercent. Nothing to do (true) when the zoom already is
// the percent and no re-render is asked for. Otherwise the caches of all (or only the
// selected) objects are marked for remaking (with selectedOnly the others are left as
// they are), the view is zoomed to the percent and, with `rerender`, every marked cache is
// rebuilt over the progress range: false when the rebuild was cancelled or failed.
Boolean SetDocumentRenderScale(SInt32 percent, SInt16 progressStart, SInt16 progressEnd, Boolean selectedOnly,
    Boolean rerender, Boolean mainPart, Boolean shadowPart);

namespace lv {
// Forgets both undo slots (tests; closing the last document).
void reset_undo_snapshots();
}
