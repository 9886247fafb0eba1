// The current document's background picture, which the template's picture background
// draws under the page.
#pragma once

#include "platform/quickdraw/Quickdraw.h"

// Null while the template has none or it was not loaded yet.
extern PicHandle gBackgroundPicture;

namespace lv {
// Kills the picture and forgets it.
void reset_background_picture();
}
