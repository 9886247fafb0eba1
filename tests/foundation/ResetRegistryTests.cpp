// The one reset of program-wide state walks the resets their owners registered, in rank
// order: overlay contexts and the floating windows first (they draw into windows the shell
// then closes), the seeded random numbers last.
#include "foundation/ResetRegistry.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_ran;

void first_of_tie() { g_ran.push_back("first of tie"); }
void second_of_tie() { g_ran.push_back("second of tie"); }
void early() { g_ran.push_back("early"); }

// Two at one rank, registered in this order, and one below them defined after them.
const lv::RegisterReset g_reset_first_of_tie("test first of tie", 2000, first_of_tie);
const lv::RegisterReset g_reset_second_of_tie("test second of tie", 2000, second_of_tie);
const lv::RegisterReset g_reset_early("test early", 1, early);

std::vector<std::string> names()
{
    std::vector<std::string> out;
    for (const lv::RegisteredReset& reset : lv::registered_resets())
        out.emplace_back(reset.name);
    return out;
}

std::ptrdiff_t position(const std::vector<std::string>& list, const std::string& name)
{
    const auto it = std::find(list.begin(), list.end(), name);
    return it == list.end() ? -1 : it - list.begin();
}

TEST(ResetRegistryTests, WalkRunsRegisteredResetsByRankThenRegistration)
{
    g_ran.clear();
    lv::reset_registered_state();
    EXPECT_EQ(g_ran, (std::vector<std::string> { "early", "first of tie", "second of tie" }));

    // The program's reset between tests is that same walk.
    g_ran.clear();
    lv::test::reset_program_state();
    EXPECT_EQ(g_ran.size(), 3u);
}

TEST(ResetRegistryTests, OrderKeepsWindowsFirstAndTheRandomSeedLast)
{
    const std::vector<lv::RegisteredReset> resets = lv::registered_resets();
    EXPECT_TRUE(std::is_sorted(resets.begin(), resets.end(),
        [](const lv::RegisteredReset& a, const lv::RegisteredReset& b) { return a.rank < b.rank; }));

    const std::vector<std::string> list = names();
    // Every owner of program-wide state in the linked program is in the walk once.
    const char* const owners[] = { "canvas tools",
        "animation timeline", "photoshop layers", "lone windows", "shell", "tool palette", "object palette",
        "colour palettes", "style library popup", "opacity popup", "popup windows",
        "tool option popups", "menu item preview", "drawing state routines", "font utilities",
        "drag state", "layout overrides",
        "object model", "views", "path engine", "current style settings", "colour switches",
        "progress", "copied object areas", "object postscript", "custom path library",
        "output state", "printing state", "print options dialog", "template alignment",
        "separations dialog", "page setup dialog", "output render state", "page geometry",
        "selection feedback", "clipboard picture", "image catalogues", "clipboard promises",
        "option dialogs", "dialog shown hook", "navigation", "sound counts", "distortion sheet",
        "page setup", "document setup dialog", "style thumbnail library", "menu bar",
        "menu enabling", "error alerts", "apple event handlers", "session end",
        "template drawing", "catalog search", "picture spooling", "templates folder",
        "fill series styles", "navigation dialogs", "object presets", "picture import options",
        "web export options", "series dialogs", "time format", "document preview",
        "fill series settings", "text height ratio", "distortion settings", "shape handles",
        "envelope transforms", "shared worlds", "locked worlds", "cache regions",
        "random seed" };
    std::ptrdiff_t previous = -1;
    for (const char* owner : owners) {
        SCOPED_TRACE(owner);
        EXPECT_EQ(std::count(list.begin(), list.end(), owner), 1);
        const std::ptrdiff_t at = position(list, owner);
        EXPECT_GT(at, previous);
        previous = at;
    }
    // The overlay contexts and floating windows go before the shell closes its windows.
    EXPECT_LT(position(list, "canvas tools"), position(list, "shell"));
    EXPECT_LT(position(list, "lone windows"), position(list, "shell"));
    // Nothing of the program's own runs after the random seed (the tests' own sit at 2000).
    for (const lv::RegisteredReset& reset : resets) {
        if (reset.name.substr(0, 5) != "test ") {
            EXPECT_LE(reset.rank, 1000) << reset.name;
        }
    }
}

}
