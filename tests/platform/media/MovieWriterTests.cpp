/*
 * Encodes generated frames through MovieWriter and judges the results from outside, with ffprobe
 * for the movie, the file system for what is left behind and ldd for what the program links. A
 * movie goes through open, add_frame and finish in that order, and its file may appear at the
 * target path only once finish succeeds. The other tests break that sequence, or take a library
 * away, and check the error codes and the files on disk.
 */
#include "platform/files/LoadableLibrary.h"
#include "platform/media/MovieWriter.h"
#include "support/ImagePredicate.h"
#include "support/OutsideTools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace lv::test;

// ffprobe's account of the first video stream: key=value lines.
std::map<std::string, std::string> probe(const std::string& path)
{
    // With -count_frames ffprobe decodes the stream, so nb_read_frames is a real count and not a
    // header's claim. If the program fails the map is empty, and a caller's at() then throws and
    // fails the test.
    std::string text;
    if (run_program({ "ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                        "stream=codec_name,width,height,nb_read_frames,avg_frame_rate:format=duration", "-of",
                        "default=noprint_wrappers=1", path },
            &text)
        != 0)
        return {};
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (auto eq = line.find('='); eq != std::string::npos)
            out[line.substr(0, eq)] = line.substr(eq + 1);
    return out;
}

// A bar moving across the frame, so that every frame differs.
std::vector<uint32_t> frame(int index, int width, int height)
{
    // The bar is 6 pixels wide and moves 3 per frame. At width 95 the last of 30 frames has it at
    // 87 to 92, so it is never cut off and no two frames are alike.
    std::vector<uint32_t> words(std::size_t(width * height), 0xFFF0E0C0u);
    for (int y = 0; y < height; ++y)
        for (int x = index * 3; x < index * 3 + 6 && x < width; ++x)
            words[std::size_t(y * width + x)] = 0xFF2040A0u;
    return words;
}

TEST(MovieWriter, ThirtyFramesProbeWithTheirCodecCountRateAndDuration)
{
    const struct {
        lv::MovieCodec codec;
        const char* name;
        const char* codecName;
        int width, height; // odd sizes: H.264 pads them to even
    } cases[] = {
        { lv::MovieCodec::H264, "bar.mp4", "h264", 95, 61 },
        { lv::MovieCodec::Animation, "bar.mov", "qtrle", 95, 61 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = test_output_dir() + "/" + c.name;
        // A movie left by an earlier run would break the check that nothing is in place before
        // finish.
        std::filesystem::remove(path);
        lv::MovieWriter movie;
        ASSERT_EQ(movie.open(path, c.codec, std::size_t(c.width), std::size_t(c.height)), noErr);
        for (int i = 0; i < 30; ++i) {
            const std::vector<uint32_t> words = frame(i, c.width, c.height);
            ASSERT_EQ(movie.add_frame(words.data(), std::size_t(c.width), 10), noErr);
        }
        EXPECT_FALSE(std::filesystem::exists(path)) << "nothing in place before the movie is finished";
        ASSERT_EQ(movie.finish(), noErr);
        const auto info = probe(path);
        EXPECT_EQ(info.at("codec_name"), c.codecName);
        EXPECT_EQ(info.at("nb_read_frames"), "30");
        EXPECT_EQ(info.at("avg_frame_rate"), "10/1");
        // 30 frames at 10 a second last 3 seconds; the tolerance is just over one frame of 0.1 s.
        EXPECT_NEAR(std::stod(info.at("duration")), 3.0, 0.11);
        const int w = std::stoi(info.at("width")), h = std::stoi(info.at("height"));
        // One extra pixel is allowed each way, so 95 × 61 may come back as 96 × 62.
        EXPECT_GE(w, c.width);
        EXPECT_LE(w, c.width + 1);
        EXPECT_GE(h, c.height);
        EXPECT_LE(h, c.height + 1);
    }
}

TEST(MovieWriter, AnUnfinishedOrEmptyMovieLeavesNoFile)
{
    const std::string path = test_output_dir() + "/unfinished.mp4";
    std::filesystem::remove(path);
    {
        // The writer goes out of scope with a frame added but finish not called, so its destructor
        // has to discard the movie.
        lv::MovieWriter movie;
        ASSERT_EQ(movie.open(path, lv::MovieCodec::H264, 16, 16), noErr);
        const std::vector<uint32_t> words = frame(0, 16, 16);
        ASSERT_EQ(movie.add_frame(words.data(), 16, 5), noErr);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    lv::MovieWriter empty;
    ASSERT_EQ(empty.open(path, lv::MovieCodec::Animation, 16, 16), noErr);
    // Opening succeeded, but a movie without frames cannot be finished.
    EXPECT_EQ(empty.finish(), paramErr);
    EXPECT_FALSE(std::filesystem::exists(path));
    lv::MovieWriter wrong;
    EXPECT_EQ(wrong.open(path, lv::MovieCodec::H264, 0, 16), paramErr);
    EXPECT_EQ(wrong.add_frame(nullptr, 0, 1), paramErr);
    // Counts names that begin with .lv-save- in the whole output folder. Two of the writers are
    // still alive here, so their cleanup cannot be left to destructors.
    int leftovers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(test_output_dir()))
        leftovers += entry.path().filename().string().rfind(".lv-save-", 0) == 0 ? 1 : 0;
    EXPECT_EQ(leftovers, 0);
}

TEST(MovieWriter, WithoutAnFFmpegLibraryNoMovieStartsAndTheReasonNamesIt)
{
    const std::string path = test_output_dir() + "/kept.mov";
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "an earlier movie";
    }
    for (const char* key : { "avutil", "avcodec", "avformat", "swscale" }) {
        SCOPED_TRACE(key);
        const std::string bogus = std::string("liblettrovane-no-") + key + ".so.1";
        // Stands in for one library at a time and ends with the loop pass, so each pass lacks just
        // the library named by key.
        lv::ReplacedLibraryFile missing(key, bogus);
        EXPECT_NE(lv::movie_encoder_problem().find(bogus), std::string::npos) << lv::movie_encoder_problem();
        lv::MovieWriter movie;
        EXPECT_EQ(movie.open(path, lv::MovieCodec::Animation, 16, 16), noCodecErr);
        const std::vector<uint32_t> words = frame(0, 16, 16);
        // After a failed open the writer has no movie, so adding and finishing give paramErr and
        // not the codec error again.
        EXPECT_EQ(movie.add_frame(words.data(), 16, 5), paramErr);
        EXPECT_EQ(movie.finish(), paramErr);
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "an earlier movie") << "the file is untouched";
    }
    // With the libraries back the same writer's movie is made.
    EXPECT_EQ(lv::movie_encoder_problem(), "");
    // The target still holds the earlier text, so this also shows that finish replaces an existing
    // file.
    lv::MovieWriter movie;
    ASSERT_EQ(movie.open(path, lv::MovieCodec::Animation, 16, 16), noErr);
    const std::vector<uint32_t> words = frame(0, 16, 16);
    ASSERT_EQ(movie.add_frame(words.data(), 16, 5), noErr);
    ASSERT_EQ(movie.finish(), noErr);
    EXPECT_EQ(probe(path)["codec_name"], "qtrle");
}

// FFmpeg, libtiff, SQLite and curl are opened on first use: a program built on this layer
// does not have the loader map them (and the hundred libraries they need) before it starts.
TEST(MovieWriter, TheLayerDoesNotLinkTheLibrariesItOpensOnFirstUse)
{
    std::string listing;
    // The link is resolved here because /proc/self inside the child process would mean the child
    // and not this test program.
    ASSERT_EQ(run_program({ "ldd", std::filesystem::read_symlink("/proc/self/exe").string() }, &listing), 0);
    // Guards against a listing that is empty or not about libraries, in which the searches below
    // would find nothing and pass.
    ASSERT_NE(listing.find("libc.so"), std::string::npos) << listing;
    // ldd also lists indirect dependencies, so a library pulled in through another one fails the
    // test too.
    for (const char* name : { "libavcodec", "libavformat", "libavutil", "libswscale", "libtiff", "libsqlite3", "libcurl" })
        EXPECT_EQ(listing.find(name), std::string::npos) << name << " is linked:\n" << listing;
}

}
