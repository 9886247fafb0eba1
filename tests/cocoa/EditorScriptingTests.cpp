// Scripting the editor's documents through the program's own command interface, and files
// the desktop hands over (open and print requests) that are editor documents.
#include "cocoa/CocoaServices.h"
#include "cocoa/editor/EditorDocument.h"
#include "cocoa/editor/EditorDocumentWindows.h"
#include "cocoa/editor/EditorScripting.h"
#include "platform/cf/CFPreferences.h"
#include "platform/toolbox/Navigation.h"
#include "platform/toolbox/Questions.h"
#include "postscript/PageFormats.h"
#include "postscript/PrintingState.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

using namespace lv::editor;
namespace fs = std::filesystem;

// Drives the editor's documents with command strings and with files handed to
// OpenEditorDocumentFile, then checks the replies, the window order and the files on disk. The
// fixture points HOME and XDG_CONFIG_HOME at a fresh temporary folder for each test, so a bare
// name such as notes.rtf ends up where path() can find it. In these tests a command answers with a
// value, with an empty string when it is done, or with text starting "error: ". Document numbers
// count from 1 at the front window, so a window that opens or closes can renumber the others.
std::vector<lv::PrinterDestination> one_printer() { return { { "Desk_PDF", true } }; }

// A file that cannot be opened gives an empty string, so the callers' content checks fail instead
// of throwing.
std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class EditorScriptingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char folder[] = "/tmp/lv-editor-script-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_folder = folder;
        // The old values are copied into strings before setenv runs, since the pointers from
        // getenv need not outlive a change to the environment. An unset variable is kept as an
        // empty string.
        m_home = getenv("HOME") ? getenv("HOME") : "";
        m_config = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
        setenv("XDG_CONFIG_HOME", (m_folder + "/config").c_str(), 1);
        setenv("HOME", m_folder.c_str(), 1);
        lv::preferences_reset_cache();
        lv::test::reset_program_state();
    }
    void TearDown() override
    {
        // Program state is reset while the temporary folder and its environment still stand; the
        // folder itself goes last.
        lv::test::reset_program_state();
        // The printer list is a global that the print test replaces, so it is put back here for
        // the tests that follow.
        lv::g_print_dialog_printers = lv::printer_destinations;
        setenv("HOME", m_home.c_str(), 1);
        // Empty means there was no value to return to, so the variable is removed rather than set
        // to nothing.
        if (m_config.empty())
            unsetenv("XDG_CONFIG_HOME");
        else
            setenv("XDG_CONFIG_HOME", m_config.c_str(), 1);
        lv::preferences_reset_cache();
        fs::remove_all(m_folder);
    }
    std::string path(const std::string& name) const { return m_folder + "/" + name; }

    std::string m_folder, m_home, m_config;
};

TEST_F(EditorScriptingTest, ScriptsNameEditSaveAndCloseDocuments)
{
    using scripting::run_command;
    ASSERT_EQ(handle_document_command(kCommandNewTextDocument), noErr);
    // A new document comes to the front, so reading the front window straight after each command
    // yields that document's window.
    WindowRef first = front_document_window();
    ASSERT_EQ(handle_document_command(kCommandNewTextDocument), noErr);
    WindowRef second = front_document_window();
    ASSERT_NE(first, second);
    EXPECT_EQ(run_command("count"), "2");
    EXPECT_EQ(scripting::ordered_documents(), (std::vector<WindowRef> { second, first })) << "front to back";
    // index_of_document counts from 0 while commands count from 1: `first` has index 1 here and is
    // document 2 in the commands below.
    EXPECT_EQ(scripting::index_of_document(first), 1);

    // The text argument is the rest of the line, spaces and non-ASCII letters included.
    EXPECT_EQ(run_command("set-text 1 Caf\u00e9 notes"), "");
    EXPECT_EQ(run_command("text 1"), "Caf\u00e9 notes");
    // An untitled document named by its last component lands in the home folder.
    EXPECT_EQ(run_command("rename 1 notes.rtf"), path("notes.rtf"));
    // With no destination the save goes to the name that rename has just given.
    EXPECT_EQ(run_command("save 1"), "");
    ASSERT_TRUE(fs::exists(path("notes.rtf")));
    EXPECT_FALSE(front_document()->is_edited());

    // A named document saved "to" a folder writes a copy with its own file name there,
    // and keeps its name.
    fs::create_directory(path("copies"));
    EXPECT_EQ(run_command("save 1 " + path("copies")), "");
    EXPECT_TRUE(fs::exists(path("copies/notes.rtf")));
    EXPECT_EQ(run_command("name 1"), path("notes.rtf"));

    // Close: "yes" with no file keeps an untitled document open; "no" closes whatever it
    // holds.
    ASSERT_EQ(scripting::index_of_document(first), 1);
    scripting::set_text(first, u"unsaved");
    EXPECT_EQ(run_command("close 2 yes"), "error: still open");
    EXPECT_EQ(run_command("close 2 no"), "");
    EXPECT_EQ(run_command("count"), "1");
    // "yes" with a file saves there and closes.
    run_command("set-text 1 final words");
    EXPECT_EQ(run_command("close 1 yes " + path("final.rtf")), "");
    EXPECT_EQ(run_command("count"), "0");
    // The words are searched for instead of comparing the whole file, so any markup around them
    // does not matter.
    EXPECT_NE(read_file(path("final.rtf")).find("final words"), std::string::npos);

    EXPECT_EQ(run_command("name 1"), "error: no document 1");
    // "fly" gets the same reply as "name" did, so with no document open the missing document is
    // reported before the unknown word.
    EXPECT_EQ(run_command("fly 1"), "error: no document 1");
    EXPECT_EQ(run_command("close"), "error: no document number");
}

TEST_F(EditorScriptingTest, InsertingADocumentMakesItAFreshUntitledFrontDocument)
{
    std::ofstream(path("a.rtf")) << "{\\rtf1 alpha}";
    ASSERT_EQ(OpenEditorDocumentFile(path("a.rtf"), false, nullptr), noErr);
    WindowRef w = front_document_window();
    // The second document pushes w behind it, so w being in front at the end is the work of the
    // insertion.
    ASSERT_EQ(handle_document_command(kCommandNewTextDocument), noErr);
    document_for_window(w)->text().replaceCharactersInRange({ 0, 0 }, u"x");
    scripting::insert_in_ordered_documents(w);
    EXPECT_EQ(front_document_window(), w);
    EXPECT_EQ(scripting::file_name(w), "");
    EXPECT_FALSE(document_for_window(w)->is_edited());
}

TEST_F(EditorScriptingTest, DesktopFilesOfTheEditorOpenAndPrintInIt)
{
    // The upper-case ending shows that case is ignored. Nothing is created under /x, so the answer
    // comes from the name alone.
    EXPECT_TRUE(IsEditorDocumentFile("/x/Letter.RTF"));
    EXPECT_TRUE(IsEditorDocumentFile("/x/list.doc"));
    EXPECT_FALSE(IsEditorDocumentFile("/x/drawing.lettrovane"));
    EXPECT_FALSE(IsEditorDocumentFile("/x/picture.png"));

    fs::copy_file(LV_TEST_FIXTURES "/appkit/word97-sample.doc", path("list.doc"));
    lv::g_print_dialog_printers = one_printer;
    std::string printedFile;
    // The job's file is read inside the callback, so the check below does not depend on it still
    // existing after the sender returns.
    lv::set_print_sender([&](const lv::PrintJobRequest& r, std::string*) {
        printedFile = read_file(r.file);
        return OSErr(noErr);
    });
    Boolean printed = false;
    ASSERT_EQ(OpenEditorDocumentFile(path("list.doc"), true, &printed), noErr);
    EXPECT_TRUE(printed);
    // If the sender never ran, printedFile is empty and substr gives an empty string, which fails
    // the comparison without throwing.
    EXPECT_EQ(printedFile.substr(0, 5), "%PDF-");
    // The document printed from the desktop is still open afterwards, and the command reaches it
    // as document 1.
    EXPECT_EQ(scripting::run_command("print 1"), "");
    lv::g_print_dialog_printers = [] { return std::vector<lv::PrinterDestination> {}; };
    EXPECT_EQ(scripting::run_command("print 1"), "error: No printer is set up.");

    lv::question::answer_next(0);
    EXPECT_EQ(OpenEditorDocumentFile(path("missing.doc"), false, nullptr), ioErr);
}

}
