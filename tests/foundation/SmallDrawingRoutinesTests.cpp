// Cross markers and the small state routines.
#include "foundation/ui/CrossMarkers.h"
#include "foundation/SmallStateRoutines.h"

#include "model/CurrentObject.h"
#include "platform/core/FixMath.h"
#include "platform/core/PascalStrings.h"
#include "model/WindowControlBlock.h"
#include "platform/quickdraw/LowMem.h"
#include "platform/quickdraw/QDOffscreen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Makes a new offscreen world the current port for as long as the object lives, then puts the old
// port and device back. Drawing calls and row() work on the current port, so the object must still
// be in force when they run.
struct CurrentWorld {
    GWorldPtr w = nullptr;
    CGrafPtr saved = nullptr;
    GDHandle savedDevice = nullptr;
    CurrentWorld(int width, int height, int depth = 32)
    {
        GetGWorld(&saved, &savedDevice);
        // A Rect is written top, left, bottom, right, so the height comes before the width.
        Rect r = { 0, 0, short(height), short(width) };
        NewGWorld(&w, short(depth), &r, nullptr, nullptr, 0);
        SetGWorld(w, nullptr);
        // Erasing gives every pixel a known background, so a pixel that was not drawn reads as '.'
        // in row().
        EraseRect(&r);
    }
    ~CurrentWorld()
    {
        // The old port is made current first, so that the current port is never one that has been
        // disposed of.
        SetGWorld(saved, savedDevice);
        DisposeGWorld(w);
    }
    std::string row(int y) const
    {
        std::string s;
        Rect r;
        GetPortBounds(w, &r);
        for (int x = 0; x < r.right; ++x) {
            RGBColor c;
            GetCPixel(short(x), short(y), &c);
            // Only red is tested, which is enough to tell black from the white background.
            s += c.red == 0 ? '#' : '.';
        }
        return s;
    }
};

TEST(CrossMarkers, DrawCrossAtPointKeepsThePenState)
{
    CurrentWorld w(24, 24);
    // Size, mode and position all differ from a normal pen, so a routine that merely reset the pen
    // would fail the comparison.
    PenSize(2, 3);
    PenMode(patXor);
    MoveTo(1, 2);
    PenState before;
    GetPenState(&before);
    Pattern black;
    DrawCrossAtPoint(Point { 12, 12 }, GetQDGlobalsBlack(&black));
    PenState after;
    GetPenState(&after);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
}

TEST(CrossMarkers, ArmsCoverBothEnds)
{
    CurrentWorld w(7, 7);
    Pattern black;
    // Arms of 2 around (3, 3) reach from 1 to 5 with both ends included. Rows 0 and 6 must stay
    // blank, which catches an arm drawn one pixel too far.
    DrawCrossAtXYSized(3, 3, GetQDGlobalsBlack(&black), 1, 2);
    EXPECT_EQ(w.row(0), ".......");
    EXPECT_EQ(w.row(1), "...#...");
    EXPECT_EQ(w.row(3), ".#####.");
    EXPECT_EQ(w.row(5), "...#...");
    EXPECT_EQ(w.row(6), ".......");
}

TEST(CrossMarkers, FixedCoordinatesRoundAndPenIsNormalAfterwards)
{
    CurrentWorld w(7, 7);
    Pattern black;
    PenSize(4, 4);
    // Truncating 2.625 would give 2 and shift the cross one pixel to the left, so the x value
    // tells rounding from truncation.
    DrawCrossAtFixedXY(Long2Fix(3) - 0x6000, Long2Fix(3) + 0x7000, GetQDGlobalsBlack(&black), 1, 1); // 2.625 → 3, 3.44 → 3
    EXPECT_EQ(w.row(2), "...#...");
    EXPECT_EQ(w.row(3), "..###..");
    Point size;
    GetPortPenSize(w.w, &size);
    // The pen was 4 by 4 before the call. Unlike DrawCrossAtPoint, this routine does not bring the
    // caller's pen back but leaves a normal one.
    EXPECT_EQ(size.h, 1);
    DrawCrossAtXYSizedMoveBack(1, 1, GetQDGlobalsBlack(&black), 1, 1);
    Point pen;
    GetPen(&pen);
    // The move-back variant ends with the pen at the centre of the cross, not at the end of the
    // last arm.
    EXPECT_EQ(pen.h, 1);
    EXPECT_EQ(pen.v, 1);
}

TEST(SmallStateRoutines, DefaultPageRectAndResolutions)
{
    // A value other than 72 is stored first, so the check below shows that GetDefaultPageRect sets
    // the resolution itself.
    gPageHRes = 300;
    // A page rectangle of all zeros selects the built-in one, which starts at -4 and is 728 high
    // and 584 wide. A filled-in rectangle is used instead, as the second call shows.
    gDefaultPageSetup.pageRect = { 0, 0, 0, 0 };
    Rect r;
    GetDefaultPageRect(&r);
    EXPECT_EQ(r.top, -4);
    EXPECT_EQ(r.left, -4);
    EXPECT_EQ(r.bottom, 724);
    EXPECT_EQ(r.right, 580);
    EXPECT_EQ(gPageHRes, 72);
    gDefaultPageSetup.pageRect = { 0, 0, 792, 612 };
    GetDefaultPageRect(&r);
    EXPECT_EQ(r.bottom, 792);
}

TEST(SmallStateRoutines, FontHiliteDepthAndValues)
{
    LMSetLastSPExtra(5);
    SetSystemFont(LMGetSysFontFam(), LMGetSysFontSize());
    EXPECT_EQ(LMGetLastSPExtra(), 5); // unchanged settings change nothing
    // A real change of font or size sets LastSPExtra to -1. The 5 stored above would still be
    // there if the change had been missed.
    SetSystemFont(3, 9);
    SInt16 fam, size;
    GetSystemFont(&fam, &size);
    EXPECT_EQ(fam, 3);
    EXPECT_EQ(size, 9);
    EXPECT_EQ(LMGetLastSPExtra(), -1);
    LMSetHiliteMode(0xFF);
    ClearHiliteModeBit();
    // Only the top bit is cleared: 0xFF becomes 0x7F and the other seven bits keep their values.
    EXPECT_EQ(LMGetHiliteMode(), 0x7F);
    // A null port counts as one bit deep.
    EXPECT_EQ(GetPortPixelDepth(nullptr), 1);
    CurrentWorld w(2, 2, 8);
    EXPECT_EQ(GetPortPixelDepth(w.w), 8);
    // The result is exactly 1 for a nonzero value, not the value itself. IsOdd below does the same
    // for negative numbers, where -3 % 2 would give -1.
    EXPECT_EQ(IsNonZero(-7), 1);
    EXPECT_EQ(IsNonZero(0), 0);
    EXPECT_EQ(IsOdd(-3), 1);
    EXPECT_EQ(IsOdd(4), 0);
    EXPECT_FALSE(IsSingleStyledSelection()); // nothing selected
}

}

namespace {

// Builds a menu whose items show the given texts literally, in the given order. The caller
// disposes of the menu.
MenuRef menu_of(std::initializer_list<const char*> texts)
{
    Str255 title;
    CopyCStringToPascal("Sort", title);
    MenuRef m = NewMenu(400, title);
    MenuItemIndex after = 0;
    for (const char* t : texts) {
        Str255 text;
        CopyCStringToPascal(t, text);
        // Placeholder then text, so metacharacters in names stay text.
        Str255 placeholder;
        CopyCStringToPascal("x", placeholder);
        InsertMenuItem(m, placeholder, after);
        // Items are numbered from 1, so raising after first gives the number of the item just
        // inserted, and the next item then goes behind it.
        SetMenuItemText(m, ++after, text);
    }
    return m;
}

std::string texts_of(MenuRef m)
{
    std::string out;
    for (UInt16 i = 1; i <= CountMenuItems(m); ++i) {
        Str255 t;
        GetMenuItemText(m, i, t);
        // t[0] is the length byte and the text starts at t + 1. The bar after each item keeps
        // neighbouring texts apart in the result.
        out += std::string(reinterpret_cast<const char*>(t + 1), t[0]) + "|";
    }
    return out;
}

}

TEST(SmallStateRoutines, SortMenuItemTextsAfterTheFirstItem)
{
    struct Case {
        std::initializer_list<const char*> items;
        SInt16 first;
        const char* expected;
    };
    // In the last case the texts contain characters that have a meaning in menu definitions.
    // Sorting must move them as plain text, or items would be split or lose characters.
    const Case cases[] = {
        { { "Title", "pear", "apple", "fig" }, 1, "Title|apple|fig|pear|" },
        // A prefix sorts first; bytes compare unsigned, so upper case before lower.
        { { "Z", "abc", "ab", "Abc", "a" }, 1, "Z|Abc|a|ab|abc|" },
        // Items up to and including the first stay where they are.
        { { "d", "c", "b", "a" }, 2, "d|c|a|b|" },
        { { "only" }, 1, "only|" },
        { { "x", "y;z(/", "!<B" }, 1, "x|!<B|y;z(/|" },
    };
    for (const Case& c : cases) {
        MenuRef m = menu_of(c.items);
        SortMenuItemTexts(m, c.first);
        EXPECT_EQ(texts_of(m), c.expected);
        DisposeMenu(m);
    }
    // A null menu must be accepted; the check is simply that the call returns.
    SortMenuItemTexts(nullptr, 1);
}

TEST(SmallStateRoutines, DocumentFileAndContentTest)
{
    auto block = std::make_unique<WindowControlBlock>();
    block->wWindowKind = kDocumentWindowKind;
    WindowControlBlock* saved = gCurDocControlBlock;
    // The global points into block, so the saved pointer is put back before block is destroyed at
    // the end of the test.
    gCurDocControlBlock = block.get();
    struct Case {
        bool option;
        bool saved;
        bool images;
        bool expected;
    };
    // No live objects in any case: "empty" depends on the visualizer images alone.
    const Case cases[] = {
        { false, false, false, false },
        { true, false, false, true },  // no file yet
        { true, true, false, false },  // a file and nothing in it
        { true, true, true, true },    // a file with visualizer images
        { false, true, true, false },  // option off, visualizer hidden
    };
    // The answer is true only with the option on, and then for a document that has no file yet or
    // that has something in it.
    for (const Case& c : cases) {
        gDocumentOptionFlag = c.option;
        DocumentWindowInfo& doc = block->wDocumentWindow;
        doc.wDocumentState.wFileHasBeenSaved = c.saved;
        // Cleared on every turn, so a mark found after the call can only come from that call.
        doc.wDocumentState.wFileIsDirty = 0;
        // A Pascal string: the length byte 4 and four letters, 5 bytes without the C terminator.
        std::memcpy(doc.wDocumentName, "\x04Test", 5);
        doc.wVisualizerSettings.backdrop_B_ImageKey = c.images ? 7 : 0;
        EXPECT_EQ(TestDocumentFileAndContent(), c.expected) << c.option << c.saved << c.images;
        // Asking about images is a question: it never marks the document changed.
        EXPECT_EQ(doc.wDocumentState.wFileIsDirty, 0) << c.option << c.saved << c.images;
    }
    gDocumentOptionFlag = false;
    gCurDocControlBlock = saved;
}
