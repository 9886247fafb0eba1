/*
 * Picks the cursor for the mouse position. AdjustCursorAtMouse finds the window and part, and
 * AdjustCursorForWindow deals with the cases that override the tools, from a drop in progress to
 * the watch. For document content, choose_transient_tool first settles gEffectiveTool from the
 * keys held, CanvasCursorCode then turns that tool and the mouse into a hit code, and tool_cursor
 * turns both into a cursor number, with 0 for the arrow. gEffectiveTool carries over from one pass
 * to the next, so the order of these steps matters.
 */
#include "foundation/ui/BusyCursor.h"

#include "cocoa/CocoaServices.h"
#include "foundation/strings/ThemeText.h"
#include "foundation/ToolSelection.h"
#include "model/CurrentObject.h"
#include "model/ObjectList.h"
#include "model/PageViewRecord.h"
#include "model/PageViewState.h"
#include "palettes/PaletteServices.h"
#include "render/RenderServices.h"
#include "model/WindowTable.h"
#include "foundation/ui/RulerMarkerCall.h"
#include "foundation/Keyboard.h"
#include "model/HandleHitTests.h"

#include "platform/core/Time.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/Events.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>

// While set, AdjustCursorForWindow leaves the cursor as it is, unless a drop cursor is showing.
UInt8 gCursorHeld = 0;
UInt8 gDropCursorShown = 0;
UInt8 gWatchCursorShown = 0;
// Key code that gives the hand tool while held down; a negative value means no such key.
SInt8 gTemporaryHandKey = -1;

lv::UpwardCall<SInt32(WindowRef, Point, Boolean)> lv::path_cursor_code;

namespace {

// A missing resource leaves the present cursor in place.
void show_cursor_resource(SInt16 id)
{
    CursHandle h = GetCursor(id);
    if (h) {
        HNoPurge(h);
        SetCursor(*h);
    }
}

}

void AdjustCursorAtMouse()
{
    Point mouse;
    GetGlobalMouse(&mouse);
    WindowRef window = nullptr;
    // Outside the application's windows FindWindow leaves no window, and AdjustCursorForWindow
    // then returns without touching the cursor, unless a drop cursor is showing.
    SInt16 part = FindWindow(mouse, &window);
    AdjustCursorForWindow(mouse, window, part);
}

const lv::InstallUpwardCall g_install_adjust_cursor(lv::adjust_cursor_at_mouse, AdjustCursorAtMouse);

namespace {

constexpr UInt16 kOptionKeyCode = 58;
constexpr UInt16 kCommandKeyCode = 55;

bool is_one_of(SInt32 tool, std::initializer_list<SInt32> tools)
{
    for (SInt32 t : tools)
        if (t == tool)
            return true;
    return false;
}

// The tool that modifier keys put in effect for a moment.
void choose_transient_tool()
{
    // The hand key outranks Option and Command, so nothing below is looked at while it is down.
    if (gTemporaryHandKey >= 0 && IsKeyDown(UInt16(gTemporaryHandKey))) {
        gEffectiveTool = kHandTool;
        return;
    }
    // A hand left from an earlier pass ends here once its key is up; if the hand is the chosen
    // tool itself, this changes nothing.
    if (gEffectiveTool == kHandTool)
        gEffectiveTool = gCurrentTool;
    const bool option = IsKeyDown(kOptionKeyCode);
    const bool command = IsKeyDown(kCommandKeyCode);
    // At 25 percent or less there is no zooming out: with Option down, kZoomInTool becomes
    // kZoomLimitTool at 25 percent but kZoomOutTool at 26.
    const bool zoomFloor = gZoomPercent <= 25;
    if (option) {
        if (gEffectiveTool == kZoomLimitTool || gEffectiveTool == kZoomInTool)
            gEffectiveTool = zoomFloor ? kZoomLimitTool : kZoomOutTool;
        else if (gEffectiveTool == kZoomOutTool && zoomFloor)
            gEffectiveTool = kZoomLimitTool;
    } else {
        // Without Option the upper limit counts: at 800 percent kZoomInTool becomes
        // kZoomLimitTool, and at 799 kZoomLimitTool turns back into kZoomInTool.
        if (gEffectiveTool == kZoomInTool && gZoomPercent > 799)
            gEffectiveTool = kZoomLimitTool;
        else if (gEffectiveTool == kZoomOutTool)
            gEffectiveTool = zoomFloor ? kZoomLimitTool : kZoomInTool;
        else if (gEffectiveTool == kZoomLimitTool && gZoomPercent <= 799)
            gEffectiveTool = kZoomInTool;
    }
    // Command overrides the zoom choice above. The list is tested against gCurrentTool, not the
    // effective tool, so repeated passes with the key held give the same result.
    if (command)
        gEffectiveTool = is_one_of(gCurrentTool, { 12, 24, 25, 26, 27, 28, 29, 31, 43, 44, 45 }) ? kDirectSelectionTool
                                                                                                   : kMoverTool;
    else if (!option && gEffectiveTool != kZoomLimitTool)
        gEffectiveTool = gCurrentTool;
}

// Takes the handle codes 9 to 12; other codes give 0, which ends as the arrow.
SInt16 resize_cursor(SInt32 code)
{
    switch (code) {
    case 9: return 7055;
    case 10: return 7056;
    case 11: return 7054;
    case 12: return 7053;
    default: return 0;
    }
}

// The 'CURS' id for the tool in effect and the hit code; 0 for the arrow.
SInt16 tool_cursor(SInt32 tool, SInt32 code)
{
    switch (tool) {
    case 1: return 7004;
    case 7: case 8: return 7052;
    case 9: return resize_cursor(code);
    case 10: return 7011;
    case 12: case 24: return 7014;
    // Points 1 to 6 have their own cursor and corners 9 and 10 the resize cursors; everything
    // else, the path code 7 included, falls to 7008.
    case 21:
        if (code >= 1 && code <= 6)
            return 7019;
        if (code == 9 || code == 10)
            return resize_cursor(code);
        return 7008;
    case 22: return 7021;
    case 23: case 25: case 27: case 29: case 42: return 7027;
    case 26: return 7015;
    case 28: return 7016;
    // Off the handles this tool keeps a cursor of its own, where tool 9 shows the arrow.
    case 30: return code >= 9 && code <= 12 ? resize_cursor(code) : 7012;
    case 31: return 7018;
    case 32: case 48: return 7051;
    case 33: return 7031;
    case 34: return 7009;
    case 35: return 7025;
    // Direction codes map onto consecutive cursors: 17 gives 7060, 20 gives 7063 and the centre,
    // 25, gives 7068.
    case 36: case 37: case 38: case 39: return code >= 17 && code <= 25 ? SInt16(7060 + code - 17) : 7060;
    case 40: case 41: case 43: return 7026;
    case 44: case 45: return 7020;
    default: return 0;
    }
}

// The direction code of the mouse around the rotation centre.
SInt32 rotation_code(Point mouse)
{
    // Up to 10 pixels from the centre on both axes counts as the centre itself, where a direction
    // would jump about.
    const int dh = mouse.h - gRotationCenter.h;
    const int dv = mouse.v - gRotationCenter.v;
    if (std::abs(dh) <= 10 && std::abs(dv) <= 10)
        return 25;
    // Degrees counter-clockwise from east, with up on screen as 90.
    double angle = std::atan2(double(-dv), double(dh)) * 180.0 / 3.14159265358979323846;
    // atan2 gives negative angles below the centre; adding 360 brings them into the range the
    // tests below expect. A mouse straight below gives -90, then 270, and so code 19.
    if (angle < 0)
        angle += 360;
    if (angle > 360)
        angle -= 360;
    // The sectors are 45 degrees wide and centred on the eight directions. East lies across 0, so
    // it needs both ends tested. A mouse 30 right and 30 up gives 45 degrees and code 24.
    if (angle >= 337.5 || angle <= 22.5)
        return 17;
    if (angle <= 67.5)
        return 24;
    if (angle <= 112.5)
        return 23;
    if (angle <= 157.5)
        return 22;
    if (angle <= 202.5)
        return 21;
    if (angle <= 247.5)
        return 20;
    if (angle <= 292.5)
        return 19;
    return 18;
}

// The corner code of a corner handle: 9 top-left or bottom-right, 10 the other two.
SInt32 corner_code(SInt16 handle) { return (handle == 2 || handle == 5) ? 9 : (handle == 3 || handle == 4) ? 10 : 0; }

// The handles of the document's selection rectangle, in page view coordinates.
SInt32 selection_handle_code(Point mouse, WindowControlBlock* block)
{
    if (!block || block->wWindowKind != kDocumentWindowKind)
        return 0;
    const DocumentWindowInfo& doc = block->wDocumentWindow;
    // Without a page view the mouse is taken as it stands.
    if (const ScalingScrollerData* scroller = ResolveScalingScrollerData(doc.wScalingScrollerData)) {
        SInt32 h = 0, v = 0;
        ReadScrollerControlValues(scroller, &h, &v);
        mouse.h = SInt16(mouse.h - h + scroller->pageViewBounds.left);
        mouse.v = SInt16(mouse.v - v + scroller->pageViewBounds.top);
    }
    Rect selection = doc.wDocumentState.wSelectionRect;
    // Scales the selection from page to view: with both at the origin, a page 600 wide and a view
    // 300 wide, an edge at 200 lands at 100. If either rectangle is empty there is no scale, and
    // the selection is used as stored.
    if (!EmptyRect(&gPageRect) && !EmptyRect(&gPageViewRect))
        MapRect(&selection, &gPageRect, &gPageViewRect);
    Point opposite;
    // Corners are tried before edges, so a corner wins where both would match. corner_code reads
    // gHitHandle, which belongs to this hit test, so no other test may come between.
    if (HitTestRectHandles(&mouse, selection, &opposite))
        return corner_code(gHitHandle);
    SInt16 edge = 0;
    if (HitTestRectEdges(&mouse, selection, &opposite, &edge))
        return (edge == 6 || edge == 7) ? 11 : 12;
    return 0;
}

// The corner handles of the first selected top-level object or group.
SInt32 object_corner_code(Point mouse)
{
    // A selected object whose handles are missed doesn't end the search; the walk goes on to the
    // next one and stops at the first hit.
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH) {
        const ObjectRec& object = **h;
        if (!object.active())
            continue;
        // Grouped members are passed over: level 0 qualifies, and level 1 only for type 18.
        if (object.groupingLevel() != 0 && !(object.type() == 18 && object.groupingLevel() == 1))
            continue;
        Point opposite;
        if (HitTestRectHandles(&mouse, object.totalImageRect, &opposite))
            return corner_code(gHitHandle);
    }
    return 0;
}

}

SInt32 CanvasCursorCode(Point localMouse, WindowControlBlock* block)
{
    // Both the handle and the pointer behind it are tested before the path is asked for.
    const bool storedPath = gCurObjectHandle && *gCurObjectHandle && HasCustomPath(gCurObjectHandle);
    switch (gEffectiveTool) {
    case 7: case 8:
        IsHeadlineTextToolCurrent();
        return 0;
    case 9: case 30:
        return selection_handle_code(localMouse, block);
    case 12: case 24:
        // Over an anchor of the active path the pen deletes or continues; over a
        // segment it adds a point.
        return storedPath ? lv::path_cursor_code(WindowOfBlock(block), localMouse, true) : 0;
    case 21:
        // Segments don't count for this tool. With no stored path it looks for object corners
        // instead.
        return storedPath ? lv::path_cursor_code(WindowOfBlock(block), localMouse, false) : object_corner_code(localMouse);
    case 36: case 37: case 38: case 39:
        return rotation_code(localMouse);
    default:
        return 0;
    }
}

void AdjustCursorForWindow(Point globalMouse, WindowRef window, SInt16 part)
{
    if (gDropCursorShown) {
        // The pass that finds the button up still shows the drop cursor; the normal choice resumes
        // with the next pass.
        if (!StillDown())
            gDropCursorShown = 0;
        SetCocoaDropCursor();
        return;
    }
    // The text editor is asked last, so it isn't called while the cursor is held or without a
    // window. A true answer ends the pass.
    if (gCursorHeld || !window || AdjustCursorForCocoaTextEditor(globalMouse))
        return;
    WindowControlBlock* block = GetWindowControlBlock(window);
    const UInt32 ref = lv::window_reference(window);
    // The block must name this very window, as its current or its saved one; otherwise it is
    // treated as if there were no block.
    if (!block || (block->wWindow.ref != ref && block->wSavedWindow.ref != ref)) {
        InitCursor();
        return;
    }
    if (block->wWindowKind != kDocumentWindowKind) {
        for (int i = 0; i < kColorPaletteCount; ++i) {
            if (gColorPaletteWindows[i] && window == gColorPaletteWindows[i]) {
                AdjustColorPaletteCursor(i, globalMouse);
                return;
            }
        }
        bool palette = false;
        for (WindowRef w : gOtherPaletteWindows)
            palette = palette || (w && window == w);
        // Palettes get the arrow even during a busy cursor; other windows without a document leave
        // the busy cursor alone.
        if (palette || !gBusyCursorActive)
            InitCursor();
        return;
    }
    UpdateRulerMarkers(0);
    if (gWatchCursorShown) {
        show_cursor_resource(watchCursor);
        return;
    }
    // Done before the part is tested, so that gEffectiveTool follows the keys even with the mouse
    // over the title bar.
    choose_transient_tool();
    if (part != inContent) {
        InitCursor();
        return;
    }
    Rect frame {};
    GetWindowBounds(window, kWindowContentRgn, &frame);
    // Point holds v before h. With the content at top 100, left 40, a mouse at v 150, h 60 becomes
    // v 50, h 20.
    Point local { SInt16(globalMouse.v - frame.top), SInt16(globalMouse.h - frame.left) };
    Rect content;
    GetDocumentContentRect(block->wWindow, &content);
    if (!PtInRect(local, &content)) {
        InitCursor();
        return;
    }
    const SInt32 code = CanvasCursorCode(local, block);
    const bool option = IsKeyDown(kOptionKeyCode);
    // The hit refines the tool itself, not just the cursor: point codes 2 and 3 give tool 28 and
    // the path code 7 gives tool 26. With no modifier held, the next pass starts again from
    // gCurrentTool, so the change doesn't outlast the hit.
    if (gEffectiveTool == 12 || gEffectiveTool == 24) {
        if (option)
            gEffectiveTool = 44;
        else if (code == 2 || code == 3)
            gEffectiveTool = 28;
        else if (code == 7)
            gEffectiveTool = 26;
    } else if (gEffectiveTool == 26 && option) {
        gEffectiveTool = 28;
    } else if (gEffectiveTool == 28 && option) {
        gEffectiveTool = 26;
    }
    if (SInt16 id = tool_cursor(gEffectiveTool, code))
        show_cursor_resource(id);
    else
        InitCursor();
}

void SetDropCursor(bool cocoa)
{
    if (cocoa)
        SetCocoaDropCursor();
    else
        show_cursor_resource(kDropCursor);
}

void FocusWindowPort(WindowRef window, bool keep)
{
    CGrafPtr saved = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&saved, &device);
    SetGWorld(GetWindowPort(window), nullptr);
    if (!keep)
        SetPort(saved);
}

void DrawActivityMark(bool on)
{
    // The fields are top, left, bottom, right: a square 45 pixels wide in the current port.
    // Switched off, it keeps a one-pixel outline, and the inset protects that outline from the
    // erase.
    Rect r { 5, 5, 50, 50 };
    if (on) {
        PaintRect(&r);
    } else {
        FrameRect(&r);
        InsetRect(&r, 1, 1);
        EraseRect(&r);
    }
}
