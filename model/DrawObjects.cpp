#include "model/DrawObjects.h"
#include "cocoa/text/CocoaTypes.h"
#include "foundation/ScopedChange.h"
#include "foundation/BusyCursorState.h"
#include "foundation/QDStateSavers.h"
#include "model/ActivationScope.h"
#include "model/ActiveObject.h"
#include "model/CurrentDocument.h"
#include "model/FixedGeometry.h"
#include "model/Grouping.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "model/ObjectRegions.h"
#include "model/ShapeConversions.h"
#include "model/ShapeOperations.h"
#include "platform/quartz/QDPicture.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/MacWindows.h"
#include "foundation/OutputState.h"
#include "render/RenderServices.h"
#include "model/WindowTable.h"
#include "foundation/ProgressState.h"
#include "styles/StyleServices.h"
#include "tools/state/ToolTypes.h"

#include <cstdlib>

using lv::kind_of;
using lv::prev_of;

namespace {

// A text of several lines on a circle is drawn as an envelope text from then on.
void convert_multiline_circle_text(ObjectRecHandle h)
{
    TextObjectData* t = lv::text_data(h);
    if (!t || !t->shapeF.IsCircleRec || (*h)->numLines <= 1)
        return;
    gCurDistortion = t->shape;
    gCurDistortionF = t->shapeF;
    MyFixedRect textBounds;
    GetCocoaTextFixedBounds(h, &textBounds);
    FixedScaleRect(&t->shape.boundsR, &textBounds);
    Rect bounds;
    GetDistortionRecBounds(&gCurDistortion, &bounds);
    MapDistortion(&gCurDistortion, bounds, (*h)->totalImageRect);
    CircleShapeToBeziers(&gCurDistortionF);
    (*h)->set_type(kTextObject);
    gCurDistortionF.customized = 1;
    ConvertDistortionRecFToRec(&gCurDistortionF, &gCurDistortion);
    t = lv::text_data(h);
    t->shapeF = gCurDistortionF;
    t->shape = gCurDistortion;
    MarkObjectChanged(h, true);
    RecalcObjectBounds(h);
}

const Rect* g_drawingArea = nullptr;
unsigned long g_leftOut = 0;

// Outside the drawing area: nothing of the object's image (with a margin for its
// anti-aliased edge) reaches the area. An object whose image bounds are not known yet, or
// are stale because it changed since it was last drawn (a new shadow may reach further
// than the old image did), is drawn.
bool outside_drawing_area(ObjectRec* r)
{
    if (!g_drawingArea)
        return false;
    if (IsStyledKind(r->type()) ? (r->needsCacheReMade() || r->needsShadowCacheReMade()) : r->needsPictMade())
        return false;
    Rect image = r->totalImageRect;
    if (EmptyRect(&image))
        return false;
    if (!EmptyRect(&r->rect))
        UnionRect(&image, &r->rect, &image);
    InsetRect(&image, -4, -4);
    Rect meet;
    return !SectRect(&image, g_drawingArea, &meet);
}

// Each object is shown as soon as it is rendered: its area is copied from the window's
// back buffer to the window, inside what is visible of the window.
void copy_object_to_window(ObjectRecHandle h)
{
    RgnHandle visible = NewRgn();
    if (!visible)
        return;
    WindowRef window = lv::window_from_reference(gFrontDocumentWindow.ref);
    if (CGrafPtr port = window ? GetWindowPort(window) : nullptr)
        GetPortVisibleRegion(port, visible);
    Rect area = (*h)->totalImageRect;
    CopyObjectAreaToWindow(&area, visible);
    DisposeRgn(visible);
}

// The movement test of an interruptible drawing: true when the mouse has left the start
// point by more than the tolerance across or down. Both points are global, which gives the
// same distances as comparing them in the port's local coordinates.
bool mouse_moved_beyond(Point start, SInt32 tolerance)
{
    Point mouse;
    GetGlobalMouse(&mouse);
    return std::abs(SInt32(mouse.h) - start.h) > tolerance || std::abs(SInt32(mouse.v) - start.v) > tolerance;
}

// An image object's picture drawn into a Quartz context that shows the page view: the
// context's space is the window's, top-down, so the picture is turned the right way up
// about its rectangle, zoomed and scrolled.
void draw_image_into_context(PicHandle pic, const Rect& r, CGContextRef context)
{
    double zoom = 1;
    const CGPoint offset = lv::page_view_context_offset(&zoom);
    CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, *Handle(pic), std::size_t(GetHandleSize(pic)), nullptr);
    QDPictRef pict = provider ? QDPictCreateWithProvider(provider) : nullptr;
    CGDataProviderRelease(provider);
    if (!pict)
        return; // a damaged picture draws nothing
    CGContextSaveGState(context);
    CGContextTranslateCTM(context, offset.x, offset.y);
    CGContextScaleCTM(context, 1, -1);
    CGContextScaleCTM(context, zoom, zoom);
    CGContextTranslateCTM(context, 0, -(CGFloat(r.top) + CGFloat(r.bottom)));
    QDPictDrawToCGContext(context,
        CGRectMake(r.left, r.top, SInt32(r.right) - r.left, SInt32(r.bottom) - r.top), pict);
    QDPictRelease(pict);
    CGContextRestoreGState(context);
}

// The area the picture covers, painted into the mask world.
void paint_picture_mask(GWorldPtr maskWorld, const Rect& r, PicHandle pic)
{
    StSaveGWorld saved(maskWorld);
    if (RgnHandle region = NewRgn()) {
        MakePictureRegion(&r, region, pic);
        PaintRgn(region);
        DisposeRgn(region);
    }
}

}

SInt16 DrawAllObjects(SInt32, SInt32, CGrafPtr port, GWorldPtr maskWorld, SInt32 renderOption, Boolean pathEditing,
    Boolean markedOnly, SInt32* tolerance, Point start, UInt8 renderFlag, CGContextRef context)
{
    if (lv::list_is_empty())
        return 1;
    const bool busyCursorWasRunning = gBusyCursorActive != 0;
    SaveCurrentObjectSettings();
    if (!busyCursorWasRunning && !Button())
        PrepareBusyCursor();
    bool abandoned = false;
    // Whether every object was visited, and whether a group's bounds wait for this drawing
    // (then they are brought up to date after it): most drawings walk the list once.
    bool visitedAll = true, groupsPending = false;
    for (ObjectRecHandle h = GetLastObject(); h; h = prev_of(h)) {
        if (tolerance && mouse_moved_beyond(start, *tolerance)) {
            *tolerance = -1;
            abandoned = true;
            break;
        }
        ObjectRec* r = *h;
        if (r->type() == kGroupBeginMarker && r->needsPictMade())
            groupsPending = true;
        if (markedOnly && !r->marked())
            continue;
        unsigned kind = r->type();
        if (kind == kFrameObject)
            continue;
        if (outside_drawing_area(r)) {
            ++g_leftOut;
            continue;
        }
        if (!IsStyledKind(kind) || (!r->needsPictMade() && r->thePicHandle)) {
            DrawPictureObject(h, maskWorld, context);
            continue;
        }
        // Rendering makes the drawn object active; the caller's active object comes back,
        // also when the rendering failed.
        lv::ActivationScope keepActive(h);
        OSErr err = noErr;
        if (!r->hidden() && !r->deleted()) {
            gObjectCreationInProgress = IsPanelKind(kind) ? 1 : 0;
            convert_multiline_circle_text(h);
            err = DrawStyledObject(h, port, maskWorld, 0, renderOption, 1, 1, 1, (*h)->needsCacheReMade(),
                (*h)->needsShadowCacheReMade(), 0, 0, 0, 0, renderFlag, context);
            gObjectCreationInProgress = 0;
            if (err == noErr && gCopyEachObjectToWindow)
                copy_object_to_window(h);
        }
        if (err != noErr) {
            visitedAll = false;
            break;
        }
    }
    if (!abandoned) {
        for (ObjectRecHandle h = visitedAll && !groupsPending ? nullptr : GetLastObject(); h; h = prev_of(h)) {
            if ((*h)->type() == kGroupBeginMarker && (*h)->needsPictMade()) {
                UpdateGroupMarkerBounds(h);
                (*h)->set_needsPictMade(0);
            }
        }
        if (pathEditing && IsPathEditingTool())
            BeginPathEditingOfObject(nullptr, false);
        gLastDrawComplete = gRenderAborted ? 0 : 1;
    }
    if (!busyCursorWasRunning)
        StopBusyCursor();
    RestoreCurrentObjectSettings();
    SaveDocStateToControlBlock(gCurDocControlBlock);
    SyncDrawingContainerWithEditor();
    return 1;
}

lv::DrawingAreaScope::DrawingAreaScope(const Rect& area)
    : m_outer(g_drawingArea)
    , m_area(area)
{
    g_drawingArea = &m_area;
}

lv::DrawingAreaScope::~DrawingAreaScope() { g_drawingArea = m_outer; }

unsigned long lv::objects_left_out_of_drawing() { return g_leftOut; }

void DrawPictureObject(ObjectRecHandle h, GWorldPtr maskWorld, CGContextRef context)
{
    if (!h || !*h || (*h)->hidden() || (*h)->deleted())
        return;
    unsigned kind = (*h)->type();
    Rect r = (*h)->rect;
    PicHandle pic((*h)->thePicHandle);
    if (IsStyledKind(kind)) {
        if (pic)
            DrawObjectPictureAtOrigin(h);
        return;
    }
    if (kind != kPictureObject && !IsImageKind(kind))
        return;
    if (!pic || !*pic)
        return;
    if (kind == kPictureObject || !context || gPrintingInProgress)
        DrawPicture(pic, &r);
    else
        draw_image_into_context(pic, r, context);
    if (maskWorld)
        paint_picture_mask(maskWorld, r, pic);
}

void DrawObjectPictureAtOrigin(ObjectRecHandle h)
{
    PicHandle pic((*h)->thePicHandle);
    Rect bounds = (*h)->rect;
    if (pic && *pic && IsStyledKind(kind_of(h)))
        QDGetPictureBounds(pic, &bounds); // the stored frame is big-endian
    OffsetRect(&bounds, SInt16(-bounds.left), SInt16(-bounds.top));
    if (!pic || !*pic) {
        MoveTo(bounds.left, bounds.top);
        LineTo(SInt16(bounds.right - 1), SInt16(bounds.bottom - 1));
        MoveTo(SInt16(bounds.right - 1), bounds.top);
        LineTo(bounds.left, SInt16(bounds.bottom - 1));
        FrameRect(&bounds);
        return;
    }
    DrawPicture(pic, &bounds);
}

namespace {

// Two single-pixel marks around each picture keep the printer's state in step with the
// port's before and after the picture's own drawing.
void mark_output_pen()
{
    PenSize(0, 0);
    MoveTo(0, 0);
    Line(0, 0);
    MoveTo(1, 1);
    Line(0, 0);
}

}

void DrawPictureObjectForOutput(ObjectRecHandle h, Boolean mapFlag)
{
    if (!h || !*h)
        return;
    PicHandle pic((*h)->thePicHandle);
    const Rect place = (*h)->rect;
    // A styled object's picture keeps its own frame and is always mapped to the page.
    const bool styled = IsStyledKind(kind_of(h));
    Rect r = place;
    if (styled && pic && *pic)
        QDGetPictureBounds(pic, &r); // the stored frame is big-endian
    if (!styled && gPrintingInProgress && !gPrintKeepsObjectRects)
        MapRect(&r, &gPrintSourceRect, &gPrintDestRect);
    if (mapFlag || styled)
        MapRect(&r, &gPageViewRect, &gPageRect);
    OffsetRect(&r, SInt16(-r.left), SInt16(-r.top));
    OffsetRect(&r, place.left, place.top);
    if (gTiledPrinting)
        OffsetRect(&r, SInt16(-gPrintTileOffset.h), SInt16(-gPrintTileOffset.v));
    mark_output_pen();
    if (pic && *pic)
        DrawPicture(pic, &r);
    mark_output_pen();
    gPictureDrawnToOutput = 1;
}

void DrawObjectPicturesMapped(Boolean all)
{
    for (ObjectRecHandle h = GetLastObject(); h; h = prev_of(h)) {
        PicHandle pic((*h)->thePicHandle);
        if (!pic || !*pic || (!all && !(*h)->needsPictMade()))
            continue;
        Rect r = (*h)->rect;
        MapRect(&r, &gPageViewRect, &gPageRect);
        DrawPicture(pic, &r);
    }
}

SInt16 RebuildAllObjectCaches(SInt16 progressStart, SInt16 progressEnd, SInt32 a, SInt32 b)
{
    if (lv::list_is_empty())
        return 0;
    SInt32 styled = 0;
    for (ObjectRecHandle h = GetLastObject(); h; h = prev_of(h))
        if (IsStyledKind(kind_of(h)))
            ++styled;
    if (gProgressShown) {
        SetProgressRange(progressStart, progressEnd);
        if (CheckForUserCancel(true))
            return 0;
    }
    WindowRef window = lv::window_from_reference(gFrontDocumentWindow.ref);
    CGrafPtr port = window ? GetWindowPort(window) : nullptr;
    OSErr err = noErr;
    bool cancelled = false;
    SInt32 step = 0;
    for (ObjectRecHandle h = GetLastObject(); h && err == noErr; h = prev_of(h)) {
        ObjectRec* r = *h;
        if (!IsStyledKind(r->type()))
            continue;
        bool pictureValid = !r->needsPictMade() && r->thePicHandle;
        if (!r->hidden() && !r->deleted() && !pictureValid && r->needsCacheReMade()) {
            // Caches are made for the screen, whatever output option is in force.
            const lv::ScopedChange option(gCacheRenderOption, UInt8(0));
            err = DrawStyledObject(h, port, nullptr, 0, 0, 0, a, b, (*h)->needsCacheReMade(),
                (*h)->needsShadowCacheReMade(), 0, 0, 0, 0, 0, nullptr);
        }
        if (gProgressShown && !UpdateProgressBar(step, styled)) {
            cancelled = true;
            break;
        }
        ++step;
        if (CheckForUserCancel(true)) {
            cancelled = true;
            break;
        }
    }
    SaveDocStateToControlBlock(gCurDocControlBlock);
    return (!cancelled && err == noErr && !gRenderAborted) ? 1 : 0;
}
