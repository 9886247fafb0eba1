#include "export/AnimationMovie.h"

#include "export/AnimationTimeline.h"
#include "foundation/WorldPixels.h"
#include "foundation/ZQArray.h"
#include "model/AlternateStates.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "render/DocumentRendering.h"
#include "render/PageGeometry.h"
#include "shell/PageViewState.h"
#include "shell/ProgressDialog.h"

#include <utility>
#include <vector>

namespace {

constexpr unsigned kAnimationSeries = 2;

bool is_animation(ObjectRecHandle h) { return h && *h && (*h)->alternateStatesH && (*h)->imageSeriesType() == kAnimationSeries; }

// The object of the list that shows a state of the series, or null.
ObjectRecHandle shown_object(Handle series)
{
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h))
        if (is_animation(h) && Handle((*h)->alternateStatesH) == series)
            return h;
    return nullptr;
}

// Every animated object's state as it was; shown again when the export ends. Objects
// change places in the list as their states switch, so each is found again by its
// series record, which all its states share.
class AnimationStatesGuard {
public:
    AnimationStatesGuard()
    {
        for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h))
            if (is_animation(h)) {
                SInt32 count = 0, index = 0;
                GetAlternateStateIndex(h, &count, &index);
                m_states.emplace_back(Handle((*h)->alternateStatesH), index);
            }
    }
    ~AnimationStatesGuard()
    {
        for (auto& [series, index] : m_states)
            if (ObjectRecHandle h = shown_object(series))
                SwitchToAlternateState(h, UInt32(index), false);
    }
    AnimationStatesGuard(const AnimationStatesGuard&) = delete;
    AnimationStatesGuard& operator=(const AnimationStatesGuard&) = delete;

    void show_states_at(SInt32 time) const
    {
        for (auto& entry : m_states)
            if (ObjectRecHandle h = shown_object(entry.first))
                SwitchToAlternateState(h, UInt32(GetAnimationStateAtTime(h, time)), false);
    }

private:
    std::vector<std::pair<Handle, SInt32>> m_states;
};

}

OSErr ExportAnimationMovie(const FSSpec* fsSpec, lv::MovieCodec codec, SInt32 percent)
{
    if (!fsSpec || percent <= 0)
        return paramErr;
    if (!BuildAnimationTimeline(false))
        return memFullErr;
    std::vector<SInt32> times;
    for (long i = 1; gAnimationTimes && i <= gAnimationTimes->CountItems(); ++i) {
        SInt32 t = 0;
        gAnimationTimes->ReadItem(i, &t);
        times.push_back(t);
    }
    // The timeline is built for this export only.
    DisposeAnimationTimeline();
    if (times.size() < 2)
        return paramErr;
    AnimationStatesGuard states;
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
