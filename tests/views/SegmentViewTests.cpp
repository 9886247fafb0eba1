// The segmented image control: hit tests by table, the piece states it draws, clicks that
// select a segment and tell the fill-type popup, icons and the shared piece images.
#include "views/SegmentView.h"
#include "palettes/workshop/StyleWorkshop.h"

#include "palettes/popups/FillTypeSegment.h"
#include "palettes/workshop/WorkshopDials.h"
#include "palettes/workshop/WorkshopLighting.h"
#include "styles/CurrentStyleSettings.h"
#include "platform/files/Bundle.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/WindowHost.h"
#include "support/ImagePredicate.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Holds a window with one ordinary segment view at (10, 10) in its content, so global positions
// are 110 more than the view's own in both directions. Tests of the larger views create theirs
// beside it and rely on this one staying alive.
class SegmentViews : public ::testing::Test {
protected:
    WindowRef window = nullptr;
    HIViewRef view = nullptr;

    void SetUp() override
    {
        lv::test::reset_program_state();
        // The view takes its piece images from the bundle directory, so the directory must point
        // at the built resources before CreateSegmentView runs.
        lv::set_bundle_directory(LV_BUILD_DIR "/share/lettrovane");
        lv::input::begin_script();
        Rect r { 100, 100, 160, 300 };
        ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardHandlerAttribute | kWindowCompositingAttribute,
                      &r, &window),
            noErr);
        ShowWindow(window);
        const HIRect frame = HIRectMake(10, 10, 150, 32);
        ASSERT_EQ(CreateSegmentView(&view, &frame, window), noErr);
        HIViewSetVisible(view, true);
    }
    void TearDown() override
    {
        // A test may dispose of the window itself and set the pointer to null. The check keeps it
        // from being disposed of twice.
        if (window)
            DisposeWindow(window);
        FlushEventQueue(GetMainEventQueue());
        lv::input::end_script();
        lv::set_bundle_directory("");
        lv::test::reset_program_state();
    }
    // Asks the HIObject system for the instance behind the view by its class ID. The answer is
    // null for a view of another class, and the instance belongs to the view, so callers must not
    // delete it.
    TSegmentView* object()
    {
        return static_cast<TSegmentView*>(
            HIObjectDynamicCast(view, CFSTR("com.brellansoftware.lettrovane.TSegmentView")));
    }
    void four_tiling_segments()
    {
        // The array is static, so its names stay valid whether or not the view keeps the pointer.
        static const char* const kIcons[] = { "SingleTile.png", "LinearTile.png", "RadialOval.png",
            "RadialRectangle.png" };
        ASSERT_EQ(SetSegmentViewIcons(view, kIcons, 4), noErr);
        // A new view has a maximum of 3, so the fourth segment needs this as well as its icon.
        SetControl32BitMaximum(view, 4);
    }
    std::vector<UInt32> render(int& width, int& height)
    {
        std::vector<UInt32> pixels;
        EXPECT_TRUE(lv::render_window_pixels(window, pixels, width, height));
        return pixels;
    }
};

TEST_F(SegmentViews, ANewViewHasThreeSegmentsWithTheFirstSelected)
{
    EXPECT_EQ(GetControl32BitMaximum(view), 3);
    EXPECT_EQ(GetControl32BitValue(view), 1);
    EXPECT_EQ(TSegmentView::sViewCount, 1);
}

TEST_F(SegmentViews, HitTestsFindTheSegmentUnderThePointAndNoneInSeparators)
{
    four_tiling_segments();
    // Points are in the view's own coordinates. Segment 1 takes x 0 to 26, 27 is a separator,
    // segment 2 takes 28 to 48, and 49 is a separator again. The pieces end at y 25 although the
    // view is 32 tall, so y 26 hits nothing.
    struct Case {
        float x, y;
        ControlPartCode part;
    } cases[] = {
        { 0, 0, 1 }, { 26, 25, 1 }, { 27, 5, 0 },  // the separator column after segment 1
        { 28, 5, 2 }, { 48, 5, 2 }, { 49, 5, 0 }, { 50, 5, 3 }, { 72, 5, 4 }, { 98, 5, 4 }, { 99, 5, 0 },
        { 10, 26, 0 },  // below the pieces
    };
    for (const Case& c : cases) {
        EXPECT_EQ(object()->HitTest(HIPoint { c.x, c.y }), c.part) << c.x << "," << c.y;
    }
}

TEST_F(SegmentViews, PieceStatesFollowSelectionPressEnablingAndActivation)
{
    four_tiling_segments();
    TSegmentView* s = object();
    // Names a segment's state by comparing image pointers, not pixels: the image drawn for its
    // first piece must be one of the first six shared images, whose order gives the label. A
    // question mark means it is none of them.
    auto state_of = [&](SInt16 segment) {
        CGImageRef image = s->GetPieceImage(segment, 0);
        for (int i = 0; i < 6; ++i)
            if (TSegmentView::sPieceImages[i] == image)
                return std::string(i == 0 ? "N" : i == 1 ? "D" : i == 2 ? "O" : i == 3 ? "OD" : i == 4 ? "P" : "S");
        return std::string("?");
    };
    SetControl32BitValue(view, 2);
    EXPECT_EQ(state_of(2), "S");
    EXPECT_EQ(state_of(1), "N");
    // A highlight equal to a segment's number means that segment is pressed. An unselected segment
    // then shows O and the selected one P, while the others keep their look.
    HiliteControl(view, 3);
    EXPECT_EQ(state_of(3), "O");
    EXPECT_EQ(state_of(2), "S");
    HiliteControl(view, 2);
    EXPECT_EQ(state_of(2), "P");
    // The press is cleared first, so the disabled look is tested without it.
    HiliteControl(view, 0);
    DisableControl(view);
    EXPECT_EQ(state_of(2), "OD");
    EXPECT_EQ(state_of(1), "D");
    EnableControl(view);
    // Enabled but inactive, the selected segment falls back from S to O, the same image a pressed
    // unselected segment has, and the rest stay at N.
    DeactivateControl(view);
    EXPECT_EQ(state_of(2), "O");
    EXPECT_EQ(state_of(4), "N");
    // Value 0 selects no segment, so segment 2 must return to the plain N once the control is
    // active again.
    SetControl32BitValue(view, 0);
    ActivateControl(view);
    EXPECT_EQ(state_of(2), "N");
}

TEST_F(SegmentViews, AClickSelectsTheSegmentAndTellsTheFillTypePopup)
{
    four_tiling_segments();
    gFillTypeSegmentView = view;
    // A Point takes v before h, so this is x 60, y 5 in the view. Segment numbers start at 1, and
    // a click on 3 is expected to store tiling method 2.
    const Point at { SInt16(100 + 10 + 5), SInt16(100 + 10 + 60) };  // segment 3
    lv::input::mouse_down(at);
    lv::input::mouse_up(at);
    RunCurrentEventLoop(kEventDurationNoWait);
    EXPECT_EQ(GetControl32BitValue(view), 3);
    // Segment 3 is the radial oval tiling, whose tile counts run independently.
    EXPECT_EQ(gTileEditingCopy.tilingMethod, 2u);
    EXPECT_EQ(gTileEditingCopy.independentNumTilesSliders, 1);
}

TEST_F(SegmentViews, TheIconDataIsCheckedAndTheFaceShowsTheSelectedSegment)
{
    SegmentViewIcons none { 0, nullptr };
    // The size is checked even though the data is otherwise good: 2 bytes too many is an error. A
    // null pointer with the right size is accepted.
    EXPECT_EQ(SetControlData(view, 0, FOUR_CHAR_CODE("svic"), sizeof none + 2, &none), errDataSizeMismatch);
    EXPECT_EQ(SetControlData(view, 0, FOUR_CHAR_CODE("svic"), sizeof none, nullptr), noErr);
    four_tiling_segments();
    EXPECT_EQ(object()->iconCount, 4);
    SetControl32BitValue(view, 2);
    int width = 0, height = 0;
    std::vector<UInt32> pixels = render(width, height);
    lv::test::ImageView shot { pixels.data(), width, height, width };
    lv::test::write_png(lv::test::test_output_dir() + "/segment_view.png", shot);
    // The low byte is blue and bits 16 to 23 are red. A pixel counts as blue when blue leads red
    // by more than 40, which leaves out greys and white.
    auto blue = [](UInt32 p) { return (p & 0xFF) > ((p >> 16) & 0xFF) + 40; };
    // The index is row times width plus column in the window, with the view's origin of 10 added
    // to both. Column 30 of the view lies in segment 2, and column 55 below lies in segment 3.
    EXPECT_TRUE(blue(pixels[std::size_t((10 + 13) * width + 10 + 30)])) << "segment 2 selected";
    EXPECT_FALSE(blue(pixels[std::size_t((10 + 13) * width + 10 + 55)])) << "segment 3 not";
    // The icon of segment 1 is drawn in ink on the first segment.
    bool ink = false;
    // Searches x 8 to 24 and y 4 to 20 of the view, well inside segment 1. One dark pixel is
    // enough.
    for (int y = 10 + 4; y < 10 + 21; ++y)
        for (int x = 10 + 8; x < 10 + 25; ++x)
            ink |= (pixels[std::size_t(y * width + x)] & 0xFF) < 80;
    EXPECT_TRUE(ink);
}

TEST_F(SegmentViews, TheLastViewGoneReleasesThePiecesAndAMissingPieceFailsCreation)
{
    DisposeWindow(window);
    // Set to null so that TearDown does not dispose of the window again.
    window = nullptr;
    EXPECT_EQ(TSegmentView::sViewCount, 0);
    EXPECT_EQ(TSegmentView::sPieceImages, nullptr);
    // A bundle without the pieces: the view cannot be made, and nothing is kept half-loaded.
    std::string tmpl = (std::filesystem::temp_directory_path() / "lv-segments-XXXXXX").string();
    // mkdtemp replaces the X characters in place, which is why the template is a writable string
    // and not a literal.
    const std::string folder = ::mkdtemp(tmpl.data());
    // With one piece present, loading can begin and then fail on a later one. The shared array
    // must be null afterwards, so what was loaded has to be let go.
    std::filesystem::copy_file(LV_BUILD_DIR "/share/lettrovane/SegmentFillN.png", folder + "/SegmentFillN.png");
    lv::set_bundle_directory(folder);
    HIViewRef other = nullptr;
    const HIRect frame = HIRectMake(0, 0, 150, 32);
    EXPECT_EQ(CreateSegmentView(&other, &frame, nullptr), paramErr);
    EXPECT_EQ(TSegmentView::sPieceImages, nullptr);
    lv::set_bundle_directory(LV_BUILD_DIR "/share/lettrovane");
    // With the full bundle back, the same call must work, which shows that the failed attempt left
    // nothing in its way.
    ASSERT_EQ(CreateSegmentView(&other, &frame, nullptr), noErr);
    EXPECT_NE(TSegmentView::sPieceImages[23], nullptr);
    // This view was made without a window, so no window disposes of it and the test must.
    DisposeControl(other);
    std::filesystem::remove_all(folder);
}

}

namespace {

TEST_F(SegmentViews, TheHugeViewChoosesTheEmbossTypeOfTheShownEffectAndSwitchesItOn)
{
    const HIRect frame = HIRectMake(0, 0, 270, 80);
    HIViewRef huge = nullptr;
    ASSERT_EQ(CreateHugeSegmentView(&huge, &frame, nullptr), noErr);
    EXPECT_EQ(GetControl32BitMaximum(huge), 4);
    // This local pointer hides the fixture's member of the same name, so the calls below go to the
    // huge view and not to the ordinary one.
    auto* view = static_cast<TSegmentView*>(HIObjectDynamicCast(huge, CFSTR("com.brellansoftware.lettrovane.THugeSegmentView")));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(THugeSegmentView::sViewCount, 1);
    EXPECT_EQ(TSegmentView::sViewCount, 1) << "each class holds its own pieces";
    // The single columns 64 and 251 hit nothing, while 63, 65 and 250 do, so the spans differ from
    // those of the ordinary view although the call goes through the base type.
    struct Hit {
        float x;
        ControlPartCode part;
    } hits[] = { { 0, 1 }, { 63, 1 }, { 64, 0 }, { 65, 2 }, { 124, 2 }, { 126, 3 }, { 187, 4 }, { 250, 4 }, { 251, 0 } };
    for (const Hit& h : hits)
        EXPECT_EQ(view->HitTest(HIPoint { h.x, 40 }), h.part) << h.x;
    gWorkshopEffectKind = 2;
    gCurrentStyleSettings.doBevel = false;
    // The hit is delivered directly, as the view has no window to click in. It must set the
    // control, store 3 as the emboss type in the bevel record, turn on the bevel that was off, and
    // apply the settings once.
    view->ControlHit(3, 0);
    EXPECT_EQ(GetControl32BitValue(huge), 3);
    EXPECT_EQ(gCurrentStyleSettings.extraStyleInfo.bevelRecord.embossType(), 3u);
    EXPECT_TRUE(gCurrentStyleSettings.doBevel);
    EXPECT_EQ(lv::tile_settings_applications(true), 1);
    DisposeControl(huge);
    EXPECT_EQ(THugeSegmentView::sPieceImages, nullptr);
    // The fixture's ordinary view is still alive, so its pieces must survive the release of the
    // huge view's.
    EXPECT_NE(TSegmentView::sPieceImages, nullptr);
}

}

namespace {

// Kept at file scope because the chooser's lambdas capture nothing and need somewhere to leave
// their results. The test clears both first, as they outlive it.
std::vector<ControlPartCode> g_chosen;
int g_hidden = 0;

TEST_F(SegmentViews, TheBigViewHandsShapeChoicesToThePanelPaletteAndAReclickClearsIt)
{
    g_chosen.clear();
    g_hidden = 0;
    PanelShapeChooser chooser;
    chooser.choose = [](HIViewRef, ControlPartCode part) { g_chosen.push_back(part); };
    chooser.hideToolPopup = [] { ++g_hidden; };
    SetPanelShapeChooser(chooser);
    const HIRect frame = HIRectMake(0, 0, 133, 32);
    HIViewRef big = nullptr;
    ASSERT_EQ(CreateBigSegmentView(&big, &frame, window), noErr);
    HIViewSetVisible(big, true);
    static const char* const kIcons[] = { "RoundRectanglePP.png", "PolygonPP.png", "ArcPP.png", "StarPP.png" };
    ASSERT_EQ(SetSegmentViewIcons(big, kIcons, 4), noErr);
    SetControl32BitMaximum(big, 4);
    SetControl32BitValue(big, 0);
    auto* view = static_cast<TSegmentView*>(HIObjectDynamicCast(big, CFSTR("com.brellansoftware.lettrovane.TBigSegmentView")));
    ASSERT_NE(view, nullptr);
    struct Hit {
        float x;
        ControlPartCode part;
    } hits[] = { { 0, 1 }, { 34, 1 }, { 35, 0 }, { 36, 2 }, { 64, 2 }, { 66, 3 }, { 96, 4 }, { 130, 4 }, { 131, 0 } };
    for (const Hit& h : hits)
        EXPECT_EQ(view->HitTest(HIPoint { h.x, 10 }), h.part) << h.x;
    view->ControlHit(2, 0);
    EXPECT_EQ(GetControl32BitValue(big), 2);
    EXPECT_EQ(g_chosen, (std::vector<ControlPartCode> { 2 }));
    // The same segment again drops the value from 2 to 0 and calls hideToolPopup once. The choose
    // callback stays quiet, so the list still has one entry.
    view->ControlHit(2, 0);
    EXPECT_EQ(GetControl32BitValue(big), 0) << "the selected segment clicked again leaves none";
    EXPECT_EQ(g_hidden, 1);
    EXPECT_EQ(g_chosen.size(), 1u);
    // Selects a segment again so that the picture written below shows a selection. The picture is
    // not compared with anything.
    view->ControlHit(4, 0);
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::render_window_pixels(window, pixels, width, height));
    lv::test::ImageView shot { pixels.data(), width, height, width };
    lv::test::write_png(lv::test::test_output_dir() + "/big_segments.png", shot);
    DisposeControl(big);
}

}
