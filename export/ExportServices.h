// What earlier folders may call in export/: the raster, Photoshop, GIF and web writers, the
// PackBits chunks of stored images, reading JPEG and GIF files, and the picture import
// options. A folder earlier in the subsystem order includes this header (or ExportTypes.h
// for record types), never the inner headers; the libraries above include the inner
// headers they use. (The animation export dialog is still carried for the document
// window's export sheet.)
#pragma once

#include "export/AnimationMovie.h"
#include "export/AnimationTimeline.h"
#include "export/GifExport.h"
#include "export/GifExportSettings.h"
#include "export/GifImport.h"
#include "export/JpegFiles.h"
#include "export/PackBitsChunks.h"
#include "export/PhotoshopLayers.h"
#include "export/PictureImportOptions.h"
#include "export/RasterExport.h"
#include "export/WebExport.h"
#include "platform/files/Files.h"

// The animation export dialog, for the export sheet that opens it. Resets the colour
// settings, runs the dialog and, after OK with forExport, writes the animation to fsSpec
// (ExportAnimatedGifDocument): noErr only when the file was written. With forExport,
// userCanceledErr after Cancel, memFullErr for a document whose timeline cannot be made
// (nothing shown), paramErr while the dialog is already open; without it noErr for those.
// memFullErr when the dialog cannot be made; the writer's error. The slice animation mode
// is as before afterwards.
OSErr RunAnimationExportDialog(const FSSpec* fsSpec, Boolean forExport);
