// Finding an image of the application's (primary) or the library's (secondary) image
// list by its identifier. The lists are the 'imgL' 256 resources of the two image library
// files; while a file is not open, a list registered by code takes its place.
#pragma once

#include "platform/core/MacTypes.h"

#include <vector>

// Stores the image's index in the list (application list, or the library list with
// `libraryList`) in *index; false, *index unchanged, when the list has no such image.
Boolean FindImageListIndexByID(SInt32 imageID, SInt16* index, Boolean libraryList);

namespace lv {
// Sets the identifiers of a list that stands in for a library file not open, in list
// order.
void set_image_list_ids(Boolean libraryList, std::vector<SInt32> ids);
}
