// Which colours a document uses, and the renumbering of style colour slots when list
// positions change or colours move between the list and the screen colour table.
#include "styles/ColorTestDocument.h"

#include "styles/ColorSlots.h"
#include "styles/ColorUsage.h"

using namespace lv::test;

namespace {

// Bits are numbered from the high end of each byte: bit 12 is in byte 1, shifted down by 7 - 4 =
// 3.
bool bit(const TableColorSet set, int b) { return (set[b >> 3] >> (7 - (b & 7))) & 1; }

// Reads a Pascal string, taking the length from byte 0, as no terminating zero is relied on.
std::string name_of(SInt16 i)
{
    const ColorListRecord& e = (*gColorList)->entries[i];
    return std::string(reinterpret_cast<const char*>(e.colorName + 1), e.colorName[0]);
}

class ColorUsageTest : public ColorDocumentTest { };

} // namespace

TEST_F(ColorUsageTest, UsageMarksFollowVisitedSlotsAndTints)
{
    gColorList = make_colour_list({ colour_entry("Red", 65535, 0, 0), colour_entry("Green", 0, 65535, 0),
        colour_entry("Blue", 0, 0, 65535) });
    StyleRecord* s = add_object();
    set_spot(s, 0, 0);       // main fill fore at full tint
    set_spot(s, 1, 1, 40);   // main fill back tinted
    set_spot(s, 2, 2);       // main outline: part off, never visited
    s->ShadowFill = 1;
    set_spot(s, 6, 1, 40);   // the same tinted colour again
    (*gColorList)->entries[2].set_inUseKept(1);

    TintedColorListHandle tints = NewTintedColorList();
    // With a tint list given, tinted uses are gathered there and only full-strength ones mark the
    // entry. Passing true also rebuilds the kept marks.
    MarkColorListUsage(tints, true);
    EXPECT_TRUE((*gColorList)->entries[0].inUse());
    EXPECT_TRUE((*gColorList)->entries[0].inUseKept());
    EXPECT_FALSE((*gColorList)->entries[1].inUse()) << "a tinted use does not mark the entry";
    EXPECT_FALSE((*gColorList)->entries[2].inUse()) << "an off part's slots are not visited";
    EXPECT_FALSE((*gColorList)->entries[2].inUseKept()) << "keep clears the old kept marks";
    // Slots 1 and 6 use the same entry at the same tint, so the pair is listed once.
    ASSERT_EQ((*tints)->count, 1);
    RGBColor tinted;
    // The expected colour comes from the program's own tinting, so this checks which entry and
    // tint were gathered, not the arithmetic.
    TintRGBColor(&tinted, 1, 40);
    EXPECT_TRUE(EqualRGBColors(&(*tints)->colors[0], &tinted));
    DisposeHandle(tints);

    // Without a tint list every visited spot slot marks its entry.
    MarkColorListUsage(TintedColorListHandle(), false);
    EXPECT_TRUE((*gColorList)->entries[1].inUse());
    EXPECT_FALSE((*gColorList)->entries[2].inUse());
}

// Numbers below 8 are classic colours, whose meaning depends on whether the slot is a foreground
// or a background. From 8 up the number is a table entry plus 8, so 20 means entry 12 in both.
TEST_F(ColorUsageTest, TableColourNumbersMapOntoTheSet)
{
    struct Case {
        int slot;
        SInt16 number;
        int bit;
    };
    // Foreground 3 → 255; background 1 → 0; 20 → 12 either way; background 5 → 255.
    for (Case c : { Case { 0, 3, 255 }, Case { 1, 1, 0 }, Case { 0, 20, 12 }, Case { 1, 20, 12 }, Case { 1, 5, 255 } }) {
        StyleRecord style {};
        set_table(&style, c.slot, c.number);
        TableColorSet set {};
        MarkStyleTableColors(&style, set);
        EXPECT_TRUE(bit(set, c.bit)) << c.number;
        // Counting the whole set catches stray marks that the single check above would miss.
        int bits = 0;
        for (int b = 0; b < 256; ++b)
            bits += bit(set, b);
        // The other slot of the pair is table colour 0 (black): bit 255.
        EXPECT_EQ(bits, c.bit == 255 ? 1 : 2) << c.number;
    }
}

TEST_F(ColorUsageTest, DeletingAListEntryRenumbersObjectsAndLibrary)
{
    gColorList = make_colour_list({ colour_entry("A", 1, 0, 0), colour_entry("B", 2, 0, 0), colour_entry("C", 3, 0, 0),
        colour_entry("D", 4, 0, 0), colour_entry("E", 5, 0, 0) });
    StyleRecord* s0 = add_object();
    set_spot(s0, 0, 3);
    set_spot(s0, 1, 4);
    StyleRecord* s1 = add_object();
    set_spot(s1, 0, 2); // the colour about to be deleted
    set_spot(s1, 1, 0);
    StyleRecord* s2 = add_object();
    set_spot(s2, 0, 1);
    set_spot(s2, 1, 0);
    StyleRecord* lib = make_library(1);
    set_spot(lib, 0, 4);

    Handle copy = gColorList;
    // HandToHand swaps the handle for one to a duplicate. Deletion changes the list itself, so
    // without a copy there would be no old names to match against.
    ASSERT_EQ(HandToHand(&copy), noErr);
    ColorListHandle before(copy);
    DeleteColorListEntry(2);
    // Needs both lists alive: an old index gives a name in the copy, and that name is looked up in
    // the new list. Old index 3 is D, now found at 2.
    RemapColorSlotsAfterListEdit(before, gColorList);
    DisposeHandle(before);

    EXPECT_EQ(s0->slotColorIndex(0), 2) << "D found by name";
    EXPECT_EQ(s0->slotColorIndex(1), 3) << "E found by name";
    EXPECT_EQ(s1->slotColorIndex(0), 2) << "the deleted C goes to the entry now at its place";
    EXPECT_EQ(style(2)->slotColorIndex(0), 1);
    EXPECT_EQ(lib->slotColorIndex(0), 3);
    // Only a change of colour makes an object dirty. This one was renumbered from 3 and 4 to 2 and
    // 3 but still draws D and E.
    EXPECT_FALSE((*m_objects[0])->dirty()) << "same colours, new positions";
    EXPECT_TRUE((*m_objects[1])->dirty()) << "C became D";
    EXPECT_FALSE((*m_objects[2])->dirty());
}

TEST_F(ColorUsageTest, TableColoursBecomeListColoursOnAOneBitScreenAndGoBack)
{
    const RGBColor orange { 65535, 32768, 0 };
    const RGBColor teal { 0, 32768, 32768 };
    make_screen_table({ { 12, orange }, { 13, teal }, { 14, RGBColor { 0, 0, 0 } } });
    gColorList = make_colour_list({ colour_entry("Ink", 1, 2, 3) });
    StyleRecord* s = add_object();
    set_table(s, 0, 20); // entry 12
    set_table(s, 1, 22); // entry 14: black, a classic colour, stays in the table
    // Turns the outline on so that its slots 2 and 3 are visited; slots of a part that is off are
    // passed over.
    s->mainOutline = 1;
    set_table(s, 2, 21); // entry 13
    set_spot(s, 3, 0);

    // Going from 8 bits to 1, the orange and teal that the style uses are appended behind Ink, at
    // positions 1 and 2, and their slots become spot slots.
    AdaptColorsToScreenDepth(8, 1);
    ASSERT_EQ((*gColorList)->count, 3);
    // \xA5 is the bullet in Mac Roman, and the space after it ends the hex escape. The number is
    // the table entry, not the stored slot number 20.
    EXPECT_EQ(name_of(1), "\xA5 RGB #12");
    EXPECT_EQ(name_of(2), "\xA5 RGB #13");
    EXPECT_TRUE((*gColorList)->entries[1].fromTableColor());
    // The fourth component remembers the table entry the colour came from, which gives the way
    // back: 12 + 8 = 20.
    EXPECT_EQ((*gColorList)->entries[1].components[3], 12);
    EXPECT_TRUE(s->slotColorInfo(0).spotColor());
    EXPECT_EQ(s->slotColorIndex(0), 1);
    EXPECT_EQ(s->slotColorIndex(2), 2);
    EXPECT_FALSE(s->slotColorInfo(1).spotColor());

    // Leaving the one-bit screen reverses the change: slots pointing at table-made entries get
    // their table numbers again.
    AdaptColorsToScreenDepth(1, 32);
    EXPECT_EQ((*gColorList)->count, 1) << "both table-made entries, now unused, are removed";
    EXPECT_FALSE(s->slotColorInfo(0).spotColor());
    EXPECT_EQ(s->slotColorIndex(0), 20);
    EXPECT_EQ(s->slotColorIndex(2), 21);
    // Ink sat in front of the added entries, so removing them does not shift its index.
    EXPECT_EQ(s->slotColorIndex(3), 0) << "the list colour it kept";
    // Other depth pairs leave everything alone.
    AdaptColorsToScreenDepth(8, 8);
    EXPECT_EQ((*gColorList)->count, 1);
}
