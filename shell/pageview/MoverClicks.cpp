#include "shell/pageview/MoverClicks.h"

#include "documents/DocumentContentsFile.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "model/ActiveObject.h"
#include "model/AlternateStates.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/FixedGeometry.h"
#include "model/Grouping.h"
#include "model/ImageSeries.h"
#include "model/ObjectKinds.h"
#include "shell/pageview/ObjectPopupCalls.h"
#include "model/SeriesBadges.h"
#include "model/ObjectBounds.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "model/ObjectListUtilities.h"
#include "model/ObjectRegions.h"
#include "model/SelectionQueries.h"
#include "model/Undo.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/Sound.h"
#include "palettes/PaletteServices.h"
#include "documents/DocumentServices.h"
#include "render/RenderServices.h"
#include "render/page/SelectionFeedbackState.h"
#include "foundation/Keyboard.h"
#include "model/HandleHitTests.h"
#include "shell/window/DragState.h"
#include "shell/pageview/PageViewContextMenu.h"
#include "shell/pageview/PageViewLayout.h"
#include "shell/pageview/PageZoom.h"
#include "model/PaletteNotices.h"
#include "model/ObjectPlacing.h"
#include "shell/pageview/Rulers.h"
#include "model/WindowTable.h"
#include "shell/pageview/ScalingScroller.h"
#include "tools/ToolServices.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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

// A choice in an object's state-badge menu: on the object, or for a group marker on every
// member with states up to the group's end.
void carry_out_badge_item(ObjectRecHandle h, UInt16 item)
{
    if ((*h)->type() != kGroupBeginMarker) {
        HandleObjectPopupItem(h, SInt16(item), 0);
        return;
    }
    ObjectRecHandle member = nullptr;
    SInt16 state = 0;
    SInt32 count = 0;
    if (!GetGroupAlternateStates(h, &member, &state, &count))
        return;
    const UInt8 level = (*h)->groupingLevel();
    for (ObjectRecHandle m = (*h)->NextObjectRecH; m && *m; m = (*m)->NextObjectRecH) {
        if ((*m)->type() == kGroupEndMarker && (*m)->groupingLevel() == level)
            break;
        if ((*m)->alternateStatesH)
            HandleObjectPopupItem(m, SInt16(item), 0);
    }
}

// The state badges of the selected, visible, unlocked objects under the page point, front
// to back: a badge under the point shows its menu. True when a badge took the click.
bool click_state_badge(Point p)
{
    if (!StillDown())
        return false;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH) {
        const ObjectRec* o = *h;
        if (!o->active() || o->hidden() || o->locked() || o->deleted())
            continue;
        UInt16 item = 0;
        Boolean button = false;
        Point at = p;
        if (TrackAlternateStateBadge(h, &item, &button, &at)) {
            if (item > 0)
                carry_out_badge_item(h, item);
            InvalidateDocumentWindow(0);
            return true;
        }
    }
    return false;
}

// The zoom of a document's page view as a factor (1 at 100 percent).
double zoom_factor(WindowControlBlock* block)
{
    ScalingScrollerData* data = block ? ResolveScalingScrollerData(block->wDocumentWindow.wScalingScrollerData) : nullptr;
    return data && data->wZoomPercent > 0 ? data->wZoomPercent / 100.0 : 1.0;
}

// The view geometry of the objects not in `before` (and of their states) again from their
// document geometry, at the current zoom; their images were sized for the view
// `sourceView`.
void regenerate_copied_geometry(const std::vector<ObjectRecHandle>& before, const Rect& sourceView)
{
    auto map = [&](ObjectRecHandle h) {
        MapObjectGeometry(h, &gPageRect, &gPageViewRect, &sourceView);
        MarkObjectChanged(h, false);
    };
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH) {
        if (std::find(before.begin(), before.end(), h) != before.end())
            continue;
        if ((*h)->alternateStatesH)
            lv::for_each_state(h, map);
        map(h);
    }
    if (gCurObjectHandle && *gCurObjectHandle)
        gSelectionRect = (*gCurObjectHandle)->totalImageRect;
    ComputeAllObjectsBounds(true, false);
}

}

void lv::copy_selection_to_window(WindowControlBlock* source, WindowControlBlock* target, Point grab, Point dropGlobal)
{
    if (!source || !target || source == target)
        return;
    // A drop makes the document it lands in current: the selection is the source's, and
    // the source's state must not be saved from another document's list.
    if (gCurDocControlBlock != source)
        MakeDocumentCurrent(source, false);
    std::string contents;
    FlattenAlternateStates();
    const OSErr err = lv::build_document_contents(&contents, false, 1);
    RestoreAlternateStates();
    if (err)
        return; // nothing of the selection could be written: nothing is dropped
    // The objects travel with their image ids alone: the images they use go into the drag
    // snapshot package, from which the target's catalogue takes them. A package that
    // cannot be written drops the objects without them, which the target reports.
    const bool images = SelectionUsesCatalogImages(source);
    if (images)
        (void)ResaveDocumentPackage(kDragSnapshotSlot); // a failure leaves the slot empty
    // Where the selection was grabbed, from its corner, in the source's view.
    Rect from {};
    GetSelectedObjectsBounds(&from);
    const double scale = zoom_factor(target) / zoom_factor(source);
    const SInt32 sourceZoom = SInt32(std::lround(zoom_factor(source) * 100));
    SaveDocStateToControlBlock(source);
    MakeDocumentCurrent(target, true);
    const std::vector<ObjectRecHandle> before = lv::list_objects();
    // The objects arrive with their view geometry at the source's zoom: the merge, which
    // takes their bounds from it, sees the source's zoom, so that they keep their size on
    // the page.
    const SInt32 targetZoom = gZoomPercent;
    gZoomPercent = sourceZoom;
    RecomputeZoomedPageRects();
    const Rect sourceView = gPageViewRect;
    const bool merged = lv::merge_clipboard_objects(contents, nullptr);
    gZoomPercent = targetZoom;
    RecomputeZoomedPageRects();
    if (merged && images)
        lv::bring_snapshot_images(kDragSnapshotSlot, before, kDropImagesLeftBehindMessage);
    DeleteSnapshotPackage(kDragSnapshotSlot);
    if (!merged)
        return;
    // The copy is drawn at the target's zoom, its grab point under the drop: the grab
    // distance scales by the real ratio of the two zooms.
    regenerate_copied_geometry(before, sourceView);
    Rect content {};
    GetWindowBounds(WindowOfBlock(target), kWindowContentRgn, &content);
    Point at { SInt16(dropGlobal.v - content.top), SInt16(dropGlobal.h - content.left) };
    ConvertViewPointToPage(target, &at);
    Rect landed {};
    GetSelectedObjectsBounds(&landed);
    const SInt16 dh = SInt16(at.h - std::lround((grab.h - from.left) * scale) - landed.left);
    const SInt16 dv = SInt16(at.v - std::lround((grab.v - from.top) * scale) - landed.top);
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH) {
        if (std::find(before.begin(), before.end(), h) != before.end())
            continue;
        OffsetObject(h, dh, dv);
        RecalcObjectBounds(h);
    }
    lv::finish_placing(before, true);
    SaveDocStateToControlBlock(target);
    SelectWindow(WindowOfBlock(target));
}

namespace {

// Drags the selection from the click; Shift-click on an object that was selected before
// and stays where it was takes it out of the selection again. With Control held the
// object menu is shown instead of a drag: false then (the menu ended the click).
bool drag_selection(WindowRef window, EventRef event, Point local, ObjectRecHandle picked, bool wasSelected,
    bool shift)
{
    Rect before {};
    GetSelectedObjectsBounds(&before);
    if (StillDown() && IsKeyDown(kVK_Control) && !shift) {
        ShowObjectPopupAtClick(window, event, local, GetWindowControlBlock(window));
        return false;
    }
    if (StillDown()) {
        gDropTargetWindow = nullptr;
        SetThemeCursor(kThemeClosedHandCursor);
        TrackObjectDragWithOverlay(window, event, local.h, local.v);
        SetThemeCursor(kThemeArrowCursor);
        // Let go over another document's window: a copy goes there, this one stays.
        if (gDropTargetWindow && gDropTargetWindow != window) {
            WindowControlBlock* target = FindWindowControlBlock(gDropTargetWindow);
            gDropTargetWindow = nullptr;
            lv::copy_selection_to_window(GetWindowControlBlock(window), target,
                page_point(GetWindowControlBlock(window), local), gDropPointGlobal);
            return true;
        }
    }
    Rect after {};
    GetSelectedObjectsBounds(&after);
    const bool moved = before.left != after.left || before.top != after.top;
    if (!moved && shift && wasSelected && picked) {
        select_with_group(picked, false);
        ActivateFirstSelectedObject();
    }
    return true;
}

// Picks the object under the click (selecting it, alone unless Shift is held) and drags
// the selection. False when no object lies there; *menuEnded when the object menu took
// the click instead of a drag.
bool pick_and_drag(WindowRef window, EventRef event, Point local, Point p, bool selectedOnly, bool* menuEnded)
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
    *menuEnded = !drag_selection(window, event, local, picked, wasSelected, shift);
    return true;
}

// The palettes show what the click changed, unless the object menu ended it.
void end_click(Boolean* moreClicks, bool menuEnded = false)
{
    const bool waiting = mouse_down_waiting();
    if (waiting)
        SysBeep(2);
    if (moreClicks)
        *moreClicks = waiting;
    if (!menuEnded)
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
    if (click_state_badge(p)) {
        end_click(moreClicks);
        return true;
    }
    bool menuEnded = false;
    if (!pick_and_drag(window, event, local, p, true, &menuEnded))
        return false;
    end_click(moreClicks, menuEnded);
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
    if (click_state_badge(p)) {
        end_click(moreClicks);
        SendControlRedrawEvent(1);
        return true;
    }
    bool menuEnded = false;
    if (pick_and_drag(window, event, local, p, false, &menuEnded)) {
        end_click(moreClicks, menuEnded);
        if (!menuEnded)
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
    // A click on the empty page only lets go of the selection: nothing to save.
    if (EmptyRect(&gFeedbackRect)) {
        SelectAllObjects(false);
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

