// The Fixed working list and its integer twin seen alike, so that one walk serves both:
// `FixedNodeList` and `IntegerNodeList` name each list's nodes, points and links.
#pragma once

#include "paths/PathNodeList.h"

namespace lv {

struct FixedNodeList {
    using Node = PathNode;
    using Pt = MyFixedPoint;
    static SInt32 first() { return FirstPathNode(); }
    static SInt32 next(SInt32 i) { return PathNodeNext(i); }
    static SInt32 prev(SInt32 i) { return PathNodePrev(i); }
    static SInt32 count() { return gPathNodeCount; }
    static Node* node(SInt32 i) { return GetPathNode(i); }
    static PathNodeListHead& head() { return gPathNodeList; }
};

struct IntegerNodeList {
    using Node = QDOutlineNode;
    using Pt = Point;
    static SInt32 first() { return FirstQDOutlineNode(); }
    static SInt32 next(SInt32 i) { return QDOutlineNext(i); }
    static SInt32 prev(SInt32 i)
    {
        const Node* n = node(i);
        return n ? SInt32(n->prev) : kNoPathNode;
    }
    static SInt32 count() { return gQDOutlineCount; }
    static Node* node(SInt32 i) { return GetQDOutlineNode(i); }
    static QDOutlineListHead& head() { return gQDOutlineList; }
};

// Calls visit(index, node) for each node from `first` in list order, through `last` when
// it is given; stops at the end of the list or at a link to no entry.
template <class List, class Visit>
void for_each_node(Visit&& visit, SInt32 first = List::first(), SInt32 last = kNoPathNode)
{
    for (SInt32 i = first; i >= 0; i = List::next(i)) {
        typename List::Node* n = List::node(i);
        if (!n)
            break;
        visit(i, n);
        if (i == last)
            break;
    }
}

// Replaces the node's point by what map_point makes of it.
template <class List, class MapPoint>
void map_node_point(typename List::Node* n, MapPoint&& map_point)
{
    typename List::Pt p { n->v, n->h };
    map_point(&p);
    n->v = p.v;
    n->h = p.h;
}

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
