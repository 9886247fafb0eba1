/*
 * Takes pictures dropped on a well into the current document and shows them. performDrop sends a
 * file, or image data first written to a scratch file, into the document's contents folder, and
 * acceptBundleImageFile then checks the catalogue, registers the picture and loads its thumbnail.
 * setImage with null goes the other way and can empty the cell of the target text. The wells share
 * one target, g_target, which must be set before a drop or a clearing if it is to act on that
 * object. draw serves both the screen and the PDF that is dragged out.
 */
#include "panels/wells/ImageWell.h"
#include "panels/wells/WellImages.h"
#include "panels/wells/WellPictures.h"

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

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

// Shared by every well. While it is null, registering falls back to gCurObjectHandle, but clearing
// a well changes no object.
ObjectRecHandle g_target = nullptr;

void reset_image_wells() { g_target = nullptr; }
const lv::RegisterReset g_reset_image_wells("image wells", 530, reset_image_wells);
}

// Null unless the current block is of the document kind and its window is valid and visible, so a
// drop with a hidden document in front registers nothing.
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

// Settles the name without copying anything. A free name is returned as it is, identical bytes set
// alreadyThere so that the caller skips the copy, and different bytes lead to a unique variant or
// that search's error.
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

// Index 1000 gives 0 and 1014 gives 14, while 1015 or 3 gives -1. Callers must test for -1 before
// using the result as an array index.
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

namespace {
bool is_png(const std::vector<std::uint8_t>& bytes)
{
    static const std::uint8_t kSignature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    return bytes.size() >= 8 && std::equal(kSignature, kSignature + 8, bytes.begin());
}

// The dropped picture as a PNG file at `path`: PNG bytes as they came, any other picture
// (TIFF) decoded and written as PNG.
OSErr write_dropped_png(const std::vector<std::uint8_t>& data, const lv::RasterImage& picture, const std::string& path)
{
    // PNG bytes are kept exactly as dropped; only other formats go through the decoded pixels,
    // with the horizontal resolution used for the file.
    if (!is_png(data)) {
        const lv::RasterView view { picture.pixels.data(), picture.width, picture.height, picture.width };
        lv::RasterWriteOptions options;
        options.dpi = picture.dpiX;
        return lv::write_raster_file(lv::RasterFormat::PNG, view, options, path);
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    return out ? OSErr(noErr) : OSErr(ioErr);
}
}

// Files win over image data when both are offered. True means that the drop was taken up, not that
// it succeeded: later failures are logged or passed over and still return true.
bool ZQImageView::performDrop(const std::vector<std::string>& paths, const std::vector<std::uint8_t>& imageData)
{
    m_highlight = false;
    if (!paths.empty()) {
        // Only the first file counts.
        if (!setImageWithFileCopiedIntoBundle(paths.front()))
            (void)setImageWithFile(paths.front());
        return true;
    }
    if (imageData.empty())
        return false;
    lv::RasterImage picture;
    // Decoding comes before the document is touched, and the decoded picture is reused if the data
    // has to be rewritten as PNG.
    if (lv::read_raster_bytes(imageData.data(), imageData.size(), picture) != noErr)
        return false; // not an image: nothing is written
    WindowControlBlock* block = lv::image_well_document();
    if (!block)
        return true;
    MakeDocumentCurrent(block, 0);
    const std::string folder = lv::document_contents_folder(block);
    std::string name = kDroppedImageName;
    if (OSErr err = MakeUniqueImageName(folder, &name); err != noErr) {
        lv::log_well_failure("Naming the dropped image in", folder, err);
        return true;
    }
    // Written beside its place and copied to a name no file has, so nothing is replaced.
    lv::WellScratchFile scratch(".png");
    if (scratch.path.empty())
        return true;
    if (OSErr err = write_dropped_png(imageData, picture, scratch.path); err != noErr) {
        lv::log_well_failure("Writing the dropped image", scratch.path, err);
        return true;
    }
    const std::string target = folder + "/" + name;
    if (OSErr err = lv::copy_file_with_forks(scratch.path, target); err != noErr) {
        lv::log_well_failure("Copying the dropped image to", target, err);
        return true;
    }
    if (!acceptBundleImageFile(ZQXFileSpec { folder, name }))
        (void)lv::remove_path(target); // not registered: the file would only be litter
    return true;
}

// False means that the file never got into the package, and performDrop then just shows it. Once
// the file is in place the result is true even if registering fails, so that fallback is not used.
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
        lv::log_well_failure("Reading the dropped picture", path, err);
        return false;
    }
    std::string name;
    bool alreadyThere = false;
    if (OSErr err = lv::choose_package_name(path, folder, &name, &alreadyThere); err != noErr) {
        lv::log_well_failure("Finding a free name in the document for", path, err);
        return false;
    }
    const std::string target = folder + "/" + name;
    if (!alreadyThere) {
        if (OSErr err = lv::copy_file_with_forks(path, target); err != noErr) {
            lv::log_well_failure("Copying the image into the document", path, err);
            return false;
        }
    }
    // Only a copy made by this call may be deleted. A file that was already there may be in use by
    // another cell or catalogue entry.
    if (!acceptBundleImageFile(ZQXFileSpec { folder, name }) && !alreadyThere)
        (void)lv::remove_path(target);
    return true;
}

// The file must already lie in the contents folder. On success the key, the thumbnail, the window
// and the document's dirty flag are all updated; on false the callers decide whether the file is
// removed.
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
        lv::log_well_failure("Registering an image whose name the document uses for another image", file.path(),
                             dupFNErr);
        return false;
    }
    // A pending key stands in until registering returns the real one through key; a failure puts
    // it back to 0.
    m_imageKey = kPendingKey;
    SInt32 key = kPendingKey;
    ObjectRecHandle target = g_target ? g_target : gCurObjectHandle;
    const SInt32 c = cell();
    // A cell well passes its cell number and the target object; a preview well passes -1 and no
    // object, so no cell is named.
    const OSErr err = c >= 0 ? RegisterFillSeriesImage(block, file, &key, c, target, catalogued)
                             : RegisterFillSeriesImage(block, file, &key, -1, nullptr, catalogued);
    // For a preview well the result -1 is accepted as success. For a cell well it is an error like
    // the others.
    if (err != noErr && !(c < 0 && err == -1)) {
        m_imageKey = 0;
        lv::log_well_failure("Registering the image", file.path(), err);
        return false;
    }
    // The key is kept even if the thumbnail cannot be read, since the image is registered by then.
    m_imageKey = key;
    (void)setImageWithFile(file.path());
    if (WindowRef window = WindowOfBlock(block))
        InvalidateWindowContent(window);
    gFileIsDirty = 1;
    return true;
}

// False means only that there is no shown document. An unusable name or a missing folder returns
// true and leaves both image and key as they were.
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

// The new image is complete before the old one is released, so a failed read costs nothing. The
// image key is not touched here; callers set it themselves.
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
    CGImageRef image = lv::well_image_from_raster(thumb);
    if (!image)
        return false;
    CGImageRelease(m_image);
    m_image = image;
    return true;
}

void ZQImageView::setImage(CGImageRef image)
{
    // Retaining comes before releasing, so passing the image the well already holds does not
    // destroy it.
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
    // A target that is no longer a drawable object is forgotten for all wells, before its text
    // data is read.
    if (!IsDrawableObject(target)) {
        g_target = nullptr;
        return;
    }
    TextObjectData* text = lv::text_data(target);
    const SInt32 c = cell();
    // The cell array is touched only when the text uses a fill series of type 4 to 6 and this well
    // stands for a cell.
    if (!text || c < 0 || !text->style.useFillSeriesSpec() || text->style.fillSeriesType < 4 || text->style.fillSeriesType > 6)
        return;
    // Only a catalogue image leaves the cell; a library picture id stays.
    if (SInt16(text->fillSeriesImages[c] & 0xFFFF) > 2000) {
        // The test reads the low 16 bits as a signed number: 2001 is cleared, while 2000 stays,
        // and so does 0xFFFF, which reads as -1.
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
    // The preview is tried only when there is neither an image nor a key. A well with a key whose
    // thumbnail could not be loaded therefore shows the empty face, not a library picture.
    if (m_image) {
        lv::draw_well_image(context, bounds, m_image);
    } else if (m_imageKey != 0 || !DrawFillSeriesCellPreview(bounds, m_indexOfCurPreview, context, g_target)) {
        // Nothing to show: an empty well, lightly hatched so it reads as a drop target.
        CGContextSetRGBFillColor(context, 0.93, 0.93, 0.93, 1);
        CGContextFillRect(context, bounds);
        CGContextSetRGBStrokeColor(context, 0.75, 0.75, 0.75, 1);
        const CGPoint diagonal[2] = { CGPointMake(bounds.origin.x + 3, bounds.origin.y + bounds.size.height - 3),
            CGPointMake(bounds.origin.x + bounds.size.width - 3, bounds.origin.y + 3) };
        CGContextStrokeLineSegments(context, diagonal, 2);
    }
    CGContextSetRGBStrokeColor(context, 0.45, 0.45, 0.45, 1);
    // The half-point inset keeps the one-point line inside the bounds. The red drag frame is
    // centred on the edge instead, so half of its 5 points falls outside.
    CGContextStrokeRectWithWidth(context, CGRectInset(bounds, 0.5, 0.5), 1.0);
    if (m_highlight) {
        CGContextSetRGBStrokeColor(context, 1, 0, 0, 1);
        CGContextStrokeRectWithWidth(context, bounds, 5.0);
    }
    CGContextRestoreGState(context);
}

std::vector<std::uint8_t> ZQImageView::tiffData() const { return lv::well_tiff_data(m_image); }

std::vector<std::uint8_t> ZQImageView::pdfData(CGSize bounds) const
{
    // A well showing only a preview picture has no m_image and gives no PDF. Otherwise draw
    // supplies the page, so the grey border is part of it.
    if (!m_image)
        return {};
    return lv::well_pdf_data(bounds, [this](CGContextRef pdf, CGRect box) { draw(pdf, box); });
}
