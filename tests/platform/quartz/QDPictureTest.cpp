/*
 * Records a small QuickDraw picture in an offscreen world, loads its bytes through a data provider
 * and draws the result into a Quartz bitmap at twice its size. The same bytes are tried bare and
 * behind 512 zero bytes, and a truncated copy has to be refused.
 */
#include "QuartzTestSupport.h"
#include "platform/quartz/QDPicture.h"
#include "platform/quickdraw/QDOffscreen.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace lv::test;

namespace {

// A 20x10 picture: its left half red.
std::vector<UInt8> record_picture()
{
    CGrafPtr savedPort;
    GDHandle savedDevice;
    GetGWorld(&savedPort, &savedDevice);
    GWorldPtr world = nullptr;
    Rect frame { 0, 0, 10, 20 };
    NewGWorld(&world, 32, &frame, nullptr, nullptr, 0);
    SetGWorld(world, nullptr);
    PicHandle pic = OpenPicture(&frame);
    RGBColor red { 0xFFFF, 0, 0 };
    RGBForeColor(&red);
    Rect left { 0, 0, 10, 10 };
    PaintRect(&left);
    ClosePicture();
    // Copied out now, because KillPicture frees the handle that holds the bytes.
    std::vector<UInt8> bytes(reinterpret_cast<UInt8*>(*Handle(pic)), reinterpret_cast<UInt8*>(*Handle(pic)) + GetHandleSize(pic));
    KillPicture(pic);
    SetGWorld(savedPort, savedDevice);
    DisposeGWorld(world);
    return bytes;
}

TEST(QDPicture, PicturesDrawIntoQuartzContextsScaled)
{
    std::vector<UInt8> bytes = record_picture();
    // PICT files carry a 512-byte header before the picture data, while a picture in memory has
    // none; both forms must load.
    for (size_t header : { size_t(0), size_t(512) }) {
        std::vector<UInt8> data(header, 0);
        data.insert(data.end(), bytes.begin(), bytes.end());
        CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, data.data(), data.size(), nullptr);
        QDPictRef pict = QDPictCreateWithProvider(provider);
        CGDataProviderRelease(provider);
        ASSERT_NE(pict, nullptr) << header;
        CGRect b = QDPictGetBounds(pict);
        EXPECT_EQ(b.size.width, 20);
        EXPECT_EQ(b.size.height, 10);
        Image image(40, 20);
        CGContextRef c = context_over(image);
        EXPECT_EQ(QDPictDrawToCGContext(c, CGRectMake(0, 0, 40, 20), pict), noErr);
        CGContextRelease(c);
        EXPECT_EQ(image.at(5, 5), 0xFFFF0000u);
        // Red fills source columns 0 to 9, which become 0 to 19 at double size, so this is the
        // last red pixel.
        EXPECT_EQ(image.at(19, 19), 0xFFFF0000u);
        EXPECT_EQ(image.at(30, 10), 0xFFFFFFFFu); // never drawn: transparent, the white shows
        QDPictRelease(pict);
    }
    // Twelve bytes hold the size word and the frame, 10 bytes together, and just two bytes of what
    // follows.
    std::vector<UInt8> damaged(bytes.begin(), bytes.begin() + 12);
    CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, damaged.data(), damaged.size(), nullptr);
    EXPECT_EQ(QDPictCreateWithProvider(provider), nullptr);
    CGDataProviderRelease(provider);
}

}
