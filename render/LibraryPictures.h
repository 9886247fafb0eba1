// Pictures of the image libraries: the 'imgL' 256 list of the primary or secondary library
// file names each entry's 'PICT' and kind; numbers from 2000 reach the image browser's
// files and the document's catalogue instead. A list is read only as far as its own
// length allows: a damaged one yields no picture, never a read beyond it.
#pragma once

#include "foundation/UpwardCall.h"
#include "platform/files/Resources.h"
#include "platform/quickdraw/Quickdraw.h"

#include <cstddef>

struct WindowControlBlock;

// The ids of the images of a document's catalogue, from the highest down.
constexpr SInt32 kHighestImageID = 32765;
constexpr SInt32 kLowestImageID = 32500;

// The picture of list entry n of the primary (secondary false) or secondary library file,
// its kind in *kind, its resource name and id when asked; with useDefault the file's
// 'PICT' 256. Numbers from 32500 give the image of the current document's catalogue,
// numbers 2000 to 32499 (the image browser's pictures, not held here) and a catalogue
// image that cannot be had the fallback picture 'PICT' 12001 of the application, with
// kind 2. Null when there is no such entry or picture. The caller's resource file is kept.
PicHandle GetLibraryPicture(SInt32 n, Boolean useDefault, Boolean secondary, SInt16* kind, Str255 name,
    SInt16* resID);
// Gives back a picture GetLibraryPicture answered: a resource to its file, a converted one
// freed. Null does nothing.
void ReleaseLibraryPicture(PicHandle picture);
// The kind byte of list entry index; 0 for an index outside the list or no list.
SInt16 GetImageListEntryKind(SInt32 index, Boolean secondary);
// 'PICT' id of the given resource file; the caller's resource file is kept.
PicHandle GetPictureFromFile(SInt16 pictureID, ResFileRefNum file);

namespace lv {
// The picture of an image of the document's catalogue (GetCatalogImagePicture), filled
// by the catalogue when it is linked into the program; null (the fallback picture) until
// then.
extern UpwardCall<PicHandle(WindowControlBlock*, SInt32, SInt32)> catalog_image_picture;

// One entry of an 'imgL' list as the library pictures read it.
struct ImageListEntry {
    UInt8 kind = 0;
    UInt32 source = 0;  // 3: the picture lives in the secondary library file
    UInt32 imageID = 0; // its low 16 bits are the 'PICT' id
};
// Entry `index` of an 'imgL' list in `bytes` (host order, as the Resource Manager's flipper
// hands it over); false when the list ends or is damaged before it.
bool read_image_list_entry(const UInt8* bytes, std::size_t size, SInt32 index, ImageListEntry* entry);
// The index of the first entry with the image id in the list; -1 for none.
SInt32 find_image_list_entry_in(const UInt8* bytes, std::size_t size, UInt32 imageID);
// The number of entries the list claims (0 for a damaged header).
SInt32 image_list_count(const UInt8* bytes, std::size_t size);
// True when the primary (secondary false) or secondary library file is open.
bool image_list_is_open(Boolean secondary);
// The index of the first entry with the image id in the file's list; -1 for none.
SInt32 find_image_list_entry(UInt32 imageID, Boolean secondary);
}
