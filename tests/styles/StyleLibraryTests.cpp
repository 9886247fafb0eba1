// Entries of the loaded style library: only the library's counted entries are entries;
// the spare room after them, a short block or a missing library give a cleared record.
#include "styles/StyleLibrary.h"

#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class StyleLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        m_saved = gStyleLibrary;
    }
    void TearDown() override
    {
        if (gStyleLibrary && gStyleLibrary != m_saved)
            DisposeHandle(gStyleLibrary);
        gStyleLibrary = m_saved;
    }
    // A block of `room` entries (entry i's name byte = i + 1) holding `count` of them.
    void make_library(SInt16 count, int room)
    {
        gStyleLibrary = NewHandleClear(kStyleLibraryFirstEntry + Size(room) * Size(sizeof(StyleRecord)));
        std::memcpy(*gStyleLibrary + kStyleLibraryCountOffset, &count, 2);
        for (int i = 0; i < room; ++i)
            (*gStyleLibrary)[kStyleLibraryFirstEntry + Size(i) * Size(sizeof(StyleRecord)) + 2] = char(i + 1);
    }
    Handle m_saved = nullptr;
};

} // namespace

TEST_F(StyleLibraryTest, OnlyCountedEntriesAreCopied)
{
    struct Case {
        SInt16 count;
        int room;
        SInt32 index;
        bool found;
        SInt16 entries;
    };
    const Case cases[] = {
        { 3, 13, 0, true, 3 }, { 3, 13, 2, true, 3 },
        { 3, 13, 3, false, 3 },   // spare room after the last entry
        { 3, 13, -1, false, 3 },  // no entry before the first
        { 0, 10, 0, false, 0 },   // an empty library
        { 9, 4, 3, true, 4 },     // a count past the block is cut to what it holds
        { 9, 4, 4, false, 4 },
        { -2, 4, 0, false, 0 },   // a damaged count
    };
    for (const Case& c : cases) {
        make_library(c.count, c.room);
        EXPECT_EQ(StyleLibraryEntryCount(), c.entries) << c.count << "/" << c.room;
        StyleRecord out;
        std::memset(&out, 0x77, sizeof out);
        EXPECT_EQ(bool(CopyStyleLibraryEntry(c.index, &out)), c.found) << "index " << c.index;
        const UInt8* bytes = reinterpret_cast<const UInt8*>(&out);
        EXPECT_EQ(bytes[2], c.found ? c.index + 1 : 0) << "index " << c.index;
        EXPECT_EQ(bytes[100], 0);
        DisposeHandle(gStyleLibrary);
        gStyleLibrary = nullptr;
    }
    StyleRecord out;
    EXPECT_FALSE(CopyStyleLibraryEntry(0, &out));
    gStyleLibrary = NewHandleClear(1);
    EXPECT_EQ(StyleLibraryEntryCount(), 0);
    EXPECT_FALSE(CopyStyleLibraryEntry(0, &out));
}
