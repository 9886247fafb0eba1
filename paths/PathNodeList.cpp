/*
 * Keeps the working path and its integer twin as two doubly linked lists whose nodes sit in
 * growable arrays and link by index. A new node gets its entry from TakePathNodeEntry, which grows
 * the arrays when needed, and link_after then splices it in; the subpath, selection and smoothing
 * code walks those links. Both arrays share one size, gNodeArraySize, while each list has its own
 * head and its own count of entries handed out. ResetPathNodeList or ResetQDOutlineList has to run
 * before a list is built, since they allocate missing arrays and close the head on itself. A
 * single snapshot can hold the path's entries and head for a later restore.
 */
#include "paths/PathNodeList.h"

#include "foundation/BusyCursorState.h"
#include "paths/GlyphOutlines.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

// Entries below gPathNodeCount have been handed out. That includes entries unlinked since, so
// array order and path order can differ.
std::vector<PathNode> s_nodes;
std::vector<QDOutlineNode> s_qdNodes;

// The head is copied with the entries because its prev and next are indexes into them; either half
// alone describes no complete list.
struct PathSnapshot {
    bool valid = false;
    SInt32 count = 0;
    std::vector<PathNode> nodes;
    PathNodeListHead head;
};
PathSnapshot s_snapshot;

// Both vectors get the same length because gNodeArraySize bounds the two of them. If the second
// resize throws, the first is already longer, but the size stays at its old value and every index
// below it is still good in both.
bool resize_arrays(SInt32 entries)
{
    try {
        s_qdNodes.resize(std::size_t(entries));
        s_nodes.resize(std::size_t(entries));
    } catch (const std::bad_alloc&) {
        return false;
    }
    gNodeArraySize = entries;
    // The limit sits 1000 entries below the end: 24800 entries give 23800, so growth is tried well
    // before the array is full.
    gNodeGrowthLimit = entries - kNodeArrayHeadroom;
    return true;
}

// Tests only that the entry was handed out, not that it is linked. The head (-1) and kNoPathNode
// (-2) both fail.
bool valid_entry(SInt32 i)
{
    return i >= 0 && i < gPathNodeCount;
}

// Links are indexes kept in the records' 32-bit link fields.
SInt32 nx(SInt32 i)
{
    return SInt32(s_nodes[std::size_t(i)].next);
}

SInt32 pv(SInt32 i)
{
    return SInt32(s_nodes[std::size_t(i)].prev);
}

// Link access that treats the head as a node.
SInt32 next_of(SInt32 i)
{
    return i == kPathListHead ? gPathNodeList.next : nx(i);
}

SInt32 prev_of(SInt32 i)
{
    return i == kPathListHead ? gPathNodeList.prev : pv(i);
}

void set_next(SInt32 i, SInt32 to)
{
    if (i == kPathListHead)
        gPathNodeList.next = to;
    else
        s_nodes[std::size_t(i)].next = UInt32(to);
}

void set_prev(SInt32 i, SInt32 to)
{
    if (i == kPathListHead)
        gPathNodeList.prev = to;
    else
        s_nodes[std::size_t(i)].prev = UInt32(to);
}

bool linkable(SInt32 i)
{
    return i == kPathListHead || valid_entry(i);
}

// The old successor is read first, because set_next(after, node) overwrites the only link to it.
// In an empty list, after and following are both -1, so node 0 ends with both links at -1 and the
// head points to 0 on both sides.
void link_after(SInt32 node, SInt32 after)
{
    SInt32 following = next_of(after);
    set_prev(node, after);
    set_next(node, following);
    set_next(after, node);
    set_prev(following, node);
}

// Kinds 1 to 3 (move, line, curve end) lie on the path and move the current point. Controls and
// closes (4 to 6) leave it alone. The point is filled v first.
void note_working_points(UInt16 kind, Fixed v, Fixed h)
{
    if (kind >= kPathMove && kind <= kPathCurveEnd)
        gPathCurrentPoint = { v, h };
    if (kind == kPathMove)
        gPathSubpathStart = { v, h };
}

bool same_point(const PathNode& a, const PathNode& b)
{
    return a.v == b.v && a.h == b.h;
}

void set_selected(PathNode& n, bool state)
{
    if (state)
        n.flags |= kPathNodeSelected;
    else
        n.flags &= UInt16(~kPathNodeSelected);
}

// These three mirror the link access above for the integer list, with gQDOutlineList as the head.
// They check no range, so callers test the index first.
SInt32 qd_next_of(SInt32 i)
{
    return i == kPathListHead ? gQDOutlineList.next : SInt32(s_qdNodes[std::size_t(i)].next);
}

void qd_set_next(SInt32 i, SInt32 to)
{
    if (i == kPathListHead)
        gQDOutlineList.next = to;
    else
        s_qdNodes[std::size_t(i)].next = UInt32(to);
}

void qd_set_prev(SInt32 i, SInt32 to)
{
    if (i == kPathListHead)
        gQDOutlineList.prev = to;
    else
        s_qdNodes[std::size_t(i)].prev = UInt32(to);
}

}

// ---- Node access ---------------------------------------------------------------------

PathNode* GetPathNode(SInt32 index)
{
    // The pointer goes straight into the vector, so it is good only until the arrays next grow;
    // keep the index across an append.
    return valid_entry(index) ? &s_nodes[std::size_t(index)] : nullptr;
}

QDOutlineNode* GetQDOutlineNode(SInt32 index)
{
    return index >= 0 && index < gQDOutlineCount ? &s_qdNodes[std::size_t(index)] : nullptr;
}

// Passing kPathListHead gives the first node, and the last node answers kPathListHead, so a walk
// can begin and end at the head. An index out of range gives kNoPathNode.
SInt32 PathNodeNext(SInt32 index)
{
    return linkable(index) ? next_of(index) : kNoPathNode;
}

SInt32 PathNodePrev(SInt32 index)
{
    return linkable(index) ? prev_of(index) : kNoPathNode;
}

SInt32 FirstPathNode()
{
    return gPathNodeList.next;
}

SInt32 LastPathNode()
{
    return gPathNodeList.prev;
}

// ---- Arrays --------------------------------------------------------------------------

void AllocatePathNodeArrays(SInt32 entries)
{
    // The old storage is let go before the new is requested, and the size is zeroed in between, so
    // a failed allocation leaves an array size of 0 and no entry can be taken.
    s_nodes.clear();
    s_qdNodes.clear();
    s_nodes.shrink_to_fit();
    s_qdNodes.shrink_to_fit();
    gNodeArraySize = 0;
    gNodeGrowthLimit = 0;
    // At least 1001 entries, which keeps the growth limit at 1 or more even when a caller asks for
    // very few.
    resize_arrays(std::max<SInt32>(entries, kNodeArrayHeadroom + 1));
    gPathNodeList = PathNodeListHead {};
    gQDOutlineList = QDOutlineListHead {};
    gPathNodeCount = 0;
    gQDOutlineCount = 0;
    s_snapshot = PathSnapshot {};
}

void ReleasePathNodeArrays()
{
    s_nodes = {};
    s_qdNodes = {};
    // A size of 0 is what the two list resets test, so the next one allocates again.
    gNodeArraySize = 0;
    gNodeGrowthLimit = 0;
    gPathNodeCount = 0;
    gQDOutlineCount = 0;
    gPathNodeList = PathNodeListHead {};
    gQDOutlineList = QDOutlineListHead {};
    s_snapshot = PathSnapshot {};
}

// Grows by one step of 1000 entries, capped at kMaxPathNodes; an empty array goes straight to the
// initial 24800. Growth can move the entries, so references held by a caller go stale.
Boolean EnsurePathNodeCapacity()
{
    if (gNodeArraySize >= kMaxPathNodes)
        return false;
    SInt32 wanted = std::min(gNodeArraySize + kNodeArrayHeadroom, kMaxPathNodes);
    if (gNodeArraySize == 0)
        wanted = kInitialNodeArraySize;
    return resize_arrays(wanted);
}

Boolean EnsurePathNodeRoom(SInt32 extra)
{
    // Comparing with the room left, rather than adding first, keeps a huge extra from overflowing
    // the sum.
    if (extra < 0 || extra > kMaxPathNodes - gPathNodeCount)
        return false;
    SInt32 needed = gPathNodeCount + extra;
    // With 24000 nodes and 2500 extra, 26500 are needed: the size steps from 24800 to 25800 to
    // 26800. A step that fails leaves the earlier ones in place.
    while (needed > gNodeArraySize) {
        if (!EnsurePathNodeCapacity())
            return false;
    }
    return true;
}

// ---- The working list ----------------------------------------------------------------

void ResetPathNodeList()
{
    // Long builds reset the list often: each reset keeps a running busy cursor turning.
    if (gBusyCursorActive)
        SpinBusyCursor();
    if (gNodeArraySize == 0)
        AllocatePathNodeArrays();
    gPathFillRule = 2;
    gPathNodeCount = 0;
    gPathNodeList.outHandleNode = -1;
    gPathNodeList.prev = kPathListHead;
    gPathNodeList.next = kPathListHead;
    // Drops the range-selected bit and keeps the low nine. The envelope and the pen, anchor and
    // handle points are not reset here and carry over to the next path.
    gPathNodeList.stateFlags &= kPathStateKeptBits;
    gPathNodeList.currentNode = kNoPathNode;
    gPathNodeList.subpathStartNode = kNoPathNode;
    gPathNodeList.penNode = kNoPathNode;
    gPathNodeList.loadedObject = nullptr;
    gPathNodeList.kind = 0;
    gPathNodeAppendFailed = false;
}

// Hands out the next entry with both links at kNoPathNode, which marks it as not yet in the list.
// A failed growth is no refusal by itself: the headroom is used up first, and only a full array
// sets gPathNodeAppendFailed, which stays set until ResetPathNodeList.
SInt32 TakePathNodeEntry(Fixed h, Fixed v, UInt16 kind, UInt16 flags)
{
    // Growth happens at the limit, as before, so the arrays keep their headroom.
    if (gPathNodeCount + 1 >= gNodeGrowthLimit)
        EnsurePathNodeCapacity();
    if (gPathNodeCount >= gNodeArraySize) {
        gPathNodeAppendFailed = true;
        return kNoPathNode;
    }
    SInt32 n = gPathNodeCount++;
    PathNode& node = s_nodes[std::size_t(n)];
    node = PathNode { UInt32(kNoPathNode), UInt32(kNoPathNode), kind, flags, v, h };
    return n;
}

Boolean AppendPathNodeWithFlags(Fixed h, Fixed v, UInt16 kind, UInt16 flags)
{
    SInt32 n = TakePathNodeEntry(h, v, kind, flags);
    if (n == kNoPathNode)
        return false;
    note_working_points(kind, v, h);
    // The head's prev is the last node, so linking after it appends; in an empty list it is the
    // head itself.
    link_after(n, gPathNodeList.prev);
    return true;
}

Boolean AppendPathNode(Fixed h, Fixed v, UInt16 kind, Boolean smooth)
{
    return AppendPathNodeWithFlags(h, v, kind, smooth ? kPathNodeSmooth : 0);
}

// Takes v before h, unlike its neighbours, and records the kind in gLastAppendedKind instead of
// moving the working points.
Boolean AppendPathNodeVH(Fixed v, Fixed h, UInt16 kind)
{
    SInt32 n = TakePathNodeEntry(h, v, kind, 0);
    if (n == kNoPathNode)
        return false;
    gLastAppendedKind = kind;
    link_after(n, gPathNodeList.prev);
    return true;
}

Boolean AppendPathNodeUnchecked(Fixed h, Fixed v, UInt16 kind)
{
    return AppendPathNode(h, v, kind, false);
}

// Moves the current point for kinds 1 to 3 but leaves gPathSubpathStart as it was, even for a
// move.
Boolean AppendSmoothPathNodeUnchecked(Fixed h, Fixed v, UInt16 kind)
{
    SInt32 n = TakePathNodeEntry(h, v, kind, kPathNodeSmooth);
    if (n == kNoPathNode)
        return false;
    if (kind >= kPathMove && kind <= kPathCurveEnd)
        gPathCurrentPoint = { v, h };
    link_after(n, gPathNodeList.prev);
    return true;
}

Boolean InsertPathNode(Fixed h, Fixed v, UInt16 kind, Boolean smooth, SInt32 after)
{
    // Checked before an entry is taken, so a bad position uses up no entry. Passing kPathListHead
    // inserts at the front.
    if (!linkable(after))
        return false;
    SInt32 n = TakePathNodeEntry(h, v, kind, smooth ? kPathNodeSmooth : 0);
    if (n == kNoPathNode)
        return false;
    link_after(n, after);
    return true;
}

// Only unlinks: the entry is not reused and gPathNodeCount does not drop, so other indexes keep
// their meaning. Removing the first node returns kPathListHead. An entry that was never linked is
// refused, since its links are kNoPathNode.
SInt32 RemovePathNode(SInt32 node)
{
    if (!valid_entry(node))
        return kNoPathNode;
    PathNode& n = s_nodes[std::size_t(node)];
    SInt32 before = SInt32(n.prev);
    SInt32 after = SInt32((n.next));
    if (!linkable(before) || !linkable(after))
        return kNoPathNode;
    set_next(before, after);
    set_prev(after, before);
    return before;
}

// Pops nodes from the tail up to and including the last move. A list without a move is emptied.
void RemoveLastSubpath()
{
    while (gPathNodeList.prev != kPathListHead) {
        SInt32 last = gPathNodeList.prev;
        UInt16 kind = s_nodes[std::size_t(last)].kind;
        RemovePathNode(last);
        if (kind == kPathMove)
            break;
    }
}

// The search ends at the next move, so an open subpath gives false and leaves *close untouched.
// The move must be linked, as the walk ends only at the head.
Boolean FindSubpathClose(SInt32 move, SInt32* close)
{
    if (!valid_entry(move) || s_nodes[std::size_t(move)].kind != kPathMove)
        return false;
    for (SInt32 i = nx(move); i != kPathListHead; i = nx(i)) {
        UInt16 kind = s_nodes[std::size_t(i)].kind;
        if (kind == kPathMove)
            return false;
        if (kind == kPathClose) {
            *close = i;
            return true;
        }
    }
    return false;
}

// Matches by position: moves whose point differs from the close are passed over, so a close has to
// carry the coordinates of its subpath's start.
Boolean FindSubpathStart(SInt32 close, SInt32* move)
{
    if (!valid_entry(close) || s_nodes[std::size_t(close)].kind != kPathClose)
        return false;
    const PathNode& c = s_nodes[std::size_t(close)];
    for (SInt32 i = SInt32((c.prev)); i != kPathListHead; i = pv(i)) {
        const PathNode& n = s_nodes[std::size_t(i)];
        if (n.kind == kPathMove && same_point(n, c)) {
            *move = i;
            return true;
        }
    }
    return false;
}

// A close counts as the last node. A move followed at once by another move returns itself, while a
// move that ends the list gives false.
Boolean FindSubpathLastNode(SInt32 move, SInt32* last)
{
    if (!valid_entry(move) || s_nodes[std::size_t(move)].kind != kPathMove)
        return false;
    SInt32 i = nx(move);
    if (i == kPathListHead)
        return false;
    SInt32 lastSeen = move;
    for (; i != kPathListHead; i = nx(i)) {
        if (s_nodes[std::size_t(i)].kind == kPathMove)
            break;
        lastSeen = i;
    }
    *last = lastSeen;
    return true;
}

// The node itself is tested first, so a move finds itself. Stepping back onto the head (-1) fails
// valid_entry and ends the walk.
Boolean FindPrecedingMove(SInt32 node, SInt32* move)
{
    for (SInt32 i = node; valid_entry(i); i = pv(i)) {
        if (s_nodes[std::size_t(i)].kind == kPathMove) {
            *move = i;
            return true;
        }
    }
    return false;
}

// The node must not be linked elsewhere: its old neighbours are not updated. Take a fresh entry or
// call RemovePathNode first.
void InsertNodeAfter(SInt32 node, SInt32 after)
{
    if (valid_entry(node) && linkable(after))
        link_after(node, after);
}

Boolean PathHasSegments()
{
    SInt32 first = gPathNodeList.next;
    if (first == kPathListHead)
        return false;
    for (SInt32 i = nx(first); i != kPathListHead; i = nx(i)) {
        UInt16 kind = s_nodes[std::size_t(i)].kind;
        if (kind == kPathLine || kind == kPathCurveEnd)
            return true;
    }
    return false;
}

Boolean GlyphHasSegments(UInt32 charCode, Boolean subdivideCurves)
{
    if (!GetGlyphOutlinesOfText(charCode, subdivideCurves))
        return false;
    // Only the low 16 bits of the character code are kept.
    gLastOutlinedCharacter = SInt16(charCode);
    return PathHasSegments();
}

// Follows the links, so removed entries are left out and the result can be below gPathNodeCount.
SInt32 CountPathNodes()
{
    SInt32 count = 0;
    for (SInt32 i = gPathNodeList.next; i != kPathListHead; i = nx(i))
        ++count;
    return count;
}

SInt32 CountUnselectedPathNodes()
{
    SInt32 count = 0;
    for (SInt32 i = gPathNodeList.next; i != kPathListHead; i = nx(i)) {
        if (!(s_nodes[std::size_t(i)].flags & kPathNodeSelected))
            ++count;
    }
    return count;
}

SInt32 CountSelectedPathNodes()
{
    return CountPathNodes() - CountUnselectedPathNodes();
}

// Scans in array order, so the answer is the lowest selected index, not necessarily the earliest
// node along the path.
SInt32 IndexOfFirstSelectedNode()
{
    for (SInt32 i = 0; i < gPathNodeCount; ++i) {
        if (s_nodes[std::size_t(i)].flags & kPathNodeSelected)
            return i;
    }
    return -1;
}

void SetAllPathNodesSelected(Boolean state)
{
    for (SInt32 i = 0; i < gPathNodeCount; ++i)
        set_selected(s_nodes[std::size_t(i)], state);
}

Boolean AreAllPathNodesSelected()
{
    SInt32 first = gPathNodeList.next;
    if (first == kPathListHead)
        return false;
    for (SInt32 i = nx(first); i != kPathListHead; i = nx(i)) {
        if (!(s_nodes[std::size_t(i)].flags & kPathNodeSelected))
            return false;
    }
    return true;
}

void SetPathNodeSelected(SInt32 n, Boolean state)
{
    if (!valid_entry(n))
        return;
    PathNode& node = s_nodes[std::size_t(n)];
    set_selected(node, state);
    if (node.kind == kPathMove) {
        for (SInt32 i = SInt32(node.next); i != kPathListHead; i = nx(i)) {
            PathNode& c = s_nodes[std::size_t(i)];
            if (c.kind == kPathMove)
                break;
            if (c.kind != kPathClose || !same_point(c, node))
                continue;
            set_selected(c, state);
            if (SInt32((c.prev)) == kPathListHead)
                continue;
            PathNode& before = s_nodes[std::size_t(SInt32((c.prev)))];
            // When the close directly follows the move, the node before it is the move itself,
            // which is already set.
            if (SInt32((c.prev)) == n || !same_point(before, node))
                continue;
            set_selected(before, state);
            if (before.kind == kPathCurveEnd && (before.flags & kPathNodeSmooth) && SInt32(before.prev) != kPathListHead) {
                PathNode& control = s_nodes[std::size_t(SInt32(before.prev))];
                if (control.kind == kPathControl2)
                    set_selected(control, state);
            }
        }
        return;
    }
    if (node.kind == kPathLine || node.kind == kPathCurveEnd) {
        if (SInt32(node.next) != kPathListHead) {
            PathNode& following = s_nodes[std::size_t(SInt32(node.next))];
            if (following.kind == kPathClose && same_point(following, node))
                set_selected(following, state);
        }
        // A smooth curve end takes its incoming control 2 along, so the handle follows its point.
        if (node.kind == kPathCurveEnd && (node.flags & kPathNodeSmooth) && SInt32(node.prev) != kPathListHead) {
            PathNode& control = s_nodes[std::size_t(SInt32(node.prev))];
            if (control.kind == kPathControl2)
                set_selected(control, state);
        }
    }
}

// An invalid a gives true, as no node contradicts the state. If b does not come after a, the test
// runs to the end of the list.
Boolean IsNodeRangeSelected(SInt32 a, SInt32 b, Boolean state)
{
    for (SInt32 i = a; valid_entry(i); i = nx(i)) {
        bool selected = (s_nodes[std::size_t(i)].flags & kPathNodeSelected) != 0;
        if (selected != bool(state))
            return false;
        if (i == b)
            return true;
    }
    return true;
}

void SetNodeRangeSelected(SInt32 a, SInt32 b, Boolean state)
{
    for (SInt32 i = a; valid_entry(i); i = nx(i)) {
        set_selected(s_nodes[std::size_t(i)], state);
        if (i == b)
            break;
    }
    gPathNodeList.stateFlags |= kPathStateRangeSelected;
}

// Decides smoothness from node kinds, not from handle angles. A curve end is smooth when another
// curve follows, or when a close follows and the subpath's first segment is a curve. For move,
// control 1, control 2, end, close, the node after the move is a control 1, so the end is smooth;
// before a line it is a corner.
void MarkSmoothCurveJoins()
{
    // Starts at the lowest Fixed value rather than zero, so a curve end at the origin with no
    // control 2 before it is not taken for a match.
    MyFixedPoint lastControl2 { kFixedMin, kFixedMin };
    SInt32 move = kNoPathNode;
    for (SInt32 i = gPathNodeList.next; i != kPathListHead; i = nx(i)) {
        PathNode& n = s_nodes[std::size_t(i)];
        switch (n.kind) {
        case kPathMove:
            move = i;
            gPathNodeList.subpathStartNode = i;
            gPathCurrentPoint = { n.v, n.h };
            break;
        case kPathLine:
            gPathCurrentPoint = { n.v, n.h };
            break;
        case kPathControl2:
            lastControl2 = { n.v, n.h };
            break;
        case kPathCurveEnd: {
            gPathCurrentPoint = { n.v, n.h };
            bool smooth = false;
            // A control 2 lying on the end point gives the curve no handle there, so the join is a
            // corner whatever follows.
            if (n.v == lastControl2.v && n.h == lastControl2.h) {
                smooth = false;
            } else if (SInt32(n.next) != kPathListHead) {
                const PathNode& following = s_nodes[std::size_t(SInt32(n.next))];
                if (following.kind == kPathControl1)
                    smooth = true;
                else if (following.kind == kPathClose && valid_entry(move)) {
                    SInt32 afterMove = nx(move);
                    smooth = afterMove != kPathListHead && s_nodes[std::size_t(afterMove)].kind == kPathControl1;
                }
            }
            if (smooth)
                n.flags |= kPathNodeSmooth;
            else
                n.flags &= UInt16(~kPathNodeSmooth);
            break;
        }
        default:
            break;
        }
    }
}

void SavePathSnapshot()
{
    // Built in a local first, so running out of memory leaves the previous snapshot as it was.
    PathSnapshot snap;
    try {
        snap.nodes.assign(s_nodes.begin(), s_nodes.begin() + gPathNodeCount);
    } catch (const std::bad_alloc&) {
        return;
    }
    snap.valid = true;
    snap.count = gPathNodeCount;
    snap.head = gPathNodeList;
    s_snapshot = std::move(snap);
}

static bool restore_snapshot_nodes()
{
    // The arrays may have been released or reallocated smaller since the save, so they are grown
    // until the saved entries fit. On failure nothing is copied.
    while (s_snapshot.count > gNodeArraySize) {
        if (!EnsurePathNodeCapacity())
            return false;
    }
    std::copy(s_snapshot.nodes.begin(), s_snapshot.nodes.end(), s_nodes.begin());
    gPathNodeCount = s_snapshot.count;
    return true;
}

// The head is put back only when its entries are, so its links cannot point at other nodes. The
// snapshot is used up either way.
void RestorePathSnapshot()
{
    if (!s_snapshot.valid)
        return;
    if (restore_snapshot_nodes())
        gPathNodeList = s_snapshot.head;
    s_snapshot = PathSnapshot {};
}

// Leaves the present head in place and keeps the snapshot for another restore; the head's links
// must still suit the saved entries.
void RestorePathSnapshotNodes()
{
    if (s_snapshot.valid)
        restore_snapshot_nodes();
}

void DisposePathSnapshot()
{
    s_snapshot = PathSnapshot {};
}

Boolean HasPathSnapshot()
{
    return s_snapshot.valid;
}

// ---- The integer list ----------------------------------------------------------------

void ResetQDOutlineList()
{
    // Allocating here also empties the path list, since both arrays are made together.
    if (gNodeArraySize == 0)
        AllocatePathNodeArrays();
    gPathFillRule = 2;
    gQDOutlineCount = 0;
    gQDOutlineList = QDOutlineListHead {};
}

Boolean AddQDOutlinePoint(SInt16 h, SInt16 v, SInt16 kind)
{
    // Does not grow the arrays or set gPathNodeAppendFailed; the return value is the only sign of
    // a full list.
    if (gQDOutlineCount >= gNodeArraySize)
        return false;
    SInt32 n = gQDOutlineCount++;
    QDOutlineNode& node = s_qdNodes[std::size_t(n)];
    node = QDOutlineNode { UInt32(kNoPathNode), UInt32(kNoPathNode), kind, v, h, 0 };
    if (kind >= kPathMove && kind <= kPathCurveEnd)
        gQDCurrentPoint = { v, h };
    if (kind == kPathMove)
        gQDSubpathStart = { v, h };
    AppendQDOutlineNode(n, gQDOutlineList.prev);
    return true;
}

// The entry must already be counted, which is why AddQDOutlinePoint raises gQDOutlineCount before
// calling. The splice order is that of link_after.
void AppendQDOutlineNode(SInt32 node, SInt32 after)
{
    if (node < 0 || node >= gQDOutlineCount)
        return;
    if (after != kPathListHead && (after < 0 || after >= gQDOutlineCount))
        return;
    SInt32 following = qd_next_of(after);
    qd_set_prev(node, after);
    qd_set_next(node, following);
    qd_set_next(after, node);
    qd_set_prev(following, node);
}

// Adds to what the integer list already holds, so reset it first for a plain copy. A full array
// ends the copy early without a report.
void CopyPathNodesToQDOutline()
{
    for (SInt32 i = gPathNodeList.next; i != kPathListHead; i = nx(i)) {
        const PathNode& n = s_nodes[std::size_t(i)];
        if (!AddQDOutlinePoint(FixRound(n.h), FixRound(n.v), SInt16(n.kind)))
            return;
        // The new point is the last entry handed out. The mask drops the mark bit: 0xA800 becomes
        // 0xA000.
        s_qdNodes[std::size_t(gQDOutlineCount - 1)].flags = n.flags & kPathNodeQDFlags;
    }
}

SInt32 QDOutlineNext(SInt32 index)
{
    if (index == kPathListHead)
        return gQDOutlineList.next;
    return index >= 0 && index < gQDOutlineCount ? SInt32(s_qdNodes[std::size_t(index)].next) : kNoPathNode;
}

SInt32 FirstQDOutlineNode()
{
    return gQDOutlineList.next;
}

SInt32 CountQDOutlineNodes()
{
    // Bounded by the entries handed out, so a damaged link cannot loop forever.
    SInt32 count = 0;
    // Both -1 and -2 end the walk. A sound list gives at most gQDOutlineCount; links that form a
    // loop stop at one more than that.
    for (SInt32 i = QDOutlineNext(kPathListHead); i >= 0 && count <= gQDOutlineCount; i = QDOutlineNext(i))
        ++count;
    return count;
}
