/*
 * Checks how the style library's thumbnail pictures are looked up, numbered, shared and purged,
 * against a temporary resource file and two library records built in memory. The fixture makes
 * that file current and points gStyleLibraryRefNum at it, so the pictures a test adds and those
 * the tested calls remove are in the same place. Removal is judged by listing the picture ids left
 * in the file. A separate test without the fixture covers the library's menu.
 */
#include "documents/ui/StyleLibraryThumbnails.h"

#include "shell/LibraryResourceFiles.h"
#include "shell/menus/MenuBar.h"
#include "styles/StyleLibrary.h"
#include "support/ProgramState.h"
#include "platform/files/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

constexpr ResType kPict = FOUR_CHAR_CODE("PICT");

// A style library file holding pictures, with the two library records in memory.
class StyleThumbnails : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        m_savedRef = gStyleLibraryRefNum;
        FSSpec fsSpec = m_folder.fileSpec("Styles.rsrc");
        FSpCreateResFile(&fsSpec, FOUR_CHAR_CODE("ZQLX"), FOUR_CHAR_CODE("rsrc"), 0);
        m_file = FSpOpenResFile(&fsSpec, fsRdWrPerm);
        ASSERT_GE(m_file, 0);
        // AddResource and the Count1 and Get1 calls below work on the current resource file, so
        // this one must be current before a test adds or lists pictures.
        UseResFile(m_file);
        gStyleLibraryRefNum = m_file;
    }
    void TearDown() override
    {
        CloseResFile(m_file);
        gStyleLibraryRefNum = m_savedRef;
        for (Handle* h : { &gStyleLibrary, &gStyleThumbnailLibrary })
            if (*h)
                DisposeHandle(*h);
        gStyleLibrary = nullptr;
        lv::test::reset_program_state();
    }

    // A library record of `count` entries; `ids` gives {text, panel} of entries -1, 0, 1...
    static Handle library(SInt16 count, std::initializer_list<std::pair<SInt16, SInt16>> ids)
    {
        // Entry 0 starts at kStyleLibraryFirstEntry and entry -1 lies in the space before it, so
        // the size covers `count` entries although `ids` may hold count + 1 pairs.
        Handle h = NewHandleClear(kStyleLibraryFirstEntry + Size(count) * Size(sizeof(StyleRecord)));
        std::memcpy(*h + 2, &count, 2);
        SInt32 index = -1;
        for (auto [text, panel] : ids) {
            auto* e = reinterpret_cast<StyleRecord*>(*h + kStyleLibraryFirstEntry + index * Size(sizeof(StyleRecord)));
            e->textThumbnailResID = text;
            e->panelThumbnailResID = panel;
            ++index;
        }
        return h;
    }
    void both(SInt16 count, std::initializer_list<std::pair<SInt16, SInt16>> ids)
    {
        // Two calls give two separate handles, because TearDown disposes each of them.
        gStyleLibrary = library(count, ids);
        gStyleThumbnailLibrary = library(count, ids);
    }
    void add_picture(ResID id)
    {
        Handle h = NewHandleClear(12);
        const unsigned char noName[1] = { 0 };
        AddResource(h, kPict, id, noName);
        ASSERT_EQ(ResError(), noErr);
        // AddResource has made the handle part of the file's resource map, so it is written out
        // and then released, not disposed.
        WriteResource(h);
        ReleaseResource(h);
    }
    std::set<ResID> pictures()
    {
        std::set<ResID> ids;
        // With loading off, the handles come without the picture data being read. The switch is
        // global and must be on again before anything needs a resource's contents.
        SetResLoad(false);
        for (SInt16 i = 1; i <= Count1Resources(kPict); ++i) {
            Handle h = Get1IndResource(kPict, i);
            ResID id;
            ResType type;
            Str255 name;
            GetResInfo(h, &id, &type, name);
            ids.insert(id);
        }
        SetResLoad(true);
        return ids;
    }

    lv::test::TempFolder m_folder;
    ResFileRefNum m_file = -1;
    SInt16 m_savedRef = -1;
};

TEST_F(StyleThumbnails, IdsOfAnEntryWrapAroundTheLibrary)
{
    EXPECT_EQ(GetLibraryStyleThumbnailID(0, true), 0) << "no library";
    both(4, { { 0, 0 }, { 27000, 28000 }, { 0, 28001 }, { 27002, 0 }, { 27003, 28003 } });
    // With four entries, index 6 wraps to entry 2 and 400001 to entry 1, while the negative -5
    // gives entry 0. Entry 1 has no text picture, so its panel id 28001 answers for text; entry 2
    // has no panel picture and answers 0, not its text id.
    struct Case {
        SInt32 index;
        Boolean text;
        SInt32 id;
    } cases[] = { { -5, true, 27000 }, { 0, false, 28000 }, { 1, true, 28001 }, { 2, false, 0 }, { 4 + 2, true, 27002 },
        { 3, true, 27003 }, { 400001, false, 28001 } };
    for (const Case& c : cases)
        EXPECT_EQ(GetLibraryStyleThumbnailID(c.index, c.text), c.id) << c.index << (c.text ? " text" : " panel");
    // A count larger than the record holds is cut to what it holds.
    SInt16 lie = 30000;
    // Taken at its word, 30000 would let index 5 through to a place past the four entries; cut to
    // 4, it wraps to entry 1.
    std::memcpy(*gStyleLibrary + 2, &lie, 2);
    EXPECT_EQ(GetLibraryStyleThumbnailID(5, true), 28001);
}

TEST_F(StyleThumbnails, FreeIdsSkipTakenOnes)
{
    add_picture(27000);
    add_picture(27001);
    add_picture(27003);
    // 27000 and 27001 are taken, so the first gap is 27002. Ids are counted per resource type:
    // pictures do not block a STYL id.
    EXPECT_EQ(FindUnusedResourceID(m_file, 27000, kPict), 27002);
    EXPECT_EQ(FindUnusedResourceID(m_file, 28000, kPict), 28000);
    EXPECT_EQ(FindUnusedResourceID(m_file, 27000, FOUR_CHAR_CODE("STYL")), 27000);
    EXPECT_EQ(CurResFile(), m_file);
}

TEST_F(StyleThumbnails, SharedPicturesSurviveRemovalAndUnusedOnesArePurged)
{
    // Entry 0 shares its text picture with entry 1 and its panel picture with the slot
    // before entry 0; entry 2's pictures are its own.
    both(3, { { 0, 28000 }, { 27000, 28000 }, { 27000, 28001 }, { 27002, 28002 } });
    for (ResID id : { 27000, 28000, 28001, 27002, 28002, 0, 27999 })
        add_picture(id);

    RemoveStyleThumbnailPicts(0, true, true);
    EXPECT_EQ(pictures(), (std::set<ResID> { 0, 27000, 27002, 27999, 28000, 28001, 28002 })) << "both are shared";
    RemoveStyleThumbnailPicts(2, true, false);
    EXPECT_EQ(pictures(), (std::set<ResID> { 0, 27000, 27999, 28000, 28001, 28002 }));
    RemoveStyleThumbnailPicts(1, false, true);
    EXPECT_EQ(pictures(), (std::set<ResID> { 0, 27000, 27999, 28000, 28002 }));
    RemoveStyleThumbnailPicts(7, true, true);

    // The entry given is left out of the search: 28000 is still named by the slot before entry 0,
    // but 28002 by entry 2 alone. Id 0 means no picture and is not in use, although that first
    // slot holds it.
    EXPECT_TRUE(IsThumbnailIdInUse(gStyleThumbnailLibrary, 0, 28000));
    EXPECT_FALSE(IsThumbnailIdInUse(gStyleThumbnailLibrary, 2, 28002));
    EXPECT_FALSE(IsThumbnailIdInUse(gStyleThumbnailLibrary, 5, 0));

    // The load-time purge drops the picture with id 0 and the one nobody names.
    PurgeUnusedStyleThumbnails();
    EXPECT_EQ(pictures(), (std::set<ResID> { 27000, 28000, 28002 }));
    EXPECT_EQ(CurResFile(), m_file);
}

}

// There is no menu after a reset; it exists once the application resources are open and BuildMenus
// has run.
TEST(StyleLibraryMenu, IsTheMenuBarsStyleLibraryMenu)
{
    lv::test::reset_program_state();
    EXPECT_EQ(GetStyleLibraryMenu(), nullptr);
    lv::reopen_application_resources();
    BuildMenus();
    ASSERT_NE(GetStyleLibraryMenu(), nullptr);
    EXPECT_EQ(GetMenuID(GetStyleLibraryMenu()), kStyleLibraryMenuID);
    lv::test::reset_program_state();
}
