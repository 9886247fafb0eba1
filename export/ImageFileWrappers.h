// Image files to and from offscreen worlds and pictures: a file drawn into a new world or
// read as a picture, and a world, pixel map or picture written as a PNG, TIFF or JPEG file
// by its file type; an image file written again in another of those types with its
// resolution. The background image of a document is drawn through an image importer,
// which keeps the decoded file.
#pragma once

#include "platform/files/Files.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"

#include <string>

// The file in a new world of `depth` bits at its natural size (*outWorld null on failure).
OSErr DrawImageFileIntoGWorld(GWorldPtr* outWorld, const FSSpec* fsSpec, SInt16 depth);
// The file as a picture of its pixels; null when it cannot be read.
PicHandle GetImageFileAsPicture(const FSSpec* fsSpec);
// Written by type ('PNGf', 'TIFF', 'JPEG'); paramErr for another type or a missing input,
// or the writer's error (an old file is then kept). The pixel map is written at low JPEG
// quality, the others at the writer's default.
OSErr ExportPixMapWithExporter(PixMapHandle pixMap, const FSSpec* fsSpec, OSType fileType);
OSErr ExportGWorldWithExporter(GWorldPtr world, const FSSpec* fsSpec, OSType fileType);
OSErr ExportPictureWithExporter(PicHandle picture, const FSSpec* fsSpec, OSType fileType);
// The image file at sourcePath written again at fsSpec as 'PNGf', 'TIFF' or 'JPEG', with
// its resolution; another type writes nothing and is no error. The reader's or writer's
// error.
OSErr ReencodeImageFileViaImageIO(OSType fileType, const std::string& sourcePath, const FSSpec* fsSpec);

// An image file opened for drawing: its decoded pixels.
struct ImageImporter;
using GraphicsImportComponent = ImageImporter*;

// The importer of an image file; null (and the reader's error) when it cannot be read.
GraphicsImportComponent OpenImageFileImporter(const FSSpec* fsSpec, OSErr* err);
// Draws the importer's image into the port, scaled to the rectangle: an image with
// transparency over what the port holds, others as they are. Nothing without an
// importer or a port (noErr). Following scrolling, the rectangle is in page coordinates
// of the current document's window: it is moved by the page's offset in the window and
// the drawing clipped to the document's content area; nothing is drawn then unless the
// current document is in a document window with its page view.
OSErr DrawImageFileWithImporter(GraphicsImportComponent importer, CGrafPtr destination, const Rect* rect,
    Boolean followScrolling);
// The image's size in points (its pixels at 72 over its resolution, rounded), from 0,0, at most
// 32767 a side; empty without an importer.
Rect GetImporterNaturalBounds(GraphicsImportComponent importer);
// Closes the importer; noErr.
OSErr CloseGraphicsImporter(GraphicsImportComponent importer);
