// Libraries opened on first use: a table of entry points is filled whole or not at all,
// and a library that is missing, or of another version, gives a reason instead of a crash.
#include "platform/files/LoadableLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// Function pointers laid out as a table for the loader to fill. The third member names a call that
// the maths library does not have, so asking for it makes a table that cannot be filled.
struct MathCalls {
    double (*cos)(double);
    double (*sqrt)(double);
    double (*lettrovane_no_such_call)(double);
};

TEST(LoadableLibrary, FillsItsTableWholeOrNotAtAll)
{
    struct Case {
        const char* file;
        bool askMissingCall;
        bool available;
        const char* errorNames; // what the reason must name
    } const cases[] = {
        { "libm.so.6", false, true, "" },
        { "liblettrovane-not-installed.so.7", false, false, "liblettrovane-not-installed.so.7" },
        { "libm.so.6", true, false, "lettrovane_no_such_call" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.askMissingCall ? " with a call it lacks" : ""));
        MathCalls calls { nullptr, nullptr, nullptr };
        // The entries refer to members of the local calls, so the library must not outlive it; it
        // is declared later and is therefore destroyed first. The raw pointer goes straight into a
        // unique_ptr.
        const auto make = [&]() {
            return c.askMissingCall ? new lv::LoadableLibrary("test-math", c.file,
                                          { LV_LIBRARY_ENTRY(calls, cos), LV_LIBRARY_ENTRY(calls, sqrt),
                                              LV_LIBRARY_ENTRY(calls, lettrovane_no_such_call) })
                                    : new lv::LoadableLibrary("test-math", c.file,
                                          { LV_LIBRARY_ENTRY(calls, cos), LV_LIBRARY_ENTRY(calls, sqrt) });
        };
        std::unique_ptr<lv::LoadableLibrary> library(make());
        // Nothing is opened before the first use.
        EXPECT_EQ(calls.cos, nullptr);
        EXPECT_EQ(library->available(), c.available);
        EXPECT_EQ(library->available(), c.available) << "asked twice";
        if (c.available) {
            ASSERT_NE(calls.cos, nullptr);
            ASSERT_NE(calls.sqrt, nullptr);
            EXPECT_EQ(calls.cos(0.0), 1.0);
            EXPECT_EQ(calls.sqrt(16.0), 4.0);
            EXPECT_EQ(library->error(), "");
        } else {
            // libm.so.6 does have cos and sqrt, so the third row shows that one missing call keeps
            // the found ones out of the table too.
            EXPECT_EQ(calls.cos, nullptr) << "a table with a gap is never handed out";
            EXPECT_EQ(calls.sqrt, nullptr);
            EXPECT_NE(library->error().find(c.errorNames), std::string::npos) << library->error();
        }
    }
}

TEST(LoadableLibrary, AReplacedFileIsLookedForUntilTheReplacementEnds)
{
    MathCalls calls { nullptr, nullptr, nullptr };
    lv::LoadableLibrary library("test-math-replaced", "libm.so.6", { LV_LIBRARY_ENTRY(calls, cos) });
    ASSERT_TRUE(library.available());
    {
        // The replacement is matched on the library's name, the first argument, and lasts until
        // this object goes out of scope. The library is already open here, so the table filled
        // above has to be emptied again.
        lv::ReplacedLibraryFile missing("test-math-replaced", "liblettrovane-bogus.so.1");
        EXPECT_FALSE(library.available());
        EXPECT_EQ(calls.cos, nullptr);
        EXPECT_NE(library.error().find("liblettrovane-bogus.so.1"), std::string::npos) << library.error();
        // Another library's replacement leaves this one as it is.
        lv::ReplacedLibraryFile other("test-math-other", "liblettrovane-bogus.so.2");
        EXPECT_NE(library.error().find("liblettrovane-bogus.so.1"), std::string::npos) << library.error();
    }
    // Both replacements ended with the block, so the library's own file counts again, and
    // calls.cos, null inside the block, must be filled once available() has answered.
    EXPECT_TRUE(library.available());
    ASSERT_NE(calls.cos, nullptr);
    EXPECT_EQ(calls.cos(0.0), 1.0);
}

}
