// The file dialogs and save questions: what they show, the order of their callbacks, the
// replies they give, and sheets whose caller waits in the window's modal loop.
#include "platform/toolbox/Navigation.h"

#include "platform/files/Resources.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/WindowHost.h"

#include "support/OutsideTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Record {
    std::vector<NavEventCallbackMessage> messages;
    NavUserAction action = kNavUserActionNone;
    std::vector<std::string> selection;
    std::string saveName;
    bool replacing = false;
    bool valid = false;
    bool disposeAtEnd = false;
};

void record_callback(NavEventCallbackMessage message, NavCBRecPtr parms, void* ud)
{
    auto* r = static_cast<Record*>(ud);
    r->messages.push_back(message);
    if (message == kNavCBUserAction) {
        r->action = NavDialogGetUserAction(parms->context);
        EXPECT_EQ(parms->userAction, r->action);
        NavReplyRecord reply;
        ASSERT_EQ(NavDialogGetReply(parms->context, &reply), noErr);
        r->valid = reply.validRecord;
        r->selection = lv::file_list_paths(reply.selection);
        r->saveName = reply.saveFileName ? lv::cfstring_utf8(reply.saveFileName) : "";
        r->replacing = reply.replacing;
        NavDisposeReply(&reply);
    }
    if (message == kNavCBTerminate && r->disposeAtEnd)
        NavDialogDispose(parms->context);
}

class Navigation : public ::testing::Test {
protected:
    fs::path folder;
    void SetUp() override
    {
        lv::nav::reset_navigation();
        lv::input::begin_script();
        char tmpl[] = "/tmp/lv-nav-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        folder = tmpl;
    }
    void TearDown() override
    {
        lv::input::end_script();
        lv::nav::reset_navigation();
        fs::remove_all(folder);
    }
};

TEST_F(Navigation, PutDialogRepliesWithTheFolderAndTheName)
{
    NavDialogCreationOptions options;
    ASSERT_EQ(NavGetDefaultDialogCreationOptions(&options), noErr);
    options.optionFlags |= kNavSupportPackages;
    options.windowTitle = lv::cfstring_create_utf8("Poster");
    options.saveFileName = lv::cfstring_create_utf8("Poster.zqdx");
    Record r;
    r.disposeAtEnd = true;
    NavDialogRef dialog = nullptr;
    ASSERT_EQ(NavCreatePutFileDialog(&options, FOUR_CHAR_CODE("ZQDX"), FOUR_CHAR_CODE("ZQLX"), record_callback, &r,
                  &dialog),
        noErr);
    const std::string target = (folder / "Poster.zqdx").string();
    lv::nav::answer_next({ kNavUserActionSaveAs, { target } });
    ASSERT_EQ(NavDialogRun(dialog), noErr);

    EXPECT_EQ(r.messages,
        (std::vector<NavEventCallbackMessage> { kNavCBCustomize, kNavCBStart, kNavCBAccept, kNavCBUserAction,
            kNavCBTerminate }));
    EXPECT_EQ(r.action, kNavUserActionSaveAs);
    ASSERT_TRUE(r.valid);
    EXPECT_EQ(r.selection, std::vector<std::string> { folder.string() });
    EXPECT_EQ(r.saveName, "Poster.zqdx");
    EXPECT_FALSE(r.replacing);
    const auto& shown = lv::nav::last_shown_dialog();
    EXPECT_EQ(shown.kind, lv::nav::DialogKind::PutFile);
    EXPECT_EQ(shown.title, "Poster");
    EXPECT_EQ(shown.saveName, "Poster.zqdx");
    EXPECT_EQ(shown.nameFilters, std::vector<std::string> { "Lettrovane document (*.zqdx)" });
    if (lv::host_available()) {
        EXPECT_TRUE(shown.shownOnScreen) << "the Qt dialog itself was made and shown";
    }

    // Saving over an existing package says it replaces it.
    fs::create_directories(target);
    Record again;
    ASSERT_EQ(NavCreatePutFileDialog(&options, FOUR_CHAR_CODE("ZQDX"), 0, record_callback, &again, &dialog), noErr);
    lv::nav::answer_next({ kNavUserActionSaveAs, { target } });
    ASSERT_EQ(NavDialogRun(dialog), noErr);
    EXPECT_TRUE(again.replacing);
    NavDialogDispose(dialog);
    CFRelease(options.windowTitle);
    CFRelease(options.saveFileName);
}

TEST_F(Navigation, GetDialogRepliesWithEveryFileChosen)
{
    const std::string a = (folder / "a.png").string(), b = (folder / "b.png").string();
    std::ofstream(a) << "x";
    std::ofstream(b) << "y";
    NavDialogCreationOptions options;
    ASSERT_EQ(NavGetDefaultDialogCreationOptions(&options), noErr);
    options.optionFlags |= kNavAllowMultipleFiles;
    NavDialogRef dialog = nullptr;
    ASSERT_EQ(NavCreateGetFileDialog(&options, nullptr, nullptr, nullptr, nullptr, nullptr, &dialog), noErr);
    lv::nav::answer_next({ kNavUserActionOpen, { a, b } });
    ASSERT_EQ(NavDialogRun(dialog), noErr);
    EXPECT_EQ(NavDialogGetUserAction(dialog), kNavUserActionOpen);
    NavReplyRecord reply;
    ASSERT_EQ(NavDialogGetReply(dialog, &reply), noErr);
    ASSERT_TRUE(reply.validRecord);
    long count = 0;
    ASSERT_EQ(AECountItems(&reply.selection, &count), noErr);
    ASSERT_EQ(count, 2);
    FSRef ref {};
    ASSERT_EQ(AEGetNthPtr(&reply.selection, 2, typeFSRef, nullptr, nullptr, &ref, sizeof ref, nullptr), noErr);
    EXPECT_EQ(lv::path_from_ref(ref), b);
    NavDisposeReply(&reply);
    EXPECT_EQ(reply.saveFileName, nullptr);

    // Nobody to answer (scripted input, no answer given): the dialog ends cancelled.
    ASSERT_EQ(NavDialogRun(dialog), noErr);
    EXPECT_EQ(NavDialogGetUserAction(dialog), kNavUserActionCancel);
    ASSERT_EQ(NavDialogGetReply(dialog, &reply), noErr);
    EXPECT_FALSE(reply.validRecord);
    NavDisposeReply(&reply);
    NavDialogDispose(dialog);
    NavDialogDispose(dialog);  // a second dispose is harmless
}

TEST_F(Navigation, SaveQuestionsNameTheDocumentAndGiveEachAnswer)
{
    for (NavUserAction answer : { kNavUserActionSaveChanges, kNavUserActionDontSaveChanges, kNavUserActionCancel }) {
        NavDialogCreationOptions options;
        ASSERT_EQ(NavGetDefaultDialogCreationOptions(&options), noErr);
        options.saveFileName = lv::cfstring_create_utf8("Label");
        Record r;
        NavDialogRef dialog = nullptr;
        ASSERT_EQ(NavCreateAskSaveChangesDialog(&options, kNavSaveChangesClosingDocument, record_callback, &r, &dialog),
            noErr);
        lv::nav::answer_next({ answer, {} });
        ASSERT_EQ(NavDialogRun(dialog), noErr);
        EXPECT_EQ(r.action, answer);
        EXPECT_FALSE(r.valid) << "a question has no file reply";
        EXPECT_NE(lv::nav::last_shown_dialog().message.find("\u201CLabel\u201D before closing"), std::string::npos)
            << lv::nav::last_shown_dialog().message;
        NavDialogDispose(dialog);
        CFRelease(options.saveFileName);
    }
    NavDialogRef dialog = nullptr;
    ASSERT_EQ(NavCreateAskDiscardChangesDialog(nullptr, nullptr, nullptr, &dialog), noErr);
    lv::nav::answer_next({ kNavUserActionDiscardChanges, {} });
    ASSERT_EQ(NavDialogRun(dialog), noErr);
    EXPECT_EQ(NavDialogGetUserAction(dialog), kNavUserActionDiscardChanges);
    EXPECT_EQ(lv::nav::last_shown_dialog().kind, lv::nav::DialogKind::AskDiscardChanges);
    NavDialogDispose(dialog);
}

void end_window_loop(NavEventCallbackMessage message, NavCBRecPtr parms, void*)
{
    if (message == kNavCBUserAction)
        QuitAppModalLoopForWindow(parms->window);
}

// A sheet's caller runs the window's modal loop after starting it; the sheet has ended
// by then, and the loop returns at once instead of waiting for ever.
TEST_F(Navigation, SheetCallerWaitingInTheWindowLoopReturns)
{
    Rect bounds { 100, 100, 300, 400 };
    WindowRef window = nullptr;
    ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardHandlerAttribute, &bounds, &window), noErr);
    NavDialogCreationOptions options;
    ASSERT_EQ(NavGetDefaultDialogCreationOptions(&options), noErr);
    options.modality = kWindowModalityWindowModal;
    options.parentWindow = window;
    NavDialogRef dialog = nullptr;
    ASSERT_EQ(NavCreateAskSaveChangesDialog(&options, kNavSaveChangesClosingDocument, end_window_loop, nullptr, &dialog),
        noErr);
    lv::nav::answer_next({ kNavUserActionCancel, {} });
    ASSERT_EQ(NavDialogRun(dialog), noErr);
    // Input still waits, so only the request made by the sheet ends the loop.
    lv::input::mouse_move(Point { 5, 5 });
    EXPECT_EQ(RunAppModalLoopForWindow(window), noErr);
    EXPECT_EQ(lv::input::pending(), 1u);
    NavDialogDispose(dialog);
    DisposeWindow(window);
}

TEST_F(Navigation, NameFiltersFollowTheFileType)
{
    EXPECT_EQ(lv::nav::name_filter_for_type(FOUR_CHAR_CODE("PNGf")), "PNG image (*.png)");
    EXPECT_EQ(lv::nav::name_filter_for_type(FOUR_CHAR_CODE("JPEG")), "JPEG image (*.jpg *.jpeg)");
    EXPECT_EQ(lv::nav::name_filter_for_type(FOUR_CHAR_CODE("????")), "");
    fs::create_directories(folder / "Sign.ZQDX");
    std::ofstream((folder / "flat.zqdx").string()) << "";
    EXPECT_TRUE(lv::nav::is_package_path((folder / "Sign.ZQDX").string()));
    EXPECT_FALSE(lv::nav::is_package_path((folder / "flat.zqdx").string())) << "a file is no package";
    EXPECT_FALSE(lv::nav::is_package_path(folder.string()));
}

// A client that builds its custom area from an item list, as the program's put dialogs do.
struct CustomArea {
    std::vector<NavEventCallbackMessage> messages;
    UInt16 first = 0;
    OSStatus added = -1;
    SInt32 acceptedSize = 0;
};

void custom_area_callback(NavEventCallbackMessage message, NavCBRecPtr parms, void* ud)
{
    auto* area = static_cast<CustomArea*>(ud);
    area->messages.push_back(message);
    if (message == kNavCBCustomize) {
        EXPECT_EQ(parms->customRect.right, parms->customRect.left) << "an empty area is offered";
        parms->customRect.right = SInt16(parms->customRect.left + 240);
        parms->customRect.bottom = SInt16(parms->customRect.top + 70);
    } else if (message == kNavCBStart) {
        UInt16 none = 0;
        EXPECT_EQ(NavCustomControl(parms->context, kNavCtlGetFirstControlID, &none), paramErr) << "no list yet";
        Handle items = GetResource(FOUR_CHAR_CODE("DITL"), 700);
        ASSERT_TRUE(items);
        area->added = NavCustomControl(parms->context, kNavCtlAddControlList, &items);
        ASSERT_EQ(NavCustomControl(parms->context, kNavCtlGetFirstControlID, &area->first), noErr);
    } else if (message == kNavCBAccept) {
        EXPECT_TRUE(lv::nav::custom_control_value(parms->context, 0, area->first + 1, &area->acceptedSize));
    }
}

// The custom area of a file dialog comes from a 'DITL': its label, popup (with its menu's
// items and the control's value) and check box are numbered from the first control ID;
// the size asked for at kNavCBCustomize is kept, and kNavCBAccept comes only when the
// user confirmed, with the controls as the user left them.
TEST_F(Navigation, CustomAreaFromAnItemList)
{
    const std::string resources = (folder / "area.rsrc").string();
    ASSERT_EQ(lv::test::run_program({ LV_BUILD_DIR "/resources/lvrez", "-o", resources,
                  LV_TEST_FIXTURES "/toolbox/NavCustomArea.r" }, nullptr, true),
        0);
    const ResFileRefNum file = lv::open_resource_file(resources, true, fsRdPerm);
    ASSERT_NE(file, kResFileNotOpened);
    NavDialogCreationOptions options;
    ASSERT_EQ(NavGetDefaultDialogCreationOptions(&options), noErr);
    using Kind = lv::nav::CustomControl::Kind;
    for (NavUserAction action : { kNavUserActionSaveAs, kNavUserActionCancel }) {
        SCOPED_TRACE(action);
        CustomArea area;
        NavDialogRef dialog = nullptr;
        ASSERT_EQ(NavCreatePutFileDialog(&options, FOUR_CHAR_CODE("PNGf"), 0, custom_area_callback, &area, &dialog),
            noErr);
        lv::nav::answer_next({ action, { (folder / "a.png").string() }, { { 0, 2, 3 }, { 0, 3, 1 } } });
        ASSERT_EQ(NavDialogRun(dialog), noErr);
        EXPECT_EQ(area.added, noErr);
        const auto& shown = lv::nav::last_shown_dialog();
        EXPECT_EQ(shown.customWidth, 240);
        EXPECT_EQ(shown.customHeight, 70);
        ASSERT_EQ(shown.customControls.size(), 4u);
        EXPECT_EQ(area.first, 1);
        const auto& label = shown.customControls[0];
        const auto& popup = shown.customControls[1];
        const auto& check = shown.customControls[2];
        EXPECT_EQ(label.kind, Kind::Text);
        EXPECT_EQ(label.title, "Size:");
        EXPECT_EQ(popup.kind, Kind::Popup);
        EXPECT_EQ(popup.id, 2);
        EXPECT_EQ(popup.items, (std::vector<std::string> { "Small", "Medium", "Large" }));
        EXPECT_EQ(popup.value, 2) << "the control's own value";
        EXPECT_EQ(check.kind, Kind::CheckBox);
        EXPECT_EQ(check.title, "Keep layers");
        EXPECT_EQ(check.value, 0);
        EXPECT_EQ(shown.customControls[3].kind, Kind::Text) << "a user item keeps its number";
        const bool saved = action == kNavUserActionSaveAs;
        EXPECT_EQ(area.messages.size(), saved ? 5u : 4u);
        EXPECT_EQ(std::count(area.messages.begin(), area.messages.end(), kNavCBAccept), saved ? 1 : 0);
        EXPECT_EQ(area.acceptedSize, saved ? 3 : 0);
        SInt32 value = 0;
        EXPECT_TRUE(lv::nav::custom_control_value(dialog, 0, 3, &value));
        EXPECT_EQ(value, 1);
        EXPECT_TRUE(lv::nav::set_custom_control_value(dialog, 0, 2, 9)) << "kept to its items";
        EXPECT_TRUE(lv::nav::custom_control_value(dialog, 0, 2, &value));
        EXPECT_EQ(value, 3);
        EXPECT_FALSE(lv::nav::set_custom_control_value(dialog, 0, 5, 1));
        // A damaged list adds nothing.
        Handle damaged = NewHandle(3);
        EXPECT_EQ(NavCustomControl(dialog, kNavCtlAddControlList, &damaged), paramErr);
        EXPECT_EQ(NavCustomControl(dialog, kNavCtlAddControlList, nullptr), paramErr);
        DisposeHandle(damaged);
        NavDialogDispose(dialog);
        EXPECT_EQ(NavCustomControl(dialog, kNavCtlGetFirstControlID, &area.first), paramErr) << "disposed";
    }
    CloseResFile(file);
}

}

namespace {

// The preview procedure of the tests: paints a red block in the area for files whose name
// starts with "mine", and leaves the rest to the dialog.
struct PreviewLog {
    std::vector<std::string> files;
    Rect area {};
};
PreviewLog g_previews;

Boolean red_block_preview(NavCBRecPtr parms, void*)
{
    const auto* file = static_cast<const AEDescList*>(parms->eventData.eventDataParms.param);
    const std::vector<std::string> paths = file ? lv::file_list_paths(*file) : std::vector<std::string> {};
    g_previews.files.push_back(paths.empty() ? "" : paths.front());
    g_previews.area = parms->previewRect;
    if (paths.empty() || fs::path(paths.front()).filename().string().rfind("mine", 0) != 0)
        return false;
    const RGBColor red { 0xFFFF, 0, 0 };
    RGBForeColor(&red);
    const Rect block { 20, 30, 60, 90 };
    PaintRect(&block);
    return true;
}

lv::test::Image flat_image(int w, int h, uint32_t colour) { return lv::test::Image(w, h, colour); }

}

// The open dialog's preview area: the client's procedure draws a file's preview into a
// port of the area's size, and the area shows it; where it draws nothing the area shows a
// document package's thumbnail or the image file itself, scaled down; a put dialog has none.
TEST_F(Navigation, ThePreviewAreaShowsWhatTheProcedureDrawsOrTheFilesOwnPicture)
{
    if (!lv::host_available())
        GTEST_SKIP() << "the preview area is a widget of the Qt dialog";
    const std::string mine = folder / "mine.txt";
    std::ofstream(mine) << "x";
    const std::string text = folder / "notes.txt";
    std::ofstream(text) << "y";
    fs::create_directories(folder / "Poster.zqdx" / "QuickLook");
    ASSERT_TRUE(lv::test::write_png(folder / "Poster.zqdx" / "QuickLook" / "Thumbnail.png",
        flat_image(40, 20, 0xFF20A040).view()));
    const std::string wide = folder / "wide.png";
    ASSERT_TRUE(lv::test::write_png(wide, flat_image(400, 200, 0xFF2040E0).view()));

    struct Case {
        const char* what;
        std::string file;
        bool procedure;
        int width, height; // of the picture shown; 0 for none
        int x, y;
        uint32_t colour;
    };
    const Case cases[] = {
        { "the procedure draws", mine, true, 180, 180, 40, 30, 0xFFFF0000 },
        { "around its drawing the area is white", mine, true, 180, 180, 5, 5, 0xFFFFFFFF },
        { "a package's thumbnail", (folder / "Poster.zqdx").string(), true, 40, 20, 10, 10, 0xFF20A040 },
        { "an image, scaled down", wide, false, 180, 90, 170, 80, 0xFF2040E0 },
        { "no picture", text, true, 0, 0, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_previews = {};
        NavDialogCreationOptions options;
        ASSERT_EQ(NavGetDefaultDialogCreationOptions(&options), noErr);
        Record r;
        NavDialogRef dialog = nullptr;
        ASSERT_EQ(NavCreateGetFileDialog(&options, nullptr, record_callback, c.procedure ? red_block_preview : nullptr,
                      nullptr, &r, &dialog),
            noErr);
        lv::nav::Answer answer;
        answer.current = c.file;
        lv::nav::answer_next(answer);
        ASSERT_EQ(NavDialogRun(dialog), noErr);
        NavDialogDispose(dialog);

        const lv::nav::ShownDialog& shown = lv::nav::last_shown_dialog();
        EXPECT_TRUE(shown.previewArea);
        if (c.procedure) {
            EXPECT_EQ(shown.previewCalls, 1u);
            EXPECT_EQ(shown.previewedFile, c.file);
            ASSERT_EQ(g_previews.files, std::vector<std::string> { c.file });
            EXPECT_EQ(g_previews.area.right - g_previews.area.left, 180);
            EXPECT_EQ(g_previews.area.bottom - g_previews.area.top, 180);
        } else {
            EXPECT_EQ(shown.previewCalls, 0u);
        }
        ASSERT_EQ(shown.previewWidth, c.width);
        ASSERT_EQ(shown.previewHeight, c.height);
        if (c.width)
            EXPECT_EQ(shown.previewPixels[std::size_t(c.y) * std::size_t(c.width) + std::size_t(c.x)], c.colour);
        else
            EXPECT_TRUE(shown.previewPixels.empty());
    }

    // A put dialog offers no preview.
    NavDialogCreationOptions options;
    ASSERT_EQ(NavGetDefaultDialogCreationOptions(&options), noErr);
    NavDialogRef put = nullptr;
    ASSERT_EQ(NavCreatePutFileDialog(&options, FOUR_CHAR_CODE("ZQDX"), FOUR_CHAR_CODE("ZQLX"), nullptr, nullptr, &put),
        noErr);
    lv::nav::answer_next({});
    ASSERT_EQ(NavDialogRun(put), noErr);
    NavDialogDispose(put);
    EXPECT_FALSE(lv::nav::last_shown_dialog().previewArea);
}

namespace {

// Asks the dialog at its start to show a folder, as the document sheets do.
struct LocationRequest {
    std::string folder;
    OSStatus answer = noErr;
};

void set_location_at_start(NavEventCallbackMessage message, NavCBRecPtr parms, void* ud)
{
    auto* request = static_cast<LocationRequest*>(ud);
    if (message != kNavCBStart || request->folder.empty())
        return;
    AEDescList location = lv::make_file_list({ request->folder });
    request->answer = NavCustomControl(parms->context, kNavCtlSetLocation, &location);
    AEDisposeDesc(&location);
}

// Runs a put dialog answered with `target` (nothing chosen when empty); answers the
// folder it showed first.
std::string run_put(const std::string& location, const std::string& target, OSStatus* locationAnswer = nullptr)
{
    NavDialogCreationOptions options;
    EXPECT_EQ(NavGetDefaultDialogCreationOptions(&options), noErr);
    options.optionFlags |= kNavSupportPackages;
    LocationRequest request { location };
    NavDialogRef dialog = nullptr;
    EXPECT_EQ(NavCreatePutFileDialog(&options, FOUR_CHAR_CODE("PNGf"), 0, set_location_at_start, &request, &dialog),
        noErr);
    lv::nav::answer_next({ target.empty() ? kNavUserActionCancel : kNavUserActionSaveAs,
        target.empty() ? std::vector<std::string> {} : std::vector<std::string> { target } });
    EXPECT_EQ(NavDialogRun(dialog), noErr);
    NavDialogDispose(dialog);
    if (locationAnswer)
        *locationAnswer = request.answer;
    return lv::nav::last_shown_dialog().directory;
}

}

TEST_F(Navigation, DialogsStartBesideADocumentPackageNeverInsideIt)
{
    const fs::path work = folder / "work", package = work / "Poster.zqdx", inner = package / "contents";
    fs::create_directories(inner);
    fs::create_directories(folder / "other");

    // A package opened through the dialog: the next dialog shows the folder holding it.
    NavDialogRef open = nullptr;
    NavDialogCreationOptions options;
    ASSERT_EQ(NavGetDefaultDialogCreationOptions(&options), noErr);
    options.optionFlags |= kNavSupportPackages;
    ASSERT_EQ(NavCreateGetFileDialog(&options, nullptr, nullptr, nullptr, nullptr, nullptr, &open), noErr);
    lv::nav::answer_next({ kNavUserActionOpen, { package.string() } });
    ASSERT_EQ(NavDialogRun(open), noErr);
    NavDialogDispose(open);
    EXPECT_EQ(run_put("", ""), work.string()) << "after opening a package";

    // A file saved inside a package (the document's own parts): still the folder outside.
    EXPECT_EQ(run_put("", (inner / "x.png").string()), work.string());
    EXPECT_EQ(run_put("", ""), work.string()) << "after a file was written inside a package";

    // The folder a sheet asks for wins over the last one used, and a package asked for is
    // shown from outside.
    OSStatus answer = 1;
    EXPECT_EQ(run_put((folder / "other").string(), "", &answer), (folder / "other").string());
    EXPECT_EQ(answer, noErr);
    EXPECT_EQ(run_put(inner.string(), "", &answer), work.string());
    EXPECT_EQ(answer, noErr);

    // A folder that is not there is refused and the dialog starts where it would have.
    EXPECT_EQ(run_put((folder / "gone").string(), "", &answer), work.string());
    EXPECT_NE(answer, noErr);

    // Saving elsewhere moves the start there.
    EXPECT_EQ(run_put("", (folder / "other" / "a.png").string()), work.string());
    EXPECT_EQ(run_put("", ""), (folder / "other").string());
}

// A document package is a document in the file dialogs, not a folder: named in a save
// dialog's name field, it is listed as a document and the default button reads "Save" (the
// toolkit's dialog says "Open" and goes into it), as for a file of that name; a plain
// folder still reads "Open". An open dialog lists it as a document too.
TEST_F(Navigation, APackageNamedInTheNameFieldIsADocumentNotAFolder)
{
    if (!lv::host_available())
        GTEST_SKIP() << "the button and the list are widgets of the Qt dialog";
    fs::create_directories(folder / "Poster.zqdx" / "contents");
    fs::create_directories(folder / "Archive.2024");
    struct Case {
        bool put;
        const char* typed;
        const char* label;
        const char* kind;
    };
    const Case cases[] = {
        { true, "Poster.zqdx", "Save", "Lettrovane document" },
        { true, "Poster", "Save", "Lettrovane document" },  // the dialog adds the extension
        { true, "Archive.2024", "Open", "Folder" },  // a name without a dot would take the extension
        { true, "New.zqdx", "Save", "" },
        { false, "Poster.zqdx", "Open", "Lettrovane document" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.put ? "save: " : "open: ") + c.typed);
        NavDialogCreationOptions options;
        ASSERT_EQ(NavGetDefaultDialogCreationOptions(&options), noErr);
        options.optionFlags |= kNavSupportPackages;
        LocationRequest request { folder.string() };
        NavDialogRef dialog = nullptr;
        if (c.put)
            ASSERT_EQ(NavCreatePutFileDialog(&options, FOUR_CHAR_CODE("ZQDX"), 0, set_location_at_start, &request,
                          &dialog),
                noErr);
        else
            ASSERT_EQ(NavCreateGetFileDialog(&options, nullptr, set_location_at_start, nullptr, nullptr, &request,
                          &dialog),
                noErr);
        lv::nav::Answer answer;
        answer.typed = c.typed;
        lv::nav::answer_next(answer);
        ASSERT_EQ(NavDialogRun(dialog), noErr);
        NavDialogDispose(dialog);
        EXPECT_EQ(request.answer, noErr);
        const auto& shown = lv::nav::last_shown_dialog();
        EXPECT_EQ(shown.acceptLabel, c.label);
        EXPECT_EQ(shown.namedItemKind, c.kind);
    }
}
