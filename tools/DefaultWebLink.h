// The default web link objects are offered in the web link dialog: 'STR ' 1000 of the
// preferences file (the program's own resource file holds the factory one), and while
// the program runs gDefaultWebLink.
#pragma once

#include "platform/core/MacTypes.h"

constexpr ResID kDefaultWebLinkID = 1000;

extern Str255 gDefaultWebLink;

// Copies the default link into `link`: the current file's 'STR ' 1000 when the
// preferences record is of the current format and the factory link is not asked for,
// else the program's own, else a built-in address.
void GetDefaultWebLink(Str255 link, Boolean factory);
// Stores a non-empty link as 'STR ' 1000 of the current file (the preferences file),
// replacing the one there; a failure is shown and leaves the stored link as it was.
void SaveDefaultWebLink(ConstStr255Param link);

namespace lv {
void reset_default_web_link();
}
