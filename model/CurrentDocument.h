// The current document: the variables that hold its object-model state while it is
// current, writing them back into its window record, loading another document's record
// (document switching) and the bracket that makes one object the whole list.
//
// Every operation that changes the list or the settings ends with
// SaveDocStateToControlBlock. Switching also saves the document that is left, so a missed
// save on some path cannot lose that document's objects.
#pragma once

#include "documents/records/DocumentTypes.h"
#include "foundation/UpwardCall.h"
#include "model/ObjectKinds.h"

struct WindowControlBlock;
struct ZQPrintingData;

extern DocTemplate gCurDocTemplate;
extern UInt8 gFileIsDirty;
extern Point gActualRulerOriginOffset;
extern SInt16 gHorGuides[36];
extern SInt16 gVertGuides[36];
extern UInt8 gGuidesAreVisible;
extern UInt8 gSnapToGuides;
extern UInt8 gGuidesAreLocked;
extern UInt8 gSingleObjectContextActive;
extern UInt8 gSingleObjectContextActiveB;

// Copies the list head and the active object into the current block.
void StoreListInControlBlock();
void SaveDocStateToControlBlock(WindowControlBlock* block);
// Loading a document's state also loads the visualizer's settings and scene from it.
void LoadDocStateFromControlBlock(WindowControlBlock* block);
namespace lv {
// The visualizer's SetVisualizerFromDocWindowControlBlock; nothing without a visualizer.
extern UpwardCall<void(WindowControlBlock* block)> set_visualizer_from_document;
}
void MakeDocumentCurrent(WindowControlBlock* block, Boolean invalidate);
// The current document after a close: the front document window's record (made current),
// else the first document of the window table; with none, no document is current.
WindowControlBlock* GetFrontDocControlBlock();
// Lays out the views of the front document window again; nothing when the front window
// is not a document.
void RelayoutFrontDocumentWindow();
// begin: saves the current-document variables and makes the object the whole list;
// end: restores them. Brackets nest: each end restores what its own begin saved.
void SetSingleObjectContext(ObjectRecHandle object, Boolean begin, Boolean invalidate);
// The same bracket with its own saves and flag (gSingleObjectContextActiveB), for work
// that must not disturb an open SetSingleObjectContext. No caller yet.
void SetSingleObjectContextB(ObjectRecHandle object, Boolean begin, Boolean invalidate);
void SetActiveObjectOrFallback(ObjectRecHandle object);
void SetPrintPageFormat(ZQPrintingData* data, UInt32 pageFormat);
void SetPrintSettings(ZQPrintingData* data, UInt32 printSettings);
UInt32 GetPrintPageFormat(const ZQPrintingData* data);
UInt32 GetPrintSettings(const ZQPrintingData* data);
