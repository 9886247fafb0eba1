/*
 * Checks the string list calls on lists kept in one handle: element access, the case and accent
 * rules of a search, sorted inserts and set operations. The helpers carry text in and out: p makes
 * Pascal strings, list_of appends them in order, and items_of reads a list back through the public
 * calls, so a test can compare it with a vector. Item numbers start at 1. Each test disposes of
 * the lists it made.
 */
#include "foundation/strings/StringLists.h"

#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {
// Hands out eight static buffers in turn, so a result holds only until the eighth call after it.
// That is enough for a few strings in one expression, but a result must not be kept.
const unsigned char* p(const char* s)
{
    static Str255 buffers[8];
    static int next = 0;
    auto* b = buffers[next++ % 8];
    lv::set_pstring(b, s);
    return b;
}

StringList list_of(std::initializer_list<const char*> items)
{
    StringList list = NewStringList();
    for (auto* s : items)
        AppendStringListItem(list, p(s));
    return list;
}

std::vector<std::string> items_of(StringList list)
{
    std::vector<std::string> out;
    Str255 buffer;
    // Items count from 1, and the one buffer is reused on each pass, so each item is copied into a
    // std::string before the next read.
    for (SInt16 i = 1; i <= CountStringListItems(list); ++i)
        out.push_back(lv::pstring_to_std(GetStringListItem(list, i, buffer)));
    return out;
}

using V = std::vector<std::string>;
}

TEST(StringLists, LayoutIsTheStrListLayout)
{
    StringList list = list_of({ "ab", "c" });
    ASSERT_EQ(GetHandleSize(list), 2 + 3 + 2);
    // The bytes are a two-byte count, high byte first, then each item behind its length byte. The
    // explicit 7 is needed because the data starts with a zero byte, which would end a C string at
    // once.
    EXPECT_EQ(std::string(*list, 7), std::string("\0\2\2ab\1c", 7));
    DisposeStringList(list);
}

TEST(StringLists, ElementOperations)
{
    StringList list = NewStringList();
    Str255 buffer;
    EXPECT_EQ(CountStringListItems(list), 0);
    EXPECT_EQ(GetStringListItem(list, 1, buffer), nullptr);
    AppendStringListItem(list, p("b"));
    PrependStringListItem(list, p("a"));
    // Position 10 in a list of two appends, giving a, b, d; position 3 then puts c in front of d.
    InsertStringListItemAt(list, 10, p("d"));
    InsertStringListItemAt(list, 3, p("c"));
    EXPECT_EQ(items_of(list), (V { "a", "b", "c", "d" }));
    // Positions 0 and 5 lie outside the four items, so both deletes leave the list alone.
    DeleteStringListItem(list, 0);
    DeleteStringListItem(list, 5);
    EXPECT_EQ(CountStringListItems(list), 4);
    DeleteStringListItem(list, 2);
    EXPECT_EQ(items_of(list), (V { "a", "c", "d" }));
    EXPECT_EQ(FindStringListItem(list, p("C")), 2) << "case is ignored";
    ClearStringList(list);
    EXPECT_EQ(GetHandleSize(list), 2);
    EXPECT_EQ(CountStringListItems(nullptr), 0);
    AppendStringListItem(nullptr, p("x"));
    DisposeStringList(list);
}

TEST(StringLists, FindRespectsAccents)
{
    StringList list = list_of({ "cafe" });
    EXPECT_EQ(FindStringListItem(list, p("CAFE")), 1);
    // 0x8E is an accented e in MacRoman. It does not match the plain e, though case is ignored.
    EXPECT_EQ(FindStringListItem(list, p("caf\x8E")), 0);
    DisposeStringList(list);
}

TEST(StringLists, SortedInserts)
{
    StringList list = list_of({ "a", "c" });
    EXPECT_EQ(InsertStringListItemSorted(list, p("b")), 2);
    EXPECT_EQ(InsertStringListItemSorted(list, p("B")), 2) << "before an equal item";
    EXPECT_EQ(items_of(list), (V { "a", "B", "b", "c" }));
    EXPECT_EQ(InsertStringListItemSorted(list, p("z")), 5);
    DisposeStringList(list);
    StringList down = list_of({ "c", "a" });
    EXPECT_EQ(InsertStringListItemSortedDescending(down, p("b")), 2);
    EXPECT_EQ(items_of(down), (V { "c", "b", "a" }));
    DisposeStringList(down);
}

TEST(StringLists, SetOperations)
{
    StringList ab = list_of({ "a", "b" }), bc = list_of({ "b", "c" }), abc = list_of({ "a", "b", "c" }),
               ca = list_of({ "c", "a" }), empty = NewStringList(), ba = list_of({ "b", "a" }), cb = list_of({ "c", "b" });
    EXPECT_FALSE(StringListContainsAll(ab, bc));
    EXPECT_TRUE(StringListContainsAll(abc, ca));
    EXPECT_FALSE(StringListContainsAll(empty, ab));
    EXPECT_TRUE(StringListContainsAll(ab, empty));
    EXPECT_TRUE(StringListsEqual(ab, ba));
    EXPECT_FALSE(StringListsEqual(ab, abc));

    // The inputs are out of order on purpose: the union of b, a and c, b still comes back as a, b,
    // c.
    StringList u = UnionStringLists(ba, cb), d = SymmetricDifferenceStringLists(ba, cb), i = IntersectStringLists(ba, cb);
    EXPECT_EQ(items_of(u), (V { "a", "b", "c" }));
    EXPECT_EQ(items_of(d), (V { "a", "c" }));
    EXPECT_EQ(items_of(i), (V { "b" }));
    EXPECT_EQ(UnionStringLists(nullptr, ab), nullptr);
    EXPECT_FALSE(HGetState(ab) & 0x80) << "the inputs are unlocked again";
    for (StringList l : { ab, bc, abc, ca, empty, ba, cb, u, d, i })
        DisposeStringList(l);
}

TEST(StringLists, FromCStringsAndShortBlocks)
{
    StringList list = NewStringListFromCStrings(3, "one", "two", "three");
    EXPECT_EQ(items_of(list), (V { "one", "two", "three" }));
    // A block whose count claims more items than it holds is read no further than its end.
    SetHandleSize(list, 6);
    // The count and "one" take 2 + 4 = 6 bytes, so the cut falls exactly where item 2 would start
    // while the count still says 3.
    Str255 buffer;
    EXPECT_EQ(GetStringListItem(list, 2, buffer), nullptr);
    EXPECT_EQ(MakeStringListIndex(list), nullptr);
    DisposeStringList(list);
}
