// PostScript and EPS to PDF through Ghostscript, run as a child process with -dSAFER and
// an argument vector. The PDF is written beside its destination and renamed into place
// only when Ghostscript succeeded: a failed conversion never damages the old file.
#pragma once

#include "platform/core/MacErrors.h"

#include <functional>
#include <string>

namespace lv {

struct PDFPageSize {
    double width = 0;  // points; 0 leaves the page size to the PostScript
    double height = 0;
};

// noErr; fnfErr when Ghostscript is not installed or the input is missing; ioErr when it
// failed or ran past its time limit (its messages in *log when given).
OSErr convert_postscript_to_pdf(const std::string& psPath, const std::string& pdfPath, PDFPageSize page = {},
    std::string* log = nullptr);
// The first page of an EPS or PostScript file as a PNG image with transparency, cropped
// to its bounding box, at `dpi`; the same safety, errors and placing as above.
// kImageTooLargeErr (platform/core/ImageLimits.h) when the page at `dpi` is beyond the
// image limits: before Ghostscript is started for the box an EPS names or a PDF's first
// page has, at once when PostScript sets such a page itself. The file
// comes from outside: Ghostscript gets a minute, of processor time too, and 2 GB; while
// it runs `cancelled` (when given) is asked ten times a second, and true stops it with
// userCanceledErr. May run on a thread of its own while the main thread answers the user.
OSErr render_postscript_to_png(const std::string& psPath, const std::string& pngPath, int dpi,
    std::string* log = nullptr, const std::function<bool()>& cancelled = {});

// The largest box a "%%BoundingBox:" or "%%HiResBoundingBox:" comment of the file names,
// in points (the PostScript of a DOS EPS is read where its header says); read from the
// file's first 256 KB and its last 64 KB. False when it names none.
bool postscript_box_points(const std::string& path, double* width, double* height);
// The largest box (media, crop, bleed, trim or art) of a PDF's first page, in points, as
// poppler's pdfinfo reads it in a process of its own with limits of time and memory.
// False when pdfinfo is not installed or cannot read the file.
bool pdf_box_points(const std::string& path, double* width, double* height);
// The media box of page `page` (from 1) of a PDF, in points: its lower-left corner and
// size, as pdfinfo reads it in a process of its own (limits as above). False when pdfinfo
// is not installed, cannot read the file or finds no such page.
bool pdf_page_media_box(const std::string& path, int page, double* x, double* y, double* width, double* height);
// Page `page` (from 1) of a PDF as a PNG image with transparency, its media box at `dpi`;
// the safety, errors and placing of render_postscript_to_png. `width` and `height` are the
// media box's size as pdf_page_media_box read it: kImageTooLargeErr, before Ghostscript
// starts, when it is beyond the image limits at `dpi`.
OSErr render_pdf_page_to_png(const std::string& pdfPath, const std::string& pngPath, int page, int dpi, double width,
    double height, std::string* log = nullptr);
// Whether a box of that many points, drawn at `dpi`, is an image within the image limits.
bool postscript_fits_image(double width, double height, int dpi);

// What a PDF file allows, as poppler's pdfinfo reads it.
struct PDFDocumentFacts {
    int pages = 0;
    bool locked = false;    // a user password is needed to open it
    bool encrypted = false;
    bool allowsPrinting = true;
    bool allowsCopying = true;
    // The first page's media box (lower-left corner and size, in points), read with the
    // facts; all 0 when the document has no page or the box could not be read.
    struct {
        double x = 0, y = 0, width = 0, height = 0;
    } firstPageMediaBox;
};
// noErr (a locked file answers noErr with `locked` set); fnfErr when pdfinfo is not
// installed or the file is missing; ioErr when the file is no readable PDF.
OSErr read_pdf_facts(const std::string& pdfPath, PDFDocumentFacts* facts, std::string* log = nullptr);

}
