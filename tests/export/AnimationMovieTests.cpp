#include "export/AnimationMovie.h"
#include "export/FrameTiming.h"
#include "export/WebExport.h"
#include "foundation/SmallStateRoutines.h"
#include "model/ObjectList.h"
#include "model/WindowTable.h"
#include "platform/toolbox/MacWindows.h"
#include "render/page/PageGeometry.h"
#include "render/RenderFixture.h"
#include "support/OutsideTools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

namespace {

using namespace lv::test;

class AnimationMovie : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        use_output_page(120, 160);
    }
    void TearDown() override
    {
        // The state that is not shown belongs to no list: it goes here, its series record
        // with the shown object.
        if (m_state && *m_state) {
            (*m_state)->alternateStatesH = nullptr;
            DisposeObject(m_state);
        }
        RenderTest::TearDown();
    }
    // A red panel animated into a gold one: 30 hundredths, then 20. A blended fill gives
    // the panels render caches, whose size the renderer limits.
    ObjectRecHandle make_animation(Rect r = { 20, 30, 90, 130 }, UInt16 fillType = 1)
    {
        StyleSpec red, gold;
        red.fill = { 1, { 0xE000, 0x2000, 0x2000 }, {}, 0 };
        gold.fill = { 1, { 0xF000, 0xC000, 0x3000 }, {}, 0 };
        red.fillType = gold.fillType = fillType;
        ObjectRecHandle first = panel(r, red);
        m_state = panel(r, gold);
        UnlinkObject(m_state);
        Handle series = NewHandleClear(AlternateStateRecSize(2));
        auto* rec = reinterpret_cast<AlternateStateRec*>(*series);
        rec->numOfAlternateStates = 2;
        rec->set_imageSeriesType(2);
        rec->states[0] = first;
        rec->states[1] = m_state;
        const SInt16 durations[2] = { 30, 20 };
        for (int i = 0; i < 2; ++i) {
            ObjectRecHandle h = rec->states[i];
            (*h)->alternateStatesH = TypedHandle<AlternateStateRec>(series);
            (*h)->set_imageSeriesType(2);
            (*h)->set_durationSliderVal(UInt16(SliderFromDuration(durations[i])));
        }
        PageWorld page(gPageViewRect);
        draw_all(page.world);
        return first;
    }
    std::string out(const std::string& name) { return test_output_dir() + "/" + name; }
    ObjectRecHandle m_state = nullptr;
};

std::map<std::string, std::string> probe(const std::string& path)
{
    std::string text;
    run_program({ "ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                    "stream=codec_name,width,height,nb_read_frames,avg_frame_rate:format=duration", "-of", "default=noprint_wrappers=1", path },
        &text);
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (auto eq = line.find('='); eq != std::string::npos)
            out[line.substr(0, eq)] = line.substr(eq + 1);
    return out;
}

TEST_F(AnimationMovie, EachSpanOfTheTimelineIsAFrameShowingItsStates)
{
    ObjectRecHandle first = make_animation();
    const struct {
        lv::MovieCodec codec;
        const char* name;
        const char* codecName;
    } cases[] = { { lv::MovieCodec::H264, "animation.mp4", "h264" }, { lv::MovieCodec::Animation, "animation.mov", "qtrle" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FSSpec fsSpec {};
        const OSErr specErr = lv::spec_from_path(out(c.name), &fsSpec);
        ASSERT_TRUE(specErr == noErr || specErr == fnfErr);
        ASSERT_EQ(ExportAnimationMovie(&fsSpec, c.codec, 100), noErr);
        const auto info = probe(out(c.name));
        EXPECT_EQ(info.at("codec_name"), c.codecName);
        EXPECT_EQ(info.at("nb_read_frames"), "2");
        EXPECT_NEAR(std::stod(info.at("duration")), 0.5, 0.02);
        // Two frames in half a second.
        EXPECT_EQ(info.at("avg_frame_rate"), "4/1");
        EXPECT_EQ(info.at("width"), "160");
        EXPECT_EQ(info.at("height"), "120");
        // Frame 1 (from 0 s) shows red, frame 2 (from 0.3 s) gold; the page around them white.
        for (const auto& [at, stem] : { std::pair { "0", "first" }, std::pair { "0.3", "second" } }) {
            const std::string png = out(std::string(c.name) + "-" + stem + ".png");
            ASSERT_EQ(run_program({ "ffmpeg", "-v", "error", "-y", "-ss", at, "-i", out(c.name), "-frames:v", "1", png }), 0);
            Image frame;
            ASSERT_TRUE(read_png(png, frame));
            const UInt32 inside = frame.at(80, 55), outside = frame.at(5, 5);
            if (std::string(stem) == "first") {
                EXPECT_GT(int((inside >> 16) & 0xFF), 0xC0);
                EXPECT_LT(int((inside >> 8) & 0xFF), 0x50);
            } else {
                EXPECT_GT(int((inside >> 8) & 0xFF), 0xA0);
            }
            EXPECT_GT(int(outside & 0xFF), 0xF0);
        }
    }
    // The first state shows again.
    EXPECT_EQ(gTopObjectHandle, first);
    EXPECT_EQ(CountLiveObjects(), 1);
}

// A movie at another resolution is made at its scale; where the renderer must lower the
// scale for an object too large at it, every frame takes the lowered scale (the movie is
// never refused as out of memory for it); the page never passes the movie's frame limit.
TEST_F(AnimationMovie, TheFramesFollowTheScaleAsked)
{
    const struct {
        const char* what;
        Rect panel;
        UInt16 fillType;
        SInt32 percent;
        int width, height;
    } cases[] = {
        { "144 dpi", { 20, 30, 90, 130 }, 1, 200, 320, 240 },
        { "300 dpi", { 20, 30, 90, 130 }, 1, 417, 667, 500 },
        // 400 points wide: 2800 pixels at 700 %, more than the renderer takes; 500 % is
        // the first step down that fits.
        { "an object too large at the scale", { 20, -100, 90, 300 }, 2, 700, 800, 600 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The last case's animation goes as the fixture's end would take it.
        if (m_state) {
            (*m_state)->alternateStatesH = nullptr;
            DisposeObject(m_state);
            m_state = nullptr;
        }
        dispose_current_list();
        make_animation(c.panel, c.fillType);
        FSSpec fsSpec {};
        const std::string name = std::string("scaled-") + std::to_string(c.percent) + ".mov";
        const OSErr specErr = lv::spec_from_path(out(name), &fsSpec);
        ASSERT_TRUE(specErr == noErr || specErr == fnfErr);
        ASSERT_EQ(ExportAnimationMovie(&fsSpec, lv::MovieCodec::Animation, c.percent), noErr);
        const auto info = probe(out(name));
        EXPECT_EQ(info.at("nb_read_frames"), "2");
        EXPECT_EQ(info.at("width"), std::to_string(c.width));
        EXPECT_EQ(info.at("height"), std::to_string(c.height));
    }
}

TEST(MovieScale, ThePageStaysWithinTheLargestFrame)
{
    const struct {
        SInt32 percent;
        Point page; // v, h
        SInt32 scale;
    } cases[] = {
        { 100, { 792, 612 }, 100 },
        { 1000, { 792, 612 }, 1000 },  // 7920 pixels high: within 8192
        { 1667, { 792, 612 }, 1034 },  // 1200 dpi: 13200 pixels high, cut to 8192
        { 500, { 10, 8640 }, 94 },     // the longer side decides, whichever it is
        { 0, { 792, 612 }, 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(lv::movie_scale_for_page(c.percent, c.page), c.scale) << c.percent << " % of " << c.page.h << " x " << c.page.v;
}

// The export shows each frame's states in the document's own list; the window may draw
// one of them meanwhile. When the states the user had come back, the window is drawn
// again: it never keeps showing the last frame's.
TEST_F(AnimationMovie, TheWindowIsDrawnAgainWhenTheStatesComeBack)
{
    make_animation();
    Rect bounds { 100, 100, 400, 500 };
    WindowRef window = nullptr;
    ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardHandlerAttribute, &bounds, &window), noErr);
    const auto savedFront = gFrontDocumentWindow;
    gFrontDocumentWindow = Ref32<OpaqueWindowPtr>(lv::window_reference(window));
    Rect content { 0, 0, 300, 400 };
    ValidWindowRect(window, &content);
    ASSERT_FALSE(IsWindowUpdatePending(window));
    FSSpec fsSpec {};
    const OSErr specErr = lv::spec_from_path(out("redrawn.mp4"), &fsSpec);
    ASSERT_TRUE(specErr == noErr || specErr == fnfErr);
    ASSERT_EQ(ExportAnimationMovie(&fsSpec, lv::MovieCodec::H264, 100), noErr);
    EXPECT_TRUE(IsWindowUpdatePending(window));
    gFrontDocumentWindow = savedFront;
    DisposeWindow(window);
}

TEST_F(AnimationMovie, ADocumentWithoutAnimationWritesNoMovieAndNoAnimatedGif)
{
    StyleSpec red;
    red.fill = { 1, { 0xE000, 0x2000, 0x2000 }, {}, 0 };
    panel({ 20, 30, 90, 130 }, red);
    for (const char* name : { "still.mp4", "still.gif" }) {
        FSSpec fsSpec {};
        std::filesystem::remove(out(name));
        const OSErr specErr = lv::spec_from_path(out(name), &fsSpec);
        ASSERT_TRUE(specErr == noErr || specErr == fnfErr);
        const OSErr err = std::string(name).ends_with(".gif") ? ExportAnimatedGifDocument(&fsSpec)
                                                              : ExportAnimationMovie(&fsSpec, lv::MovieCodec::H264, 100);
        EXPECT_EQ(err, paramErr) << name;
        EXPECT_FALSE(std::filesystem::exists(out(name))) << name;
    }
}

TEST_F(AnimationMovie, AnimatedGifHasAFrameForEachSpanWithItsDelay)
{
    ObjectRecHandle first = make_animation();
    FSSpec fsSpec {};
    const OSErr specErr = lv::spec_from_path(out("animation.gif"), &fsSpec);
    ASSERT_TRUE(specErr == noErr || specErr == fnfErr);
    ASSERT_EQ(ExportAnimatedGifDocument(&fsSpec), noErr);
    std::string text;
    ASSERT_EQ(run_program({ "identify", "-format", "%m %T|", out("animation.gif") }, &text), 0);
    EXPECT_EQ(text, "GIF 30|GIF 20|");
    // Pillow (the system Python's package) reads the same frames and delays, in milliseconds.
    const char* script = "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\nd = []\n"
                         "for i in range(im.n_frames):\n    im.seek(i)\n    d.append(str(im.info['duration']))\n"
                         "print(im.n_frames, ' '.join(d))";
    std::string pillow;
    ASSERT_EQ(run_program({ "/usr/bin/python3", "-c", script, out("animation.gif") }, &pillow), 0) << "Pillow (python3-pil) reads the GIF";
    EXPECT_EQ(pillow, "2 300 200\n");
    // The second frame, composed, shows the gold state in the panel's place.
    std::string pixel;
    ASSERT_EQ(run_program({ "convert", out("animation.gif"), "-coalesce", "-delete", "0", "-crop", "1x1+80+50", "-depth", "8",
                  "txt:-" }, &pixel), 0);
    EXPECT_NE(pixel.find("#F0C030"), std::string::npos) << pixel;
    EXPECT_EQ(gTopObjectHandle, first);
}

// The page's animated GIF loops as the animation's loop slider (set in the animation frames
// dialog, kept with the series) says, in every frame's loop block; Pillow reads the same.
TEST_F(AnimationMovie, AnimatedGifLoopsAsTheAnimationIsSet)
{
    ObjectRecHandle first = make_animation();
    const struct {
        UInt8 slider;
        const char* blocks; // repetitions in each frame's NETSCAPE2.0 block
        const char* pillowLoop;
    } cases[] = { { 3, "2 2 ", "2" }, { 1, "", "None" }, { 0, "0 0 ", "0" }, { 110, "0 0 ", "0" } };
    for (const auto& c : cases) {
        SCOPED_TRACE("loop slider " + std::to_string(c.slider));
        (*(*first)->alternateStatesH)->loopingSliderVal = c.slider;
        const std::string path = out("loop" + std::to_string(c.slider) + ".gif");
        FSSpec fsSpec {};
        const OSErr specErr = lv::spec_from_path(path, &fsSpec);
        ASSERT_TRUE(specErr == noErr || specErr == fnfErr);
        ASSERT_EQ(ExportAnimatedGifDocument(&fsSpec), noErr);
        const char* script = "import sys\nfrom PIL import Image\nd = open(sys.argv[1], 'rb').read()\n"
                             "tag = b'NETSCAPE2.0\\x03\\x01'\nat = d.find(tag)\nblocks = ''\n"
                             "while at >= 0:\n    p = at + len(tag)\n    blocks += str(d[p] | d[p + 1] << 8) + ' '\n"
                             "    at = d.find(tag, p)\n"
                             "print(blocks + '|' + str(Image.open(sys.argv[1]).info.get('loop')))";
        std::string facts;
        ASSERT_EQ(run_program({ "/usr/bin/python3", "-c", script, path }, &facts), 0);
        EXPECT_EQ(facts, std::string(c.blocks) + "|" + c.pillowLoop + "\n");
    }
}

}
