// A document's links go with it: the web buttons' links (the image-series group list) and
// the objects' web links are saved in the contents file's resource fork, read back when the
// document is opened, and a reopened document saves the same bytes again.
#include "documents/ContentsDocumentFixture.h"

#include "documents/DocumentPackage.h"
#include "documents/ImageCatalog.h"
#include "export/ButtonLinks.h"
#include "model/AlternateStateRec.h"
#include "model/AlternateStates.h"
#include "model/ImageSeries.h"
#include "model/ObjectListUtilities.h"
#include "model/ObjectWebLinks.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/PackageSwap.h"
#include "platform/files/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Every file under the folder with its bytes, by relative path.
std::map<std::string, std::string> files_under(const std::string& root)
{
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file())
            continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        out[fs::relative(e.path(), root).string()] = s.str();
    }
    return out;
}

std::string handle_bytes(Handle h)
{
    return h && *h ? std::string(reinterpret_cast<const char*>(*h), std::size_t(GetHandleSize(h))) : std::string();
}

class DocumentLinks : public lv::test::ContentsDocumentTest {
protected:
    void SetUp() override
    {
        ContentsDocumentTest::SetUp();
        ASSERT_EQ(CreateTemporaryFolder(), 1);
        char tmpl[] = "/tmp/lv-links-test-XXXXXX";
        ASSERT_TRUE(::mkdtemp(tmpl));
        m_dir = tmpl;
        m_block->wWindow = Ref32<OpaqueWindowPtr> {1};
        NewImageCatalog(m_block.get());
    }
    void TearDown() override
    {
        DisposeImageCatalog(m_block.get());
        lv::release_temporary_folder();
        EXPECT_EQ(lv::delete_item_recursively(m_dir), noErr);
        ContentsDocumentTest::TearDown();
    }

    // A target series of three states with a web link, and a button of four states whose
    // links name two of them.
    void build_linked_document()
    {
        ObjectRecHandle target = make(kPanelObject, {20, 200, 80, 260});
        TypedHandle<AlternateStateRec> t = make_series(target, 3, {true, true, true});
        (*t)->targetGroupID = 1;
        Str255 url {};
        lv::set_pstring(url, "https://example.org/a?b=1&c=\"2\"");
        ASSERT_TRUE(SetObjectURL(target, url));
        m_button = make(kPanelObject, {20, 20, 80, 120});
        TypedHandle<AlternateStateRec> b = make_series(m_button, 1, {true, true, true, true});
        gImageSeriesGroupList = NewHandleClear(kImageSeriesGroupListSize);
        // An entry before the button's that nothing uses: reading drops it.
        m_entry = AllocateButtonLinkEntry();
        m_entry = AllocateButtonLinkEntry();
        ASSERT_EQ(m_entry, 2);
        (*b)->targetGroupID = UInt8(m_entry);
        ButtonLinkEntry entry;
        ASSERT_TRUE(ReadButtonLinkEntry(m_entry, &entry));
        entry.codes = {EncodeButtonLinkCode({kLinkShowAndKeep, 1, 2}), EncodeButtonLinkCode({kLinkToggle, 1, 0}),
            EncodeButtonLinkCode({kLinkShowNext, 1, 1})};
        ASSERT_TRUE(WriteButtonLinkEntry(m_entry, entry));
    }

    std::string save(const std::string& name)
    {
        static const UInt8 kUntitled[] = "\x0aUntitled-1";
        EXPECT_EQ(InitNewDocumentPackage(kUntitled), noErr);
        const std::string package = m_dir + "/" + name;
        EXPECT_EQ(SaveDocumentPackage(m_block.get(), package), noErr);
        return package;
    }

    void reopen(const std::string& package)
    {
        lv::test::dispose_current_list();
        FSRef item {};
        ASSERT_EQ(lv::ref_from_path(package, &item), noErr);
        FSSpec read {};
        ASSERT_EQ(OpenDocumentFile(&read, &item, false, true, false), noErr);
    }

    // The resources of one type in the package's contents file.
    static SInt16 count_in_fork(const std::string& package, ResType type)
    {
        const ResFileRefNum fork = lv::open_resource_file(package + "/contents/ZQDoc.zqx", false, fsRdPerm);
        if (fork < 0)
            return -1;
        const ResFileRefNum saved = CurResFile();
        UseResFile(fork);
        const SInt16 n = Count1Resources(type);
        CloseResFile(fork);
        UseResFile(saved);
        return n;
    }

    // The bytes of a resource of the package's contents file; empty when it has none.
    static std::string fork_resource(const std::string& package, ResType type, ResID id)
    {
        const ResFileRefNum fork = lv::open_resource_file(package + "/contents/ZQDoc.zqx", false, fsRdPerm);
        if (fork < 0)
            return {};
        const ResFileRefNum saved = CurResFile();
        UseResFile(fork);
        const std::string bytes = handle_bytes(Get1Resource(type, id));
        CloseResFile(fork);
        UseResFile(saved);
        return bytes;
    }

    static ObjectRecHandle object_of_series(unsigned type)
    {
        for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
            if (HasAlternateStates(h) && (*h)->imageSeriesType() == type)
                return h;
        return nullptr;
    }

    std::string m_dir;
    ObjectRecHandle m_button = nullptr;
    SInt16 m_entry = 0;
};

} // namespace

TEST_F(DocumentLinks, ButtonAndWebLinksSurviveSavingAndReopeningByteForByte)
{
    build_linked_document();
    const std::string package = save("Links.zqdx");
    EXPECT_EQ(count_in_fork(package, FOUR_CHAR_CODE("tarA")), 1);
    EXPECT_EQ(count_in_fork(package, FOUR_CHAR_CODE("strL")), 1);
    const std::string urls = handle_bytes(gObjectURLList);
    const std::string stored = handle_bytes(gImageSeriesGroupList);
    std::string groups = stored;
    groups.replace(16 + 8 * 1, 8, 8, '\0'); // the entry no button names

    // Another document's lists are in memory when this one is opened: they go.
    DisposeDocumentLinkLists();
    gImageSeriesGroupList = NewHandle(kImageSeriesGroupListSize);
    std::memset(*gImageSeriesGroupList, 0xFF, std::size_t(kImageSeriesGroupListSize));
    gObjectURLList = NewStringList();
    AppendStringListItem(gObjectURLList, reinterpret_cast<ConstStr255Param>("\x05other"));
    reopen(package);

    EXPECT_EQ(handle_bytes(gImageSeriesGroupList), groups);
    EXPECT_EQ(handle_bytes(gObjectURLList), urls);
    ObjectRecHandle button = object_of_series(1);
    ASSERT_TRUE(button);
    EXPECT_EQ((*GetAlternateStates(button))->targetGroupID, m_entry);
    ButtonLinkEntry entry;
    ASSERT_TRUE(ReadButtonLinkEntry(ButtonLinkEntryNumber(button), &entry));
    EXPECT_EQ(DecodeButtonLinkCode(entry.codes[0]).action, kLinkShowAndKeep);
    EXPECT_EQ(DecodeButtonLinkCode(entry.codes[0]).targetState, 2);
    EXPECT_EQ(DecodeButtonLinkCode(entry.codes[2]).action, kLinkShowNext);
    EXPECT_EQ(FindTargetSeriesObject(1), object_of_series(3));
    Str255 url {};
    ASSERT_TRUE(GetObjectURL(object_of_series(3), url));
    EXPECT_EQ(lv::pstring_to_std(url), "https://example.org/a?b=1&c=\"2\"");

    // The file holds the lists as they were in memory.
    EXPECT_EQ(fork_resource(package, FOUR_CHAR_CODE("tarA"), 2222), stored);
    EXPECT_EQ(fork_resource(package, FOUR_CHAR_CODE("strL"), 2121), urls);

    // Saved, reopened and saved again, every file of the package is byte-identical.
    save("Links.zqdx");
    const auto second = files_under(package);
    EXPECT_EQ(fork_resource(package, FOUR_CHAR_CODE("tarA"), 2222), groups);
    reopen(package);
    EXPECT_EQ(handle_bytes(gImageSeriesGroupList), groups);
    save("Links.zqdx");
    const auto third = files_under(package);
    ASSERT_EQ(third.size(), second.size());
    for (const auto& [name, bytes] : second)
        EXPECT_TRUE(third.at(name) == bytes) << name;
}

TEST_F(DocumentLinks, ADocumentWithoutLinksKeepsNoneAndDamagedListsReadAsEmpty)
{
    build_linked_document();
    const std::string package = save("Plain.zqdx");
    // The links go: the button and the target series lose their states, the URL its object.
    lv::test::dispose_current_list();
    DisposeDocumentLinkLists();
    make(kPanelObject, {20, 20, 80, 120});
    gObjectURLList = NewStringList();
    save("Plain.zqdx");
    EXPECT_EQ(count_in_fork(package, FOUR_CHAR_CODE("tarA")), 0) << "no stale copy is read back";
    EXPECT_EQ(count_in_fork(package, FOUR_CHAR_CODE("strL")), 0);

    // A fork whose lists are damaged: a URL list counting more strings than it holds, and
    // a group list of three bytes. The document opens with an empty URL list and a cleared
    // group list.
    {
        const ResFileRefNum fork = lv::open_resource_file(package + "/contents/ZQDoc.zqx", false, fsRdWrPerm);
        ASSERT_GE(fork, 0);
        const ResFileRefNum saved = CurResFile();
        UseResFile(fork);
        Handle urls = NewHandle(6);
        std::memcpy(*urls, "\x00\x05\x03" "ab\x09", 6);
        AddResource(urls, FOUR_CHAR_CODE("strL"), 2121, reinterpret_cast<ConstStr255Param>("\x00"));
        EXPECT_EQ(ResError(), noErr);
        Handle groups = NewHandle(3);
        std::memcpy(*groups, "\xFF\xFF\xFF", 3);
        AddResource(groups, FOUR_CHAR_CODE("tarA"), 2222, reinterpret_cast<ConstStr255Param>("\x00"));
        EXPECT_EQ(ResError(), noErr);
        CloseResFile(fork);
        UseResFile(saved);
    }
    reopen(package);
    EXPECT_EQ(CountObjects(), 1);
    EXPECT_EQ(CountStringListItems(gObjectURLList), 0);
    ASSERT_TRUE(gImageSeriesGroupList);
    EXPECT_EQ(handle_bytes(gImageSeriesGroupList), std::string(std::size_t(kImageSeriesGroupListSize), '\0'))
        << "the three bytes are no entry in use";
}

// A document merged into another brings its links along: its web links join the document's
// URL list, its target series take ids the document does not use, and its button takes a
// free entry of the document's group list whose codes name the renumbered target. The
// document's own links are as they were.
TEST_F(DocumentLinks, MergedObjectsKeepTheirLinksRenumberedIntoTheDocumentsLists)
{
    build_linked_document(); // target series 1 with a link; a button in entry 2 naming it
    const std::string package = save("Merged.zqdx");

    lv::test::dispose_current_list();
    DisposeDocumentLinkLists();
    const ObjectRecHandle ownTarget = make(kPanelObject, {300, 20, 360, 80});
    (*make_series(ownTarget, 3, {true, true}))->targetGroupID = 1;
    Str255 ownUrl {};
    lv::set_pstring(ownUrl, "https://example.org/own");
    ASSERT_TRUE(SetObjectURL(ownTarget, ownUrl));
    const ObjectRecHandle ownButton = make(kPanelObject, {300, 200, 360, 280});
    TypedHandle<AlternateStateRec> ownSeries = make_series(ownButton, 1, {true, true});
    gImageSeriesGroupList = NewHandleClear(kImageSeriesGroupListSize);
    const SInt16 ownEntry = AllocateButtonLinkEntry();
    ASSERT_EQ(ownEntry, 1);
    (*ownSeries)->targetGroupID = UInt8(ownEntry);
    ButtonLinkEntry own;
    ASSERT_TRUE(ReadButtonLinkEntry(ownEntry, &own));
    own.codes[0] = EncodeButtonLinkCode({kLinkShowAndKeep, 1, 1});
    ASSERT_TRUE(WriteButtonLinkEntry(ownEntry, own));
    ASSERT_TRUE(ReadButtonLinkEntry(ownEntry, &own));

    FSRef item {};
    ASSERT_EQ(lv::ref_from_path(package, &item), noErr);
    FSSpec read {};
    gImportIntoCurrentDocument = 1;
    const OSErr merged = OpenDocumentFile(&read, &item, false, false, false);
    gImportIntoCurrentDocument = 0;
    ASSERT_EQ(merged, noErr);
    ASSERT_EQ(CountObjects(), 4);

    ObjectRecHandle target = nullptr, button = nullptr;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH) {
        if (h == ownTarget || h == ownButton || !HasAlternateStates(h))
            continue;
        ((*h)->imageSeriesType() == 3 ? target : button) = h;
    }
    ASSERT_TRUE(target && button);

    // The document's own links.
    EXPECT_EQ((*GetAlternateStates(ownTarget))->targetGroupID, 1);
    EXPECT_EQ(ButtonLinkEntryNumber(ownButton), ownEntry);
    ButtonLinkEntry after;
    ASSERT_TRUE(ReadButtonLinkEntry(ownEntry, &after));
    EXPECT_EQ(after.codes, own.codes);
    Str255 url {};
    ASSERT_TRUE(GetObjectURL(ownTarget, url));
    EXPECT_EQ(lv::pstring_to_std(url), "https://example.org/own");

    // The merged ones, renumbered.
    const UInt8 newTarget = (*GetAlternateStates(target))->targetGroupID;
    EXPECT_EQ(newTarget, 2) << "the lowest id the document's target series leave free";
    EXPECT_EQ(FindTargetSeriesObject(newTarget), target);
    ASSERT_TRUE(GetObjectURL(target, url));
    EXPECT_EQ(lv::pstring_to_std(url), "https://example.org/a?b=1&c=\"2\"");
    EXPECT_EQ(CountStringListItems(gObjectURLList), 2);
    const SInt32 entryNumber = ButtonLinkEntryNumber(button);
    EXPECT_NE(entryNumber, 0);
    EXPECT_NE(entryNumber, ownEntry);
    EXPECT_TRUE(IsImageSeriesGroupInUse(entryNumber));
    ButtonLinkEntry links;
    ASSERT_TRUE(ReadButtonLinkEntry(entryNumber, &links));
    const struct {
        UInt8 action, state;
    } expected[] = {{kLinkShowAndKeep, 2}, {kLinkToggle, 0}, {kLinkShowNext, 1}};
    for (int k = 0; k < 3; ++k) {
        const ButtonLinkCode code = DecodeButtonLinkCode(links.codes[std::size_t(k)]);
        EXPECT_EQ(code.action, expected[k].action) << "state " << k + 1;
        EXPECT_EQ(code.targetGroupID, newTarget) << "state " << k + 1;
        EXPECT_EQ(code.targetState, expected[k].state) << "state " << k + 1;
    }
}
