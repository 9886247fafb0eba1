// A document's resources from outside: the contents file of an empty page whose "._"
// sidecar (its resource fork: the page setup, the colour table and colour list, the web
// and button links) is the input, read as an open or a merge reads it. Every read either
// succeeds or is refused, and leaves nothing behind.
#include "documents/DocumentContentsFile.h"
#include "model/CurrentDocument.h"
#include "model/ObjectDeletion.h"
#include "model/PageViewState.h"
#include "model/WindowControlBlock.h"
#include "platform/files/Files.h"
#include "render/RenderServices.h"

#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

void write_file(const std::string& path, const void* data, size_t size)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || (size && ::write(fd, data, size) != ssize_t(size)))
        std::abort();
    ::close(fd);
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string contents = [] {
        auto* block = new WindowControlBlock {};
        block->wWindowKind = kDocumentWindowKind;
        MakeDocumentCurrent(block, false);
        // Files are written for every input: a memory file system keeps that cheap.
        std::string tmpl = std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/lv-fuzz-resources-XXXXXX";
        if (!mkdtemp(tmpl.data()))
            std::abort();
        static std::string made = tmpl;
        std::atexit([] { std::filesystem::remove_all(made); });
        std::string bytes;
        if (lv::build_document_contents(&bytes, false, 0) != noErr)
            std::abort();
        const std::string file = tmpl + "/ZQDoc.zqx";
        write_file(file, bytes.data(), bytes.size());
        return file;
    }();
    gPageSize = { 792, 612 };
    gZoomPercent = 100;
    RecomputePageViewRects();
    write_file(lv::sidecar_path(contents), data, size);
    FSSpec spec;
    if (lv::spec_from_path(contents, &spec) != noErr)
        std::abort();
    (void)ReadDocumentFile(&spec, size % 2);
    DeleteAllObjects();
    return 0;
}
