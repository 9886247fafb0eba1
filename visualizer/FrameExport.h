// Exporting the visualizer's frames as they are drawn: a reader that takes the view's
// frames (at once, or one frame late so that reading overlaps drawing), a QuickTime movie
// exporter and a DV exporter. There is no FireWire video output on Linux: DV goes to a
// raw DV file (which dvgrab-style tools and players take) at the standard's exact rate.
// Every movie is written beside its destination and takes its place only when finished;
// an export that fails or is dropped leaves the old file as it was.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/media/FireWireDV.h"
#include "platform/media/MovieWriter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One frame handed out by a reader: width × height 0xAARRGGBB words, top row first, rows
// rowBytes apart.
struct FramePixels {
    int width = 0, height = 0;
    std::size_t rowBytes = 0;
    std::vector<std::uint32_t> words;
};

class FrameReader {
public:
    // Null for a zero or oversized frame.
    static std::unique_ptr<FrameReader> create(int width, int height, bool asynchronous);
    // Row bytes: width × 4 rounded up to a multiple of 64.
    static std::size_t rowBytesFor(int width) { return (std::size_t(width) * 4 + 63) & ~std::size_t(63); }
    std::size_t rowBytes() const { return m_rowBytes; }
    // The frame (premultiplied words of the reader's size, top row first) as straight
    // pixels; null for a frame of another size, and in asynchronous mode for the first
    // call (each later call gives the frame before).
    std::shared_ptr<const FramePixels> readFrame(const std::vector<std::uint32_t>& frame, int width, int height);

private:
    FrameReader(int width, int height, bool asynchronous);
    int m_width, m_height;
    std::size_t m_rowBytes;
    bool m_asynchronous;
    std::shared_ptr<const FramePixels> m_previous;
};

// The codecs the movie export offers, by the names our codec menu shows.
enum class ExportCodec { animation, png, h264, dvNTSC, dvPAL };
const char* ExportCodecTitle(ExportCodec codec);

class FrameMovieExporter {
public:
    // A QuickTime movie at the path: frames of width × height at `fps` (DV codecs use
    // their standard's frame and rate); null when it cannot be started, `error` saying why.
    static std::unique_ptr<FrameMovieExporter> create(const std::string& path, ExportCodec codec, int width, int height,
        double fps, OSErr* error = nullptr);
    // Adds a frame (shown for one period).
    OSErr exportFrame(const FramePixels& frame);
    int framesWritten() const { return m_frames; }
    // Completes the movie and puts it in place. Without a frame nothing is written.
    OSErr finish();

private:
    FrameMovieExporter() = default;
    lv::MovieWriter m_writer;
    int m_frames = 0;
};

class FrameLiveDVExporter {
public:
    // Format 0 is NTSC DV, 1 PAL DV; anything else is refused (null). The stream goes to a
    // raw DV file at the path, and live onto the first FireWire port when there is one.
    static std::unique_ptr<FrameLiveDVExporter> create(int format, const std::string& path, int width, int height,
        OSErr* error = nullptr);
    // 720 × 480 and 720 × 576; 0 × 0 for another format.
    static void sizeForFormat(int format, int* width, int* height);
    // 30000/1001 (NTSC's 29.97 exactly) and 25; 0 for another format.
    static double framerateForFormat(int format);
    OSErr exportFrame(const FramePixels& frame);
    int framesWritten() const { return m_frames; }
    // Whether the frames also go live onto a FireWire port (when the machine has one).
    bool isLive() const { return m_live.is_open(); }
    OSErr finish();

private:
    FrameLiveDVExporter() = default;
    lv::FireWireDVOutput m_live;
    lv::MovieWriter m_writer;
    int m_frames = 0;
};
