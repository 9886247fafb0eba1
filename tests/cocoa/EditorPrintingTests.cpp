// Printing the editor's documents and following their links: File > Print Text Document…
// lays the text out on pages of the printer's paper and sends a PDF through the printing
// session, or keeps it as a file; pdfinfo, pdftotext and pdftoppm read what was made. A
// click on a link follows only what is safe to follow.
#include "cocoa/ZQTextView.h"
#include "cocoa/editor/EditorDocument.h"
#include "cocoa/editor/EditorDocumentWindows.h"
#include "cocoa/editor/EditorLinks.h"
#include "cocoa/editor/EditorPreferences.h"
#include "cocoa/editor/EditorPrinting.h"
#include "platform/cf/CFPreferences.h"
#include "platform/toolbox/Navigation.h"
#include "platform/toolbox/Questions.h"
#include "postscript/PageFormats.h"
#include "postscript/PrintingState.h"
#include "support/OutsideTools.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace lv::editor;
namespace fs = std::filesystem;

// The shell's "command -v" prints something only when it finds the tool, so empty output means not
// installed. The name goes into a shell line as it stands, so pass a plain program name.
bool have(const char* tool) { return lv::test::shell_output(std::string("command -v ") + tool).size() > 0; }

std::vector<lv::PrinterDestination> no_printers() { return {}; }
// Either of these two stands in for lv::printer_destinations behind g_print_dialog_printers. The
// choice decides what the print dialog's first button does: save a PDF when the list is empty,
// print when it names a printer.
std::vector<lv::PrinterDestination> one_printer() { return { { "Desk_PDF", true } }; }

// Gives each test its own folder and configuration, and a printer list that does not depend on the
// machine. Program state, the preferences cache and the printer hook are global, so whatever SetUp
// changes TearDown has to put back.
class EditorPrintingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the real name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char folder[] = "/tmp/lv-editor-print-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_folder = folder;
        // The value is copied into m_config before setenv, which may invalidate the pointer getenv
        // returned. m_hadConfig keeps "unset" apart from "set but empty", so that TearDown can
        // restore either.
        const char* previous = getenv("XDG_CONFIG_HOME");
        m_hadConfig = previous != nullptr;
        m_config = previous ? previous : "";
        setenv("XDG_CONFIG_HOME", (m_folder + "/config").c_str(), 1);
        // Dropped after the variable changes, so that preferences cached under the earlier
        // configuration folder are not carried into the test.
        lv::preferences_reset_cache();
        lv::test::reset_program_state();
        lv::g_print_dialog_printers = no_printers;
    }
    void TearDown() override
    {
        // Program state is reset while XDG_CONFIG_HOME still points into the test's folder. The
        // folder goes last, once nothing is configured to use it.
        lv::test::reset_program_state();
        lv::g_print_dialog_printers = lv::printer_destinations;
        if (m_hadConfig)
            setenv("XDG_CONFIG_HOME", m_config.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        lv::preferences_reset_cache();
        fs::remove_all(m_folder);
    }
    std::string path(const std::string& name) const { return m_folder + "/" + name; }

    // A new text document holding `lines` numbered lines.
    EditorDocument* new_document(int lines)
    {
        // The command leaves the new document in front, and front_document() picks it up from
        // there. Tests rely on this too: the print command takes no document, so they make one and
        // then print.
        EXPECT_EQ(handle_document_command(kCommandNewTextDocument), noErr);
        EditorDocument* doc = front_document();
        std::u16string text;
        for (int i = 1; i <= lines; ++i) {
            for (char c : "Line " + std::to_string(i) + " of the printed text.")
                text.push_back(char16_t(c));
            // Newlines stand between lines and not after the last, so `lines` lines hold lines - 1
            // newlines and no empty line adds to the page count.
            if (i < lines)
                text.push_back(u'\n');
        }
        doc->text().replaceCharactersInRange({ 0, doc->text().length() }, text);
        return doc;
    }

    std::string m_folder;
    std::string m_config;
    bool m_hadConfig = false;
};

// Returns -1 both when pdfinfo fails and when its output has no "Pages:" line, so a comparison
// with a real page count fails in either case. `info` is filled only if pdfinfo succeeded.
int pdf_pages(const std::string& pdf, std::string* info = nullptr)
{
    std::string out;
    if (lv::test::run_program({ "pdfinfo", pdf }, &out) != 0)
        return -1;
    if (info)
        *info = out;
    std::smatch m;
    return std::regex_search(out, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : -1;
}

TEST_F(EditorPrintingTest, PagesFollowTheTextAndTheHeadersNumberThem)
{
    const PrintPage letter;
    EXPECT_EQ(paginate(NSAttributedString(u""), letter).size(), 1u) << "an empty text still has a page";
    EditorDocument* doc = new_document(130);
    const std::vector<PageSlice> pages = paginate(doc->text().attributedString(), letter);
    ASSERT_GE(pages.size(), 2u);
    // The pages take the lines in order, each line once.
    for (std::size_t i = 1; i < pages.size(); ++i) {
        // Each slice starts at the glyph where the one before it ended, so no glyph is skipped or
        // printed twice.
        EXPECT_EQ(pages[i].glyphs.location, pages[i - 1].glyphs.end());
        EXPECT_GT(pages[i].top, pages[i - 1].top);
        // The tops of neighbouring pages are at most one text height apart; the 0.01 allows for
        // rounding in the layout's coordinates.
        EXPECT_LE(pages[i].top - pages[i - 1].top, letter.textHeight() + 0.01);
    }

    // The skip comes after the pagination checks, which need no outside tool and so run on every
    // machine.
    if (!have("pdfinfo") || !have("pdftoppm"))
        GTEST_SKIP() << "poppler-utils is not installed";
    // Three pages with their numbers, kept as a file (no printer is set up): the text has
    // lines enough for two pages and a half.
    const int perPage = int(pages[0].glyphs.length ? 130 * pages[0].glyphs.length / pages.back().glyphs.end() : 40);
    // perPage estimates the lines on page one from its share of the glyphs: if it held 2/5 of
    // them, 130 * 2/5 = 52 lines, and 52 * 5 / 2 = 130 lines to print. Aiming at the middle of the
    // third page leaves half a page of slack either way, so a slightly wrong estimate still gives
    // three pages. The 40 avoids a division by zero when page one has no glyphs.
    const int lines = perPage * 5 / 2;
    new_document(lines);
    Preferences::shared().set_displayed("NumberPagesWhenPrinting", true);
    // Both answers are queued before the command, because the question and the save dialog come up
    // while it runs.
    lv::question::answer_next(0); // "Save as PDF…"
    lv::nav::answer_next({ kNavUserActionSaveAs, { path("printed.pdf") } });
    ASSERT_EQ(handle_document_command(kCommandPrintTextDocument), noErr);
    EXPECT_NE(lv::question::last_shown().title.find("(3 pages)"), std::string::npos) << lv::question::last_shown().title;
    std::string info;
    ASSERT_EQ(pdf_pages(path("printed.pdf"), &info), 3) << info;
    EXPECT_NE(info.find("612 x 792"), std::string::npos) << info;
    // The program's PDFs hold text as outlines, so the pages are read back as a reader
    // reads them: rendered by pdftoppm and read by tesseract.
    // Only the strips a reader looks at: the head of the page (the name and the first
    // lines) and its foot (the page number), at 150 dots an inch.
    auto read_strip = [&](int n, bool head) {
        const std::string prefix = path("read-" + std::to_string(n) + (head ? "-head" : "-foot"));
        std::string out;
        // At 150 dots an inch a letter page is 1275 by 1650 pixels. The head strip is the top 225
        // rows, an inch and a half; the foot strip starts at row 1538 and takes the last 112,
        // about three quarters of an inch.
        const int y = head ? 0 : 1650 - 112, h = head ? 225 : 112;
        // With -singlefile pdftoppm adds no page number to the name, so the picture is exactly
        // prefix + ".png". If rendering fails the strip reads as empty text, and the searches
        // below fail.
        if (lv::test::run_program({ "pdftoppm", "-r", "150", "-gray", "-png", "-singlefile", "-f", std::to_string(n), "-l",
                std::to_string(n), "-x", "0", "-y", std::to_string(y), "-W", "1275", "-H", std::to_string(h),
                path("printed.pdf"), prefix }) != 0)
            return out;
        // The "-" makes tesseract write the text to standard output, where run_program collects
        // it; the variable holds it to one thread.
        lv::test::run_program({ "env", "OMP_THREAD_LIMIT=1", "tesseract", prefix + ".png", "-" }, &out);
        return out;
    };
    if (have("tesseract")) {
        const std::string head1 = read_strip(1, true), foot1 = read_strip(1, false);
        const std::string head3 = read_strip(3, true), foot3 = read_strip(3, false);
        EXPECT_NE(foot1.find("Page 1 of 3"), std::string::npos) << foot1;
        EXPECT_NE(foot3.find("Page 3 of 3"), std::string::npos) << foot3;
        EXPECT_NE(head1.find("Untitled"), std::string::npos) << "the document's name heads the pages: " << head1;
        EXPECT_NE(head1.find("Line 1 of the printed text."), std::string::npos) << head1;
        // Page 3 starts with the line the layout put first on it.
        std::smatch first;
        ASSERT_TRUE(std::regex_search(head3, first, std::regex("Line (\\d+) "))) << head3;
        // Paginated afresh, because `pages` above belongs to the first document of 130 lines and
        // not to the one that was printed.
        const std::vector<PageSlice> split = paginate(front_document()->text().attributedString(), letter);
        ASSERT_EQ(split.size(), 3u);
        const std::u16string& t = front_document()->text().string();
        const std::size_t lineOfPage3 = std::count(t.begin(), t.begin() + split[2].glyphs.location, u'\n') + 1;
        EXPECT_EQ(std::size_t(std::stoi(first[1])), lineOfPage3);
    }

    // The text keeps its margins: the page's outer inch has ink only where the header
    // and the page number are.
    ASSERT_EQ(lv::test::run_program({ "pdftoppm", "-r", "36", "-gray", "-f", "2", "-l", "2", path("printed.pdf"), path("page") }), 0);
    // pdftoppm appends the page number to the prefix, so the file is found by its extension; the
    // strips rendered earlier are .png and cannot be mistaken for it.
    std::string pgm;
    for (auto& e : fs::directory_iterator(m_folder))
        if (e.path().extension() == ".pgm")
            pgm = e.path();
    ASSERT_FALSE(pgm.empty());
    std::ifstream in(pgm, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    // Skips the single whitespace byte that ends a PGM header. The extractions above leave it
    // unread, and with it every pixel would be shifted by one.
    in.get();
    std::vector<unsigned char> px(std::size_t(w) * std::size_t(h));
    in.read(reinterpret_cast<char*>(px.data()), std::streamsize(px.size()));
    // 8.5 by 11 inches at 36 dots an inch, so the 36 used below is one inch.
    ASSERT_EQ(w, 306);
    ASSERT_EQ(h, 396);
    int inkInText = 0, inkInSideMargins = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool dark = px[std::size_t(y) * std::size_t(w) + std::size_t(x)] < 128;
            if (!dark)
                continue;
            // Ink above or below the text area but between the side margins is counted nowhere:
            // that is where the header and page number lie. The side margins are tested only to 34
            // pixels, so that a glyph's blurred edge at the text's border does not count as ink in
            // the margin.
            if (x >= 36 && x < w - 36 && y >= 36 && y < h - 36)
                ++inkInText;
            else if (x < 34 || x >= w - 34)
                ++inkInSideMargins;
        }
    EXPECT_GT(inkInText, 2000);
    EXPECT_EQ(inkInSideMargins, 0);
}

TEST_F(EditorPrintingTest, PrintingSendsThePagesToThePrinterThroughTheSession)
{
    if (!have("pdfinfo"))
        GTEST_SKIP() << "poppler-utils is not installed";
    lv::g_print_dialog_printers = one_printer;
    new_document(40);
    std::string sentTo, copy;
    // The file is copied while the job is being sent, so the check after the command does not
    // depend on the session keeping it. The lambda holds locals by reference; the sender set
    // further down, which captures nothing, replaces it before they go.
    lv::set_print_sender([&](const lv::PrintJobRequest& r, std::string*) {
        sentTo = r.printer;
        copy = path("sent.pdf");
        fs::copy_file(r.file, copy);
        return OSErr(noErr);
    });
    lv::question::answer_next(0); // "Print"
    ASSERT_EQ(handle_document_command(kCommandPrintTextDocument), noErr);
    EXPECT_EQ(lv::question::last_shown().buttons.size(), 3u);
    EXPECT_EQ(sentTo, "Desk_PDF");
    EXPECT_EQ(pdf_pages(copy), 1);
    EXPECT_EQ(lv::open_print_sessions(), 0) << "the session is released";

    // A refused job is told, and Cancel prints nothing.
    lv::set_print_sender([](const lv::PrintJobRequest&, std::string* message) {
        *message = "The printer is out of paper.";
        return OSErr(ioErr);
    });
    lv::question::answer_next(0);
    // Two answers for one command: the first presses "Print", the second dismisses the message
    // about the refused job, which is then the last question shown.
    lv::question::answer_next(0);
    handle_document_command(kCommandPrintTextDocument);
    EXPECT_EQ(lv::question::last_shown().title, "The document could not be printed.");
    sentTo.clear();
    lv::question::answer_next(2);
    handle_document_command(kCommandPrintTextDocument);
    EXPECT_TRUE(sentTo.empty());
}

TEST_F(EditorPrintingTest, LinksLeadOnlyWhereItIsSafeToGo)
{
    // letter.html itself is never created: a relative link needs only the document's path, to be
    // resolved against its folder.
    const std::string doc = path("letter.html");
    std::ofstream(path("next.html")) << "<p>next</p>";
    std::ofstream(path("photo.png")) << "png";
    std::ofstream(path("run.sh")) << "#!/bin/sh\n";
    chmod(path("run.sh").c_str(), 0755);
    std::ofstream(path("start.desktop")) << "[Desktop Entry]\n";
    std::ofstream(path("plain.txt")) << "text";
    // A harmless extension with the owner's execute bit set, so "plain.txt" is refused for its
    // mode and not for its name.
    chmod(path("plain.txt").c_str(), 0744);
    fs::create_directory(path("folder"));
    using K = LinkAction::Kind;
    struct Case {
        std::string link;
        std::string document;
        K kind;
        std::string target;
    };
    // Outer spaces are dropped and the scheme matches in either case, but the target keeps its
    // spelling. Local targets come back as full paths with the fragment removed, "..", and escapes
    // such as %2E resolved. A refused link has an empty target.
    const Case cases[] = {
        { "https://example.org/a?b=1", doc, K::OpenInBrowser, "https://example.org/a?b=1" },
        { "  HTTP://example.org/ ", doc, K::OpenInBrowser, "HTTP://example.org/" },
        { "mailto:ada@example.org", doc, K::OpenInBrowser, "mailto:ada@example.org" },
        { "http:///nohost", doc, K::Refuse, "" },
        { "mailto:", doc, K::Refuse, "" },
        { "javascript:alert(1)", doc, K::Refuse, "" },
        { "data:text/html,<b>x</b>", doc, K::Refuse, "" },
        { "smb://server/share", doc, K::Refuse, "" },
        { "next.html", doc, K::OpenInEditor, path("next.html") },
        { "next.html#part", doc, K::OpenInEditor, path("next.html") },
        { "folder/../next.html", doc, K::OpenInEditor, path("next.html") },
        { "next.html", "", K::Refuse, "" },
        { "file://" + path("next.html"), "", K::OpenInEditor, path("next.html") },
        { "file://localhost" + path("photo.png"), doc, K::AskThenOpen, path("photo.png") },
        { "file://elsewhere" + path("photo.png"), doc, K::Refuse, "" },
        { "photo%2Epng", doc, K::AskThenOpen, path("photo.png") },
        { "photo.png%00.html", doc, K::Refuse, "" },
        { "run.sh", doc, K::Refuse, "" },
        { "start.desktop", doc, K::Refuse, "" },
        { "plain.txt", doc, K::Refuse, "" },
        { "folder", doc, K::Refuse, "" },
        { "missing.html", doc, K::Refuse, "" },
        { "next\n.html", doc, K::Refuse, "" },
        { "", doc, K::Refuse, "" },
    };
    for (const Case& c : cases) {
        const LinkAction a = classify_link(c.link, c.document);
        EXPECT_EQ(a.kind, c.kind) << c.link;
        EXPECT_EQ(a.target, c.target) << c.link;
    }

    // An HTML file's link opens the next file in the editor; a local file asks first and
    // "Cancel" leaves it.
    EXPECT_TRUE(follow_link("next.html", doc));
    ASSERT_TRUE(front_document());
    EXPECT_EQ(front_document()->path(), path("next.html"));
    // Button 1 is "Cancel". follow_link still returns true, since the link was handled by asking;
    // false is for a link it refuses.
    lv::question::answer_next(1);
    EXPECT_TRUE(follow_link("photo.png", doc));
    EXPECT_EQ(lv::question::last_shown().title, "Open \u201cphoto.png\u201d?");
    EXPECT_FALSE(follow_link("javascript:alert(1)", doc));
}

TEST_F(EditorPrintingTest, AWordDocumentOpensFromTheFileMenuWithItsLink)
{
    const std::string fixture = std::string(LV_TEST_FIXTURES) + "/appkit/word97-sample.doc";
    fs::copy_file(fixture, path("list.doc"));
    lv::nav::answer_next({ kNavUserActionOpen, { path("list.doc") } });
    ASSERT_EQ(handle_document_command(kCommandOpenTextDocument), noErr);
    EditorDocument* doc = front_document();
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->text().string().substr(0, 12), u"Grocery list");
    ZQTextView* view = document_view(front_document_window());
    ASSERT_TRUE(view);
    const std::size_t site = doc->text().string().find(u"our site");
    ASSERT_NE(site, std::u16string::npos);
    // Two characters into "our site", so the index is inside the link and not on its edge; index 0
    // is plain text and gives an empty string.
    EXPECT_EQ(view->linkAtIndex(UInt32(site + 2)), "http://example.org/");
    EXPECT_EQ(view->linkAtIndex(0), "");
}

}
