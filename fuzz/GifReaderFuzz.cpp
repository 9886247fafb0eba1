// GIF files from outside through the reader: the screen, the blocks and every image
// decoded, whatever the bytes claim.
#include "export/GifReader.h"
#include "platform/quickdraw/Quickdraw.h"

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string file = [] {
        std::string tmpl = std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/lv-fuzz-gif-XXXXXX";
        int fd = mkstemp(tmpl.data());
        if (fd < 0)
            std::abort();
        ::close(fd);
        static std::string made = tmpl;
        std::atexit([] { ::unlink(made.c_str()); });
        return tmpl;
    }();
    int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0 || (size && ::write(fd, data, size) != ssize_t(size)))
        std::abort();
    ::close(fd);

    FSSpec fsSpec {};
    if (lv::spec_from_path(file, &fsSpec) != noErr)
        std::abort();
    CTabHandle table = NewColorTable(256);
    if (OpenGifFile(&fsSpec, table) == 0) {
        for (int images = 0; images < 64 && NextGifImage(nullptr) == 0; ++images) {
            GWorldPtr world = nullptr;
            const SInt16 status = DecodeGifImage(table, &world);
            if (world)
                DisposeGWorld(world);
            if (status != 0)
                break;
        }
    }
    CloseGifFile();
    SInt32 count = 0;
    CountGifImages(&count, &fsSpec);
    DisposeCTable(table);
    return 0;
}
