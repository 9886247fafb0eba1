#include "export/AnimationPreviewMovie.h"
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
