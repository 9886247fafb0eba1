// The Fixed working list and its integer twin seen alike, so that one walk serves both:
// `FixedNodeList` and `IntegerNodeList` name each list's nodes, points and links.
#pragma once

#include "paths/PathServices.h"  // what other folders call here is declared there

#include "paths/PathNodeList.h"

namespace lv {

// Feeds the segments of the nodes from `first` (through `last` when given) to a sink:
// sink.move_to(h, v), sink.line_to(h, v) and sink.curve_to(end, c1, c2). A close is a line
// back to the start of its subpath, which a move records in the list head.
template <class List, class Sink>
void walk_segments(Sink&& sink, SInt32 first = List::first(), SInt32 last = kNoPathNode)
{
    typename List::Pt c1 {}, c2 {};
    for_each_node<List>(
        [&](SInt32 i, const typename List::Node* n) {
            switch (n->kind) {
            case kPathMove:
                sink.move_to(n->h, n->v);
                List::head().subpathStartNode = i;
                break;
            case kPathLine:
                sink.line_to(n->h, n->v);
                break;
            case kPathClose:
                if (const typename List::Node* s = List::node(List::head().subpathStartNode))
                    sink.line_to(s->h, s->v);
                break;
            case kPathControl1:
                c1 = { n->v, n->h };
                break;
            case kPathControl2:
                c2 = { n->v, n->h };
                break;
            case kPathCurveEnd:
                sink.curve_to(typename List::Pt { n->v, n->h }, c1, c2);
                break;
            default:
                break;
            }
        },
        first, last);
}

} // namespace lv
