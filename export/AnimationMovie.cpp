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

#include <utility>
#include <vector>

OSErr ExportAnimationMovie(const FSSpec* fsSpec, lv::MovieCodec codec, SInt32 percent)
{
    if (!fsSpec || percent <= 0)
        return paramErr;
    // The timeline is built for this export only.
    std::vector<SInt32> times;
    if (OSErr err = lv::animation_export_times(times))
        return err;
    lv::SeriesStatesGuard states(true);
    const Rect page { 0, 0, SInt16(SInt32(gPageSize.v) * percent / 100), SInt16(SInt32(gPageSize.h) * percent / 100) };
    lv::MovieWriter movie;
    OSErr err = noErr;
    for (std::size_t k = 0; err == noErr && k + 1 < times.size(); ++k) {
        states.show_states_at(times[k]);
        GWorldPtr world = nullptr;
        SInt32 scale = percent;
        // Every frame is the whole page at the same scale.
        if (!RenderDocumentForImageExport(&world, nullptr, &page, &scale, true, 32, true, false) || !world || scale != percent) {
            err = gCancelLatched ? userCanceledErr : memFullErr;
        } else {
            std::vector<UInt32> words;
            std::size_t width = 0, height = 0;
            if (!lv::world_words(world, words, width, height, true))
                err = memFullErr;
            if (err == noErr && k == 0)
                err = movie.open(lv::path_from_spec(*fsSpec), codec, width, height);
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
