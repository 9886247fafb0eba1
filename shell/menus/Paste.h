// Paste: the first source present of the program's own last copy, and the desktop's
// clipboard (the objects of another copy of the program, a picture, a PNG image, or
// text). Objects come back as objects; an image becomes a picture object (or a panel when
// the preferences say so), text a headline text. What was pasted is selected and the
// arrow becomes the tool. The images the own copy's objects use come along from the
// clipboard's package into the document's catalogue.
#pragma once

#include "model/ObjectKinds.h"
#include "model/ObjectPlacing.h"
#include "platform/quickdraw/Quickdraw.h"

#include <string>
#include <vector>

enum : SInt16 {
    kClipboardUnreadableAlert = 361,
};

// Pastes into the current document; with selectResult the pasted objects become the
// active ones and the window is redrawn.
void PasteFromScrap(Boolean selectResult);

namespace lv {
// Where text and images from other programs land (page coordinates, top left).
inline constexpr Point kPastePlacement { 100, 100 };
// A picture that draws the PNG image with its frame's top left at the point; null for
// data that is not a readable PNG or an image too large to take (`why`, when given, then
// says which: kImageTooLargeErr for a whole image past the readers' limits).
PicHandle picture_from_png(const std::string& png, Point topLeft, OSErr* why = nullptr);
// A selected headline holding the UTF-8 text, its top left at the point.
bool place_text_object(const std::string& utf8, Point topLeft);
}
