/*
 * Sends pictures through the JPEG, raster and MacPaint writers to disk and compares what the
 * readers bring back. Each test fills a source in memory, writes it under the test output
 * directory and reads it again through the program's own importers; ImageMagick and a small
 * decoder written out here give a second opinion on some files. Several tests change the written
 * bytes between the two steps to reach the handling of orientation, versions and damage. A world
 * made by a helper or an import belongs to the test that received it and is disposed there by
 * hand, as the fixture only resets program state.
 */
#include "export/JpegFiles.h"
#include "export/MacPaintFiles.h"
#include "foundation/WorldPixels.h"
#include "platform/media/RasterFiles.h"
#include "platform/quickdraw/Quickdraw.h"
#include "support/ImagePredicate.h"
#include "support/OutsideTools.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace lv::test;

// The fixture deletes nothing from the output directory, so each test keeps to file names of its
// own.
class ImageFiles : public ::testing::Test {
protected:
    void SetUp() override { lv::test::reset_program_state(); }
    // A spec is mostly made before its file exists, so fnfErr counts as success here: the spec is
    // still filled in and can be handed to a writer.
    FSSpec spec_for(const std::string& name)
    {
        FSSpec fsSpec {};
        const OSErr err = lv::spec_from_path(path(name), &fsSpec);
        EXPECT_TRUE(err == noErr || err == fnfErr);
        return fsSpec;
    }
    std::string path(const std::string& name) { return test_output_dir() + "/" + name; }
};

// A 64 x 40 world: four colour quadrants.
GWorldPtr quadrants()
{
    // One 0xAARRGGBB word per pixel, row after row. Pixel (40, 25) is word 25 * 64 + 40 = 1640 and
    // lies in the lower right quadrant, so it holds 0xFFF0C030.
    std::vector<UInt32> words(64 * 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 64; ++x)
            words[std::size_t(y * 64 + x)] = y < 20 ? (x < 32 ? 0xFFE02020u : 0xFF20A040u) : (x < 32 ? 0xFF2040C0u : 0xFFF0C030u);
    // The caller owns the world and must dispose it.
    GWorldPtr world = nullptr;
    EXPECT_EQ(lv::new_world_from_words(words.data(), 64, 40, &world), noErr);
    return world;
}

TEST_F(ImageFiles, JpegWrittenAtEachQualityReadsBackInDjpegAndOurImport)
{
    GWorldPtr world = quadrants();
    std::vector<UInt32> expected;
    std::size_t w = 0, h = 0;
    // The reference pixels are read out of the world itself, so the comparison covers the JPEG
    // round trip and not the making of the world.
    ASSERT_TRUE(lv::world_words(world, expected, w, h, true));
    // Levels 2 to 5 step down through 100, 90, 75 and 50; 1 and 9, on either side of that range,
    // both give 100.
    const struct {
        SInt16 level, quality;
    } levels[] = { { 2, 100 }, { 3, 90 }, { 4, 75 }, { 5, 50 }, { 1, 100 }, { 9, 100 } };
    for (const auto& l : levels) {
        EXPECT_EQ(JpegQualityForLevel(l.level), l.quality);
        const std::string name = "level" + std::to_string(l.level) + ".jpg";
        const FSSpec fsSpec = spec_for(name);
        ASSERT_EQ(WriteJpegFile(world, &fsSpec, l.level, 150), noErr);
        GWorldPtr back = nullptr;
        ASSERT_EQ(ImportJpegFile(&fsSpec, &back), noErr);
        std::vector<UInt32> words;
        ASSERT_TRUE(lv::world_words(back, words, w, h, false));
        ASSERT_EQ(w, 64u);
        ASSERT_EQ(h, 40u);
        // Within the codec's error away from the quadrant edges (stated: 24 levels).
        for (int y : { 5, 35 })
            for (int x : { 8, 56 }) {
                // One sample from each quadrant. The colour edges are at x = 32 and y = 20, so the
                // samples stay 15 rows and 24 columns or more away from them, in coding blocks
                // that hold a single colour.
                const UInt32 a = words[std::size_t(y * 64 + x)], b = expected[std::size_t(y * 64 + x)];
                for (int shift : { 16, 8, 0 })
                    EXPECT_NEAR(int((a >> shift) & 0xFF), int((b >> shift) & 0xFF), 24) << name;
            }
        DisposeGWorld(back);
    }
    // ImageMagick reads the file with its size and resolution.
    std::string text;
    // This is the file the loop wrote at level 3 with a resolution of 150. The resolution is
    // searched for in the text rather than compared whole, so a unit or decimals printed after it
    // do no harm.
    ASSERT_EQ(run_program({ "identify", "-format", "%m %w %h %x", path("level3.jpg") }, &text), 0);
    EXPECT_EQ(text.substr(0, 11), "JPEG 64 40 ");
    EXPECT_NE(text.find("150"), std::string::npos) << text;
    DisposeGWorld(world);
}

TEST_F(ImageFiles, ImportTurnsAJpegUprightByItsExifOrientation)
{
    GWorldPtr world = quadrants();
    const FSSpec fsSpec = spec_for("turned.jpg");
    ASSERT_EQ(WriteJpegFile(world, &fsSpec, 2, 72), noErr);
    DisposeGWorld(world);
    std::ifstream in(path("turned.jpg"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // EXIF (big-endian TIFF) with one entry: orientation 6, a quarter turn clockwise.
    const std::string tiff = std::string("MM\0\x2A\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0", 26);
    // The lengths 6 and 26 are spelled out because both literals contain zero bytes, at which a
    // string built without a length would end.
    const std::string body = std::string("Exif\0\0", 6).append(tiff);
    // Offset 2 puts the segment straight after the two-byte start marker. Its length field counts
    // itself and the body but not the marker: 6 + 26 + 2 = 34. The high byte is fixed at 0, so a
    // body of more than 253 bytes would need both bytes computed.
    bytes.insert(2, std::string("\xFF\xE1", 2) + char(0) + char(body.size() + 2) + body);
    // The temporary stream closes at the end of this statement, so the import below sees the whole
    // file.
    std::ofstream(path("turned.jpg"), std::ios::binary | std::ios::trunc) << bytes;

    GWorldPtr back = nullptr;
    ASSERT_EQ(ImportJpegFile(&fsSpec, &back), noErr);
    std::vector<UInt32> words;
    std::size_t w = 0, h = 0;
    ASSERT_TRUE(lv::world_words(back, words, w, h, false));
    DisposeGWorld(back);
    ASSERT_EQ(w, 40u);
    ASSERT_EQ(h, 64u);
    // The file's bottom-left quadrant (blue) is now at the top left, its top-left (red)
    // at the top right.
    const UInt32 topLeft = words[5 * 40 + 5], topRight = words[5 * 40 + 35];
    // The blue quadrant is 0x2040C0 and the red one 0xE02020, so these bounds leave room for
    // coding loss. They also tell the direction of the turn: a counterclockwise one would bring
    // green 0x20A040 to the top left, whose blue of 0x40 fails the first check.
    EXPECT_GT(topLeft & 0xFF, 0x90u) << std::hex << topLeft;
    EXPECT_GT((topRight >> 16) & 0xFF, 0xB0u) << std::hex << topRight;
    EXPECT_LT(topRight & 0xFF, 0x60u) << std::hex << topRight;
}

TEST_F(ImageFiles, ImportRefusesWhatIsNotAJpegAndFailsWithoutAWorld)
{
    // A non-null dummy, so that the null check below proves the importer clears the result itself
    // even when its arguments are refused.
    GWorldPtr world = reinterpret_cast<GWorldPtr>(1);
    EXPECT_EQ(ImportJpegFile(nullptr, &world), paramErr);
    EXPECT_EQ(world, nullptr);
    EXPECT_EQ(ImportJpegFile(nullptr, nullptr), paramErr);
    const FSSpec missing = spec_for("missing.jpg");
    // A file left by an earlier run would hide the fnfErr expected here.
    std::filesystem::remove(path("missing.jpg"));
    EXPECT_EQ(ImportJpegFile(&missing, &world), fnfErr);
    std::ofstream(path("text.jpg")) << "plain text, not a picture";
    const FSSpec text = spec_for("text.jpg");
    EXPECT_EQ(ImportJpegFile(&text, &world), codecBadDataErr);
    EXPECT_EQ(world, nullptr);
    // A JPEG cut short.
    GWorldPtr source = quadrants();
    const FSSpec good = spec_for("cut.jpg");
    ASSERT_EQ(WriteJpegFile(source, &good, 3), noErr);
    // A picture that stops halfway must fail as a whole; no partly decoded world may come back.
    std::filesystem::resize_file(path("cut.jpg"), std::filesystem::file_size(path("cut.jpg")) / 2);
    EXPECT_EQ(ImportJpegFile(&good, &world), codecBadDataErr);
    EXPECT_EQ(world, nullptr);
    // A null world is reported as memFullErr, unlike the importer's null arguments, which give
    // paramErr.
    EXPECT_EQ(WriteJpegFile(nullptr, &good, 3), memFullErr);
    DisposeGWorld(source);
}

TEST_F(ImageFiles, ImportReadsTheMarkersFirstAndRefusesAHeaderTheyReject)
{
    GWorldPtr source = quadrants();
    const FSSpec fsSpec = spec_for("versions.jpg");
    ASSERT_EQ(WriteJpegFile(source, &fsSpec, 3), noErr);
    DisposeGWorld(source);
    std::string bytes;
    ASSERT_EQ(lv::read_whole_file(path("versions.jpg"), &bytes), noErr);
    // The five-byte identifier, its closing zero included, is followed by the major and then the
    // minor version, hence the offsets 5 and 6 patched below.
    const std::size_t jfif = bytes.find(std::string("JFIF\0", 5));
    ASSERT_NE(jfif, std::string::npos);
    // The decoder would take any JFIF version; the marker reader takes 1.0 and later.
    const struct {
        UInt8 major, minor;
        OSErr result;
    } cases[] = { { 1, 2, noErr }, { 1, 0, noErr }, { 0, 9, codecBadDataErr } };
    for (const auto& c : cases) {
        bytes[jfif + 5] = char(c.major);
        bytes[jfif + 6] = char(c.minor);
        ASSERT_EQ(lv::write_file_atomically(path("versions.jpg"), bytes), noErr);
        // Set to the dummy again for each case, so the null expected after a refusal cannot be
        // left over from the case before.
        GWorldPtr world = reinterpret_cast<GWorldPtr>(1);
        EXPECT_EQ(ImportJpegFile(&fsSpec, &world), c.result) << int(c.major) << "." << int(c.minor);
        if (c.result == noErr) {
            ASSERT_NE(world, nullptr);
            Rect bounds {};
            GetPortBounds(world, &bounds);
            EXPECT_EQ(bounds.right, 64);
            EXPECT_EQ(bounds.bottom, 40);
            DisposeGWorld(world);
        } else {
            EXPECT_EQ(world, nullptr);
        }
    }
}

TEST_F(ImageFiles, AnyRasterFileDrawsIntoANewWorldOfTheAskedDepth)
{
    GWorldPtr source = quadrants();
    std::vector<UInt32> words;
    std::size_t w = 0, h = 0;
    ASSERT_TRUE(lv::world_words(source, words, w, h, true));
    ASSERT_EQ(lv::write_raster_file(lv::RasterFormat::PNG, { words.data(), w, h, w }, {}, path("quadrants.png")), noErr);
    const FSSpec fsSpec = spec_for("quadrants.png");
    for (SInt16 depth : { 32, 16, 8 }) {
        GWorldPtr world = nullptr;
        ASSERT_EQ(DrawFileIntoNewGWorld(&fsSpec, &world, depth), noErr) << depth;
        ASSERT_NE(world, nullptr);
        EXPECT_EQ((*GetGWorldPixMap(world))->pixelSize, depth);
        std::vector<UInt32> back;
        ASSERT_TRUE(lv::world_words(world, back, w, h, true));
        EXPECT_EQ(w, 64u);
        // PNG loses nothing and a 32-bit world keeps each channel whole, so the words must match
        // exactly. At 16 and 8 bits colours may be rounded, so there only the depth and width are
        // checked.
        if (depth == 32) {
            EXPECT_EQ(back, words);
        }
        DisposeGWorld(world);
    }
    DisposeGWorld(source);
}

TEST_F(ImageFiles, MacPaintRoundTripsAndKeepsTheStoredLayout)
{
    // A 576 x 720 bitmap: a checker of 8-pixel squares with a black bar.
    std::vector<UInt8> bits(std::size_t(kMacPaintRowBytes) * kMacPaintHeight, 0);
    // A byte holds eight pixels, so b already counts squares across while y / 8 counts them down.
    // Row 8, byte 0 gives (1 + 0) % 2 = 1 and is black.
    for (int y = 0; y < kMacPaintHeight; ++y)
        for (int b = 0; b < kMacPaintRowBytes; ++b)
            bits[std::size_t(y * kMacPaintRowBytes + b)] = (y / 8 + b) % 2 ? 0xFF : 0x00;
    // The bar is one row high. Bytes in row 300 otherwise alternate, and byte 20 is black already,
    // so this makes a run of 11 equal bytes for the packer.
    for (int b = 10; b < 20; ++b)
        bits[std::size_t(300 * kMacPaintRowBytes + b)] = 0xFF;
    BitMap bitmap { reinterpret_cast<Ptr>(bits.data()), UInt32(kMacPaintRowBytes), { 0, 0, kMacPaintHeight, kMacPaintWidth } };
    const FSSpec fsSpec = spec_for("checker.pntg");
    ASSERT_EQ(WriteMacPaintFile(&fsSpec, &bitmap), noErr);
    // 0x55 occurs nowhere in the checker, so a byte the reader failed to store would show.
    std::vector<UInt8> back(bits.size(), 0x55);
    BitMap into { reinterpret_cast<Ptr>(back.data()), UInt32(kMacPaintRowBytes), { 0, 0, kMacPaintHeight, kMacPaintWidth } };
    ASSERT_EQ(ReadMacPaintFile(&fsSpec, &into), noErr);
    EXPECT_EQ(back, bits);

    // The stored form, decoded here by the published rules: a header of 512 zero bytes,
    // then 720 PackBits rows of 72 bytes. (ImageMagick's reader takes the first two bytes
    // as a header length and so cannot read the zero header these files have.)
    std::ifstream in(path("checker.pntg"), std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(file.size(), 512u);
    EXPECT_EQ(file.substr(0, 512), std::string(512, '\0'));
    std::vector<UInt8> decoded;
    std::size_t at = 512;
    while (at < file.size()) {
        const int n = SInt8(file[at++]);
        // The count is signed. A count of 3 copies the next four bytes; 0xF6 is -10 and repeats
        // the next byte 1 + 10 = 11 times; -128 stands alone and adds nothing.
        if (n >= 0) {
            decoded.insert(decoded.end(), file.begin() + long(at), file.begin() + long(at) + n + 1);
            at += std::size_t(n) + 1;
        } else if (n != -128) {
            decoded.insert(decoded.end(), std::size_t(1 - n), UInt8(file[at++]));
        }
    }
    EXPECT_EQ(at, file.size()) << "the file ends after the last row";
    EXPECT_EQ(decoded, bits);

    // Cut short, damaged or too small: an error and the bitmap untouched.
    std::filesystem::resize_file(path("checker.pntg"), 600);
    // The 600 bytes left are the header and 88 bytes of packed rows, while 720 rows need at least
    // two bytes each. The reader must find this out before it stores even the first rows in the
    // caller's bitmap.
    std::vector<UInt8> untouched(bits.size(), 0x55);
    BitMap other { reinterpret_cast<Ptr>(untouched.data()), UInt32(kMacPaintRowBytes), { 0, 0, kMacPaintHeight, kMacPaintWidth } };
    EXPECT_NE(ReadMacPaintFile(&fsSpec, &other), noErr);
    EXPECT_EQ(untouched, std::vector<UInt8>(bits.size(), 0x55));
    // The buffer is still full size; only the bounds say 100 rows instead of 720, and the writer
    // must go by them.
    BitMap small { reinterpret_cast<Ptr>(untouched.data()), UInt32(kMacPaintRowBytes), { 0, 0, 100, kMacPaintWidth } };
    EXPECT_EQ(WriteMacPaintFile(&fsSpec, &small), paramErr);
}

}
