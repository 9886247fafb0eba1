/*
 * Hands byte strings to ParseJpegHeader and checks its error code and, on success, the size, depth
 * and density it reports. The bytes come either from a file the raster writer made or from marker
 * segments spelled out by hand, which reach cases a proper writer would not produce. The last test
 * cuts and scrambles a written file to check that the parser comes to an answer on damaged input
 * too.
 */
#include "export/JpegFiles.h"
#include "platform/media/RasterFiles.h"
#include "support/ImagePredicate.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace lv::test;

// A real JPEG of w x h made by our writer, tagged with dpi.
std::string jpeg_bytes(std::size_t w, std::size_t h, double dpi)
{
    // One flat colour is enough, as only the header matters. Each call overwrites the same file,
    // but the returned string is a copy of its own.
    std::vector<uint32_t> pixels(w * h, 0xFF3080C0u);
    lv::RasterWriteOptions options;
    options.dpi = dpi;
    const std::string path = test_output_dir() + "/header.jpg";
    EXPECT_EQ(lv::write_raster_file(lv::RasterFormat::JPEG, { pixels.data(), w, h, w }, options, path), noErr);
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

OSErr parse(const std::string& bytes, JpegHeaderInfo& info, Rect& bounds)
{
    // The size goes along separately because the data is full of zero bytes and may be empty.
    return ParseJpegHeader(reinterpret_cast<const UInt8*>(bytes.data()), bytes.size(), &info, &bounds);
}

TEST(JpegHeader, AWrittenFileGivesItsSizeDensityAndDepth)
{
    const std::string bytes = jpeg_bytes(37, 21, 144);
    JpegHeaderInfo info;
    Rect bounds {};
    ASSERT_EQ(parse(bytes, info, bounds), noErr);
    EXPECT_EQ(bounds.right, 37);
    EXPECT_EQ(bounds.bottom, 21);
    EXPECT_EQ(info.depth, 32);
    EXPECT_EQ(info.dataSize, SInt32(bytes.size()));
    EXPECT_GE(info.version, 0x0101);
    // Fixed keeps the whole part in its upper 16 bits, so 144 dots per inch is 144 * 65536 =
    // 9437184.
    EXPECT_EQ(info.hRes, Fixed(144 << 16));
}

// Hand-made marker streams: SOI, then the segments given.
std::string stream(std::initializer_list<std::string> segments)
{
    std::string s("\xFF\xD8", 2);
    for (const std::string& part : segments)
        s += part;
    return s;
}
// Takes ints so that marker codes above 127 and zero bytes can be listed plainly; each value keeps
// its low eight bits.
std::string bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s.push_back(char(v));
    return s;
}
// The length 16 counts its own two bytes and the 14 after them, but not the marker. The fields say
// version 1.2, density in dots per inch, 72 by 72, and no thumbnail.
const std::string kJfif = bytes({ 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 2, 1, 0, 72, 0, 72, 0, 0 });
std::string frame(int w, int h, int components)
{
    // Height comes before width, high byte first: 300 x 200 is stored as 0, 200, 1, 44. The length
    // is 8 fixed bytes plus 3 for each component, so 17 for three; the component records are mere
    // filler.
    return bytes({ 0xFF, 0xC0, 0, 8 + 3 * components, 8, h >> 8, h & 255, w >> 8, w & 255, components })
        + std::string(std::size_t(3 * components), '\x01');
}

TEST(JpegHeader, HostileAndOddStreams)
{
    // Values that can be read but are refused give paramErr; streams that run out, or whose
    // segment lengths cannot be followed, give eofErr. Depth is 40 for one component and 32 for
    // three. Rows that expect an error leave size and depth at zero, and these are not compared.
    const struct {
        const char* what;
        std::string data;
        OSErr result;
        SInt16 width, height, depth;
    } cases[] = {
        { "grey", stream({ kJfif, frame(5, 7, 1) }), noErr, 5, 7, 40 },
        { "thumbnail frame passed over",
            stream({ kJfif, bytes({ 0xFF, 0xE0, 0, 16, 'J', 'F', 'X', 'X', 0, 0x10 }), bytes({ 0xFF, 0xD8 }), frame(2, 2, 3),
                bytes({ 0xFF, 0xD9 }), frame(300, 200, 3) }),
            noErr, 300, 200, 32 },
        { "unknown thumbnail code", stream({ kJfif, bytes({ 0xFF, 0xE0, 0, 16, 'J', 'F', 'X', 'X', 0, 0x12 }) }), paramErr },
        { "JFIF older than 1.0",
            stream({ bytes({ 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 0, 9, 1, 0, 72, 0, 72, 0, 0 }), frame(5, 5, 3) }),
            paramErr },
        { "zero width", stream({ kJfif, frame(0, 5, 3) }), paramErr },
        { "width past 32767", stream({ kJfif, frame(0xFFFF, 0xFFFF, 3) }), paramErr },
        { "five components", stream({ kJfif, frame(5, 5, 5) }), paramErr },
        { "no frame before the end", stream({ kJfif, bytes({ 0xFF, 0xD9 }) }), eofErr },
        { "segment longer than the file", stream({ bytes({ 0xFF, 0xFE, 0xFF, 0xF0, 'x' }), frame(5, 5, 3) }), eofErr },
        { "length below its own size", stream({ bytes({ 0xFF, 0xDB, 0, 1 }), frame(5, 5, 3) }), eofErr },
        { "fill bytes only", std::string(100000, '\xFF'), eofErr },
        { "empty", std::string(), eofErr },
        { "stuffed bytes in scan data",
            stream({ kJfif, bytes({ 0xFF, 0xDA, 0, 8, 1, 1, 0, 0x3F, 0, 0xFF, 0x00, 0x12, 0xFF, 0x00 }), frame(9, 4, 3) }),
            noErr, 9, 4, 32 },
    };
    for (const auto& c : cases) {
        JpegHeaderInfo info;
        Rect bounds {};
        EXPECT_EQ(parse(c.data, info, bounds), c.result) << c.what;
        if (c.result == noErr) {
            EXPECT_EQ(bounds.right, c.width) << c.what;
            EXPECT_EQ(bounds.bottom, c.height) << c.what;
            EXPECT_EQ(info.depth, c.depth) << c.what;
        }
    }
}

TEST(JpegHeader, EveryTruncationAndSeededMutationEndsInAnAnswer)
{
    const std::string whole = jpeg_bytes(16, 12, 72);
    JpegHeaderInfo info;
    Rect bounds {};
    // The frame header comes early: every cut before its end is an error, none after it.
    std::size_t firstGood = whole.size();
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        // Once a cut succeeds, firstGood stays at that length and a later failure breaks the
        // check: with a first success at 200, an error at 201 fails 201 < 200.
        const OSErr err = parse(whole.substr(0, cut), info, bounds);
        if (err == noErr)
            firstGood = std::min(firstGood, cut);
        else
            EXPECT_LT(cut, firstGood) << cut;
    }
    // At least one shortened file must parse, so the header can be read without the whole picture.
    EXPECT_LT(firstGood, whole.size());
    // The fixed seed repeats the same mutations on each run, so a failing round can be reproduced.
    std::mt19937 random(25);
    for (int round = 0; round < 3000; ++round) {
        std::string mutated = whole;
        const int changes = 1 + int(random() % 8);
        for (int k = 0; k < changes; ++k)
            mutated[random() % mutated.size()] = char(random() & 0xFF);
        // About one round in four is also cut to a random shorter length, which may be zero.
        if (random() % 4 == 0)
            mutated.resize(random() % mutated.size());
        const OSErr err = parse(mutated, info, bounds);
        // Either outcome is accepted for damaged bytes, but a success must come with a size that
        // is not empty.
        if (err == noErr) {
            EXPECT_GT(bounds.right, 0);
            EXPECT_GT(bounds.bottom, 0);
        }
    }
}

}
