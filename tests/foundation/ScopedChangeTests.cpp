// A temporary change of a global lasts for its block: the old value is back at the end,
// also when the block is left early or by an exception.
#include "foundation/ScopedChange.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

int g_number = 1;
std::string g_text = "kept";

int change_and_maybe_leave(bool leaveEarly)
{
    lv::ScopedChange number(g_number, 5);
    lv::ScopedChange text(g_text, "changed");
    if (leaveEarly)
        return g_number;
    g_text += " more";
    return g_number * 2;
}

TEST(ScopedChangeTests, PutsTheOldValueBackOnEveryWayOut)
{
    EXPECT_EQ(change_and_maybe_leave(false), 10);
    EXPECT_EQ(g_number, 1);
    EXPECT_EQ(g_text, "kept");
    EXPECT_EQ(change_and_maybe_leave(true), 5);
    EXPECT_EQ(g_number, 1);
    EXPECT_EQ(g_text, "kept");
    EXPECT_THROW(
        {
            lv::ScopedChange number(g_number, 3);
            throw std::runtime_error("out");
        },
        std::runtime_error);
    EXPECT_EQ(g_number, 1);
}

TEST(ScopedChangeTests, KeepingOnlyRestoresWhatTheBlockSetItself)
{
    {
        lv::ScopedChange keep(g_number);
        EXPECT_EQ(keep.saved(), 1);
        g_number = 8;
    }
    EXPECT_EQ(g_number, 1);
    // Through a reference to a record's field, as the program names its globals.
    struct Record {
        short field = 4;
    } record;
    short& field = record.field;
    {
        lv::ScopedChange change(field, 9);
        EXPECT_EQ(record.field, 9);
    }
    EXPECT_EQ(record.field, 4);
}

}
