// The separations and halftone screens dialog from its resources under the offscreen
// platform, driven by scripted clicks and keys over a document with process colours and a
// custom colour: which plates OK chooses, what Cancel keeps, the screens it edits in the
// preferences and in the colour list, the previews it draws, and the separated print that
// follows it.
#include "PrintDialogFixture.h"

#include "model/CurrentDocument.h"
#include "platform/files/TempFolder.h"
#include "platform/toolbox/Menus.h"
#include "postscript/PostScriptOutputState.h"
#include "postscript/PrintJob.h"
#include "postscript/PrintLayout.h"
#include "postscript/ui/PrintOptionsDialog.h"
#include "postscript/PrintingState.h"
#include "postscript/ui/TemplateAlignmentDialog.h"
#include "postscript/ui/SeparationsDialog.h"
#include "shell/prefs/PreferencesFile.h"
#include "foundation/PreferencesRecord.h"
#include "support/OutsideTools.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <deque>
#include <functional>

namespace {

using namespace lv::test;

class SeparationsDialogTest : public ScriptedDialogTest<SeparatedDocumentTest> {
protected:
    void SetUp() override
    {
        ScriptedDialogTest::SetUp();
        gCurDocTemplate.overallBounds = { 0, 0, 180, 220 };
        gCurDocTemplate.backColor = { 0xFFFF, 0xFFFF, 0xFFFF };
        add_colour("Unused Green", kColorModelRGB, 0, 0xFFFF, 0, 0);
        m_spot = add_colour("Orange", kColorModelCMYK, 0, 0x8000, 0xFFFF, 0);
        (*gColorList)->entries[m_spot].set_screenFrequency(1330);
        (*gColorList)->entries[m_spot].set_screenAngle(450);
        make_separated_document(0x4000, false, m_spot, 100);

        // The preferences as the halftone defaults leave them, but a recognisable black
        // generation.
        std::memcpy(m_savedPrefs, gPreferencesRecord, sizeof m_savedPrefs);
        ApplyHalftoneDefaults();
        set_word(0x48, 60);
    }
    void TearDown() override
    {
        std::memcpy(gPreferencesRecord, m_savedPrefs, sizeof m_savedPrefs);
        ScriptedDialogTest::TearDown();
    }

    static UInt16 word(std::size_t offset)
    {
        UInt16 w = 0;
        std::memcpy(&w, gPreferencesRecord + offset, 2);
        return w;
    }
    static void set_word(std::size_t offset, UInt16 w) { std::memcpy(gPreferencesRecord + offset, &w, 2); }

    // The separations dialog's items.
    static void ok() { click(580, 524); }
    static void cancel() { click(486, 524); }
    static void convert_box() { click(400, 215); }
    static void row_box(int row) { click(29, SInt16(34 + 18 * row + 8)); }
    static void row_screen(int row) { click(300, SInt16(34 + 18 * row + 9)); }
    // The screen dialog's items.
    // The angle field has the focus when the dialog opens; Tab moves it to the frequency.
    static void screen_frequency(const std::string& text) { type("\t" + std::string(10, '\b') + text); }
    static void screen_ok() { click(284, 154); }
    static void screen_cancel() { click(192, 154); }

    SInt16 m_spot = 0;
    UInt8 m_savedPrefs[kPreferencesRecordBytes] {};
};

} // namespace

TEST(SeparationSettings, TheUndercolorFactorFollowsBlackGenerationAndItsAdjustment)
{
    struct Case {
        double black, adjust, factor;
    };
    const Case cases[] = {
        { 0.75, 0, 0.75 },
        { 0.75, 0.25, 0.5625 },
        { 0.75, -0.1, 0.75 },
        { 0.75, -0.25, 0.75 },
        { 1.0, 0.25, 0.75 },
        { 0, 0.25, 0 },
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ComputeUndercolorFactor(c.black, c.adjust), c.factor) << c.black << " " << c.adjust;
}

// The six screens travel between the preferences record and the settings untouched, and
// the bits around the dot shapes belong to other settings.
TEST_F(SeparationsDialogTest, ScreensRoundTripThroughThePreferencesKeepingTheOtherBits)
{
    set_word(0x26, 0xF000 | 1 << 9 | 2 << 6 | 3 << 3 | 4);
    set_word(0x28, 0x03FF | 4 << 13 | 2 << 10);
    set_word(0x32, 4500);
    set_word(0x3e, 8500);
    LoadScreenSettings();
    EXPECT_EQ(gInkScreens[kCyanScreen].dotShape, 1);
    EXPECT_EQ(gInkScreens[kBlackScreen].dotShape, 4);
    EXPECT_EQ(gInkScreens[kCompositeScreen].dotShape, 4);
    EXPECT_EQ(gInkScreens[kSixthScreen].dotShape, 2);
    EXPECT_EQ(gInkScreens[kCompositeScreen].frequency, 8500);
    EXPECT_DOUBLE_EQ(gBlackGeneration, 0.6);
    gInkScreens[kCyanScreen] = { 2250, 13345, 3 };
    gBlackGeneration = 0.419;
    SaveScreenSettings();
    EXPECT_EQ(word(0x2a), 2250);
    EXPECT_EQ(word(0x36), 13345);
    EXPECT_EQ(word(0x26), 0xF000 | 3 << 9 | 2 << 6 | 3 << 3 | 4) << "bits 12-15 preserved";
    EXPECT_EQ(word(0x28), 0x03FF | 4 << 13 | 2 << 10) << "bits 0-9 preserved";
    EXPECT_EQ(word(0x48), 41) << "the percent truncated";
}

// A custom colour keeps tenths: 1330 shows as 133 lpi, and 133.45 edited stores 1334.
TEST_F(SeparationsDialogTest, ACustomColourScreenIsKeptInTenths)
{
    LoadInkScreenEdit(5, m_spot);
    EXPECT_EQ(gScreenEdit.frequency, 13300);
    EXPECT_EQ(gScreenEdit.angle, 4500);
    gScreenEdit.frequency = 13345;
    gScreenEdit.angle = 2255;
    gScreenEdit.dotShape = 2;
    StoreInkScreenEdit(5, m_spot);
    const ColorListRecord& e = (*gColorList)->entries[m_spot];
    EXPECT_EQ(e.screenFrequency(), 1334);
    EXPECT_EQ(e.screenAngle(), 225);
    EXPECT_EQ(e.screenShape(), 2);
    GetInkName(5, m_spot);
    EXPECT_EQ(lv::pstring_to_std(gMessageString), "Orange");
    GetInkName(2, -1);
    EXPECT_EQ(lv::pstring_to_std(gMessageString), "Magenta");
}

// With custom colours converted to process their rows ignore clicks and OK makes no
// custom plate; with conversion off a row switched off clears its colour's plate.
TEST_F(SeparationsDialogTest, OKChoosesTheProcessAndCustomPlatesTheRowsShow)
{
    s_scripts = { [] {
        row_box(5); // ignored: the custom colour is converted
        row_box(0); // the composite on
        row_box(2); // magenta off
        ok();
    } };
    ASSERT_EQ(RunSeparationsDialog(false, true), 1);
    EXPECT_EQ(gPrintCompositePlate, 1);
    EXPECT_EQ(gPrintCyanPlate, 1);
    EXPECT_EQ(gPrintMagentaPlate, 0);
    EXPECT_EQ(gPrintSeparations, 1);
    EXPECT_EQ(gPrintSpotSeparation, 0);
    EXPECT_EQ((*gColorList)->entries[m_spot].inUseKept(), 1) << "the flag set when the dialog opened stays";
    std::vector<SeparationPlate> plates = ChosenSeparationPlates();
    ASSERT_EQ(plates.size(), 4u) << "composite, cyan, yellow, black";
    EXPECT_EQ(plates[0].processInk, kCompositePlateInk);
    EXPECT_EQ(plates[2].name, "Yellow");

    // Conversion off: the custom colour's own plate, and its row switched off.
    for (bool keepSpot : { true, false }) {
        s_scripts = { [keepSpot] {
            convert_box();
            if (!keepSpot)
                row_box(5);
            ok();
        } };
        gConvertSpotToProcess = 1;
        ASSERT_EQ(RunSeparationsDialog(false, true), 1);
        EXPECT_EQ(gConvertSpotToProcess, 0);
        EXPECT_EQ(gPrintSpotSeparation, keepSpot ? 1 : 0);
        EXPECT_EQ((*gColorList)->entries[m_spot].inUseKept(), keepSpot ? 1 : 0);
        EXPECT_EQ((*gColorList)->entries[0].inUseKept(), 0) << "a colour nothing uses has no plate";
        plates = ChosenSeparationPlates();
        EXPECT_EQ(plates.size(), keepSpot ? 5u : 4u);
        if (keepSpot) {
            EXPECT_EQ(plates.back().colorIndex, m_spot);
        }
    }

    // Every process plate off: no process separations.
    s_scripts = { [] {
        for (int row = 1; row <= 4; ++row)
            row_box(row);
        ok();
    } };
    gConvertSpotToProcess = 1;
    ASSERT_EQ(RunSeparationsDialog(false, true), 1);
    EXPECT_EQ(gPrintSeparations, 0);
    EXPECT_TRUE(ChosenSeparationPlates().empty());
}

// Cancel stores nothing of the process screens, but a custom colour's screen changed in
// the screen dialog is in its colour list entry at once and stays.
TEST_F(SeparationsDialogTest, CancelKeepsThePreferencesButNotACustomColoursEditedScreen)
{
    // Input queued while the separations dialog runs reaches it only after the screen
    // dialog that a click opens is done: each screen dialog's script goes on with the
    // separations dialog's next clicks.
    s_scripts = {
        [] {
            s_outer = s_origin;
            convert_box();
            row_screen(1); // cyan's screen
        },
        [] {
            screen_frequency("150");
            screen_ok();
            on_outer([] { row_screen(5); }); // the custom colour's screen
        },
        [] {
            screen_frequency("133.45");
            screen_ok();
            on_outer(cancel);
        },
    };
    gPrintSeparations = 1;
    EXPECT_EQ(RunSeparationsDialog(false, true), 0);
    EXPECT_EQ(gPrintSeparations, 0) << "Cancel clears the separation switches";
    EXPECT_EQ(word(0x36), 6000) << "the cyan frequency in the preferences is as it was";
    EXPECT_EQ((*gColorList)->entries[m_spot].screenFrequency(), 1334) << "tenths, divided without rounding";

    // The next opening shows the preferences' screens; OK after an edit stores it.
    s_scripts = {
        [] {
            s_outer = s_origin;
            row_screen(1);
        },
        [] {
            screen_frequency("85x"); // not a number: the frequency stays
            screen_ok();
            on_outer(ok);
        },
    };
    gInkScreens[kCyanScreen].frequency = 1;
    ASSERT_EQ(RunSeparationsDialog(false, true), 1);
    EXPECT_EQ(gInkScreens[kCyanScreen].frequency, 6000);
    EXPECT_EQ(word(0x48), 60) << "the black generation as it opened";
}

// The dialog as a user sees it: the plate list with the custom colour's row, the
// composite and the four plates (looked at in separations-dialog.png).
TEST_F(SeparationsDialogTest, TheDialogShowsThePlateListAndThePreviews)
{
    static std::vector<UInt32> pixels;
    static int width = 0, height = 0;
    pixels.clear();
    s_scripts = { [] {
        lv::grab_window_pixels(FrontWindow(), pixels, width, height);
        ok();
    } };
    gConvertSpotToProcess = 0;
    ASSERT_EQ(RunSeparationsDialog(false, true), 1);
    ASSERT_FALSE(pixels.empty());
    ASSERT_GT(width, 600);
    write_png(test_output_dir() + "/separations-dialog.png", { pixels.data(), width, height, width });
    // The plate previews in their inks at the red panel (upper left of each): no cyan, full
    // magenta and yellow, no black; the paper is white on every plate.
    auto at = [&](int h, int v) { return pixels[std::size_t(v * width + h)] & 0xFFFFFF; };
    const int red = 380, paper = 460;
    EXPECT_EQ(at(56, red), 0xFFFFFFu) << "cyan plate";
    EXPECT_EQ(at(210, red), 0xFF00FFu) << "magenta plate";
    EXPECT_EQ(at(364, red), 0xFFFF00u) << "yellow plate";
    EXPECT_EQ(at(518, red), 0xFFFFFFu) << "black plate";
    for (int h : { 30, 184, 338, 492 })
        EXPECT_EQ(at(h, paper), 0xFFFFFFu) << h;
}

// The separations dialog comes before a separated print: the plates it chose are the
// job's, each with the screen it set.
TEST_F(SeparationsDialogTest, APlateFileCarriesItsScreen)
{
    gInkScreens[kMagentaScreen] = { 7500, 13300, 1 };
    std::string file;
    ASSERT_EQ(WriteSeparationPlateFile({ 1, -1, "Magenta" }, &file), noErr);
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::remove(file.c_str());
    EXPECT_NE(text.str().find("133 75 {abs exch abs add 2 div} setscreen"), std::string::npos);

    (*gColorList)->entries[m_spot].set_screenFrequency(1000);
    ASSERT_EQ(WriteSeparationPlateFile({ -1, m_spot, "Orange" }, &file), noErr);
    std::ifstream spot(file, std::ios::binary);
    std::ostringstream spotText;
    spotText << spot.rdbuf();
    std::remove(file.c_str());
    EXPECT_NE(spotText.str().find("100 45 {dup mul exch dup mul add 1 exch sub} setscreen"), std::string::npos);
}

// The screen dialog reads back decimal text in hundredths and the dot shape of its popup;
// Cancel leaves the screen as it was.
TEST_F(SeparationsDialogTest, TheScreenDialogEditsAngleFrequencyAndDotShape)
{
    for (bool confirm : { true, false }) {
        gScreenEdit = { 1500, 6000, 0 };
        GetInkName(1, -1);
        static std::vector<UInt32> pixels;
        static int width = 0, height = 0;
        s_scripts = { [confirm] {
            lv::grab_window_pixels(FrontWindow(), pixels, width, height);
            type(std::string(10, '\b') + "22.5");
            screen_frequency("133.45");
            lv::input::menu_choice(kDotShapeMenuID, 3);
            click(200, 114);
            confirm ? screen_ok() : screen_cancel();
        } };
        EXPECT_EQ(RunScreenDialog(nullptr), confirm);
        if (confirm)
            write_png(test_output_dir() + "/screen-dialog.png", { pixels.data(), width, height, width });
        EXPECT_EQ(gScreenEdit.frequency, confirm ? 13345 : 6000);
        EXPECT_EQ(gScreenEdit.angle, confirm ? 2250 : 1500);
        EXPECT_EQ(gScreenEdit.dotShape, confirm ? 2 : 0);
    }
}

namespace {

struct SentPlate {
    lv::PrintJobRequest request;
    Image sheet;
};

std::vector<SentPlate>& sent_plates()
{
    static std::vector<SentPlate> plates;
    return plates;
}

}

// The whole print command: Print in the options dialog with colour separations on, the
// plates chosen in the separations dialog, and one job per plate reaching the printer,
// each rendered by Ghostscript with its ink where the artwork has it.
TEST_F(SeparationsDialogTest, ThePrintCommandSendsThePlatesTheDialogChose)
{
    lv::g_print_dialog_printers = [] { return std::vector<lv::PrinterDestination> { { "Proofer", true } }; };
    lv::g_print_dialog_papers = [](const std::string&) {
        return std::vector<lv::PrinterMedia> { { "na_letter_8.5x11in", 612, 792 } };
    };
    sent_plates().clear();
    static std::string s_folder;
    TempFolder folder;
    s_folder = folder.path();
    lv::set_print_sender([](const lv::PrintJobRequest& request, std::string* message) {
        const std::string png = s_folder + "/plate-" + std::to_string(sent_plates().size()) + ".png";
        std::string log;
        SentPlate sent { request, {} };
        if (run_program({ "gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=png16m", "-r72",
                            "-sOutputFile=" + png, request.file },
                &log, true)
                != 0
            || !read_png(png, sent.sheet)) {
            *message = "Ghostscript refused the plate: " + log;
            return OSErr(ioErr);
        }
        sent_plates().push_back(sent);
        return OSErr(noErr);
    });
    s_scripts = {
        [] {
            ChooseExpertOptionsItem(kColourSeparationsItem);
            click(620, 458); // the options dialog's Print
        },
        [] {
            convert_box(); // the custom colour keeps its own plate
            row_box(2);    // no magenta plate
            ok();
        },
    };
    gConvertSpotToProcess = 1;
    gPrintOptions.separations = 0;
    const PrintCommandResult result = RunPrintCommand(false);
    ASSERT_EQ(result.err, noErr) << lv::last_print_message();
    EXPECT_TRUE(s_scripts.empty()) << "both dialogs were shown";
    ASSERT_EQ(sent_plates().size(), 4u) << "cyan, yellow, black and the custom colour";
    const char* const names[] = { "(Cyan)", "(Yellow)", "(Black)", "(Orange)" };
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string& title = sent_plates()[i].request.title;
        EXPECT_NE(title.find(names[i]), std::string::npos) << title;
        EXPECT_EQ(sent_plates()[i].request.printer, "Proofer");
        EXPECT_EQ(sent_plates()[i].request.media, "na_letter_8.5x11in");
        write_png(test_output_dir() + "/print-command-plate-" + std::to_string(i) + ".png",
            sent_plates()[i].sheet.view());
    }
    EXPECT_EQ(lv::open_print_sessions(), 0);

    // The page lies at the sheet's top-left corner: the red panel's middle at (60, 50),
    // the orange one's at (160, 130).
    auto inked = [](const Image& sheet, int h, int v) {
        const UInt32 p = sheet.pixels[std::size_t(v * sheet.width + h)];
        return ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) < 3 * 200;
    };
    const int redH = 60, redV = 50, orangeH = 160, orangeV = 130;
    const struct {
        std::size_t plate;
        int h, v;
        bool ink;
        const char* what;
    } samples[] = {
        { 0, redH, redV, false, "no cyan in red" },
        { 1, redH, redV, true, "yellow in red" },
        { 2, redH, redV, false, "no black in red" },
        { 3, redH, redV, false, "no orange in red" },
        { 0, orangeH, orangeV, false, "the custom colour stays off the process plates" },
        { 1, orangeH, orangeV, false, "the custom colour stays off the process plates" },
        { 2, orangeH, orangeV, false, "the custom colour stays off the process plates" },
        { 3, orangeH, orangeV, true, "orange on its own plate" },
    };
    for (const auto& s : samples)
        EXPECT_EQ(inked(sent_plates()[s.plate].sheet, s.h, s.v), s.ink) << s.what << " (plate " << s.plate << ")";
}
