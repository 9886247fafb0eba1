// The network browse test: its key rule, and a run on a machine without the network
// service daemon, which fails the browse at once with a message that says why and leaves
// nothing scheduled. The tests never press "c": nothing is registered on the network.
#include "opengl/demos/ServiceBrowseTest.h"

#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

class ServiceBrowseTest : public ::testing::Test {
protected:
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override { lv::test::reset_program_state(); }
    static bool logged(const std::string& line)
    {
        const auto& log = gServiceBrowse.log;
        return std::find(log.begin(), log.end(), line) != log.end();
    }
};

TEST_F(ServiceBrowseTest, KeysQuitAndContinue)
{
    struct Case {
        EventKind what;
        char key;
        bool quit, proceed;
    };
    const Case cases[] = {
        { keyDown, 'q', true, false }, { keyDown, 'Q', true, false },    { autoKey, 'q', true, false },
        { keyDown, 'c', false, true }, { autoKey, 'C', false, true },    { keyDown, 'x', false, false },
        { keyUp, 'q', false, false },  { mouseDown, 'q', false, false },
    };
    for (const Case& c : cases) {
        gServiceBrowse.quit = gServiceBrowse.proceed = false;
        EventRecord event{};
        event.what = c.what;
        event.message = UInt32(UInt8(c.key));
        TestKeyFilter(&event);
        EXPECT_EQ(gServiceBrowse.quit, c.quit) << c.key << " " << c.what;
        EXPECT_EQ(gServiceBrowse.proceed, c.proceed) << c.key << " " << c.what;
    }
    TestKeyFilter(nullptr);
}

TEST_F(ServiceBrowseTest, WithoutTheDaemonTheBrowseFailsPlainly)
{
    if (std::filesystem::exists("/run/avahi-daemon/socket"))
        GTEST_SKIP() << "an Avahi daemon runs here";
    int waits = 0;
    // Only "q" is ever typed; the run must not wait for it when the browse failed.
    gServiceBrowse.nextEvent = [&](EventRecord* event, UInt32) {
        ++waits;
        *event = EventRecord{};
        event->what = keyDown;
        event->message = 'q';
        return true;
    };
    RunServiceBrowseTest();
    EXPECT_EQ(waits, 0);
    EXPECT_TRUE(gServiceBrowse.quit);
    EXPECT_FALSE(gServiceBrowse.browsing);
    const bool searched = std::any_of(gServiceBrowse.log.begin(), gServiceBrowse.log.end(), [](const std::string& l) {
        return l.rfind("CFNetServiceBrowserSearchForServices returned (domain = 10, error = -655", 0) == 0;
    });
    EXPECT_TRUE(searched);
    EXPECT_TRUE(logged("The network service daemon (avahi-daemon) could not be reached: is it installed and running?"));
    const bool started = std::any_of(gServiceBrowse.log.begin(), gServiceBrowse.log.end(), [](const std::string& l) {
        return l.rfind("MyStartBrowsing returned error -655", 0) == 0;
    });
    EXPECT_TRUE(started);
    EXPECT_FALSE(logged("Stopping the browser"));
    EXPECT_EQ(gServiceBrowse.browser, nullptr);
    EXPECT_EQ(lv::net_services_scheduled(), 0u);
}

}
