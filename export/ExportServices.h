// What earlier folders may call in export/. A folder earlier in the subsystem order
// includes this header (or ExportTypes.h for record types), never the inner headers.
#pragma once

#include "export/ui/SeriesDialogs.h"
#include "export/ui/AnimationExportDialog.h"
#include "export/AnimationMovie.h"
#include "export/AnimationTimeline.h"
#include "export/WebExportOptions.h"
#include "export/PackBitsChunks.h"
#include "export/PhotoshopLayers.h"
#include "export/RasterExport.h"
#include "export/JpegFiles.h"
#include "export/GifExport.h"
#include "export/GifExportSettings.h"
#include "export/ui/EpsImportChoice.h"
#include "export/GifImport.h"
#include "export/PictureImportOptions.h"
#include "export/WebExport.h"
