// Storing a resource in the current resource file in place of its old copies, opening
// the file a reply names through a parameter block, and the system-disk folder lookup.
#pragma once

#include "foundation/files/FileHelpers.h"
#include "platform/files/Files.h"

// Makes `h` the one resource of that type and ID in the current resource file (an empty
// name when none is given) and writes it; with `detach` the handle is detached again and
// made unpurgeable so that the caller keeps owning it. The new resource is added before
// the old copies are removed, so a failed add leaves them as they were. 0 or ResError
// after the first failing step.
OSErr ReplaceResource(Handle h, ResID theID, ResType theType, Boolean detach, ConstStr255Param name);
// Copies `h` into the current file's resource of that type and ID when there is one (its
// size follows the handle), else adds `h` with an empty name (detached again when asked).
OSErr UpdateOrAddResource(Handle h, ResID theID, ResType theType, Boolean detach);

enum : SInt16 {
    kOpenFileForReading = 1,
    kOpenFileForWriting = 2,
};
// Fills the block from the reply and opens the data fork: kOpenFileForReading with read
// permission; kOpenFileForWriting creates the file first (an existing one is accepted),
// sets its type and creator and opens it for writing; any other mode opens with the
// block's permission. A failed step closes the file and, when this call created it,
// deletes it again (a file that was there before is never deleted). Always answers 0:
// the outcome is in pb->ioResult. New files are written through lv::SafeFileWrite; this
// opener serves readers and callers that patch a file in place.
OSErr OpenFileFromReply(ParamBlockRec* pb, OSType fileType, OSType creator, SInt16 mode, const FileReplyRec* reply);
// The folder of that type on the system disk (created when asked). Both outputs are
// cleared first.
OSErr FindFolderOnSystemDisk(SInt16* vRefNum, SInt32* dirID, OSType folderType, Boolean createFolder);
