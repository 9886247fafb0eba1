#include "render/DrawObject.h"
#include "render/DrawObjectRegistry.h"
#include "render/ObjectRendering.h"

#include "model/ActiveObject.h"
#include "model/ObjectKinds.h"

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
}

namespace lv {
void set_draw_observer(DrawObserver observer, void* context)
{
    g_drawObserver = observer;
    g_drawObserverContext = context;
}
}

OSErr DrawStyledObject(ObjectRecHandle h, CGrafPtr port, GWorldPtr maskWorld, SInt32, SInt32, SInt32, SInt32, SInt32,
    Boolean remakeCache, Boolean remakeShadowCache, SInt32, SInt32, SInt32, SInt32, UInt8, CGContextRef)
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
    if (CShadowObject::CurrentShadowKind() == kShadowNone) {
        if (shadow)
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

    if (port) {
        if (shadow)
            shadow->DrawFinishedImage(port, maskWorld);
        draw->DrawFinishedImage(port, maskWorld);
    }
    if (remake) {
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

Boolean HitTestObjectPixels(ObjectRecHandle h, Point pt)
{
    if (!h || !*h)
        return false;
    CDrawObject* draw = GetObjectDrawObject(h);
    if (draw && draw->HasFinishedImage()) {
        CShadowObject* shadow = GetObjectShadowObject(h);
        return draw->CoversPoint(pt) || (shadow && shadow->CoversPoint(pt));
    }
    const Rect& r = (*h)->totalImageRect;
    return pt.v >= r.top && pt.v < r.bottom && pt.h >= r.left && pt.h < r.right;
}
