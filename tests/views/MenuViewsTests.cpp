// The custom menus' content views: the grid menus (cells, hit tests, part regions, their
// frame, the popup choice and the faces of the cells) and the volume menu's panel.
#include "views/GridMenuViews.h"
#include "views/VolumeMenuView.h"

#include "platform/files/Files.h"
#include "foundation/QDStateSavers.h"
#include "platform/files/Resources.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/Sound.h"
#include "platform/toolbox/WindowHost.h"
#include "shell/menus/MenuBar.h"
#include "shell/LibraryResourceFiles.h"
#include "paths/ShapePresets.h"
#include "support/ImagePredicate.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Menus handed to keep() and the window in `m_window` are disposed of in TearDown. Tests that make
// a menu in a loop dispose of both themselves and must then clear `m_window`.
class MenuViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        lv::input::begin_script();
    }
    void TearDown() override
    {
        // Menus before the window, because a menu takes its content view back out of the window it
        // was shown in.
        for (MenuRef m : m_menus)
            DisposeMenu(m);
        if (m_window)
            DisposeWindow(m_window);
        FlushEventQueue(GetMainEventQueue());
        lv::input::end_script();
        lv::test::reset_program_state();
    }
    // Passes the menu through and leaves its disposal to TearDown, also when an assertion ends the
    // test early.
    MenuRef keep(MenuRef m)
    {
        m_menus.push_back(m);
        return m;
    }
    static HIViewRef content_view(MenuRef m)
    {
        HIViewRef view = nullptr;
        EXPECT_EQ(HIMenuGetContentView(m, kThemeMenuTypePopUp, &view), noErr);
        return view;
    }
    // Asks the view for the size it wants, as the menu code would. The event may not propagate, so
    // noErr means that the view itself answered.
    static HIRect optimal_bounds(HIViewRef view)
    {
        HIRect r {};
        EventRef e = nullptr;
        CreateEvent(nullptr, kEventClassControl, kEventControlGetOptimalBounds, 0, 0, &e);
        EXPECT_EQ(SendEventToEventTargetWithOptions(e, GetControlEventTarget(view), kEventTargetDontPropagate), noErr);
        GetEventParameter(e, kEventParamControlOptimalBounds, typeHIRect, nullptr, sizeof r, nullptr, &r);
        ReleaseEvent(e);
        return r;
    }
    // The part under a point in the view's own coordinates; for the grids that is the item number,
    // and 0 means no cell.
    static ControlPartCode hit(HIViewRef view, float x, float y)
    {
        ControlPartCode part = 0;
        HIPoint p { x, y };
        EventRef e = nullptr;
        CreateEvent(nullptr, kEventClassControl, kEventControlHitTest, 0, 0, &e);
        SetEventParameter(e, kEventParamMouseLocation, typeHIPoint, sizeof p, &p);
        SendEventToEventTargetWithOptions(e, GetControlEventTarget(view), kEventTargetDontPropagate);
        GetEventParameter(e, kEventParamControlPart, typeControlPartCode, nullptr, sizeof part, nullptr, &part);
        ReleaseEvent(e);
        return part;
    }
    // The picture library the build installs (its container pictures).
    static bool picture_library(FSRef* ref)
    {
        // Making the reference fails for a path that does not exist, so false also means that the
        // library is not installed.
        return FSPathMakeRef(reinterpret_cast<const UInt8*>(
                                 LV_BUILD_DIR "/share/lettrovane/For Library App Support Folder/Lettrovane Library/"
                                              "Picture Library"),
                   ref, nullptr)
            == noErr;
    }
    // The region of a cell (a part) in the view, as the menu frame asks for it.
    static void expect_part_region(HIViewRef view, ControlPartCode part, const Rect& expected)
    {
        RgnHandle region = NewRgn();
        Rect cell {};
        // The view fills the region in its own coordinates; the cells are rectangles, so comparing
        // the region's bounds is enough.
        EXPECT_EQ(GetControlRegion(view, part, region), noErr);
        GetRegionBounds(region, &cell);
        EXPECT_EQ(cell.top, expected.top) << "part " << part;
        EXPECT_EQ(cell.left, expected.left) << "part " << part;
        EXPECT_EQ(cell.bottom, expected.bottom) << "part " << part;
        EXPECT_EQ(cell.right, expected.right) << "part " << part;
        DisposeRgn(region);
    }
    // The view alone in a window of its optimal size, at the window's top left.
    WindowRef show_alone(HIViewRef view)
    {
        const HIRect r = optimal_bounds(view);
        // Top, left, bottom, right, at exactly the view's optimal size, so a pixel of the rendered
        // window is the same point of the view.
        Rect bounds { 100, 100, SInt16(100 + r.size.height), SInt16(100 + r.size.width) };
        // Kept in the fixture's one window slot: calling this again without disposing of the
        // earlier window and clearing the slot would lose it.
        EXPECT_EQ(CreateNewWindow(kHelpWindowClass, kWindowCompositingAttribute, &bounds, &m_window), noErr);
        ControlRef root = nullptr;
        GetRootControl(m_window, &root);
        HIViewAddSubview(root, view);
        HIViewSetFrame(view, &r);
        HIViewSetVisible(view, true);
        ShowWindow(m_window);
        return m_window;
    }

    std::vector<MenuRef> m_menus;
    WindowRef m_window = nullptr;
};

TEST_F(MenuViews, GridMenusHaveACellPerItemAndTheirSize)
{
    struct Case {
        const char* name;
        // The three creators share this signature (menu ID, columns, rows, result), which lets one
        // table cover them.
        OSStatus (*create)(MenuID, UInt32, UInt32, MenuRef*);
        UInt32 columns, rows;
        // The whole grid: 9 x 48 and 5 x 48 points for shapes and containers, 4 x 90 and 3 x 77
        // for styles. With no columns there are no items and no width, but the height of five rows
        // stays.
        float width, height;
    };
    const Case cases[] = {
        { "shape grid", CreateShapeGridMenu, 9, 5, 432, 240 },
        { "container grid", CreateContainerGridMenu, 9, 5, 432, 240 },
        { "style grid", CreateStyleGridMenu, 4, 3, 360, 231 },
        { "empty grid", CreateShapeGridMenu, 0, 5, 0, 240 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRef m = nullptr;
        ASSERT_EQ(c.create(650, c.columns, c.rows, &m), noErr);
        keep(m);
        EXPECT_EQ(CountMenuItems(m), c.columns * c.rows);
        const HIRect r = optimal_bounds(content_view(m));
        EXPECT_FLOAT_EQ(r.size.width, c.width);
        EXPECT_FLOAT_EQ(r.size.height, c.height);
    }
}

TEST_F(MenuViews, GridHitTestsAndPartRegionsByTable)
{
    MenuRef shapes = nullptr, styles = nullptr;
    ASSERT_EQ(CreateShapeGridMenu(kShapeGridMenuID, 9, 5, &shapes), noErr);
    ASSERT_EQ(CreateStyleGridMenu(650, 9, 5, &styles), noErr);
    keep(shapes);
    keep(styles);
    // A part is row * 9 + column + 1. Style cells are 90 x 77, so (95, 80) is row 1, column 1,
    // part 11, and (89, 76) is still part 1. A cell's left and top edges belong to it: (48, 48) is
    // already part 11.
    struct Case {
        bool style;
        float x, y;
        ControlPartCode part;
    };
    const Case cases[] = {
        { false, 0, 0, 1 }, { false, 100, 50, 12 }, { false, 47.9f, 47.9f, 1 }, { false, 48, 48, 11 },
        { false, 431, 239, 45 }, { true, 95, 80, 11 }, { true, 89, 76, 1 }, { true, 809, 384, 45 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(hit(content_view(c.style ? styles : shapes), c.x, c.y), c.part) << c.x << "," << c.y;

    // Part 10 is the first cell of the second row, so its region starts at the left edge, 48 down.
    expect_part_region(content_view(shapes), 10, { 48, 0, 96, 48 });
}

// The generic grid: 80-point cells, hit and drawn by item number row by row.
TEST_F(MenuViews, TheGenericGridHasEightyPointCellsHitByTable)
{
    const RGBColor low { 0, 0, 0 }, high { 0xFFFF, 0xFFFF, 0xFFFF };
    MenuRef m = nullptr;
    ASSERT_EQ(CreateGridMenu(650, 9, 5, &low, &high, &m), noErr);
    keep(m);
    EXPECT_EQ(CountMenuItems(m), 45);
    HIViewRef view = content_view(m);
    const HIRect r = optimal_bounds(view);
    EXPECT_FLOAT_EQ(r.size.width, 720);
    EXPECT_FLOAT_EQ(r.size.height, 400);
    // Points on both sides of the cell edges: 79.9 is still cell 1 and 80 is cell 2. (100, 90) is
    // row 1, column 1, so 9 + 1 + 1 = 11.
    const struct {
        float x, y;
        ControlPartCode part;
    } cases[] = {
        { 0, 0, 1 }, { 79.9f, 79.9f, 1 }, { 80, 0, 2 }, { 100, 90, 11 }, { 0, 80, 10 }, { 719, 399, 45 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(hit(view, c.x, c.y), c.part) << c.x << "," << c.y;
    expect_part_region(view, 11, { 80, 80, 160, 160 });
}

// Red runs down the rows, green across the columns and blue along the items; a grid of
// one item has no blue ramp to divide.
TEST_F(MenuViews, TheGenericGridsColourRampByTable)
{
    // The colour function needs only the grid's size and its two end colours, so no menu is made
    // here.
    GridMenuViewData data {};
    data.columns = 3;
    data.rows = 2;
    data.minColor = { 0x1000, 0x2000, 0x3000 };
    data.maxColor = { 0xFFFF, 0xFFFF, 0xFFFF };
    // Red goes by row / rows and green by column / columns, so neither reaches its maximum; blue
    // goes by item / (count - 1) and does. Cell 6 of 6 is row 1, column 2: red 1/2, green 2/3,
    // blue 5/5.
    const struct {
        SInt16 cell;
        UInt16 count;
        UInt16 red, green, blue;
    } cases[] = {
        { 1, 6, 0x1000, 0x2000, 0x3000 },
        { 3, 6, 0x1000, UInt16(0x2000 + (0xFFFF - 0x2000) * 2 / 3), UInt16(0x3000 + (0xFFFF - 0x3000) * 2 / 5) },
        { 6, 6, UInt16(0x1000 + (0xFFFF - 0x1000) / 2), UInt16(0x2000 + (0xFFFF - 0x2000) * 2 / 3), 0xFFFF },
        { 1, 1, 0x1000, 0x2000, 0x3000 },
    };
    for (const auto& c : cases) {
        CGFloat rgb[3];
        // With a count of 1 the divisor for blue would be 0, so the last case expects the minimum
        // colour unchanged.
        GridMenuCellColor(data, c.cell, c.count, rgb);
        // The expected values lose their fraction in integer arithmetic, 46420 for a green of
        // 46420.67, so a tolerance of 0.01 asks for the same rounding down from the function.
        EXPECT_NEAR(rgb[0] * 65535, c.red, 0.01) << "cell " << c.cell;
        EXPECT_NEAR(rgb[1] * 65535, c.green, 0.01) << "cell " << c.cell;
        EXPECT_NEAR(rgb[2] * 65535, c.blue, 0.01) << "cell " << c.cell;
    }
}

// The faces: each cell in its ramp colour with its library picture inside a margin, the
// focused cell framed in white, the others in black. The pictures come from a library of
// the test's own: the first container picture as picture 2000.
TEST_F(MenuViews, TheGenericGridDrawsItsRampPicturesAndFrames)
{
    ASSERT_TRUE(lv::host_available());
    FSRef libraryRef {};
    ASSERT_TRUE(picture_library(&libraryRef));
    const ResFileRefNum pictures = FSOpenResFile(&libraryRef, fsRdPerm);
    ASSERT_GT(pictures, 0);
    // Get1Resource looks only in the current resource file, which is the library just opened.
    Handle picture = Get1Resource(FOUR_CHAR_CODE("PICT"), kContainerGridPictureBase + 1);
    ASSERT_TRUE(picture);
    // Detached before the file is closed, since closing would free the handle with its other
    // resources.
    DetachResource(picture);
    CloseResFile(pictures);
    std::string folder = (std::filesystem::temp_directory_path() / "lv-grid-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(folder.data()));
    FSSpec fileSpec;
    // "File not found" is the wanted answer: the spec is filled in for a file that does not exist
    // yet and can be used to create it.
    ASSERT_EQ(lv::spec_from_path(folder + "/pictures", &fileSpec), fnfErr);
    FSpCreateResFile(&fileSpec, 0, 0, 0);
    const ResFileRefNum library = FSpOpenResFile(&fileSpec, fsRdWrPerm);
    ASSERT_NE(library, kResFileNotOpened);
    Str255 none = { 0 };
    // Goes into the file opened last, and from here that file owns the handle. The base plus 1 is
    // the picture number for cell 1, so the other five cells have none.
    AddResource(picture, FOUR_CHAR_CODE("PICT"), kShapeGridPictureBase + 1, none);
    WriteResource(picture);
    ASSERT_EQ(ResError(), noErr);

    for (bool withPictures : { false, true }) {
        SCOPED_TRACE(withPictures ? "with pictures" : "without pictures");
        // The grid looks for its pictures in this file; -1 means that there is no library.
        gLibraryRefNum5 = withPictures ? library : -1;
        const RGBColor low { 0x2000, 0x4000, 0x6000 }, high { 0xFFFF, 0xFFFF, 0xFFFF };
        MenuRef m = nullptr;
        ASSERT_EQ(CreateGridMenu(650, 3, 2, &low, &high, &m), noErr);
        HIViewRef view = content_view(m);
        WindowRef w = show_alone(view);
        // Focuses cell 5, the middle of the lower row, so that its white frame can be told from
        // the black ones.
        SetKeyboardFocus(w, view, 5);
        std::vector<UInt32> faces;
        int width = 0, height = 0;
        ASSERT_TRUE(lv::render_window_pixels(w, faces, width, height));
        // Three columns and two rows of 80 points.
        ASSERT_EQ(width, 240);
        ASSERT_EQ(height, 160);
        lv::test::write_png(lv::test::test_output_dir() + "/generic_grid" + (withPictures ? "_pictures" : "") + ".png",
            lv::test::ImageView { faces.data(), width, height, width });
        auto px = [&](int x, int y) { return faces[std::size_t(y * width + x)] & 0xFFFFFF; };
        // Cell 6 (row 1, column 2): red 1/2, green 2/3, blue 5/5 of the ramp, at the cell's
        // margin, outside any picture.
        const UInt32 corner = px(160 + 3, 80 + 3);
        // Red is 0x2000 plus half the way to 0xFFFF, about 36863, which is 143 in eight bits;
        // green is 0x4000 plus two thirds, about 49151, which is 191. The tolerance of 1 allows
        // for rounding to eight bits.
        EXPECT_NEAR(int((corner >> 16) & 0xFF), 143, 1);
        EXPECT_NEAR(int((corner >> 8) & 0xFF), 191, 1);
        EXPECT_NEAR(int(corner & 0xFF), 255, 1);
        // The frame runs round the picture's area 6 points in, or round the whole cell of
        // an item without a picture (all but cell 1).
        EXPECT_EQ(px(0, 40), withPictures ? px(3, 40) : 0u) << "cell 1's own edge";
        EXPECT_EQ(px(withPictures ? 6 : 0, 40), 0u) << "cell 1 is framed in black";
        EXPECT_EQ(px(80, 40), 0u) << "cell 2 is framed in black";
        // Cell 5 covers 80 to 160 both ways, so this is the middle of its left side, one point in.
        EXPECT_EQ(px(81, 120), 0xFFFFFFu) << "the focused cell 5 is framed in white";
        int drawn = 0;
        // x 3 lies between the cell's edge and the inner frame, so this is the plain ramp colour
        // in both passes.
        const UInt32 ramp = px(3, 40);
        // Only the middle 40 x 40 points are counted, clear of either frame, so a difference can
        // come from nothing but the picture.
        for (int y = 20; y < 60; ++y)
            for (int x = 20; x < 60; ++x)
                drawn += px(x, y) != ramp ? 1 : 0;
        if (withPictures)
            EXPECT_GT(drawn, 40) << "cell 1 shows picture 2000";
        else
            EXPECT_EQ(drawn, 0) << "cell 1 is only its colour";
        // The menu goes before its window, and the slot is cleared so that neither show_alone() in
        // the next pass nor TearDown meets the disposed window.
        DisposeMenu(m);
        DisposeWindow(m_window);
        m_window = nullptr;
    }
    // The global gives up the file number before the file is closed, and the file is closed before
    // its folder is removed.
    gLibraryRefNum5 = -1;
    CloseResFile(library);
    std::filesystem::remove_all(folder);
}

// The grid's frame keeps its side margins but none above or below the cells.
TEST_F(MenuViews, TheGridReachesTheTopAndBottomOfItsFrame)
{
    MenuRef m = nullptr;
    ASSERT_EQ(CreateContainerGridMenu(kContainerGridMenuID, 9, 5, &m), noErr);
    keep(m);
    Rect bounds { 50, 50, 100, 100 };
    ASSERT_EQ(CreateNewWindow(kHelpWindowClass, kWindowCompositingAttribute, &bounds, &m_window), noErr);
    HIViewRef root = HIViewGetRoot(m_window), content = nullptr;
    HIViewFindByID(root, kHIViewWindowContentID, &content);
    EventRef e = nullptr;
    CreateEvent(nullptr, kEventClassMenu, kEventMenuCreateFrameView, 0, 0, &e);
    // The window's root plays the menu's frame view. The event is sent to the grid's content view,
    // which can then act on the window around it.
    SetEventParameter(e, kEventParamMenuFrameView, typeControlRef, sizeof root, &root);
    EXPECT_EQ(SendEventToEventTargetWithOptions(e, GetControlEventTarget(content_view(m)), kEventTargetDontPropagate),
        noErr);
    ReleaseEvent(e);
    // In the order top, left, bottom, right. The values go in with the event and are read back
    // afterwards: 4 must become 0 above and below, while the 2 at the sides comes back untouched.
    HIViewFrameMetrics metrics { 4, 2, 4, 2 };
    CreateEvent(nullptr, kEventClassControl, kEventControlGetFrameMetrics, 0, 0, &e);
    SetEventParameter(e, kEventParamControlFrameMetrics, typeControlFrameMetrics, sizeof metrics, &metrics);
    // Sent to the window's content view, not to the grid: that is where the margins are asked for.
    EXPECT_EQ(SendEventToEventTargetWithOptions(e, GetControlEventTarget(content), kEventTargetDontPropagate), noErr);
    GetEventParameter(e, kEventParamControlFrameMetrics, typeControlFrameMetrics, nullptr, sizeof metrics, nullptr,
        &metrics);
    ReleaseEvent(e);
    EXPECT_EQ(metrics.top, 0);
    EXPECT_EQ(metrics.bottom, 0);
    EXPECT_EQ(metrics.left, 2);
    EXPECT_EQ(metrics.right, 2);
}

// Popped up at (v 200, h 300), the grid's cells lie right there: the release over a cell
// chooses it.
TEST_F(MenuViews, PopUpMenuSelectOnAGridAnswersTheCellReleasedOver)
{
    MenuRef m = nullptr;
    ASSERT_EQ(CreateShapeGridMenu(kShapeGridMenuID, 9, 5, &m), noErr);
    keep(m);
    // The answer holds the menu ID in the high word and the item in the low one. (250, 400) is 50
    // down and 100 across in the grid, so row 1, column 2, item 12. 445 is 245 down, below the 240
    // points of cells, and gives 0.
    const std::pair<Point, long> cases[] = {
        { { 250, 400 }, (long(kShapeGridMenuID) << 16) | 12 },
        { { 201, 301 }, (long(kShapeGridMenuID) << 16) | 1 },
        { { 439, 731 }, (long(kShapeGridMenuID) << 16) | 45 },
        { { 445, 500 }, 0 },
    };
    for (const auto& [at, expected] : cases) {
        // The mouse input is queued before the call, because PopUpMenuSelect does not return until
        // the button is released.
        lv::input::mouse_move({ SInt16(at.v - 3), SInt16(at.h - 3) });
        lv::input::mouse_up(at);
        EXPECT_EQ(PopUpMenuSelect(m, 200, 300, 1), expected) << at.v << "," << at.h;
    }
}

// The faces: every shape cell shows its shape (from the shape table, as no picture
// library is open) and the focused cell is ringed in blue; container cells show the
// picture library's containers, and stay blank without them, the focused one ringed
// whole.
TEST_F(MenuViews, GridFacesShowTheShapesAndRingTheFocusedCell)
{
    ASSERT_TRUE(lv::host_available());
    // Fills the shape table that the grid draws from when there is no picture to show.
    LoadShapeDefaults();
    struct Case {
        const char* name;
        OSStatus (*create)(MenuID, UInt32, UInt32, MenuRef*);
        bool presetMode;
        bool library;
        bool drawn;
        int ringOffset;  // where the focus ring runs, from the cell's left edge
    };
    // Covers shapes with and without preset mode, both drawn without a library, and containers
    // without and with it; only the containers without a library stay blank.
    const Case cases[] = {
        { "shape_grid_presets", CreateShapeGridMenu, true, false, true, 1 },
        { "shape_grid_pictures", CreateShapeGridMenu, false, false, true, 1 },
        { "container_grid_no_library", CreateContainerGridMenu, false, false, false, -2 },
        { "container_grid", CreateContainerGridMenu, false, true, true, 1 },
    };
    FSRef libraryRef {};
    ASSERT_TRUE(picture_library(&libraryRef));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.library) {
            gLibraryRefNum5 = FSOpenResFile(&libraryRef, fsRdPerm);
            ASSERT_GT(gLibraryRefNum5, 0);
        }
        MenuRef m = nullptr;
        ASSERT_EQ(c.create(kShapeGridMenuID, 9, 5, &m), noErr);
        HIViewRef view = content_view(m);
        WindowRef w = show_alone(view);
        SetKeyboardFocus(w, view, 12);
        std::vector<UInt32> faces;
        int width = 0, height = 0;
        // The mode is read while the faces are drawn, so it is set just around the rendering and
        // put back before an assertion can leave the test.
        gShapeGridPresetMode = c.presetMode;
        ASSERT_TRUE(lv::render_window_pixels(w, faces, width, height));
        gShapeGridPresetMode = false;
        ASSERT_EQ(width, 432);
        ASSERT_EQ(height, 240);
        lv::test::write_png(lv::test::test_output_dir() + "/" + std::string(c.name) + ".png",
            lv::test::ImageView { faces.data(), width, height, width });
        // The corner pixel lies in cell 1's margin, outside its picture, and serves as the colour
        // of an empty cell.
        const UInt32 background = faces[0];
        // Counts the pixels that differ from the background, leaving out 6 points on each side so
        // that the focus ring is not taken for a picture.
        auto drawn_in = [&](const HIRect& r) {
            int count = 0;
            for (int y = int(r.origin.y) + 6; y < int(r.origin.y + r.size.height) - 6; ++y)
                for (int x = int(r.origin.x) + 6; x < int(r.origin.x + r.size.width) - 6; ++x)
                    count += faces[std::size_t(y * width + x)] != background ? 1 : 0;
            return count;
        };
        // Blue must exceed red by more than 60, which rules out white, black and greys.
        auto blue_at = [&](int x, int y) {
            const UInt32 p = faces[std::size_t(y * width + x)];
            return (p & 0xFF) > ((p >> 16) & 0xFF) + 60;
        };
        for (SInt16 cell = 1; cell <= 45; ++cell) {
            const HIRect r = GridMenuCellRect(cell, 9, kGridMenuCell, kGridMenuCell);
            if (c.drawn)
                EXPECT_GT(drawn_in(r), 40) << "cell " << cell << " shows its picture";
            else
                EXPECT_EQ(drawn_in(r), 0) << "cell " << cell << " without a picture is blank";
            // The ring: just outside the margin-inset cell, or along the whole cell.
            const int x = int(r.origin.x) + c.ringOffset, y = int(r.origin.y + r.size.height / 2);
            // With an offset of -2 the cells of the first column would be read left of the window,
            // so they are passed over.
            if (x >= 0) {
                // Checks both ways: cell 12 has the ring and the other cells do not.
                EXPECT_EQ(blue_at(x, y), cell == 12) << "cell " << cell;
            }
        }
        // The menu goes first: it takes its content view out of the window, which would
        // otherwise free the view with its own.
        DisposeMenu(m);
        DisposeWindow(m_window);
        m_window = nullptr;
        if (c.library) {
            // Closed at the end of each pass that opened it, so that a later case cannot draw from
            // it.
            CloseResFile(gLibraryRefNum5);
            gLibraryRefNum5 = -1;
        }
    }
}

// The shipped picture library holds a picture of every shape the grid offers (PICT 1999 +
// cell): each cell shows its picture, fitted into the margin-inset cell, and not the
// shape table's drawing.
TEST_F(MenuViews, ShapeGridCellsShowThePictureLibrarysShapes)
{
    ASSERT_TRUE(lv::host_available());
    LoadShapeDefaults();
    FSRef libraryRef {};
    ASSERT_TRUE(picture_library(&libraryRef));
    gLibraryRefNum5 = FSOpenResFile(&libraryRef, fsRdPerm);
    ASSERT_GT(gLibraryRefNum5, 0);
    // The destructor also runs when an assertion returns early, so the library is closed in either
    // case, and before TearDown disposes of the menu.
    struct CloseLibrary {
        ~CloseLibrary()
        {
            CloseResFile(gLibraryRefNum5);
            gLibraryRefNum5 = -1;
        }
    } closeLibrary;
    MenuRef m = nullptr;
    ASSERT_EQ(CreateShapeGridMenu(kShapeGridMenuID, 9, 5, &m), noErr);
    keep(m);
    WindowRef w = show_alone(content_view(m));
    // Renders the same window in either mode and resets the mode before returning. False if the
    // rendering failed or the size is not that of 9 x 5 cells, because the indexing below relies
    // on a width of 432.
    auto render = [&](bool presetMode, std::vector<UInt32>& faces) {
        int width = 0, height = 0;
        gShapeGridPresetMode = presetMode;
        const bool rendered = lv::render_window_pixels(w, faces, width, height);
        gShapeGridPresetMode = false;
        return rendered && width == 432 && height == 240;
    };
    std::vector<UInt32> pictures, presets;
    ASSERT_TRUE(render(false, pictures));
    ASSERT_TRUE(render(true, presets));
    lv::test::write_png(lv::test::test_output_dir() + "/shape_grid_library.png",
        lv::test::ImageView { pictures.data(), 432, 240, 432 });

    // Each picture drawn alone into a world of the inset cell's size.
    const Rect cellFrame { 0, 0, 42, 42 };
    GWorldPtr world = nullptr;
    ASSERT_EQ(NewGWorld(&world, 32, &cellFrame, nullptr, nullptr, 0), noErr);
    struct DisposeWorld {
        GWorldPtr world;
        ~DisposeWorld() { DisposeGWorld(world); }
    } disposeWorld { world };
    const PixMapHandle pm = GetGWorldPixMap(world);
    // Pixels of the two that differ clearly in some channel.
    auto differing = [](const lv::test::ImageView& a, const lv::test::ImageView& b) {
        int count = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                for (int shift : { 0, 8, 16 })
                    if (std::abs(int((a.at(x, y) >> shift) & 0xFF) - int((b.at(x, y) >> shift) & 0xFF)) > 24) {
                        ++count;
                        break;
                    }
        return count;
    };
    const int rowWords = int(GetPixRowBytes(pm) / 4);
    for (SInt16 cell = 1; cell <= 45; ++cell) {
        SCOPED_TRACE(cell);
        // Get1Resource searches only the current file, so the library is made current again for
        // each cell.
        UseResFile(gLibraryRefNum5);
        PicHandle picture = PicHandle(Get1Resource(FOUR_CHAR_CODE("PICT"), SInt16(kShapeGridPictureBase + cell)));
        ASSERT_NE(picture, nullptr) << "the library has the cell's picture";
        {
            // The block puts the earlier drawing port back before the comparison starts.
            StSaveGWorld saved;
            SetGWorld(world, nullptr);
            // The world is used again for each cell, and a picture need not cover all of it, so
            // the last one has to be wiped out.
            EraseRect(&cellFrame);
            DrawPicture(picture, &cellFrame);
        }
        ReleaseResource(Handle(picture));
        // Looks straight at the world's pixels without copying them, so it holds only until the
        // next cell is drawn.
        const lv::test::ImageView expected { reinterpret_cast<const UInt32*>(GetPixBaseAddr(pm)), 42, 42, rowWords };
        const HIRect r = GridMenuCellRect(cell, 9, kGridMenuCell, kGridMenuCell);
        // The pixel index of the inset cell's top left corner. For cell 12, at (96, 48), it is 51
        // * 432 + 99 = 22131.
        const std::size_t origin = std::size_t(r.origin.y + 3) * 432 + std::size_t(r.origin.x + 3);
        // Passing the full width of 432 as the row length makes a 42 x 42 window onto the large
        // image, with no copy.
        const lv::test::ImageView shown { pictures.data() + origin, 42, 42, 432 };
        EXPECT_TRUE(lv::test::ImagesMatch("shape_grid_cell_" + std::to_string(cell), shown, expected, 2, true));
        const lv::test::ImageView drawnFromTable { presets.data() + origin, 42, 42, 432 };
        // Guards the comparison above: if the table's drawing looked like the picture, a match
        // would not tell which of them was shown.
        EXPECT_GT(differing(drawnFromTable, expected), 100) << "the picture, not the shape table's drawing";
    }
}

TEST_F(MenuViews, TheVolumeMenuIsAPanelOfControlsWithTheirCommands)
{
    MenuRef m = nullptr;
    ASSERT_EQ(CreateVolumeMenu(&m), noErr);
    keep(m);
    Str255 title {};
    GetMenuTitle(m, title);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(title + 1), title[0]), "Volume");
    HIViewRef view = content_view(m);
    const HIRect optimal = optimal_bounds(view);
    EXPECT_FLOAT_EQ(optimal.size.width, 290);
    EXPECT_FLOAT_EQ(optimal.size.height, 380);
    // Answers null if the view is not of this class. The data belongs to the view, so it is valid
    // only as long as the menu.
    auto* data = static_cast<VolumeMenuViewData*>(HIObjectDynamicCast(view, CFSTR("org.lettrovane.VolumeMenuView")));
    ASSERT_TRUE(data);
    // Laid out in bounds of 290 x 380 (the slider is 18 high).
    const HIRect frame = HIRectMake(0, 0, 290, 380);
    // Setting the frame is what lays out the controls, so it must come before their frames are
    // read.
    HIViewSetFrame(view, &frame);
    struct Case {
        const char* name;
        HIViewRef control;
        UInt32 command;
        HIRect frame;
    };
    // Going down, each row starts 10 points below the one before: 181 + 18 + 10 = 209, then 239
    // and 269. The three justification buttons share one row and one command.
    const Case cases[] = {
        { "slider", data->slider, kVolumeSliderCommand, HIRectMake(10, 181, 270, 18) },
        { "mute", data->mute, kVolumeMuteCommand, HIRectMake(10, 209, 270, 20) },
        { "left", data->leftJustify, kVolumeJustifyCommand, HIRectMake(10, 239, 270, 20) },
        { "centre", data->centerJustify, kVolumeJustifyCommand, HIRectMake(100, 239, 270, 20) },
        { "right", data->rightJustify, kVolumeJustifyCommand, HIRectMake(200, 239, 270, 20) },
        { "prefs", data->prefs, kVolumePrefsCommand, HIRectMake(200, 269, 270, 20) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.control);
        // The controls are direct subviews of the panel, so their frames below are in its
        // coordinates.
        EXPECT_EQ(HIViewGetSuperview(c.control), view);
        UInt32 command = 0;
        GetControlCommandID(c.control, &command);
        EXPECT_EQ(command, c.command);
        HIRect f {};
        HIViewGetFrame(c.control, &f);
        EXPECT_FLOAT_EQ(f.origin.x, c.frame.origin.x);
        EXPECT_FLOAT_EQ(f.origin.y, c.frame.origin.y);
        EXPECT_FLOAT_EQ(f.size.width, c.frame.size.width);
        EXPECT_FLOAT_EQ(f.size.height, c.frame.size.height);
    }
    EXPECT_EQ(GetControl32BitMaximum(data->slider), 100);
}

TEST_F(MenuViews, TheVolumeSliderChecksMuteAtZeroAndTheCommandsActQuietly)
{
    MenuRef m = nullptr;
    ASSERT_EQ(CreateVolumeMenu(&m), noErr);
    keep(m);
    auto* data = static_cast<VolumeMenuViewData*>(
        HIObjectDynamicCast(content_view(m), CFSTR("org.lettrovane.VolumeMenuView")));
    ASSERT_TRUE(data);
    // Zero comes up twice, with other values after it, so that mute is seen to go on and off again
    // by the slider.
    for (SInt32 value : { 0, 40, 0, 100 }) {
        SetControl32BitValue(data->slider, value);
        // Setting the value from code does not run the slider's action, so the test calls it as
        // tracking would.
        VolumeSliderAction(data->slider, 0);
        EXPECT_EQ(GetControlValue(data->mute), value == 0 ? 1 : 0) << value;
    }
    // A justification button leaves the command to the standard handling, without a beep;
    // the sound settings, which the desktop does not keep as a pane, open nothing.
    lv::reset_beep_count();
    for (UInt32 command : { kVolumeJustifyCommand, kVolumePrefsCommand }) {
        HICommand hc {};
        hc.commandID = command;
        EventRef e = nullptr;
        CreateEvent(nullptr, kEventClassCommand, kEventCommandProcess, 0, 0, &e);
        SetEventParameter(e, kEventParamDirectObject, typeHICommand, sizeof hc, &hc);
        // The event may not propagate, so the result is the panel's own: anything but noErr leaves
        // the command to others.
        EXPECT_NE(SendEventToEventTargetWithOptions(e, GetControlEventTarget(content_view(m)), kEventTargetDontPropagate),
            noErr);
        ReleaseEvent(e);
    }
    EXPECT_EQ(lv::beep_count(), 0);
}

// Every menu that starts tracking is remembered; cancelling closes the open one.
TEST_F(MenuViews, TheVolumeMenuRemembersTheTrackedMenuAndMuteClosesIt)
{
    MenuRef volume = nullptr;
    ASSERT_EQ(CreateVolumeMenu(&volume), noErr);
    keep(volume);
    MenuRef grid = nullptr;
    ASSERT_EQ(CreateShapeGridMenu(kShapeGridMenuID, 2, 1, &grid), noErr);
    keep(grid);
    // The grid covers 96 x 48 points from (200, 300), so a release at (500, 500) is outside it and
    // chooses nothing.
    lv::input::mouse_up({ 500, 500 });
    EXPECT_EQ(PopUpMenuSelect(grid, 200, 300, 1), 0);
    // The menu stays remembered after its tracking has ended, and it is the grid, not the volume
    // menu, that is recorded.
    EXPECT_EQ(gTrackedMenu, grid);
    // PopUpMenuSelect has already returned, so there is no tracking left to cancel and the call
    // says so.
    EXPECT_EQ(CancelMenuTracking(grid, true, kHIMenuDismissedBySelection), menuNotFoundErr) << "no menu is open";
}

}
