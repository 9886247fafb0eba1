// Cut and Copy keep the selected objects as a picture whose comments carry the objects'
// own records; the output picture of the marked objects is what other programs receive.
#pragma once

#include "platform/quickdraw/Quickdraw.h"

// The kept picture of the last Cut or Copy; null when there is none.
extern PicHandle gClipboardPicture;
// Set when the kept picture was made here (the scrap's promises render only then).
extern UInt8 gClipboardPictureIsOwn;
// The option of the output picture being made; 0 when none is.
extern SInt32 gPictureOutputOption;

// Keeps a picture of the selection (mode 1 cuts the selection afterwards, undoably); a
// selection that uses images of the document's catalogue is also written as the
// clipboard's snapshot package, which lives until the kept picture is disposed of.
// Nothing without a selection; an alert when the working memory cannot be reserved.
void MakeSelectionPicture(SInt16 mode);
// Kills the kept picture, if any, and keeps the given one.
void SetClipboardPicture(PicHandle picture);
// Kills the kept picture and deletes the clipboard's snapshot package.
void DisposeClipboardPicture();
// The output picture of the objects (all, or the selected ones) at the scale: the
// document is re-rendered there and back as the output renderers do. Non-zero on
// success, 0 when cancelled or when nothing was made.
SInt16 CopySelectionToScrap(PicHandle* picture, SInt32 optionA, SInt32 optionB, SInt32 scale, SInt32 optionC,
    Boolean allObjects, Boolean showProgress, SInt16 progressStart, SInt16 progressEnd, Boolean clearClipboard);

namespace lv {
void reset_clipboard_picture();
}
