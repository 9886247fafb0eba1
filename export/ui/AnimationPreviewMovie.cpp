#include "export/ui/AnimationPreviewMovie.h"

#include "export/ui/AnimationExportDialog.h"
#include "export/AnimationTimeline.h"
#include "foundation/ZQArray.h"
#include "platform/files/FileSystem.h"
#include "platform/toolbox/CarbonEvents.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <system_error>
#include <vector>

namespace {

// Hundredths of a second (the timeline's unit) in units of the preview time scale.
constexpr SInt32 kUnitsPerHundredth = kPreviewMovieTimeScale / 100;

SInt32 timeline_item(long index)
{
    SInt32 value = 0;
    if (!gAnimationTimes || !gAnimationTimes->ReadItem(index, &value))
        return 0;
    return value;
}

// Frame k's length in units of the preview time scale; a single frame lasts 0.
SInt64 frame_units(SInt32 k, SInt32 frameCount)
{
    if (frameCount == 1)
        return 0;
    return std::max<SInt64>(
        0, SInt64(timeline_item(k + 2)) * kUnitsPerHundredth - SInt64(timeline_item(k + 1)) * kUnitsPerHundredth);
}

}

std::string PreviewMovieFilePath()
{
    return lv::join_path(lv::temporary_directory(), "ZQTempMovieFile");
}

OSErr AddBlankFrameSamples(lv::MovieWriter& movie, const Rect& bounds, SInt16, SInt32 frameCount)
{
    if (!gAnimationTimes || frameCount <= 0)
        return paramErr;
    const std::size_t width = std::size_t(std::max(1, bounds.right - bounds.left));
    const std::size_t height = std::size_t(std::max(1, bounds.bottom - bounds.top));
    // The frame erased once: the controller needs samples, not pictures.
    const std::vector<uint32_t> blank(width * height, 0xFFFFFFFFu);
    for (SInt32 k = 0; k < frameCount; ++k) {
        if (const OSErr err = movie.add_frame_units(blank.data(), width, frame_units(k, frameCount)); err != noErr)
            return err;
    }
    return noErr;
}

OSErr AddBlankFrameTrack(lv::MovieWriter& movie, const std::string& path, const Rect& bounds, SInt32 frameCount,
    SInt16 depth)
{
    if (!gAnimationTimes || frameCount <= 0)
        return paramErr;
    const std::size_t width = std::size_t(std::max(1, bounds.right - bounds.left));
    const std::size_t height = std::size_t(std::max(1, bounds.bottom - bounds.top));
    if (const OSErr err = movie.open(path, lv::MovieCodec::Animation, width, height, kPreviewMovieTimeScale); err != noErr)
        return err;
    if (const OSErr err = AddBlankFrameSamples(movie, bounds, depth, frameCount); err != noErr)
        return err; // the writer, dropped unfinished, leaves no file
    return movie.finish();
}

OSErr CreateTempMovieFile(std::string* moviePath, SInt32 frameCount)
{
    if (moviePath)
        moviePath->clear();
    const std::string path = PreviewMovieFilePath();
    lv::MovieWriter movie;
    const OSErr err = AddBlankFrameTrack(movie, path, Rect { 0, 0, 1, 1 }, frameCount, 1);
    if (err == noErr && moviePath)
        *moviePath = path;
    return err;
}

void DeletePreviewMovieFile()
{
    (void)lv::remove_path(PreviewMovieFilePath()); // nothing to do when it is gone
}

OSErr CreatePreviewMovie(PreviewMovieController** controller, SInt32 frameCount, void* dialog)
{
    if (!controller)
        return paramErr;
    *controller = nullptr;
    auto made = std::make_unique<PreviewMovieController>();
    if (const OSErr err = CreateTempMovieFile(&made->moviePath, frameCount); err != noErr)
        return err;
    for (SInt32 k = 0; k < frameCount; ++k)
        made->duration += frame_units(k, frameCount);
    made->filter = PreviewMovieActionFilter;
    made->reference = dialog;
    // It loops and plays from the start at once.
    made->looping = true;
    made->playing = true;
    MCIdle(made.get());
    MCIdle(made.get());
    *controller = made.release();
    return noErr;
}

void DisposePreviewMovie(PreviewMovieController* controller)
{
    if (!controller)
        return;
    DeletePreviewMovieFile();
    delete controller;
}

// The movie keeps the event clock's time, so that it plays at the pace of the timers and
// events around it (and of a script's pauses).
void MCIdle(PreviewMovieController* controller) { MCIdleAt(controller, GetCurrentEventTime()); }

void MCIdleAt(PreviewMovieController* controller, double nowSeconds)
{
    if (!controller)
        return;
    if (controller->playing && controller->lastIdle >= 0 && nowSeconds > controller->lastIdle) {
        // Whole units only, the rest carried to the next idle, so that the clock keeps
        // time over many idles (the small tolerance absorbs the seconds' rounding).
        const SInt64 units = SInt64(std::floor((nowSeconds - controller->lastIdle) * kPreviewMovieTimeScale + 1e-6));
        nowSeconds = controller->lastIdle + double(units) / kPreviewMovieTimeScale;
        SInt64 t = controller->time + units;
        if (t >= controller->duration) {
            if (controller->looping && controller->duration > 0)
                t %= controller->duration;
            else {
                // Played to its end: it stays there.
                t = controller->duration;
                controller->playing = false;
            }
        }
        controller->time = t;
    }
    controller->lastIdle = nowSeconds;
    if (controller->filter)
        controller->filter(controller, kPreviewActionIdle, controller->reference);
}

Boolean PreviewMovieActionFilter(PreviewMovieController* controller, SInt16 action, void* dialog)
{
    if (action == kPreviewActionIdle && controller && controller->time != controller->lastShown) {
        ShowAnimationFrameAtTime(dialog, controller->time);
        controller->lastShown = controller->time;
    }
    return false; // the controller goes on with the action
}
