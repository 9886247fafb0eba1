/*
 * Tests the flippers that convert resource data between stored big-endian order and host order.
 * Samples are built byte by byte in stored order, converted to host, checked through the record
 * structures or as raw bytes, and in many tests converted back and compared with the start. Counts
 * and lengths inside the data decide how much is converted, so they must be read in whichever
 * order they currently have. Later tests feed data that is too short for its own counts, which
 * must be refused without changing a byte, and then seeded random damage. The expected host bytes
 * are those of a little-endian machine.
 */
#include "documents/records/DocTemplate.h"
#include "documents/records/DocumentRecordLayouts.h"
#include "documents/records/ResourceFlippers.h"
#include "paths/PathRecordLayouts.h"
#include "platform/core/ByteOrder.h"
#include "platform/core/MacErrors.h"
#include "platform/files/CoreEndian.h"
#include "styles/ColorListRecord.h"
#include "styles/StyleRecord.h"
#include "support/RecordTestHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using lv::test::hex;

namespace {

constexpr bool kNative = true;  // the data is in host order, about to be stored
constexpr bool kStored = false; // the data is in stored order, just read

// Calls a flipper directly, in place. The type is passed as 0, so the result cannot depend on it,
// and empty data goes in as a null pointer with size 0.
OSStatus flip(CoreEndianFlipProc proc, std::vector<UInt8>& data, bool currentlyNative)
{
    return proc(kCoreEndianResourceManagerDomain, 0, 128, data.empty() ? nullptr : data.data(),
        ByteCount(data.size()), currentlyNative, nullptr);
}

void put_be16(std::vector<UInt8>& d, std::size_t at, UInt16 v) { lv::store_be16(d.data() + at, v); }
void put_be32(std::vector<UInt8>& d, std::size_t at, UInt32 v) { lv::store_be32(d.data() + at, v); }

// Reads in host order with memcpy, because offsets in these resources need not be aligned.
SInt16 host16(const std::vector<UInt8>& d, std::size_t at)
{
    SInt16 v;
    std::memcpy(&v, d.data() + at, 2);
    return v;
}

// A style library in stored order with three entries and room for a fourth.
std::vector<UInt8> stored_style_library()
{
    // The count at offset 2 is 3 and the word at offset 4 is 4, so the fourth entry is present but
    // not counted.
    std::vector<UInt8> d(kStyleLibraryHeaderSize + 4 * kStyleRecordSize, 0);
    put_be16(d, 0, 1);
    put_be16(d, 2, 3);
    put_be16(d, 4, 4);
    d[12] = 'A';
    d[13] = 'B';
    put_be32(d, 14, 0x01020304);
    put_be16(d, 62, 2013);
    put_be16(d, 874, 2013);
    for (std::size_t i = 0; i < 4; ++i) {
        std::size_t entry = kStyleLibraryHeaderSize + i * kStyleRecordSize;
        put_be16(d, entry, 2013);
        // A Pascal string: the length byte 5 at entry offset 2, then the characters from offset 3.
        // These bytes keep their order in both directions.
        d[entry + 2] = 5;
        std::memcpy(d.data() + entry + 3, "Style", 5);
        // Gives each entry a different value, 1 to 4, so a conversion that steps by the wrong size
        // shows up.
        put_be16(d, entry + 52, UInt16(i + 1));
        lv::store_be_float(d.data() + entry + 468, 135.0f);
    }
    return d;
}

// The count must be read in host order on both trips: after its conversion on the way in, before
// it on the way out. Read on the wrong side, 3 would look like 0x0300, or 768 entries.
TEST(StyleLibraryFlipper, ConvertsExactlyTheCountedEntries)
{
    std::vector<UInt8> stored = stored_style_library();
    std::vector<UInt8> data = stored;
    ASSERT_EQ(flip(FlipStyleLibraryResource, data, kStored), noErr);
    EXPECT_EQ(host16(data, 2), 3) << "the count is taken after its own conversion";
    EXPECT_EQ(host16(data, 4), 4);
    EXPECT_EQ(hex(data.data() + 12, 2), "41 42");
    EXPECT_EQ(host16(data, 62), 2013);
    EXPECT_EQ(host16(data, 874), 2013);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto* style = reinterpret_cast<const StyleRecord*>(data.data() + kStyleLibraryHeaderSize + i * kStyleRecordSize);
        EXPECT_EQ(style->styleVersion, 2013);
        EXPECT_EQ(style->mainFill, SInt16(i + 1));
        EXPECT_EQ(Float32(style->shadowOffsetAngle), 135.0f);
        EXPECT_EQ(hex(style->styleName, 6), "05 53 74 79 6C 65");
    }
    // Skips three whole entries. The fourth still begins with 07 DD, the stored form of 2013,
    // whereas a converted one would begin with DD 07.
    std::size_t fourth = kStyleLibraryHeaderSize + 3 * kStyleRecordSize;
    EXPECT_EQ(hex(data.data() + fourth, 2), "07 DD") << "the entry beyond the count is not converted";
    ASSERT_EQ(flip(FlipStyleLibraryResource, data, kNative), noErr);
    EXPECT_EQ(lv::test::first_difference(data, stored), -1) << "the count is read before its conversion going back";
}

// The same library built in host order through the records stores exactly the bytes
// written by hand above.
TEST(StyleLibraryFlipper, HostLibraryStoresTheGoldenBytes)
{
    std::vector<UInt8> host(kStyleLibraryHeaderSize + 4 * kStyleRecordSize, 0);
    // Writes in host order, unlike put_be16.
    auto put16 = [&](std::size_t at, UInt16 v) { std::memcpy(host.data() + at, &v, 2); };
    put16(0, 1);
    put16(2, 3);
    put16(4, 4);
    host[12] = 'A';
    host[13] = 'B';
    UInt32 long14 = 0x01020304;
    std::memcpy(host.data() + 14, &long14, 4);
    put16(62, 2013);
    put16(874, 2013);
    for (std::size_t i = 0; i < 4; ++i) {
        // Filling the fields through StyleRecord ties the structure's layout to the handwritten
        // offsets: mainFill has to come out at 52 and shadowOffsetAngle at 468.
        auto* style = reinterpret_cast<StyleRecord*>(host.data() + kStyleLibraryHeaderSize + i * kStyleRecordSize);
        style->styleVersion = 2013;
        style->styleName[0] = 5;
        std::memcpy(style->styleName + 1, "Style", 5);
        style->mainFill = SInt16(i + 1);
        style->shadowOffsetAngle = 135.0f;
    }
    // The fourth entry lies beyond the count: it is carried as it stands, so it is
    // written in stored order already.
    std::vector<UInt8> golden = stored_style_library();
    std::size_t fourth = kStyleLibraryHeaderSize + 3 * kStyleRecordSize;
    std::copy(golden.begin() + fourth, golden.end(), host.begin() + fourth);
    ASSERT_EQ(flip(FlipStyleLibraryResource, host, kNative), noErr);
    long diff = lv::test::first_difference(host, golden);
    EXPECT_EQ(diff, -1) << "first difference at " << diff;
}

// The leading word is a code. A positive value counts the frames that follow, -2 leaves the rest
// untouched, and -3 is followed by three words that are converted.
TEST(DistortionLibraryFlipper, CodesSayWhatFollows)
{
    std::vector<UInt8> minusTwo { 0xFF, 0xFE, 0x00, 0x01, 0x00, 0x02 };
    ASSERT_EQ(flip(FlipDistortionLibraryResource, minusTwo, kStored), noErr);
    EXPECT_EQ(hex(minusTwo.data(), 6), "FE FF 00 01 00 02") << "code -2 converts only its first word";

    std::vector<UInt8> three(2 + 3 * kDistortionFrameSize);
    put_be16(three, 0, 3);
    // Fills 24 words after the code with -12 to 11, so both signs are covered.
    for (int i = 0; i < 24; ++i)
        put_be16(three, 2 + 2 * i, UInt16(i - 12));
    std::vector<UInt8> original = three;
    ASSERT_EQ(flip(FlipDistortionLibraryResource, three, kStored), noErr);
    EXPECT_EQ(host16(three, 0), 3);
    for (int i = 0; i < 24; ++i)
        ASSERT_EQ(host16(three, 2 + 2 * i), i - 12);
    ASSERT_EQ(flip(FlipDistortionLibraryResource, three, kNative), noErr);
    EXPECT_EQ(three, original);

    // Starts from host values to check the other direction by itself: 3 becomes 00 03 and -2
    // becomes FF FE, which a round trip alone would not prove.
    std::vector<UInt8> hostThree(2 + 3 * kDistortionFrameSize, 0);
    SInt16 code = 3, first = -2;
    std::memcpy(hostThree.data(), &code, 2);
    std::memcpy(hostThree.data() + 2, &first, 2);
    ASSERT_EQ(flip(FlipDistortionLibraryResource, hostThree, kNative), noErr);
    EXPECT_EQ(hex(hostThree.data(), 4), "00 03 FF FE");

    // Eight bytes: the code and its three words. Here the words after the code are swapped too,
    // unlike those after -2.
    std::vector<UInt8> minusThree { 0xFF, 0xFD, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03 };
    ASSERT_EQ(flip(FlipDistortionLibraryResource, minusThree, kStored), noErr);
    EXPECT_EQ(hex(minusThree.data(), 8), "FD FF 01 00 02 00 03 00");
}

TEST(ColorListFlipper, ConvertsCountAndEntries)
{
    std::vector<UInt8> d(kColorListHeaderSize + 2 * kColorListRecordSize, 0);
    put_be16(d, 0, 2);
    // The second entry is the one filled in, so the test passes only if the flipper advances by
    // exactly one record size.
    std::size_t e1 = kColorListHeaderSize + kColorListRecordSize;
    // The top bit marks the entry as in use and the low bits hold the link index: 0x8005 reads
    // back as 1 and 5.
    put_be16(d, e1, 0x8005);
    // Packs two fields into one word: 450 * 16 + 2 is 7202, or 0x1C22. The low four bits give
    // model 2, CMYK, and the bits above them give 450.
    put_be16(d, e1 + 2, UInt16((450 << 4) | 2));
    put_be16(d, e1 + 4, 0xFFFF);
    d[e1 + 12] = 4;
    std::memcpy(d.data() + e1 + 13, "Cyan", 4);
    // Two separate single bytes at offsets 40 and 41. Swapping them as one word would exchange 17
    // and 3.
    d[e1 + 40] = 17;
    d[e1 + 41] = 3;
    put_be16(d, e1 + 42, 530);
    std::vector<UInt8> original = d;
    ASSERT_EQ(flip(FlipColorListResource, d, kStored), noErr);
    const auto* list = reinterpret_cast<const ColorList*>(d.data());
    EXPECT_EQ(list->count, 2);
    const ColorListRecord& rec = list->entries[1];
    EXPECT_EQ(rec.inUse(), 1u);
    EXPECT_EQ(rec.linkIndex(), 5u);
    EXPECT_EQ(rec.screenAngle(), 450u);
    EXPECT_EQ(rec.colorModel(), kColorModelCMYK);
    EXPECT_EQ(rec.components[0], 0xFFFF);
    EXPECT_EQ(rec.colorName[0], 4);
    EXPECT_EQ(rec.paletteIndex, 17);
    EXPECT_EQ(rec.colorID, 3);
    EXPECT_EQ(rec.screenFrequency(), 530u);
    ASSERT_EQ(flip(FlipColorListResource, d, kNative), noErr);
    EXPECT_EQ(d, original);
}

// An image list in stored order: name "Lib", two entries named "A" and "Sky".
std::vector<UInt8> stored_image_list()
{
    // Entries vary in length, so the buffer is built by appending. The header takes 10 bytes, the
    // list name 4 and the count 4, which puts the first entry at offset 18.
    std::vector<UInt8> d;
    auto be16 = [&](UInt16 v) { d.push_back(UInt8(v >> 8)); d.push_back(UInt8(v)); };
    auto be32 = [&](UInt32 v) { be16(UInt16(v >> 16)); be16(UInt16(v)); };
    // Appends a length byte and the characters with no terminator or padding, so what follows may
    // start at an odd offset.
    auto pstr = [&](const char* s) { d.push_back(UInt8(std::strlen(s))); d.insert(d.end(), s, s + std::strlen(s)); };
    be16(1); be16(2); be16(3); be32(0x00040005);
    pstr("Lib");
    be32(2);
    for (const char* name : { "A", "Sky" }) {
        be16(2);
        d.push_back(1);    // kind
        d.push_back(0x80); // flags
        be32(3);
        be32(12001);
        be16(7);
        be32(0x00080009);
        pstr(name);
    }
    return d;
}

// An entry has no fixed size: its name's length byte says where the next one starts. One misread
// length would shift all the later fields.
TEST(ImageListFlipper, WalksEntriesByTheirNames)
{
    std::vector<UInt8> stored = stored_image_list();
    std::vector<UInt8> d = stored;
    ASSERT_EQ(flip(FlipImageListResource, d, kStored), noErr);
    EXPECT_EQ(host16(d, 0), 1);
    UInt32 v;
    std::memcpy(&v, d.data() + 6, 4);
    EXPECT_EQ(v, 0x00040005u);
    std::memcpy(&v, d.data() + 14, 4);
    EXPECT_EQ(v, 2u) << "the count after the list name";
    // The first entry starts at 18, has 18 fixed bytes and a length byte, 19 in all, and one
    // character for "A", so the second starts at 38.
    std::size_t second = 18 + 19 + 1;
    EXPECT_EQ(d[second + 2], 1) << "the kind byte stays at offset 2";
    EXPECT_EQ(d[second + 3], 0x80);
    std::memcpy(&v, d.data() + second + 8, 4);
    EXPECT_EQ(v, 12001u);
    // The name begins 18 bytes into the entry, and its length byte and characters are unchanged.
    EXPECT_EQ(hex(d.data() + second + 18, 4), "03 53 6B 79");
    ASSERT_EQ(flip(FlipImageListResource, d, kNative), noErr);
    EXPECT_EQ(d, stored);
}

TEST(SmallResourceFlippers, ConvertTheirFields)
{
    // A long followed by one extra byte. The long is reversed and the trailing AA is left as it
    // was.
    std::vector<UInt8> version { 0, 0, 0, 7, 0xAA };
    ASSERT_EQ(flip(FlipLibraryVersionResource, version, kStored), noErr);
    EXPECT_EQ(hex(version.data(), 5), "07 00 00 00 AA");

    std::vector<UInt8> presets(kObjectPresetHeaderSize + 2 * kObjectPresetRecordSize, 0);
    put_be16(presets, 8, 2);
    // The second record starts at 10 + 16 = 26, so its word lies at 28 and its long at 38, the
    // offsets checked below.
    put_be16(presets, 10 + 16 + 2, 1997);
    put_be32(presets, 10 + 16 + 12, 0x01020304);
    ASSERT_EQ(flip(FlipObjectPresetResource, presets, kStored), noErr);
    EXPECT_EQ(host16(presets, 8), 2);
    EXPECT_EQ(host16(presets, 28), 1997);
    EXPECT_EQ(hex(presets.data() + 38, 4), "04 03 02 01");

    std::vector<UInt8> prefs(kPreferencesRecordSize);
    // Each byte holds its own offset (modulo 256), so the converted bytes show which field was
    // swapped and how wide it is: 5A 5B 5C 5D at 90 becomes 5D 5C 5B 5A.
    for (std::size_t i = 0; i < prefs.size(); ++i)
        prefs[i] = UInt8(i);
    std::vector<UInt8> original = prefs;
    ASSERT_EQ(flip(FlipPreferencesResource, prefs, kStored), noErr);
    EXPECT_EQ(hex(prefs.data(), 10), hex(original.data(), 10)) << "the leading bytes are single bytes";
    EXPECT_EQ(hex(prefs.data() + 86, 2), "57 56") << "the 'halF' value at 86 is converted too";
    EXPECT_EQ(hex(prefs.data() + 90, 4), "5D 5C 5B 5A");
    EXPECT_EQ(hex(prefs.data() + 106, 2), "6A 6B");
    ASSERT_EQ(flip(FlipPreferencesResource, prefs, kNative), noErr);
    EXPECT_EQ(prefs, original);

    std::vector<UInt8> fill(kFillSeriesRecordSize, 0);
    // The flipper must not take its loop limit from this count. The data is accepted with 1000 in
    // it, and the fixed set of entries is still converted.
    put_be16(fill, 12, 1000); // a count beyond the fifteen entries the record holds
    fill[16] = 9;
    fill[17] = 0x80;
    put_be16(fill, 18, 0xABCD);
    // The last of the fifteen entries, index 14, starts at 16 + 14 * 12 = 184. Its word at 194
    // shows that the conversion reaches the end of the record.
    put_be16(fill, 16 + 14 * 12 + 10, 300);
    ASSERT_EQ(flip(FlipFillSeriesResource, fill, kStored), noErr);
    EXPECT_EQ(host16(fill, 12), 1000);
    EXPECT_EQ(hex(fill.data() + 16, 4), "09 80 CD AB");
    EXPECT_EQ(host16(fill, 16 + 14 * 12 + 10), 300);
}

// Flippers of resources that are whole records, or arrays of them, convert exactly as
// their field tables say.
TEST(RecordResourceFlippers, ConvertAsTheirFieldTablesSay)
{
    struct Case {
        const char* name;
        CoreEndianFlipProc proc;
        // A reference to the shared table, which gives the record size as well as the fields.
        const lv::RecordLayout& layout;
        UInt32 count;
    };
    const Case cases[] = {
        { "SHAP", FlipShapeLibraryResource, lv::kDistortionRecLayout, kShapeLibraryCount },
        { "docX", FlipDocTemplateResource, lv::kDocTemplateLayout, 1 },
        { "docC", FlipOldDocTemplateResource, lv::kOldDocTemplateLayout, 1 },
    };
    std::uint32_t seed = 40;
    for (const Case& c : cases) {
        // The seed is raised before each use, so each resource gets different bytes, the same on
        // each run.
        const std::vector<UInt8> stored = lv::test::random_bytes(c.layout.size * c.count, ++seed);
        std::vector<UInt8> expected = stored;
        // Records lie back to back, so record i starts at i times the layout size.
        for (UInt32 i = 0; i < c.count; ++i)
            lv::ConvertRecord(c.layout, expected.data() + i * c.layout.size, lv::ByteOrderTarget::ToHost);
        std::vector<UInt8> d = stored;
        ASSERT_EQ(flip(c.proc, d, kStored), noErr) << c.name;
        EXPECT_EQ(lv::test::first_difference(d, expected), -1) << c.name;
        ASSERT_EQ(flip(c.proc, d, kNative), noErr) << c.name;
        EXPECT_EQ(d, stored) << c.name;
    }
}

TEST(DocTemplateFlipper, KeepsSingleBytesAndConvertsNames)
{
    std::vector<UInt8> d(kDocTemplateSize, 0);
    put_be16(d, 6, 612);
    put_be16(d, 16, 822);
    // The top bit counts as 4 in the three-bit tile kind and the lowest bit is the hidden flag, so
    // one word checks both ends.
    put_be16(d, 20, 0x8001);
    // Bytes 22 to 29 hold 1 to 8. A swapped pair would show as exchanged neighbours, for example 2
    // in place of 1 in aspectRatioH.
    for (int i = 0; i < 8; ++i)
        d[22 + i] = UInt8(i + 1);
    // The name is a length word followed by 16-bit characters. With length 2, the words at 54 and
    // 56 are converted and the one at 58 stays as stored.
    put_be16(d, 52, 2);
    put_be16(d, 54, 'O');
    put_be16(d, 56, 'K');
    put_be16(d, 58, 0x1234); // beyond the length: not converted
    lv::store_be_float(d.data() + 1080 + 8, 2.5f);
    std::vector<UInt8> original = d;
    ASSERT_EQ(flip(FlipDocTemplateResource, d, kStored), noErr);
    const auto* t = reinterpret_cast<const DocTemplate*>(d.data());
    EXPECT_EQ(t->overallBounds.right, 612);
    EXPECT_EQ(t->version, 822);
    EXPECT_EQ(t->tileKind(), 4u);
    EXPECT_EQ(t->templateIsHidden(), 1u);
    EXPECT_EQ(t->aspectRatioH, 1);
    EXPECT_EQ(t->gridColumns, 3);
    EXPECT_EQ(t->docSetupDocKind, 7);
    EXPECT_EQ(t->templateName.length, 2);
    EXPECT_EQ(t->templateName.unicode[1], 'K');
    EXPECT_EQ(hex(d.data() + 58, 2), "12 34");
    EXPECT_EQ(Float32(t->foldUpDescription.foldUpWidth), 2.5f);
    // Works only if the name's length is read before it is converted back; otherwise 2 would be
    // taken as 0x0200, or 512 characters.
    ASSERT_EQ(flip(FlipDocTemplateResource, d, kNative), noErr);
    EXPECT_EQ(d, original);
}

// The flippers must be installed before a lookup can find them. Each listed type has to return its
// own function, and docX and docZ share one.
TEST(ResourceFlippers, RegistrationInstallsEveryType)
{
    InstallResourceTypeFlippers();
    struct Expect {
        OSType type;
        CoreEndianFlipProc proc;
    };
    for (Expect e : { Expect { FOUR_CHAR_CODE("CUCL"), FlipColorListResource }, Expect { FOUR_CHAR_CODE("SHAP"), FlipShapeLibraryResource },
             Expect { FOUR_CHAR_CODE("STYL"), FlipStyleLibraryResource }, Expect { FOUR_CHAR_CODE("LVer"), FlipLibraryVersionResource },
             Expect { FOUR_CHAR_CODE("PRFS"), FlipPreferencesResource }, Expect { FOUR_CHAR_CODE("docX"), FlipDocTemplateResource },
             Expect { FOUR_CHAR_CODE("docZ"), FlipDocTemplateResource }, Expect { FOUR_CHAR_CODE("docC"), FlipOldDocTemplateResource },
             Expect { FOUR_CHAR_CODE("imgL"), FlipImageListResource }, Expect { FOUR_CHAR_CODE("preV"), FlipObjectPresetResource },
             Expect { FOUR_CHAR_CODE("WaCk"), FlipDistortionLibraryResource }, Expect { FOUR_CHAR_CODE("filS"), FlipFillSeriesResource } }) {
        CoreEndianFlipProc proc = nullptr;
        ASSERT_EQ(CoreEndianGetFlipper(kCoreEndianResourceManagerDomain, e.type, &proc, nullptr), noErr) << e.type;
        EXPECT_EQ(proc, e.proc) << e.type;
    }
    std::vector<UInt8> styles = stored_style_library();
    // Goes through the registry instead of calling the flipper, so type lookup and conversion are
    // checked together. The count reads 3 in host order afterwards.
    EXPECT_EQ(CoreEndianFlipData(kCoreEndianResourceManagerDomain, FOUR_CHAR_CODE("STYL"), 27000, styles.data(),
                  ByteCount(styles.size()), false),
        noErr);
    EXPECT_EQ(host16(styles, 2), 3);
}

// ---- Malformed resources -------------------------------------------------------------

struct Malformed {
    const char* name;
    CoreEndianFlipProc proc;
    std::vector<UInt8> data;
    // Says which order the count in data is written in. It must agree with the helper used,
    // with_be16 for kStored and with_host16 for kNative, or the case would test a different count.
    bool currentlyNative;
};

// Takes the data by value, so the caller's sample stays intact and can be reused for the next
// case. The same holds for the two helpers below.
std::vector<UInt8> with_be16(std::vector<UInt8> d, std::size_t at, UInt16 v)
{
    put_be16(d, at, v);
    return d;
}

std::vector<UInt8> with_host16(std::vector<UInt8> d, std::size_t at, UInt16 v)
{
    std::memcpy(d.data() + at, &v, 2);
    return d;
}

std::vector<UInt8> truncated(std::vector<UInt8> d, std::size_t n)
{
    d.resize(n);
    return d;
}

// Each case breaks one size rule: data shorter than the fixed part, a count larger than the data
// holds, a negative count such as 0xFFFF for -1, or a name that runs past the end. Several are one
// byte or one entry off, to test the exact limit, and the kNative cases repeat the count check for
// the way back to stored order.
std::vector<Malformed> malformed_resources()
{
    std::vector<UInt8> colors(kColorListHeaderSize + kColorListRecordSize, 0);
    // Has room for four entries, so a host count of 5 is the first one too many, while count 3
    // fails once the data is cut one byte short of three entries.
    std::vector<UInt8> styles = stored_style_library();
    std::vector<UInt8> images = stored_image_list();
    std::vector<UInt8> presets(kObjectPresetHeaderSize + 2 * kObjectPresetRecordSize, 0);
    // Four frames of data, against which a code of 5 is one too many.
    std::vector<UInt8> frames(2 + 4 * kDistortionFrameSize, 0);
    std::vector<Malformed> cases = {
        { "CUCL empty", FlipColorListResource, {}, kStored },
        { "CUCL one byte", FlipColorListResource, { 0 }, kStored },
        { "CUCL count 2 for one record", FlipColorListResource, with_be16(colors, 0, 2), kStored },
        { "CUCL host count 2 for one record", FlipColorListResource, with_host16(colors, 0, 2), kNative },
        { "CUCL negative count", FlipColorListResource, with_be16(colors, 0, 0xFFFF), kStored },
        { "SHAP short", FlipShapeLibraryResource, std::vector<UInt8>(4507, 0), kStored },
        { "STYL short header", FlipStyleLibraryResource, truncated(styles, kStyleLibraryHeaderSize - 1), kStored },
        { "STYL count beyond data", FlipStyleLibraryResource, truncated(styles, kStyleLibraryHeaderSize + 3 * kStyleRecordSize - 1), kStored },
        { "STYL count 0x7FFF", FlipStyleLibraryResource, with_be16(styles, 2, 0x7FFF), kStored },
        { "STYL host count 5", FlipStyleLibraryResource, with_host16(styles, 2, 5), kNative },
        { "STYL negative count", FlipStyleLibraryResource, with_be16(styles, 2, 0x8000), kStored },
        { "LVer short", FlipLibraryVersionResource, { 0, 0, 1 }, kStored },
        { "PRFS short", FlipPreferencesResource, std::vector<UInt8>(kPreferencesRecordSize - 1, 0), kStored },
        { "docX short", FlipDocTemplateResource, std::vector<UInt8>(kDocTemplateSize - 1, 0), kStored },
        { "docC short", FlipOldDocTemplateResource, std::vector<UInt8>(kOldDocTemplateSize - 1, 0), kStored },
        { "imgL head only", FlipImageListResource, truncated(images, 10), kStored },
        { "imgL name past end", FlipImageListResource, [&] { auto d = truncated(images, 14); d[10] = 200; return d; }(), kStored },
        { "imgL count 3 for two entries", FlipImageListResource, [&] { auto d = images; put_be32(d, 14, 3); return d; }(), kStored },
        { "imgL huge count", FlipImageListResource, [&] { auto d = images; put_be32(d, 14, 0xFFFFFFFF); return d; }(), kStored },
        { "imgL entry name past end", FlipImageListResource, truncated(images, images.size() - 1), kStored },
        { "imgL host count 3", FlipImageListResource, [&] { auto d = images; UInt32 c = 3; std::memcpy(d.data() + 14, &c, 4); return d; }(), kNative },
        { "preV short", FlipObjectPresetResource, std::vector<UInt8>(9, 0), kStored },
        { "preV count 3 for two", FlipObjectPresetResource, with_be16(presets, 8, 3), kStored },
        { "preV negative count", FlipObjectPresetResource, with_be16(presets, 8, 0xFFFE), kStored },
        { "WaCk empty", FlipDistortionLibraryResource, {}, kStored },
        { "WaCk one byte", FlipDistortionLibraryResource, { 0 }, kStored },
        { "WaCk 5 frames for 4", FlipDistortionLibraryResource, with_be16(frames, 0, 5), kStored },
        { "WaCk host 5 frames for 4", FlipDistortionLibraryResource, with_host16(frames, 0, 5), kNative },
        { "WaCk code -3 short", FlipDistortionLibraryResource, { 0xFF, 0xFD, 0, 1, 0, 2, 0 }, kStored },
        { "filS short", FlipFillSeriesResource, std::vector<UInt8>(kFillSeriesRecordSize - 1, 0), kStored },
    };
    return cases;
}

// Refusal must come before the first write: a flipper that converted the header and then found the
// count too large would fail the comparison. Negative counts give the same error as short data.
TEST(MalformedResources, AreRefusedAndLeftUnchanged)
{
    for (Malformed& c : malformed_resources()) {
        // Each case in a buffer of exactly its size, so the ASan build catches any read
        // or write past the end.
        std::vector<UInt8> before = c.data;
        OSStatus err = flip(c.proc, c.data, c.currentlyNative);
        EXPECT_EQ(err, errCoreEndianDataTooShortForFormat) << c.name;
        EXPECT_EQ(c.data, before) << c.name << " was changed although it was refused";
    }
}

// ---- Seeded random mutation ----------------------------------------------------------

struct Sample {
    const char* name;
    CoreEndianFlipProc proc;
    std::vector<UInt8> stored;
};

// One accepted sample for each flipper, used as the starting point for mutation. Samples whose
// size depends on a count get a matching count written in; the others have a fixed size.
std::vector<Sample> valid_samples()
{
    std::vector<UInt8> colors(kColorListHeaderSize + 2 * kColorListRecordSize, 0x11);
    put_be16(colors, 0, 2);
    std::vector<UInt8> presets(kObjectPresetHeaderSize + 2 * kObjectPresetRecordSize, 0x22);
    put_be16(presets, 8, 2);
    std::vector<UInt8> frames(2 + 3 * kDistortionFrameSize, 0x33);
    put_be16(frames, 0, 3);
    // The SHAP sample is 46 * 98 = 4508 bytes, one more than the 4507 that malformed_resources
    // expects to be refused.
    return {
        { "CUCL", FlipColorListResource, colors },
        { "SHAP", FlipShapeLibraryResource, lv::test::random_bytes(46 * 98, 1) },
        { "STYL", FlipStyleLibraryResource, stored_style_library() },
        { "LVer", FlipLibraryVersionResource, { 0, 0, 0, 7 } },
        { "PRFS", FlipPreferencesResource, lv::test::random_bytes(kPreferencesRecordSize, 2) },
        { "docX", FlipDocTemplateResource, lv::test::random_bytes(kDocTemplateSize, 3) },
        { "docC", FlipOldDocTemplateResource, lv::test::random_bytes(kOldDocTemplateSize, 4) },
        { "imgL", FlipImageListResource, stored_image_list() },
        { "preV", FlipObjectPresetResource, presets },
        { "WaCk", FlipDistortionLibraryResource, frames },
        { "filS", FlipFillSeriesResource, lv::test::random_bytes(kFillSeriesRecordSize, 5) },
    };
}

// Checks two outcomes for damaged data. A refused buffer must be unchanged, and an accepted one
// must also be accepted on the way back and return to the same bytes.
TEST(MalformedResources, RandomMutationsNeverReachPastTheData)
{
    std::mt19937 rng(20261214);
    for (const Sample& sample : valid_samples()) {
        for (int round = 0; round < 300; ++round) {
            std::vector<UInt8> d = sample.stored;
            // About a third of the rounds cut the data, a third extend it and a third keep its
            // length.
            switch (rng() % 3) {
            case 0: // cut short
                // The + 1 lets the new length be anything from 0 to the full size, so empty and
                // uncut data both occur.
                d.resize(rng() % (d.size() + 1));
                break;
            case 1: // grow by a little
                // Adds 0 to 39 bytes of a single value, covering data longer than its count needs.
                d.resize(d.size() + rng() % 40, UInt8(rng()));
                break;
            default:
                break;
            }
            int flips = 1 + int(rng() % 6);
            // Changes one to six bytes. The test for empty data prevents a modulo by zero after a
            // cut to nothing.
            for (int i = 0; i < flips && !d.empty(); ++i)
                d[rng() % d.size()] = UInt8(rng());
            // In about half of the rounds one of the first four bytes is changed as well. That is
            // where CUCL and WaCk (offset 0) and STYL (offset 2) keep their counts, which random
            // positions would seldom hit. The size test keeps the index in range.
            if (d.size() > 3 && rng() % 2) // a count word in the usual places
                d[rng() % 4] = UInt8(rng());
            // A cut leaves the old capacity behind. Asking for it to be released lets a memory
            // checker see an access just past the end.
            d.shrink_to_fit();
            std::vector<UInt8> before = d;
            OSStatus err = flip(sample.proc, d, kStored);
            if (err != noErr) {
                ASSERT_EQ(d, before) << sample.name << " changed refused data";
                continue;
            }
            // The data is now in host order with the same counts and length, so a flipper that
            // accepted it once has no ground to refuse it here.
            ASSERT_EQ(flip(sample.proc, d, kNative), noErr) << sample.name << " refused its own conversion";
            ASSERT_EQ(d, before) << sample.name << ": stored -> host -> stored changed the data";
        }
    }
}

}
