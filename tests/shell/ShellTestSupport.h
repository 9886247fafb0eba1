// Shared set-up of the application shell's tests: a clean program state, a document
// window made as New makes it, and commands sent to a window as the menus send them.
#pragma once

#include "foundation/ui/DialogAndControlUtilities.h"
#include "foundation/SmallStateRoutines.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "platform/cf/CFPreferences.h"
#include "platform/files/PackageSwap.h"
#include "platform/files/Resources.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/InputScript.h"
#include "shell/window/DocumentWindow.h"
#include "shell/pageview/ScalingScroller.h"
#include "model/WindowTable.h"
#include "support/DialogClicks.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace lv::test {

struct ShellTest : ::testing::Test {
    void SetUp() override
    {
        // Start-up writes preferences, installs the program's folders and libraries and
        // listens on the instance socket: all of it goes into a folder of this test's
        // own, never the user's.
        std::string tmpl = (std::filesystem::temp_directory_path() / "lv-shell-test-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(tmpl.data()));
        m_folder = tmpl;
        std::filesystem::create_directories(m_folder + "/config");
        std::filesystem::create_directories(m_folder + "/runtime");
        std::filesystem::permissions(m_folder + "/runtime", std::filesystem::perms::owner_all,
            std::filesystem::perm_options::replace);
        lv::set_folder_override(kPreferencesFolderType, m_folder + "/config");
        lv::set_folder_override(kDocumentsFolderType, m_folder + "/Documents");
        lv::set_folder_override(kApplicationSupportFolderType, m_folder + "/share");
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        m_savedRuntime = runtime ? runtime : "";
        ::setenv("XDG_RUNTIME_DIR", (m_folder + "/runtime").c_str(), 1);
        reset_program_state();
        m_savedPage = gDefaultPageSetup.pageRect;
        gDefaultPageSetup.pageRect = { 0, 0, 792, 612 };
    }
    void TearDown() override
    {
        if (lv::input::scripted())
            lv::input::end_script();
        reset_program_state();
        gDefaultPageSetup.pageRect = m_savedPage;
        lv::set_folder_override(kPreferencesFolderType, "");
        lv::set_folder_override(kDocumentsFolderType, "");
        lv::set_folder_override(kApplicationSupportFolderType, "");
        if (m_savedRuntime.empty())
            ::unsetenv("XDG_RUNTIME_DIR");
        else
            ::setenv("XDG_RUNTIME_DIR", m_savedRuntime.c_str(), 1);
        // Replaced packages are deleted by a thread of their own, some of them inside this
        // folder: a removal racing it stops at the first item the thread took first.
        lv::finish_background_deletions();
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
    std::string preferences_folder() const { return m_folder + "/config"; }
    std::string library_folder() const { return m_folder + "/share/Lettrovane/Lettrovane Library"; }
    Rect m_savedPage {};
    std::string m_folder, m_savedRuntime;
};

// A shell test whose XDG configuration folder is in the test's own folder: what the
// program keeps through CFPreferences is read and written there, from an empty start.
struct ConfigHomeTest : ShellTest {
    void SetUp() override
    {
        ShellTest::SetUp();
        const char* config = std::getenv("XDG_CONFIG_HOME");
        m_savedConfig = config ? config : "";
        ::setenv("XDG_CONFIG_HOME", (m_folder + "/xdg").c_str(), 1);
        lv::preferences_reset_cache();
        lv::reopen_application_resources();
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        if (m_savedConfig.empty())
            ::unsetenv("XDG_CONFIG_HOME");
        else
            ::setenv("XDG_CONFIG_HOME", m_savedConfig.c_str(), 1);
        lv::preferences_reset_cache();
    }
    std::string m_savedConfig;
};

inline WindowControlBlock* new_document(bool show = true)
{
    CreateDocumentWindow(kDocumentWindowKind, show);
    return gCurDocControlBlock;
}

inline ScalingScrollerData* scroller(WindowControlBlock* block)
{
    return block ? ResolveScalingScrollerData(block->wDocumentWindow.wScalingScrollerData) : nullptr;
}

inline OSStatus send_command(EventTargetRef target, UInt32 id, const Rect* keep = nullptr)
{
    EventRef e = nullptr;
    CreateEvent(nullptr, kEventClassCommand, kEventCommandProcess, GetCurrentEventTime(), 0, &e);
    HICommand cmd {};
    cmd.commandID = id;
    SetEventParameter(e, kEventParamDirectObject, typeHICommand, sizeof cmd, &cmd);
    if (keep)
        SetEventParameter(e, FOUR_CHAR_CODE("zqNS"), typeQDRectangle, sizeof *keep, keep);
    OSStatus err = SendEventToEventTarget(e, target);
    ReleaseEvent(e);
    return err;
}

inline OSStatus send_window_command(WindowControlBlock* block, UInt32 id, const Rect* keep = nullptr)
{
    return send_command(GetWindowEventTarget(WindowOfBlock(block)), id, keep);
}

inline std::string title_of(WindowControlBlock* block)
{
    Str255 title;
    GetWTitle(WindowOfBlock(block), title);
    return std::string(reinterpret_cast<const char*>(title + 1), title[0]);
}


}
