// Scanning pictures through recording bottlenecks: what a picture draws, whether it
// carries PostScript, where its runs of bit transfers end, bounded buffers for pictures
// from outside, the band replay, and Paste dropping a picture that draws nothing.
#include "support/DocumentFixture.h"

#include "platform/quickdraw/QDOffscreen.h"
#include "postscript/PictureScan.h"
#include "shell/menus/Paste.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace lv::test;

// A picture recorded from what `draw` does in a scratch world of the given frame.
PicHandle record(const Rect& frame, const std::function<void()>& draw)
{
    GWorldPtr world = nullptr;
    CGrafPtr savedPort = nullptr;
    GDHandle savedDevice = nullptr;
    GetGWorld(&savedPort, &savedDevice);
    if (NewGWorld(&world, 32, &frame, nullptr, nullptr, 0) != noErr)
        return nullptr;
    SetGWorld(world, nullptr);
    ClipRect(&frame);
    PicHandle picture = OpenPicture(&frame);
    draw();
    ClosePicture();
    SetGWorld(savedPort, savedDevice);
    DisposeGWorld(world);
    return picture;
}

// A bit transfer of a small world into the port being recorded.
void copy_bits_at(SInt16 left, SInt16 top)
{
    GWorldPtr source = nullptr;
    Rect r { 0, 0, 4, 4 };
    if (NewGWorld(&source, 32, &r, nullptr, nullptr, 0) != noErr)
        return;
    CGrafPtr port = nullptr;
    GetPort(&port);
    Rect to { top, left, SInt16(top + 4), SInt16(left + 4) };
    CopyBits(GetPortBitMapForCopyBits(source), GetPortBitMapForCopyBits(port), &r, &to, srcCopy, nullptr);
    DisposeGWorld(source);
}

void paint_rect(SInt16 left, SInt16 top, SInt16 size)
{
    Rect r { top, left, SInt16(top + size), SInt16(left + size) };
    PaintRect(&r);
}

class PictureScanTest : public DocumentTest { };

TEST_F(PictureScanTest, TellsWhetherAPictureDrawsAndCarriesPostScript)
{
    const Rect frame { 0, 0, 40, 40 };
    struct Case {
        const char* name;
        std::function<void()> draw;
        bool draws;
        bool carriesPostScript;
        std::vector<UInt8> kinds;
    };
    const std::vector<Case> cases = {
        { "comments only", [] { PicComment(130, 0, nullptr); PicComment(131, 0, nullptr); }, false, false,
            { kScanComment, kScanComment } },
        { "PostScript comments only", [] { PicComment(190, 0, nullptr); PicComment(191, 0, nullptr); }, false,
            true, { kScanComment, kScanComment } },
        { "a rectangle", [] { paint_rect(2, 2, 10); }, true, false, { kScanRect } },
        { "an oval and a line", [] {
              Rect r { 1, 1, 20, 30 };
              PaintOval(&r);
              MoveTo(0, 0);
              LineTo(30, 30);
          },
            true, false, { kScanOval, kScanLine } },
        { "bits inside PostScript", [] {
              PicComment(190, 0, nullptr);
              copy_bits_at(5, 5);
              PicComment(191, 0, nullptr);
          },
            true, true, { kScanComment, kScanBits, kScanComment } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PicHandle picture = record(frame, c.draw);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(bool(ScanPicture(picture)), c.draws);
        const lv::PictureScanResult found = lv::last_picture_scan();
        EXPECT_EQ(found.carriesPostScript, c.carriesPostScript);
        ASSERT_EQ(found.opcodeCount, SInt32(c.kinds.size()));
        for (std::size_t i = 0; i < c.kinds.size(); ++i)
            EXPECT_EQ(lv::scanned_opcode_kind(SInt32(i)), c.kinds[i]) << "opcode " << i;
        KillPicture(picture);
    }
}

TEST_F(PictureScanTest, BandsEndAfterEachRunOfBitTransfers)
{
    // bits bits rect bits rect bits: bands end at 2, 4 and, the picture ending in a
    // run of bits, at its opcode count 6.
    PicHandle picture = record({ 0, 0, 40, 40 }, [] {
        copy_bits_at(0, 0);
        copy_bits_at(4, 0);
        paint_rect(10, 10, 5);
        copy_bits_at(8, 0);
        paint_rect(20, 20, 5);
        copy_bits_at(12, 0);
    });
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(ScanPicture(picture));
    const lv::PictureScanResult found = lv::last_picture_scan();
    EXPECT_EQ(found.opcodeCount, 6);
    ASSERT_EQ(found.bandCount, 3);
    EXPECT_EQ(lv::scanned_band_end(0), 2);
    EXPECT_EQ(lv::scanned_band_end(1), 4);
    EXPECT_EQ(lv::scanned_band_end(2), 6);
    KillPicture(picture);
}

TEST_F(PictureScanTest, PicturesBeyondTheBuffersAreCountedWithoutOverrun)
{
    // 7200 opcodes in 150 runs of bits (48 opcodes a run: bits, 45 rectangles, a
    // comment, a rectangle): the kinds past 6000 and the bands past 100 are not kept,
    // the count is still right.
    PicHandle picture = record({ 0, 0, 40, 40 }, [] {
        for (int run = 0; run < 150; ++run) {
            copy_bits_at(0, 0);
            for (int i = 0; i < 45; ++i)
                paint_rect(SInt16(i % 30), 2, 3);
            PicComment(100, 0, nullptr);
            paint_rect(1, 1, 1);
        }
    });
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(ScanPicture(picture));
    const lv::PictureScanResult found = lv::last_picture_scan();
    EXPECT_EQ(found.opcodeCount, 150 * 48);
    EXPECT_EQ(found.bandCount, SInt32(kScanMaxBands));
    EXPECT_EQ(lv::scanned_opcode_kind(SInt32(kScanMaxOpcodes) - 1), kScanRect);
    EXPECT_EQ(lv::scanned_opcode_kind(SInt32(kScanMaxOpcodes)), 255);
    KillPicture(picture);
}

TEST_F(PictureScanTest, BandReplayDrawsOneBandAtATime)
{
    // A black square, then bits, then a second black square: the first band holds the
    // first square and the bits, the second band the second square.
    const Rect frame { 0, 0, 40, 40 };
    PicHandle picture = record(frame, [] {
        paint_rect(2, 2, 8);
        copy_bits_at(30, 30);
        paint_rect(20, 20, 8);
    });
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(ScanPicture(picture));
    ASSERT_EQ(lv::last_picture_scan().bandCount, 1);

    GWorldPtr world = nullptr;
    ASSERT_EQ(NewGWorld(&world, 32, &frame, nullptr, nullptr, 0), noErr);
    CGrafPtr savedPort = nullptr;
    GDHandle savedDevice = nullptr;
    GetGWorld(&savedPort, &savedDevice);
    SetGWorld(world, nullptr);
    EraseRect(&frame);
    auto black = [&](SInt16 h, SInt16 v) {
        RGBColor c {};
        GetCPixel(h, v, &c);
        return c.red == 0 && c.green == 0 && c.blue == 0;
    };
    lv::set_band_replay_rects(frame, frame);
    ReplayPictureBand(picture, &frame);
    EXPECT_TRUE(black(5, 5));
    EXPECT_FALSE(black(24, 24));
    EXPECT_EQ(GetPortGrafProcs(world), nullptr) << "the port's procedures are put back";
    EraseRect(&frame);
    ReplayPictureBand(picture, &frame);
    EXPECT_FALSE(black(5, 5));
    EXPECT_TRUE(black(24, 24));
    SetGWorld(savedPort, savedDevice);
    DisposeGWorld(world);
    KillPicture(picture);
}

TEST_F(PictureScanTest, PasteDropsAPictureThatDrawsNothing)
{
    PicHandle empty = record({ 0, 0, 40, 40 }, [] { PicComment(130, 0, nullptr); });
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(lv::place_picture_object(empty)) << "the picture is killed, no object made";
    EXPECT_EQ(gTopObjectHandle, nullptr);

    PicHandle drawn = record({ 0, 0, 40, 40 }, [] { paint_rect(4, 4, 10); });
    ASSERT_NE(drawn, nullptr);
    EXPECT_TRUE(lv::place_picture_object(drawn));
    ASSERT_NE(gTopObjectHandle, nullptr);
    EXPECT_EQ(lv::kind_of(gTopObjectHandle), unsigned(kPictureObject));
}

}
