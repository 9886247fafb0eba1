#include "shell/menus/ObjectMenu.h"

#include "cocoa/CocoaServices.h"
#include "export/PictureImportOptions.h"
#include "foundation/ui/DialogAndControlUtilities.h"
#include "model/ActiveObject.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/Grouping.h"
#include "model/ImageFills.h"
#include "model/ObjectAccess.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "model/ObjectListUtilities.h"
#include "model/ObjectRegions.h"
#include "model/PaletteNotices.h"
#include "model/PathShapes.h"
#include "model/SelectionQueries.h"
#include "model/ShapeConversions.h"
#include "model/StackingOrder.h"
#include "model/StateSeriesEditing.h"
#include "model/TextOutlinePanels.h"
#include "model/Undo.h"
#include "palettes/PaletteServices.h"
#include "paths/PathServices.h"
#include "paths/PathEditing.h"
#include "paths/commands/PathCommandServices.h"
#include "render/RenderServices.h"
#include "shell/window/ErrorAlerts.h"
#include "shell/menus/MenuCommands.h"
#include "model/WindowTable.h"
#include "styles/StyleServices.h"
#include "styles/ui/FlipDialogs.h"
#include "tools/ToolServices.h"

#include <algorithm>
#include <initializer_list>

namespace {

void close_editor() { CloseCocoaTextEditor(true); }

bool tool_is_one_of(SInt32 tool, std::initializer_list<SInt32> tools)
{
    return std::find(tools.begin(), tools.end(), tool) != tools.end();
}

// The selection tools, with which lock, hide and their undoing act.
bool selecting_tool_in_effect() { return gEffectiveTool == 9 || gEffectiveTool == 21; }

void invalidate_front_document()
{
    if (WindowControlBlock* front = FindWindowControlBlock(FrontNonFloatingWindow()))
        InvalidateWindowContent(front->wWindow);
}

// Items 26-32: the path combine commands, when the selection can take part.
void path_combine_command(SInt16 item)
{
    if (!CanApplyPathOperationToSelection(true))
        return;
    switch (item) {
    case 26: UniteSelectedPaths(true); SendCommandEvent(FOUR_CHAR_CODE("COCR"), nullptr); break;
    case 27: IntersectSelectedPaths(); break;
    case 28: IntersectWithFrontPath(); break;
    case 29: SubtractFrontPath(true); SendCommandEvent(FOUR_CHAR_CODE("COCR"), nullptr); break;
    case 30: SubtractFrontFromUnion(true, true); break;
    case 31: KnockOutFrontPaths(); break;
    case 32: SubtractFrontFromUnion(true, false); break;
    default: break;
    }
}

// Make paths: every selected styled object without a stored path becomes a path object,
// from the back of the list to the front.
void make_paths_of_selection()
{
    close_editor();
    lv::rebuild_selected_object_paths(true);
}

// The one selected object, when exactly one is selected.
ObjectRecHandle single_selected_object()
{
    ObjectRecHandle h = nullptr;
    if (CountSelectedObjects() != 1 || !GetFirstSelectedObject(&h) || !h || !*h)
        return nullptr;
    return h;
}

// A picture, or a styled object made from a picture.
bool takes_picture_options(ObjectRecHandle h)
{
    const unsigned kind = lv::kind_of(h);
    return kind == kPictureObject || (IsStyledKind(kind) && (*h)->convertedPictObject());
}

// After the picture options changed an object, it is drawn again from its new content.
void redraw_changed_picture(ObjectRecHandle h)
{
    RecomputePageViewRects();
    RecalcObjectBounds(h);
    gSelectionRect = (*h)->totalImageRect;
    (*h)->set_needsCacheReMade(1);
    (*h)->set_needsShadowCacheReMade(1);
    gFileIsDirty = 1;
    invalidate_front_document();
}

// Item 3: how the selected picture is placed (a picture or a panel filled with it) and
// whether its white is transparent. A panel made from a picture changes only its
// transparency; a picture becomes such a panel when the dialog asks for panels.
void picture_options()
{
    close_editor();
    ObjectRecHandle h = single_selected_object();
    if (!h || !takes_picture_options(h)) {
        ShowDelayedAlert(kPictureOptionsAlertID, false);
        return;
    }
    const bool convertedPanel = lv::kind_of(h) == kPanelObject && (*h)->convertedPictObject();
    // A panel shaped by a path keeps its path's shape: it is never made transparent.
    if (convertedPanel && IsPathPanel(h))
        (*h)->set_makeTransparentPict(0);
    lv::set_import_option_field(&gPictureImportOptions, 2);
    if (!RunPictureImportOptionsDialog(&gPictureImportOptions, true, false, (*h)->makeTransparentPict(),
            (*h)->convertedPictObject()))
        return;
    lv::copy_convert_to_panel_preference(gPictureImportOptions);
    const bool transparent = (gPictureImportOptions & kTransparentPictureBit) != 0;
    if (convertedPanel) {
        if (transparent == bool((*h)->makeTransparentPict()))
            return;
        PrepareUndo(kUndoSnapshot, 0, 0, 0);
        (*h)->set_makeTransparentPict(IsPathPanel(h) ? 0 : transparent);
    } else {
        if (!(lv::picture_preference_flags() & kPrefsPicturesBecomePanels))
            return;
        PrepareUndo(kUndoSnapshot, 0, 0, 0);
        ConvertPictureToPanel(h, true, transparent);
        h = gCurObjectHandle && *gCurObjectHandle ? ObjectRecHandle(gCurObjectHandle) : h;
    }
    redraw_changed_picture(h);
}

// Item 18: the flip dialog of the one selected text or panel; circle texts and panels
// have their own.
void flip_selected_object()
{
    close_editor();
    ObjectRecHandle h = single_selected_object();
    if (lv::list_is_empty() || !h)
        return;
    SetActiveObject(h);
    switch (lv::kind_of(h)) {
    case kCircleTextObject:
    case kCirclePanelObject: FlipCircleObjectCommand(); break;
    case kTextObject:
    case kPanelObject: FlipObjectCommand(); break;
    default: break;
    }
}

// Item 22: the open subpaths of the first selected path object are closed.
void close_open_subpaths()
{
    if (!CanApplyPathOperationToSelection(true))
        return;
    ObjectRecHandle path = nullptr;
    if (!GetFirstSelectedPathObject(&path) || !path)
        return;
    PrepareUndo(kUndoSnapshot, 0, 0, 0);
    CloseOpenSubpaths(path);
    MarkObjectChanged(path, true);
    gFileIsDirty = 1;
    invalidate_front_document();
}

// Item 33: the selected path objects become one.
void join_selected_paths()
{
    if (!CanCombineSelectedPaths())
        return;
    PrepareUndo(kUndoSnapshot, 0, 0, 0);
    JoinSelectedPathObjects();
    if (gCurObjectHandle && *gCurObjectHandle)
        MarkObjectChanged(gCurObjectHandle, true);
    gFileIsDirty = 1;
    invalidate_front_document();
}

void group_or_ungroup(SInt16 item)
{
    close_editor();
    // Grouping needs a tool that selects and, for Group, more than one object.
    if (!tool_is_one_of(gCurrentTool, { 1, 9, 21, 30, 33, 34, 36, 37, 38, 39, 42 })
        || CountSelectedObjects() < (item == 10 ? 2 : 1))
        return;
    ResetUndo();
    if (item == 10)
        GroupSelection();
    else
        UngroupSelection();
    invalidate_front_document();
}

void hide_or_show(SInt16 item)
{
    close_editor();
    if (!selecting_tool_in_effect() || (item == 15 && CountSelectedObjects() < 1))
        return;
    ResetUndo();
    MakeObjectRegion(gInvalRgn, false, false, 0, false, false);
    HideOrShowSelection(item == 15);
    InvalidateDocumentWindow(0);
}

}

void HandleObjectMenuCommand(SInt16 item)
{
    switch (item) {
    case 1:
        close_editor();
        // Chosen from the menu, the palette hangs near the document's top left, where the
        // toolbar's object list item would put it.
        ToggleObjectPalette(HIRect { { 260, 0 }, { 0, 0 } });
        break;
    case kObjectMenuAlignPaletteItem:
        close_editor();
        ShowAlignPalette();
        break;
    case kObjectMenuPictureOptionsItem: picture_options(); break;
    case 5: BringSelectionToFront(); break;
    case 6: BringSelectionForward(); break;
    case 7: SendSelectionBackward(); break;
    case 8: SendSelectionToBack(); break;
    case 10:
    case 11: group_or_ungroup(item); break;
    case 13:
    case 14:
        if (item == 14)
            close_editor();
        if (selecting_tool_in_effect())
            LockOrUnlockSelection(item == 13);
        break;
    case 15:
    case 16: hide_or_show(item); break;
    case kObjectMenuFlipItem: flip_selected_object(); break;
    case kObjectMenuRotateItem:
        close_editor();
        if (SelectionHasOnlyPathKinds())
            RunSelectionParameterDialog(nullptr);
        break;
    case kObjectMenuMakePathsItem: make_paths_of_selection(); break;
    case kObjectMenuCloseSubpathsItem: close_open_subpaths(); break;
    case 24: {
        ObjectRecHandle text = nullptr;
        if (CountSelectedObjects() == 1 && GetFirstSelectedPlainText(&text) && text)
            ConvertTextToOutlinePanel(text, true);
        break;
    }
    case kObjectMenuJoinPathsItem: join_selected_paths(); break;
    default:
        if (item >= 26 && item <= 32)
            path_combine_command(item);
        break;
    }
    SendControlRedrawEvent(true);
}
