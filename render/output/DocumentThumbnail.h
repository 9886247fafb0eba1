// The thumbnail of a saved document package: "QuickLook/Thumbnail.png", every object of
// the current document at 1:1 cut to their common bounds, on a transparent background.
// A side longer than kThumbnailMaxSide is scaled down to it, keeping the proportions.
#pragma once

#include "foundation/UpwardCall.h"
#include "model/WindowControlBlock.h"

#include <string>

constexpr const char* kThumbnailFolderName = "QuickLook";
constexpr const char* kThumbnailFileName = "Thumbnail.png";
constexpr SInt32 kThumbnailMaxSide = 1024;

// Writes the thumbnail into the package being saved (the block's working copy). Failures
// are silent: a missing thumbnail never fails a save, and the old one is then left.
void WriteDocumentThumbnail(WindowControlBlock* block);

namespace lv {
// While the 3D visualizer is shown, the package's thumbnail is its picture of the package:
// the visualizer writes it at the path (a PNG, through a temporary file, its folder made
// when missing) and answers true; false, with no file or folder touched, while it is
// hidden or not linked.
extern UpwardCall<bool(const char* path)> write_visualizer_thumbnail;
// The same into the package folder at the path; 0, or the error that kept it from
// being written (nothing to draw gives paramErr and touches no file).
OSErr write_document_thumbnail(const std::string& packagePath);
// Row bytes of a 32-bit thumbnail row: width x 4 rounded up to 16, then grown by 16
// while it is a power of two.
SInt32 thumbnail_row_bytes(SInt32 width);
}
