/*
 * Turns presses and drags on the object palette's list into changes of the document's objects.
 * ObjectListMouseDown finds row and column and ObjectRowClick acts on them; a press held on a name
 * goes on in track_name_press, which scrolls the list, reorders the selection or drags it out to
 * another window. Rows are z-order indexes, and the last row is the document's template, which has
 * no object. Clicks, tracking and the scroll timer share the ObjectListData record, above all its
 * hitIndex and hitColumn. Drops from other programs arrive through the two drag handlers and
 * become new objects.
 */
#include "palettes/objects/ObjectPaletteList.h"

#include "cocoa/CocoaServices.h"
#include "documents/DocumentExport.h"
#include "foundation/QDStateSavers.h"
#include "model/CurrentDocument.h"
#include "model/ActiveObject.h"
#include "model/CurrentObject.h"
#include "model/Grouping.h"
#include "model/ObjectBounds.h"
#include "model/ObjectList.h"
#include "model/ObjectListUtilities.h"
#include "model/ObjectRegions.h"
#include "model/ObjectReordering.h"
#include "model/Undo.h"
#include "palettes/objects/ObjectPaletteWindow.h"
#include "palettes/PaletteRedraw.h"
#include "palettes/popups/PopupWindows.h"
#include "palettes/workshop/WorkshopPages.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/Sound.h"
#include "render/ObjectRendering.h"
#include "shell/pageview/PageViewLayout.h"
#include "model/ObjectPlacing.h"
#include "foundation/Keyboard.h"
#include "model/WindowTable.h"
#include "foundation/MenuCommandCalls.h"
#include "shell/pageview/MoverClicks.h"
#include "shell/pageview/PageViewEvents.h"
#include "shell/window/DragState.h"
#include "shell/window/EventLoopState.h"
#include "tools/SelectionDragOut.h"
#include "views/lists/ObjectListView.h"
#include "views/SliderPopups.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>


namespace {

constexpr double kTrackWait = 0.111;
constexpr float kDragMargin = 12;

// Call this before touching an object, because the snapshot has to hold the old state. While
// undoPrepared stays set, further changes join the same undo step; a new press clears the flag.
void begin_document_change()
{
    if (!gObjectPalette.undoPrepared) {
        PrepareUndo(kUndoSnapshot, 0, 0, 0);
        gObjectPalette.undoPrepared = true;
    }
}

void end_document_change()
{
    BumpDocumentChangeCount();
    gFileIsDirty = 1;
    if (gCurDocControlBlock)
        InvalidateWindowContent(gCurDocControlBlock->wWindow);
}

void redraw_list()
{
    if (HIViewRef view = GetObjectListView())
        HIViewSetNeedsDisplay(view, true);
}

HIRect view_bounds(const ObjectListData* list)
{
    HIRect bounds {};
    if (list && list->view)
        HIViewGetBounds(list->view, &bounds);
    return bounds;
}

// Adds the rows scrolled away to the rows below the view's top: scrolled by 60 with rows of 30, a
// point 45 down is on row 2 + 1 = 3. A point just above the view truncates to the first visible
// row, so ObjectRowClick tests the bounds as well.
SInt32 row_at(const ObjectListData* list, float y)
{
    const HIRect bounds = view_bounds(list);
    if (list->rowHeight <= 0)
        return -1;
    return SInt32(std::trunc(list->originY / list->rowHeight)) + SInt32(std::trunc((y - bounds.origin.y) / list->rowHeight));
}

// The list view's frame in window content coordinates.
HIRect list_frame_in_window(const ObjectListData* list)
{
    HIRect frame = view_bounds(list);
    if (list && list->view)
        HIViewConvertRect(&frame, list->view, nullptr);
    return frame;
}

HIPoint global_to_list(const ObjectListData* list, Point global)
{
    Rect content {};
    if (gObjectPaletteWindowRef)
        GetWindowBounds(gObjectPaletteWindowRef, kWindowContentRgn, &content);
    HIPoint p { float(global.h - content.left), float(global.v - content.top) };
    if (list && list->view)
        HIViewConvertPoint(&p, nullptr, list->view);
    return p;
}

// With 5 items the template is row 4. The sign is tested first because UInt32(-1) + 1 wraps to 0
// and would match an empty list.
bool is_template_row(const ObjectListData* list, SInt32 row) { return row >= 0 && UInt32(row) + 1 == list->itemCount; }

// Selecting also unlocks the object. The partner flags come last, since they are copied from the
// object as it then stands.
void select_only(ObjectRecHandle h)
{
    SetAllObjectsSelected(false);
    (*h)->set_active(1);
    (*h)->set_locked(0);
    SetActiveObjectOrFallback(h);
    SyncContainerPartnerFlags(h);
}

void toggle_selection(ObjectRecHandle h)
{
    const bool selected = !(*h)->active();
    (*h)->set_active(selected);
    if (selected) {
        (*h)->set_locked(0);
        SetActiveObjectOrFallback(h);
    } else {
        // With nothing to make active, the choice of the active object is left to the fallback.
        SetActiveObjectOrFallback(nullptr);
    }
    SyncContainerPartnerFlags(h);
}

void after_hide_or_lock(ObjectRecHandle h)
{
    if ((*h)->active())
        SetActiveObjectOrFallback(h);
    SyncContainerPartnerFlags(h);
    end_document_change();
}

void toggle_hidden(ObjectRecHandle h)
{
    begin_document_change();
    // The selection state is saved before it is cleared; the other way round, showing the object
    // again would bring it back unselected. Showing also asks for both caches to be made anew.
    if (!(*h)->hidden()) {
        (*h)->set_hidden(1);
        (*h)->set_wasActiveBeforeHideOrLock((*h)->active());
        (*h)->set_active(0);
    } else {
        (*h)->set_hidden(0);
        (*h)->set_active((*h)->wasActiveBeforeHideOrLock());
        (*h)->set_needsCacheReMade(1);
        (*h)->set_needsShadowCacheReMade(1);
    }
    after_hide_or_lock(h);
}

void toggle_locked(ObjectRecHandle h)
{
    begin_document_change();
    // Works like hiding and remembers the selection in the same flag, but leaves the caches alone.
    if (!(*h)->locked()) {
        (*h)->set_locked(1);
        (*h)->set_wasActiveBeforeHideOrLock((*h)->active());
        (*h)->set_active(0);
    } else {
        (*h)->set_locked(0);
        (*h)->set_active((*h)->wasActiveBeforeHideOrLock());
    }
    after_hide_or_lock(h);
}

// Selects the object's group first and goes no further if the object did not become active. A text
// object is handed to the text editor by leaving a target and a pending command; any other kind
// opens the style workshop.
void open_thumbnail(ObjectRecHandle h)
{
    SelectGroupMembers(h, true);
    if (!(*h)->active())
        return;
    const unsigned kind = (*h)->type();
    SetActiveObject(h);
    if (kind == kCircleTextObject || kind == kTextObject) {
        gEditorTargetObject = h;
        gEditTextEditorCommandPending = 1;
    } else {
        ToggleStyleWorkshopWindow(true);
    }
}

// The template's row has no object, so its columns switch document settings instead. A press in
// the lock column falls to the default and does nothing.
void template_click(UInt32 column)
{
    switch (column) {
    case kObjectSelectColumn:
        gCurDocTemplate.set_drawContructionTemplateInOverlay(!gCurDocTemplate.drawContructionTemplateInOverlay());
        SetActiveObjectOrFallback(nullptr);
        if (gCurDocControlBlock)
            InvalidateWindowContent(gCurDocControlBlock->wWindow);
        break;
    case kObjectVisibilityColumn:
        gCurDocTemplate.set_templateIsHidden(!gCurDocTemplate.templateIsHidden());
        if (gCurDocControlBlock)
            InvalidateWindowContent(gCurDocControlBlock->wWindow);
        break;
    case kObjectThumbnailColumn: gDocumentSetupPending = 1; break;
    default: break;
    }
}

// Shift adds or removes the one row. Without Shift, a row that is already selected is left alone,
// so that a press on one of several selected rows can go on to drag them all.
void name_click(ObjectRecHandle h)
{
    if (IsKeyDown(kVK_Shift)) {
        if ((*h)->active()) {
            (*h)->set_active(0);
            SetActiveObjectOrFallback(nullptr);
        } else {
            (*h)->set_active(1);
            (*h)->set_locked(0);
            SetActiveObjectOrFallback(h);
        }
        SyncContainerPartnerFlags(h);
    } else if (!(*h)->active()) {
        select_only(h);
    }
}

void set_row(SInt32 row)
{
    if (row != gClickedRow) {
        gClickedRow = SInt16(row);
        redraw_list();
    }
}

// The centre of the dragged row, in the list view's coordinates, for a pointer at `y`
// that pressed at `pressY` on row `row`.
float dragged_centre(const ObjectListData* list, UInt32 row, float pressY, float y)
{
    // Keeps the pointer's place within the row. Row 4 with rows of 30, a scroll of 60 and the
    // view's top at 0 begins at 60, its centre at 75; pressed at 70 and now at 100, the centre is
    // 105.
    const float top = float(row) * list->rowHeight - list->originY + view_bounds(list).origin.y;
    return top + list->rowHeight / 2 + (y - pressY);
}

// Where rows dragged out of the palette were let go: on a page of the palette's own
// document the selection moves there, its centre under the pointer (one step of undo); on
// another document's page a copy of it lands there.
void place_dropped_rows(WindowControlBlock* source)
{
    WindowControlBlock* target = gDropTargetWindow ? FindWindowControlBlock(gDropTargetWindow) : nullptr;
    // Cleared before the early returns, so that a later drag cannot pick up this target.
    gDropTargetWindow = nullptr;
    if (!target || target->wWindowKind != kDocumentWindowKind || !source || !IsControlBlockInUse(source))
        return;
    // The drop made the document it landed in current; the rows are the palette's.
    if (gCurDocControlBlock != source)
        MakeDocumentCurrent(source, false);
    Rect bounds {};
    if (!GetSelectedObjectsBounds(&bounds) || EmptyRect(&bounds))
        return;
    const Point centre { SInt16((bounds.top + bounds.bottom) / 2), SInt16((bounds.left + bounds.right) / 2) };
    if (target != source) {
        lv::copy_selection_to_window(source, target, centre, gDropPointGlobal);
        return;
    }
    Rect content {};
    GetWindowBounds(WindowOfBlock(target), kWindowContentRgn, &content);
    Point at { SInt16(gDropPointGlobal.v - content.top), SInt16(gDropPointGlobal.h - content.left) };
    ConvertViewPointToPage(target, &at);
    // The distance from the selection's centre to the drop point, both in page coordinates: a
    // centre at h 200, v 150 dropped at h 260, v 140 moves by 60 and -10. No distance means no
    // change and no undo step.
    const SInt16 dh = SInt16(at.h - centre.h), dv = SInt16(at.v - centre.v);
    if (!dh && !dv)
        return;
    MoveSelectedObjects(dh, dv, false, true);
    end_document_change();
}

// The selection dragged out of the palette from the row under the pointer: a drag of the
// program's own objects, received by the window it is let go over; carried out of the
// program, other programs get its picture, as 'PICT' and as a PNG image.
void drag_rows_out(ObjectListData* list, Point global)
{
    DragRef drag = nullptr;
    if (NewDrag(&drag) != noErr)
        return;
    lv::SelectionDragPromises promises;
    // Remembered now, because the drop can make another document current before TrackDrag returns.
    WindowControlBlock* source = gCurDocControlBlock;
    gDragSourceWindow = gObjectPaletteWindowRef;
    gDropTargetWindow = nullptr;
    gDropInDocumentWindow = 0;
    // The drag's outline is the pressed row: its rectangle goes from the list view to the window
    // and then to global coordinates.
    const float rowTop = float(list->hitIndex) * list->rowHeight - list->originY;
    HIRect row = HIRectMake(0, rowTop, view_bounds(list).size.width, list->rowHeight);
    HIViewConvertRect(&row, list->view, nullptr);
    Rect content {};
    GetWindowBounds(gObjectPaletteWindowRef, kWindowContentRgn, &content);
    const Rect bounds { SInt16(content.top + row.origin.y), SInt16(content.left + row.origin.x),
        SInt16(content.top + row.origin.y + row.size.height), SInt16(content.left + row.origin.x + row.size.width) };
    // The objects themselves travel only inside the program; the EPS and the pictures the
    // format preference asks for are promised, made when another program reads them.
    if (AddSelectionDragFlavors(drag, 1) == noErr && SetDragSendProc(drag, lv::send_selection_flavor, &promises) == noErr
        && SetDragItemBounds(drag, 1, &bounds) == noErr) {
        EventRecord start {};
        start.where = global;
        // The list's client reads this flag to tell whether a row drag is going on, so it is set
        // only around the tracking, with a redraw to show it.
        gObjectPaletteDragging = 1;
        redraw_list();
        const OSErr err = TrackDrag(drag, &start, nullptr);
        gObjectPaletteDragging = 0;
        // Only a drop that a window of the program has reported is placed; otherwise the objects
        // stay where they are.
        if (err == noErr && gDropInDocumentWindow)
            place_dropped_rows(source);
    }
    (void)DisposeDrag(drag); // the drag was made here
    gDragSourceWindow = nullptr;
    gDropInDocumentWindow = 0;
    (void)SetThemeCursor(kThemeArrowCursor); // the cursor is reset at the next idle pass anyway
}

// Follows a press on a name until the release: a pointer that leaves the row drags the
// selection to another place; above or below the list the list scrolls. A pointer that
// leaves the palette drags the selection out to another window.
void track_name_press(ObjectListData* list, HIPoint press)
{
    const HIRect frame = list_frame_in_window(list);
    const HIRect bounds = view_bounds(list);
    bool dragging = false;
    gObjectPalette.undoPrepared = false;
    for (;;) {
        MouseTrackingResult result = 0;
        Point global {};
        // The wait runs out after 0.111 seconds even if the mouse is still, so the drop place
        // keeps up with a list that scrolls under a resting pointer.
        if (TrackMouseLocationWithOptions(nullptr, 0, kTrackWait, &global, nullptr, &result) != noErr
            || result == kMouseTrackingUserCancelled)
            break;
        WindowRef over = nullptr;
        // Over the bare desktop the press stays with the list; over another window it turns into a
        // drag of its own, which takes over the rest of the press.
        if (result != kMouseTrackingMouseUp && FindWindow(global, &over) != inDesk && over != gObjectPaletteWindowRef) {
            SetObjectListAutoScroll(gObjectPaletteWindowRef, false);
            gObjectPaletteDragging = 0;
            drag_rows_out(list, global);
            break;
        }
        const HIPoint at = global_to_list(list, global);
        const float windowY = at.y - bounds.origin.y + float(frame.origin.y);
        if (windowY >= frame.origin.y && windowY < frame.origin.y + frame.size.height) {
            SetObjectListAutoScroll(gObjectPaletteWindowRef, false);
        } else if (windowY >= frame.origin.y - kDragMargin && windowY < frame.origin.y + frame.size.height + kDragMargin) {
            const float maxScroll = float(list->itemCount) * list->rowHeight - float(bounds.size.height);
            gAutoscrollStep = 0;
            if (windowY < frame.origin.y && list->originY > 0)
                gAutoscrollStep = -SInt32(list->rowHeight);
            else if (windowY >= frame.origin.y + frame.size.height && list->originY < maxScroll)
                gAutoscrollStep = SInt32(list->rowHeight);
            // Each call while the timer runs also makes its next tick due at once, so moving the
            // pointer in the margin speeds up the scrolling.
            if (gAutoscrollStep)
                SetObjectListAutoScroll(gObjectPaletteWindowRef, true);
        }
        // The timer moves hitIndex along with the content, so after a full step the row's top is
        // at the same height in the view as before.
        const float rowTop = bounds.origin.y + float(list->hitIndex) * list->rowHeight - list->originY;
        const bool inRow = at.y >= rowTop && at.y < rowTop + list->rowHeight;
        if (result == kMouseTrackingMouseUp) {
            if (dragging)
                DropSelectedObjectsAtRow(ObjectListDropRow(list, list->hitIndex, dragged_centre(list, list->hitIndex, press.y, at.y)));
            else
                ObjectRowClick(list, at, false);
            break;
        }
        // Once the drag has begun, coming back into the row does not end it.
        if (!inRow || dragging) {
            if (!dragging) {
                dragging = true;
                gObjectPaletteDragging = 1;
            }
            const UInt32 drop = ObjectListDropRow(list, list->hitIndex, dragged_centre(list, list->hitIndex, press.y, at.y));
            // The list is redrawn only when the drop place changes.
            if (drop != list->dropIndex) {
                list->dropIndex = drop;
                redraw_list();
            }
        }
    }
    // Reached from every way out of the loop. The scroll timer may still be running here;
    // ObjectListMouseDown stops it after the tracking.
    gObjectPaletteDragging = 0;
    redraw_list();
}

ObjectRecHandle drop_target(UInt32 dropRow)
{
    ObjectRecHandle target = FindObjectByZOrderIndex(SInt32(dropRow));
    // A text in a container moves with its container: the drop lands in front of the unit.
    if (target && IsGroupedContainerPanel(target)) {
        // Within a unit the text comes before its panel and the group's start before the text, so
        // this steps back once, and once more if it met the text.
        ObjectRecHandle before = (*target)->PrevObjectRecH;
        if (before && *before) {
            target = before;
            if (IsContainedPureTypeText(target) && (*target)->PrevObjectRecH && *(*target)->PrevObjectRecH)
                target = (*target)->PrevObjectRecH;
        }
    }
    return target;
}

SInt32 read_opacity(HIViewRef)
{
    if (!gObjectListData)
        return 0;
    return GetObjectListSelectionOpacity();
}

void store_opacity(HIViewRef, SInt16 value, SliderPopupStore, SliderPopupButtonData* record)
{
    const SInt16 clamped = std::clamp<SInt16>(value, 0, 100);
    // A record without an object stands for the template only if its row is the last one, as
    // OpenRowOpacityPopup filled it in; any other such record is ignored.
    ObjectRecHandle h = record ? ObjectRecHandle(record->object) : nullptr;
    if (!h) {
        if (record && record->rowIndex >= 0 && record->rowIndex + 1 == record->rowCount
            && gCurDocTemplate.foldUpDescription.templateOpacity != clamped) {
            gCurDocTemplate.foldUpDescription.templateOpacity = clamped;
            end_document_change();
        }
        return;
    }
    // The object can leave the list while the popup is open, so this is tested before the handle
    // is followed. An unchanged value makes no undo step.
    if (!ObjectIsInList(h) || (*h)->opacity() == unsigned(clamped))
        return;
    begin_document_change();
    (*h)->set_opacity(unsigned(clamped));
    MarkObjectChanged(h, false);
    end_document_change();
}

// On success the caller owns the new handle. On failure nothing is left allocated and the output
// is not touched.
OSErr read_flavor(DragRef drag, DragItemRef item, FlavorType type, Handle* out)
{
    Size size = 0;
    if (OSErr err = GetFlavorDataSize(drag, item, type, &size))
        return err;
    Handle h = NewHandle(size);
    if (!h)
        return memFullErr;
    if (OSErr err = GetFlavorData(drag, item, type, *h, &size, 0)) {
        DisposeHandle(h);
        return err;
    }
    *out = h;
    return noErr;
}

// The drop rectangle of an item in the document's coordinates.
Rect document_rect_of(DragRef drag, DragItemRef item)
{
    Rect bounds {};
    (void)GetDragItemBounds(drag, item, &bounds); // an item without bounds lands at the page's corner
    if (gCurDocControlBlock) {
        WindowRef window = WindowOfBlock(gCurDocControlBlock);
        Rect content {};
        GetWindowBounds(window, kWindowContentRgn, &content);
        OffsetRect(&bounds, SInt16(-content.left), SInt16(-content.top));
        MapWindowRectToDocument(window, &bounds);
    }
    return bounds;
}

// The objects a drop made become the selection, at the drop's place, as one undo step.
void finish_drop(const std::vector<ObjectRecHandle>& before, const Rect& target)
{
    std::vector<ObjectRecHandle> made;
    for (ObjectRecHandle h : lv::list_objects())
        if (std::find(before.begin(), before.end(), h) == before.end())
            made.push_back(h);
    if (made.empty())
        return;
    ObjectRecHandle front = made.front();
    // Taken once, before the loop moves the front object too. With that object at left 40, top 30
    // and the target at 100, 90, all new objects move by 60, 60 and keep their places among
    // themselves.
    const SInt16 dh = SInt16(target.left - (*front)->rect.left), dv = SInt16(target.top - (*front)->rect.top);
    for (ObjectRecHandle h : made) {
        OffsetObject(h, dh, dv);
        RecalcObjectBounds(h);
    }
    lv::finish_placing(before, true);
    // The palette finds objects by z-order index, so the numbers have to take in the new ones.
    AssignZOrderIndexes();
}

// EPS or Illustrator clipboard text from another program: only the objects the reader
// made are moved; text it cannot read changes nothing.
OSErr receive_eps(DragRef drag, DragItemRef item, FlavorType type)
{
    Handle text = nullptr;
    // Read before anything else, so that a failed read leaves the selection and the list as they
    // were.
    if (OSErr err = read_flavor(drag, item, type, &text))
        return err;
    const std::vector<ObjectRecHandle> before = lv::list_objects();
    SetAllObjectsSelected(false);
    (void)lv::import_eps_paths(text); // what it made is looked for below
    DisposeHandle(text);
    finish_drop(before, document_rect_of(drag, item));
    return noErr;
}

// A picture from another program. It is drawn again into a picture of our own, so only
// what the picture player accepts reaches the document.
OSErr receive_picture(DragRef drag, DragItemRef item)
{
    Handle data = nullptr;
    if (OSErr err = read_flavor(drag, item, FOUR_CHAR_CODE("PICT"), &data))
        return err;
    // The data is a picture from here on, and each way out has to release it with KillPicture.
    PicHandle picture = PicHandle(data);
    Rect frame {};
    // A picture without a usable frame only beeps. Answering noErr lets ObjectPaletteDragReceive
    // go on to the next item.
    if (!QDGetPictureBounds(picture, &frame) || EmptyRect(&frame)) {
        KillPicture(picture);
        SysBeep(1);
        return noErr;
    }
    const Rect target = document_rect_of(drag, item);
    // Only the corner comes from the drop; the size stays the picture's own. A frame 100 wide and
    // 50 high dropped at left 30, top 20 covers 30 to 130 and 20 to 70.
    Rect there = frame;
    OffsetRect(&there, SInt16(target.left - frame.left), SInt16(target.top - frame.top));
    PicHandle redrawn = OpenPicture(&there);
    if (!redrawn) {
        KillPicture(picture);
        return memFullErr;
    }
    DrawPicture(picture, &there);
    ClosePicture();
    KillPicture(picture);
    const std::vector<ObjectRecHandle> before = lv::list_objects();
    SetAllObjectsSelected(false);
    if (lv::place_picture_object(redrawn))
        finish_drop(before, there);
    return noErr;
}

}

// The index of the first edge to the right of the point is the column number, so the edges must
// stay in the order of the column constants. An edge belongs to the next column: 27 gives 0, 28
// gives 1, 130 gives 4, and 206 or more gives the name and opacity column.
UInt32 ObjectListZoneAt(float windowX)
{
    const float edges[] = { 28, 58, 88, 120, 206 };
    for (UInt32 column = 0; column < std::size(edges); ++column)
        if (windowX < edges[column])
            return column;
    return kObjectNameOpacityColumn;
}

// Connects the list view to the palette: presses go to ObjectListMouseDown, and the view learns of
// a row drag from gObjectPaletteDragging.
void BindObjectListClient()
{
    ObjectListClient client;
    client.click = ObjectListMouseDown;
    client.rowDragActive = [] { return Boolean(gObjectPaletteDragging != 0); };
    SetObjectListClient(client);
    if (HIViewRef view = GetObjectListView())
        BindObjectOpacityButton(view);
}

void BindObjectOpacityButton(ControlRef button)
{
    if (!button)
        return;
    SliderPopupBinding binding;
    binding.read = read_opacity;
    binding.store = store_opacity;
    binding.objectPalette = true;
    SetSliderPopupBinding(button, binding);
}

// Answers true, with the row, only for a press in the name area; the other columns are finished by
// the click itself and leave outRow alone.
Boolean ObjectListMouseDown(ObjectListData* list, EventRef event, SInt16 row, SInt16* outRow)
{
    if (!list || !outRow)
        return false;
    // The click carries the mouse's global position.
    HIPoint global {};
    GetEventParameter(event, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof global, nullptr, &global);
    const HIPoint where = global_to_list(list, { SInt16(global.y), SInt16(global.x) });
    const SInt32 hitRow = row_at(list, where.y);
    // The caller's row serves when the point gives none, as with a row height of 0.
    gClickedRow = SInt16(hitRow >= 0 ? hitRow : row);
    // Puts the caller's port back at the end of the function, since SetPort changes it below.
    StSaveGWorld saved;
    if (gObjectPaletteWindowRef)
        SetPort(GetWindowPort(gObjectPaletteWindowRef));
    // The column edges are measured from the window's left side, not the list view's.
    HIPoint windowPoint = where;
    HIViewConvertPoint(&windowPoint, list->view, nullptr);
    list->hitColumn = ObjectListZoneAt(windowPoint.x);
    // A quick click acts as a held one does; only the tracking needs the button down.
    gObjectPalette.undoPrepared = false;
    ObjectRowClick(list, where, true);
    // Tested after the click because ObjectRowClick may have changed the column: a refused press
    // becomes the lock column and an opened popup the opacity column, and neither is to be
    // tracked.
    if (list->hitColumn <= kObjectThumbnailColumn || list->hitColumn == kObjectOpacityPopupColumn)
        return false;
    if (StillDown())
        track_name_press(list, where);
    SetObjectListAutoScroll(gObjectPaletteWindowRef, false);
    *outRow = gClickedRow;
    return true;
}

// With act set it carries out the column's action; without it, it only notes the row, which is
// what the end of a plain press needs.
void ObjectRowClick(ObjectListData* list, HIPoint where, Boolean act)
{
    if (!list)
        return;
    const HIRect bounds = view_bounds(list);
    const SInt32 row = row_at(list, where.y);
    const bool inside = where.x >= bounds.origin.x && where.x < bounds.origin.x + bounds.size.width
        && where.y >= bounds.origin.y && where.y < bounds.origin.y + bounds.size.height;
    if (!act) {
        if (inside && row >= 0 && UInt32(row) < list->itemCount)
            list->hitIndex = UInt32(row);
        // A point outside the list leaves hitIndex as it was, so the clicked row falls back to the
        // last good one.
        set_row(SInt32(list->hitIndex));
        return;
    }
    // Empty space below the last row is refused here, before anything is selected or switched.
    if (!inside || row < 0 || UInt32(row) >= list->itemCount) {
        list->hitColumn = kObjectLockColumn;
        return;
    }
    ObjectRecHandle h = is_template_row(list, row) ? nullptr : FindObjectByZOrderIndex(row);
    // Set before the switch, because OpenRowOpacityPopup places its box by hitIndex.
    list->hitIndex = UInt32(row);
    list->hitObject = h;
    if (!h && !is_template_row(list, row)) {
        list->hitColumn = kObjectLockColumn;
        return;
    }
    switch (list->hitColumn) {
    case kObjectSelectColumn:
        if (h)
            toggle_selection(h);
        else
            template_click(kObjectSelectColumn);
        break;
    case kObjectVisibilityColumn:
        if (h)
            toggle_hidden(h);
        else
            template_click(kObjectVisibilityColumn);
        break;
    case kObjectLockColumn:
        if (h)
            toggle_locked(h);
        break;
    case kObjectThumbnailColumn:
        if (h)
            open_thumbnail(h);
        else
            template_click(kObjectThumbnailColumn);
        break;
    default:
        // The opacity box lies within the name area, so it is tried first. On the template's row a
        // press beside the box does nothing.
        if (OpenRowOpacityPopup(list, where, h))
            list->hitColumn = kObjectOpacityPopupColumn;
        else if (h)
            name_click(h);
        break;
    }
    redraw_list();
    set_row(row);
}

Boolean OpenRowOpacityPopup(ObjectListData* list, HIPoint where, ObjectRecHandle object)
{
    if (!list)
        return false;
    const float left = list->sliderIconX - list->originX;
    // The box's place follows the row and the scroll: row 2 with rows of 30, an icon offset of 8
    // and no scroll gives 68 below the view's top.
    const float top = float(list->hitIndex) * list->rowHeight + list->sliderIconY - list->originY + view_bounds(list).origin.y;
    if (where.x < left || where.x >= left + kObjectListOpacityBoxWidth || where.y < top
        || where.y >= top + kObjectListOpacityBoxHeight)
        return false;
    // A second click on the box closes the open popup and does no more.
    const bool wasOpen = gPrimarySliderPopupWindow && IsWindowVisible(gPrimarySliderPopupWindow);
    // This call can close the opacity popup itself, so its state had to be read beforehand.
    HidePopupWindowsExcept(nullptr, gObjectPaletteWindowRef, nullptr);
    if (wasOpen) {
        list->hitColumn = kObjectLockColumn;
        return false;
    }
    // The press was on the box all the same, so it must not go on to select the row's name.
    if (!gObjectOpacityButton)
        return true;
    HIRect frame {};
    // One button serves all rows: it is moved over the pressed row's box before its popup opens.
    HIViewGetFrame(gObjectOpacityButton, &frame);
    frame.origin = { left, top };
    HIViewSetFrame(gObjectOpacityButton, &frame);
    // The popup opens at once beside the box, for the row's object (the template's row has
    // none: its opacity is the template's); a drag that follows the press goes on in the
    // list view's own tracking.
    if (SliderPopupButtonData* record = GetSliderPopupButtonData(gObjectOpacityButton)) {
        record->vertical = 1;
        // store_opacity reads these three: an object, or the last row without one for the
        // template.
        record->rowCount = SInt32(list->itemCount);
        record->rowIndex = SInt32(list->hitIndex);
        record->object = Handle(object);
        HIPoint corner { left + kObjectListOpacityBoxWidth, top - 1 };
        HIViewConvertPoint(&corner, list->view, nullptr);
        record->anchor = { SInt16(corner.y), SInt16(corner.x) };
        OpenSliderPopupForButton(record);
    }
    return true;
}

// Gives the other parts of a text and container unit the object's flags, so that they are
// selected, hidden and locked together. Change the object first, then call this. An object outside
// such a unit has no partners, and nothing happens.
void SyncContainerPartnerFlags(ObjectRecHandle object)
{
    if (!object || !*object)
        return;
    std::vector<ObjectRecHandle> partners;
    if (IsContainedPureTypeText(object)) {
        partners.push_back((*object)->containerPartner);
        ObjectRecHandle before = (*object)->PrevObjectRecH;
        // For the text, the partners are its container, the group's start just before it and the
        // group's end marker.
        if (before && *before && IsTextContainerGroup(before)) {
            partners.push_back(before);
            ObjectRecHandle end = nullptr;
            if (FindGroupEndMarker(before, &end))
                partners.push_back(end);
        }
    } else if (IsGroupedContainerPanel(object)) {
        // For the panel, they are its text and the group's end just after it.
        partners.push_back((*object)->containerPartner);
        ObjectRecHandle after = (*object)->NextObjectRecH;
        if (after && *after && IsContainerGroupEnd(after))
            partners.push_back(after);
    }
    const ObjectRec& o = **object;
    for (ObjectRecHandle p : partners) {
        // Neighbours and partners can be missing, and the object itself needs no copy.
        if (!p || !*p || p == object)
            continue;
        (*p)->set_active(o.active());
        (*p)->set_hidden(o.hidden());
        (*p)->set_locked(o.locked());
        (*p)->set_wasActiveBeforeHideOrLock(o.wasActiveBeforeHideOrLock());
    }
}

// Turning it on starts the timer or, if it is running, brings the next tick forward. Turning it
// off is harmless when no timer exists.
void SetObjectListAutoScroll(WindowRef, Boolean on)
{
    if (on) {
        if (!gObjectListScrollTimer) {
            (void)InstallEventLoopTimer(GetCurrentEventLoop(), 0, kTrackWait, ObjectListAutoScrollTimer, nullptr,
                &gObjectListScrollTimer); // without a timer the list only does not scroll by itself
        } else {
            (void)SetEventLoopTimerNextFireTime(gObjectListScrollTimer, 0); // the next tick comes on its own time otherwise
        }
        return;
    }
    if (gObjectListScrollTimer) {
        (void)RemoveEventLoopTimer(gObjectListScrollTimer); // the timer is forgotten either way
        gObjectListScrollTimer = nullptr;
    }
}

void ObjectListAutoScrollTimer(EventLoopTimerRef, void*)
{
    // The count is brought up to date first, because the scroll limit below depends on it.
    UpdateObjectListRowCount();
    ObjectListData* list = gObjectListData;
    if (!list || !list->view)
        return;
    const HIRect bounds = view_bounds(list);
    const SInt32 maxScroll = std::max<SInt32>(0, SInt32(float(list->itemCount) * list->rowHeight - float(bounds.size.height)));
    // The last step may be shorter than a row: 20 rows of 30 in a view 200 high scroll to 400 at
    // most, so 390 + 30 stops at 400.
    const SInt32 target = std::clamp<SInt32>(SInt32(list->originY) + gAutoscrollStep, 0, maxScroll);
    // At the end of the range the dragged row must not move on either, so this returns before
    // hitIndex changes.
    if (target == SInt32(list->originY))
        return;
    if (gAutoscrollStep > 0 && list->hitIndex + 1 < list->itemCount)
        ++list->hitIndex;
    else if (gAutoscrollStep < 0 && list->hitIndex > 0)
        --list->hitIndex;
    gClickedRow = SInt16(list->hitIndex);
    const CGPoint origin { 0, CGFloat(target) };
    SendScrollEventToView(&origin, list->view);
    list->originY = float(target);
    redraw_list();
}

UInt32 ObjectListDropRow(const ObjectListData* list, UInt32 draggedRow, float centre)
{
    if (!list || list->rowHeight <= 0 || list->itemCount == 0)
        return 0;
    // The row under the dragged row's centre, counting the rows scrolled away; the
    // template's row is the last place.
    const float inList = centre - view_bounds(list).origin.y + list->originY;
    const SInt32 last = SInt32(list->itemCount) - 1;
    const SInt32 over = std::clamp<SInt32>(SInt32(std::floor(inList / list->rowHeight)), 0, last);
    // Moved down, the row goes behind the one it is over; moved up, in front of it.
    const SInt32 gap = over > SInt32(draggedRow) ? over + 1 : over;
    // With 6 items, row 1 dragged over row 3 gives 4, and row 4 dragged over row 2 gives 2. Row 1
    // dragged over the template's row would give 6 and is held to 5, in front of the template.
    return UInt32(std::min(gap, last));
}

void DropSelectedObjectsAtRow(UInt32 dropRow)
{
    if (CountSelectedObjectsPlain() == 0)
        return;
    ObjectRecHandle target = drop_target(dropRow);
    begin_document_change();
    // A move that is refused leaves the document unmarked and the numbering alone.
    if (!MoveSelectedObjectsTo(target))
        return;
    // The rows are looked up by index, so the objects are numbered again before the list is
    // redrawn.
    AssignZOrderIndexes();
    end_document_change();
    SendControlRedrawEvent(false);
}

OSErr ObjectPaletteDragTracking(DragTrackingMessage message, WindowRef window, void*, DragRef drag)
{
    DragAttributes attributes = 0;
    (void)GetDragAttributes(drag, &attributes); // without attributes the drag counts as one from elsewhere
    const bool fromElsewhere = attributes & kDragHasLeftSenderWindow;
    switch (message) {
    case kDragTrackingEnterHandler:
        gObjectPaletteHiliteShown = 0;
        // Decided once, on entering, and read again by ObjectPaletteDragReceive. One type must be
        // present in all items: a drag with one 'PICT' item and one 'AICB' item is refused.
        gObjectPaletteDragAccepted = lv::all_drag_items_have(drag, FOUR_CHAR_CODE("ZQLR"))
            || lv::all_drag_items_have(drag, FOUR_CHAR_CODE("AICB")) || lv::all_drag_items_have(drag, FOUR_CHAR_CODE("PICT"))
            || lv::all_drag_items_have(drag, FOUR_CHAR_CODE("TEXT"));
        break;
    case kDragTrackingEnterWindow:
    case kDragTrackingInWindow:
        // The in-window message comes again and again, so the flag keeps the window from being
        // redrawn each time.
        if (gObjectPaletteDragAccepted && fromElsewhere && !gObjectPaletteHiliteShown) {
            gObjectPaletteHiliteShown = 1;
            if (window)
                InvalidateWindowContent(window);
        }
        break;
    case kDragTrackingLeaveWindow:
        if (gObjectPaletteHiliteShown && fromElsewhere) {
            gObjectPaletteHiliteShown = 0;
            if (window)
                InvalidateWindowContent(window);
        }
        break;
    default: break;
    }
    return noErr;
}

OSErr ObjectPaletteDragReceive(WindowRef window, void*, DragRef drag)
{
    if (!gObjectPaletteDragAccepted)
        return dragNotAcceptedErr;
    gObjectPaletteHiliteShown = 0;
    DragAttributes attributes = 0;
    (void)GetDragAttributes(drag, &attributes); // without attributes the drag counts as one from elsewhere
    // True only for a drag that began in another window of this program: it has left its window,
    // is still inside the program and is not over the sender.
    const bool cameFromOtherWindow = (attributes & kDragHasLeftSenderWindow) && (attributes & kDragInsideSenderApplication)
        && !(attributes & kDragInsideSenderWindow);
    UInt16 count = 0;
    if (OSErr err = CountDragItems(drag, &count))
        return err;
    gObjectPalette.undoPrepared = false;
    // The Drag Manager numbers items from 1.
    for (UInt16 i = 1; i <= count; ++i) {
        DragItemRef item = 0;
        if (OSErr err = GetDragItemReferenceNumber(drag, i, &item))
            return err;
        OSErr err = noErr;
        // The first type that matches decides, so an item that carries several is handled once.
        if (lv::drag_item_has(drag, item, FOUR_CHAR_CODE("TEXT"))) {
            SysBeep(1);
        } else if (lv::drag_item_has(drag, item, FOUR_CHAR_CODE("ZQLR"))) {
            // The window that sent the objects moves them; it learns where they went.
            if (cameFromOtherWindow)
                gDropTargetWindow = window;
        } else if (lv::drag_item_has(drag, item, FOUR_CHAR_CODE("AICB"))) {
            err = receive_eps(drag, item, FOUR_CHAR_CODE("AICB"));
        } else if (lv::drag_item_has(drag, item, FOUR_CHAR_CODE("EPSF"))) {
            err = receive_eps(drag, item, FOUR_CHAR_CODE("EPSF"));
        } else if (lv::drag_item_has(drag, item, FOUR_CHAR_CODE("PICT"))) {
            err = receive_picture(drag, item);
        }
        // The first failure ends the drop; items received before it stay in the document.
        if (err)
            return err;
    }
    SendControlRedrawEvent(false);
    return noErr;
}

void InstallObjectPaletteDragHandlers(WindowRef window)
{
    if (!window)
        return;
    (void)InstallTrackingHandler(ObjectPaletteDragTracking, window, nullptr); // without it the palette takes no drops
    (void)InstallReceiveHandler(ObjectPaletteDragReceive, window, nullptr);
}

// Handlers are removed by the same function and window they were installed with, so the two lists
// must match.
void RemoveObjectPaletteDragHandlers(WindowRef window)
{
    if (!window)
        return;
    (void)RemoveTrackingHandler(ObjectPaletteDragTracking, window); // a window without handlers has nothing to remove
    (void)RemoveReceiveHandler(ObjectPaletteDragReceive, window);
}

namespace lv {

void reset_object_palette_list()
{
    // A timer left running would go on calling ObjectListAutoScrollTimer after the reset.
    if (gObjectListScrollTimer)
        (void)RemoveEventLoopTimer(gObjectListScrollTimer); // forgotten either way
    gObjectListScrollTimer = nullptr;
}

}
