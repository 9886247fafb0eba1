// What earlier folders may call in export/: the raster, Photoshop, GIF and web writers, the
// PackBits chunks of stored images, reading JPEG and GIF files, and the picture import
// options. A folder earlier in the subsystem order includes this header (or ExportTypes.h
// for record types), never the inner headers; the libraries above include the inner
// headers they use. (The animation export dialog is still carried for the document
// window's export sheet.)
#pragma once

#include "export/ui/AnimationExportDialog.h"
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
