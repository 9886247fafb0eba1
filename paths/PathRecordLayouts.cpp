/*
 * Describes the envelope and path records field by field, as constant tables giving each member's
 * width, element count and kind. Nested rectangles and points refer to shared layouts instead of
 * being spelled out again. Each table is then bound to a record name and a byte size in a
 * RecordLayout, which is what other code uses. A change to a record has to be made in its table
 * too, in the same order.
 */
#include "paths/PathRecordLayouts.h"

#include "foundation/CommonRecordLayouts.h"
#include "paths/DistortionRec.h"
#include "paths/PathRecords.h"

namespace lv {

namespace {

// Width is the bytes of one element and count the number of elements, so a point entered as 2, 2
// is two 16-bit values, 4 bytes in all.
#define D(member, width, count, kind) LV_FIELD(DistortionRec, member, width, count, kind)
// The entries run in record order without gaps: 8 bytes of Rect, 6 single bytes and 8 points of 4
// bytes put flags46 at byte 46, and 8 more points after it put flags80 at 80.
constexpr FieldSpec kDistortionRecFields[] = {
    LV_SUB(DistortionRec, boundsR, Rect, 1, kRectLayout),
    D(IsCircleRec, 1, 1, Integer),
    D(distortChars, 1, 1, Integer),
    D(buildFromTop, 1, 1, Integer),
    D(curveTop, 1, 1, Integer),
    D(curveBottom, 1, 1, Integer),
    D(customized, 1, 1, Integer),
    D(topPt1, 2, 2, Integer),
    D(topPt2, 2, 2, Integer),
    D(topCtlPt1, 2, 2, Integer),
    D(topCtlPt2, 2, 2, Integer),
    D(botPt1, 2, 2, Integer),
    D(botPt2, 2, 2, Integer),
    D(botCtlPt1, 2, 2, Integer),
    D(botCtlPt2, 2, 2, Integer),
    noted(D(flags46, 2, 1, BitWord), "shapeHeightChar is the low byte of this unit (stored byte 47)"),
    D(extraPt1, 2, 2, Integer),
    D(topPt2_B, 2, 2, Integer),
    D(topCtlPt1_B, 2, 2, Integer),
    D(topCtlPt2_B, 2, 2, Integer),
    D(extraPt2, 2, 2, Integer),
    D(botPt2_B, 2, 2, Integer),
    D(botCtlPt1_B, 2, 2, Integer),
    D(botCtlPt2_B, 2, 2, Integer),
    D(flags80, 2, 1, BitWord),
    D(auxMainFillInfo, 2, 1, Integer),
    D(auxShadowFillInfo, 2, 1, Integer),
    D(extraLong0, 4, 1, Integer),
    D(extraLong1, 4, 1, Integer),
    D(extraLong2, 4, 1, Integer),
};
#undef D

#define F(member, width, count, kind) LV_FIELD(DistortionRecF, member, width, count, kind)
// Each run of eight points is one entry named after its first member, so the eight must stay
// adjacent. Sums check the order: 16 + 8 + 8 + 64 gives 96 for flags96, and 100 + 64 gives 164 for
// flags164.
constexpr FieldSpec kDistortionRecFFields[] = {
    LV_SUB(DistortionRecF, boundsF, MyFixedRect, 1, kMyFixedRectLayout),
    F(IsCircleRec, 1, 1, Integer),
    F(distortChars, 1, 1, Integer),
    F(buildFromTop, 1, 1, Integer),
    F(curveTop, 1, 1, Integer),
    F(curveBottom, 1, 1, Integer),
    F(customized, 1, 1, Integer),
    F(arcReversed, 1, 1, Integer),
    F(pad23, 1, 1, Padding),
    F(arcStartAngle, 2, 1, Integer),
    F(arcExtent, 2, 1, Integer),
    F(arcThickness, 2, 1, Integer),
    F(arcSpare, 2, 1, Integer),
    LV_SUB(DistortionRecF, topPt1, MyFixedPoint, 8, kMyFixedPointLayout),
    F(flags96, 2, 1, BitWord),
    F(pad98, 1, 2, Padding),
    LV_SUB(DistortionRecF, extraPt1, MyFixedPoint, 8, kMyFixedPointLayout),
    F(flags164, 2, 1, BitWord),
    noted(F(reserved166, 1, 18, Padding), "cleared at initialisation and written as zero"),
};
#undef F

// The links are entered as references, not integers, and the coordinates run v before h.
constexpr FieldSpec kPathNodeFields[] = {
    LV_REF(PathNode, prev, false),
    LV_REF(PathNode, next, false),
    LV_FIELD(PathNode, kind, 2, 1, Integer),
    LV_FIELD(PathNode, flags, 2, 1, BitWord),
    LV_FIELD(PathNode, v, 4, 1, Fixed),
    LV_FIELD(PathNode, h, 4, 1, Fixed),
};

constexpr FieldSpec kQDOutlineNodeFields[] = {
    LV_REF(QDOutlineNode, prev, false),
    LV_REF(QDOutlineNode, next, false),
    LV_FIELD(QDOutlineNode, kind, 2, 1, Integer),
    LV_FIELD(QDOutlineNode, v, 2, 1, Integer),
    LV_FIELD(QDOutlineNode, h, 2, 1, Integer),
    LV_FIELD(QDOutlineNode, flags, 2, 1, BitWord),
};

// Has no links, and puts the coordinates ahead of kind and flags, so a PathNode cannot be copied
// into it as one block.
constexpr FieldSpec kStoredPathNodeFields[] = {
    LV_FIELD(StoredPathNode, v, 4, 1, Fixed),
    LV_FIELD(StoredPathNode, h, 4, 1, Fixed),
    LV_FIELD(StoredPathNode, kind, 2, 1, Integer),
    LV_FIELD(StoredPathNode, flags, 2, 1, BitWord),
};

// Covers the header alone: 4 + 2 + 24 + 8 + 16 + 16 = 70 bytes. The nodes member is left out
// because its length varies with nodeCount.
constexpr FieldSpec kCustomPathHeaderFields[] = {
    LV_FIELD(CustomPathRecord, nodeCount, 4, 1, Integer),
    LV_FIELD(CustomPathRecord, versionWord, 2, 1, BitWord),
    LV_SUB(CustomPathRecord, outHandle, MyFixedPoint, 1, kMyFixedPointLayout),
    LV_SUB(CustomPathRecord, anchorPoint, MyFixedPoint, 1, kMyFixedPointLayout),
    LV_SUB(CustomPathRecord, inHandle, MyFixedPoint, 1, kMyFixedPointLayout),
    LV_FIELD(CustomPathRecord, inHandleNode, 4, 1, Integer),
    LV_FIELD(CustomPathRecord, outHandleNode, 4, 1, Integer),
    noted(LV_FIELD(CustomPathRecord, reserved38, 1, 16, Bytes),
        "reserved: kept when a record is rewritten, so carried as it stands rather than cleared"),
    LV_SUB(CustomPathRecord, bounds, MyFixedRect, 1, kMyFixedRectLayout),
};

}

const RecordLayout kDistortionRecLayout { "DistortionRec", sizeof(DistortionRec), kDistortionRecFields };
const RecordLayout kDistortionRecFLayout { "DistortionRecF", sizeof(DistortionRecF), kDistortionRecFFields };
// A const object at namespace scope is local to its file by default; the extern declaration in the
// header is what lets other files link to this one.
const RecordLayout kPathNodeLayout { "PathNode", sizeof(PathNode), kPathNodeFields };
const RecordLayout kQDOutlineNodeLayout { "QDOutlineNode", sizeof(QDOutlineNode), kQDOutlineNodeFields };
const RecordLayout kStoredPathNodeLayout { "StoredPathNode", sizeof(StoredPathNode), kStoredPathNodeFields };
// Uses the header constant because sizeof would also count the one declared node: 82 bytes instead
// of 70.
const RecordLayout kCustomPathHeaderLayout { "CustomPathRecord", kCustomPathHeaderSize, kCustomPathHeaderFields };

}
