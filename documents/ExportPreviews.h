// Previews and pictures of exported files: the 'PICT' 18459 and 'pnot' 0 resources that
// show a file's preview, a PICT file of the artwork rendered with its transparency, the
// picture an EPS file carries as its preview, and the small thumbnail of an object that
// the export dialogs show.
#pragma once

#include "model/ObjectKinds.h"
#include "platform/files/Files.h"
#include "platform/files/Resources.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"

constexpr ResID kPreviewPictureID = 18459;
constexpr ResID kPreviewNoteID = 0;
constexpr SInt16 kPreviewBoxSize = 112;
constexpr SInt16 kExportThumbnailSize = 96;

// Gives the file a resource fork with the type and creator and writes the preview into
// it (WritePreviewResources). The result of the preview, or of making the fork.
OSErr SetFileTypeWithResourceFork(const FSSpec* fileSpec, OSType creator, OSType fileType, GWorldPtr preview,
    SInt32 renderOption);
// Writes the preview of the world (or, with none, of the document rendered at 100 %)
// into the resource file, which must be open: 0 and nothing written for a document
// without objects, resFNotFound for a file that is not open (never another file).
OSErr WritePreviewResources(ResFileRefNum refNum, GWorldPtr preview, SInt32 renderOption);
// The preview resources from the source world fitted into maxWidth by maxHeight
// (centred, never enlarged); existing ones are replaced. memFullErr without a source.
OSErr WritePnotPreview(ResFileRefNum refNum, GWorldPtr source, SInt16 maxWidth, SInt16 maxHeight);
// A PICT file at the path: a 512-byte header and a picture holding the artwork (the page
// with gExportWholePage, else the objects' bounds) rendered with its alpha. The old file
// stays until the new one is complete.
OSErr WritePictViaBitmapContext(const std::string& path);
// The picture an EPS export keeps as its preview, or null.
PicHandle BuildEpsPreviewPicture();
// A new world of at most 96 by 96 pixels showing the object (a group from its begin
// marker to its end), or null. The caller disposes of it.
GWorldPtr RenderObjectThumbnailForExport(ObjectRecHandle h);
// A new 32-bit copy of the source fitted into maxWidth by maxHeight as the previews are,
// or null.
GWorldPtr MakeScaledGWorldCopy(GWorldPtr source, SInt16 maxWidth, SInt16 maxHeight);

namespace lv {
// A picture of the world's pixels: one copy of the world onto itself in the mode, as
// recorded; null when none could be made.
PicHandle picture_of_world(GWorldPtr world, short mode);
}
