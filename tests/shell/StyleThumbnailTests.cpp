// The style browser's cells: a library entry without a valid thumbnail is rendered on the
// sample object and stored as a picture of the style library file, which the next cell
// draws instead of rendering; and a new text object prepared for its size.
#include "shell/pageview/DrawingStateRoutines.h"

#include "cocoa/text/ObjectTextBridge.h"
#include "documents/ui/StyleLibraryThumbnails.h"
#include "foundation/QDStateSavers.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "palettes/StyleLibraryResources.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"
#include "platform/files/TempFolder.h"
#include "render/RenderFixture.h"
#include "shell/LibraryResourceFiles.h"
#include "shell/window/MenuItemPreview.h"
#include "platform/toolbox/MenuEvents.h"
#include "shell/PaletteRefresh.h"
#include "paths/ShapePresets.h"
#include "styles/StyleLibrary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <utility>

namespace {

using namespace lv::test;

// Components are 16-bit, while the tests read 8-bit pixels, so the fill arrives as about 0xF0,
// 0xB8, 0x20. The colour thresholds below (red above 0xC0, blue below 0x80) are chosen around
// those values; change the fill and they must change too.
StyleSpec gold_on_navy()
{
    StyleSpec s;
    s.fill = { 1, { 0xF000, 0xB800, 0x2000 }, {}, 0 };
    s.outline = { 1, { 0x1000, 0x2000, 0x6000 }, {}, 4 };
    s.shadow = { 1, { 0x5000, 0x5000, 0x5000 }, {}, 0 };
    s.shadowDistance = 6;
    s.shadowFuzz = 2;
    return s;
}

// Points the style library and browser globals at a resource file in a temporary folder and at an
// offscreen cell. Since the code under test finds both through globals, TearDown has to put them
// back or clear them.
struct StyleThumbnails : RenderTest {
    TempFolder folder;
    // Taken when the fixture is constructed, before SetUp opens its own file over the global.
    SInt16 savedStyles = gStyleLibraryRefNum;
    // Owned here; gStyleBrowserWorld only borrows it, and one test clears that global while still
    // drawing into this world.
    GWorldPtr cellWorld = nullptr;

    // Render caches other suites of this program leave behind are not this suite's to
    // count: only those its own tests leave are.
    std::size_t cachesBefore = 0;

    void SetUp() override
    {
        cachesBefore = lv::live_cache_count();
        RenderTest::SetUp();
        FSSpec fsSpec = folder.fileSpec("Style Library");
        FSpCreateResFile(&fsSpec, FOUR_CHAR_CODE("ZQLR"), FOUR_CHAR_CODE("rsrc"), 0);
        // Opening a resource file also makes it the current one. The former file is made current
        // again, so code that needs the library's resources has to select that file itself.
        const SInt16 savedFile = CurResFile();
        gStyleLibraryRefNum = FSpOpenResFile(&fsSpec, fsRdWrPerm);
        UseResFile(savedFile);
        ASSERT_GE(gStyleLibraryRefNum, 0);
        ASSERT_EQ(EnsureStyleLibraryCapacity(2, 1, nullptr, nullptr), noErr);
        // A Rect lists top, left, bottom, right, so the cell is 160 wide and 120 high, the size
        // cell_image copies.
        const Rect cell { 0, 0, 120, 160 };
        ASSERT_EQ(NewGWorld(&cellWorld, 32, &cell, nullptr, nullptr, 0), noErr);
        gStyleBrowserWorld = cellWorld;
    }
    void TearDown() override
    {
        // The borrowed pointers go first, so no global names the world or the sample once they are
        // disposed of.
        gStyleBrowserWorld = nullptr;
        gStyleBrowserSampleObject = nullptr;
        DisposeGWorld(cellWorld);
        CloseResFile(gStyleLibraryRefNum);
        gStyleLibraryRefNum = savedStyles;
        // The global is nulled as its handle is disposed of, so the next SetUp starts without a
        // library instead of with a dangling handle.
        if (gStyleLibrary)
            DisposeHandle(std::exchange(gStyleLibrary, nullptr));
        if (gParallelStyleLibrary)
            DisposeHandle(std::exchange(gParallelStyleLibrary, nullptr));
        gRenderScalePercent = m_scale;
        DocumentTest::TearDown();
        // Compared only after the base teardown, because caches still held by this test's own
        // objects would be counted before it.
        EXPECT_EQ(lv::live_cache_count(), cachesBefore) << "render caches outlive their objects";
    }
    // Entries are fixed-size records after a header of kStyleLibraryFirstEntry bytes, counted from
    // 0 with no range check. The pointer leads into a relocatable handle, so fetch it anew for
    // each use instead of keeping it across calls.
    StyleRecord* entry(Handle library, int index)
    {
        return reinterpret_cast<StyleRecord*>(*library + kStyleLibraryFirstEntry + index * Size(sizeof(StyleRecord)));
    }
    // Copies row by row, because a row of the pixel map may be longer than 160 * 4 bytes. The top
    // byte of each pixel comes along, and callers mask it off.
    Image cell_image()
    {
        PixMapHandle pm = GetGWorldPixMap(cellWorld);
        Image img(160, 120);
        for (int y = 0; y < 120; ++y)
            std::memcpy(&img.pixels[std::size_t(y * 160)], GetPixBaseAddr(pm) + y * GetPixRowBytes(pm), 160 * 4);
        return img;
    }
    // Blanks the cell between draws, so that pixels read afterwards come from the latest draw and
    // not from an earlier one.
    void erase_cell()
    {
        StSaveGWorld saved(cellWorld);
        const Rect cell { 0, 0, 120, 160 };
        EraseRect(&cell);
    }
};

TEST_F(StyleThumbnails, AMissingThumbnailIsRenderedStoredAndThenDrawnFromTheFile)
{
    // The library's entry 1 takes the style of a styled panel.
    ObjectRecHandle styled = panel({ 10, 10, 60, 90 }, gold_on_navy());
    *entry(gStyleLibrary, 1) = lv::styled_prefix(styled)->style;
    // Named before the entry is copied to the parallel library, so both libraries start out with
    // identical records.
    lv::set_pstring(entry(gStyleLibrary, 1)->styleName, "Gold Leaf");
    *entry(gParallelStyleLibrary, 1) = *entry(gStyleLibrary, 1);
    // The cell calls below are not told which entry to draw; this global selects it.
    gCurStyleLibraryIndex = 1;

    // The browser's sample: a panel within the cell.
    ObjectRecHandle sample = panel({ 25, 25, 95, 135 }, StyleSpec {});
    gStyleBrowserSampleObject = sample;
    const Rect cell { 0, 0, 120, 160 };
    {
        // The inner scope ends before the pixels are read, which puts the previous drawing world
        // back.
        StSaveGWorld saved(cellWorld);
        EXPECT_EQ(RenderStyleLibraryCell(false, &cell, false, 0), 0);
    }
    const SInt16 id = entry(gStyleLibrary, 1)->panelThumbnailResID;
    EXPECT_GE(id, 28000) << "a panel thumbnail id";
    // The new id has to reach three places: the library, its parallel copy and the style held by
    // the sample object.
    EXPECT_EQ(entry(gParallelStyleLibrary, 1)->panelThumbnailResID, id);
    EXPECT_EQ(lv::styled_prefix(sample)->style.panelThumbnailResID, id);
    EXPECT_EQ(lv::styled_prefix(sample)->styleIndex, 1);
    Image rendered = cell_image();
    write_png(test_output_dir() + "/style-cell-rendered.png", rendered.view());
    // (80, 60) is the centre of the cell and also of the sample, which spans 25 to 135 across and
    // 25 to 95 down. The mask drops the unused top byte.
    const UInt32 middle = rendered.at(80, 60) & 0xFFFFFF;
    EXPECT_GT((middle >> 16) & 0xFF, 0xC0u) << std::hex << middle << ": the gold fill";
    EXPECT_LT(middle & 0xFF, 0x80u) << std::hex << middle;
    {
        // Get1Resource searches the current resource file only, so the library file is selected
        // for this scope.
        StSaveResFile savedFile(gStyleLibraryRefNum);
        Handle stored = Get1Resource(FOUR_CHAR_CODE("PICT"), id);
        ASSERT_TRUE(stored) << "the picture is in the style library file";
        // A picture begins with its size as a big-endian 16-bit number: bytes 0x12 0x34 give
        // 0x1234. The entry keeps the same number, and the cast lets sizes from 0x8000 up compare
        // as the signed values they become.
        EXPECT_EQ(entry(gStyleLibrary, 1)->panelThumbnailSizeField,
            SInt16(UInt16(UInt8((*stored)[0]) << 8 | UInt8((*stored)[1]))));
        // Frees the copy in memory; the picture in the file stays for the next cell.
        ReleaseResource(stored);
    }

    // The next cell draws the stored picture: the same pixels without rendering.
    erase_cell();
    const UInt32 rendersBefore = lv::render_counters().objectsRendered;
    {
        StSaveGWorld saved(cellWorld);
        EXPECT_EQ(RenderStyleLibraryCell(true, &cell, true, 0), 0);
    }
    EXPECT_EQ(lv::render_counters().objectsRendered, rendersBefore) << "drawn from the thumbnail";
    Image drawn = cell_image();
    write_png(test_output_dir() + "/style-cell-thumbnail.png", drawn.view());
    // Exact equality: storing the picture and drawing it back must not shift the colour.
    EXPECT_EQ(drawn.at(80, 60) & 0xFFFFFF, middle);

    // A changed style makes the thumbnail stale: the cell renders it again, in its new colour.
    set_slot(*entry(gStyleLibrary, 1), 0, RGBColor { 0x2000, 0x9000, 0x3000 });
    erase_cell();
    {
        StSaveGWorld saved(cellWorld);
        EXPECT_EQ(RenderStyleLibraryCell(false, &cell, false, 0), 0);
    }
    // The base count was taken before the thumbnail was drawn, so the two later calls together may
    // add just one render.
    EXPECT_EQ(lv::render_counters().objectsRendered, rendersBefore + 1) << "rendered again";
    // The new fill is about 0x20, 0x90, 0x30 in 8 bits: green passes 0x80 and red stays under
    // 0x40, which the old gold would fail.
    const UInt32 green = cell_image().at(80, 60) & 0xFFFFFF;
    EXPECT_GT((green >> 8) & 0xFF, 0x80u) << std::hex << green;
    EXPECT_LT((green >> 16) & 0xFF, 0x40u) << std::hex << green;
    EXPECT_NE(entry(gStyleLibrary, 1)->panelThumbnailResID, 0);
}

// Without the browser's world nothing is captured and the entry keeps its thumbnails.
TEST_F(StyleThumbnails, NothingIsCapturedWithoutTheBrowsersWorld)
{
    // The world itself stays alive and is still drawn into below; only the browser's reference to
    // it is missing.
    gStyleBrowserWorld = nullptr;
    gCurStyleLibraryIndex = 0;
    // A marker id with no picture behind it, so any capture would show as a changed number.
    entry(gStyleLibrary, 0)->panelThumbnailResID = 28005;
    StSaveGWorld saved(cellWorld);
    // Having nothing to capture counts as success, not as an error.
    EXPECT_EQ(CaptureStyleThumbnail(Rect { 0, 0, 20, 20 }), noErr);
    EXPECT_EQ(entry(gStyleLibrary, 0)->panelThumbnailResID, 28005);
    StSaveResFile savedFile(gStyleLibraryRefNum);
    EXPECT_EQ(Count1Resources(FOUR_CHAR_CODE("PICT")), 0);
}

// A new text object prepared for 36-point text: refitted as wide as its text at that size
// and drawn.
TEST_F(StyleThumbnails, ANewTextIsPreparedForItsSize)
{
    ObjectRecHandle h = text_object({ 20, 20, 60, 200 });
    apply_style(h, gold_on_navy());
    SetActiveObject(h);
    gCurShapeIndex = 0;
    (*h)->set_needsPictMade(0);
    // needsPictMade was cleared just before, so finding it set afterwards shows that this call
    // marked the object.
    RenderTextObjectPreview(h, 36);
    EXPECT_TRUE((*h)->needsPictMade());
    EXPECT_TRUE((*h)->needsCacheReMade());
    EXPECT_EQ(gCurTextSize, 36);
    EXPECT_FALSE(gRefitShapeFlag) << "the refit was applied";
    MyFixedRect textBounds { 0, 0, 0, 0 };
    GetCocoaTextFixedBounds(h, &textBounds);
    const Rect bounds = lv::text_data(h)->shape.boundsR;
    // The object starts 180 wide and 40 high, a ratio of 4.5, and must end near the text's own
    // ratio. Its bounds are whole numbers while the text's are fixed-point, hence the tolerance.
    EXPECT_NEAR(double(bounds.right - bounds.left) / double(bounds.bottom - bounds.top),
        Fix2X(textBounds.right - textBounds.left) / Fix2X(textBounds.bottom - textBounds.top), 0.15)
        << "the proportion of the text itself";

    PageWorld page({ 0, 0, 100, 240 });
    const Rect all { 0, 0, 100, 240 };
    DrawObjectsWithQuartz(page.world, &all, 0, true);
    const Image img = page.image();
    write_png(test_output_dir() + "/text-object-preview.png", img.view());
    // Counts pixels near 0xF0, 0xB8, 0x20. Each comparison adds 0 or 1, and a lower limit is
    // enough because blended edge pixels fall outside the range.
    int gold = 0;
    for (UInt32 p : img.pixels)
        gold += ((p >> 16) & 0xFF) > 0xC0 && ((p >> 8) & 0xFF) > 0x90 && (p & 0xFF) < 0x60;
    EXPECT_GT(gold, 100) << "the text is drawn in its gold fill";
}

// The Styles menu's preview of a style without a thumbnail renders it on a panel of its own
// and keeps the thumbnail; the document's objects are not touched.
TEST_F(StyleThumbnails, AStylesMenuPreviewRendersAMissingThumbnail)
{
    ObjectRecHandle styled = panel({ 10, 10, 60, 90 }, gold_on_navy());
    *entry(gStyleLibrary, 1) = lv::styled_prefix(styled)->style;
    lv::set_pstring(entry(gStyleLibrary, 1)->styleName, "Gold Leaf");
    // A copy by value, compared byte for byte at the end to show that the previews left the source
    // object's style alone.
    const StyleRecord before = lv::styled_prefix(styled)->style;
    ASSERT_EQ(CreateMenuItemPreviewWindow(), noErr);
    Str255 text {};
    lv::set_pstring(text, "Styles");
    MenuRef styles = NewMenu(136, text);
    // Menu items count from 1 and three entries precede the styles, so item 4 stands for library
    // entry 0 and item 5 for entry 1.
    for (const char* item : { "Style Workshop...", "Style Browser", "-", "Ocean", "Gold Leaf" }) {
        lv::set_pstring(text, item);
        AppendMenu(styles, text);
    }
    lv::note_menu_screen_bounds(styles, Rect { 100, 400, 700, 600 });
    // Another style first: the sample panel then shows the next style, not the last one.
    StyleSpec teal = gold_on_navy();
    // Teal fails both colour checks below: its red is 0x10, and its blue of 0x80 is not under
    // 0x80. A sample left over from the first preview would therefore be noticed.
    teal.fill.fore = { 0x1000, 0x8000, 0x8000 };
    *entry(gStyleLibrary, 0) = lv::styled_prefix(panel({ 10, 100, 60, 180 }, teal))->style;
    ShowMenuItemPreview(styles, 4);
    ShowMenuItemPreview(styles, 5);
    ASSERT_TRUE(IsWindowVisible(gPreviewWindow));
    PixMapHandle pm = GetGWorldPixMap(MenuItemPreviewImage());
    Image shot(kPreviewCanvasWidth, kPreviewCanvasHeight);
    for (int y = 0; y < kPreviewCanvasHeight; ++y)
        std::memcpy(&shot.pixels[std::size_t(y * kPreviewCanvasWidth)], GetPixBaseAddr(pm) + y * GetPixRowBytes(pm),
            std::size_t(kPreviewCanvasWidth) * 4);
    write_png(test_output_dir() + "/styles-menu-preview.png", shot.view());
    const UInt32 middle = shot.at(74, 58) & 0xFFFFFF;
    EXPECT_GT((middle >> 16) & 0xFF, 0xC0u) << std::hex << middle << ": the gold fill, not the crossed frame";
    EXPECT_LT(middle & 0xFF, 0x80u) << std::hex << middle;
    EXPECT_NE(entry(gStyleLibrary, 1)->panelThumbnailResID, 0) << "the thumbnail is kept";
    EXPECT_EQ(std::memcmp(&lv::styled_prefix(styled)->style, &before, sizeof before), 0);
    // The preview used a panel of its own and did not leave it behind as the browser's sample.
    EXPECT_EQ(gStyleBrowserSampleObject, nullptr);
    // Done before the fixture's TearDown compares the number of live render caches.
    lv::reset_menu_item_preview();
    DisposeMenu(styles);
}

}
