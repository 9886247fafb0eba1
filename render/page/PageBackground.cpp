#include "render/page/PageBackground.h"

#include "foundation/QDStateSavers.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "render/page/BackgroundPicture.h"
#include "render/page/RenderScale.h"
#include "model/PageViewRecord.h"
#include "model/PageViewState.h"
#include "model/WindowTable.h"
#include "platform/toolbox/MacWindows.h"
#include "render/page/PageGeometry.h"

#include <optional>

lv::UpwardCall<OSErr(CGrafPtr, const Rect*, Boolean)> lv::draw_document_basis_image;
lv::UpwardCall<void(float, float, ScalingScrollerData*, CGContextRef, SInt32)> lv::draw_construction_template;
lv::UpwardCall<int(CGContextRef, CGRect, Boolean, float)> lv::draw_visualizer_image;
lv::UpwardCall<std::uint64_t()> lv::visualizer_image_key;
Boolean gPageShowsVisualizerImage = true;

const RGBColor gGuideGrey = { 0x7D00, 0x7D00, 0x7D00 };
const Pattern gDottedPenPattern = { { 0xEE, 0x77, 0xBB, 0xDD, 0xEE, 0x77, 0xBB, 0xDD } };

namespace {

// The clip region of the current port, put back on every way out.
class SavedClip {
public:
    SavedClip() : m_clip(NewRgn())
    {
        if (m_clip)
            GetClip(m_clip);
    }
    ~SavedClip()
    {
        if (m_clip) {
            SetClip(m_clip);
            DisposeRgn(m_clip);
        }
    }
    SavedClip(const SavedClip&) = delete;
    SavedClip& operator=(const SavedClip&) = delete;

private:
    RgnHandle m_clip;
};

SInt32 width_of(const Rect& r) { return SInt32(r.right) - r.left; }
SInt32 height_of(const Rect& r) { return SInt32(r.bottom) - r.top; }

}

// The template's picture placed by its tile kind over the background rectangle, clipped
// to it: 2 stretched, 3 covering it in the picture's proportions, 4 at the picture's own
// size from its top-left, 0 and 1 tiled at the zoom.
static void draw_background_picture(const DocTemplate& t, const Rect& background)
{
    PicHandle pic = gBackgroundPicture;
    Rect frame;
    QDGetPictureBounds(pic, &frame);
    Rect place = background;
    switch (t.tileKind()) {
    case 3:
        place = frame;
        FitRectToCover(&place, &background);
        break;
    case 4:
        place = frame;
        OffsetRect(&place, SInt16(background.left - frame.left), SInt16(background.top - frame.top));
        break;
    default: break;
    }
    StSaveClip clip;
    clip.IntersectWithRect(background);
    if (t.tileKind() <= 1) {
        const lv::ScopedRenderScale zoom(SInt16(gZoomPercent & 0xFFFF), gDrawingForOutput);
        DrawPictureInRect(pic, background, true, false, false, false, gRenderScalePercent);
    } else {
        DrawPicture(pic, &place);
    }
}

namespace {

// The part of r that the port shows: inside its bounds and its clip.
Rect shown_part(CGrafPtr port, const Rect& r)
{
    Rect bounds {}, shown {};
    GetPortBounds(port, &bounds);
    if (!SectRect(&bounds, &r, &shown))
        return {};
    if (RgnHandle clip = NewRgn()) {
        GetPortClipRegion(port, clip);
        Rect clipBounds {};
        GetRegionBounds(clip, &clipBounds);
        DisposeRgn(clip);
        if (!SectRect(&shown, &clipBounds, &shown))
            return {};
    }
    return shown;
}

// The image drawn into a world of the shown part, over a copy of what the port holds
// there, and copied back through the port's clip: the importer itself knows nothing of
// clips, so the page view's image cannot spill over the rulers and scroll bars.
void draw_file_background_clipped(CGrafPtr port, const Rect& r)
{
    const Rect shown = shown_part(port, r);
    if (EmptyRect(&shown))
        return;
    GWorldPtr world = nullptr;
    if (NewGWorld(&world, 32, &shown, nullptr, nullptr, 0) != noErr || !world)
        return; // without memory for the world the page shows its colour alone
    {
        StSaveGWorld saved(world);
        ForeColor(blackColor);
        BackColor(whiteColor);
        CopyBits(GetPortBitMapForCopyBits(port), GetPortBitMapForCopyBits(world), &shown, &shown, srcCopy, nullptr);
        (void)lv::draw_document_basis_image(world, &r, false); // a failed draw leaves the copy
        SetGWorld(port, nullptr);
        ForeColor(blackColor);
        BackColor(whiteColor);
        CopyBits(GetPortBitMapForCopyBits(world), GetPortBitMapForCopyBits(port), &shown, &shown, srcCopy, nullptr);
    }
    DisposeGWorld(world);
}

}

// The document's background image file, through its window's importer: into the given
// port and page rectangle, or without a port into the document window at the page view's
// rectangle.
static void draw_file_background(Rect page, SInt32 passValue, CGrafPtr port)
{
    const WindowControlBlock* block = gCurDocControlBlock;
    if (!block || block->wWindowKind != kDocumentWindowKind
        || !block->wDocumentWindow.wDocumentState.wDocBasisImporter)
        return;
    if (!port) {
        WindowRef window = WindowOfBlock(block);
        port = window ? GetWindowPort(window) : nullptr;
        page = gPageViewRect;
    }
    if (!port || EmptyRect(&page))
        return;
    if (passValue) // placed and clipped by the window's own scrolling
        (void)lv::draw_document_basis_image(port, &page, true); // nothing drawn is all a failure means
    else
        draw_file_background_clipped(port, page);
}

void DrawPictureInRect(PicHandle pic, Rect r, Boolean tile, Boolean erase, Boolean, Boolean clip, SInt16 scale)
{
    if (!pic || !*pic)
        return;
    if (erase) {
        CGrafPtr port;
        GDHandle device;
        GetGWorld(&port, &device);
        Rect bounds;
        GetPortBounds(port, &bounds);
        EraseRect(&bounds);
    }
    std::optional<SavedClip> saved;
    if (clip) {
        saved.emplace();
        ClipRect(&r);
    }
    if (!tile) {
        DrawPicture(pic, &r);
        return;
    }
    Rect frame;
    QDGetPictureBounds(pic, &frame);
    SInt32 tw = width_of(frame), th = height_of(frame);
    if (scale != 100) {
        tw = tw * scale / 100;
        th = th * scale / 100;
    }
    if (tw <= 0 || th <= 0)
        return;
    const SInt32 columns = (width_of(r) + tw - 1) / tw, rows = (height_of(r) + th - 1) / th;
    for (SInt32 c = 0; c < columns; ++c)
        for (SInt32 w = 0; w < rows; ++w) {
            Rect t = { SInt16(r.top + w * th), SInt16(r.left + c * tw), SInt16(r.top + (w + 1) * th),
                SInt16(r.left + (c + 1) * tw) };
            DrawPicture(pic, &t);
        }
}

void FitRectToCover(Rect* r, const Rect* f)
{
    const SInt32 w = width_of(*r), h = height_of(*r), W = width_of(*f), H = height_of(*f);
    if (w <= 0 || h <= 0 || H <= 0)
        return;
    if (w * 100 / h < W * 100 / H) {
        const SInt32 nh = h * W / w;
        *r = { f->top, f->left, SInt16(f->top + nh), SInt16(f->left + W) };
        OffsetRect(r, 0, SInt16((H - nh) >> 1));
    } else {
        const SInt32 nw = w * H / h;
        *r = { f->top, f->left, SInt16(f->top + H), SInt16(f->left + nw) };
        OffsetRect(r, SInt16((W - nw) >> 1), 0);
    }
}

void DrawDocumentBackground(Rect background, Rect page, Boolean frameBackground, Boolean framePrintable,
    SInt32 passValue, CGrafPtr port)
{
    const DocTemplate& t = gCurDocTemplate;
    Pattern black;
    GetQDGlobalsBlack(&black);
    if (t.imageType == 1 || t.imageType == 3) {
        if (t.imageType == 1) {
            RGBColor back = t.backColor;
            RGBForeColor(&back);
            PaintRect(&background);
            ForeColor(blackColor);
        } else if (PixPatHandle pp = GetPixPat(SInt16(t.imageID & 0xFFFF))) {
            FillCRect(&background, pp);
            DisposePixPat(pp);
            ForeColor(blackColor);
        }
        PenNormal();
        if (t.showPrintableArea() && framePrintable) {
            PenPat(&gDottedPenPattern);
            FrameRect(&page);
        }
    } else if (t.imageType == 2) {
        // FIXME: a template picture that is not loaded yet waits for the document code's
        // loader; such a page is left as erased.
        if (gBackgroundPicture && *gBackgroundPicture)
            draw_background_picture(t, background);
        else if (t.imageIDType == kFileBackgroundIDType)
            draw_file_background(page, passValue, port);
    }
    PenPat(&black);
    if (frameBackground) {
        PenNormal();
        RGBForeColor(&gGuideGrey);
        FrameRect(&background);
        ForeColor(blackColor);
    }
}

RGBColor gPageFrameColor = { 32000, 32000, 32000 };

void DrawPageBackgroundCG(CGContextRef context, CGRect rect)
{
    const RGBColor& back = gCurDocTemplate.backColor;
    CGContextSetRGBFillColor(context, back.red / 65536.0, back.green / 65536.0, back.blue / 65536.0, 1);
    CGContextFillRect(context, rect);
    CGContextSetRGBStrokeColor(context, gPageFrameColor.red / 65536.0, gPageFrameColor.green / 65536.0,
        gPageFrameColor.blue / 65536.0, 1);
    CGContextSetLineWidth(context, 1);
    CGContextStrokeRect(context, rect);
    const WindowControlBlock* block = gCurDocControlBlock;
    ScalingScrollerData* pageView = block && block->wWindowKind == kDocumentWindowKind
        ? ResolveScalingScrollerData(block->wDocumentWindow.wScalingScrollerData)
        : nullptr;
    if (!pageView)
        return;
    // Page coordinates: the page's centre on the rectangle's, whichever half-point
    // outset the caller gave the frame.
    CGContextSaveGState(context);
    CGContextTranslateCTM(context, CGRectGetMidX(rect) - (gPageViewRect.left + gPageViewRect.right) / 2.0,
        CGRectGetMidY(rect) - (gPageViewRect.top + gPageViewRect.bottom) / 2.0);
    const float zoom = float(pageView->wPageZoomFactor);
    // The die lines lie on the page under the objects, unless the user has them drawn
    // over everything in the overlay.
    if (!gCurDocTemplate.drawContructionTemplateInOverlay())
        lv::draw_construction_template(0.5f, zoom, pageView, context, 0);
    // The label pictures the visualizer puts on the package lie on the template's panels,
    // where the user sees them on the model.
    if (gPageShowsVisualizerImage) {
        const CGRect page = CGRectMake(gPageViewRect.left, gPageViewRect.top, gPageViewRect.right - gPageViewRect.left,
            gPageViewRect.bottom - gPageViewRect.top);
        (void)lv::draw_visualizer_image(context, page, false, zoom);
    }
    CGContextRestoreGState(context);
}
