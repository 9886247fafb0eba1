// The image wells of the fill-series controls. A cell well (index 1000-1014) stands for
// cell 0-14 of the target text's image fill series; any other index n is a preview well
// that shows preview picture n. Dropping an image file (or image data) on a well copies it
// into the current document's contents folder under a name no other image has, registers
// it in the image catalogue and makes it the cell's image. A well with an image can be
// dragged out as TIFF and PDF.
//
// Names are never reused for other bytes: a dropped file whose name is taken in the
// package by different bytes gets the next free variant of its name ("photo 1.png"), one
// with the very same bytes reuses the image already there, and when every variant is
// taken the drop is refused (and logged) rather than put over an image in use.
#pragma once

#include "documents/FillSeriesImages.h"
#include "model/ModelTypes.h"
#include "platform/core/MacTypes.h"
#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGImage.h"
#include "platform/toolbox/Drag.h"

#include <cstdint>
#include <string>
#include <vector>

struct WindowControlBlock;
struct ImageCatalogEntry;

class ZQImageView {
public:
    static constexpr SInt32 kFirstCellIndex = 1000;
    static constexpr SInt32 kCellCount = 15;
    static constexpr SInt32 kPendingKey = 32765;
    static constexpr std::size_t kThumbnailSide = 120;
    static constexpr const char* kDroppedImageName = "DroppedVisImage.png";

    ZQImageView() = default;
    ~ZQImageView();
    ZQImageView(const ZQImageView&) = delete;
    ZQImageView& operator=(const ZQImageView&) = delete;

    void setImageIndex(SInt32 index) { m_indexOfCurPreview = index; }
    SInt32 imageIndex() const { return m_indexOfCurPreview; }
    SInt32 imageKey() const { return m_imageKey; }
    void setImageKey(SInt32 key) { m_imageKey = key; }
    // The cell 0-14 the well stands for, or -1 for a preview well.
    SInt32 cell() const;
    bool highlight() const { return m_highlight; }

    // ---- as a drop destination; items as the Drag Manager hands them ('furl' paths,
    // 'PNGf' or 'TIFF' data) ----
    // Copy (1) with the highlight on when the drag carries an image; none (0) otherwise.
    UInt32 draggingEntered(bool carriesImage);
    void draggingExited();
    // A file: copied into the package and registered, or, without a document or when the
    // copy fails, only shown. Image data (PNG, or TIFF, which is written as PNG): written
    // into the package under a free variant of "DroppedVisImage.png" and registered. False
    // when neither was offered, or for data that is no picture (nothing is written).
    bool performDrop(const std::vector<std::string>& paths, const std::vector<std::uint8_t>& imageData);

    // Copies a file into the current document's contents folder and registers it.
    bool setImageWithFileCopiedIntoBundle(const std::string& path);
    // Registers and shows a file already in the contents folder.
    bool acceptBundleImageFile(const ZQXFileSpec& file);
    // Shows catalogue image `key` of a shown document; false without one.
    bool setImageWithBundleFile(WindowControlBlock* block, const ImageCatalogEntry& entry, SInt32 key);
    // Shows a thumbnail (at most 120 pixels) of an image file; an empty path shows none.
    // A file that cannot be read leaves the image as it was (false).
    bool setImageWithFile(const std::string& path);
    // Null clears the well and, for a cell holding a catalogue image, the cell of the
    // target text. The image is retained.
    void setImage(CGImageRef image);
    CGImageRef image() const { return m_image; }

    // The well's face: its image, else (no document image) its preview picture or the
    // cell's library picture, and the red frame of a drag over it.
    void draw(CGContextRef context, CGRect bounds) const;

    // ---- as a drag source ----
    bool canDragOut() const { return m_image != nullptr; }
    // The image as TIFF bytes, and a one-page PDF of the well's bounds with the image in
    // it; empty when there is no image or the writer fails.
    std::vector<std::uint8_t> tiffData() const;
    std::vector<std::uint8_t> pdfData(CGSize bounds) const;

private:
    SInt32 m_indexOfCurPreview = 0;
    SInt32 m_imageKey = 0;
    bool m_highlight = false;
    CGImageRef m_image = nullptr;
};

namespace lv {
// The current document when it is a shown document window (the wells' only target).
WindowControlBlock* image_well_document();
// The text object whose fill series the wells show (the palette's target).
ObjectRecHandle image_well_target();
void set_image_well_target(ObjectRecHandle text);
// The copy step of a file drop: a free name for `sourcePath` in `folder` (the source's own
// name when free; that of an identical file already there; else its first free variant).
// dupFNErr when every variant is taken.
OSErr choose_package_name(const std::string& sourcePath, const std::string& folder, std::string* name,
    bool* alreadyThere);
// The files (their paths, first first) and the first image data (PNG, else TIFF) a drag
// carries.
void read_image_drag(DragRef drag, std::vector<std::string>* paths, std::vector<std::uint8_t>* image);

}
