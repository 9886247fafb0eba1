// The print options dialog from its resources under the offscreen platform with a
// printer list given by the test, driven by scripted clicks: the style, scale and tiles
// it leaves in the layout, what Print hands to the job, what Cancel puts back, and a
// screenshot of a tiled print with a tile left out.
#include "PrintDialogFixture.h"

#include "model/CurrentDocument.h"
#include "postscript/PrintLayout.h"
#include "render/page/PageGeometry.h"

namespace {

using namespace lv::test;

// Drives the modal print options dialog from inside its own run: a test sets a script or a
// dialog-shown hook, calls RunPrintOptionsDialog, and the clicks end the dialog so that the call
// returns. The results are then read from two places, the job passed in and the globals
// gPrintOptions and gPrintTileLayout. Those globals outlive a test, so the two tests without the
// fixture reset them at both ends. Clicks are fixed positions in the dialog, so moving a control
// in its layout means changing the numbers here.
class PrintOptionsDialogTest : public ScriptedDialogTest<DocumentTest> {
protected:
    static void print() { click(620, 458); }
    static void cancel() { click(520, 458); }
};

} // namespace

TEST_F(PrintOptionsDialogTest, OpensOnTheDefaultPrinterWithCropAtFullSizeAndPrintHandsTheChoiceToTheJob)
{
    // Starts on Tile so that finding Crop afterwards proves the dialog chose the style itself from
    // the scale of 100.
    gPrintTileLayout.printStyle = kPrintStyleTile;
    s_script = [] {
        click(400, 347); // mirror
        print();
    };
    PrintJobOptions job;
    // Any count other than 1 would do: it shows that the dialog overwrites the caller's value.
    job.copies = 3;
    EXPECT_EQ(RunPrintOptionsDialog(&job), kPrintOptionsPrint);
    EXPECT_EQ(job.printer, "Office");
    EXPECT_EQ(job.copies, 1) << "copies start at 1 at each opening";
    EXPECT_EQ(job.scalePercent, 100);
    EXPECT_EQ(job.media, "na_letter_8.5x11in");
    EXPECT_EQ(gPrintTileLayout.printStyle, kPrintStyleCrop) << "a scale of 100 opens on crop";
    EXPECT_EQ(gPrintOptions.mirror, 1);
    EXPECT_EQ(gPrintTileLayout.mirror, 1);
}

// The Expert Options menu's Colour Separations switch goes to the job with Print, and
// stays for the next opening.
TEST_F(PrintOptionsDialogTest, TheSeparationsSwitchGoesToTheJob)
{
    // The menu item is a toggle chosen once per opening. The first pass turns it on from off; the
    // second can only end at off if the first setting survived, so the order of the two values
    // matters.
    for (bool on : { true, false }) {
        s_script = [] {
            ChooseExpertOptionsItem(kColourSeparationsItem);
            print();
        };
        PrintJobOptions job;
        // The job starts with the opposite value, so the check fails if Print doesn't write the
        // field.
        job.separations = !on;
        EXPECT_EQ(RunPrintOptionsDialog(&job), kPrintOptionsPrint);
        EXPECT_EQ(job.separations, on);
        EXPECT_EQ(gPrintOptions.separations, on ? 1 : 0);
    }
}

TEST_F(PrintOptionsDialogTest, CancelPutsTheSettingsBackAndNoPrinterMeansNoDialog)
{
    const PrintOptionsRec before = gPrintOptions;
    s_script = [] {
        click(450, 287); // centre across off
        click(620, 265); // Tile
        cancel();
    };
    PrintJobOptions job;
    EXPECT_EQ(RunPrintOptionsDialog(&job), kPrintOptionsCancelled);
    EXPECT_EQ(gPrintOptions.centreH, before.centreH);
    // Cancel leaves the job unfilled, so the printer name is still empty.
    EXPECT_EQ(job.printer, "");

    // With no printers the result is the same code as for Cancel, so a caller can't tell the two
    // apart by it.
    lv::g_print_dialog_printers = [] { return std::vector<lv::PrinterDestination> {}; };
    EXPECT_EQ(RunPrintOptionsDialog(&job), kPrintOptionsCancelled);
}

TEST(PrintStyleScale, StylesSetTheirScaleAndTheSliderCoversTenToAThousand)
{
    lv::reset_print_layout();
    lv::reset_print_options();
    // Each row gives a style, the scale before it is applied and the scale expected after. Styles
    // 1, 5 and 9 fit steps of 50 percent from 100: style 5 gives 100 + 4 * 50 = 300. Tile takes
    // 333 to 335, a multiple of 5, and Crop keeps whatever scale was set.
    struct Case {
        UInt16 style;
        SInt32 before, after;
    } cases[] = { { 1, 300, 100 }, { 5, 100, 300 }, { 9, 100, 500 }, { kPrintStyleTile, 333, 335 },
        { kPrintStyleCrop, 120, 120 }, { 15, 100, 50 }, { 16, 100, 800 }, { 0, 250, 100 } };
    for (const Case& c : cases) {
        gPrintTileLayout.printStyle = c.style;
        gPrintOptions.scalePercent = c.before;
        ApplyPrintStyleScale();
        EXPECT_EQ(gPrintOptions.scalePercent, c.after) << "style " << c.style;
    }
    // Position to percent and back must be exact. The neighbours 10 and 11, and 125 and 126, would
    // fail if two positions shared one percentage.
    for (SInt32 position : { 10, 11, 100, 125, 126, 200, 300 })
        EXPECT_EQ(PercentToScaleSlider(ScaleSliderToPercent(position)), position) << position;
    // Positions outside the slider's range are held to its ends: 5 gives 10 percent and 400 gives
    // 1000.
    EXPECT_EQ(ScaleSliderToPercent(5), 10);
    EXPECT_EQ(ScaleSliderToPercent(300), 1000);
    EXPECT_EQ(ScaleSliderToPercent(400), 1000);
    lv::reset_print_options();
    lv::reset_print_layout();
}

TEST(PrintTileSwitches, ADragOverTheSheetSetsEveryTileItMeets)
{
    lv::reset_print_layout();
    gPrintTileLayout.tilesAcross = 3;
    gPrintTileLayout.tilesDown = 2;
    gPrintTileLayout.tileCount = 6;
    // Rect is top, left, bottom, right, so three columns by two rows make cells of 100 by 100.
    // Point is v before h: { 150, 250 } falls in column 2, row 1.
    const Rect sheet { 0, 0, 200, 300 };
    SInt32 column = -1, row = -1;
    ASSERT_TRUE(FindTileInPreview(sheet, Point { 150, 250 }, &column, &row));
    EXPECT_EQ(column, 2);
    EXPECT_EQ(row, 1);
    // A v of 250 lies below the sheet's bottom of 200, so no tile is found.
    EXPECT_FALSE(FindTileInPreview(sheet, Point { 250, 50 }, &column, &row));
    // From the middle of the top-left cell to the middle of the top-right one.
    SetTilesInRect(sheet, 0, Rect { 50, 50, 50, 250 });
    // The dragged rectangle has no height, yet it still counts as meeting the three cells of row 0
    // that it crosses; row 1 stays on.
    for (SInt32 c = 0; c < 3; ++c) {
        EXPECT_FALSE(IsTileEnabled(c, 0)) << c;
        EXPECT_TRUE(IsTileEnabled(c, 1)) << c;
    }
    // Top exceeds bottom and left exceeds right here. Put in order, it spans 50 to 150 down and 50
    // to 250 across, which touches all six cells.
    SetTilesInRect(sheet, 1, Rect { 150, 250, 50, 50 }); // dragged up and to the left
    for (SInt32 c = 0; c < 3; ++c)
        EXPECT_TRUE(IsTileEnabled(c, 0) && IsTileEnabled(c, 1)) << c;
    lv::reset_print_layout();
}

TEST_F(PrintOptionsDialogTest, TiledPrintShowsItsSheetsAndAClickOnOneLeavesItOut)
{
    // Static, so that the hook's lambda can reach them without a capture.
    static std::vector<UInt32> pixels;
    static int width = 0, height = 0;
    pixels.clear();
    gPrintTileLayout.printStyle = kPrintStyleTile;
    lv::g_dialog_shown = [](DialogRef d) {
        Rect content {};
        GetWindowBounds(GetDialogWindow(d), kWindowContentRgn, &content);
        s_origin = Point { content.top, content.left };
        click(60, 70); // the top-left tile of the preview
        print();
        lv::grab_window_pixels(GetDialogWindow(d), pixels, width, height);
    };
    PrintJobOptions job;
    // A scale other than 100 is needed, since 100 would open on Crop and no tiles would be left to
    // click.
    job.scalePercent = 300;
    ASSERT_EQ(RunPrintOptionsDialog(&job), kPrintOptionsPrint);
    EXPECT_EQ(job.scalePercent, 300);
    EXPECT_EQ(gPrintTileLayout.printStyle, kPrintStyleTile);
    ASSERT_GT(gPrintTileLayout.tileCount, 1);
    EXPECT_FALSE(IsTileEnabled(0, 0)) << "the clicked tile is left out";
    SInt32 enabled = 0;
    for (SInt32 c = 0; c < gPrintTileLayout.tilesAcross; ++c)
        for (SInt32 r = 0; r < gPrintTileLayout.tilesDown; ++r)
            enabled += IsTileEnabled(c, r);
    // Exactly one tile is off, so the click didn't also switch a neighbour.
    EXPECT_EQ(enabled, gPrintTileLayout.tileCount - 1);
    ASSERT_FALSE(pixels.empty());
    lv::test::write_png(lv::test::test_output_dir() + "/print-options-dialog.png", { pixels.data(), width, height, width });
}

// A packaging document shows its folded package's size under the artwork and paper
// sizes; a plain document leaves that line empty.
TEST_F(PrintOptionsDialogTest, APackagingDocumentShowsItsPackageSize)
{
    static std::vector<UInt32> pixels;
    static int width = 0, height = 0;
    for (const bool package : { false, true }) {
        // Emptied on each pass, so the second can't pass on the picture taken in the first.
        pixels.clear();
        gCurDocTemplate.foldUpDescription.foldUpWidth = package ? 3.5f : 0;
        gCurDocTemplate.foldUpDescription.foldUpHeight = package ? 5 : 0;
        gCurDocTemplate.foldUpDescription.foldUpDepth = package ? 1.25f : 0;
        lv::g_dialog_shown = [](DialogRef d) {
            Rect content {};
            GetWindowBounds(GetDialogWindow(d), kWindowContentRgn, &content);
            s_origin = Point { content.top, content.left };
            // Grabbed before cancel, while the dialog is still up.
            lv::grab_window_pixels(GetDialogWindow(d), pixels, width, height);
            cancel();
        };
        PrintJobOptions job;
        EXPECT_EQ(RunPrintOptionsDialog(&job), kPrintOptionsCancelled);
        ASSERT_FALSE(pixels.empty());
        // The package line's item: (420, 16) to (436, 354).
        int dark = 0;
        // Counts pixels whose lowest channel is under half. The height and width tests keep the
        // index inside the grabbed image if the dialog is smaller than the item's box.
        for (int v = 420; v < 436 && v < height; ++v)
            for (int h = 16; h < 354 && h < width; ++h)
                dark += (pixels[std::size_t(v * width + h)] & 0xFF) < 0x80;
        if (package) {
            EXPECT_GT(dark, 100) << "the package size is written";
            lv::test::write_png(lv::test::test_output_dir() + "/print-options-package.png",
                { pixels.data(), width, height, width });
        } else {
            EXPECT_EQ(dark, 0) << "no package, no line";
        }
    }
}
