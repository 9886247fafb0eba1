// Whole files in one piece: the length of the file a reply names, its data fork into a
// handle, and a handle written as a file (optionally behind a 512-byte picture header).
// A written file replaces the old one only once it is complete.
#pragma once

#include "foundation/files/FileHelpers.h"

// The data-fork length of the reply's file; 0 in *length when it cannot be had.
OSErr GetReplyFileLength(const FileReplyRec* reply, SInt32* length);
// The whole data fork into the handle (resized to it). 0, the file error, or -1 when the
// handle cannot be made that large.
OSErr ReadWholeFileFromReply(Handle h, const FileReplyRec* reply);
// The handle's bytes as the reply's file, with Finder type and creator; -1 when the
// volume lacks the space.
OSErr WriteHandleToFile(Handle h, const FileReplyRec* reply, OSType fileType, OSType creator, Boolean pictureHeader);
