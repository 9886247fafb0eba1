/*
 * Renders the current document into a Quartz layer at the output resolution, and offers a test
 * that draws such a layer twice. OutputScale switches the document to the output zoom and puts it
 * back when it goes out of scope, while the objects are drawn through an offscreen QuickDraw world
 * whose picture is copied into the layer. The test takes only the size and resolution from an
 * image file; the picture it draws is the document.
 */
#include "postscript/DocumentLayer.h"

#include "documents/records/DocumentRenderScale.h"
#include "foundation/OutputStateSaver.h"
#include "foundation/QDStateSavers.h"
#include "model/DrawObjects.h"
#include "model/ObjectBounds.h"
#include "platform/cf/CFNumber.h"
#include "platform/media/ImageIO.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/Sound.h"
#include "postscript/PrintLayout.h"
#include "postscript/PrintingState.h"
#include "render/page/DocumentRendering.h"
#include "render/page/PageGeometry.h"
#include "render/QuartzPrimitives.h"
#include "render/page/RenderScale.h"
#include "model/PageViewState.h"

#include <cstdio>
#include <string>

namespace {

// The document at the output scale for as long as it lives: the zoom, and with it every
// object's geometry and cache, come back as they were.
class OutputScale {
public:
    explicit OutputScale(SInt32 percent)
        : m_zoom(gZoomPercent)
    {
        Rect bounds {};
        UnionObjectBounds(&bounds, true, false);
        // When the document is already at the wanted scale nothing is set aside, and m_changed
        // stays false so that the destructor leaves everything alone.
        if (percent == gZoomPercent)
            return;
        // Set before the scaling is tried, so that a failed attempt, which only beeps, is still
        // undone by the destructor.
        m_changed = true;
        m_geometry.take();
        // The screen's renders are set aside, not re-rendered when the scale comes back.
        m_caches.take();
        const lv::ScopedRenderScale scale(SInt16(percent), 1);
        {
            // The print flag is raised just for the scaling call; the inner block ends the saver
            // before the bounds are gathered again.
            const lv::OutputStateSaver printing;
            gPrintJobActive = 1;
            if (!SetDocumentRenderScale(percent, 0, 0, false, true, true, true))
                SysBeep(10);
        }
        UnionObjectBounds(&bounds, true, false);
    }
    ~OutputScale()
    {
        if (!m_changed)
            return;
        // Geometry and zoom go back before the page rectangles are worked out from them, and the
        // screen caches return last, once the document is again at the scale they were set aside
        // at.
        m_geometry.restore();
        gZoomPercent = m_zoom;
        RecomputePageViewRects();
        m_caches.restore();
        Rect bounds {};
        UnionObjectBounds(&bounds, true, false);
    }
    OutputScale(const OutputScale&) = delete;
    OutputScale& operator=(const OutputScale&) = delete;

private:
    SInt32 m_zoom;
    bool m_changed = false;
    lv::GeometrySnapshot m_geometry;
    lv::ScreenCacheStash m_caches;
};

// The objects drawn through QuickDraw into a world of the layer's size, then into the
// layer's context, which is turned top-down as a port is: its pixels are the page's.
bool draw_objects_into(CGContextRef layerContext, SInt32 width, SInt32 height)
{
    const Rect bounds { 0, 0, SInt16(height), SInt16(width) };
    GWorldPtr world = nullptr;
    if (NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0) != noErr || !world)
        return false;
    {
        // The block makes the saver give up the world as the drawing port before the world is
        // copied and disposed of.
        StSaveGWorld saved(world);
        EraseRect(&bounds);
        const lv::ScopedRenderScale full(100, 1);
        DrawAllObjects(0, 0, world, nullptr, 0, false, false, nullptr, Point {}, 0, nullptr);
    }
    CGImageRef image = CreateFlippedCGImageFromGWorld(world);
    if (image) {
        // Together these map y to height - y: in a layer 200 high, 0 goes to 200 and 200 to 0. The
        // transform stays on the layer's context afterwards.
        CGContextTranslateCTM(layerContext, 0, CGFloat(height));
        CGContextScaleCTM(layerContext, 1, -1);
        CGContextDrawImage(layerContext, CGRectMake(0, 0, CGFloat(width), CGFloat(height)), image);
        CGImageRelease(image);
    }
    DisposeGWorld(world);
    return image != nullptr;
}

void report_unread(const std::string& why)
{
    std::fprintf(stderr, "%s\n", why.c_str());
    std::fputs("myCreateImageFromImageSource didn't create a CGImage!\n", stderr);
}

}

CGLayerRef CreateDocumentLayer(CGContextRef context, SInt32 width, SInt32 height)
{
    // The world's bounds are a Rect with 16-bit sides, so a width or height above 32767 would wrap
    // when cast.
    if (!context || width <= 0 || height <= 0 || width > 32767 || height > 32767)
        return nullptr;
    CGLayerRef layer = CGLayerCreateWithContext(context, CGSizeMake(width, height), nullptr);
    CGContextRef layerContext = CGLayerGetContext(layer);
    if (!layerContext) {
        CGLayerRelease(layer);
        return nullptr;
    }
    // Must live until the objects are drawn; both returns below restore the document. A factor of
    // 3 gives 300 percent.
    const OutputScale scale(SInt32(gOutputResolutionFactor) * 100);
    if (!draw_objects_into(layerContext, width, height)) {
        CGLayerRelease(layer);
        return nullptr;
    }
    return layer;
}

OSStatus DrawImageLayerTest(CGContextRef context, CFURLRef imageURL)
{
    if (lv::cfurl_path(imageURL).empty()) {
        const std::string address = imageURL ? lv::cfstring_utf8(CFURLGetString(imageURL)) : "(no address)";
        report_unread("Images are read from local files only: " + address);
        return paramErr;
    }
    CGImageSourceRef source = CGImageSourceCreateWithURL(imageURL, nullptr);
    CGImageRef image = CGImageSourceCreateImageAtIndex(source, 0, nullptr);
    CFDictionaryRef properties = CGImageSourceCopyPropertiesAtIndex(source, 0, nullptr);
    // Asked for while the source still exists, since the source is released before the error is
    // used.
    const OSErr readError = lv::image_source_error(source);
    CGImageSourceRelease(source);
    if (!image || !properties) {
        if (image)
            CGImageRelease(image);
        if (properties)
            CFRelease(properties);
        report_unread(readError == fnfErr ? "The image file cannot be opened." : "The image file cannot be decoded.");
        // A source that reports no error but yields no image or no properties is answered as out
        // of memory, so a failure can't come back as noErr.
        return readError != noErr ? readError : OSErr(memFullErr);
    }
    // Files that carry no resolution keep 72, each axis by itself.
    double dpi[2] = { 72, 72 };
    const CFStringRef keys[2] = { kCGImagePropertyDPIWidth, kCGImagePropertyDPIHeight };
    for (int i = 0; i < 2; ++i)
        if (auto value = CFNumberRef(CFDictionaryGetValue(properties, keys[i])))
            CFNumberGetValue(value, kCFNumberDoubleType, &dpi[i]);
    CFRelease(properties);
    std::printf("xdpi = %2.f, ydpi = %2.f\n", dpi[0], dpi[1]);
    std::fflush(stdout);

    CGLayerRef layer = CreateDocumentLayer(context, SInt32(CGImageGetWidth(image)), SInt32(CGImageGetHeight(image)));
    CGImageRelease(image);
    // A null layer has several causes, such as an image wider than 32767 or a null context, and
    // all of them are answered as memFullErr.
    if (!layer)
        return memFullErr;
    // The last two numbers are width and height, not a far corner: this copy spans x 100 to 228
    // and y 100 to 230, the next x 200 to 508 and y 200 to 520.
    CGContextDrawLayerInRect(context, CGRectMake(100, 100, 128, 130), layer);
    CGContextDrawLayerInRect(context, CGRectMake(200, 200, 308, 320), layer);
    CGLayerRelease(layer);
    return noErr;
}
