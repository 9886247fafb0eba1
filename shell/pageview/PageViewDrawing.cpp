#include "shell/pageview/PageViewDrawing.h"

#include "foundation/QDStateSavers.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/DrawObjects.h"
#include "model/DrawingEdits.h"
#include "model/ObjectBounds.h"
#include "model/ObjectKinds.h"
#include "palettes/PaletteServices.h"
#include "render/RenderServices.h"
#include "shell/window/DocumentWindowViews.h"
#include "shell/pageview/Rulers.h"
#include "shell/pageview/ScalingScroller.h"
#include "styles/StyleRecord.h"
#include "tools/ToolServices.h"
#include "model/WindowTable.h"
#include "render/page/PageBackground.h"
#include "render/page/SelectionFeedbackState.h"
#include "model/WindowControlBlock.h"
#include "platform/core/LargePages.h"
#include "platform/core/Memory.h"
#include "platform/toolbox/WindowHost.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/MacWindows.h"
#include "model/PageViewState.h"
#include "shell/pageview/PageZoom.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
unsigned s_draws;
unsigned long s_reused;

// The page view's pixels (pasteboard, page and objects, before the guides) as its last
// drawing of the whole view left them, with the key of everything that drawing depended
// on. A draw whose key is the same copies these pixels instead of drawing every object
// again: a window brought forward, a dialog gone away or a selection changed costs a copy.
// A record the last key's walk passed, with the handle that led to it.
struct WalkedRecord {
    UInt32 ref;
    const ObjectRec* record;
};

// The page's kept image is window-sized: it comes as a mapping of its own (LargePages.h),
// which the first page drawing faults in by the 2 MB instead of by the 4 KB page.
using KeptPixels = std::vector<UInt32, lv::LargeBufferAllocator<UInt32>>;

struct KeptPage {
    bool valid = false;
    const WindowControlBlock* block = nullptr;
    std::uint64_t key = 0;
    Rect pixelsRect {}; // in the port's pixels
    KeptPixels pixels;
    Rect selection {}; // the selected objects' bounds, which the records alone decide
    // The records in the order the last key walked them: where the next walk asks for
    // them ahead of time (only a hint; it follows the list as it is then).
    std::vector<WalkedRecord> walk;
};
KeptPage s_kept;

struct KeyHash {
    std::uint64_t h = 0x243F6A8885A308D3ull;
    void word(std::uint64_t w)
    {
        h ^= w * 0x9E3779B97F4A7C15ull;
        h = ((h << 31) | (h >> 33)) * 0xC2B2AE3D27D4EB4Full;
    }
    void bytes(const void* p, std::size_t n)
    {
        const auto* b = static_cast<const unsigned char*>(p);
        std::uint64_t w = 0;
        // Four independent lanes over 32-byte blocks: a record is hashed at the speed of
        // the multiplier, not of one long chain of dependent multiplies.
        if (n >= 32) {
            std::uint64_t lane[4] = { h, h ^ 0x9E3779B97F4A7C15ull, h + 0x632BE59BD9B4E019ull, ~h };
            for (; n >= 32; n -= 32, b += 32)
                for (int i = 0; i < 4; ++i) {
                    std::memcpy(&w, b + 8 * i, 8);
                    lane[i] ^= w * 0x9E3779B97F4A7C15ull;
                    lane[i] = ((lane[i] << 31) | (lane[i] >> 33)) * 0xC2B2AE3D27D4EB4Full;
                }
            for (std::uint64_t l : lane)
                word(l);
        }
        for (; n >= 8; n -= 8, b += 8) {
            std::memcpy(&w, b, 8);
            word(w);
        }
        w = 0;
        std::memcpy(&w, b, n);
        word(w ^ (std::uint64_t(n) << 56));
    }
    template <class T> void value(const T& v) { bytes(&v, sizeof v); }
};

// Whether the drawing of the view (`viewRect`, page coordinates) may draw any of the
// object: the test by which the drawing leaves objects out, with a wider margin. It reads
// only the record's flag words and rectangles.
bool may_reach_view(const ObjectRec* r, const Rect& viewRect)
{
    if (IsStyledKind(r->type()) ? (r->needsCacheReMade() || r->needsShadowCacheReMade()) : r->needsPictMade())
        return true;
    Rect image = r->totalImageRect;
    if (EmptyRect(&image))
        return true;
    if (!EmptyRect(&r->rect))
        UnionRect(&image, &r->rect, &image);
    InsetRect(&image, -8, -8);
    Rect meet;
    return SectRect(&image, &viewRect, &meet);
}

// Everything the page view's drawing of objects reads, short of the pixels of the object
// caches themselves (which are remade only through their record's flags or
// MarkObjectChanged, both part of the key): the port and where the view lies in it, the
// scroll and zoom, the page and its colours, and the object records in list order.
//
// A record that may reach the view, is selected or is the current object goes in whole
// (position, flags, selection, visibility, handles of its style, text, caches and
// picture). Of any other only what decides that the drawing leaves it out, and the
// selection, goes in: its flag words and rectangles. While those stay the same the object
// stays out of the view's drawing and its other fields change no pixel, so a large
// document's key reads the first bytes of most records instead of every byte of all.
std::uint64_t drawing_key(const WindowControlBlock* block, const ScalingScrollerData* data, CGrafPtr port,
    const Rect& pixelsRect, SInt32 h, SInt32 v)
{
    Rect viewRect = data->pageViewBounds;
    OffsetRect(&viewRect, SInt16(-h), SInt16(-v));
    KeyHash k;
    k.value(block);
    k.value(port);
    if (PixMapHandle pm = GetPortPixMap(port)) {
        k.value(GetPixBaseAddr(pm));
        k.value(GetPixRowBytes(pm));
    }
    k.value(pixelsRect);
    k.value(h);
    k.value(v);
    k.value(data->wZoomPercent);
    k.value(data->pageViewBounds);
    k.value(gPageViewRect);
    k.value(gPageRect);
    k.value(gPageSize);
    k.value(gZoomedPageSize);
    k.value(gCurDocTemplate.backColor);
    // The template and the window record are packed: their fields are copied before they
    // are bound.
    const auto imageType = gCurDocTemplate.imageType;
    const auto imageIDType = gCurDocTemplate.imageIDType;
    k.value(imageType);
    k.value(imageIDType);
    // The construction template drawn on the page: its kind, flags (hidden, in the
    // overlay), geometry and opacity, its picture and its colour.
    const UInt16 templateFlags = gCurDocTemplate.flags20;
    const UInt8 docKind = gCurDocTemplate.docSetupDocKind;
    const UInt8 templateItem = gCurDocTemplate.templateMenuItemNum;
    k.value(templateFlags);
    k.value(docKind);
    k.value(templateItem);
    k.bytes(&gCurDocTemplate.foldUpDescription, sizeof gCurDocTemplate.foldUpDescription);
    k.value(data->templateImage);
    k.value(gSelectionColor);
    const UInt32 basisImporter = block->wDocumentWindow.wDocumentState.wDocBasisImporter.ref;
    k.value(basisImporter);
    k.value(gPageFrameColor);
    // The visualizer's label pictures on a box's or bag's template.
    k.value(gPageShowsVisualizerImage);
    if (gPageShowsVisualizerImage)
        k.value(lv::visualizer_image_key());
    k.value(lv::g_objectLinkEdits);
    k.value(lv::g_objectDrawingEdits);
    // The records (and the handle table entries that lead to them) lie scattered through
    // memory, and the walk would wait on each in turn: those of the last walk are asked
    // for a few steps ahead.
    std::vector<WalkedRecord>& lastWalk = s_kept.walk;
    constexpr std::size_t kAhead = 16;
    std::size_t index = 0;
    for (ObjectRecHandle o = gTopObjectHandle; o; ++index) {
        if (index + kAhead < lastWalk.size()) {
            const WalkedRecord& ahead = lastWalk[index + kAhead];
            __builtin_prefetch(lv::handle_entry(ahead.ref));
            __builtin_prefetch(ahead.record);
            __builtin_prefetch(reinterpret_cast<const char*>(ahead.record) + 63);
        }
        const ObjectRec* r = *o;
        if (!r)
            break;
        if (index < lastWalk.size())
            lastWalk[index] = { o.ref(), r };
        else
            lastWalk.push_back({ o.ref(), r });
        k.value(o);
        if (r->active() || o == gCurObjectHandle || may_reach_view(r, viewRect)) {
            k.bytes(r, sizeof(ObjectRec));
        } else {
            static_assert(offsetof(ObjectRec, word0) == 0 && offsetof(ObjectRec, word26) == 26);
            k.bytes(r, offsetof(ObjectRec, word26) + sizeof r->word26); // flags, rect, actualRect
            k.value(r->totalImageRect);
            k.value(r->word60);
            k.value(r->word62);
        }
        o = r->NextObjectRecH;
    }
    lastWalk.resize(index);
    return k.h;
}

// The port's 32-bit pixels (null when the port has none).
UInt32* port_pixels(CGrafPtr port, long* rowBytes, int* width, int* height)
{
    PixMapHandle pm = GetPortPixMap(port);
    if (!pm || GetPixDepth(pm) != 32 || !GetPixBaseAddr(pm))
        return nullptr;
    Rect bounds {};
    GetPortBounds(port, &bounds);
    *rowBytes = GetPixRowBytes(pm);
    *width = bounds.right - bounds.left;
    *height = bounds.bottom - bounds.top;
    return reinterpret_cast<UInt32*>(GetPixBaseAddr(pm));
}

// Copies the rows of `r` (port pixels, inside `outer`) from a buffer that holds `outer`
// whole into the port, where they differ; answers whether any did.
bool restore_rect(UInt32* port, long rowBytes, const KeptPixels& buffer, const Rect& outer, const Rect& r)
{
    const int outerWidth = outer.right - outer.left, width = r.right - r.left;
    bool changed = false;
    for (int y = r.top; y < r.bottom; ++y) {
        UInt32* row = reinterpret_cast<UInt32*>(reinterpret_cast<char*>(port) + long(y) * rowBytes) + r.left;
        const UInt32* kept
            = buffer.data() + std::size_t(y - outer.top) * std::size_t(outerWidth) + std::size_t(r.left - outer.left);
        if (std::memcmp(row, kept, std::size_t(width) * 4) != 0) {
            std::memcpy(row, kept, std::size_t(width) * 4);
            changed = true;
        }
    }
    return changed;
}

// Whether the guides draw anything over the page view.
bool guides_drawn()
{
    if (!gGuidesAreVisible)
        return false;
    for (int i = 0; i < kGuideSlots; ++i)
        if (gHorGuidesZoomed[i] != kNoGuide || gVertGuidesZoomed[i] != kNoGuide)
            return true;
    return false;
}

// Copies the rows of `r` (port pixels, inside `outer`) between the port and a buffer that
// holds `outer` whole.
void copy_rect(UInt32* port, long rowBytes, KeptPixels& buffer, const Rect& outer, const Rect& r, bool toPort)
{
    const int outerWidth = outer.right - outer.left, width = r.right - r.left;
    for (int y = r.top; y < r.bottom; ++y) {
        UInt32* row = reinterpret_cast<UInt32*>(reinterpret_cast<char*>(port) + long(y) * rowBytes) + r.left;
        UInt32* kept = buffer.data() + std::size_t(y - outer.top) * std::size_t(outerWidth) + std::size_t(r.left - outer.left);
        if (toPort)
            std::memcpy(row, kept, std::size_t(width) * 4);
        else
            std::memcpy(kept, row, std::size_t(width) * 4);
    }
}

// A start-up timing run (bench/startup, with LV_EXIT_AFTER_FIRST_PAGE set) ends the
// program as soon as a shown document window has drawn its page: the time from exec to
// that exit is the user's stopwatch from launch to the first page on screen.
void exit_if_timing_start_up(WindowControlBlock* block)
{
    static const bool timing = std::getenv("LV_EXIT_AFTER_FIRST_PAGE") != nullptr;
    if (!timing || !lv::host_widget_visible(WindowOfBlock(block)))
        return;
    std::fflush(nullptr);
    std::_Exit(0);
}

void draw_background(CGContextRef context, const ScalingScrollerData* data, SInt32 h, SInt32 v)
{
    const Rect& view = data->pageViewBounds;
    // The pasteboard around the page.
    CGContextSetRGBFillColor(context, 0.80, 0.80, 0.82, 1);
    CGContextFillRect(context, CGRectMake(0, 0, view.right - view.left, view.bottom - view.top));
    ForeColor(blackColor);
    // The one-point frame falls on whole pixels: half a point out and one point wider.
    CGRect page = CGRectMake(CGFloat(gPageViewRect.left + h - view.left) - CGFloat(0.5),
        CGFloat(gPageViewRect.top + v - view.top) - CGFloat(0.5), CGFloat(gPageViewRect.right - gPageViewRect.left) + 1,
        CGFloat(gPageViewRect.bottom - gPageViewRect.top) + 1);
    DrawPageBackgroundCG(context, page);
    // An image file chosen as the page background lies on the page's colour, under the
    // objects; the port's origin and clip are the page view's already.
    const DocTemplate& t = gCurDocTemplate;
    if (t.imageType == 2 && t.imageIDType == kFileBackgroundIDType) {
        CGrafPtr port = nullptr;
        GetPort(&port);
        DrawDocumentBackground(gPageViewRect, gPageViewRect, false, false, 0, port);
    }
}
}

OSStatus PreparePageViewDrawing(CGContextRef context, WindowControlBlock* block, Boolean skipBackground)
{
    if (!block || block->wWindowKind != kDocumentWindowKind)
        return noErr;
    LayoutDocumentWindowViews(block, false);
    const ScalingScrollerData* data = ResolveScalingScrollerData(block->wDocumentWindow.wScalingScrollerData);
    if (!data)
        return noErr;
    ++s_draws;
    SInt32 h = 0, v = 0;
    ReadScrollerControlValues(data, &h, &v);
    CGrafPtr port = nullptr;
    GetPort(&port);
    Rect portBounds {};
    GetPortBounds(port, &portBounds);
    // Only the window's own drawing of the whole view (background and objects) is kept
    // and reused: tracking loops and overlays draw elsewhere or draw the objects alone.
    long rowBytes = 0;
    int portWidth = 0, portHeight = 0;
    UInt32* pixels = nullptr;
    Rect viewPixels {};
    // The view paints all of its frame (the background, or the kept image over it): the
    // window need not fill its background there first.
    if (!skipBackground && context)
        lv::set_view_opaque(data->wPageView, true);
    if (!skipBackground && context && port == GetWindowPort(WindowOfBlock(block))
        && (pixels = port_pixels(port, &rowBytes, &portWidth, &portHeight))) {
        const Rect portPixels { 0, 0, SInt16(portHeight), SInt16(portWidth) };
        viewPixels = data->pageViewBounds;
        OffsetRect(&viewPixels, SInt16(-portBounds.left), SInt16(-portBounds.top));
        if (!SectRect(&viewPixels, &portPixels, &viewPixels))
            pixels = nullptr;
    } else {
        pixels = nullptr;
    }
    bool reused = false;
    {
        // Local coordinates become page coordinates; the clip keeps the page view's pixels.
        StSaveClip clip;
        Rect viewRect = data->pageViewBounds;
        SetOrigin(SInt16(portBounds.left - h), SInt16(portBounds.top - v));
        OffsetRect(&viewRect, SInt16(-h), SInt16(-v));
        ClipRect(&viewRect);
        // Only the objects in the shown part of the page view that is being drawn (the
        // port's visible region: the whole window, or the area a paint brings up to date).
        Rect area = viewRect;
        if (RgnHandle visible = NewRgn()) {
            GetPortVisibleRegion(port, visible);
            Rect visibleBounds {};
            GetRegionBounds(visible, &visibleBounds);
            DisposeRgn(visible);
            // A port without a visible region of its own draws the whole view.
            if (!EmptyRect(&visibleBounds) && !SectRect(&area, &visibleBounds, &area))
                area = Rect {};
        }
        // The drawn area in the port's pixels.
        Rect areaPixels = area;
        OffsetRect(&areaPixels, SInt16(h - portBounds.left), SInt16(v - portBounds.top));
        const bool whole = EqualRect(&area, &viewRect);
        if (pixels && s_kept.valid && s_kept.block == block && EqualRect(&s_kept.pixelsRect, &viewPixels)
            && SectRect(&areaPixels, &viewPixels, &areaPixels)
            && s_kept.key == drawing_key(block, data, port, viewPixels, h, v)) {
            // Mostly the port still holds the kept pixels. When it did and no guide is
            // drawn over them, the port ends this drawing as it began: the window need not
            // show those pixels again.
            if (!restore_rect(pixels, rowBytes, s_kept.pixels, viewPixels, areaPixels) && !guides_drawn())
                lv::window_port_area_unchanged(WindowOfBlock(block), areaPixels);
            reused = true;
            ++s_reused;
        } else {
            if (!skipBackground && context)
                draw_background(context, data, h, v);
            lv::DrawingAreaScope drawn(area);
            DrawAllObjects(0, 0, port, nullptr, 0, false, false, nullptr, Point {}, 0, context);
        }
        SetOrigin(portBounds.left, portBounds.top);
        if (!reused) {
            // A drawing of part of the view leaves the rest as it was, which the key
            // cannot vouch for: only a whole, finished drawing is kept.
            s_kept.valid = false;
            if (pixels && whole && !gRenderAborted) {
                const Rect& r = viewPixels;
                s_kept.pixels.resize(std::size_t(r.right - r.left) * std::size_t(r.bottom - r.top));
                copy_rect(pixels, rowBytes, s_kept.pixels, r, r, false);
                s_kept.pixelsRect = r;
                s_kept.block = block;
                s_kept.key = drawing_key(block, data, port, viewPixels, h, v);
                s_kept.valid = true;
            }
        }
    }
    // The object palette's thumbnails show the render caches this drawing brought up to
    // date (a style applied, an object edited): the list follows when what its rows show
    // changed since the last page drawing.
    RefreshObjectListIfReady();
    Rect selection {};
    if (reused)
        selection = s_kept.selection;
    else
        GetSelectedObjectsBounds(&selection);
    if (!reused && s_kept.valid)
        s_kept.selection = selection;
    block->wDocumentWindow.wDocumentState.wSelectionRect = selection;
    if (!skipBackground && context)
        DrawGuidesCG(context, CGPoint { CGFloat(h - data->pageViewBounds.left), CGFloat(v - data->pageViewBounds.top) },
            CGSize { CGFloat(data->pageViewBounds.right - data->pageViewBounds.left),
                CGFloat(data->pageViewBounds.bottom - data->pageViewBounds.top) });
    // The standing feedback follows the page: the front document's overlay is redrawn
    // after each full draw, but not while a tracking loop (the button is down) draws its
    // own feedback into that overlay.
    if (!gOverlayTrackingActive && !Button() && block == gCurDocControlBlock)
        RefreshFrontOverlayAfterPage(s_kept.valid && s_kept.block == block ? s_kept.key : 0);
    exit_if_timing_start_up(block);
    return noErr;
}

unsigned lv::page_draw_count() { return s_draws; }
unsigned long lv::page_images_reused() { return s_reused; }
void lv::forget_kept_page_image()
{
    s_kept = KeptPage {};
}
