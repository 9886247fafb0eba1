// The colour table editor from its resources under the offscreen platform, driven by
// scripted clicks and keys, and the XOR quadrilateral feedback.
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/ColorPicker.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/WindowHost.h"
#include "shell/window/DocumentWindowViews.h"
#include "styles/ui/ColorTableEditor.h"
#include "styles/ColorPalettes.h"
#include "support/ImagePredicate.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Each test queues its clicks and keys first and calls ShowColorTableEditor last, so the dialog
// runs through a finished script. The script has to end in ok() or cancel(), since nothing else
// closes the dialog. Edit takes its colour from set_color_picker_answer instead of a user, and the
// results are read back from gScreenColorTable.
class ColorTableEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        m_saved = gScreenColorTable;
        gScreenColorTable = NewColorTable(256);
        for (int i = 0; i < 256; ++i) {
            // Since 255 * 257 = 65535 the ramp spans the full range and no two entries are equal:
            // entry 0 is (65535, 0, 65535), entry 20 is (60395, 5140, 60395) and entry 255 is (0,
            // 65535, 0). A colour landing in the wrong cell therefore shows.
            const UInt16 v = UInt16(65535 - i * 257);
            (*gScreenColorTable)->ctTable[i] = ColorSpec { SInt16(i), RGBColor { v, UInt16(i * 257), v } };
        }
        lv::input::begin_script();
    }
    void TearDown() override
    {
        lv::input::end_script();
        // The screenshot test leaves its hook set, so it is taken off here before another test
        // opens a dialog.
        lv::g_dialog_shown = nullptr;
        lv::clear_color_picker_answer();
        // The table built in SetUp has to go before the saved handle overwrites the global that
        // refers to it.
        DisposeCTable(gScreenColorTable);
        gScreenColorTable = m_saved;
        lv::test::reset_program_state();
    }
    // The dialog's top-left lies at (100, 80) on the screen; the grid's cells start at
    // (14, 14) in it.
    static Point at(SInt16 h, SInt16 v) { return Point { SInt16(v + 80), SInt16(h + 100) }; }
    static void click(SInt16 h, SInt16 v)
    {
        lv::input::mouse_down(at(h, v));
        lv::input::mouse_up(at(h, v));
    }
    // Sixteen cells of 16 pixels to a row, with 8 added to hit the middle. Cell 20 is column 4,
    // row 1, so the click goes to (86, 38) in the dialog and (186, 118) on the screen.
    static void cell(int n) { click(SInt16(14 + n % 16 * 16 + 8), SInt16(14 + n / 16 * 16 + 8)); }
    // This and the helpers below aim at fixed points inside the dialog, so they must change along
    // with the layout of its buttons.
    static void ok() { click(338, 292); }
    static void cancel() { click(252, 292); }
    static void undo() { click(338, 50); }
    static void copy() { click(338, 80); }
    static void paste() { click(338, 110); }
    static void edit() { click(338, 140); }
    static RGBColor colour(int n) { return (*gScreenColorTable)->ctTable[n].rgb; }
    CTabHandle m_saved;
};

bool same(const RGBColor& a, const RGBColor& b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

} // namespace

TEST_F(ColorTableEditorTest, EditCopyPasteAndUndoOfTheLastChange)
{
    const RGBColor red { 65535, 0, 0 }, old20 = colour(20), old21 = colour(21);
    lv::set_color_picker_answer(true, red);
    cell(20);
    edit();    // 20 becomes red
    // Copy takes the selected cell's colour as it is now, so it has to follow the edit to pick up
    // red.
    copy();
    cell(21);
    paste();   // 21 becomes red
    undo();    // only the second change goes back
    ok();
    EXPECT_TRUE(ShowColorTableEditor());
    EXPECT_TRUE(same(colour(20), red));
    EXPECT_TRUE(same(colour(21), old21));
    // Guards the test itself: had cell 20 started out red, the check on it would pass without any
    // edit.
    EXPECT_FALSE(same(old20, red));
}

TEST_F(ColorTableEditorTest, TheFirstAndLastCellsAreCopiedFromButNeverChanged)
{
    const RGBColor first = colour(0), last = colour(255);
    // The ramp holds only multiples of 257, so this answer matches no entry and would show if an
    // edit of cell 0 got through.
    lv::set_color_picker_answer(true, RGBColor { 1, 2, 3 });
    cell(0);
    edit();
    // The refused edit puts up an alert, and this key closes it. It must come straight after
    // edit() in the queue, or the clicks that follow would meet the alert instead of the dialog.
    lv::input::key_down(kVK_Return, 13); // alert 394
    copy();
    cell(255);
    paste();
    // Pasting into cell 255 is refused in the same way and needs its own Return.
    lv::input::key_down(kVK_Return, 13);
    cell(7);
    paste();                             // a copy of cell 0 lands in cell 7
    ok();
    EXPECT_TRUE(ShowColorTableEditor());
    EXPECT_TRUE(same(colour(0), first));
    EXPECT_TRUE(same(colour(255), last));
    EXPECT_TRUE(same(colour(7), first));
}

TEST_F(ColorTableEditorTest, CancelRestoresTheTable)
{
    lv::set_color_picker_answer(true, RGBColor { 1, 2, 3 });
    const RGBColor old = colour(40);
    cell(40);
    edit();
    // The edit has already been made when Cancel arrives, so the old colour must be put back, not
    // merely left alone.
    cancel();
    EXPECT_FALSE(ShowColorTableEditor());
    EXPECT_TRUE(same(colour(40), old));
}

TEST_F(ColorTableEditorTest, Screenshot)
{
    // The hook below captures nothing, so it can reach these only because they are static.
    static std::vector<UInt32> pixels;
    static int width = 0, height = 0;
    // Static pixels outlive a run; without this, a repeated run could pass the check below on the
    // old picture.
    pixels.clear();
    lv::g_dialog_shown = [](DialogRef d) { lv::grab_window_pixels(GetDialogWindow(d), pixels, width, height); };
    cancel();
    ShowColorTableEditor();
    ASSERT_FALSE(pixels.empty());
    lv::test::write_png(lv::test::test_output_dir() + "/colour-table-editor.png", { pixels.data(), width, height, width });
}

// Point holds v before h and v grows downward, so angles run clockwise on the screen: a point to
// the right gives 0, one below gives 90 and one above gives about -90.
TEST(QuadFeedbackTest, AnglesAndXORFramesThatRemoveThemselves)
{
    lv::test::reset_program_state();
    EXPECT_EQ(lv::angle_about(Point { 100, 100 }, Point { 100, 150 }), 0);
    EXPECT_EQ(lv::angle_about(Point { 100, 100 }, Point { 150, 100 }), 90);
    EXPECT_EQ(lv::angle_about(Point { 100, 100 }, Point { 50, 100 }), -89) << "-90 + 0.5, truncated";

    GWorldPtr world = nullptr;
    const Rect bounds { 0, 0, 100, 100 };
    ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
    CGrafPtr oldPort;
    GDHandle oldDevice;
    GetGWorld(&oldPort, &oldDevice);
    SetGWorld(world, nullptr);
    // Gives the world known pixels before the first snapshot is taken.
    EraseRect(&bounds);
    PixMapHandle pm = GetGWorldPixMap(world);
    const auto snapshot = [&] {
        const UInt8* base = reinterpret_cast<const UInt8*>(GetPixBaseAddr(pm));
        // Copies whole rows, padding included, for all 100 lines, so each snapshot stays as it was
        // while drawing goes on.
        return std::vector<UInt8>(base, base + size_t(GetPixRowBytes(pm)) * 100);
    };
    const std::vector<UInt8> before = snapshot();
    QuadFeedbackRecord r;
    r.count = 2;
    // Corners run top left, bottom left, top right, bottom right, each as v, h. The second quad
    // lies wholly inside the first, so their outlines do not cross.
    const Point a[4] = { { 10, 10 }, { 60, 10 }, { 10, 80 }, { 60, 80 } };
    const Point b[4] = { { 20, 30 }, { 40, 30 }, { 20, 50 }, { 40, 50 } };
    std::memcpy(r.current[0], a, sizeof a);
    std::memcpy(r.current[1], b, sizeof b);
    FrameQuadsXOR(&r);
    EXPECT_NE(snapshot(), before) << "framed";
    // XOR drawing undoes itself when repeated, so framing the unchanged quads again must bring
    // back every byte.
    RedrawQuadsXOR(false, &r);
    EXPECT_EQ(snapshot(), before) << "the second frame removes the first";
    // The old port has to be current again before the world is disposed, or the current port would
    // be a freed one.
    SetGWorld(oldPort, oldDevice);
    DisposeGWorld(world);
}
