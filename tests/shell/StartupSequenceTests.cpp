// What the program's start-up puts in place before resource files are used.
#include "documents/DocumentExport.h"
#include "documents/DocumentPackage.h"
#include "foundation/strings/MessageStrings.h"
#include "ShellTestSupport.h"

#include "platform/files/Resources.h"
#include "platform/toolbox/AppleEvents.h"
#include "shell/events/AppleEventHandlers.h"
#include "shell/prefs/PreferencesFile.h"
#include "shell/window/EventLoopState.h"
#include "support/ImagePredicate.h"
#include "platform/files/TempFolder.h"
#include "shell/LibraryResourceFiles.h"
#include "shell/menus/MenuBar.h"
#include "shell/pageview/ScalingScroller.h"
#include "shell/startup/StartupSequence.h"
#include "opengl/TextureRangeWindow.h"
#include "palettes/StyleLibraryResources.h"
#include "styles/StyleServices.h"
#include "shell/window/SystemControls.h"
#include "shell/startup/SystemSurvey.h"
#include "model/WindowControlBlock.h"
#include "views/toolbar/ToolbarWindow.h"
#include "styles/ColorListRecord.h"
#include "styles/DocumentColorList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace {

std::vector<UInt8> resource_fork_of(const FSSpec& fileSpec)
{
    SInt16 ref = 0;
    if (FSpOpenRF(&fileSpec, fsRdPerm, &ref) != noErr)
        return {};
    SInt32 size = 0;
    GetEOF(ref, &size);
    std::vector<UInt8> bytes(std::size_t(size > 0 ? size : 0));
    SInt32 count = size;
    if (size > 0)
        FSRead(ref, &count, bytes.data());
    FSClose(ref);
    bytes.resize(std::size_t(count > 0 ? count : 0));
    return bytes;
}

UInt32 be32(const std::vector<UInt8>& b, std::size_t at)
{
    return UInt32(b[at]) << 24 | UInt32(b[at + 1]) << 16 | UInt32(b[at + 2]) << 8 | b[at + 3];
}

// A colour list written after start-up is stored big-endian, whatever the host's order:
// the first word of the stored data is its count, high byte first.
struct StartupSequence : lv::test::ShellTest { };

TEST_F(StartupSequence, ColourListIsWrittenBigEndianAfterStartUp)
{
    RunStartupSequence();
    RunStartupSequence(); // a second call changes nothing
    lv::test::TempFolder dir;
    FSSpec fileSpec = dir.fileSpec("prefs");
    FSpCreateResFile(&fileSpec, FOUR_CHAR_CODE("ZQLR"), FOUR_CHAR_CODE("pref"), 0);
    ResFileRefNum ref = FSpOpenResFile(&fileSpec, fsRdWrPerm);
    ASSERT_NE(ref, kResFileNotOpened);
    Handle block = NewHandleClear(Size(ColorListSize(2)));
    auto list = ColorListHandle(block);
    (*list)->count = 2;
    for (int i = 0; i < 2; ++i) {
        ColorListRecord& e = (*list)->entries[i];
        e.colorName[0] = 1;
        e.colorName[1] = UInt8('A' + i);
        e.components[0] = 0x1234;
        e.colorID = UInt8(i + 1);
    }
    ASSERT_EQ(WriteColorListResource(list, kCUCLPreferencesID), noErr);
    CloseResFile(ref);
    DisposeHandle(block);

    std::vector<UInt8> fork = resource_fork_of(fileSpec);
    ASSERT_GE(fork.size(), 16u);
    const UInt32 dataStart = be32(fork, 0);
    ASSERT_LE(std::size_t(dataStart) + 4 + ColorListSize(2), fork.size());
    EXPECT_EQ(be32(fork, dataStart), ColorListSize(2));
    const UInt8* data = fork.data() + dataStart + 4;
    EXPECT_EQ(data[0], 0x00);
    EXPECT_EQ(data[1], 0x02) << "the count is stored high byte first";
    EXPECT_EQ(data[2 + 4], 0x12);
    EXPECT_EQ(data[2 + 5], 0x34) << "the first component is stored high byte first";

    // Read back through the Resource Manager, the list is in host order again.
    ref = FSpOpenResFile(&fileSpec, fsRdPerm);
    ASSERT_NE(ref, kResFileNotOpened);
    OSErr err = noErr;
    ColorListHandle back = ReadColorListResource(kCUCLPreferencesID, &err);
    ASSERT_TRUE(back) << err;
    EXPECT_EQ((*back)->count, 2);
    EXPECT_EQ((*back)->entries[1].components[0], 0x1234);
    CloseResFile(ref);
    DisposeHandle(back);
}

}

namespace {

// The older dialogs pair their popups with system popup buttons once the start-up survey
// has found the system's controls.
TEST_F(StartupSequence, TheSurveyTurnsOnTheSystemControls)
{
    gUseSystemControls = false;
    SurveySystemCapabilities();
    EXPECT_TRUE(gUseSystemControls);
}

}

namespace {

// Start-up lists the style library's entries in the Style Library menu and the style
// popup, and edits go to the library's working copy.
TEST_F(StartupSequence, StyleMenusListTheLibraryAndTheLibraryIsEditedThroughItsCopy)
{
    RunStartupSequence();
    // The save and export file records start with the default document name.
    GetMessageString(3);
    ASSERT_GT(gMessageString[0], 0);
    for (const FileReplyRec* reply : { &gFileReply, &gImportReply })
        EXPECT_EQ(std::memcmp(reply->sfFile.name, gMessageString, gMessageString[0] + 1u), 0);
    MenuRef menu = gMenuHandles[kStyleLibraryMenuSlot];
    ASSERT_TRUE(menu);
    ASSERT_TRUE(gStyleLibrary);
    SInt16 count;
    std::memcpy(&count, *gStyleLibrary + 2, 2);
    EXPECT_EQ(SInt32(CountMenuItems(menu)), kStyleMenuFirstEntryItem - 1 + count);
    Str255 text {};
    GetMenuItemText(menu, kStyleMenuFirstEntryItem, text);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text + 1), text[0]), "Ocean Blue");
    ASSERT_TRUE(gPopupMenus[kStylePopupMenuSlot]);
    EXPECT_EQ(SInt32(CountMenuItems(gPopupMenus[kStylePopupMenuSlot])), kStylePopupMenuFirstEntryItem - 1 + count);
    EXPECT_TRUE(std::filesystem::exists(library_folder() + "/Style Library_T"));
    EXPECT_TRUE(IsStyleLibraryCopyValid(&gStyleLibraryCopySpec));
}

}

// The toolbar window stands docked at the top of the screen; the first document window
// lies wholly below it, so clicks on its title bar and rulers reach the document, and the
// document stays the target of the menu commands.
// Start-up makes no GL context of its own: the texture-range window and the root context
// its view makes wait for the first GL view.
TEST_F(StartupSequence, NoTextureRangeWindowOrRootContextIsMadeAtStartUp)
{
    RunStartupSequence();
    ASSERT_TRUE(gCurDocControlBlock);
    EXPECT_EQ(gTextureRangeWindow, nullptr);
    EXPECT_EQ(gSharedAGLContext, nullptr);
}

TEST_F(StartupSequence, TheToolbarWindowDocksAtTheTopAndTheDocumentLiesBelowIt)
{
    RunStartupSequence();
    ASSERT_NE(gToolbarWindow, nullptr);
    EXPECT_TRUE(IsWindowVisible(gToolbarWindow));
    EXPECT_EQ(gToolbarShown, 1);
    Rect fit {};
    EXPECT_TRUE(GetToolbarWindowFitBounds(&fit)) << "docked";
    ASSERT_TRUE(gCurDocControlBlock);
    WindowRef doc = WindowOfBlock(gCurDocControlBlock);
    Rect toolbar {}, document {};
    GetWindowBounds(gToolbarWindow, kWindowStructureRgn, &toolbar);
    GetWindowBounds(doc, kWindowStructureRgn, &document);
    EXPECT_GE(document.top, toolbar.bottom);
    // Shortened to the room below the toolbar, with its views laid out for the new size:
    // the scroll view, and so its scroll bars, end at the window's bottom.
    Rect screen {};
    GetAvailableWindowPositioningBounds(GetMainDevice(), &screen);
    EXPECT_LE(document.bottom, screen.bottom);
    const ScalingScrollerData* scroller
        = ResolveScalingScrollerData(gCurDocControlBlock->wDocumentWindow.wScalingScrollerData);
    ASSERT_TRUE(scroller);
    HIRect scrolled {};
    HIViewGetFrame(scroller->wScrollView, &scrolled);
    HIViewConvertRect(&scrolled, HIViewGetSuperview(scroller->wScrollView), nullptr);
    Rect content {};
    GetWindowBounds(doc, kWindowContentRgn, &content);
    EXPECT_LE(scrolled.origin.y + scrolled.size.height, float(content.bottom - content.top));
    EXPECT_GT(scrolled.origin.y + scrolled.size.height, float(content.bottom - content.top) - 40);
    const Point belowTitle { SInt16(document.top + 30), SInt16(document.left + 40) };
    WindowRef hit = nullptr;
    FindWindow(belowTitle, &hit);
    EXPECT_EQ(hit, doc);
    EXPECT_EQ(GetUserFocusWindow(), doc);
}

// The preference that runs Document Setup after start-up sets up the document the user
// sees: the untitled one of a start naming nothing, or the untitled one shown when none of
// the named files opened. The untitled document kept hidden for named files is closed
// unseen and is never set up, nor is the named document the user opened.
TEST_F(StartupSequence, DocumentSetupAfterStartUpRunsOnlyOnTheUntitledDocumentShown)
{
    const std::string documents = m_folder + "/Documents";
    std::filesystem::create_directories(documents);
    const std::string saved = documents + "/Carton.zqdx";
    std::filesystem::copy(lv::test::fixture_path("scenarios/shadows.zqdx"), saved,
        std::filesystem::copy_options::recursive);
    const std::string missing = documents + "/Missing.zqdx";
    struct Case {
        const char* what;
        bool preference;
        const std::string* named; // the file named on the command line; none for nullptr
        bool pending;
    } const cases[] = {
        { "no preference", false, nullptr, false },
        { "nothing named", true, nullptr, true },
        { "a document named", true, &saved, false },
        { "a missing file named", true, &missing, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lv::test::reset_program_state();
        ASSERT_EQ(OpenPreferencesFile(PreferenceParts::reading(true, false, false, false)), noErr);
        UInt16 flags = 0;
        std::memcpy(&flags, gPreferencesRecord + 40, sizeof flags);
        flags = c.preference ? UInt16(flags | 0x0200) : UInt16(flags & ~0x0200);
        std::memcpy(gPreferencesRecord + 40, &flags, sizeof flags);
        ASSERT_EQ(OpenPreferencesFile(PreferenceParts::writing(true, false, false, false)), noErr);
        EXPECT_EQ(SetupDialogShownAtStartup(), c.preference);

        lv::keep_first_document_hidden(c.named != nullptr);
        RunStartupSequence();
        ASSERT_TRUE(gCurDocControlBlock);
        if (c.named) {
            EXPECT_FALSE(gDocumentSetupPending) << "not on the hidden untitled document";
            const char* args[] = { c.named->c_str() };
            lv::post_command_line_documents(1, args);
            ASSERT_TRUE(lv::process_next_apple_event(nullptr));
        }
        EXPECT_EQ(gDocumentSetupPending != 0, c.pending);
        ASSERT_TRUE(gCurDocControlBlock);
        EXPECT_TRUE(IsWindowVisible(WindowOfBlock(gCurDocControlBlock))) << "the current document is shown";
        const bool untitled = lv::saved_package_path(gCurDocControlBlock).empty();
        EXPECT_EQ(untitled, c.named != &saved);
    }
}
