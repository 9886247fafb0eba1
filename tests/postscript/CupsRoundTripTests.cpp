// A print job through a real CUPS scheduler: a private cupsd started by the test on a
// socket of its own, with a queue whose backend keeps what it is sent, receives our
// PostScript with the copies and paper asked for. The test skips where cupsd is not
// installed (CUPS is no dependency of the program) or cannot be started.
#include "PrintDialogFixture.h"

#include "platform/files/Resources.h"
#include "platform/files/TempFolder.h"
#include "platform/print/PrintQueues.h"
#include "postscript/PrintJob.h"
#include "render/page/PageGeometry.h"
#include "model/WindowTable.h"
#include "shell/window/ErrorAlerts.h"
#include "support/OutsideTools.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Passed to posix_spawn, so that cupsd inherits the test's environment.
extern char** environ;

namespace {

using namespace lv::test;
namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing result shows up as a failed
// comparison. Binary mode keeps the carriage returns of the PostScript.
std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A scheduler of the test's own: its configuration, spool and backend in a temporary
// folder, ended by its process id.
class PrivateCups {
public:
    // Builds the folders, configuration and backend, starts cupsd, waits for its socket and then
    // adds the queue. Each early return leaves m_ready false and a reason in m_why, so callers
    // must ask ready() first. Once the process is started, the destructor ends it even if a later
    // step gave up.
    explicit PrivateCups(const fs::path& root)
        : m_root(root)
    {
        if (!fs::exists("/usr/sbin/cupsd") || !fs::exists("/usr/lib/cups/daemon/cups-exec") || ::geteuid() != 0) {
            m_why = "cupsd is not installed or the test does not run as root";
            return;
        }
        // Creating "bin/backend" also makes the root and "bin", which must exist before the link
        // below is placed there.
        for (const char* folder : { "spool", "tmp", "state", "cache", "out", "bin/backend" })
            fs::create_directories(m_root / folder);
        fs::permissions(m_root / "out", fs::perms::all);
        fs::permissions(m_root / "tmp", fs::perms::all);
        fs::permissions(m_root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                | fs::perms::others_read | fs::perms::others_exec);
        // ServerBin will name this private "bin", so cupsd looks there for its helper programs as
        // well as its backends. The link supplies the installed helpers, while "backend" holds
        // only the test's own script.
        fs::create_symlink("/usr/lib/cups/daemon", m_root / "bin/daemon");
        const std::string r = m_root.string();
        std::ofstream(m_root / "cupsd.conf") << "Listen " << r << "/cups.sock\nLogLevel warn\nWebInterface No\n"
                                             << "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n"
                                             << "</Location>\n<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                             << "    Allow all\n  </Limit>\n</Policy>\n";
        std::ofstream(m_root / "cups-files.conf") << "ServerRoot " << r << "\nServerBin " << r << "/bin\nRequestRoot "
                                                  << r << "/spool\nTempDir " << r << "/tmp\nStateDir " << r
                                                  << "/state\nCacheDir " << r << "/cache\nErrorLog " << r
                                                  << "/error_log\nAccessLog " << r << "/access_log\nPageLog " << r
                                                  << "/page_log\nSandboxing Relaxed\n";
        // The backend keeps the job's file, its copies and its options.
        const fs::path backend = m_root / "bin/backend/keep";
        // CUPS runs a backend without arguments to list its devices, and for a job passes the
        // copies as $4, the options as $5 and the file as $6. The options are written last, which
        // lets the test take that file as the sign that the other two are complete.
        std::ofstream(backend) << "#!/bin/sh\n[ $# -eq 0 ] && { echo 'direct keep \"Unknown\" \"Job keeper\"'; exit 0; }\n"
                               << "cat \"$6\" > " << r << "/out/job.ps\necho \"$4\" > " << r << "/out/copies\n"
                               << "echo \"$5\" > " << r << "/out/options\nexit 0\n";
        ::chmod(backend.c_str(), 0700);

        // The -f keeps cupsd in the foreground, so m_pid stays the id of the scheduler itself. The
        // argv pointers below point into these strings, which must therefore live until the spawn.
        const std::vector<std::string> args = { "cupsd", "-f", "-c", r + "/cupsd.conf", "-s", r + "/cups-files.conf" };
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (::posix_spawn(&m_pid, "/usr/sbin/cupsd", nullptr, nullptr, argv.data(), environ) != 0) {
            // Zero tells the destructor that there is no process to end.
            m_pid = 0;
            m_why = "cupsd could not be started";
            return;
        }
        // Waits at most 100 times 50 ms, about 5 seconds, for the socket to appear.
        for (int i = 0; i < 100 && !fs::exists(m_root / "cups.sock"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!fs::exists(m_root / "cups.sock")) {
            m_why = "cupsd did not open its socket";
            return;
        }
        std::string log;
        // The scheme in "keep:/job" picks the backend by its file name. Placed after -p, -E
        // enables the queue and lets it accept jobs; placed before, it would ask for encryption.
        if (run_program({ "lpadmin", "-h", socket(), "-p", "keeper", "-E", "-v", "keep:/job" }, &log, true) != 0) {
            m_why = "lpadmin could not make the queue: " + log;
            return;
        }
        m_ready = true;
    }
    // Waits for cupsd to exit after the signal, so no process is left behind still using the
    // folder.
    ~PrivateCups()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
    }
    bool ready() const { return m_ready; }
    const std::string& why() const { return m_why; }
    std::string socket() const { return (m_root / "cups.sock").string(); }
    fs::path out(const char* name) const { return m_root / "out" / name; }

private:
    fs::path m_root;
    pid_t m_pid = 0;
    bool m_ready = false;
    std::string m_why;
};

class CupsRoundTripTest : public PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        lv::set_alert_answer(1);
        StyleSpec red;
        red.fill = { 1, { 0xFFFF, 0, 0 }, {}, 0 };
        panel({ 50, 40, 150, 200 }, red);
    }
    void TearDown() override
    {
        lv::use_print_server("");
        PrintTest::TearDown();
    }
    // As a fixture member the folder outlives the PrivateCups local to the test body, so cupsd has
    // ended before its files go.
    TempFolder m_folder;
};

TEST_F(CupsRoundTripTest, AJobArrivesWithItsCopiesAndPaper)
{
    PrivateCups cups(fs::path(m_folder.path()) / "cups");
    if (!cups.ready())
        GTEST_SKIP() << cups.why();
    lv::use_print_server(cups.socket());
    bool listed = false;
    for (const lv::PrinterDestination& d : lv::printer_destinations())
        listed = listed || d.name == "keeper";
    EXPECT_TRUE(listed) << "the queue is one of the printers";

    PrintJobOptions options;
    options.printer = "keeper";
    options.copies = 3;
    options.media = "iso_a4_210x297mm";
    options.title = "round trip";
    ASSERT_EQ(RunPrintJob(options), noErr) << lv::last_print_message();
    // The backend runs in its own process, so its files may appear after RunPrintJob returns. The
    // wait is at most 200 times 50 ms, about 10 seconds. The size is checked because the shell
    // creates the file empty before echo fills it.
    for (int i = 0; i < 200 && !(fs::exists(cups.out("options")) && fs::file_size(cups.out("options")) > 0); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(fs::exists(cups.out("job.ps"))) << "the job reached the queue's backend";
    const std::string job = read_file(cups.out("job.ps"));
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(job.rfind("%!PS-Adobe-3.0", 0), 0u) << job.substr(0, 60);
    EXPECT_NE(job.find("showpage\r%%Trailer"), std::string::npos) << "the whole file arrived";
    // The newline comes from the backend's echo.
    EXPECT_EQ(read_file(cups.out("copies")), "3\n");
    // Only the media entry is looked for, since the option string may carry others.
    EXPECT_NE(read_file(cups.out("options")).find("media=iso_a4_210x297mm"), std::string::npos)
        << read_file(cups.out("options"));

    // The scheduler gone: the next job fails with a clear message.
    lv::use_print_server((fs::path(m_folder.path()) / "no-such.sock").string());
    // The private cupsd runs until the end of this test; the failure comes from naming a socket
    // path that does not exist.
    EXPECT_NE(RunPrintJob(options), noErr);
    EXPECT_NE(lv::last_print_message().find("CUPS"), std::string::npos) << lv::last_print_message();
}

}
