// Writing a file safely: the new bytes go to a temporary file in the destination's
// folder, which is flushed, given the old file's permissions and renamed over the
// destination; then the folder is flushed. The old file is never removed or truncated
// first: a failure at any step leaves it exactly as it was and removes the temporary.
#pragma once

#include "platform/core/MacErrors.h"

#include <functional>
#include <string>
#include <string_view>

namespace lv {

// The steps a test can make fail.
enum class FileStep { MakeFolder, Write, Flush, Rename };

// A hook consulted before each step: a non-zero errno makes that step fail with it.
using FileFaultHook = std::function<int(FileStep step, const std::string& path)>;
void set_file_fault_hook(FileFaultHook hook);

class SafeFileWrite {
public:
    // Makes the temporary file beside `path`; status() tells whether that worked.
    explicit SafeFileWrite(const std::string& path);
    // Removes the temporary file unless it was committed.
    ~SafeFileWrite();
    SafeFileWrite(const SafeFileWrite&) = delete;
    SafeFileWrite& operator=(const SafeFileWrite&) = delete;

    OSErr status() const { return m_status; }
    // The temporary file, for encoders that write to a file by name; commit flushes what
    // they wrote.
    const std::string& temporary_path() const { return m_temporary; }
    // Appends bytes; the first failure is kept and commit reports it.
    void write(std::string_view bytes);
    // Puts the temporary file in the destination's place; noErr only when the new file
    // is there and flushed.
    [[nodiscard]] OSErr commit();

private:
    // The unflushed commit over an existing file: true when the new file took its place.
    bool exchange_unflushed();

    std::string m_path;
    std::string m_temporary;
    int m_fd = -1;
    OSErr m_status = noErr;
    bool m_committed = false;
};

}
