#include "shell/MoverClicks.h"

#include "model/ActiveObject.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/Grouping.h"
#include "model/ObjectBounds.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "model/ObjectListUtilities.h"
#include "model/ObjectRegions.h"
#include "model/SelectionQueries.h"
#include "model/Undo.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Sound.h"
#include "palettes/PaletteServices.h"
#include "render/RenderServices.h"
#include "shell/HandleHitTests.h"
#include "shell/Keyboard.h"
#include "shell/PageViewLayout.h"
#include "shell/PaletteRefresh.h"
#include "shell/Rulers.h"
#include "shell/WindowTable.h"
#include "tools/ToolServices.h"

Point gClickPointInPage;

namespace {

Point page_point(WindowControlBlock* block, Point local)
{
    ConvertViewPointToPage(block, &local);
    return local;
}

Point window_point(WindowControlBlock* block, Point page)
{
    Rect r { page.v, page.h, page.v, page.h };
    OffsetPageRectToWindow(WindowOfBlock(block), &r);
    return { r.top, r.left };
}

bool selectable(ObjectRecHandle h)
{
    const ObjectRec* o = *h;
    const unsigned kind = o->type();
    return !o->hidden() && !o->locked() && !o->deleted() && kind != kGroupBeginMarker && kind != kGroupEndMarker;
}

// The front-most object under the page point that the click can pick up and that is not
// selected yet. With Control, objects whose temporary flag is set are passed over, and
// picked only when nothing else lies there.
ObjectRecHandle find_unselected_object_at(Point p, bool control)
{
    for (int pass = 0; pass < (control ? 2 : 1); ++pass) {
        for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH) {
            if ((*h)->active() || !selectable(h))
                continue;
            if (control && bool((*h)->tempFlag()) != (pass == 1))
                continue;
            if (HitTestObjectPixels(h, p))
                return h;
        }
    }
    return nullptr;
}

void select_with_group(ObjectRecHandle h, bool select)
{
    (*h)->set_active(select ? 1 : 0);
    if ((*h)->groupingLevel())
        SelectGroupMembers(h, select);
}

bool mouse_down_waiting()
{
    EventRecord e {};
    return EventAvail(mDownMask, &e);
}

// Resizes the selection (or, for one object's own handles, that object) by a handle
// under the page point; false when no handle lies there.
bool resize_by_handle(WindowRef window, EventRef event, WindowControlBlock* block, Point local, Point p, Rect bounds)
{
    Point opposite {};
    SInt16 handle = 0;
    if (HitTestRectHandles(&p, bounds, &opposite) && StillDown())
        handle = gHitHandle;
    else if (!HitTestRectEdges(&p, bounds, &opposite, &handle))
        return false;
    gFeedbackRect = bounds;
    TrackSelectionResizeWithOverlay(window, handle, event, local, window_point(block, opposite));
    if (EmptyRect(&gFeedbackRect)) {
        SelectAllObjects(false);
        gFileIsDirty = 1;
    }
    EnsureRectNotEmpty(&gFeedbackRect);
    return true;
}

// Drags the selection from the click; Shift-click on an object that was selected before
// and stays where it was takes it out of the selection again.
void drag_selection(WindowRef window, EventRef event, Point local, ObjectRecHandle picked, bool wasSelected,
    bool shift)
{
    Rect before {};
    GetSelectedObjectsBounds(&before);
    if (StillDown()) {
        SetThemeCursor(kThemeClosedHandCursor);
        TrackObjectDragWithOverlay(window, event, local.h, local.v);
        SetThemeCursor(kThemeArrowCursor);
    }
    Rect after {};
    GetSelectedObjectsBounds(&after);
    const bool moved = before.left != after.left || before.top != after.top;
    if (!moved && shift && wasSelected && picked) {
        select_with_group(picked, false);
        ActivateFirstSelectedObject();
    }
}

// Picks the object under the click (selecting it, alone unless Shift is held) and drags
// the selection. False when no object lies there.
bool pick_and_drag(WindowRef window, EventRef event, Point local, Point p, bool selectedOnly)
{
    const bool shift = IsKeyDown(kVK_Shift);
    const bool control = IsKeyDown(kVK_Control);
    ObjectRecHandle picked = nullptr;
    bool wasSelected = FindSelectedObjectAtPoint(p, &picked);
    if (!wasSelected) {
        if (selectedOnly)
            return false;
        picked = find_unselected_object_at(p, control);
        if (!picked)
            return false;
    }
    if (!wasSelected) {
        if (!shift && gCurrentTool != kShaperTool)
            SelectAllObjects(false);
        ResetUndo();
        select_with_group(picked, true);
        SetActiveObject(picked);
        InvalidateDocumentWindow(0);
    }
    drag_selection(window, event, local, picked, wasSelected, shift);
    return true;
}

void end_click(Boolean* moreClicks)
{
    const bool waiting = mouse_down_waiting();
    if (waiting)
        SysBeep(2);
    if (moreClicks)
        *moreClicks = waiting;
    RefreshAllPalettes();
}

}

Boolean TrackMoverHandleClick(WindowRef window, EventRef event, Point local, WindowControlBlock* block,
    Boolean* moreClicks)
{
    if (moreClicks)
        *moreClicks = false;
    if (!block || lv::list_is_empty())
        return false;
    const Point p = page_point(block, local);
    Rect bounds {};
    if (GetSelectedObjectsBounds(&bounds) && resize_by_handle(window, event, block, local, p, bounds)) {
        gSelectionRect = gFeedbackRect;
        end_click(moreClicks);
        return true;
    }
    if (!pick_and_drag(window, event, local, p, true))
        return false;
    end_click(moreClicks);
    return true;
}

Boolean TrackMoverClick(WindowRef window, EventRef event, Point local, WindowControlBlock* block, Boolean* moreClicks)
{
    if (moreClicks)
        *moreClicks = false;
    if (!block)
        return false;
    const Point p = page_point(block, local);
    // A guide taken by the click is moved by its own loop; the objects stay as they were.
    if (lv::list_is_empty()) {
        HandleGuideClick(window, event, p);
        return false;
    }
    // Each selected top-level object's own handles, front to back.
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH) {
        const ObjectRec* o = *h;
        const bool topLevel = o->groupingLevel() == 0 || (o->type() == kGroupBeginMarker && o->groupingLevel() == 1);
        if (!o->active() || o->hidden() || o->locked() || o->deleted() || !topLevel)
            continue;
        if (resize_by_handle(window, event, block, local, p, o->totalImageRect)) {
            end_click(moreClicks);
            SendControlRedrawEvent(1);
            return true;
        }
    }
    if (pick_and_drag(window, event, local, p, false)) {
        end_click(moreClicks);
        SendControlRedrawEvent(1);
        return true;
    }
    if (HandleGuideClick(window, event, p))
        return false;
    if (gCurrentTool == kShaperTool)
        return false;
    // A marquee: what it meets is selected.
    SelectAllObjects(false);
    TrackMarqueeWithOverlay(window, event, &local, nullptr);
    if (EmptyRect(&gFeedbackRect)) {
        SelectAllObjects(false);
        gFileIsDirty = 1;
    } else {
        gWorkRect = gFeedbackRect;
        SelectObjectsInMarquee();
    }
    ActivateFirstSelectedObject();
    InvalidateDocumentWindow(0);
    end_click(moreClicks);
    SendControlRedrawEvent(1);
    return true;
}
