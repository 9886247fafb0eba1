// Fixed-rate movies (the frame export's: QuickTime with Animation, PNG, H.264 or DV, and
// raw DV streams) as ffprobe reads them, and movies and generated camera pictures read
// back through the movie reader.
#include "platform/media/FireWireDV.h"
#include "platform/media/MovieReader.h"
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

// Runs ffprobe on the first video stream and returns its "key=value" lines as a map. The map is
// empty when ffprobe fails, so callers check that before using at(), which throws on a missing
// key. Frames are counted by decoding them, not taken from the header.
std::map<std::string, std::string> probe(const std::string& path)
{
    std::string text;
    if (run_program({ "ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                        "stream=codec_name,width,height,nb_read_frames,avg_frame_rate,r_frame_rate,pix_fmt", "-of",
                        "default=noprint_wrappers=1", path },
            &text)
        != 0)
        return {};
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    // Splits at the first equals sign: "width=64" is stored as "64" under "width". A line without
    // one is passed over.
    for (std::string line; std::getline(in, line);)
        if (auto eq = line.find('='); eq != std::string::npos)
            out[line.substr(0, eq)] = line.substr(eq + 1);
    return out;
}

// Left half red, right half blue, with a green bar at x = index × 8 so that frames differ.
std::vector<uint32_t> picture(int index, int width, int height)
{
    // Rows follow each other without padding, so the row length handed to the writer is the width.
    // The bar is tested before the halves and covers them: for index 1 and width 64, x 8 to 15 is
    // green, the rest up to 31 red, and 32 to 63 blue.
    std::vector<uint32_t> words(std::size_t(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            words[std::size_t(y * width + x)] = x >= index * 8 && x < index * 8 + 8 ? 0xFF00C000u
                : x < width / 2                                                      ? 0xFFE00000u
                                                                                     : 0xFF0000E0u;
    return words;
}

// Writes the given number of pictures to a movie in the test output directory and returns its
// path. A failed step is recorded but doesn't stop the function, so the path may come back without
// a readable movie behind it.
std::string write_movie(const std::string& name, const lv::MovieSettings& settings, int frames)
{
    const std::string path = test_output_dir() + "/" + name;
    // Without this a movie left by an earlier run could be probed in place of one that failed to
    // be written.
    std::filesystem::remove(path);
    lv::MovieWriter movie;
    EXPECT_EQ(movie.open_fixed_rate(path, settings), noErr);
    for (int i = 0; i < frames; ++i) {
        const std::vector<uint32_t> words = picture(i, int(settings.width), int(settings.height));
        EXPECT_EQ(movie.add_picture(words.data(), settings.width), noErr);
    }
    // The movie has to be finished before the path is handed on for reading.
    EXPECT_EQ(movie.finish(), noErr);
    return path;
}

TEST(FixedRateMovie, EachCodecAndContainerProbesWithItsCodecSizeRateAndFrames)
{
    const struct {
        lv::MovieCodec codec;
        const char* container;
        bool pal;
        int num, den;
        const char* file;
        const char* codecName;
        const char* size; // width x height as encoded
        const char* rate;
        const char* pixels; // "" for any
    } cases[] = {
        { lv::MovieCodec::Animation, "mov", false, 30, 1, "three.mov", "qtrle", "64x48", "30/1", "" },
        { lv::MovieCodec::PNG, "mov", false, 30, 1, "three-png.mov", "png", "64x48", "30/1", "rgba" },
        { lv::MovieCodec::H264, "mov", false, 25, 1, "three-h264.mov", "h264", "64x48", "25/1", "" },
        { lv::MovieCodec::DV, "mov", false, 30000, 1001, "ntsc.mov", "dvvideo", "720x480", "30000/1001", "yuv411p" },
        { lv::MovieCodec::DV, "mov", true, 25, 1, "pal.mov", "dvvideo", "720x576", "25/1", "yuv420p" },
        { lv::MovieCodec::DV, "dv", false, 30000, 1001, "ntsc.dv", "dvvideo", "720x480", "30000/1001", "yuv411p" },
        { lv::MovieCodec::DV, "dv", true, 25, 1, "pal.dv", "dvvideo", "720x576", "25/1", "yuv420p" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // All cases feed 64 x 48 pictures. The DV ones must still come out at 720 x 480 or 720 x
        // 576, so there the encoded size is not the one set here.
        lv::MovieSettings s;
        s.codec = c.codec;
        s.container = c.container;
        s.pal = c.pal;
        s.width = 64;
        s.height = 48;
        s.rateNumerator = c.num;
        s.rateDenominator = c.den;
        const auto info = probe(write_movie(c.file, s, 3));
        // Stops the test here, before at() would throw on an empty map.
        ASSERT_FALSE(info.empty()) << "ffprobe does not read the movie";
        EXPECT_EQ(info.at("codec_name"), c.codecName);
        EXPECT_EQ(info.at("width") + "x" + info.at("height"), c.size);
        EXPECT_EQ(info.at("nb_read_frames"), "3");
        // Compared as a fraction in text, so 30000/1001 must be kept exactly and not rounded to
        // 29.97.
        EXPECT_EQ(info.at("r_frame_rate"), c.rate);
        if (*c.pixels) {
            EXPECT_EQ(info.at("pix_fmt"), c.pixels);
        }
    }
}

TEST(FixedRateMovie, DVIsRefusedAtAnotherRateAndOutsideItsContainers)
{
    const std::string path = test_output_dir() + "/refused.dv";
    // Clears what an earlier run may have left, as the test ends by checking that no file exists.
    std::filesystem::remove(path);
    lv::MovieSettings s;
    s.width = 32;
    s.height = 32;
    s.codec = lv::MovieCodec::DV;
    s.container = "dv";
    // 29.97 given as a rounded decimal fraction is not NTSC's rate.
    s.rateNumerator = 2997;
    // 2997/100 is exactly 29.97, while 30000/1001 is 29.97003 when rounded to five places.
    s.rateDenominator = 100;
    // One writer takes all four refusals, and the settings carry over from one to the next: each
    // step changes only what should cause the next refusal.
    lv::MovieWriter movie;
    EXPECT_EQ(movie.open_fixed_rate(path, s), paramErr);
    s.pal = true;
    s.rateNumerator = 30000;
    s.rateDenominator = 1001;
    EXPECT_EQ(movie.open_fixed_rate(path, s), paramErr) << "PAL runs at 25";
    s.codec = lv::MovieCodec::Animation;
    s.rateNumerator = 30;
    s.rateDenominator = 1;
    EXPECT_EQ(movie.open_fixed_rate(path, s), paramErr) << "a raw DV stream holds DV only";
    s.container = "avi";
    EXPECT_EQ(movie.open_fixed_rate(path, s), paramErr);
    // The settings must be refused before anything is created on disk.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(FixedRateMovie, AnExportDroppedHalfWayLeavesTheEarlierMovieUntouched)
{
    const std::string path = test_output_dir() + "/kept-export.mov";
    {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the writer opens the same path.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "a good earlier movie";
    }
    {
        // The inner scope ends the writer's life before the file is read back. One picture has
        // been accepted by then, so the movie was truly under way when it was dropped.
        lv::MovieWriter movie;
        lv::MovieSettings s;
        s.width = 32;
        s.height = 32;
        ASSERT_EQ(movie.open_fixed_rate(path, s), noErr);
        const std::vector<uint32_t> words = picture(0, 32, 32);
        ASSERT_EQ(movie.add_picture(words.data(), 32), noErr);
        // The writer goes without finish(): a failed or abandoned export.
    }
    std::ifstream in(path, std::ios::binary);
    // The whole content is compared, so neither a truncated file nor added bytes would pass.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a good earlier movie");
}

TEST(MovieReader, AMovieIsReadInItsColoursAndLoopsBackToItsStart)
{
    lv::MovieSettings s;
    s.codec = lv::MovieCodec::Animation;
    s.width = 64;
    s.height = 48;
    // Ten pictures a second, a rate the other tests don't use, so the reader must take it from the
    // file.
    s.rateNumerator = 10;
    const std::string path = write_movie("loop.mov", s, 4);
    lv::MovieReader reader;
    ASSERT_EQ(reader.open(path), noErr);
    EXPECT_EQ(reader.width(), 64);
    EXPECT_EQ(reader.height(), 48);
    EXPECT_DOUBLE_EQ(reader.frame_rate(), 10);
    std::vector<std::uint32_t> words;
    // Ten reads of a four-picture movie run 4 + 4 + 2. The fifth and ninth reads each start again
    // at picture 0, which makes two loops.
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(reader.read_frame(&words), noErr);
        ASSERT_EQ(words.size(), 64u * 48u);
        // The bar of picture i % 4, and the halves' colours around it.
        const int bar = (i % 4) * 8 + 3;
        // Row 20, three pixels into the eight-pixel bar, is clear of its edges. The mask drops
        // alpha, so only the colour is compared.
        EXPECT_EQ(words[std::size_t(20 * 64 + bar)] & 0xFFFFFFu, 0x00C000u);
        const int redX = bar < 32 ? 40 : 10;
        EXPECT_EQ(words[std::size_t(20 * 64 + redX)] & 0xFFFFFFu, redX < 32 ? 0xE00000u : 0x0000E0u);
    }
    // The frame count goes on through the loops; it does not start again at 0 with the movie.
    EXPECT_EQ(reader.frames_read(), 10);
    EXPECT_EQ(reader.loops(), 2);
}

TEST(MovieReader, DamagedMissingAndForeignFilesAreRefusedWithoutACrash)
{
    lv::MovieSettings s;
    s.width = 32;
    s.height = 32;
    // A sound five-picture movie supplies the bytes for the damaged copies below.
    const std::string good = write_movie("truncate-me.mov", s, 5);
    std::string bytes;
    {
        std::ifstream in(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string dir = test_output_dir();
    const struct {
        const char* name;
        std::string content;
    } files[] = {
        { "truncated.mov", bytes.substr(0, bytes.size() / 3) },
        { "header-only.mov", bytes.substr(0, 40) },
        { "text.mov", "not a movie at all" },
        { "empty.mov", "" },
        // A playlist naming another file is not followed.
        { "list.m3u8", "#EXTM3U\n#EXTINF:1,\n" + good + "\n" },
    };
    // A file may be refused on opening or fail later while being read; both are accepted. What is
    // checked is which error a refusal gives, and that reading comes to an end.
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const std::string path = dir + "/" + f.name;
        {
            // Closed and flushed at the end of the statement, before the reader opens the path.
            std::ofstream(path, std::ios::binary | std::ios::trunc) << f.content;
        }
        lv::MovieReader reader;
        const OSErr opened = reader.open(path);
        if (opened != noErr) {
            EXPECT_TRUE(opened == fnfErr || opened == codecBadDataErr) << opened;
            continue;
        }
        // A movie that opens but breaks off gives what it has, then an error, never a crash.
        std::vector<std::uint32_t> words;
        // Twelve reads are more than twice the five pictures, so a reader that loops is also taken
        // past the end of what is there.
        for (int i = 0; i < 12; ++i)
            if (reader.read_frame(&words) != noErr)
                break;
    }
    lv::MovieReader missing;
    EXPECT_EQ(missing.open(dir + "/no-such-movie.mov"), fnfErr);
    std::vector<std::uint32_t> words;
    // The open failed, so there is no movie to read from: this is a caller's error, not a damaged
    // file.
    EXPECT_EQ(missing.read_frame(&words), paramErr);
}

TEST(MovieReader, TheGeneratedTestSourceStandsInForACameraOnTheCapturePath)
{
    lv::MovieReader camera;
    // The lavfi input generates its pictures from the description, so the size and rate checked
    // below are the ones asked for here.
    const OSErr err = camera.open_device("lavfi", "testsrc=size=160x120:rate=30");
    ASSERT_EQ(err, noErr) << "libavdevice's lavfi input";
    EXPECT_EQ(camera.width(), 160);
    EXPECT_EQ(camera.height(), 120);
    EXPECT_DOUBLE_EQ(camera.frame_rate(), 30);
    std::vector<std::uint32_t> a, b;
    ASSERT_EQ(camera.read_frame(&a), noErr);
    // Each read overwrites b, so the first picture is compared with the sixth, a sixth of a second
    // later at 30 a second.
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(camera.read_frame(&b), noErr);
    EXPECT_NE(a, b) << "the test source moves";
    // A generated source has no end to return from, unlike a movie file.
    EXPECT_EQ(camera.loops(), 0);
    lv::MovieReader none;
    // A missing device and an unknown input format must both be refused; which error they give is
    // left open.
    EXPECT_NE(none.open_device("v4l2", "/dev/lettrovane-no-such-camera"), noErr);
    EXPECT_NE(none.open_device("no-such-format", "x"), noErr);
}

}

// No FireWire port here: the live DV output is built and refuses cleanly; what it would
// send is never queued without one.
TEST(FireWireDV, WithoutAPortTheOutputRefusesToOpenAndSendsNothing)
{
    // A DV frame is made of 12000-byte sequences, ten for NTSC and twelve for PAL.
    EXPECT_EQ(lv::dv_frame_bytes(false), 120000u);
    EXPECT_EQ(lv::dv_frame_bytes(true), 144000u);
    EXPECT_EQ(lv::firewire_library_problem(), "") << "libiec61883 and libraw1394 load";
    lv::FireWireDVOutput output;
    const OSErr err = output.open(false);
    // With a port present the open succeeds and the refusal can't be tried.
    if (err == noErr)
        GTEST_SKIP() << "this machine has a FireWire port";
    EXPECT_EQ(err, notOpenErr);
    EXPECT_FALSE(output.is_open());
    // The buffer has exactly the size of an NTSC frame, so the refusal must come from the output
    // being closed and not from a wrong length.
    std::vector<std::uint8_t> frame(lv::dv_frame_bytes(false), 0);
    EXPECT_EQ(output.send_frame(frame.data(), frame.size()), paramErr);
}

TEST(FireWireDV, TheDVEncoderHandsEachFrameOverWholeForALiveOutput)
{
    for (bool pal : { false, true }) {
        SCOPED_TRACE(pal ? "PAL" : "NTSC");
        lv::MovieSettings s;
        s.codec = lv::MovieCodec::DV;
        s.container = "dv";
        s.pal = pal;
        s.width = 64;
        s.height = 48;
        // This call fills in the size as well as the rate. The rate is what is wanted, so the size
        // is set back to that of the pictures given to the writer.
        lv::dv_format(pal, &s.width, &s.height, &s.rateNumerator, &s.rateDenominator);
        s.width = 64;
        s.height = 48;
        const std::string path = test_output_dir() + (pal ? "/tap-pal.dv" : "/tap-ntsc.dv");
        lv::MovieWriter movie;
        ASSERT_EQ(movie.open_fixed_rate(path, s), noErr);
        std::vector<std::size_t> sizes;
        // Set after opening and before the first picture, so that no frame goes by unseen.
        movie.set_packet_tap([&](const std::uint8_t*, std::size_t size) { sizes.push_back(size); });
        for (int i = 0; i < 3; ++i) {
            const std::vector<uint32_t> words = picture(i, 64, 48);
            ASSERT_EQ(movie.add_picture(words.data(), 64), noErr);
        }
        ASSERT_EQ(movie.finish(), noErr);
        // Three entries, each of a full frame's size, show that frames are neither split nor
        // joined on the way to the tap.
        EXPECT_EQ(sizes, std::vector<std::size_t>(3, lv::dv_frame_bytes(pal)));
        // A raw DV stream has no header or index, so the file is just its frames: 360000 bytes for
        // NTSC and 432000 for PAL.
        EXPECT_EQ(std::filesystem::file_size(path), 3 * lv::dv_frame_bytes(pal)) << "the file holds the same frames";
    }
}
