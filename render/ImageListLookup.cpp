/*
 * Finds the position of an image identifier in one of two lists, reading the library file while it
 * is open and otherwise searching the identifiers registered through set_image_list_ids.
 */
#include "render/ImageListLookup.h"

#include "render/LibraryPictures.h"

#include <algorithm>

namespace {
std::vector<SInt32>& list_of(Boolean library)
{
    static std::vector<SInt32> application, libraryList;
    return library ? libraryList : application;
}
}

Boolean FindImageListIndexByID(SInt32 imageID, SInt16* index, Boolean libraryList)
{
    if (!index)
        return false;
    SInt32 found = -1;
    if (lv::image_list_is_open(libraryList)) {
        found = lv::find_image_list_entry(UInt32(imageID), libraryList);
    } else {
        const std::vector<SInt32>& ids = list_of(libraryList);
        auto it = std::find(ids.begin(), ids.end(), imageID);
        if (it != ids.end())
            found = SInt32(it - ids.begin());
    }
    // -1 means not found, and a position above 32767 does not fit the SInt16 result; *index keeps
    // its old value in both cases.
    if (found < 0 || found > 32767)
        return false;
    *index = SInt16(found);
    return true;
}

void lv::set_image_list_ids(Boolean libraryList, std::vector<SInt32> ids) { list_of(libraryList) = std::move(ids); }
