// Whether files written safely are also flushed to the disk. A document's working copy
// lives in the program's private temporary folder and is never the user's only copy:
// a save flushes the package it makes from it before swapping that in. Its own writes
// therefore skip the flushes, which are the slowest part of a save.
#pragma once

namespace lv {

// While one lives, SafeFileWrite (and with it write_file_atomically and the resource-fork
// sidecars) writes and renames without fsync. Scopes nest.
class UnflushedWritesScope {
public:
    UnflushedWritesScope();
    ~UnflushedWritesScope();
    UnflushedWritesScope(const UnflushedWritesScope&) = delete;
    UnflushedWritesScope& operator=(const UnflushedWritesScope&) = delete;
};

bool writes_are_flushed();

}
