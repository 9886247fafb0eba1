// The small routines around the shell: the small-caps percentage from the preferences,
// and web links, which reach the desktop's opener as one argument and only when they are
// web or mail addresses.
#include "ShellTestSupport.h"

#include "foundation/AppleEventLaunching.h"
#include "shell/events/InternetConfig.h"
#include "foundation/PreferencesRecord.h"

#include <cstdlib>
#include <cstring>

namespace {

// Two separate checks share this fixture. One puts a byte in slot 17 of the preferences record and
// reads the percentage worked out from it; the other passes length-prefixed strings to the link
// routines and reads back the command line they recorded, with LV_NO_SPAWN set meanwhile.
struct Periphery : lv::test::ShellTest { };

TEST_F(Periphery, SmallCapsPercentComesFromThePreferencesWithinItsRange)
{
    // A stored 0 with no argument gives 78 and writes it back. Stored 25 and 150 come out as 40
    // and 100 but stay as stored. A nonzero argument replaces the stored value, within the same
    // lower limit: 1 gives 40, and 70 leaves the stored 0 alone.
    struct Case {
        UInt8 stored;
        SInt16 argument, expected;
        UInt8 storedAfter;
    } const cases[] = {
        { 0, 0, 78, 78 }, { 25, 0, 40, 25 }, { 150, 0, 100, 150 }, { 60, 0, 60, 60 }, { 90, 1, 40, 90 }, { 0, 70, 70, 0 },
    };
    for (const Case& c : cases) {
        gPreferencesRecord[17] = c.stored;
        EXPECT_EQ(SmallCapsPercent(c.argument), c.expected) << int(c.stored) << " " << c.argument;
        EXPECT_EQ(gPreferencesRecord[17], c.storedAfter);
    }
}

TEST_F(Periphery, WebLinksOpenOnlyWebAndMailAddressesAsOneArgument)
{
    ::setenv("LV_NO_SPAWN", "1", 1);
    // Builds a length byte followed by the characters, so a text must stay below 256 bytes.
    auto p = [](const char* s) {
        std::basic_string<unsigned char> out(1, UInt8(std::strlen(s)));
        out.append(reinterpret_cast<const unsigned char*>(s));
        return out;
    };
    CInternetConfig connection(FOUR_CHAR_CODE("ZQLR"));
    // Before Start even an acceptable address gets -1.
    EXPECT_EQ(connection.LaunchURL(p("https://example.com/").data()), -1) << "not started";
    ASSERT_EQ(connection.Start(), noErr);
    EXPECT_EQ(connection.LaunchURL(p("https://example.com/a?b=c").data()), noErr);
    EXPECT_EQ(lv::last_spawned_program(), (std::vector<std::string> { "xdg-open", "https://example.com/a?b=c" }));
    // Other schemes, an embedded space, a leading dash and an empty string all give paramErr.
    for (const char* refused : { "file:///etc/passwd", "javascript:alert(1)", "https://a b", "--help", "" })
        EXPECT_EQ(connection.LaunchURL(p(refused).data()), paramErr) << refused;
    EXPECT_EQ(OpenWebLink(p("mailto:info@example.com").data()), 1);
    EXPECT_EQ(lv::last_spawned_program().back(), "mailto:info@example.com");
    EXPECT_FALSE(connection.NextMappingEntry(nullptr));
    ::unsetenv("LV_NO_SPAWN");

    LoadWebLinkStrings();
    EXPECT_EQ(gWebLinks[10][0], 0) << "item 11 is not a web link slot";
}

}
