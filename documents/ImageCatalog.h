// The image catalogue of a document package: "Lettrovane Document.xml" in the contents
// folder, a property list mapping each image id (32765 downwards to 32500) to the file
// copied into the package, its size and its use count. Style fills, text content and
// the visualizer refer to images by these ids.
//
// Names read from a catalogue are outside input: a name that is not a single plain path
// component ("/", NUL, "." or "..") is dropped when the catalogue is read, so a document
// never reaches outside its package.
#pragma once

#include "documents/DocumentServices.h"  // what other folders call here is declared there
#include "model/ObjectKinds.h"
#include "platform/core/MacTypes.h"
#include "platform/quickdraw/Quickdraw.h"
#include "render/LibraryPictures.h"

#include <map>
#include <string>
#include <vector>

struct WindowControlBlock;

constexpr const char* kImageCatalogFileName = "Lettrovane Document.xml";
// The catalogue's ids, kLowestImageID to kHighestImageID, are in render/LibraryPictures.h.

struct ImageCatalogEntry {
    SInt32 imageID = -1;
    std::string name; // UTF-8, one path component
    SInt32 useCount = -1;
    SInt32 fileSize = -1;
};

struct ImageCatalog {
    std::map<SInt32, ImageCatalogEntry> images;
};

// The catalogue of a document (created empty on first use); null for no document.
ImageCatalog* DocumentImageCatalog(WindowControlBlock* block);
void NewImageCatalog(WindowControlBlock* block);
void DisposeImageCatalog(WindowControlBlock* block);

// Writes the current document's catalogue into `contentsFolder` (safely). A document
// without one writes an empty catalogue.
OSErr WriteImageCatalog(const std::string& contentsFolder);
// Replaces the current document's catalogue with the one in `contentsFolder`; a missing
// or damaged file leaves an empty catalogue and answers its error.
OSErr ReadImageCatalog(const std::string& contentsFolder);
// Adds the images of another package's catalogue to the current document's: the files
// are copied into the working copy and the objects just read (tempFlag) follow the new ids.
// A reference of those objects to an image that could not come along (a missing or
// damaged catalogue, a file that cannot be copied) is pointed at no image of this
// document, so that it shows the missing-image picture and never another image that has
// the same id here; with `sameDocument` (the objects came from this document) an id this
// catalogue lists is that image and stays. `lostImages`, when given, counts the images
// left behind. Answers the first error, noErr when every image came.
OSErr MergeImageCatalogFrom(const std::string& otherContentsFolder, Boolean sameDocument = false,
    SInt32* lostImages = nullptr);
// Writes into `destinationContents` a catalogue of only the images the selected objects
// use (their counts among the selected objects) and copies those files there from the
// working copy. The first failed copy ends it with its error.
OSErr CopyCatalogForSelection(const std::string& destinationContents);
// The picture of catalogue image `imageID` of the document (its file in the working copy
// at 72 dpi); on any failure the placeholder picture 'PICT' 12002 (null when even that is
// missing). The caller owns a picture that is not a resource.
PicHandle GetCatalogImagePicture(WindowControlBlock* block, SInt32 imageID, SInt32 unused);

// The number of the object's fields that name the image: six style fills, and for texts
// the fifteen fill-series images.
SInt32 CountImageUsesInObject(ObjectRecHandle h, SInt32 imageID);
SInt32 CountImageUses(SInt32 imageID, Boolean selectedOnly);

// Registers the file `name` of `fileSize` bytes: the entry of the same name and size is
// reused (its count raised); a name taken by another image gets a free suffix; a new id
// is the requested one when free, else the highest free one. 1 when an entry was found or
// added, 0 when no id is free (nothing changes, the id becomes -1).
SInt16 RegisterImageInCatalog(ImageCatalog* catalog, std::string* name, SInt32 fileSize, SInt32* imageID,
    Boolean* added, const std::string& folder);
// Recounts the entries; unused entries and their files go. With `write`, writes it.
OSErr ReconcileImageCatalog(const std::string& contentsFolder, Boolean write);

namespace lv {
// Forgets the catalogues of every document (tests: a closed document's block may be
// reused by the next one).
void reset_image_catalogues();
// True for a name that may be used inside the package: one plain path component.
bool is_safe_package_name(const std::string& name);
// A free name in the folder: "photo.tif" gives "photo 1.tif" ... "photo F.tif", then
// "photo 16.tif" and on; empty only when every name up to 99999 is taken.
std::string unique_name_in_folder(const std::string& folder, const std::string& name);
// The file names the catalogue in `contentsFolder` lists (none when it is missing or
// damaged), read without touching any document's catalogue.
std::vector<std::string> catalogue_file_names(const std::string& contentsFolder);
}
