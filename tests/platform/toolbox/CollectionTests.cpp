// The Collection Manager: items by tag and id, replacement, sizes and the caller's room.
#include "platform/toolbox/Collections.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Collections, ItemsAreFoundByTagAndIdAndReplacedInPlace)
{
    Collection c = NewCollection();
    // The lengths passed below leave out the terminator, so the stored items are 6 and 2 bytes.
    const char first[] = "abcdef", second[] = "xy";
    ASSERT_EQ(AddCollectionItem(c, FOUR_CHAR_CODE("text"), 1, 6, first), noErr);
    ASSERT_EQ(AddCollectionItem(c, FOUR_CHAR_CODE("text"), 2, 2, second), noErr);
    // The same tag and id again: the 6-byte item becomes 2 bytes long and the count stays at two.
    ASSERT_EQ(AddCollectionItem(c, FOUR_CHAR_CODE("text"), 1, 2, second), noErr);
    EXPECT_EQ(CountCollectionItems(c), 2);
    EXPECT_EQ(CountTaggedCollectionItems(c, FOUR_CHAR_CODE("text")), 2);
    FourCharCode tag = 0;
    SInt32 id = 0, size = 0;
    ASSERT_EQ(GetIndexedCollectionItemInfo(c, 1, &tag, &id, &size), noErr);
    EXPECT_EQ(id, 1) << "a replaced item keeps its place";
    EXPECT_EQ(size, 2);
    // Indexes start at 1, so 3 is just past the two items.
    EXPECT_EQ(GetIndexedCollectionItemInfo(c, 3, &tag, &id, &size), collectionIndexRangeErr);
    char room[4] = { '-', '-', '-', '-' };
    // The size works both ways: it goes in as the room available, 1 byte, and comes back as the
    // item's full 2.
    size = 1;
    ASSERT_EQ(GetCollectionItem(c, FOUR_CHAR_CODE("text"), 2, &size, room), noErr);
    EXPECT_EQ(size, 2) << "the item's size comes back";
    EXPECT_EQ(std::memcmp(room, "x---", 4), 0) << "only the room given is written";
    EXPECT_EQ(GetCollectionItem(c, FOUR_CHAR_CODE("none"), 0, &size, room), collectionItemNotFoundErr);
    // Four bytes are promised but no data is given, so nothing is added; the count of one at the
    // end confirms it.
    EXPECT_EQ(AddCollectionItem(c, FOUR_CHAR_CODE("bad "), 0, 4, nullptr), paramErr);
    EXPECT_EQ(RemoveCollectionItem(c, FOUR_CHAR_CODE("text"), 1), noErr);
    EXPECT_EQ(RemoveCollectionItem(c, FOUR_CHAR_CODE("text"), 1), collectionItemNotFoundErr);
    EXPECT_EQ(CountCollectionItems(c), 1);
    DisposeCollection(c);
}
