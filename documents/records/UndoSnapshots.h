// Whole-document undo through two snapshot slots in the contents-file format. Preparing
// an undo writes the document into the next slot; undoing saves the current document
// into the other slot and reads the prepared one back, so undo and redo alternate.
//
// The slots live in the program's private temporary folder (mode 0700, one per process),
// never under fixed names in a shared folder. A failed read leaves the document as it
// was: the snapshot is read into an empty list and the objects are swapped only after
// the read succeeded.
#pragma once

#include "foundation/UpwardCall.h"
#include "documents/records/RecordServices.h"
#include "platform/core/MacTypes.h"

#include <string>
#include <string_view>

namespace lv {
// The contents-file codec the slots are written and read with, filled by the document
// reader and writer: the document's data fork as it is stored, and a data fork read
// into the document in place of its objects (kReadSucceeded when it read). Until they
// are installed no snapshot is written (unimpErr) and none is read.
extern UpwardCall<OSErr(std::string*, Boolean, SInt16)> undo_build_contents;
extern UpwardCall<SInt16(std::string_view)> undo_replace_contents;
}
