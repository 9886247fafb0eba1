// "PICT" files: a 512-byte header (ignored), then the picture.
#include "platform/quickdraw/Pictures_p.h"
#include "platform/files/SafeWrite.h"

#include <cstdio>
#include <cstring>
#include <string>

using namespace lv;

// validate_picture runs before the handle is allocated, so *outPic ends up either null or a block
// that parsed through to its end opcode. The caller owns that handle. An fopen failure of whatever
// kind comes back as fnfErr.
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
    // Past the header, 12 bytes are the least that can hold picSize (2), the frame (8) and one
    // two-byte opcode.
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
    if (!path || !*path || !pic || !*pic)
        return paramErr;
    // Written beside the target and renamed over it, so a failure leaves the old file.
    lv::SafeFileWrite file(path);
    const std::string header(512, '\0');
    file.write(header);
    file.write(std::string_view(reinterpret_cast<const char*>(*pic), std::size_t(GetHandleSize(pic))));
    // Only commit's result is looked at, and whatever error it gives is reported as ioErr.
    return file.commit() == noErr ? OSErr(noErr) : OSErr(ioErr);
}
