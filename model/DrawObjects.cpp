#include "model/DrawObjects.h"
#include "cocoa/ObjectTextBridge.h"
#include "model/ActiveObject.h"
#include "model/CurrentDocument.h"
#include "model/FixedGeometry.h"
#include "model/Grouping.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "model/ObjectRegions.h"
#include "model/ShapeConversions.h"
#include "model/ShapeOperations.h"
#include "render/ObjectRendering.h"
#include "shell/WindowTable.h"
#include "styles/ShapeRecords.h"
#include "tools/ToolState.h"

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

}

SInt16 DrawAllObjects(SInt32, SInt32, CGrafPtr port, GWorldPtr maskWorld, SInt32 renderOption, Boolean pathEditing,
    Boolean markedOnly, SInt32* tolerance, Point start, UInt8 renderFlag, CGContextRef context)
{
    if (lv::list_is_empty())
        return 1;
    SaveCurrentObjectSettings();
    // FIXME: the movement tolerance needs the toolbox's mouse position; until then a
    // tolerance pointer never abandons the walk.
    (void)tolerance;
    (void)start;
    for (ObjectRecHandle h = GetLastObject(); h; h = prev_of(h)) {
        ObjectRec* r = *h;
        if (markedOnly && !r->marked())
            continue;
        unsigned kind = r->type();
        if (kind == kFrameObject)
            continue;
        if (!IsStyledKind(kind) || (!r->needsPictMade() && r->thePicHandle)) {
            DrawPictureObject(h, maskWorld, context);
            continue;
        }
        ObjectRecHandle remembered = gCurObjectHandle;
        OSErr err = noErr;
        if (!r->hidden() && !r->deleted()) {
            gObjectCreationInProgress = IsPanelKind(kind) ? 1 : 0;
            convert_multiline_circle_text(h);
            err = DrawStyledObject(h, port, maskWorld, 0, renderOption, 1, 1, 1, (*h)->needsCacheReMade(),
                (*h)->needsShadowCacheReMade(), 0, 0, 0, 0, renderFlag, context);
            gObjectCreationInProgress = 0;
        }
        gCurObjectHandle = remembered;
        if (remembered && remembered != h)
            SetActiveObject(remembered);
        if (err != noErr)
            break;
    }
    for (ObjectRecHandle h = GetLastObject(); h; h = prev_of(h)) {
        if ((*h)->type() == kGroupBeginMarker && (*h)->needsPictMade()) {
            UpdateGroupMarkerBounds(h);
            (*h)->set_needsPictMade(0);
        }
    }
    (void)pathEditing;
    gLastDrawComplete = gRenderAborted ? 0 : 1;
    RestoreCurrentObjectSettings();
    SaveDocStateToControlBlock(gCurDocControlBlock);
    SyncDrawingContainerWithEditor();
    return 1;
}

void DrawPictureObject(ObjectRecHandle h, GWorldPtr, CGContextRef)
{
    if (!h || !*h || (*h)->hidden() || (*h)->deleted())
        return;
    unsigned kind = (*h)->type();
    Rect r = (*h)->rect;
    PicHandle pic((*h)->thePicHandle);
    if (IsStyledKind(kind)) {
        if (pic)
            DrawObjectPictureAtOrigin(h);
    } else if ((kind == kPictureObject || IsImageKind(kind)) && pic && *pic) {
        // FIXME: image objects drawn into a Quartz context go through the picture reader
        // for Quartz; the QuickDraw picture serves both until then.
        DrawPicture(pic, &r);
    }
}

void DrawObjectPictureAtOrigin(ObjectRecHandle h)
{
    PicHandle pic((*h)->thePicHandle);
    Rect bounds = (pic && *pic && IsStyledKind(kind_of(h))) ? (*pic)->picFrame : (*h)->rect;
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

SInt16 RebuildAllObjectCaches(SInt16, SInt16, SInt32 a, SInt32 b)
{
    if (lv::list_is_empty())
        return 0;
    OSErr err = noErr;
    for (ObjectRecHandle h = GetLastObject(); h && err == noErr; h = prev_of(h)) {
        ObjectRec* r = *h;
        if (!IsStyledKind(r->type()) || r->hidden() || r->deleted())
            continue;
        bool pictureValid = !r->needsPictMade() && r->thePicHandle;
        if (pictureValid || !r->needsCacheReMade())
            continue;
        err = DrawStyledObject(h, nullptr, nullptr, 0, 0, 0, 0, a, b, 0, 0, 0, 0, 0, 0, nullptr);
    }
    SaveDocStateToControlBlock(gCurDocControlBlock);
    return (err == noErr && !gRenderAborted) ? 1 : 0;
}
