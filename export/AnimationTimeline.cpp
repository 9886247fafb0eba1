/*
 * Collects the instants at which animated objects change state, finds the state showing at a given
 * time, and switches objects to it for an export. BuildAnimationTimeline replaces the shared list
 * gAnimationTimes; AnimationFrameTable takes that list over, while animation_times copies it out
 * and disposes of it. SeriesStatesGuard acts on the document's objects: it notes their states when
 * made, show_states_at changes them, and its destructor puts them back.
 */
#include "export/AnimationTimeline.h"

#include "export/FrameTiming.h"
#include "foundation/ResetRegistry.h"
#include "foundation/ZQArray.h"
#include "model/AlternateStateRec.h"
#include "model/AlternateStates.h"
#include "model/ObjectList.h"
#include "model/WindowTable.h"
#include "platform/core/MacErrors.h"

#include <cstring>
#include <new>

ZQArray* gAnimationTimes = nullptr;

namespace {

// A repeating series fills the length of the longest one, but never more than this many
// times: the work of a build is quadratic in its distinct times.
constexpr SInt32 kMaxSeriesRepeats = 1000;
// Ends the search for a time that no state holds, which would never finish for a series whose
// states all last 0. A series 100 long is thus followed up to time 4999.
constexpr SInt32 kMaxStatePasses = 50;

// Must hold before state_count or state_at is called, as neither checks the series record.
bool animated_with_states(ObjectRecHandle h)
{
    return IsAnimationSeries(h) && (*h)->alternateStatesH && (*(*h)->alternateStatesH)->stateCount() > 0;
}

SInt16 state_count(ObjectRecHandle h) { return (*(*h)->alternateStatesH)->stateCount(); }

ObjectRecHandle state_at(ObjectRecHandle h, SInt32 i) { return (*(*h)->alternateStatesH)->states[i]; }

SInt32 state_duration(ObjectRecHandle state) { return DurationFromSlider(SInt16((*state)->durationSliderVal())); }

// Tween points split a state into k + 1 equal steps, computed in single precision.
void add_tweens(ZQArray* list, ObjectRecHandle state, SInt32 start, SInt32 duration)
{
    const SInt32 k = (*state)->zqExtraInfo.numTweenFrames();
    if (k <= 0)
        return;
    // A state starting at 0 and lasting 100 with 2 tweens has a step of 33.33 and adds 33 and 66,
    // the fractions being cut off. Steps shorter than one unit can fall on the same instant, which
    // is then added once.
    const float step = float(duration) / float(k + 1);
    for (SInt32 j = 1; j <= k; ++j)
        AddTimeIfAbsent(list, start + SInt32(step * float(j)));
}

// The list is sorted, so its last item is the latest instant; an empty list gives 0.
SInt32 last_time(ZQArray* list)
{
    SInt32 value = 0;
    if (list->CountItems() > 0)
        list->ReadItem(list->CountItems(), &value);
    return value;
}

void fill_timeline(ZQArray* list, bool includeTweens)
{
    // One run of every series.
    for (ObjectRecHandle h = gTopObjectHandle; h; h = (*h)->NextObjectRecH) {
        if (!animated_with_states(h))
            continue;
        const SInt32 count = state_count(h);
        SInt32 t = 0;
        for (SInt32 i = 0; i < count; ++i) {
            ObjectRecHandle state = state_at(h, i);
            // An empty slot takes no time. GetAnimationStateAtTime skips it in the same way, which
            // keeps its times in step with this list.
            if (!state)
                continue;
            const SInt32 d = state_duration(state), end = t + d;
            if (includeTweens && i < count - 1)
                add_tweens(list, state, t, d);
            AddTimeIfAbsent(list, t);
            AddTimeIfAbsent(list, end);
            t = end;
        }
    }
    // Taken only after every series has run once, because the second pass needs the end of the
    // longest one.
    const SInt32 total = last_time(list);

    // The shorter series run again until the longest one ends.
    for (ObjectRecHandle h = gTopObjectHandle; h; h = (*h)->NextObjectRecH) {
        if (!animated_with_states(h))
            continue;
        const SInt32 count = state_count(h);
        SInt32 cycle = 0;
        for (SInt32 i = 0; i < count; ++i) {
            if (ObjectRecHandle state = state_at(h, i))
                cycle += state_duration(state);
        }
        // A series without length adds no further instants, and would divide by zero below.
        if (cycle == 0)
            continue;
        // With a total of 300, a series of two states of 50 has a cycle of 100 and may run 4 more
        // times. It starts at 100, adds 150, 200 and 250, and stops at the state that would end at
        // 300.
        const SInt32 repeats = std::min(total / cycle + 1, kMaxSeriesRepeats);
        SInt32 t = cycle;
        bool reachedEnd = false;
        for (SInt32 r = 0; r < repeats && !reachedEnd; ++r) {
            for (SInt32 i = 0; i < count; ++i) {
                ObjectRecHandle state = state_at(h, i);
                if (!state)
                    continue;
                const SInt32 d = state_duration(state), end = t + d;
                // The start of this state is already listed as the end of the one before, and an
                // end past the total would lengthen the timeline.
                if (end >= total) {
                    reachedEnd = true;
                    break;
                }
                AddTimeIfAbsent(list, t);
                AddTimeIfAbsent(list, end);
                if (includeTweens)
                    add_tweens(list, state, t, d);
                t = end;
            }
        }
    }
}

}

// A repeated instant would make a frame of length 0, since frames run from one item to the next.
bool AddTimeIfAbsent(ZQArray* list, SInt32 value)
{
    for (long i = 1; i <= list->CountItems(); ++i) {
        SInt32 item = 0;
        list->ReadItem(i, &item);
        if (item == value)
            return false;
    }
    list->AppendItem(&value, sizeof value);
    return true;
}

void DisposeAnimationTimeline()
{
    delete gAnimationTimes;
    // Cleared so that a second call does no harm and readers can test for a missing timeline.
    gAnimationTimes = nullptr;
}
const lv::RegisterReset g_reset_animation_timeline("animation timeline", 30, DisposeAnimationTimeline);

bool BuildAnimationTimeline(bool includeTweens)
{
    DisposeAnimationTimeline();
    try {
        gAnimationTimes = new ZQArray(4, nullptr, true);
        fill_timeline(gAnimationTimes, includeTweens);
    } catch (const std::bad_alloc&) {
        // A half-built timeline would give frames of the wrong length: none is better.
        DisposeAnimationTimeline();
        return false;
    }
    return true;
}

SInt32 GetAnimationStateAtTime(ObjectRecHandle object, SInt32 time)
{
    if (!object || !animated_with_states(object))
        return 0;
    const SInt32 count = state_count(object);
    SInt32 start = 0;
    for (SInt32 pass = 0; pass < kMaxStatePasses; ++pass) {
        for (SInt32 i = 0; i < count; ++i) {
            ObjectRecHandle state = state_at(object, i);
            if (!state)
                continue;
            const SInt32 end = start + state_duration(state);
            // The end belongs to the next state: with two states of 50, time 50 gives state 1 and
            // time 100 gives state 0 of the second pass. A state lasting 0 is never returned.
            if (time >= start && time < end)
                return i;
            start = end;
        }
    }
    return 0;
}

// ---- Frame combination table ---------------------------------------------------------

AnimationFrameTable::AnimationFrameTable(bool includeTweens)
{
    // Unsorted, because an item's place in this list is its frame number.
    frameCombinations = new ZQArray(4, nullptr, false);
    if (BuildAnimationTimeline(includeTweens)) {
        times = gAnimationTimes;
        // The table now owns the list and deletes it in its destructor; left in the global, the
        // next build would delete it too.
        gAnimationTimes = nullptr;
    } else {
        // An empty list lets the code below run unchanged and end with no frames.
        times = new ZQArray(4, nullptr, true);
    }
    objectCount = CountObjects();
    signatureSize = objectCount + 1;
    // Signatures compare as whole byte strings, so the list keeps them unsorted.
    combinations = new ZQArray(signatureSize, nullptr, false);
    signature.assign(size_t(signatureSize), 0);
    scratchSignature.assign(size_t(signatureSize), 0);
    timeCount = SInt32(times->CountItems());
    // Frames lie between instants, so 4 instants make 3 frames. The test keeps an empty list from
    // giving -1.
    frameCount = timeCount > 0 ? timeCount - 1 : 0;
    for (SInt32 k = 1; k <= frameCount; ++k) {
        times->ReadItem(k, &currentTime);
        signature[0] = UInt8(objectCount);
        SInt32 n = 0;
        // Objects that are not animated take a byte as well, holding 0. Two objects in states 1
        // and 0 give the signature 2, 1, 0.
        for (ObjectRecHandle h = gTopObjectHandle; h && n < objectCount; h = (*h)->NextObjectRecH, ++n)
            signature[size_t(n + 1)] = UInt8(GetAnimationStateAtTime(ResolveListObject(h), currentTime));
        SInt32 index = FindOrAddFrameSignature(signature.data());
        frameCombinations->AppendItem(&index, sizeof index);
    }
    combinationCount = SInt32(combinations->CountItems());
}

AnimationFrameTable::~AnimationFrameTable()
{
    delete frameCombinations;
    delete combinations;
    delete times;
}

// The candidate must be signatureSize bytes long and must not be scratchSignature, which each
// comparison overwrites. List items count from 1 but the result from 0, hence the subtraction.
SInt32 AnimationFrameTable::FindOrAddFrameSignature(const UInt8* candidate)
{
    for (long i = 1; i <= combinations->CountItems(); ++i) {
        combinations->ReadItem(i, scratchSignature.data());
        if (std::memcmp(scratchSignature.data(), candidate, size_t(signatureSize)) == 0)
            return SInt32(i - 1);
    }
    combinations->AppendItem(candidate, signatureSize);
    return SInt32(combinations->CountItems() - 1);
}

namespace lv {

namespace {

constexpr unsigned kAnimationSeriesType = 2;

bool has_series(ObjectRecHandle h, bool animationsOnly)
{
    return h && *h && (*h)->alternateStatesH && (!animationsOnly || (*h)->imageSeriesType() == kAnimationSeriesType);
}

// Gives the first listed object with this series record, or null when there is none, in which case
// callers pass the series over.
ObjectRecHandle shown_object(Handle series, bool animationsOnly)
{
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = next_of(h))
        if (has_series(h, animationsOnly) && Handle((*h)->alternateStatesH) == series)
            return h;
    return nullptr;
}

}

SeriesStatesGuard::SeriesStatesGuard(bool animationsOnly)
    : m_animationsOnly(animationsOnly)
{
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = next_of(h))
        if (has_series(h, animationsOnly)) {
            SInt32 count = 0, index = 0;
            GetAlternateStateIndex(h, &count, &index);
            m_states.emplace_back(Handle((*h)->alternateStatesH), index);
        }
}

SeriesStatesGuard::~SeriesStatesGuard()
{
    for (auto& [series, index] : m_states)
        if (ObjectRecHandle h = shown_object(series, m_animationsOnly))
            m_switched |= SwitchToAlternateState(h, UInt32(index), false) != 0;
    if (m_switched)
        InvalidateWindowContent(gFrontDocumentWindow);
}

// Looks up animations only, so a guard that also holds other series leaves those as they are.
void SeriesStatesGuard::show_states_at(SInt32 time) const
{
    for (auto& entry : m_states)
        if (ObjectRecHandle h = shown_object(entry.first, true))
            m_switched |= SwitchToAlternateState(h, UInt32(GetAnimationStateAtTime(h, time)), false) != 0;
}

// Goes through the shared gAnimationTimes, so a timeline held there before the call is lost and
// the pointer is null afterwards.
bool animation_times(std::vector<SInt32>& times)
{
    times.clear();
    if (!BuildAnimationTimeline(false))
        return false;
    for (long i = 1; gAnimationTimes && i <= gAnimationTimes->CountItems(); ++i) {
        SInt32 t = 0;
        gAnimationTimes->ReadItem(i, &t);
        times.push_back(t);
    }
    DisposeAnimationTimeline();
    return true;
}

OSErr animation_export_times(std::vector<SInt32>& times)
{
    if (!animation_times(times))
        return memFullErr;
    // A single instant bounds no frame, so at least two are needed.
    return times.size() < 2 ? OSErr(paramErr) : OSErr(noErr);
}

}
