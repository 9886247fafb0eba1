/*
 * Carries out the Edit menu's commands on the selected objects, their path points or the text
 * being edited. Each command first goes to the open text editor, and only what the editor does not
 * take reaches the object commands. Cut, Copy and Paste run with the alternate states linked into
 * the object list, and the list is restored afterwards. Copy Style gathers one object's look into
 * gStyleClipboard, which stays until the next successful copy or a reset.
 */
#include "shell/menus/EditCommands.h"

#include "cocoa/CocoaServices.h"
#include "documents/DocumentServices.h"
#include "foundation/MessageAlert.h"
#include "foundation/strings/MessageStrings.h"
#include "foundation/SmallStateRoutines.h"
#include "model/ActiveObject.h"
#include "model/AlternateStates.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectDeletion.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "model/ObjectRegions.h"
#include "model/PaletteNotices.h"
#include "model/PathShapes.h"
#include "model/SelectionQueries.h"
#include "model/Undo.h"
#include "palettes/PaletteServices.h"
#include "paths/PathServices.h"
#include "paths/PathEditing.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/core/TextEdit.h"
#include "render/RenderServices.h"
#include "render/output/ClipboardPicture.h"
#include "shell/events/ClipboardPromises.h"
#include "model/PageViewState.h"
#include "shell/menus/Paste.h"
#include "model/WindowRefresh.h"
#include "shell/window/WindowUpdates.h"
#include "tools/PasteAttributes.h"
#include "tools/ToolServices.h"

#include <cstring>
#include "documents/records/RecordServices.h"

namespace {

constexpr SInt16 kDirectSelectionTool = 21;

void redraw_object_palette() { SendControlRedrawEvent(1); }

// Runs an edit with every alternate state linked into the list, so the states take part.
template <typename Edit>
void flattened(Edit edit)
{
    // An early return inside the edit, such as copy_selection's when nothing is selected, leaves
    // only the lambda, so the restore below still runs.
    FlattenAlternateStates();
    edit();
    RestoreAlternateStates();
}

bool selection_tool_current()
{
    // Select All and Select None do nothing under a tool that is neither listed here nor a
    // path-editing tool.
    switch (gCurrentTool) {
    case 1: case 9: case 21: case 30: case 36: case 37: case 38: case 39: case 42: return true;
    default: return IsPathEditingTool();
    }
}

bool has_selected_top_level_object()
{
    // An active object inside a group has a grouping level above zero and does not count; Paste
    // Style needs at least one active object at level 0.
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
        if ((*h)->active() && (*h)->groupingLevel() == 0)
            return true;
    return false;
}

void select_path_points(bool select)
{
    ObjectRecHandle h = nullptr;
    if (!GetFirstSelectedPathObject(&h) || !h)
        return;
    // Everything is deselected before the path object is made active again, so it ends as the only
    // selection; the reverse order would deselect it too.
    SelectAllObjects(false);
    (*h)->set_active(true);
    SetActiveObject(h);
    if (HasCustomPath(h)) {
        Rect around = (*h)->totalImageRect;
        InsetRect(&around, -4, -4);
        // Deselecting the nodes needs no path editing to be started. When starting it fails, the
        // routine leaves before the object's shape is set from the path.
        if (!select) {
            SetAllPathNodesSelected(false);
        } else if (!BeginPathEditingOfObject(&around, false)) {
            return;
        }
    }
    SetObjectShapeFromPath(h, false, 0);
}

void select_all_or_none(bool select)
{
    // The editor comes before the tool check, so its text can be selected whichever tool is
    // current.
    if (IsCocoaTextEditorVisible()) {
        // The editor's own selection: everything, or nothing.
        SelectAllInCocoaTextEditor(select);
        return;
    }
    if (!selection_tool_current())
        return;
    ResetUndo();
    // Called with 0 before the selection changes and with 1 after it; keep the change between the
    // two calls.
    InvalidateFrontDocumentWindow(0);
    if (gCurrentTool == kDirectSelectionTool) {
        select_path_points(select);
    } else if (select) {
        SelectAllObjects(true);
    } else {
        SelectAllObjects(false);
        InvalidateWholeWindow();
    }
    redraw_object_palette();
    InvalidateFrontDocumentWindow(1);
}

void clear_selection()
{
    // The first case that applies wins: the editor's text, then path nodes under the direct
    // selection tool, then selected objects. With none of these, only a lone pen point is
    // cancelled, and the changed flag is not touched here.
    if (IsCocoaTextEditorVisible()) {
        DeleteInCocoaTextEditor();
    } else if (gEffectiveTool == kDirectSelectionTool) {
        DeleteSelectedPathNodes();
    } else if (CountSelectedObjects() > 0) {
        PurgeDeletedObjects();
        ClearSelectedObjects(true);
        gFileIsDirty = 1; // closing asks about the objects taken away
        redraw_object_palette();
    } else {
        CancelLonePenPoint();
    }
}

void duplicate_selection()
{
    if (CountSelectedObjects() == 0)
        return;
    // Checked before anything changes, so when memory is short the user sees the alert and the
    // undo state is still there.
    if (!ReserveMemoryForDocument()) {
        ShowIndexedMessageAlert(62);
        return;
    }
    ResetUndo();
    DuplicateSelectedObjects();
    InvalidateDocumentWindow(0);
    InitCursor();
    const SInt16 d = DuplicateOffsetForZoom(gZoomPercent);
    // The move acts on whatever is selected after duplicating, so it has to follow
    // DuplicateSelectedObjects.
    MoveSelectedObjects(d, d, false, true);
    redraw_object_palette();
}

// Copy (mode 0) and Cut (mode 1): the objects and their text are taken before Cut
// removes them; the kept picture and the desktop's clipboard follow.
void copy_selection(SInt16 mode)
{
    // With nothing selected the routine leaves here, and the earlier clipboard contents stay.
    if (CountSelectedObjects() == 0)
        return;
    CaptureSelectionForClipboard();
    MakeSelectionPicture(mode);
    OfferClipboardToDesktop();
}

void copy_style()
{
    if (!IsSingleStyledSelection())
        return;
    // The current object may be missing or no longer active; the first selected object is then
    // used instead.
    ObjectRecHandle h = gCurObjectHandle;
    if (!h || !*h || !(*h)->active())
        GetFirstSelectedObject(&h);
    const unsigned kind = lv::kind_of(h);
    if (!IsStyledKind(kind))
        return;
    // The record is built locally and stored only at the end, so an early return leaves the
    // previously copied style in place.
    StyleClipboardRec c {};
    c.envelopeValid = c.styleValid = 1;
    c.bounds = (*h)->totalImageRect;
    if (TextObjectData* t = lv::text_data(h)) {
        c.fromText = c.textValid = c.textFontValid = c.textFaceValid = 1;
        if (TEHandle te = TEHandle(t->teHandle); te && *te) {
            c.textFont = (*te)->txFont;
            c.textFace = UInt8((*te)->txFace);
        }
        // Two values share one 16-bit field, frontToBack in the high byte: 2 and 1 give 0x0201, or
        // 513.
        c.textValueA = UInt16(t->frontToBack << 8 | t->creationTextFlag);
        c.textFlag = (t->textFlags & 0x8000) ? 1 : 0;
        c.textValueB = t->letterSpacing;
        c.textValueC = t->wordSpacing;
        c.textValueD = t->lineSpacing;
        c.envelope = t->shape;
        c.shapeIndex = t->shapeIndex;
        ConvertStyleRecordToCurrent(&c.style, &t->style);
    } else if (PanelObjectData* p = lv::panel_data(h)) {
        // Set only for a true panel object of shape kind 3 or 5; other kinds that carry panel data
        // leave it 0.
        c.panelShapeFlag = kind == kPanelObject && (p->panelShapeKind == 3 || p->panelShapeKind == 5);
        c.envelope = p->shape;
        c.shapeIndex = p->shapeIndex;
        ConvertStyleRecordToCurrent(&c.style, &p->style);
    } else {
        return;
    }
    gStyleClipboard = c;
}

// While the text editor is open the Edit menu's text commands act on its text; the
// commands that act on objects (Duplicate, the style clipboard) are off then.
bool edit_in_text_editor(SInt16 item)
{
    // True means the command is finished and handle_edit_command stops; false lets it go on to the
    // objects, also when the editor itself answers false.
    if (!IsCocoaTextEditorVisible())
        return false;
    switch (item) {
    case kEditUndoItem: return EditInCocoaTextEditor(EditorEditCommand::Undo);
    case kEditRedoItem: return EditInCocoaTextEditor(EditorEditCommand::Redo);
    case kEditCutItem: return EditInCocoaTextEditor(EditorEditCommand::Cut);
    case kEditCopyItem: return EditInCocoaTextEditor(EditorEditCommand::Copy);
    case kEditPasteItem: return EditInCocoaTextEditor(EditorEditCommand::Paste);
    // Answered with true without doing anything, which keeps these commands from changing objects
    // behind the open editor.
    case kEditDuplicateItem:
    case kEditCopyStyleItem:
    case kEditPasteStyleItem: return true;
    // Clear, Select All and Select None pass through here, because their own routines check for
    // the editor.
    default: return false;
    }
}

}

// The offset is 12 at 100 % and grows with the zoom: 24 at 200 %, 3 at 25 %. The division drops
// fractions, so zooms below 9 % give 0.
SInt16 DuplicateOffsetForZoom(SInt32 zoomPercent) { return SInt16(12 * zoomPercent / 100); }

namespace {

void handle_edit_command(SInt16 item)
{
    if (edit_in_text_editor(item))
        return;
    switch (item) {
    case kEditUndoItem:
        PerformUndo();
        break;
    case kEditCutItem:
        // The undo state is reset and the selection cut while the states are linked in; the
        // palette is redrawn only after the list is restored.
        flattened([] {
            ResetUndo();
            copy_selection(1);
        });
        redraw_object_palette();
        break;
    case kEditCopyItem:
        ResetUndo();
        flattened([] { copy_selection(0); });
        break;
    case kEditPasteItem:
        flattened([] { PasteFromScrap(true); });
        redraw_object_palette();
        break;
    case kEditClearItem: clear_selection(); break;
    case kEditSelectAllItem: select_all_or_none(true); break;
    case kEditSelectNoneItem: select_all_or_none(false); break;
    case kEditDuplicateItem: duplicate_selection(); break;
    case kEditCopyStyleItem: copy_style(); break;
    case kEditPasteStyleItem:
        if (has_selected_top_level_object()) {
            PasteStyleToSelection();
            redraw_object_palette();
        }
        break;
    // Items without a case, Redo among them, do nothing to objects.
    default:
        break;
    }
}

// Binds lv::handle_edit_command to the file-local routine above, which has no other way to be
// called from outside.
const lv::InstallUpwardCall g_install_handle_edit_command(lv::handle_edit_command, handle_edit_command);

}

// Puts back the empty record copy_style starts from, in which none of the valid flags it sets is
// on.
void lv::reset_edit_commands() { gStyleClipboard = {}; }
