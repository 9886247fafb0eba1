// File > Background Image...: an image file chosen as the page background of the current
// document. The file is copied into the document's working package (and so into the
// package every save writes), its importer goes to the window's record, and the page
// takes the image's size at 72 dpi.
// FIXME: a document opened again does not take its background image back: the saved
// package holds the file, but nothing the document stores names it.
#pragma once

#include "platform/files/Files.h"

// The current document's background image becomes the file, or, without one, a file the
// user chooses. An unreadable file or a failed copy is reported and changes nothing: the
// document keeps its previous background. noErr, userCanceledErr when the user cancelled
// the choice, paramErr without a current document window, else the failure reported.
OSErr SetDocumentBackgroundImage(const FSSpec* file);
