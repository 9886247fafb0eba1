// The text window and its printing: a text of many lines printed through the print loop
// to the test's sender, rendered by Ghostscript page by page, with its lines, picture and
// page numbers where the layout puts them; page ranges, copies and a failed send. Beside
// it, the page-format report drawn into a world as the window shows it, and the helpers:
// the limited Pascal string append, the printing error alert and the release of a
// document's printing references.
#include "PrintDialogFixture.h"

#include "model/CurrentDocument.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"
#include "platform/files/TempFolder.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/TextEditDrawing.h"
#include "postscript/ui/PageSetup.h"
#include "postscript/ui/PrintOptionsDialog.h"
#include "postscript/PrintingState.h"
#include "postscript/TextPrinting.h"
#include "shell/window/ErrorAlerts.h"
#include "model/WindowControlBlock.h"
#include "support/OutsideTools.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace lv::test;

class TextPrintingTest : public RenderTest {
protected:
    void SetUp() override
    {
        // The text window's resources stay loaded once read: before handles are counted.
        GetResource(lv::fourcc("TEXT"), kTextWindowTextID);
        GetPicture(kTextWindowPictureID);
        GetPicture(kPictureCopiesTestID);
        RenderTest::SetUp();
        lv::set_alert_answer(1);
    }
};

// Dark pixels in a band of rows of the image: whether something was written there.
int dark_in_rows(const Image& image, int top, int bottom, int left = 0, int right = -1)
{
    if (right < 0)
        right = image.width;
    int dark = 0;
    for (int v = top; v < bottom; ++v)
        for (int h = left; h < right; ++h)
            dark += (image.pixels[std::size_t(v * image.width + h)] & 0xFF) < 0x80;
    return dark;
}

}

TEST_F(TextPrintingTest, TheReportShowsThePageFormatAndTheSettingsWhenGiven)
{
    ZQPrintingData data {};
    UInt32 ref = 0;
    ASSERT_EQ(EnsurePageFormat(&data, &ref), noErr);
    PageFormatOf(ref)->orientation = kLandscapeOrientation;
    for (const bool withSettings : { false, true }) {
        PageWorld page({ 0, 0, 240, 640 });
        const TextPrintSettings settings { 2, 5, 3 };
        DrawPageFormatReport(ref, withSettings ? &settings : nullptr);
        const Image image = page.image();
        EXPECT_GT(dark_in_rows(image, 15, 26, 10, 300), 50) << "the heading";
        EXPECT_GT(dark_in_rows(image, 140, 151, 190, 300), 20) << "the orientation";
        EXPECT_EQ(dark_in_rows(image, 178, 238, 10, 300) > 50, withSettings) << "the settings part";
        if (withSettings)
            write_png(test_output_dir() + "/page-format-report.png", image.view());
    }
    // Nothing for a missing format.
    PageWorld blank({ 0, 0, 240, 640 });
    DrawPageFormatReport(0, nullptr);
    EXPECT_EQ(dark_in_rows(blank.image(), 0, 240), 0);

    EXPECT_EQ(ReleasePrintingData(&data), noErr);
    EXPECT_EQ(PageFormatOf(ref), nullptr) << "the format is released";
    EXPECT_EQ(data.pageFormat.ref, 0u) << "and its reference dropped";
    EXPECT_EQ(ReleasePrintingData(&data), noErr) << "a second release finds nothing";
    EXPECT_EQ(ReleasePrintingData(nullptr), noErr);
}

TEST_F(TextPrintingTest, AppendStopsAt255CharactersAndTheErrorAlertNamesTheNumber)
{
    const struct {
        std::string start, added, result;
    } cases[] = {
        { "Page ", "one", "Page one" },
        { std::string(250, 'a'), "bcdefgh", std::string(250, 'a') + "bcdef" },
        { std::string(255, 'a'), "b", std::string(255, 'a') },
        { "", "", "" },
    };
    for (const auto& c : cases) {
        Str255 destination, source;
        lv::set_pstring(destination, c.start);
        lv::set_pstring(source, c.added);
        AppendPStringLimited(destination, source);
        EXPECT_EQ(lv::pstring_to_std(destination), c.result);
    }

    ShowPrintingManagerError(-30871);
    EXPECT_EQ(lv::last_localized_alert_text(), "Carbon Printing Manager Error -30871");
}

namespace {

std::string numbered_lines(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "Line " + std::to_string(i) + "\r";
    return text;
}

// The bands of rows holding ink between top and bottom (columns left to right): one
// per printed line of text.
int ink_bands(const Image& page, int top, int bottom, int left, int right)
{
    int bands = 0;
    bool inside = false;
    for (int v = top; v < bottom; ++v) {
        const bool ink = dark_in_rows(page, v, v + 1, left, right) > 0;
        bands += ink && !inside;
        inside = ink;
    }
    return bands;
}

bool coloured(std::uint32_t p)
{
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return std::max({ r, g, b }) - std::min({ r, g, b }) > 80;
}

class TextWindowTest : public TextPrintingTest {
protected:
    void SetUp() override
    {
        TextPrintingTest::SetUp();
        lv::g_print_dialog_printers = [] { return std::vector<lv::PrinterDestination> { { "Proofer", true } }; };
        lv::g_print_dialog_papers = [](const std::string&) {
            return std::vector<lv::PrinterMedia> { { "na_letter_8.5x11in", 612, 792 } };
        };
        capture_sends();
        const Rect content { 60, 60, 460, 420 };
        ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, 0, &content, &m_window), noErr);
        Str255 title;
        lv::set_pstring(title, "Notes");
        SetWTitle(m_window, title);
    }
    void TearDown() override
    {
        lv::reset_text_printing();
        DisposeWindow(m_window);
        TextPrintingTest::TearDown();
    }
    static void set_text(const std::string& text)
    {
        TESetText(text.data(), SInt32(text.size()), gTextPrinting.textEdit);
    }
    // The lines a letter page holds, as the page count lays them out.
    static SInt32 lines_per_page()
    {
        const Rect page { 0, 0, 792, 612 };
        CountTextPages(&page);
        const TERec& r = **gTextPrinting.textEdit;
        return (r.destRect.bottom - r.destRect.top) / r.lineHeight;
    }
    // The pages of a job as Ghostscript renders them at 72 dpi.
    std::vector<Image> render(const SentJob& job, const std::string& stem)
    {
        const std::string ps = m_folder / (stem + ".ps");
        std::ofstream(ps, std::ios::binary) << job.text;
        std::string log;
        const int code = run_program({ "gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=png16m", "-r72",
                                         "-sOutputFile=" + (m_folder / (stem + "-%d.png")), ps },
            &log, true);
        EXPECT_EQ(code, 0) << log;
        std::vector<Image> pages;
        for (int n = 1;; ++n) {
            const std::string png = m_folder / (stem + "-" + std::to_string(n) + ".png");
            Image page;
            if (!std::filesystem::exists(png) || !read_png(png, page))
                break;
            write_png(test_output_dir() + "/" + stem + "-" + std::to_string(n) + ".png", page.view());
            pages.push_back(page);
        }
        return pages;
    }
    WindowRef m_window = nullptr;
    TempFolder m_folder;
};

} // namespace

// A text of 100 numbered lines printed through the print loop: one job of all its pages
// with the copies, paper and title asked for; Ghostscript renders every page with the
// page's lines inside the margins, the picture on the first page only and the number at
// the foot.
TEST_F(TextWindowTest, ThePrintLoopPrintsEveryPageWithItsLinesAndNumber)
{
    ASSERT_EQ(SetUpTextWindow(m_window), noErr);
    set_text(numbered_lines(100));
    const SInt32 perPage = lines_per_page();
    ASSERT_GT(perPage, 10);
    const int pageCount = int((100 + perPage - 1) / perPage);
    ASSERT_GE(pageCount, 2);
    gTextPrinting.settings.copies = 2;

    ASSERT_EQ(PrintTextDocument(m_window), noErr);
    ASSERT_EQ(sent_jobs().size(), 1u) << "the pages go as one job";
    const SentJob& job = sent_jobs().front();
    EXPECT_EQ(job.request.printer, "Proofer");
    EXPECT_EQ(job.request.copies, 2);
    EXPECT_EQ(job.request.media, "na_letter_8.5x11in");
    EXPECT_EQ(job.request.title, "Notes");
    EXPECT_EQ(job.text.rfind("%!PS-Adobe-3.0", 0), 0u);
    EXPECT_NE(job.text.find("%%Pages: " + std::to_string(pageCount)), std::string::npos);
    EXPECT_EQ(lv::open_print_sessions(), 0) << "the session is released";
    EXPECT_EQ(gTextPrinting.settings.copies, 1u) << "the settings are used once";

    const std::vector<Image> pages = render(job, "text-pages");
    ASSERT_EQ(int(pages.size()), pageCount);
    const TERec& r = **gTextPrinting.textEdit;
    const int top = r.destRect.top, left = r.destRect.left, lh = r.lineHeight;
    for (int n = 0; n < pageCount; ++n) {
        SCOPED_TRACE("page " + std::to_string(n + 1));
        const Image& page = pages[std::size_t(n)];
        ASSERT_EQ(page.width, 612);
        ASSERT_EQ(page.height, 792);
        const int lines = n + 1 < pageCount ? int(perPage) : int(100 - perPage * (pageCount - 1));
        // The first page's picture stands over its first lines: its lines are counted
        // below the picture.
        const int pictureLines = n == 0 ? (132 + lh - 1) / lh : 0;
        EXPECT_EQ(ink_bands(page, top + pictureLines * lh, top + lines * lh, left, left + 200), lines - pictureLines);
        EXPECT_EQ(dark_in_rows(page, top + lines * lh + 2, 792 - 25 - 14), 0) << "nothing under the last line";
        EXPECT_EQ(dark_in_rows(page, 0, top - 2), 0) << "the top margin";
        EXPECT_EQ(dark_in_rows(page, 0, 792, 0, left - 2), 0) << "the left margin";
        EXPECT_GT(dark_in_rows(page, 792 - 25 - 12, 792 - 25 + 3, left, left + 30), 5) << "the page number";
        int colour = 0;
        for (int v = top; v < top + 132; ++v)
            for (int h = left; h < left + 178; ++h)
                colour += coloured(page.pixels[std::size_t(v * page.width + h)]);
        EXPECT_EQ(colour > 1000, n == 0) << "the picture on the first page only";
    }
}

// Only the pages of the range are printed, and written back into the settings when asked;
// a text that fills its last page exactly has no blank page after it.
TEST_F(TextWindowTest, APageRangePrintsOnlyItsPagesAndAFullLastPageNeedsNoBlankOne)
{
    ASSERT_EQ(SetUpTextWindow(m_window), noErr);
    set_text(numbered_lines(1));
    const SInt32 perPage = lines_per_page();
    set_text(numbered_lines(int(2 * perPage)));
    const Rect letter { 0, 0, 792, 612 };
    EXPECT_EQ(CountTextPages(&letter), 2);

    gTextPrinting.settings.firstPage = 2;
    gTextPrinting.settings.lastPage = 7;
    gTextPrinting.setPageRange = 1;
    ASSERT_EQ(PrintTextDocument(m_window), noErr);
    EXPECT_EQ(gTextPrinting.firstPage, 2u);
    EXPECT_EQ(gTextPrinting.lastPage, 2u) << "the range ends at the text's last page";
    ASSERT_EQ(sent_jobs().size(), 1u);
    EXPECT_NE(sent_jobs().front().text.find("%%Pages: 1\r"), std::string::npos);
    const std::vector<Image> pages = render(sent_jobs().front(), "text-range");
    ASSERT_EQ(pages.size(), 1u);
    const TERec& r = **gTextPrinting.textEdit;
    EXPECT_EQ(ink_bands(pages[0], r.destRect.top, r.destRect.bottom, r.destRect.left, r.destRect.left + 200),
        perPage)
        << "a full page of lines, without the picture";

    // A range past the text prints nothing.
    sent_jobs().clear();
    gTextPrinting.settings.firstPage = 3;
    ASSERT_EQ(PrintTextDocument(m_window), noErr);
    EXPECT_TRUE(sent_jobs().empty());
}

// A send that fails is answered and leaves no session; out-of-order page calls are refused
// and a page left open is dropped with its port.
TEST_F(TextWindowTest, FailuresAreAnsweredAndLeaveNothingBehind)
{
    ASSERT_EQ(SetUpTextWindow(m_window), noErr);
    lv::set_print_sender([](const lv::PrintJobRequest&, std::string* message) {
        *message = "no printer";
        return OSErr(ioErr);
    });
    EXPECT_EQ(PrintTextDocument(m_window), ioErr);
    EXPECT_EQ(lv::open_print_sessions(), 0);

    UInt32 session = 0;
    ASSERT_EQ(PMCreateSession(&session), noErr);
    CGrafPtr port = nullptr;
    EXPECT_EQ(PMSessionBeginPage(session), kPMInvalidSession) << "no document";
    EXPECT_EQ(PMSessionEndDocument(session), kPMInvalidSession);
    EXPECT_EQ(PMSessionBeginDocument(session, 12345), paramErr) << "no such page format";
    UInt32 format = 0;
    ASSERT_EQ(EnsurePageFormat(&gTextPrinting.printing, &format), noErr);
    ASSERT_EQ(PMSessionBeginDocument(session, format), noErr);
    EXPECT_EQ(PMSessionBeginDocument(session, format), kPMInvalidSession) << "one document at a time";
    EXPECT_EQ(PMSessionGetGraphicsContext(session, &port), kPMInvalidSession) << "no page";
    EXPECT_EQ(PMSessionEndPage(session), kPMInvalidSession);
    ASSERT_EQ(PMSessionBeginPage(session), noErr);
    EXPECT_EQ(PMSessionBeginPage(session), kPMInvalidSession) << "one page at a time";
    ASSERT_EQ(PMSessionGetGraphicsContext(session, &port), noErr);
    ASSERT_TRUE(port);
    Rect bounds {};
    GetPortBounds(port, &bounds);
    EXPECT_EQ(bounds.right, 612);
    EXPECT_EQ(bounds.bottom, 792);
    lv::set_print_sender(nullptr);
    EXPECT_EQ(PMSessionEndDocument(session), noErr) << "the open page is dropped: nothing to send";
    EXPECT_EQ(PMRelease(session), noErr);
}

// The window draws its text in Geneva 10 on lines of 13 under its picture; without its
// record it draws nothing.
TEST_F(TextWindowTest, TheWindowShowsItsTextUnderThePicture)
{
    ASSERT_EQ(SetUpTextWindow(m_window), noErr);
    ASSERT_TRUE(gTextPrinting.textEdit);
    const TERec before = **gTextPrinting.textEdit;
    EXPECT_EQ(before.destRect.top, 4);
    EXPECT_EQ(before.destRect.left, 4);
    EXPECT_EQ(before.destRect.bottom, 400);
    EXPECT_GT(before.teLength, 500) << "'TEXT' 128 is in the record";
    DrawTextWindow();
    const TERec& after = **gTextPrinting.textEdit;
    EXPECT_EQ(after.txSize, before.txSize) << "the record keeps its own size";
    EXPECT_EQ(after.lineHeight, before.lineHeight);

    PixMapHandle pm = GetPortPixMap(GetWindowPort(m_window));
    ASSERT_TRUE(pm);
    const Rect b = (*pm)->bounds;
    Image shown(b.right - b.left, b.bottom - b.top);
    for (int y = 0; y < shown.height; ++y)
        std::memcpy(&shown.pixels[std::size_t(y * shown.width)], GetPixBaseAddr(pm) + y * GetPixRowBytes(pm),
            std::size_t(shown.width) * 4);
    write_png(test_output_dir() + "/text-window.png", shown.view());
    int colour = 0;
    for (int v = 2; v < 134; ++v)
        for (int h = 2; h < 180; ++h)
            colour += coloured(shown.pixels[std::size_t(v * shown.width + h)]);
    EXPECT_GT(colour, 2000) << "the picture";
    EXPECT_GT(ink_bands(shown, 140, 400, 4, 356), 10) << "lines of text under it";
}

// 'PICT' 153 copied four times into the current port: twice in its own size, then twice
// at a quarter, each further down and right; nothing between the copies.
TEST_F(TextPrintingTest, ThePictureCopiesStepDownAndRight)
{
    PicHandle picture = GetPicture(kPictureCopiesTestID);
    ASSERT_TRUE(picture);
    Rect frame {};
    QDGetPictureBounds(picture, &frame);
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
    PageWorld page({ 0, 0, 300, 300 });
    DrawPictureCopiesTest(10, 20);
    const Image image = page.image();
    write_png(test_output_dir() + "/picture-copies.png", image.view());
    auto ink = [&](int left, int top, int right, int bottom) { return dark_in_rows(image, top, bottom, left, right); };
    // The black frame of each copy: along its top edge.
    EXPECT_GT(ink(10, 20, 10 + w, 21), w / 2) << "first copy";
    EXPECT_GT(ink(10 + w, 20 + h, 10 + 2 * w, 21 + h), w / 2) << "second copy";
    EXPECT_GT(ink(10 + 2 * w, 20 + 2 * h, 10 + 2 * w + w / 4, 21 + 2 * h), w / 8) << "third, a quarter";
    EXPECT_GT(ink(10 + 2 * w + w / 4, 20 + 2 * h + h / 4, 10 + 2 * w + w / 2, 21 + 2 * h + h / 4), w / 8) << "fourth";
    EXPECT_EQ(ink(10 + 2 * w + w / 2 + 1, 0, 300, 300), 0) << "nothing past the last copy";
    EXPECT_EQ(ink(0, 0, 300, 19), 0) << "nothing above the first";
}

namespace {

class TextPageSetupTest : public ScriptedDialogTest<TextWindowTest> { };

}

// The window's Page Setup keeps the paper and orientation chosen for the next print, and
// leaves no session behind; the landscape page's lines run up the portrait sheet.
TEST_F(TextPageSetupTest, PageSetupChoosesThePaperThePrintLoopPrintsOn)
{
    ASSERT_EQ(SetUpTextWindow(m_window), noErr);
    gTextPrinting.settingsValid = 1;
    s_script = [] {
        choose(kPaperPopupMenuID, 2, 200, 56); // A4
        click(240, 115);                       // landscape
        click(340, 186);                       // OK
    };
    ASSERT_EQ(RunTextPageSetup(), noErr);
    EXPECT_EQ(gTextPrinting.session, 0u);
    EXPECT_EQ(lv::open_print_sessions(), 0);
    EXPECT_EQ(gTextPrinting.settingsValid, 0);
    const PageFormatRec* format = PageFormatOf(GetPrintPageFormat(&gTextPrinting.printing));
    ASSERT_TRUE(format);
    EXPECT_EQ(format->media, "iso_a4_210x297mm");
    EXPECT_EQ(format->orientation, kLandscapeOrientation);

    set_text(numbered_lines(15));
    ASSERT_EQ(PrintTextDocument(m_window), noErr);
    ASSERT_EQ(sent_jobs().size(), 1u);
    EXPECT_EQ(sent_jobs().front().request.printer, "Office");
    EXPECT_EQ(sent_jobs().front().request.media, "iso_a4_210x297mm");
    const std::vector<Image> pages = render(sent_jobs().front(), "text-landscape");
    ASSERT_EQ(pages.size(), 1u);
    const Image& sheet = pages[0];
    ASSERT_EQ(sheet.width, 595);
    ASSERT_EQ(sheet.height, 842);
    // The page turned a quarter: its top edge lies along the sheet's left, its text's
    // left margin along the sheet's bottom.
    const TERec& r = **gTextPrinting.textEdit;
    EXPECT_EQ(r.destRect.right - r.destRect.left, 841 - 180) << "the text is as wide as the long side";
    EXPECT_EQ(dark_in_rows(sheet, 0, 842, 0, r.destRect.top - 2), 0) << "the top margin, at the left";
    EXPECT_EQ(dark_in_rows(sheet, 842 - r.destRect.left + 2, 842, 0, 595), 0) << "the left margin, at the bottom";
    const int lastLine = r.destRect.top + 14 * r.lineHeight;
    EXPECT_GT(dark_in_rows(sheet, 842 - r.destRect.left - 40, 842 - r.destRect.left, lastLine, lastLine + r.lineHeight),
        20)
        << "the last line, reading up the sheet";
    EXPECT_EQ(dark_in_rows(sheet, 0, 842, lastLine + r.lineHeight + 2, 595 - 40), 0) << "nothing after it";
}
