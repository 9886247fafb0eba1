// Paste: the first source present of the program's own last copy, and the desktop's
// clipboard (the objects of another copy of the program, a picture, a PNG image, or
// text). Objects come back as objects; an image becomes a picture object (or a panel when
// the preferences say so), text a headline text. What was pasted is selected and the
// arrow becomes the tool. The images the own copy's objects use come along from the
// clipboard's package into the document's catalogue.
#pragma once

#include "model/ObjectKinds.h"
#include "platform/quickdraw/Quickdraw.h"

#include <string>
#include <vector>

enum : SInt16 {
    kClipboardUnreadableAlert = 361,
    // Message: the pasted objects came without the images that could not be brought.
    kClipboardImagesLeftBehindMessage = 475,
    // Message: the dropped objects came without the images that could not be brought.
    kDropImagesLeftBehindMessage = 476,
};

// Pastes into the current document; with selectResult the pasted objects become the
// active ones and the window is redrawn.
void PasteFromScrap(Boolean selectResult);

namespace lv {
// Where text and images from other programs land (page coordinates, top left).
inline constexpr Point kPastePlacement { 100, 100 };
// Objects in the contents format merged into the current document and selected (moved so
// that their bounds start at `topLeft` when one is given). The reader checks every count
// and length; a failed read adds nothing and answers false.
bool merge_clipboard_objects(const std::string& contents, const Point* topLeft);
// A picture that draws the PNG image with its frame's top left at the point; null for
// data that is not a readable PNG or an image too large to take.
PicHandle picture_from_png(const std::string& png, Point topLeft);
// Makes the picture a selected picture object (or a panel, as the preferences say); the
// picture belongs to the object, or is disposed of when none could be made.
bool place_picture_object(PicHandle picture);
// A selected headline holding the UTF-8 text, its top left at the point.
bool place_text_object(const std::string& utf8, Point topLeft);
// The objects of the current list, front to back.
std::vector<ObjectRecHandle> list_objects();
// After objects were placed (every object not in `before` is new): one undo takes them
// away, the arrow becomes the tool, and with `select` they are shown active and the
// document counts as changed.
void finish_placing(const std::vector<ObjectRecHandle>& before, Boolean select);
// The images the objects just placed (those not in `before`) use come into the current
// document's catalogue from the snapshot package of the slot, under ids of their own
// here. Those that cannot (the package is damaged or gone) are left out of the objects,
// which then draw the missing-image placeholder, and the message tells the user that
// nothing else is missing.
void bring_snapshot_images(SInt32 slot, const std::vector<ObjectRecHandle>& before, SInt16 lostMessage);
}
