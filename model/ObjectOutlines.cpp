#include "model/ObjectOutlines.h"

#include "foundation/BusyCursorState.h"
#include "documents/records/RecordServices.h"
#include "cocoa/text/CocoaTypes.h"
#include "model/CurrentObject.h"
#include "model/EnvelopeMapping.h"
#include "model/FixedGeometry.h"
#include "model/ObjectAccess.h"
#include "model/ShapeConversions.h"
#include "paths/PathServices.h"
#include "paths/PathTypes.h"
#include "platform/core/FixMath.h"
#include "platform/files/Resources.h"
#include "foundation/OutputState.h"
#include "foundation/PostScriptCalls.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr UInt8 kOutlineMove = 1;
constexpr UInt8 kOutlineLine = 2;
constexpr UInt8 kOutlineClose = 6;

OutlinePointRecord make_record(UInt8 kind, SInt32 source, MyFixedPoint p, bool smoothSource)
{
    OutlinePointRecord r {};
    UInt32 flags = kOutlineRecordAlwaysSet;
    if (kind == kOutlineMove)
        flags |= (UInt32(gOutlineContourAttribute) << 16) & kOutlineRecordContourMask;
    if (kind == kOutlineLine && !smoothSource)
        flags |= kOutlineRecordCorner;
    r.head = (UInt32(kind) << 24) | flags;
    r.sourceNode = source;
    r.point = r.pointCopy = p;
    return r;
}

// Removes the last record of the list (an empty subpath's move).
void drop_last_record(Handle list)
{
    SetHandleSize(list, GetHandleSize(list) - kOutlinePointRecordSize);
    SetOutlineLastIndex(list, OutlineLastIndex(list) - 1);
    --gPointListCount;
}

SInt32 s_flattenSource = -1;
bool s_flattenSmooth = false;

// Point records gathered in a buffer kept from call to call and added to the point list at
// once: growing the list record by record would reallocate it every time. A close right
// after a move drops the move (an empty subpath), buffered or already in the list.
class PendingRecords {
public:
    explicit PendingRecords(Handle list)
        : m_list(list)
    {
        buffer().clear();
    }
    ~PendingRecords() { buffer().clear(); }
    PendingRecords(const PendingRecords&) = delete;
    PendingRecords& operator=(const PendingRecords&) = delete;

    SInt32 last_index() const { return OutlineLastIndex(m_list) + SInt32(buffer().size()); }
    const OutlinePointRecord* last() const
    {
        return buffer().empty() ? OutlineRecord(m_list, OutlineLastIndex(m_list)) : &buffer().back();
    }
    void drop_last()
    {
        if (buffer().empty()) {
            drop_last_record(m_list);
            return;
        }
        buffer().pop_back();
        --gPointListCount;
    }
    // +1 appended, -1 a close removed the empty subpath's move instead.
    SInt32 append(const OutlinePointRecord& record)
    {
        if (gBusyCursorActive)
            SpinBusyCursor();
        const OutlinePointRecord* previous = last();
        if (record.kind() == kOutlineClose && previous && previous->kind() == kOutlineMove) {
            drop_last();
            return -1;
        }
        gPointListMinV = std::min(gPointListMinV, record.point.v);
        gPointListMinH = std::min(gPointListMinH, record.point.h);
        gPointListMaxV = std::max(gPointListMaxV, record.point.v);
        gPointListMaxH = std::max(gPointListMaxH, record.point.h);
        buffer().push_back(record);
        ++gPointListCount;
        return 1;
    }
    // Adds the gathered records to the list; false (and none of them added) when memory
    // ran out.
    bool flush()
    {
        std::vector<OutlinePointRecord>& pending = buffer();
        if (pending.empty())
            return true;
        const SInt32 count = SInt32(pending.size());
        const OSErr err = PtrAndHand(pending.data(), m_list, long(count) * kOutlinePointRecordSize);
        pending.clear();
        if (err != noErr) {
            gPointListCount -= count;
            return false;
        }
        SetOutlineLastIndex(m_list, OutlineLastIndex(m_list) + count);
        return true;
    }

private:
    static std::vector<OutlinePointRecord>& buffer()
    {
        thread_local std::vector<OutlinePointRecord> records;
        return records;
    }
    Handle m_list;
};

} // namespace

SInt32 AppendPointListRecord(Handle list, const OutlinePointRecord* record)
{
    if (!list)
        return 0;
    PendingRecords one(list);
    const SInt32 added = one.append(*record);
    return one.flush() ? added : 0;
}

namespace {

// The line records of the cubic from gPathCurrentPoint, handed to `append` one by one
// (false from it stops the walk); gPathCurrentPoint moves to the end.
template <typename Append>
bool flatten_cubic(Fixed endV, Fixed endH, Fixed c1V, Fixed c1H, Fixed c2V, Fixed c2H, Append&& append)
{
    const MyFixedPoint p0 = gPathCurrentPoint;
    CubicStepCountFromControls(p0.v, p0.h, c1V, c1H, c2V, c2H, endV, endH);
    const SInt32 n = std::max<SInt32>(gCubicStepCount, 1);
    for (SInt32 i = 1; i < n; ++i) {
        double t = Fix2X(FixRatio(SInt16(i), SInt16(n))), u = 1 - t;
        double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
        MyFixedPoint p { X2Fix(b0 * Fix2X(p0.v) + b1 * Fix2X(c1V) + b2 * Fix2X(c2V) + b3 * Fix2X(endV)),
            X2Fix(b0 * Fix2X(p0.h) + b1 * Fix2X(c1H) + b2 * Fix2X(c2H) + b3 * Fix2X(endH)) };
        if (!append(make_record(kOutlineLine, s_flattenSource, p, s_flattenSmooth)))
            return false;
    }
    if (!append(make_record(kOutlineLine, s_flattenSource, { endV, endH }, s_flattenSmooth)))
        return false;
    gPathCurrentPoint = { endV, endH };
    return true;
}

} // namespace

Boolean FlattenCubicIntoPointList(Fixed endV, Fixed endH, Fixed c1V, Fixed c1H, Fixed c2V, Fixed c2H, Handle list,
    SInt32* counter)
{
    return flatten_cubic(endV, endH, c1V, c1H, c2V, c2H, [&](const OutlinePointRecord& r) {
        SInt32 added = AppendPointListRecord(list, &r);
        if (added == 0)
            return false;
        if (counter)
            *counter += added;
        return true;
    });
}

Boolean NodeListToPointList(Handle list)
{
    if (!list)
        return false;
    Handle saved = gOutlinePointList;
    gOutlinePointList = list;
    bool begun = BeginOutlinePart(OutlineLastIndex(list) + 1);
    SInt32 parts = OutlinePartCount(list);
    if (begun && parts > 1)
        FinishOutlinePart(parts - 2);
    gOutlinePointList = saved;
    if (!begun)
        return false;

    PendingRecords records(list);
    MyFixedPoint subpathStart {};
    MyFixedPoint c1 {}, c2 {};
    for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i)) {
        const PathNode* n = GetPathNode(i);
        if (!n)
            break;
        const MyFixedPoint p { n->v, n->h };
        const bool smooth = (n->flags & kPathNodeSmooth) != 0;
        switch (n->kind) {
        case kPathMove: {
            const OutlinePointRecord* last = records.last();
            const OutlinePartRecord* part = OutlinePart(list, parts - 1);
            if (last && last->kind() == kOutlineMove && part && records.last_index() >= part->firstIndex)
                records.drop_last();
            records.append(make_record(kOutlineMove, i, p, smooth));
            subpathStart = gPathCurrentPoint = p;
            break;
        }
        case kPathLine:
            records.append(make_record(kOutlineLine, i, p, smooth));
            gPathCurrentPoint = p;
            break;
        case kPathClose:
            records.append(make_record(kOutlineClose, i, subpathStart, smooth));
            gPathCurrentPoint = subpathStart;
            break;
        case kPathControl1:
            c1 = p;
            break;
        case kPathControl2:
            c2 = p;
            break;
        case kPathCurveEnd:
            s_flattenSource = i;
            s_flattenSmooth = smooth;
            flatten_cubic(p.v, p.h, c1.v, c1.h, c2.v, c2.h, [&](const OutlinePointRecord& r) {
                records.append(r);
                return true;
            });
            s_flattenSource = -1;
            break;
        default:
            break; // nodes taken out of the list are skipped
        }
    }
    return records.flush();
}

Boolean SavePathNodeArray(SavedNodeList* out)
{
    *out = {};
    const SInt32 count = std::max<SInt32>(gPathNodeCount, 0);
    Handle h = NewHandle(Size(count) * Size(sizeof(PathNode)));
    if (!h)
        return false;
    for (SInt32 i = 0; i < count; ++i) {
        const PathNode* n = GetPathNode(i);
        std::memcpy(*h + size_t(i) * sizeof(PathNode), n, sizeof(PathNode));
    }
    out->count = count;
    out->nodes = h;
    return true;
}

Boolean RestorePathNodeArray(const SavedNodeList* in)
{
    if (!in->nodes || in->count < 0 || GetHandleSize(in->nodes) < Size(in->count) * Size(sizeof(PathNode)))
        return false;
    // Room is made from an empty count: the entries handed out are exactly the saved ones.
    const SInt32 before = gPathNodeCount;
    gPathNodeCount = 0;
    if (!EnsurePathNodeRoom(in->count)) {
        gPathNodeCount = before;
        return false;
    }
    gPathNodeCount = in->count;
    for (SInt32 i = 0; i < in->count; ++i)
        std::memcpy(GetPathNode(i), *in->nodes + size_t(i) * sizeof(PathNode), sizeof(PathNode));
    return true;
}

void DisposeSavedNodeArray(SavedNodeList* saved)
{
    if (saved->nodes)
        DisposeHandle(saved->nodes);
    *saved = {};
}

void ReplayPathNodes(SInt32 count, const PathNode* nodes)
{
    MyFixedPoint start {}, c1 {}, c2 {};
    for (SInt32 i = 0; i < count; ++i) {
        const PathNode& n = nodes[i];
        switch (n.kind) {
        case kPathMove:
            start = { n.v, n.h };
            FixedMoveTo(n.h, n.v);
            break;
        case kPathLine:
            FixedLineTo(n.h, n.v);
            break;
        case kPathControl1:
            c1 = { n.v, n.h };
            break;
        case kPathControl2:
            c2 = { n.v, n.h };
            break;
        case kPathCurveEnd:
            FixedCurveTo(n.v, n.h, c1.v, c1.h, c2.v, c2.h);
            break;
        case kPathClose:
            FixedLineTo(start.h, start.v);
            break;
        default:
            break;
        }
    }
}

namespace {

// The object's shape prepared for building or mapping outlines: the records of the
// preparation (a circle panel in its Bezier form, curved edges sampled) with the warp
// switches pointing at them. On leaving, the warp records are put back and a circle
// panel's stored records, replaced by their Bezier form, are restored.
class PreparedObjectShape {
public:
    explicit PreparedObjectShape(ObjectRecHandle h)
        : m_object(h)
    {
        PanelObjectData* content = lv::styled_prefix(h);
        DistortionRecF* contentF = lv::shape_f_of(h);
        if (!content || !contentF)
            return;
        m_savedShape = content->shape;
        m_savedF = *contentF;
        m_circlePanel = IsPanelKind(lv::kind_of(h)) && m_savedShape.IsCircleRec;
        m_prevRec = gCurWarpRec;
        m_prevRecF = gCurWarpRecF;
        m_ready = PrepareObjectShapeRecords(h, &shape, &recF);
        if (m_ready)
            SetCharWarpFlags(&shape, &recF);
    }
    ~PreparedObjectShape()
    {
        if (!m_ready)
            return;
        // The warp records were members of this scope: never leave them pointing here.
        gCurWarpRec = m_prevRec;
        gCurWarpRecF = m_prevRecF;
        if (m_circlePanel) {
            if (PanelObjectData* c = lv::styled_prefix(m_object))
                c->shape = m_savedShape;
            if (DistortionRecF* f = lv::shape_f_of(m_object))
                *f = m_savedF;
        }
    }
    PreparedObjectShape(const PreparedObjectShape&) = delete;
    PreparedObjectShape& operator=(const PreparedObjectShape&) = delete;

    bool ready() const { return m_ready; }
    // The circle record of a circle panel, as the object keeps it; null for other shapes.
    const DistortionRec* circle() const { return m_circlePanel ? &m_savedShape : nullptr; }

    DistortionRec shape {};
    DistortionRecF recF {};

private:
    ObjectRecHandle m_object;
    DistortionRec m_savedShape {};
    DistortionRecF m_savedF {};
    DistortionRec* m_prevRec = nullptr;
    DistortionRecF* m_prevRecF = nullptr;
    bool m_circlePanel = false;
    bool m_ready = false;
};

// Builds the object's outline into the node list: 1 when built (or a circle record, which
// has no generated outline), 0 when the generator failed, -1 when the object has no shape.
SInt32 build_object_outline(ObjectRecHandle h, SInt32 flags)
{
    PreparedObjectShape prepared(h);
    if (!prepared.ready())
        return -1;
    if (prepared.recF.IsCircleRec) {
        ResetPathNodeList();
        return 1;
    }
    SInt32 result = 0;
    if (const DistortionRec* circle = prepared.circle(); circle && gCurPanelShapeKind == kShapeOval) {
        // A round-ended band is the band of constant thickness with round caps that its
        // region and its editing feedback show, built from the circle record itself. The
        // oval of its kind mapped into the band's Bezier envelope would taper to a point at
        // both ends.
        DistortionRecF band {};
        ConvertDistortionRecToF(circle, &band, nullptr);
        gArcOutlineRequest = 1;
        result = BuildShapeOutline(&band, 1, flags);
        gArcOutlineRequest = 0;
    } else {
        result = BuildShapeOutline(&prepared.recF, 1, flags);
    }
    ComputePathBounds();
    return result;
}

} // namespace

Boolean BuildObjectShapePath(ObjectRecHandle h, SInt32 flags)
{
    if (build_object_outline(h, flags) <= 0)
        return false;
    if (gOutlinePointList)
        NodeListToPointList(gOutlinePointList);
    return true;
}

SInt32 BuildObjectOutlineCustomPath(ObjectRecHandle h, TypedHandle<CustomPathRecord> outPath, SInt32 flags)
{
    SInt32 result = build_object_outline(h, flags);
    if (result < 0)
        return 0;
    StoreNodeListInCustomPath(outPath);
    return result;
}

Boolean MakeFlatPathFromCocoaTextChecked(ObjectRecHandle h)
{
    MakeFlatPathFromCocoaText(h);
    return true;
}

Boolean MakeCustomPathFromCocoaTextChecked(ObjectRecHandle h, Handle path, Boolean flag)
{
    MakeCustomPathFromCocoaText(h, path, flag);
    return true;
}

// ---- Glyph outlines placed in an object's shape --------------------------------------

Handle gGlyphCornerTable;
UInt8 gRecordGlyphCorners;

Boolean MapGlyphPathIntoObjectShape(ObjectRecHandle h, const MyFixedRect* cellRect, const MyFixedRect* textRect,
    UInt16 options)
{
    if (!cellRect || !textRect)
        return false;
    {
        PreparedObjectShape prepared(h);
        if (!prepared.ready())
            return false;
        if (!prepared.recF.IsCircleRec && prepared.recF.distortChars) {
            // The envelope walk reads outline coordinates at 256 times the resolution of
            // its reference rectangle.
            MyFixedRect reference;
            MapFixedRectFloat(&reference, textRect, textRect, textRect, true);
            MapGlyphOutlineIntoShape(&reference);
        } else {
            MyFixedPoint topLeft {}, bottomLeft {}, topRight {}, bottomRight {};
            GetShapeQuadOfRect(&prepared.recF, *cellRect, *textRect, &topLeft, &bottomLeft, &topRight, &bottomRight,
                gParallelCharacters);
            MapPathNodeListToQuad(*cellRect, topLeft, bottomLeft, topRight, bottomRight);
        }
    }
    if (!(options & kGlyphMapKeepBounds))
        ComputePathBounds();
    if (gPSOutputActive)
        WriteObjectAsPostScript(true, false, 0, 0);
    if (options & kGlyphMapToPointList)
        NodeListToPointList(gOutlinePointList);
    return true;
}

namespace {

// Frame `index` of a native 'WaCk' record as four (v, h) displacements in the record's
// order: top-left, top-right, bottom-left, bottom-right. False when the record does not
// hold that frame.
bool read_distortion_frame(Handle record, SInt32 index, SInt16 values[8])
{
    if (index < 0 || index >= CountDistortionRecordFrames(record))
        return false;
    std::memcpy(values, *record + kDistortionRecordHeaderSize + Size(index) * kDistortionRecordFrameSize,
        kDistortionRecordFrameSize);
    return true;
}

Fixed add_saturating(Fixed a, Fixed b)
{
    return Fixed(std::clamp<SInt64>(SInt64(a) + b, INT32_MIN, INT32_MAX));
}

} // namespace

GlyphCornerTableHead* GlyphCornerHead()
{
    if (!gGlyphCornerTable || !*gGlyphCornerTable || GetHandleSize(gGlyphCornerTable) < GlyphCornerTableSize(0))
        return nullptr;
    return reinterpret_cast<GlyphCornerTableHead*>(*gGlyphCornerTable);
}

GlyphCornerEntry* GlyphCornerSlot(SInt32 slot)
{
    if (slot < 0 || !GlyphCornerHead() || GlyphCornerTableSize(slot) + Size(sizeof(GlyphCornerEntry)) > GetHandleSize(gGlyphCornerTable))
        return nullptr; // a slot past the table is never written
    return reinterpret_cast<GlyphCornerEntry*>(*gGlyphCornerTable + GlyphCornerTableSize(slot));
}

void RecordGlyphQuad(ObjectRecHandle, SInt32 slot, const MyFixedRect* cellRect, const MyFixedPoint corners[4])
{
    if (!gRecordGlyphCorners || !cellRect || !corners)
        return;
    GlyphCornerEntry* entry = GlyphCornerSlot(slot);
    if (!entry)
        return;
    entry->glyphBox = *cellRect;
    std::memcpy(entry->corners, corners, sizeof entry->corners);
}

void MapGlyphPathToLibraryDistortion(SInt16* charIndex, ObjectRecHandle h, SInt32 slot, const MyFixedRect* cellRect,
    MyFixedPoint corners[4], float scale)
{
    if (!charIndex || !h || !*h || !cellRect || !corners)
        return;
    Handle record = nullptr;
    GetDistortionLibraryRecord(SInt16((*h)->zqExtraInfo.staticWackyResID), &record);
    SInt16 values[8];
    if (record) {
        HLock(record);
        if (read_distortion_frame(record, *charIndex, values)) {
            const double factor = double((*h)->zqExtraInfo.wackyLevelSetting) * double(scale) / 200000.0;
            // The record's corner order differs from the quadrilateral's.
            constexpr int kCornerOfValue[4] = { 0, 2, 1, 3 };
            for (int k = 0; k < 4; ++k) {
                MyFixedPoint& c = corners[kCornerOfValue[k]];
                c.v = add_saturating(c.v, X2Fix(values[2 * k] * factor));
                c.h = add_saturating(c.h, X2Fix(values[2 * k + 1] * factor));
            }
        }
        HUnlock(record);
        ReleaseResource(record);
    }
    MapPathNodeListToQuad(*cellRect, corners[0], corners[1], corners[2], corners[3]);
    RecordGlyphQuad(h, slot, cellRect, corners);
}

Boolean BuildFixedShapeOutlinePoints(DistortionRecF* recF)
{
    if (!recF || recF->IsCircleRec)
        return false;
    if (recF->curveTop)
        FlattenDistortionRecFEdge(recF, true, gTopEdgePoints, gTopEdgeLengths);
    if (recF->curveBottom)
        FlattenDistortionRecFEdge(recF, false, gBottomEdgePoints, gBottomEdgeLengths);
    DistortionRec rec;
    ConvertDistortionRecFToRec(recF, &rec);
    DistortionRec* const prevRec = gCurWarpRec;
    DistortionRecF* const prevRecF = gCurWarpRecF;
    SetCharWarpFlags(&rec, recF);
    const SInt32 built = BuildShapeOutline(recF, 1, 0);
    gCurWarpRec = prevRec;
    gCurWarpRecF = prevRecF;
    if (!built)
        return false;
    ComputePathBounds();
    if (gOutlinePointList)
        return NodeListToPointList(gOutlinePointList);
    return true;
}
