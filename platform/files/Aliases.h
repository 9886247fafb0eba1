// Alias records: a file named so that it can be found again later. A file here is found by
// its absolute path, so that is what an alias record holds (UTF-8, no terminator).
#pragma once

#include "platform/core/Memory.h"
#include "platform/files/Files.h"

using AliasHandle = Handle;

// A new alias record of the target (the file it is relative to is not used); fnfErr for a
// target that names no file, memFullErr when the record cannot be made.
OSErr FSNewAlias(const FSRef* fromFile, const FSRef* target, AliasHandle* inAlias);
// The file an alias record names; fnfErr when it is gone, paramErr for an empty record.
// wasChanged is always false: the record is never brought up to date.
OSErr FSResolveAlias(const FSRef* fromFile, AliasHandle alias, FSRef* target, Boolean* wasChanged);
