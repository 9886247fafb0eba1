/*
 * Loads the FFmpeg libraries at run time and gives callers one shared table of their entry points.
 * A LoadableLibrary for each lists the table entries that belong to it; ffmpeg() asks the four
 * basic ones whether they are available and hands out the table only when all are.
 * ffmpeg_devices() builds on that with avdevice, which has a table of its own. Call through the
 * table only after ffmpeg() has returned it.
 */
#include "platform/files/LoadableLibrary.h"
#include "platform/media/FFmpeg_p.h"

namespace lv {

namespace {

// Static storage starts these pointers out as null. A new FFmpeg call needs a field in FFmpegCalls
// and also an entry in the list of the library that exports it.
FFmpegCalls g_calls;

// Each library in the order they depend on one another.
LoadableLibrary& avutil()
{
    // Built on the first call and never deleted, so the reference stays usable even while static
    // objects are destroyed at exit. The other libraries below do the same.
    static LoadableLibrary& library = *new LoadableLibrary("avutil", LV_SONAME_libavutil,
        { LV_LIBRARY_ENTRY(g_calls, av_dict_free), LV_LIBRARY_ENTRY(g_calls, av_dict_set), LV_LIBRARY_ENTRY(g_calls, av_dict_set_int),
            LV_LIBRARY_ENTRY(g_calls, av_frame_alloc), LV_LIBRARY_ENTRY(g_calls, av_frame_free),
            LV_LIBRARY_ENTRY(g_calls, av_frame_get_buffer), LV_LIBRARY_ENTRY(g_calls, av_frame_make_writable),
            LV_LIBRARY_ENTRY(g_calls, av_log_set_level), LV_LIBRARY_ENTRY(g_calls, av_opt_set), LV_LIBRARY_ENTRY(g_calls, av_frame_unref) });
    return library;
}

LoadableLibrary& avcodec()
{
    static LoadableLibrary& library = *new LoadableLibrary("avcodec", LV_SONAME_libavcodec,
        { LV_LIBRARY_ENTRY(g_calls, av_packet_alloc), LV_LIBRARY_ENTRY(g_calls, av_packet_free),
            LV_LIBRARY_ENTRY(g_calls, av_packet_rescale_ts), LV_LIBRARY_ENTRY(g_calls, avcodec_alloc_context3),
            LV_LIBRARY_ENTRY(g_calls, avcodec_find_encoder), LV_LIBRARY_ENTRY(g_calls, avcodec_find_encoder_by_name),
            LV_LIBRARY_ENTRY(g_calls, avcodec_free_context), LV_LIBRARY_ENTRY(g_calls, avcodec_open2),
            LV_LIBRARY_ENTRY(g_calls, avcodec_parameters_from_context),
            LV_LIBRARY_ENTRY(g_calls, avcodec_receive_packet), LV_LIBRARY_ENTRY(g_calls, avcodec_send_frame),
            LV_LIBRARY_ENTRY(g_calls, av_packet_unref), LV_LIBRARY_ENTRY(g_calls, avcodec_find_decoder),
            LV_LIBRARY_ENTRY(g_calls, avcodec_parameters_to_context), LV_LIBRARY_ENTRY(g_calls, avcodec_send_packet),
            LV_LIBRARY_ENTRY(g_calls, avcodec_receive_frame), LV_LIBRARY_ENTRY(g_calls, avcodec_flush_buffers) });
    return library;
}

LoadableLibrary& avformat()
{
    static LoadableLibrary& library = *new LoadableLibrary("avformat", LV_SONAME_libavformat,
        { LV_LIBRARY_ENTRY(g_calls, av_interleaved_write_frame), LV_LIBRARY_ENTRY(g_calls, av_write_trailer),
            LV_LIBRARY_ENTRY(g_calls, avformat_alloc_output_context2),
            LV_LIBRARY_ENTRY(g_calls, avformat_free_context), LV_LIBRARY_ENTRY(g_calls, avformat_new_stream),
            LV_LIBRARY_ENTRY(g_calls, avformat_write_header), LV_LIBRARY_ENTRY(g_calls, avio_closep),
            LV_LIBRARY_ENTRY(g_calls, avio_open), LV_LIBRARY_ENTRY(g_calls, avformat_open_input),
            LV_LIBRARY_ENTRY(g_calls, avformat_find_stream_info), LV_LIBRARY_ENTRY(g_calls, av_find_best_stream),
            LV_LIBRARY_ENTRY(g_calls, av_read_frame), LV_LIBRARY_ENTRY(g_calls, av_seek_frame),
            LV_LIBRARY_ENTRY(g_calls, avformat_close_input), LV_LIBRARY_ENTRY(g_calls, av_find_input_format) });
    return library;
}

LoadableLibrary& swscale()
{
    static LoadableLibrary& library = *new LoadableLibrary("swscale", LV_SONAME_libswscale,
        { LV_LIBRARY_ENTRY(g_calls, sws_getContext), LV_LIBRARY_ENTRY(g_calls, sws_freeContext),
            LV_LIBRARY_ENTRY(g_calls, sws_scale) });
    return library;
}

// The capture devices: only the camera source opens it.
struct DeviceCalls {
    decltype(&::avdevice_register_all) avdevice_register_all;
} g_device_calls;

// Not in ffmpeg()'s list, so that function still succeeds on a machine without avdevice.
LoadableLibrary& avdevice()
{
    static LoadableLibrary& library
        = *new LoadableLibrary("avdevice", LV_SONAME_libavdevice, { LV_LIBRARY_ENTRY(g_device_calls, avdevice_register_all) });
    return library;
}

}

bool ffmpeg_devices(std::string* why)
{
    // The basic libraries come first; a failure there fills `why` through the same pointer.
    if (!ffmpeg(why))
        return false;
    if (!avdevice().available()) {
        if (why)
            *why = avdevice().error();
        return false;
    }
    // The comma expression yields true after the call, and a static is initialised once, so later
    // calls skip the registration. The returns above leave it untouched, so a call that failed
    // does not prevent a later one from registering.
    static const bool registered = (g_device_calls.avdevice_register_all(), true);
    return registered;
}

const FFmpegCalls* ffmpeg(std::string* why)
{
    // Stops at the first library that is not available, so `why` describes that one even if others
    // are missing too.
    for (LoadableLibrary* library : { &avutil(), &avcodec(), &avformat(), &swscale() })
        if (!library->available()) {
            if (why)
                *why = library->error();
            return nullptr;
        }
    return &g_calls;
}

}
