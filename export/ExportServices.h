// What earlier folders may call in export/: the raster, Photoshop, GIF and web writers, the
// PackBits chunks of stored images, reading JPEG and GIF files, and the picture import
// options. A folder earlier in the subsystem order includes this header, never the inner
// headers; the libraries above include the inner headers they use.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/files/Files.h"
#include "platform/quickdraw/Quickdraw.h"

#include <cstddef>
#include <vector>

namespace lv {
enum class MovieCodec;  // platform/media/MovieWriter.h
}

// ---- AnimationMovie.h ----

// The animation of the current document as a movie. percent: the render scale of the
// frames (100 gives one pixel a point; MapResolutionToScalePercent of an export
// resolution), lowered where the frame would pass the movie's largest frame, or where the
// renderer lowers it for an object too large at it. noErr; paramErr when the document has no animation
// (no timeline of two instants); userCanceledErr or memFullErr when a frame cannot be
// rendered; the movie writer's error otherwise. No file is written unless every frame was.
OSErr ExportAnimationMovie(const FSSpec* fsSpec, lv::MovieCodec codec, SInt32 percent);

// ---- AnimationTimeline.h ----

namespace lv {
// The instants of an animation export, which needs at least one frame: noErr with two or
// more, memFullErr when no timeline could be made, paramErr when nothing moves.
[[nodiscard]] OSErr animation_export_times(std::vector<SInt32>& times);
}

// ---- GifExport.h ----

// sourceWorld: the rendered artwork; maskWorld (may be null): 8 bits a pixel, 255 where
// no artwork was drawn (as the image export renderer makes it); colorTable (may be null):
// the palette to use, else one is built with gGifColorCount colours; transparent: pixels
// outside the artwork get a transparent index (dropped when the palette has 256 colours).
// memFullErr without a source or a destination; the writer's or the file step's error.
OSErr ExportGWorldAsGifFile(GWorldPtr sourceWorld, GWorldPtr maskWorld, const FSSpec* fsSpec, CTabHandle colorTable,
    Boolean transparent);

// ---- GifExportSettings.h ----

extern SInt16 gGifColorCountItem; // 1 to 17
extern SInt16 gGifColorCount; // colours of a built palette
extern UInt8 gGifShapeTransparency; // pixels outside the artwork become transparent
// The colours of a built palette for a colour-count choice (1 and unknown choices: 256).
SInt16 GifColorCountForItem(SInt16 item);
// Back to the values the program starts with.
void ResetGifExportSettings();

// ---- GifImport.h ----

// Reads a GIF file and places its pictures. `colorTable` (an 8-bit table) gets the
// file's colours; the file's transparency goes to the two outputs. With
// returnPictureOnly (or a hand-back placement mode) the first picture goes to *outPicture
// and nothing is placed. With askOptions the picture import options are asked before the
// first picture is placed. 0, or: a Memory Manager error; 128 the file cannot be opened, the
// options were cancelled or an image cannot be decoded or recorded; 131 not a GIF file;
// 135 no length; 137 a colour table above 256 entries; paramErr a block of no known kind.
// Objects placed before a failure stay.
SInt16 ImportGifFile(const FSSpec* fsSpec, CTabHandle colorTable, UInt8* outHasTransparency,
    UInt16* outTransparentIndex, PicHandle* outPicture, Boolean returnPictureOnly, Boolean askOptions);

// ---- JpegFiles.h ----

// Reads a PNG, TIFF or JPEG file into a new world of `depth` bits (32 keeps alpha).
// *outWorld is null on failure.
OSErr DrawFileIntoNewGWorld(const FSSpec* fsSpec, GWorldPtr* outWorld, SInt16 depth);

// ---- PackBitsChunks.h ----

// Appends the packed form of n bytes to out.
void PackBitsInChunks(const UInt8* src, std::size_t n, std::vector<UInt8>& out);
// Unpacks exactly `want` bytes from at most `available` packed bytes; the packed bytes
// used go to *used. False (out partly written, never beyond want) when the data ends
// early or a run would pass `want`.
Boolean UnpackBitsInChunks(const UInt8* src, std::size_t available, UInt8* out, std::size_t want, std::size_t* used);
// The worst-case packed size of n bytes.
constexpr std::size_t PackBitsBound(std::size_t n) { return n + (n + 126) / 127; }

// ---- PhotoshopLayers.h ----

// The union of the layer bounds once the export is complete.
extern Rect gPhotoshopDocBounds;
// 1: layer channels are packed with PackBits; 0: raw rows (single-band layers only).
extern UInt8 gPhotoshopCompressLayers;
// Renders the current document as layers at `percent` and writes the file at fsSpec,
// tagged with the resolution the pixels were rendered at. noErr, userCanceledErr (no
// file written), or the first error; the old file is then as it was.
OSErr WritePhotoshopFile(const FSSpec* fsSpec, SInt32 resolution, SInt32 percent, Boolean markedOnly);

// ---- PictureImportOptions.h ----

// One word of fields, from the most significant bit: the placement mode (4 bits), convert
// to panel (1), transparent (1), the option field (3); the other 23 bits are not ours.
extern UInt32 gPictureImportOptions;
// The placement modes.
enum : SInt16 {
    kPlaceAsPicture = 1,
    kPlaceAsPanel = 2,
    kKeepConvertedPanel = 3,
    kHandBackPicture = 4,
    kHandBackPictureAtSize = 5,
};
// Asks how the picture is to be placed. False at once when neither a picture nor a path
// panel is possible, and after Cancel (nothing changes); true after OK with `options` and
// the preferences' transparent bit updated. The caller copies the convert-to-panel field
// into the preferences (lv::set_pictures_become_panels). The dialog is the window layer's:
// while none is installed the answer is Cancel's.
Boolean RunPictureImportOptionsDialog(UInt32* options, Boolean pictureAvailable, Boolean pathPanelPossible,
    Boolean transparent, Boolean fromActiveObject);
namespace lv {
// The placement mode of the options.
SInt16 placement_mode(UInt32 options);
// The option field set to `value` (callers store 2 before the dialog).
void set_import_option_field(UInt32* options, UInt32 value);
// After a confirmed dialog: the preference follows the options' convert-to-panel field.
void copy_convert_to_panel_preference(UInt32 options);
}

// ---- RasterExport.h ----

// The render percentage for an export resolution: the dpi over 72, so that the pixels
// written are the pixels the resolution asks for, at most kMaxExportScalePercent. Fixed
// steps (150 dpi rendered at 200 %, 1200 dpi at 500 %) would tag the file with a
// resolution its pixels do not have, and it would print at the wrong size.
constexpr SInt32 kMaxExportScalePercent = 1000;
SInt32 MapResolutionToScalePercent(SInt32 dpi);
// Writes the document as a layered Photoshop file at fsSpec. percent from
// MapResolutionToScalePercent; the file is tagged with the resolution its pixels have.
// compress 0 writes raw channel rows. noErr, userCanceledErr (nothing written), paramErr
// when no object is exportable, or the first error (any old file is then unchanged).
OSErr ExportPhotoshopDocument(const FSSpec* fsSpec, SInt32 percent, SInt32 resolution, UInt8 compress);
// The same layers composited into one image of type 'PNGf', 'TIFF' or 'JPEG' (paramErr
// for any other type, before anything is rendered). markVisibleOnly limits the export to
// the objects inside the page view. jpegQuality 1-100 (0: 90).
OSErr ExportImageFileViaImageIO(OSType fileType, const FSSpec* fsSpec, Boolean markVisibleOnly, SInt32 resolution,
    SInt32 percent, SInt16 jpegQuality);

// ---- WebExport.h ----

// The save route of the web page: the page goes where the export reply (gFileReply)
// names it, its images into a folder beside it, the base name from the saved file's name.
// With ask the options are asked first; a cancelled question writes nothing. The result
// is stored in gRasterFileError (userCanceledErr after a cancel) and returned; a failure
// has been shown here with the file error alert, so the caller shows nothing more.
OSErr ExportWebPageFromSave(Boolean ask);

// ---- ui/AnimationExportDialog.cpp ----

// The animation export dialog, for the export sheet that opens it. Resets the colour
// settings, runs the dialog and, after OK with forExport, writes the animation to fsSpec
// (ExportAnimatedGifDocument): noErr only when the file was written. With forExport,
// userCanceledErr after Cancel, memFullErr for a document whose timeline cannot be made
// (nothing shown), paramErr while the dialog is already open; without it noErr for those.
// memFullErr when the dialog cannot be made; the writer's error. The slice animation mode
// is as before afterwards.
OSErr RunAnimationExportDialog(const FSSpec* fsSpec, Boolean forExport);
