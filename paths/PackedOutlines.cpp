/*
 * Decodes packed big-endian outlines into the shared PathNodeList. A load empties the list, takes
 * the reference point from the header and walks the entries in order: some set the matrix or the
 * fill rule, some pull in a component from the library, and the rest become nodes. A component
 * goes through the same walk one level down, where matrix and component entries are skipped, so
 * nesting ends there. The matrix is global state that loading does not reset.
 */
#include "paths/PackedOutlines.h"

#include "paths/CurveSubdivision.h"
#include "paths/PathNodeList.h"
#include "paths/StoredPaths.h"
#include "platform/core/ByteOrder.h"
#include "platform/core/SafeMath.h"

// Slots 0 to 3 scale and mix h and v, slot 4 is added to h and slot 5 is subtracted from v. The
// initial value changes nothing.
Fixed gPackedOutlineMatrix[6] = { fixed1, 0, 0, fixed1, 0, 0 };

namespace {

// Reference point v and h, then the entry count, two bytes each.
constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kEntrySize = 6;
constexpr std::size_t kComponentTable = 90;
// The offsets stored in the component table count from here, not from the start of the library.
constexpr std::size_t kComponentBase = 2154;

struct Entry {
    SInt16 v, h, kind;
    Fixed asFixed; // the first four bytes as one Fixed (matrix entries)
};

// The outline's entries, or false when the count does not fit the block.
bool entries_of(std::span<const UInt8> outline, SInt16* count)
{
    if (outline.size() < kHeaderSize)
        return false;
    *count = SInt16(lv::load_be16(outline.data() + 4));
    // Bytes after the last entry are accepted, which component spans need because they run on to
    // the library's end. A count of 3 needs 6 + 18 = 24 bytes.
    return *count >= 0 && kHeaderSize + std::size_t(*count) * kEntrySize <= outline.size();
}

// Does no range check: `i` must lie below the count that entries_of accepted.
Entry entry_at(std::span<const UInt8> outline, SInt16 i)
{
    const UInt8* p = outline.data() + kHeaderSize + std::size_t(i) * kEntrySize;
    // The Fixed overlaps v and h: the bytes 00 01 80 00 read as v 1 and h -32768, or as the Fixed
    // 1.5.
    return { SInt16(lv::load_be16(p)), SInt16(lv::load_be16(p + 2)), SInt16(lv::load_be16(p + 4)),
        Fixed(lv::load_be32(p)) };
}

Fixed times(Fixed m, Fixed x)
{
    // Two Fixed factors carry the scale twice, so one 65536 is divided out: 1.5 times 2.0 is 98304
    // * 131072 / 65536 = 196608, or 3.0. The double holds products beyond 32 bits, and a result
    // out of range saturates.
    return lv::saturating_trunc<Fixed>(double(m) * double(x) / 65536.0);
}

class Walker {
public:
    Walker(std::span<const UInt8> outline, bool transform, bool subdivideAll)
        : m_outline(outline)
        , m_transform(transform)
        , m_subdivideAll(subdivideAll)
    {
    }

    // `top`: a whole outline (matrix and component entries act); else a component.
    OSErr run(bool top, std::span<const UInt8> library, bool subdivideComponents)
    {
        SInt16 count;
        if (!entries_of(m_outline, &count))
            return paramErr;
        // Room is requested before the first entry is handled, so a refusal comes before this walk
        // appends a node.
        if (!EnsurePathNodeRoom(SInt32(count) * 12 + 16))
            return memFullErr;
        for (SInt16 i = 0; i < count; ++i) {
            Entry e = entry_at(m_outline, i);
            if (e.kind >= 11 && e.kind <= 16) {
                if (top) {
                    gPackedOutlineMatrix[e.kind - 11] = e.asFixed;
                    // Only kind 11 switches the transform on; kinds 12 to 16 alone just store
                    // their slots. From then on the outline's own nodes are transformed too, until
                    // a component has been appended.
                    if (e.kind == 11)
                        m_transform = true;
                }
                continue;
            }
            if (e.kind == 17) {
                if (top) {
                    OSErr err = AppendPackedOutlineComponent(e.v, library, m_transform, subdivideComponents);
                    // The transform serves one component; the next needs its own kind 11 entry.
                    m_transform = false;
                    if (err)
                        return err;
                }
                continue;
            }
            // Not limited to whole outlines: a component's fill rule also takes effect, and the
            // last one met wins.
            if (e.kind == 18) {
                gPathFillRule = e.v;
                continue;
            }
            // node returns the last index it used, so a curve taken whole at 4 returns 6 and the
            // loop goes on at 7.
            i = node(e, i, count);
        }
        return noErr;
    }

private:
    MyFixedPoint point(const Entry& e) const
    {
        MyFixedPoint p { Long2Fix(e.v), Long2Fix(e.h) };
        if (m_transform)
            TransformFixedPointByMatrix(&p);
        return p;
    }

    void plain(const Entry& e)
    {
        MyFixedPoint p = point(e);
        UInt16 kind = UInt16(e.kind);
        if (AppendPathNode(p.h, p.v, kind, false))
            gPathNodeList.currentNode = gPathNodeCount - 1;
    }

    bool at_subpath_start() const
    {
        return gPathCurrentPoint.v == gPathSubpathStart.v && gPathCurrentPoint.h == gPathSubpathStart.h;
    }

    // Appends entry i (and the entries of its curve); returns the last index used.
    SInt16 node(const Entry& e, SInt16 i, SInt16 count)
    {
        // The global setting splits lines only; curves are split only when this walker was told to
        // split everything.
        bool subdivideLines = gSubdivideStraightSegments || m_subdivideAll;
        switch (e.kind) {
        case kPathLine:
            if (subdivideLines) {
                MyFixedPoint p = point(e);
                AppendSubdividedLine(p.h, p.v);
                return i;
            }
            break;
        case kPathControl1:
            // A curve cut off by the end of the entries is not read past the count; its entries
            // are appended one by one as plain nodes.
            if (i + 2 < count) {
                Entry c2 = entry_at(m_outline, SInt16(i + 1)), end = entry_at(m_outline, SInt16(i + 2));
                MyFixedPoint p1 = point(e), p2 = point(c2), p3 = point(end);
                // Control points lying on their own ends make the curve a straight line, so it can
                // be split as one.
                bool straight = p1.v == gPathCurrentPoint.v && p1.h == gPathCurrentPoint.h && p2.v == p3.v && p2.h == p3.h;
                if (c2.kind == kPathControl2 && end.kind == kPathCurveEnd) {
                    if (subdivideLines && straight) {
                        AppendSubdividedLine(p3.h, p3.v);
                        return SInt16(i + 2);
                    }
                    if (m_subdivideAll) {
                        AppendSubdividedCubic(p3.v, p3.h, p1.v, p1.h, p2.v, p2.h);
                        return SInt16(i + 2);
                    }
                }
            }
            break;
        case kPathClose:
            // The closing side is split before the close node is appended below; a subpath already
            // back at its start has no side to split.
            if (subdivideLines && !at_subpath_start())
                AppendSubdividedLine(gPathSubpathStart.h, gPathSubpathStart.v);
            break;
        default:
            break;
        }
        plain(e);
        return i;
    }

    std::span<const UInt8> m_outline;
    bool m_transform;
    bool m_subdivideAll;
};

OSErr load(std::span<const UInt8> outline, std::span<const UInt8> library, bool subdivideComponents)
{
    // The list is emptied before the block is checked, so a rejected outline leaves no earlier
    // path behind.
    ResetPathNodeList();
    SInt16 count;
    if (!entries_of(outline, &count))
        return paramErr;
    gPathNodeList.referencePoint = { Long2Fix(SInt16(lv::load_be16(outline.data()))), Long2Fix(SInt16(lv::load_be16(outline.data() + 2))) };
    return Walker(outline, false, false).run(true, library, subdivideComponents);
}

}

void TransformFixedPointByMatrix(MyFixedPoint* p)
{
    const Fixed* m = gPackedOutlineMatrix;
    // Both results come from the old point, so p is written only after v is computed. With the
    // initial matrix but slot 5 at 10.0, v 100 becomes 90.
    Fixed h = times(m[0], p->h) + times(m[2], p->v) + m[4];
    Fixed v = times(m[1], p->h) + times(m[3], p->v) - m[5];
    p->h = h;
    p->v = v;
}

OSErr LoadPackedOutline(std::span<const UInt8> outline, std::span<const UInt8> library)
{
    return load(outline, library, false);
}

OSErr LoadPackedFixedOutline(std::span<const UInt8> outline, std::span<const UInt8> library)
{
    return load(outline, library, true);
}

OSErr AppendPackedOutline(std::span<const UInt8> outline, Boolean transform)
{
    return Walker(outline, transform, false).run(false, {}, false);
}

OSErr AppendPackedSubdividedOutline(std::span<const UInt8> outline, Boolean transform)
{
    return Walker(outline, transform, true).run(false, {}, false);
}

OSErr AppendPackedOutlineComponent(SInt16 k, std::span<const UInt8> library, Boolean transform, Boolean subdivided)
{
    if (k < 0)
        return paramErr;
    // A component ends where the next begins, so two table entries are read: k = 2 reads bytes 98
    // to 105 and needs a library of at least 106.
    std::size_t at = kComponentTable + 4 * std::size_t(k);
    if (at + 8 > library.size())
        return paramErr;
    SInt32 start = SInt32(lv::load_be32(library.data() + at));
    SInt32 end = SInt32(lv::load_be32(library.data() + at + 4));
    if (SInt64(end) - SInt64(start) <= 6)
        return noErr; // an empty component
    if (start < 0 || kComponentBase + std::size_t(start) >= library.size())
        return paramErr;
    // The span is open-ended; the count in the component's own header decides where its walk
    // stops.
    std::span<const UInt8> component = library.subspan(kComponentBase + std::size_t(start));
    return subdivided ? AppendPackedSubdividedOutline(component, transform) : AppendPackedOutline(component, transform);
}
