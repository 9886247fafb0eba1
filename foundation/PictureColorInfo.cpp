// Picture colour information and the octree colour reducer.
//
// Guards beyond the plain algorithm: a reduction never merges into the root (it stops at
// depth 1, so the merged leaf always has a parent slot); when nothing can be merged the
// leaf block grows by one instead of being overrun, and the node block grows when a tree
// needs more nodes than it was made for. Channel sums are 64-bit so large images do not
// wrap them.
#include "foundation/PictureColorInfo.h"

#include "platform/core/SafeMath.h"
#include "platform/quickdraw/QDOffscreen.h"

#include <algorithm>
#include <cstring>

// The one reducer behind the picture-information calls: NewPictureInfo makes it,
// RecordPixMapColors feeds it, RetrievePictureInfo reads it, and DisposePictureInfo frees it and
// sets this back to null.
Handle gColorReducer = nullptr;

namespace {

ColorReducer* reducer_of(Handle h) { return h ? reinterpret_cast<ColorReducer*>(*h) : nullptr; }

// Leaf 0 is stored as −1 and leaf 4 as −5; the empty marker is negative too, so the sign alone
// does not tell a leaf.
bool is_leaf(SInt16 child) { return child < 0 && child != kReducerNone; }

void init_node(ReducerNode& n, SInt16 parent)
{
    n.childCount = 0;
    n.parent = parent;
    for (SInt16& c : n.children)
        c = kReducerNone;
}

// Moves the entries into a larger, zero-filled block; on failure the old block and capacity stay
// as they were. Pointers and references into the block are stale afterwards, indices still hold.
// The cap keeps the last index at 32766, whose complement −32767 differs from the empty marker.
template<typename T>
bool grow_block(T*& block, SInt16& capacity, int newCapacity)
{
    if (newCapacity > 32767)
        return false;
    auto* fresh = reinterpret_cast<T*>(NewPtrClear(Size(sizeof(T) * std::size_t(newCapacity))));
    if (!fresh)
        return false;
    std::memcpy(fresh, block, sizeof(T) * std::size_t(capacity));
    DisposePtr(reinterpret_cast<Ptr>(block));
    block = fresh;
    capacity = SInt16(newCapacity);
    return true;
}

// Walks the links themselves, so the list head needs no special case. The leaf's stored depth must
// still be the one it was listed under, so the removal comes before list_push changes it.
void list_remove(ColorReducer* r, SInt16 leaf)
{
    SInt16 depth = r->leaves[leaf].depth;
    SInt16* link = &r->levelLists[depth];
    while (*link != kReducerNone) {
        if (*link == leaf) {
            *link = r->leaves[leaf].nextInLevel;
            return;
        }
        link = &r->leaves[*link].nextInLevel;
    }
}

void list_push(ColorReducer* r, SInt16 leaf, SInt16 depth)
{
    r->leaves[leaf].depth = depth;
    r->leaves[leaf].nextInLevel = r->levelLists[depth];
    r->levelLists[depth] = leaf;
}

void replace_slot(ReducerNode& n, SInt16 from, SInt16 to)
{
    for (SInt16& c : n.children)
        if (c == from) {
            c = to;
            return;
        }
}

// Moves the last leaf of the block into `hole` (a leaf no longer in use).
void fill_leaf_hole(ColorReducer* r, SInt16 hole, SInt16& tracked)
{
    // The hole must already be off its level list and out of its parent's slot, as its entry is
    // overwritten. With 5 leaves and hole 1, leaf 4 moves to 1 and its parent's slot changes from
    // −5 to −2.
    SInt16 last = SInt16(r->leafCount - 1);
    --r->leafCount;
    if (hole == last)
        return;
    // Whoever links to the last leaf now links to the hole.
    SInt16 depth = r->leaves[last].depth;
    SInt16* link = &r->levelLists[depth];
    while (*link != kReducerNone && *link != last)
        link = &r->leaves[*link].nextInLevel;
    if (*link == last)
        *link = hole;
    r->leaves[hole] = r->leaves[last];
    // The leaf collecting a merge is detached meanwhile, so it has no slot to repoint.
    if (r->leaves[hole].parent != kReducerNone)
        replace_slot(r->nodes[r->leaves[hole].parent], SInt16(~last), SInt16(~hole));
    // The caller's index has to follow when its own leaf was the one moved.
    if (tracked == last)
        tracked = hole;
}

// Finds a leaf slot in the subtree under `node`; false when none is left.
bool find_leaf_below(ColorReducer* r, SInt16 node, SInt16& owner, int& slot)
{
    for (int i = 0; i < 8; ++i) {
        SInt16 c = r->nodes[node].children[i];
        if (is_leaf(c)) {
            owner = node;
            slot = i;
            return true;
        }
        if (c >= 0 && find_leaf_below(r, c, owner, slot))
            return true;
    }
    return false;
}

// Marks a whole subtree. Leaf slots are passed over, so the leaves below must have been merged
// away first.
void mark_freed(ColorReducer* r, SInt16 node)
{
    for (SInt16 c : r->nodes[node].children)
        if (c >= 0)
            mark_freed(r, c);
    r->nodes[node].childCount = 0xFFFF;
}

// Closes the gaps mark_freed left by moving the last node into each, then repoints its parent's
// slot and its children. Freed nodes at the end are dropped first, so the node moved is a live
// one: with nodes 0 to 5 and 2 and 5 freed, 5 is dropped and 4 moves to 2.
void compact_nodes(ColorReducer* r)
{
    auto dropTrailing = [&] {
        while (r->nodeCount > 1 && r->nodes[r->nodeCount - 1].childCount == 0xFFFF)
            --r->nodeCount;
    };
    dropTrailing();
    for (SInt16 i = 0; i < r->nodeCount; ++i) {
        if (r->nodes[i].childCount != 0xFFFF)
            continue;
        SInt16 last = SInt16(r->nodeCount - 1);
        r->nodes[i] = r->nodes[last];
        --r->nodeCount;
        replace_slot(r->nodes[r->nodes[i].parent], last, i);
        for (SInt16 c : r->nodes[i].children) {
            if (c >= 0)
                r->nodes[c].parent = i;
            else if (is_leaf(c))
                r->leaves[~c].parent = i;
        }
        dropTrailing();
    }
}

// Merges all leaves under one node into a single leaf that takes the node's place; false when no
// node below the root has two children. The deepest nodes are tried first, so colours differing
// only in their low bits join first. At level 8 a leaf of depth 8 offers its parent, at depth 7;
// at level 6 it climbs two nodes further.
bool reduce_colors(ColorReducer* r)
{
    for (int level = 8; level >= 2; --level) {
        for (int d = level; d <= 8; ++d)
            for (SInt16 leaf = r->levelLists[d]; leaf != kReducerNone; leaf = r->leaves[leaf].nextInLevel) {
                SInt16 anc = r->leaves[leaf].parent;
                for (int k = 0; k < d - level; ++k)
                    anc = r->nodes[anc].parent;
                // A node with one child leads to a single leaf here, since a branch further down
                // would have been merged at an earlier level; joining it would free nothing.
                if (r->nodes[anc].childCount == 0xFFFF || r->nodes[anc].childCount <= 1)
                    continue;
                SInt16 chosen = leaf;
                // The collecting leaf leaves its slot first, or the search below would find it and
                // add it to itself.
                replace_slot(r->nodes[r->leaves[chosen].parent], SInt16(~chosen), kReducerNone);
                r->leaves[chosen].parent = kReducerNone;
                SInt16 owner;
                int slot;
                while (find_leaf_below(r, anc, owner, slot)) {
                    SInt16 other = SInt16(~r->nodes[owner].children[slot]);
                    ReducerLeaf& into = r->leaves[chosen];
                    const ReducerLeaf& from = r->leaves[other];
                    into.pixelCount += from.pixelCount;
                    into.redSum += from.redSum;
                    into.greenSum += from.greenSum;
                    into.blueSum += from.blueSum;
                    r->nodes[owner].children[slot] = kReducerNone;
                    // Unlinking comes before the hole is filled: afterwards this index may belong
                    // to another leaf.
                    list_remove(r, other);
                    fill_leaf_hole(r, other, chosen);
                }
                SInt16 ancParent = r->nodes[anc].parent;
                mark_freed(r, anc);
                list_remove(r, chosen);
                list_push(r, chosen, SInt16(level - 1));
                // The leaf takes over the node's slot, so the parent's childCount stays right.
                // This must precede compact_nodes, which may renumber the parent and corrects the
                // leaf through that slot.
                r->leaves[chosen].parent = ancParent;
                replace_slot(r->nodes[ancParent], anc, SInt16(~chosen));
                compact_nodes(r);
                return true;
            }
    }
    return false;
}

// Follows one bit of each channel per depth, highest first, and makes missing nodes on the way. A
// merged leaf met above depth 8 takes the colour as its own. When a block cannot grow, the colour
// is dropped.
void add_color(ColorReducer* r, const RGBColor& c)
{
    UInt8 rb = UInt8(c.red >> 8), gb = UInt8(c.green >> 8), bb = UInt8(c.blue >> 8);
    SInt16 node = 0;
    for (int d = 1; d <= 8; ++d) {
        int shift = 8 - d;
        // Red 0xFF, green 0x00, blue 0x80 give slot 4 + 0 + 1 = 5 at depth 1 and slot 4 at depth
        // 2.
        int slot = 4 * ((rb >> shift) & 1) + 2 * ((gb >> shift) & 1) + ((bb >> shift) & 1);
        SInt16 child = r->nodes[node].children[slot];
        if (is_leaf(child)) {
            ReducerLeaf& leaf = r->leaves[~child];
            ++leaf.pixelCount;
            leaf.redSum += c.red;
            leaf.greenSum += c.green;
            leaf.blueSum += c.blue;
            return;
        }
        if (child >= 0) {
            node = child;
            continue;
        }
        if (d == 8) {
            // The block is full here only if the last reduction found nothing to merge, which
            // leaves at most one leaf under each of the root's eight slots.
            if (r->leafCount >= r->maxLeaves && !grow_block(r->leaves, r->maxLeaves, r->maxLeaves + 1))
                return;
            SInt16 idx = r->leafCount++;
            r->leaves[idx] = { 1, c.red, c.green, c.blue, 8, kReducerNone, node };
            list_push(r, idx, 8);
            ++r->nodes[node].childCount;
            r->nodes[node].children[slot] = SInt16(~idx);
            return;
        }
        if (r->nodeCount >= r->maxNodes && !grow_block(r->nodes, r->maxNodes, r->maxNodes + 64))
            return;
        SInt16 idx = r->nodeCount++;
        init_node(r->nodes[idx], node);
        ++r->nodes[node].childCount;
        r->nodes[node].children[slot] = idx;
        node = idx;
    }
}

// Brings the leaves back to the number asked for where a merge is possible: for 16 colours
// maxLeaves is 17, so the 17th leaf sets off a merge that removes at least one.
void add_and_reduce(ColorReducer* r, const RGBColor& c)
{
    add_color(r, c);
    if (r->leafCount >= r->maxLeaves)
        reduce_colors(r);
}

}

OSErr NewColorReducer(SInt16 n, Handle* reducer)
{
    *reducer = nullptr;
    if (n < 4 || n > 256)
        return colorsRequestedErr;
    Handle h = NewHandleClear(sizeof(ColorReducer));
    if (!h)
        return memFullErr;
    ColorReducer* r = reducer_of(h);
    r->maxNodes = SInt16(n * 5 + 78);
    r->maxLeaves = SInt16(n + 1);
    r->nodes = reinterpret_cast<ReducerNode*>(NewPtrClear(Size(sizeof(ReducerNode)) * r->maxNodes));
    r->leaves = reinterpret_cast<ReducerLeaf*>(NewPtrClear(Size(sizeof(ReducerLeaf)) * r->maxLeaves));
    // The record was cleared when made, so DisposeColorReducer can tell which of the two blocks
    // exists.
    if (!r->nodes || !r->leaves) {
        DisposeColorReducer(h);
        return memFullErr;
    }
    for (SInt16& l : r->levelLists)
        l = kReducerNone;
    init_node(r->nodes[0], kReducerNone);
    r->nodeCount = 1;
    // reducer_of hands out a raw pointer into this block, and it stays in use while grow_block
    // allocates; the lock keeps the block in place.
    HLock(h);
    *reducer = h;
    return noErr;
}

// A null reducer leaves *leafCountOut unwritten; otherwise it gets the leaves in use after any
// merges.
void AddColorsToReducer(Handle reducer, const RGBColor* colors, SInt32 count, SInt32* leafCountOut)
{
    ColorReducer* r = reducer_of(reducer);
    if (!r)
        return;
    for (SInt32 i = 0; i < count; ++i)
        add_and_reduce(r, colors[i]);
    if (leafCountOut)
        *leafCountOut = r->leafCount;
}

// Leaves gColorReducer as it is, so whoever disposes of that one must clear it.
void DisposeColorReducer(Handle reducer)
{
    ColorReducer* r = reducer_of(reducer);
    if (!r)
        return;
    if (r->leaves)
        DisposePtr(reinterpret_cast<Ptr>(r->leaves));
    if (r->nodes)
        DisposePtr(reinterpret_cast<Ptr>(r->nodes));
    HUnlock(reducer);
    DisposeHandle(reducer);
}

// Writes n entries in leaf order, not sorted by use: each is the mean of its leaf, so sums of
// 65535 over 2 pixels give 32767. Entries past the last leaf are black.
void ReducerPalette(Handle reducer, SInt32 n, ColorSpec* out)
{
    ColorReducer* r = reducer_of(reducer);
    for (SInt32 i = 0; i < n; ++i) {
        out[i].value = SInt16(i);
        out[i].rgb = { 0, 0, 0 };
        if (r && i < r->leafCount) {
            const ReducerLeaf& l = r->leaves[i];
            out[i].rgb = { UInt16(lv::safe_div<UInt64>(l.redSum, l.pixelCount)), UInt16(lv::safe_div<UInt64>(l.greenSum, l.pixelCount)),
                UInt16(lv::safe_div<UInt64>(l.blueSum, l.pixelCount)) };
        }
    }
}

OSErr GetPictureInfo(PicHandle pic, PictInfo* info, SInt16 verb, SInt16 colorsRequested, SInt16 method, SInt16 version)
{
    return GetPictInfo(pic, info, verb, colorsRequested, method, version);
}

OSErr GetPixMapPictureInfo(PixMapHandle pm, PictInfo* info, SInt16 verb, SInt16 colorsRequested, SInt16 method, SInt16 version)
{
    return GetPixMapInfo(pm, info, verb, colorsRequested, method, version);
}

// Pictures go to the toolbox record only; the reducer is not fed from them.
OSErr RecordPictureInfo(PictInfoID id, PicHandle pic) { return RecordPictInfo(id, pic); }

// A reducer that already exists is kept with its colours and size. A new one accepts 4 to 256
// colours, so other requests return colorsRequestedErr.
OSErr NewPictureInfo(PictInfoID* id, SInt16 verb, SInt16 colorsRequested, SInt16 method, SInt16 version)
{
    OSErr err = NewPictInfo(id, verb, colorsRequested, method, version);
    if (err != noErr)
        return err;
    if (!gColorReducer)
        return NewColorReducer(colorsRequested, &gColorReducer);
    return noErr;
}

OSErr RecordPixMapColors(PictInfoID id, PixMapHandle pm)
{
    OSErr err = RecordPixMapInfo(id, pm);
    ColorReducer* r = reducer_of(gColorReducer);
    if (!r || !pm || !*pm || (*pm)->pixelSize != 32)
        return err;
    GWorldFlags state = GetPixelsState(pm);
    LockPixels(pm);
    const char* base = GetPixBaseAddr(pm);
    long rowBytes = GetPixRowBytes(pm);
    const Rect& b = (*pm)->bounds;
    bool haveLast = false;
    UInt32 last = 0;
    for (int y = 0; y < b.bottom - b.top; ++y) {
        const auto* row = reinterpret_cast<const UInt32*>(base + long(y) * rowBytes);
        for (int x = 0; x < b.right - b.left; ++x) {
            UInt32 p = row[x];
            // Compares with the last pixel counted, not the last one seen: a run counts once, even
            // across a row's end or with skipped 0 or 0xFFFFFFFF pixels inside it.
            if (p == 0 || p == 0xFFFFFFFFu || (haveLast && p == last))
                continue;
            // Multiplying by 257 repeats the byte, so 0x80 becomes 0x8080 and 0xFF the full
            // 0xFFFF.
            RGBColor c = { UInt16(((p >> 16) & 0xFF) * 257), UInt16(((p >> 8) & 0xFF) * 257), UInt16((p & 0xFF) * 257) };
            add_and_reduce(r, c);
            last = p;
            haveLast = true;
        }
    }
    SetPixelsState(pm, state);
    return err;
}

OSErr RetrievePictureInfo(PictInfoID id, PictInfo* info, SInt16 colorsRequested)
{
    OSErr err = RetrievePictInfo(id, info, colorsRequested);
    ColorReducer* r = reducer_of(gColorReducer);
    if (err != noErr || !r)
        return err;
    if (colorsRequested <= 0)
        return err;
    auto* palette = reinterpret_cast<ColorSpec*>(NewPtr(Size(sizeof(ColorSpec)) * colorsRequested));
    // Without memory for the palette the call still succeeds, with the toolbox's own table.
    if (!palette)
        return err;
    ReducerPalette(gColorReducer, colorsRequested, palette);
    CTabHandle t = info->theColorTable;
    if (t && *t) {
        // ctSize is the entry count less one. With 5 leaves, ctSize 15 and 16 colours asked, 5
        // entries are replaced and the other 11 keep the toolbox's colours.
        int n = std::min<int>({ r->leafCount, (*t)->ctSize + 1, colorsRequested });
        for (int i = 0; i < n; ++i)
            (*t)->ctTable[i].rgb = palette[i].rgb;
    }
    DisposePtr(reinterpret_cast<Ptr>(palette));
    return noErr;
}

OSErr DisposePictureInfo(PictInfoID id)
{
    OSErr err = DisposePictInfo(id);
    // Done even when the toolbox call failed, so the next NewPictureInfo starts with an empty
    // reducer.
    if (gColorReducer) {
        DisposeColorReducer(gColorReducer);
        gColorReducer = nullptr;
    }
    return err;
}
