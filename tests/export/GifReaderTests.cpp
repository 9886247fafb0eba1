/*
 * Tests the GIF reader with files from the program's own writer, from ImageMagick and from byte
 * strings put together by hand, some of them broken on purpose. Nearly everything passes through
 * the fixture's read(), which opens a file, steps from image to image, decodes each one and copies
 * out its pixels before closing. The reader keeps its open file and position between calls, so
 * open, next, decode and close must come in that order. It also rewrites the colour table it is
 * given, so colours have to be looked up before the next image is read.
 */
#include "export/GifReader.h"
#include "export/GifWriter.h"
#include "platform/files/Files.h"
#include "platform/files/TempFolder.h"
#include "platform/quickdraw/Quickdraw.h"
#include "support/OutsideTools.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<UInt8>;

// A GIF built byte by byte: a 2-bit screen table and one image whose LZW data is given.
Bytes hand_made(UInt16 width, UInt16 height, const Bytes& data, UInt8 minimumCodeSize = 2, bool trailer = true)
{
    // Sizes are stored low byte first. The flag byte 0x81 announces a screen table of 2 to the
    // power 1 + 1, that is four entries, which the loop fills with the greys 0, 60, 120 and 180.
    Bytes b = { 'G', 'I', 'F', '8', '9', 'a', UInt8(width), UInt8(width >> 8), UInt8(height), UInt8(height >> 8), 0x81, 0, 0 };
    for (int i = 0; i < 4; ++i)
        b.insert(b.end(), { UInt8(i * 60), UInt8(i * 60), UInt8(i * 60) });
    // The image sits at the origin and covers the whole screen; its zero flag byte means no table
    // of its own and no interlacing.
    b.insert(b.end(), { 0x2C, 0, 0, 0, 0, UInt8(width), UInt8(width >> 8), UInt8(height), UInt8(height >> 8), 0, minimumCodeSize });
    // A block's length is a single byte, so the data is split at 255: 600 bytes become blocks of
    // 255, 255 and 90. The zero pushed afterwards is the empty block that ends the data.
    for (size_t at = 0; at < data.size(); at += 255) {
        const size_t n = std::min<size_t>(255, data.size() - at);
        b.push_back(UInt8(n));
        b.insert(b.end(), data.begin() + long(at), data.begin() + long(at + n));
    }
    b.push_back(0);
    if (trailer)
        b.push_back(0x3B);
    return b;
}

// 3-bit codes, low bits first.
Bytes pack_codes(const std::vector<int>& codes, int width = 3)
{
    Bytes out;
    UInt32 acc = 0;
    int bits = 0;
    for (int c : codes) {
        // For the codes 4, 1, 2, 5 the first three fill nine bits and give the byte 0x8C; the bit
        // left over and the 5 above it then give 0x0A. The default width of 3 is one more than the
        // minimum code size of 2, and is right until the reader's table reaches eight codes.
        acc |= UInt32(c) << bits;
        bits += width;
        while (bits >= 8) {
            out.push_back(UInt8(acc));
            acc >>= 8;
            bits -= 8;
        }
    }
    // The last code may end inside a byte, which is then filled up with zero bits.
    if (bits > 0)
        out.push_back(UInt8(acc));
    return out;
}

class GifReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        // 256 entries are enough for the largest palette a GIF can carry.
        m_table = NewColorTable(256);
    }
    void TearDown() override
    {
        CloseGifFile();
        DisposeCTable(m_table);
        lv::test::reset_program_state();
    }

    // Writes the bytes under a fresh numbered name, so no call overwrites an earlier file whose
    // spec is still in use.
    FSSpec file(const Bytes& bytes)
    {
        const std::string name = "in" + std::to_string(m_files++) + ".gif";
        std::ofstream(m_folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        return m_folder.fileSpec(name);
    }

    // What read() collected. The image count includes an image whose decoding failed, so it can
    // exceed the number of pixel lists; width and height are those of the last image that gave a
    // world.
    struct Decoded {
        SInt16 status = 0;
        int images = 0;
        std::vector<Bytes> pixels; // rows of indices, image after image
        std::vector<std::vector<RGBColor>> colours; // the same through the table in force
        int width = 0, height = 0;
        std::vector<UInt16> delays;
    };

    // Reads every image of the file; stops at the first status that is not 0.
    Decoded read(const FSSpec& fsSpec)
    {
        Decoded d;
        d.status = OpenGifFile(&fsSpec, m_table);
        // The limit of 100 images bounds the loop for damaged files; reaching it is not reported
        // as an error.
        while (d.status == 0 && d.images < 100) {
            UInt16 delay = 0;
            const SInt16 next = NextGifImage(&delay);
            // This status is the normal end of the file, so the loop stops with the overall status
            // still 0.
            if (next == kGifImageComplete)
                break;
            if (next != 0) {
                d.status = next;
                break;
            }
            GWorldPtr world = nullptr;
            d.status = DecodeGifImage(m_table, &world);
            // The world is looked at whatever the status says: a decode that fails partway may
            // still return one, and it must be both recorded and disposed of.
            if (world) {
                PixMapHandle pm = GetGWorldPixMap(world);
                const Rect b = (*pm)->bounds;
                d.width = b.right - b.left;
                d.height = b.bottom - b.top;
                Bytes all;
                auto* base = reinterpret_cast<UInt8*>(GetPixBaseAddr(pm));
                // Copies just the visible width of each row, because a row in memory may be padded
                // beyond it.
                for (int y = 0; y < d.height; ++y)
                    all.insert(all.end(), base + y * GetPixRowBytes(pm), base + y * GetPixRowBytes(pm) + d.width);
                std::vector<RGBColor> rgb;
                // Turned into colours now, while the table still belongs to this image; the next
                // one may bring its own.
                for (UInt8 v : all)
                    rgb.push_back(entry(v));
                d.pixels.push_back(all);
                d.colours.push_back(rgb);
                DisposeGWorld(world);
            }
            ++d.images;
            d.delays.push_back(delay);
        }
        CloseGifFile();
        return d;
    }

    RGBColor entry(int i) const { return (*m_table)->ctTable[i].rgb; }

    lv::test::TempFolder m_folder;
    int m_files = 0;
    CTabHandle m_table = nullptr;
};

TEST_F(GifReaderTest, ReadsBackWhatTheWriterWrote)
{
    // The colour count is 2 to the power of the bits in each case. The sizes run from a single
    // pixel to rows wider than 255, with and without interlacing.
    const struct {
        SInt32 width, height, colours, bits, interlace;
    } cases[] = { { 1, 1, 2, 1, 0 }, { 37, 23, 16, 4, 1 }, { 300, 200, 256, 8, 0 }, { 120, 9, 8, 3, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const Rect r { 0, 0, SInt16(c.height), SInt16(c.width) };
        GWorldPtr frame = nullptr;
        ASSERT_EQ(NewGWorld(&frame, 8, &r, nullptr, nullptr, 0), noErr);
        // The writer takes its indices straight from the frame's memory through this state, so the
        // frame has to live until the file is written.
        GifWriterState state;
        PixMapHandle pm = GetGWorldPixMap(frame);
        state.frameWorld = frame;
        state.frameBase = reinterpret_cast<UInt8*>(GetPixBaseAddr(pm));
        state.rowBytes = SInt32(GetPixRowBytes(pm));
        state.sourceRect = r;
        Bytes expected;
        for (SInt32 y = 0; y < c.height; ++y)
            for (SInt32 x = 0; x < c.width; ++x) {
                // Neighbouring rows get different patterns, so rows put back in the wrong order
                // after interlacing would not match.
                const UInt8 v = UInt8(((x * 7) ^ (y * 13) ^ (x * y)) % c.colours);
                state.frameBase[y * state.rowBytes + x] = v;
                expected.push_back(v);
            }
        // Each channel follows its own ramp, so exchanged channels would show in the table read
        // back.
        for (int i = 0; i < c.colours; ++i) {
            state.red[i] = i;
            state.green[i] = 255 - i;
            state.blue[i] = (i * 3) & 0xFF;
        }
        const std::string name = "w" + std::to_string(c.width) + ".gif";
        FSSpec fsSpec = m_folder.fileSpec(name);
        ASSERT_EQ(FSpCreate(&fsSpec, FOUR_CHAR_CODE("8BIM"), FOUR_CHAR_CODE("GIFf"), 0), noErr);
        SInt16 ref = 0;
        ASSERT_EQ(FSpOpenDF(&fsSpec, fsRdWrPerm, &ref), noErr);
        SetGifOutputFile(ref);
        ASSERT_EQ(WriteGifFile(&state, c.width, c.height, c.interlace, 0, -1, c.bits, state.red, state.green, state.blue,
                      nullptr, nullptr),
            noErr);
        // Closed before reading, so that the reader finds the finished file.
        FSClose(ref);
        DisposeGWorld(frame);

        const Decoded d = read(fsSpec);
        EXPECT_EQ(d.status, 0);
        ASSERT_EQ(d.images, 1);
        EXPECT_EQ(d.width, c.width);
        EXPECT_EQ(d.pixels[0], expected);
        // ctSize is the number of entries less one: 4 bits give 15, though the table was created
        // with 256 entries.
        EXPECT_EQ((*m_table)->ctSize, (1 << c.bits) - 1);
        // The writer stored 255 - 1 = 254 for this entry; the reader puts the byte in the upper
        // half and leaves the lower half zero, giving 0xFE00.
        EXPECT_EQ(entry(1).green, UInt16(254 << 8));
        SInt32 count = 0;
        EXPECT_EQ(CountGifImages(&count, &fsSpec), 0);
        EXPECT_EQ(count, 1);
    }
}

TEST_F(GifReaderTest, ReadsAnInterlacedAnimationMadeByImageMagick)
{
    const std::string path = m_folder / "magick.gif";
    ASSERT_EQ(lv::test::run_program({ "convert", "-delay", "7", "-size", "20x10", "xc:red", "-delay", "30", "-size", "20x10",
                  "gradient:blue-yellow", "-interlace", "GIF", "-loop", "0", path }),
        0);
    FSSpec fsSpec = m_folder.fileSpec("magick.gif");
    const Decoded d = read(fsSpec);
    EXPECT_EQ(d.status, 0);
    ASSERT_EQ(d.images, 2);
    EXPECT_EQ(d.delays, (std::vector<UInt16> { 7, 30 }));
    // The second image's rows run from blue down to yellow, whatever order they came in.
    const RGBColor topRow = d.colours[1][0];
    // Index 9 * 20 is the first pixel of the tenth and last row.
    const RGBColor last = d.colours[1][size_t(9 * 20)];
    // The bounds are loose because the gradient is reduced to a palette and the end colours need
    // not survive exactly.
    EXPECT_GT(topRow.blue, 0xC000);
    EXPECT_GT(last.red, 0xC000);
    EXPECT_GT(last.green, 0xC000);
    const RGBColor red = d.colours[0][55];
    EXPECT_EQ(red.red >> 8, 255);
    EXPECT_EQ(red.green >> 8, 0);
    SInt32 count = 0;
    EXPECT_EQ(CountGifImages(&count, &fsSpec), 0);
    EXPECT_EQ(count, 2);
}

TEST_F(GifReaderTest, HostileFilesEndWithAnError)
{
    // Clear 4, then pixels 1 and 2, end 5: a valid 2 x 1 image.
    const Bytes good = hand_made(2, 1, pack_codes({ 4, 1, 2, 5 }));
    // The valid file has to pass first, otherwise the errors below could come from the way
    // hand_made builds files.
    ASSERT_EQ(read(file(good)).status, 0);
    // With a code size of 2 the pixels are 0 to 3, 4 clears, 5 ends and 6 is the first free code.
    // After 4, 1 the reader can accept 6 at most, so 7 is corrupt; directly after a clear even 6
    // is, as nothing has been added yet. A minimum size of 12 would need 13-bit codes, past the
    // format's limit of 12.
    const struct {
        const char* what;
        Bytes bytes;
        SInt16 status;
    } cases[] = {
        { "not a GIF", Bytes { 'P', 'N', 'G', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, kGifNotAGif },
        { "empty", Bytes {}, kGifNotAGif },
        { "huge dimensions", hand_made(65535, 65535, pack_codes({ 4, 1, 5 })), kGifTooLarge },
        // 35 bytes claiming 8192 x 8192: within the side limit, past the pixel limit of
        // every image reader; refused before anything is allocated.
        { "8192 x 8192", hand_made(8192, 8192, pack_codes({ 4, 1, 5 })), kGifTooLarge },
        { "zero width", hand_made(0, 5, pack_codes({ 4, 1, 5 })), kGifTooLarge },
        { "code past the next free one", hand_made(4, 4, pack_codes({ 4, 1, 7, 5 })), kGifCorruptCode },
        { "first code not a pixel", hand_made(4, 4, pack_codes({ 4, 6, 5 })), kGifCorruptCode },
        { "code size too large", hand_made(4, 4, pack_codes({ 4, 1, 5 }), 12), kGifCorruptCode },
        { "block introducer unknown", [] {
             Bytes b = hand_made(2, 1, pack_codes({ 4, 1, 2, 5 }), 2, false);
             // 0x99 stands where the trailer or another block should begin and matches none of the
             // format's introducers.
             b.push_back(0x99);
             return b;
         }(),
            SInt16(paramErr) },
        { "missing trailer", hand_made(2, 1, pack_codes({ 4, 1, 2, 5 }), 2, false), kGifTruncated },
    };
    for (const auto& c : cases)
        EXPECT_EQ(read(file(c.bytes)).status, c.status) << c.what;

}

// The longest strings a file can hold: every code names the string just added plus one
// pixel, until the table is full. The expansion stack must hold the last, 4091 pixels.
TEST_F(GifReaderTest, LongestCodeChainsFitTheStack)
{
    std::vector<std::pair<int, int>> codes { { 4, 3 }, { 1, 3 } };
    int width = 3;
    long pixels = 1, length = 1;
    // Code 6 stands for two pixels, 7 for three, and so on to 4095 with 4091. All lengths from 1
    // to 4091 add up to 8370186 pixels, which fit into 4096 x 4096.
    for (int free = 6; free < 4096;) {
        codes.push_back({ free, width });
        pixels += ++length;
        ++free;
        // The width grows as soon as the next code no longer fits: after 7 is sent, free is 8 and
        // codes take four bits. At 4096 it stays at 12, so the end code is sent with 12 bits.
        if (free >= (1 << width) && width < 12)
            ++width;
    }
    codes.push_back({ 5, width });
    Bytes data;
    UInt32 acc = 0;
    int bits = 0;
    // Same packing as pack_codes, but with a width for each code. At most 7 bits are left over
    // before 12 more come in, so 32 bits are plenty.
    for (auto [c, w] : codes) {
        acc |= UInt32(c) << bits;
        bits += w;
        while (bits >= 8) {
            data.push_back(UInt8(acc));
            acc >>= 8;
            bits -= 8;
        }
    }
    if (bits)
        data.push_back(UInt8(acc));
    const UInt16 side = 4096;
    ASSERT_LT(pixels, long(side) * side);
    const Decoded d = read(file(hand_made(side, side, data)));
    EXPECT_EQ(d.status, 0);
    ASSERT_EQ(d.images, 1);
    // The last pixel of the longest string must have arrived, which puts the end of the data at
    // the computed position.
    EXPECT_EQ(d.pixels[0][size_t(pixels - 1)], 1);
    EXPECT_EQ(d.pixels[0][size_t(pixels)], 0) << "the rest stays the background";
}

TEST_F(GifReaderTest, EveryTruncationAndMutationEndsCleanly)
{
    const std::string path = m_folder / "base.gif";
    ASSERT_EQ(lv::test::run_program({ "convert", "-size", "24x16", "plasma:fractal", "-seed", "3", "-colors", "64", "(",
                  "-size", "24x16", "xc:white", ")", "-loop", "0", path }),
        0);
    std::ifstream in(path, std::ios::binary);
    const Bytes base { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    ASSERT_GT(base.size(), 100u);
    const Decoded whole = read(file(base));
    // The undamaged file has to read completely, or the failures expected below would prove
    // nothing.
    ASSERT_EQ(whole.status, 0);
    ASSERT_EQ(whole.images, 2);

    // Runs over each proper prefix, from the empty file to the one that lacks just its final byte,
    // the trailer; even that one must report an error.
    for (size_t n = 0; n < base.size(); ++n) {
        const Decoded d = read(file(Bytes(base.begin(), base.begin() + long(n))));
        EXPECT_NE(d.status, 0) << "truncated to " << n << " bytes";
    }
    std::mt19937 random(20261214);
    for (int i = 0; i < 3000; ++i) {
        Bytes b = base;
        // Between one and eight bytes are overwritten; two changes may hit the same place.
        const int changes = 1 + int(random() % 8);
        for (int k = 0; k < changes; ++k)
            b[random() % b.size()] = UInt8(random());
        // The result is dropped because an altered file can still be a valid GIF; what counts is
        // that the read returns.
        read(file(b));
    }
}

}
