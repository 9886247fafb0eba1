/*
 * Checks the saved document format from both sides: what a save writes must read back equal, and
 * what is damaged must be refused without harm to the open document. The tests build objects, save
 * them to a byte string, and then either reopen that string or damage a copy first. The document
 * lives in globals such as gTopObjectHandle and gPageSize, so a test has to empty or reset them
 * before reading if its result is to come from the file alone. Damage is done at fixed byte
 * offsets, which ties the helpers here to the big-endian record layout.
 */
#include "ContentsDocumentFixture.h"

#include "model/AlternateStates.h"
#include "model/ObjectList.h"
#include "platform/core/ByteOrder.h"

#include <dirent.h>

#include <fstream>
#include <random>
#include <sstream>

namespace {

using lv::test::ContentsDocumentTest;
using lv::test::split_records;

class ContentsFile : public ContentsDocumentTest {
protected:
    // Reads into an emptied document whose page state differs from the file's.
    SInt16 reopen(const std::string& bytes)
    {
        lv::test::dispose_current_list();
        // These values differ from what the tests expect of a file, such as zoom 100 against 150
        // or guides of -1 against 100 and 250, so a field the reader leaves alone fails its check
        // instead of passing on old state.
        gPageSize = { 11, 22 };
        set_zoom(100);
        gPaperRect = {};
        std::fill(std::begin(gHorGuides), std::end(gHorGuides), SInt16(-1));
        std::fill(std::begin(gVertGuides), std::end(gVertGuides), SInt16(-1));
        return lv::read_document_contents(bytes, false);
    }
};

TEST_F(ContentsFile, FullDocumentReopensWithEqualRecordsAndSavesByteIdentical)
{
    build_full_document();
    const std::string first = save();
    ASSERT_EQ(reopen(first), kReadSucceeded) << lv::last_contents_error();

    EXPECT_EQ(gPageSize.v, 700);
    EXPECT_EQ(gPageSize.h, 500);
    EXPECT_EQ(gZoomPercent, 150);
    EXPECT_EQ(gPaperRect.top, -20);
    EXPECT_EQ(gPaperRect.right, 530);
    EXPECT_EQ(gHorGuides[0], 100);
    EXPECT_EQ(gVertGuides[3], 250);
    EXPECT_EQ(gActualRulerOriginOffset.h, 34);

    // States live only in their series: ten list objects, one with three states.
    EXPECT_EQ(CountObjects(), 10);
    ObjectRecHandle panel = nullptr;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
        if (HasAlternateStates(h))
            panel = h;
    ASSERT_TRUE(panel);
    auto series = (*panel)->alternateStatesH;
    ASSERT_EQ((*series)->stateCount(), 3);
    // The three states share one series handle, and each state's stored index must equal its slot,
    // so both links are checked after the reader has rebuilt them.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE((*series)->states[i]) << i;
        EXPECT_EQ((*(*series)->states[i])->altStateIndex, UInt32(i));
        EXPECT_TRUE((*(*series)->states[i])->alternateStatesH == series);
    }
    EXPECT_EQ(GetHandleSize((*panel)->customPathHandle), Size(kCustomPathHeaderSize + 2 * kStoredPathNodeSize));

    const std::string second = save();
    // Records are compared one by one before the whole strings, so that a mismatch is reported by
    // record number and field name. The kinds must match first, because the layout chosen for a[i]
    // is also applied to the block of b[i].
    auto a = split_records(first), b = split_records(second);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].kind, b[i].kind) << "record " << i;
        std::vector<std::string> diff;
        lv::test::differing_fields(lv::ObjectFileBlockLayout(a[i].kind), a[i].block.data(), b[i].block.data(), "", &diff);
        EXPECT_TRUE(diff.empty()) << "record " << i << " kind " << a[i].kind << " differs in " << ::testing::PrintToString(diff);
        EXPECT_EQ(a[i].parts, b[i].parts) << "record " << i;
    }
    // The whole strings also cover the bytes outside the records, such as the header. Comparing
    // inside EXPECT_TRUE keeps binary data out of the failure message.
    EXPECT_TRUE(first == second) << "a reopened document saves to different bytes";

    ASSERT_EQ(reopen(second), kReadSucceeded);
    EXPECT_TRUE(save() == second);
}

TEST_F(ContentsFile, TextsCarryTheirCharactersAndOnlyTheFirstCarriesTheFontList)
{
    ObjectRecHandle back = make(kTextObject);
    // Backslash and braces are control characters in RTF, so this text shows whether literal ones
    // survive the trip.
    lv::set_object_text(back, u"back \\ {slash}");
    ObjectRecHandle front = make(kTextObject);
    lv::set_object_text(front, u"");
    CollectUsedFonts(gUsedFontTable, false, true);
    auto records = split_records(save());
    ASSERT_EQ(records.size(), 2u);
    auto* first = reinterpret_cast<TextObjectFileBlock*>(records[0].block.data());
    auto* second = reinterpret_cast<TextObjectFileBlock*>(records[1].block.data());
    EXPECT_GT(first->fontListLength, 0u);
    EXPECT_EQ(second->fontListLength, 0u);
    EXPECT_EQ(second->rtfdLength, 0u);

    ASSERT_EQ(reopen(save()), kReadSucceeded);
    // Reading puts the front-most object at the head again.
    EXPECT_EQ(lv::object_text(gTopObjectHandle), u"");
    EXPECT_EQ(lv::object_text((*gTopObjectHandle)->NextObjectRecH), u"back \\ {slash}");
}

TEST_F(ContentsFile, EmptyDocumentAndSelectionWrites)
{
    std::string empty = save();
    // With no objects the file is the header alone, and it must still read as a valid document.
    EXPECT_EQ(empty.size(), kDocumentFileHeaderSize);
    ASSERT_EQ(reopen(empty), kReadSucceeded);
    EXPECT_EQ(CountObjects(), 0);

    make(kFrameObject, { 1, 1, 5, 5 }, true);
    make(kFrameObject, { 2, 2, 6, 6 }, false);
    // The rect tops 1, 2 and 3 tell the frames apart. The second is not selected and this one is
    // selected but deleted, so the selection write must yield one record, whose top is 1.
    ObjectRecHandle gone = make(kFrameObject, { 3, 3, 7, 7 }, true);
    (*gone)->set_deleted(1);
    std::string bytes;
    ASSERT_EQ(lv::build_document_contents(&bytes, false, 1), noErr);
    auto records = split_records(bytes);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(reinterpret_cast<ObjectFileBlock*>(records[0].block.data())->objectRec.rect.top, 1);
    // A frame adds nothing to the common block, so header plus one common block is the exact size.
    EXPECT_EQ(bytes.size(), kDocumentFileHeaderSize + kObjectFileBlockCommonSize);
}

// ---- Hostile contents -------------------------------------------------------------

void put_be32(std::string& s, std::size_t at, UInt32 v)
{
    for (int i = 0; i < 4; ++i)
        s[at + i] = char(v >> (24 - 8 * i));
}

void put_be16(std::string& s, std::size_t at, UInt16 v)
{
    s[at] = char(v >> 8);
    s[at + 1] = char(v);
}

// One way to spoil a good file. The starts passed to apply are those of the undamaged file, so
// they hold only while apply works on a fresh copy of it.
struct Damage {
    const char* name;
    void (*apply)(std::string& file, const std::vector<std::size_t>& starts);
};

// Record starts of a well-formed file, in file order.
std::vector<std::size_t> record_starts(const std::string& file)
{
    std::vector<std::size_t> starts;
    std::size_t pos = kDocumentFileHeaderSize;
    // Stopping when less than a common block is left keeps the length bytes at 212 to 215 inside
    // the string. A length of zero would never move pos on, so this must not be run on a damaged
    // file.
    while (pos + kObjectFileBlockCommonSize <= file.size()) {
        starts.push_back(pos);
        // The stored length covers the record with its parts. Each byte goes through UInt8 because
        // a signed char of 0x80 or more would otherwise extend its sign over the higher bytes.
        pos += UInt32(UInt8(file[pos + 212])) << 24 | UInt32(UInt8(file[pos + 213])) << 16
            | UInt32(UInt8(file[pos + 214])) << 8 | UInt8(file[pos + 215]);
    }
    return starts;
}

// Returns 0 when no record matches, which cannot be a real start because the header comes first.
// The damage rows use the result unchecked, so the full document must contain every kind they ask
// for.
std::size_t first_of_kind(const std::string& file, const std::vector<std::size_t>& starts, std::initializer_list<unsigned> kinds)
{
    for (std::size_t s : starts)
        for (unsigned k : kinds)
            if (UInt8(file[s + 1]) == k)
                return s;
    return 0;
}

// Offsets below 200 without a record start are in the header, where the count at 6 is a signed
// 16-bit value: 0x8000 reads as -32768. Offsets added to a start are within that record, with the
// kind at 1 and the whole length at 212. A new row must make the file unreadable, since the test
// expects every row to be refused.
const Damage kDamages[] = {
    { "shorter than the header", [](std::string& f, const auto&) { f.resize(300); } },
    { "last record cut short", [](std::string& f, const auto&) { f.resize(f.size() - 9); } },
    { "count larger than the records", [](std::string& f, const auto&) { put_be16(f, 6, 30); } },
    { "count of 32767", [](std::string& f, const auto&) { put_be16(f, 6, 32767); } },
    { "negative count", [](std::string& f, const auto&) { put_be16(f, 6, 0x8000); } },
    { "version too old", [](std::string& f, const auto&) { put_be32(f, 8, 555); } },
    { "version too new", [](std::string& f, const auto&) { put_be32(f, 8, 901); } },
    { "page block past the end", [](std::string& f, const auto&) { put_be32(f, 182, 0x7FFFFFF0); } },
    { "unknown kind", [](std::string& f, const auto& s) { f[s[2] + 1] = char(5); } },
    { "record length zero", [](std::string& f, const auto& s) { put_be32(f, s[1] + 212, 0); } },
    { "record length past the end", [](std::string& f, const auto& s) { put_be32(f, s[1] + 212, 0xFFFFFFF0); } },
    { "text length negative", [](std::string& f, const auto& s) { put_be16(f, first_of_kind(f, s, { 8 }) + 220, 0xFFFF); } },
    { "text length beyond its record", [](std::string& f, const auto& s) { put_be16(f, first_of_kind(f, s, { 8 }) + 220, 30000); } },
    { "style runs beyond the record", [](std::string& f, const auto& s) { put_be32(f, first_of_kind(f, s, { 8 }) + 1800, 0x7FFFFFFF); } },
    { "font list count too large", [](std::string& f, const auto& s) {
         // The font list is the part after text, path, kind data and style runs.
         std::size_t r = first_of_kind(f, s, { 8 });
         auto be = [&](std::size_t at) { return UInt32(UInt8(f[at])) << 24 | UInt32(UInt8(f[at + 1])) << 16 | UInt32(UInt8(f[at + 2])) << 8 | UInt8(f[at + 3]); };
         // Skips the 1816-byte fixed block and then the four parts by their stored lengths. The
         // text length has only two bytes, so 01 02 adds 258, while the others are 32-bit.
         std::size_t at = r + 1816 + ((UInt8(f[r + 220]) << 8) | UInt8(f[r + 221])) + be(r + 100) + be(r + 216) + be(r + 1800);
         put_be16(f, at + 8, 500);
     } },
    { "path count too large", [](std::string& f, const auto& s) {
         std::size_t r = first_of_kind(f, s, { 9 });
         // Byte 103 is the low byte of the path length at 100, so this prefers a record that
         // really carries a path. The last such record wins, and without one the first of the kind
         // stays chosen.
         for (std::size_t p : s)
             if (UInt8(f[p + 1]) == 9 && f[p + 103] != 0)
                 r = p;
         put_be32(f, r + 1436, 0x10000000);
     } },
    { "alternate state slot beyond its table", [](std::string& f, const auto& s) {
         for (std::size_t p : s)
             if (UInt8(f[p + 2]) & 0x80)
                 put_be32(f, p + 104, 7);
     } },
    { "alternate state without its object", [](std::string& f, const auto& s) { f[s[0] + 2] = char(0x80); f[s[0] + 59] = 1; } },
    { "image data beyond its record", [](std::string& f, const auto& s) { put_be32(f, first_of_kind(f, s, { 21 }) + 220, 100000); } },
    { "picture length beyond its record", [](std::string& f, const auto& s) { put_be32(f, first_of_kind(f, s, { 11 }) + 216, 0x20000000); } },
    { "damaged styled text", [](std::string& f, const auto& s) {
         // The styled text is the last part of a text record.
         std::size_t r = first_of_kind(f, s, { 8 });
         // The start after r marks where the text record ends, so the byte before it is the last
         // of the styled text. This needs another record to follow the first text record.
         std::size_t next = std::find(s.begin(), s.end(), r)[1];
         f[next - 1] = 'x';
     } },
};

TEST_F(ContentsFile, DamagedFilesAreRefusedAndTheDocumentKeepsItsObjects)
{
    build_full_document();
    const std::string good = save();
    const auto starts = record_starts(good);
    // Nine objects write one record each and the object with three states writes three, which
    // makes 12 records for 10 list objects.
    ASSERT_EQ(starts.size(), 12u);
    lv::test::dispose_current_list();

    // The document that the damaged files are merged into and read over.
    ObjectRecHandle keep = make(kPanelObject, { 1, 2, 3, 4 });
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.name);
        std::string bad = good;
        d.apply(bad, starts);
        // Counted anew for each row, so a refused read that keeps even one handle is blamed on the
        // row that caused it.
        std::size_t handles = lv::live_handle_count();
        EXPECT_EQ(lv::read_document_contents(bad, true), kReadFormatFailure);
        EXPECT_STRNE(lv::last_contents_error(), "");
        EXPECT_EQ(CountObjects(), 1);
        EXPECT_TRUE(gTopObjectHandle == keep);
        EXPECT_EQ(lv::live_handle_count(), handles);
    }
}

TEST_F(ContentsFile, SeededMutationsNeverBreakTheReader)
{
    build_full_document();
    const std::string good = save();
    lv::test::dispose_current_list();
    // The fixed seed gives the same sequence on each run, so a reported mutation number can be
    // reproduced.
    std::mt19937 random(20261214);
    const std::size_t handles = lv::live_handle_count();
    int refused = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string bad = good;
        int edits = 1 + int(random() % 4);
        for (int e = 0; e < edits; ++e) {
            switch (random() % 4) {
            case 0: bad[random() % bad.size()] = char(random()); break;
            case 1: bad[random() % bad.size()] ^= char(1u << (random() % 8)); break;
            case 2: bad.resize(random() % bad.size()); break;
            default: { // a large or small 32-bit value over a length field
                std::size_t at = random() % (bad.size() - 4);
                // Half of the values lie from 0xFFFFFFC0 to 0xFFFFFFFF, huge as unsigned and -64
                // to -1 as signed, and the rest from 0 to 4095.
                put_be32(bad, at, (random() & 1) ? 0xFFFFFFFFu - random() % 64 : random() % 4096);
            }
            }
            // An emptied string ends the edits, because the next random() % bad.size() would
            // divide by zero.
            if (bad.empty())
                break;
        }
        SInt16 result = lv::read_document_contents(bad, false);
        // A mutation may hit a byte that does not matter, so success is allowed too. A refusal
        // must leave no objects behind, and after disposal either outcome must return to the
        // starting handle count.
        ASSERT_TRUE(result == kReadSucceeded || result == kReadFormatFailure) << "mutation " << i;
        if (result != kReadSucceeded) {
            ++refused;
            ASSERT_EQ(CountObjects(), 0) << "mutation " << i;
        }
        lv::test::dispose_current_list();
        ASSERT_EQ(lv::live_handle_count(), handles) << "mutation " << i;
    }
    // Guards the test itself: if nearly all mutations were accepted, the refusal path would hardly
    // have been tried.
    EXPECT_GT(refused, 500);
}

// The seed corpus of the contents-reader fuzz target reads back as the documents it holds.
TEST_F(ContentsFile, FuzzSeedsReadBack)
{
    const std::string folder = LV_TEST_FIXTURES "/../../fuzz/corpus/DocumentContentsFuzz";
    DIR* dir = ::opendir(folder.c_str());
    ASSERT_TRUE(dir) << folder;
    int seeds = 0;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        // The size test must come first: for "." the subtraction would wrap around and substr
        // would throw.
        if (name.size() < 4 || name.substr(name.size() - 4) != ".zqx")
            continue;
        std::ifstream in(folder + "/" + name, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        EXPECT_EQ(reopen(bytes.str()), kReadSucceeded) << name << ": " << lv::last_contents_error();
        // reopen sets another page size beforehand, so 612 can only have come from the seed.
        EXPECT_EQ(gPageSize.h, 612) << name;
        ++seeds;
    }
    ::closedir(dir);
    // Without this an empty folder would pass with nothing read.
    EXPECT_GE(seeds, 2);
}

}

