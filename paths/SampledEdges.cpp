/*
 * Holds the one shared set of edge tables, in Fixed and integer form, and can clear it or keep a
 * copy. A SampledEdgesSaver takes its copy when constructed and writes it back when destroyed, so
 * whatever is sampled in between is lost. Nested savers must end in reverse order, as scoped
 * objects do.
 */
#include "paths/SampledEdges.h"

#include <algorithm>
#include <iterator>

SInt16 gEdgeSampleCount = kMaxEdgeSamples;
MyFixedPoint gTopEdgePoints[kMaxEdgeSamples + 1];
Fixed gTopEdgeLengths[kMaxEdgeSamples];
MyFixedPoint gBottomEdgePoints[kMaxEdgeSamples + 1];
Fixed gBottomEdgeLengths[kMaxEdgeSamples];
Point gTopEdgeQDPoints[kMaxEdgeSamples + 1];
SInt16 gTopEdgeQDLengths[kMaxEdgeSamples];
Point gBottomEdgeQDPoints[kMaxEdgeSamples + 1];
SInt16 gBottomEdgeQDLengths[kMaxEdgeSamples];

namespace {
// Taking the arrays by reference with one shared N makes tables of different sizes a compile
// error.
template<typename T, std::size_t N>
void copy_table(const T (&from)[N], T (&to)[N])
{
    std::copy(std::begin(from), std::end(from), std::begin(to));
}
}

void lv::reset_sampled_edges()
{
    gEdgeSampleCount = kMaxEdgeSamples;
    std::fill(std::begin(gTopEdgePoints), std::end(gTopEdgePoints), MyFixedPoint {});
    std::fill(std::begin(gTopEdgeLengths), std::end(gTopEdgeLengths), 0);
    std::fill(std::begin(gBottomEdgePoints), std::end(gBottomEdgePoints), MyFixedPoint {});
    std::fill(std::begin(gBottomEdgeLengths), std::end(gBottomEdgeLengths), 0);
    std::fill(std::begin(gTopEdgeQDPoints), std::end(gTopEdgeQDPoints), Point {});
    std::fill(std::begin(gTopEdgeQDLengths), std::end(gTopEdgeQDLengths), 0);
    std::fill(std::begin(gBottomEdgeQDPoints), std::end(gBottomEdgeQDPoints), Point {});
    std::fill(std::begin(gBottomEdgeQDLengths), std::end(gBottomEdgeQDLengths), 0);
}

lv::SampledEdgesSaver::SampledEdgesSaver()
    : m_count(gEdgeSampleCount)
{
    copy_tables(false);
}

lv::SampledEdgesSaver::~SampledEdgesSaver()
{
    // The count goes back with the tables, since it tells how many of their entries are in use.
    gEdgeSampleCount = m_count;
    copy_tables(true);
}

void lv::SampledEdgesSaver::copy_tables(bool restore)
{
    // Both directions share the list of tables below, so a table added there is saved and restored
    // alike. The auto& parameters keep the array sizes that copy_table needs.
    auto copy = [restore](auto& global, auto& kept) {
        if (restore)
            copy_table(kept, global);
        else
            copy_table(global, kept);
    };
    copy(gTopEdgePoints, m_topPoints);
    copy(gTopEdgeLengths, m_topLengths);
    copy(gBottomEdgePoints, m_bottomPoints);
    copy(gBottomEdgeLengths, m_bottomLengths);
    copy(gTopEdgeQDPoints, m_topQDPoints);
    copy(gTopEdgeQDLengths, m_topQDLengths);
    copy(gBottomEdgeQDPoints, m_bottomQDPoints);
    copy(gBottomEdgeQDLengths, m_bottomQDLengths);
}
