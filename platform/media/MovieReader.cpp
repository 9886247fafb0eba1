/*
 * Decodes the video stream of a file or capture device into 32-bit pixel words, one picture per
 * read_frame() call. open() and open_device() differ in how they open the input; both then run
 * State::start(), which picks the stream, opens its decoder and fixes the picture size. Reading
 * goes through decode_next() and then convert(), with rewind() between two decode attempts when a
 * file runs out. The FFmpeg objects belong to State, which becomes the reader's only after a
 * complete start.
 */
#include "platform/media/MovieReader.h"

#include "platform/media/FFmpeg_p.h"

#include <cstring>

namespace lv {

namespace {
// Pictures larger than this are refused: a hostile header cannot make us allocate more.
constexpr int kMaxSide = 8192;
}

struct MovieReader::State {
    explicit State(const FFmpegCalls& calls)
        : ff(calls)
    {
    }
    // Also runs for a State whose start() failed part way; the free calls here accept members that
    // are still null.
    ~State()
    {
        ff.sws_freeContext(scaler);
        ff.av_frame_free(&frame);
        ff.av_packet_free(&packet);
        ff.avcodec_free_context(&codec);
        if (format)
            ff.avformat_close_input(&format);
    }

    const FFmpegCalls& ff;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    // The pixel format `scaler` was built for; convert() compares it with that of the new frame.
    int scalerFormat = -1;
    int stream = -1;
    int width = 0, height = 0;
    // Stays at 25 when the stream gives no usable rate.
    double rate = 25;
    bool loops = true; // a file starts over; a device never ends
    // Set once the input is exhausted and the decoder has been told to give up the pictures it
    // still holds.
    bool draining = false;

    // Needs `format` to be open already.
    OSErr start()
    {
        if (ff.avformat_find_stream_info(format, nullptr) < 0)
            return codecBadDataErr;
        const AVCodec* decoder = nullptr;
        stream = ff.av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
        if (stream < 0 || !decoder)
            return codecBadDataErr;
        AVStream* s = format->streams[stream];
        codec = ff.avcodec_alloc_context3(decoder);
        frame = ff.av_frame_alloc();
        packet = ff.av_packet_alloc();
        if (!codec || !frame || !packet)
            return memFullErr;
        if (ff.avcodec_parameters_to_context(codec, s->codecpar) < 0 || ff.avcodec_open2(codec, decoder, nullptr) < 0)
            return codecBadDataErr;
        width = codec->width;
        height = codec->height;
        // Checked before a picture buffer is made: at the limit, convert() fills 8192 * 8192 * 4
        // bytes, which is 256 MiB.
        if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
            return codecBadDataErr;
        // The average rate is preferred, with r_frame_rate as the fallback. For example 30000/1001
        // gives about 29.97; a rate of 1000 or more is ignored.
        const AVRational r = s->avg_frame_rate.num > 0 ? s->avg_frame_rate : s->r_frame_rate;
        if (r.num > 0 && r.den > 0 && double(r.num) / r.den < 1000)
            rate = double(r.num) / r.den;
        return noErr;
    }

    // The next decoded picture in `frame`; false at the end or on an error.
    bool decode_next()
    {
        for (;;) {
            // The decoder is asked before more input is read, because one packet can yield several
            // pictures and a picture may need several packets.
            const int got = ff.avcodec_receive_frame(codec, frame);
            if (got == 0)
                return true;
            // EAGAIN means that more input is needed. Any other code, including the end of stream
            // after draining, finishes the search.
            if (got != AVERROR(EAGAIN))
                return false;
            if (draining)
                return false;
            const int read = ff.av_read_frame(format, packet);
            if (read < 0) {
                // A null packet puts the decoder into draining, so the pictures it held back for
                // reordering still come out before the end is reported.
                draining = true;
                ff.avcodec_send_packet(codec, nullptr);
                continue;
            }
            // Packets of other streams are passed over. A packet the decoder rejects is skipped in
            // a file but ends the read on a device.
            if (packet->stream_index == stream && ff.avcodec_send_packet(codec, packet) < 0 && !loops) {
                ff.av_packet_unref(packet);
                return false;
            }
            // av_read_frame() gives a new reference each time, so the packet is released before
            // the next read, whether it was used or not.
            ff.av_packet_unref(packet);
        }
    }

    bool rewind()
    {
        // Tries the video stream first, then lets FFmpeg choose the stream for seeking.
        if (ff.av_seek_frame(format, stream, 0, AVSEEK_FLAG_BACKWARD) < 0
            && ff.av_seek_frame(format, -1, 0, AVSEEK_FLAG_BACKWARD) < 0)
            return false;
        // A drained decoder takes no more packets until it is flushed, so seeking alone would not
        // be enough to start over.
        ff.avcodec_flush_buffers(codec);
        draining = false;
        return true;
    }

    bool convert(std::vector<std::uint32_t>* words)
    {
        // The scaler and the buffer are sized from the values fixed in start(), so a picture that
        // changes size mid-stream is refused.
        if (frame->width != width || frame->height != height)
            return false;
        // A scaler works for one source format, so a change of format drops it and a new one is
        // made below.
        if (scaler && scalerFormat != frame->format) {
            ff.sws_freeContext(scaler);
            scaler = nullptr;
        }
        scalerFormat = frame->format;
        if (!scaler)
            scaler = ff.sws_getContext(width, height, AVPixelFormat(frame->format), width, height, AV_PIX_FMT_BGRA,
                SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler)
            return false;
        // Sets the size and starts out opaque black. BGRA bytes read as 0xAARRGGBB words on a
        // little-endian machine.
        words->assign(std::size_t(width) * std::size_t(height), 0xFF000000u);
        uint8_t* dst[1] = { reinterpret_cast<uint8_t*>(words->data()) };
        // Rows are packed with no padding: a width of 1920 gives 7680 bytes.
        const int dstStride[1] = { width * 4 };
        ff.sws_scale(scaler, frame->data, frame->linesize, 0, height, dst, dstStride);
        ff.av_frame_unref(frame);
        return true;
    }
};

MovieReader::MovieReader() = default;
MovieReader::~MovieReader() = default;

void MovieReader::close()
{
    m_state.reset();
    m_framesRead = 0;
    m_loops = 0;
}

OSErr MovieReader::open(const std::string& path)
{
    close();
    const FFmpegCalls* calls = ffmpeg();
    if (!calls)
        return noCodecErr;
    if (path.empty())
        return fnfErr;
    // The log level is global to libavutil, so this affects every FFmpeg user in the process.
    calls->av_log_set_level(AV_LOG_FATAL);
    auto s = std::make_unique<State>(*calls);
    // Only the file itself is read: no protocol but "file" may be named by its contents
    // (a playlist pointing elsewhere is refused).
    AVDictionary* options = nullptr;
    calls->av_dict_set(&options, "protocol_whitelist", "file", 0);
    const int opened = calls->avformat_open_input(&s->format, path.c_str(), nullptr, &options);
    // FFmpeg leaves the options it did not use in the dictionary, so it is freed whether or not
    // the open succeeded.
    calls->av_dict_free(&options);
    if (opened < 0) {
        s->format = nullptr;
        return fnfErr;
    }
    if (OSErr err = s->start(); err != noErr)
        return err;
    m_state = std::move(s);
    return noErr;
}

OSErr MovieReader::open_device(const std::string& format, const std::string& device)
{
    close();
    const FFmpegCalls* calls = ffmpeg();
    if (!calls || !ffmpeg_devices())
        return noCodecErr;
    calls->av_log_set_level(AV_LOG_FATAL);
    const AVInputFormat* input = calls->av_find_input_format(format.c_str());
    if (!input)
        return noCodecErr;
    auto s = std::make_unique<State>(*calls);
    // Must be set before the first read: a live device cannot be rewound, so read_frame() reports
    // its end as an error.
    s->loops = false;
    if (calls->avformat_open_input(&s->format, device.c_str(), input, nullptr) < 0) {
        s->format = nullptr;
        return fnfErr;
    }
    if (OSErr err = s->start(); err != noErr)
        return err;
    m_state = std::move(s);
    return noErr;
}

int MovieReader::width() const { return m_state ? m_state->width : 0; }
int MovieReader::height() const { return m_state ? m_state->height : 0; }
double MovieReader::frame_rate() const { return m_state ? m_state->rate : 0; }

OSErr MovieReader::read_frame(std::vector<std::uint32_t>* words)
{
    State* s = m_state.get();
    if (!s || !words)
        return paramErr;
    // Checked from left to right: a device stops at the first test, while a file is rewound and
    // decoded once more. Any failed decode in a file takes this path, not only its end.
    if (!s->decode_next()) {
        // The end of a file: start over, once; a movie that gives nothing after its start
        // is damaged.
        if (!s->loops || !s->rewind() || !s->decode_next())
            return codecBadDataErr;
        ++m_loops;
    }
    if (!s->convert(words))
        return codecBadDataErr;
    // Counted only after the conversion, so a refused picture does not add to the total.
    ++m_framesRead;
    return noErr;
}

}
