/*
 * Builds a dialog item list and a menu by hand as big-endian bytes and passes them to
 * lv::parse_item_list and lv::parse_menu, so no resource file or window is needed. Every test
 * starts from the same two samples, which are read whole, cut at each length, or randomly damaged.
 * The samples and the expected values belong together: a change to a builder must be carried into
 * the checks.
 */
#include "platform/toolbox/Toolbox_p.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

void be16(std::vector<UInt8>& out, int v)
{
    out.push_back(UInt8(v >> 8));
    out.push_back(UInt8(v));
}

// Two items: a button "OK" and a static text "Hi!" (odd length, padded).
std::vector<UInt8> sample_item_list()
{
    std::vector<UInt8> b;
    // The count is stored as the number of items less one, so 1 announces two.
    be16(b, 1);
    for (auto [type, text] : { std::pair<int, std::string> { 4, "OK" }, { 8 | 128, "Hi!" } }) {
        b.insert(b.end(), 4, 0);
        for (int v : { 10, 20, 30, 80 })
            be16(b, v);
        b.push_back(UInt8(type));
        b.push_back(UInt8(text.size()));
        b.insert(b.end(), text.begin(), text.end());
        if (text.size() & 1)
            b.push_back(0);
    }
    return b;
}

std::vector<UInt8> sample_menu()
{
    std::vector<UInt8> b;
    be16(b, 128);
    for (int i = 0; i < 4; ++i)
        be16(b, 0);
    // Together these are 0xFFFFFFFB: bit 0 stands for the whole menu and bit n for item n, so the
    // cleared bit 2 belongs to the second item.
    for (UInt8 v : { 0xFF, 0xFF, 0xFF, 0xFB })  // item 2 disabled
        b.push_back(v);
    b.push_back(4);
    for (char c : std::string("File"))
        b.push_back(UInt8(c));
    for (std::string item : { "New", "-" }) {
        b.push_back(UInt8(item.size()));
        b.insert(b.end(), item.begin(), item.end());
        b.insert(b.end(), { 0, 'N', 0, 0 });
    }
    // A zero where the next item's text length would stand ends the menu. The parser insists on
    // it, so a menu short of just this byte is rejected.
    b.push_back(0);
    return b;
}

TEST(ResourceParsers, ItemListAndMenuReadBack)
{
    auto list = sample_item_list();
    std::vector<lv::DialogItemSource> items;
    ASSERT_TRUE(lv::parse_item_list(list, items));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].type, 4);
    EXPECT_EQ(items[0].data, "OK");
    EXPECT_EQ(items[1].type, 8 | 128);
    EXPECT_EQ(items[1].data, "Hi!");
    EXPECT_EQ(items[1].box.right, 80);

    auto menu = sample_menu();
    lv::MenuSource m;
    ASSERT_TRUE(lv::parse_menu(menu, m));
    EXPECT_EQ(m.id, 128);
    EXPECT_EQ(m.title, "File");
    ASSERT_EQ(m.items.size(), 2u);
    EXPECT_TRUE(m.items[0].enabled);
    EXPECT_FALSE(m.items[1].enabled);
    EXPECT_EQ(m.items[0].key, 'N');
}

TEST(ResourceParsers, EveryTruncationIsRejected)
{
    auto list = sample_item_list();
    auto menu = sample_menu();
    std::vector<lv::DialogItemSource> items;
    lv::MenuSource m;
    // The final pad byte is not needed to read the items; every shorter prefix fails.
    for (std::size_t n = 0; n + 1 < list.size(); ++n)
        EXPECT_FALSE(lv::parse_item_list(std::span<const UInt8>(list.data(), n), items)) << n;
    for (std::size_t n = 0; n < menu.size(); ++n)
        EXPECT_FALSE(lv::parse_menu(std::span<const UInt8>(menu.data(), n), m)) << n;
    // Read as a signed 16-bit count this is -32768.
    std::vector<UInt8> negative { 0x80, 0x00 };
    EXPECT_FALSE(lv::parse_item_list(negative, items));
}

// Seeded random mutations: the parsers answer, never read outside their bytes (the
// sanitizer build checks that), and what they accept stays within the data.
TEST(ResourceParsers, SeededMutationsNeverReadOutside)
{
    std::mt19937 random(20261214);
    auto baseList = sample_item_list();
    auto baseMenu = sample_menu();
    for (int round = 0; round < 3000; ++round) {
        auto list = baseList;
        auto menu = baseMenu;
        int flips = 1 + int(random() % 4);
        for (int i = 0; i < flips; ++i) {
            list[random() % list.size()] = UInt8(random());
            menu[random() % menu.size()] = UInt8(random());
        }
        list.resize(random() % (list.size() + 8));
        menu.resize(random() % (menu.size() + 8));
        std::vector<lv::DialogItemSource> items;
        if (lv::parse_item_list(list, items)) {
            // Two bytes for the count, then 14 for each item besides its text. Padding is left out
            // because the last pad byte may be missing: the undamaged list adds up to 2 + 16 + 17
            // = 35 of its 36 bytes.
            std::size_t total = 2;
            for (auto& it : items)
                total += 14 + it.data.size();
            EXPECT_LE(total, list.size());
        }
        lv::MenuSource m;
        if (lv::parse_menu(menu, m)) {
            EXPECT_LE(m.title.size(), menu.size());
        }
    }
}

}
