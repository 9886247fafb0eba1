// A drag of the Drag Manager followed by scripted input: its input procedure moves the
// pointer it reports, the key modifiers are kept from the press to the release, and a
// drag another program took is no longer inside the program.
#include "platform/toolbox/Drag.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/MacWindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct DragTracking : ::testing::Test {
    WindowRef window = nullptr;
    DragRef drag = nullptr;
    void SetUp() override
    {
        lv::input::begin_script();
        Rect r { 100, 200, 300, 500 };
        CreateNewWindow(kDocumentWindowClass, 0, &r, &window);
        ShowWindow(window);
        ASSERT_EQ(NewDrag(&drag), noErr);
        ASSERT_EQ(AddDragItemFlavor(drag, 1, FOUR_CHAR_CODE("ZQLR"), nullptr, 0, flavorSenderOnly), noErr);
        ASSERT_EQ(AddDragItemFlavor(drag, 1, FOUR_CHAR_CODE("utf8"), "dragged", 7, 0), noErr);
    }
    void TearDown() override
    {
        lv::set_desktop_drag_handler(nullptr);
        (void)DisposeDrag(drag); // made by SetUp
        DisposeWindow(window);
        lv::forget_tracked_drag();
        lv::input::end_script();
    }
    // Presses at `from`, consumes the press and scripts the moves and the release.
    static void script(Point from, std::initializer_list<Point> path)
    {
        lv::input::mouse_down(from);
        EventRecord down;
        while (WaitNextEvent(mDownMask, &down, 0, nullptr) && down.what != mouseDown) { }
        Point last = from;
        for (Point p : path) {
            lv::input::mouse_move(p);
            last = p;
        }
        lv::input::mouse_up(last);
    }
};

OSErr shift_down_right(Point* mouse, SInt16*, void* reference, DragRef)
{
    ++*static_cast<int*>(reference);
    mouse->v = SInt16(mouse->v + 10);
    mouse->h = SInt16(mouse->h + 20);
    return noErr;
}

TEST_F(DragTracking, TheInputProcedureMovesThePointerAndTheModifiersAreKept)
{
    int calls = 0;
    ASSERT_EQ(SetDragInputProc(drag, shift_down_right, &calls), noErr);
    lv::input::key_down(kVK_Option);
    script({ 150, 250 }, { { 160, 260 }, { 170, 270 } });
    EventRecord start {};
    start.where = { 150, 250 };
    // No window takes drags: not accepted, but tracked to the release.
    EXPECT_EQ(TrackDrag(drag, &start, nullptr), dragNotAcceptedErr);
    EXPECT_GE(calls, 2);
    Point at {};
    ASSERT_EQ(GetDragMouse(drag, &at, nullptr), noErr);
    EXPECT_EQ(at.v, 180);
    EXPECT_EQ(at.h, 290);
    SInt16 now = 0, down = 0, up = 0;
    ASSERT_EQ(GetDragModifiers(drag, &now, &down, &up), noErr);
    EXPECT_TRUE(down & optionKey);
    EXPECT_TRUE(up & optionKey);
    lv::input::key_up(kVK_Option);
}

TEST_F(DragTracking, ADragAnotherProgramTookIsOutsideTheProgram)
{
    std::vector<std::string> types;
    lv::set_desktop_drag_handler([&](const lv::DesktopDragOffer& offer) {
        types = offer.types;
        return true;
    });
    // Out of the window onto the desk, then on.
    script({ 150, 250 }, { { 160, 260 }, { 150, 700 }, { 155, 705 } });
    EventRecord start {};
    start.where = { 150, 250 };
    EXPECT_EQ(TrackDrag(drag, &start, nullptr), noErr);
    ASSERT_FALSE(types.empty());
    for (const std::string& type : types)
        EXPECT_EQ(type.rfind("text/plain", 0), 0u) << type << ": the sender-only flavour stays";
    DragAttributes attributes = 0;
    ASSERT_EQ(GetDragAttributes(drag, &attributes), noErr);
    EXPECT_FALSE(attributes & kDragInsideSenderApplication);
    EXPECT_TRUE(attributes & kDragHasLeftSenderWindow);
}

// A file carried out of the program is offered as the desktop's list of file addresses,
// and as nothing else.
TEST_F(DragTracking, AFileGoesOutAsItsAddressAlone)
{
    DragRef fileDrag = nullptr;
    ASSERT_EQ(NewDrag(&fileDrag), noErr);
    const std::string path = "/tmp/a b/\xc3\xbc%.png";
    ASSERT_EQ(AddDragItemFlavor(fileDrag, 1, FOUR_CHAR_CODE("furl"), path.data(), Size(path.size()), 0), noErr);
    std::vector<std::string> types;
    std::string list;
    lv::set_desktop_drag_handler([&](const lv::DesktopDragOffer& offer) {
        types = offer.types;
        list = offer.data("text/uri-list");
        return true;
    });
    script({ 150, 250 }, { { 160, 260 }, { 150, 700 }, { 155, 705 } });
    EventRecord start {};
    start.where = { 150, 250 };
    EXPECT_EQ(TrackDrag(fileDrag, &start, nullptr), noErr);
    EXPECT_EQ(types, std::vector<std::string> { "text/uri-list" });
    EXPECT_EQ(list, "file:///tmp/a%20b/%C3%BC%25.png\r\n");
    (void)DisposeDrag(fileDrag); // made here
}

}
