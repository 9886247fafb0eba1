// Movie files through FFmpeg: H.264 in an MP4 file, or the QuickTime animation codec
// (run-length RGB with alpha) in a MOV file; at a fixed rate also H.264, PNG or DV in a
// MOV file, and DV as a raw DV stream. Frames are 0xAARRGGBB words, each shown for
// its own duration in hundredths of a second. The movie is written to a temporary file
// beside the destination (made with mkstemp) and takes its place only when finished; a
// writer destroyed before finish() leaves nothing behind.
#pragma once

#include "platform/media/MediaErrors.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace lv {

enum class MovieCodec { H264, Animation, PNG, DV };

// The largest frame a movie takes, on each side.
constexpr std::size_t kMaxMovieSide = 8192;

// A movie of pictures at a fixed rate (each picture lasts one period): the frame export's.
struct MovieSettings {
    MovieCodec codec = MovieCodec::Animation;
    // "mov" (QuickTime, any codec), "mp4" (H.264) or "dv" (a raw DV stream, DV only).
    std::string container = "mov";
    // The pictures handed in; DV scales them to its standard's frame.
    std::size_t width = 0, height = 0;
    // Pictures per second as a fraction (DV: 30000/1001 for NTSC, 25 for PAL only).
    int rateNumerator = 30, rateDenominator = 1;
    bool pal = false; // DV: the PAL frame (720 × 576) rather than NTSC's (720 × 480)
};
// DV's frame and rate for the standard: NTSC 720 × 480 at 30000/1001, PAL 720 × 576 at 25.
void dv_format(bool pal, std::size_t* width, std::size_t* height, int* rateNumerator, int* rateDenominator);

// Why no movie can be written on this computer ("" when movies can be): the FFmpeg library
// that cannot be loaded. The libraries are loaded by the first movie, or by this call.
std::string movie_encoder_problem();

class MovieWriter {
public:
    MovieWriter();
    ~MovieWriter();
    MovieWriter(const MovieWriter&) = delete;
    MovieWriter& operator=(const MovieWriter&) = delete;

    // Starts a movie of width x height pixels (H.264 rounds odd sizes up by a white row or
    // column). paramErr for an empty or oversized frame, noCodecErr when FFmpeg is not
    // installed (movie_encoder_problem() says what is missing), codecErr when the encoder
    // cannot be opened, or the file step's error.
    // `unitsPerSecond` is the movie's time scale (hundredths of a second unless given).
    [[nodiscard]] OSErr open(const std::string& path, MovieCodec codec, std::size_t width, std::size_t height,
        int unitsPerSecond = 100);
    // Starts a fixed-rate movie (see MovieSettings); paramErr for a container that cannot
    // hold the codec, a DV rate other than its standard's, or the errors of open().
    [[nodiscard]] OSErr open_fixed_rate(const std::string& path, const MovieSettings& settings);
    // Each encoded picture's bytes as they are written (for DV a whole DIF frame), for a
    // live output beside the file; set after open.
    void set_packet_tap(std::function<void(const std::uint8_t*, std::size_t)> tap);
    // Adds one picture of a fixed-rate movie (of the size handed in).
    [[nodiscard]] OSErr add_picture(const uint32_t* words, std::size_t rowWords);
    // Adds a frame of the movie's size shown for `hundredths` (at least 1).
    [[nodiscard]] OSErr add_frame(const uint32_t* words, std::size_t rowWords, int hundredths);
    // Adds a frame shown for `units` of the movie's time scale. 0 is allowed for the last
    // frame only (a movie of one such frame lasts 0); paramErr after a frame of 0.
    [[nodiscard]] OSErr add_frame_units(const uint32_t* words, std::size_t rowWords, int64_t units);
    // Ends the movie and puts it in the destination's place; paramErr without frames.
    [[nodiscard]] OSErr finish();

private:
    struct Plan;
    [[nodiscard]] OSErr start(const std::string& path, const Plan& plan);
    struct State;
    std::unique_ptr<State> m_state;
};

}
