// Finding an image of the application's or the library's image list by its identifier.
//
// LV_STANDIN("render") FIXME: the least the object model needs: lists registered by code. The rendering
// subsystem reads them from the 'imgL' resources of the image libraries.
#pragma once

#include "platform/core/MacTypes.h"

#include <vector>

// Stores the image's index in the list (application list, or the library list with
// `libraryList`) in *index; false, *index unchanged, when the list has no such image.
Boolean FindImageListIndexByID(SInt32 imageID, SInt16* index, Boolean libraryList);

namespace lv {
// Sets the identifiers of a list, in list order.
void set_image_list_ids(Boolean libraryList, std::vector<SInt32> ids);
}
