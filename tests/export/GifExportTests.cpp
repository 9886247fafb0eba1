/*
 * Exports small pictures to GIF files and has ImageMagick decode them, so the result is judged by
 * a reader that shares no code with the exporter. Each picture starts as 32-bit words with alpha
 * in the top byte, becomes a GWorld, goes through ExportGWorldAsGifFile and comes back as words to
 * compare. The tests share global export settings and program state, which the fixture resets
 * around each of them. The last test covers the palette sort and the rule that a failed export
 * leaves the existing file as it was.
 */
#include "export/GifExport.h"
#include "export/GifExportSettings.h"
#include "foundation/WorldPixels.h"
#include "model/CurrentDocument.h"
#include "platform/files/SafeWrite.h"
#include "platform/quickdraw/Quickdraw.h"
#include "support/ImagePredicate.h"
#include "support/OutsideTools.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace lv::test;

class GifExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        // Set after the reset, so the white background holds whatever the reset leaves in the
        // template.
        gCurDocTemplate.backColor = { 0xFFFF, 0xFFFF, 0xFFFF };
    }
    void TearDown() override
    {
        ResetGifExportSettings();
        lv::test::reset_program_state();
    }
    FSSpec spec_for(const std::string& name)
    {
        FSSpec fsSpec {};
        // fnfErr counts as success because the spec is usually asked for before the export has
        // created the file.
        const OSErr err = lv::spec_from_path(path(name), &fsSpec);
        EXPECT_TRUE(err == noErr || err == fnfErr);
        return fsSpec;
    }
    std::string path(const std::string& name) { return test_output_dir() + "/" + name; }
};

// Three flat colours on white: red left, blue right, a green bar, 48 x 30.
std::vector<UInt32> artwork()
{
    // Row by row, 48 words to a row. The block covers x 4 to 43 and y 4 to 25 and changes colour
    // at x 24; the bar is written last and replaces x 10 to 37, y 12 to 15. The tests rely on
    // this: (1, 1) is margin, (8, 8) red and (40, 20) blue.
    std::vector<UInt32> words(48 * 30, 0xFFFFFFFFu);
    for (int y = 4; y < 26; ++y)
        for (int x = 4; x < 44; ++x)
            words[std::size_t(y * 48 + x)] = x < 24 ? 0xFFE02020u : 0xFF2040C0u;
    for (int y = 12; y < 16; ++y)
        for (int x = 10; x < 38; ++x)
            words[std::size_t(y * 48 + x)] = 0xFF20A040u;
    return words;
}

TEST_F(GifExport, AWorldBecomesAGifOfItsColoursInImageMagick)
{
    const std::vector<UInt32> words = artwork();
    GWorldPtr world = nullptr;
    ASSERT_EQ(lv::new_world_from_words(words.data(), 48, 30, &world), noErr);
    const FSSpec fsSpec = spec_for("flat.gif");
    ASSERT_EQ(ExportGWorldAsGifFile(world, nullptr, &fsSpec, nullptr, false), noErr);
    // The export also leaves the file's size in a global, which must agree with the size on disk.
    EXPECT_EQ(gGifLastFileSize, SInt32(std::filesystem::file_size(path("flat.gif"))));
    std::string text;
    // The format asks for file type, width, height and number of images, so an extra frame would
    // show as well as a wrong size.
    ASSERT_EQ(run_program({ "identify", "-format", "%m %w %h %n\n", path("flat.gif") }, &text), 0);
    EXPECT_EQ(text, "GIF 48 30 1\n");
    Image back;
    ASSERT_TRUE(magick_rgba(path("flat.gif"), 48, 30, back));
    Image expected(48, 30);
    expected.pixels = words;
    // Four flat colours fit the palette exactly.
    EXPECT_TRUE(ImagesMatch("flat", back.view(), expected.view(), 0));
    DisposeGWorld(world);
}

TEST_F(GifExport, PixelsOutsideTheArtworkBecomeTransparent)
{
    const std::vector<UInt32> words = artwork();
    GWorldPtr world = nullptr, mask = nullptr;
    ASSERT_EQ(lv::new_world_from_words(words.data(), 48, 30, &world), noErr);
    // A Rect lists top, left, bottom, right, so the height of 30 comes before the width of 48.
    const Rect r { 0, 0, 30, 48 };
    ASSERT_EQ(NewGWorld(&mask, 8, &r, nullptr, nullptr, 0), noErr);
    PixMapHandle pm = GetGWorldPixMap(mask);
    // The mask has one byte per pixel: 255 marks the outside, 0 the artwork. Rows are stepped by
    // GetPixRowBytes because a row in memory may be longer than its 48 pixels.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 48; ++x)
            GetPixBaseAddr(pm)[y * GetPixRowBytes(pm) + x] = char(words[std::size_t(y * 48 + x)] == 0xFFFFFFFFu ? 255 : 0);
    const FSSpec fsSpec = spec_for("cut.gif");
    ASSERT_EQ(ExportGWorldAsGifFile(world, mask, &fsSpec, nullptr, true), noErr);
    Image back;
    ASSERT_TRUE(magick_rgba(path("cut.gif"), 48, 30, back));
    // Just the alpha is compared, since the colour stored under a fully transparent pixel carries
    // no meaning.
    EXPECT_EQ(back.at(1, 1) >> 24, 0u) << "outside";
    EXPECT_EQ(back.at(8, 8), 0xFFE02020u) << "inside";
    EXPECT_EQ(back.at(40, 20), 0xFF2040C0u);
    DisposeGWorld(mask);
    DisposeGWorld(world);
}

// Without a mask the source's own alpha says where the artwork is (an image export's
// composite is transparent around it); without transparency asked every pixel stays.
TEST_F(GifExport, AnAlphaSourceIsCutAlongItsArtwork)
{
    std::vector<UInt32> words = artwork();
    // The margin keeps its white colour and loses its alpha, so a cut here has to come from the
    // alpha, with no mask passed to help.
    for (UInt32& w : words)
        if (w == 0xFFFFFFFFu)
            w = 0x00FFFFFFu;
    words[0] = 0x70E02020u; // less than half covered: outside
    GWorldPtr world = nullptr;
    ASSERT_EQ(lv::new_world_from_words(words.data(), 48, 30, &world), noErr);
    for (bool transparent : { true, false }) {
        SCOPED_TRACE(transparent);
        const std::string name = transparent ? "alpha-cut.gif" : "alpha-kept.gif";
        const FSSpec fsSpec = spec_for(name);
        ASSERT_EQ(ExportGWorldAsGifFile(world, nullptr, &fsSpec, nullptr, transparent), noErr);
        Image back;
        ASSERT_TRUE(magick_rgba(path(name), 48, 30, back));
        EXPECT_EQ(back.at(1, 1) >> 24, transparent ? 0u : 0xFFu) << "outside";
        EXPECT_EQ(back.at(0, 0) >> 24, transparent ? 0u : 0xFFu) << "faint";
        EXPECT_EQ(back.at(8, 8), 0xFFE02020u) << "inside";
        EXPECT_EQ(back.at(40, 20), 0xFF2040C0u);
    }
    DisposeGWorld(world);
}

TEST_F(GifExport, PalettesSortByBrightnessAndFailuresKeepTheOldFile)
{
    CTabHandle table = NewColorTable(4);
    // The order going in is black, white, red, green; brightest first it must come out as white,
    // red, green, black. Red and green count as equally bright, so a key that weighted green above
    // red, as luma does, would swap them and fail.
    const RGBColor colours[4] = { { 0, 0, 0 }, { 0xFFFF, 0xFFFF, 0xFFFF }, { 0x8000, 0, 0 }, { 0, 0x8000, 0 } };
    for (int i = 0; i < 4; ++i)
        (*table)->ctTable[i].rgb = colours[i];
    SortColorTableByBrightness(table);
    EXPECT_EQ((*table)->ctTable[0].rgb.red, 0xFFFF);
    EXPECT_EQ((*table)->ctTable[1].rgb.red, 0x8000) << "equal keys keep their order";
    EXPECT_EQ((*table)->ctTable[2].rgb.green, 0x8000);
    EXPECT_EQ((*table)->ctTable[3].rgb.red, 0);
    DisposeCTable(table);

    const FSSpec fsSpec = spec_for("kept.gif");
    // Both failing exports below aim at this three-byte file, and its size at the end shows that
    // neither replaced it.
    ASSERT_EQ(lv::write_file_atomically(path("kept.gif"), "old"), noErr);
    EXPECT_EQ(ExportGWorldAsGifFile(nullptr, nullptr, &fsSpec, nullptr, false), memFullErr);
    std::vector<UInt32> words(4, 0xFF000000u);
    GWorldPtr world = nullptr;
    ASSERT_EQ(lv::new_world_from_words(words.data(), 2, 2, &world), noErr);
    // The fault strikes at the rename alone, so the steps before it go through and the export
    // fails at the point where the new file would take the old one's place.
    lv::set_file_fault_hook([](lv::FileStep step, const std::string&) { return step == lv::FileStep::Rename ? 28 : 0; });
    EXPECT_NE(ExportGWorldAsGifFile(world, nullptr, &fsSpec, nullptr, false), noErr);
    // Cleared straight after the call, or later renames would fail too.
    lv::set_file_fault_hook(nullptr);
    EXPECT_EQ(std::filesystem::file_size(path("kept.gif")), 3u);
    DisposeGWorld(world);
}

}
