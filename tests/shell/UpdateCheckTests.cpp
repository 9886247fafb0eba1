// The update check against a version list served by a small HTTP server on this
// machine: which outcome each listed version gives, that no request is made while the
// check is off, and which addresses may be read at all.
#include "ShellTestSupport.h"

#include "platform/cf/CFDate.h"
#include "platform/cf/CFPreferences.h"
#include "platform/cf/CFURL.h"
#include "platform/files/Resources.h"
#include "shell/events/MainEventLoop.h"
#include "shell/startup/UpdateChecker.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace {

// Answers every request on 127.0.0.1 with one body (or one status) and counts them.
class VersionListServer {
public:
    // The zeroed address leaves the port at 0, so the system picks a free one and getsockname
    // reports which. If bind or listen fails, m_port stays 0 and no thread is started.
    VersionListServer()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(m_socket, 8) != 0)
            return;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // Started last, once the socket listens and the port is known. Members declared after
        // m_thread are already initialised here, because the constructor's body runs after all
        // initialisers.
        m_thread = std::thread([this] { serve(); });
    }
    // The order matters: raise the flag, wait for the thread, then close the socket, which the
    // thread would otherwise still be polling. An idle server notices the flag within about 50 ms.
    // A thread that was never started is not joinable and is skipped.
    ~VersionListServer()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_socket);
    }
    std::string address(const std::string& path = "/versions.plist") const
    {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    // Holds for each later request until replaced. Body and status change under one lock, so a
    // reply cannot pair the new body with the old status.
    void answer(std::string body, int status = 200)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_body = std::move(body);
        m_status = status;
    }
    unsigned requests() const { return m_requests.load(); }

private:
    void serve()
    {
        // Bounded: the server ends when the test ends, and never waits long for a request.
        while (!m_stop) {
            // Waits 50 ms at a time instead of blocking in accept, so that m_stop is looked at
            // regularly.
            pollfd p { m_socket, POLLIN, 0 };
            if (::poll(&p, 1, 50) <= 0)
                continue;
            int client = ::accept(m_socket, nullptr, nullptr);
            if (client < 0)
                continue;
            char buffer[4096];
            std::string request;
            // The headers may arrive in pieces, so reading goes on until the blank line that ends
            // them. A silent or closed connection ends the loop early, and the request is still
            // counted and answered. Its contents, the path included, are not looked at.
            while (request.find("\r\n\r\n") == std::string::npos) {
                pollfd c { client, POLLIN, 0 };
                if (::poll(&c, 1, 2000) <= 0)
                    break;
                ssize_t n = ::read(client, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                request.append(buffer, std::size_t(n));
            }
            // Counted before the reply is written, so a client that has its answer finds its own
            // request already in the count.
            ++m_requests;
            std::string body;
            int status;
            {
                // Copies under the lock and writes after releasing it, so a slow client cannot
                // hold up answer().
                std::lock_guard<std::mutex> hold(m_lock);
                body = m_body;
                status = m_status;
            }
            // The length is that of the body alone. Each connection carries one reply, which is
            // why it announces the close.
            std::string reply = "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: application/xml\r\n"
                "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
            (void)!::write(client, reply.data(), reply.size());
            ::close(client);
        }
    }
    int m_socket = -1;
    unsigned short m_port = 0;
    std::thread m_thread;
    // Set by the test's thread and read by the server's, hence atomic; the request count is shared
    // the other way round.
    std::atomic<bool> m_stop { false };
    std::atomic<unsigned> m_requests { 0 };
    // Guards m_body and m_status together.
    std::mutex m_lock;
    std::string m_body;
    int m_status = 200;
};

// The keys are parameters so that a test can also build the older pair or keys nobody looks for.
// Values go into the XML unescaped, so they must not contain < or &.
std::string version_list(const std::string& versionKey, const std::string& version, const std::string& pageKey,
    const std::string& page)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>" + versionKey + "</key><string>" + version + "</string>"
           "<key>" + pageKey + "</key><string>" + page + "</string></dict></plist>";
}

struct UpdateCheck : lv::test::ConfigHomeTest {
    void SetUp() override
    {
        ConfigHomeTest::SetUp();
        lv::input::begin_script(); // every alert is answered with nothing: Cancel
        lv::set_version_list_address_for_tests(m_server.address());
    }
    // One server per test, constructed before SetUp asks for its address, so every test counts its
    // requests from 0. It is destroyed with the fixture, after TearDown.
    VersionListServer m_server;
};

TEST_F(UpdateCheck, EachListedVersionGivesItsOutcomeAndAlert)
{
    // The rows presume a running version of at least 0.1 and below 0.2b1; raising the program's
    // version means revising them. Parts count as whole numbers, so 0.10 is newer than 0.1. The
    // 404 row lists 9.0 yet expects an error, so the status outweighs a readable body.
    struct Case {
        std::string list;
        int status;
        UpdateCheckOutcome::Kind kind;
        const char* words;
    } const cases[] = {
        { version_list("productVersion", "0.2", "productPageURL", "https://example.com/new"), 200,
            UpdateCheckOutcome::kNewVersion, "version 0.2" },
        { version_list("productVersion", "0.10", "productPageURL", "https://example.com/new"), 200,
            UpdateCheckOutcome::kNewVersion, "version 0.10" },
        { version_list("productVersion", "0.1", "productPageURL", "https://example.com/"), 200,
            UpdateCheckOutcome::kUpToDate, "newest version" },
        { version_list("productVersion", "0.1.0", "productPageURL", "https://example.com/"), 200,
            UpdateCheckOutcome::kUpToDate, "newest version" },
        // An older list is no update.
        { version_list("productVersion", "0.0.9", "productPageURL", "https://example.com/old"), 200,
            UpdateCheckOutcome::kUpToDate, "newest version" },
        { version_list("productVersion", "0.2b1", "productPageURL", "https://example.com/"), 200,
            UpdateCheckOutcome::kNewVersion, "version 0.2b1" },
        // The older pair of keys stands in when either of the first is missing.
        { version_list("version", "1.0", "url", "https://example.com/v1"), 200, UpdateCheckOutcome::kNewVersion,
            "version 1.0" },
        { version_list("other", "1.0", "thing", "x"), 200, UpdateCheckOutcome::kError, "could not read" },
        { "this is not a property list", 200, UpdateCheckOutcome::kError, "could not read" },
        { "<plist version=\"1.0\"><array><string>2.0</string></array></plist>", 200, UpdateCheckOutcome::kError,
            "could not read" },
        { version_list("productVersion", "9.0", "productPageURL", "https://example.com/"), 404,
            UpdateCheckOutcome::kError, "could not read" },
    };
    // Each case makes two requests, one directly and one through the command, so the expected
    // count grows by one before each comparison: 1 and 2 in the first case, 22 after all eleven.
    unsigned requests = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        m_server.answer(c.list, c.status);
        UpdateCheckOutcome outcome = ZQUpdateChecker::compareWithList(m_server.address());
        EXPECT_EQ(outcome.kind, c.kind);
        EXPECT_EQ(m_server.requests(), ++requests);
        // The same through the command: a background thread, then the idle task's alert.
        gUpdateChecker.checkForUpdates();
        // The count and the outcome are settled only once the background thread has ended.
        gUpdateChecker.joinThreads();
        EXPECT_EQ(m_server.requests(), ++requests);
        // Shows the alert on the test's own thread, where the input script set up in SetUp answers
        // it.
        gUpdateChecker.deliverPendingOutcomes();
        EXPECT_NE(lv::last_update_alert_text().find(c.words), std::string::npos) << lv::last_update_alert_text();
        // Clears the last alert, so the next case cannot pass on old words. The test address is
        // set again after each reset.
        lv::reset_update_checker();
        lv::set_version_list_address_for_tests(m_server.address());
    }
}

TEST_F(UpdateCheck, NoRequestIsMadeWhileTheCheckIsOffOrWasMadeRecently)
{
    m_server.answer(version_list("productVersion", "0.2", "productPageURL", "https://example.com/"));
    EXPECT_FALSE(gUpdateChecker.checkAtStartup()) << "off until the user turns it on";
    gUpdateChecker.awakeFromNib();
    // Waits even though no thread is expected: without it, a request still under way could be
    // missed and the count of 0 would mean little.
    gUpdateChecker.joinThreads();
    EXPECT_EQ(m_server.requests(), 0u);

    gUpdateChecker.setCheckAtStartup(true);
    EXPECT_TRUE(gUpdateChecker.checkAtStartup());
    gUpdateChecker.awakeFromNib(); // never checked: checks now
    gUpdateChecker.joinThreads();
    EXPECT_EQ(m_server.requests(), 1u);
    // Same call as before with the setting unchanged, so the stored date is the only thing that
    // can hold it back.
    gUpdateChecker.awakeFromNib(); // the date was stored: not again within ten days
    gUpdateChecker.joinThreads();
    EXPECT_EQ(m_server.requests(), 1u);

    // Turning the check off and on clears the date, so the next start checks at once.
    gUpdateChecker.setCheckAtStartup(false);
    // The setting alone must stop this one, as the count stays at 1.
    gUpdateChecker.awakeFromNib();
    gUpdateChecker.joinThreads();
    EXPECT_EQ(m_server.requests(), 1u);
    gUpdateChecker.setCheckAtStartup(true);
    gUpdateChecker.awakeFromNib();
    gUpdateChecker.joinThreads();
    EXPECT_EQ(m_server.requests(), 2u);
}

TEST_F(UpdateCheck, TheAutomaticCheckSpeaksOnlyOfANewerVersion)
{
    // The alert is compared whole, its title and text joined by a newline. The silent versions
    // come first because the loop does not reset the checker, and text left by the 0.3 alert would
    // spoil an empty expectation after it.
    const struct {
        const char* version;
        const char* alert;
    } cases[] = { { "0.1", "" }, { "0.0.5", "" }, { "0.3", "A new version is available\nA new version of Lettrovane is available: version 0.3. Would you like to see its web page?" } };
    for (const auto& c : cases) {
        gUpdateChecker.setCheckAtStartup(true); // clears the date: the next start checks
        m_server.answer(version_list("productVersion", c.version, "productPageURL", "https://example.com/"));
        gUpdateChecker.awakeFromNib();
        gUpdateChecker.joinThreads();
        // Delivery goes through the main loop's idle tasks here, not through a direct call, so the
        // hook between the two is tested as well.
        RunIdleTasks();
        EXPECT_EQ(lv::last_update_alert_text(), c.alert) << c.version;
    }
    m_server.answer("", 500);
    gUpdateChecker.setCheckAtStartup(true);
    // Forgets the alert of the 0.3 case, so the empty text checked below belongs to the failed
    // check.
    lv::reset_update_checker();
    lv::set_version_list_address_for_tests(m_server.address());
    gUpdateChecker.awakeFromNib();
    gUpdateChecker.joinThreads();
    RunIdleTasks();
    EXPECT_EQ(lv::last_update_alert_text(), "") << "a failed automatic check stays silent";
}

TEST(UpdateCheckRules, VersionsCompareByNumber)
{
    // Parts compare as numbers, so 9 comes before 10, and missing parts count as 0, which makes
    // "2" equal "2.0" and an empty version equal "0". A suffix places a version before the plain
    // one: 2.0a9, 2.0b1, 2.0b3, 2.0b10, then 2.0. Results must be exactly -1, 0 or 1.
    struct Case {
        const char *a, *b;
        int expected;
    } const cases[] = {
        { "1.9", "1.10", -1 }, { "1.10", "1.9", 1 }, { "2", "2.0", 0 }, { "2.0.1", "2", 1 }, { "0.1", "0.1", 0 },
        { "2.0b3", "2.0", -1 }, { "2.0b3", "2.0b10", -1 }, { "2.0a9", "2.0b1", -1 }, { "10.0", "9.99", 1 },
        { "", "0", 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(lv::compare_versions(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(UpdateCheckRules, TheListAddressComesFromTheLastLine)
{
    // Asked for at run time, so the expected addresses follow the program's own identifier.
    const std::string id = GetBundleIdentifier();
    EXPECT_EQ(lv::version_list_address("https://a.example/x/"), "https://a.example/x/" + id + ".plist");
    EXPECT_EQ(lv::version_list_address("old\nhttps://a.example/q?id="), "https://a.example/q?id=" + id + ".plist");
    // An address that already names a .plist file is used as it stands, without the identifier.
    EXPECT_EQ(lv::version_list_address("https://a.example/list.plist"), "https://a.example/list.plist");
    // After the final newline the last line is empty, which gives no address at all and does not
    // fall back to the line before.
    EXPECT_EQ(lv::version_list_address("https://a.example/\n"), "");
}

TEST(UpdateCheckRules, OnlyHttpsOrThisMachineIsRead)
{
    struct Case {
        const char* address;
        bool allowed;
    } const cases[] = {
        { "https://www.example.com/list.plist", true }, { "http://127.0.0.1:8080/list", true },
        { "http://localhost/list", true }, { "http://[::1]:99/x", true }, { "http://www.example.com/list", false },
        { "http://127.0.0.1.example.com/list", false }, { "http://localhost@example.com/", false },
        { "http://127.0.0.1:80@example.com/", false }, { "ftp://127.0.0.1/x", false }, { "file:///etc/passwd", false },
        { "https://", false }, { "https://a b/", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(lv::url_may_be_fetched(c.address), c.allowed) << c.address;
    // Taken before the call, so the comparison at the end covers this one address whatever was
    // fetched earlier.
    unsigned before = lv::url_fetch_count();
    CFURLRef url = CFURLCreateWithString(nullptr, CFSTR("http://www.example.com/list"), nullptr);
    CFDataRef data = nullptr;
    SInt32 code = 0;
    // The same rule has to hold in the loading call itself, not just in the helper tested above:
    // it returns false and gives its reason through the error code.
    EXPECT_FALSE(CFURLCreateDataAndPropertiesFromResource(nullptr, url, &data, nullptr, nullptr, &code));
    EXPECT_EQ(code, kCFURLUnknownSchemeError);
    EXPECT_EQ(lv::url_fetch_count(), before) << "a refused address is never contacted";
    CFRelease(url);
}

}
