// The ATSUI outline test: what its window draws in each mode, its commands and their
// menu marks, the outline callbacks' drawing and counting, the line's glyph places by
// either road, the font menu's marks and the character map look-up over hostile tables.
#include "opengl/demos/ATSUITest.h"

#include "foundation/QDStateSavers.h"
#include "foundation/strings/FontScript.h"
#include "platform/core/FixMath.h"
#include "platform/core/MacErrors.h"
#include "platform/core/PascalStrings.h"
#include "platform/fonts/FontTables.h"
#include "platform/fonts/Fonts.h"
#include "platform/toolbox/StandardFontMenu.h"
#include "platform/toolbox/Navigation.h"
#include "platform/toolbox/Questions.h"
#include "postscript/PageFormats.h"
#include "support/OutsideTools.h"
#include "support/ImagePredicate.h"
#include "support/PortPixels.h"
#include "support/ProgramState.h"
#include "platform/files/Files.h"
#include "platform/media/RasterFiles.h"
#include "render/page/PageGeometry.h"
#include "shell/ShellTestSupport.h"
#include "shell/menus/BackgroundImageCommand.h"
#include "documents/DocumentPackage.h"
#include "documents/DocumentServices.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

// The Font Manager looks a family up by a Pascal string, whose first byte is the length, hence the
// conversion from the C literal.
FMFontFamily dejavu()
{
    Str255 name;
    CopyCStringToPascal("DejaVu Sans", name);
    return FMGetFontFamilyFromName(name);
}

// Resets the program state around each test and offers helpers that send commands straight to the
// test's handler, read menu marks and count inked pixels.
class ATSUITest : public ::testing::Test {
protected:
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override
    {
        // The printing test replaces this hook with an empty printer list, so the usual one is put
        // back here even if that test stops early.
        lv::g_print_dialog_printers = lv::printer_destinations;
        if (m_world)
            DisposeGWorld(m_world);
        lv::test::reset_program_state();
    }

    // Acts as a menu choice: it fills in the command, its menu and the item that carries it, then
    // returns what the handler answered. A null menu stands for a command that comes from
    // somewhere else.
    static OSStatus command(MenuRef menu, MenuCommand id)
    {
        HICommand c{};
        c.commandID = id;
        c.menu.menuRef = menu;
        MenuRef found = nullptr;
        // If the menu has no item with this command, the index becomes 0 and the command is still
        // sent, so a test can see the handler refuse an unknown ID.
        if (menu && GetIndMenuItemWithCommandID(menu, id, 1, &found, &c.menu.menuItemIndex) != noErr)
            c.menu.menuItemIndex = 0;
        return send(c);
    }
    // Wraps the command in a Carbon event and calls the handler directly. The menu's enabled state
    // is therefore not consulted on the way.
    static OSStatus send(const HICommand& c)
    {
        EventRef e = nullptr;
        EXPECT_EQ(CreateEvent(nullptr, kEventClassCommand, kEventCommandProcess, 0, 0, &e), noErr);
        SetEventParameter(e, kEventParamDirectObject, typeHICommand, sizeof c, &c);
        const OSStatus err = HandleTestCommand(e);
        // CreateEvent hands over a reference that the caller has to release, and this happens
        // after the handler has finished with the event.
        ReleaseEvent(e);
        return err;
    }
    static CharParameter mark(MenuRef menu, MenuCommand id)
    {
        // Starts at a value that is neither noMark nor checkMark, so a call that wrote nothing
        // could not pass for an unmarked item.
        UniChar m = 0xFF;
        EXPECT_EQ(GetMenuCommandMark(menu, id, &m), noErr);
        return CharParameter(m);
    }
    // Ink of a band of the port's rows: dark pixels and red ones.
    struct Ink {
        int dark = 0, red = 0;
    };
    // Counts the rows from top up to but not including bottom, cut to the image. Asking for 0 to
    // 480 on a port 300 rows high therefore counts 300 rows.
    static Ink ink(CGrafPtr port, int top, int bottom)
    {
        const lv::test::ImageView v = lv::test::port_pixels(port);
        Ink out;
        for (int y = std::max(top, 0); y < std::min(bottom, v.height); ++y)
            for (int x = 0; x < v.width; ++x) {
                const std::uint32_t p = v.at(x, y);
                // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. Half-tones at
                // the edges of glyphs, such as 128, 128, 128, count as neither red nor dark, so
                // the counts hold solid ink.
                const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                if (r > 150 && g < 100 && b < 100)
                    ++out.red;
                else if (r < 100 && g < 100 && b < 100)
                    ++out.dark;
            }
        return out;
    }
    // Keeps the world in m_world for TearDown to dispose of. A test calls it once, since a second
    // call would overwrite the first pointer.
    GWorldPtr world(SInt16 width, SInt16 height)
    {
        // A Rect takes top, left, bottom, right, so the height comes before the width.
        const Rect r = { 0, 0, height, width };
        EXPECT_EQ(NewGWorld(&m_world, 32, &r, nullptr, nullptr, 0), noErr);
        return m_world;
    }

    GWorldPtr m_world = nullptr;
};

// In both modes the three lines stand in their quarters: the text and the cubic outlines
// in black, the quadratic outlines in red, below the diagonals' thin ink.
TEST_F(ATSUITest, StartDrawsTextAndBothOutlinesInTheirQuarters)
{
    ASSERT_EQ(StartATSUITest(), noErr);
    ASSERT_TRUE(ATSUITestWindow());
    // Sizes are 16.16 fixed-point numbers, so 48 points are stored as 48 * 65536.
    EXPECT_EQ(gATSUITest.size, Long2Fix(48));
    EXPECT_NE(gATSUITest.font, kATSUInvalidFontID);
    EXPECT_EQ(mark(gATSUITest.sizeMenu, FOUR_CHAR_CODE("Z048")), checkMark);
    for (const UInt8 quartz : { 1, 0 }) {
        gATSUITest.useCoreGraphics = quartz;
        // The second pass reuses the world of the first, so both modes draw at the same size and
        // the same row bands fit both.
        GWorldPtr port = m_world ? m_world : world(600, 480);
        DrawTestWindow(nullptr, port);
        lv::test::port_pixels(port, quartz ? "atsui-test-quartz.png" : "atsui-test-quickdraw.png");
        // Baselines at 120, 240 and 360; 48-point capitals reach about 35 above them.
        const Ink text = ink(port, 80, 125), cubic = ink(port, 200, 245), quad = ink(port, 320, 365);
        // These rows lie below the first baseline at 120 and above the capitals of the next line,
        // which begin near 205.
        const Ink gaps = ink(port, 130, 190);
        SCOPED_TRACE(quartz ? "Quartz" : "QuickDraw");
        EXPECT_GT(text.dark, 1500) << "filled text";
        EXPECT_GT(cubic.dark, 500) << "outlines";
        EXPECT_LT(cubic.dark, text.dark) << "outlines are thinner than filled text";
        EXPECT_GT(quad.red, 500) << "red quadratic outlines";
        EXPECT_LT(text.red + cubic.red, 20);
        EXPECT_LT(gaps.dark, 400) << "only the diagonals between the lines";
    }
}

TEST_F(ATSUITest, CommandsChangeTheSwitchesAndTheirMarks)
{
    ASSERT_EQ(StartATSUITest(), noErr);
    ATSUITestState& s = gATSUITest;
    // The ink of the window's own drawing at the starting size, kept for comparison after the size
    // command.
    const Ink at48 = ink(s.world, 0, 480);
    ASSERT_EQ(command(s.sizeMenu, FOUR_CHAR_CODE("Z012")), noErr);
    EXPECT_EQ(s.size, Long2Fix(12));
    EXPECT_EQ(mark(s.sizeMenu, FOUR_CHAR_CODE("Z012")), checkMark);
    EXPECT_EQ(mark(s.sizeMenu, FOUR_CHAR_CODE("Z048")), noMark);
    // A quarter of the point size leaves about a sixteenth of the letters' area. Half is a wide
    // bound that leaves room for the diagonals, which do not shrink with the text.
    EXPECT_LT(ink(s.world, 0, 480).dark, at48.dark / 2) << "redrawn at 12 points";

    EXPECT_FALSE(IsMenuCommandEnabled(s.optionsMenu, FOUR_CHAR_CODE("OPT2"))) << "Quartz is on";
    // OPT1 toggles Quartz, and OPT2 is enabled while Quartz is off. The second OPT1 below switches
    // it on again, so the flag loop runs with OPT2 disabled.
    ASSERT_EQ(command(s.optionsMenu, FOUR_CHAR_CODE("OPT1")), noErr);
    EXPECT_EQ(s.useCoreGraphics, 0);
    EXPECT_EQ(mark(s.optionsMenu, FOUR_CHAR_CODE("OPT1")), noMark);
    EXPECT_TRUE(IsMenuCommandEnabled(s.optionsMenu, FOUR_CHAR_CODE("OPT2")));
    ASSERT_EQ(command(s.optionsMenu, FOUR_CHAR_CODE("OPT1")), noErr);
    EXPECT_EQ(s.useCoreGraphics, 1);
    EXPECT_FALSE(IsMenuCommandEnabled(s.optionsMenu, FOUR_CHAR_CODE("OPT2")));

    struct Flag {
        MenuRef menu;
        MenuCommand id;
        // A pointer to member lets one loop check switches that live in different fields of the
        // state.
        UInt8 ATSUITestState::*flag;
    };
    const Flag flags[] = { { s.optionsMenu, FOUR_CHAR_CODE("OPT2"), &ATSUITestState::flushSegments },
                           { s.optionsMenu, FOUR_CHAR_CODE("OPT3"), &ATSUITestState::skipZeroLengthLines },
                           { s.debugMenu, FOUR_CHAR_CODE("DBG1"), &ATSUITestState::reportCurveType },
                           { s.debugMenu, FOUR_CHAR_CODE("DBG2"), &ATSUITestState::countSegments },
                           { s.debugMenu, FOUR_CHAR_CODE("DBG3"), &ATSUITestState::countKinds } };
    for (const Flag& f : flags) {
        const UInt8 before = s.*(f.flag);
        EXPECT_EQ(mark(f.menu, f.id), before ? checkMark : noMark);
        // OPT2 toggles here although its item is disabled, because command() goes to the handler
        // directly.
        ASSERT_EQ(command(f.menu, f.id), noErr);
        // The switches hold 0 or 1; any other value for "on" would fail the comparison with
        // !before.
        EXPECT_EQ(s.*(f.flag), !before);
        EXPECT_EQ(mark(f.menu, f.id), !before ? checkMark : noMark);
        // The second command puts the switch back, so each row starts from the state the test
        // found.
        ASSERT_EQ(command(f.menu, f.id), noErr);
    }
    // The leading Z is not enough to make a size command; what follows must be a number as well.
    EXPECT_EQ(command(s.sizeMenu, FOUR_CHAR_CODE("Zx12")), eventNotHandledErr);
    EXPECT_EQ(command(s.debugMenu, FOUR_CHAR_CODE("none")), eventNotHandledErr);
    EXPECT_EQ(command(nullptr, FOUR_CHAR_CODE("Z012")), eventNotHandledErr) << "not from a menu";
    // None of the three refused commands may have changed the size chosen earlier.
    EXPECT_EQ(s.size, Long2Fix(12));
}

TEST_F(ATSUITest, CurveTypeReportAndCountsGoToStandardOutput)
{
    ASSERT_EQ(StartATSUITest(), noErr);
    ATSUITestState& s = gATSUITest;
    s.reportCurveType = 1;
    testing::internal::CaptureStdout();
    // Here the window is given and the port is null, the reverse of the call that draws into an
    // offscreen world.
    DrawTestWindow(ATSUITestWindow(), nullptr);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("ATSUGetNativeCurveType returned kATSQuadCurveType\n"), std::string::npos) << out;
    s.reportCurveType = 0;
    s.countSegments = 1;
    testing::internal::CaptureStdout();
    DrawTestWindow(ATSUITestWindow(), nullptr);
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Numer of cubic curve segments was "), std::string::npos);
    EXPECT_NE(out.find("Numer of quadratic curve segments was "), std::string::npos);
    // The counters hold the segments since the last close, so zero after a whole drawing means
    // that each contour was closed and printed.
    EXPECT_EQ(s.quadSegments + s.cubicSegments, 0) << "each close reset its counter";
}

TEST_F(ATSUITest, ABoundsChangeRedrawsOnlyWhenTheSizeChanged)
{
    ASSERT_EQ(StartATSUITest(), noErr);
    ATSUITestState& s = gATSUITest;
    WindowRef window = ATSUITestWindow();
    // Builds the event a window change would send and returns the handler's answer; the attributes
    // say whether the window moved or changed size.
    auto bounds_changed = [&](UInt32 attributes) {
        EventRef e = nullptr;
        EXPECT_EQ(CreateEvent(nullptr, kEventClassWindow, kEventWindowBoundsChanged, 0, 0, &e), noErr);
        SetEventParameter(e, kEventParamAttributes, typeUInt32, sizeof attributes, &attributes);
        SetEventParameter(e, kEventParamDirectObject, typeWindowRef, sizeof window, &window);
        const OSStatus err = HandleTestWindowBoundsChanged(e);
        ReleaseEvent(e);
        return err;
    };
    // Written straight into the state, past the menu command, so nothing is redrawn yet and the
    // window still shows 48 points.
    s.size = Long2Fix(12); // seen only in a redraw
    EXPECT_EQ(bounds_changed(kWindowBoundsChangeOriginChanged), eventNotHandledErr);
    const Ink unchanged = ink(s.world, 0, 480);
    // The style takes on the 12 points too. From here a redraw would lose most of the ink, so an
    // equal count after the move proves that none took place.
    ApplyTestStyleAttributes();
    EXPECT_EQ(bounds_changed(kWindowBoundsChangeOriginChanged), eventNotHandledErr);
    EXPECT_EQ(ink(s.world, 0, 480).dark, unchanged.dark) << "a move does not redraw";
    // The window system's own size change reaches the handler, which fits the drawing to it.
    SizeWindow(window, 500, 322, true);
    Rect r{};
    GetPortBounds(s.world, &r);
    EXPECT_EQ(r.right, 500);
    // 322 rows less a strip of 22 leave 300 for the drawing.
    EXPECT_EQ(r.bottom, 300) << "the window less its menu strip";
    EXPECT_LT(ink(s.world, 0, 300).dark, unchanged.dark / 2) << "redrawn at 12 points";
    EXPECT_EQ(bounds_changed(kWindowBoundsChangeSizeChanged), noErr);
}

// ---- The callbacks ----------------------------------------------------------------------

struct CallbackCase {
    // Also names the test in the report, once the generator at the end of the list has replaced
    // its spaces.
    const char* what;
    UInt8 skip, countSegments, countKinds;
    // The line ends at its own start point when this is true and runs 30 units down otherwise.
    bool zeroLength;
    bool drawn;
    // The exact text expected on standard output, so an extra line fails as surely as a missing
    // one.
    const char* printed;
};

class OutlineCallbacks : public ATSUITest, public ::testing::WithParamInterface<CallbackCase> {};

// A quadratic outline of one line and one curve, closed in QuickDraw: a line back to the
// start point draws nothing under skipZeroLengthLines, and is counted all the same.
TEST_P(OutlineCallbacks, QuadraticLineCountedWhetherOrNotDrawn)
{
    const CallbackCase& c = GetParam();
    ATSUITestState& s = gATSUITest;
    // With Quartz off the callbacks draw into the current QuickDraw port, which is why the world
    // is set up and erased first.
    s.useCoreGraphics = 0;
    s.skipZeroLengthLines = c.skip;
    s.countSegments = c.countSegments;
    s.countKinds = c.countKinds;
    GWorldPtr port = world(100, 100);
    StSaveGWorld saved(port);
    BackColor(whiteColor);
    Rect all = { 0, 0, 100, 100 };
    EraseRect(&all);
    // The first two numbers shift the outline: the point 30, 30 lands at 40, 50 in the port, and
    // 30, 60 lands at 40, 80.
    OutlineCallbackData d{ 10, 20, 100, 0, 0, 0 };
    const Float32Point a{ 30, 30 }, b = c.zeroLength ? a : Float32Point{ 30, 60 };
    testing::internal::CaptureStdout();
    QuadNewPathCallback(&d);
    EXPECT_EQ(d.newPath, 1);
    QuadLineCallback(&a, &b, &d);
    // The curve (its chord in QuickDraw) lies away from the line.
    const Float32Point from{ 60, 10 }, q{ 65, 5 }, e{ 70, 20 };
    QuadCurveCallback(&from, &q, &e, &d);
    QuadClosePathCallback(&d);
    const std::string out = testing::internal::GetCapturedStdout();
    // Expecting 2 segments, one line and one curve, even where the line was skipped shows that
    // counting does not depend on drawing.
    EXPECT_EQ(out, c.printed);
    const lv::test::ImageView v = lv::test::port_pixels(port);
    // A line of no length is looked for at its one point, row 50; a long one at row 65, halfway
    // between 50 and 80.
    EXPECT_EQ(lv::test::inked(v.at(40, 50 + (c.zeroLength ? 0 : 15))), c.drawn) << "the line at (40, 50..80)";
    EXPECT_EQ(s.quadSegments + s.quadLines + s.quadCurves, 0) << "the close reset what it printed";
}

// "skipped" and "drawn" differ in the skip switch alone, and "long line" shows that the switch
// spares a line with some length. "kinds" prints lines and curves apart, and "silent" has both
// counters off and expects no output.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutlineCallbacks,
    ::testing::Values(CallbackCase{ "skipped", 1, 1, 0, true, false, "Numer of quadratic curve segments was 2\n" },
                      CallbackCase{ "drawn", 0, 1, 0, true, true, "Numer of quadratic curve segments was 2\n" },
                      CallbackCase{ "long line", 1, 1, 0, false, true, "Numer of quadratic curve segments was 2\n" },
                      CallbackCase{ "kinds", 1, 0, 1, true, false,
                                    "Numer of quadratic LineTos was 1\nNumer of quadratic CurveTos was 1\n" },
                      CallbackCase{ "silent", 1, 0, 0, false, true, "" }),
    [](const auto& info) {
        // A test name may hold letters, digits and underscores, so "long line" becomes
        // "long_line".
        std::string n = info.param.what;
        for (char& ch : n)
            if (ch == ' ')
                ch = '_';
        return n;
    });

TEST_F(ATSUITest, CubicCloseWithKindsPrintsThreeLines)
{
    ATSUITestState& s = gATSUITest;
    s.useCoreGraphics = 1; // no context: counted, nothing drawn
    s.countKinds = 1;
    OutlineCallbackData d{ 0, 0, 100, 1, 0, 0 };
    const Float32Point p{ 1, 2 }, c1{ 3, 4 }, c2{ 5, 6 }, end{ 7, 8 };
    testing::internal::CaptureStdout();
    CubicMoveToCallback(&p, &d);
    // Goes from 1, 2 to the same point. It still has to appear as one LineTo in the output below.
    CubicLineToCallback(&p, &d); // of no length
    CubicCurveToCallback(&c1, &c2, &end, &d);
    // The current point moves to the curve's end, not to a control point, because the next segment
    // starts there.
    EXPECT_EQ(d.currentX, 7);
    EXPECT_EQ(d.currentY, 8);
    CubicClosePathCallback(&d);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Numer of cubic MoveTos was 1\nNumer of cubic LineTos was 1\nNumer of cubic CurveTos was 1\n");
}

// ---- Glyph places ------------------------------------------------------------------------

TEST_F(ATSUITest, GlyphPlacesAgreeByEitherRoadAndDeletedGlyphsHaveNoOutline)
{
    ASSERT_EQ(StartATSUITest(), noErr);
    ATSUITestState& s = gATSUITest;
    ItemCount direct = 0, info = 0;
    GlyphRecord *a = nullptr, *b = nullptr;
    // This switch picks the road GetLineGlyphRecords takes: first straight from the layout's own
    // records, then by the other way.
    s.directLayoutAccess = 1;
    ASSERT_EQ(GetLineGlyphRecords(s.layout, 0, 12, &direct, &a), noErr);
    s.directLayoutAccess = 0;
    ASSERT_EQ(GetLineGlyphRecords(s.layout, 0, 12, &info, &b), noErr);
    ASSERT_EQ(info, 12u);
    // The direct road returns one record more than the 12 characters. Code that walks this array
    // has to expect a deleted glyph at its end.
    ASSERT_EQ(direct, 13u) << "the line's closing record";
    EXPECT_EQ(a[12].glyphID, kATSDeletedGlyphcode);
    // Runs to the smaller count, which leaves out the closing record that has no partner in the
    // other array.
    for (ItemCount i = 0; i < info; ++i) {
        EXPECT_EQ(a[i].glyphID, b[i].glyphID) << i;
        // Places are compared with a small tolerance, since the two roads need not round alike;
        // glyph numbers have to match exactly.
        EXPECT_NEAR(a[i].x, b[i].x, 0.01) << i;
        EXPECT_EQ(a[i].y, 0);
    }
    // The closing record stands past the last glyph, so it marks the end of the line.
    EXPECT_GT(a[12].x, a[11].x);
    // One close for each contour of the line's real glyphs, none for the closing record.
    int contours = 0;
    for (ItemCount i = 0; i < info; ++i) {
        OSStatus status = noErr;
        // Captures nothing, so it converts to the plain callback type; the counter arrives through
        // the untyped pointer instead.
        auto close = [](void* n) -> OSStatus {
            ++*static_cast<int*>(n);
            return noErr;
        };
        // Of the callbacks just the close is given, because each contour ends with one close and
        // that is all this count needs.
        ASSERT_EQ(ATSUGlyphGetCubicPaths(s.style, b[i].glyphID, nullptr, nullptr, nullptr, close, &contours, &status),
                  noErr);
    }
    // Each call allocated its own array, and the caller owns it and gives it back with free.
    std::free(a);
    std::free(b);
    // The direct road is chosen on purpose: its array includes the closing record, so an outline
    // drawn for that record would raise the printed count above contours.
    s.directLayoutAccess = 1;
    s.countSegments = 1;
    GWorldPtr port = world(600, 480);
    StSaveGWorld saved(port);
    testing::internal::CaptureStdout();
    DrawCubicOutlines(s.layout, s.style, 0, 12, X2Fix(50), X2Fix(240), nullptr, 480);
    const std::string out = testing::internal::GetCapturedStdout();
    int printed = 0;
    // Each closed contour prints one line while segments are counted, so the number of matches is
    // the number of contours drawn. The search resumes one character after each match to avoid
    // finding it again.
    for (std::size_t at = out.find("Numer of cubic"); at != std::string::npos; at = out.find("Numer of cubic", at + 1))
        ++printed;
    // Rules out an empty match of 0 with 0: the line has more contours than its 12 characters.
    EXPECT_GT(contours, 12);
    EXPECT_EQ(printed, contours);
}

// ---- The font menu ------------------------------------------------------------------------

TEST_F(ATSUITest, FontMenuCheckMarksFollowTheFont)
{
    ASSERT_EQ(StartATSUITest(), noErr);
    ATSUITestState& s = gATSUITest;
    ASSERT_TRUE(s.fontMenu);
    ASSERT_EQ(s.fontSubmenuItems.size(), s.fontSubmenuCount);
    ASSERT_GT(s.fontSubmenuCount, 0u);
    // A face of a family with a submenu: checked there, its family item marked "-".
    ATSUFontID boldFont = kATSUInvalidFontID;
    // The bold face is an item of its family's submenu, which gives a mark at both levels to
    // check.
    ASSERT_EQ(ATSUFONDtoFontID(dejavu(), bold, &boldFont), noErr);
    ASSERT_EQ(CheckFontMenuItem(boldFont), 1);
    const SInt16 parent = FindFontSubmenuParentItem(s.checkedMenu);
    ASSERT_GT(parent, 0);
    CharParameter m = 0;
    GetItemMark(s.fontMenu, MenuItemIndex(parent), &m);
    EXPECT_EQ(m, '-');
    GetItemMark(s.checkedMenu, MenuItemIndex(s.checkedItem), &m);
    EXPECT_EQ(m, checkMark);
    // Kept because choosing another font replaces checkedMenu and checkedItem, and the old item
    // must be looked at afterwards.
    MenuRef boldMenu = s.checkedMenu;
    const SInt16 boldItem = s.checkedItem;
    // A family without faces of its own choosing: the old marks go.
    MenuItemIndex single = 0;
    // Menu items count from 1. The loop stops at the first item without a submenu, and single
    // stays 0 if there is none.
    for (MenuItemIndex i = 1; i <= CountMenuItems(s.fontMenu) && !single; ++i) {
        MenuRef sub = nullptr;
        if (GetMenuItemHierarchicalMenu(s.fontMenu, i, &sub) != noErr || !sub)
            single = i;
    }
    ASSERT_GT(single, 0);
    // No command ID is set: a font is chosen by its menu and its item's position.
    HICommand c{};
    c.menu.menuRef = s.fontMenu;
    c.menu.menuItemIndex = single;
    ASSERT_EQ(send(c), noErr);
    EXPECT_NE(s.font, boldFont);
    EXPECT_NE(s.font, kATSUInvalidFontID);
    // All the old marks must go, the check in the submenu and the "-" on the family's item, before
    // the new check is the one mark left.
    GetItemMark(s.fontMenu, MenuItemIndex(parent), &m);
    EXPECT_EQ(m, noMark);
    GetItemMark(boldMenu, MenuItemIndex(boldItem), &m);
    EXPECT_EQ(m, noMark);
    GetItemMark(s.fontMenu, single, &m);
    EXPECT_EQ(m, checkMark);
    EXPECT_EQ(CheckFontMenuItem(0x7FFFFFF0), 0) << "a font in no item changes nothing";
    GetItemMark(s.fontMenu, single, &m);
    EXPECT_EQ(m, checkMark);
}

// ---- The character map ----------------------------------------------------------------

std::vector<UInt8> cmap_table(std::vector<std::pair<std::pair<UInt16, UInt16>, UInt32>> records,
                              std::vector<UInt8> tail, UInt16 count = 0xFFFF)
{
    // Big-endian throughout: a version of 0, the record count, then 8 bytes for each record. The
    // tail therefore starts at 4 + 8 = 12 after one record and at 4 + 16 = 20 after two, the
    // offsets used in the cases below.
    std::vector<UInt8> t = { 0, 0 };
    // The default 0xFFFF means the true number of records; any other value is written as given, so
    // a table can claim more than it holds.
    const UInt16 n = count == 0xFFFF ? UInt16(records.size()) : count;
    t.push_back(UInt8(n >> 8));
    t.push_back(UInt8(n));
    for (const auto& [ids, offset] : records) {
        for (UInt16 v : { ids.first, ids.second }) {
            t.push_back(UInt8(v >> 8));
            t.push_back(UInt8(v));
        }
        // Writes the 32-bit offset from its highest byte down.
        for (int shift = 24; shift >= 0; shift -= 8)
            t.push_back(UInt8(offset >> shift));
    }
    t.insert(t.end(), tail.begin(), tail.end());
    return t;
}

// A format 2 subtable: format, length, language, then 256 keys (the largest given).
std::vector<UInt8> format2(UInt16 largestKey, std::size_t keys = 256)
{
    std::vector<UInt8> s = { 0, 2, 0, 0, 0, 0 };
    for (std::size_t k = 0; k < keys; ++k) {
        // Every key is a multiple of 8, the size of a sub-header: 0, 8 or 16 in turn, and the
        // largest at 0x81. A largest key of 80 thus means that the highest sub-header is 80 / 8 =
        // 10.
        const UInt16 v = k == 0x81 ? largestKey : UInt16(k % 3 * 8);
        s.push_back(UInt8(v >> 8));
        s.push_back(UInt8(v));
    }
    return s;
}

TEST(ATSUITestCmap, TheMacintoshSubtableOfTheScriptAndNoOffsetOutsideTheTable)
{
    struct Case {
        const char* what;
        std::vector<UInt8> table;
        SInt32 script;
        // The offset expected from the look-up; 0 means that no usable subtable was found.
        UInt32 offset;
        UInt16 highest;
    };
    // The six-byte header alone: format 0, a length of 0x0106 = 262, and language 0. The glyph
    // array that should follow is left out.
    const std::vector<UInt8> format0 = { 0, 0, 1, 6, 0, 0 };
    // With one record and this header a table has 18 bytes, so offset 17 leaves a single byte
    // where the format needs two. The cut format 2 table has 100 of its 256 keys, and the one
    // claiming 5000 records ends after the first.
    const Case cases[] = {
        { "Macintosh Roman", cmap_table({ { { 0, 3 }, 20 }, { { 1, 0 }, 20 } }, format0), 0, 20, 0 },
        { "the first of two", cmap_table({ { { 1, 0 }, 20 }, { { 1, 0 }, 26 } }, format0), 0, 20, 0 },
        { "another script", cmap_table({ { { 1, 1 }, 12 } }, format0), 0, 0, 0 },
        { "no Macintosh record", cmap_table({ { { 3, 1 }, 12 } }, format0), 0, 0, 0 },
        { "format 2 sub-headers", cmap_table({ { { 1, 1 }, 12 } }, format2(80)), 1, 12, 10 },
        { "offset past the table", cmap_table({ { { 1, 0 }, 4000 } }, format0), 0, 0, 0 },
        { "offset into the last byte", cmap_table({ { { 1, 0 }, 17 } }, format0), 0, 0, 0 },
        { "format 2 keys cut short", cmap_table({ { { 1, 1 }, 12 } }, format2(80, 100)), 1, 0, 0 },
        { "more records than bytes", cmap_table({ { { 3, 1 }, 12 } }, {}, 5000), 0, 0, 0 },
        { "a table too short", { 0, 0, 0 }, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        // Starts at 99 so that the 0 expected in the failing cases shows that the function writes
        // its result even when it finds nothing.
        UInt16 highest = 99;
        EXPECT_EQ(FindMacCmapSubtableIn(c.table, c.script, &highest), c.offset) << c.what;
        EXPECT_EQ(highest, c.highest) << c.what;
    }
}

TEST_F(ATSUITest, FindMacCmapSubtableReadsTheFontsTable)
{
    ATSUFontID font = kATSUInvalidFontID;
    ASSERT_EQ(ATSUFONDtoFontID(dejavu(), 0, &font), noErr);
    gCurrentFontScript = 0;
    EXPECT_EQ(FindMacCmapSubtable(font), noErr);
    ATSUITestState& s = gATSUITest;
    ByteCount size = 0;
    // With no buffer the call returns just the table's size, which must equal that of the copy the
    // function kept.
    ASSERT_EQ(FMGetFontTable(font, FOUR_CHAR_CODE("cmap"), 0, 0, nullptr, &size), noErr);
    EXPECT_EQ(s.cmapTable.size(), size);
    // A font may have no Macintosh subtable for the script. If there is one, the pointer has to
    // lie inside the kept table and past its first byte.
    if (s.cmapSubtable) {
        EXPECT_GT(s.cmapSubtable, s.cmapTable.data());
        EXPECT_LT(s.cmapSubtable, s.cmapTable.data() + s.cmapTable.size());
    }
    EXPECT_EQ(FindMacCmapSubtable(kATSUInvalidFontID), 0);
}

}

// Printing without a printer: Print offers the PDF file only, one page whatever range was
// asked, and the page shows the test's ink once rendered by poppler. Cancel makes nothing.
TEST_F(ATSUITest, PrintWithoutAPrinterSavesOnePageAsPDF)
{
    // An empty list makes the print command behave as on a machine with no printer; TearDown
    // restores the hook.
    lv::g_print_dialog_printers = [] { return std::vector<lv::PrinterDestination>{}; };
    ASSERT_EQ(StartATSUITest(), noErr);
    ATSUITestState& s = gATSUITest;
    ASSERT_TRUE(s.fileMenu);
    // mkdtemp writes the real name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char folder[] = "/tmp/lv-atsui-print-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string pdf = std::string(folder) + "/atsui.pdf";

    // Answers are queued before the command is sent, because the dialogs run inside it and would
    // otherwise find no reply.
    lv::question::answer_next(1); // Cancel
    ASSERT_EQ(command(s.fileMenu, FOUR_CHAR_CODE("prnt")), noErr);
    EXPECT_NE(access(pdf.c_str(), F_OK), 0) << "a cancelled print made a file";

    // Asks for pages up to 5, so the single page found below shows that the range is not followed.
    s.lastPage = 5;
    lv::question::answer_next(0); // "Save as PDF…"
    lv::nav::answer_next({ kNavUserActionSaveAs, { pdf } });
    ASSERT_EQ(command(s.fileMenu, FOUR_CHAR_CODE("prnt")), noErr);
    EXPECT_NE(lv::question::last_shown().message.find("No printer"), std::string::npos);
    if (lv::test::shell_output("command -v pdfinfo").empty() || lv::test::shell_output("command -v pdftoppm").empty()) {
        // The skip leaves the test at once, so the folder has to be removed first.
        std::filesystem::remove_all(folder);
        GTEST_SKIP() << "poppler-utils is not installed";
    }
    std::string info;
    ASSERT_EQ(lv::test::run_program({ "pdfinfo", pdf }, &info), 0) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages:\\s+1\\n"))) << info;
    // US Letter in points: 8.5 by 11 inches at 72 to the inch.
    EXPECT_NE(info.find("612 x 792"), std::string::npos) << info;
    const std::string png = std::string(folder) + "/page";
    // At 72 dots per inch one pixel is one point, and -singlefile makes the name page.png with no
    // page number.
    ASSERT_EQ(lv::test::run_program({ "pdftoppm", "-png", "-r", "72", "-singlefile", pdf, png }), 0);
    lv::test::Image page;
    ASSERT_TRUE(lv::test::read_png(png + ".png", page));
    std::filesystem::copy_file(png + ".png", lv::test::test_output_dir() + "/atsui-printed.png",
        std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove_all(folder);
    int dark = 0, red = 0;
    for (const std::uint32_t p : page.pixels) {
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        dark += r < 100 && g < 100 && b < 100;
        // Looser than the test in ink(), because thin red lines at this resolution blend with the
        // white paper. A pixel of 255, 150, 150 counts here but not there.
        red += r > 150 && g < 160 && b < 160 && r - g > 60;
    }
    EXPECT_GT(dark, 200) << "the printed page shows no text";
    EXPECT_GT(red, 20) << "the printed page shows no quadratic outlines";
}

// The format Page Setup keeps comes back whole; bytes that are no page format do not.
TEST_F(ATSUITest, FlattenedPageFormatRoundTripsAndDamageIsRefused)
{
    ASSERT_EQ(StartATSUITest(), noErr);
    ATSUITestState& s = gATSUITest;
    UInt32 format = 0;
    // Doubles as the refusal code for damaged bytes further down.
    EXPECT_EQ(RestoreFlattenedPageFormat(&format), -30870) << "nothing saved yet";
    const UInt32 kept = GetPrintPageFormat(&s.printing);
    ASSERT_NE(kept, 0u);
    // Values set on purpose, so a restore that merely built a fresh format would be noticed.
    PageFormatOf(kept)->orientation = kLandscapeOrientation;
    PageFormatOf(kept)->marginTop = 18.5;
    SaveFlattenedPageFormat(kept);
    ASSERT_EQ(RestoreFlattenedPageFormat(&format), noErr);
    // Restoring makes a separate format and leaves the kept one alone, so the caller has to
    // release it.
    ASSERT_NE(format, kept);
    EXPECT_EQ(PageFormatOf(format)->orientation, kLandscapeOrientation);
    EXPECT_EQ(PageFormatOf(format)->marginTop, 18.5);
    EXPECT_EQ(PageFormatOf(format)->paperWidth, PageFormatOf(kept)->paperWidth);
    ReleasePageFormat(format);
    // The first text has a negative number, the second a 3 where the first has a 1, the third
    // lacks the heading, and the fourth stops after its first number.
    for (const std::string& bytes : { std::string("Lettrovane page format 1\n\n\n\n-5 792 0 0 0 0 1 100 72\n"),
             std::string("Lettrovane page format 1\n\n\n\n612 792 0 0 0 0 3 100 72\n"), std::string("garbage"),
             std::string("Lettrovane page format 1\n\n\n\n612") }) {
        // The handle is cut to the exact number of bytes, with no closing zero, so the reader has
        // to go by the handle's size.
        SetHandleSize(s.flatPageFormat, Size(bytes.size()));
        std::memcpy(*s.flatPageFormat, bytes.data(), bytes.size());
        EXPECT_EQ(RestoreFlattenedPageFormat(&format), -30870) << bytes;
        // A refusal also clears the caller's variable, so the number of the format released above
        // does not linger in it.
        EXPECT_EQ(format, 0u);
    }
}

namespace {

// The current document's background image lies behind the test's text, placed where the
// document's window shows its page; without a document there is none.
class ATSUIBasisImage : public lv::test::ShellTest {
protected:
    void TearDown() override
    {
        // The world goes before the shell's own teardown, and the temporary folder after it, since
        // the document's working package lies in that folder.
        if (m_world)
            DisposeGWorld(m_world);
        lv::test::ShellTest::TearDown();
        lv::release_temporary_folder();
    }
    // Green pixels of the drawing, and how far they reach.
    struct Green {
        int count = 0;
        // Starts inside out, so the first green pixel sets all four edges.
        Rect reach { SHRT_MAX, SHRT_MAX, SHRT_MIN, SHRT_MIN };
    };
    Green draw()
    {
        // Made on first use and shared by the later calls, so that all the drawings of a test have
        // the same size.
        if (!m_world) {
            const Rect r { 0, 0, 1000, 1400 };
            EXPECT_EQ(NewGWorld(&m_world, 32, &r, nullptr, nullptr, 0), noErr);
        }
        DrawTestWindow(nullptr, m_world);
        const lv::test::ImageView v = lv::test::port_pixels(m_world);
        Green g;
        for (int y = 0; y < v.height; ++y)
            for (int x = 0; x < v.width; ++x) {
                const std::uint32_t p = v.at(x, y);
                // The bounds take in nearly pure green and shut out white, black and the red
                // outlines.
                if (((p >> 16) & 0xFF) < 60 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) < 60) {
                    ++g.count;
                    // Bottom and right lie one past the last pixel, so a difference of edges is a
                    // size: a lone pixel at x 5, y 7 gives 7, 5, 8, 6.
                    g.reach = { SInt16(std::min<int>(g.reach.top, y)), SInt16(std::min<int>(g.reach.left, x)),
                        SInt16(std::max<int>(g.reach.bottom, y + 1)), SInt16(std::max<int>(g.reach.right, x + 1)) };
                }
            }
        return g;
    }
    GWorldPtr m_world = nullptr;
};

TEST_F(ATSUIBasisImage, TheDocumentsBackgroundImageLiesBehindTheText)
{
    ASSERT_EQ(StartATSUITest(), noErr);
    EXPECT_EQ(draw().count, 0) << "no document, no image";
    // Has to come before the document is made, because its working package needs the folder.
    ASSERT_EQ(CreateTemporaryFolder(), 1); // where the document's working package goes
    WindowControlBlock* block = lv::test::new_document(true);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(draw().count, 0) << "a document without a background image";
    // Opaque pure green, a colour the test's own text and outlines do not use, so each pixel
    // draw() counts comes from the image.
    const std::vector<UInt32> pixels(300 * 200, 0xFF00FF00u);
    const std::string path = m_folder + "/Green.png";
    ASSERT_EQ(lv::write_raster_file(lv::RasterFormat::PNG, { pixels.data(), 300, 200, 300 }, {}, path), noErr);
    FSSpec spec {};
    ASSERT_EQ(lv::spec_from_path(path, &spec), noErr);
    ASSERT_EQ(SetDocumentBackgroundImage(&spec), noErr);
    const Green g = draw();
    lv::test::port_pixels(m_world, "atsui-test-basis-image.png");
    EXPECT_GT(g.count, 1000) << "the image is drawn";
    // Compares extents and not positions: the image may lie anywhere in the drawing but may not
    // outgrow the page.
    EXPECT_LE(g.reach.right - g.reach.left, gPageRect.right - gPageRect.left) << "at most the page's size";
    EXPECT_LE(g.reach.bottom - g.reach.top, gPageRect.bottom - gPageRect.top);
    // The text is drawn over the image.
    const lv::test::ImageView v = lv::test::port_pixels(m_world);
    int dark = 0;
    // The world is 1000 rows high, so the first baseline, a quarter down, is at 250 and these rows
    // hold the capitals above it. The image's green of 255 keeps it out of the dark count.
    for (int y = 200; y < 255; ++y)
        for (int x = 0; x < v.width; ++x)
            dark += ((v.at(x, y) >> 8) & 0xFF) < 100 && ((v.at(x, y) >> 16) & 0xFF) < 100;
    EXPECT_GT(dark, 1500) << "filled text";
}

}
