// File Open, Save, Save As, Revert and Close as the menus run them, with the dialogs
// answered as a user would.
#include "foundation/AlertRequests.h"
#include "support/OutsideTools.h"
#include "ShellTestSupport.h"
#include "support/PreviewPictureFiles.h"
#include "cocoa/DelayedAlerts.h"
#include "shell/window/ErrorAlerts.h"
#include "foundation/files/FileReplies.h"
#include "documents/DocumentPackage.h"
#include "documents/records/DocTemplate.h"
#include "foundation/strings/MessageStrings.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/files/Resources.h"
#include "foundation/QDStateSavers.h"
#include "model/ObjectCreation.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/SafeWrite.h"
#include "platform/toolbox/AppleEvents.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/Navigation.h"
#include "postscript/PrintingState.h"
#include "shell/events/AppleEventHandlers.h"
#include "shell/menus/DocumentCommands.h"
#include "shell/DocumentSaving.h"
#include "shell/events/MainEventLoop.h"
#include "shell/menus/MenuBar.h"
#include "shell/menus/MenuCommands.h"
#include "shell/menus/MenuEnabling.h"
#include "shell/window/OpenDialog.h"
#include "shell/startup/StartupSequence.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using lv::nav::Answer;

class FileCommands : public lv::test::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        lv::input::begin_script();
        ASSERT_EQ(CreateTemporaryFolder(), 1);
        m_docs = m_folder + "/docs";
        fs::create_directories(m_docs);
        // The open-documents handler alone: the instance server's timer would keep the
        // scripted modal loops waiting.
        ASSERT_EQ(AEInstallEventHandler(kCoreEventClass, kAEOpenDocuments, HandleOpenDocumentsAppleEvent, 0, false), noErr);
        m_block = lv::test::new_document();
        ASSERT_TRUE(m_block);
        ASSERT_FALSE(lv::working_copy_path(m_block).empty()) << "a new document has its working copy";
    }
    void TearDown() override
    {
        lv::set_file_fault_hook(nullptr);
        lv::test::ShellTest::TearDown();
        lv::release_temporary_folder();
    }
    void add_panel()
    {
        ASSERT_EQ(NewObject(Rect { 100, 72, 200, 300 }, kPanelObject, nullptr, false, 0), 1);
        gFileIsDirty = 1;
    }
    static void file_command(SInt16 item) { HandleMenuCommand((SInt32(kFileMenuID) << 16) | item); }
    static int open_documents()
    {
        int n = 0;
        for (const auto& block : gWindowTable)
            n += block.wWindow.ref && block.wWindowKind == kDocumentWindowKind;
        return n;
    }

    std::string m_docs;
    WindowControlBlock* m_block = nullptr;
};

TEST_F(FileCommands, SaveAsThenSaveThenOpenAgain)
{
    add_panel();
    const std::string package = m_docs + "/Label.zqdx";
    lv::nav::answer_next(Answer { kNavUserActionSaveAs, { m_docs + "/Label" } });
    file_command(kFileSaveAsItem);
    const auto& shown = lv::nav::last_shown_dialog();
    EXPECT_EQ(shown.kind, lv::nav::DialogKind::PutFile);
    EXPECT_EQ(shown.saveName, "Untitled-1.zqdx");
    ASSERT_TRUE(fs::is_regular_file(package + "/contents/ZQDoc.zqx")) << "the typed name becomes a package";
    EXPECT_EQ(gFileIsDirty, 0);
    EXPECT_TRUE(DocumentFilesExist(m_block));
    EXPECT_EQ(lv::test::title_of(m_block), "Label @ 100%");

    // Save writes in place without asking.
    ASSERT_EQ(NewObject(Rect { 300, 72, 400, 300 }, kPanelObject, nullptr, false, 0), 1);
    gFileIsDirty = 1;
    const unsigned asked = lv::nav::dialogs_run();
    file_command(kFileSaveItem);
    EXPECT_EQ(lv::nav::dialogs_run(), asked);
    EXPECT_EQ(gFileIsDirty, 0);

    // Closed, and opened again through the open dialog: two objects come back.
    file_command(kFileCloseItem);
    EXPECT_EQ(open_documents(), 0);
    lv::nav::answer_next(Answer { kNavUserActionOpen, { package } });
    file_command(kFileOpenItem);
    ASSERT_EQ(lv::pending_apple_events(), 1u) << "the dialog hands the choice to the open-documents event";
    OSErr err = noErr;
    ASSERT_TRUE(lv::process_next_apple_event(&err));
    EXPECT_EQ(err, noErr);
    ASSERT_EQ(open_documents(), 1);
    EXPECT_EQ(CountLiveObjects(), 2);
    EXPECT_EQ(gFileIsDirty, 0);
    EXPECT_EQ(lv::saved_package_path(gCurDocControlBlock), package);

    // Opening it again brings the same window forward.
    lv::post_apple_event(kCoreEventClass, kAEOpenDocuments, { package });
    ASSERT_TRUE(lv::process_next_apple_event(&err));
    EXPECT_EQ(open_documents(), 1);
}

// Save As onto the package that another window has open: one alert, naming that
// document (no error dialog after it); the package, both windows' documents and the
// unsaved changes stay as they were.
TEST_F(FileCommands, SaveAsOverTheDocumentOfAnotherWindowIsRefused)
{
    add_panel();
    const std::string poster = m_docs + "/Poster.zqdx";
    lv::nav::answer_next(Answer { kNavUserActionSaveAs, { m_docs + "/Poster" } });
    file_command(kFileSaveAsItem);
    const std::string contents = poster + "/contents/ZQDoc.zqx";
    ASSERT_TRUE(fs::is_regular_file(contents));
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string saved = bytes(contents);

    WindowControlBlock* second = lv::test::new_document();
    ASSERT_TRUE(second && second != m_block);
    add_panel();
    add_panel();
    const std::string title = lv::test::title_of(second);
    const unsigned alerts = lv::alerts_noted();
    lv::nav::answer_next(Answer { kNavUserActionSaveAs, { poster } });
    file_command(kFileSaveAsItem);
    EXPECT_EQ(lv::alerts_noted(), alerts + 1) << "one alert, and no error dialog after it";
    EXPECT_EQ(lv::last_localized_alert_text().rfind("\xD2Poster\xD3 is open in another window", 0), 0u)
        << lv::last_localized_alert_text();
    EXPECT_TRUE(bytes(contents) == saved) << "the other window's package was written over";
    EXPECT_TRUE(lv::saved_package_path(second).empty());
    EXPECT_EQ(lv::test::title_of(second), title);
    EXPECT_EQ(gFileIsDirty, 1);
    EXPECT_EQ(CountLiveObjects(), 2);
    EXPECT_EQ(lv::saved_package_path(m_block), poster);
}

// Open as Template makes an untitled copy: Save asks for a new name, and neither the
// template package nor a flat template file is written over or removed, even while the
// template itself is open in another window.
TEST_F(FileCommands, OpenAsTemplateOpensAnUntitledCopy)
{
    add_panel();
    const std::string package = m_docs + "/Label.zqdx";
    lv::nav::answer_next(Answer { kNavUserActionSaveAs, { m_docs + "/Label" } });
    file_command(kFileSaveAsItem);
    const std::string contents = package + "/contents/ZQDoc.zqx";
    ASSERT_TRUE(fs::is_regular_file(contents));
    const std::string flat = m_docs + "/Flat.zqd";
    ASSERT_EQ(lv::copy_file_with_forks(contents, flat), noErr);
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string packageBytes = bytes(contents);
    const std::string flatBytes = bytes(flat);

    struct Case {
        const char* label;
        std::string path;
        std::string keptFile;
        const std::string* keptBytes;
        const char* copyName;
    };
    const Case cases[] = { { "package, open in a window", package, contents, &packageBytes, "Copy" },
        { "flat file", flat, flat, &flatBytes, "FlatCopy" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const int before = open_documents();
        lv::nav::answer_next(Answer { kNavUserActionOpen, { c.path } });
        file_command(kFileOpenTemplateItem);
        ASSERT_EQ(lv::pending_apple_events(), 1u);
        OSErr err = noErr;
        ASSERT_TRUE(lv::process_next_apple_event(&err));
        EXPECT_EQ(err, noErr);
        EXPECT_EQ(gOpenAsTemplateFlag, 0) << "the mode ends with its event";
        ASSERT_EQ(open_documents(), before + 1) << "a new window, never the open template's";
        WindowControlBlock* copy = gCurDocControlBlock;
        EXPECT_EQ(CountLiveObjects(), 1) << "the template's objects come with it";
        EXPECT_TRUE(lv::saved_package_path(copy).empty());
        EXPECT_FALSE(DocumentFilesExist(copy));
        EXPECT_EQ(lv::test::title_of(copy).rfind("Untitled-", 0), 0u) << lv::test::title_of(copy);
        EXPECT_EQ(gFileIsDirty, 0);

        // Save asks for a name and writes the new file only.
        ASSERT_EQ(NewObject(Rect { 300, 72, 400, 300 }, kPanelObject, nullptr, false, 0), 1);
        gFileIsDirty = 1;
        const unsigned asked = lv::nav::dialogs_run();
        lv::nav::answer_next(Answer { kNavUserActionSaveAs, { m_docs + "/" + c.copyName } });
        file_command(kFileSaveItem);
        EXPECT_EQ(lv::nav::dialogs_run(), asked + 1) << "Save asked for a name";
        EXPECT_EQ(lv::nav::last_shown_dialog().kind, lv::nav::DialogKind::PutFile);
        EXPECT_TRUE(fs::is_regular_file(m_docs + "/" + c.copyName + ".zqdx/contents/ZQDoc.zqx"));
        EXPECT_EQ(lv::saved_package_path(copy), m_docs + "/" + c.copyName + ".zqdx");
        ASSERT_TRUE(fs::is_regular_file(c.keptFile)) << "the template is still there";
        EXPECT_EQ(bytes(c.keptFile), *c.keptBytes) << "the template is unchanged";
    }

    // An ordinary Open of the template afterwards brings its own window forward.
    const int before = open_documents();
    lv::nav::answer_next(Answer { kNavUserActionOpen, { package } });
    file_command(kFileOpenItem);
    OSErr err = noErr;
    ASSERT_TRUE(lv::process_next_apple_event(&err));
    EXPECT_EQ(open_documents(), before);
    EXPECT_EQ(FrontNonFloatingWindow(), WindowOfBlock(m_block));
    EXPECT_EQ(lv::saved_package_path(m_block), package);
}

TEST_F(FileCommands, ClosingAChangedDocumentAsks)
{
    add_panel();
    // Cancel: the document stays open and changed.
    lv::nav::answer_next(Answer { kNavUserActionCancel, {} });
    EXPECT_EQ(CloseFrontDocument(), 0);
    EXPECT_EQ(lv::nav::last_shown_dialog().kind, lv::nav::DialogKind::AskSaveChanges);
    EXPECT_EQ(open_documents(), 1);
    EXPECT_EQ(CountLiveObjects(), 1);
    EXPECT_EQ(gFileIsDirty, 1);

    // Save, then cancel the Save As sheet of the untitled document: still open, unchanged.
    lv::nav::answer_next(Answer { kNavUserActionSaveChanges, {} });
    lv::nav::answer_next(Answer { kNavUserActionCancel, {} });
    EXPECT_EQ(CloseFrontDocument(), 0);
    EXPECT_EQ(open_documents(), 1);
    EXPECT_EQ(CountLiveObjects(), 1);
    EXPECT_EQ(lv::nav::pending_answers(), 0u);

    // Save into a folder that cannot be written: reported, asked once more, and after a
    // second failure the document is kept rather than asked about for ever.
    fs::create_directories(m_docs + "/locked");
    fs::permissions(m_docs + "/locked", fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    const bool canWriteAnyway = ::access((m_docs + "/locked").c_str(), W_OK) == 0;  // root
    lv::set_file_fault_hook([](lv::FileStep, const std::string& path) {
        return path.find("/locked/") != std::string::npos ? EACCES : 0;
    });
    for (int i = 0; i < 2; ++i) {
        lv::nav::answer_next(Answer { kNavUserActionSaveChanges, {} });
        lv::nav::answer_next(Answer { kNavUserActionSaveAs, { m_docs + "/locked/Kept.zqdx" } });
    }
    lv::nav::answer_next(Answer { kNavUserActionDontSaveChanges, {} });  // must not be reached
    EXPECT_EQ(CloseFrontDocument(), 0);
    EXPECT_EQ(lv::nav::pending_answers(), 1u) << "asked exactly twice";
    EXPECT_EQ(open_documents(), 1);
    EXPECT_EQ(CountLiveObjects(), 1);
    EXPECT_FALSE(fs::exists(m_docs + "/locked/Kept.zqdx") && !canWriteAnyway);
    lv::set_file_fault_hook(nullptr);

    // Don't Save closes it, and its working copy goes with it.
    const std::string workingCopy = lv::working_copy_path(m_block);
    EXPECT_EQ(CloseFrontDocument(), 1);
    EXPECT_EQ(open_documents(), 0);
    EXPECT_FALSE(fs::exists(workingCopy));
}

// Once the last document is closed only the menu bar's own window is left: New and Open
// are offered, nothing that needs a document is.
TEST_F(FileCommands, WithTheLastDocumentClosedOnlyNewAndOpenAreOffered)
{
    BuildMenus();
    MenuRef file = gMenuHandles[kFileMenuSlot], edit = gMenuHandles[kEditMenuSlot];
    MenuRef object = gMenuHandles[kObjectMenuSlot], view = gMenuHandles[kViewMenuSlot];
    ASSERT_TRUE(file && edit && object && view);
    add_panel();
    gFileIsDirty = 0;
    AdjustMenus();
    EXPECT_TRUE(IsMenuItemEnabled(file, kFileCloseItem));
    EXPECT_TRUE(IsMenuItemEnabled(file, kFileSaveItem));
    file_command(kFileCloseItem);
    ASSERT_EQ(open_documents(), 0);
    struct Item {
        MenuRef menu;
        MenuItemIndex item;
        bool enabled;
        const char* name;
    } const items[] = {
        { file, kFileNewItem, true, "New" },
        { file, 2, true, "Open" },
        { file, kFileCloseItem, false, "Close" },
        { file, kFileSaveItem, false, "Save" },
        { file, 10, false, "Save As" },
        { file, 13, false, "Import" },
        { file, 26, false, "Print" },
        { file, 27, false, "Document Setup" },
        { edit, 1, false, "Undo" },
        { edit, 5, false, "Copy" },
        { edit, 6, false, "Paste" },
        { edit, 9, false, "Select All" },
        { object, 5, false, "Bring to Front" },
        { view, 4, false, "Zoom In" },
        { view, 10, true, "Show Tool Palette" },
    };
    for (const Item& i : items)
        EXPECT_EQ(IsMenuItemEnabled(i.menu, i.item), i.enabled) << i.name;
    // A new document gives the document's items back.
    m_block = lv::test::new_document();
    ASSERT_EQ(open_documents(), 1);
    AdjustMenus();
    EXPECT_TRUE(IsMenuItemEnabled(file, kFileCloseItem));
    EXPECT_TRUE(IsMenuItemEnabled(edit, 6));
}

TEST_F(FileCommands, SaveAsStartsTheFileRecordsFromTheUntitledName)
{
    // A name an earlier export left in the file records is not this document's name.
    for (FileReplyRec* reply : { &gFileReply, &gImportReply }) {
        reply->sfFile.name[0] = 6;
        std::memcpy(reply->sfFile.name + 1, "Old.ps", 6);
    }
    lv::nav::answer_next(Answer { kNavUserActionCancel, {} });
    EXPECT_NE(SaveCurrentDocumentAs(), noErr);
    GetMessageString(3);
    ASSERT_GT(gMessageString[0], 0);
    for (const FileReplyRec* reply : { &gFileReply, &gImportReply })
        EXPECT_EQ(lv::pstring_to_std(reply->sfFile.name), lv::pstring_to_std(gMessageString));
}

TEST_F(FileCommands, RevertAsksAndAFailedOpenKeepsTheDocument)
{
    add_panel();
    const std::string package = m_docs + "/Carton.zqdx";
    lv::nav::answer_next(Answer { kNavUserActionSaveAs, { package } });
    ASSERT_EQ(SaveCurrentDocumentAs(), noErr);
    ASSERT_EQ(NewObject(Rect { 300, 72, 400, 300 }, kPanelObject, nullptr, false, 0), 1);
    gFileIsDirty = 1;

    lv::nav::answer_next(Answer { kNavUserActionCancel, {} });
    file_command(kFileRevertItem);
    EXPECT_EQ(lv::nav::last_shown_dialog().kind, lv::nav::DialogKind::AskDiscardChanges);
    EXPECT_EQ(CountLiveObjects(), 2) << "kept";

    // The saved file is damaged: the document stays as it was, still changed.
    {
        std::ofstream damaged(package + "/contents/ZQDoc.zqx", std::ios::trunc);
        damaged << "not a document";
    }
    lv::nav::answer_next(Answer { kNavUserActionDiscardChanges, {} });
    EXPECT_NE(RevertCurrentDocument(), noErr);
    EXPECT_EQ(CountLiveObjects(), 2);
    EXPECT_EQ(gFileIsDirty, 1) << "a failed revert never looks saved";
}

// Revert brings back the saved page, smaller than the one Document Setup made since: the
// view is centred on it as on an opened document, not left scrolled for the larger page,
// where it showed pasteboard beyond the page.
TEST_F(FileCommands, RevertToASmallerPageCentresTheView)
{
    add_panel();
    const std::string package = m_docs + "/Carton.zqdx";
    lv::nav::answer_next(Answer { kNavUserActionSaveAs, { package } });
    ASSERT_EQ(SaveCurrentDocumentAs(), noErr);
    ScalingScrollerData* data = lv::test::scroller(m_block);
    ASSERT_TRUE(data);
    const CGPoint saved = data->wScrollOrigin;

    gCurDocTemplate.overallBounds = { 0, 0, 3000, 2400 };
    FitViewToDocumentSetup(m_block);
    ScrollPageViewTo(data, CGPoint { 4000, 4500 });
    gFileIsDirty = 1;
    ASSERT_NE(data->wScrollOrigin.y, saved.y);

    lv::nav::answer_next(Answer { kNavUserActionDiscardChanges, {} });
    ASSERT_EQ(RevertCurrentDocument(), noErr);
    EXPECT_EQ(gCurDocTemplate.overallBounds.bottom, 792) << "the saved page is back";
    EXPECT_EQ(data->wScrollOrigin.x, saved.x);
    EXPECT_EQ(data->wScrollOrigin.y, saved.y);
}

// Files named on the command line open in place of the untitled document start-up keeps
// hidden for them: only the named document is left. When none of them opens, an untitled
// document is shown instead, as at a start naming nothing.
TEST_F(FileCommands, FilesNamedAtStartUpTakeThePlaceOfTheHiddenUntitledDocument)
{
    add_panel();
    const std::string package = m_docs + "/Carton.zqdx";
    lv::nav::answer_next(Answer { kNavUserActionSaveAs, { package } });
    ASSERT_EQ(SaveCurrentDocumentAs(), noErr);
    file_command(kFileCloseItem);
    ASSERT_EQ(open_documents(), 0);

    struct Case {
        std::string file;
        bool opens;
    } const cases[] = { { package, true }, { m_docs + "/Missing.zqdx", false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WindowControlBlock* standIn = lv::test::new_document(false); // as start-up makes it
        ASSERT_TRUE(standIn);
        const char* args[] = { c.file.c_str() };
        lv::post_command_line_documents(1, args);
        OSErr err = noErr;
        ASSERT_TRUE(lv::process_next_apple_event(&err));
        ASSERT_EQ(open_documents(), 1) << "one document window, not the untitled one beside it";
        ASSERT_TRUE(gCurDocControlBlock);
        EXPECT_TRUE(IsWindowVisible(WindowOfBlock(gCurDocControlBlock)));
        EXPECT_EQ(lv::saved_package_path(gCurDocControlBlock), c.opens ? package : std::string());
        file_command(kFileCloseItem);
        ASSERT_EQ(open_documents(), 0);
    }

    // A document the user can see is never taken away by a later open.
    m_block = lv::test::new_document();
    const char* args[] = { package.c_str() };
    lv::post_command_line_documents(1, args);
    ASSERT_TRUE(lv::process_next_apple_event(nullptr));
    EXPECT_EQ(open_documents(), 2);
}

// The desktop's print request (or --print at start-up) opens the saved document and prints
// its page at once: one job with the saved panel's outline that Ghostscript runs. A file
// that cannot be opened prints nothing, not even the document left in front.
TEST_F(FileCommands, PrintEventPrintsTheDocumentItOpenedAndNothingWhenTheOpenFails)
{
    add_panel();
    const std::string package = m_docs + "/Sleeve.zqdx";
    lv::nav::answer_next(Answer { kNavUserActionSaveAs, { package } });
    ASSERT_EQ(SaveCurrentDocumentAs(), noErr);
    file_command(kFileCloseItem);
    ASSERT_EQ(open_documents(), 0);
    ASSERT_EQ(AEInstallEventHandler(kCoreEventClass, kAEPrintDocuments, HandlePrintDocumentsAppleEvent, 0, false), noErr);
    static std::vector<std::string> sent;
    sent.clear();
    lv::set_print_sender([](const lv::PrintJobRequest& request, std::string*) {
        std::ifstream in(request.file, std::ios::binary);
        sent.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return OSErr(noErr);
    });

    lv::post_apple_event(kCoreEventClass, kAEPrintDocuments, { package });
    OSErr err = 1;
    ASSERT_TRUE(lv::process_next_apple_event(&err));
    EXPECT_EQ(err, noErr);
    ASSERT_EQ(open_documents(), 1);
    EXPECT_TRUE(lv::last_open_event_outcome().printed);
    ASSERT_EQ(sent.size(), 1u) << "one job";
    EXPECT_EQ(sent[0].rfind("%!PS-Adobe-3.0", 0), 0u);
    EXPECT_NE(sent[0].find("72.0 100.0 m\r300.0 100.0 l\r300.0 200.0 l\r72.0 200.0 l"), std::string::npos)
        << "the saved panel's outline is on the page";
    const std::string file = m_docs + "/sent.ps";
    std::ofstream(file, std::ios::binary) << sent[0];
    EXPECT_EQ(lv::test::run_program({ "gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dQUIET", "-sDEVICE=nullpage", "-f", file }), 0)
        << "Ghostscript prints the job";

    // Started with --print, the program prints the file the same way.
    file_command(kFileCloseItem);
    ASSERT_EQ(open_documents(), 0);
    sent.clear();
    const char* args[] = { "--print", package.c_str() };
    lv::post_command_line_documents(2, args);
    ASSERT_TRUE(lv::process_next_apple_event(&err));
    EXPECT_EQ(open_documents(), 1);
    EXPECT_TRUE(lv::last_open_event_outcome().printed);
    EXPECT_EQ(sent.size(), 1u);

    // The document stays in front; the damaged file is not opened and nothing is printed.
    const std::string damaged = m_docs + "/Broken.zqdx";
    fs::create_directories(damaged + "/contents");
    std::ofstream(damaged + "/contents/ZQDoc.zqx") << "not a document";
    sent.clear();
    lv::post_apple_event(kCoreEventClass, kAEPrintDocuments, { damaged });
    ASSERT_TRUE(lv::process_next_apple_event(&err));
    EXPECT_EQ(err, noErr);
    EXPECT_EQ(lv::last_open_event_outcome().failed.size(), 1u);
    EXPECT_FALSE(lv::last_open_event_outcome().printed);
    EXPECT_TRUE(sent.empty()) << "a failed open prints nothing";
    EXPECT_EQ(open_documents(), 1);
}

// The texts a dialog shows, as it is shown.
std::string g_dialogTexts;
void note_dialog_texts(DialogRef d)
{
    for (DialogItemIndex i = 1; i <= CountDITL(d); ++i) {
        DialogItemType type = 0;
        Handle item = nullptr;
        Rect box {};
        GetDialogItem(d, i, &type, &item, &box);
        if ((type & 0x7F) != kStaticTextDialogItem)
            continue;
        Str255 text {};
        GetDialogItemText(item, text);
        g_dialogTexts += lv::pstring_to_std(text) + "\n";
    }
}

// A file that cannot be imported is reported once the event that asked for it has been
// handled: the event loop shows the waiting alert at its next idle pass.
TEST_F(FileCommands, AFailedImportShowsItsAlertAfterTheEvent)
{
    const std::string damaged = m_docs + "/Broken.zqdx";
    fs::create_directories(damaged + "/contents");
    std::ofstream(damaged + "/contents/ZQDoc.zqx") << "not a document";
    g_dialogTexts.clear();
    lv::g_dialog_shown = note_dialog_texts;
    lv::nav::answer_next(Answer { kNavUserActionOpen, { damaged } });
    file_command(kFileImportItem);
    // The alert is an alert panel with its localized title and message.
    for (int pass = 0; pass < 5 && lv::last_localized_alert_text().empty(); ++pass) {
        EXPECT_EQ(g_dialogTexts, "") << "nothing is shown while the event is handled";
        EXPECT_EQ(lv::last_localized_alert_text(), "") << "nothing is shown while the event is handled";
        RunEventLoopPass(0);
    }
    lv::g_dialog_shown = nullptr;
    EXPECT_NE(lv::last_localized_alert_text().find("could not be imported"), std::string::npos)
        << lv::last_localized_alert_text();
    EXPECT_EQ(lv::pending_cocoa_alert(), 0) << "shown once";
    EXPECT_EQ(lv::last_alert_shown(), 400);
}

// Every open that fails is told, once: by the reader (a damaged document), the importer
// (a file of no kind it reads) or, for a file neither reached, by the open handler.
TEST_F(FileCommands, AnOpenThatFailsIsToldOnce)
{
    const std::string hollow = m_docs + "/Hollow.zqdx"; // a package without its contents
    fs::create_directories(hollow);
    const std::string damaged = m_docs + "/Broken.zqdx";
    fs::create_directories(damaged + "/contents");
    std::ofstream(damaged + "/contents/ZQDoc.zqx") << "not a document";
    const std::string link = m_docs + "/Link.zqdx";
    fs::create_directory_symlink(m_docs, link);
    const std::string noise = m_docs + "/Noise.bin";
    std::ofstream(noise) << "no kind of file";
    while (lv::take_pending_cocoa_alert() != 0) {
    }
    const struct {
        const std::string& path;
        SInt16 alert;
    } cases[] = { { hollow, 399 }, { damaged, 399 }, { link, 399 }, { noise, 400 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        lv::post_apple_event(kCoreEventClass, kAEOpenDocuments, { c.path });
        OSErr err = noErr;
        ASSERT_TRUE(lv::process_next_apple_event(&err));
        EXPECT_EQ(lv::last_open_event_outcome().failed.size(), 1u);
        EXPECT_EQ(lv::take_pending_cocoa_alert(), c.alert);
        EXPECT_EQ(lv::take_pending_cocoa_alert(), 0) << "told once";
    }
}

TEST_F(FileCommands, OpenDialogOffersFilesByTheirFirstBytes)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool offered;
    };
    const Case cases[] = {
        { "photo.jpg", "\x89PNG\r\n\x1a\n", true },  // judged by content, not by name
        { "scan.tif", std::string("II*\0", 4) + "xxxx", true },
        { "page.pdf", "%PDF-1.4", true },
        { "art.eps", "%!PS-Adobe-3.0 EPSF", true },
        { "clip.mov", "anything at all", true },  // offered by name, never read
        { "notes.txt", "hello world", false },
        { "empty.png", "", false },
    };
    for (const Case& c : cases) {
        const std::string path = m_docs + "/" + c.name;
        std::ofstream(path, std::ios::binary) << c.bytes;
        EXPECT_EQ(lv::open_dialog_offers(path), c.offered) << c.name;
        AEDescList item = lv::make_file_list({ path });
        EXPECT_EQ(FilterOpenDialogItem(&item, nullptr, nullptr, 0), c.offered) << c.name;
        AEDisposeDesc(&item);
    }
    fs::create_directories(m_docs + "/Folder");
    EXPECT_TRUE(lv::open_dialog_offers(m_docs + "/Folder"));

    // Cancelling the open dialog opens nothing.
    lv::nav::answer_next(Answer { kNavUserActionCancel, {} });
    file_command(kFileOpenItem);
    EXPECT_EQ(lv::pending_apple_events(), 0u);
    // A file that cannot be opened leaves no empty window behind.
    lv::post_apple_event(kCoreEventClass, kAEOpenDocuments, { m_docs + "/notes.txt" });
    OSErr err = noErr;
    lv::process_next_apple_event(&err);
    EXPECT_EQ(open_documents(), 1);
}

// The open dialog's preview shows the picture stored with a flat native document; for
// other files the procedure draws nothing and the dialog's own picture of the file stands.
TEST_F(FileCommands, OpenDialogPreviewsTheStoredPictureOfANativeDocument)
{
    struct Case {
        const char* name;
        OSType type;
        bool drawn;
    };
    const Case cases[] = { { "Flat.zqd", FOUR_CHAR_CODE("ZQDX"), true }, { "Art.eps", FOUR_CHAR_CODE("EPSF"), false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_docs + "/" + c.name;
        std::ofstream(path, std::ios::binary) << "%!PS";
        FSSpec document {};
        ASSERT_EQ(lv::spec_from_path(path, &document), noErr);
        ASSERT_TRUE(lv::test::add_preview_picture(document, c.type, { 0, 0, 100, 300 }, { 0xFFFF, 0, 0 }, 128));

        Answer answer { kNavUserActionCancel, {} };
        answer.current = path;
        lv::nav::answer_next(answer);
        file_command(kFileOpenItem);
        const lv::nav::ShownDialog& shown = lv::nav::last_shown_dialog();
        ASSERT_TRUE(shown.previewArea);
        EXPECT_GE(shown.previewCalls, 1u);
        EXPECT_EQ(shown.previewedFile, path);
        const bool red = !shown.previewPixels.empty()
            && (shown.previewPixels[std::size_t(shown.previewHeight / 2) * std::size_t(shown.previewWidth)
                    + std::size_t(shown.previewWidth / 2)] & 0xFFFFFF) == 0xFF0000;
        EXPECT_EQ(red, c.drawn);
    }
}

}

// File New asks for the document setup: OK keeps the new window with the typed page
// size, a cancelled setup leaves no window, block or working copy behind and the
// document in front keeps its page.
TEST_F(FileCommands, NewAsksForTheDocumentSetup)
{
    const DocTemplate frontPage = gCurDocTemplate;
    const std::string frontCopy = lv::working_copy_path(m_block);
    int blocksInUse = 0;
    for (const auto& block : gWindowTable)
        blocksInUse += block.wWindow.ref != 0;

    // No answer at all closes the dialog as Cancel does.
    file_command(kFileNewItem);
    EXPECT_EQ(open_documents(), 1);
    int after = 0;
    for (const auto& block : gWindowTable)
        after += block.wWindow.ref != 0;
    EXPECT_EQ(after, blocksInUse);
    EXPECT_EQ(gCurDocControlBlock, m_block);
    EXPECT_EQ(std::memcmp(&gCurDocTemplate, &frontPage, sizeof frontPage), 0);
    EXPECT_TRUE(fs::exists(frontCopy));

    // A width of 9 inches typed and Return.
    for (char c : std::string("9\r")) {
        lv::input::key_down(UInt16(0x12), UInt8(c));
        lv::input::key_up(UInt16(0x12));
    }
    file_command(kFileNewItem);
    EXPECT_EQ(open_documents(), 2);
    ASSERT_NE(gCurDocControlBlock, m_block);
    EXPECT_EQ(gCurDocTemplate.overallBounds.right - gCurDocTemplate.overallBounds.left, 9 * 72);
    EXPECT_EQ(gPageSize.h, 9 * 72) << "the page view follows the new page";
    EXPECT_EQ(gCurDocControlBlock->wDocumentWindow.wDocTemplate.overallBounds.right
            - gCurDocControlBlock->wDocumentWindow.wDocTemplate.overallBounds.left,
        9 * 72);
}

// Document Setup on the current document: OK resizes its page and view, Cancel puts the
// page back.
TEST_F(FileCommands, DocumentSetupResizesThePage)
{
    const DocTemplate before = gCurDocTemplate;
    file_command(kFileDocumentSetupItem);
    EXPECT_EQ(std::memcmp(&gCurDocTemplate, &before, sizeof before), 0);

    for (char c : std::string("5\r")) {
        lv::input::key_down(UInt16(0x12), UInt8(c));
        lv::input::key_up(UInt16(0x12));
    }
    file_command(kFileDocumentSetupItem);
    EXPECT_EQ(gCurDocControlBlock, m_block);
    EXPECT_EQ(gCurDocTemplate.overallBounds.right - gCurDocTemplate.overallBounds.left, 5 * 72);
    EXPECT_EQ(gPageSize.h, 5 * 72);
}

// Save a Photoshop Copy writes a layered Photoshop file where the user says and leaves
// the document's own name, file and changed state as they were.
TEST_F(FileCommands, SaveACopyWritesAPhotoshopFileAndKeepsTheDocument)
{
    add_panel();
    const std::string title = lv::test::title_of(m_block);
    lv::nav::answer_next(Answer { kNavUserActionSaveAs, { m_docs + "/Copy.psd" } });
    file_command(kFileSaveCopyItem);
    EXPECT_EQ(lv::nav::last_shown_dialog().kind, lv::nav::DialogKind::PutFile);
    std::ifstream in(m_docs + "/Copy.psd", std::ios::binary);
    char magic[4] {};
    in.read(magic, 4);
    EXPECT_EQ(std::string(magic, 4), "8BPS");
    EXPECT_EQ(lv::test::title_of(m_block), title);
    EXPECT_FALSE(DocumentFilesExist(m_block));
    EXPECT_EQ(gFileIsDirty, 1);
}
