// The prepared shape's top and bottom edges sampled into point tables with cumulative
// lengths: gEdgeSampleCount + 1 points and gEdgeSampleCount lengths per edge.
#pragma once

#include "paths/PathServices.h"  // what other folders call here is declared there

#include "foundation/geometry/FixedPoint.h"

namespace lv {
// Puts the tables back to their start-up state: no profile, 40 samples an edge.
void reset_sampled_edges();

// The edge tables double as the user's edge profile (the curve that ramps and levels are
// mapped through) and as scratch space where a curved shape is sampled while its outline
// is built. Code that samples a shape for its own use keeps one of these in scope, so the
// profile is as it was afterwards.
class SampledEdgesSaver {
public:
    SampledEdgesSaver();
    ~SampledEdgesSaver();
    SampledEdgesSaver(const SampledEdgesSaver&) = delete;
    SampledEdgesSaver& operator=(const SampledEdgesSaver&) = delete;

private:
    void copy_tables(bool restore);

    SInt16 m_count;
    MyFixedPoint m_topPoints[kMaxEdgeSamples + 1];
    Fixed m_topLengths[kMaxEdgeSamples];
    MyFixedPoint m_bottomPoints[kMaxEdgeSamples + 1];
    Fixed m_bottomLengths[kMaxEdgeSamples];
    Point m_topQDPoints[kMaxEdgeSamples + 1];
    SInt16 m_topQDLengths[kMaxEdgeSamples];
    Point m_bottomQDPoints[kMaxEdgeSamples + 1];
    SInt16 m_bottomQDLengths[kMaxEdgeSamples];
};
}
