#include "cocoa/DelayedAlerts.h"
#include "render/GWorldTempFile.h"
#include "render/IndexedMessageAlert.h"
#include "render/PictureWorlds.h"
#include "render/RenderFixture.h"

#include "platform/files/Resources.h"
#include "platform/files/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace lv::test;

class PictureWorlds : public RenderTest {
protected:
    // A 256 x 256 picture: four quarters in four colours.
    PicHandle quarters()
    {
        const Rect frame { 0, 0, 256, 256 };
        PageWorld port(frame);
        PicHandle pic = OpenPicture(&frame);
        const RGBColor colours[4] = { { 0xFFFF, 0, 0 }, { 0, 0xFFFF, 0 }, { 0, 0, 0xFFFF }, { 0, 0, 0 } };
        for (int i = 0; i < 4; ++i) {
            Rect q { SInt16((i / 2) * 128), SInt16((i % 2) * 128), SInt16((i / 2) * 128 + 128), SInt16((i % 2) * 128 + 128) };
            RGBForeColor(&colours[i]);
            PaintRect(&q);
        }
        ClosePicture();
        return pic;
    }
};

TEST_F(PictureWorlds, ARasterizedPictureKeepsItsWholeFrame)
{
    PicHandle pic = quarters();
    RasterizePictureInPlace(&pic);
    ASSERT_NE(pic, nullptr);
    const Rect frame { 0, 0, 256, 256 };
    PageWorld world(frame);
    DrawPicture(pic, &frame);
    Image img = world.image();
    EXPECT_EQ(img.at(10, 10) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(img.at(200, 10) & 0xFFFFFF, 0x00FF00u) << "the top-right quarter survives";
    EXPECT_EQ(img.at(10, 200) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(img.at(200, 200) & 0xFFFFFF, 0x000000u);
    KillPicture(pic);
}

TEST_F(PictureWorlds, APictureBecomesAWorldOfItsFrame)
{
    GWorldPtr world = reinterpret_cast<GWorldPtr>(1), mask = nullptr;
    EXPECT_FALSE(RenderPictureToWorld(&world, &mask, nullptr, nullptr, 32));
    EXPECT_EQ(world, nullptr);
    PicHandle pic = quarters();
    ASSERT_TRUE(RenderPictureToWorld(&world, &mask, pic, nullptr, 32));
    ASSERT_NE(world, nullptr);
    ASSERT_NE(mask, nullptr);
    Rect bounds = (*GetGWorldPixMap(world))->bounds;
    EXPECT_EQ(bounds.right, 256);
    DisposeGWorld(world);
    DisposeGWorld(mask);
    KillPicture(pic);
    const std::pair<SInt32, SInt32> cases[] = { { -250, -2 }, { 124, 0 }, { 250, 2 } };
    for (auto [v, q] : cases)
        EXPECT_EQ(DivideBy125(v), q);
}

}


namespace {

// Pixel rows stored in a temporary file come back exactly; a file of the wrong size is
// refused and leaves the world as it was; a world that cannot be read reports it.
TEST(GWorldTempFile, RowsComeBackExactlyAndAWrongSizedFileIsRefused)
{
    lv::test::reset_program_state();
    // Rows wider than 16,383 bytes.
    const Rect bounds { 0, 0, 3, 4200 };
    GWorldPtr world = nullptr, back = nullptr;
    ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
    ASSERT_EQ(NewGWorld(&back, 32, &bounds, nullptr, nullptr, 0), noErr);
    PixMapHandle pm = GetGWorldPixMap(world);
    const long rowBytes = GetPixRowBytes(pm);
    for (long y = 0; y < 3; ++y)
        for (long x = 0; x < 4200; ++x)
            reinterpret_cast<UInt32*>(GetPixBaseAddr(pm) + y * rowBytes)[x] = UInt32(0xFF000000u | (y << 16) | x);
    FSSpec file {};
    ASSERT_EQ(WriteGWorldToTempFile(world, &file), noErr);
    ASSERT_EQ(ReadGWorldFromTempFile(back, &file), noErr);
    PixMapHandle bm = GetGWorldPixMap(back);
    EXPECT_EQ(std::memcmp(GetPixBaseAddr(bm), GetPixBaseAddr(pm), std::size_t(rowBytes) * 3), 0);

    // A world of another height does not match the file: it is left alone.
    GWorldPtr shorter = nullptr;
    const Rect two { 0, 0, 2, 4200 };
    ASSERT_EQ(NewGWorld(&shorter, 32, &two, nullptr, nullptr, 0), noErr);
    PixMapHandle sm = GetGWorldPixMap(shorter);
    std::memset(GetPixBaseAddr(sm), 0x5A, std::size_t(GetPixRowBytes(sm)) * 2);
    EXPECT_EQ(ReadGWorldFromTempFile(shorter, &file), eofErr);
    EXPECT_EQ(static_cast<UInt8>(GetPixBaseAddr(sm)[100]), 0x5A);
    EXPECT_EQ(FSpDelete(&file), noErr);
    EXPECT_NE(ReadGWorldFromTempFile(back, &file), noErr) << "a file that is gone is an error";
    EXPECT_EQ(WriteGWorldToTempFile(nullptr, &file), paramErr);
    DisposeGWorld(shorter);
    DisposeGWorld(back);
    DisposeGWorld(world);
}

}

namespace {

TEST(LoadPictureIntoWorld, APictureResourceBecomesAWorldOfItsFrame)
{
    lv::test::reset_program_state();
    lv::test::TempFolder folder;
    FSSpec fsSpec = folder.fileSpec("Pictures.rsrc");
    FSpCreateResFile(&fsSpec, FOUR_CHAR_CODE("ZQLX"), FOUR_CHAR_CODE("rsrc"), 0);
    const ResFileRefNum saved = CurResFile();
    const ResFileRefNum file = FSpOpenResFile(&fsSpec, fsRdWrPerm);
    ASSERT_GE(file, 0);
    {
        Rect frame { 20, 30, 40, 70 };
        lv::test::PageWorld scratch({ 0, 0, 80, 80 });
        OpenCPicParams params { frame, 72 << 16, 72 << 16, -2, 0, 0 };
        PicHandle pic = OpenCPicture(&params);
        const RGBColor green { 0, 0x8000, 0 };
        RGBForeColor(&green);
        PaintRect(&frame);
        ForeColor(blackColor);
        ClosePicture();
        UseResFile(file);
        const unsigned char noName[1] = { 0 };
        AddResource(Handle(pic), FOUR_CHAR_CODE("PICT"), 700, noName);
        ASSERT_EQ(ResError(), noErr);
        WriteResource(Handle(pic));
        ReleaseResource(Handle(pic));
    }
    GWorldPtr world = LoadPictureIntoWorld(700);
    ASSERT_NE(world, nullptr);
    PixMapHandle pm = GetGWorldPixMap(world);
    const Rect bounds = (*pm)->bounds;
    EXPECT_EQ(bounds.top, 0);
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.bottom, 20);
    EXPECT_EQ(bounds.right, 40);
    EXPECT_EQ(reinterpret_cast<const UInt32*>(GetPixBaseAddr(pm) + 10 * GetPixRowBytes(pm))[20] & 0xFFFFFF, 0x008000u);
    DisposeGWorld(world);
    EXPECT_EQ(LoadPictureIntoWorld(701), nullptr) << "no such picture";
    CloseResFile(file);
    UseResFile(saved);
}

TEST_F(PictureWorlds, AnIndexedMessageIsShownInTheMessageAlert)
{
    (void)lv::take_pending_cocoa_alert(); // nothing else is waiting
    ShowIndexedMessageAlert(62);
    EXPECT_EQ(lv::take_pending_cocoa_alert(), 395);
}

}
