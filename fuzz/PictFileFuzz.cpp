// "PICT" files from outside through both file readers: the QuickDraw one (a 512-byte
// header, then the picture) and the Quartz picture wrapper (with or without the
// header). Playing pictures is the picture player target's work.
#include "FuzzInputFile.h"
#include "platform/quartz/CGImage.h"
#include "platform/quartz/QDPicture.h"
#include "platform/quickdraw/Quickdraw.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& file = lv::fuzz::write_input_file(data, size, "lv-fuzz-pict");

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
