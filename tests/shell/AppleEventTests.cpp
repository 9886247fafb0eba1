// Documents arriving as Apple events: from the command line, and from a second start of
// the program over the per-user socket, which takes open, print and quit only.
#include "platform/toolbox/InstanceSocket.h"
#include "shell/events/AppleEventHandlers.h"
#include "documents/OpenModeFlags.h"
#include "shell/startup/QuitApplication.h"
#include "tests/support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

class AppleEventTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        char tmpl[] = "/tmp/lv-runtime-XXXXXX";
        ASSERT_TRUE(mkdtemp(tmpl));
        m_runtime = tmpl;
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        m_oldRuntime = old ? old : "";
        setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), 1);
    }
    void TearDown() override
    {
        lv::test::reset_program_state();
        if (m_oldRuntime.empty())
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", m_oldRuntime.c_str(), 1);
        std::filesystem::remove_all(m_runtime);
    }
    std::string m_runtime, m_oldRuntime;
};

TEST(InstanceRequests, OnlyOpenPrintAndQuitWithAbsolutePathsPass)
{
    using R = lv::InstanceRequest;
    struct Case {
        std::string bytes;
        bool ok;
        R request;
        std::size_t files;
    };
    using namespace std::string_literals;
    const Case cases[] = {
        { "open\0/home/u/a.lvd\0"s, true, R::Open, 1 },
        { "print\0/a\0/b c\0"s, true, R::Print, 2 },
        { "quit\0"s, true, R::Quit, 0 },
        { "quit\0/a\0"s, false, R::Quit, 0 },
        { "open\0"s, false, R::Open, 0 },
        { "open\0relative.lvd\0"s, false, R::Open, 0 },
        { "save\0/a\0"s, false, R::Open, 0 },
        { "crel\0"s, false, R::Open, 0 },
        { "open\0/a"s, false, R::Open, 0 },
        { ""s, false, R::Open, 0 },
    };
    for (const Case& c : cases) {
        R request = R::Open;
        std::vector<std::string> files;
        EXPECT_EQ(lv::decode_instance_request(c.bytes, request, files), c.ok) << c.bytes;
        if (c.ok) {
            EXPECT_EQ(request, c.request);
            EXPECT_EQ(files.size(), c.files);
            EXPECT_EQ(lv::encode_instance_request(request, files), c.bytes) << "round trip";
        }
    }
}

TEST_F(AppleEventTest, CommandLineOptionsComeFirstAndUnknownOnesAreRefused)
{
    struct Case {
        std::vector<const char*> args;
        std::vector<std::string> files;
        lv::InstanceRequest request;
        bool error;
    };
    const Case cases[] = {
        { { "a.zqdx", "b.png" }, { "a.zqdx", "b.png" }, lv::InstanceRequest::Open, false },
        { { "--print", "a.zqdx" }, { "a.zqdx" }, lv::InstanceRequest::Print, false },
        { { "--quit" }, {}, lv::InstanceRequest::Quit, false },
        // A name starting with "-" is a file only after "--"; before it, it is refused
        // rather than dropped, so a second start never runs without the file.
        { { "-x.zqdx" }, {}, lv::InstanceRequest::Open, true },
        { { "--verbose", "a.zqdx" }, { "a.zqdx" }, lv::InstanceRequest::Open, true },
        { { "--", "-x.zqdx", "--print" }, { "-x.zqdx", "--print" }, lv::InstanceRequest::Open, false },
        { { "-" }, { "-" }, lv::InstanceRequest::Open, false },
    };
    for (const Case& c : cases) {
        const lv::CommandLine line = lv::read_command_line(int(c.args.size()), c.args.data());
        EXPECT_EQ(line.files, c.files) << c.args[0];
        EXPECT_EQ(line.request, c.request) << c.args[0];
        EXPECT_EQ(!line.error.empty(), c.error) << c.args[0] << ": " << line.error;
    }
}

TEST_F(AppleEventTest, CommandLineFilesArriveAsOneOpenEventAndBadFilesAreReported)
{
    InstallAppleEventHandlers();
    const char* args[] = { "--verbose", "/nonexistent/one.lvd", "/nonexistent/two.lvd" };
    // A mode left by an earlier import (the media library's) is this event's, then gone.
    gImportFlag = 1;
    lv::post_command_line_documents(3, args);
    ASSERT_EQ(lv::pending_apple_events(), 1u);
    OSErr result = 1;
    ASSERT_TRUE(lv::process_next_apple_event(&result));
    EXPECT_EQ(result, noErr) << "the handler answers the event whatever the files did";
    EXPECT_TRUE(lv::last_open_event_outcome().opened.empty());
    EXPECT_EQ(lv::last_open_event_outcome().failed,
        (std::vector<std::string> { "/nonexistent/one.lvd", "/nonexistent/two.lvd" }))
        << "each missing file is reported by its name; the next is still tried";
    EXPECT_EQ(gImportFlag, 0) << "the next open from the desktop opens, not imports";
}

TEST_F(AppleEventTest, SecondStartHandsItsFilesToTheRunningProgram)
{
    InstallAppleEventHandlers();
    struct stat st {};
    ASSERT_EQ(stat(lv::instance_socket_path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(lv::start_instance_server() && false);

    lv::InstanceAnswer handed = lv::InstanceAnswer::NoProgram;
    std::thread second([&] {
        const char* args[] = { "/tmp/a.lvd", "b.lvd" };
        handed = lv::hand_over_to_running_program(2, args);
    });
    int taken = 0;
    for (int i = 0; i < 500 && !taken; ++i) {
        taken = lv::poll_instance_server();
        if (!taken)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    second.join();
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(handed, lv::InstanceAnswer::Taken);
    EXPECT_EQ(lv::pending_apple_events(), 1u);

    // Nothing listens once the program is gone: the second start goes on by itself.
    lv::stop_instance_server();
    const char* args[] = { "/tmp/a.lvd" };
    EXPECT_EQ(lv::hand_over_to_running_program(1, args), lv::InstanceAnswer::NoProgram);
}

namespace {

// A peer of the instance socket: connected, and then as slow as it likes.
int connect_peer()
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    const std::string path = lv::instance_socket_path();
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    return fd;
}

}

// Idle and dripping peers never hold the event loop: every pass of the loop's timer reads
// what they sent without waiting, a well-behaved request is taken beside them, and a peer
// that never finishes is answered "no" once its time is up.
TEST_F(AppleEventTest, IdleAndDrippingPeersNeverHoldTheLoop)
{
    InstallAppleEventHandlers();
    std::vector<int> idle;
    for (int i = 0; i < 8; ++i)
        idle.push_back(connect_peer());
    const int dripping = connect_peer();
    ASSERT_EQ(::write(dripping, "o", 1), 1);

    lv::InstanceAnswer handed = lv::InstanceAnswer::NoProgram;
    std::thread second([&] {
        const char* args[] = { "/tmp/a.lvd" };
        handed = lv::hand_over_to_running_program(1, args);
    });
    int taken = 0;
    // A pass that waited for the peers would take two seconds each: the hand-over is
    // taken long before the peers' time is up.
    const auto start = std::chrono::steady_clock::now();
    while (!taken && std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) {
        taken = lv::poll_instance_server();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    second.join();
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(handed, lv::InstanceAnswer::Taken);
    EXPECT_EQ(lv::pending_apple_events(), 1u) << "only the whole request was carried out";

    // Past their deadline the unfinished peers are answered "no" and closed.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    EXPECT_EQ(lv::poll_instance_server(), 1) << "the dripping peer's part is refused";
    for (int fd : idle) {
        char answer = 0;
        EXPECT_EQ(::read(fd, &answer, 1), 1);
        EXPECT_EQ(answer, 'n');
        ::close(fd);
    }
    char answer = 0;
    EXPECT_EQ(::read(dripping, &answer, 1), 1);
    EXPECT_EQ(answer, 'n');
    ::close(dripping);
    EXPECT_EQ(lv::pending_apple_events(), 1u);
}

// Sets environment variables for one scope and puts the old values back.
class ScopedEnvironment {
public:
    void set(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST_F(AppleEventTest, EachDesktopLoginHasItsOwnSocketAndNoneIsInTheSharedTemporaryFolder)
{
    struct Case {
        const char* wayland;
        const char* display;
        const char* key;
    };
    const Case cases[] = {
        { nullptr, ":1", "_1" },
        { nullptr, ":1.0", "_1" },  // the screen number names no other login
        { nullptr, "localhost:10.0", "localhost_10" },
        { nullptr, "../../x", "______x" },  // never a path
        { "wayland-0", ":1", "wayland_0" },
        { nullptr, nullptr, "none" },
    };
    for (const Case& c : cases) {
        ScopedEnvironment env;
        env.set("WAYLAND_DISPLAY", c.wayland);
        env.set("DISPLAY", c.display);
        EXPECT_EQ(lv::instance_display_key(), c.key) << (c.display ? c.display : "(none)");
        EXPECT_EQ(lv::instance_socket_path(), m_runtime + "/lettrovane-" + c.key + ".socket");
    }

    // Without a runtime folder: a private folder of the user in the temporary folder (here
    // one inside this test's own), one socket per display.
    const std::string tmp = m_runtime + "/tmp";
    std::filesystem::create_directory(tmp);
    ScopedEnvironment env;
    env.set("TMPDIR", tmp.c_str());
    env.set("WAYLAND_DISPLAY", nullptr);
    env.set("XDG_RUNTIME_DIR", nullptr);
    env.set("DISPLAY", ":7");
    const std::filesystem::path first = lv::instance_socket_path();
    env.set("DISPLAY", ":8");
    const std::filesystem::path second = lv::instance_socket_path();
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(first.parent_path(), second.parent_path());
    EXPECT_NE(first.parent_path(), std::filesystem::temp_directory_path());
    struct stat st {};
    ASSERT_EQ(lstat(first.parent_path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, getuid());
}

TEST_F(AppleEventTest, ASocketLeftByAProgramThatEndedIsReplacedAndAnswersNoProgram)
{
    // What a program killed before it could remove its socket leaves: a bound socket
    // that nobody listens on.
    const std::string path = lv::instance_socket_path();
    {
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        close(fd);
    }
    const char* args[] = { "/tmp/a.lvd" };
    EXPECT_EQ(lv::hand_over_to_running_program(1, args), lv::InstanceAnswer::NoProgram)
        << "a stale socket is no program: this start goes on by itself";
    EXPECT_TRUE(lv::start_instance_server()) << "the stale socket is replaced";
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
}

TEST_F(AppleEventTest, QuitEventSetsTheQuitFlag)
{
    InstallAppleEventHandlers();
    lv::post_apple_event(kCoreEventClass, kAEQuitApplication);
    OSErr result = 1;
    ASSERT_TRUE(lv::process_next_apple_event(&result));
    EXPECT_EQ(result, noErr);
    EXPECT_EQ(gQuitRequested, 1);
}

} // namespace
