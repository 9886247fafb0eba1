#include "render/AlignmentTestPage.h"
#include "render/DrawObject.h"
#include "render/DrawObjectRegistry.h"
#include "render/ObjectRendering.h"
#include "render/page/OutputRenderState.h"
#include "render/page/PageGeometry.h"
#include "render/PortCGContext.h"
#include "render/page/RenderScale.h"

#include "cocoa/text/CocoaTypes.h"
#include "platform/quartz/CGLayer.h"
#include "platform/quartz/QuartzPorts.h"

#include "model/ActiveObject.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "foundation/OutputState.h"
#include "model/ObjectAccess.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/StyleWidthScaling.h"

#include <algorithm>

#include <cmath>
#include <memory>

UInt8 gObjectCreationInProgress;
UInt8 gCopyEachObjectToWindow;
UInt8 gRenderAborted;
UInt8 gLastDrawComplete;
UInt8 gCacheRenderOption;

namespace {
lv::DrawObserver g_drawObserver;
void* g_drawObserverContext;

template<typename T>
T* make_cache(ObjectRecHandle h, Boolean shadow)
{
    auto cache = std::make_unique<T>();
    T* raw = cache.get();
    UInt32 ref = lv::register_cache(std::move(cache));
    if (!ref)
        return nullptr;
    if (shadow)
        (*h)->shadowCache.ref = ref;
    else
        (*h)->objectCache.ref = ref;
    return raw;
}

// Text the text system lays out is drawn by it, at its container, into the destination. A
// context given shows the page view on the screen, or the output world of an output pass
// (whose context starts at the port rectangle's corner); a port alone gets a context of its
// own for the text. With neither nothing is drawn.
void draw_pure_type_text(ObjectRecHandle h, CGrafPtr port, CGContextRef context, Boolean rebuild)
{
    CGContextRef own = nullptr;
    if (!context && (!port || QDBeginCGContext(port, &own) != noErr || !own))
        return;
    CGContextRef c = context ? context : own;
    CGContextSaveGState(c);
    if (own)
        SetupCGContextForPort(own, port);
    if (context && !gDrawingToOffscreenOutput) {
        const CGPoint offset = lv::page_view_context_offset();
        CGContextTranslateCTM(c, offset.x, offset.y);
    } else if (port) {
        Rect bounds;
        GetPortBounds(port, &bounds);
        CGContextTranslateCTM(c, -CGFloat(bounds.left), -CGFloat(bounds.top));
    }
    lv::draw_cocoa_text_at_opacity(h, port, c, rebuild, false);
    CGContextRestoreGState(c);
    if (own) {
        CGContextFlush(own);
        QDEndCGContext(port, &own);
    }
}
}

namespace lv {
void scale_style_with_object(ObjectRecHandle h)
{
    const DistortionRec* d = nullptr;
    if (const TextObjectData* text = lv::text_data(h))
        d = &text->shape;
    else if (const PanelObjectData* panel = lv::panel_data(h))
        d = &panel->shape;
    if (!d)
        return;
    // The envelope's side edges against 120 (a 120-point object at 100 %); an arc band by
    // its bounds' width, a third of it. All divisions truncate. The lengths are those of
    // the object at its own size: where the widths follow the render scale they are scaled
    // once, after they are worked out (an export draws the envelope at its scale, and the
    // lengths are taken back to the document's, the nearest whole point).
    auto own = LengthAtOwnSize;
    SInt32 size;
    if (d->IsCircleRec) {
        size = own(SInt32(d->boundsR.right - d->boundsR.left)) * 100 / 120 / 3;
    } else {
        const SInt32 d1 = own(PointDistance(d->topPt1.h, d->botPt1.h, d->topPt1.v, d->botPt1.v));
        const SInt32 d2 = own(PointDistance(d->topPt2.h, d->botPt2.h, d->topPt2.v, d->botPt2.v));
        size = ((d1 + d2) / 2) * 100 / 120;
    }
    CurrentStyleSettings& s = gCurrentStyleSettings;
    auto percent = [&](bool withObject) {
        return SInt16(std::clamp<SInt32>(withObject ? size : (gTenfoldOutputScale ? 1000 : 100), 1, INT16_MAX));
    };
    s.lineWidthPercent = percent(s.scaleLinesWithObject);
    s.shadowOffsetPercent = percent(s.scaleShadowWithObject);
}

unsigned object_drawing_opacity(ObjectRecHandle h)
{
    const unsigned percent = std::min<unsigned>((*h)->opacity(), 100);
    return gWebExportActive && gDrawingForOutput ? std::min(percent, 99u) : percent;
}

void draw_cocoa_text_at_opacity(ObjectRecHandle h, CGrafPtr port, CGContextRef context, Boolean rebuild, Boolean offscreen)
{
    if (!h || !*h || !context)
        return;
    const unsigned percent = object_drawing_opacity(h);
    if (percent == 0)
        return;
    if (percent >= 100) {
        DrawObjectCocoaText(h, port, context, rebuild, offscreen);
        return;
    }
    // The words lie on the page as one picture at the object's opacity, as a styled
    // object's image does: where glyphs overlap (close spacing, an underline through a
    // descender) the page shows through them once, not twice. The picture is a layer over
    // the part of the page the context may paint, in the context's own pixels.
    const CGAffineTransform ctm = CGContextGetCTM(context);
    const CGRect area = CGRectIntegral(CGRectApplyAffineTransform(CGContextGetClipBoundingBox(context), ctm));
    if (CGRectIsNull(area) || CGRectIsEmpty(area))
        return;
    CGLayerRef layer = CGLayerCreateWithContext(context, area.size, nullptr);
    CGContextRef words = CGLayerGetContext(layer);
    if (!words) {
        // Without room for the picture the text is drawn as it is, opaque, rather than not at all.
        CGLayerRelease(layer);
        DrawObjectCocoaText(h, port, context, rebuild, offscreen);
        return;
    }
    CGContextTranslateCTM(words, -area.origin.x, -area.origin.y);
    CGContextConcatCTM(words, ctm);
    DrawObjectCocoaText(h, port, words, rebuild, offscreen);
    CGContextSaveGState(context);
    CGContextConcatCTM(context, CGAffineTransformInvert(ctm));
    CGContextSetAlpha(context, CGFloat(percent) / 100);
    CGContextDrawLayerInRect(context, area, layer);
    CGContextRestoreGState(context);
    CGLayerRelease(layer);
}

void set_draw_observer(DrawObserver observer, void* context)
{
    g_drawObserver = observer;
    g_drawObserverContext = context;
}
}

OSErr DrawStyledObject(ObjectRecHandle h, CGrafPtr port, GWorldPtr maskWorld, SInt32, SInt32, SInt32 drawNow,
    SInt32 drawMain, SInt32 drawShadow, Boolean remakeCache, Boolean remakeShadowCache, SInt32, SInt32, SInt32, SInt32,
    UInt8, CGContextRef context)
{
    if (!h || !*h)
        return paramErr;
    SetActiveObject(h);
    if (g_drawObserver) {
        (*h)->set_needsCacheReMade(0);
        (*h)->set_needsShadowCacheReMade(0);
        return g_drawObserver(h, g_drawObserverContext);
    }
    if (!IsStyledKind((*h)->type()))
        return paramErr;
    if (IsPureTypeTextObject(h)) {
        // Its own style is never rendered: no caches are made and none are left wanting.
        if (drawNow)
            draw_pure_type_text(h, port, context, remakeCache);
        (*h)->set_needsCacheReMade(0);
        (*h)->set_needsShadowCacheReMade(0);
        return noErr;
    }

    // A text set in capitals or small capitals is outlined from its capitals: the
    // converted text stands in for its own while the object renders.
    struct CapsInPlace {
        ObjectRecHandle h;
        bool swapped;
        ~CapsInPlace()
        {
            if (swapped)
                RestoreObjectTextAfterCaps(h);
        }
    } caps { h, IsTextKind((*h)->type()) && ApplyCapsToObjectText(h) };

    // The widths follow this object, never the object or preview drawn before it.
    lv::scale_style_with_object(h);
    CDrawObject* draw = GetObjectDrawObject(h);
    Boolean remake = remakeCache || !draw || !draw->HasFinishedImage();
    if (!draw) {
        draw = make_cache<CDrawObject>(h, false);
        if (!draw)
            return memFullErr;
        if (!draw->Init(h, true, nullptr, 0, 0)) {
            DeleteObjectRenderCachesNow(h, true, false);
            return memFullErr;
        }
    } else if (remakeCache) {
        // The shape or style changed: a new outline, everything rendered again.
        draw->DisposeWorlds(true);
        if (!draw->MakeOutline(0, 1, 0))
            return memFullErr;
    }
    if (remake) {
        OSErr err = draw->RenderObject();
        // Only the finished pair is kept between draws.
        draw->DisposeWorlds(err != noErr);
        if (err != noErr)
            return err;
    }

    CShadowObject* shadow = GetObjectShadowObject(h);
    // The test print's calibration page is a sheet of its own, without the panel's shadow.
    const SInt32 wholeObject = drawMain && drawShadow;
    if (DrawsAlignmentTestPage(h))
        drawShadow = 0;
    if (!drawShadow || CShadowObject::CurrentShadowKind() == kShadowNone) {
        // A call that draws no shadow keeps no shadow cache: the next call that draws the
        // shadow makes it again.
        if (shadow && gObjectCacheMode == 0)
            DeleteObjectRenderCachesNow(h, false, true);
        shadow = nullptr;
    } else {
        bool remakeShadow = remake || remakeShadowCache || !shadow || !shadow->HasFinishedImage();
        if (!shadow) {
            shadow = make_cache<CShadowObject>(h, true);
            if (shadow)
                shadow->Init(h, false, nullptr, 0, 0);
        }
        if (shadow) {
            shadow->mainDrawObject = draw;
            shadow->placeOffsetH = draw->placeOffsetH;
            shadow->placeOffsetV = draw->placeOffsetV;
            if (remakeShadow && shadow->RenderObject() != noErr)
                DeleteObjectRenderCachesNow(h, false, true), shadow = nullptr;
        }
    }
    if (!remake)
        ++lv::render_counters().cachedImageDraws;

    // Each part is drawn only when asked for: a layered export takes the object and its
    // shadow apart, and a cache rebuild (drawNow clear) draws neither.
    // An object below full opacity lies on the page as one picture, its shadow within it,
    // with its coverage taken down to the percentage.
    if (port && drawNow) {
        const unsigned percent = lv::object_drawing_opacity(h);
        if (percent < 100) {
            DrawFinishedImagesAtOpacity(port, maskWorld, shadow, drawMain ? draw : nullptr, percent);
        } else {
            if (shadow)
                shadow->DrawFinishedImage(port, maskWorld);
            if (drawMain)
                draw->DrawFinishedImage(port, maskWorld);
        }
    }
    // The object's bounds are those of the whole object, shadow included: a render of one
    // part leaves them as they were.
    if (remake && wholeObject) {
        Rect bounds;
        draw->GetRenderedBounds(&bounds);
        if (shadow) {
            Rect s = shadow->finishedImageRect;
            OffsetRect(&s, shadow->placeOffsetH, shadow->placeOffsetV);
            UnionRect(&bounds, &s, &bounds);
        }
        (*h)->totalImageRect = bounds;
    }
    (*h)->set_needsCacheReMade(0);
    (*h)->set_needsShadowCacheReMade(0);
    return noErr;
}

namespace {
// The frame probe: a click within about two pixels of the rectangle's frame (the frame
// drawn with a 2 × 2 pen, the click's 4 × 4 neighbourhood) counts as a hit.
bool near_frame(Point pt, const Rect& r)
{
    const Rect probe { SInt16(pt.v - 2), SInt16(pt.h - 2), SInt16(pt.v + 2), SInt16(pt.h + 2) };
    Rect inner = r;
    InsetRect(&inner, 2, 2);
    Rect common;
    if (!SectRect(&probe, &r, &common))
        return false;
    // Some probe pixel inside r lies outside the frame's inner rectangle.
    return EmptyRect(&inner) || common.top < inner.top || common.left < inner.left || common.bottom > inner.bottom
        || common.right > inner.right;
}
}

Boolean HitTestObjectPixels(ObjectRecHandle h, Point pt)
{
    if (!h || !*h)
        return false;
    Rect grown = (*h)->totalImageRect;
    InsetRect(&grown, -1, -1);
    CDrawObject* draw = IsStyledKind((*h)->type()) ? GetObjectDrawObject(h) : nullptr;
    // Without a drawn cache an object is hit within its rectangle: a placed picture too,
    // which has no cache of its own and would otherwise never be picked up or dragged.
    if (!draw)
        return IsImageObject(h) || IsStyledKind((*h)->type()) || (*h)->type() == kPictureObject ? PtInRect(pt, &grown)
                                                                                                 : false;

    const Point asPassed = pt;
    if (IsGroupedContainerPanel(h)) {
        ObjectRecHandle partner = (*h)->containerPartner;
        if (partner && *partner && IsContainedPureTypeText(partner)) {
            Point centre;
            GetRectCenter(&centre, (*partner)->totalImageRect);
            SInt32 degrees = SInt32(std::lround((*partner)->rotateDegrees)) % 360;
            RotatePointAboutCenter(&pt, centre, degrees);
        }
    }
    if (!PtInRect(pt, &grown))
        return false;
    if (draw->HasFinishedImage()) {
        if (draw->CoversPoint(pt) || near_frame(pt, grown))
            return true;
    } else {
        return true;
    }
    // A visible shadow pixel is a visible pixel of the object.
    CShadowObject* shadow = GetObjectShadowObject(h);
    return shadow && shadow->HasFinishedImage() && shadow->CoversPoint(asPassed);
}
