// The time of day as text in the form of an 'itl0' record: the user's locale's, read from
// the C library, or one the program changed (the animation readout's 0-11 hour cycle).
#include "platform/core/Memory.h"
#include "platform/core/PascalStrings.h"
#include "platform/fonts/TextUtilities.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

Intl0Rec intl(char sep, UInt8 cycle, UInt8 leadingZero, const char* morning, const char* evening)
{
    Intl0Rec r;
    r.timeSep = sep;
    r.timeCycle = cycle;
    r.hoursLeadingZero = leadingZero;
    lv::set_pstring(r.mornStr, morning, 15);
    lv::set_pstring(r.eveStr, evening, 15);
    return r;
}

std::string time_text(UInt32 seconds, bool wantSeconds, Handle h)
{
    Str255 text {};
    TimeString(seconds, wantSeconds, text, h);
    return lv::pstring_to_std(text);
}

// The environment names the locale for the length of a test.
class CLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* all = std::getenv("LC_ALL");
        m_had = all != nullptr;
        m_saved = all ? all : "";
        ::setenv("LC_ALL", "C", 1);
    }
    void TearDown() override
    {
        if (m_had)
            ::setenv("LC_ALL", m_saved.c_str(), 1);
        else
            ::unsetenv("LC_ALL");
    }
    bool m_had = false;
    std::string m_saved;
};

}

TEST_F(CLocale, TimeTextFollowsItsFormatRecord)
{
    const UInt32 afternoon = 13 * 3600 + 5 * 60 + 9, midnight = 0, noon = 12 * 3600 + 30;
    struct Row {
        Intl0Rec format;
        UInt32 seconds;
        bool wantSeconds;
        const char* text;
    };
    const Row rows[] = {
        { intl(':', kTimeCycle24, 1, "", ""), afternoon, true, "13:05:09" },
        { intl(':', kTimeCycle24, 1, "", ""), afternoon, false, "13:05" },
        { intl(':', kTimeCycle24, 1, "", ""), midnight, true, "00:00:00" },
        { intl(':', kTimeCycle12, 0, "AM", "PM"), afternoon, true, "1:05:09 PM" },
        { intl(':', kTimeCycle12, 0, "AM", "PM"), midnight, true, "12:00:00 AM" },
        { intl(':', kTimeCycle12, 0, "AM", "PM"), noon, false, "12:00 PM" },
        // The animation readout's form: hours 0-11, blanks for the words.
        { intl('.', kTimeCycleZero, 0, "    ", "    "), afternoon, true, "1.05.09     " },
        { intl('.', kTimeCycleZero, 0, "    ", "    "), noon, true, "0.00.30     " },
        // Only the time of day counts.
        { intl(':', kTimeCycle24, 1, "", ""), 3 * 86400 + 5, true, "00:00:05" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        Handle h = NewHandle(sizeof(Intl0Rec));
        ASSERT_TRUE(h);
        std::memcpy(*h, &row.format, sizeof row.format);
        EXPECT_EQ(time_text(row.seconds, row.wantSeconds, h), row.text);
        DisposeHandle(h);
    }
}

// The C locale's format is "%H:%M:%S": the 24-hour cycle with leading zeros and no words,
// also when no record is given.
TEST_F(CLocale, TheUsersLocaleGivesTheRecord)
{
    Handle h = GetIntlResource(0);
    ASSERT_TRUE(h);
    const auto* r = reinterpret_cast<const Intl0Rec*>(*h);
    EXPECT_EQ(r->timeSep, ':');
    EXPECT_EQ(r->timeCycle, kTimeCycle24);
    EXPECT_EQ(r->hoursLeadingZero, 1);
    EXPECT_EQ(r->mornStr[0], 0);
    EXPECT_EQ(r->eveStr[0], 0);
    DisposeHandle(h);
    EXPECT_EQ(time_text(13 * 3600 + 5 * 60 + 9, true, nullptr), "13:05:09");
}
