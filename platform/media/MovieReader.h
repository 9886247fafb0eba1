// Movies and cameras read through FFmpeg, one picture at a time, as 0xAARRGGBB words (top
// row first). A movie file loops: past its last picture the reader seeks back to the
// start. A camera is a capture device of libavdevice ("v4l2" with a device path such as
// "/dev/video0"), or one of FFmpeg's generated sources ("lavfi" with a filter such as
// "testsrc=size=320x240:rate=30") where no camera is at hand.
#pragma once

#include "platform/media/MediaErrors.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lv {

class MovieReader {
public:
    MovieReader();
    ~MovieReader();
    MovieReader(const MovieReader&) = delete;
    MovieReader& operator=(const MovieReader&) = delete;

    // Opens a movie file: fnfErr when it cannot be opened, codecBadDataErr when it holds
    // no video FFmpeg can decode, noCodecErr without FFmpeg.
    [[nodiscard]] OSErr open(const std::string& path);
    // Opens a capture device of the format ("v4l2", "lavfi"); noCodecErr without
    // libavdevice, fnfErr when the device does not open.
    [[nodiscard]] OSErr open_device(const std::string& format, const std::string& device);
    bool is_open() const { return bool(m_state); }
    // Pixels of the pictures, and pictures per second (25 when the file does not say).
    int width() const;
    int height() const;
    double frame_rate() const;
    // The next picture into `words` (width × height); a movie file that ends starts over.
    // codecBadDataErr when nothing more can be decoded (a damaged file, a lost device).
    [[nodiscard]] OSErr read_frame(std::vector<std::uint32_t>* words);
    // Pictures read so far, and how many times the movie started over.
    std::int64_t frames_read() const { return m_framesRead; }
    int loops() const { return m_loops; }
    void close();

private:
    struct State;
    std::unique_ptr<State> m_state;
    std::int64_t m_framesRead = 0;
    int m_loops = 0;
};

}
