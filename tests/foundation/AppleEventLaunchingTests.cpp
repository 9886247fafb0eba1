// Launching other programs goes through an argument vector; events to the program itself
// wait on its own queue.
#include "foundation/AppleEventLaunching.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

// Two launch paths are checked: a viewer program started for a file, and events the program posts
// to itself.
TEST(AppleEventLaunching, ViewerIsStartedWithAnArgumentVectorAndSelfEventsAreQueued)
{
    lv::reset_apple_events();
    // The space and semicolon would split this name into several shell words or commands, so it
    // arrives whole only as a single argument.
    const char* path = "/tmp/lv launch; rm -rf x.html";
    std::ofstream(path) << "<html></html>";
    FSRef ref {};
    FSSpec fileSpec {};
    ASSERT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(path), &ref, nullptr), noErr);
    ASSERT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, &fileSpec, nullptr), noErr);
    setenv("LV_NO_SPAWN", "1", 1);
    EXPECT_EQ(OpenWithWebViewer(&fileSpec), noErr);
    unsetenv("LV_NO_SPAWN");
    EXPECT_EQ(lv::last_spawned_program(), (std::vector<std::string> { "xdg-open", path }))
        << "the name is one argument, never shell text";

    EXPECT_EQ(SendOpenDocumentsEvent(&kCurrentProcessPSN, &fileSpec, 1), noErr);
    EXPECT_EQ(SendQuitToSelf(), noErr);
    // One open-documents event plus one quit event makes two; the reset below leaves none for
    // later tests.
    EXPECT_EQ(lv::pending_apple_events(), 2u);
    lv::reset_apple_events();
    std::remove(path);
}
