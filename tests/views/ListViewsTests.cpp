// The scrolling list views: scrolling and counts through the scroll view's protocol, row
// and cell hit tests, the reports of a hit, the shader file names and what the lists draw.
#include "views/lists/ImageListView.h"
#include "views/ShaderFiles.h"
#include "views/lists/ShaderListView.h"
#include "views/lists/StyleListView.h"
#include "views/TabPanes.h"

#include "documents/LibraryImages.h"
#include "palettes/workshop/WorkshopListServices.h"
#include "platform/files/Files.h"
#include "platform/files/Resources.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/WindowHost.h"
#include "shell/LibraryResourceFiles.h"
#include "styles/StyleLibrary.h"
#include "styles/CurrentStyleSettings.h"
#include "support/ImagePredicate.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

namespace {

// Counts through the user data pointer and reports the event as not handled, so that other
// handlers still receive it.
OSStatus count_info_changed(EventHandlerCallRef, EventRef, void* count)
{
    ++*static_cast<int*>(count);
    return eventNotHandledErr;
}

// Looks among the scroll view's direct subviews for the first whose control ID has a signature;
// subviews with a zero signature are passed over. Null if there is none.
HIViewRef list_in(HIViewRef scroll)
{
    for (HIViewRef v = HIViewGetFirstSubview(scroll); v; v = HIViewGetNextView(v)) {
        ControlID id {};
        if (GetControlID(v, &id) == noErr && id.signature != 0)
            return v;
    }
    return nullptr;
}

// Gives each test a shown window, scripted input and an empty folder. The static helpers talk to a
// list with the events its scroll view would send, so the tests need no access to the list's
// insides.
class ListViews : public ::testing::Test {
protected:
    WindowRef window = nullptr;
    int infoChanged = 0;
    std::filesystem::path folder;

    void SetUp() override
    {
        lv::test::reset_program_state();
        lv::input::begin_script();
        // Top, left, bottom, right: a content area 400 wide and 300 high.
        Rect r { 100, 100, 400, 500 };
        ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardHandlerAttribute | kWindowCompositingAttribute,
                      &r, &window),
            noErr);
        ShowWindow(window);
        std::string tmpl = (std::filesystem::temp_directory_path() / "lv-lists-XXXXXX").string();
        folder = ::mkdtemp(tmpl.data());
    }
    void TearDown() override
    {
        // The window goes first, so that events left in the queue by its closing are flushed too
        // before the input script ends.
        DisposeWindow(window);
        FlushEventQueue(GetMainEventQueue());
        lv::input::end_script();
        lv::test::reset_program_state();
        std::filesystem::remove_all(folder);
    }

    // The scroll view in the window's root with the given frame; answers the list.
    HIViewRef place(HIViewRef scroll, float width, float height)
    {
        ControlRef root = nullptr;
        GetRootControl(window, &root);
        HIViewAddSubview(root, scroll);
        // At the content's top left, so that a point of the list is the same point in the rendered
        // window.
        const HIRect frame = HIRectMake(0, 0, width, height);
        HIViewSetFrame(scroll, &frame);
        HIViewRef list = list_in(scroll);
        const EventTypeSpec changed { kEventClassScrollable, kEventScrollableInfoChanged };
        // Installed after the frame is set, so `infoChanged` counts only what happens after
        // place() returns.
        InstallControlEventHandler(list, count_info_changed, 1, &changed, &infoChanged, nullptr);
        return list;
    }

    // Renders for the effect on the lists, which lay themselves out while drawing; the pixels are
    // thrown away.
    void draw_window()
    {
        std::vector<UInt32> pixels;
        int width = 0, height = 0;
        ASSERT_TRUE(lv::render_window_pixels(window, pixels, width, height));
    }
    // Answers the origin the list settled on, which may differ from the one asked for because of
    // snapping and limits.
    static float scroll_to(HIViewRef list, float y)
    {
        EventRef e = nullptr;
        CreateEvent(nullptr, kEventClassScrollable, kEventScrollableScrollTo, 0, 0, &e);
        const HIPoint where { 0, y };
        SetEventParameter(e, kEventParamOrigin, typeHIPoint, sizeof where, &where);
        SendEventToEventTarget(e, GetControlEventTarget(list));
        ReleaseEvent(e);
        return origin_of(list);
    }
    // Asks the list for its scroll information as a scroll view does; the reply comes back as
    // parameters of the same event, and a missing one reads as 0.
    static float origin_of(HIViewRef list)
    {
        EventRef e = nullptr;
        CreateEvent(nullptr, kEventClassScrollable, kEventScrollableGetInfo, 0, 0, &e);
        SendEventToEventTarget(e, GetControlEventTarget(list));
        HIPoint origin {};
        GetEventParameter(e, kEventParamOrigin, typeHIPoint, nullptr, sizeof origin, nullptr, &origin);
        ReleaseEvent(e);
        return origin.y;
    }
    // The size of the whole content, not of the part in view: 40 rows of 16 points are 640 high.
    static HISize image_size(HIViewRef list)
    {
        EventRef e = nullptr;
        CreateEvent(nullptr, kEventClassScrollable, kEventScrollableGetInfo, 0, 0, &e);
        SendEventToEventTarget(e, GetControlEventTarget(list));
        HISize size {};
        GetEventParameter(e, kEventParamImageSize, typeHISize, nullptr, sizeof size, nullptr, &size);
        ReleaseEvent(e);
        return size;
    }
    // The part and the index the list's hit test gives for a point of the view.
    static ControlPartCode hit_test(HIViewRef list, HIPoint where)
    {
        EventRef e = nullptr;
        CreateEvent(nullptr, kEventClassControl, kEventControlHitTest, 0, 0, &e);
        SetEventParameter(e, kEventParamMouseLocation, typeHIPoint, sizeof where, &where);
        ControlPartCode part = 0;
        // The part stays 0 when the list does not handle the event. The index is not returned
        // here; the list keeps it in its own data.
        if (SendEventToEventTarget(e, GetControlEventTarget(list)) == noErr)
            GetEventParameter(e, kEventParamControlPart, typeControlPartCode, nullptr, sizeof part, nullptr, &part);
        ReleaseEvent(e);
        return part;
    }
    // The simulated click names a part but no point, so the hit test before it is what tells the
    // list which cell was pressed. The two must stay in this order.
    static void click_at(HIViewRef list, HIPoint where)
    {
        ASSERT_EQ(hit_test(list, where), 20);
        ControlPartCode clicked = 0;
        HIViewSimulateClick(list, 20, 0, &clicked);
    }
    // Sets the number of rows through the control data tag that the particular list understands.
    static void set_count(HIViewRef list, OSType tag, UInt32 count)
    {
        SetControlData(list, 0, tag, sizeof count, &count);
    }

    // An image library file whose FOUR_CHAR_CODE("imgL") 256 lists the names, made the current library.
    void make_image_library(std::initializer_list<const char*> names)
    {
        // Builds the resource by hand: ten zero bytes, an empty name at byte 10, the count at byte
        // 11, then for each name 18 zero bytes, a length byte and the characters. Three names of
        // six letters make 15 + 3 * 25 = 90 bytes.
        std::vector<UInt8> data(10, 0);
        data.push_back(0);  // the list's own name
        const UInt32 count = UInt32(names.size());
        data.resize(data.size() + 4);
        // Offset 11 is not aligned for a four-byte value, so the count is copied bytewise, in the
        // machine's own byte order.
        std::memcpy(data.data() + 11, &count, 4);
        for (const char* name : names) {
            data.resize(data.size() + 18, 0);
            data.push_back(UInt8(std::strlen(name)));
            data.insert(data.end(), name, name + std::strlen(name));
        }
        FSSpec fsSpec {};
        (void)lv::spec_from_path((folder / "Images").string(), &fsSpec);  // the file does not exist yet
        FSpCreateResFile(&fsSpec, 0, 0, 0);
        // Opening a resource file makes it the current one, so the earlier file is noted here and
        // put back at the end.
        const ResFileRefNum previous = CurResFile();
        gImageLibraryRefNum2 = FSpOpenResFile(&fsSpec, fsRdWrPerm);
        ASSERT_GE(gImageLibraryRefNum2, 0);
        Handle h = NewHandle(Size(data.size()));
        std::memcpy(*h, data.data(), data.size());
        const UInt8 noName[1] = { 0 };
        // Goes into the current resource file, so it must come before UseResFile(previous). From
        // here the file owns the handle, and closing the file frees it.
        AddResource(h, FOUR_CHAR_CODE("imgL"), 256, noName);
        UpdateResFile(gImageLibraryRefNum2);
        UseResFile(previous);
    }
    // Has to be called by the test that made the library; TearDown only deletes the folder. -1
    // stands for no open library.
    void close_image_library()
    {
        CloseResFile(gImageLibraryRefNum2);
        gImageLibraryRefNum2 = -1;
    }
};

TEST_F(ListViews, ScrollingSnapsToWholeRowsExceptInTheSimpleList)
{
    HIViewRef scroll = nullptr;
    ASSERT_EQ(CreateImageListView(&scroll), noErr);
    HIViewRef images = place(scroll, 200, 100);
    set_count(images, FOUR_CHAR_CODE("SNIC"), 40);
    HIViewRef simpleScroll = nullptr;
    ASSERT_EQ(CreateSimpleListView(&simpleScroll), noErr);
    // This list is driven by events without being put in a window; it starts out with 100 rows of
    // 24 points, as its height below shows.
    HIViewRef simple = list_in(simpleScroll);
    struct Case {
        // `rows` is the scroll position in rows; the other two are the origins expected in points.
        // 1.5 rows are 24 points and snap to 32 in the image list, but stay 36 points in the
        // simple one. Negative positions stop at 0.
        float rows, image, simple;
    } cases[] = {
        { 1.5f, 32, 36 },   // past a hundredth of a row: on to the next row
        { 1.005f, 16, 24.12f },
        { 0, 0, 0 },
        { -2, 0, 0 },
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(scroll_to(images, c.rows * 16), c.image) << c.rows;
        EXPECT_FLOAT_EQ(scroll_to(simple, c.rows * 24), c.simple) << c.rows;
    }
    EXPECT_FLOAT_EQ(image_size(images).height, 40 * 16);
    EXPECT_FLOAT_EQ(image_size(simple).height, 100 * 24);
    // Never added to the window, so disposing of the window would not free it.
    DisposeControl(simpleScroll);
}

TEST_F(ListViews, ACountChangeTellsTheScrollViewAndKeepsTheOriginInside)
{
    HIViewRef scroll = nullptr;
    ASSERT_EQ(CreateImageListView(&scroll), noErr);
    HIViewRef list = place(scroll, 200, 100);
    set_count(list, FOUR_CHAR_CODE("SNIC"), 40);
    EXPECT_EQ(infoChanged, 1);
    set_count(list, FOUR_CHAR_CODE("SNIC"), 40);
    EXPECT_EQ(infoChanged, 1) << "the same count again changes nothing";
    // Row 30 is at 480, within the limit of 640 - 100 = 540, so the origin is taken as asked.
    scroll_to(list, 30 * 16);
    set_count(list, FOUR_CHAR_CODE("SNIC"), 20);  // the end moves above the view: the last row ends at the bottom
    // 320 - 100 = 220 is 13.75 rows: keeping the origin inside the content is not rounded to a
    // whole row as scrolling is.
    EXPECT_FLOAT_EQ(origin_of(list), 20 * 16 - 100);
    set_count(list, FOUR_CHAR_CODE("SNIC"), 3);  // everything fits
    EXPECT_FLOAT_EQ(origin_of(list), 0);
    // One report for each real change of count (40, 20 and 3); neither the repeated count nor the
    // scrolling added one.
    EXPECT_EQ(infoChanged, 3);
}

TEST_F(ListViews, GridHitTestsFindTheCellUnderThePoint)
{
    // A cleared library with room for ten style records after its header. The entry count is a
    // 16-bit value at byte 2 and has to be written before the list is created and drawn.
    gStyleLibrary = NewHandleClear(kStyleLibraryFirstEntry + 10 * Size(sizeof(StyleRecord)));
    const SInt16 ten = 10;
    std::memcpy(*gStyleLibrary + 2, &ten, 2);
    HIViewRef pane = nullptr;
    ControlRef root = nullptr;
    GetRootControl(window, &root);
    Rect paneBounds { 0, 0, 300, 355 };
    CreateUserPaneControl(window, &paneBounds, 0, &pane);
    HIViewRef scroll = CreateStyleListView(window, pane);
    ASSERT_NE(scroll, nullptr);
    ASSERT_NE(gStyleListData, nullptr);
    HIViewRef list = gStyleListView;
    HIRect listBounds {};
    HIViewGetBounds(list, &listBounds);
    ASSERT_EQ(listBounds.size.width, 340) << "the scroll bar takes 15 of the pane's 355 points";
    draw_window();  // a draw lays the grid out: 340 points hold 4 columns
    EXPECT_EQ(gStyleListData->columnCount, 4u);
    // Ten entries in rows of four need three rows, the last holding only entries 8 and 9.
    EXPECT_EQ(gStyleListData->rowCount, 3u);
    // The index is row * 4 + column: the point (250, 85) is in row 1, column 3, so 7, and (5, 170)
    // starts row 2, so 8.
    struct Case {
        HIPoint where;
        SInt32 index;
    } cases[] = { { { 5, 5 }, 0 }, { { 83, 5 }, 1 }, { { 250, 85 }, 7 }, { { 5, 170 }, 8 } };
    for (const Case& c : cases) {
        EXPECT_EQ(hit_test(list, c.where), 20);
        EXPECT_EQ(gStyleListData->hitIndex, c.index) << c.where.x << "," << c.where.y;
    }
    // A press below the last thumbnail chooses the last entry the library has.
    click_at(list, { 250, 170 });
    // The point is in row 2, column 3, which would be entry 11 of a library that ends at 9.
    EXPECT_EQ(gStyleLibraryChoice, 9);
    DisposeHandle(gStyleLibrary);
    // Cleared along with the disposal, so that nothing in TearDown finds a freed handle.
    gStyleLibrary = Handle();
}

TEST_F(ListViews, AShaderChoiceIsAShaderAndNamesDoNotDependOnTheListWidth)
{
    HIViewRef pane = nullptr;
    // 345 wide and 235 high: 15 points go to the scroll bar across and 15 above the list, which
    // leaves 330 x 220.
    Rect paneBounds { 0, 0, 235, 345 };
    CreateUserPaneControl(window, &paneBounds, 0, &pane);
    HIViewRef scroll = CreateShaderListView(window, pane);
    ASSERT_NE(scroll, nullptr);
    HIRect frame {};
    HIViewGetFrame(scroll, &frame);
    EXPECT_EQ(frame.origin.y, 15);
    EXPECT_EQ(frame.size.height, 220);
    HIViewRef list = gShaderListView;
    draw_window();
    EXPECT_EQ(gShaderListData->columnCount, 6u);  // 330 points beside the scroll bar
    scroll_to(list, 18 * 55);
    click_at(list, { 300, 54 * 3 });  // row 21, column 5: cell 131, past the last shader
    // There are 112 shaders, so a press on an empty cell after them is brought back to the last
    // index, 111.
    EXPECT_EQ(gCurrentShaderIndex, 111);
    // The addressing of the style records keeps five columns whatever the list shows.
    EXPECT_EQ(ShaderListIndexAt(4, 22), 0);
    // Column first, then row, at five columns: 22 * 5 + 1 = 111 is the last shader, while (4, 22)
    // would be 114 and (0, -1) would be -5, and both fall back to 0.
    EXPECT_EQ(ShaderListIndexAt(1, 22), 111);
    EXPECT_EQ(ShaderListIndexAt(0, -1), 0);
    // Five letters take turns and the number rises after each round: 7 = 1 * 5 + 2 gives C and 2,
    // 111 = 22 * 5 + 1 gives B and 23. An index past the end gives an empty name.
    EXPECT_EQ(lv::shader_file_name(0), "Shader_A_1.tiff");
    EXPECT_EQ(lv::shader_file_name(7), "Shader_C_2.tiff");
    EXPECT_EQ(lv::shader_file_name(111), "Shader_B_23.tiff");
    EXPECT_EQ(lv::shader_file_name(112), "");
    // Every shader has its own file name.
    std::set<std::string> names;
    for (SInt32 n = 0; n < kShaderCount; ++n)
        names.insert(lv::shader_file_name(n));
    // A set drops duplicates, so its size reaches the shader count only if no two names are alike.
    EXPECT_EQ(names.size(), std::size_t(kShaderCount));
    lv::set_shader_folder(folder.string());
    CFURLRef url = nullptr;
    // The folder is empty here, so the URL is made from the name without the file having to exist.
    // The caller owns it and releases it below.
    ASSERT_TRUE(GetShaderPreviewURL(7, &url));
    UInt8 path[1024];
    ASSERT_TRUE(CFURLGetFileSystemRepresentation(url, true, path, sizeof path));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(path)), (folder / "Shader_C_2.tiff").string());
    CFRelease(url);
}

TEST_F(ListViews, TheImageListNamesLibraryImagesAndAPressReportsAnImageTheLibraryHas)
{
    make_image_library({ "Bricks", "Clouds", "Marble" });
    // The library must be open before the list is created and pressed, since both the names and
    // the limit on the choice come from it.
    EXPECT_EQ(CountLibraryImages(0), 3);
    Str255 name;
    GetLibraryImageName(1, name);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Clouds");
    // An index past the last image gives an empty string, not an error.
    GetLibraryImageName(5, name);
    EXPECT_EQ(name[0], 0);
    HIViewRef scroll = nullptr;
    ASSERT_EQ(CreateImageListView(&scroll), noErr);
    HIViewRef list = place(scroll, 200, 100);
    // Rows are 16 points high, so y 20 is row 1.
    click_at(list, { 20, 20 });  // row 1
    // The current element (the main fill) takes library picture 1.
    EXPECT_EQ(gCurrentStyleSettings.parts[kPartMainFill].partValue, 287);
    // The part value is 286 plus the image's index, 287 for row 1; the image ID is 258 less the
    // part value, here -29.
    EXPECT_EQ(gCurrentStyleSettings.parts[kPartMainFill].imageID, 258 - 287);
    // y 90 would be row 5 of a three-row list; the choice is brought back to index 2, part value
    // 288.
    click_at(list, { 20, 90 });  // below the last name: the last image
    EXPECT_EQ(gCurrentStyleSettings.parts[kPartMainFill].partValue, 288);
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::render_window_pixels(window, pixels, width, height));
    lv::test::ImageView shot { pixels.data(), width, height, width };
    lv::test::write_png(lv::test::test_output_dir() + "/image_list.png", shot);
    // Row 2 is selected: the selection blue at its left edge; row 1 odd: white.
    EXPECT_EQ(pixels[std::size_t(40 * width + 2)], 0xFF3D80FFu);
    // y 24 is in row 1 (16 to 31) and y 40 in row 2 (32 to 47); x 2 is close to the edge, clear of
    // the name's letters.
    EXPECT_EQ(pixels[std::size_t(24 * width + 2)], 0xFFFFFFFFu);
    // Before TearDown, which deletes the folder the open file is in.
    close_image_library();
}

TEST_F(ListViews, TheSimpleListDrawsNumberedLinesInSixColours)
{
    HIViewRef scroll = nullptr;
    ASSERT_EQ(CreateSimpleListView(&scroll), noErr);
    HIViewRef list = place(scroll, 200, 160);
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::render_window_pixels(window, pixels, width, height));
    lv::test::ImageView shot { pixels.data(), width, height, width };
    lv::test::write_png(lv::test::test_output_dir() + "/simple_list.png", shot);
    EXPECT_EQ(pixels[std::size_t(2 * width + 2)], 0xFFFFE0E0u);
    EXPECT_EQ(pixels[std::size_t(26 * width + 2)], 0xFFE0FFE0u);
    EXPECT_EQ(pixels[std::size_t(50 * width + 2)], 0xFFE0E0FFu);
    set_count(list, FOUR_CHAR_CODE("SNLC"), 2);
    ASSERT_TRUE(lv::render_window_pixels(window, pixels, width, height));
    EXPECT_NE(pixels[std::size_t(50 * width + 2)], 0xFFE0E0FFu) << "only two lines remain";
}

TEST_F(ListViews, TheShaderListDrawsThePreviewsBesideTheShaderFiles)
{
    lv::set_shader_folder(folder.string());
    // Shader 1's preview: a red square (made by the test, a PNG beside its file).
    {
        std::vector<UInt32> red(20 * 20, 0xFFFF0000u);
        lv::test::ImageView v { red.data(), 20, 20, 20 };
        // The name is that of shader 1's file with .png for .tiff. It is written before the list
        // draws, and no other shader gets a preview.
        lv::test::write_png((folder / "Shader_B_1.png").string(), v);
    }
    HIViewRef pane = nullptr;
    // 275 wide less the scroll bar's 15 leaves 260 points, room for four columns of 55.
    Rect paneBounds { 0, 0, 250, 275 };
    CreateUserPaneControl(window, &paneBounds, 0, &pane);
    ASSERT_NE(CreateShaderListView(window, pane), nullptr);
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::render_window_pixels(window, pixels, width, height));
    lv::test::ImageView shot { pixels.data(), width, height, width };
    lv::test::write_png(lv::test::test_output_dir() + "/shader_list.png", shot);
    // Cells are 55 points square and start 15 down, so adding 27 lands in a cell's middle: column
    // 1 is shader 1, column 0 is shader 0, and the last check is the first cell of row 1.
    EXPECT_EQ(pixels[std::size_t((15 + 27) * width + 55 + 27)], 0xFFFF0000u) << "shader 1's preview";
    EXPECT_EQ(pixels[std::size_t((15 + 27) * width + 27)], 0xFF3D80FFu) << "shader 0 selected, no preview";
    EXPECT_EQ(pixels[std::size_t((15 + 55 + 27) * width + 27)], 0xFFFFFFFFu) << "row 1 is white";
}

}

namespace {

// Drives the switching with hit events on a control that has three panes beside it, and reads the
// outcome as one letter for each pane.
TEST(TabPanes, OnlyTheSelectedTabsPaneIsShownAndEnabled)
{
    lv::test::reset_program_state();
    lv::input::begin_script();
    WindowRef window = nullptr;
    Rect r { 100, 100, 300, 400 };
    ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowCompositingAttribute, &r, &window), noErr);
    ControlRef tabs = nullptr;
    Rect tr { 0, 0, 20, 200 };
    // A slider from 0 to 5 serves as the tabs, so that values with no pane of their own, such as 0
    // and 5, can be set as well.
    CreateSliderControl(window, &tr, 2, 0, 5, 0, 0, false, nullptr, &tabs);
    const ControlID tabID { FOUR_CHAR_CODE("tabs"), 128 };
    SetControlID(tabs, &tabID);
    ControlRef panes[3] {};
    for (int i = 0; i < 3; ++i) {
        Rect pr { 30, 0, 150, 200 };
        CreateUserPaneControl(window, &pr, 0, &panes[i]);
        // The panes share the tabs' signature and follow its ID 128, so value n belongs to ID 128
        // + n: value 2 is ID 130, panes[1].
        const ControlID id { FOUR_CHAR_CODE("tabs"), 129 + i };
        SetControlID(panes[i], &id);
    }
    // E is visible and enabled, v visible but disabled, h hidden but still enabled, and - hidden
    // and disabled. A hidden pane left enabled would therefore show up as h.
    auto shown = [&] {
        std::string s;
        for (ControlRef p : panes)
            s += IsControlVisible(p) ? (IsControlEnabled(p) ? 'E' : 'v') : (IsControlEnabled(p) ? 'h' : '-');
        return s;
    };
    InstallTabPaneSwitching(window);
    // Installing already brings the panes in line with the tabs' starting value of 2; no hit is
    // needed.
    EXPECT_EQ(shown(), "-E-");
    struct Case {
        SInt32 value;
        const char* panes;
    } cases[] = { { 3, "--E" }, { 1, "E--" }, { 0, "---" }, { 5, "---" }, { 2, "-E-" } };
    // Setting a control's value from code sends no hit, so the test sends the event a user's click
    // would cause.
    auto send_hit = [&] {
        EventRef e = nullptr;
        CreateEvent(nullptr, kEventClassControl, kEventControlHit, 0, 0, &e);
        SetEventParameter(e, kEventParamDirectObject, typeControlRef, sizeof tabs, &tabs);
        const OSStatus err = SendEventToEventTarget(e, GetControlEventTarget(tabs));
        ReleaseEvent(e);
        return err;
    };
    // Each value differs from the one before it, starting from 2, so that each hit is a real
    // change and is handled. A value without a pane hides all three.
    for (const Case& c : cases) {
        SetControlValue(tabs, SInt16(c.value));
        EXPECT_EQ(send_hit(), noErr) << c.value;
        EXPECT_EQ(shown(), c.panes) << c.value;
    }
    // A hit that leaves the value as it was is not the handler's.
    EventRef hit = nullptr;
    CreateEvent(nullptr, kEventClassControl, kEventControlHit, 0, 0, &hit);
    SetEventParameter(hit, kEventParamDirectObject, typeControlRef, sizeof tabs, &tabs);
    // The value is still 2 from the last case, so the handler passes the hit on; after the change
    // to 3 the very same event is handled.
    EXPECT_EQ(TabControlHitHandler(nullptr, hit, nullptr), eventNotHandledErr);
    SetControlValue(tabs, 3);
    EXPECT_EQ(TabControlHitHandler(nullptr, hit, nullptr), noErr);
    EXPECT_EQ(shown(), "--E");
    ReleaseEvent(hit);
    DisposeWindow(window);
    lv::input::end_script();
    lv::test::reset_program_state();
}

}
