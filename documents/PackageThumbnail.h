// The package thumbnail "QuickLook/Thumbnail.png": the page at 100 percent with the
// document's objects on it.
#pragma once

#include "platform/core/MacTypes.h"

#include <string>

constexpr const char* kThumbnailFileName = "Thumbnail.png";

// Writes the thumbnail of the current document into the folder (safely: a new file
// renamed over the old one). 0 or the error.
OSErr WritePackageThumbnail(const std::string& quickLookFolder);
