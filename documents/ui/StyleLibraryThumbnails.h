// The thumbnail pictures of style library entries: 'PICT' resources of the style library
// file, one drawn from a text and one from a panel, named by each entry's
// textThumbnailResID and panelThumbnailResID. Entries may share a picture; a picture is
// removed only when no other entry (nor the record slot before entry 0) names it.
#pragma once

#include "platform/core/Memory.h"
#include "platform/files/Resources.h"
#include "platform/toolbox/Menus.h"

// The library as it was when each entry's thumbnails were made (the 'STYL' resource of
// the library id plus 1000); its thumbnail ids decide which pictures are in use.
extern Handle gStyleThumbnailLibrary;
// The same block under the name the style library's loading gives it: entry i holds the
// thumbnail ids of entry i of gStyleLibrary as the library file keeps them.
extern Handle& gParallelStyleLibrary;

// The 'PICT' id of entry `index` (taken modulo the entry count, a negative index as 0):
// the text thumbnail when asked for and present, else the panel thumbnail; 0 for none or
// for an empty library.
SInt32 GetLibraryStyleThumbnailID(SInt32 index, Boolean wantText);
// The first id from `start` on that file `refNum` holds no resource of `type` under; the
// start id itself when every id is taken.
ResID FindUnusedResourceID(ResFileRefNum refNum, ResID start, ResType type);
// Removes the text and/or panel thumbnail of entry `index` from the style library file
// (which must be current), keeping pictures another entry shares.
void RemoveStyleThumbnailPicts(SInt16 index, Boolean removeText, Boolean removePanel);
// Removes every picture of the style library file that no entry names; run after each
// library load.
void PurgeUnusedStyleThumbnails();
// True when `id` is not 0 and an entry of `library` other than `skip` (from the record
// slot before entry 0 on) names it as a thumbnail.
Boolean IsThumbnailIdInUse(Handle library, SInt32 skip, SInt16 id);
// The style library menu (entries from item 3) that the style library popup shows and
// whose item titles the style browser reads; null before the menu bar is built.
MenuRef GetStyleLibraryMenu();
// Removes and disposes of the resource when it belongs to file `refNum`.
void RemoveResourceIfInFile(Handle resource, ResFileRefNum refNum);

namespace lv {
void reset_style_thumbnail_library();
}
