// UTF-8 <-> UTF-16 conversions of handles: exact destination sizes, lock states kept,
// missing handles refused, malformed input replaced, memory failure reported.
#include "text/TextEncodingHandles.h"
#include "platform/core/MacErrors.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class TextEncodingHandleTest : public ::testing::Test {
protected:
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override
    {
        for (Handle h : made)
            DisposeHandle(h);
    }
    Handle make(const void* bytes, Size length)
    {
        Handle h = NewHandle(length);
        if (length)
            std::memcpy(*h, bytes, size_t(length));
        made.push_back(h);
        return h;
    }
    Handle make_utf8(const std::string& s) { return make(s.data(), Size(s.size())); }
    Handle make_utf16(const std::u16string& s) { return make(s.data(), Size(s.size() * 2)); }
    static std::u16string as_utf16(Handle h)
    {
        return std::u16string(reinterpret_cast<const char16_t*>(*h), size_t(GetHandleSize(h)) / 2);
    }
    static std::string as_utf8(Handle h) { return std::string(*h, size_t(GetHandleSize(h))); }
    std::vector<Handle> made;
};

TEST_F(TextEncodingHandleTest, RoundTripsAndSizesExactly)
{
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"", u""},
        {"Lettrovane", u"Lettrovane"},
        {"caf\xC3\xA9 \xE2\x82\xAC", u"café €"},
        {"\xF0\x9D\x84\x9E clef", u"\U0001D11E clef"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        Handle src = make_utf8(c.utf8);
        Handle dest = make("junk", 4);
        ASSERT_EQ(ConvertUTF8ToUTF16Handle(src, dest), noErr);
        EXPECT_EQ(GetHandleSize(dest), Size(c.utf16.size() * 2));
        EXPECT_EQ(as_utf16(dest), c.utf16);

        Handle back = make_utf8("");
        ASSERT_EQ(ConvertUTF16ToUTF8Handle(dest, back), noErr);
        EXPECT_EQ(GetHandleSize(back), Size(c.utf8.size()));
        EXPECT_EQ(as_utf8(back), c.utf8);
    }
}

TEST_F(TextEncodingHandleTest, MalformedInputBecomesReplacementCharacters)
{
    Handle dest = make_utf8("");
    ASSERT_EQ(ConvertUTF8ToUTF16Handle(make_utf8("a\xC3"), dest), noErr);
    EXPECT_EQ(as_utf16(dest), u"a\uFFFD");
    ASSERT_EQ(ConvertUTF8ToUTF16Handle(make_utf8("\xED\xA0\x80x\xC0\xAF"), dest), noErr);
    EXPECT_EQ(as_utf16(dest), u"\uFFFD\uFFFD\uFFFDx\uFFFD\uFFFD");

    // A lone surrogate and an odd trailing byte of UTF-16.
    const char16_t lone[] = {u'A', 0xD800, u'B'};
    Handle src = make(lone, sizeof lone + 0);
    SetHandleSize(src, sizeof lone + 1);
    ASSERT_EQ(ConvertUTF16ToUTF8Handle(src, dest), noErr);
    EXPECT_EQ(as_utf8(dest), "A\xEF\xBF\xBD" "B");
}

TEST_F(TextEncodingHandleTest, MissingHandlesAreRefusedAndLockStatesKept)
{
    Handle h = make_utf8("x");
    EXPECT_EQ(ConvertUTF8ToUTF16Handle(nullptr, h), paramErr);
    EXPECT_EQ(ConvertUTF8ToUTF16Handle(h, nullptr), paramErr);
    EXPECT_EQ(ConvertUTF16ToUTF8Handle(nullptr, h), paramErr);
    EXPECT_EQ(GetHandleSize(h), 1);

    Handle src = make_utf8("locked source");
    Handle dest = make_utf8("");
    HLock(dest);
    SInt8 srcState = HGetState(src);
    SInt8 destState = HGetState(dest);
    ASSERT_EQ(ConvertUTF8ToUTF16Handle(src, dest), noErr);
    EXPECT_EQ(HGetState(src), srcState);
    EXPECT_EQ(HGetState(dest), destState);
    EXPECT_EQ(as_utf16(dest), u"locked source");
}

TEST_F(TextEncodingHandleTest, MemoryFailureIsReportedAndSourceKept)
{
    Handle src = make_utf8("some text that needs room");
    Handle dest = make_utf8("");
    OSStatus status;
    {
        lv::FailAllocationsScope fail;
        status = ConvertUTF8ToUTF16Handle(src, dest);
    }
    EXPECT_EQ(status, memFullErr);
    EXPECT_EQ(GetHandleSize(dest), 0);
    EXPECT_EQ(as_utf8(src), "some text that needs room");
}

}
