#include "export/AnimationMovie.h"

#include "export/AnimationTimeline.h"
#include "foundation/WorldPixels.h"
#include "foundation/ZQArray.h"
#include "model/AlternateStates.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "render/page/DocumentRendering.h"
#include "render/page/PageGeometry.h"
#include "model/PageViewState.h"
#include "foundation/ProgressState.h"

#include <algorithm>
#include <utility>
#include <vector>

SInt32 lv::movie_scale_for_page(SInt32 percent, Point page)
{
    const SInt32 side = std::max<SInt32>({ page.h, page.v, 1 });
    const SInt32 largest = SInt32(SInt64(kMaxMovieSide) * 100 / side);
    return std::clamp<SInt32>(percent, 1, std::max<SInt32>(largest, 1));
}

namespace {

// One pass over the timeline at `percent`. `lowered` is set to the scale the renderer
// chose instead when it had to lower it (an object too large at the scale asked): the
// frames already made are then at the wrong scale, and the movie is not finished.
OSErr write_frames(const std::string& path, lv::MovieCodec codec, const std::vector<SInt32>& times,
    const lv::SeriesStatesGuard& states, SInt32 percent, SInt32* lowered)
{
    *lowered = 0;
    const Rect page { 0, 0, SInt16(SInt32(gPageSize.v) * percent / 100), SInt16(SInt32(gPageSize.h) * percent / 100) };
    lv::MovieWriter movie;
    OSErr err = noErr;
    for (std::size_t k = 0; err == noErr && k + 1 < times.size(); ++k) {
        states.show_states_at(times[k]);
        GWorldPtr world = nullptr;
        SInt32 scale = percent;
        if (!RenderDocumentForImageExport(&world, nullptr, &page, &scale, true, 32, true, false) || !world) {
            err = gCancelLatched ? userCanceledErr : memFullErr;
        } else if (scale != percent) {
            *lowered = scale;
            err = paramErr;
        } else {
            std::vector<UInt32> words;
            std::size_t width = 0, height = 0;
            if (!lv::world_words(world, words, width, height, true))
                err = memFullErr;
            if (err == noErr && k == 0)
                err = movie.open(path, codec, width, height);
            if (err == noErr)
                err = movie.add_frame(words.data(), width, int(times[k + 1] - times[k]));
        }
        if (world)
            DisposeGWorld(world);
    }
    if (err == noErr)
        err = movie.finish();
    return err;
}

}

OSErr ExportAnimationMovie(const FSSpec* fsSpec, lv::MovieCodec codec, SInt32 percent)
{
    if (!fsSpec || percent <= 0)
        return paramErr;
    // The timeline is built for this export only.
    std::vector<SInt32> times;
    if (OSErr err = lv::animation_export_times(times))
        return err;
    lv::SeriesStatesGuard states(true);
    // Every frame is the whole page at one scale: the one asked, within the movie's frame
    // size, or the lower one the renderer takes for an object too large at it (a frame of
    // another state may need it lower still: the movie then starts again at that).
    percent = lv::movie_scale_for_page(percent, gPageSize);
    const std::string path = lv::path_from_spec(*fsSpec);
    for (;;) {
        SInt32 lowered = 0;
        const OSErr err = write_frames(path, codec, times, states, percent, &lowered);
        if (lowered <= 0 || lowered >= percent)
            return err;
        percent = lowered;
    }
}
