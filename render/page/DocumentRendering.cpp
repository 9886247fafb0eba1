/*
 * Renders the document, or one object of it, into offscreen worlds at a chosen percentage, then
 * puts the screen's state back. The public render functions fill a Request; run() settles the
 * scale, finds the output rectangle, makes the worlds and draws; finish() hands the result over or
 * disposes of it. Guard objects restore scale, geometry, caches and selection when run() returns.
 * An OutputScaleSession moves the document to the output scale once, so that a series of
 * one-object renders shares that move. Geometry and caches must be set aside before the scale
 * changes.
 */
#include "render/page/DocumentRendering.h"

#include "documents/records/RecordServices.h"
#include "cocoa/text/CocoaTypes.h"
#include "foundation/OutputState.h"
#include "foundation/ScopedChange.h"
#include "foundation/QDStateSavers.h"
#include "foundation/ResetRegistry.h"
#include "model/ActiveObject.h"
#include "model/CurrentDocument.h"
#include "model/DrawObjects.h"
#include "model/ObjectAccess.h"
#include "model/ObjectBounds.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "platform/core/SafeMath.h"
#include "platform/quartz/QuartzPorts.h"
#include "platform/toolbox/MacWindows.h"
#include "render/DrawObject.h"
#include "render/DrawObjectRegistry.h"
#include "render/composite/MaskOperations.h"
#include "render/ObjectPictures.h"
#include "render/ObjectRendering.h"
#include "render/page/OutputRenderState.h"
#include "render/page/PageBackground.h"
#include "render/page/PageGeometry.h"
#include "render/composite/PixelCompositing.h"
#include "render/RenderedBounds.h"
#include "render/page/RenderScale.h"
#include "render/page/TemplateDrawingGlobals.h"
#include "foundation/DeviceWorlds.h"
#include "render/page/ZoomedPage.h"
#include "model/PageViewRecord.h"
#include "model/WindowControlBlock.h"
#include "foundation/ProgressState.h"
#include "model/WindowTable.h"
#include "styles/ColorSlots.h"
#include "styles/CurrentStyleSettings.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

OutputRenderState gOutputRenderState;
// These names are references into the two state structs. The reset assigns a new value to
// gOutputRenderState instead of replacing the object, so the references stay valid and show the
// reset values.
Pattern& gSteppedShadowPattern = gOutputRenderState.steppedShadowPattern;
SInt16& gRenderScalePercent = gOutputState.renderScalePercent;
UInt8& gDrawingForOutput = gOutputState.drawingForOutput;

UInt8 gWebExportActive;

void lv::reset_output_render_state()
{
    gOutputRenderState = OutputRenderState {};
    gWebExportActive = 0;
}

const lv::RegisterReset g_reset_output_render_state("output render state", 190, lv::reset_output_render_state);

// Records each listed object and then its further states. for_each_state can hand back the object
// itself, which is skipped because it was kept just before. Entries from an earlier take() are
// dropped.
void lv::GeometrySnapshot::take()
{
    m_entries.clear();
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h)) {
        keep(h);
        lv::for_each_state(h, [&](ObjectRecHandle s) {
            if (s != h)
                keep(s);
        });
    }
}

// Writes back exactly what keep() recorded. Objects that have gone since are skipped, and objects
// added since are not touched. The tests for a styled prefix, a float shape and a panel kind
// repeat those in keep(), so an empty default in an entry is not copied over real data.
void lv::GeometrySnapshot::restore() const
{
    for (const Entry& e : m_entries) {
        if (!e.h || !*e.h)
            continue;
        ObjectRec& o = **e.h;
        o.rect = e.rect;
        o.actualRect = e.actualRect;
        o.totalImageRect = e.totalImageRect;
        o.displayRect_F = e.displayRect;
        if (PanelObjectData* d = lv::styled_prefix(e.h))
            d->shape = e.shape;
        if (DistortionRecF* f = lv::shape_f_of(e.h))
            *f = e.shapeF;
        if (IsPanelKind(o.type()))
            lv::panel_data(e.h)->panelFixedRect = e.panelRect;
        MarkObjectChanged(e.h, false);
    }
}

void lv::GeometrySnapshot::keep(ObjectRecHandle h)
{
    const ObjectRec& o = **h;
    Entry e { h, o.rect, o.actualRect, o.totalImageRect, o.displayRect_F, {}, {}, {} };
    if (const PanelObjectData* d = lv::styled_prefix(h))
        e.shape = d->shape;
    if (const DistortionRecF* f = lv::shape_f_of(h))
        e.shapeF = *f;
    if (IsPanelKind(o.type()))
        e.panelRect = lv::panel_data(h)->panelFixedRect;
    m_entries.push_back(e);
}

namespace {
// The flag bits a render changes: the picture and basic-render requests, the dirty mark
// and the two cache requests.
constexpr UInt16 kWord0RenderBits = 0x8000;
constexpr UInt16 kWord4RenderBits = 0x4000;
constexpr UInt16 kWord26RenderBits = 0x1000;
constexpr UInt16 kWord62RenderBits = 0x0380;

// Takes the bits named by the mask from the saved word and leaves the others as they are now. With
// now 0x0480, saved 0x0100 and mask 0x0380, the kept part is 0x0400, the saved part 0x0100, and
// the result 0x0500.
UInt16 put_bits(UInt16 now, UInt16 saved, UInt16 bits) { return UInt16((now & ~bits) | (saved & bits)); }

// The outermost living session, or null. Its constructor sets this and its destructor clears it as
// the last step, so code that runs during the restore still finds the session.
const lv::OutputScaleSession* s_session = nullptr;

// After a render at another scale: the window's record takes the screen's zoom again
// (drawing at the output scale stored that scale in it), and the active object's settings
// are read again from the object, as the renders left those of the last object rendered.
void settle_screen_state(ObjectRecHandle active)
{
    // The object that was active may have left the document during the render, so its handle must
    // still be in the object list before it is made active again.
    if (active && *active && ObjectIsInList(active))
        SetActiveObject(active);
    if (!gCurDocControlBlock)
        return;
    // The window's view was laid out at the output scale while the document was drawn
    // there: it is laid out at the screen's zoom again.
    const ScalingScrollerData* view = ResolveScalingScrollerData(gCurDocControlBlock->wDocumentWindow.wScalingScrollerData);
    if (view && view->wZoomPercent != gZoomPercent)
        SetPageViewZoom(gCurDocControlBlock, gZoomPercent);
    SaveDocStateToControlBlock(gCurDocControlBlock);
}
}

// Moves the cache references out of the objects, which are left with empty caches, so a render at
// another scale builds its own and cannot overwrite the screen's. From here the stash owns the
// moved caches until restore(). The picture handle is merely remembered, for the comparison made
// there.
void lv::ScreenCacheStash::take()
{
    m_entries.clear();
    auto keep = [this](ObjectRecHandle h) {
        ObjectRec& o = **h;
        m_entries.push_back({ h, o.objectCache.ref, o.shadowCache.ref, o.thePicHandle, o.word0, o.word4, o.word26, o.word62 });
        o.objectCache = {};
        o.shadowCache = {};
    };
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h)) {
        keep(h);
        lv::for_each_state(h, [&](ObjectRecHandle s) {
            if (s != h && s && *s)
                keep(s);
        });
    }
    m_taken = true;
}

void lv::ScreenCacheStash::restore()
{
    // Without a take() there is nothing to give back, and the objects' present caches must stay.
    // The flag is cleared at the end, so a second call does nothing.
    if (!m_taken)
        return;
    for (const Entry& e : m_entries) {
        if (!e.h || !*e.h) {
            // The object went while its renders were set aside: they go too.
            lv::delete_cache(e.draw);
            lv::delete_cache(e.shadow);
            continue;
        }
        ObjectRec& o = **e.h;
        // Caches made since take() belong to the other scale and are deleted before the screen's
        // go back. The comparison spares a cache that is the very one being restored, which would
        // otherwise be deleted and then stored again.
        if (o.objectCache.ref != e.draw)
            lv::delete_cache(o.objectCache.ref);
        if (o.shadowCache.ref != e.shadow)
            lv::delete_cache(o.shadowCache.ref);
        o.objectCache.ref = e.draw;
        o.shadowCache.ref = e.shadow;
        // A picture made at the other scale replaced the screen's: it is made again.
        o.word0 = o.thePicHandle == e.picture ? put_bits(o.word0, e.word0, kWord0RenderBits) : UInt16(o.word0 | kWord0RenderBits);
        // Just the render bits return to their saved state; changes made to other bits of these
        // words since take() survive.
        o.word4 = put_bits(o.word4, e.word4, kWord4RenderBits);
        o.word26 = put_bits(o.word26, e.word26, kWord26RenderBits);
        o.word62 = put_bits(o.word62, e.word62, kWord62RenderBits);
    }
    m_entries.clear();
    m_taken = false;
}

const lv::OutputScaleSession* lv::OutputScaleSession::current() { return s_session; }

lv::OutputScaleSession::OutputScaleSession(SInt32 scale)
{
    // A nested session joins the outer one: it takes over that scale whatever it was asked for,
    // and m_owner stays false, so its destructor restores nothing. Asking for 300 inside a session
    // at 200 gives 200.
    if (s_session) {
        m_scale = s_session->scale();
        return;
    }
    m_owner = true;
    s_session = this;
    // gRenderScalePercent is 16 bits wide, so the scale is held to what fits: 0 becomes 1 and
    // 40000 becomes 32767.
    m_scale = std::clamp<SInt32>(scale, 1, 32767);
    m_active = gCurObjectHandle;
    m_linePercent = gCurrentStyleSettings.lineWidthPercent;
    m_shadowPercent = gCurrentStyleSettings.shadowOffsetPercent;
    m_renderScale = gRenderScalePercent;
    m_forOutput = gDrawingForOutput;
    m_mode = gOutputMode;
    m_zoom = gZoomPercent;
    m_zoomActive = gOutputZoomActive;
    // Both copies must be made while the document is still at the screen's scale. After
    // SetDocumentRenderScale the snapshot would hold output geometry, and the screen's caches
    // would no longer be protected from the renders.
    m_geometry.take();
    m_caches.take();
    // Each render selects its own object alone: the others are deselected once here and
    // the selection comes back at the end.
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h))
        if ((*h)->active())
            m_selected.push_back(h);
    SetAllObjectsSelected(false);
    gRenderScalePercent = SInt16(m_scale);
    gDrawingForOutput = 1;
    gOutputMode = 3;
    gOutputZoomActive = 1;
    // The geometry goes to the output scale once; every object is then rendered by the
    // render that draws it, and by that one only.
    SetDocumentRenderScale(m_scale, 0, 50, 0, 0, 1, 1);
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h))
        MarkObjectChanged(h, false);
}

lv::OutputScaleSession::~OutputScaleSession()
{
    if (!m_owner)
        return;
    // Geometry comes first, then the zoom, from which the page rectangles are computed again. The
    // caches follow, because restoring them also writes back the saved request bits, which must
    // have the last word over whatever marking the objects as changed did to them.
    m_geometry.restore();
    gZoomPercent = m_zoom;
    RecomputeZoomedPageRects();
    m_caches.restore();
    for (ObjectRecHandle h : m_selected)
        if (h && *h)
            (*h)->set_active(1);
    settle_screen_state(m_active);
    // These are written after settle_screen_state because making an object active reads its
    // settings into the current ones, which could replace the two saved percentages.
    gCurrentStyleSettings.lineWidthPercent = m_linePercent;
    gCurrentStyleSettings.shadowOffsetPercent = m_shadowPercent;
    gRenderScalePercent = m_renderScale;
    gDrawingForOutput = m_forOutput;
    gOutputMode = m_mode;
    gOutputZoomActive = m_zoomActive;
    gRenderAborted = 0;
    s_session = nullptr;
}

namespace {

// Counts the renders that reach the end of run(). Empty documents, failures and cancels inside
// run() return earlier and are not counted; a cancel at the last progress step, in finish(), comes
// after the count.
unsigned s_renders = 0;

// Tells run() and its helpers which public function asked. GivenWorlds draws into the caller's
// worlds, ToCGContext draws a single object without a background, and the others make a world and
// draw the document into it.
enum class Member { ImageExport, GivenWorlds, ToPort, WorldAtZoom, ToImage, ToCGContext };

// Progress is reported out of this total: run() reports 0 and 100, finish() 600. That puts the bar
// at about 14 percent before the drawing and 86 percent after it.
constexpr SInt32 kProgressSteps = 700;

struct Request {
    Member member;
    // Goes in and out: run() reads the wanted percentage here and writes back the one it used, so
    // it must point at a value whenever there is something to render.
    SInt32* scale = nullptr;
    Boolean allObjects = true;
    SInt16 depth = 32;
    Boolean force = false;
    Boolean markedOnly = false;
    Boolean pageSized = false;
    Boolean wantMask = false;
    Boolean mainPart = true, shadowPart = true;
    // The output rectangle for ImageExport and GivenWorlds. Null counts as an empty rectangle,
    // which ends the render before a world is made.
    const Rect* given = nullptr;
    ObjectRecHandle object = nullptr;
    GWorldPtr givenWorld = nullptr, givenMask = nullptr;
};

// Owns what run() made until finish() passes it on. Null pointers with neither flag set mean there
// was nothing to draw, which is not a failure.
struct Result {
    GWorldPtr world = nullptr;
    GWorldPtr mask = nullptr;
    CGImageRef image = nullptr;
    bool cancelled = false;
    bool failed = false;
};

bool made_here(const Request& q) { return q.member != Member::GivenWorlds; }

// Everything a render changes on the way, put back on every way out.
class ScreenStateGuard {
public:
    // Saves just the simple globals. Geometry and caches are costlier and are set aside in
    // rerendered(), so a render that uses the screen's caches at 100 percent leaves them alone.
    ScreenStateGuard()
    {
        m_scale = gRenderScalePercent;
        m_forOutput = gDrawingForOutput;
        m_mode = gOutputMode;
        m_zoom = gZoomPercent;
    }
    ~ScreenStateGuard()
    {
        gRenderScalePercent = m_scale;
        gDrawingForOutput = m_forOutput;
        gOutputMode = m_mode;
        gDocumentOutputActive = 0;
        gRenderAborted = 0;
        if (m_rerendered) {
            // The objects come back to their screen geometry before the caches are made
            // again there.
            gOutputZoomActive = m_zoomActive;
            m_geometry.restore();
            gZoomPercent = m_zoom;
            RecomputeZoomedPageRects();
            // The screen's caches come back as they were: nothing is rendered again.
            m_caches.restore();
            settle_screen_state(m_active);
        }
        // m_world, a member, puts the screen's world back after everything above.
    }
    // Must be called before SetDocumentRenderScale, as it records the screen's geometry and
    // caches. It also sets m_rerendered, without which the destructor would leave the objects at
    // the output scale.
    void rerendered()
    {
        m_geometry.take();
        m_caches.take();
        m_active = gCurObjectHandle;
        m_rerendered = true;
        // Drawings placed by the page view's origin (the construction template) follow
        // the output's zoom until the screen's comes back.
        m_zoomActive = gOutputZoomActive;
        gOutputZoomActive = 1;
    }
    ScreenStateGuard(const ScreenStateGuard&) = delete;
    ScreenStateGuard& operator=(const ScreenStateGuard&) = delete;

private:
    StSaveGWorld m_world;
    SInt16 m_scale;
    UInt8 m_forOutput;
    SInt16 m_mode;
    SInt32 m_zoom;
    lv::GeometrySnapshot m_geometry;
    lv::ScreenCacheStash m_caches;
    ObjectRecHandle m_active = nullptr;
    bool m_rerendered = false;
    UInt8 m_zoomActive = 0;
};

// The selection of every object, as it was before a one-object render changed it.
class SelectionGuard {
public:
    SelectionGuard()
    {
        for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h))
            m_selected.push_back({ h, (*h)->active() != 0 });
    }
    // One object's selection: the others are left alone (a session deselected them).
    explicit SelectionGuard(ObjectRecHandle h) { m_selected.push_back({ h, (*h)->active() != 0 }); }
    ~SelectionGuard()
    {
        // Objects disposed of during the render are skipped, since their handles are empty by now.
        for (auto& [h, selected] : m_selected)
            if (h && *h)
                (*h)->set_active(selected ? 1 : 0);
    }

private:
    std::vector<std::pair<ObjectRecHandle, bool>> m_selected;
};

// False means that the user cancelled; the callers then stop and mark the result as cancelled.
bool progress(SInt32 step) { return UpdateProgressBar(step, kProgressSteps) != 0; }

// An 8-bit screen needs the colours of the port that is current now, so this has to run before
// SetGWorld switches to the new world. At other depths null leaves the table to NewGWorld.
CTabHandle output_colour_table()
{
    if (gScreenDepth != 8)
        return nullptr;
    CGrafPtr port;
    GDHandle device;
    GetGWorld(&port, &device);
    PixMapHandle pm = port ? GetPortPixMap(port) : nullptr;
    return pm && *pm ? (*pm)->pmTable : nullptr;
}

// Tries temporary memory first and then the application's own heap. The world comes back with its
// pixels locked, as drawing and image_of_world need their address to stay put; if locking fails
// the world is disposed of and null returned.
GWorldPtr new_world(SInt16 depth, const Rect& r, CTabHandle table)
{
    GWorldPtr w = nullptr;
    if (NewGWorld(&w, depth, &r, table, nullptr, useTempMem) != noErr || !w)
        NewGWorld(&w, depth, &r, table, nullptr, 0);
    if (w && !LockPixels(GetGWorldPixMap(w))) {
        DisposeGWorld(w);
        w = nullptr;
    }
    return w;
}

GWorldPtr new_mask_world(const Rect& r)
{
    GWorldPtr m = nullptr;
    CTabHandle grey = GetGreyRampTable();
    // The grey table is given explicitly and noNewDevice keeps NewGWorld from making a device for
    // the mask. As in new_world, a second try without temporary memory follows a failure.
    if (NewGWorld(&m, 8, &r, grey, nullptr, useTempMem | noNewDevice) != noErr || !m)
        NewGWorld(&m, 8, &r, grey, nullptr, noNewDevice);
    if (!m)
        return nullptr;
    if (!LockPixels(GetGWorldPixMap(m))) {
        DisposeGWorld(m);
        return nullptr;
    }
    StSaveGWorld saved(m);
    // In a fresh port PaintRect fills with black and EraseRect with white, so this flag picks the
    // value the mask has wherever nothing is drawn.
    if (gMaskStartsBlack)
        PaintRect(&r);
    else
        EraseRect(&r);
    ClipRect(&r);
    return m;
}

// Opens the Quartz context of a pass on the world with QuickDraw's orientation.
CGContextRef open_context(GWorldPtr world, const Rect& r, bool own)
{
    CGContextRef ctx = nullptr;
    // The two ways differ in ownership: a context from CreateCGContextForPort is ours to release,
    // while one from QDBeginCGContext has to be ended with QDEndCGContext. The caller must
    // therefore pass the same flag to close_context.
    OSStatus err = own ? CreateCGContextForPort(world, &ctx) : QDBeginCGContext(world, &ctx);
    if (err != noErr || !ctx)
        return nullptr;
    SyncCGContextOriginWithPort(ctx, world);
    // Quartz counts y upwards and QuickDraw downwards. Shifting by the height and negating y puts
    // the origin at the top: for a rectangle from 10 to 110 the shift is 100, so y 0 lands at 100
    // and y 30 at 70.
    CGContextTranslateCTM(ctx, 0, CGFloat(SInt32(r.bottom) - r.top));
    CGContextScaleCTM(ctx, 1, -1);
    return ctx;
}

void close_context(GWorldPtr world, CGContextRef& ctx, bool own)
{
    // A failed open_context leaves null, so callers may close without testing. The context is
    // passed by reference and nulled on release, which makes a repeated close harmless.
    if (!ctx)
        return;
    if (own) {
        CGContextFlush(ctx);
        CGContextRelease(ctx);
        ctx = nullptr;
    } else {
        QDEndCGContext(world, &ctx);
    }
}

void draw_pass(GWorldPtr world, GWorldPtr mask, bool rerender, bool markedOnly, CGContextRef ctx)
{
    gDrawingToOffscreenOutput = 1;
    gDrawMarkedOnly = markedOnly ? 1 : 0;
    DrawAllObjects(0, 0, world, mask, rerender ? 1 : 0, false, markedOnly, nullptr, Point {}, 0, ctx);
    gDrawingToOffscreenOutput = 0;
}

// The world erased with the template's colour and the page background drawn over it.
void draw_background(GWorldPtr world, const Rect& r, bool twoRects)
{
    SetGWorld(world, nullptr);
    RGBColor back = gCurDocTemplate.backColor;
    RGBBackColor(&back);
    EraseRect(&r);
    // The port's back colour would tint later CopyBits calls and colour later erases, so it goes
    // back to white once the template's colour has filled the rectangle.
    BackColor(whiteColor);
    Rect page = gPageViewRect, background = gBackgroundViewRect;
    // Local copies are stretched so that the background reaches the right and bottom edges of the
    // output: with a page bottom of 600 and an output bottom of 750 it is drawn down to 750. The
    // page globals stay unchanged.
    page.bottom = std::max(page.bottom, r.bottom);
    page.right = std::max(page.right, r.right);
    background.bottom = std::max(background.bottom, r.bottom);
    background.right = std::max(background.right, r.right);
    DrawDocumentBackground(twoRects ? background : page, page, false, false, 0, world);
}

// The output rectangle; false when there is nothing to draw.
bool output_rect(const Request& q, SInt32 scale, Rect& r)
{
    switch (q.member) {
    case Member::ImageExport:
    case Member::GivenWorlds:
        r = q.given ? *q.given : Rect {};
        break;
    case Member::ToCGContext: {
        r = (*q.object)->totalImageRect;
        gObjectsBounds = r;
        if (!q.mainPart && !q.shadowPart)
            return false;
        // True for the main part alone, where the total image rectangle is cut down to the bounds
        // of the rendered object. With both parts, or the shadow alone, the whole rectangle is
        // kept.
        if (q.mainPart != q.shadowPart && q.mainPart) {
            Rect part;
            GetObjectRenderedBounds(q.object, &part, true);
            SectRect(&r, &part, &r);
        }
        break;
    }
    default: {
        Rect united {};
        if (q.allObjects) {
            MarkObjectsForOutput(0, 0, true);
            UnionObjectBounds(&united, true, false);
            gObjectsBounds = united;
        } else {
            UnionObjectBounds(&united, false, false);
        }
        // Tested before the page size is applied, so a page-sized render of a document whose
        // objects have no extent gives no output instead of an empty page.
        if (EmptyRect(&united))
            return false;
        r = united;
        if (q.pageSized) {
            // The template's bounds are at 100 percent and are scaled here. A page of 792 by 612
            // becomes 1584 by 1224 at 200 percent; fractions are cut off, so 612 at 33 percent
            // gives 201.
            r = gCurDocTemplate.overallBounds;
            if (scale != 100)
                r = { SInt16(SInt32(r.top) * scale / 100), SInt16(SInt32(r.left) * scale / 100),
                    SInt16(SInt32(r.bottom) * scale / 100), SInt16(SInt32(r.right) * scale / 100) };
        }
    }
    }
    return !EmptyRect(&r);
}

CGImageRef image_of_world(GWorldPtr world)
{
    PixMapHandle pm = GetGWorldPixMap(world);
    const Rect b = (*pm)->bounds;
    const std::size_t width = std::size_t(SInt32(b.right) - b.left), height = std::size_t(SInt32(b.bottom) - b.top);
    const std::size_t rowBytes = std::size_t(GetPixRowBytes(pm));
    // The provider points straight at the world's pixels: nothing is copied, and without a release
    // callback nothing is freed by it. The world must stay alive, with its pixels locked, for as
    // long as the image is used.
    CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, GetPixBaseAddr(pm), rowBytes * height, nullptr);
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    CGImageRef image = CGImageCreate(width, height, 8, 32, rowBytes, space,
        kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host, provider, nullptr, false, kCGRenderingIntentDefault);
    // The image holds its own references to the colour space and the provider, so the ones created
    // here are given up.
    CGColorSpaceRelease(space);
    CGDataProviderRelease(provider);
    return image;
}

void draw_one_object(const Request& q, GWorldPtr world, GWorldPtr mask, bool rerender, CGContextRef ctx)
{
    ObjectRecHandle h = q.object;
    // Drawing can make another object the active one, so the present one is noted here and made
    // active again at the end, unless it is the object drawn.
    const ObjectRecHandle active = gCurObjectHandle;
    const unsigned kind = lv::kind_of(h);
    SetGWorld(world, nullptr);
    if (IsStyledKind(kind)) {
        if (IsPureTypeTextObject(h)) {
            lv::draw_cocoa_text_at_opacity(h, world, ctx, true, true);
        } else if (GetObjectDrawObject(h) || (*h)->needsCacheReMade()) {
            // The caller's rerender flag forces both caches to be made again; without it each one
            // is made again just when the object itself asks for that, main part and shadow
            // separately.
            DrawStyledObject(h, world, mask, 0, 0, 1, q.mainPart, q.shadowPart, rerender || (*h)->needsCacheReMade(),
                rerender || (*h)->needsShadowCacheReMade(), 0, 0, 0, 0, 1, ctx);
        } else if (BuildObjectRegionFromRendering(h, 50, 75, world, nullptr)) {
            // An object without a render cache is drawn through regions; when that fails
            // its last picture stands in.
            SetGWorld(world, nullptr);
            DrawPictureObject(h, mask, nullptr);
        }
    } else if ((kind == kPictureObject || IsImageKind(kind)) && (*h)->thePicHandle) {
        Rect r = (*h)->rect;
        DrawPicture(PicHandle((*h)->thePicHandle), &r);
    }
    if (active && active != h)
        SetActiveObject(active);
}

// One object's render caches made again, as the document's rebuild makes each of them.
void render_object_caches(ObjectRecHandle h, Boolean mainPart, Boolean shadowPart)
{
    // These objects get no cache from this function. Pure type text is drawn directly by
    // draw_one_object, and hidden or deleted objects are left out.
    if (!IsStyledKind(lv::kind_of(h)) || IsPureTypeTextObject(h) || (*h)->hidden() || (*h)->deleted())
        return;
    WindowRef window = lv::window_from_reference(gFrontDocumentWindow.ref);
    CGrafPtr port = window ? GetWindowPort(window) : nullptr;
    const lv::ScopedChange option(gCacheRenderOption, UInt8(0));
    (void)DrawStyledObject(h, port, nullptr, 0, 0, 0, mainPart, shadowPart, (*h)->needsCacheReMade(),
        (*h)->needsShadowCacheReMade(), 0, 0, 0, 0, 0, nullptr); // a failed render shows in the draw that follows
}

// Carries out one request in a fixed order: scale, geometry, output rectangle, worlds, drawing. An
// early return may leave a world in the result, which finish() disposes of when a cancel or
// failure is marked, so each call must be followed by finish().
void run(const Request& q, Result& out)
{
    // The grey tables of the mask worlds live as long as the program; they are made by
    // the first render, whatever it draws.
    GetGreyRampTable();
    GetGreyTable4();
    bool isEmpty = q.member == Member::ToCGContext ? !q.object || !*q.object : CountLiveObjects() == 0;
    if (q.member != Member::ImageExport && !progress(0)) {
        out.cancelled = true;
        return;
    }
    if (isEmpty)
        return;
    // Lives until run() returns, so the former port is current again before finish() can dispose
    // of the world drawn into. The selection guard is declared after it and is therefore undone
    // first.
    ScreenStateGuard screen;
    // A one-object render selects only its object; the caller's selection comes back
    // (a layered export renders every object this way).
    std::optional<SelectionGuard> selection;

    // Inside a session the document is at the session's scale already: the object alone
    // is rendered, at that scale, and the session keeps the selection of the others.
    const lv::OutputScaleSession* session = q.member == Member::ToCGContext ? lv::OutputScaleSession::current() : nullptr;
    // The scale at which the largest considered object stays within the output limit.
    SInt32 maxDim = 0;
    if (session) {
        selection.emplace(q.object);
    } else if (q.member == Member::ToCGContext) {
        selection.emplace();
        // The object is selected just while it is measured, so that its size sets the limit, and
        // its own state is put back afterwards.
        const bool selected = (*q.object)->active();
        (*q.object)->set_active(1);
        maxDim = lv::largest_output_dimension(false, true);
        (*q.object)->set_active(selected);
    } else {
        maxDim = lv::largest_output_dimension(q.allObjects, false);
    }
    // A session's scale is taken as it stands, because the geometry is already there. Otherwise
    // the caller's percentage is limited by the largest dimension, and the caller must go on with
    // the value written back, which may be smaller than the one asked for.
    SInt32 s = session ? session->scale() : lv::limit_scale_for_dimension(*q.scale, maxDim);
    *q.scale = s;
    gRenderScalePercent = SInt16(std::clamp<SInt32>(s, 1, 32767));
    gDrawingForOutput = 1;
    // Outside a session each scale but 100 needs new caches, since the screen's are made for 100:
    // a request at 200 renders again, one at 100 does so when forced. Inside a session an object
    // whose caches are already at the session's scale is drawn from them.
    const bool rerender = session ? q.force || (*q.object)->needsCacheReMade() : s != 100 || q.force;
    gOutputMode = 3;
    if (q.member == Member::ToCGContext) {
        if (!session)
            SetAllObjectsSelected(false);
        (*q.object)->set_active(1);
    }
    if (rerender && !session) {
        screen.rerendered();
        gOutputRenderActive = 1;
        SetDocumentRenderScale(s, 0, 50, 0, 1, q.mainPart, q.shadowPart);
        gOutputRenderActive = 0;
    } else if (rerender) {
        // The object's caches are made at the session's scale, as a whole-document rebuild
        // makes them, before its bounds give the output rectangle.
        gOutputRenderActive = 1;
        render_object_caches(q.object, q.mainPart, q.shadowPart);
        gOutputRenderActive = 0;
    }

    Rect r;
    if (!output_rect(q, s, r))
        return;
    // Vertical coordinate first, as in a QuickDraw Point.
    gOutputOrigin = { r.top, r.left };

    // A depth of 0 stands for the screen's depth.
    SInt16 depth = q.depth == 0 ? gScreenDepth : q.depth;
    // The test below compares this percentage with 100 and the sides of the rectangle with 4000. A
    // 32-bit ToPort render at 200 percent drops to 16 bits when it is 5000 wide, but one of
    // exactly 4000 by 4000 stays at 32.
    const SInt32 testValue = (q.member == Member::ToPort || q.member == Member::ToImage) ? s : gZoomPercent;
    // Very large 32-bit outputs are made at 16 bits, as they always were.
    if (depth == 32 && testValue > 100 && (SInt32(r.right) - r.left > 4000 || SInt32(r.bottom) - r.top > 4000))
        depth = 16;

    GWorldPtr world = q.givenWorld, mask = q.givenMask;
    if (made_here(q)) {
        world = new_world(depth, r, output_colour_table());
        if (!world) {
            out.failed = true;
            return;
        }
        // Stored before the mask is tried, so that finish() can dispose of the world when the mask
        // fails. Given worlds are not entered in the result and so remain the caller's.
        out.world = world;
        if (q.wantMask) {
            mask = new_mask_world(r);
            if (!mask) {
                out.failed = true;
                return;
            }
            out.mask = mask;
        }
    }
    SetGWorld(world, nullptr);
    ClipRect(&r);
    const bool ownContext = q.member == Member::ToCGContext;
    CGContextRef ctx = nullptr;

    switch (q.member) {
    case Member::ImageExport:
    case Member::GivenWorlds:
        ctx = open_context(world, r, false);
        // The caller's world may still hold old pixels. They are cleared to transparent, because
        // the mask is taken from the alpha the first pass leaves behind.
        if (q.member == Member::GivenWorlds && ctx)
            CGContextClearRect(ctx, CGRectMake(0, 0, SInt32(r.right) - r.left + 1, SInt32(r.bottom) - r.top + 1));
        if (!progress(100)) {
            // Each way out closes the context first, since a QuickDraw port must not be left
            // inside its Quartz block.
            close_context(world, ctx, false);
            out.cancelled = true;
            return;
        }
        draw_pass(world, mask, rerender, q.member == Member::ImageExport && q.markedOnly, ctx);
        close_context(world, ctx, false);
        // The mask has to be taken now, while the alpha comes from the objects alone; the
        // background drawn next covers the whole rectangle.
        if (mask)
            ExtractInvertedAlpha(world, &r, mask);
        draw_background(world, r, q.member == Member::GivenWorlds);
        ctx = open_context(world, r, false);
        if (q.member == Member::ImageExport && !progress(100)) {
            close_context(world, ctx, false);
            out.cancelled = true;
            return;
        }
        // The objects are drawn a second time, now over the background, to give the final colours.
        // No mask is passed, so the one taken from the first pass stays as it is.
        draw_pass(world, nullptr, rerender, q.member == Member::ImageExport && q.markedOnly, ctx);
        close_context(world, ctx, false);
        gDrawMarkedOnly = 0;
        break;
    case Member::ToPort:
    case Member::WorldAtZoom:
    case Member::ToImage:
        // These members need a single pass: the background goes in first, and the mask, when
        // wanted, is handed to the same pass that draws the objects.
        draw_background(world, r, true);
        ctx = open_context(world, r, false);
        if (!progress(100)) {
            close_context(world, ctx, false);
            out.cancelled = true;
            return;
        }
        // FIXME: the visualizer's picture is not drawn under the objects of the print preview yet.
        draw_pass(world, mask, rerender, true, ctx);
        close_context(world, ctx, false);
        gDrawMarkedOnly = 0;
        if (q.member == Member::ToImage) {
            // The image holds the pixels as they are after the pass.
            out.image = image_of_world(world);
            if (!out.image) {
                out.failed = true;
                return;
            }
        }
        break;
    case Member::ToCGContext:
        // No background is painted here, so a single object can be layered over others by the
        // caller.
        ctx = open_context(world, r, ownContext);
        if (!progress(100)) {
            close_context(world, ctx, ownContext);
            out.cancelled = true;
            return;
        }
        // In a session render_object_caches has just made the caches at the right scale, so the
        // draw is not told to make them again.
        draw_one_object(q, world, mask, rerender && !session, ctx);
        close_context(world, ctx, ownContext);
        break;
    }
    ++s_renders;
}

// The final progress step and the hand-over: a cancel or a failure disposes of what the
// render made.
Boolean finish(const Request& q, Result& res, GWorldPtr* world, GWorldPtr* mask, CGImageRef* image)
{
    // Asked even after an early return, so a cancel at this last step also discards a finished
    // render.
    if (!progress(600))
        res.cancelled = true;
    const bool keep = !res.cancelled && !res.failed;
    if (!keep && made_here(q)) {
        if (res.mask)
            DisposeGWorld(res.mask);
        if (res.world)
            DisposeGWorld(res.world);
        if (res.image)
            CGImageRelease(res.image);
        // The disposed worlds are forgotten here, so the caller's variables receive null instead
        // of stale pointers.
        res = { nullptr, nullptr, nullptr, res.cancelled, res.failed };
    }
    if (world)
        *world = res.world;
    if (mask)
        *mask = res.mask;
    if (image)
        *image = res.image;
    // Also true when there was nothing to draw. Callers that need pixels must test the world
    // pointer, as render_sized does.
    return keep;
}

}

Boolean RenderDocumentForImageExport(GWorldPtr* world, GWorldPtr* mask, const Rect* outRect, SInt32* scale,
    Boolean allObjects, SInt16 depth, Boolean forceRerender, Boolean markedOnly)
{
    Request q { Member::ImageExport };
    q.scale = scale;
    q.allObjects = allObjects;
    q.depth = depth;
    q.force = forceRerender;
    q.markedOnly = markedOnly;
    q.wantMask = mask != nullptr;
    q.given = outRect;
    Result res;
    run(q, res);
    return finish(q, res, world, mask, nullptr);
}

Boolean RenderDocumentIntoGivenWorlds(GWorldPtr world, GWorldPtr mask, const Rect* outRect, SInt32* scale,
    Boolean allObjects, Boolean forceRerender)
{
    // run() makes no world for this member, so a missing one has to be refused before the render
    // starts.
    if (!world)
        return false;
    Request q { Member::GivenWorlds };
    q.scale = scale;
    q.allObjects = allObjects;
    q.force = forceRerender;
    q.given = outRect;
    q.givenWorld = world;
    q.givenMask = mask;
    Result res;
    run(q, res);
    return finish(q, res, nullptr, nullptr, nullptr);
}

namespace {
Boolean render_sized(Member member, CGImageRef* image, GWorldPtr* world, GWorldPtr* mask, SInt32* scale,
    Boolean allObjects, SInt16 depth, Boolean forceRerender, Boolean pageSized)
{
    Request q { member };
    q.scale = scale;
    q.allObjects = allObjects;
    q.depth = member == Member::ToImage ? 32 : depth;
    q.force = forceRerender;
    q.pageSized = pageSized;
    q.wantMask = mask != nullptr;
    Result res;
    run(q, res);
    // These members report whether a world was made.
    return finish(q, res, world, mask, image) && res.world != nullptr;
}
}

Boolean RenderDocumentToPort(GWorldPtr* world, GWorldPtr* mask, SInt32* scale, Boolean allObjects, SInt16 depth,
    Boolean forceRerender, Boolean pageSized)
{
    return render_sized(Member::ToPort, nullptr, world, mask, scale, allObjects, depth, forceRerender, pageSized);
}

Boolean RenderDocumentToWorldAtZoom(GWorldPtr* world, GWorldPtr* mask, SInt32* scale, Boolean allObjects,
    SInt16 depth, Boolean forceRerender, Boolean pageSized)
{
    // Differs from RenderDocumentToPort in one thing: the current zoom, not the render scale,
    // decides whether a very large output drops to 16 bits.
    return render_sized(Member::WorldAtZoom, nullptr, world, mask, scale, allObjects, depth, forceRerender, pageSized);
}

Boolean RenderDocumentToImage(CGImageRef* image, GWorldPtr* world, GWorldPtr* mask, SInt32* scale,
    Boolean allObjects, SInt16 depth, Boolean forceRerender, Boolean pageSized)
{
    return render_sized(Member::ToImage, image, world, mask, scale, allObjects, depth, forceRerender, pageSized);
}

Boolean RenderDocumentToCGContext(GWorldPtr* world, GWorldPtr* mask, SInt32* scale, ObjectRecHandle object,
    SInt16 depth, Boolean forceRerender, Boolean mainPart, Boolean shadowPart)
{
    // A null or empty object handle ends run() before anything is drawn; the result is then true
    // with a null world, unless the user cancels.
    Request q { Member::ToCGContext };
    q.scale = scale;
    q.object = object;
    q.depth = depth;
    q.force = forceRerender;
    q.mainPart = mainPart;
    q.shadowPart = shadowPart;
    q.wantMask = mask != nullptr;
    Result res;
    run(q, res);
    return finish(q, res, world, mask, nullptr);
}

Boolean DrawDocumentForOutput(Boolean atFullScale, SInt16 progressStart, SInt16 progressEnd, UInt8 option,
    Boolean zoomFlag)
{
    SetUserCancelCheckEnabled(false);
    gCacheRebuildActive = 1;
    gCacheRebuildForOutput = 1;
    gCacheRebuildOption = option;
    // Worked out once, before the rebuild, so the flag is cleared in just the cases where it was
    // set, even if the percentage changes meanwhile. It needs the caller's wish, a cache scale of
    // 100 and no output render under way.
    const bool atFull = atFullScale && gCacheRenderPercent == 100 && !gOutputRenderActive;
    if (atFull)
        gCacheRebuildAtFullScale = 1;
    ScrollToShowRect(gCacheRenderPercent, zoomFlag);
    Boolean result = RebuildAllObjectCaches(progressStart, progressEnd, 1, 1) != 0;
    gCacheRebuildActive = gCacheRebuildForOutput = gCacheRebuildOption = 0;
    if (atFull)
        gCacheRebuildAtFullScale = 0;
    SetUserCancelCheckEnabled(true);
    return result;
}

void RenderDocumentToBitmapContext(Boolean pageSized)
{
    Rect r {};
    UnionObjectBounds(&r, true, true);
    if (pageSized)
        r = gCurDocTemplate.overallBounds;
    if (EmptyRect(&r))
        return;
    const SInt32 width = SInt32(r.right) - r.left, height = SInt32(r.bottom) - r.top;
    // One buffer serves both the world and the bitmap context, so QuickDraw and Quartz draw into
    // the same pixels. Both are given the same row length: an area 100 wide and 50 high takes 5000
    // pixels in rows of 400 bytes.
    std::vector<UInt32> buffer(std::size_t(width) * std::size_t(height));
    GWorldPtr world = nullptr;
    if (NewGWorldFromPtr(&world, k32ARGBPixelFormat, &r, nullptr, nullptr, 0, Ptr(buffer.data()), width * 4) != noErr)
        return;
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    CGContextRef ctx = CGBitmapContextCreate(buffer.data(), std::size_t(width), std::size_t(height), 8,
        std::size_t(width) * 4, space, kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host);
    CGColorSpaceRelease(space);
    {
        // The inner block ends before the world is disposed of, so that the current port is not
        // left pointing at it.
        StSaveGWorld saved(world);
        DrawAllObjects(0, 0, world, nullptr, 0, false, false, nullptr, Point {}, 0, ctx);
    }
    CGContextRelease(ctx);
    DisposeGWorld(world);
}

unsigned lv::document_render_count() { return s_renders; }
