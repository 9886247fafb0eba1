// The print job's PostScript sent to a printer or turned into a PDF file: Save as PDF
// gives a PDF of the page's size that poppler renders as the program draws the page; a
// machine without a printer gets a clear error, never a silent success.
#include "PrintDialogFixture.h"

#include "ImageFillPanel.h"

#include "documents/DocumentContentsFile.h"
#include "model/CurrentDocument.h"
#include "platform/files/Resources.h"
#include "platform/files/TempFolder.h"
#include "platform/print/PostScriptConversion.h"
#include "platform/print/PrintQueues.h"
#include "postscript/PostScriptOutputState.h"
#include "postscript/PrintJob.h"
#include "postscript/PrintLayout.h"
#include "postscript/PrintMarks.h"
#include "postscript/PrintingState.h"
#include "render/page/PageGeometry.h"
#include "model/WindowTable.h"
#include "shell/window/ErrorAlerts.h"
#include "styles/ColorSlots.h"
#include "support/OutsideTools.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace lv::test;

class PrintJobTest : public PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        lv::set_alert_answer(1);
        StyleSpec red;
        red.fill = { 1, { 0xFFFF, 0, 0 }, {}, 0 };
        red.outline = { 1, { 0, 0, 0 }, {}, 2 };
        panel({ 50, 40, 150, 200 }, red);
    }

    // Sends the tiles of the job's file, each rendered by Ghostscript at 72 dpi into
    // `sheets` (and written as <stem>-<page>.png); the pages sent go into `pages`.
    OSErr render_tiles(const std::string& file, const std::string& stem, std::vector<Image>& sheets,
        std::vector<SInt32>* pages = nullptr)
    {
        return SendPrintTiles(file, [&](SInt32 page) {
            const std::string png = m_folder / (stem + "-" + std::to_string(page) + ".png");
            std::string log;
            if (run_program({ "gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=png16m", "-r72",
                                "-sOutputFile=" + png, file },
                    &log, true)
                != 0)
                return OSErr(ioErr);
            Image sheet;
            if (!read_png(png, sheet))
                return OSErr(ioErr);
            write_png(test_output_dir() + "/" + stem + "-" + std::to_string(page) + ".png", sheet.view());
            sheets.push_back(sheet);
            if (pages)
                pages->push_back(page);
            return OSErr(noErr);
        });
    }
    TempFolder m_folder;
};

TEST_F(PrintJobTest, SaveAsPDFGivesThePageAsDrawn)
{
    // The PDF has the document's page size.
    const int width = gPageRect.right - gPageRect.left, height = gPageRect.bottom - gPageRect.top;
    ASSERT_GT(width, 0);
    PageWorld page({ 0, 0, SInt16(height), SInt16(width) });
    draw_all(page.world);
    const Image ours = page.image();

    const std::string pdf = m_folder / "page.pdf";
    std::ofstream(pdf) << "an older file";
    ASSERT_EQ(SavePrintJobAsPDF(pdf), noErr) << lv::last_print_message();
    std::string info;
    ASSERT_EQ(run_program({ "pdfinfo", pdf }, &info), 0);
    EXPECT_NE(info.find("Page size:       " + std::to_string(width) + " x " + std::to_string(height) + " pts"),
        std::string::npos)
        << info;
    // A PDF reader shows the file's name as the title, not "Untitled".
    EXPECT_NE(info.find("Title:           page.pdf"), std::string::npos) << info;

    Image theirs;
    ASSERT_TRUE(rasterise_pdf(pdf, m_folder / "page", theirs, 72));
    ASSERT_EQ(theirs.width, width);
    ASSERT_EQ(theirs.height, height);
    write_png(test_output_dir() + "/pdf-poppler.png", theirs.view());
    const Image a = box_blur(theirs), b = box_blur(ours);
    int differing = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        for (int shift : { 0, 8, 16 })
            if (std::abs(int((a.pixels[i] >> shift) & 0xFF) - int((b.pixels[i] >> shift) & 0xFF)) > 40) {
                ++differing;
                break;
            }
    EXPECT_LT(differing, int(a.pixels.size() / 50)) << "at most 2 percent of the page differs";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.path()), {}), 2) << "the PDF and its PNG";
}

TEST_F(PrintJobTest, AFailedConversionKeepsTheOldPDF)
{
    const std::string pdf = m_folder / "kept.pdf";
    std::ofstream(pdf) << "the user's good file";
    std::string log;
    EXPECT_NE(lv::convert_postscript_to_pdf(m_folder / "missing.ps", pdf, {}, &log), noErr);
    const std::string broken = m_folder / "broken.ps";
    std::ofstream(broken) << "%!PS\n/undefinedthing load exec\n";
    EXPECT_NE(lv::convert_postscript_to_pdf(broken, pdf, {}, &log), noErr);
    std::ifstream in(pdf);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "the user's good file");
}

// A placed file that never ends is stopped by the user's cancel: the drawing answers
// userCanceledErr at once, Ghostscript is gone and nothing is written.
TEST_F(PrintJobTest, APlacedFileThatNeverEndsStopsAtTheCancel)
{
    const std::string eps = m_folder / "forever.eps";
    std::ofstream(eps) << "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n{ } loop\n";
    const std::string png = m_folder / "forever.png";
    // The cancel comes at the third asking, however slowly Ghostscript starts.
    int asked = 0;
    const OSErr err = lv::render_postscript_to_png(eps, png, 72, nullptr, [&] { return ++asked >= 3; });
    EXPECT_EQ(err, userCanceledErr);
    EXPECT_EQ(asked, 3) << "the cancel test is asked while Ghostscript runs, and not after the cancel";
    EXPECT_FALSE(std::filesystem::exists(png));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.path()), {}), 1) << "only the EPS is left";
}

// The PDF follows the document's page when its size changes, and the objects stay at
// their places on it.
TEST_F(PrintJobTest, ThePDFPageFollowsAChangedPageSize)
{
    for (const Rect page : { Rect { 0, 0, 400, 300 }, Rect { 0, 0, 300, 500 } }) {
        gPageRect = page;
        const std::string pdf = m_folder / "sized.pdf";
        ASSERT_EQ(SavePrintJobAsPDF(pdf), noErr) << lv::last_print_message();
        std::string info;
        ASSERT_EQ(run_program({ "pdfinfo", pdf }, &info), 0);
        const std::string size = std::to_string(page.right) + " x " + std::to_string(page.bottom) + " pts";
        EXPECT_NE(info.find("Page size:       " + size), std::string::npos) << info;
        Image theirs;
        ASSERT_TRUE(rasterise_pdf(pdf, m_folder / "sized", theirs, 72));
        ASSERT_EQ(theirs.width, page.right);
        ASSERT_EQ(theirs.height, page.bottom);
        // The red panel (50, 40) to (150, 200) at its place from the top-left corner.
        EXPECT_EQ(theirs.pixels[std::size_t(100 * theirs.width + 100)] & 0xFFFFFF, 0xFF0000u) << size;
        EXPECT_EQ(theirs.pixels[std::size_t(20 * theirs.width + 20)] & 0xFFFFFF, 0xFFFFFFu) << size;
    }
}

// Save as PDF shows a picture fill as the page draws it: the picture's four quadrants at
// their places in the panel, not the panel painted flat in the part's colour.
TEST_F(PrintJobTest, ThePDFShowsAnImageFill)
{
    PicHandle picture = quadrant_picture();
    give_image_fill(gTopObjectHandle, picture);
    const std::string pdf = m_folder / "image-fill.pdf";
    ASSERT_EQ(SavePrintJobAsPDF(pdf), noErr) << lv::last_print_message();
    std::string images;
    ASSERT_EQ(run_program({ "pdfimages", "-list", pdf }, &images), 0);
    EXPECT_NE(images.find(" image "), std::string::npos) << images;
    Image theirs;
    ASSERT_TRUE(rasterise_pdf(pdf, m_folder / "image-fill", theirs, 72));
    write_png(test_output_dir() + "/image-fill-poppler.png", theirs.view());
    // The panel (50, 40) to (150, 200): each quadrant's centre.
    const struct {
        int h, v;
        std::uint32_t colour;
    } quadrants[] = { { 80, 75, 0xFF0000 }, { 160, 75, 0x00C000 }, { 80, 125, 0x0000FF }, { 160, 125, 0xFFFF00 } };
    for (const auto& q : quadrants) {
        const std::uint32_t p = theirs.pixels[std::size_t(q.v * theirs.width + q.h)];
        for (int shift : { 0, 8, 16 })
            EXPECT_NEAR(int((p >> shift) & 0xFF), int((q.colour >> shift) & 0xFF), 24)
                << q.h << "," << q.v << " " << std::hex << p;
    }
    dispose_current_list();
    KillPicture(picture);
}

// Tile counts by table: a covering needs one more sheet as soon as the artwork is a point
// longer than the sheets cover; portrait wins when it needs fewer sheets or its spare
// space is more even; a layout past the grid or on a page too small to tile is refused.
TEST_F(PrintJobTest, TilesCoverTheArtworkWithTheFewestSheets)
{
    struct Case {
        double paperW, paperH, artW, artH;
        bool allowLandscape;
        OSErr result;
        SInt32 across, down;
        UInt8 landscape;
    };
    const Case cases[] = {
        { 612, 792, 612, 792, true, noErr, 1, 1, 0 },
        { 612, 792, 613, 792, false, noErr, 2, 1, 0 },
        // Equal counts: the landscape sheets leave the more even spare space.
        { 612, 792, 613, 792, true, noErr, 1, 2, 1 },
        { 612, 792, 1200, 700, true, noErr, 2, 1, 0 },
        { 612, 792, 918, 1188, true, noErr, 2, 2, 0 },
        { 612, 792, 1500, 600, true, noErr, 2, 1, 1 },
        { 612, 792, 612 * 80, 100, true, paramErr, 0, 0, 0 },
        { 18, 792, 100, 100, true, paramErr, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        gPrintTileLayout.adjustedPageRect = { 0, 0, c.paperH, c.paperW };
        EXPECT_EQ(ComputePrintLayout(c.artW, c.artH, c.allowLandscape), c.result) << c.artW << " x " << c.artH;
        if (c.result != noErr)
            continue;
        EXPECT_EQ(gPrintTileLayout.tilesAcross, c.across) << c.artW << " x " << c.artH;
        EXPECT_EQ(gPrintTileLayout.tilesDown, c.down) << c.artW << " x " << c.artH;
        EXPECT_EQ(gPrintTileLayout.landscape, c.landscape) << c.artW << " x " << c.artH;
    }
    const std::pair<SInt32, SInt32> scales[] = { { 127, 125 }, { 128, 130 }, { 1003, 1000 }, { 7, 10 }, { 110, 110 } };
    for (auto [typed, kept] : scales)
        EXPECT_EQ(ClampPrintScale(typed), kept) << typed;
}

// A page printed at 150 percent on Letter paper is sent as four overlapping tiles, each
// file patched to show its part; a switched-off tile is not sent.
TEST_F(PrintJobTest, LargeArtworkIsPrintedOnOverlappingTiles)
{
    gPageRect = { 0, 0, 792, 612 };
    StyleSpec blue;
    blue.fill = { 1, { 0, 0, 0xFFFF }, {}, 0 };
    panel({ 700, 500, 780, 600 }, blue);
    PrintJobOptions options;
    options.paperWidth = 612;
    options.paperHeight = 792;
    options.scalePercent = 150;
    std::string file;
    ASSERT_EQ(WriteTiledJobPostScriptFile(options, &file), noErr);
    EXPECT_EQ(gPrintTileLayout.tileCount, 4);
    SetTileEnabled(0, 1, false);
    std::vector<Image> sheets;
    std::vector<SInt32> pages;
    const OSErr err = render_tiles(file, "tile", sheets, &pages);
    std::remove(file.c_str());
    ASSERT_EQ(err, noErr);
    ASSERT_EQ(pages, (std::vector<SInt32> { 1, 2, 4 })) << "the third tile is switched off";
    auto colour = [](const Image& sheet, int h, int v) { return sheet.pixels[std::size_t(v * sheet.width + h)] & 0xFFFFFF; };
    for (const Image& sheet : sheets) {
        ASSERT_EQ(sheet.width, 612);
        ASSERT_EQ(sheet.height, 792);
    }
    // The red panel's middle (120, 100) at 150 percent on the first tile; the blue one's
    // (550, 740) on the last, moved back by one step (sheet side less 18) each way.
    EXPECT_EQ(colour(sheets[0], 180, 150), 0xFF0000u);
    EXPECT_EQ(colour(sheets[1], 180, 150), 0xFFFFFFu) << "the second tile shows the right-hand part";
    EXPECT_EQ(colour(sheets[2], 825 - 594, 1110 - 774), 0x0000FFu);
}

// Each sheet of a tiled job carries its tile's variables, rewritten in place: one line of
// exactly 255 bytes naming its column and row, with the closing label on the last tile
// only and the overlap labels where another tile follows.
TEST_F(PrintJobTest, TiledSheetsCarryTheirOwnTileVariables)
{
    gPageRect = { 0, 0, 792, 612 };
    PrintJobOptions options;
    options.paperWidth = 612;
    options.paperHeight = 792;
    options.scalePercent = 150;
    // Red lines of half a point, as the Print Marks menu chooses them.
    gPrintOptions.marksChoiceA = 10;
    gPrintOptions.marksChoiceB = 20;
    std::string file;
    ASSERT_EQ(WriteTiledJobPostScriptFile(options, &file), noErr);
    ASSERT_EQ(gPrintTileLayout.tileCount, 4);
    ASSERT_GE(gTileVariablesOffset, 0);
    struct Expected {
        const char* place;
        const char* flags;
    };
    const Expected table[] = { { "/cl 1 def /rw 1 def", "/by 0 def /lh 1 def /lv 1 def" },
        { "/cl 2 def /rw 1 def", "/by 0 def /lh 1 def /lv 0 def" },
        { "/cl 1 def /rw 2 def", "/by 0 def /lh 0 def /lv 1 def" },
        { "/cl 2 def /rw 2 def", "/by 1 def /lh 0 def /lv 0 def" } };
    std::vector<std::string> lines;
    const OSErr err = SendPrintTiles(file, [&](SInt32) {
        std::ifstream in(file, std::ios::binary);
        std::string line(255, '\0');
        in.seekg(gTileVariablesOffset);
        in.read(line.data(), 255);
        lines.push_back(line);
        return OSErr(noErr);
    });
    const std::string text = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    std::remove(file.c_str());
    ASSERT_EQ(err, noErr);
    ASSERT_EQ(lines.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].rfind("/tx ", 0), 0u) << lines[i];
        EXPECT_EQ(lines[i].back(), '\r');
        EXPECT_EQ(lines[i].find('\r'), 254u) << "padded to exactly 255 bytes";
        EXPECT_NE(lines[i].find(table[i].place), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find(table[i].flags), std::string::npos) << lines[i];
    }
    EXPECT_NE(text.find(" /curlines { 1 0 0 setrgbcolor"), std::string::npos);
    EXPECT_NE(text.find("0.5 setlinewidth 0 setgray  curlines"), std::string::npos);
    EXPECT_NE(text.find("(*** OVERLAP ***"), std::string::npos);
}

// A wide page goes on fewer sheets turned to landscape: each sheet shows its part of the
// artwork turned a quarter, the long side of the artwork along the long side of the paper.
TEST_F(PrintJobTest, WideArtworkIsTiledOnLandscapeSheets)
{
    dispose_current_list();
    StyleSpec red, blue;
    red.fill = { 1, { 0xFFFF, 0, 0 }, {}, 0 };
    blue.fill = { 1, { 0, 0, 0xFFFF }, {}, 0 };
    panel({ 100, 100, 200, 200 }, red);
    panel({ 400, 1300, 500, 1400 }, blue);
    gPageRect = { 0, 0, 600, 1500 };
    PrintJobOptions options;
    options.paperWidth = 612;
    options.paperHeight = 792;
    std::string file;
    ASSERT_EQ(WriteTiledJobPostScriptFile(options, &file), noErr);
    EXPECT_EQ(gPrintTileLayout.landscape, 1);
    ASSERT_EQ(gPrintTileLayout.tileCount, 2) << "two landscape sheets rather than three upright";
    std::vector<Image> sheets;
    const OSErr err = render_tiles(file, "landscape", sheets);
    std::remove(file.c_str());
    ASSERT_EQ(err, noErr);
    ASSERT_EQ(sheets.size(), 2u);
    auto colour = [](const Image& sheet, int h, int v) { return sheet.pixels[std::size_t(v * sheet.width + h)] & 0xFFFFFF; };
    // Artwork (x, y) lands at sheet (612 - y, x - column * 774).
    EXPECT_EQ(colour(sheets[0], 612 - 150, 150), 0xFF0000u);
    EXPECT_EQ(colour(sheets[0], 612 - 450, 700), 0xFFFFFFu) << "the blue panel is beyond the first sheet";
    EXPECT_EQ(colour(sheets[1], 612 - 450, 1350 - 774), 0x0000FFu);
}

// Without a printer the job fails with a clear error, and its alert is answered rather
// than left waiting (the test's answer stands in for the user).
TEST_F(PrintJobTest, APrintJobWithoutAPrinterFailsOnce)
{
    if (!lv::printer_destinations().empty())
        GTEST_SKIP() << "this machine has printers";
    PrintJobOptions options;
    options.title = "no printer";
    for (bool separations : { false, true }) {
        options.separations = separations;
        EXPECT_NE(RunPrintJob(options), noErr);
        EXPECT_FALSE(lv::last_print_message().empty());
    }
}

TEST_F(PrintJobTest, PrintingWithoutAPrinterReportsAClearError)
{
    if (!lv::printer_destinations().empty())
        GTEST_SKIP() << "this machine has printers";
    int job = -1;
    std::string message;
    EXPECT_NE(lv::print_postscript_file({ "", m_folder / "none.ps", "test page", 2, "" }, &job, &message), noErr);
    EXPECT_EQ(job, 0);
    EXPECT_NE(message.find("print"), std::string::npos) << message;
}

}

namespace {

Handle text_handle(const std::string& text)
{
    Handle h = NewHandle(Size(text.size()));
    std::memcpy(*h, text.data(), text.size());
    return h;
}

}

// A session spools the PostScript handed to it and sends it as one job with the session's
// printer, copies and paper when the document ends; releasing it deletes the spool.
TEST_F(PrintJobTest, ASessionSendsWhatItWasHandedAsOneJob)
{
    capture_sends();
    UInt32 session = 0;
    ASSERT_EQ(PMCreateSession(&session), noErr);
    ASSERT_EQ(PMSessionSetJob(session, "Proofer", "handed", 2, "iso_a4_210x297mm"), noErr);
    EXPECT_EQ(PMSessionSetJob(session, "Proofer", "handed", 0, ""), paramErr) << "no copies is no job";
    EXPECT_EQ(PMSessionEndDocumentNoDialog(session), noErr);
    EXPECT_TRUE(sent_jobs().empty()) << "an empty spool sends nothing";
    for (const char* piece : { "%!PS\r", "0 0 moveto\r", "showpage\r" }) {
        Handle h = text_handle(piece);
        EXPECT_EQ(PMSessionPostScriptHandle(session, h), noErr);
        DisposeHandle(h);
    }
    EXPECT_EQ(lv::print_session_postscript(session), "%!PS\r0 0 moveto\rshowpage\r");
    ASSERT_EQ(PMSessionEndDocumentNoDialog(session), noErr);
    ASSERT_EQ(sent_jobs().size(), 1u);
    EXPECT_EQ(sent_jobs()[0].text, "%!PS\r0 0 moveto\rshowpage\r");
    EXPECT_EQ(sent_jobs()[0].request.printer, "Proofer");
    EXPECT_EQ(sent_jobs()[0].request.copies, 2);
    EXPECT_EQ(sent_jobs()[0].request.media, "iso_a4_210x297mm");
    EXPECT_EQ(sent_jobs()[0].request.title, "handed");
    EXPECT_EQ(lv::print_session_postscript(session), "") << "the next document starts empty";

    const std::string spool = sent_jobs()[0].request.file;
    EXPECT_TRUE(std::filesystem::exists(spool));
    EXPECT_EQ(PMRelease(session), noErr);
    EXPECT_FALSE(std::filesystem::exists(spool)) << "the spool goes with the session";
    EXPECT_EQ(PMRelease(session), paramErr);
    Handle h = text_handle("x");
    EXPECT_EQ(PMSessionPostScriptHandle(session, h), kPMInvalidSession);
    EXPECT_EQ(PMSessionEndDocumentNoDialog(session), kPMInvalidSession);
    EXPECT_EQ(PMPrinterPrintWithFile(session, spool), kPMInvalidSession);
    DisposeHandle(h);
    EXPECT_EQ(sent_jobs().size(), 1u);
    EXPECT_EQ(lv::open_print_sessions(), 0);
}

// A print job goes through one session: each sheet a job of the chosen printer and
// copies, the session released at the end, and a refused send reported with the
// printer's message.
TEST_F(PrintJobTest, APrintJobSendsItsSheetsThroughOneSession)
{
    capture_sends();
    PrintJobOptions options;
    options.printer = "Proofer";
    options.copies = 4;
    options.title = "session job";
    ASSERT_EQ(RunPrintJob(options), noErr);
    ASSERT_EQ(sent_jobs().size(), 1u);
    EXPECT_EQ(sent_jobs()[0].request.copies, 4);
    EXPECT_EQ(sent_jobs()[0].request.title, "session job");
    EXPECT_EQ(sent_jobs()[0].text.rfind("%!PS-Adobe-3.0", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(sent_jobs()[0].request.file)) << "the job's file is deleted";
    EXPECT_EQ(lv::open_print_sessions(), 0);
    EXPECT_EQ(gPrintSession, 0u);

    lv::set_print_sender([](const lv::PrintJobRequest&, std::string* message) {
        *message = "the printer is out of paper";
        return OSErr(ioErr);
    });
    EXPECT_EQ(RunPrintJob(options), ioErr);
    EXPECT_EQ(lv::last_print_message(), "the printer is out of paper");
    EXPECT_EQ(lv::open_print_sessions(), 0);
}

// Printing is under way while a job writes and sends its sheets, and only then: the
// colour slots take the printer's classic colours (a white foreground prints black) during
// the job and the screen's after it, also after a failed send.
TEST_F(PrintJobTest, PrintingIsUnderWayWhileTheJobRunsAndOverAfterIt)
{
    struct AtSend {
        UInt8 printing = 0;
        SInt32 whiteForeground = 0;
        UInt8 swapped = 0;
    };
    static std::vector<AtSend> seen;
    seen.clear();
    for (const OSErr answer : { OSErr(noErr), OSErr(ioErr) }) {
        static OSErr s_answer;
        s_answer = answer;
        lv::set_print_sender([](const lv::PrintJobRequest&, std::string*) {
            AtSend at;
            at.printing = gPrintingInProgress;
            const RGBColor white { 65535, 65535, 65535 };
            at.whiteForeground = NearestClassicQDColor(&at.swapped, &white, 1);
            seen.push_back(at);
            return s_answer;
        });
        PrintJobOptions options;
        options.printer = "Proofer";
        EXPECT_EQ(RunPrintJob(options), answer);
        EXPECT_EQ(gPrintingInProgress, 0) << "over after the job";
    }
    ASSERT_EQ(seen.size(), 2u);
    for (const AtSend& at : seen) {
        EXPECT_EQ(at.printing, 1);
        EXPECT_EQ(at.whiteForeground, 33) << "black on paper";
        EXPECT_EQ(at.swapped, 1);
    }
    UInt8 swapped = 9;
    const RGBColor white { 65535, 65535, 65535 };
    EXPECT_EQ(NearestClassicQDColor(&swapped, &white, 1), 69) << "the screen's mapping again";
    EXPECT_EQ(swapped, 0);
}

// With crop marks the paper around the artwork is masked white: what overhangs the page
// is trimmed at the page's edge, or 12 points beyond it with bleed.
TEST_F(PrintJobTest, TheWhiteMaskTrimsOverhangingArtworkAndBleedKeepsTwelvePoints)
{
    const Rect savedPaper = gPaperRect;
    const Point savedSize = gPageSize;
    gCurDocTemplate.overallBounds = { 0, 0, 300, 200 };
    gPageSize = { 300, 200 };
    gPageRect = { 0, 0, 300, 200 };
    gPaperRect = { 0, 0, 792, 612 };
    StyleSpec green;
    green.fill = { 1, { 0, 0x8000, 0 }, {}, 0 };
    panel({ 250, 150, 360, 260 }, green); // 60 points past the right and bottom edges
    PrintJobOptions options;
    options.paperWidth = 612;
    options.paperHeight = 792;
    options.centre = true;
    gCropMarks = 1;
    for (const bool bleed : { false, true }) {
        gPrintBleed = bleed ? 1 : 0;
        std::string file;
        ASSERT_EQ(WriteTiledJobPostScriptFile(options, &file), noErr);
        std::vector<Image> sheets;
        const OSErr err = render_tiles(file, bleed ? "bleed" : "trim", sheets);
        std::remove(file.c_str());
        ASSERT_EQ(err, noErr);
        ASSERT_EQ(sheets.size(), 1u);
        // The page centred on the letter sheet: its corner at (206, 246).
        auto green_at = [&](int x, int y) {
            const UInt32 p = sheets[0].pixels[std::size_t((246 + y) * sheets[0].width + 206 + x)];
            return (p >> 8 & 0xFF) > 0x60 && (p >> 16 & 0xFF) < 0x40;
        };
        const struct {
            int x, y;
            bool trimmed, bled;
            const char* where;
        } samples[] = {
            { 175, 275, true, true, "inside the page" },
            { 206, 275, false, true, "6 points past the right edge" },
            { 175, 306, false, true, "6 points below the page" },
            { 218, 275, false, false, "18 points past the right edge" },
            { 175, 318, false, false, "18 points below the page" },
        };
        for (const auto& s : samples)
            EXPECT_EQ(green_at(s.x, s.y), bleed ? s.bled : s.trimmed) << s.where << (bleed ? " with bleed" : "");
    }
    gPaperRect = savedPaper;
    gPageSize = savedSize;
}
