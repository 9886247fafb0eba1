// The importers of the documents' background images. A document window's record keeps a
// 32-bit reference to its importer (`wDocBasisImporter`); the importers themselves, with
// their decoded images, are kept here until the window closes or the image is replaced.
#pragma once

#include "export/ImageFileWrappers.h"
#include "model/WindowControlBlock.h"

// The importer the reference stands for; null for none or for one already closed.
GraphicsImportComponent ResolveBasisImporter(Ref32<DocumentImporterObject> ref);

namespace lv {
// The importer of the record's document; null for none or for a record that is not a
// document window's.
GraphicsImportComponent document_basis_importer(const WindowControlBlock* block);
// Gives the importer to the document's record, closing the one it had (null only closes).
void set_document_basis_importer(WindowControlBlock* block, GraphicsImportComponent importer);
// Closes every importer still kept (the records referring to them are being reset too).
void reset_basis_importers();
// How many importers are kept (tests).
std::size_t basis_importer_count();
}
