/*
 * Turns a contents file saved in the current format back into the layouts of earlier format
 * versions, then checks that the reader upgrades, refuses or survives them. The tests build a
 * document, save it to a byte string and dispose the live list, so that whatever is counted
 * afterwards came from the read. The helper older_file rewrites that string record by record for a
 * chosen version number, and the result goes to the reader directly or into a saved package.
 * Object lists and handles are global, so each pass must empty the list before the next one
 * starts.
 */
#include "ContentsDocumentFixture.h"

#include "documents/DocumentPackage.h"
#include "documents/ImageCatalog.h"
#include "documents/records/RecordUpgrade.h"
#include "platform/files/PackageSwap.h"
#include "model/ObjectList.h"
#include "platform/core/TextEdit.h"

#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

namespace {

using lv::test::ContentsDocumentTest;

// Each byte goes through UInt8 first, because a signed char of 0x80 or more would sign-extend and
// spoil the higher bytes. The caller must make sure that four bytes exist at the offset.
UInt32 be32(const std::string& s, std::size_t at)
{
    return UInt32(UInt8(s[at])) << 24 | UInt32(UInt8(s[at + 1])) << 16 | UInt32(UInt8(s[at + 2])) << 8 | UInt8(s[at + 3]);
}

// Overwrites four bytes in place, high byte first, and never lengthens the string, so the field
// has to exist already.
void put32(std::string& s, std::size_t at, UInt32 v)
{
    for (int i = 0; i < 4; ++i)
        s[at + i] = char(v >> (24 - 8 * i));
}

// The 516-byte style form of a current stored content: the style index, the first 516
// style bytes (as style version 2000) and the content from 814 on.
std::string style_form(const std::string& content, std::size_t end)
{
    // Bytes 518 to 813 drop out, so a panel content of 1216 bytes becomes 2 + 516 + 402 = 920. The
    // version stamp then lands on bytes 2 and 3, the start of the style, as 07 D0.
    std::string form = content.substr(0, 2) + content.substr(2, 516) + content.substr(814, end - 814);
    form[2] = char(2000 >> 8);
    form[3] = char(2000 & 0xFF);
    return form;
}

// A contents file of the current version written the way `version` stored it.
std::string older_file(const std::string& current, UInt32 version)
{
    // The file header keeps its size in every version written here; the version number at offset 8
    // is the one field that changes.
    std::string out = current.substr(0, kDocumentFileHeaderSize);
    put32(out, 8, version);
    std::size_t pos = kDocumentFileHeaderSize;
    while (pos < current.size()) {
        // Each record names its kind in byte 1 and its full length at 212. The block size for the
        // kind splits the record into the fixed block and the variable parts behind it. The
        // position advances by the old length, before the rewrite changes the sizes.
        const unsigned kind = UInt8(current[pos + 1]);
        const UInt32 length = be32(current, pos + 212), size = ObjectFileBlockSize(kind);
        const std::string rec = current.substr(pos, length);
        std::string parts = rec.substr(size);
        pos += length;
        if (version >= 808) {
            if (!IsTextKind(kind)) {
                out += rec;
                continue;
            }
            // From 808 on, a text block differs from the current one by the 308 bytes from 1460 to
            // 1767, which are left out. The block shrinks to 222 + 1238 + 32 + 16 = 1508 bytes, so
            // the length at 212 has to be written again.
            std::string block = rec.substr(0, 222) + rec.substr(222, 1238) + rec.substr(1768, 32) + rec.substr(1800, 16);
            put32(block, 212, UInt32(block.size() + parts.size()));
            out += block + parts;
            continue;
        }
        // Before 808 texts have no styled text: their last part goes.
        if (IsTextKind(kind))
            parts.erase(parts.size() - be32(rec, 1812));
        // The common head is 212 bytes from version 801 and 104 before it. Everything that follows
        // shifts with it, including the length field.
        std::string head = version >= 801 ? rec.substr(0, 212) : rec.substr(0, 104);
        if (version < 801) {
            // The state index and link key move into the packed word at 2; the state head
            // into the packed bits at 56.
            UInt16 word2 = UInt16(UInt8(head[2]) << 8 | UInt8(head[3]));
            // The top bit stays, the low seven bits come from offset 104 and the next five from
            // 108. With 1 at 104 and 2 at 108 the low part becomes 2 << 7 | 1 = 0x101.
            word2 = UInt16((word2 & 0x8000) | (be32(rec, 104) & 0x7F) | (be32(rec, 108) & 0x1F) << 7);
            head[2] = char(word2 >> 8);
            head[3] = char(word2);
            UInt32 packed = 0;
            // A zero at 56 means the object has no series, and the packed word then stays zero.
            if (be32(rec, 56)) {
                UInt32 series = UInt32(UInt8(rec[112])) >> 3 & 7;
                // The fields must match the bit positions of the version exactly. Series type 2
                // lands as 2 << 29 = 0x40000000 from version 730, but as 2 << 28 = 0x20000000
                // before it, where the target group has one bit less.
                packed = (be32(rec, 120) & 0x7F) | (UInt32(UInt8(rec[115])) & 0x7F) << 7 | (be32(rec, 116) & 0x7F) << 16;
                // From 730 the target group has six bits and the series type the top three.
                packed |= version >= 730 ? ((UInt32(UInt8(rec[114])) & 0x3F) << 23 | series << 29)
                                         : ((UInt32(UInt8(rec[114])) & 0x1F) << 23 | series << 28);
            }
            put32(head, 56, packed);
        }
        // Eight zero bytes make room for two 32-bit fields straight after the head: the record
        // length, filled in last, and the value that the current format keeps at 216.
        std::string block = head + std::string(8, '\0');
        const std::size_t lengthAt = head.size();
        put32(block, lengthAt + 4, be32(rec, 216));
        // The last four bytes of the text block are zero instead of the length at 1812, because
        // the styled text it measures was cut from the parts above. Kinds without a branch here
        // end after the two length fields.
        if (IsTextKind(kind)) {
            block += rec.substr(220, 2) + style_form(rec.substr(222, 1546), 1238) + rec.substr(1768, 32) + rec.substr(1800, 12)
                + std::string(4, '\0');
        } else if (IsPanelKind(kind)) {
            block += style_form(rec.substr(220, 1216), 1216);
        } else if (IsImageKind(kind)) {
            block += rec.substr(220, 268);
        }
        // Written last, since the length covers the finished block and its parts.
        put32(block, lengthAt, UInt32(block.size() + parts.size()));
        out += block + parts;
    }
    return out;
}

// The base fixture supplies the document, the object factories and save(); this class adds the one
// sample document that most of the tests share.
class OlderVersions : public ContentsDocumentTest {
protected:
    // Makes one object of each layout that older_file treats apart, with part sizes that are easy
    // to recognise: 40 and 30 picture bytes and 12 data bytes. New objects go to the front, so the
    // tests meet them in reverse order.
    void build()
    {
        gPageSize = { 700, 500 };
        set_zoom(100);
        make(kFrameObject, { 5, 5, 40, 40 });
        ObjectRecHandle text = make(kTextObject, { 50, 60, 90, 260 });
        // Nine single-byte characters, with é as 8E in Mac Roman. The next line sets the same
        // words as Unicode, so the two forms agree.
        TESetText("Caf\x8e sign", 9, TEHandle(lv::text_data(text)->teHandle));
        lv::set_object_text(text, u"Caf\u00e9 sign");
        ObjectRecHandle panel = make(kPanelObject, { 300, 20, 380, 200 });
        lv::panel_data(panel)->style.mainFill = 7;
        make_series(panel, 2, { true, true, true });
        make(kPictureObject, { 10, 300, 60, 360 });
        (*gTopObjectHandle)->thePicHandle = bytes_handle(40, 5);
        ObjectRecHandle image = make(kImageObjectB, { 500, 20, 560, 90 });
        (*image)->thePicHandle = bytes_handle(30, 9);
        SetHandleSize((*image)->dataHandle, 12);
        std::memset(*(*image)->dataHandle, 0x33, 12);
        StoreListInControlBlock();
    }
};

// The versions stand on both sides of each layout change: 729 and 750 around 730, 750 and 801
// around 801, 802 and 808 around 808. The pair 808 and 815 lies around 813, where the expected
// hyphenation setting changes.
TEST_F(OlderVersions, EachUpgradableVersionReadsIntoCurrentRecords)
{
    build();
    const std::string current = save();
    lv::test::dispose_current_list();
    for (UInt32 version : { 575u, 600u, 704u, 710u, 729u, 750u, 801u, 802u, 808u, 815u, 820u }) {
        SCOPED_TRACE(version);
        ASSERT_EQ(lv::read_document_contents(older_file(current, version), false), kReadSucceeded) << lv::last_contents_error();
        EXPECT_EQ(gDocumentFileVersion, version);
        EXPECT_EQ(CountObjects(), 5);
        ObjectRecHandle h = gTopObjectHandle; // front-most first
        ASSERT_EQ((*h)->type(), kImageObjectB);
        EXPECT_EQ(GetHandleSize((*h)->dataHandle), 12);
        // The last of the twelve bytes shows that the whole part arrived, not just a handle of the
        // right size.
        EXPECT_EQ((*(*h)->dataHandle)[11], 0x33);
        EXPECT_EQ(GetHandleSize((*h)->thePicHandle), 30);
        h = (*h)->NextObjectRecH;
        ASSERT_EQ((*h)->type(), kPictureObject);
        EXPECT_EQ(GetHandleSize((*h)->thePicHandle), 40);
        h = (*h)->NextObjectRecH;
        ASSERT_EQ((*h)->type(), kPanelObject);
        EXPECT_EQ(lv::panel_data(h)->style.mainFill, 7);
        // The stored style said 2000, so 2013 shows that the reader converted it and did not copy
        // it through.
        if (version < 808) { // converted from the 516-byte style form
            EXPECT_EQ(lv::panel_data(h)->style.styleVersion, 2013);
        }
        ASSERT_TRUE(HasAlternateStates(h));
        EXPECT_EQ((*(*h)->alternateStatesH)->stateCount(), 3);
        // This fails if the reader takes the series type from the wrong bits on either side of
        // version 730.
        EXPECT_EQ((*(*h)->alternateStatesH)->imageSeriesType(), 2u);
        EXPECT_TRUE((*(*h)->alternateStatesH)->states[2]);
        h = (*h)->NextObjectRecH;
        ASSERT_EQ((*h)->type(), kTextObject);
        EXPECT_EQ(lv::object_text(h), u"Caf\u00e9 sign");
        EXPECT_EQ((*h)->hyphenationRadioSetting(), version < 813 ? 2u : 0u);
        EXPECT_EQ((*h)->editorSize.h, 720);
        EXPECT_EQ((*h)->opacity(), 100u);
        h = (*h)->NextObjectRecH;
        ASSERT_EQ((*h)->type(), kFrameObject);
        EXPECT_EQ((*h)->actualRect.right, 40);
        lv::test::dispose_current_list();
    }
}

TEST_F(OlderVersions, RefusedOlderRecords)
{
    build();
    const std::string current = save();
    lv::test::dispose_current_list();
    // Texts of 803-807 keep their edit state past their block; versions before 575 (and
    // 574, laid out apart) are not read yet. All are refused whole.
    for (UInt32 version : { 805u, 574u, 560u }) {
        SCOPED_TRACE(version);
        // Version 805 borrows the 801 layout, and 574 and 560 borrow the 710 layout. The next line
        // stamps the number under test over the borrowed one.
        std::string file = older_file(current, version >= 808 ? 808 : (version >= 801 ? 801 : 710));
        put32(file, 8, version);
        EXPECT_EQ(lv::read_document_contents(file, false), kReadFormatFailure);
        EXPECT_EQ(CountObjects(), 0);
    }
}

// The upgrade drops an older text whose text is empty, and with it the series it shows:
// the states stored after it are refused as states without their object, not read into
// the freed series record.
TEST_F(OlderVersions, ADroppedTextTakesItsSeriesWithIt)
{
    gPageSize = { 700, 500 };
    set_zoom(100);
    make(kFrameObject, { 5, 5, 40, 40 });
    // No text is set, which makes this the empty text that the upgrade drops. The shared sample
    // document has words in its text and would not reach this case.
    ObjectRecHandle text = make(kTextObject, { 50, 60, 90, 260 });
    make_series(text, 2, { true, true, true });
    const std::string current = save();
    lv::test::dispose_current_list();
    for (UInt32 version : { 710u, 801u }) {
        SCOPED_TRACE(version);
        // Counted before each read, so that equality afterwards shows the refused read gave back
        // every handle it had made.
        const std::size_t handles = lv::live_handle_count();
        EXPECT_EQ(lv::read_document_contents(older_file(current, version), false), kReadFormatFailure);
        EXPECT_STREQ(lv::last_contents_error(), "an alternate state has no object before it");
        EXPECT_EQ(CountObjects(), 0);
        EXPECT_EQ(lv::live_handle_count(), handles);
    }
}

TEST_F(OlderVersions, MutatedOlderFilesNeverBreakTheUpgrade)
{
    build();
    const std::string current = save();
    lv::test::dispose_current_list();
    const std::size_t handles = lv::live_handle_count();
    // A fixed seed gives the same mutations on every run, so a failure can be found again from its
    // version and mutation number.
    std::mt19937 random(710820);
    for (UInt32 version : { 750u, 801u, 815u }) {
        const std::string good = older_file(current, version);
        for (int i = 0; i < 500; ++i) {
            std::string bad = good;
            for (int e = 0, n = 1 + int(random() % 3); e < n; ++e) {
                // Edits stay behind the header, so the version number survives and the intended
                // upgrade path is the one exercised.
                std::size_t at = kDocumentFileHeaderSize + random() % (bad.size() - kDocumentFileHeaderSize);
                // About a third of the edits replace a whole 32-bit field, if four bytes remain.
                // 0xFFFFFFF0 tries lengths that wrap when something is added, since 16 more gives
                // zero; values below 2048 try plausible but wrong sizes.
                if (random() % 3 == 0 && at + 4 <= bad.size())
                    put32(bad, at, random() % 2 ? 0xFFFFFFF0u : UInt32(random() % 2048));
                else
                    bad[at] = char(random());
            }
            SInt16 result = lv::read_document_contents(bad, false);
            // Both results are acceptable, because an edit may hit a byte that does not matter.
            // What counts is that a refusal leaves no objects and that neither outcome leaks a
            // handle.
            ASSERT_TRUE(result == kReadSucceeded || result == kReadFormatFailure) << version << " mutation " << i;
            if (result != kReadSucceeded) {
                ASSERT_EQ(CountObjects(), 0);
            }
            lv::test::dispose_current_list();
            ASSERT_EQ(lv::live_handle_count(), handles) << version << " mutation " << i;
        }
    }
}

// A saved package whose contents file each older version wrote opens as the document it
// holds, and saving it again stores the current version that reopens the same.
TEST_F(OlderVersions, PackagesOfEachOlderVersionOpenAndSaveAsCurrent)
{
    ASSERT_EQ(CreateTemporaryFolder(), 1);
    char tmpl[] = "/tmp/lv-older-test-XXXXXX";
    ASSERT_TRUE(::mkdtemp(tmpl));
    const std::string dir = tmpl;
    m_block->wWindow = Ref32<OpaqueWindowPtr> { 1 };
    NewImageCatalog(m_block.get());
    // Given up however the test ends.
    struct Cleanup {
        WindowControlBlock* block;
        std::string dir;
        // A failed ASSERT returns from the test body, and this destructor still runs then. The
        // block belongs to the fixture and outlives it. The folder check is an EXPECT because a
        // fatal assertion cannot be used in a destructor.
        ~Cleanup()
        {
            DisposeImageCatalog(block);
            lv::release_temporary_folder();
            EXPECT_EQ(lv::delete_item_recursively(dir), noErr);
        }
    } cleanup { m_block.get(), dir };
    build();
    // A Pascal string: the first byte, 0x0A, is the length of the ten characters that follow.
    static const UInt8 kUntitled[] = "\x0aUntitled-1";
    ASSERT_EQ(InitNewDocumentPackage(kUntitled), noErr);
    const std::string package = dir + "/Older.zqdx", contents = package + "/contents/ZQDoc.zqx";
    ASSERT_EQ(SaveDocumentPackage(m_block.get(), package), noErr);
    std::stringstream saved;
    saved << std::ifstream(contents, std::ios::binary).rdbuf();
    const std::string current = saved.str();
    FSRef item {};
    ASSERT_EQ(lv::ref_from_path(package, &item), noErr);

    auto kinds = [] {
        std::vector<int> out;
        for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
            out.push_back((*h)->type());
        return out;
    };
    const std::vector<int> expected { kImageObjectB, kPictureObject, kPanelObject, kTextObject, kFrameObject };
    for (UInt32 version : { 575u, 600u, 704u, 710u, 729u, 750u, 801u, 802u, 808u, 815u, 820u }) {
        SCOPED_TRACE(version);
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the package is opened. Each pass starts from the first save, not from the file the
        // previous pass wrote.
        std::ofstream(contents, std::ios::binary | std::ios::trunc) << older_file(current, version);
        ASSERT_EQ(OpenDocumentFile(nullptr, &item, false, true, true), noErr);
        EXPECT_EQ(kinds(), expected);
        ASSERT_EQ(SaveDocumentPackage(m_block.get(), package), noErr);
        std::stringstream again;
        again << std::ifstream(contents, std::ios::binary).rdbuf();
        EXPECT_EQ(be32(again.str(), 8), UInt32(kDocumentFileVersion));
        // Opened a second time, so the checks below look at what was saved and not at the objects
        // still in memory.
        ASSERT_EQ(OpenDocumentFile(nullptr, &item, false, true, true), noErr);
        EXPECT_EQ(kinds(), expected);
        ObjectRecHandle text = gTopObjectHandle;
        while (text && *text && (*text)->type() != kTextObject)
            text = (*text)->NextObjectRecH;
        ASSERT_TRUE(text);
        EXPECT_EQ(lv::object_text(text), u"Caf\u00e9 sign");
    }
}

}
