// The style browser: its window, choosing entries of the library it shows, its library
// maintenance commands, and the grid's mouse and keys.
#include "cocoa/text/ZQLayoutManager.h"
#include "model/CurrentObject.h"
#include "palettes/StyleLibraryResources.h"
#include "panels/StyleBrowser.h"
#include "platform/toolbox/InputScript.h"
#include "styles/ColorUsage.h"
#include "styles/DefaultStyleSet.h"
#include "styles/StyleLibrary.h"
#include "support/PortPixels.h"
#include "support/ProgramState.h"
#include "tools/PasteAttributes.h"
#include "views/framework/TCarbonEvent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The library is one relocatable block: a header that ends at kStyleLibraryFirstEntry, then the
// records back to back, so entry 2 starts two record sizes past it. The index is not checked
// against the count. The pointer holds only while the handle keeps its block, so call this again
// after SetHandleSize instead of keeping an earlier result.
StyleRecord* entry(SInt32 i)
{
    return reinterpret_cast<StyleRecord*>(*gStyleLibrary + kStyleLibraryFirstEntry + i * Size(sizeof(StyleRecord)));
}

// Swaps a small library of known entries in for the program's own through the global
// gStyleLibrary, which the browser works on, and puts the former handle back afterwards. Every
// record field but the name is zero, so a test sets just the fields it is about.
struct StyleBrowserTest : ::testing::Test {
    void SetUp() override
    {
        lv::test::reset_program_state();
        // Read after the reset, so TearDown puts back the handle that the reset left in the
        // global.
        m_saved = gStyleLibrary;
        // A library of three entries named "A", "B" and "C".
        const SInt16 n = 3;
        // NewHandleClear zeroes the block, which leaves the header bytes other than the count at
        // 0.
        gStyleLibrary = NewHandleClear(kStyleLibraryFirstEntry + n * Size(sizeof(StyleRecord)));
        // The count is a 16-bit value at a byte offset of the header. It has to agree with the
        // handle's size, since the tests take it as the number of entries.
        std::memcpy(*gStyleLibrary + lv::kLibraryCountOffset, &n, sizeof n);
        for (SInt16 i = 0; i < n; ++i) {
            StyleRecord s {};
            // Pascal string: the length byte comes first, then the letter, so i = 2 gives "C".
            s.styleName[0] = 1;
            s.styleName[1] = UInt8('A' + i);
            std::memcpy(*gStyleLibrary + kStyleLibraryFirstEntry + i * Size(sizeof s), &s, sizeof s);
        }
    }
    void TearDown() override
    {
        // Disposes of what the global holds now, not of a handle remembered from SetUp, because a
        // test may have replaced it in the meantime.
        DisposeHandle(gStyleLibrary);
        gStyleLibrary = m_saved;
        lv::test::reset_program_state();
    }
    Handle m_saved = nullptr;
};

TEST_F(StyleBrowserTest, TheBrowserHasOneHiddenFloatingWindowTitledForTheUser)
{
    ZQStyleBrowser* browser = ZQStyleBrowser::sharedStyleBrowser();
    // A second call has to give the same object, as the tests fetch the browser anew and count on
    // finding the same window.
    ASSERT_EQ(browser, ZQStyleBrowser::sharedStyleBrowser());
    WindowRef w = browser->window();
    ASSERT_TRUE(w);
    EXPECT_FALSE(IsWindowVisible(w));
    WindowClass cls = 0;
    GetWindowClass(w, &cls);
    EXPECT_EQ(cls, WindowClass(kFloatingWindowClass));
    CFStringRef title = nullptr;
    // The Copy in the name makes the caller the owner of the string, hence the CFRelease once its
    // bytes are in text.
    ASSERT_EQ(CopyWindowTitleAsCFString(w, &title), noErr);
    char text[64] {};
    CFStringGetCString(title, text, sizeof text, kCFStringEncodingUTF8);
    CFRelease(title);
    EXPECT_STREQ(text, "Style Browser");
    EXPECT_EQ(browser->itemCount(), 3u);
}

// The cases run in order on one browser, and a refused index must leave the previous choice
// standing: after 2 is chosen, 3, -1 and 40000 all leave 2. The value 40000 does not fit in 16
// signed bits, where it would turn into -25536, so the range has to be checked on the full 32-bit
// index.
TEST_F(StyleBrowserTest, ChoosingAnEntryOfTheLibraryMakesItTheChosenStyle)
{
    ZQStyleBrowser* browser = ZQStyleBrowser::sharedStyleBrowser();
    const struct {
        SInt32 index;
        bool chosen;
        SInt32 after;
    } cases[] = { { 2, true, 2 }, { 3, false, 2 }, { -1, false, 2 }, { 40000, false, 2 }, { 0, true, 0 },
        { 1, true, 1 } };
    for (const auto& c : cases) {
        EXPECT_EQ(browser->setSelectedStyle(c.index), c.chosen) << c.index;
        EXPECT_EQ(browser->selectedStyle(), c.after) << c.index;
        // The choice is held in two globals besides the browser's own answer, and all three must
        // agree after a refusal as well as after a success.
        EXPECT_EQ(gChosenLibraryStyleIndex, c.after) << c.index;
        EXPECT_EQ(gCurStyleIndex, c.after) << c.index;
    }
}

TEST_F(StyleBrowserTest, ShowingTheWindowDrawsTheGridWithTheChosenEntryFramed)
{
    ZQStyleBrowser* browser = ZQStyleBrowser::sharedStyleBrowser();
    ASSERT_TRUE(browser->setSelectedStyle(1));
    WindowRef w = browser->window();
    ShowWindow(w);
    browser->refresh(); // the showing's own drawing waits for the main loop
    const lv::test::ImageView pixels = lv::test::window_pixels(w);
    ASSERT_GT(pixels.width, 300);
    // The grid's background is white; the chosen cell (the second of three sharing the
    // 584 points left of the chosen entry's band) has its cyan frame.
    const std::uint32_t background = pixels.pixels[pixels.rowWords * 200 + 5] & 0xFFFFFF;
    EXPECT_EQ(background, 0xFFFFFFu);
    // Pixels are addressed as rowWords * y + x, since a row may be longer than the window is wide.
    // Three cells in 584 points are about 194.7 wide each, so the second begins near x = 194.7 and
    // x = 196 falls on its left frame.
    const std::uint32_t frame = pixels.pixels[pixels.rowWords * 60 + 196] & 0xFFFFFF;
    // Cyan is no red with full green and blue, so the red byte must be 0 and the low two bytes
    // 0xFFFF.
    EXPECT_EQ(frame & 0xFF0000, 0u) << std::hex << frame;
    EXPECT_EQ(frame & 0xFFFF, 0xFFFFu) << std::hex << frame;
    HideWindow(w);
}

// With a null handle the count is 0, and even index 0, the first one of any filled library, is
// refused.
TEST_F(StyleBrowserTest, AnEmptyLibraryOffersNothingToChoose)
{
    DisposeHandle(gStyleLibrary);
    gStyleLibrary = nullptr;
    ZQStyleBrowser* browser = ZQStyleBrowser::sharedStyleBrowser();
    EXPECT_EQ(browser->itemCount(), 0u);
    EXPECT_FALSE(browser->setSelectedStyle(0));
}


// The popup's entries begin at item 3, so the entry is the item less 3: item 4 gives entry 1. With
// three entries the last item is 5; items 6 and 900 end at entry 2, and gStylePopupItem is itself
// set back to 5. Items 2 and 0, which lie before the first entry's item, end at the same place.
TEST_F(StyleBrowserTest, APopupItemPastTheLibraryChoosesTheLastEntry)
{
    ZQStyleBrowser* browser = ZQStyleBrowser::sharedStyleBrowser();
    const struct {
        UInt16 item;
        SInt32 chosen;
        UInt16 itemAfter;
    } cases[] = { { 3, 0, 3 }, { 4, 1, 4 }, { 5, 2, 5 }, { 6, 2, 5 }, { 900, 2, 5 }, { 2, 2, 5 }, { 0, 2, 5 } };
    for (const auto& c : cases) {
        gStylePopupItem = c.item;
        browser->setStyleBrowserForNewGlobals();
        EXPECT_EQ(browser->selectedStyle(), c.chosen) << c.item;
        // The selected cell and the 16-bit index are separate globals that have to follow the
        // browser's selection.
        EXPECT_EQ(gSelectedStyleCell, UInt32(c.chosen)) << c.item;
        EXPECT_EQ(gSelectedStyleIndex16, c.chosen) << c.item;
        EXPECT_EQ(gStylePopupItem, c.itemAfter) << c.item;
    }
}

// The shape fields stay with the entry pasted onto: tween index, the spike and pointiness values
// and the number of sides. Name, fill and the remaining fields come from the clipboard. Both
// records get different values for the fields under test, so the result tells which side each came
// from: 9 spikes copied onto 5 leaves 5.
TEST_F(StyleBrowserTest, PastingKeepsTheEntrysShapeAndTakesEverythingElse)
{
    StyleRecord* from = entry(1);
    // The tween index and extra4 share one word but part ways in a paste: 7 and 3 pasted onto 2
    // and 1 gives 2 and 3.
    from->starTweenData.set_tweenIndex(7);
    from->starTweenData.set_extra4(3);
    from->numOfSpikes = 9;
    from->mainFill = 1234;
    from->textThumbnailResID = 500;
    StyleRecord* onto = entry(0);
    onto->starTweenData.set_tweenIndex(2);
    onto->starTweenData.set_extra4(1);
    onto->starTweenData.spikeWackyPercent = 11;
    onto->starTweenData.innerPointiness = 12;
    onto->starTweenData.set_outerPointiness(13);
    onto->set_numOfSides(6);
    onto->numOfSpikes = 5;
    onto->spikePerCent = 40;
    // Neither this thumbnail nor the source's 500 may survive the paste; both IDs end at 0.
    onto->panelThumbnailResID = 600;
    ZQStyleBrowser* browser = ZQStyleBrowser::sharedStyleBrowser();
    ASSERT_TRUE(browser->setSelectedStyle(1));
    browser->copyStyle();
    EXPECT_EQ(gStyleClipboard.styleValid, 1);
    EXPECT_EQ(gStyleClipboard.style.textThumbnailResID, 0) << "a copied style names no thumbnail";
    EXPECT_EQ(entry(1)->textThumbnailResID, 500) << "copying leaves the entry";
    ASSERT_TRUE(browser->setSelectedStyle(0));
    browser->pasteStyle();
    const StyleRecord* pasted = entry(0);
    EXPECT_EQ(SInt32(pasted->mainFill), 1234);
    EXPECT_EQ(pasted->styleName[1], 'B');
    EXPECT_EQ(unsigned(pasted->starTweenData.tweenIndex()), 2u);
    EXPECT_EQ(unsigned(pasted->starTweenData.extra4()), 3u) << "the tween word's low bits are the clipboard's";
    EXPECT_EQ(SInt32(pasted->starTweenData.spikeWackyPercent), 11);
    EXPECT_EQ(SInt32(pasted->starTweenData.innerPointiness), 12);
    EXPECT_EQ(unsigned(pasted->starTweenData.outerPointiness()), 13u);
    EXPECT_EQ(unsigned(pasted->numOfSides()), 6u);
    EXPECT_EQ(SInt32(pasted->numOfSpikes), 5);
    EXPECT_EQ(SInt32(pasted->spikePerCent), 40);
    EXPECT_EQ(SInt32(pasted->textThumbnailResID), 0);
    EXPECT_EQ(SInt32(pasted->panelThumbnailResID), 0);
}

TEST_F(StyleBrowserTest, PastingWithNothingCopiedOrADamagedCopyChangesNothing)
{
    ZQStyleBrowser* browser = ZQStyleBrowser::sharedStyleBrowser();
    ASSERT_TRUE(browser->setSelectedStyle(2));
    // A copy by value, because the entry itself is what a paste would overwrite.
    const StyleRecord before = *entry(2);
    browser->pasteStyle();
    EXPECT_EQ(std::memcmp(entry(2), &before, sizeof before), 0);
    // Fills the clipboard by hand and marks it valid, so only the check of the record itself can
    // stop the paste.
    gStyleClipboard.styleValid = 1;
    gStyleClipboard.style = before;
    gStyleClipboard.style.fillSeriesType = 40;
    // Without this the clipboard would differ from the entry in the series type alone; a second
    // changed field shows up a partial paste too.
    gStyleClipboard.style.mainFill = 77;
    browser->pasteStyle();
    EXPECT_EQ(std::memcmp(entry(2), &before, sizeof before), 0) << "a record out of range is refused";
}

// The limit counts bytes, but a cut may not split a UTF-8 character. Sixteen two-byte letters make
// 32 bytes, and a cut at 31 would halve the last one, so 30 are stored. Thirty letters followed by
// a three-byte character also give 30. An empty name is accepted and replaces the longer one
// before it.
TEST_F(StyleBrowserTest, RenamingCutsTheNameTo31BytesBetweenCharacters)
{
    ZQStyleBrowser* browser = ZQStyleBrowser::sharedStyleBrowser();
    ASSERT_TRUE(browser->setSelectedStyle(1));
    std::string accents;
    for (int i = 0; i < 16; ++i)
        accents += "\xC3\xA9"; // 32 bytes
    const struct {
        std::string name, stored;
    } cases[] = {
        { std::string(40, 'x'), std::string(31, 'x') },
        { "Gold Leaf", "Gold Leaf" },
        { accents, accents.substr(0, 30) },
        { std::string(30, 'y') + "\xE2\x82\xAC", std::string(30, 'y') }, // a 3-byte character at 31
        { "", "" },
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(browser->renameStyle(c.name));
        EXPECT_EQ(browser->styleName(1), c.stored) << c.name;
        // The length byte must match the bytes kept after the cut, not the length asked for.
        EXPECT_EQ(entry(1)->styleName[0], c.stored.size());
    }
    EXPECT_EQ(browser->styleName(0), "A") << "only the chosen entry is renamed";
}

TEST_F(StyleBrowserTest, RestoringTakesTheProgramsOwnEntryOrBeepsPastIt)
{
    // The test restores entry 1, so the program's own set must reach at least that far.
    ASSERT_GT(DefaultStyleCount(), 2);
    // Both the fill and the name are spoilt first, so that the restoring has something visible to
    // undo.
    entry(1)->mainFill = 4321;
    entry(1)->styleName[1] = 'Z';
    ZQStyleBrowser* browser = ZQStyleBrowser::sharedStyleBrowser();
    ASSERT_TRUE(browser->setSelectedStyle(1));
    browser->restoreSelectedStyleToDefault();
    StyleRecord factory;
    ASSERT_TRUE(MakeDefaultStyle(1, &factory));
    EXPECT_EQ(SInt32(entry(1)->mainFill), SInt32(factory.mainFill));
    EXPECT_EQ(std::memcmp(entry(1)->styleName, factory.styleName, sizeof factory.styleName), 0);

    // A library longer than the program's own: its extra entries have nothing to go back to.
    const SInt16 n = SInt16(DefaultStyleCount() + 1);
    // Growing the handle may move its block, which is why the lines below go through entry()
    // again. With n one more than the default count, index n - 1 is the first that has no default.
    SetHandleSize(gStyleLibrary, kStyleLibraryFirstEntry + n * Size(sizeof(StyleRecord)));
    std::memcpy(*gStyleLibrary + lv::kLibraryCountOffset, &n, sizeof n);
    *entry(n - 1) = StyleRecord {};
    entry(n - 1)->mainFill = 99;
    ASSERT_TRUE(browser->setSelectedStyle(n - 1));
    browser->restoreSelectedStyleToDefault();
    EXPECT_EQ(SInt32(entry(n - 1)->mainFill), 99);
}

// Tags 1 to 3 are stored, while 0, 4 and -1 change nothing, so after 1, 2, 3 the index stays at 3
// for the rest of the loop.
TEST_F(StyleBrowserTest, TheSampleBackgroundIsStoredInTheChosenEntry)
{
    ZQStyleBrowser* browser = ZQStyleBrowser::sharedStyleBrowser();
    // The repeat setting shares a word with the background index; a nonzero value here reveals a
    // store that overwrites the whole word.
    entry(2)->set_fillSeriesRepeat(1);
    ASSERT_TRUE(browser->setSelectedStyle(2));
    for (SInt32 tag : { 1, 2, 3, 0, 4, -1 }) {
        // Worked out before the call, since for a refused tag the expected value is whatever the
        // entry holds at that moment.
        const unsigned expected = tag >= 1 && tag <= 3 ? unsigned(tag) : entry(2)->backgroundFillIndex();
        browser->changeSampleBackground(tag);
        EXPECT_EQ(entry(2)->backgroundFillIndex(), expected) << tag;
        EXPECT_EQ(entry(2)->fillSeriesRepeat(), 1u) << "the word's other bits stay, " << tag;
    }
    EXPECT_EQ(entry(1)->backgroundFillIndex(), 0u);
}

// Each case takes a fresh copy of an accepted record and spoils one thing, so the verdict belongs
// to that field alone. The cases stand in pairs around the limits: series type 6 passes and 7
// fails, background 3 passes and 4 fails.
TEST(StyleRecordValidation, RecordsWithFieldsOutOfRangeAreRefused)
{
    StyleRecord good;
    ASSERT_TRUE(MakeDefaultStyle(0, &good));
    EXPECT_EQ(ValidateStyleRecord(&good), 1);
    EXPECT_EQ(ValidateStyleRecord(nullptr), 0);
    const struct {
        const char* what;
        // The lambdas capture nothing, so they convert to this plain function pointer.
        void (*damage)(StyleRecord&);
        SInt32 valid;
    } cases[] = {
        { "series type 6", [](StyleRecord& s) { s.fillSeriesType = 6; }, 1 },
        { "series type 7", [](StyleRecord& s) { s.fillSeriesType = 7; }, 0 },
        { "fill shader column 5", [](StyleRecord& s) { s.shaderFillInfo.set_fillShaderColumnIndex(5); }, 0 },
        { "inline shader 112", [](StyleRecord& s) {
             // A shader's number is row * 5 + column, here 22 * 5 + 2 = 112. Each part is within
             // reach by itself; it is the combined number that is refused.
             s.shaderFillInfo.set_inlineShaderRowIndex(22);
             s.shaderFillInfo.set_inlineShaderColumnIndex(2);
         }, 0 },
        { "outline shader 111", [](StyleRecord& s) {
             // The same row one column earlier gives 22 * 5 + 1 = 111, which is accepted.
             s.shaderFillInfo.set_outlineShaderRowIndex(22);
             s.shaderFillInfo.set_outlineShaderColumnIndex(1);
         }, 1 },
        { "background 3", [](StyleRecord& s) { s.set_backgroundFillIndex(3); }, 1 },
        { "background 4", [](StyleRecord& s) { s.set_backgroundFillIndex(4); }, 0 },
        { "negative thumbnail", [](StyleRecord& s) { s.textThumbnailResID = -2; }, 0 },
        { "thumbnail 30000", [](StyleRecord& s) { s.panelThumbnailResID = 30000; }, 1 },
    };
    for (const auto& c : cases) {
        StyleRecord s = good;
        c.damage(s);
        EXPECT_EQ(ValidateStyleRecord(&s), c.valid) << c.what;
    }
}

}

// The grid's mouse, driven through scripted input as the user's hand: a press and its
// tracking until the release, over a library long enough to scroll.
namespace {

// Lengthens the three-entry library to 40 so that the grid can scroll, shows the window, and
// starts the input script last, when the window's place on the screen and the first selection are
// settled.
struct StyleGridMouseTest : StyleBrowserTest {
    void SetUp() override
    {
        // Must come first: it creates the handle that is resized below.
        StyleBrowserTest::SetUp();
        const SInt16 n = 40;
        SetHandleSize(gStyleLibrary, kStyleLibraryFirstEntry + n * Size(sizeof(StyleRecord)));
        std::memcpy(*gStyleLibrary + lv::kLibraryCountOffset, &n, sizeof n);
        // SetHandleSize does not clear the bytes it adds, so entries 3 to 39 are written here.
        for (SInt16 i = 3; i < n; ++i)
            *entry(i) = StyleRecord {};
        m_browser = ZQStyleBrowser::sharedStyleBrowser();
        m_window = m_browser->browserWindow();
        ASSERT_TRUE(m_window);
        ShowWindow(m_browser->window());
        // Taken in global coordinates; at() adds these bounds to turn a point of the content into
        // a point of the screen.
        GetWindowBounds(m_browser->window(), kWindowContentRgn, &m_content);
        ASSERT_TRUE(m_browser->setSelectedStyle(0));
        lv::input::begin_script();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the window is hidden before the base class disposes of the library
        // it draws.
        lv::input::end_script();
        HideWindow(m_browser->window());
        StyleBrowserTest::TearDown();
    }
    // A point of the window's content in global coordinates.
    Point at(SInt16 h, SInt16 v) const { return { SInt16(m_content.top + v), SInt16(m_content.left + h) }; }
    // Gives the middle of a cell on the screen. The grid's rectangle is in unscrolled grid
    // coordinates, so the area's corner is added and the scroll taken off. The result fits the
    // scroll at the time of the call and goes stale once the grid moves.
    Point cell(UInt32 i) const
    {
        const lv::GridRect r = m_window->grid().cell_rect(i);
        const Rect area = m_window->gridArea();
        return at(SInt16(area.left + r.x + r.width / 2), SInt16(area.top + r.y + r.height / 2 - m_window->scroll()));
    }
    // The press as the window is told of it; the tracking then reads the script, which
    // begins with the same press.
    void press(Point where, UInt32 clicks = 1)
    {
        TCarbonEvent down(kEventClassMouse, kEventMouseDown);
        // HIPoint is x then y, while Point lists v before h, so the members are named here instead
        // of copied in order.
        const HIPoint p { float(where.h), float(where.v) };
        down.SetParameter(kEventParamMouseLocation, typeHIPoint, sizeof p, &p);
        down.SetParameter(kEventParamClickCount, typeUInt32, sizeof clicks, &clicks);
        (void)m_window->HandleEvent(nullptr, down);
    }
    ZQStyleBrowser* m_browser = nullptr;
    GridBrowserWindow* m_window = nullptr;
    Rect m_content {};
};

// Notes which cells are handed over, so a test can tell both that the call came and that it came
// once.
struct RecordingDelegate : GridBrowserWindow::Delegate {
    void doubleClickOnItem(UInt32 index) override { clicked.push_back(index); }
    std::vector<UInt32> clicked;
};

TEST_F(StyleGridMouseTest, APressWithinFivePointsChoosesTheCellUnderThePress)
{
    const Point start = cell(1);
    lv::input::mouse_down(start);
    // Four points on each axis is about 5.7 in a straight line, so the five points of the name
    // hold for each axis, not for the distance.
    lv::input::mouse_move({ SInt16(start.v + 4), SInt16(start.h + 4) });
    lv::input::mouse_up({ SInt16(start.v + 4), SInt16(start.h + 4) });
    press(start);
    EXPECT_EQ(m_browser->selectedStyle(), 1);
    EXPECT_EQ(lv::input::pending(), 0u) << "the tracking read the release";
}

TEST_F(StyleGridMouseTest, ADragChoosesTheCellUnderTheRelease)
{
    const Point start = cell(1), end = cell(7);
    lv::input::mouse_down(start);
    // Ten points on each axis leaves the five-point range, which turns the press into a drag
    // before the mouse reaches the other cell.
    lv::input::mouse_move({ SInt16(start.v + 10), SInt16(start.h + 10) });
    lv::input::mouse_move(end);
    lv::input::mouse_up(end);
    press(start);
    EXPECT_EQ(m_browser->selectedStyle(), 7);
    EXPECT_EQ(gChosenLibraryStyleIndex, 7);
}

TEST_F(StyleGridMouseTest, ADragHeldBelowTheGridScrollsItAndTheReleaseIsHeldToIt)
{
    const Rect area = m_window->gridArea();
    const Point start = cell(0);
    // Thirty points under the grid but still over its first column, so the pause has something to
    // scroll and the release a known column to land in.
    const Point below = at(SInt16(area.left + 20), SInt16(area.bottom + 30));
    lv::input::mouse_down(start);
    lv::input::mouse_move({ SInt16(start.v + 10), SInt16(start.h) });
    lv::input::mouse_move(below);
    lv::input::pause(1.0); // five steps of the auto-scroll
    lv::input::mouse_up(below);
    press(start);
    EXPECT_GT(m_window->scroll(), 0.0) << "the grid scrolled towards the mouse";
    // The release below the grid picks the first column's cell at the grid's bottom edge.
    const lv::LibraryGrid& grid = m_window->grid();
    // Computed after the press because the scroll changed during it. The release is held to the
    // last line inside the grid, height - 1, and the scroll is added to get back to grid
    // coordinates; x = 20 matches the point chosen above.
    const std::int32_t expected = grid.index_at(20, area.bottom - area.top - 1 + m_window->scroll());
    EXPECT_EQ(m_browser->selectedStyle(), expected);
    // A cell of the first column has an index that is a multiple of the column count.
    EXPECT_EQ(expected % std::int32_t(grid.columns()), 0);
}

TEST_F(StyleGridMouseTest, ADoubleClickGoesToTheDelegateAndChoosesNothingMore)
{
    lv::input::mouse_down(cell(2));
    lv::input::mouse_up(cell(2));
    // An ordinary click first, so that entry 2 is the selection the double clicks must leave
    // alone.
    press(cell(2));
    EXPECT_EQ(m_browser->selectedStyle(), 2);
    // Without a delegate the second click does nothing.
    press(cell(2), 2);
    EXPECT_EQ(m_browser->selectedStyle(), 2);
    RecordingDelegate delegate;
    m_window->setDelegate(&delegate);
    press(cell(4), 2);
    // The delegate lives on this test's stack while the window belongs to the shared browser, so
    // the pointer is taken back before the delegate goes away.
    m_window->setDelegate(nullptr);
    EXPECT_EQ(delegate.clicked, std::vector<UInt32> { 4 });
    EXPECT_EQ(m_browser->selectedStyle(), 2);
    EXPECT_EQ(m_window->draggingSourceOperationMask(false), 0u) << "a drag out of the grid carries nothing";
}

}

namespace {

TEST_F(StyleGridMouseTest, HomeAndEndScrollTheGridAndCommandArrowsDoNothingHere)
{
    // Hands a raw key press straight to the window, so these keys need no scripted input.
    auto key = [&](UInt32 code, UInt32 modifiers) {
        TCarbonEvent down(kEventClassKeyboard, kEventRawKeyDown);
        down.SetParameter(kEventParamKeyCode, typeUInt32, sizeof code, &code);
        down.SetParameter(kEventParamKeyModifiers, typeUInt32, sizeof modifiers, &modifiers);
        (void)m_window->HandleEvent(nullptr, down);
    };
    key(119, 0); // End
    const double end = m_window->scroll();
    EXPECT_GT(end, 0.0) << "the last cell is scrolled into view";
    EXPECT_EQ(m_browser->selectedStyle(), 0) << "the selection stays";
    // Tried at the bottom, where moving up would be possible; Command-Down is likewise tried at
    // the top. At the other ends an unchanged scroll would prove nothing.
    key(126, cmdKey); // Command-Up: the style grid does not move
    EXPECT_EQ(m_window->scroll(), end);
    key(115, 0); // Home
    EXPECT_EQ(m_window->scroll(), 0.0);
    key(125, cmdKey);
    EXPECT_EQ(m_window->scroll(), 0.0);
    EXPECT_EQ(m_browser->selectedStyle(), 0);
}

}

namespace {

// Guards the validation limits against the built-in set: a default style that falls outside them
// fails here by its number.
TEST(StyleRecordValidation, EveryStyleOfTheProgramsOwnSetIsAccepted)
{
    for (SInt16 i = 0; i < DefaultStyleCount(); ++i) {
        StyleRecord style;
        ASSERT_TRUE(MakeDefaultStyle(i, &style));
        EXPECT_EQ(ValidateStyleRecord(&style), 1) << "default style " << i;
    }
}

TEST(StyleRecordValidation, ALibraryRefusesARecordOutOfRange)
{
    // A plain TEST has no fixture to do this.
    lv::test::reset_program_state();
    StyleRecord style;
    ASSERT_TRUE(MakeDefaultStyle(0, &style));
    // Past the highest accepted series type, 6, and the only change to a default style, so the
    // refusal can be put down to it.
    style.fillSeriesType = 9;
    EXPECT_FALSE(InsertStyleResourceMenuItem(&style, 0));
}

}
