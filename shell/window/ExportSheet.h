// The export sheet: asks on the document's window where the document goes as a file of
// another type (PDF, EPS, a raster image, a picture), with that type's options beside the
// name, and writes it there through the export of that type.
#pragma once

#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Navigation.h"

struct WindowControlBlock;

// The colour the sheet's background swatch shows: the document's background colour when
// a sheet starts.
extern RGBColor gBackgroundSwatchColor;
// The export options the sheet remembers between sheets (the first two are saved with
// the preferences): the mask mode 0-4 and the two option boxes.
extern SInt32& gExportMaskMode;
extern UInt8& gExportOptionFDsz;
extern UInt8 gExportOptionVKan;

// Starts the export sheet for the file type ('PDFf', 'ILLU', 'EPSF', 'JPEG', 'PNGf', 'TIFF',
// 'GIFf', 'PICT', '8BPS'...) on the block's window; the document is written when the user
// confirms. The status of the last Navigation call (noErr when the sheet ran).
OSStatus RunExportDialog(WindowControlBlock* block, SInt32 unused, OSType fileType);
void ExportDialogEventProc(NavEventCallbackMessage message, NavCBRecPtr parms, void* context);

namespace lv {
// The custom area a file type's sheet shows ("PNG Custom Area"); a type without one of
// its own shows the JPEG area and is still written as its own type.
const char* export_custom_area(OSType fileType);
// The colour-count popup's item for a number of colours (1 for a count it lacks).
SInt16 colour_count_item(SInt32 colours);
// The resolution the sheet starts with: the preference, or 72 when that lies outside
// 72-2400 dots per inch.
SInt32 export_sheet_start_resolution();
// How the last export sheet ended: noErr written, userCanceledErr cancelled, else the
// error of the export (which was shown).
OSErr last_export_result();
// The file type the last export sheet wrote or was asked for.
OSType last_export_type();
void reset_export_sheet();
}
