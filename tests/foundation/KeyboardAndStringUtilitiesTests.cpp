/*
 * Checks Pascal string editing, number parsing and formatting, modifier key queries and the fatal
 * error exit. A Str255 holds a length byte and at most 255 characters, so the string tests push
 * past that limit and watch guard bytes placed just behind the buffer. The key test feeds scripted
 * input through the event loop before it asks for key states. The exit check runs as a death test,
 * in a process of its own.
 */
#include "foundation/strings/KeyboardAndStringUtilities.h"

#include "platform/core/Memory.h"
#include "platform/core/PascalStrings.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/InputScript.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string str(ConstStr255Param s) { return lv::pstring_to_std(s); }

TEST(PStrings, AppendNeverWritesPastTheString)
{
    // Guard bytes after a Str255 catch a write past its end.
    struct {
        Str255 s;
        unsigned char guard[8];
    } buffer;
    std::memset(buffer.guard, 0xA5, sizeof buffer.guard);
    lv::set_pstring(buffer.s, std::string(200, 'a'));
    Str255 tail;
    lv::set_pstring(tail, std::string(100, 'b'));
    // The source comes first and the destination second. Of the 100 characters only 255 - 200 = 55
    // fit, and the rest are dropped.
    PStringAppend(tail, buffer.s);
    EXPECT_EQ(buffer.s[0], 255);
    EXPECT_EQ(str(buffer.s), std::string(200, 'a') + std::string(55, 'b'));
    for (unsigned char g : buffer.guard)
        EXPECT_EQ(g, 0xA5);

    Str255 a, b;
    lv::set_pstring(a, "abc");
    lv::set_pstring(b, "de");
    PStringAppend(b, a);
    EXPECT_EQ(str(a), "abcde");
    PStringCopy(b, a);
    EXPECT_EQ(str(a), "de");
}

TEST(PStrings, ReplaceInPString)
{
    // The first key stops one character short of the closing brackets, so a single > must survive.
    // In the second case the replacement contains the key, so the search has to go on after the
    // inserted text or it would not end.
    struct Case {
        std::string text, key, replacement, expect;
        long count;
    } cases[] = {
        { std::string(94, 'x').append("<<TEMPLATE1>>").append(93, 'y'), "<<TEMPLATE1>", "0123456789",
            std::string(94, 'x').append("0123456789>").append(93, 'y'), 1 },
        { "a-b-c", "-", "--", "a--b--c", 2 },
        { "aaa", "a", "", "", 3 },
        { "none here", "zz", "q", "none here", 0 },
    };
    for (const auto& c : cases) {
        Str255 text, key, repl;
        lv::set_pstring(text, c.text);
        lv::set_pstring(key, c.key);
        lv::set_pstring(repl, c.replacement);
        EXPECT_EQ(ReplaceInPString(text, key, repl), c.count) << c.text;
        EXPECT_EQ(str(text), c.expect) << c.text;
    }
    // A 200-character text whose 12-character key becomes 10 characters: 198 left.
    Str255 text, key, repl;
    lv::set_pstring(text, std::string(100, 'a').append("KEYKEYKEYKEY").append(88, 'b'));
    lv::set_pstring(key, "KEYKEYKEYKEY");
    lv::set_pstring(repl, "0123456789");
    EXPECT_EQ(ReplaceInPString(text, key, repl), 1);
    EXPECT_EQ(text[0], 198);
    // Growing past 255 keeps the first 255 bytes and writes nothing beyond them.
    struct {
        Str255 s;
        unsigned char guard[8];
    } buffer;
    std::memset(buffer.guard, 0x5A, sizeof buffer.guard);
    lv::set_pstring(buffer.s, std::string(150, '.').append("#").append(50, '.'));
    lv::set_pstring(key, "#");
    lv::set_pstring(repl, std::string(150, 'r'));
    // The full result would be 150 + 150 + 50 = 350 characters. The cut falls inside the
    // replacement, after 105 of its characters, and it still counts as one replacement.
    EXPECT_EQ(ReplaceInPString(buffer.s, key, repl), 1);
    EXPECT_EQ(buffer.s[0], 255);
    EXPECT_EQ(str(buffer.s), std::string(150, '.') + std::string(105, 'r'));
    for (unsigned char g : buffer.guard)
        EXPECT_EQ(g, 0x5A);
    // Without memory the text stays as it was.
    lv::set_pstring(text, "a-b");
    lv::set_pstring(key, "-");
    {
        // The key does occur in the text, so a count of 0 can mean either no match or no memory;
        // the text is unchanged in both cases. The failure ends with this block.
        lv::FailAllocationsScope fail;
        EXPECT_EQ(ReplaceInPString(text, key, repl), 0);
    }
    EXPECT_EQ(str(text), "a-b");
}

TEST(NumberText, ConversionsAndChecks)
{
    Str255 s;
    FixedToString(0x00018000, s);
    EXPECT_EQ(str(s), "1.50");
    // The whole part is zero here, so the minus sign cannot come from it and has to be written
    // separately.
    FixedToString(-0x00008000, s);
    EXPECT_EQ(str(s), "-0.50");
    lv::set_pstring(s, "2.25");
    EXPECT_EQ(StringToFixed(s), 0x00024000);
    // -1.00001 × 65536 is about -65536.66, which flooring would turn into -65537.
    lv::set_pstring(s, "-1.00001");  // truncated toward zero
    EXPECT_EQ(StringToFixed(s), -0x00010000);

    // The first flag allows a decimal point and the second rejects commas. An empty string passes
    // as numeric, so callers that need a digit must test for that themselves.
    struct Case {
        const char* text;
        bool decimal, forbidComma, expect;
    } cases[] = {
        { "-1,234.5", true, false, true },
        { "1e5", true, false, false },
        { "1.5", false, false, false },
        { "1,5", true, true, false },
        { "", false, true, true },
        { "+42", false, true, true },
    };
    for (const auto& c : cases) {
        lv::set_pstring(s, c.text);
        EXPECT_EQ(bool(IsNumericString(s, c.decimal, c.forbidComma)), c.expect) << c.text;
    }
    // Two hex digits give their value, 3 × 16 + 15 = 63, in either case. After = the second
    // character stands for its own code, and after the byte 0xC5 the letter comes back in upper
    // case.
    const unsigned char lower[] = "3f", upper[] = "3F", equals[] = "=A", option[] = { 0xC5, 'q' };
    EXPECT_EQ(ParseHexPair(lower), 63);
    EXPECT_EQ(ParseHexPair(upper), 63);
    EXPECT_EQ(ParseHexPair(equals), 65);
    EXPECT_EQ(ParseHexPair(option), 'Q');
}

TEST(KeyTests, ModifierKeysFromTheKeyMap)
{
    lv::input::begin_script();
    lv::input::key_down(kVK_RightShift);
    lv::input::key_down(kVK_Option);
    EventRecord e;
    // The loop drains the queue, so the scripted key presses have been taken in before the key
    // state is read.
    while (WaitNextEvent(everyEvent, &e, 0, nullptr)) { }
    EXPECT_TRUE(IsShiftKeyDown());  // either shift key reports code 56
    EXPECT_TRUE(IsOptionKeyDown());
    EXPECT_FALSE(IsCommandKeyDown());
    EXPECT_FALSE(IsControlKeyDown());
    EXPECT_TRUE(IsKeyCodeDown(58));
    lv::input::key_up(kVK_RightShift);
    while (WaitNextEvent(everyEvent, &e, 0, nullptr)) { }
    EXPECT_FALSE(IsShiftKeyDown());
    lv::input::end_script();
}

TEST(FatalErrorCheckDeath, EndsTheProgramOnlyForAnError)
{
    // A zero code must return without touching the message, which is null here.
    FatalErrorCheck(0, nullptr);
    Str255 message;
    lv::set_pstring(message, "Startup");
    EXPECT_EXIT(FatalErrorCheck(-108, message), ::testing::ExitedWithCode(EXIT_FAILURE), "Startup: -108");
}

}
