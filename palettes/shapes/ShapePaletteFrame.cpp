/*
 * Provides what the shape palettes have in common: building the window from a layout, drawing the
 * strip of key shapes with its marker and preview, following the mouse and bracketing edits for
 * undo. Each palette supplies a ShapePaletteFrame whose callbacks compute a tween, build its
 * outline and react to a new index. A click in the well runs TrackShapeStrip, which turns
 * positions into indexes and calls indexChanged; the palette then writes its panel between
 * PrepareShapePaletteUndo and FinishShapePaletteWrite. Drawing goes through the same tween and
 * outline state that editing uses, so the order of the callbacks matters.
 */
#include "palettes/shapes/ShapePaletteFrame.h"

#include "foundation/strings/MessageStrings.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectList.h"
#include "model/Undo.h"
#include "palettes/popups/PopupDrawers.h"
#include "palettes/popups/PopupWindows.h"
#include "palettes/shapes/ShapePopups.h"
#include "palettes/WindowCloseWidget.h"
#include "palettes/workshop/WorkshopControls.h"
#include "palettes/workshop/WorkshopLayouts.h"
#include "paths/ShapeEnvelopes.h"
#include "paths/ShapeOutlines.h"
#include "platform/core/FixMath.h"
#include "platform/core/SafeMath.h"
#include "platform/quartz/CGPath.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Events.h"
#include "render/ObjectRendering.h"
#include "render/OutlinePathsCG.h"
#include "paths/ObjectShapeServices.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

// Nonzero while a palette slider's action is applying a change.
UInt8 gLiveSliderTracking = 0;

namespace {

constexpr double kTrackWait = 0.111;
// The cursor resource shown over the strip's well.
constexpr SInt16 kStripCursorID = 7004;

// Set once undo was prepared for the running gesture.
bool g_undoPrepared = false;
// Shape palette refreshes so far, for tests.
unsigned g_refreshes = 0;

SInt16 width(const Rect& r) { return SInt16(r.right - r.left); }
SInt16 height(const Rect& r) { return SInt16(r.bottom - r.top); }

CGRect cg(const Rect& r) { return CGRectMake(r.left, r.top, width(r), height(r)); }

Point window_point(WindowRef window, Point global)
{
    // Palette rectangles are relative to the window's content, so a global point has its origin
    // subtracted: v 150 in a window whose content starts at 120 becomes 30.
    Rect content {};
    GetWindowBounds(window, kWindowContentRgn, &content);
    return { SInt16(global.v - content.top), SInt16(global.h - content.left) };
}

void invalidate_document()
{
    if (!gCurDocControlBlock)
        return;
    // The document may have no window behind its reference; then nothing is invalidated.
    if (WindowRef window = lv::window_from_reference(gCurDocControlBlock->wWindow.ref))
        InvalidateWindowContent(window);
}

// The close box hides a palette: the window is made once and kept for the run. However
// it was hidden, the toolbar button that opened it lets go.
OSStatus palette_window_event(EventHandlerCallRef, EventRef event, void* userData)
{
    WindowRef window = static_cast<WindowRef>(userData);
    if (GetEventKind(event) == kEventWindowHidden) {
        // The button is released here rather than at the close box because hiding the window from
        // any place sends this event. Reporting it as not handled lets other handlers see it too.
        ReleasePanelShapeButton(window);
        return eventNotHandledErr;
    }
    // Returning noErr keeps the standard window handler from disposing of the window, which the
    // frame still refers to. HideWindow in turn brings the hidden event handled above.
    HideWindow(window);
    return noErr;
}

} // namespace

OSStatus BuildShapePaletteWindow(ShapePaletteFrame& frame, int slot, EventHandlerUPP paneHandler)
{
    LoadWorkshopLayout(frame.listID, frame.rects, frame.rectCount, kLayoutAsStored);
    // The last rectangle of a layout is the window's content. It sizes both the window and the
    // pane; the pane uses it without the screen offset, in window coordinates.
    const Rect content = frame.rects[frame.rectCount - 1];
    Rect bounds = content;
    OffsetRect(&bounds, 100, 120);
    // An empty or missing layout gives no size, so a 200 by 200 window at the same place stands
    // in.
    if (width(bounds) <= 0 || height(bounds) <= 0)
        bounds = { 120, 100, 320, 300 };
    WindowRef window = nullptr;
    const OSStatus err = CreateNewWindow(kFloatingWindowClass,
        kWindowCompositingAttribute | kWindowStandardHandlerAttribute | kWindowCloseBoxAttribute, &bounds, &window);
    // Success without a window is turned into an error, so a caller that gets noErr can rely on
    // frame.window.
    if (err != noErr || !window)
        return err != noErr ? err : memFullErr;
    frame.window = window;
    // The window table knows the palette by its kind, so that cursor adjustment finds it.
    if (WindowControlBlock* block = AllocateWindowControlBlock()) {
        block->wWindowKind = frame.windowKind;
        block->wWindow = { lv::window_reference(window) };
    }
    static const EventTypeSpec kWindowEvents[] = { { kEventClassWindow, kEventWindowClose },
        { kEventClassWindow, kEventWindowHidden } };
    InstallWindowEventHandler(window, palette_window_event, 2, kWindowEvents, window, nullptr);
    // The palettes stay on screen while the program is in the background.
    ChangeWindowAttributes(window, 0, kWindowHideOnSuspendAttribute);
    // The group has to exist before gPopupWindowGroup is read on the next line.
    EnsurePopupWindowGroup();
    SetWindowGroup(window, gPopupWindowGroup);
    // A slot outside 0 to 6 is allowed and leaves the window out of the popup table.
    if (slot >= 0 && slot < 7)
        gPopupWindows.floatingPalettes[slot] = window;
    frame.pane = MakeWorkshopPane(window, nullptr, content);
    if (frame.pane && paneHandler)
        InstallPopupControlHandler(frame.pane, paneHandler);
    GetMessageString(frame.titleMessage);
    // The text sits in a static buffer that the next ShapePaletteText call overwrites, so both
    // titles are made from it before any label is.
    const char* title = ShapePaletteText();
    frame.title = MakeWorkshopText(window, frame.pane, frame.rects[kShapePaletteTitleRect], title);
    CFStringRef windowTitle = CFStringCreateWithCString(nullptr, title, kCFStringEncodingUTF8);
    SetWindowTitleWithCFString(window, windowTitle);
    CFRelease(windowTitle);
    // The palette shows its title in its content: the title starts right of the close dot.
    HIViewRef dot = CreateCustomWindowWidget(window);
    if (dot && frame.title) {
        HIRect dotFrame {}, titleFrame {};
        HIViewGetFrame(dot, &dotFrame);
        HIViewGetFrame(frame.title, &titleFrame);
        // The dot and the title have different parent views, so the title's frame is converted to
        // the dot's coordinates before the two are compared.
        HIViewConvertRect(&titleFrame, HIViewGetSuperview(frame.title), HIViewGetSuperview(dot));
        const float clear = dotFrame.origin.x + dotFrame.size.width + 4;
        if (titleFrame.origin.x < clear && titleFrame.origin.y < dotFrame.origin.y + dotFrame.size.height) {
            const float shift = clear - titleFrame.origin.x;
            // The frame is read again in the title's own coordinates, since the converted copy
            // served only to find the shift. With the dot ending at 18, clear is 22; a title at 10
            // moves 12 to the right and loses 12 of its width, so its right edge stays put.
            HIViewGetFrame(frame.title, &titleFrame);
            titleFrame.origin.x += shift;
            titleFrame.size.width = std::max(0.0f, titleFrame.size.width - shift);
            HIViewSetFrame(frame.title, &titleFrame);
        }
    }
    return noErr;
}

void DisposeShapePaletteWindow(ShapePaletteFrame& frame)
{
    // The table entry is found through the window, so it is cleared before the window is disposed
    // of.
    if (WindowControlBlock* block = FindWindowControlBlock(frame.window))
        std::memset(static_cast<void*>(block), 0, sizeof *block);
    if (frame.window)
        DisposeWindow(frame.window);
    frame.window = nullptr;
    frame.pane = frame.title = nullptr;
    // With empty rectangles no point falls in the well, and ShapeStripIndexAt answers 0.
    std::fill(std::begin(frame.rects), std::end(frame.rects), Rect {});
}

void InvalidateShapePalette(const ShapePaletteFrame& frame)
{
    // This only asks for a redraw; the drawing happens later, when the pane gets its draw event.
    if (frame.pane)
        HIViewSetNeedsDisplay(frame.pane, true);
}

// ---- Drawing ------------------------------------------------------------------------

void DrawEtchedLine(CGContextRef context, SInt16 h0, SInt16 v0, SInt16 h1, SInt16 v1, bool raised)
{
    if (!context)
        return;
    // The greys of the rows before, on and after a horizontal line. Raised runs 0.73, 0.47, white
    // from the top; otherwise the order is white, 0.47, 0.73.
    const float greys[3] = { raised ? 0xBBBB / 65535.f : 1.f, 0x7777 / 65535.f, raised ? 1.f : 0xBBBB / 65535.f };
    CGContextSetLineWidth(context, 1);
    for (int k = -1; k <= 1; ++k) {
        // A vertical line keeps its greys from left to right whichever way it is raised.
        const float grey = v0 != v1 ? (k == -1 ? 0xBBBB / 65535.f : k == 0 ? 0x7777 / 65535.f : 1.f) : greys[k + 1];
        CGContextSetGrayStrokeColor(context, grey, 1);
        CGContextBeginPath(context);
        if (v0 != v1) {
            // A vertical line at h 50 covers columns 49, 50 and 51; the half pixel centres each
            // stroke on its column.
            CGContextMoveToPoint(context, h0 + k + 0.5, v0);
            CGContextAddLineToPoint(context, h1 + k + 0.5, v1);
        } else {
            CGContextMoveToPoint(context, h0, v0 + k + 0.5);
            CGContextAddLineToPoint(context, h1, v1 + k + 0.5);
        }
        CGContextStrokePath(context);
    }
}

void DrawShapePaletteOutline(CGContextRef context, const Rect& clip, bool fill, bool stroke, bool dark)
{
    if (!context)
        return;
    CGContextSaveGState(context);
    // Clipping keeps an outline larger than its cell from running into the neighbours. What is
    // drawn is the outline built last, so the caller builds the shape first.
    CGContextClipToRect(context, cg(clip));
    // The fill goes first so that it does not cover the inner half of the stroke.
    if (fill)
        DrawOutlinePathCG(context, false, false, true, dark);
    if (stroke)
        DrawOutlinePathCG(context, false, false, false, dark);
    CGContextRestoreGState(context);
}

void DrawTweenMarkerCell(CGContextRef context, const Rect& cell, bool fill, bool stroke)
{
    if (!context)
        return;
    const CGRect c = cg(cell);
    CGContextSetRGBFillColor(context, 0.57, 0.77, 0.92, 0.8);
    CGContextFillRect(context, c);
    // A soft shadow: rounded frames growing fainter outwards.
    static const float kAlpha[4] = { 0.07f, 0.15f, 0.22f, 0.4f };
    CGContextSetLineWidth(context, 1);
    for (int i = 0; i < 4; ++i) {
        // The frames go from 4.5 pixels outside the cell with radius 4 and alpha 0.07 to 1.5
        // pixels outside with radius 1 and alpha 0.4.
        const float out = 4.5f - i;
        const CGRect r = CGRectInset(c, -out, -out);
        CGContextSetRGBStrokeColor(context, 0.2, 0.2, 0.2, kAlpha[i]);
        CGMutablePathRef path = CGPathCreateMutable();
        CGPathAddRoundedRect(path, nullptr, r, 4 - i, 4 - i);
        CGContextBeginPath(context);
        CGContextAddPath(context, path);
        CGContextStrokePath(context);
        CGPathRelease(path);
    }
    CGContextSetRGBStrokeColor(context, 0.2, 0.2, 0.2, 0.7);
    CGContextStrokeRect(context, CGRectInset(c, 0.5, 0.5));
    // The bars above and below the cell, from the outermost row inwards.
    static const float kRows[7][3] = { { 0.149f, 0.22f, 0.588f }, { 0.596f, 0.698f, 0.871f }, { 0.682f, 0.769f, 0.914f },
        { 0.435f, 0.584f, 0.827f }, { 0.588f, 0.745f, 0.914f }, { 0.71f, 0.875f, 0.965f }, { 0.361f, 0.361f, 0.361f } };
    for (int row = 0; row < 7; ++row) {
        CGContextSetRGBFillColor(context, kRows[row][0], kRows[row][1], kRows[row][2], 1);
        // For a cell from 40 to 100 the upper rows run from 34 to 40 and the lower ones from 105
        // back to 99, so the last dark row of each bar lies on the cell's own edge. Both bars
        // reach one pixel past the cell on either side.
        CGContextFillRect(context, CGRectMake(cell.left - 1, cell.top - 6 + row, width(cell) + 2, 1));
        CGContextFillRect(context, CGRectMake(cell.left - 1, cell.bottom + 5 - row, width(cell) + 2, 1));
    }
    // The shape comes last, over the tint and the bars.
    DrawShapePaletteOutline(context, cell, fill, stroke, true);
}

void DrawShapePaletteStrip(ShapePaletteFrame& frame, CGContextRef context)
{
    if (!context)
        return;
    const Rect strip = frame.rects[kShapePaletteStripRect];
    const Rect well = frame.rects[kShapePaletteWellRect];
    CGContextSaveGState(context);
    // The well: a sunken white field.
    CGContextSetGrayFillColor(context, 1, 1);
    CGContextFillRect(context, cg(well));
    CGContextSetGrayStrokeColor(context, 0.45, 1);
    CGContextStrokeRect(context, CGRectInset(cg(well), 0.5, 0.5));
    // Whole division leaves spare pixels at the right: a 455-pixel strip with nine cells gets 50
    // for each and 5 unused.
    const SInt16 cellWidth = frame.cells > 0 ? SInt16(width(strip) / frame.cells) : 0;
    const SInt32 index = frame.currentIndex();
    if (cellWidth > 0) {
        Rect cell = { strip.top, strip.left, strip.bottom, SInt16(strip.left + cellWidth) };
        for (int k = 0; k < frame.cells; ++k) {
            // Key k sits at index 100 x k. The tween has to be computed before buildShape, which
            // makes the outline that is then drawn.
            frame.tween(100 * k);
            frame.buildShape(frame.cellShape(frame, cell), true);
            DrawShapePaletteOutline(context, cell, true, true, false);
            if (k + 1 < frame.cells)
                DrawEtchedLine(context, SInt16(cell.right - 1), strip.top, SInt16(cell.right - 1), strip.bottom, true);
            OffsetRect(&cell, cellWidth, 0);
        }
        // The marker at the current index.
        Rect marker = { strip.top, strip.left, strip.bottom, SInt16(strip.left + cellWidth) };
        // One cell width equals 100 index steps. With cells of 50 pixels, index 250 moves the
        // marker 125 pixels, halfway between the third and fourth cells.
        OffsetRect(&marker, SInt16(SInt32(cellWidth) * index / 100), 0);
        frame.tween(index);
        frame.buildShape(frame.cellShape(frame, marker), true);
        DrawTweenMarkerCell(context, marker, true, true);
    }
    // The large preview of the current shape.
    frame.tween(index);
    const Rect clip = frame.rects[frame.previewClip];
    // A palette without a preview area, or without a layout, skips this part.
    if (width(clip) > 0 && height(clip) > 0) {
        CGContextSetGrayFillColor(context, 1, 1);
        CGContextFillRect(context, cg(clip));
        frame.buildShape(frame.rects[frame.previewShape], false);
        DrawShapePaletteOutline(context, clip, true, true, true);
    }
    CGContextRestoreGState(context);
}

// ---- Shapes ---------------------------------------------------------------------------

void BuildShapePreviewOutline(const Rect& shape, SInt32 kind, bool circle)
{
    DistortionRecF f {};
    f.IsCircleRec = circle ? 1 : 0;
    const MyFixedRect box { Long2Fix(shape.top), Long2Fix(shape.left), Long2Fix(shape.bottom), Long2Fix(shape.right) };
    InitDistortionRecF(&f, &box);
    // The current shape kind is shared with the rest of the program, so it is switched for this
    // one build and then put back. The arc request is likewise cleared right after the build.
    const SInt32 savedKind = gCurShapeKind;
    gCurShapeKind = kind;
    if (circle)
        gArcOutlineRequest = 1;
    BuildShapeOutline(&f, 1, 0);
    gArcOutlineRequest = 0;
    gCurShapeKind = savedKind;
}

// ---- Tracking ---------------------------------------------------------------------------

SInt32 ShapeStripIndexAt(const ShapePaletteFrame& frame, SInt16 h)
{
    const Rect strip = frame.rects[kShapePaletteStripRect];
    const SInt32 cellWidth = frame.cells > 0 ? width(strip) / frame.cells : 0;
    const SInt32 half = cellWidth / 2;
    // The index runs between the centres of the first and last cells, so a click in the middle of
    // a cell gives its key exactly. For a strip from 0 to 450 with nine cells and range 800, left
    // is 25, right is 425 and the scale is 2; h 125 gives 200, the third key, and h 10 gives 0.
    const SInt32 left = strip.left + half, right = strip.right - half;
    // A strip without width (a missing layout) has nowhere to go.
    if (right <= left)
        return 0;
    const double scale = double(frame.range) / double(right - left);
    const SInt32 x = std::clamp<SInt32>(h, left, right);
    return std::clamp<SInt32>(lv::saturating_trunc<SInt32>(scale * (x - left)), 0, frame.range);
}

void TrackShapeStrip(ShapePaletteFrame& frame, Point where)
{
    // The starting index is kept so that the released callback can compare the state before and
    // after the whole drag.
    const SInt32 entry = frame.currentIndex();
    SInt32 index = entry;
    auto follow = [&](Point p) {
        const SInt32 next = ShapeStripIndexAt(frame, p.h);
        // A mouse move within the same index does nothing, so the panel is not written and rebuilt
        // again for an unchanged shape.
        if (next == index)
            return;
        index = next;
        frame.indexChanged(index);
        InvalidateShapePalette(frame);
    };
    BeginShapePaletteEdit();
    // The click itself is applied before the drag is followed, so a press without any movement
    // already sets the index.
    follow(where);
    TrackPopupMouse(frame.window, kTrackWait, follow);
    // The callback runs before the edit ends, so a write made from it still belongs to this drag's
    // undo step.
    if (frame.released)
        frame.released(entry, index);
    EndShapePaletteEdit();
}

OSStatus HandleShapePaletteEvent(ShapePaletteFrame& frame, EventRef event)
{
    const UInt32 kind = GetEventKind(event);
    if (kind == kEventControlDraw) {
        DrawShapePaletteStrip(frame, WorkshopDrawContext(event));
        return noErr;
    }
    if (kind == kEventControlClick) {
        // The click is turned into window coordinates because the layout's rectangles use them.
        // Clicks outside the well are left to other handlers.
        const Point where = PopupClickPointInWindow(frame.pane, event);
        if (PtInRect(where, &frame.rects[kShapePaletteWellRect])) {
            TrackShapeStrip(frame, where);
            return noErr;
        }
    }
    return eventNotHandledErr;
}

// ---- Cursor, refresh ------------------------------------------------------------------

void AdjustShapePaletteCursor(const ShapePaletteFrame& frame, Point globalMouse)
{
    if (!frame.window)
        return;
    const Point p = window_point(frame.window, globalMouse);
    if (PtInRect(p, &frame.rects[kShapePaletteWellRect])) {
        // Without the cursor resource the code falls through to the arrow.
        if (CursHandle c = GetCursor(kStripCursorID)) {
            SetCursor(*c);
            return;
        }
    }
    (void)SetThemeCursor(kThemeArrowCursor); // the arrow is always there
}

bool RefreshShapePaletteVisibility(ShapePaletteFrame& frame, SInt32 familyCount, bool invalidate)
{
    // Counted even when the palette is not on screen.
    ++g_refreshes;
    if (!frame.window || !IsWindowVisible(frame.window))
        return false;
    // No panel of the family, or more than one, hides the palette, and the hidden event then
    // releases its toolbar button.
    const bool keep = familyCount == 1;
    if (!keep)
        HideWindow(frame.window);
    else if (invalidate)
        InvalidateShapePalette(frame);
    return keep;
}

// ---- Edits of the selected panel --------------------------------------------------------

void BeginShapePaletteEdit() { g_undoPrepared = false; }
void EndShapePaletteEdit() { g_undoPrepared = false; }

void PrepareShapePaletteUndo()
{
    // The first write of a gesture takes the snapshot and the later ones return here, so a drag
    // through 40 indexes is undone in one step. BeginShapePaletteEdit or EndShapePaletteEdit has
    // to clear the flag before the next gesture, or its writes would join the earlier step.
    if (g_undoPrepared)
        return;
    PrepareUndo(kUndoSnapshot, 0, 0, 0);
    g_undoPrepared = true;
}

void DrawLiveShapePreview()
{
    ObjectRecHandle h = gCurObjectHandle;
    if (!gCurDocControlBlock || !h || !*h || !IsSelectedPanel(h))
        return;
    // Marks and redraws only; it takes no undo snapshot and does not count as a document change.
    MarkObjectChanged(h, false);
    invalidate_document();
}

bool LiveEditTargetsPanel(Boolean (*family)(ObjectRecHandle))
{
    ObjectRecHandle h = gCurObjectHandle;
    // The family test comes last, so it is called only with a usable handle to a selected panel.
    return h && *h && IsSelectedPanel(h) && family(h);
}

void FinishShapePaletteWrite()
{
    // Called once the new values are in the panel's record, because the rebuild works from them.
    ApplyObjectTransformToSelection(gCurShapeIndex, true);
    BumpDocumentChangeCount();
    gFileIsDirty = 1;
}

ControlRef MakeShapePaletteLabel(WindowRef window, HIViewRef pane, const Rect& frame, SInt16 message)
{
    // The message must be fetched first: ShapePaletteText converts whatever gMessageString holds
    // at that moment.
    GetMessageString(message);
    return MakeWorkshopText(window, pane, frame, ShapePaletteText());
}

const char* ShapePaletteText()
{
    static char text[256];
    // gMessageString is a Pascal string whose first byte is its length. At most 255 characters
    // plus the closing zero fit the 256 bytes exactly. The buffer is shared, so a result lasts
    // until the next call.
    std::copy(gMessageString + 1, gMessageString + 1 + gMessageString[0], text);
    text[gMessageString[0]] = 0;
    return text;
}

UInt32 ShapePaletteCommand(EventRef event)
{
    // Zero stands for an event that carries no command; handlers compare the result with their own
    // nonzero command and pass such events on.
    if (GetEventClass(event) != kEventClassCommand || GetEventKind(event) != kEventCommandProcess)
        return 0;
    HICommand command {};
    if (GetEventParameter(event, kEventParamDirectObject, typeHICommand, nullptr, sizeof command, nullptr, &command) != noErr)
        return 0;
    return command.commandID;
}

void InstallShapePaletteCommandHandler(WindowRef window, EventHandlerUPP handler)
{
    static const EventTypeSpec kCommands[] = { { kEventClassCommand, kEventCommandProcess } };
    // The handler gets no user data, so each palette installs a function that knows its own state.
    InstallWindowEventHandler(window, handler, 1, kCommands, nullptr, nullptr);
}

void lv::reset_shape_palette_frame_state()
{
    gLiveSliderTracking = 0;
    g_undoPrepared = false;
    g_refreshes = 0;
}

unsigned lv::shape_palette_refresh_count() { return g_refreshes; }
