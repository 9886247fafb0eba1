// The document colour list: conversions, look-ups, IDs, screens, damaged lists, the
// resource write and the merge of a document's colours.
#include "platform/files/TempFolder.h"

#include "model/ObjectRecords.h"
#include "platform/files/Resources.h"
#include "shell/window/ErrorAlerts.h"
#include "styles/DocumentColorList.h"
#include "styles/StyleRecord.h"
#include "support/DetachedObjects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Builds one list entry. The name is stored with a length byte in front and cut at 27 characters
// to fit colorName; a zeroed record leaves the link index and every flag not set here at 0. Angle
// 450 and frequency 530 are the values ValidateColorListScreens resets a bad screen to, so a test
// that wants a bad screen has to set one itself.
ColorListRecord entry(const std::string& name, int model, UInt16 c0, UInt16 c1, UInt16 c2, UInt16 c3 = 0, UInt8 id = 0)
{
    ColorListRecord r {};
    r.set_colorModel(unsigned(model));
    r.components[0] = c0, r.components[1] = c1, r.components[2] = c2, r.components[3] = c3;
    r.colorName[0] = UInt8(std::min<std::size_t>(name.size(), 27));
    std::memcpy(r.colorName + 1, name.data(), r.colorName[0]);
    r.colorID = id;
    r.set_screenAngle(450);
    r.set_screenFrequency(530);
    return r;
}

// Returns a new block that the caller owns. A test that stores it in gColorList hands it to
// TearDown; any other list must be disposed of by the test itself.
ColorListHandle make_list(const std::vector<ColorListRecord>& records)
{
    ColorListHandle h(NewHandleClear(Size(ColorListSize(SInt32(records.size())))));
    (*h)->count = SInt16(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        (*h)->entries[i] = records[i];
    return h;
}

class ColorListTest : public ::testing::Test {
protected:
    // The list and the object chain are globals, so they are cleared here to keep one test's state
    // out of the next. The chain's head is reset before its objects are disposed of, so that it
    // does not point at freed records.
    void TearDown() override
    {
        if (gColorList)
            DisposeHandle(gColorList);
        gColorList = nullptr;
        gTopObjectHandle = nullptr;
        objects.dispose_all();
    }
    lv::test::DetachedObjects objects;
};

// Every call fills the same static buffer, so a result holds only until the next call: two of
// these cannot be passed to one function. The length must fit a byte, so the text may have at most
// 255 characters.
const unsigned char* pstr(const char* s)
{
    static unsigned char buf[256];
    buf[0] = UInt8(std::strlen(s));
    std::memcpy(buf + 1, s, buf[0]);
    return buf;
}

}

TEST_F(ColorListTest, ConversionsToRGBAndSeparations)
{
    // The three entries cover one colour model each: 0 holds red, green and blue directly, 2 has a
    // black component that is added to each ink, and 1 has three inks without black. For "Cmyk",
    // red is 65535 less 40000 + 40000, which is capped and gives 0, while blue is 65535 - (5000 +
    // 40000) = 20535.
    gColorList = make_list({ entry("Red", 0, 65535, 0, 0), entry("Cmyk", 2, 40000, 10000, 5000, 40000), entry("Cmy", 1, 100, 200, 300) });
    RGBColor rgb;
    GetColorListRGB(&rgb, 0);
    EXPECT_EQ(rgb.red, 65535);
    GetColorListRGB(&rgb, 1);
    EXPECT_EQ(rgb.red, 0); // cyan + black capped at 65535
    EXPECT_EQ(rgb.blue, 65535 - 45000);
    GetColorListRGB(&rgb, 2);
    EXPECT_EQ(rgb.green, 65535 - 200);
    UInt16 sep[4];
    // An RGB entry is separated by complement: full red needs no cyan, full magenta and yellow,
    // and here no black.
    GetColorListComponents(sep, 0);
    EXPECT_EQ(sep[0], 0);
    EXPECT_EQ(sep[1], 65535);
    EXPECT_EQ(sep[2], 65535);
    EXPECT_EQ(sep[3], 0);
}

TEST_F(ColorListTest, IndexesOutsideTheListAreClamped)
{
    gColorList = make_list({ entry("A", 0, 1, 2, 3), entry("B", 0, 4, 5, 6) });
    RGBColor rgb;
    // With two entries, index 2 is the first one past the end and reads the last entry, whose red
    // is 4; a negative index reads the first. Look-ups by name differ: they report false for the
    // same indexes instead of clamping.
    GetColorListRGB(&rgb, 2);
    EXPECT_EQ(rgb.red, 4);
    GetColorListRGB(&rgb, 32767);
    EXPECT_EQ(rgb.red, 4);
    GetColorListRGB(&rgb, -5);
    EXPECT_EQ(rgb.red, 1);
    Str255 name;
    EXPECT_FALSE(GetColorListName(2, name));
    EXPECT_FALSE(GetColorListName(-1, name));
    EXPECT_TRUE(GetColorListName(1, name));
    EXPECT_EQ(name[1], 'B');
}

TEST_F(ColorListTest, LookUpsIgnoreCaseAndMarks)
{
    gColorList = make_list({ entry("Deep Blue", 0, 0, 0, 40000), entry("Red", 0, 65535, 0, 0) });
    EXPECT_EQ(FindColorByName(pstr("deep blue"), gColorList), 0);
    EXPECT_EQ(FindColorByName(pstr("Green"), gColorList), -1);
    // Same components as entry 1 but a different name: the search by value finds it, while the
    // search by name and value needs both to agree and gives -1.
    ColorListRecord red = entry("other", 0, 65535, 0, 0);
    EXPECT_EQ(FindColorByValue(&red, gColorList), 1);
    EXPECT_EQ(FindColorByNameAndValue(&red, gColorList), -1);
}

TEST_F(ColorListTest, IdsAreMadeUniqueAndTheSearchEndsWhenAllAreTaken)
{
    // Two entries share ID 7 and a third has 0, which counts as unassigned. The later duplicate
    // keeps its 7, the earlier one is given another, and the 0 is replaced.
    gColorList = make_list({ entry("a", 0, 1, 0, 0, 0, 7), entry("b", 0, 2, 0, 0, 0, 7), entry("c", 0, 0, 0, 0, 0, 0) });
    AssignColorListIDs(gColorList);
    EXPECT_NE((*gColorList)->entries[0].colorID, 7);
    EXPECT_EQ((*gColorList)->entries[1].colorID, 7);
    EXPECT_NE((*gColorList)->entries[2].colorID, 0);

    std::vector<ColorListRecord> full;
    for (int i = 1; i <= 255; ++i)
        full.push_back(entry("x", 0, UInt16(i), 0, 0, 0, UInt8(i)));
    // Entry i held ID i + 1, so moving entry 0 from 1 to 2 leaves 1 as the single free value, and
    // that is what it must be given back.
    full[0].colorID = 2; // collides, and every value is in use
    DisposeHandle(gColorList);
    gColorList = make_list(full);
    AssignColorListIDs(gColorList); // must return
    EXPECT_EQ((*gColorList)->entries[0].colorID, 1);
    // At 255 entries a further colour is refused with paramErr and the count stays as it was.
    EXPECT_EQ(AppendColorListRecord(0, 0, 1, 2, 3, 0, pstr("one too many")), paramErr);
    EXPECT_EQ((*gColorList)->count, 255);
}

TEST_F(ColorListTest, ScreensOutsideTheirRangesAreReset)
{
    ColorListRecord bad = entry("bad", 0, 0, 0, 0);
    // One bad value resets the screen to frequency 530 and angle 450, but the in-use flag set
    // below must survive, so the reset may touch the screen fields alone.
    bad.set_screenFrequency(35);
    bad.set_inUse(1);
    ColorListRecord edge = entry("edge", 0, 0, 0, 0);
    // A frequency of 3000 and an angle of 3600 are still accepted and must come through unchanged.
    edge.set_screenFrequency(3000);
    edge.set_screenAngle(3600);
    gColorList = make_list({ bad, edge });
    ValidateColorListScreens(gColorList);
    EXPECT_EQ((*gColorList)->entries[0].screenFrequency(), 530u);
    EXPECT_EQ((*gColorList)->entries[0].screenAngle(), 450u);
    EXPECT_EQ((*gColorList)->entries[0].inUse(), 1u);
    EXPECT_EQ((*gColorList)->entries[1].screenFrequency(), 3000u);
    EXPECT_EQ((*gColorList)->entries[1].screenAngle(), 3600u);
}

TEST_F(ColorListTest, LongNamesAreCutTo27Characters)
{
    gColorList = make_list({});
    ASSERT_EQ(AppendColorListRecord(5, 2, 1, 2, 3, 4, pstr("A colour name of forty characters long..")), noErr);
    EXPECT_EQ((*gColorList)->entries[0].colorName[0], 27);
    EXPECT_EQ((*gColorList)->entries[0].linkIndex(), 5u);
}

TEST_F(ColorListTest, DamagedListsAreRefusedWithoutReadingPastTheirEnd)
{
    std::vector<UInt8> good(ColorListSize(2));
    ColorListHandle h = make_list({ entry("A", 0, 1, 2, 3), entry("B", 0, 4, 5, 6) });
    std::memcpy(good.data(), *h, good.size());
    DisposeHandle(h);
    // Copies the good two-entry block, resizes it and overwrites the count in its first two bytes.
    // Below two bytes there is no room for a count, so none is written.
    auto with_count = [&](SInt16 count, std::size_t size) {
        std::vector<UInt8> b = good;
        b.resize(size);
        if (size >= 2)
            std::memcpy(b.data(), &count, 2);
        return b;
    };
    EXPECT_EQ(ValidateColorListBytes({ good.data(), good.size() }), noErr);
    EXPECT_EQ(ValidateColorListBytes({ good.data(), 1 }), paramErr);
    // Count 3 claims one entry more than the block holds. The cases after it try a negative count
    // and a block one byte short of its two entries.
    auto b = with_count(3, good.size());
    EXPECT_EQ(ValidateColorListBytes({ b.data(), b.size() }), paramErr);
    b = with_count(-1, good.size());
    EXPECT_EQ(ValidateColorListBytes({ b.data(), b.size() }), paramErr);
    b = with_count(2, good.size() - 1);
    EXPECT_EQ(ValidateColorListBytes({ b.data(), b.size() }), paramErr);

    // Seeded mutations of count and size: the look-ups never read beyond the block.
    std::mt19937 rng(4478);
    for (int round = 0; round < 2000; ++round) {
        // Counts run from -3 to 8 and sizes from 0 to 7 bytes past the good block, so the count is
        // sometimes negative, sometimes too large and sometimes missing altogether.
        std::vector<UInt8> bytes = with_count(SInt16(SInt32(rng() % 12) - 3), rng() % (good.size() + 8));
        Handle block = NewHandle(Size(bytes.size()));
        if (!bytes.empty())
            std::memcpy(*block, bytes.data(), bytes.size());
        gColorList = ColorListHandle(block);
        RGBColor rgb;
        GetColorListRGB(&rgb, SInt16(rng() % 8));
        UInt16 sep[4];
        GetColorListComponents(sep, SInt16(SInt32(rng() % 8) - 2));
        Str255 name;
        GetColorListName(SInt16(rng() % 4), name);
        // The usable count must fit the block: 2 bytes for the count and 44 for each entry. The
        // floor of 2 covers blocks too short to hold a count, for which the result may not exceed
        // 0.
        EXPECT_LE(ColorListCount(gColorList) * 44 + 2, std::max<SInt32>(2, SInt32(bytes.size())));
        AssignColorListIDs(gColorList);
        ValidateColorListScreens(gColorList);
        DisposeHandle(block);
        // gColorList was the same block under another type, so it is cleared to stop TearDown from
        // disposing of it a second time.
        gColorList = nullptr;
    }
}

TEST_F(ColorListTest, ResourceIsReplacedAndReadBack)
{
    lv::test::TempFolder dir;
    FSSpec fileSpec = dir.fileSpec("prefs");
    FSpCreateResFile(&fileSpec, FOUR_CHAR_CODE("ZQLR"), FOUR_CHAR_CODE("pref"), 0);
    // Opening the file makes it the current resource file, which matters because the list is
    // written and read below without naming a file.
    ResFileRefNum ref = FSpOpenResFile(&fileSpec, fsRdWrPerm);
    ASSERT_NE(ref, kResFileNotOpened);
    ColorListHandle first = make_list({ entry("A", 0, 1, 2, 3) });
    ColorListHandle second = make_list({ entry("B", 0, 4, 5, 6), entry("C", 0, 7, 8, 9) });
    ASSERT_EQ(WriteColorListResource(first, kCUCLPreferencesID), noErr);
    // The alert count is kept as a base because other tests may already have raised it; the failed
    // write must add one and the good write none.
    unsigned alerts = lv::os_error_alert_count();
    {
        // A write that cannot even copy the block leaves the stored list alone, and the
        // user is told.
        lv::FailAllocationsScope fail(0);
        EXPECT_EQ(WriteColorListResource(second, kCUCLPreferencesID), memFullErr);
    }
    EXPECT_EQ(lv::os_error_alert_count(), alerts + 1);
    EXPECT_EQ(lv::last_os_error_alert(), memFullErr);
    ASSERT_EQ(WriteColorListResource(second, kCUCLPreferencesID), noErr);
    EXPECT_EQ(lv::os_error_alert_count(), alerts + 1);
    // Both lists were written under one ID, so a single resource shows that the second replaced
    // the first rather than being added beside it.
    EXPECT_EQ(Count1Resources(FOUR_CHAR_CODE("CUCL")), 1);
    // Closing and reopening the file makes the read come from what was stored, not from a resource
    // still held in memory.
    CloseResFile(ref);
    ref = FSpOpenResFile(&fileSpec, fsRdPerm);
    OSErr err;
    ColorListHandle back = ReadColorListResource(kCUCLPreferencesID, &err);
    ASSERT_TRUE(back) << err;
    EXPECT_EQ((*back)->count, 2);
    EXPECT_EQ((*back)->entries[1].components[2], 9);
    EXPECT_EQ(GetHandleSize(first), Size(ColorListSize(1))); // the caller keeps its block
    CloseResFile(ref);
    // The list is disposed of after its file has been closed, so the read must return a block
    // detached from the file and owned by the caller.
    DisposeHandle(back);
    DisposeHandle(first);
    DisposeHandle(second);
}

namespace {

Handle data_of(ObjectRecHandle o)
{
    // The handle is copied as bytes, so the field's declared type does not matter.
    Handle h;
    std::memcpy(&h, &(*o)->dataHandle, sizeof h);
    return h;
}

// One panel object whose main fill foreground is the spot colour at `index`.
ObjectRecHandle spot_object(lv::test::DetachedObjects& objects, SInt16 index)
{
    ObjectRecHandle o = objects.make(9);
    (*o)->set_undoApplies(1);
    // The style record starts 2 bytes into the object's data; spot_index and the save test read it
    // at the same offset. The 400 bytes are room after the record.
    Handle data = objects.content(o, 2 + sizeof(StyleRecord) + 400);
    auto* style = reinterpret_cast<StyleRecord*>(*data + 2);
    style->slotColorInfo(0).set_spotColor(1);
    style->slotColorIndex(0) = index;
    return o;
}

// Reads the index back from the object's data, to show how loading or merging has renumbered it.
SInt16 spot_index(ObjectRecHandle o)
{
    return reinterpret_cast<StyleRecord*>(*data_of(o) + 2)->slotColorIndex(0);
}

}

TEST_F(ColorListTest, OpeningADocumentNeverTakesADifferentLocalColourOfTheSameName)
{
    gColorList = make_list({ entry("red", 0, 65535, 0, 0), entry("Blue", 0, 0, 0, 65535) });
    // The document saved "Red" as pure green (its own colour) from position 3, and a
    // blue from position 5 under another name.
    ColorListRecord docRed = entry("Red", 0, 0, 65535, 0);
    // The link index is the colour's position in the list the document was saved from. Objects
    // still hold that position, so it is the key by which their indexes are translated to the
    // local list.
    docRed.set_linkIndex(3);
    ColorListRecord docBlue = entry("Navy", 0, 0, 0, 65535);
    docBlue.set_linkIndex(5);
    ColorListHandle stored = make_list({ docRed, docBlue });

    lv::test::TempFolder dir;
    FSSpec fileSpec = dir.fileSpec("doc");
    FSpCreateResFile(&fileSpec, FOUR_CHAR_CODE("ZQDC"), FOUR_CHAR_CODE("ZQDX"), 0);
    ResFileRefNum ref = FSpOpenResFile(&fileSpec, fsRdWrPerm);
    ASSERT_EQ(WriteColorListResource(stored, kCUCLDocumentID), noErr);

    ObjectRecHandle a = spot_object(objects, 3), b = spot_object(objects, 5);
    // Chains b after a, so that loading, which starts at gTopObjectHandle, must reach both
    // objects.
    std::memcpy(static_cast<void*>(&(*a)->NextObjectRecH), &b, sizeof b);
    gTopObjectHandle = a;
    EXPECT_EQ(LoadDocumentColorList(), noErr);
    // The two local colours plus the document's Red, appended at index 2 because the local "red"
    // has another value. Navy equals the local Blue by value, so it adds nothing and b goes from 5
    // to 1.
    ASSERT_EQ((*gColorList)->count, 3);
    RGBColor rgb;
    GetColorListRGB(&rgb, spot_index(a));
    EXPECT_EQ(rgb.green, 65535) << "the document's own Red stays green";
    EXPECT_EQ(spot_index(a), 2);
    EXPECT_EQ(spot_index(b), 1) << "the same colour under another name is shared";
    // Renumbered, but showing the colour it was saved with: nothing to draw again.
    EXPECT_FALSE((*a)->dirty());
    EXPECT_NE((*gColorList)->entries[2].colorID, 0);

    CloseResFile(ref);
    gTopObjectHandle = nullptr;
    DisposeHandle(stored);
}

TEST(RGBColors, ComparisonsAndDistance)
{
    RGBColor a { 65535, 65535, 65535 }, b { 65535, 65000, 65535 };
    EXPECT_TRUE(IsWhiteRGB(&a));
    EXPECT_FALSE(EqualRGBColors(&a, &b));
    SInt32 d;
    RGBColorDistance(&a, &b, &d);
    // The colours differ in green alone, by 65535 - 65000 = 535. The tolerance is inclusive: 535
    // accepts the pair and 534 does not.
    EXPECT_EQ(d, 535);
    EXPECT_TRUE(RGBColorsWithinTolerance(535, &a, &b));
    EXPECT_FALSE(RGBColorsWithinTolerance(534, &a, &b));
}

TEST_F(ColorListTest, SavingADocumentWritesTheColoursItUsesWithTheirPositions)
{
    gColorList = make_list({ entry("a", 0, 1, 0, 0), entry("b", 0, 2, 0, 0), entry("c", 0, 3, 0, 0) });
    ObjectRecHandle o = spot_object(objects, 2);
    gTopObjectHandle = o;
    lv::test::TempFolder dir;
    FSSpec fileSpec = dir.fileSpec("doc");
    FSpCreateResFile(&fileSpec, FOUR_CHAR_CODE("ZQDC"), FOUR_CHAR_CODE("ZQDX"), 0);
    ResFileRefNum ref = FSpOpenResFile(&fileSpec, fsRdWrPerm);
    ASSERT_EQ(SaveDocumentColorList(ref), noErr);
    OSErr err;
    ColorListHandle saved = ReadColorListResource(kCUCLDocumentID, &err);
    ASSERT_TRUE(saved) << err;
    // Of three list colours the object uses just index 2, so one entry is saved, with 2 as its
    // link index and the components of "c". Loading relies on that link to match objects to
    // colours.
    ASSERT_EQ((*saved)->count, 1);
    EXPECT_EQ((*saved)->entries[0].linkIndex(), 2u);
    EXPECT_EQ((*saved)->entries[0].components[0], 3);
    // A document without list colours saves an empty list.
    reinterpret_cast<StyleRecord*>(*data_of(o) + 2)->slotColorInfo(0).set_spotColor(0);
    // The slot still holds index 2, but with its spot flag cleared the index no longer counts as a
    // use. The empty list must replace the one saved before.
    ASSERT_EQ(SaveDocumentColorList(ref), noErr);
    DisposeHandle(saved);
    saved = ReadColorListResource(kCUCLDocumentID, &err);
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)->count, 0);
    CloseResFile(ref);
    DisposeHandle(saved);
    gTopObjectHandle = nullptr;
}
