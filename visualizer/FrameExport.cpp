/*
 * Turns rendered frames into movie files. FrameReader checks a frame's size and converts its
 * premultiplied pixels to straight alpha in a padded FramePixels buffer, which an exporter passes
 * to its movie writer. An exporter comes from create, takes pictures in order through exportFrame
 * and is ended with finish. FrameMovieExporter writes a mov file in the chosen codec, while
 * FrameLiveDVExporter writes a DV file and also sends the writer's packets to a FireWire port if
 * one opens.
 */
#include "visualizer/FrameExport.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kMaxSide = 4096;

// Undoes premultiplication, adding half of alpha to round to nearest: alpha 128 with channel 64
// gives (16320 + 64) / 128 = 128. Alpha 0 returns early, which avoids dividing by zero, and a
// channel larger than its alpha is held at 255.
std::uint32_t straight(std::uint32_t w)
{
    const std::uint32_t a = w >> 24;
    if (a == 0 || a == 255)
        return a == 0 ? 0 : w;
    auto channel = [&](int shift) { return std::min<std::uint32_t>(255, (((w >> shift) & 0xFF) * 255 + a / 2) / a) << shift; };
    return (a << 24) | channel(16) | channel(8) | channel(0);
}
}

std::unique_ptr<FrameReader> FrameReader::create(int width, int height, bool asynchronous)
{
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return nullptr;
    return std::unique_ptr<FrameReader>(new FrameReader(width, height, asynchronous));
}

FrameReader::FrameReader(int width, int height, bool asynchronous)
    : m_width(width)
    , m_height(height)
    , m_rowBytes(rowBytesFor(width))
    , m_asynchronous(asynchronous)
{
}

// Asynchronous reading runs one frame behind: the first call returns null and each later accepted
// frame returns the one before it, so one extra call is needed to get the last frame out. Null
// also means the frame did not fit, in which case the held frame is untouched.
std::shared_ptr<const FramePixels> FrameReader::readFrame(const std::vector<std::uint32_t>& frame, int width, int height)
{
    if (width != m_width || height != m_height || frame.size() < std::size_t(width) * std::size_t(height))
        return nullptr;
    auto pixels = std::make_shared<FramePixels>();
    pixels->width = width;
    pixels->height = height;
    pixels->rowBytes = m_rowBytes;
    const std::size_t rowWords = m_rowBytes / 4;
    // Rows may be longer than the picture; the loop fills width words and the padding stays zero.
    pixels->words.assign(rowWords * std::size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* from = frame.data() + std::size_t(y) * std::size_t(width);
        std::uint32_t* to = pixels->words.data() + std::size_t(y) * rowWords;
        for (int x = 0; x < width; ++x)
            to[x] = straight(from[x]);
    }
    if (!m_asynchronous)
        return pixels;
    std::shared_ptr<const FramePixels> previous = std::move(m_previous);
    m_previous = std::move(pixels);
    return previous;
}

const char* ExportCodecTitle(ExportCodec codec)
{
    switch (codec) {
    case ExportCodec::animation: return "Animation";
    case ExportCodec::png: return "PNG";
    case ExportCodec::h264: return "H.264";
    case ExportCodec::dvNTSC: return "DV - NTSC";
    case ExportCodec::dvPAL: return "DV - PAL";
    }
    // Reached only by a value outside the enumerators. Having no default case lets compilers warn
    // when a new codec is not handled.
    return "";
}

std::unique_ptr<FrameMovieExporter> FrameMovieExporter::create(const std::string& path, ExportCodec codec, int width,
    int height, double fps, OSErr* error)
{
    lv::MovieSettings settings;
    settings.container = "mov";
    // Negative sizes become 0, since converting them directly would give huge unsigned numbers.
    settings.width = std::size_t(std::max(width, 0));
    settings.height = std::size_t(std::max(height, 0));
    const bool dv = codec == ExportCodec::dvNTSC || codec == ExportCodec::dvPAL;
    if (dv) {
        std::size_t w = 0, h = 0;
        // DV takes its rate from the format and ignores fps. The size reported here is dropped;
        // settings keep the caller's width and height.
        lv::dv_format(codec == ExportCodec::dvPAL, &w, &h, &settings.rateNumerator, &settings.rateDenominator);
        settings.pal = codec == ExportCodec::dvPAL;
        settings.codec = lv::MovieCodec::DV;
    } else {
        // Whole frames per second, or thousandths (29.97 becomes 30000/1001).
        if (!(fps > 0 && fps <= 240)) {
            // The negated range test also sends NaN here.
            if (error)
                *error = paramErr;
            return nullptr;
        }
        // The tolerance absorbs floating-point noise in whole rates. Otherwise 29.97 * 1001 =
        // 29999.97 rounds to 30000, and 23.976 becomes 24000/1001.
        if (std::fabs(fps - std::round(fps)) < 1e-6)
            settings.rateNumerator = int(std::lround(fps)), settings.rateDenominator = 1;
        else
            settings.rateNumerator = int(std::lround(fps * 1001)), settings.rateDenominator = 1001;
        settings.codec = codec == ExportCodec::png ? lv::MovieCodec::PNG
            : codec == ExportCodec::h264           ? lv::MovieCodec::H264
                                                   : lv::MovieCodec::Animation;
    }
    std::unique_ptr<FrameMovieExporter> exporter(new FrameMovieExporter);
    const OSErr err = exporter->m_writer.open_fixed_rate(path, settings);
    if (error)
        *error = err;
    return err == noErr ? std::move(exporter) : nullptr;
}

// The writer wants the row stride in 32-bit words, hence the division by 4. A refused picture is
// not counted.
OSErr FrameMovieExporter::exportFrame(const FramePixels& frame)
{
    const OSErr err = m_writer.add_picture(frame.words.data(), frame.rowBytes / 4);
    if (err == noErr)
        ++m_frames;
    return err;
}

OSErr FrameMovieExporter::finish() { return m_writer.finish(); }

// Format 0 is NTSC and 1 is PAL; other values give 0 by 0.
void FrameLiveDVExporter::sizeForFormat(int format, int* width, int* height)
{
    std::size_t w = 0, h = 0;
    int n = 0, d = 0;
    if (format == 0 || format == 1)
        lv::dv_format(format == 1, &w, &h, &n, &d);
    *width = int(w);
    *height = int(h);
}

double FrameLiveDVExporter::framerateForFormat(int format)
{
    // Without this check an unknown format would divide zero by zero.
    if (format != 0 && format != 1)
        return 0;
    std::size_t w = 0, h = 0;
    int n = 0, d = 0;
    lv::dv_format(format == 1, &w, &h, &n, &d);
    return double(n) / double(d);
}

std::unique_ptr<FrameLiveDVExporter> FrameLiveDVExporter::create(int format, const std::string& path, int width,
    int height, OSErr* error)
{
    if (format != 0 && format != 1) {
        if (error)
            *error = paramErr;
        return nullptr;
    }
    lv::MovieSettings settings;
    settings.codec = lv::MovieCodec::DV;
    settings.container = "dv";
    settings.width = std::size_t(std::max(width, 0));
    settings.height = std::size_t(std::max(height, 0));
    settings.pal = format == 1;
    std::size_t w = 0, h = 0;
    lv::dv_format(settings.pal, &w, &h, &settings.rateNumerator, &settings.rateDenominator);
    std::unique_ptr<FrameLiveDVExporter> exporter(new FrameLiveDVExporter);
    const OSErr err = exporter->m_writer.open_fixed_rate(path, settings);
    if (error)
        *error = err;
    if (err != noErr)
        return nullptr;
    // The live output is a bonus beside the file: without a port the file is all there is.
    if (exporter->m_live.open(settings.pal) == noErr) {
        // The tap keeps a bare pointer to a member of the exporter. The exporter stays at one heap
        // address when its unique_ptr is returned, so the pointer holds for as long as the
        // exporter lives. The send result is dropped so that a port failure does not spoil the
        // file.
        lv::FireWireDVOutput* live = &exporter->m_live;
        exporter->m_writer.set_packet_tap([live](const std::uint8_t* data, std::size_t size) {
            (void)live->send_frame(data, size);
        });
    }
    return exporter;
}

OSErr FrameLiveDVExporter::exportFrame(const FramePixels& frame)
{
    const OSErr err = m_writer.add_picture(frame.words.data(), frame.rowBytes / 4);
    if (err == noErr)
        ++m_frames;
    return err;
}

OSErr FrameLiveDVExporter::finish() { return m_writer.finish(); }
