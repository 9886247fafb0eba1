/*
 * Turns 0xAARRGGBB pictures into a movie file with FFmpeg. Both opening calls check their
 * arguments and fill a Plan, which start() turns into a State with the encoder, muxer, scaler and
 * temporary file. The State reaches m_state only once the container's header is written, so a
 * non-null m_state means a movie that can take frames. Every way of adding a picture ends in
 * add_frame_units(), which converts it, stamps its time and passes it to State::encode(). finish()
 * drains the encoder, writes the trailer and commits the file; a State dropped earlier never gets
 * to the commit.
 */
#include "platform/media/MovieWriter.h"

#include "platform/files/SafeWrite.h"

#include "platform/media/FFmpeg_p.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace lv {

struct MovieWriter::State {
    explicit State(const FFmpegCalls& calls)
        : ff(calls)
    {
    }

    const FFmpegCalls& ff;
    // Declared before the FFmpeg objects and destroyed after ~State's body has run, so the output
    // is already closed when the temporary file is dealt with.
    std::optional<SafeFileWrite> file;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    std::size_t width = 0, height = 0; // of the frames handed in
    std::vector<uint32_t> padded; // a frame at the encoder's size
    int64_t next = 0; // presentation time of the next frame
    // How long each frame sent shows, by its time: the encoder may hand packets back in
    // another order, and a packet without a duration would make the last frame vanish.
    std::map<int64_t, int64_t> durations;
    // Counts frames the encoder accepted; finish() refuses a movie without one.
    int frames = 0;
    int unitsPerSecond = 100;
    bool endedAtZero = false; // the last frame lasts 0: no frame may follow it
    bool headerWritten = false;
    bool scaled = false; // the pictures are scaled to the encoder's size, not padded
    // Called from encode() in the encoder's packet order, which need not be the order of showing.
    // The bytes belong to the packet and are good only during the call.
    std::function<void(const std::uint8_t*, std::size_t)> tap;

    ~State()
    {
        // The output must be closed while the format context that holds its pointer still exists.
        // After finish() pb is already null, as it is when start() gave up before opening the
        // file, so nothing is closed twice.
        if (format) {
            if (format->pb)
                ff.avio_closep(&format->pb);
            ff.avformat_free_context(format);
        }
        ff.avcodec_free_context(&codec);
        ff.sws_freeContext(scaler);
        ff.av_frame_free(&frame);
        ff.av_packet_free(&packet);
    }

    // Sends a frame (null: the end) and writes every packet the encoder gives back.
    bool encode(AVFrame* f)
    {
        // Each call drains the encoder until it asks for more input, so the next send does not
        // find its output queue full.
        if (ff.avcodec_send_frame(codec, f) < 0)
            return false;
        for (;;) {
            const int r = ff.avcodec_receive_packet(codec, packet);
            // EAGAIN means the encoder wants another frame before it gives a packet; EOF comes
            // after the null frame, when the last delayed packet is out. Both are a normal end.
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                return true;
            if (r < 0)
                return false;
            // The lookup must come before the rescaling below, because the map's keys are in the
            // encoder's time base. Erasing the entry keeps the map down to the frames still inside
            // the encoder.
            if (auto d = durations.find(packet->pts); d != durations.end()) {
                packet->duration = d->second;
                durations.erase(d);
            }
            // The tap has to see the packet before it is written: av_interleaved_write_frame takes
            // over the packet's data and leaves the packet blank, which is also why nothing is
            // released here.
            if (tap)
                tap(packet->data, std::size_t(packet->size));
            // The muxer may have picked another time base for the stream when the header was
            // written, so times and duration are converted from the encoder's.
            ff.av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (ff.av_interleaved_write_frame(format, packet) < 0)
                return false;
        }
    }
};

std::string movie_encoder_problem()
{
    std::string why;
    return ffmpeg(&why) ? std::string() : why;
}

// Constructor and destructor are defined here because the header only declares State, and
// unique_ptr needs the whole type to delete it.
MovieWriter::MovieWriter() = default;
MovieWriter::~MovieWriter() = default;

// What both opening calls hand to start(). A non-zero outWidth selects scaling instead of padding,
// and timeBase is the reciprocal of frameRate, so one unit of time is one tick of that rate.
struct MovieWriter::Plan {
    MovieCodec codec = MovieCodec::Animation;
    const char* container = "mov";
    std::size_t width = 0, height = 0;       // handed in
    std::size_t outWidth = 0, outHeight = 0; // encoded; 0 for the frames' own size
    AVRational timeBase { 1, 100 };
    AVRational frameRate { 100, 1 };
    int trackTimeScale = 100;
    bool pal = false;
};

void dv_format(bool pal, std::size_t* width, std::size_t* height, int* rateNumerator, int* rateDenominator)
{
    *width = 720;
    *height = pal ? 576 : 480;
    *rateNumerator = pal ? 25 : 30000;
    *rateDenominator = pal ? 1 : 1001;
}

OSErr MovieWriter::open(const std::string& path, MovieCodec codec, std::size_t width, std::size_t height,
    int unitsPerSecond)
{
    // A movie still in progress is given up first, even when the new arguments are then refused.
    m_state.reset();
    if (unitsPerSecond < 1 || codec == MovieCodec::DV || codec == MovieCodec::PNG)
        return paramErr;
    Plan plan;
    plan.codec = codec;
    plan.container = codec == MovieCodec::H264 ? "mp4" : "mov";
    plan.width = width;
    plan.height = height;
    plan.timeBase = { 1, unitsPerSecond };
    // Here the rate is that of the time scale, not of the pictures: at 100 units a second a frame
    // of 50 units shows for half a second.
    plan.frameRate = { unitsPerSecond, 1 };
    plan.trackTimeScale = unitsPerSecond;
    return start(path, plan);
}

OSErr MovieWriter::open_fixed_rate(const std::string& path, const MovieSettings& settings)
{
    m_state.reset();
    Plan plan;
    plan.codec = settings.codec;
    plan.width = settings.width;
    plan.height = settings.height;
    plan.pal = settings.pal;
    const std::string& c = settings.container;
    const bool dv = settings.codec == MovieCodec::DV;
    if (c == "mov")
        plan.container = "mov";
    else if (c == "mp4" && settings.codec == MovieCodec::H264)
        plan.container = "mp4";
    else if (c == "dv" && dv)
        plan.container = "dv";
    else
        return paramErr;
    int num = settings.rateNumerator, den = settings.rateDenominator;
    if (dv) {
        // DV runs at its standard's rate only: NTSC's 29.97 is exactly 30000/1001.
        int dvNum = 0, dvDen = 0;
        dv_format(settings.pal, &plan.outWidth, &plan.outHeight, &dvNum, &dvDen);
        // Cross-multiplying in 64 bits compares the fractions exactly. 60000/2002 equals
        // 30000/1001, as both products are 60060000, while 2997/100 gives 2999997 against 3000000
        // and is refused.
        if (std::int64_t(num) * dvDen != std::int64_t(dvNum) * den)
            return paramErr;
        num = dvNum;
        den = dvDen;
    }
    if (num < 1 || den < 1 || num / den > 240)
        return paramErr;
    // One unit is one picture's period, 1001/30000 of a second for NTSC; add_picture() relies on
    // this when it passes 1.
    plan.timeBase = { den, num };
    plan.frameRate = { num, den };
    plan.trackTimeScale = num;
    return start(path, plan);
}

void MovieWriter::set_packet_tap(std::function<void(const std::uint8_t*, std::size_t)> tap)
{
    // The tap lives in the State, so it ends with the movie and has to be set again after each
    // opening call.
    if (m_state)
        m_state->tap = std::move(tap);
}

OSErr MovieWriter::add_picture(const uint32_t* words, std::size_t rowWords)
{
    return add_frame_units(words, rowWords, 1);
}

OSErr MovieWriter::start(const std::string& path, const Plan& plan)
{
    const std::size_t width = plan.width, height = plan.height;
    if (!width || !height || width > kMaxMovieSide || height > kMaxMovieSide || path.empty())
        return paramErr;
    std::string why;
    const FFmpegCalls* calls = ffmpeg(&why);
    if (!calls)
        return noCodecErr;
    const FFmpegCalls& ff = *calls;
    // The encoders' reports (x264 tells its settings and statistics at every movie) are
    // not the user's business; errors still reach the standard error.
    ff.av_log_set_level(AV_LOG_ERROR);
    // Everything is built in this local State, so any early return below frees what was made so
    // far and leaves m_state empty.
    auto s = std::make_unique<State>(ff);
    s->file.emplace(path);
    if (s->file->status() != noErr)
        return s->file->status();
    const MovieCodec codec = plan.codec;
    const bool h264 = codec == MovieCodec::H264;
    const AVCodec* encoder = nullptr;
    AVPixelFormat pixels = AV_PIX_FMT_ARGB;
    switch (codec) {
    case MovieCodec::H264:
        // libx264 is preferred by name; without it, whichever H.264 encoder FFmpeg offers is
        // taken.
        encoder = ff.avcodec_find_encoder_by_name("libx264");
        if (!encoder)
            encoder = ff.avcodec_find_encoder(AV_CODEC_ID_H264);
        pixels = AV_PIX_FMT_YUV420P;
        break;
    case MovieCodec::Animation: encoder = ff.avcodec_find_encoder(AV_CODEC_ID_QTRLE); break;
    case MovieCodec::PNG:
        encoder = ff.avcodec_find_encoder(AV_CODEC_ID_PNG);
        pixels = AV_PIX_FMT_RGBA;
        break;
    case MovieCodec::DV:
        encoder = ff.avcodec_find_encoder(AV_CODEC_ID_DVVIDEO);
        pixels = plan.pal ? AV_PIX_FMT_YUV420P : AV_PIX_FMT_YUV411P;
        break;
    }
    // The container is named outright, so the temporary file's name does not have to reveal the
    // format.
    if (!encoder || ff.avformat_alloc_output_context2(&s->format, nullptr, plan.container, s->file->temporary_path().c_str()) < 0)
        return codecErr;
    s->stream = ff.avformat_new_stream(s->format, nullptr);
    s->codec = ff.avcodec_alloc_context3(encoder);
    s->frame = ff.av_frame_alloc();
    s->packet = ff.av_packet_alloc();
    if (!s->stream || !s->codec || !s->frame || !s->packet)
        return memFullErr;
    s->width = width;
    s->height = height;
    s->unitsPerSecond = plan.trackTimeScale;
    const AVRational timeBase = plan.timeBase;
    // A scaled movie (DV) takes the pictures at their own size; the others are padded to
    // the encoder's (4:2:0 pictures need even sides).
    s->scaled = plan.outWidth != 0;
    // Adding 1 and clearing the lowest bit rounds up to even: 641 becomes 642, 640 stays 640. The
    // largest odd side, 8191, becomes 8192 and so stays within kMaxMovieSide.
    const std::size_t w = s->scaled ? plan.outWidth : h264 ? (width + 1) & ~std::size_t(1) : width;
    const std::size_t h = s->scaled ? plan.outHeight : h264 ? (height + 1) & ~std::size_t(1) : height;
    s->codec->width = int(w);
    s->codec->height = int(h);
    s->codec->pix_fmt = pixels;
    s->codec->time_base = timeBase;
    s->codec->framerate = plan.frameRate;
    s->codec->gop_size = 30;
    // Some containers keep the codec's setup data in their own header rather than in the packets.
    // The encoder must know this before it is opened.
    if (s->format->oformat->flags & AVFMT_GLOBALHEADER)
        s->codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // The result is ignored on purpose: an H.264 encoder without this option goes on with its own
    // defaults.
    if (h264)
        ff.av_opt_set(s->codec->priv_data, "preset", "medium", 0);
    // Opening the encoder settles its parameters, so they are copied to the stream afterwards, and
    // before the header that records them.
    if (ff.avcodec_open2(s->codec, encoder, nullptr) < 0 || ff.avcodec_parameters_from_context(s->stream->codecpar, s->codec) < 0)
        return codecErr;
    s->stream->time_base = timeBase;
    s->stream->avg_frame_rate = plan.frameRate;
    // av_frame_get_buffer sizes the planes from these three fields, so they come first.
    s->frame->format = pixels;
    s->frame->width = int(w);
    s->frame->height = int(h);
    if (ff.av_frame_get_buffer(s->frame, 0) < 0)
        return memFullErr;
    // Native 0xAARRGGBB words lie in memory as B, G, R, A.
    const int srcW = s->scaled ? int(width) : int(w), srcH = s->scaled ? int(height) : int(h);
    s->scaler = ff.sws_getContext(srcW, srcH, AV_PIX_FMT_BGRA, int(w), int(h), pixels, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!s->scaler)
        return codecErr;
    // Only the area of the handed-in picture is overwritten later, so an added row or column keeps
    // this opaque white.
    if (!s->scaled)
        s->padded.assign(w * h, 0xFFFFFFFFu);
    if (ff.avio_open(&s->format->pb, s->file->temporary_path().c_str(), AVIO_FLAG_WRITE) < 0)
        return ioErr;
    // The track keeps the movie's own time scale (the muxer would otherwise raise it).
    AVDictionary* options = nullptr;
    if (std::string_view(plan.container) != "dv")
        ff.av_dict_set_int(&options, "video_track_timescale", plan.trackTimeScale, 0);
    const int written = ff.avformat_write_header(s->format, &options);
    // avformat_write_header leaves the options it did not use in the dictionary, so it is freed
    // whether or not the header succeeded.
    ff.av_dict_free(&options);
    if (written < 0)
        return codecErr;
    s->headerWritten = true;
    m_state = std::move(s);
    return noErr;
}

OSErr MovieWriter::add_frame(const uint32_t* words, std::size_t rowWords, int hundredths)
{
    const State* s = m_state.get();
    if (!s)
        return paramErr;
    // Converts hundredths to the movie's units: at 600 units a second, 5 hundredths become 5 × 600
    // / 100 = 30. A duration of 0 or less counts as 1 hundredth.
    return add_frame_units(words, rowWords, int64_t(std::max(hundredths, 1)) * s->unitsPerSecond / 100);
}

OSErr MovieWriter::add_frame_units(const uint32_t* words, std::size_t rowWords, int64_t units)
{
    State* s = m_state.get();
    // rowWords may exceed the width when rows carry extra words at their end. A frame after one of
    // 0 units would get the same time, so it is refused.
    if (!s || !words || rowWords < s->width || units < 0 || s->endedAtZero)
        return paramErr;
    const FFmpegCalls& ff = s->ff;
    const std::size_t w = std::size_t(s->codec->width);
    // The encoder may still hold the previous picture's buffer; this gives the frame a new one in
    // that case, so the conversion below does not overwrite a picture yet to be encoded.
    if (ff.av_frame_make_writable(s->frame) < 0)
        return memFullErr;
    if (s->scaled) {
        const uint8_t* src[1] = { reinterpret_cast<const uint8_t*>(words) };
        const int srcStride[1] = { int(rowWords * 4) };
        ff.sws_scale(s->scaler, src, srcStride, 0, int(s->height), s->frame->data, s->frame->linesize);
    } else {
        // Rows are copied one by one since the strides differ: for a width of 641, w is 642 and
        // the last word of each row stays white.
        for (std::size_t y = 0; y < s->height; ++y)
            std::memcpy(s->padded.data() + y * w, words + y * rowWords, s->width * 4);
        const uint8_t* src[1] = { reinterpret_cast<const uint8_t*>(s->padded.data()) };
        const int srcStride[1] = { int(w * 4) };
        ff.sws_scale(s->scaler, src, srcStride, 0, s->codec->height, s->frame->data, s->frame->linesize);
    }
    // Each frame starts where the one before ended: durations of 10, 20 and 5 units give the times
    // 0, 10 and 30. The duration is stored before encoding because the packet may come back within
    // the same call.
    s->frame->pts = s->next;
    s->durations[s->next] = units;
    s->next += units;
    s->endedAtZero = units == 0;
    if (!s->encode(s->frame))
        return codecErr;
    ++s->frames;
    return noErr;
}

OSErr MovieWriter::finish()
{
    State* s = m_state.get();
    if (!s || s->frames == 0) {
        m_state.reset();
        return paramErr;
    }
    const FFmpegCalls& ff = s->ff;
    OSErr err = noErr;
    // The null frame makes the encoder give up its delayed packets, which must be in the file
    // before the trailer is written.
    if (!s->encode(nullptr) || ff.av_write_trailer(s->format) < 0)
        err = codecErr;
    // Closing writes out the bytes still buffered, so a full disk may show only here; it must
    // precede the commit. An earlier error is the one reported.
    if (ff.avio_closep(&s->format->pb) < 0 && err == noErr)
        err = ioErr;
    if (err == noErr)
        err = s->file->commit();
    // The State goes on success and failure alike, so the writer needs a new opening call before
    // it takes more frames.
    m_state.reset();
    return err;
}

}
