// Separated print jobs: a document with process colours and a custom colour is written
// as four process plates and one plate for the custom colour; Ghostscript renders each
// plate, and the grey at the middle of every object is the ink that plate must carry.
#include "PrintDialogFixture.h"

#include "platform/files/TempFolder.h"
#include "postscript/PrintJob.h"
#include "postscript/PostScriptOutputState.h"
#include "postscript/PrintLayout.h"
#include "render/page/PageGeometry.h"
#include "support/OutsideTools.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

using namespace lv::test;

// A name that must reach the plate label and the separation rules escaped.
const char* const kSpotName = "Spot (Orange)";

class SeparationTest : public SeparatedDocumentTest {
protected:
    void SetUp() override
    {
        SeparatedDocumentTest::SetUp();
        m_spot = add_colour(kSpotName, kColorModelCMYK, 0, 0x8000, 0xFFFF, 0);
        // The custom colour at 60 percent.
        make_separated_document(0x8000, true, m_spot, 60);
    }

    // The ink (0 to 1) of the plate's rendering at page point (h, v).
    static double ink_at(const Image& plate, int h, int v)
    {
        const std::uint32_t p = plate.pixels[std::size_t(v * plate.width + h)];
        return 1.0 - double((p >> 8) & 0xFF) / 255.0;
    }

    SInt16 m_spot = 0;
    TempFolder m_folder;
};

TEST_F(SeparationTest, EachPlateCarriesItsInkAtTheObjects)
{
    const std::vector<SeparationPlate> plates = DocumentSeparationPlates();
    ASSERT_EQ(plates.size(), 5u) << "four process plates and the custom colour's";
    EXPECT_EQ(plates[4].colorIndex, m_spot);
    EXPECT_EQ(plates[4].name, kSpotName);

    // Ink per plate at the middle of each object: red, grey, blue, the custom colour. The
    // grey's black is its whole cyan, magenta and yellow at full black generation and
    // undercolour removal; the custom colour knocks out of the process plates.
    struct Sample {
        const char* what;
        int h, v;
        double ink[5];
    };
    const Sample samples[] = {
        { "red", 60, 50, { 0, 1, 1, 0, 0 } },
        { "grey", 160, 50, { 0, 0, 0, 0.5, 0 } },
        { "blue", 60, 130, { 1, 0.5, 0, 0, 0 } },
        { "custom colour", 160, 130, { 0, 0, 0, 0, 0.6 } },
        { "paper", 240, 200, { 0, 0, 0, 0, 0 } },
    };
    for (std::size_t i = 0; i < plates.size(); ++i) {
        std::string file;
        ASSERT_EQ(WriteSeparationPlateFile(plates[i], &file), noErr) << plates[i].name;
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        in.close();
        std::ofstream(test_output_dir() + "/plate-" + std::to_string(i) + ".ps", std::ios::binary) << text.str();
        if (i == 4) {
            EXPECT_NE(text.str().find("(Spot \\(Orange\\)) spotplate"), std::string::npos) << "the name escaped";
        }
        const std::string png = m_folder / ("plate-" + std::to_string(i) + ".png");
        std::string log;
        const int rc = run_program({ "gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=png16m", "-r72",
                                       "-sOutputFile=" + png, file },
            &log, true);
        std::remove(file.c_str());
        ASSERT_EQ(rc, 0) << plates[i].name << ": " << log;
        EXPECT_EQ(log.find("Error"), std::string::npos) << log;
        Image plate;
        ASSERT_TRUE(read_png(png, plate));
        write_png(test_output_dir() + "/plate-" + plates[i].name + ".png", plate.view());
        for (const Sample& s : samples)
            EXPECT_NEAR(ink_at(plate, s.h, s.v), s.ink[i], 0.03) << plates[i].name << " plate, " << s.what;
    }
}


TEST_F(SeparationTest, ThePlatesLeaveTheJobSettingsAsTheyWere)
{
    const std::vector<SeparationPlate> plates = DocumentSeparationPlates();
    std::string file;
    ASSERT_EQ(WriteSeparationPlateFile(plates.back(), &file), noErr);
    std::remove(file.c_str());
    EXPECT_EQ(gBlackGenerationPercent, 100);
    // The plain page after a plate is a composite again: the custom colour by its name.
    ASSERT_EQ(WriteJobPostScriptFile(&file), noErr);
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::remove(file.c_str());
    EXPECT_EQ(text.str().find("spotplate\r"), std::string::npos);
    EXPECT_NE(text.str().find("setspotcolor"), std::string::npos);
}

// A page smaller than the paper is centred on it, with crop marks at its corners,
// registration marks beside its edges and the plate's label below it.
TEST_F(SeparationTest, APlateCarriesItsMarksAroundTheCentredPage)
{
    gPageRect = { 0, 0, 400, 300 };
    gCropMarks = gRegistrationMarks = 1;
    PrintJobOptions options;
    options.paperWidth = 612;
    options.paperHeight = 792;
    options.centre = true;
    const std::vector<SeparationPlate> plates = DocumentSeparationPlates();
    gPrintSpotSeparation = 1;
    gSpotPlateIndex = plates.back().colorIndex;
    std::string file;
    const OSErr err = WriteTiledJobPostScriptFile(options, &file);
    gPrintSpotSeparation = 0;
    gCropMarks = gRegistrationMarks = 0;
    lv::reset_print_layout();
    ASSERT_EQ(err, noErr);
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    in.close();
    EXPECT_NE(text.str().find("(Custom colour plate: Spot \\(Orange\\)) show"), std::string::npos);
    const std::string png = m_folder / "marks.png";
    std::string log;
    const int rc = run_program(
        { "gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=png16m", "-r72", "-sOutputFile=" + png, file }, &log,
        true);
    std::remove(file.c_str());
    ASSERT_EQ(rc, 0) << log;
    Image sheet;
    ASSERT_TRUE(read_png(png, sheet));
    write_png(test_output_dir() + "/marks.png", sheet.view());
    ASSERT_EQ(sheet.width, 612);
    // Dark pixels in a small box around a point of the sheet.
    auto marked = [&](int h, int v, int r) {
        for (int y = v - r; y <= v + r; ++y)
            for (int x = h - r; x <= h + r; ++x)
                if ((sheet.pixels[std::size_t(y * sheet.width + x)] & 0xFF) < 128)
                    return true;
        return false;
    };
    // The page lies at (156, 196) to (456, 596).
    EXPECT_TRUE(marked(156 - 30, 196, 1)) << "top-left crop mark";
    EXPECT_TRUE(marked(456, 596 + 30, 1)) << "bottom-right crop mark";
    EXPECT_FALSE(marked(156 - 8, 196, 1)) << "the marks keep clear of the corner";
    // A page side of 180 points or more gets two registration marks, 45 points in.
    EXPECT_TRUE(marked(156 + 45, 196 - 25, 2)) << "registration mark above";
    EXPECT_TRUE(marked(456 - 45, 596 + 25, 2)) << "registration mark below";
    EXPECT_TRUE(marked(156 - 25, 196 + 45, 2)) << "registration mark on the left";
    EXPECT_FALSE(marked(306, 196 - 25, 2)) << "none in the middle";
    EXPECT_TRUE(marked(190, 596 + 15 + 25, 4)) << "the plate's label";
    // The custom colour's object at 60 percent, moved with the page.
    EXPECT_NEAR(ink_at(sheet, 156 + 160, 196 + 130), 0.6, 0.03);
}

}
