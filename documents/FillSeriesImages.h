// What the image wells of the fill-series controls need of the document package: whether
// a file is already in the image catalogue, a free variant of a name in the contents
// folder, and the registration of an image as a cell of a text's image fill series.
//
// A name is never reused for other bytes: a clash with a different image (even of the
// same size) gets a free variant of the name, and when every variant is taken the image
// is refused rather than put over a file the document uses.
#pragma once

#include "model/ModelTypes.h"
#include "platform/core/MacTypes.h"

#include <string>

struct WindowControlBlock;

// A file as the wells pass it around: the folder that holds it and its name (UTF-8, one
// path component).
struct ZQXFileSpec {
    std::string parent;
    std::string name;
    std::string path() const { return parent.empty() ? name : parent + "/" + name; }
};

// What the catalogue knows of a file: all three flags cleared, and 0, without a block or
// catalogue. Otherwise `exists` says whether the file is there, then the entries are
// walked once: an entry of the same name (case ignored) whose file holds the same bytes
// ends the walk with `sameNameSameSize` set, `sameNameOtherSize` cleared and the answer 1;
// one of the same name and other bytes (of any size) sets `sameNameOtherSize`; one of
// another name and the same size sets `sameNameSameSize`. The answer is 1 only when the
// walk ended on a same-name, same-bytes entry.
Boolean FindImageInCatalog(WindowControlBlock* block, const ZQXFileSpec& file, Boolean* sameNameSameSize,
    Boolean* sameNameOtherSize, Boolean* exists);

// Inserts " 1" … " 9", " A" … " F" before the name's last full stop (at the end when there
// is none or it is the first character) and keeps the first variant no file of the folder
// has. noErr with the name changed; dupFNErr, the name unchanged, when all fifteen are
// taken; bdNamErr for a name that is not one plain path component.
OSErr MakeUniqueImageName(const std::string& folder, std::string* name);

// Registers the file (already in the document's contents folder) in the catalogue and
// stores its key through `imageKey` (32765 downwards); a text object's style becomes an
// image series (kind 4) when it is not one, and cell `cell` (0-14) takes the key. Then the
// use counts are brought up to date and written, the object is named after the file and
// drawn again, and the document is marked changed. noErr; -1 when the object is no text
// (the image is registered, no cell changes); dupFNErr when no key is free; the file
// step's error.
OSErr RegisterFillSeriesImage(WindowControlBlock* block, const ZQXFileSpec& file, SInt32* imageKey, SInt32 cell,
    ObjectRecHandle object, Boolean alreadyCatalogued);

// Recounts the catalogue's uses (objects and the block's visualizer settings), drops
// unused entries with their files and writes the catalogue. The flags are kept for the
// callers' sake; both are 1 from the wells.
OSErr UpdateImageCatalogUseCounts(WindowControlBlock* block, Boolean recount, Boolean write);

namespace lv {
// The document's contents folder, where its images sit beside the contents file; empty
// for no document.
std::string document_contents_folder(WindowControlBlock* block);
// How many of the document's visualizer image keys (labels, reflection, orbit, backdrops)
// name the image.
SInt32 visualizer_image_uses(const WindowControlBlock* block, SInt32 id);
// Whether two files hold the same bytes.
bool same_file_bytes(const std::string& a, const std::string& b);
}
