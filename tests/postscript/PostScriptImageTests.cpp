// Raster image data in PostScript: the colorimage call, rows from the bottom up in hex or
// binary, RGB, interleaved and planar CMYK with under-colour removal and black generation
// (which writing never changes), and a rectangle the world does not hold refused.
#include "platform/quickdraw/QDOffscreen.h"
#include "postscript/PostScriptImages.h"
#include "postscript/PostScriptOutputState.h"
#include "postscript/PostScriptStream.h"
#include "postscript/PrintLayout.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PostScriptImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        ASSERT_EQ(OpenPSOutput(kPSHandleMode), noErr);
    }
    void TearDown() override
    {
        (void)ClosePSOutput(false); // nothing to deliver
        if (m_world)
            DisposeGWorld(m_world);
        lv::test::reset_program_state();
    }
    // A world of `rows` (top to bottom) of 0xRRGGBB pixels.
    GWorldPtr world(const std::vector<std::vector<UInt32>>& rows)
    {
        const Rect r { 0, 0, SInt16(rows.size()), SInt16(rows[0].size()) };
        EXPECT_EQ(NewGWorld(&m_world, 32, &r, nullptr, nullptr, 0), noErr);
        PixMapHandle pm = GetGWorldPixMap(m_world);
        for (std::size_t y = 0; y < rows.size(); ++y)
            for (std::size_t x = 0; x < rows[y].size(); ++x)
                reinterpret_cast<UInt32*>(GetPixBaseAddr(pm) + long(y) * GetPixRowBytes(pm))[x]
                    = 0xFF000000 | rows[y][x];
        return m_world;
    }
    GWorldPtr m_world = nullptr;
};

TEST_F(PostScriptImageTest, HeaderNamesTheRowStringAndTheReadProcedure)
{
    WriteColorImageHeader(0, 5, 3);
    WriteColorImageHeader(5, 0, 3);
    EXPECT_EQ(lv::ps_output_text(), "") << "no image, no header";
    WriteColorImageHeader(4, 2, 3);
    EXPECT_EQ(lv::ps_output_text(), " /chanData 12 string def\r4 2 8 [4 0 0 2 neg 0 2]\r"
                                    "{currentfile chanData readhexstring pop}\r false 3\rcolorimage\r");
    ASSERT_EQ(RewindPSOutput(), noErr);
    gPSImageHexData = 0;
    WriteColorImageHeader(1, 1, 4);
    EXPECT_NE(lv::ps_output_text().find("{currentfile chanData readstring pop}\r false 4\r"), std::string::npos);
}

TEST_F(PostScriptImageTest, RowsAreWrittenFromTheBottomUpInEachForm)
{
    // Top row white and red, bottom row mid grey and blue.
    GWorldPtr w = world({ { 0xFFFFFF, 0xFF0000 }, { 0x808080, 0x0000FF } });
    const Rect all { 0, 0, 2, 2 };
    struct Case {
        const char* form;
        UInt8 hex, cmyk, planar;
        std::string expected;
    };
    const Case cases[] = {
        { "hex RGB", 1, 0, 0, "8080800000ff\rffffffff0000\r" },
        // Grey 128: c = m = y = 127, all removed under it and all of it in black.
        { "hex CMYK", 1, 1, 0, "0000007fffff0000\r0000000000ffff00\r" },
        // Five planes: C, M, Y, K, then grey (3R + 6G + B) / 10.
        { "hex planar CMYK", 1, 1, 1, "00ff00ff00007f008019\r000000ff00ff0000ff4c\r" },
        { "binary RGB", 0, 0, 0, std::string("\x80\x80\x80\x00\x00\xff\xff\xff\xff\xff\x00\x00", 12) },
        { "binary CMYK", 0, 1, 0,
            std::string("\x00\x00\x00\x7f\xff\xff\x00\x00\x00\x00\x00\x00\x00\xff\xff\x00", 16) },
    };
    for (const Case& c : cases) {
        ASSERT_EQ(RewindPSOutput(), noErr);
        gPSImageHexData = c.hex;
        gImageCMYK = c.cmyk;
        gImagePlanar = c.planar;
        EXPECT_EQ(WritePSImageData(w, &all), noErr) << c.form;
        EXPECT_EQ(lv::ps_output_text(), c.expected) << c.form;
    }
}

TEST_F(PostScriptImageTest, InkSettingsShapeTheBlackAndAreNeverChanged)
{
    struct Case {
        SInt16 ucr, bg;
        UInt8 rgb[3];
        UInt8 cmyk[4];
    };
    const Case cases[] = {
        { 100, 100, { 128, 128, 128 }, { 0, 0, 0, 127 } },
        { 0, 100, { 128, 128, 128 }, { 127, 127, 127, 127 } },
        { 50, 0, { 128, 128, 128 }, { 64, 64, 64, 0 } },
        { 100, 100, { 255, 255, 255 }, { 0, 0, 0, 0 } },
        { 100, 100, { 255, 0, 0 }, { 0, 255, 255, 0 } },
        { 100, 200, { 0, 0, 0 }, { 0, 0, 0, 255 } },
    };
    for (const Case& c : cases) {
        UInt8 out[4];
        lv::rgb_to_cmyk_pixel(c.rgb[0], c.rgb[1], c.rgb[2], c.ucr / 100.0, c.bg / 100.0, out);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(out[i], c.cmyk[i]) << "ucr " << c.ucr << " bg " << c.bg << " channel " << i;
    }
    // Writing image data reads the separation settings and leaves them as they were.
    gUndercolorRemovalPercent = 80;
    gBlackGenerationPercent = 100;
    gImageCMYK = 1;
    GWorldPtr w = world({ { 0x808080 } });
    const Rect all { 0, 0, 1, 1 };
    EXPECT_EQ(WritePSImageData(w, &all), noErr);
    EXPECT_EQ(gUndercolorRemovalPercent, 80);
    EXPECT_EQ(gBlackGenerationPercent, 100);
}

TEST_F(PostScriptImageTest, ARectangleTheWorldDoesNotHoldWritesNothing)
{
    GWorldPtr w = world({ { 0xFFFFFF, 0xFFFFFF } });
    const Rect outside { 0, 0, 4, 4 };
    EXPECT_EQ(WritePSImageData(w, &outside), paramErr);
    const Rect empty { 0, 0, 0, 2 };
    EXPECT_EQ(WritePSImageData(w, &empty), noErr);
    EXPECT_EQ(lv::ps_output_text(), "");
}

}
