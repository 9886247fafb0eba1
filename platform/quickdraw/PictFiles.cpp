// "PICT" files: a 512-byte header (ignored), then the picture.
#include "platform/quickdraw/Pictures_p.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

using namespace lv;

OSErr ReadPictFile(const char* path, PicHandle* outPic)
{
    *outPic = nullptr;
    std::FILE* f = std::fopen(path, "rb");
    if (!f)
        return fnfErr;
    std::vector<UInt8> bytes;
    UInt8 buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.insert(bytes.end(), buf, buf + n);
    bool readErr = std::ferror(f);
    std::fclose(f);
    if (readErr)
        return ioErr;
    if (bytes.size() < 512 + 12)
        return pictureDataErr;
    std::span<const UInt8> pict(bytes.data() + 512, bytes.size() - 512);
    OSErr err = validate_picture(pict);
    if (err != noErr)
        return err;
    Handle h = NewHandle(Size(pict.size()));
    if (!h)
        return memFullErr;
    std::memcpy(*h, pict.data(), pict.size());
    *outPic = PicHandle(h);
    return noErr;
}

OSErr WritePictFile(const char* path, PicHandle pic)
{
    if (!pic || !*pic)
        return paramErr;
    // Written beside the target and renamed over it, so a failure leaves the old file.
    std::string tmp = std::string(path) + ".XXXXXX";
    int fd = mkstemp(tmp.data());
    if (fd < 0)
        return ioErr;
    std::vector<UInt8> header(512, 0);
    bool ok = ::write(fd, header.data(), header.size()) == ssize_t(header.size());
    Size size = GetHandleSize(pic);
    ok = ok && ::write(fd, *pic, std::size_t(size)) == ssize_t(size);
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path) != 0) {
        ::unlink(tmp.c_str());
        return ioErr;
    }
    return noErr;
}
