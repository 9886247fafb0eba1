// The series dialogs under the offscreen platform and scripted clicks: the animation
// frames (DLOG 311) and target series (312) dialogs rebuild the series on OK and leave it
// alone on Cancel; the button states dialog (310) answers which states to add and remove;
// the three-choice question (148).
#include "export/ui/SeriesDialogs.h"

#include "export/ButtonLinks.h"

#include "export/ui/AnimationExportDialog.h"
#include "export/ui/AnimationPreviewMovie.h"
#include "export/GifExportSettings.h"
#include "export/FrameTiming.h"
#include "foundation/strings/MessageStrings.h"
#include "model/AlternateStateRec.h"
#include "model/AlternateStates.h"
#include "model/ImageSeries.h"
#include "model/ObjectList.h"
#include "model/ObjectAccess.h"
#include "model/ObjectDeletion.h"
#include "styles/StyleRecord.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/WindowHost.h"
#include "render/RenderFixture.h"
#include "support/DocumentFixture.h"
#include "support/ImagePredicate.h"
#include "support/OutsideTools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// A flat fill of one colour.
lv::test::StyleSpec flat(const RGBColor& colour)
{
    lv::test::StyleSpec s;
    s.fill = {1, colour, colour, 0};
    return s;
}

// Where the dialogs' windows stand (their resources' bounds).
constexpr Point kStripAt {80, 80};
constexpr Point kChoiceAt {120, 120};

class SeriesDialogs : public lv::test::RenderTest {
protected:
    void SetUp() override
    {
        // The dialogs come from the program's resource file as it is built now; it is
        // opened before the fixture counts its handles.
        lv::reopen_application_resources();
        RenderTest::SetUp();
        // A one-object render keeps some state of its own from its first use, as the
        // fixture's warm-up does for the page render: one thumbnail before counting.
        DisposeGWorld(MakeExportThumbnail(make(kPanelObject, {0, 0, 10, 10})));
        DeleteAllObjects();
        m_handles = lv::live_handle_count();
        lv::input::begin_script();
    }
    void TearDown() override
    {
        lv::input::end_script();
        RenderTest::TearDown();
    }
    // A click at a point of the dialog whose window stands at `origin`.
    static void click(Point origin, SInt16 h, SInt16 v)
    {
        const Point p {SInt16(origin.v + v), SInt16(origin.h + h)};
        lv::input::mouse_down(p);
        lv::input::mouse_up(p);
    }
    static UInt32 states_of(ObjectRecHandle h)
    {
        TypedHandle<AlternateStateRec> r = GetAlternateStates(ResolveListObject(h));
        return r && *r ? (*r)->numOfAlternateStates : 0;
    }
};

} // namespace

namespace {

lv::test::Image s_shot;

// The dialog's window as it is first shown.
void keep_window(DialogRef d)
{
    std::vector<UInt32> pixels;
    int w = 0, h = 0;
    if (!lv::render_window_pixels(GetDialogWindow(d), pixels, w, h))
        return;
    s_shot = lv::test::Image(w, h);
    std::copy(pixels.begin(), pixels.end(), s_shot.pixels.begin());
}

}

TEST_F(SeriesDialogs, AnimationFramesAddCopiesAndRebuildTheSeriesOnOK)
{
    ObjectRecHandle h = make(kPanelObject, {20, 20, 80, 120});
    const GWorldPtr thumb = MakeExportThumbnail(h);
    ASSERT_TRUE(thumb) << "a drawable object has a thumbnail";
    Rect r {};
    GetPortBounds(thumb, &r);
    EXPECT_LE(r.right - r.left, 96);
    EXPECT_LE(r.bottom - r.top, 96);
    DisposeGWorld(thumb);

    click(kStripAt, 70, 390);  // Add Copy
    click(kStripAt, 70, 390);  // Add Copy
    click(kStripAt, 460, 390); // OK
    SeriesDialogChoice choice;
    ObjectRecHandle target = h;
    ASSERT_TRUE(RunAnimationFramesDialog(target, &choice));
    EXPECT_EQ(lv::input::pending(), 0u);
    EXPECT_EQ(choice.show, 2u) << "the last frame added is selected";
    ASSERT_EQ(states_of(target), 3u);
    TypedHandle<AlternateStateRec> series = GetAlternateStates(ResolveListObject(target));
    EXPECT_EQ((*series)->imageSeriesType(), 2u);
    EXPECT_EQ((*series)->loopingSliderVal, kDefaultLoopingSlider);
    for (UInt32 i = 0; i < 3; ++i) {
        ObjectRecHandle s = (*series)->states[i];
        ASSERT_TRUE(s);
        EXPECT_EQ((*s)->durationSliderVal(), UInt32(kDefaultDurationSlider)) << i;
        EXPECT_EQ((*s)->altStateIndex, i);
    }
    EXPECT_EQ(CountObjects(), 1) << "one state stands in the list";
}

TEST_F(SeriesDialogs, TargetSeriesDeleteOnOKAndCancelChangesNothing)
{
    ObjectRecHandle h = make(kPanelObject, {20, 20, 80, 120});
    make_series(h, 3, {true, true, true});
    // Cancel after stepping on: the series and the state shown stay as they were.
    click(kStripAt, 485, 200); // next
    click(kStripAt, 360, 270); // Cancel
    SeriesDialogChoice choice;
    ObjectRecHandle target = h;
    EXPECT_FALSE(RunTargetSeriesDialog(target, &choice));
    EXPECT_EQ(states_of(target), 3u);
    EXPECT_TRUE(gTopObjectHandle == h);

    // Delete the selected state (the first), then OK: two states are left.
    click(kStripAt, 170, 270); // Delete
    click(kStripAt, 460, 270); // OK
    ASSERT_TRUE(RunTargetSeriesDialog(target, &choice));
    EXPECT_EQ(states_of(target), 2u);
    EXPECT_EQ((*GetAlternateStates(ResolveListObject(target)))->imageSeriesType(), 3u);
    EXPECT_TRUE(ObjectIsInList(target));
    EXPECT_EQ(CountObjects(), 1);
}

TEST_F(SeriesDialogs, ButtonStatesAnswerTheStatesSwitchedOnAndOff)
{
    ObjectRecHandle h = make(kPanelObject, {20, 20, 80, 120});
    click(kStripAt, 150, 211); // state 1 on
    click(kStripAt, 394, 211); // state 3 on
    click(kStripAt, 394, 211); // state 3 off again: nothing to make
    click(kStripAt, 150, 211); // state 1 off
    click(kStripAt, 150, 211); // state 1 on
    click(kStripAt, 460, 352); // OK
    SeriesDialogChoice choice;
    ASSERT_TRUE(RunButtonStatesDialog(h, &choice));
    EXPECT_TRUE(choice.add[1]);
    EXPECT_FALSE(choice.add[2]);
    EXPECT_FALSE(choice.add[3]);
    EXPECT_EQ(choice.show, 1u);
    // The dialog makes the new states itself, so that the series can carry links.
    ASSERT_TRUE(HasAlternateStates(h));
    EXPECT_TRUE((*GetAlternateStates(ResolveListObject(h)))->states[1]);
    EXPECT_FALSE((*GetAlternateStates(ResolveListObject(h)))->states[3]);
    EXPECT_EQ(gImageSeriesGroupList, nullptr) << "no links: no entry";

    // A button with states 0 and 2: switching state 2 off removes it.
    h = make(kPanelObject, {20, 20, 80, 120});
    TypedHandle<AlternateStateRec> states = make_series(h, 1, {true, false, true});
    lv::test::apply_style((*states)->states[0], flat({0xFFFF, 0x8000, 0}));
    lv::test::apply_style((*states)->states[2], flat({0x8000, 0, 0x8000}));
    lv::g_dialog_shown = keep_window;
    click(kStripAt, 272, 211); // state 2 off
    click(kStripAt, 460, 352); // OK
    ASSERT_TRUE(RunButtonStatesDialog(h, &choice));
    lv::g_dialog_shown = nullptr;
    EXPECT_TRUE(choice.remove[2]);
    EXPECT_FALSE(choice.add[2]);
    ASSERT_GT(s_shot.width, 0);
    lv::test::write_png(lv::test::test_output_dir() + "/ButtonStatesDialog.png", s_shot.view());
    // States 0 and 2 show their thumbnails; state 1 and 3 are empty white cells.
    EXPECT_EQ(s_shot.view().at(76, 114) & 0xFFFFFF, 0xFF8000u);
    EXPECT_EQ(s_shot.view().at(320, 114) & 0xFFFFFF, 0x800080u);
    EXPECT_EQ(s_shot.view().at(198, 114) & 0xFFFFFF, 0xFFFFFFu);
    // Under states 1-3 the arrow (icon 1160: black outline, white inside, the dialog's
    // background around it) and the caption leading down to each state's box.
    for (int centre : {198, 320, 442}) {
        EXPECT_EQ(s_shot.view().at(centre - 2, 165 + 5) & 0xFFFFFF, 0x000000u) << centre;
        EXPECT_EQ(s_shot.view().at(centre - 1, 165 + 8) & 0xFFFFFF, 0xFFFFFFu) << centre;
        EXPECT_EQ(s_shot.view().at(centre - 7, 165 + 5) & 0xFFFFFF, 0xECECECu) << centre;
        int dark = 0;
        for (int y = 186; y < 197; ++y)
            for (int x = centre - 56; x < centre + 56; ++x)
                dark += (s_shot.view().at(x, y) & 0xFF) < 0x80;
        EXPECT_GT(dark, 10) << "the caption under " << centre;
    }
    click(kStripAt, 360, 352); // Cancel
    EXPECT_FALSE(RunButtonStatesDialog(h, &choice));
}

TEST_F(SeriesDialogs, ThreeChoicesStartFromTheFlag)
{
    struct Case {
        UInt8 flag;
        SInt16 clickV; // 0: no radio clicked
        SInt32 choice;
    } cases[] = {{1, 0, 1}, {0, 0, 2}, {1, 93, 3}, {0, 49, 1}};
    for (const Case& c : cases) {
        UInt8 flag = c.flag;
        if (c.clickV)
            click(kChoiceAt, 100, c.clickV);
        click(kChoiceAt, 280, 180); // OK
        SInt32 choice = 0;
        ASSERT_TRUE(RunThreeChoiceDialog(&flag, &choice)) << int(c.flag);
        EXPECT_EQ(choice, c.choice) << int(c.flag) << " " << c.clickV;
    }
    SInt32 untouched = 7;
    UInt8 flag = 1;
    click(kChoiceAt, 180, 180); // Cancel
    EXPECT_FALSE(RunThreeChoiceDialog(&flag, &untouched));
    EXPECT_EQ(untouched, 7);
}

TEST_F(SeriesDialogs, ReadoutsOfDurationsAndLoops)
{
    EXPECT_EQ(lv::duration_readout_text(12), "0.12 s");
    EXPECT_EQ(lv::duration_readout_text(80), lv::duration_readout_text(74));
    struct Case {
        SInt16 position;
        const char* text;
    } loops[] = {{1, "Once "}, {2, " 1 repeat"}, {50, " 49 repeats"}, {100, "Forever "}, {101, "Forever "}};
    for (const Case& c : loops)
        EXPECT_EQ(lv::loop_readout_text(c.position), c.text) << c.position;
}



TEST_F(SeriesDialogs, TheStripShowsTheStatesAndHighlightsTheSelectedOne)
{
    const RGBColor colours[] = {{0xFFFF, 0, 0}, {0, 0x8000, 0}, {0, 0, 0xFFFF}};
    ObjectRecHandle h = panel({20, 20, 80, 120}, flat(colours[0]));
    TypedHandle<AlternateStateRec> series = make_series(h, 2, {true, true, true});
    for (int i = 0; i < 3; ++i) {
        lv::test::apply_style((*series)->states[i], flat(colours[i]));
        (*(*series)->states[i])->set_durationSliderVal(UInt32(12 * (i + 1)));
    }
    lv::g_dialog_shown = keep_window;
    click(kStripAt, 360, 390); // Cancel
    SeriesDialogChoice choice;
    ObjectRecHandle target = h;
    EXPECT_FALSE(RunAnimationFramesDialog(target, &choice));
    lv::g_dialog_shown = nullptr;
    ASSERT_GT(s_shot.width, 0);
    lv::test::write_png(lv::test::test_output_dir() + "/AnimationFramesDialog.png", s_shot.view());
    // The header over the selected (first) cell is in the highlight colour, the others white.
    const std::uint32_t highlight = s_shot.view().at(70, 30) & 0xFFFFFF;
    EXPECT_EQ(highlight, 0xD8D8FFu) << std::hex << highlight;
    EXPECT_EQ(s_shot.view().at(200, 30) & 0xFFFFFF, 0xFFFFFFu);
    // Three cells hold a thumbnail (something not white inside), the fourth is empty;
    // every cell is opaque.
    for (int left : {20, 142, 264, 386})
        EXPECT_EQ(s_shot.view().at(left + 50, 90) >> 24, 0xFFu) << left;
    auto drawn = [](int left) {
        for (int y = 50; y < 140; ++y)
            for (int x = left + 4; x < left + 108; ++x)
                if ((s_shot.view().at(x, y) & 0xFFFFFF) != 0xFFFFFF)
                    return true;
        return false;
    };
    EXPECT_TRUE(drawn(20));
    EXPECT_TRUE(drawn(142));
    EXPECT_TRUE(drawn(264));
    EXPECT_FALSE(drawn(386));
}

TEST_F(SeriesDialogs, TheAnimationExportKeepsItsSettingsAndWritesTheAnimation)
{
    constexpr Point kAnimationAt {60, 60};
    const RGBColor colours[] = {{0xFFFF, 0, 0}, {0, 0x8000, 0}, {0, 0, 0xFFFF}};
    ObjectRecHandle h = panel({20, 20, 80, 120}, flat(colours[0]));
    TypedHandle<AlternateStateRec> series = make_series(h, 2, {true, true, true});
    for (int i = 0; i < 3; ++i) {
        lv::test::apply_style((*series)->states[i], flat(colours[i]));
        (*(*series)->states[i])->set_durationSliderVal(12);
    }
    gCurDocTemplate.backColor = {0xFFFF, 0xFFFF, 0xFFFF};
    const std::string path = lv::test::test_output_dir() + "/animation.gif";
    std::filesystem::remove(path);
    FSSpec fsSpec {};
    const OSErr specErr = lv::spec_from_path(path, &fsSpec);
    ASSERT_TRUE(specErr == noErr || specErr == fnfErr);

    const UInt8 dither = gGifDither;
    click(kAnimationAt, 420, 105); // Dither
    click(kAnimationAt, 440, 440); // Cancel: nothing is written
    // The preview movie that plays the frames is there while the dialog is open, and gone
    // after; it is looked for in a temporary folder of this test's own.
    const std::string savedTmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    const std::string ownTmp = lv::test::test_output_dir() + "/animation-dialog-tmp";
    std::filesystem::create_directories(ownTmp);
    ::setenv("TMPDIR", ownTmp.c_str(), 1);
    static bool s_movieWhileOpen = false;
    s_movieWhileOpen = false;
    lv::g_dialog_shown = [](DialogRef d) {
        s_movieWhileOpen = std::filesystem::exists(PreviewMovieFilePath());
        keep_window(d);
    };
    EXPECT_EQ(RunAnimationExportDialog(&fsSpec, true), userCanceledErr) << "a cancelled export says so";
    lv::g_dialog_shown = nullptr;
    EXPECT_TRUE(s_movieWhileOpen);
    EXPECT_FALSE(std::filesystem::exists(PreviewMovieFilePath()));
    if (savedTmp.empty())
        ::unsetenv("TMPDIR");
    else
        ::setenv("TMPDIR", savedTmp.c_str(), 1);
    ASSERT_GT(s_shot.width, 0);
    lv::test::write_png(lv::test::test_output_dir() + "/AnimationExportDialog.png", s_shot.view());
    // The preview shows the first frame: the red state somewhere in the preview area.
    bool red = false;
    for (int y = 22; y < 288 && !red; ++y)
        for (int x = 22; x < 378 && !red; ++x)
            red = (s_shot.view().at(x, y) & 0xFFFFFF) == 0xFF0000u;
    EXPECT_TRUE(red);
    // The palette the GIF will have is shown as swatches, and its size is told.
    auto shows_colour = [&](UInt32 colour) {
        for (int y = 320; y < 418; ++y)
            for (int x = 402; x < 578; ++x)
                if ((s_shot.view().at(x, y) & 0xFFFFFF) == colour)
                    return true;
        return false;
    };
    EXPECT_TRUE(shows_colour(0xFF0000u));
    EXPECT_TRUE(shows_colour(0x0000FFu));
    EXPECT_GT(gGifLastFileSize, 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_NE(gGifDither, dither) << "the dialog edits the setting as it runs";
    EXPECT_EQ(gSliceAnimationMode, 0) << "the slice mode comes back";

    click(kAnimationAt, 540, 440); // Export
    ASSERT_EQ(RunAnimationExportDialog(&fsSpec, true), noErr);
    std::string facts;
    ASSERT_EQ(lv::test::run_program({"identify", "-format", "%n %T\n", path}, &facts), 0);
    EXPECT_EQ(facts.substr(0, facts.find('\n')), "3 12");
    EXPECT_EQ(gGifLastFileSize, SInt32(std::filesystem::file_size(path))) << "measured as it is written";
    EXPECT_EQ(lv::gif_size_readout(true, 12345), "File size: 12.34 K");
    EXPECT_EQ(lv::gif_size_readout(false, 7300), "Download: 28.8k modem 2 s");
    EXPECT_EQ(lv::animation_size_text(120, 80), "120 w X 80 h");
    // The readout's time format as start-up makes it: hours 0-11, no morning or evening words.
    PrepareTimeFormat();
    EXPECT_EQ(lv::animation_frame_readout(507, 2, 3).substr(0, 10), "0:00:05:07");
    EXPECT_EQ(lv::animation_time_readout(13 * 360000 + 5 * 6000 + 9 * 100 + 40), "1:05:09:40") << "the 0-11 cycle";
    lv::reset_time_format();
}

// While the dialog runs modally its preview plays: the frame slider steps through the
// frames at their durations and starts again after the last. A timer of the test's own
// reads the slider every twentieth of a second while the script pauses, then Cancel.
TEST_F(SeriesDialogs, TheAnimationPreviewPlaysAndLoopsWhileTheDialogRuns)
{
    constexpr Point kAnimationAt {60, 60};
    ObjectRecHandle h = panel({20, 20, 80, 120}, flat({0xFFFF, 0, 0}));
    TypedHandle<AlternateStateRec> series = make_series(h, 2, {true, true, true});
    const RGBColor colours[] = {{0xFFFF, 0, 0}, {0, 0x8000, 0}, {0, 0, 0xFFFF}};
    for (int i = 0; i < 3; ++i) {
        lv::test::apply_style((*series)->states[i], flat(colours[i]));
        (*(*series)->states[i])->set_durationSliderVal(12);
    }
    static DialogRef s_shown = nullptr;
    static std::vector<SInt32> s_values;
    s_shown = nullptr;
    s_values.clear();
    lv::g_dialog_shown = [](DialogRef d) { s_shown = d; };
    auto sample = [](EventLoopTimerRef, void*) {
        ControlRef slider = nullptr;
        if (s_shown && GetDialogItemAsControl(s_shown, 27, &slider) == noErr && slider)
            s_values.push_back(GetControl32BitValue(slider));
    };
    EventLoopTimerRef timer = nullptr;
    ASSERT_EQ(InstallEventLoopTimer(GetMainEventLoop(), 0, kEventDurationSecond / 20, sample, nullptr, &timer), noErr);
    lv::input::pause(1.0);
    click(kAnimationAt, 440, 440); // Cancel
    FSSpec fsSpec {};
    const OSErr specErr = lv::spec_from_path(lv::test::test_output_dir() + "/played.gif", &fsSpec);
    ASSERT_TRUE(specErr == noErr || specErr == fnfErr);
    EXPECT_EQ(RunAnimationExportDialog(&fsSpec, true), userCanceledErr);
    lv::g_dialog_shown = nullptr;
    ASSERT_EQ(RemoveEventLoopTimer(timer), noErr);
    // The values the slider showed, each once however long it stayed.
    std::vector<SInt32> shown;
    for (SInt32 v : s_values)
        if (shown.empty() || shown.back() != v)
            shown.push_back(v);
    ASSERT_GE(shown.size(), 4u) << "the slider moved while the dialog ran: " << ::testing::PrintToString(s_values);
    EXPECT_EQ(std::vector<SInt32>(shown.begin(), shown.begin() + 4), (std::vector<SInt32> {1, 2, 3, 1}))
        << "frame by frame, then from the first again";
}

// The link popups: a button's links as read show their target states below states 1-3;
// a target chosen in a popup whose action was "No Link" links with "Show While Active";
// OK writes the codes into the button's entry.
TEST_F(SeriesDialogs, ButtonLinksShowTheirTargetStatesAndAreWrittenOnOK)
{
    const RGBColor colours[3][3] = {
        {{0xFFFF, 0, 0}, {0, 0xFFFF, 0}, {}},
        {{0, 0, 0xFFFF}, {0xFFFF, 0xFFFF, 0}, {0xFFFF, 0, 0xFFFF}},
        {{0, 0xFFFF, 0xFFFF}, {0x8000, 0x8000, 0x8000}, {}},
    };
    const int counts[3] = {2, 3, 2};
    for (int t = 0; t < 3; ++t) {
        ObjectRecHandle o = make(kPanelObject, {SInt16(20 + 60 * t), 200, SInt16(70 + 60 * t), 260});
        TypedHandle<AlternateStateRec> r = make_series(o, 3, std::vector<bool>(std::size_t(counts[t]), true));
        (*r)->targetGroupID = UInt8(10 + t);
        for (int k = 0; k < counts[t]; ++k)
            lv::test::apply_style((*r)->states[k], flat(colours[t][k]));
    }
    ObjectRecHandle button = make(kPanelObject, {20, 20, 80, 120});
    TypedHandle<AlternateStateRec> b = make_series(button, 1, {true, true, true, true});
    gImageSeriesGroupList = NewHandleClear(kImageSeriesGroupListSize);
    const SInt16 t = AllocateButtonLinkEntry();
    ASSERT_GT(t, 0);
    (*b)->targetGroupID = UInt8(t);
    ButtonLinkEntry entry;
    ASSERT_TRUE(ReadButtonLinkEntry(t, &entry));
    entry.codes = {EncodeButtonLinkCode({kLinkShowAndKeep, 11, 2}), EncodeButtonLinkCode({kLinkToggle, 10, 1}),
        EncodeButtonLinkCode({kLinkShowNext, 12, 0})};
    ASSERT_TRUE(WriteButtonLinkEntry(t, entry));

    lv::g_dialog_shown = keep_window;
    click(kStripAt, 360, 352); // Cancel
    SeriesDialogChoice choice;
    EXPECT_FALSE(RunButtonStatesDialog(button, &choice));
    lv::g_dialog_shown = nullptr;
    ASSERT_GT(s_shot.width, 0);
    lv::test::write_png(lv::test::test_output_dir() + "/ButtonLinksDialog.png", s_shot.view());
    // Below states 1, 2 and 3 the previews of the states they link to.
    EXPECT_EQ(s_shot.view().at(198, 290) & 0xFFFFFF, 0xFF00FFu) << "series 2, state 3";
    EXPECT_EQ(s_shot.view().at(320, 290) & 0xFFFFFF, 0x00FF00u) << "series 1, state 2";
    EXPECT_EQ(s_shot.view().at(442, 290) & 0xFFFFFF, 0x00FFFFu) << "series 3, state 1";

    // The link menu: the five actions, then a separator and the states of each target
    // series in list order (front first): number 12 in items 7-8, 11 in items 10-12 and
    // 10 in items 14-15.
    lv::input::menu_choice(kButtonLinkMenuID, 1);
    click(kStripAt, 200, 234); // state 1's popup: No Link
    lv::input::menu_choice(kButtonLinkMenuID, 15);
    click(kStripAt, 200, 234); // then a target: series 10, its second state
    lv::input::menu_choice(kButtonLinkMenuID, 11);
    click(kStripAt, 320, 234); // state 2's popup: series 11, its second state; still Toggle
    click(kStripAt, 460, 352); // OK
    ASSERT_TRUE(RunButtonStatesDialog(button, &choice));
    ASSERT_TRUE(ReadButtonLinkEntry(t, &entry));
    EXPECT_EQ(entry.flags & 0x8000, 0x8000);
    const ButtonLinkCode one = DecodeButtonLinkCode(entry.codes[0]);
    EXPECT_EQ(one.action, kLinkShowWhileActive);
    EXPECT_EQ(one.targetGroupID, 10);
    EXPECT_EQ(one.targetState, 1);
    const ButtonLinkCode two = DecodeButtonLinkCode(entry.codes[1]);
    EXPECT_EQ(two.action, kLinkToggle);
    EXPECT_EQ(two.targetGroupID, 11);
    EXPECT_EQ(two.targetState, 1);
    EXPECT_EQ(entry.codes[2], EncodeButtonLinkCode({kLinkShowNext, 12, 0})) << "untouched";
    DisposeHandle(gImageSeriesGroupList);
    gImageSeriesGroupList = nullptr;
}
