// The animation timeline: the sorted set of every instant at which an animated object of
// the current document changes state, in hundredths of a second from the start. Every
// exporter of an animation reads its frames from it: frame k runs from item k to item
// k + 1 (items count from 1), so the frame count is the item count minus one.
#pragma once

#include "export/ExportServices.h"  // what other folders call here is declared there
#include "model/ObjectAccess.h"
#include "platform/core/MacTypes.h"

#include <utility>
#include <vector>

class ZQArray;

// Null before the first build; each build replaces it.
extern ZQArray* gAnimationTimes;

// Rebuilds gAnimationTimes from the current document. An empty list is a valid result;
// false only when no list could be made.
bool BuildAnimationTimeline(bool includeTweens);
// Deletes the timeline (quit, and the tests' reset).
void DisposeAnimationTimeline();
// Adds value unless the list already holds it; true when added.
bool AddTimeIfAbsent(ZQArray* list, SInt32 value);
// The 0-based state of an animated object showing at `time`, its series laid end to end
// and repeated at most 50 times; 0 when no state holds the time or the object is not an
// animation.
SInt32 GetAnimationStateAtTime(ObjectRecHandle object, SInt32 time);

// The frames of an animation reduced to the distinct combinations of object states, so
// that each combination needs rendering only once. The table takes the timeline it
// builds over from gAnimationTimes, which is left empty.
struct AnimationFrameTable {
    ZQArray* times = nullptr;
    ZQArray* frameCombinations = nullptr; // one 0-based combination index per frame
    ZQArray* combinations = nullptr; // signatures: object count, then one state per object
    SInt32 timeCount = 0;
    SInt32 frameCount = 0;
    SInt32 combinationCount = 0;
    SInt32 currentTime = 0;
    SInt32 objectCount = 0;
    SInt32 signatureSize = 0;
    std::vector<UInt8> signature;
    std::vector<UInt8> scratchSignature;

    explicit AnimationFrameTable(bool includeTweens);
    ~AnimationFrameTable();
    AnimationFrameTable(const AnimationFrameTable&) = delete;
    AnimationFrameTable& operator=(const AnimationFrameTable&) = delete;

    // The 0-based index of the signature in the combination list, added at the end when new.
    SInt32 FindOrAddFrameSignature(const UInt8* candidate);
};

namespace lv {
// The state every object with a series shows (only animations when animationsOnly), shown
// again when the guard ends. Objects change places in the list as their states switch,
// so each is found again by its series record, which all its states share. The window
// may have drawn a state shown meanwhile: when any other was shown, the front document
// window is drawn again at the end.
class SeriesStatesGuard {
public:
    explicit SeriesStatesGuard(bool animationsOnly);
    ~SeriesStatesGuard();
    SeriesStatesGuard(const SeriesStatesGuard&) = delete;
    SeriesStatesGuard& operator=(const SeriesStatesGuard&) = delete;

    // Every animation shows its state at `time`.
    void show_states_at(SInt32 time) const;

private:
    bool m_animationsOnly;
    std::vector<std::pair<Handle, SInt32>> m_states;
    mutable bool m_switched = false;
};

// The timeline's instants, built for the caller and not kept; false when no timeline
// could be made.
bool animation_times(std::vector<SInt32>& times);
// animation_export_times (ExportServices.h): the instants of an animation export.
}
