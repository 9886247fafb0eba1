/*
 * Checks how a document's page setup record is loaded, repaired, converted and saved, and how the
 * document kind, layout marks, size limit and saved setups menu act on it. The fixture makes a
 * bare document block current and opens a scratch resource file, into which the tests write
 * records of chosen versions. Most calls under test take no record argument and work on the global
 * current template, so the tests set or clear that template first and read the outcome from it.
 * Resource lookups depend on which file is current, so that file must be selected again after it
 * is reopened.
 */
#include "documents/records/PageSetupRecord.h"

#include "documents/records/ResourceFlippers.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/PageViewState.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"
#include "support/ProgramState.h"
#include "model/VisualizerSettings.h"
#include "visualizer/records/VisualizerTypes.h"
#include "visualizer/ZQVisualizer.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"
#include "platform/files/TempFolder.h"
#include "platform/toolbox/Menus.h"
#include "foundation/PreferencesRecord.h"
#include "foundation/files/ApplicationResourceFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A document made current with a scratch resource file for its 'docX'/'docC' records.
class PageSetup : public ::testing::Test {
protected:
    // The template and page size are saved before a test can touch them. The four preference bytes
    // at offset 12 are zeroed because one test writes a version mark there, and loading depends on
    // it.
    void SetUp() override
    {
        lv::test::reset_program_state();
        m_block = std::make_unique<WindowControlBlock>();
        m_block->wWindowKind = kDocumentWindowKind;
        MakeDocumentCurrent(m_block.get(), false);
        m_saved = gCurDocTemplate;
        m_page = gPageSize;
        std::memset(gPreferencesRecord + 12, 0, 4);
        // The records below are written in host order and stored big-endian.
        InstallResourceTypeFlippers();
        lv::reopen_application_resources();
        gAppResFile = lv::application_resource_file();
        m_spec = m_folder.fileSpec("Setup.rsrc");
        FSpCreateResFile(&m_spec, FOUR_CHAR_CODE("ZQLX"), FOUR_CHAR_CODE("ZQDX"), 0);
        m_file = FSpOpenResFile(&m_spec, fsRdWrPerm);
        ASSERT_GE(m_file, 0);
        // Makes the scratch file current, so that AddResource and the Get1Resource and
        // Count1Resources calls work on it.
        UseResFile(m_file);
    }
    // The globals must let go of the file and the block here: one test points gAppResFile at the
    // scratch file, and the block is freed with the fixture after this returns.
    void TearDown() override
    {
        CloseResFile(m_file);
        gAppResFile = kResFileNotOpened;
        gCurDocTemplate = m_saved;
        gPageSize = m_page;
        gCurrentWindow = nullptr;
        lv::test::reset_program_state();
    }

    // Stores the bytes as a resource and keeps nothing in memory, so a later load has to read them
    // from the file.
    void add(ResType type, const void* bytes, Size size, ResID id = kDocTemplateResourceID, const char* name = "")
    {
        Handle h = NewHandle(size);
        std::memcpy(*h, bytes, size_t(size));
        Str255 pname;
        lv::set_pstring(pname, name);
        AddResource(h, type, id, pname);
        ASSERT_EQ(ResError(), noErr);
        WriteResource(h);
        // After AddResource the handle belongs to the resource map. Detaching gives it back;
        // disposing it without that would leave the map with a freed handle.
        DetachResource(h);
        DisposeHandle(h);
    }
    // A valid poster setup, 300 high and 400 wide. Both the kind and the size differ from the
    // application's own one-page 612 by 792, so a test can tell which of the two was loaded.
    static DocTemplate record(SInt16 version, SInt32 opacity)
    {
        DocTemplate t = lv::builtin_doc_template();
        t.overallBounds = t.businessBounds = { 0, 0, 300, 400 };
        t.version = version;
        t.foldUpDescription.templateOpacity = opacity;
        t.docSetupDocKind = kDocKindPoster;
        return t;
    }

    lv::test::TempFolder m_folder;
    FSSpec m_spec {};
    ResFileRefNum m_file = -1;
    DocTemplate m_saved {};
    Point m_page {};
    std::unique_ptr<WindowControlBlock> m_block;
};

// The cases show two thresholds: a stored opacity counts at 820 but not at 810, and a version as
// old as 700 is also raised to 822, while 810 keeps its number.
TEST_F(PageSetup, LoadingRepairsWhatItCannotTrust)
{
    struct Case {
        const char* name;
        DocTemplate stored;
        SInt16 version;
        SInt32 opacity;
    };
    DocTemplate badOpacity = record(820, 0);
    DocTemplate tooOld = record(700, 40);
    // An image reference that must not survive the load, because the record's version is too old
    // for it to be relied on.
    tooOld.imageType = 3;
    tooOld.imageID = 129;
    const Case cases[] = {
        { "version 700 becomes current with full opacity", tooOld, 822, 100 },
        { "version 810 keeps its version, opacity 100", record(810, 40), 810, 100 },
        { "version 820 keeps its opacity", record(820, 40), 820, 40 },
        { "an opacity outside 1-100 becomes 100", badOpacity, 820, 100 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        add(FOUR_CHAR_CODE("docX"), &c.stored, kDocTemplateSize);
        // Cleared before each load, so that a value left by the previous case cannot satisfy the
        // checks.
        gCurDocTemplate = {};
        EXPECT_TRUE(LoadDocTemplate(false));
        EXPECT_EQ(gCurDocTemplate.version, c.version);
        EXPECT_EQ(gCurDocTemplate.foldUpDescription.templateOpacity, c.opacity);
        EXPECT_EQ(gCurDocTemplate.docSetupDocKind, kDocKindPoster);
        if (c.stored.version == 700) {
            EXPECT_EQ(gCurDocTemplate.imageType, 0) << "a background reference of an unknown version is dropped";
        }
        // All cases use the same type and ID, so the record has to go before the next one is
        // added.
        RemoveResource(Get1Resource(FOUR_CHAR_CODE("docX"), kDocTemplateResourceID));
    }
}

// Each record breaks one rule and is otherwise current: the first has an empty page rectangle, the
// second is cut to 600 bytes.
TEST_F(PageSetup, UntrustworthyRecordsFallBackToTheApplicationsSetup)
{
    DocTemplate empty = record(822, 50);
    empty.overallBounds = {};
    DocTemplate shortRecord = record(822, 50);
    for (auto [bytes, size] : { std::pair<const void*, Size>(&empty, kDocTemplateSize), { &shortRecord, 600 } }) {
        add(FOUR_CHAR_CODE("docX"), bytes, size);
        gCurDocTemplate = {};
        LoadDocTemplate(false);
        // 792 by 612 is the application's page, whereas the short record asked for 300 by 400.
        EXPECT_EQ(gCurDocTemplate.overallBounds.bottom, 792);
        EXPECT_EQ(gCurDocTemplate.overallBounds.right, 612);
        EXPECT_EQ(gCurDocTemplate.docSetupDocKind, kDocKindOnePage);
        RemoveResource(Get1Resource(FOUR_CHAR_CODE("docX"), kDocTemplateResourceID));
    }
    // Preferences written by another version: their stored setup is not read.
    DocTemplate good = record(822, 50);
    add(FOUR_CHAR_CODE("docX"), &good, kDocTemplateSize);
    // The record in the file is a valid poster, so a one-page result means that this mark alone
    // kept it from being used.
    std::memcpy(gPreferencesRecord + 12, "ZQX1", 4);
    LoadDocTemplate(false);
    EXPECT_EQ(gCurDocTemplate.docSetupDocKind, kDocKindOnePage);
}

// Follows one document through its life: the older 'docC' form is converted on load, a 'docX'
// record takes over from it, and saving leaves the newer form alone in the file.
TEST_F(PageSetup, OlderRecordsConvertAndSavingLeavesOnlyTheCurrentForm)
{
    DocTemplate old = record(500, 30);
    // All flags are set, so the check on the low three bits proves that conversion cleared them
    // and did not just find them zero.
    old.flags20 = 0xFFFF;
    old.docSetupDocKind = 0;
    add(FOUR_CHAR_CODE("docC"), &old, kOldDocTemplateSize);
    LoadDocTemplate(false);
    EXPECT_EQ(gCurDocTemplate.version, 822);
    EXPECT_EQ(gCurDocTemplate.overallBounds.right, 400);
    EXPECT_EQ(gCurDocTemplate.measurementUnit, 1);
    EXPECT_EQ(gCurDocTemplate.foldUpDescription.templateOpacity, 100);
    EXPECT_EQ(gCurDocTemplate.docSetupDocKind, 0);
    EXPECT_EQ(gCurDocTemplate.flags20 & 7, 0) << "no hidden template, no template file, no overlay";

    // With both forms the current one wins; saving removes the older.
    DocTemplate current = record(822, 70);
    // Opacity 70 is found in this record alone, as the older one holds 30 and converts to 100. It
    // therefore tells which form was read.
    add(FOUR_CHAR_CODE("docX"), &current, kDocTemplateSize);
    LoadDocTemplate(false);
    EXPECT_EQ(gCurDocTemplate.foldUpDescription.templateOpacity, 70);
    gCurDocTemplate.gridColumns = 7;
    ASSERT_EQ(WriteDocTemplateResource(), noErr);
    // Closing and reopening makes the counts and the load below reflect the file itself. The new
    // reference number replaces the old one in m_file, which TearDown closes.
    CloseResFile(m_file);
    m_file = FSpOpenResFile(&m_spec, fsRdWrPerm);
    UseResFile(m_file);
    EXPECT_EQ(Count1Resources(FOUR_CHAR_CODE("docC")), 0);
    EXPECT_EQ(Count1Resources(FOUR_CHAR_CODE("docX")), 1);
    gCurDocTemplate = {};
    LoadDocTemplate(false);
    EXPECT_EQ(gCurDocTemplate.gridColumns, 7);
    EXPECT_EQ(gCurDocTemplate.foldUpDescription.templateOpacity, 70);
}

// For each kind this lists the template type and model category it brings, and whether it turns
// the centre marks off.
TEST_F(PageSetup, SettingTheKindSetsItsTemplateAndModel)
{
    struct Case {
        UInt8 kind;
        SInt32 templateType;
        SInt16 model;
        bool clearsMarks;
    };
    const Case cases[] = {
        { 1, 0, 0, false }, { 4, 0, 0, false }, { 5, 12, 3, true }, { 6, 1, 2, true }, { 7, 0, 9, false }, { 8, 100, 1, true },
    };
    // The array is indexed by kind minus one, so entry 5 belongs to kind 6. That is the kind
    // expected to end on menu item 14 below; the others end on item 1.
    gDocKindDefaultMenuItems[5] = 14;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        // The flags are switched on again for every case, so a cleared flag is the work of this
        // call and not of an earlier one.
        gCurDocTemplate.set_useTemplateFile(1);
        gCurDocTemplate.set_showCenterMarks(1);
        gCurDocTemplate.set_showLayoutGrid(1);
        EXPECT_TRUE(SetDocKind(c.kind));
        EXPECT_EQ(gCurDocTemplate.foldUpDescription.templateType, c.templateType);
        EXPECT_EQ(gCurDocControlBlock->wDocumentWindow.wVisualizerSettings.modelCategory, c.model);
        EXPECT_EQ(gCurDocTemplate.showCenterMarks(), c.clearsMarks ? 0u : 1u);
        EXPECT_EQ(gCurDocTemplate.useTemplateFile(), 0u);
        EXPECT_EQ(gCurDocTemplate.templateMenuItemNum, c.kind == 6 ? 14 : 1);
    }
    // An unknown kind is reported as false but is still stored in the template, so a caller cannot
    // take false to mean that nothing changed.
    EXPECT_FALSE(SetDocKind(9));
    EXPECT_EQ(gCurDocTemplate.docSetupDocKind, 9);
}

TEST_F(PageSetup, LayoutMarksCycleByDocument)
{
    // Packs the marks into one number: 1 for the safe areas of a video document or the printable
    // area of another, 2 for centre marks, 4 for the layout grid. For example, 3 is the area with
    // centre marks and 5 the area with the grid.
    auto state = [] {
        const DocTemplate& t = gCurDocTemplate;
        return (t.docIsVideoBased() ? t.showSafeAreas() : t.showPrintableArea()) | t.showCenterMarks() << 1
            | t.showLayoutGrid() << 2;
    };
    struct Case {
        const char* name;
        bool video;
        Point page;
        std::vector<unsigned> sequence;
    };
    // Print goes through all the listed combinations. Video skips 5, the area with the grid, and a
    // 100 by 100 video frame also skips 1 and 3, so its safe areas never come up while cycling.
    const Case cases[] = {
        { "print", false, { 792, 612 }, { 0, 1, 3, 5, 2, 4, 0 } },
        { "video", true, { 480, 720 }, { 0, 1, 3, 2, 4, 0 } },
        { "small video", true, { 100, 100 }, { 0, 2, 4, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing all flags gives state 0, the first entry of each sequence; the loop therefore
        // compares from entry 1. The video flag lives in the same word and must be set after this.
        gCurDocTemplate.flags20 = 0;
        gCurDocTemplate.set_docIsVideoBased(c.video);
        gPageSize = c.page;
        for (size_t i = 1; i < c.sequence.size(); ++i) {
            CycleLayoutDisplay(true);
            EXPECT_EQ(state(), c.sequence[i]) << "step " << i;
        }
    }
    // Normalising alone: a video frame never shows the grid with another mark.
    gCurDocTemplate.set_showSafeAreas(1);
    gCurDocTemplate.set_showLayoutGrid(1);
    // The document is still the small video frame. State 1 | 4 = 5 goes in, and with false no step
    // is taken: the grid is dropped and the safe areas stay.
    CycleLayoutDisplay(false);
    EXPECT_EQ(state(), 1u);
}

TEST_F(PageSetup, ThePageStaysWithinTheLargestSize)
{
    gCurDocTemplate = lv::builtin_doc_template();
    // The rectangle runs top, left, bottom, right, so the page is 9000 wide and 700 high. The
    // width is cut to the limit, the height stays, and the business bounds follow the new width.
    gCurDocTemplate.overallBounds = { 0, 0, 700, 9000 };
    ClampPageToMaximumSize();
    EXPECT_EQ(gCurDocTemplate.overallBounds.right, kMaximumPageExtent);
    EXPECT_EQ(gCurDocTemplate.overallBounds.bottom, 700);
    EXPECT_EQ(gCurDocTemplate.businessBounds.right, kMaximumPageExtent);

    // A fold-up box too large: its lengths are halved once and the page follows.
    gCurDocTemplate.docSetupDocKind = kDocKindFoldUpBox;
    gCurDocTemplate.foldUpDescription.templateType = 1;
    // A reference into the current template, so the lengths read after the clamp are the changed
    // ones.
    ConstructionDescription& c = gCurDocTemplate.foldUpDescription;
    c.foldUpWidth = 40;
    c.foldUpHeight = 90;
    c.foldUpDepth = 20;
    // The order matters: the geometry call derives the template bounds from the three lengths, and
    // the fit then copies those bounds to the page. The assertion after them makes sure the page
    // really is too large before the clamp is tried.
    ComputeFoldUpTemplateGeometry();
    FitPageToTemplateBounds();
    ASSERT_GT(gCurDocTemplate.overallBounds.bottom, kMaximumPageExtent);
    ClampPageToMaximumSize();
    EXPECT_FLOAT_EQ(c.foldUpWidth, 20);
    EXPECT_FLOAT_EQ(c.foldUpHeight, 45);
    EXPECT_FLOAT_EQ(c.foldUpDepth, 10);
    // The page has to match the bounds of the halved box, not simply be cut off at the limit, or
    // it would no longer hold the whole template.
    EXPECT_TRUE(EqualRect(&gCurDocTemplate.overallBounds, &c.templateBounds));
}

// The IDs are added out of order, and the menu is expected sorted by ID, with a divider wherever
// the thousands digit changes. From 2100 to 5000 there is still just one divider, although 3000
// and 4000 are skipped.
TEST_F(PageSetup, SavedSetupsMenuSeparatesThousands)
{
    // The saved setups of a scratch "application" file.
    for (ResID id : { 5000, 1500, 2100, 1000 }) {
        DocTemplate t = record(822, 100);
        // Marks one setup as the default for its kind. It comes after two setups and a divider, so
        // its menu item is 4, the number checked below.
        t.set_useAsDefaultForDocKind(id == 2100);
        t.docSetupDocKind = kDocKindBanner;
        add(FOUR_CHAR_CODE("docZ"), &t, kDocTemplateSize, id, ("Setup " + std::to_string(id)).c_str());
    }
    // The menu is built from the application file, so the scratch file has to take that role
    // first.
    gAppResFile = m_file;
    Str255 title;
    lv::set_pstring(title, "Saved Setups");
    MenuRef menu = NewMenu(kSavedSetupsMenuID, title);
    InsertMenu(menu, 0);
    BuildSavedSetupsMenu();
    std::vector<std::string> items;
    for (UInt16 i = 1; i <= CountMenuItems(menu); ++i) {
        Str255 text;
        GetMenuItemText(menu, i, text);
        items.push_back(lv::pstring_to_std(text));
    }
    const std::vector<std::string> expected { "Setup 1000", "Setup 1500", "-", "Setup 2100", "-", "Setup 5000" };
    EXPECT_EQ(items, expected);
    EXPECT_EQ(gDocKindDefaultMenuItems[kDocKindBanner - 1], 4);

    // Choosing a setup copies it with its menu item; a missing name changes nothing.
    gCurDocTemplate = lv::builtin_doc_template();
    // Item 6 is "Setup 5000", as dividers count as items too. The template was reset just before,
    // so the banner kind can only come from this setup.
    ApplySavedSetup(6, false);
    EXPECT_EQ(gCurDocTemplate.docSetupDocKind, kDocKindBanner);
    EXPECT_EQ(gCurDocTemplate.templateMenuItemNum, 6);
    EXPECT_EQ(gCurDocTemplate.customSizeDocBasis(), 0u);
    // The menu leaves the menu list before it is disposed; otherwise the list would keep a freed
    // menu.
    DeleteMenu(kSavedSetupsMenuID);
    DisposeMenu(menu);
}

// Runs against the application's own resources, not scratch records, so it fails if a shipped
// setup is missing or is filed under the wrong kind.
TEST_F(PageSetup, TheApplicationsSetupsLoad)
{
    MenuRef menu = GetMenu(kSavedSetupsMenuID);
    ASSERT_TRUE(menu);
    InsertMenu(menu, 0);
    BuildSavedSetupsMenu();
    for (UInt8 kind = 1; kind <= 8; ++kind) {
        SCOPED_TRACE(int(kind));
        const SInt16 item = gDocKindDefaultMenuItems[kind - 1];
        ASSERT_GT(item, 4) << "every kind has a default saved setup";
        ApplySavedSetup(item, false);
        EXPECT_EQ(gCurDocTemplate.docSetupDocKind, kind);
        EXPECT_FALSE(EmptyRect(&gCurDocTemplate.overallBounds));
        // For these two kinds the page is derived from the folded template, so the two rectangles
        // have to agree after the setup is applied.
        if (kind == kDocKindFoldUpBox || kind == kDocKindGiftBag) {
            EXPECT_TRUE(EqualRect(&gCurDocTemplate.overallBounds, &gCurDocTemplate.foldUpDescription.templateBounds));
        }
    }
    gCurDocTemplate = {};
    LoadDocTemplate(true);
    EXPECT_EQ(gCurDocTemplate.overallBounds.bottom, 792);
    EXPECT_EQ(gCurDocTemplate.foldUpDescription.templateOpacity, 100);
    DeleteMenu(kSavedSetupsMenuID);
    DisposeMenu(menu);
}

}
