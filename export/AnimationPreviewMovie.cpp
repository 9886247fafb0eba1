/*
 * Writes a blank movie whose frame lengths copy the animation timeline. CreateTempMovieFile
 * chooses the path and owns the writer, AddBlankFrameTrack opens and finishes it, and
 * AddBlankFrameSamples adds the frames in between. The lengths are read from gAnimationTimes, so
 * the timeline must be built first and still be held: without it nothing is opened and the result
 * is paramErr.
 */
#include "export/AnimationPreviewMovie.h"

#include "export/AnimationTimeline.h"
#include "foundation/ZQArray.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// Hundredths of a second (the timeline's unit) in units of the preview time scale.
constexpr SInt32 kUnitsPerHundredth = kPreviewMovieTimeScale / 100;

// Items count from 1. A missing timeline or an item that cannot be read gives 0.
SInt32 timeline_item(long index)
{
    SInt32 value = 0;
    if (!gAnimationTimes || !gAnimationTimes->ReadItem(index, &value))
        return 0;
    return value;
}

}

std::string PreviewMovieFilePath()
{
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec)
        folder = "/tmp";
    return (folder / "ZQTempMovieFile").string();
}

OSErr AddBlankFrameSamples(lv::MovieWriter& movie, const Rect& bounds, SInt16, SInt32 frameCount)
{
    if (!gAnimationTimes || frameCount <= 0)
        return paramErr;
    // An empty or inverted rectangle still gives a frame one pixel wide and high.
    const std::size_t width = std::size_t(std::max(1, bounds.right - bounds.left));
    const std::size_t height = std::size_t(std::max(1, bounds.bottom - bounds.top));
    // The frame erased once: the controller needs samples, not pictures.
    const std::vector<uint32_t> blank(width * height, 0xFFFFFFFFu);
    for (SInt32 k = 0; k < frameCount; ++k) {
        // Items 0, 50, 120 give frames of 300 and 420 units. A third frame would read the absent
        // item 4 as 0 and come to -720, which the clamp below turns into 0.
        const SInt64 units
            = frameCount == 1 ? 0 : SInt64(timeline_item(k + 2)) * kUnitsPerHundredth - SInt64(timeline_item(k + 1)) * kUnitsPerHundredth;
        if (const OSErr err = movie.add_frame_units(blank.data(), width, std::max<SInt64>(units, 0)); err != noErr)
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
    std::error_code ec;
    std::filesystem::remove(PreviewMovieFilePath(), ec); // nothing to do when it is gone
}
