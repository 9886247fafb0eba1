/*
 * Saves what one editing step needs to be taken back, then replays it in either direction on a
 * single record. PrepareUndo marks the affected objects and stores the current object's shape,
 * style and rectangles, or a snapshot. PerformUndo works from a copy of that record, picks the
 * restore by operation code and leaves the opposite code behind. Rotation and path edits also rely
 * on data held in each object's own undoHandle, so the order of preparing and restoring differs by
 * operation.
 */
#include "model/Undo.h"
#include "documents/records/RecordServices.h"
#include "model/PageViewState.h"
#include "model/WindowControlBlock.h"
#include "tools/state/ToolTypes.h"
#include "model/ActiveObject.h"
#include "model/AlternateStates.h"
#include "model/CurrentDocument.h"
#include "model/FixedGeometry.h"
#include "model/ImageSeries.h"
#include "model/ObjectAccess.h"
#include "model/ObjectDeletion.h"
#include "model/ObjectList.h"
#include "model/ObjectRegions.h"
#include "model/ObjectScaling.h"
#include "model/ObjectTransforms.h"
#include "model/PaletteNotices.h"
#include "model/WindowTable.h"
#include "render/RenderServices.h"
#include "model/ObjectUndoHandles.h"
#include "styles/StyleServices.h"
#include "platform/core/SafeMath.h"

#include <cmath>
#include <cstring>

using lv::kind_of;

namespace {

// The part of a StyleRecord that undo saves and restores: bytes 160 to 399. The rest of the
// record's undoStyle is not written here.
constexpr size_t kExtraStyleOffset = 160;
constexpr size_t kExtraStyleSize = 240;

// Codes 0 to 3 and 12 to 15. Clear and paste fall in neither this group nor the next, so
// PrepareUndo leaves their undoApplies marks alone.
bool is_transform(UInt16 op) { return op <= kRedoResize || (op >= kUndoRotate && op <= kRedoAlign); }
bool is_object_edit(UInt16 op) { return op >= kUndoShape && op <= kRedoPenTool; }

bool list_empty() { return lv::list_is_empty(); }

bool is_snapshot(SInt16 op) { return op == kUndoSnapshot || op == kRedoSnapshot; }

// Runs fn on the objects marked undoApplies as the selection, then gives the user's
// selection back.
template<typename Fn>
void with_changed_objects_selected(Fn&& fn)
{
    // The user's selection waits in tempFlag while fn runs, so fn must not disturb that flag. A
    // PrepareUndo for a transform belongs inside fn: it copies active to undoApplies, and after fn
    // it would mark the user's selection instead of the changed objects.
    FlattenAlternateStates();
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h)) {
        (*h)->set_tempFlag((*h)->active());
        (*h)->set_active((*h)->undoApplies());
    }
    RestoreAlternateStates();
    fn();
    FlattenAlternateStates();
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h))
        (*h)->set_active((*h)->tempFlag());
    RestoreAlternateStates();
}

// The object a shape or path edit changed: the one marked when it was prepared.
ObjectRecHandle edited_object()
{
    // Takes the first marked object from the top of the list, and falls back on the current object
    // when none is marked.
    if (!list_empty()) {
        for (ObjectRecHandle h = gTopObjectHandle; h; h = lv::next_of(h)) {
            if ((*h)->undoApplies())
                return h;
        }
    }
    return gCurObjectHandle;
}

void copy_extra_style(StyleRecord* to, const StyleRecord* from)
{
    std::memcpy(reinterpret_cast<char*>(to) + kExtraStyleOffset, reinterpret_cast<const char*>(from) + kExtraStyleOffset,
        kExtraStyleSize);
}

void restore_common(ObjectRecHandle h, const UndoRecord* record, bool followKind)
{
    // The kind is read once, before set_type can change it, and the later tests use that earlier
    // value.
    SetActiveObject(h);
    unsigned kind = kind_of(h);
    if (IsDrawableKind(kind) || IsImageKind(kind)) {
        (*h)->actualRect = record->undoObjectRec.rect;
        (*h)->totalImageRect = record->undoObjectRec.totalImageRect;
    }
    // Path objects pass false and keep their type; for the others a shape edit may have switched
    // between circle and plain, so the type follows the saved shape.
    if (followKind) {
        bool circle = record->undoShape.IsCircleRec != 0;
        if (IsTextKind(kind))
            (*h)->set_type(circle ? kCircleTextObject : kTextObject);
        else if (IsPanelKind(kind))
            (*h)->set_type(circle ? kCirclePanelObject : kPanelObject);
        if (circle && IsStyledKind(kind))
            gBuildFromTop = record->undoShape.buildFromTop;
    }
    if (PanelObjectData* d = lv::styled_prefix(h))
        d->docShape = record->undoShape;
}

void finish_restore(ObjectRecHandle h, const DistortionRec& shape)
{
    // Expects a valid h, which the callers check, and the shape already written back to the
    // object.
    LoadShapeOptionFlags(&shape);
    MapObjectGeometry(h, &gPageRect, &gPageViewRect, &gPageViewRect);
    gSelectionRect = (*h)->totalImageRect;
    if (IsStyledKind(kind_of(h)))
        MarkObjectChanged(h, true);
}

// Adds the turn to a fill direction and wraps it below 360, dropping fractions. Direction 350
// turned by 20 gives 350 + 380 = 730, then 10; direction 30 turned by -45 gives 345. The added 360
// keeps the sum from going negative for directions from 0 up and turns down to -360.
SInt32 turned(SInt32 direction, float degrees)
{
    float sum = float(direction) + (degrees + 360.0f);
    SInt32 whole = lv::saturating_trunc<SInt32>(double(sum));
    return whole % 360;
}


}

UndoRecord* CurrentUndoRecord()
{
    // Windows of other kinds have no undo record to offer, so callers must be ready for null.
    if (!gCurDocControlBlock || gCurDocControlBlock->wWindowKind != kDocumentWindowKind)
        return nullptr;
    return &gCurDocControlBlock->wDocumentWindow.wUndoRecord;
}

void PrepareUndo(UInt16 operation, SInt32 horAlignCode, SInt32 vertAlignCode, UInt8 doAllObjects)
{
    UndoRecord* undo = CurrentUndoRecord();
    if (!undo)
        return;
    // Clear and paste are undone and redone by deleting and undeleting objects, so the deleted
    // ones must be kept for them. After another operation the single record no longer leads back
    // to those objects.
    if (operation != kUndoClear && operation != kRedoClear && operation != kUndoPaste && operation != kRedoPaste)
        PurgeDeletedObjects();
    // A snapshot of an empty page is a state too: the first object made on it is taken
    // back to that.
    if (list_empty() && operation != kUndoSnapshot)
        return;
    // Path and pen codes keep the handles because PerformUndo prepares the opposite code before
    // RestorePathObjectFromUndo swaps the saved path in. A rotate keeps them unless the record
    // already holds a rotate. This test needs the previous operation code, so it must precede the
    // assignment at the end.
    bool keepHandles = (operation >= kUndoPathEdit && operation <= kRedoPenTool)
        || (operation == kUndoRotate && undo->operation != kUndoRotate);
    if (!keepHandles)
        DiscardObjectUndoHandles();
    UpdateActiveContentHandle();
    if (operation == kUndoAlign || operation == kRedoAlign) {
        undo->horAlignCode = horAlignCode;
        undo->vertAlignCode = vertAlignCode;
    }
    undo->doAllObjects = doAllObjects;
    // Remember which objects this operation changes, so that its undo applies to them.
    if (is_transform(operation)) {
        FlattenAlternateStates();
        for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h))
            (*h)->set_undoApplies((*h)->active());
        RestoreAlternateStates();
    } else if (is_object_edit(operation)) {
        for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h))
            (*h)->set_undoApplies(h == gCurObjectHandle);
    }
    if (operation == kUndoSnapshot || operation == kRedoSnapshot) {
        if (SaveUndoSnapshot() != noErr) {
            // Without its snapshot the record could only restore an older state.
            undo->undoIsValid = 0;
            undo->operation = kUndoNone;
            return;
        }
    } else if (ObjectRecHandle h = gCurObjectHandle; h && *h) {
        // Just the current object is saved here, even when a transform changes several; move and
        // resize are reversed from the record's offset and rectangles instead.
        if (PanelObjectData* d = lv::styled_prefix(h)) {
            undo->undoShape = d->docShape;
            copy_extra_style(&undo->undoStyle, &d->style);
        }
        unsigned kind = kind_of(h);
        if (IsDrawableKind(kind) || IsImageKind(kind)) {
            // The copy's rect field receives actualRect, not rect; restore_common reads it back
            // the same way.
            undo->undoObjectRec.rect = (*h)->actualRect;
            undo->undoObjectRec.totalImageRect = (*h)->totalImageRect;
        }
    }
    undo->undoIsValid = 1;
    undo->operation = SInt16(operation);
    undo->viewPercent = SInt16(gZoomPercent);
}

void PerformUndo()
{
    UndoRecord* undo = CurrentUndoRecord();
    if (!undo || !undo->undoIsValid || (list_empty() && !is_snapshot(undo->operation)))
        return;
    UpdateActiveContentHandle();
    // PrepareUndo overwrites the live record with the present state, so the restores must read the
    // old state from this copy.
    const UndoRecord copy = *undo;
    bool currentStateOnly = !copy.doAllObjects;
    // Every operation with a way back changes the document; "nothing to undo" does not.
    bool changed = true;
    switch (copy.operation) {
    case kUndoMove:
    case kRedoMove:
        with_changed_objects_selected([&] {
            // Both codes negate the offset, so it has to describe the latest move, including one
            // made by an undo. PrepareUndo does not write it.
            MoveSelectedObjects(SInt16(-copy.offset.h), SInt16(-copy.offset.v), currentStateOnly, true);
            PrepareUndo(copy.operation == kUndoMove ? kRedoMove : kUndoMove, 0, 0, copy.doAllObjects);
        });
        break;
    case kUndoResize:
    case kRedoResize:
        with_changed_objects_selected([&] {
            bool undoing = copy.operation == kUndoResize;
            // Unlike the move, the direction comes from the code: undo scales from endRect to
            // startRect, redo from startRect to endRect.
            ScaleSelectedObjects(undoing ? copy.endRect : copy.startRect, undoing ? copy.startRect : copy.endRect,
                currentStateOnly);
            PrepareUndo(undoing ? kRedoResize : kUndoResize, 0, 0, copy.doAllObjects);
        });
        break;
    case kUndoClear:
        UndeleteClearedObjects();
        PrepareUndo(kRedoClear, 0, 0, copy.doAllObjects);
        break;
    case kRedoClear:
        RedeleteClearedObjects();
        PrepareUndo(kUndoClear, 0, 0, copy.doAllObjects);
        break;
    case kUndoPaste:
        // The mirror of clear: undoing a paste deletes, redoing it undeletes.
        RedeleteClearedObjects();
        PrepareUndo(kRedoPaste, 0, 0, copy.doAllObjects);
        break;
    case kRedoPaste:
        UndeleteClearedObjects();
        PrepareUndo(kUndoPaste, 0, 0, copy.doAllObjects);
        break;
    case kUndoShape:
    case kRedoShape:
    case kUndoPathEdit:
    case kRedoPathEdit:
    case kUndoPenTool:
    case kRedoPenTool: {
        ObjectRecHandle h = edited_object();
        // Comes before PrepareUndo, which marks and saves gCurObjectHandle; the way back must be
        // recorded for the edited object.
        SetActiveObject(h);
        // Each undo code here is even and its redo the next odd number, so flipping the lowest bit
        // swaps them: 6 becomes 7, 9 becomes 8.
        PrepareUndo(UInt16(copy.operation ^ 1), 0, 0, copy.doAllObjects);
        if (copy.operation <= kRedoShape)
            RestoreObjectFromUndo(h, &copy);
        else if (copy.operation <= kRedoPathEdit)
            RestorePathObjectFromUndo(h, &copy);
        else
            RestorePathEditFromUndo(h, &copy);
        break;
    }
    case kUndoRotate:
        with_changed_objects_selected([&] {
            // Must run before PrepareUndo, since kRedoRotate discards the undo handles that hold
            // the shapes being restored.
            RevertSelectionRotation(-copy.degreesRotation);
            PrepareUndo(kRedoRotate, 0, 0, copy.doAllObjects);
        });
        // Redo turns by these two values, so the record must end up with the original centre and
        // angle.
        undo->centerPt = copy.centerPt;
        undo->degreesRotation = copy.degreesRotation;
        break;
    case kRedoRotate: {
        // The rotation turns again about the centre it was made about, wherever the rotate
        // tools have put the centre since.
        const Point centre = gRotationCenter;
        gRotationCenter = copy.centerPt;
        with_changed_objects_selected([&] { RotateSelectedObjects(copy.degreesRotation, false); });
        gRotationCenter = centre;
        break;
    }
    case kUndoAlign:
        with_changed_objects_selected([&] {
            RevertLastAlignment(true, true);
            // The alignment codes are handed on because kRedoAlign reads them from the record.
            PrepareUndo(kRedoAlign, copy.horAlignCode, copy.vertAlignCode, copy.doAllObjects);
        });
        break;
    case kRedoAlign:
        with_changed_objects_selected(
            [&] { AlignSelectedObjects(copy.doAllObjects, copy.horAlignCode, copy.vertAlignCode); });
        break;
    case kUndoSnapshot:
    case kRedoSnapshot:
        // The restore keeps the state it replaces in the other slot, so the same restore
        // goes back again: the record only turns between undo and redo. A restore that
        // failed has left the document as it was, and its slots can no longer be trusted.
        if (RestoreUndoSnapshot() == noErr) {
            // PrepareUndo is avoided here because a snapshot code would make it save a new
            // snapshot.
            undo->operation = copy.operation == kUndoSnapshot ? kRedoSnapshot : kUndoSnapshot;
        } else {
            undo->undoIsValid = 0;
            undo->operation = kUndoNone;
            changed = false;
        }
        break;
    // Codes without a way back leave the document unmarked, though the window is still redrawn
    // below.
    default:
        changed = false;
        break;
    }
    // The document now differs from what it was a step ago, and so from the file when it
    // was saved in between: closing must ask, and views that follow the change count
    // (the visualizer's texture) rebuild.
    if (changed) {
        gFileIsDirty = 1;
        BumpDocumentChangeCount();
    }
    SaveDocStateToControlBlock(gCurDocControlBlock);
    InvalidateDocumentWindow(0);
    SendControlRedrawEvent(1);
    // The palettes showed the state just taken back; they follow the objects as after a
    // change of the selection.
    if (changed)
        RefreshPalettesAfterUndo();
}

void ResetUndo()
{
    // Objects and handles kept for undo go together with the record that could have brought them
    // back.
    PurgeDeletedObjects();
    DiscardObjectUndoHandles();
    PurgeUnusedImageSeriesGroups();
    if (UndoRecord* undo = CurrentUndoRecord()) {
        undo->undoIsValid = 0;
        undo->operation = kUndoNone;
    }
}

void RestoreObjectFromUndo(ObjectRecHandle h, const UndoRecord* record)
{
    if (!h || !*h)
        return;
    restore_common(h, record, true);
    finish_restore(h, record->undoShape);
}

void RestorePathObjectFromUndo(ObjectRecHandle h, const UndoRecord* record)
{
    if (!HasCustomPath(h))
        return;
    restore_common(h, record, false);
    // The two paths trade places, so the edited one stays in undoHandle for the opposite step.
    Handle saved = (*h)->undoHandle;
    (*h)->undoHandle = (*h)->customPathHandle;
    (*h)->customPathHandle = TypedHandle<CustomPathRecord>(saved);
    if (PanelObjectData* d = lv::styled_prefix(h))
        copy_extra_style(&d->style, &record->undoStyle);
    finish_restore(h, record->undoShape);
}

void RestoreObjectShapeFromUndo(ObjectRecHandle h, DistortionRec shape)
{
    // Writes back shape and type but not the saved rectangles; RevertSelectionRotation sets those
    // itself.
    if (!h || !*h)
        return;
    SetActiveObject(h);
    unsigned kind = kind_of(h);
    bool circle = shape.IsCircleRec != 0;
    if (IsTextKind(kind))
        (*h)->set_type(circle ? kCircleTextObject : kTextObject);
    else if (IsPanelKind(kind))
        (*h)->set_type(circle ? kCirclePanelObject : kPanelObject);
    if (PanelObjectData* d = lv::styled_prefix(h))
        d->docShape = shape;
    finish_restore(h, shape);
}

void RevertSelectionRotation(float degrees)
{
    // Each object's earlier shape comes from its own undoHandle, as the record has room for one
    // shape only. Going from last to first, the fill direction globals end with the values of the
    // handled object nearest the top.
    for (ObjectRecHandle h = GetLastObject(); h; h = lv::prev_of(h)) {
        ObjectRec* r = *h;
        if (!r->active() || !IsStyledKind(r->type()) || !r->undoIsShape() || !r->undoHandleIsValid())
            continue;
        // Guards the memcpy below from reading past a missing or short handle.
        if (!r->undoHandle || GetHandleSize(r->undoHandle) < Size(sizeof(DistortionRec)))
            continue;
        PanelObjectData* d = lv::styled_prefix(h);
        d->style.mainFillDirection = turned(d->style.mainFillDirection, degrees);
        gCurMainFillDirection = SInt16(d->style.mainFillDirection);
        d->style.ShadowFillDirection = turned(d->style.ShadowFillDirection, degrees);
        gCurShadowFillDirection = SInt16(d->style.ShadowFillDirection);
        DistortionRec shape;
        std::memcpy(&shape, *(*h)->undoHandle, sizeof(shape));
        RestoreObjectShapeFromUndo(h, shape);
        // The object's rectangles come back with its shape, as the rotation set them;
        // without this the selection frame and clicks kept the turned place.
        (*h)->rect = lv::styled_prefix(h)->shape.boundsR;
        // The image rectangle is the bounds grown by 36 on every side: left 100 and right 200
        // become 64 and 236.
        Rect image = (*h)->rect;
        InsetRect(&image, -36, -36);
        (*h)->totalImageRect = image;
    }
    UnionOfSelectedPaths();
}
