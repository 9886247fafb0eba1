// "PICT" files from outside through both file readers: the QuickDraw one (a 512-byte
// header, then the picture) and the Quartz picture wrapper (with or without the
// header). Playing pictures is the picture player target's work.
#include "platform/quartz/CGImage.h"
#include "platform/quartz/QDPicture.h"
#include "platform/quickdraw/Quickdraw.h"

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string file = [] {
        // The file is rewritten for every input: a memory file system keeps that cheap.
        std::string tmpl = std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/lv-fuzz-pict-XXXXXX";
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

    PicHandle pic = nullptr;
    if (ReadPictFile(file.c_str(), &pic) == noErr) {
        Rect bounds;
        QDGetPictureBounds(pic, &bounds);
        KillPicture(pic);
    }

    CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, data, size, nullptr);
    QDPictRef pict = QDPictCreateWithProvider(provider);
    if (pict) {
        QDPictGetBounds(pict);
        QDPictRelease(pict);
    }
    CGDataProviderRelease(provider);
    return 0;
}
