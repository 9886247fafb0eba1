// The resource fork of the document contents file (colour list, document template) and
// the small file queries the document writers use.
#pragma once

#include "foundation/files/FileHelpers.h"
#include "platform/files/Files.h"

// The file being opened, saved or exported; the writers read it.
extern FSSpec gCurrentFileSpec;

// Writes the resource fork of gCurrentFileSpec: the colour table ('clut' 256), the
// colour list ('CUCL' 19524), the document template ('docX' 257) and the link lists
// ('strL' 2121, 'tarA' 2222). Each resource is added before its old copy goes, so a
// failed write keeps the old fork; the fork itself is replaced whole when it is closed.
// 0 or the first error. The argument is not used.
OSErr WriteDocumentResourceFile(Boolean options);
// Free bytes of the volume that holds `path`, saturated at 0xFFFFFFFF; 0 when unknown.
UInt32 GetVolumeFreeBytes(const char* path);
// Fills gCurrentFileSpec from the reply's FSSpec.
OSErr MakeFSSpecFromReply(const FileReplyRec* reply);
