// Placing new objects in the current document from lower code (a drop of the program's
// own objects, a preset, a placed file): the objects of the list before and after, and
// the paste machinery's steps, which the shell's Paste (shell/menus/Paste.h) installs.
// With nothing installed the steps place nothing and answer false.
#pragma once

#include "foundation/UpwardCall.h"
#include "model/ObjectKinds.h"
#include "platform/quickdraw/Quickdraw.h"

#include <string>
#include <vector>

enum : SInt16 {
    // Message: the pasted objects came without the images that could not be brought.
    kClipboardImagesLeftBehindMessage = 475,
    // Message: the dropped objects came without the images that could not be brought.
    kDropImagesLeftBehindMessage = 476,
};

namespace lv {
// The objects of the current list, front to back.
std::vector<ObjectRecHandle> list_objects();
// Objects in the contents format merged into the current document and selected (moved so
// that their bounds start at `topLeft` when one is given). The reader checks every count
// and length; a failed read adds nothing and answers false.
bool merge_clipboard_objects(const std::string& contents, const Point* topLeft);
// Makes the picture a selected picture object (or a panel, as the preferences say); the
// picture belongs to the object, or is disposed of when none could be made.
bool place_picture_object(PicHandle picture);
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

extern UpwardCall<bool(const std::string& contents, const Point* topLeft)> merge_clipboard_objects_call;
extern UpwardCall<bool(PicHandle picture)> place_picture_object_call;
extern UpwardCall<void(const std::vector<ObjectRecHandle>& before, Boolean select)> finish_placing_call;
extern UpwardCall<void(SInt32 slot, const std::vector<ObjectRecHandle>& before, SInt16 lostMessage)>
    bring_snapshot_images_call;
}
