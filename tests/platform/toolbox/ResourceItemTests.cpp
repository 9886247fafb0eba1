// Colour cursors, resource controls, icon and picture dialog items: resources compiled
// by the program's resource compiler from a source this test writes (the picture is
// recorded with QuickDraw first and stored as hex).
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/Toolbox_p.h"
#include "platform/toolbox/WindowHost.h"

#include "platform/files/Bundle.h"
#include "platform/files/Resources.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"

#include "support/OutsideTools.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>


namespace {

// A 40 x 30 picture: red on its left half, blue on its right.
std::string recorded_picture_hex()
{
    // QuickDraw rectangles list top, left, bottom, right, so this is 30 rows by 40 columns.
    GWorldPtr world = nullptr;
    Rect bounds { 0, 0, 30, 40 };
    EXPECT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
    CGrafPtr savedPort = nullptr;
    GDHandle savedDevice = nullptr;
    GetGWorld(&savedPort, &savedDevice);
    SetGWorld(world, nullptr);
    // Recording captures what is drawn into the current port up to ClosePicture, so the offscreen
    // world has to be set first. The saved port comes back before the world is disposed, or the
    // current port would be left pointing at freed memory.
    PicHandle pic = OpenPicture(&bounds);
    RGBColor red { 0xFFFF, 0, 0 }, blue { 0, 0, 0xFFFF };
    Rect left { 0, 0, 30, 20 }, right { 0, 20, 30, 40 };
    RGBForeColor(&red);
    PaintRect(&left);
    RGBForeColor(&blue);
    PaintRect(&right);
    ClosePicture();
    SetGWorld(savedPort, savedDevice);
    DisposeGWorld(world);
    std::string hex;
    const auto* p = reinterpret_cast<const UInt8*>(*pic);
    char buf[4];
    for (Size i = 0; i < GetHandleSize(pic); ++i) {
        std::snprintf(buf, sizeof buf, "%02X", p[i]);
        hex += buf;
        hex += (i % 32 == 31) ? '\n' : ' ';
    }
    KillPicture(pic);
    return hex;
}

// Holds the resources the tests load, except the picture, which SetUp appends. In the 'crsr'
// drawing a dot is a transparent pixel, # is black and o is white, while r and g are the colours
// declared above it. Tests count on two gaps: cursor 701 has just four bytes, too few to decode,
// and the dialog's last item names control 999, which is not defined.
const char* kSource = R"(
resource 'crsr' 700 "Dropper" {
    hotspot 2, 13
    colour "r" 0xFFFF, 0, 0
    colour "g" 0, 0x8000, 0
    "................"
    ".rrrr..........."
    ".rrrr..........."
    ".rrrr..........."
    ".rrrr..........."
    "......gggg......"
    "......gggg......"
    "......gggg......"
    "......gggg......"
    "..........####.."
    "..........#oo#.."
    "..........#oo#.."
    "..........####.."
    "................"
    "................"
    "................"
}

resource 'crsr' 701 hex { 8001 0000 }

resource 'CNTL' 600 {
    bounds { 0, 0, 20, 100 }
    value 30  min 0  max 100
    proc 48
    refcon 9
}
resource 'CNTL' 601 {
    bounds { 5, 6, 25, 126 }
    value 1  max 1
    proc 1
    invisible
    refcon 42
    title "Keep"
}

# A diagonal: the top row's first bit, the second row's second, ...
resource 'ICON' 600 hex {
    80000000 40000000 20000000 10000000 08000000 04000000 02000000 01000000
    00800000 00400000 00200000 00100000 00080000 00040000 00020000 00010000
    00008000 00004000 00002000 00001000 00000800 00000400 00000200 00000100
    00000080 00000040 00000020 00000010 00000008 00000004 00000002 00000001
}

resource 'DLOG' 600 "Items" {
    bounds { 100, 100, 220, 400 }
    proc 5
    invisible
    items 600
    title "Items"
}

resource 'DITL' 600 {
    button { 90, 220, 110, 290 } "OK"
    control { 10, 10, 30, 110 } 600
    icon { 40, 10, 72, 42 } 600
    picture { 40, 60, 70, 100 } 600
    control { 80, 10, 100, 50 } 999
}
)";

struct ResourceItems : ::testing::Test {
    ResFileRefNum file = kResFileNotOpened;
    std::string path, source;

    // The steps depend on one another: reserve a unique name, write the source, compile it, then
    // open the result read-only. An ASSERT that fails ends SetUp; Google Test then skips the test
    // body but still runs TearDown, which is why file starts as kResFileNotOpened.
    void SetUp() override
    {
        lv::input::begin_script();
        // mkstemp writes the unique name over the X's, so this must be a writable array and not a
        // pointer to a literal. It also creates the file; the descriptor is closed because the
        // compiler is given the path.
        char tmpl[] = "/tmp/lv-items-XXXXXX";
        int fd = mkstemp(tmpl);
        ASSERT_GE(fd, 0);
        close(fd);
        path = tmpl;
        source = path + ".r";
        std::string text = kSource + std::string("\nresource 'PICT' 600 hex {\n") + recorded_picture_hex() + "}\n";
        FILE* f = std::fopen(source.c_str(), "w");
        ASSERT_TRUE(f);
        std::fputs(text.c_str(), f);
        std::fclose(f);
        std::string compiler = LV_BUILD_DIR "/resources/lvrez";
        ASSERT_EQ(lv::test::run_program({ compiler, "-o", path, source }, nullptr, true), 0);
        file = lv::open_resource_file(path, true, fsRdPerm);
        ASSERT_NE(file, kResFileNotOpened);
    }
    void TearDown() override
    {
        if (file != kResFileNotOpened)
            CloseResFile(file);
        unlink(path.c_str());
        unlink(source.c_str());
        lv::input::end_script();
    }
};

TEST_F(ResourceItems, ColourCursorDecodesAndIsShown)
{
    // rec below refers into this handle, so it may be used only until DisposeCCursor.
    CCrsrHandle c = GetCCursor(700);
    ASSERT_TRUE(c);
    const CCrsr& rec = **c;
    EXPECT_EQ(UInt16(rec.crsrType), 0x8001);
    EXPECT_EQ(rec.crsrHotSpot.v, 2);
    EXPECT_EQ(rec.crsrHotSpot.h, 13);
    ASSERT_TRUE(rec.crsrData);
    const auto* px = reinterpret_cast<const UInt32*>(*rec.crsrData);
    // One pixel from each area of the drawing: argb is its decoded colour, dark its bit in the
    // one-bit image and opaque its bit in the mask. A 16-bit component of 0x8000 becomes 0x80,
    // hence 0xFF008000 for g.
    struct Case {
        int y, x;
        UInt32 argb;
        bool dark, opaque;
    };
    const Case cases[] = {
        { 0, 0, 0x00000000u, false, false },   // transparent
        { 1, 1, 0xFFFF0000u, true, true },     // red is darker than mid-grey: black in black and white
        { 5, 6, 0xFF008000u, true, true },     // dark green
        { 9, 10, 0xFF000000u, true, true },    // black
        { 10, 11, 0xFFFFFFFFu, false, true },  // white
    };
    for (const auto& k : cases) {
        // Colour pixels lie row after row, 16 to a row, so the black one at row 9, column 10 is
        // index 154. In the one-bit rows the leftmost pixel is the top bit, which puts column 10
        // at bit 15 - 10 = 5.
        EXPECT_EQ(px[k.y * 16 + k.x], k.argb) << k.y << "," << k.x;
        EXPECT_EQ(bool((rec.crsr1Data[k.y] >> (15 - k.x)) & 1), k.dark) << k.y << "," << k.x;
        EXPECT_EQ(bool((rec.crsrMask[k.y] >> (15 - k.x)) & 1), k.opaque) << k.y << "," << k.x;
    }

    SetCCursor(c);
    EXPECT_EQ(lv::shown_cursor().kind, lv::ShownCursor::Kind::Colour);
    if (lv::host_available()) {
        // The windows show a real Qt cursor made from these pixels.
        std::vector<UInt32> shown;
        int width = 0, height = 0;
        Point hot {};
        ASSERT_TRUE(lv::host_cursor_pixels(shown, width, height, hot));
        ASSERT_EQ(width, 16);
        ASSERT_EQ(height, 16);
        EXPECT_EQ(hot.v, 2);
        EXPECT_EQ(hot.h, 13);
        for (const auto& k : cases)
            EXPECT_EQ(shown[std::size_t(k.y * 16 + k.x)], k.argb) << k.y << "," << k.x;
    }
    // The cursor on show keeps its own copy.
    DisposeCCursor(c);
    EXPECT_EQ(lv::shown_cursor().colour[1 * 16 + 1], 0xFFFF0000u);
    SetThemeCursor(kThemeArrowCursor);

    EXPECT_FALSE(GetCCursor(701));  // damaged
    EXPECT_FALSE(GetCCursor(702));  // missing
}

TEST_F(ResourceItems, ColourCursorParserRejectsDamage)
{
    Handle h = GetResource(FOUR_CHAR_CODE("crsr"), 700);
    ASSERT_TRUE(h);
    std::vector<UInt8> bytes(reinterpret_cast<const UInt8*>(*h), reinterpret_cast<const UInt8*>(*h) + GetHandleSize(h));
    lv::ColourCursorSource src;
    ASSERT_TRUE(lv::parse_colour_cursor(bytes, src));
    // Each proper prefix has to fail, from no bytes at all to one byte short, so the parser must
    // insist on the very last byte.
    for (std::size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(lv::parse_colour_cursor(std::span<const UInt8>(bytes.data(), n), src)) << n;
    // Seeded random damage: an answer every time, never a read outside the bytes.
    std::mt19937 random(700);
    for (int round = 0; round < 2000; ++round) {
        auto damaged = bytes;
        // The limit is drawn again on each pass, so a round overwrites between one and four bytes.
        // An extra call to random() would change all later rounds for this seed.
        for (int i = 0; i < 1 + int(random() % 4); ++i)
            damaged[random() % damaged.size()] = UInt8(random());
        // The new length runs from 0 to seven bytes more than the original, and added bytes are
        // zero. The parser's answer is not checked because damaged bytes can still form a valid
        // cursor.
        damaged.resize(random() % (damaged.size() + 8));
        lv::parse_colour_cursor(damaged, src);
    }
}

TEST_F(ResourceItems, ResourceControlsIconsAndPicturesInADialog)
{
    ControlRef standalone = nullptr;
    {
        WindowRef w = nullptr;
        Rect r { 100, 100, 200, 300 };
        ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, 0, &r, &w), noErr);
        // The window owns the control made in it, so standalone must not be used after
        // DisposeWindow.
        standalone = GetNewControl(601, w);
        ASSERT_TRUE(standalone);
        EXPECT_EQ(GetControl32BitValue(standalone), 1);
        EXPECT_EQ(GetControlReference(standalone), 42);
        EXPECT_FALSE(IsControlVisible(standalone));
        Str255 title;
        GetControlTitle(standalone, title);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(title + 1), title[0]), "Keep");
        Rect b;
        GetControlBounds(standalone, &b);
        EXPECT_EQ(b.right, 126);
        EXPECT_FALSE(GetNewControl(999, w));
        DisposeWindow(w);
    }

    DialogRef d = GetNewDialog(600, nullptr, kFirstWindowOfClass);
    ASSERT_TRUE(d);
    DialogItemType type = 0;
    Handle item = nullptr;
    Rect box {};
    GetDialogItem(d, 2, &type, &item, &box);
    // The top bit of an item's type marks it disabled, so it is masked off before the kinds are
    // compared.
    EXPECT_EQ(type & 127, kResourceControlDialogItem);
    ControlRef slider = nullptr;
    ASSERT_EQ(GetDialogItemAsControl(d, 2, &slider), noErr);
    EXPECT_EQ(GetControl32BitValue(slider), 30);
    EXPECT_EQ(GetControl32BitMaximum(slider), 100);
    EXPECT_EQ(GetControlReference(slider), 9);
    Rect sliderBox;
    GetControlBounds(slider, &sliderBox);
    EXPECT_EQ(sliderBox.left, 10);  // placed by the item list
    // A missing 'CNTL' still holds its place in the list.
    GetDialogItem(d, 5, &type, &item, &box);
    EXPECT_EQ(box.right, 50);

    if (!lv::host_available())
        GTEST_SKIP() << "no Qt application to render with";
    std::vector<UInt32> px;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::render_window_pixels(GetDialogWindow(d), px, width, height));
    auto at = [&](int v, int h) { return px[std::size_t(v * width + h)]; };
    // The picture, scaled to its 40 x 30 box at (40, 60): red left, blue right.
    EXPECT_EQ(at(55, 65), 0xFFFF0000u);
    // Row 55 is 15 rows into the picture's box; columns 65 and 95 are 5 and 35 columns in, on
    // either side of the colour change at 20.
    EXPECT_EQ(at(55, 95), 0xFF0000FFu);
    // The icon's diagonal is black; beside it the background shows.
    EXPECT_EQ(at(40 + 5, 10 + 5), 0xFF000000u);
    // Row 5 of the icon is 04000000, where the one set bit is column 5 counted from the left, so
    // column 20 stays clear.
    EXPECT_EQ(at(40 + 5, 10 + 20), 0xFFECECECu);
    // The slider's face is drawn where its item is.
    bool sliderDrawn = false;
    // Row 20 is the middle of the slider's box. One pixel unlike the background is enough, so the
    // check does not depend on how the slider looks.
    for (int h = 10; h < 110; ++h)
        sliderDrawn |= at(20, h) != 0xFFECECECu;
    EXPECT_TRUE(sliderDrawn);
    DisposeDialog(d);
}

}
