#include "render/ImageListLookup.h"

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
    const std::vector<SInt32>& ids = list_of(libraryList);
    auto it = std::find(ids.begin(), ids.end(), imageID);
    if (it == ids.end() || !index)
        return false;
    *index = SInt16(it - ids.begin());
    return true;
}

void lv::set_image_list_ids(Boolean libraryList, std::vector<SInt32> ids) { list_of(libraryList) = std::move(ids); }
