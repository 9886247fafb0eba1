// A data file and its "._" sidecar from outside, read the ways the program reads them:
// the sidecar itself, the Finder information, the resource fork as a file and as a
// resource file. The first byte gives the data file's length; the bytes after the data
// file are the sidecar.
#include "platform/files/AppleDouble.h"
#include "platform/files/Files.h"
#include "platform/files/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

void write_file(const std::string& path, const uint8_t* data, size_t size)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        std::abort();
    if (size && ::write(fd, data, size) != ssize_t(size))
        std::abort();
    ::close(fd);
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = [] {
        // Files are written for every input: a memory file system keeps that cheap.
        std::string tmpl = std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/lv-fuzz-sidecar-XXXXXX";
        if (!mkdtemp(tmpl.data()))
            std::abort();
        static std::string made = tmpl;
        std::atexit([] { std::filesystem::remove_all(made); });
        return tmpl;
    }();
    if (size == 0)
        return 0;
    size_t dataLength = std::min<size_t>(data[0], size - 1);
    std::string file = folder + "/item";
    write_file(file, data + 1, dataLength);
    write_file(lv::sidecar_path(file), data + 1 + dataLength, size - 1 - dataLength);

    lv::AppleDoubleContents contents;
    lv::read_sidecar(file, &contents);

    FSSpec fileSpec;
    if (lv::spec_from_path(file, &fileSpec) != noErr)
        return 0;
    FInfo info;
    FSpGetFInfo(&fileSpec, &info);
    SInt16 fork = 0;
    if (FSpOpenRF(&fileSpec, fsRdPerm, &fork) == noErr) {
        SInt32 length = 0;
        GetEOF(fork, &length);
        char buffer[256];
        SInt32 count = sizeof buffer;
        FSRead(fork, &count, buffer);
        FSClose(fork);
    }
    ResFileRefNum ref = FSpOpenResFile(&fileSpec, fsRdPerm);
    if (ref > 0) {
        for (SInt16 t = 1; t <= Count1Types(); ++t) {
            ResType type = 0;
            Get1IndType(&type, t);
            for (SInt16 i = 1; i <= Count1Resources(type); ++i) {
                Handle h = Get1IndResource(type, i);
                ResID id = 0;
                ResType got = 0;
                Str255 name;
                if (h)
                    GetResInfo(h, &id, &got, name);
            }
        }
        CloseResFile(ref);
    }
    return 0;
}
