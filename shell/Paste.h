// Paste: the first source present of the program's own last copy, and the desktop's
// clipboard (the objects of another copy of the program, a picture, a PNG image, or
// text). Objects come back as objects; an image becomes a picture object (or a panel when
// the preferences say so), text a headline text. What was pasted is selected and the
// arrow becomes the tool.
#pragma once

#include "platform/core/MacTypes.h"

enum : SInt16 {
    kClipboardUnreadableAlert = 361,
};

// Pastes into the current document; with selectResult the pasted objects become the
// active ones and the window is redrawn.
void PasteFromScrap(Boolean selectResult);

namespace lv {
// Where text and images from other programs land (page coordinates, top left).
inline constexpr Point kPastePlacement { 100, 100 };
}
