// RTFD packages on disk: a folder holding "TXT.rtf" and the files its text attaches.
//
// Reading takes only plain files directly inside the folder, by the names the text gives
// (never a link, a sub-folder or a path leading out of it), each within the attachment
// limits; anything else refuses the package with a reason and reads nothing more.
// Writing makes a new folder and never writes outside it.
#pragma once

#include "platform/appkit/AttributedString.h"
#include "platform/appkit/RTFCodec.h"

#include <optional>
#include <string>

namespace lv {

// The document's attributes go to `attributes` when given.
std::optional<NSAttributedString> read_rtfd_package(const std::string& folder, std::string* error,
    docformat::DocumentAttributes* attributes = nullptr);

// Writes the package as the new folder `folder` (which must not exist); on failure the
// partial folder is removed and `error` says why.
bool write_rtfd_package(const std::string& folder, const RTFDContents& contents, std::string* error);

}
