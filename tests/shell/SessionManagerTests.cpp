// The program at the desktop's logout, against a session manager of our own: the
// lv_session_manager helper speaks X session management as a desktop's manager does, and
// the test runs the program's side of it as the main loop does, pass after pass.
#include "ShellTestSupport.h"
#include "documents/DocumentPackage.h"
#include "model/ObjectCreation.h"
#include "model/ObjectKinds.h"
#include "platform/toolbox/AppleEvents.h"
#include "platform/toolbox/Navigation.h"
#include "platform/toolbox/SessionManager.h"
#include "shell/events/AppleEventHandlers.h"
#include "shell/DocumentSaving.h"
#include "shell/startup/SessionEnd.h"

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

extern char** environ;

namespace {

using lv::nav::Answer;

// The helper as a child process: commands go to its input, its events come back as lines.
class TestSessionManager {
public:
    TestSessionManager()
    {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        char program[] = LV_SESSION_MANAGER;
        char* argv[] = { program, nullptr };
        if (::posix_spawn(&m_pid, program, &actions, nullptr, argv, environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        m_in = in[1];
        m_out = out[0];
        const std::string line = wait_for("address ", false);
        if (!line.empty())
            m_address = line.substr(8);
    }
    ~TestSessionManager()
    {
        ::close(m_in);
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0); // it ends at the end of its input
        ::close(m_out);
    }
    TestSessionManager(const TestSessionManager&) = delete;
    TestSessionManager& operator=(const TestSessionManager&) = delete;

    const std::string& address() const { return m_address; }
    void send(std::string command)
    {
        command += '\n';
        EXPECT_EQ(::write(m_in, command.data(), command.size()), ssize_t(command.size()));
    }
    // The next line that starts with `prefix` ("" after ten seconds), while the program
    // answers the manager as its main loop does. Every line read is kept in `heard`.
    std::string wait_for(const std::string& prefix, bool answer = true)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            for (std::size_t end; (end = m_buffer.find('\n')) != std::string::npos;) {
                const std::string line = m_buffer.substr(0, end);
                m_buffer.erase(0, end + 1);
                heard.push_back(line);
                if (line.rfind(prefix, 0) == 0)
                    return line;
            }
            if (answer)
                lv::answer_session_manager();
            pollfd p { m_out, POLLIN, 0 };
            if (::poll(&p, 1, 20) > 0) {
                char bytes[256];
                const ssize_t n = ::read(m_out, bytes, sizeof bytes);
                if (n <= 0)
                    break;
                m_buffer.append(bytes, std::size_t(n));
            }
        }
        return {};
    }
    std::vector<std::string> heard;

private:
    pid_t m_pid = -1;
    int m_in = -1, m_out = -1;
    std::string m_address, m_buffer;
};

class SessionManagerTest : public lv::test::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        const char* state = std::getenv("XDG_STATE_HOME");
        m_savedState = state ? state : "";
        ::setenv("XDG_STATE_HOME", (m_folder + "/state").c_str(), 1);
        lv::input::begin_script();
        ASSERT_EQ(CreateTemporaryFolder(), 1);
        // The open-documents handler alone: the instance server's timer would keep the
        // scripted loops waiting.
        ASSERT_EQ(AEInstallEventHandler(kCoreEventClass, kAEOpenDocuments, HandleOpenDocumentsAppleEvent, 0, false),
            noErr);
        change_a_document();
    }
    // One open document with a panel not yet saved (a new window when none is open).
    void change_a_document()
    {
        if (open_documents() == 0) {
            m_block = lv::test::new_document();
            ASSERT_TRUE(m_block);
            ASSERT_EQ(NewObject(Rect { 100, 72, 200, 300 }, kPanelObject, nullptr, false, 0), 1);
        }
        MakeDocumentCurrent(m_block, false);
        gFileIsDirty = 1;
        // As after an edit in the program: the window's record holds the changed state.
        SaveDocStateToControlBlock(m_block);
    }
    void TearDown() override
    {
        lv::disconnect_session_manager();
        ShellTest::TearDown();
        lv::release_temporary_folder();
        if (m_savedState.empty())
            ::unsetenv("XDG_STATE_HOME");
        else
            ::setenv("XDG_STATE_HOME", m_savedState.c_str(), 1);
    }
    // Connects the program to the manager; the manager's first request (a checkpoint of
    // the new client) has been answered when this returns.
    void connect(TestSessionManager& manager)
    {
        ASSERT_FALSE(manager.address().empty()) << "the helper " LV_SESSION_MANAGER " listens";
        ::setenv("SESSION_MANAGER", manager.address().c_str(), 1);
        const bool connected = lv::start_session_management("lettrovane");
        ::unsetenv("SESSION_MANAGER");
        ASSERT_TRUE(connected);
        ASSERT_EQ(manager.wait_for("save-done"), "save-done success=1 shutdown=0");
    }
    static int open_documents()
    {
        int n = 0;
        for (const auto& block : gWindowTable)
            n += block.wWindow.ref && block.wWindowKind == kDocumentWindowKind;
        return n;
    }
    std::vector<std::string> kept() const
    {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(lv::recovery_folder(), ec))
            names.push_back(entry.path().filename().string());
        return names;
    }
    static bool changed()
    {
        MakeDocumentCurrent(gCurDocControlBlock, false);
        return gCurDocControlBlock && DocumentNeedsSaving();
    }
    WindowControlBlock* m_block = nullptr;
    std::string m_savedState;
};

// A save that does not end the session (the manager's checkpoint) asks nothing and keeps
// nothing: the changed document stays open and changed.
TEST_F(SessionManagerTest, ACheckpointLeavesTheDocumentsAsTheyAre)
{
    TestSessionManager manager;
    connect(manager);
    EXPECT_EQ(open_documents(), 1);
    EXPECT_TRUE(changed());
    EXPECT_TRUE(kept().empty());
    EXPECT_FALSE(lv::session_end_requested());
}

// A logout that may not ask the user (no interaction, or errors only) keeps every changed
// document for the next start and answers at once; the manager's "die" then ends the loop.
TEST_F(SessionManagerTest, ALogoutThatMayNotAskKeepsTheChangedDocumentsForTheNextStart)
{
    for (const char* style : { "none", "errors" }) {
        SCOPED_TRACE(style);
        TestSessionManager manager;
        connect(manager);
        change_a_document();
        manager.send(std::string("logout ") + style);
        EXPECT_EQ(manager.wait_for("save-done"), "save-done success=1 shutdown=1");
        EXPECT_EQ(std::count(manager.heard.begin(), manager.heard.end(), "interact"), 0) << "nobody was asked";
        const std::vector<std::string> packages = kept();
        ASSERT_EQ(packages.size(), 1u);
        EXPECT_TRUE(fs::is_regular_file(lv::recovery_folder() + "/" + packages[0] + "/contents/ZQDoc.zqx"));
        EXPECT_FALSE(lv::session_end_requested()) << "the program waits for the manager's word";
        manager.send("die");
        EXPECT_EQ(manager.wait_for("closed"), "closed");
        EXPECT_TRUE(lv::session_end_requested());
        EXPECT_FALSE(lv::session_manager_connected());
        lv::reset_session_end();
        fs::remove_all(lv::recovery_folder());
    }
}

// A logout that may ask puts the Save question for the changed document, as Quit does.
// Don't Save closes it and keeps nothing; Cancel keeps it open and changed and asks the
// manager to call the logout off.
TEST_F(SessionManagerTest, ALogoutThatMayAskPutsTheSaveQuestion)
{
    struct Case {
        const char* what;
        NavUserAction answer;
        const char* done;
        int open;
    };
    for (const Case& c : { Case { "Cancel", kNavUserActionCancel, "interact-done cancel=1", 1 },
             Case { "Don't Save", kNavUserActionDontSaveChanges, "interact-done cancel=0", 0 } }) {
        SCOPED_TRACE(c.what);
        change_a_document();
        TestSessionManager manager;
        connect(manager);
        lv::nav::answer_next(Answer { c.answer, {} });
        manager.send("logout any");
        EXPECT_EQ(manager.wait_for("interact-done"), c.done);
        EXPECT_EQ(manager.wait_for("save-done"), "save-done success=1 shutdown=1");
        EXPECT_EQ(lv::nav::pending_answers(), 0u) << "the question was asked";
        EXPECT_EQ(open_documents(), c.open);
        if (c.open) {
            EXPECT_TRUE(changed());
        }
        EXPECT_TRUE(kept().empty());
        EXPECT_FALSE(lv::session_end_requested());
        lv::disconnect_session_manager();
    }
}

}
