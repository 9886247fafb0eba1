// The text editor's own documents: its preferences and encodings list, opening files in
// every format through File > Open Text Document…, and saving with the format and
// encoding choices, the questions before a lossy save and the safe save underneath.
#include "cocoa/ZQTextView.h"
#include "cocoa/editor/DocumentPropertiesPanel.h"
#include "cocoa/editor/EditorDocument.h"
#include "cocoa/editor/EditorDocumentCommands.h"
#include "cocoa/editor/EditorDocumentWindows.h"
#include "cocoa/editor/EditorLinks.h"
#include "platform/appkit/TextAttachment.h"
#include "cocoa/editor/EditorPreferences.h"
#include "cocoa/editor/EncodingManager.h"
#include "platform/appkit/NotificationCenter.h"
#include "platform/appkit/PlainTextEncoding.h"
#include "platform/cf/CFPreferences.h"
#include "platform/toolbox/Navigation.h"
#include "platform/files/SafeWrite.h"
#include "platform/toolbox/Questions.h"
#include "support/ImagePredicate.h"
#include "support/OutsideTools.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace lv::editor;
namespace fs = std::filesystem;

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Each test has its own defaults and its own folder of files.
class EditorDocumentsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/lv-editor-docs-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_folder = folder;
        const char* previous = getenv("XDG_CONFIG_HOME");
        m_hadConfig = previous != nullptr;
        m_config = previous ? previous : "";
        setenv("XDG_CONFIG_HOME", (m_folder + "/config").c_str(), 1);
        lv::preferences_reset_cache();
        lv::test::reset_program_state();
    }
    void TearDown() override
    {
        lv::test::reset_program_state();
        if (m_hadConfig)
            setenv("XDG_CONFIG_HOME", m_config.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        lv::preferences_reset_cache();
        fs::permissions(m_folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(m_folder);
    }
    std::string path(const std::string& name) const { return m_folder + "/" + name; }

    std::string m_folder;
    std::string m_config;
    bool m_hadConfig = false;
};

TEST_F(EditorDocumentsTest, PreferencesKeepOnlyWhatDiffersFromTheDefaults)
{
    Preferences& p = Preferences::shared();
    EXPECT_TRUE(Preferences::boolean("DeleteBackup"));
    EXPECT_EQ(Preferences::integer("WidthInChars"), 75);
    EXPECT_EQ(Preferences::integer("HTMLEncoding"), long(kCFStringEncodingUTF8));
    // Saving values equal to those read writes nothing.
    Preferences::save_shared_defaults();
    Boolean stored = true;
    CFPreferencesGetAppBooleanValue(CFSTR("DeleteBackup"), kCFPreferencesCurrentApplication, &stored);
    EXPECT_FALSE(stored);

    EXPECT_TRUE(p.set_displayed("WidthInChars", 90L));
    EXPECT_FALSE(p.set_displayed("WidthInChars", 0L)) << "0 is refused";
    EXPECT_FALSE(p.set_displayed("HeightInChars", 10001L)) << "10001 is refused";
    EXPECT_EQ(Preferences::integer("WidthInChars"), 90);
    EXPECT_EQ(Preferences::integer("HeightInChars"), 30);
    p.set_displayed("DeleteBackup", false);
    p.set_displayed("author", std::string("Ada"));
    Preferences::save_shared_defaults();
    // A value back at its default is removed again, so a later default applies.
    p.set_displayed("WidthInChars", 75L);
    Preferences::save_shared_defaults();

    lv::preferences_reset_cache();
    const PreferenceValues read = Preferences::from_defaults();
    EXPECT_EQ(std::get<bool>(read.at("DeleteBackup")), false);
    EXPECT_EQ(std::get<std::string>(read.at("author")), "Ada");
    Boolean exists = true;
    CFPreferencesGetAppIntegerValue(CFSTR("WidthInChars"), kCFPreferencesCurrentApplication, &exists);
    EXPECT_FALSE(exists) << "the width equal to its default is not stored";

    // The document type popup: the third item is XHTML strict, the fourth transitional.
    p.set_document_type(2);
    EXPECT_TRUE(Preferences::boolean("UseXHTMLDocType"));
    EXPECT_FALSE(Preferences::boolean("UseTransitionalDocType"));
    p.set_document_type(3);
    EXPECT_TRUE(Preferences::boolean("UseXHTMLDocType"));
    EXPECT_TRUE(Preferences::boolean("UseTransitionalDocType"));
    p.set_styling(1);
    EXPECT_FALSE(Preferences::boolean("UseEmbeddedCSS"));
    EXPECT_TRUE(Preferences::boolean("UseInlineCSS"));
    p.revert_to_default();
    EXPECT_TRUE(Preferences::boolean("DeleteBackup"));
    EXPECT_EQ(Preferences::string("author"), "");
}

TEST_F(EditorDocumentsTest, EncodingPopupsFollowTheEnabledList)
{
    EncodingManager& m = EncodingManager::shared();
    // The built-in list, less the Mac encodings no converter here knows; UTF-8 (the C
    // string encoding) is among them already.
    const std::vector<CFStringEncoding> builtIn { kCFStringEncodingUnicode, kCFStringEncodingUTF8, kCFStringEncodingMacRoman,
        kCFStringEncodingWindowsLatin1, lv::kPlainTextShiftJIS, lv::kPlainTextGB18030 };
    EXPECT_EQ(m.enabled(), builtIn);
    const auto& all = EncodingManager::all_available();
    ASSERT_GE(all.size(), 6u);
    EXPECT_EQ(all[0], kCFStringEncodingUnicode) << "Unicode forms first";

    EncodingPopup popup;
    m.setup_popup(popup, kCFStringEncodingMacRoman, true);
    EXPECT_EQ(popup.items.front().title, "Automatic");
    EXPECT_EQ(popup.selected_encoding(), kCFStringEncodingMacRoman);
    EXPECT_TRUE(popup.items[popup.items.size() - 2].separator);
    EXPECT_TRUE(popup.items.back().customize);
    EXPECT_FALSE(popup.select(int(popup.items.size()) - 1)) << "the customise entry is never the selection";
    EXPECT_FALSE(popup.select(int(popup.items.size()) - 2)) << "nor the separator";

    // An encoding not enabled is still offered without the automatic entry.
    EncodingPopup html;
    m.setup_popup(html, lv::kPlainTextKOI8R, false);
    EXPECT_EQ(html.selected_encoding(), lv::kPlainTextKOI8R);

    unsigned posted = 0;
    const lv::NotificationToken token = lv::add_observer(kEncodingsListChanged, [&](const void*) { ++posted; });
    m.clear_all();
    EncodingPopup cleared;
    m.setup_popup(cleared, kNoEncoding, true);
    ASSERT_EQ(cleared.items.size(), 3u) << "Automatic, separator, Customize";
    m.setup_popup(cleared, kNoEncoding, false);
    ASSERT_EQ(cleared.items.size(), 1u) << "no separator when nothing precedes it";

    // The list is stored; reverting removes it and brings the built-in list back.
    m.set_enabled({ kCFStringEncodingUTF8, lv::kPlainTextKOI8R });
    m.reset();
    EXPECT_EQ(m.enabled(), (std::vector<CFStringEncoding> { kCFStringEncodingUTF8, lv::kPlainTextKOI8R }));
    m.revert_to_default();
    EXPECT_EQ(m.enabled(), builtIn);
    EXPECT_EQ(posted, 3u);
    lv::remove_observer(token);
}

TEST_F(EditorDocumentsTest, OpeningReadsEveryFormatAndSavingWritesItBack)
{
    // One file per format, written by the program's own writers or by hand.
    struct Case {
        const char* name;
        std::string bytes;
        SInt32 format;
    };
    NSAttributedString text(u"Vane \u00e9t\u00e9\nsecond line");
    const Case cases[] = {
        { "a.rtf", lv::docformat::write_document(text, lv::docformat::kRTF, {}, {}, {}, nullptr), lv::docformat::kRTF },
        { "a.html", lv::docformat::write_html(text, { { "title", "T" } }, {}), lv::docformat::kHTML },
        { "a.doc", lv::docformat::write_word_doc(text, {}, nullptr), lv::docformat::kWord },
        { "a.xml", lv::docformat::write_word_xml(text, {}), lv::docformat::kWordXML },
        { "a.webarchive", lv::docformat::write_web_archive(text, {}, {}), lv::docformat::kWebArchive },
        { "a.rtfd", lv::docformat::write_document(text, lv::docformat::kRTFD, {}, {}, {}, nullptr), lv::docformat::kRTFD },
    };
    for (const Case& c : cases) {
        write_file(path(c.name), c.bytes);
        std::string error;
        auto doc = EditorDocument::open(path(c.name), kNoEncoding, false, false, &error);
        ASSERT_TRUE(doc) << c.name << ": " << error;
        EXPECT_EQ(doc->text().string(), text.string()) << c.name;
        EXPECT_EQ(SInt32(doc->encoding()), c.format) << c.name;
        EXPECT_TRUE(doc->is_rich());
        // An edit and a save in the same format, read back the same.
        doc->text().replaceCharactersInRange({ 0, 4 }, u"Rover");
        EXPECT_TRUE(doc->is_edited());
        SaveRequest r = doc->plan_save(std::nullopt, false, true);
        EXPECT_FALSE(r.question) << c.name;
        EXPECT_EQ(SInt32(r.saveEncoding), c.format) << c.name;
        ASSERT_EQ(doc->save(r, false), kSaveOK) << c.name;
        EXPECT_FALSE(doc->is_edited());
        auto again = EditorDocument::open(path(c.name), kNoEncoding, false, false, &error);
        ASSERT_TRUE(again) << error;
        EXPECT_EQ(again->text().string(), u"Rover \u00e9t\u00e9\nsecond line") << c.name;
    }
    // With "Ignore rich text commands" the markup is the text.
    auto raw = EditorDocument::open(path("a.HTML"), kNoEncoding, true, true, nullptr);
    EXPECT_FALSE(raw) << "no such file";
    fs::copy_file(path("a.html"), path("b.HTML"));
    raw = EditorDocument::open(path("b.HTML"), kNoEncoding, true, true, nullptr);
    ASSERT_TRUE(raw);
    EXPECT_FALSE(raw->is_rich());
    EXPECT_NE(raw->text().string().find(u"<html"), std::u16string::npos);
}

TEST_F(EditorDocumentsTest, PlainTextKeepsItsEncodingOrAsksForAnother)
{
    // Mac Roman bytes, read in Mac Roman, saved back in Mac Roman.
    std::string roman;
    ASSERT_TRUE(lv::encode_plain_text(u"caf\u00e9", kCFStringEncodingMacRoman, roman));
    write_file(path("r.txt"), roman);
    std::string error;
    auto doc = EditorDocument::open(path("r.txt"), kCFStringEncodingMacRoman, false, false, &error);
    ASSERT_TRUE(doc) << error;
    EXPECT_FALSE(doc->is_rich());
    EXPECT_EQ(doc->encoding(), kCFStringEncodingMacRoman);
    doc->text().replaceCharactersInRange({ 4, 0 }, u"s");
    SaveRequest r = doc->plan_save(std::nullopt, false, true);
    EXPECT_FALSE(r.question);
    ASSERT_EQ(doc->save(r, false), kSaveOK);
    std::string expected;
    lv::encode_plain_text(u"caf\u00e9s", kCFStringEncodingMacRoman, expected);
    EXPECT_EQ(read_file(path("r.txt")), expected);
    if (!lv::test::shell_output("command -v iconv").empty()) {
        EXPECT_EQ(lv::test::shell_output("iconv -f MACINTOSH -t UTF-8 " + path("r.txt")), "caf\u00e9s");
    }

    // A character outside Mac Roman: the user is told the encoding cannot hold it and a
    // Unicode one is proposed.
    doc->text().replaceCharactersInRange({ 0, 0 }, u"\u6f22");
    r = doc->plan_save(std::nullopt, false, true);
    ASSERT_TRUE(r.question);
    EXPECT_EQ(r.question->title, "This document can no longer be saved using its original Western (Mac OS Roman) encoding.");
    EXPECT_EQ(r.question->message, "Please choose another encoding (such as Unicode (UTF-8)).");
    EXPECT_TRUE(r.encodingUnusable);
    // Forcing Mac Roman anyway is refused as a loss, and the file is left as it was.
    r.saveEncoding = kCFStringEncodingMacRoman;
    EXPECT_EQ(doc->save(r, false), kSaveEncodingLoss);
    EXPECT_EQ(read_file(path("r.txt")), expected);
    r.saveEncoding = kCFStringEncodingUTF8;
    ASSERT_EQ(doc->save(r, false), kSaveOK);
    EXPECT_EQ(read_file(path("r.txt")), "\xe6\xbc\xa2" "caf\xc3\xa9s");
}

TEST_F(EditorDocumentsTest, SavingNeverHarmsTheUsersFile)
{
    write_file(path("a.txt"), "old contents");
    Preferences::shared().set_displayed("DeleteBackup", false);
    std::string error;
    auto doc = EditorDocument::open(path("a.txt"), kCFStringEncodingUTF8, false, false, &error);
    ASSERT_TRUE(doc) << error;
    doc->text().replaceCharactersInRange({ 0, doc->text().length() }, u"new contents");
    SaveRequest r = doc->plan_save(std::nullopt, false, true);

    // A failure injected at each step of the save leaves the file as it was.
    for (auto step : { lv::backup_save::SaveStep::WriteTemporary, lv::backup_save::SaveStep::Exchange }) {
        lv::backup_save::set_save_fault_hook([step](lv::backup_save::SaveStep s) { return s == step ? EIO : 0; });
        const int result = doc->save(r, false);
        lv::backup_save::set_save_fault_hook(nullptr);
        if (result != kSaveOK) {
            EXPECT_EQ(read_file(path("a.txt")), "old contents");
            EXPECT_TRUE(doc->is_edited());
        }
    }
    // The file changed on disk since it was read: not written over unless the user says so.
    write_file(path("a.txt"), "changed elsewhere");
    struct timespec later[2] = { { 0, UTIME_OMIT }, { time(nullptr) + 5, 0 } };
    utimensat(AT_FDCWD, path("a.txt").c_str(), later, 0);
    EXPECT_EQ(doc->save(r, false), kSaveChangedElsewhere);
    EXPECT_EQ(read_file(path("a.txt")), "changed elsewhere");
    EXPECT_EQ(doc->failure_question(kSaveChangedElsewhere, r).buttons, (std::vector<std::string> { "Don\u2019t Save", "Save" }));
    ASSERT_EQ(doc->save(r, true), kSaveOK);
    EXPECT_EQ(read_file(path("a.txt")), "new contents");
    EXPECT_EQ(read_file(path("a~.txt")), "changed elsewhere") << "the backup keeps the old contents";

    // A read-only file keeps its mode when the user allows overwriting it.
    chmod(path("a.txt").c_str(), 0444);
    doc->text().replaceCharactersInRange({ 0, 3 }, u"NEW");
    r = doc->plan_save(std::nullopt, false, true);
    if (geteuid() != 0) {
        EXPECT_EQ(doc->save(r, false), kSaveReadOnly);
    }
    ASSERT_EQ(doc->save(r, true), kSaveOK);
    struct stat st {};
    stat(path("a.txt").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    EXPECT_EQ(read_file(path("a.txt")), "NEW contents");
}

TEST_F(EditorDocumentsTest, ConvertedAndUnwritableFormatsAskForANewName)
{
    // A SimpleText file (text plus 'styl') opens, and saving it asks for a new name in RTF.
    write_file(path("s"), "Simple\rtext");
    std::string error;
    auto doc = EditorDocument::open(path("s"), kNoEncoding, false, false, &error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(doc->text().string(), u"Simple\rtext") << "without a sidecar it is plain text";

    // A Word 97 file made by another program opens, and saves back as Word under its own
    // name without a question.
    fs::copy_file(std::string(LV_TEST_FIXTURES) + "/appkit/word97-latin.doc", path("w.doc"));
    auto word = EditorDocument::open(path("w.doc"), kNoEncoding, false, false, &error);
    ASSERT_TRUE(word) << error;
    const std::u16string wordText = word->text().string();
    const SaveRequest r = word->plan_save(std::nullopt, false, true);
    EXPECT_FALSE(r.question);
    EXPECT_EQ(r.saveEncoding, UInt32(lv::docformat::kWord));
    ASSERT_EQ(word->save(r, false), kSaveOK);
    auto again = EditorDocument::open(path("w.doc"), kNoEncoding, false, false, &error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->text().string(), wordText);
    // A damaged one is refused with a reason.
    write_file(path("bad.doc"), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'));
    EXPECT_FALSE(EditorDocument::open(path("bad.doc"), kNoEncoding, false, false, &error));
    EXPECT_NE(error.find("not a Word document"), std::string::npos) << error;
    // Damaged files say which file and why.
    write_file(path("d.rtf"), "{\\rtf1 {\\b unclosed");
    EXPECT_FALSE(EditorDocument::open(path("d.rtf"), kNoEncoding, false, false, &error));
    EXPECT_NE(error.find("d.rtf"), std::string::npos) << error;
}

TEST_F(EditorDocumentsTest, TheFileMenuOpensEditsAndSavesATextDocument)
{
    write_file(path("note.txt"), "Hello");
    lv::nav::answer_next({ kNavUserActionOpen, { path("note.txt") } });
    ASSERT_EQ(handle_document_command(kCommandOpenTextDocument), noErr);
    ASSERT_EQ(open_document_count(), 1u);
    EditorDocument* doc = front_document();
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->text().string(), u"Hello");
    EXPECT_EQ(lv::nav::last_shown_dialog().customControls.size(), 2u) << "encoding popup and the ignore box";

    doc->text().replaceCharactersInRange({ 5, 0 }, u", world");
    ASSERT_EQ(handle_document_command(kCommandSaveTextDocument), noErr);
    EXPECT_EQ(read_file(path("note.txt")), "Hello, world");

    // Save As always shows the panel, and the document takes the new name.
    lv::nav::answer_next({ kNavUserActionSaveAs, { path("note16.txt") } });
    ASSERT_EQ(handle_document_command(kCommandSaveTextDocumentAs), noErr);
    EXPECT_EQ(read_file(path("note16.txt")), "Hello, world");
    EXPECT_EQ(doc->path(), path("note16.txt"));

    // A new rich document saved as HTML through the format chooser.
    ASSERT_EQ(handle_document_command(kCommandNewTextDocument), noErr);
    EditorDocument* rich = front_document();
    ASSERT_TRUE(rich && rich != doc);
    rich->text().replaceCharactersInRange({ 0, rich->text().length() }, u"Styled words");
    // An untitled document is offered under a name with the extension of the format.
    for (auto [code, extension] : { std::pair { lv::docformat::kRTF, ".rtf" }, std::pair { lv::docformat::kHTML, ".html" },
             std::pair { lv::docformat::kWord, ".doc" }, std::pair { lv::docformat::kWordXML, ".xml" } }) {
        const std::string name = rich->suggested_name(UInt32(code));
        EXPECT_EQ(name.rfind("Untitled", 0), 0u) << name;
        EXPECT_EQ(name.substr(name.size() - std::strlen(extension)), extension) << name;
    }
    lv::nav::answer_next({ kNavUserActionSaveAs, { path("styled.rtf") }, { { FOUR_CHAR_CODE("TEdc"), 3, 2 } } });
    ASSERT_EQ(handle_document_command(kCommandSaveTextDocument), noErr);
    EXPECT_EQ(lv::nav::last_shown_dialog().title, "Save Rich Text");
    ASSERT_EQ(lv::nav::last_shown_dialog().customControls.size(), 1u);
    EXPECT_EQ(lv::nav::last_shown_dialog().customControls[0].items,
        (std::vector<std::string> { "Rich Text Format (RTF)", "HTML", "Word Format", "Word XML Format" }));
    ASSERT_TRUE(fs::exists(path("styled.html"))) << "the chosen format's extension";
    EXPECT_NE(read_file(path("styled.html")).find("Styled words"), std::string::npos);
    // "Word Format" chosen in Save As: the name takes Word's extension, the document
    // becomes a Word document, and the file reads back.
    lv::nav::answer_next({ kNavUserActionSaveAs, { path("styled.html") }, { { FOUR_CHAR_CODE("TEdc"), 3, 3 } } });
    ASSERT_EQ(handle_document_command(kCommandSaveTextDocumentAs), noErr);
    ASSERT_TRUE(fs::exists(path("styled.doc"))) << "the chosen format's extension";
    EXPECT_EQ(rich->path(), path("styled.doc"));
    EXPECT_EQ(SInt32(rich->encoding()), lv::docformat::kWord);
    std::string error;
    auto word = lv::docformat::read_word_doc(read_file(path("styled.doc")), &error);
    ASSERT_TRUE(word) << error;
    EXPECT_EQ(word->text.string(), u"Styled words");
    lv::nav::answer_next({ kNavUserActionSaveAs, { path("next.doc") } });
    ASSERT_EQ(handle_document_command(kCommandSaveTextDocumentAs), noErr);
    EXPECT_EQ(lv::nav::last_shown_dialog().customControls[0].value, 3) << "a Word document's chooser starts at Word";
    EXPECT_TRUE(fs::exists(path("next.doc")));

    // Closing a changed document asks; "Cancel" keeps it open, "Don’t Save" closes it.
    rich->text().replaceCharactersInRange({ 0, 0 }, u"x");
    lv::question::answer_next(2);
    EXPECT_FALSE(close_document_window(front_document_window()));
    EXPECT_EQ(open_document_count(), 2u);
    lv::question::answer_next(1);
    EXPECT_TRUE(close_document_window(front_document_window()));
    EXPECT_EQ(open_document_count(), 1u);
}

TEST_F(EditorDocumentsTest, PaperMarginsAndZoomStayWithAnRTFDocument)
{
    using namespace lv::docformat;
    DocumentAttributes a;
    a.paperSize = NSSize { 595, 842 };
    a.leftMargin = 54, a.rightMargin = 50, a.topMargin = 36, a.bottomMargin = 40;
    a.viewZoom = 150;
    a.hyphenationFactor = 0.9;
    a.backgroundColor = NSColor { 1, 1, 0.8, 1 };
    write_file(path("a4.rtf"), write_document(NSAttributedString(u"On A4"), kRTF, {}, a, {}, nullptr));
    ASSERT_EQ(open_documents({ path("a4.rtf") }, kNoEncoding, false, false), 1u);
    ZQTextView* view = document_view(front_document_window());
    ASSERT_TRUE(view);
    EXPECT_DOUBLE_EQ(view->scale(), 1.5) << "the file's zoom";
    EXPECT_NEAR(view->hyphenationFactor(), 0.9, 1e-6);
    EXPECT_NEAR(view->backgroundColor().blue, 0.8, 1e-9) << "the text is edited on the file's background";

    // Zoomed to 200 % and saved under another name: the file keeps the paper and margins
    // the document came with, the background, and the zoom it has now.
    view->setScale(2.0);
    lv::nav::answer_next({ kNavUserActionSaveAs, { path("kept.rtf") } });
    ASSERT_EQ(handle_document_command(kCommandSaveTextDocumentAs), noErr);
    std::string error;
    const auto saved = read_document(read_file(path("kept.rtf")), ReadOptions {}, &error);
    ASSERT_TRUE(saved) << error;
    const DocumentAttributes& got = saved->attributes;
    EXPECT_EQ(saved->text.string(), u"On A4");
    ASSERT_TRUE(got.paperSize);
    EXPECT_NEAR(got.paperSize->width, 595, 0.05);
    EXPECT_NEAR(got.paperSize->height, 842, 0.05);
    for (auto [side, want] : { std::pair { got.leftMargin, 54.0 }, std::pair { got.rightMargin, 50.0 },
             std::pair { got.topMargin, 36.0 }, std::pair { got.bottomMargin, 40.0 } }) {
        ASSERT_TRUE(side);
        EXPECT_NEAR(*side, want, 0.05);
    }
    EXPECT_EQ(got.viewZoom, 200.0);
    ASSERT_TRUE(got.hyphenationFactor);
    EXPECT_NEAR(*got.hyphenationFactor, 0.9, 1e-6);
    ASSERT_TRUE(got.backgroundColor);
    EXPECT_NEAR(got.backgroundColor->blue, 0.8, 1e-9);
    EXPECT_EQ(got.readOnly, 0);
    EXPECT_TRUE(got.viewSize) << "the window's size";

    // Reopened, the document shows at the zoom it was saved with.
    close_document_window_unsaved(front_document_window());
    ASSERT_EQ(open_documents({ path("kept.rtf") }, kNoEncoding, false, false), 1u);
    ASSERT_TRUE(document_view(front_document_window()));
    EXPECT_DOUBLE_EQ(document_view(front_document_window())->scale(), 2.0);
    EXPECT_NEAR(document_view(front_document_window())->backgroundColor().blue, 0.8, 1e-9);
}

TEST_F(EditorDocumentsTest, SeveralFailedOpensAreListedTogether)
{
    std::vector<std::string> paths;
    for (int i = 0; i < 10; ++i) {
        paths.push_back(path("f" + std::to_string(i) + ".rtf"));
        write_file(paths.back(), i < 2 ? lv::docformat::write_document(NSAttributedString(u"ok"), lv::docformat::kRTF, {}, {}, {}, nullptr)
                                       : "{\\rtf1 broken");
    }
    lv::question::answer_next(0);
    EXPECT_EQ(open_documents(paths, kNoEncoding, false, false), 2u);
    const auto& shown = lv::question::last_shown();
    EXPECT_EQ(shown.title, "Couldn\u2019t open some of the specified files.");
    EXPECT_NE(shown.message.find("(And others)"), std::string::npos);
    EXPECT_EQ(std::count(shown.message.begin(), shown.message.end(), '\n'), 4) << shown.message;
}

}

namespace {

// Quitting asks about changed text documents: one on its own, several after a first
// question; any Cancel cancels the quit and keeps the documents not yet decided on.
TEST_F(EditorDocumentsTest, QuittingReviewsChangedDocumentsAndCancelStopsIt)
{
    for (const char* name : { "a.txt", "b.txt", "c.txt" })
        write_file(path(name), name);
    ASSERT_EQ(open_documents({ path("a.txt"), path("b.txt"), path("c.txt") }, kNoEncoding, false, false), 3u);
    EXPECT_TRUE(ReviewEditorDocumentsBeforeQuit()) << "nothing changed: nothing to ask";
    EXPECT_EQ(lv::question::questions_asked(), 0u);
    for (const char* name : { "a.txt", "b.txt" }) {
        lv::nav::answer_next({ kNavUserActionOpen, { path(name) } });
        ASSERT_EQ(handle_document_command(kCommandOpenTextDocument), noErr); // brings it to the front
        front_document()->text().replaceCharactersInRange({ 0, 0 }, u"changed ");
    }

    struct Case {
        std::vector<int> answers;
        bool quits;
        std::size_t left;     // documents open afterwards
        const char* lastTitle;
    };
    const Case cases[] = {
        // The first question's Cancel.
        { { 2 }, false, 3, "You have 2 documents with unsaved changes. Do you want to review these changes before quitting?" },
        // Review: the first document's Don’t Save closes it, the second's Cancel stops.
        { { 0, 1, 2 }, false, 2, "Do you want to save changes to this document before closing?" },
        // One changed document left: asked about alone; Don’t Save lets the quit go on.
        { { 1 }, true, 1, "Do you want to save changes to this document before closing?" },
    };
    for (const Case& c : cases) {
        for (int a : c.answers)
            lv::question::answer_next(a);
        EXPECT_EQ(bool(ReviewEditorDocumentsBeforeQuit()), c.quits);
        EXPECT_EQ(lv::question::pending_answers(), 0u) << "every answer was asked for";
        EXPECT_EQ(open_document_count(), c.left);
        EXPECT_EQ(lv::question::last_shown().title, c.lastTitle);
    }
    EXPECT_EQ(read_file(path("a.txt")), "a.txt") << "Don’t Save leaves the file as it was";
}

// Undoing the typing back to the saved text makes the document clean again; undoing past
// the save makes it changed.
TEST_F(EditorDocumentsTest, TheEditedStateFollowsUndo)
{
    write_file(path("n.txt"), "Hello");
    ASSERT_EQ(open_documents({ path("n.txt") }, kNoEncoding, false, false), 1u);
    EditorDocument* doc = front_document();
    ZQTextView* view = document_view(front_document_window());
    ASSERT_TRUE(doc && view);
    view->setSelectedRange({ 5, 0 });
    view->insertText(u",");
    view->insertText(u" you");
    EXPECT_TRUE(doc->is_edited());
    view->undo();
    EXPECT_EQ(doc->text().string(), u"Hello") << "the run of typing is one step";
    EXPECT_FALSE(doc->is_edited());
    view->redo();
    EXPECT_TRUE(doc->is_edited());
    ASSERT_TRUE(save_front_document(false));
    EXPECT_FALSE(doc->is_edited());
    view->undo();
    EXPECT_TRUE(doc->is_edited()) << "undone past the save";
    view->redo();
    EXPECT_FALSE(doc->is_edited()) << "back at the saved text";
}

// The properties panel's edits: one undo step per property, a run of edits of one field
// with nothing between them joins its step, and undo and redo show in the panel.
TEST_F(EditorDocumentsTest, PropertyEditsOfOneFieldAreOneUndoStep)
{
    write_file(path("p.txt"), "Text");
    ASSERT_EQ(open_documents({ path("p.txt") }, kNoEncoding, false, false), 1u);
    EditorDocument* doc = front_document();
    ZQTextView* view = document_view(front_document_window());
    ASSERT_TRUE(doc && view);
    ASSERT_TRUE(make_document_properties_panel());
    load_document_properties();
    const std::size_t author = 0, title = 3;
    set_document_property_field(author, "J");
    ASSERT_TRUE(apply_document_properties());
    set_document_property_field(author, "Jane");
    ASSERT_TRUE(apply_document_properties());
    ASSERT_TRUE(apply_document_properties()) << "an unchanged field makes no step";
    EXPECT_EQ(doc->property("author"), "Jane");
    EXPECT_TRUE(doc->is_edited());
    EXPECT_EQ(view->undoManager().undoCount(), 1u);
    EXPECT_EQ(view->undoManager().undoMenuItemTitle(), "Undo Author");

    // Another field is a step of its own; typing between two edits of one field parts them.
    set_document_property_field(title, "Notes");
    ASSERT_TRUE(apply_document_properties());
    EXPECT_EQ(view->undoManager().undoMenuItemTitle(), "Undo Title");
    view->setSelectedRange({ 4, 0 });
    view->insertText(u"!");
    set_document_property_field(title, "Notes 2");
    ASSERT_TRUE(apply_document_properties());
    EXPECT_EQ(view->undoManager().undoCount(), 4u);

    view->undo();
    EXPECT_EQ(doc->property("title"), "Notes");
    EXPECT_EQ(document_property_field(title), "Notes") << "the panel shows what undo put back";
    view->undo();
    EXPECT_EQ(doc->text().string(), u"Text");
    view->undo();
    EXPECT_EQ(doc->property("title"), "");
    view->undo();
    EXPECT_EQ(doc->property("author"), "") << "one undo takes back the whole run of edits to the author";
    EXPECT_FALSE(doc->is_edited());
    view->redo();
    EXPECT_EQ(doc->property("author"), "Jane");
    EXPECT_EQ(document_property_field(author), "Jane");
    // A change right after a redo is a new step, not part of the redone one.
    set_document_property_field(author, "Jane Doe");
    ASSERT_TRUE(apply_document_properties());
    view->undo();
    EXPECT_EQ(doc->property("author"), "Jane");
}

}

namespace {

// Spelling in a text document's window: misspelled words are marked as one types (not
// the word still being typed), Check Spelling selects them one after another, and the
// command that turns marking off takes the marks away.
TEST_F(EditorDocumentsTest, SpellingMarksAndSelectsMisspelledWords)
{
    write_file(path("s.txt"), "Ths text is rong.");
    ASSERT_EQ(open_documents({ path("s.txt") }, kNoEncoding, false, false), 1u);
    ZQTextView* view = document_view(front_document_window());
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->continuousSpellChecking()) << "the preference's default is on";
    auto marked = [&] {
        std::vector<std::u16string> words;
        const std::u16string& s = view->textStorage()->string();
        for (const NSRange& r : view->markedMisspellings({ 0, UInt32(s.size()) }))
            words.push_back(s.substr(r.location, r.length));
        return words;
    };
    EXPECT_EQ(marked(), (std::vector<std::u16string> { u"Ths", u"rong" }));
    view->setSelectedRange({ view->textStorage()->length(), 0 });
    view->insertText(u" Wrng");
    EXPECT_EQ(marked(), (std::vector<std::u16string> { u"Ths", u"rong" })) << "the word being typed is not marked yet";
    view->insertText(u" ");
    EXPECT_EQ(marked(), (std::vector<std::u16string> { u"Ths", u"rong", u"Wrng" }));

    view->setSelectedRange({ 0, 0 });
    for (const char16_t* expected : { u"Ths", u"rong", u"Wrng", u"Ths" }) {
        ASSERT_EQ(handle_document_command(kCommandCheckSpelling), noErr);
        const NSRange sel = view->selectedRange();
        EXPECT_EQ(view->textStorage()->string().substr(sel.location, sel.length), expected);
    }
    ASSERT_EQ(handle_document_command(kCommandSpellWhileTyping), noErr);
    EXPECT_TRUE(marked().empty());
}

}

namespace {

// The items of a folder tree with their bytes, to tell whether a package changed at all.
std::map<std::string, std::string> tree_of(const std::string& folder)
{
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        out[fs::relative(e.path(), folder).string()] = e.is_regular_file() ? read_file(e.path().string()) : "(folder)";
    return out;
}

}

// An RTFD package opens with its picture attached, saves back as a package with its files,
// and a failure while it is swapped in leaves the old package exactly as it was.
TEST_F(EditorDocumentsTest, RTFDPackagesOpenAndSaveWithTheirAttachments)
{
    fs::copy(lv::test::fixture_path("appkit/Picture.rtfd"), path("Picture.rtfd"));
    std::string error;
    auto doc = EditorDocument::open(path("Picture.rtfd"), kCFStringEncodingInvalidId, false, false, &error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(SInt32(doc->encoding()), lv::docformat::kRTFD);
    EXPECT_EQ(doc->text().string(), u"A picture: \uFFFC and the text after it.");
    const std::string picture = read_file(path("Picture.rtfd/picture.png"));

    doc->text().replaceCharactersInRange({ 0, 1 }, u"One");
    SaveRequest r = doc->plan_save(std::nullopt, false, true);
    EXPECT_EQ(SInt32(r.saveEncoding), lv::docformat::kRTFD);
    EXPECT_FALSE(r.question);
    const auto before = tree_of(path("Picture.rtfd"));
    for (auto step : { lv::FileStep::MakeFolder, lv::FileStep::Write, lv::FileStep::Flush, lv::FileStep::Rename }) {
        lv::set_file_fault_hook([step](lv::FileStep s, const std::string&) { return s == step ? EIO : 0; });
        const int result = doc->save(r, false);
        lv::set_file_fault_hook(nullptr);
        if (step == lv::FileStep::Rename || step == lv::FileStep::Write) {
            EXPECT_NE(result, kSaveOK) << "the swap and the copy are steps of every package save";
        }
        if (result != kSaveOK) {
            EXPECT_EQ(tree_of(path("Picture.rtfd")), before) << int(step);
            EXPECT_TRUE(doc->is_edited());
        }
    }
    ASSERT_EQ(doc->save(r, false), kSaveOK);
    EXPECT_FALSE(doc->is_edited());
    const auto after = tree_of(path("Picture.rtfd"));
    EXPECT_EQ(after.size(), 2u);
    EXPECT_EQ(after.at("picture.png"), picture);
    EXPECT_NE(after.at("TXT.rtf").find("One picture"), std::string::npos);
    for (const auto& e : fs::directory_iterator(m_folder))
        EXPECT_EQ(e.path().filename().string().find(".lv-"), std::string::npos) << "no scratch copy is left: " << e.path();

    // Read back, the text and its attachment are what was saved.
    auto again = EditorDocument::open(path("Picture.rtfd"), kCFStringEncodingInvalidId, false, false, &error);
    ASSERT_TRUE(again) << error;
    EXPECT_TRUE(again->text().attributedString() == doc->text().attributedString());
    EXPECT_EQ(attachment_file(again->path(), "picture.png"), path("Picture.rtfd/picture.png"));
    EXPECT_EQ(attachment_file(again->path(), "../a.txt"), "");
    EXPECT_EQ(attachment_file("", "picture.png"), "") << "an untitled document has no files";
    // A program or a desktop entry in a package is never handed to the desktop to open.
    write_file(path("Picture.rtfd/run.desktop"), "[Desktop Entry]\nExec=true\n");
    write_file(path("Picture.rtfd/run"), "#!/bin/sh\n");
    chmod(path("Picture.rtfd/run").c_str(), 0755);
    for (const char* name : { "run.desktop", "run" }) {
        ASSERT_EQ(attachment_file(again->path(), name), path("Picture.rtfd/") + name);
        EXPECT_FALSE(open_attachment(attachment_file(again->path(), name))) << name;
    }
    EXPECT_FALSE(open_attachment("")) << "no file: a beep";

    // An RTF or Word document that gains an attachment, which neither format holds, asks
    // before it becomes a package, which goes beside the old file under the name ending in
    // "rtfd".
    write_file(path("plain.rtf"), "{\\rtf1 plain}");
    write_file(path("word.doc"), lv::docformat::write_word_doc(NSAttributedString(u"plain"), {}, nullptr));
    for (const char* name : { "plain.rtf", "word.doc" }) {
        auto rich = EditorDocument::open(path(name), kCFStringEncodingInvalidId, false, false, &error);
        ASSERT_TRUE(rich) << name << ": " << error;
        rich->text().replaceCharactersInRange({ 0, 0 }, lv::attributed_string_with_attachment({ "p.png", picture }));
        SaveRequest q = rich->plan_save(std::nullopt, false, true);
        EXPECT_EQ(SInt32(q.saveEncoding), lv::docformat::kRTFD) << name;
        ASSERT_TRUE(q.question && q.rtfdQuestionAsked) << name;
        EXPECT_EQ(q.question->buttons, (std::vector<std::string> { "Save with new name", "Cancel", "Save" }));
        EXPECT_EQ(rtfd_path_for(q.savePath), path(std::string(name).substr(0, std::string(name).find('.')) + ".rtfd"));
    }
    EXPECT_EQ(rtfd_path_for("/a.b/name"), "/a.b/name.rtfd");

    // A damaged package does not open, and says why.
    fs::remove(path("Picture.rtfd/picture.png"));
    EXPECT_FALSE(EditorDocument::open(path("Picture.rtfd"), kCFStringEncodingInvalidId, false, false, &error));
    EXPECT_NE(error.find("picture.png"), std::string::npos) << error;
}

// An RTF document given a picture becomes a package when saved: "Save" writes
// "name.rtfd" and sends the old "name.rtf" to the trash with a record of where it was;
// in Save As, or with a package of that name there already, "Save" only leads to the
// panel and the old file stays where it is.
TEST_F(EditorDocumentsTest, ARichTextGivenAPictureIsSavedAsAPackageAndTheOldFileGoesToTheTrash)
{
    // The trash of the test's own data folder, whatever the test ends with.
    struct DataFolder {
        explicit DataFolder(const std::string& folder)
        {
            lv::set_folder_override(kApplicationSupportFolderType, folder);
        }
        ~DataFolder() { lv::set_folder_override(kApplicationSupportFolderType, ""); }
    } data(path("data"));
    const std::string trash = path("data/Trash");
    const std::string picture = read_file(lv::test::fixture_path("appkit/Picture.rtfd/picture.png"));
    const auto with_picture = [&](const std::string& name) {
        write_file(path(name), "{\\rtf1 plain}");
        ASSERT_EQ(open_documents({ path(name) }, kNoEncoding, false, false), 1u);
        const NSAttributedString attached = lv::attributed_string_with_attachment({ "p.png", picture });
        front_document()->text().replaceCharactersInRange({ 0, 0 }, attached);
    };

    with_picture("kept.rtf");
    lv::question::answer_next(0);
    lv::nav::answer_next({ kNavUserActionSaveAs, { path("copy.rtfd") } });
    EXPECT_EQ(handle_document_command(kCommandSaveTextDocumentAs), noErr);
    EXPECT_EQ(lv::question::last_shown().buttons, (std::vector<std::string> { "Save", "Cancel" }));
    EXPECT_TRUE(fs::is_directory(path("copy.rtfd")));
    EXPECT_TRUE(fs::exists(path("kept.rtf"))) << "Save As leaves the old file alone";

    with_picture("there.rtf");
    fs::create_directory(path("there.rtfd"));
    lv::question::answer_next(0);
    lv::nav::answer_next({ kNavUserActionCancel });
    EXPECT_EQ(handle_document_command(kCommandSaveTextDocument), noErr);
    EXPECT_EQ(lv::nav::last_shown_dialog().saveName, "there.rtfd") << "the panel asks for the package's name";
    EXPECT_TRUE(fs::exists(path("there.rtf")));
    EXPECT_TRUE(fs::is_empty(path("there.rtfd"))) << "the package already there is not written over";
    EXPECT_FALSE(fs::exists(trash));

    with_picture("note.rtf");
    lv::question::answer_next(2);
    EXPECT_EQ(handle_document_command(kCommandSaveTextDocument), noErr);
    EXPECT_EQ(lv::question::last_shown().buttons,
        (std::vector<std::string> { "Save with new name", "Cancel", "Save" }));
    EXPECT_TRUE(fs::exists(path("note.rtfd/TXT.rtf")));
    EXPECT_EQ(front_document()->path(), path("note.rtfd"));
    EXPECT_FALSE(fs::exists(path("note.rtf")));
    EXPECT_EQ(read_file(trash + "/files/note.rtf"), "{\\rtf1 plain}");
    const std::string info = read_file(trash + "/info/note.rtf.trashinfo");
    char real[PATH_MAX];
    ASSERT_TRUE(realpath(m_folder.c_str(), real));
    EXPECT_NE(info.find("\nPath=" + std::string(real) + "/note.rtf\n"), std::string::npos) << info;
}

// In the document's window the picture is found where it is drawn, moves within the text
// as one undo step, and typing after it makes letters, not more attachments.
TEST_F(EditorDocumentsTest, AnAttachmentIsFoundWhereDrawnAndMovesAsOneStep)
{
    fs::copy(lv::test::fixture_path("appkit/Picture.rtfd"), path("Picture.rtfd"));
    ASSERT_EQ(open_documents({ path("Picture.rtfd") }, kNoEncoding, false, false), 1u);
    EditorDocument* doc = front_document();
    ZQTextView* view = document_view(front_document_window());
    ASSERT_TRUE(doc && view);
    const UInt32 at = 11; // "A picture: " then the attachment
    ASSERT_EQ(doc->text().string()[at], u'\uFFFC');
    const NSRect caret = view->caretRectForCharacterIndex(at);
    const HIPoint inside = view->viewPointForLayoutPoint({ caret.origin.x + 48, caret.origin.y + caret.size.height - 20 });
    EXPECT_EQ(view->attachmentAtPoint(inside), std::optional<UInt32>(at));
    const HIPoint before = view->viewPointForLayoutPoint({ caret.origin.x - 30, caret.origin.y + caret.size.height - 5 });
    EXPECT_EQ(view->attachmentAtPoint(before), std::nullopt) << "the words before it are not the picture";

    const std::u16string original = doc->text().string();
    ASSERT_TRUE(view->moveAttachment(at, 0));
    EXPECT_EQ(doc->text().string(), u"\uFFFCA picture:  and the text after it.");
    EXPECT_TRUE(lv::attachment_at_index(doc->text().attributedString(), 0));
    EXPECT_EQ(view->undoManager().undoMenuItemTitle(), "Undo Move");
    EXPECT_FALSE(view->moveAttachment(0, 1)) << "a move onto itself is none";
    view->undo();
    EXPECT_EQ(doc->text().string(), original);
    EXPECT_TRUE(lv::attachment_at_index(doc->text().attributedString(), at));

    view->setSelectedRange({ at + 1, 0 });
    view->insertText(u"x");
    EXPECT_FALSE(lv::has_attachments(doc->text().attributedString().attributedSubstring({ at + 1, 1 })));
}
