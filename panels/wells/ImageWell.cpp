#include "panels/wells/ImageWell.h"

#include "documents/ImageCatalog.h"
#include "foundation/ResetRegistry.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "model/ObjectRecords.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Files.h"
#include "platform/media/RasterFiles.h"
#include "platform/quartz/CGColor.h"
#include "platform/quartz/CGPDFContext.h"
#include "platform/toolbox/MacWindows.h"
#include "render/RenderServices.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

ObjectRecHandle g_target = nullptr;

void reset_image_wells() { g_target = nullptr; }
const lv::RegisterReset g_reset_image_wells("image wells", 530, reset_image_wells);

void log_failure(const char* what, const std::string& path, int err)
{
    std::fprintf(stderr, "Lettrovane: %s \"%s\" failed (error %d).\n", what, path.c_str(), err);
}

// An image of straight 0xAARRGGBB pixels, premultiplied for drawing.
CGImageRef image_from_raster(const lv::RasterImage& raster)
{
    if (raster.width == 0 || raster.height == 0)
        return nullptr;
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    CGContextRef c = CGBitmapContextCreate(nullptr, raster.width, raster.height, 8, raster.width * 4, space,
        kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host);
    CGColorSpaceRelease(space);
    if (!c)
        return nullptr;
    auto* data = static_cast<std::uint8_t*>(CGBitmapContextGetData(c));
    const std::size_t rowBytes = CGBitmapContextGetBytesPerRow(c);
    for (std::size_t y = 0; y < raster.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * rowBytes);
        for (std::size_t x = 0; x < raster.width; ++x) {
            const std::uint32_t p = raster.pixels[y * raster.width + x];
            const std::uint32_t a = p >> 24;
            auto mul = [a](std::uint32_t v) { return (v * a + 127) / 255; };
            row[x] = a << 24 | mul((p >> 16) & 0xFF) << 16 | mul((p >> 8) & 0xFF) << 8 | mul(p & 0xFF);
        }
    }
    CGImageRef image = CGBitmapContextCreateImage(c);
    CGContextRelease(c);
    return image;
}

// The image's pixels back as straight words.
lv::RasterImage raster_from_image(CGImageRef image)
{
    lv::RasterImage out;
    if (!image)
        return out;
    const std::size_t w = CGImageGetWidth(image), h = CGImageGetHeight(image);
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    CGContextRef c = CGBitmapContextCreate(nullptr, w, h, 8, w * 4, space,
        kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host);
    CGColorSpaceRelease(space);
    if (!c)
        return out;
    CGContextDrawImage(c, CGRectMake(0, 0, CGFloat(w), CGFloat(h)), image);
    const auto* data = static_cast<const std::uint8_t*>(CGBitmapContextGetData(c));
    const std::size_t rowBytes = CGBitmapContextGetBytesPerRow(c);
    out.width = w;
    out.height = h;
    out.pixels.resize(w * h);
    for (std::size_t y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * rowBytes);
        for (std::size_t x = 0; x < w; ++x) {
            const std::uint32_t p = row[x], a = p >> 24;
            auto un = [a](std::uint32_t v) { return a ? std::min<std::uint32_t>(255, (v * 255 + a / 2) / a) : 0; };
            out.pixels[y * w + x] = a << 24 | un((p >> 16) & 0xFF) << 16 | un((p >> 8) & 0xFF) << 8 | un(p & 0xFF);
        }
    }
    CGContextRelease(c);
    return out;
}

std::vector<std::uint8_t> read_all(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// A scratch file for a writer that wants a path; removed when it goes.
struct ScratchFile {
    std::string path;
    explicit ScratchFile(const char* suffix)
    {
        std::string pattern = lv::temporary_directory() + "/lettrovane-well-XXXXXX";
        if (lv::make_unique_file(&pattern) == 0) {
            (void)lv::remove_path(pattern);
            path = pattern + suffix;
        }
    }
    ~ScratchFile()
    {
        if (!path.empty())
            (void)lv::remove_path(path);
    }
};

}

WindowControlBlock* lv::image_well_document()
{
    WindowControlBlock* block = gCurDocControlBlock;
    if (!block || block->wWindowKind != kDocumentWindowKind)
        return nullptr;
    WindowRef window = WindowOfBlock(block);
    if (!window || !IsValidWindowPtr(window) || !IsWindowVisible(window))
        return nullptr;
    return block;
}

ObjectRecHandle lv::image_well_target() { return g_target; }
void lv::set_image_well_target(ObjectRecHandle text) { g_target = text; }

OSErr lv::choose_package_name(const std::string& sourcePath, const std::string& folder, std::string* name,
    bool* alreadyThere)
{
    *alreadyThere = false;
    *name = lv::file_name_of(sourcePath);
    if (!lv::is_safe_package_name(*name))
        return bdNamErr;
    const std::string first = folder + "/" + *name;
    if (lv::path_is_free(first, false))
        return noErr;
    if (lv::same_file_bytes(first, sourcePath)) {
        *alreadyThere = true; // the very same image: it is used again, not copied
        return noErr;
    }
    const OSErr err = MakeUniqueImageName(folder, name);
    if (err != noErr)
        return err;
    return noErr;
}

ZQImageView::~ZQImageView() { CGImageRelease(m_image); }

SInt32 ZQImageView::cell() const
{
    const SInt32 c = m_indexOfCurPreview - kFirstCellIndex;
    return c >= 0 && c < kCellCount ? c : -1;
}

UInt32 ZQImageView::draggingEntered(bool carriesImage)
{
    m_highlight = carriesImage;
    return carriesImage ? 1 : 0;
}

void ZQImageView::draggingExited() { m_highlight = false; }

bool ZQImageView::performDrop(const std::vector<std::string>& paths, const std::vector<std::uint8_t>& pngData)
{
    m_highlight = false;
    if (!paths.empty()) {
        // Only the first file counts.
        if (!setImageWithFileCopiedIntoBundle(paths.front()))
            (void)setImageWithFile(paths.front());
        return true;
    }
    if (pngData.empty())
        return false;
    lv::RasterImage probe;
    if (lv::read_raster_bytes(pngData.data(), pngData.size(), probe) != noErr)
        return false; // not an image: nothing is written
    WindowControlBlock* block = lv::image_well_document();
    if (!block)
        return true;
    MakeDocumentCurrent(block, 0);
    const std::string folder = lv::document_contents_folder(block);
    std::string name = kDroppedImageName;
    if (OSErr err = MakeUniqueImageName(folder, &name); err != noErr) {
        log_failure("Naming the dropped image in", folder, err);
        return true;
    }
    // Written beside its place and copied to a name no file has, so nothing is replaced.
    ScratchFile scratch(".png");
    if (scratch.path.empty())
        return true;
    {
        std::ofstream out(scratch.path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(pngData.data()), std::streamsize(pngData.size()));
        if (!out) {
            log_failure("Writing the dropped image", scratch.path, ioErr);
            return true;
        }
    }
    const std::string target = folder + "/" + name;
    if (OSErr err = lv::copy_file_with_forks(scratch.path, target); err != noErr) {
        log_failure("Copying the dropped image to", target, err);
        return true;
    }
    if (!acceptBundleImageFile(ZQXFileSpec { folder, name }))
        (void)lv::remove_path(target); // not registered: the file would only be litter
    return true;
}

bool ZQImageView::setImageWithFileCopiedIntoBundle(const std::string& path)
{
    WindowControlBlock* block = lv::image_well_document();
    if (!block)
        return false;
    MakeDocumentCurrent(block, 0);
    const std::string folder = lv::document_contents_folder(block);
    if (folder.empty() || !lv::path_is_file(path))
        return false;
    // Only a picture goes into the package: any other file (the package's own contents
    // file among them) is refused before a byte is copied.
    lv::RasterImage probe;
    if (OSErr err = lv::read_raster_thumbnail(path, kThumbnailSide, probe); err != noErr) {
        log_failure("Reading the dropped picture", path, err);
        return false;
    }
    std::string name;
    bool alreadyThere = false;
    if (OSErr err = lv::choose_package_name(path, folder, &name, &alreadyThere); err != noErr) {
        log_failure("Finding a free name in the document for", path, err);
        return false;
    }
    const std::string target = folder + "/" + name;
    if (!alreadyThere) {
        if (OSErr err = lv::copy_file_with_forks(path, target); err != noErr) {
            log_failure("Copying the image into the document", path, err);
            return false;
        }
    }
    if (!acceptBundleImageFile(ZQXFileSpec { folder, name }) && !alreadyThere)
        (void)lv::remove_path(target);
    return true;
}

bool ZQImageView::acceptBundleImageFile(const ZQXFileSpec& file)
{
    WindowControlBlock* block = lv::image_well_document();
    if (!block)
        return false;
    Boolean same = 0, other = 0, exists = 0;
    const Boolean catalogued = FindImageInCatalog(block, file, &same, &other, &exists);
    if (!exists)
        return false;
    if (other) {
        // The catalogue names other bytes so: this file must not take the name.
        log_failure("Registering an image whose name the document uses for another image", file.path(), dupFNErr);
        return false;
    }
    m_imageKey = kPendingKey;
    SInt32 key = kPendingKey;
    ObjectRecHandle target = g_target ? g_target : gCurObjectHandle;
    const SInt32 c = cell();
    const OSErr err = c >= 0 ? RegisterFillSeriesImage(block, file, &key, c, target, catalogued)
                             : RegisterFillSeriesImage(block, file, &key, -1, nullptr, catalogued);
    if (err != noErr && !(c < 0 && err == -1)) {
        m_imageKey = 0;
        log_failure("Registering the image", file.path(), err);
        return false;
    }
    m_imageKey = key;
    (void)setImageWithFile(file.path());
    if (WindowRef window = WindowOfBlock(block))
        InvalidateWindowContent(window);
    gFileIsDirty = 1;
    return true;
}

bool ZQImageView::setImageWithBundleFile(WindowControlBlock* block, const ImageCatalogEntry& entry, SInt32 key)
{
    if (!block || block->wWindowKind != kDocumentWindowKind)
        return false;
    WindowRef window = WindowOfBlock(block);
    if (!window || !IsValidWindowPtr(window) || !IsWindowVisible(window))
        return false;
    if (entry.name.empty() || !lv::is_safe_package_name(entry.name))
        return true;
    const std::string folder = lv::document_contents_folder(block);
    if (folder.empty())
        return true;
    (void)setImageWithFile(folder + "/" + entry.name);
    m_imageKey = key;
    return true;
}

bool ZQImageView::setImageWithFile(const std::string& path)
{
    if (path.empty()) {
        CGImageRelease(m_image);
        m_image = nullptr;
        return true;
    }
    lv::RasterImage thumb;
    if (lv::read_raster_thumbnail(path, kThumbnailSide, thumb) != noErr)
        return false;
    CGImageRef image = image_from_raster(thumb);
    if (!image)
        return false;
    CGImageRelease(m_image);
    m_image = image;
    return true;
}

void ZQImageView::setImage(CGImageRef image)
{
    if (image)
        CGImageRetain(image);
    CGImageRelease(m_image);
    m_image = image;
    if (image)
        return;
    m_imageKey = 0;
    ObjectRecHandle target = g_target;
    if (!target)
        return;
    if (!IsDrawableObject(target)) {
        g_target = nullptr;
        return;
    }
    TextObjectData* text = lv::text_data(target);
    const SInt32 c = cell();
    if (!text || c < 0 || !text->style.useFillSeriesSpec() || text->style.fillSeriesType < 4 || text->style.fillSeriesType > 6)
        return;
    // Only a catalogue image leaves the cell; a library picture id stays.
    if (SInt16(text->fillSeriesImages[c] & 0xFFFF) > 2000) {
        text->fillSeriesImages[c] = 0;
        MarkObjectChanged(target, false);
        InvalidateDocumentWindow(0);
    }
}

void ZQImageView::draw(CGContextRef context, CGRect bounds) const
{
    if (!context)
        return;
    CGContextSaveGState(context);
    if (m_image) {
        // The thumbnail fitted into the well, keeping its proportions.
        const CGFloat w = CGFloat(CGImageGetWidth(m_image)), h = CGFloat(CGImageGetHeight(m_image));
        const CGFloat scale = std::min(bounds.size.width / w, bounds.size.height / h);
        const CGRect r = CGRectMake(bounds.origin.x + (bounds.size.width - w * scale) / 2,
            bounds.origin.y + (bounds.size.height - h * scale) / 2, w * scale, h * scale);
        CGContextDrawImage(context, r, m_image);
    } else {
        // No document image: an empty cell, lightly hatched so it reads as a drop target.
        CGContextSetRGBFillColor(context, 0.93, 0.93, 0.93, 1);
        CGContextFillRect(context, bounds);
        CGContextSetRGBStrokeColor(context, 0.75, 0.75, 0.75, 1);
        const CGPoint diagonal[2] = { CGPointMake(bounds.origin.x + 3, bounds.origin.y + bounds.size.height - 3),
            CGPointMake(bounds.origin.x + bounds.size.width - 3, bounds.origin.y + 3) };
        CGContextStrokeLineSegments(context, diagonal, 2);
    }
    CGContextSetRGBStrokeColor(context, 0.45, 0.45, 0.45, 1);
    CGContextStrokeRectWithWidth(context, CGRectInset(bounds, 0.5, 0.5), 1.0);
    if (m_highlight) {
        CGContextSetRGBStrokeColor(context, 1, 0, 0, 1);
        CGContextStrokeRectWithWidth(context, bounds, 5.0);
    }
    CGContextRestoreGState(context);
}

std::vector<std::uint8_t> ZQImageView::tiffData() const
{
    if (!m_image)
        return {};
    const lv::RasterImage raster = raster_from_image(m_image);
    ScratchFile scratch(".tif");
    if (scratch.path.empty())
        return {};
    const lv::RasterView view { raster.pixels.data(), raster.width, raster.height, raster.width };
    if (OSErr err = lv::write_raster_file(lv::RasterFormat::TIFF, view, {}, scratch.path); err != noErr) {
        log_failure("Writing the dragged image as TIFF to", scratch.path, err);
        return {};
    }
    return read_all(scratch.path);
}

std::vector<std::uint8_t> ZQImageView::pdfData(CGSize bounds) const
{
    if (!m_image || bounds.width <= 0 || bounds.height <= 0)
        return {};
    ScratchFile scratch(".pdf");
    if (scratch.path.empty())
        return {};
    const CGRect box = CGRectMake(0, 0, bounds.width, bounds.height);
    CGContextRef pdf = lv::pdf_context_create(scratch.path.c_str(), &box);
    if (!pdf)
        return {};
    CGPDFContextBeginPage(pdf, nullptr);
    draw(pdf, box);
    CGPDFContextEndPage(pdf);
    const bool written = lv::pdf_context_close(pdf);
    CGContextRelease(pdf);
    if (!written) {
        log_failure("Writing the dragged image as PDF to", scratch.path, ioErr);
        return {};
    }
    return read_all(scratch.path);
}
