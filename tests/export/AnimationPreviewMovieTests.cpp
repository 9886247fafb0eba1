#include "export/ui/AnimationExportDialog.h"
#include "export/ui/AnimationPreviewMovie.h"
#include "export/AnimationTimeline.h"
#include "foundation/ZQArray.h"
#include "support/OutsideTools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace lv::test;

namespace {

// The preview movie goes to the temporary folder: each test gets a folder of its own.
class AnimationPreviewMovie : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* old = std::getenv("TMPDIR"))
            m_oldTmp = old;
        m_folder = fs::path(test_output_dir()) / ("preview-movie-" + std::to_string(::getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        ::setenv("TMPDIR", m_folder.c_str(), 1);
    }
    void TearDown() override
    {
        DisposeAnimationTimeline();
        if (m_oldTmp.empty())
            ::unsetenv("TMPDIR");
        else
            ::setenv("TMPDIR", m_oldTmp.c_str(), 1);
        fs::remove_all(m_folder);
    }
    static void set_timeline(const std::vector<SInt32>& times)
    {
        DisposeAnimationTimeline();
        gAnimationTimes = new ZQArray(4, nullptr, true);
        for (SInt32 t : times)
            gAnimationTimes->AppendItem(&t, 4);
    }
    // The track's time base and the duration of each frame, in its units, as ffprobe reads them.
    static std::string probe(const std::string& path, std::vector<long>* durations)
    {
        std::string text;
        run_program({ "ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                        "stream=time_base,width,height:packet=duration", "-of", "default=noprint_wrappers=1", path },
            &text);
        std::istringstream in(text);
        std::string line, timeBase;
        while (std::getline(in, line)) {
            if (line.rfind("time_base=", 0) == 0)
                timeBase = line.substr(10);
            else if (line.rfind("duration=", 0) == 0)
                durations->push_back(std::stol(line.substr(9)));
            else if (line.rfind("width=", 0) == 0 || line.rfind("height=", 0) == 0) {
                EXPECT_EQ(line.substr(line.find('=') + 1), "1") << line;
            }
        }
        return timeBase;
    }
    fs::path m_folder;
    std::string m_oldTmp;
};

// Each frame lasts its span of the timeline at 600 units a second. A movie of one frame is
// asked for a frame of 0; the container keeps a last frame of 0 as one unit (1/600 s),
// which leaves the dialog's clock as still.
TEST_F(AnimationPreviewMovie, FramesLastTheirSpansAtTimeScale600)
{
    struct Case {
        std::vector<SInt32> times; // hundredths
        std::vector<long> units;
    };
    const Case cases[] = {
        { { 0, 10, 30, 60 }, { 60, 120, 180 } },
        { { 0, 25 }, { 1 } },
        { { 0, 1, 101 }, { 6, 600 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.times.size());
        set_timeline(c.times);
        std::string path;
        ASSERT_EQ(CreateTempMovieFile(&path, SInt32(c.times.size() - 1)), noErr);
        EXPECT_EQ(path, (m_folder / "ZQTempMovieFile").string());
        std::vector<long> durations;
        EXPECT_EQ(probe(path, &durations), "1/600");
        EXPECT_EQ(durations, c.units);
        DeletePreviewMovieFile();
        EXPECT_FALSE(fs::exists(path));
    }
}

// An old file of the name is replaced; without a timeline or frames nothing is written
// and an old file stays as it was.
TEST_F(AnimationPreviewMovie, ReplacesAnOldFileAndWritesNothingWithoutFrames)
{
    const fs::path file = m_folder / "ZQTempMovieFile";
    std::ofstream(file) << "stale";
    std::string path = "unchanged";
    EXPECT_EQ(CreateTempMovieFile(&path, 3), paramErr) << "no timeline";
    EXPECT_TRUE(path.empty());
    set_timeline({ 0, 10 });
    EXPECT_EQ(CreateTempMovieFile(&path, 0), paramErr);
    EXPECT_EQ(fs::file_size(file), 5u) << "a failed movie leaves the old file alone";

    ASSERT_EQ(CreateTempMovieFile(&path, 1), noErr);
    std::vector<long> durations;
    EXPECT_EQ(probe(path, &durations), "1/600");
    EXPECT_EQ(durations.size(), 1u);
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(m_folder), fs::directory_iterator()).size(), 1u)
        << "no temporary file left beside it";
}

}

namespace {

// The controller's clock, stepped by hand: it plays at 600 units a second, wraps to the
// start at the end of the movie, and asks for a frame only when its time has changed.
TEST_F(AnimationPreviewMovie, TheControllerPlaysLoopsAndShowsEachNewTime)
{
    set_timeline({ 0, 10, 30, 60 }); // frames of 60, 120 and 180 units
    PreviewMovieController* c = nullptr;
    ASSERT_EQ(CreatePreviewMovie(&c, 3, nullptr), noErr);
    ASSERT_TRUE(c);
    EXPECT_TRUE(fs::exists(c->moviePath));
    EXPECT_EQ(c->duration, 360);
    EXPECT_TRUE(c->playing && c->looping);
    EXPECT_EQ(c->filter, &PreviewMovieActionFilter);

    std::vector<SInt64> shown;
    static std::vector<SInt64>* s_shown = nullptr;
    s_shown = &shown;
    c->filter = [](PreviewMovieController* m, SInt16 action, void*) -> Boolean {
        if (action == kPreviewActionIdle && m->time != m->lastShown) {
            s_shown->push_back(m->time);
            m->lastShown = m->time;
        }
        return false;
    };
    c->time = 0;
    c->lastShown = -1;
    c->lastIdle = 100.0;
    // seconds on the clock -> time expected
    const struct {
        double at;
        SInt64 time;
    } steps[] = { { 100.1, 60 }, { 100.1, 60 }, { 100.5, 300 }, { 100.7, 60 }, { 101.0, 240 } };
    for (const auto& s : steps) {
        MCIdleAt(c, s.at);
        EXPECT_EQ(c->time, s.time) << s.at;
    }
    EXPECT_EQ(shown, (std::vector<SInt64> { 60, 300, 60, 240 })) << "an unchanged time is not shown again";

    // Without looping it stops at its end.
    c->looping = false;
    MCIdleAt(c, 102.0);
    EXPECT_EQ(c->time, 360);
    EXPECT_FALSE(c->playing);
    MCIdleAt(c, 103.0);
    EXPECT_EQ(c->time, 360);

    DisposePreviewMovie(c);
    EXPECT_FALSE(fs::exists(PreviewMovieFilePath())) << "the dialog closing removes the movie";
    s_shown = nullptr;
}

TEST_F(AnimationPreviewMovie, AMovieThatCannotBeMadeGivesNoController)
{
    DisposeAnimationTimeline();
    PreviewMovieController* c = reinterpret_cast<PreviewMovieController*>(1);
    EXPECT_EQ(CreatePreviewMovie(&c, 3, nullptr), paramErr);
    EXPECT_EQ(c, nullptr);
    DisposePreviewMovie(nullptr);
}

TEST(AnimationPreviewFrames, EachMovieTimeShowsTheFrameItFallsIn)
{
    const std::vector<SInt32> times { 50, 60, 80, 110 }; // frames from 0, 60 and 180 units
    const struct {
        SInt64 units;
        SInt32 frame;
    } cases[] = { { 0, 0 }, { 59, 0 }, { 60, 1 }, { 179, 1 }, { 180, 2 }, { 359, 2 }, { 5000, 2 } };
    for (const auto& c : cases)
        EXPECT_EQ(AnimationFrameAtTime(times, c.units), c.frame) << c.units;
    EXPECT_EQ(AnimationFrameAtTime({}, 100), 0);
    EXPECT_EQ(AnimationFrameAtTime({ 40 }, 100), 0);
}

}
