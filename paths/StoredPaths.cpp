/*
 * Moves paths between the working node list and the records that objects keep, and carries
 * selection and focus flags between them. Storing walks the list in link order and resizes the
 * record to fit. Loading validates the record, makes room for the worst case, locks the block and
 * then appends node by node, either to the Fixed list or, rounded, to the integer outline. With
 * gSubdivideStraightSegments set, both loaders split straight pieces as they go. Validation has to
 * come first, because the loaders look up to two nodes ahead and rely on the order of kinds it has
 * checked.
 */
#include "paths/StoredPaths.h"

#include "foundation/geometry/ArcBands.h"
#include "paths/CurveSubdivision.h"
#include "paths/PathGeometry.h"
#include "paths/PathNodeList.h"
#include "model/EnvelopeMapping.h"
#include "model/FixedGeometry.h"
#include "model/ObjectList.h"
#include "platform/core/FixMath.h"
#include "styles/StyleServices.h"
#include "model/CurrentObject.h"

#include <cstring>
#include <limits>

namespace {

// Limits writing only: storing and appending refuse a total above 32767 nodes, while validation
// bounds a record's count by its block size.
constexpr SInt32 kMaxStoredNodes = std::numeric_limits<SInt16>::max();

// Nodes a load appends at most: twelve per straight segment when subdividing.
constexpr SInt32 kNodesPerSubdividedSegment = 12;

bool same(const StoredPathNode& a, const StoredPathNode& b)
{
    return a.v == b.v && a.h == b.h;
}

CustomPathRecord* record_ptr(TypedHandle<CustomPathRecord> h)
{
    return *h;
}

void write_stored_node(StoredPathNode& out, const PathNode& n, UInt16 flagMask)
{
    out.v = n.v;
    out.h = n.h;
    out.kind = SInt16(n.kind);
    out.flags = n.flags & flagMask;
}

// Writes in link order, which can differ from array order, starting at record index `from`.
// Nothing is bounds-checked here, so the caller must already have sized the block for every linked
// node.
void write_nodes(CustomPathRecord* rec, SInt32 from, UInt16 flagMask)
{
    SInt32 k = from;
    for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i))
        write_stored_node(rec->nodes[k++], *GetPathNode(i), flagMask);
}

// Appends one stored node as it stands.
void append_stored(const StoredPathNode& s)
{
    UInt16 kind = UInt16(s.kind);
    // A refused append leaves subpathStartNode and currentNode on the nodes they named before.
    if (!AppendPathNodeWithFlags(s.h, s.v, kind, s.flags & kPathNodeStoredFlags))
        return;
    SInt32 n = gPathNodeCount - 1;
    if (kind == kPathMove)
        gPathNodeList.subpathStartNode = n;
    gPathNodeList.currentNode = n;
}

// Carries a stored node's mark over to the last piece of a subdivided line. Only the mark bit is
// replaced; the other flags stay as the subdivision set them.
void give_last_mark(UInt16 flags)
{
    if (PathNode* last = GetPathNode(gPathNodeCount - 1))
        last->flags = UInt16((last->flags & ~kPathNodeMark) | (flags & kPathNodeMark));
}

}

OSErr ValidateCustomPathBytes(std::span<const UInt8> bytes)
{
    if (bytes.size() < kCustomPathHeaderSize)
        return paramErr;
    SInt32 count;
    std::memcpy(&count, bytes.data(), sizeof count);
    // The sum is done in 64 bits so that a huge count cannot wrap round and pass. A count of 2
    // needs 70 + 2 x 12 = 94 bytes; a longer block is accepted.
    if (count < 0 || std::uint64_t(CustomPathRecordSize(0)) + std::uint64_t(count) * kStoredPathNodeSize > bytes.size())
        return paramErr;
    const UInt8* nodes = bytes.data() + kCustomPathHeaderSize;
    SInt16 expect = 0; // the kind a curve requires next, 0 when free
    for (SInt32 i = 0; i < count; ++i) {
        StoredPathNode n;
        // Copied out rather than cast, so the byte span needs no particular alignment.
        std::memcpy(&n, nodes + std::size_t(i) * kStoredPathNodeSize, sizeof n);
        if (n.kind < kPathMove || n.kind > kPathClose)
            return paramErr;
        if (i == 0 && n.kind != kPathMove)
            return paramErr;
        if (expect && n.kind != expect)
            return paramErr;
        expect = n.kind == kPathControl1 ? SInt16(kPathControl2) : n.kind == kPathControl2 ? SInt16(kPathCurveEnd) : 0;
    }
    // A kind still expected here means the record ends in the middle of a curve.
    return expect ? paramErr : noErr;
}

OSErr ValidateCustomPathRecord(TypedHandle<CustomPathRecord> record)
{
    // The handle itself must not be nil, since it is dereferenced here; only an empty master
    // pointer is reported, as nilHandleErr.
    const UInt8* p = reinterpret_cast<const UInt8*>(record_ptr(record));
    if (!p)
        return nilHandleErr;
    return ValidateCustomPathBytes({ p, std::size_t(GetHandleSize(record)) });
}

SInt32 StoreNodeListInCustomPath(TypedHandle<CustomPathRecord> record)
{
    SInt32 count = CountPathNodes();
    if (!record || count > kMaxStoredNodes)
        return 0;
    // The old version word is read before the resize, and only from a block that holds a whole
    // header. Its bits outside kCustomPathVersionMask survive the store; a new record starts with
    // them clear.
    UInt16 oldVersionWord = 0;
    if (GetHandleSize(record) >= Size(kCustomPathHeaderSize))
        oldVersionWord = record_ptr(record)->versionWord;
    SetHandleSize(record, Size(CustomPathRecordSize(count)));
    if (MemError() != noErr || GetHandleSize(record) != Size(CustomPathRecordSize(count)))
        return 0;
    // Resizing can move the block, so the pointer is taken only now.
    CustomPathRecord* rec = record_ptr(record);
    rec->nodeCount = count;
    rec->versionWord = UInt16((oldVersionWord & ~kCustomPathVersionMask) | kCustomPathVersion);
    rec->outHandle = gPathNodeList.outHandle;
    rec->anchorPoint = gPathNodeList.anchorPoint;
    rec->inHandle = gPathNodeList.inHandle;
    rec->inHandleNode = gPathNodeList.inHandleNode;
    rec->outHandleNode = gPathNodeList.outHandleNode;
    write_nodes(rec, 0, kPathNodeStoredFlags);
    ComputePathBounds();
    rec->bounds = PathBounds.boundsRect;
    return 1;
}

SInt32 AppendNodeListToCustomPath(TypedHandle<CustomPathRecord> record)
{
    if (!record || ValidateCustomPathRecord(record) != noErr)
        return 0;
    // Stored nodes keep their places and the working list goes in behind them: with 5 stored and 3
    // in the list, the block grows to 8 nodes and indexes 5 to 7 are written.
    SInt32 k = record_ptr(record)->nodeCount;
    SInt32 n = k + CountPathNodes();
    if (n > kMaxStoredNodes)
        return 0;
    SetHandleSize(record, Size(CustomPathRecordSize(n)));
    if (MemError() != noErr || GetHandleSize(record) != Size(CustomPathRecordSize(n)))
        return 0;
    CustomPathRecord* rec = record_ptr(record);
    rec->nodeCount = n;
    write_nodes(rec, k, kPathNodeSmooth | kPathNodePenBit | kPathNodeSelected | kPathNodeFocused);
    ComputePathBounds();
    rec->bounds = PathBounds.boundsRect;
    return 1;
}

SInt32 LoadCustomPath(TypedHandle<CustomPathRecord> record, const DistortionRecF* envelope, ObjectRecHandle owner)
{
    if (!record)
        return 0;
    // A purged or zero-length block counts as an empty path: success, with nothing appended and
    // the load state untouched.
    if (!record_ptr(record) || GetHandleSize(record) == 0)
        return 1;
    if (ValidateCustomPathRecord(record) != noErr)
        return 0;
    // The record pointer is held across calls that append nodes and may allocate, so the block is
    // locked against moving. Each exit from here on has to restore the saved state.
    SInt8 state = HGetState(record);
    HLock(record);
    const CustomPathRecord* rec = record_ptr(record);
    SInt32 count = rec->nodeCount;
    // Room for the worst case is reserved before anything is appended, so running out of room
    // leaves the list as it was.
    if (!EnsurePathNodeRoom(count * kNodesPerSubdividedSegment)) {
        HSetState(record, state);
        return 0;
    }
    gPathNodeList.loadedObject = owner;
    gPathNodeList.loadEnvelope = *envelope;
    gPathNodeList.outHandle = rec->outHandle;
    gPathNodeList.anchorPoint = rec->anchorPoint;
    // For an older version the in-handle and node index fields are not read: the in-handle falls
    // back to the anchor point and both indexes to -1, meaning none.
    if (rec->version() < kCustomPathVersion) {
        gPathNodeList.inHandle = rec->anchorPoint;
        gPathNodeList.inHandleNode = -1;
        gPathNodeList.outHandleNode = -1;
    } else {
        gPathNodeList.inHandle = rec->inHandle;
        // The indexes come from the record, so one outside 0..count-1 becomes -1 instead of
        // reaching the node list.
        auto index = [count](SInt32 i) { return i >= 0 && i < count ? i : -1; };
        gPathNodeList.inHandleNode = index(rec->inHandleNode);
        gPathNodeList.outHandleNode = index(rec->outHandleNode);
    }
    SInt32 first = gPathNodeCount;
    const StoredPathNode* nodes = rec->nodes;
    for (SInt32 i = 0; i < count;) {
        const StoredPathNode& s = nodes[i];
        if (gSubdivideStraightSegments) {
            // The validation guarantees a control 1 is followed by control 2 and its end.
            if (s.kind == kPathControl1 && i > 0 && same(s, nodes[i - 1]) && same(nodes[i + 1], nodes[i + 2])) {
                AppendSubdividedLine(nodes[i + 2].h, nodes[i + 2].v);
                give_last_mark(nodes[i + 2].flags);
                // The whole curve is used up: a control 1 at index 4 takes 4, 5 and 6, and the
                // loop goes on at 7.
                i += 3;
                continue;
            }
            if (s.kind == kPathLine) {
                AppendSubdividedLine(s.h, s.v);
                give_last_mark(s.flags);
                ++i;
                continue;
            }
            // The closing edge is implied by the close node, so it needs splitting too unless the
            // path is already back at its start. The close node itself is still appended below.
            if (s.kind == kPathClose
                && (gPathCurrentPoint.v != gPathSubpathStart.v || gPathCurrentPoint.h != gPathSubpathStart.h)) {
                AppendSubdividedLine(gPathSubpathStart.h, gPathSubpathStart.v);
                give_last_mark(s.flags);
            }
        }
        append_stored(s);
        ++i;
    }
    // Only the nodes added by this call are mapped; those already in the list keep their
    // positions. Splitting came first, in the record's own coordinates, so the new points are
    // mapped as well. An empty record gives an empty range.
    MapPathNodeRangeIntoShape(rec->bounds, envelope, first, gPathNodeCount - 1);
    HSetState(record, state);
    return 1;
}

SInt32 LoadActiveObjectPath(const DistortionRecF* envelope)
{
    if (!gCurObjectHandle || !HasCustomPath(gCurObjectHandle))
        return 0;
    return LoadCustomPath((*gCurObjectHandle)->customPathHandle, envelope, gCurObjectHandle);
}

Boolean CopyActiveObjectPathToQDOutline()
{
    if (!gCurObjectHandle || !HasCustomPath(gCurObjectHandle))
        return false;
    TypedHandle<CustomPathRecord> record = (*gCurObjectHandle)->customPathHandle;
    if (!record || !record_ptr(record) || GetHandleSize(record) == 0)
        return true;
    if (ValidateCustomPathRecord(record) != noErr)
        return false;
    const SInt32 count = record_ptr(record)->nodeCount;
    // One check for the whole load, so the list never holds half a path.
    while (gQDOutlineCount + count * kNodesPerSubdividedSegment > gNodeArraySize) {
        if (!EnsurePathNodeCapacity())
            return false;
    }
    SInt8 state = HGetState(record);
    HLock(record);
    const StoredPathNode* nodes = record_ptr(record)->nodes;
    auto to_int = [](Fixed f) { return SInt16(FixRound(f)); };
    for (SInt32 i = 0; i < count;) {
        const StoredPathNode& s = nodes[i];
        if (gSubdivideStraightSegments) {
            // Straightness is tested on the unrounded Fixed values, so a slight curve whose points
            // merely round together is not taken for a line.
            if (s.kind == kPathControl1 && i > 0 && same(s, nodes[i - 1]) && same(nodes[i + 1], nodes[i + 2])) {
                AppendLineAsCubics(to_int(nodes[i + 2].h), to_int(nodes[i + 2].v));
                i += 3;
                continue;
            }
            if (s.kind == kPathLine) {
                AppendLineAsCubics(to_int(s.h), to_int(s.v));
                ++i;
                continue;
            }
            // This comparison uses points that are already rounded: ends at 10.2 and 10.4 both
            // become 10, and no closing line is added.
            if (s.kind == kPathClose
                && (gQDCurrentPoint.v != gQDSubpathStart.v || gQDCurrentPoint.h != gQDSubpathStart.h))
                AppendLineAsCubics(gQDSubpathStart.h, gQDSubpathStart.v);
        }
        if (AddQDOutlinePoint(to_int(s.h), to_int(s.v), s.kind)) {
            QDOutlineNode* n = GetQDOutlineNode(gQDOutlineCount - 1);
            n->flags = UInt16(s.flags & kPathNodeQDFlags);
            if (s.kind == kPathMove)
                gQDOutlineList.subpathStartNode = gQDOutlineCount - 1;
        }
        ++i;
    }
    HSetState(record, state);
    return true;
}

namespace {

// The object's stored path when its node count matches the working list.
CustomPathRecord* matching_record(ObjectRecHandle object, SInt32* result)
{
    *result = 0;
    if (!object || !*object)
        return nullptr;
    TypedHandle<CustomPathRecord> record = (*object)->customPathHandle;
    if (!record || !*record || ValidateCustomPathRecord(record) != noErr)
        return nullptr;
    *result = 1;
    // Node counts are not compared here. The sync functions do that and, when the counts differ,
    // return 1 without copying. The pointer leads into an unlocked block, so it must not be kept
    // across anything that can move memory.
    return *record;
}

}

SInt32 SyncPathSelectionToObject(ObjectRecHandle object)
{
    SInt32 result;
    CustomPathRecord* rec = matching_record(object, &result);
    if (!rec || rec->nodeCount != gPathNodeCount)
        return result;
    // Record node i is paired with array entry i, not with the i-th linked node, so the array must
    // still be in the order of the record.
    for (SInt32 i = 0; i < gPathNodeCount; ++i) {
        UInt16 selected = GetPathNode(i)->flags & kPathNodeSelected;
        rec->nodes[i].flags = UInt16((rec->nodes[i].flags & ~kPathNodeSelected) | selected);
    }
    return 1;
}

SInt32 SyncPathSelectionFromObject(ObjectRecHandle object)
{
    SInt32 result;
    CustomPathRecord* rec = matching_record(object, &result);
    if (!rec || rec->nodeCount != gPathNodeCount)
        return result;
    for (SInt32 i = 0; i < gPathNodeCount; ++i) {
        PathNode* n = GetPathNode(i);
        n->flags = UInt16((n->flags & ~kPathNodeSelected) | (rec->nodes[i].flags & kPathNodeSelected));
    }
    return 1;
}

SInt32 SetObjectPathFlags(ObjectRecHandle object, Boolean selected, Boolean focused)
{
    SInt32 result;
    CustomPathRecord* rec = matching_record(object, &result);
    if (!rec)
        return result;
    // Both bits are replaced together: selected true with focused false sets the first and clears
    // the second. The working list plays no part, so its node count does not matter.
    UInt16 set = UInt16((selected ? kPathNodeSelected : 0) | (focused ? kPathNodeFocused : 0));
    for (SInt32 i = 0; i < rec->nodeCount; ++i)
        rec->nodes[i].flags = UInt16((rec->nodes[i].flags & ~(kPathNodeSelected | kPathNodeFocused)) | set);
    return 1;
}

void SetObjectPathPointFlags(Boolean selected, Boolean focused)
{
    for (ObjectRecHandle o = GetLastObject(); o && *o; o = (*o)->PrevObjectRecH)
        if (IsPanelObject(o) && HasCustomPath(o))
            SetObjectPathFlags(o, selected, focused);
}
