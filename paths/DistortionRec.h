// Shape envelopes: the quadrilateral (or arc band) into which a styled object's
// characters and outlines are mapped, in integer (DistortionRec, 98 bytes) and Fixed
// (DistortionRecF, 184 bytes) form. Both are stored inside the content records and the
// undo record, so their layouts are stored formats.
#pragma once

#include "foundation/BitWord.h"
#include "foundation/geometry/FixedTypes.h"
#include "platform/core/MacTypes.h"

#include <cstddef>

#pragma pack(push, 2)

// The flag word of the first edge set (DistortionRec offset 46, DistortionRecF offset 96).
#define LV_DISTORTION_FLAGS1(word)                                                               \
    LV_BITFIELD(word, 0x8000, linkTopAndBot)                                                     \
    LV_BITFIELD(word, 0x4000, linkLeftAndRight)                                                  \
    LV_BITFIELD(word, 0x2000, mirrorTopAndBot)                                                   \
    LV_BITFIELD(word, 0x1000, mirrorLeftAndRight)                                                \
    LV_BITFIELD(word, 0x0800, precisionMapping)                                                  \
    LV_BITFIELD(word, 0x0400, parallelCharacters)                                                \
    LV_BITFIELD(word, 0x0200, squareShapeSides)                                                  \
    LV_BITFIELD(word, 0x0100, curveStraightLines)                                                \
    LV_BITFIELD(word, 0x00FF, shapeHeightChar)

// The flag word of the second Bezier set (DistortionRec offset 80, DistortionRecF offset 164).
#define LV_DISTORTION_FLAGS2(word)                                                               \
    LV_BITFIELD(word, 0x8000, doubleBeziers)                                                     \
    LV_BITFIELD(word, 0x4000, smoothCurveJoins)                                                  \
    LV_BITFIELD(word, 0x2000, wasCirclePanel)                                                    \
    LV_BITFIELD(word, 0x1000, extra_3)                                                           \
    LV_BITFIELD(word, 0x0800, extra_4)                                                           \
    LV_BITFIELD(word, 0x0400, extra_5)                                                           \
    LV_BITFIELD(word, 0x0200, extra_6)                                                           \
    LV_BITFIELD(word, 0x0100, extra_7)                                                           \
    LV_BITFIELD(word, 0x00FF, extraByte)

// The integer form packs to two bytes, so its fields follow one another without padding. Arc
// records reuse topPt1 and topPt2 for angles and thickness, so test IsCircleRec before reading
// those two as corner positions.
struct DistortionRec {
    Rect boundsR;
    UInt8 IsCircleRec;
    UInt8 distortChars;
    UInt8 buildFromTop; // arc records: the direction flag
    UInt8 curveTop;
    UInt8 curveBottom;
    UInt8 customized;
    Point topPt1; // arc records: v = start angle, h = extent
    Point topPt2; // arc records: v = band thickness, h = spare
    Point topCtlPt1;
    Point topCtlPt2;
    Point botPt1;
    Point botPt2;
    Point botCtlPt1;
    Point botCtlPt2;
    // The word sits at 46 because the rectangle takes 8 bytes, the six byte flags 6 and the eight
    // points 32.
    UInt16 flags46;
    // The second edge set mirrors the first in size: eight points of 4 bytes from 48 to 80, with
    // extraPt1 and extraPt2 in the places where the first set has topPt1 and botPt1.
    Point extraPt1;
    Point topPt2_B;
    Point topCtlPt1_B;
    Point topCtlPt2_B;
    Point extraPt2;
    Point botPt2_B;
    Point botCtlPt1_B;
    Point botCtlPt2_B;
    UInt16 flags80;
    SInt16 auxMainFillInfo;
    SInt16 auxShadowFillInfo;
    // The longs start at 86, which is not a multiple of four. Without the two-byte packing they
    // would move to 88 and the record would grow from 98 to 100 bytes.
    SInt32 extraLong0;
    SInt32 extraLong1;
    SInt32 extraLong2;

    // The masks of each word cover its 16 bits without overlap: eight single bits from 0x8000 down
    // to 0x0100, then the low byte. A new flag therefore has to take over an existing bit.
    LV_DISTORTION_FLAGS1(flags46)
    LV_DISTORTION_FLAGS2(flags80)
};

// Coordinates here are 4 bytes wide instead of 2, so points take 8 bytes and the rectangle 16. Arc
// values have fields of their own, unlike in the integer form, so code for one form cannot read
// arc data by the same names in the other.
struct DistortionRecF {
    MyFixedRect boundsF;
    UInt8 IsCircleRec;
    UInt8 distortChars;
    UInt8 buildFromTop;
    UInt8 curveTop;
    UInt8 curveBottom;
    UInt8 customized;
    UInt8 arcReversed;
    // Fills the eighth flag byte, so that the arc values begin at 24.
    UInt8 pad23;
    // The four arc values run in the order of the integer form's topPt1.v, topPt1.h, topPt2.v and
    // topPt2.h.
    SInt16 arcStartAngle;
    SInt16 arcExtent;
    SInt16 arcThickness;
    SInt16 arcSpare;
    MyFixedPoint topPt1;
    MyFixedPoint topPt2;
    MyFixedPoint topCtlPt1;
    MyFixedPoint topCtlPt2;
    MyFixedPoint botPt1;
    MyFixedPoint botPt2;
    MyFixedPoint botCtlPt1;
    MyFixedPoint botCtlPt2;
    UInt16 flags96;
    // Holds the second point set at 100; with two-byte packing the compiler would otherwise place
    // it at 98.
    UInt16 pad98;
    MyFixedPoint extraPt1;
    MyFixedPoint topPt2_B;
    MyFixedPoint topCtlPt1_B;
    MyFixedPoint topCtlPt2_B;
    MyFixedPoint extraPt2;
    MyFixedPoint botPt2_B;
    MyFixedPoint botCtlPt1_B;
    MyFixedPoint botCtlPt2_B;
    UInt16 flags164;
    // Brings the record to its stored size: 166 + 18 = 184.
    UInt8 reserved166[18]; // cleared at initialisation, not carried by the conversions

    LV_DISTORTION_FLAGS1(flags96)
    LV_DISTORTION_FLAGS2(flags164)
};

#pragma pack(pop)

// The size alone would not reveal two swapped fields of equal width, so offsets at the group
// boundaries are checked as well. A failing assertion means that stored records would no longer
// match the struct.
static_assert(sizeof(DistortionRec) == 98);
static_assert(offsetof(DistortionRec, IsCircleRec) == 8);
static_assert(offsetof(DistortionRec, topPt1) == 14);
static_assert(offsetof(DistortionRec, botCtlPt2) == 42);
static_assert(offsetof(DistortionRec, flags46) == 46);
static_assert(offsetof(DistortionRec, extraPt1) == 48);
static_assert(offsetof(DistortionRec, botCtlPt2_B) == 76);
static_assert(offsetof(DistortionRec, flags80) == 80);
static_assert(offsetof(DistortionRec, auxMainFillInfo) == 82);
static_assert(offsetof(DistortionRec, extraLong0) == 86);
static_assert(offsetof(DistortionRec, extraLong2) == 94);

static_assert(sizeof(DistortionRecF) == 184);
static_assert(offsetof(DistortionRecF, IsCircleRec) == 16);
static_assert(offsetof(DistortionRecF, arcReversed) == 22);
static_assert(offsetof(DistortionRecF, arcStartAngle) == 24);
static_assert(offsetof(DistortionRecF, arcSpare) == 30);
static_assert(offsetof(DistortionRecF, topPt1) == 32);
static_assert(offsetof(DistortionRecF, botCtlPt2) == 88);
static_assert(offsetof(DistortionRecF, flags96) == 96);
static_assert(offsetof(DistortionRecF, extraPt1) == 100);
static_assert(offsetof(DistortionRecF, botCtlPt2_B) == 156);
static_assert(offsetof(DistortionRecF, flags164) == 164);
static_assert(offsetof(DistortionRecF, reserved166) == 166);
