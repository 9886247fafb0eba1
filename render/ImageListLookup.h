// Finding an image of the application's (primary) or the library's (secondary) image
// list by its identifier. The lists are the 'imgL' 256 resources of the two image library
// files; while a file is not open, a list registered by code takes its place.
#pragma once

#include "render/RenderServices.h"  // what other folders call here is declared there
#include "platform/core/MacTypes.h"

#include <vector>

namespace lv {
// Sets the identifiers of a list that stands in for a library file not open, in list
// order.
void set_image_list_ids(Boolean libraryList, std::vector<SInt32> ids);
}
