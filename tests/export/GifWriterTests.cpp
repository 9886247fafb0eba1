#include "export/GifExportSettings.h"
#include "export/GifWriter.h"
#include "foundation/QDStateSavers.h"
#include "foundation/ZQArray.h"
#include "foundation/ZQImageArray.h"
#include "platform/files/Files.h"
#include "platform/files/TempFolder.h"
#include "platform/quickdraw/Quickdraw.h"
#include "support/DetachedObjects.h"
#include "support/OutsideTools.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Rgb {
    UInt8 r, g, b;
    bool operator==(const Rgb&) const = default;
};

// A palette whose entries are far apart, so that colour matching cannot confuse them.
Rgb palette_entry(int i, int count)
{
    return Rgb { UInt8((i * 97) % 256), UInt8((i * 53 + 40) % 256), UInt8(count <= 1 ? 0 : (i * 255) / (count - 1)) };
}

class GifWriterTest : public ::testing::Test {
protected:
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override
    {
        for (GWorldPtr w : m_worlds)
            DisposeGWorld(w);
        ResetGifExportSettings();
        lv::test::reset_program_state();
    }

    GWorldPtr world(SInt32 width, SInt32 height, short depth, CTabHandle table = nullptr)
    {
        const Rect r { 0, 0, SInt16(height), SInt16(width) };
        GWorldPtr w = nullptr;
        EXPECT_EQ(NewGWorld(&w, depth, &r, table, nullptr, 0), noErr);
        m_worlds.push_back(w);
        return w;
    }

    // Writes the state's frame world as a GIF and answers the file's path.
    std::string write(GifWriterState& state, SInt32 width, SInt32 height, SInt32 interlace, SInt32 bits,
        SInt32 transparent = -1, ObjectRecHandle settings = nullptr)
    {
        const std::string path = m_folder / ("out" + std::to_string(m_files++) + ".gif");
        FSSpec fsSpec = m_folder.fileSpec("out" + std::to_string(m_files - 1) + ".gif");
        EXPECT_EQ(FSpCreate(&fsSpec, FOUR_CHAR_CODE("8BIM"), FOUR_CHAR_CODE("GIFf"), 0), noErr);
        SInt16 ref = 0;
        EXPECT_EQ(FSpOpenDF(&fsSpec, fsRdWrPerm, &ref), noErr);
        SetGifOutputFile(ref);
        EXPECT_EQ(WriteGifFile(&state, width, height, interlace, 0, transparent, bits, state.red, state.green, state.blue,
                      settings, nullptr),
            noErr);
        FSClose(ref);
        return path;
    }

    static void attach_frame(GifWriterState& state, GWorldPtr frame, int colours)
    {
        PixMapHandle pm = GetGWorldPixMap(frame);
        state.frameWorld = frame;
        state.framePixMap = pm;
        state.frameBase = reinterpret_cast<UInt8*>(GetPixBaseAddr(pm));
        state.rowBytes = SInt32(GetPixRowBytes(pm));
        state.sourceRect = (*pm)->bounds;
        state.width = state.sourceRect.right - state.sourceRect.left;
        state.height = state.sourceRect.bottom - state.sourceRect.top;
        state.colorCount = colours;
        for (int i = 0; i < colours; ++i) {
            const Rgb c = palette_entry(i, colours);
            state.red[i] = c.r;
            state.green[i] = c.g;
            state.blue[i] = c.b;
        }
    }

    static CTabHandle table(int colours)
    {
        CTabHandle t = NewColorTable(colours);
        for (int i = 0; i < colours; ++i) {
            const Rgb c = palette_entry(i, colours);
            (*t)->ctTable[i].value = SInt16(i);
            (*t)->ctTable[i].rgb = RGBColor { UInt16(c.r * 257), UInt16(c.g * 257), UInt16(c.b * 257) };
        }
        return t;
    }

    // The pixels ImageMagick decodes from frame `frame` of the file, the frames coalesced
    // so that each is the whole picture at its moment.
    static std::vector<Rgb> decode(const std::string& path, int frame = 0)
    {
        std::string raw;
        EXPECT_EQ(lv::test::run_program({ "convert", path, "-coalesce", "-depth", "8", "rgb:-" }, &raw), 0) << path;
        const std::string size = identify(path + "[0]", "%W %H");
        const size_t space = size.find(' ');
        const size_t pixels = size_t(std::stoi(size.substr(0, space))) * size_t(std::stoi(size.substr(space + 1)));
        std::vector<Rgb> out;
        for (size_t i = pixels * size_t(frame); i < pixels * size_t(frame + 1) && 3 * i + 2 < raw.size(); ++i)
            out.push_back(Rgb { UInt8(raw[3 * i]), UInt8(raw[3 * i + 1]), UInt8(raw[3 * i + 2]) });
        return out;
    }

    static std::string identify(const std::string& path, const char* format)
    {
        std::string out;
        EXPECT_EQ(lv::test::run_program({ "identify", "-format", format, path }, &out), 0);
        return out;
    }

    static std::vector<UInt8> bytes(const std::string& path)
    {
        std::ifstream f(path, std::ios::binary);
        return { std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>() };
    }

    // The repetition count of every NETSCAPE2.0 loop block in the file, in file order; -1
    // for a block whose sub-block is not the 3-byte loop one.
    static std::vector<int> loop_blocks(const std::string& path)
    {
        const std::vector<UInt8> file = bytes(path);
        const std::string tag = "NETSCAPE2.0";
        std::vector<int> repetitions;
        for (auto at = std::search(file.begin(), file.end(), tag.begin(), tag.end()); at != file.end();
             at = std::search(at + 1, file.end(), tag.begin(), tag.end())) {
            const std::size_t i = std::size_t(at - file.begin()) + tag.size();
            const bool loop = i + 4 < file.size() && file[i] == 3 && file[i + 1] == 1 && file[i + 4] == 0;
            repetitions.push_back(loop ? file[i + 2] | (file[i + 3] << 8) : -1);
        }
        return repetitions;
    }

    // Three frames of kFrameWidth x kFrameHeight drawn from ready-made images, 10, 20 and
    // 30 hundredths long: frame k is colour 1 everywhere with a square of colour 2 + k at
    // (4k, 3k). settings: the object whose animation settings apply.
    static constexpr int kColours = 8;
    static constexpr SInt32 kFrameWidth = 40, kFrameHeight = 30;
    std::string write_three_frames(ObjectRecHandle settings = nullptr)
    {
        gGifDither = 0;
        const SInt32 w = kFrameWidth, h = kFrameHeight;
        CTabHandle t = table(kColours);
        GWorldPtr frame = world(w, h, 8, t);
        GWorldPtr previous = world(w, h, 8, t);
        GWorldPtr source = world(w, h, 32);

        // Frame k: colour 1 everywhere, a square of colour 2 + k at (4k, 3k).
        auto paint = [&](int k) {
            StSaveGWorld saved(source);
            const Rgb back = palette_entry(1, kColours), fore = palette_entry(2 + k, kColours);
            RGBColor c { UInt16(back.r * 257), UInt16(back.g * 257), UInt16(back.b * 257) };
            RGBForeColor(&c);
            Rect all { 0, 0, SInt16(h), SInt16(w) };
            PaintRect(&all);
            c = RGBColor { UInt16(fore.r * 257), UInt16(fore.g * 257), UInt16(fore.b * 257) };
            RGBForeColor(&c);
            Rect square { SInt16(3 * k), SInt16(4 * k), SInt16(3 * k + 8), SInt16(4 * k + 8) };
            PaintRect(&square);
        };
        ZQImageArray images;
        for (int k = 0; k < 3; ++k) {
            paint(k);
            EXPECT_GT(images.AddImage(source, true, 0, 0), 0);
        }
        ZQArray times(4, nullptr, true);
        for (SInt32 v : { 0, 10, 30, 60 })
            times.AppendItem(&v, 4);

        GifWriterState state;
        attach_frame(state, frame, kColours);
        state.sourcePort = source;
        state.previousWorld = previous;
        state.previousPixMap = GetGWorldPixMap(previous);
        state.previousBase = reinterpret_cast<UInt8*>(GetPixBaseAddr(state.previousPixMap));
        state.frameCount = 3;
        SetGifFrameSources(&state, &times, &images, nullptr);
        // The first frame is the caller's: copied into the 8-bit world.
        EXPECT_TRUE(images.GetImage(source, 1));
        {
            StSaveGWorld saved(frame);
            CopyBits(GetPortBitMapForCopyBits(source), GetPortBitMapForCopyBits(frame), &state.sourceRect, &state.sourceRect,
                srcCopy, nullptr);
        }
        return write(state, w, h, 0, 3, 0, settings);
    }

    lv::test::TempFolder m_folder;
    int m_files = 0;
    std::vector<GWorldPtr> m_worlds;
};

TEST_F(GifWriterTest, StillImagesDecodeToTheirPixels)
{
    const struct {
        SInt32 width, height, colours, bits, interlace;
        int pattern;
    } cases[] = {
        { 1, 1, 2, 1, 0, 0 }, // code size 2: clear, the pixel, end
        { 3, 4, 4, 2, 1, 1 }, // four rows: interlacing is not used
        { 37, 23, 16, 4, 1, 1 }, // interlaced: five passes of rows reach the same pixels
        { 37, 23, 16, 4, 0, 1 },
        { 300, 200, 256, 8, 0, 2 }, // busy enough to fill the table and clear it
        { 64, 64, 2, 1, 0, 3 }, // one long run
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " bits " + std::to_string(c.bits)
            + " interlace " + std::to_string(c.interlace));
        GWorldPtr frame = world(c.width, c.height, 8, table(c.colours));
        GifWriterState state;
        attach_frame(state, frame, c.colours);
        std::vector<Rgb> expected;
        for (SInt32 y = 0; y < c.height; ++y) {
            for (SInt32 x = 0; x < c.width; ++x) {
                int index = 0;
                if (c.pattern == 1)
                    index = (x * 3 + y * 5 + (x * y) / 7) % c.colours;
                else if (c.pattern == 2)
                    index = int((UInt32(x) * 2654435761u ^ UInt32(y) * 40503u) >> 7) % c.colours;
                else if (c.pattern == 3)
                    index = 1;
                state.frameBase[y * state.rowBytes + x] = UInt8(index);
                expected.push_back(palette_entry(index, c.colours));
            }
        }
        const std::string path = write(state, c.width, c.height, c.interlace, c.bits);
        EXPECT_EQ(decode(path), expected);
        EXPECT_EQ(identify(path, "%w %h"), std::to_string(c.width) + " " + std::to_string(c.height));
        const std::vector<UInt8> b = bytes(path);
        ASSERT_GT(b.size(), 13u);
        EXPECT_EQ(std::string(b.begin(), b.begin() + 6), "GIF89a");
        EXPECT_EQ(b[10], 0x80 | ((c.bits - 1) << 4) | (c.bits - 1));
        EXPECT_EQ(b.back(), 0x3B);
        const size_t image = 13 + 3 * (size_t(1) << c.bits) + 8;
        ASSERT_GT(b.size(), image + 10);
        EXPECT_EQ(b[image], 0x2C);
        EXPECT_EQ(b[image + 9], (c.interlace && c.height > 4) ? 0x40 : 0);
        EXPECT_EQ(b[image + 10], std::max<SInt32>(c.bits, 2)) << "the LZW code size";
    }
}

TEST_F(GifWriterTest, SubBlocksHoldAtMost254BytesAndEndOnce)
{
    GWorldPtr frame = world(300, 200, 8, table(256));
    GifWriterState state;
    attach_frame(state, frame, 256);
    for (SInt32 y = 0; y < 200; ++y)
        for (SInt32 x = 0; x < 300; ++x)
            state.frameBase[y * state.rowBytes + x] = UInt8((x * 7 + y * 13) ^ (x * y));
    const std::vector<UInt8> b = bytes(write(state, 300, 200, 0, 8));
    size_t at = 13 + 3 * 256 + 8 + 11;
    int full = 0;
    for (;;) {
        ASSERT_LT(at, b.size());
        const UInt8 count = b[at];
        if (count == 0)
            break;
        EXPECT_LE(count, 254);
        full += count == 254;
        at += 1 + count;
    }
    EXPECT_GT(full, 10);
    EXPECT_EQ(at + 2, b.size()) << "the block terminator, then the trailer";
}

TEST_F(GifWriterTest, ControlExtensionCarriesTransparencyAndDelay)
{
    GWorldPtr frame = world(5, 5, 8, table(4));
    GifWriterState state;
    attach_frame(state, frame, 4);
    const std::vector<UInt8> plain = bytes(write(state, 5, 5, 0, 2));
    const size_t gce = 13 + 3 * 4;
    EXPECT_EQ(plain[gce + 3], 4) << "leave in place, no transparency";
    EXPECT_EQ(plain[gce + 4] | (plain[gce + 5] << 8), 12) << "a still image without settings waits 0.12 s";
    EXPECT_EQ(plain[gce + 6], 0xFF);
    const std::vector<UInt8> clear = bytes(write(state, 5, 5, 0, 2, 3));
    EXPECT_EQ(clear[gce + 3], 5);
    EXPECT_EQ(clear[gce + 6], 3);
}

// An animation from ready-made frames: every frame after the first is cut to the box
// that changed, the rest of it transparent, and the file plays back the frames.
TEST_F(GifWriterTest, AnimationFramesKeepOnlyWhatChanged)
{
    const SInt32 w = kFrameWidth, h = kFrameHeight;
    const std::string path = write_three_frames();

    EXPECT_EQ(identify(path, "%T,"), "10,20,30,");
    // The later frames are only the boxes that changed.
    EXPECT_EQ(identify(path, "%w %h %X %Y|"), "40 30 +0 +0|12 11 +0 +0|12 11 +4 +3|");
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE("frame " + std::to_string(k));
        std::vector<Rgb> expected;
        for (SInt32 y = 0; y < h; ++y)
            for (SInt32 x = 0; x < w; ++x) {
                const bool in = x >= 4 * k && x < 4 * k + 8 && y >= 3 * k && y < 3 * k + 8;
                expected.push_back(palette_entry(in ? 2 + k : 1, kColours));
            }
        EXPECT_EQ(decode(path, k), expected);
    }
    // Every frame carries the loop block, and all of them the same count as the first
    // (players take it from whichever frame they meet it in).
    EXPECT_EQ(loop_blocks(path), std::vector<int>(3, 0)) << "three frames, each looping for ever";
}

// The loop slider of the animation's settings gives the file its loop count, even when
// the frames come from ready-made images, and every frame's block carries the same count
// as the first (players read it from whichever frame they meet it in). A loop count n
// plays n times: n - 1 repetitions; one play needs no block; the slider's end, for ever.
TEST_F(GifWriterTest, EveryFrameLoopsAsTheSettingsLoopSliderSays)
{
    const struct {
        int slider;
        std::vector<int> blocks; // repetitions per frame
        const char* pillowLoop; // what Pillow reads from the file
    } cases[] = {
        { 0, { 0, 0, 0 }, "0" }, // no count: for ever
        { 1, {}, "None" }, // played once: no block at all
        { 3, { 2, 2, 2 }, "2" },
        { 60, { 99, 99, 99 }, "99" }, // the slider's steps of 5 plays: 100 plays
        { 99, { 10624, 10624, 10624 }, "10624" }, // the last step: 10625 plays
        { 100, { 0, 0, 0 }, "0" }, // the slider's end: for ever
    };
    lv::test::DetachedObjects objects;
    for (const auto& c : cases) {
        SCOPED_TRACE("loop slider " + std::to_string(c.slider));
        ObjectRecHandle settings = objects.make();
        (*settings)->set_loopingSliderVal(UInt32(c.slider));
        const std::string path = write_three_frames(settings);
        EXPECT_EQ(loop_blocks(path), c.blocks);
        EXPECT_EQ(identify(path, "%T,"), "10,20,30,") << "the timeline's delays stay";
        // Pillow, an outside reader, finds the same count.
        std::string pillow;
        ASSERT_EQ(lv::test::run_program({ "/usr/bin/python3", "-c",
                                            "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\n"
                                            "print(im.info.get('loop'), im.n_frames)",
                                            path },
                      &pillow),
            0);
        EXPECT_EQ(pillow, std::string(c.pillowLoop) + " 3\n");
    }
}

}
