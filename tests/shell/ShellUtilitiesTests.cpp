// The shell's small routines: screen depths, named and unique temporary files, purging
// object pictures and the stored preview choice.
#include "paths/BezierSegments.h"
#include "shell/window/DialogFields.h"
#include "shell/pageview/DrawingStateRoutines.h"
#include "text/FontLookup.h"
#include "shell/LibraryResourceFiles.h"
#include "paths/SampledEdges.h"
#include "platform/core/FixMath.h"

#include <cmath>
#include "foundation/PreferencesRecord.h"
#include "shell/ShellUtilities.h"
#include "shell/startup/SystemSurvey.h"
#include "foundation/files/UniqueTempFile.h"

#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"
#include "platform/files/TempFolder.h"
#include "platform/toolbox/Menus.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/quickdraw/Quickdraw.h"
#include "support/DocumentFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

struct ShellUtilities : lv::test::DocumentTest { };

TEST_F(ShellUtilities, WithoutColourDrawingEveryScreenIsOneBitDeep)
{
    // The flag is shared by the whole program, so it is put back at the end. The checks are
    // EXPECT, not ASSERT, so a failed one still reaches that restore.
    const UInt8 saved = gColorQuickDraw;
    gColorQuickDraw = 1;
    EXPECT_EQ(GetMainScreenDepth(), (*GetMainDevice()->gdPMap)->pixelSize);
    // With the flag cleared both depth calls must give 1, whatever pixel size the device's own map
    // holds.
    gColorQuickDraw = 0;
    EXPECT_EQ(GetMainScreenDepth(), 1);
    EXPECT_EQ(GetCurrentDeviceDepth(), 1);
    gColorQuickDraw = saved;
}

TEST_F(ShellUtilities, TemporaryFilesGetFreshNamesOrReplaceTheirOldFile)
{
    FSSpec a, b;
    // Both calls pass the same arguments, so the differing names can come only from the routine
    // itself.
    ASSERT_EQ(CreateUniqueTempFile(&a, FOUR_CHAR_CODE("ZQTT"), FOUR_CHAR_CODE("ZQLR"), FOUR_CHAR_CODE("TEXT")), noErr);
    ASSERT_EQ(CreateUniqueTempFile(&b, FOUR_CHAR_CODE("ZQTT"), FOUR_CHAR_CODE("ZQLR"), FOUR_CHAR_CODE("TEXT")), noErr);
    EXPECT_NE(lv::pstring_to_std(a.name), lv::pstring_to_std(b.name));
    FSSpec named, again;
    // This name is fixed, so the second call meets the first call's file and still has to succeed.
    ASSERT_EQ(CreateNamedTempFile(&named, FOUR_CHAR_CODE("ZQLR"), FOUR_CHAR_CODE("TEXT"), true), noErr);
    EXPECT_EQ(lv::pstring_to_std(named.name), "Lettrovane Temporary2");
    ASSERT_EQ(CreateNamedTempFile(&again, FOUR_CHAR_CODE("ZQLR"), FOUR_CHAR_CODE("TEXT"), true), noErr)
        << "an old file of that name is replaced";
    // Three deletions cover four records: the last one names the same file as the one before it,
    // and deleting that twice would fail.
    for (FSSpec* f : { &a, &b, &named })
        EXPECT_EQ(FSpDelete(f), noErr);
}

TEST_F(ShellUtilities, PurgingPicturesOfTheSelectionLeavesTheOthers)
{
    ObjectRecHandle selected = make(kPanelObject, { 10, 10, 50, 50 }, true);
    ObjectRecHandle other = make(kTextObject, { 60, 10, 90, 50 }, false);
    (*selected)->thePicHandle = NewHandle(300);
    (*other)->thePicHandle = NewHandle(500);
    // The counter is zeroed first so that the 1 expected below counts this purge alone.
    gPicturesPurged = 0;
    // The result is the number of bytes given up: 300 is the size of the selected object's handle,
    // and the 500 of the other object stays out of it.
    EXPECT_EQ(PurgeObjectPictures(true), 300);
    EXPECT_EQ((*selected)->thePicHandle, nullptr);
    EXPECT_NE((*other)->thePicHandle, nullptr);
    EXPECT_EQ(gPicturesPurged, 1);
    // Passing false takes in unselected objects too. Only the 500-byte picture is left by now, and
    // a further call finds nothing and gives 0.
    EXPECT_EQ(PurgeObjectPictures(false), 500);
    EXPECT_EQ(PurgeObjectPictures(false), 0);
}

TEST_F(ShellUtilities, ThePreviewChoiceDefaultsToThree)
{
    // Nothing here stores a choice, so the saved choice has to fall back to the default.
    EXPECT_EQ(GetSavedPreviewChoice(), GetDefaultPreviewChoice());
    EXPECT_EQ(GetDefaultPreviewChoice(), 3);
    EXPECT_EQ(AlwaysTrue(-5), 1);
    EXPECT_EQ(AlwaysTrueNoArgs(), 1);
}

TEST_F(ShellUtilities, SizeMenuItemsAndSizesMapBothWays)
{
    // Each row goes from a size to its menu item and from that item back to a size. The two differ
    // where the item gives a fallback: 11 maps to item 7, which gives back 24, the default size,
    // and 50 maps to item 20, Other, which gives back 36.
    struct Case {
        SInt16 size, item, back;
    } const cases[] = {
        { 9, 5, 9 }, { 10, 6, 10 }, { 11, 7, 24 }, { 12, 8, 12 }, { 13, 9, 24 }, { 14, 10, 14 }, { 18, 11, 18 },
        { 24, 12, 24 }, { 36, 13, 36 }, { 48, 14, 48 }, { 72, 16, 72 }, { 96, 17, 96 }, { 144, 18, 24 },
        { 288, 19, 24 }, { 50, 20, 36 },
    };
    // The fallbacks get different values so that a result tells which of the two was used.
    gDefaultFontSize = 24;
    gOtherFontSize = 36;
    for (const Case& c : cases) {
        EXPECT_EQ(FontSizeToMenuItem(c.size), c.item) << c.size;
        EXPECT_EQ(MenuItemToFontSize(c.item, false), c.back) << "item " << c.item;
    }
    // With true as the second argument, item 20 takes its size from the preferences record, so 60
    // comes back and not the 36 still held in the global.
    gPreferencesRecord[1] = 60;
    EXPECT_EQ(MenuItemToFontSize(20, true), 60) << "Other from the preferences";
    EXPECT_EQ(MenuItemToFontSize(15, false), 24) << "the separator gives the default size";
}

TEST_F(ShellUtilities, TheSavedWorldIsOneSlotAndAMissingPictureIsACrossedFrame)
{
    GWorldPtr world = nullptr, other = nullptr;
    Rect bounds { 0, 0, 20, 30 };
    ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
    ASSERT_EQ(NewGWorld(&other, 32, &bounds, nullptr, nullptr, 0), noErr);
    CGrafPtr port = nullptr;
    GDHandle device = nullptr;
    // The port and device in use are kept so that they can be made current again before the worlds
    // are disposed of; a disposed world must not stay the current port.
    GetGWorld(&port, &device);
    SetGWorld(world, nullptr);
    SaveCurrentGWorld();
    SetGWorld(other, nullptr);
    SaveCurrentGWorld(); // overwrites the slot
    // Moving to the first world makes the restore visible: the current port has to change back to
    // the second world, the last one saved.
    SetGWorld(world, nullptr);
    RestoreSavedGWorld();
    CGrafPtr now = nullptr;
    GDHandle nowDevice = nullptr;
    GetGWorld(&now, &nowDevice);
    EXPECT_EQ(now, other);

    SetGWorld(world, nullptr);
    EraseRect(&bounds);
    // A false result still has effects: the number asked for is recorded and the crossed frame is
    // drawn in place of the picture.
    EXPECT_FALSE(DrawLibraryPicture(&bounds, 7)) << "no picture library is open";
    EXPECT_EQ(gLastLibraryPicture, 7);
    PixMapHandle pm = GetGWorldPixMap(world);
    // Reads a 32-bit pixel straight from the world's memory, stepping down by row bytes and across
    // by pixel. The mask drops the top byte, leaving red, green and blue.
    auto at = [&](int x, int y) {
        return reinterpret_cast<const UInt32*>(GetPixBaseAddr(pm) + y * GetPixRowBytes(pm))[x] & 0xFFFFFF;
    };
    EXPECT_EQ(at(0, 10), 0u) << "the frame";
    // Each diagonal crosses column 6 near row 4 (from the top left) and row 15.
    for (int row : { 4, 15 })
        EXPECT_TRUE(at(6, row - 1) == 0 || at(6, row) == 0 || at(6, row + 1) == 0) << "a diagonal near row " << row;
    // Halfway down, column 6 is clear of the frame and lies between the two diagonals, so it keeps
    // the erased white.
    EXPECT_EQ(at(6, 10), 0xFFFFFFu) << "nothing else";
    SetGWorld(port, device);
    DisposeGWorld(world);
    DisposeGWorld(other);
}

// An illustration of the fill library is drawn at its own size centred on the rectangle:
// its frame is the picture's stored frame (big-endian in the picture), read through the
// picture bounds call.
TEST_F(ShellUtilities, ALibraryIllustrationIsDrawnAtItsOwnSizeCentred)
{
    lv::test::TempFolder folder;
    FSSpec fsSpec = folder.fileSpec("Fills.rsrc");
    FSpCreateResFile(&fsSpec, FOUR_CHAR_CODE("ZQLX"), FOUR_CHAR_CODE("rsrc"), 0);
    // Opening a resource file makes it the current one, so the current file is noted beforehand
    // along with the library's reference number. Both are put back at the end.
    const SInt16 savedFile = CurResFile(), savedLibrary = gLibraryRefNum6;
    gLibraryRefNum6 = FSpOpenResFile(&fsSpec, fsRdWrPerm);
    ASSERT_GE(gLibraryRefNum6, 0);

    GWorldPtr world = nullptr;
    Rect bounds { 0, 0, 40, 60 };
    ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
    CGrafPtr port = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&port, &device);
    SetGWorld(world, nullptr);
    // A 20 x 10 picture whose frame does not start at the origin.
    const Rect frame { 5, 7, 15, 27 };
    // The resolutions are Fixed numbers, so 72 dots per inch is 72 shifted left by 16.
    // OpenCPicture requires version -2.
    OpenCPicParams params { frame, 72 << 16, 72 << 16, -2, 0, 0 };
    PicHandle pic = OpenCPicture(&params);
    // The high bytes of these 16-bit components are what a 32-bit pixel keeps, hence the 0x802060
    // looked for below.
    const RGBColor plum { 0x8000, 0x2000, 0x6000 };
    RGBForeColor(&plum);
    PaintRect(&frame);
    ForeColor(blackColor);
    ClosePicture();
    // AddResource adds to the current resource file, so the library has to be selected first.
    UseResFile(gLibraryRefNum6);
    // Illustration 4 is stored under ID 3004. The name is a Pascal string whose length byte is 5;
    // the escape ends there because P is not a hexadecimal digit.
    AddResource(Handle(pic), FOUR_CHAR_CODE("PICT"), 3004, (const unsigned char*)"\x05Plums");
    ASSERT_EQ(ResError(), noErr);
    WriteResource(Handle(pic));
    // Once added, the handle belongs to the resource file, so it is released as a resource and not
    // killed as a picture. It must be written first, since releasing drops the copy in memory.
    ReleaseResource(Handle(pic));
    UseResFile(savedFile);

    EraseRect(&bounds);
    EXPECT_TRUE(DrawLibraryIllustration(&bounds, 4));
    PixMapHandle pm = GetGWorldPixMap(world);
    auto at = [&](int x, int y) {
        return reinterpret_cast<const UInt32*>(GetPixBaseAddr(pm) + y * GetPixRowBytes(pm))[x] & 0xFFFFFF;
    };
    // Centred on 60 x 40: columns 20-39, rows 15-24.
    for (const auto& [x, y] : { std::pair { 20, 15 }, { 39, 24 }, { 30, 20 } })
        EXPECT_EQ(at(x, y), 0x802060u) << x << "," << y;
    // The first four points lie one pixel outside each side of the centred picture, which catches
    // a shift or a scaling by a single pixel.
    for (const auto& [x, y] : { std::pair { 19, 20 }, { 40, 20 }, { 30, 14 }, { 30, 25 }, { 0, 0 } })
        EXPECT_EQ(at(x, y), 0xFFFFFFu) << x << "," << y;

    SetGWorld(port, device);
    DisposeGWorld(world);
    CloseResFile(gLibraryRefNum6);
    gLibraryRefNum6 = savedLibrary;
    UseResFile(savedFile);
}

TEST_F(ShellUtilities, ARectanglesStraightSegmentIsSampledAlongItsDiagonal)
{
    const Rect r { 0, 0, 100, 200 };
    Point segment[4];
    // The segment runs from the rectangle's bottom left corner to its top right, with the two
    // control points between them.
    RectToPointPair(segment, &r);
    EXPECT_EQ(segment[0].v, 100);
    EXPECT_EQ(segment[0].h, 0);
    EXPECT_EQ(segment[3].v, 0);
    EXPECT_EQ(segment[3].h, 200);
    // The control points a little over a quarter of the way from each end.
    EXPECT_NEAR(segment[1].h, 55, 1);
    EXPECT_NEAR(segment[1].v, 72, 1);
    EXPECT_NEAR(segment[2].h, 145, 1);
    EXPECT_NEAR(segment[2].v, 28, 1);
    // This call also fills the edge points read below, so it has to come before the loop. The
    // length it returns is about 223.6 for a 200 by 100 diagonal.
    const Fixed length = RectToDrawRect(segment);
    EXPECT_NEAR(Fix2X(length), std::hypot(100.0, 200.0), 1.0);
    // The bound is inclusive: the count is of intervals, so there is one more point than that.
    for (int i = 0; i <= gEdgeSampleCount; ++i) {
        const double h = Fix2X(gTopEdgePoints[i].h), v = Fix2X(gTopEdgePoints[i].v);
        // The diagonal falls one unit for every two across, so h of 100 gives v of 50. The
        // tolerance leaves room for control points held in whole numbers, such as (55, 72), where
        // the exact line passes through 72.5.
        EXPECT_NEAR(v, 100 - h / 2, 0.6) << "sample " << i << " lies on the diagonal";
    }
}

TEST_F(ShellUtilities, ANumberFieldErasesTheOldValueBeforeDrawingTheNew)
{
    Str255 text;
    FormatFixed3(X2Fix(-2.5), text);
    EXPECT_EQ(lv::pstring_to_std(text), "-2.500");
    GWorldPtr world = nullptr;
    Rect bounds { 0, 0, 20, 120 };
    ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
    CGrafPtr port = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&port, &device);
    SetGWorld(world, nullptr);
    EraseRect(&bounds);
    PixMapHandle pm = GetGWorldPixMap(world);
    // Counts the dark pixels of the whole world. The tests below compare these counts instead of
    // images, relying on an eight having more ink than a one.
    auto dark = [&] {
        int count = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 120; ++x)
                count += (reinterpret_cast<const UInt32*>(GetPixBaseAddr(pm) + y * GetPixRowBytes(pm))[x] & 0xFF) < 128;
        return count;
    };
    DrawNumberAt(4, 15, 11111111);
    const int ones = dark();
    EXPECT_GT(ones, 0);
    EraseRect(&bounds);
    DrawNumberAt(4, 15, 88888888);
    EXPECT_GT(dark(), ones);
    // There is no erase before this call on purpose: the count can match the first one only if the
    // routine clears the eights itself.
    DrawNumberAt(4, 15, 11111111);
    EXPECT_EQ(dark(), ones) << "a value of the same width replaces the old one";
    EraseRect(&bounds);
    DrawNumberAt(4, 15, 7);
    // The count for a lone 7 on a clean world is the reference for the 7 drawn over eight digits
    // further down.
    const int seven = dark();
    EraseRect(&bounds);
    DrawNumberAt(4, 15, 88888888);
    DrawNumberAt(4, 15, 7);
    EXPECT_EQ(dark(), seven) << "a shorter value leaves none of the longer one's digits";
    SetGWorld(port, device);
    DisposeGWorld(world);
}

// The labelled readouts: where the pen ends (after the values, after the label, or back
// where it was) and that the label's field is cleared of what stood there.
TEST_F(ShellUtilities, LabelledReadoutsLeaveThePenByTheirRow)
{
    GWorldPtr world = nullptr;
    Rect bounds { 0, 0, 20, 480 };
    ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
    CGrafPtr port = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&port, &device);
    SetGWorld(world, nullptr);
    Str255 label;
    lv::set_pstring(label, "Bounds:");
    // Where the pen stands after a label drawn from 4. StringWidth measures with the current
    // port's font, so this has to follow the switch to the new world.
    const SInt16 x0 = SInt16(4 + StringWidth(label));
    struct Case {
        const char* name;
        std::function<void()> draw;
        SInt16 minPen, maxPen; // -1: the pen stays at (200, 3)
    } const cases[] = {
        { "number", [&] { DrawLabelNumber(4, 15, label, 42); }, SInt16(x0 + 6), SInt16(x0 + 40) },
        { "label", [&] { DrawLabel(4, 15, label); }, x0, x0 },
        { "rect", [&] { DrawLabelRect(4, 15, label, Rect { 1, 2, 3, 4 }); }, SInt16(x0 + 156), SInt16(x0 + 180) },
        { "point", [&] { DrawLabelPoint(4, 15, label, Point { 5, 6 }); }, -1, -1 },
        { "fixed rect", [&] { DrawLabelFixedRect(4, 15, label, MyFixedRect { 0, X2Fix(1), X2Fix(2), X2Fix(3) }); }, -1, -1 },
    };
    for (const Case& c : cases) {
        EraseRect(&bounds);
        // The pen is parked at a known place before each readout. Rows marked -1 must return it
        // there; the others give a range, because the width of the digits depends on the font.
        MoveTo(200, 3);
        c.draw();
        Point pen {};
        GetPen(&pen);
        if (c.minPen < 0) {
            EXPECT_EQ(pen.h, 200) << c.name;
            EXPECT_EQ(pen.v, 3) << c.name;
        } else {
            EXPECT_GE(pen.h, c.minPen) << c.name;
            EXPECT_LE(pen.h, c.maxPen) << c.name;
        }
    }
    SetGWorld(port, device);
    DisposeGWorld(world);
}

// Two sorted lists merge into one sorted list with one copy of strings equal but for
// case.
TEST_F(ShellUtilities, SortedStringListsMergeWithOneCopyOfEachString)
{
    // The first argument is the number of strings that follow and has to match them. Of the eight
    // strings given, seven remain after the merge, and Arial keeps the first list's spelling.
    StringList a = NewStringListFromCStrings(4, "Arial", "Courier", "Helvetica", "Zapf");
    StringList b = NewStringListFromCStrings(4, "arial", "Bodoni", "Didot", "Times");
    StringList merged = MergeStringLists(a, b);
    ASSERT_TRUE(merged);
    std::vector<std::string> items;
    Str255 item;
    // List items are numbered from 1.
    for (SInt16 i = 1; i <= CountStringListItems(merged); ++i)
        items.push_back(lv::pstring_to_std(GetStringListItem(merged, i, item)));
    const std::vector<std::string> expected { "Arial", "Bodoni", "Courier", "Didot", "Helvetica", "Times", "Zapf" };
    EXPECT_EQ(items, expected);
    StringList empty = NewStringList();
    StringList same = MergeStringLists(a, empty);
    EXPECT_TRUE(StringListsEqual(same, a));
    // A merge gives a list of its own and leaves its two sources with the caller, so all five are
    // disposed of separately.
    for (StringList list : { a, b, merged, empty, same })
        DisposeStringList(list);
}

TEST_F(ShellUtilities, FontMenuItemsGiveFamilyStyleAndNumber)
{
    struct Case {
        const char* item;
        const char* shown;
        SInt8 style;
        bool styled;
    } const cases[] = {
        { "DejaVu Sans", "DejaVu Sans", 0, false },
        { "DejaVu Sans:Bold Ital\t\t", "DejaVu Sans:Bold Ital\t\t", SInt8(bold | italic), true },
        { "DejaVu Sans:Bold\t\t", "DejaVu Sans:Bold\t\t", SInt8(bold), true },
        { "No Such Family", "No Such Family", 0, false },
    };
    SInt16 plainNumber = 0;
    Str255 family {};
    lv::set_pstring(family, "DejaVu Sans");
    // The family may not be present on the machine running the test, so its number is compared
    // only when the lookup finds one other than 0.
    const bool installed = LookupFontNumber(family, &plainNumber) && plainNumber != 0;
    for (const Case& c : cases) {
        Str255 item {}, shown {};
        lv::set_pstring(item, c.item);
        // Both outputs start at -1, which no row expects, so one that the parser leaves unset is
        // noticed.
        SInt8 style = -1;
        SInt16 number = -1;
        ParseFontMenuItemText(item, shown, &style, &number);
        EXPECT_EQ(lv::pstring_to_std(shown), c.shown);
        EXPECT_EQ(style, c.style) << c.item;
        if (std::string(c.item).rfind("No Such", 0) == 0) {
            // An unknown family has to give 0, and this is checked whether or not the other font
            // is installed.
            EXPECT_EQ(number, 0);
        } else if (installed) {
            EXPECT_EQ(number, plainNumber) << "the family's own number: " << c.item;
        }
    }
}

// Noting an all-capitals font (STR# 301) as the current font sets the flag; another font
// clears it; noting the same font again keeps the cache as it is.
TEST_F(ShellUtilities, NotingAnAllCapitalsFontSetsItsFlag)
{
    Str255 title {}, item {};
    lv::set_pstring(title, "Font");
    MenuRef menu = NewMenu(kFontMenuID, title);
    for (const char* name : { "DejaVu Sans", "Copperplate" }) {
        lv::set_pstring(item, name);
        AppendMenu(menu, item);
    }
    // The routine under test is given only an item number, so the menu goes into the menu list,
    // where it can be found by its ID.
    InsertMenu(menu, 0);
    struct Case {
        SInt16 item;
        UInt8 allCaps;
    } const cases[] = { { 2, 1 }, { 2, 1 }, { 1, 0 }, { 2, 1 } };
    // The items run 2, 2, 1, 2: the flag is set, kept when the same font is noted again, cleared
    // by the plain font and set once more.
    for (const Case& c : cases) {
        EXPECT_TRUE(IsCurrentFontMenuItem(c.item));
        EXPECT_EQ(gCurrentFontIsAllCaps, c.allCaps) << "item " << c.item;
    }
    // The menu leaves the menu list before it is disposed of, so the list never holds a disposed
    // menu.
    DeleteMenu(kFontMenuID);
    DisposeMenu(menu);
}

}
