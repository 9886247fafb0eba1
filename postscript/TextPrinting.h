// A report of a page format and print settings drawn into the current port, with the
// small helpers around it: a label with a pair of numbers, a length-limited Pascal string
// append, the printing error alert and the release of a document's printing references.
// Nothing in the program calls them yet; they serve a diagnostic window.
#pragma once

#include "platform/core/MacTypes.h"

struct ZQPrintingData;

// The values the report's print settings part shows, as last read from the settings.
struct TextPrintSettings {
    UInt32 firstPage = 1;
    UInt32 lastPage = 1;
    UInt32 copies = 1;
};

// Draws `label` at (x1, y1) and "(a,b)" at (x2, y2).
void DrawLabelAndPair(ConstStr255Param label, SInt16 x1, SInt16 y1, SInt32 a, SInt16 x2, SInt16 y2, SInt32 b);
// The page format's paper and page rectangles (adjusted and unadjusted), resolution,
// scale and orientation, then the settings when given; nothing for a missing format.
void DrawPageFormatReport(UInt32 pageFormat, const TextPrintSettings* settings);
// Appends as much of `source` as fits in 255 characters.
void AppendPStringLimited(Str255 destination, ConstStr255Param source);
// A stop alert: "Carbon Printing Manager Error " and the number; nothing for 0 or for a
// cancelled job (128).
void ShowPrintingManagerError(OSStatus error);
// Releases the document's page format, print settings and PDF document and clears their
// references, so a second release finds nothing; null is accepted. Answers noErr.
OSStatus ReleasePrintingData(ZQPrintingData* data);
