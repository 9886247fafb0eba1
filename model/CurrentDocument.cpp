/*
 * Keeps the current document's state in global variables and moves it to and from the window's
 * record. Switching saves the document being left, points the current-block globals at the new
 * one, loads its record and then derives the content settings from its active object. The
 * single-object brackets work on the same globals: a begin pushes them on a stack and puts one
 * object in their place, an end pops them, and both write the result to the current record.
 * Loading relies on the current block being set first, because choosing the active object writes
 * to that block.
 */
#include "model/CurrentDocument.h"
#include "model/PageViewRecord.h"
#include "model/PageViewState.h"
#include "model/WindowTable.h"
#include "model/ActiveObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "model/WindowTable.h"
#include "render/RenderServices.h"
#include "foundation/ToolSelection.h"

#include <cstring>
#include <vector>

DocTemplate gCurDocTemplate;
UInt8 gFileIsDirty;
Point gActualRulerOriginOffset;
// The copy loops in the save and load functions repeat the size 36 and must change together with
// these arrays and the record's.
SInt16 gHorGuides[36];
SInt16 gVertGuides[36];
UInt8 gGuidesAreVisible;
UInt8 gSnapToGuides;
UInt8 gGuidesAreLocked;
// Each flag is 1 while its own bracket stack holds a save; MakeDocumentCurrent reads both before
// it saves the document being left.
UInt8 gSingleObjectContextActive;
UInt8 gSingleObjectContextActiveB;

lv::UpwardCall<void(WindowControlBlock*)> lv::set_visualizer_from_document;

namespace {

bool is_document_block(const WindowControlBlock* block) { return block && block->wWindowKind == kDocumentWindowKind; }

DocumentState& state_of(WindowControlBlock* block) { return block->wDocumentWindow.wDocumentState; }

// The variables one single-object bracket saves.
struct SingleObjectSave {
    // The begin branch of single_object_context fills this record by position, so the field order
    // must match its list. Neighbours such as the two object handles share a type, and swapping
    // them would still compile.
    ObjectRecHandle curObject, topObject;
    SInt16 styleIndex, shapeIndex;
    Handle kernTable;
    UInt32 textStorage;
    SInt32 letterSpacing, wordSpacing, lineSpacing;
    SInt16 just;
    UInt8 frontToBack, fusion;
    Rect selectionRect;
    SInt32 effectiveTool, currentTool;
    UInt8 fileIsDirty;
};

// Each bracket keeps its own saves; a nested begin pushes, so every end restores what
// its own begin saved.
std::vector<SingleObjectSave>& bracket_stack()
{
    static std::vector<SingleObjectSave> stack;
    return stack;
}

std::vector<SingleObjectSave>& bracket_stack_b()
{
    static std::vector<SingleObjectSave> stack;
    return stack;
}

// Takes the shape index from a styled object and the kern table and text storage from a text
// object; settings the object does not have keep their values.
void set_up_active_content(ObjectRecHandle h)
{
    if (!h || !*h)
        return;
    if (PanelObjectData* d = lv::styled_prefix(h))
        gCurShapeIndex = d->shapeIndex;
    TextObjectData* t = lv::text_data(h);
    if (!t)
        return;
    gCurKernTable = t->kernTable;
    gCurNSTextStoragePtr = (*h)->nsTextStorage.ref;
    // Called for the error it leaves in MemError, not for the size: a missing or invalid kern
    // table is replaced by an empty one.
    GetHandleSize(gCurKernTable);
    if (!gCurKernTable || MemError() != noErr) {
        Handle fresh = NewHandleClear(0);
        // The text data is looked up again because the allocation above may move memory and leave
        // t stale.
        lv::text_data(h)->kernTable = fresh;
        gCurKernTable = fresh;
    }
}

}

void StoreListInControlBlock()
{
    if (!is_document_block(gCurDocControlBlock))
        return;
    state_of(gCurDocControlBlock).wTopObjectHandle = gTopObjectHandle;
    state_of(gCurDocControlBlock).wCurObjectHandle = gCurObjectHandle;
}

void SaveDocStateToControlBlock(WindowControlBlock* block)
{
    if (!is_document_block(block))
        return;
    DocumentState& s = state_of(block);
    s.wTopObjectHandle = gTopObjectHandle;
    // Saving can change the globals too: with no active object, the head of the list becomes the
    // active one.
    if (!gCurObjectHandle)
        gCurObjectHandle = gTopObjectHandle;
    s.wCurObjectHandle = gCurObjectHandle;
    s.wCurStyleIndex = gCurStyleIndex;
    s.wCurShapeIndex = gCurShapeIndex;
    s.wCurKernTable = gCurKernTable;
    s.wCurNSTextStoragePtr.ref = gCurNSTextStoragePtr;
    s.wCurWordSpacing = gCurWordSpacing;
    s.wCurLetterSpacing = gCurLetterSpacing;
    s.wCurLineSpacing = gCurLineSpacing;
    s.wJustSetting = gJustSetting;
    s.wFrontToBackSetting = gFrontToBackSetting;
    s.wFusionSetting = gFusionSetting;
    s.wSelectionRect = gSelectionRect;
    s.wFileIsDirty = gFileIsDirty;
    s.wActualRulerOriginOffset = gActualRulerOriginOffset;
    s.wGuidesAreVisible = gGuidesAreVisible;
    s.wSnapToGuides = gSnapToGuides;
    s.wGuidesAreLocked = gGuidesAreLocked;
    for (int i = 0; i < 36; ++i) {
        s.wHorGuides[i] = gHorGuides[i];
        s.wVertGuides[i] = gVertGuides[i];
    }
    if (ScalingScrollerData* scroller = ResolveScalingScrollerData(block->wDocumentWindow.wScalingScrollerData)) {
        scroller->wRulersShown = gRulersVisible;
        scroller->wZoomPercent = gZoomPercent;
        // The factor is derived from the percentage, so 150 percent is stored as 1.5.
        scroller->wPageZoomFactor = gZoomPercent / 100.0;
    }
    block->wDocumentWindow.wDocTemplate = gCurDocTemplate;
}

void LoadDocStateFromControlBlock(WindowControlBlock* block)
{
    if (!is_document_block(block))
        return;
    DocumentState& s = state_of(block);
    gFrontDocumentWindow = block->wWindow;
    gCurDocTemplate = block->wDocumentWindow.wDocTemplate;
    // The head must be in place before the active object is chosen, since that search walks the
    // current list.
    gTopObjectHandle = ResolveListObject(s.wTopObjectHandle);
    // This also stores the list in gCurDocControlBlock, so the caller must already have made that
    // the block being loaded; otherwise another document's record would receive this list.
    SetActiveObjectOrFallback(s.wCurObjectHandle);
    s.wCurObjectHandle = gCurObjectHandle;
    // These assignments follow the activation above, so the recorded settings replace those that
    // activation loaded from the object.
    gCurStyleIndex = s.wCurStyleIndex;
    gCurShapeIndex = s.wCurShapeIndex;
    gCurKernTable = s.wCurKernTable;
    gCurNSTextStoragePtr = s.wCurNSTextStoragePtr.ref;
    gCurWordSpacing = s.wCurWordSpacing;
    gCurLetterSpacing = s.wCurLetterSpacing;
    gCurLineSpacing = s.wCurLineSpacing;
    gJustSetting = s.wJustSetting;
    gFrontToBackSetting = s.wFrontToBackSetting;
    gFusionSetting = s.wFusionSetting;
    gSelectionRect = s.wSelectionRect;
    gFileIsDirty = s.wFileIsDirty;
    gActualRulerOriginOffset = s.wActualRulerOriginOffset;
    gGuidesAreVisible = s.wGuidesAreVisible;
    gSnapToGuides = s.wSnapToGuides;
    gGuidesAreLocked = s.wGuidesAreLocked;
    for (int i = 0; i < 36; ++i) {
        gHorGuides[i] = s.wHorGuides[i];
        gVertGuides[i] = s.wVertGuides[i];
    }
    if (ScalingScrollerData* scroller = ResolveScalingScrollerData(block->wDocumentWindow.wScalingScrollerData)) {
        gZoomPercent = scroller->wZoomPercent;
        gRulersVisible = scroller->wRulersShown;
    }
    UpdatePageGeometryFromSetup();
    lv::set_visualizer_from_document(block);
}

void MakeDocumentCurrent(WindowControlBlock* block, Boolean invalidate)
{
    // A document that is already current with the same list head is left alone, and its window is
    // not invalidated even when asked for. If the heads differ, the record is loaded again over
    // the globals.
    if (block && block == gCurDocControlBlock && is_document_block(block)
        && state_of(block).wTopObjectHandle == gTopObjectHandle)
        return;
    if (!is_document_block(block))
        return;
    // The document that is left keeps its state even where a path forgot to save it.
    if (block != gCurDocControlBlock && !gSingleObjectContextActive && !gSingleObjectContextActiveB)
        SaveDocStateToControlBlock(gCurDocControlBlock);
    // Set after the save, which still needs the old block, and before the load, which writes the
    // list back through this variable.
    gCurDocControlBlock = block;
    gCurrentWindow = block;
    LoadDocStateFromControlBlock(block);
    DiscardCachedSelectionRegions();
    // Runs last so that the shape index, kern table and text storage come from the active object
    // itself and not from the values saved in the record.
    set_up_active_content(gCurObjectHandle);
    if (invalidate)
        InvalidateWindowContent(gFrontDocumentWindow);
}

WindowControlBlock* GetFrontDocControlBlock()
{
    for (WindowRef w = FrontNonFloatingWindow(); w; w = GetNextWindow(w)) {
        WindowControlBlock* block = FindWindowControlBlock(w);
        if (block && block->wWindowKind == kDocumentWindowKind) {
            MakeDocumentCurrent(block, true);
            return block;
        }
    }
    // Reached only when the window walk found no document; table slots without a window are
    // skipped.
    for (auto& block : gWindowTable) {
        if (block.wWindow.ref && block.wWindowKind == kDocumentWindowKind) {
            MakeDocumentCurrent(&block, true);
            return &block;
        }
    }
    // With no document left, the list variables are cleared so that they no longer point to a
    // closed document's objects.
    gCurDocControlBlock = nullptr;
    gFrontDocumentWindow = {};
    gTopObjectHandle = nullptr;
    gCurObjectHandle = nullptr;
    return nullptr;
}

namespace {

// Begin A, begin B, end brings back A's single-object state with the flag still 1; the second end
// brings back the original list and clears it. An end without a begin restores nothing but still
// saves and invalidates.
void single_object_context(std::vector<SingleObjectSave>& stack, UInt8& active, ObjectRecHandle object,
    Boolean begin, Boolean invalidate)
{
    if (begin) {
        stack.push_back({ gCurObjectHandle, gTopObjectHandle, gCurStyleIndex, gCurShapeIndex, gCurKernTable,
            gCurNSTextStoragePtr, gCurLetterSpacing, gCurWordSpacing, gCurLineSpacing, gJustSetting,
            gFrontToBackSetting, gFusionSetting, gSelectionRect, gEffectiveTool, gCurrentTool, gFileIsDirty });
        gTopObjectHandle = object;
        gCurObjectHandle = object;
        set_up_active_content(object);
        active = 1;
    } else if (!stack.empty()) {
        // Copied, not referenced, because pop_back destroys the stack's element.
        const SingleObjectSave s = stack.back();
        stack.pop_back();
        // Assigned directly instead of through SetActiveObject, so no activation runs between the
        // restored settings.
        gCurObjectHandle = s.curObject;
        gTopObjectHandle = s.topObject;
        gCurStyleIndex = s.styleIndex;
        gCurShapeIndex = s.shapeIndex;
        gCurKernTable = s.kernTable;
        gCurNSTextStoragePtr = s.textStorage;
        gCurLetterSpacing = s.letterSpacing;
        gCurWordSpacing = s.wordSpacing;
        gCurLineSpacing = s.lineSpacing;
        gJustSetting = s.just;
        gFrontToBackSetting = s.frontToBack;
        gFusionSetting = s.fusion;
        gSelectionRect = s.selectionRect;
        gEffectiveTool = s.effectiveTool;
        gCurrentTool = s.currentTool;
        // Changes to the dirty flag made inside the bracket are dropped with the rest.
        gFileIsDirty = s.fileIsDirty;
        active = stack.empty() ? 0 : 1;
    }
    // Needed on both branches: after a begin the record lists the single object, and the save
    // after the end puts the full list back.
    SaveDocStateToControlBlock(gCurDocControlBlock);
    if (invalidate)
        InvalidateWindowContent(gFrontDocumentWindow);
}

}

void SetSingleObjectContext(ObjectRecHandle object, Boolean begin, Boolean invalidate)
{
    single_object_context(bracket_stack(), gSingleObjectContextActive, object, begin, invalidate);
}

void SetSingleObjectContextB(ObjectRecHandle object, Boolean begin, Boolean invalidate)
{
    single_object_context(bracket_stack_b(), gSingleObjectContextActiveB, object, begin, invalidate);
}

// Makes the object active if it is in the list and not deleted; otherwise takes the first object
// from the head whose active flag is set, else the head itself.
void SetActiveObjectOrFallback(ObjectRecHandle object)
{
    ObjectRecHandle found = nullptr;
    if (object) {
        for (ObjectRecHandle h = GetLastObject(); h; h = lv::prev_of(h)) {
            // Only handles are compared until a match is found, so an object that has left the
            // list is never dereferenced.
            if (h == object) {
                if (!(*h)->deleted())
                    found = h;
                break;
            }
        }
    }
    if (found) {
        gCurObjectHandle = found;
        gCurDataHandle = (*found)->dataHandle;
    } else {
        ObjectRecHandle selected = nullptr;
        if (!lv::list_is_empty()) {
            for (ObjectRecHandle h = gTopObjectHandle; h && !selected; h = lv::next_of(h)) {
                if ((*h)->active())
                    selected = h;
            }
        }
        gCurObjectHandle = selected ? selected : gTopObjectHandle;
        // An empty list ends here with a null active object and a null data handle.
        gCurDataHandle = gCurObjectHandle && *gCurObjectHandle ? (*gCurObjectHandle)->dataHandle : Handle();
    }
    SetActiveObject(gCurObjectHandle);
    StoreListInControlBlock();
}

void SetPrintPageFormat(ZQPrintingData* data, UInt32 pageFormat)
{
    if (data)
        data->pageFormat.ref = pageFormat;
}

void SetPrintSettings(ZQPrintingData* data, UInt32 printSettings)
{
    if (data)
        data->printSettings.ref = printSettings;
}

// A result of 0 means either that nothing is set or that there is no record; the setters above
// ignore a null record.
UInt32 GetPrintPageFormat(const ZQPrintingData* data) { return data ? data->pageFormat.ref : 0; }
UInt32 GetPrintSettings(const ZQPrintingData* data) { return data ? data->printSettings.ref : 0; }

void RelayoutFrontDocumentWindow()
{
    // The front document window's block is the current window record.
    WindowControlBlock* block = gCurrentWindow;
    if (block && block->wWindowKind == kDocumentWindowKind)
        LayoutDocumentWindowViews(block, false);
}
