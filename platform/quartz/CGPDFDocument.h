// Reading PDF documents and drawing their pages into Quartz contexts. There is no PDF
// reader in the program: poppler's pdfinfo reads a document's page count and boxes, and
// Ghostscript draws a page, each in a process of its own with -dSAFER and limits of time
// and memory (platform/print), so a damaged or hostile file can fail but never take the
// program down. A page is drawn as an image made at the resolution the context's
// transform gives it, over the page's media box in user space.
#pragma once

#include "platform/cf/CFURL.h"
#include "platform/quartz/CGContext.h"

#include <cstddef>

struct CGPDFDocument;
using CGPDFDocumentRef = CGPDFDocument*;
struct CGPDFPage;
using CGPDFPageRef = CGPDFPage*;

enum CGPDFBox : SInt32 {
    kCGPDFMediaBox = 0,
    kCGPDFCropBox = 1,
    kCGPDFBleedBox = 2,
    kCGPDFTrimBox = 3,
    kCGPDFArtBox = 4,
};

// Null when the URL names no readable PDF file (or pdfinfo is not installed). The
// document holds the file's path; the file is read again when a page is drawn.
CGPDFDocumentRef CGPDFDocumentCreateWithURL(CFURLRef url);
CGPDFDocumentRef CGPDFDocumentRetain(CGPDFDocumentRef document);
void CGPDFDocumentRelease(CGPDFDocumentRef document);
// 0 for a null document.
size_t CGPDFDocumentGetNumberOfPages(CGPDFDocumentRef document);
// Page `pageNumber` (from 1), owned by the document; null outside 1 ... the page count.
CGPDFPageRef CGPDFDocumentGetPage(CGPDFDocumentRef document, size_t pageNumber);
// Every box is the media box (what Ghostscript draws); CGRectNull for a null page or a
// page whose box cannot be read.
CGRect CGPDFPageGetBoxRect(CGPDFPageRef page, CGPDFBox box);
// Draws the page's media box at its own place in user space (a point a unit), at the
// device resolution of the context's current transform. Nothing is drawn when the page
// cannot be drawn (Ghostscript missing or failing, an image beyond the limits).
void CGContextDrawPDFPage(CGContextRef c, CGPDFPageRef page);
