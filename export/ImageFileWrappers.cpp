/*
 * Moves images between files and 32-bit pixel memory. Exports from a pixel map, a world or a
 * picture are gathered into a tightly packed word buffer and meet in write_words, while
 * re-encoding passes a decoded file straight to the raster writer. The importer functions form a
 * small life cycle: OpenImageFileImporter decodes the file once, the drawing and bounds functions
 * read that image as often as needed, and CloseGraphicsImporter frees it.
 */
#include "export/ImageFileWrappers.h"

#include "documents/ExportPreviews.h"
#include "export/JpegFiles.h"
#include "foundation/QDStateSavers.h"
#include "foundation/WorldPixels.h"
#include "model/CurrentObject.h"
#include "platform/core/SafeMath.h"
#include "platform/media/RasterFiles.h"
#include "platform/toolbox/HIView.h"
#include "model/PageViewRecord.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <vector>

// What a GraphicsImportComponent points to here: the fully decoded image, so the file is not
// needed again after opening.
struct ImageImporter {
    lv::RasterImage image;
};

namespace {

constexpr int kLowJpegQuality = 25;

// Moves a rectangle in page coordinates to where the current document's window shows it,
// and gives the document's content area as the clip. False unless the current document
// is in a document window with its page view.
bool follow_document_scrolling(Rect* rect, Rect* clip)
{
    // Every failing path returns before rect or clip is changed.
    WindowControlBlock* block = gCurDocControlBlock;
    if (!block || block->wWindowKind != kDocumentWindowKind)
        return false;
    ScalingScrollerData* scroller = ResolveScalingScrollerData(block->wDocumentWindow.wScalingScrollerData);
    WindowRef window = WindowOfBlock(block);
    if (!scroller || !window)
        return false;
    SInt32 h = 0, v = 0;
    ReadScrollerControlValues(scroller, &h, &v);
    HIRect view {};
    (void)HIViewGetBounds(scroller->wPageView, &view); // a view without bounds leaves the origin
    (void)HIViewConvertRect(&view, scroller->wPageView, HIViewGetRoot(window)); // likewise
    OffsetRect(rect, SInt16(h - lv::saturating_trunc<SInt32>(view.origin.x)), SInt16(v - lv::saturating_trunc<SInt32>(view.origin.y)));
    GetDocumentContentRect(block->wWindow, clip);
    return true;
}

// Leaves format unset for an unknown type, so callers must test the result before using it.
bool format_of(OSType fileType, lv::RasterFormat* format)
{
    switch (fileType) {
    case FOUR_CHAR_CODE("PNGf"): *format = lv::RasterFormat::PNG; return true;
    case FOUR_CHAR_CODE("TIFF"): *format = lv::RasterFormat::TIFF; return true;
    case FOUR_CHAR_CODE("JPEG"): *format = lv::RasterFormat::JPEG; return true;
    default: return false;
    }
}

OSErr write_words(const std::vector<UInt32>& words, std::size_t width, std::size_t height, const FSSpec* fsSpec,
    OSType fileType, int jpegQuality)
{
    lv::RasterFormat format;
    if (!fsSpec || !format_of(fileType, &format))
        return paramErr;
    lv::RasterWriteOptions options;
    options.jpegQuality = jpegQuality;
    // The last width is the row stride in words: the rows must lie together without padding.
    return lv::write_raster_file(format, {words.data(), width, height, width}, options, lv::path_from_spec(*fsSpec));
}

OSErr export_world(GWorldPtr world, const FSSpec* fsSpec, OSType fileType, int jpegQuality)
{
    std::vector<UInt32> words;
    std::size_t width = 0, height = 0;
    if (!world || !lv::world_words(world, words, width, height, false))
        return paramErr;
    return write_words(words, width, height, fsSpec, fileType, jpegQuality);
}

}

OSErr DrawImageFileIntoGWorld(GWorldPtr* outWorld, const FSSpec* fsSpec, SInt16 depth)
{
    return DrawFileIntoNewGWorld(fsSpec, outWorld, depth);
}

PicHandle GetImageFileAsPicture(const FSSpec* fsSpec)
{
    GWorldPtr world = nullptr;
    if (DrawFileIntoNewGWorld(fsSpec, &world, 32) != noErr || !world)
        return nullptr;
    // The 32-bit world is just a stage between file and picture; it is disposed of here, and the
    // picture goes to the caller.
    PicHandle picture = lv::picture_of_world(world, srcCopy);
    DisposeGWorld(world);
    return picture;
}

OSErr ExportPixMapWithExporter(PixMapHandle pixMap, const FSSpec* fsSpec, OSType fileType)
{
    if (!pixMap || !*pixMap || (*pixMap)->pixelSize != 32 || !(*pixMap)->baseAddr)
        return paramErr;
    const Rect b = (*pixMap)->bounds;
    const std::size_t width = std::size_t(std::max(0, b.right - b.left));
    const std::size_t height = std::size_t(std::max(0, b.bottom - b.top));
    // The two high bits of rowBytes are flags and are masked off. 0x81A0 gives 416 bytes, or 104
    // words: for a width of 100, each row copies 100 words and skips 4.
    const std::size_t rowWords = std::size_t((*pixMap)->rowBytes & 0x3FFF) / 4;
    // A row shorter than the bounds claim would make the copy read into the next row and past the
    // last one.
    if (rowWords < width)
        return paramErr;
    std::vector<UInt32> words(width * height);
    const auto* base = reinterpret_cast<const UInt32*>((*pixMap)->baseAddr);
    for (std::size_t y = 0; y < height; ++y)
        std::copy_n(base + y * rowWords, width, words.begin() + long(y * width));
    return write_words(words, width, height, fsSpec, fileType, kLowJpegQuality);
}

OSErr ExportGWorldWithExporter(GWorldPtr world, const FSSpec* fsSpec, OSType fileType)
{
    return export_world(world, fsSpec, fileType, 90);
}

OSErr ExportPictureWithExporter(PicHandle picture, const FSSpec* fsSpec, OSType fileType)
{
    if (!picture || !*picture)
        return paramErr;
    Rect frame {};
    QDGetPictureBounds(picture, &frame);
    // The picture's frame is moved to the origin, so world and drawing share coordinates starting
    // at 0, 0.
    OffsetRect(&frame, SInt16(-frame.left), SInt16(-frame.top));
    if (EmptyRect(&frame))
        return paramErr;
    GWorldPtr world = nullptr;
    if (NewGWorld(&world, 32, &frame, nullptr, nullptr, 0) != noErr || !world)
        return memFullErr;
    {
        StSaveGWorld saved(world);
        // A new world's pixels are not defined, and a picture need not paint all of its frame, so
        // the background is laid down first.
        EraseRect(&frame);
        DrawPicture(picture, &frame);
    }
    const OSErr err = export_world(world, fsSpec, fileType, 90);
    // Reached whether or not the export worked, and after the scope above has ended its use of the
    // world.
    DisposeGWorld(world);
    return err;
}

OSErr ReencodeImageFileViaImageIO(OSType fileType, const std::string& sourcePath, const FSSpec* fsSpec)
{
    lv::RasterFormat format;
    // An unknown type counts as nothing to do: noErr here does not mean that a file was written.
    if (!format_of(fileType, &format))
        return noErr;
    lv::RasterImage image;
    if (OSErr err = lv::read_raster_file(sourcePath, image); err != noErr)
        return err;
    if (!fsSpec)
        return paramErr;
    lv::RasterWriteOptions options;
    // The options take a single resolution, so the horizontal one is used for both directions.
    options.dpi = image.dpiX;
    return lv::write_raster_file(format, {image.pixels.data(), image.width, image.height, image.width}, options,
        lv::path_from_spec(*fsSpec));
}

// Returns an importer that the caller must close, or null with the reason in err, which may itself
// be null. A null fsSpec gives paramErr.
GraphicsImportComponent OpenImageFileImporter(const FSSpec* fsSpec, OSErr* err)
{
    OSErr result = paramErr;
    GraphicsImportComponent importer = nullptr;
    if (fsSpec) {
        importer = new ImageImporter;
        result = lv::read_raster_file(lv::path_from_spec(*fsSpec), importer->image);
        if (result != noErr) {
            delete importer;
            importer = nullptr;
        }
    }
    if (err)
        *err = result;
    return importer;
}

// Scales the image into the rectangle by nearest neighbour, writing the port's pixels directly.
// Having nothing to draw, or a port that is not 32 bits deep, counts as success.
OSErr DrawImageFileWithImporter(GraphicsImportComponent importer, CGrafPtr destination, const Rect* givenRect,
    Boolean followScrolling)
{
    if (!importer || !destination || !givenRect || EmptyRect(givenRect))
        return noErr;
    Rect placed = *givenRect;
    const Rect* rect = &placed;
    // Without scrolling the clip spans the full coordinate range, so only the port's bounds limit
    // the drawing.
    Rect clip {SHRT_MIN, SHRT_MIN, SHRT_MAX, SHRT_MAX};
    if (followScrolling && !follow_document_scrolling(&placed, &clip))
        return noErr;
    const lv::RasterImage& image = importer->image;
    PixMapHandle pm = GetPortPixMap(destination);
    if (!pm || !*pm || (*pm)->pixelSize != 32 || image.width == 0 || image.height == 0)
        return noErr;
    Rect bounds = (*pm)->bounds;
    Rect drawn {};
    if (!SectRect(&bounds, &clip, &drawn))
        return noErr;
    auto* base = reinterpret_cast<UInt32*>(GetPixBaseAddr(pm));
    const long rowWords = GetPixRowBytes(pm) / 4;
    const bool alpha = image.components == 4 || image.components == 2;
    const long w = rect->right - rect->left, h = rect->bottom - rect->top;
    for (long y = std::max<long>(rect->top, drawn.top); y < std::min<long>(rect->bottom, drawn.bottom); ++y) {
        // The offset in the rectangle is scaled to the image: with 100 rows drawn into 50, offset
        // 10 reads row 20. The largest offset is h - 1, so the result stays below the image
        // height, and EmptyRect has already ruled out a zero divisor.
        const std::size_t sy = std::size_t((y - rect->top) * long(image.height) / h);
        for (long x = std::max<long>(rect->left, drawn.left); x < std::min<long>(rect->right, drawn.right); ++x) {
            const std::size_t sx = std::size_t((x - rect->left) * long(image.width) / w);
            const UInt32 s = image.pixels[sy * image.width + sx];
            UInt32& d = base[(y - bounds.top) * rowWords + (x - bounds.left)];
            if (!alpha) {
                // Images without an alpha channel are written as fully opaque.
                d = s | 0xFF000000u;
                continue;
            }
            // Straight alpha over the port's (premultiplied) pixel.
            const UInt32 a = s >> 24;
            // With alpha 128 over an opaque pixel this gives 128 + 127 = 255, so an opaque port
            // stays opaque.
            UInt32 out = (a + ((d >> 24) * (255 - a)) / 255) << 24;
            // The source colour is multiplied by its alpha here, and the port's is not, since it
            // already carries its own. Black at alpha 128 over white gives 255 * 127 / 255 = 127.
            // No sum passes 255, so nothing carries into the next channel.
            for (int shift = 0; shift < 24; shift += 8)
                out |= ((((s >> shift) & 0xFF) * a + ((d >> shift) & 0xFF) * (255 - a)) / 255) << shift;
            d = out;
        }
    }
    return noErr;
}

// The size in points of 1/72 inch: 600 pixels at 300 dpi become 144. Without a resolution one
// pixel counts as one point, and sides stop at 32767, the largest a Rect holds. A null importer
// gives an empty rectangle.
Rect GetImporterNaturalBounds(GraphicsImportComponent importer)
{
    if (!importer)
        return {};
    const lv::RasterImage& image = importer->image;
    auto points = [](std::size_t pixels, double dpi) {
        const double p = dpi > 0 ? double(pixels) * 72.0 / dpi : double(pixels);
        // A resolution stored in pixels per metre reads back a hair off 72 or 144 dpi.
        return SInt16(std::lround(std::clamp(p, 0.0, double(SHRT_MAX))));
    };
    return { 0, 0, points(image.height, image.dpiY), points(image.width, image.dpiX) };
}

// Null is accepted, since deleting a null pointer does nothing.
OSErr CloseGraphicsImporter(GraphicsImportComponent importer)
{
    delete importer;
    return noErr;
}
