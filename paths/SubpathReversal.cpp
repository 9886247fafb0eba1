#include "paths/SubpathReversal.h"

#include "foundation/geometry/PlaneGeometry.h"
#include "paths/CurveDrawing.h"
#include "paths/PathNodeList.h"

#include <vector>

namespace {

struct NewNode {
    Fixed v, h;
    UInt16 kind;
};

// True when `last` is reached from `first` along next links.
bool is_run(SInt32 first, SInt32 last, SInt32* length)
{
    *length = 0;
    for (SInt32 i = first; i >= 0; i = PathNodeNext(i)) {
        ++*length;
        if (i == last)
            return true;
    }
    return false;
}

}

void ReverseSubpath(SInt32 first, SInt32 last, SInt32* lastIndex)
{
    SInt32 length;
    if (!GetPathNode(first) || !GetPathNode(last) || !is_run(first, last, &length))
        return;
    gPathNodeList.stateFlags |= 0x0200;

    std::vector<NewNode> out;
    const PathNode* l = GetPathNode(last);
    out.push_back({ l->v, l->h, kPathMove });
    bool closeSeen = false;
    auto point_of = [](SInt32 i) { return GetPathNode(i); };
    for (SInt32 x = last; x >= 0;) {
        const PathNode* n = GetPathNode(x);
        SInt32 before = PathNodePrev(x);
        const PathNode* b = point_of(before);
        bool stop = x == first;
        switch (n->kind) {
        case kPathLine:
        case kPathClose:
            if (b) {
                UInt16 kind = closeSeen && b->kind == kPathMove && n->kind != kPathClose ? kPathClose : kPathLine;
                out.push_back({ b->v, b->h, kind });
            }
            if (n->kind == kPathClose)
                closeSeen = true;
            break;
        case kPathCurveEnd: {
            SInt32 c2 = before, c1 = PathNodePrev(c2), start = PathNodePrev(c1);
            const PathNode *p2 = point_of(c2), *p1 = point_of(c1), *s = point_of(start);
            if (!p2 || !p1 || !s || p2->kind != kPathControl2 || p1->kind != kPathControl1)
                return; // not a well-formed curve: leave the list alone
            out.push_back({ p2->v, p2->h, kPathControl1 });
            out.push_back({ p1->v, p1->h, kPathControl2 });
            out.push_back({ s->v, s->h, UInt16(closeSeen && s->kind == kPathMove ? kPathClose : kPathCurveEnd) });
            stop = stop || c2 == first || c1 == first;
            before = c1;
            break;
        }
        case kPathMove:
            closeSeen = false;
            break;
        default:
            break;
        }
        if (stop)
            break;
        x = before;
    }

    if (!EnsurePathNodeRoom(SInt32(out.size())))
        return;
    SInt32 beforeFirst = PathNodePrev(first);
    SInt32 afterLast = PathNodeNext(last);
    SInt32 firstNew = gPathNodeCount;
    for (const NewNode& n : out)
        TakePathNodeEntry(n.h, n.v, n.kind, kPathNodeSmooth);
    // Unlink the old stretch, then link the copy in its place.
    for (SInt32 i = first;;) {
        SInt32 next = PathNodeNext(i);
        RemovePathNode(i);
        if (i == last)
            break;
        i = next;
    }
    SInt32 after = beforeFirst;
    for (SInt32 i = firstNew; i < gPathNodeCount; ++i) {
        InsertNodeAfter(i, after);
        after = i;
    }
    (void)afterLast;
    gPathCurrentPoint = { out.back().v, out.back().h };
    *lastIndex = gPathNodeCount - 1;
}

namespace {

// True when i is linked into the list (reachable from the head).
bool is_linked(SInt32 i)
{
    SInt32 guard = gPathNodeCount + 1;
    for (SInt32 x = FirstPathNode(); x >= 0 && guard-- > 0; x = PathNodeNext(x)) {
        if (x == i)
            return true;
    }
    return false;
}

Fixed distance(const PathNode* a, const PathNode* b)
{
    return FixedPointDistance(a->h, b->h, a->v, b->v);
}

}

void JoinPenSubpath(SInt32 pen, SInt32 node, SInt32 start, SInt32 end)
{
    const PathNode *p = GetPathNode(pen), *n = GetPathNode(node), *s = GetPathNode(start), *e = GetPathNode(end);
    if (!p || !n || !s || !e || start == end)
        return;
    SInt32 length = 0;
    if (!is_linked(node) || !is_linked(start) || !is_run(start, end, &length))
        return;
    for (SInt32 i = start;; i = PathNodeNext(i)) {
        if (i == node)
            return;
        if (i == end)
            break;
    }
    Fixed toNode = distance(p, n), toStart = distance(p, s), toEnd = distance(p, e);
    if (toNode <= toStart && toNode <= toEnd)
        return;
    const Fixed penH = p->h, penV = p->v;
    // Room for the reversed copy and the close, so neither can fail half-way.
    if (!EnsurePathNodeRoom(length + 1))
        return;

    if (toStart < toEnd) {
        // Turn the other subpath round so that its end is the one near the pen. The
        // reversed copy replaces the old nodes, so the join continues with the copy.
        FramePathNodeList();
        SInt32 firstNew = gPathNodeCount;
        SInt32 lastNew = kNoPathNode;
        ReverseSubpath(start, end, &lastNew);
        FramePathNodeList();
        if (lastNew < 0)
            return;
        start = firstNew;
        end = lastNew;
    }

    if (PathNodeNext(node) != start) {
        // Move the stretch start..end to follow N.
        std::vector<SInt32> stretch;
        for (SInt32 i = start;; i = PathNodeNext(i)) {
            stretch.push_back(i);
            if (i == end)
                break;
        }
        for (SInt32 i : stretch)
            RemovePathNode(i);
        SInt32 after = node;
        for (SInt32 i : stretch) {
            InsertNodeAfter(i, after);
            after = i;
        }
    }
    // N takes the start's point and place: the start's move node drops out.
    PathNode* nn = GetPathNode(node);
    const PathNode* ss = GetPathNode(start);
    nn->h = ss->h;
    nn->v = ss->v;
    RemovePathNode(start);

    SInt32 close = TakePathNodeEntry(penH, penV, kPathClose, kPathNodeSmooth);
    if (close >= 0)
        InsertNodeAfter(close, end);
}
