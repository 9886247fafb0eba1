// Envelope records: initialisation, bounds, handle bounds, edge sampling, square boxes.
#include "paths/PathGeometry.h"
#include "paths/ShapeEnvelopes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The range is half open: the byte at from is checked, the one at to is not.
bool bytes_zero(const void* p, std::size_t from, std::size_t to)
{
    auto* b = static_cast<const UInt8*>(p);
    for (std::size_t i = from; i < to; ++i)
        if (b[i])
            return false;
    return true;
}

}

TEST(ShapeEnvelopes, BezierInitGivesTheArchControlPointsAndClearsTheTail)
{
    DistortionRec rec;
    // The pattern 0xAB makes any byte that the initialisation leaves unwritten show up as nonzero.
    std::memset(&rec, 0xAB, sizeof rec);
    // The record type must be set before the call, because the initialisation reads it to choose
    // between the Bezier and the arc form.
    rec.IsCircleRec = 0;
    Rect box { 0, 0, 100, 200 };
    InitDistortionRec(&rec, &box);
    // Control points are offset by a quarter of the box: 100 / 4 = 25 above each edge, so -25 and
    // 75, and 200 / 4 = 50 in from each side, so 50 and 150.
    EXPECT_EQ(rec.topCtlPt1.v, -25);
    EXPECT_EQ(rec.topCtlPt1.h, 50);
    EXPECT_EQ(rec.topCtlPt2.h, 150);
    EXPECT_EQ(rec.botCtlPt1.v, 75);
    EXPECT_EQ(rec.botCtlPt2.h, 150);
    EXPECT_EQ(rec.distortChars, 1);
    EXPECT_EQ(rec.curveTop, 0);
    EXPECT_TRUE(bytes_zero(&rec, 46, sizeof rec));

    DistortionRecF recF;
    std::memset(&recF, 0xAB, sizeof recF);
    recF.IsCircleRec = 0;
    MyFixedRect fbox { 0, 0, Long2Fix(100), Long2Fix(200) };
    InitDistortionRecF(&recF, &fbox);
    EXPECT_EQ(recF.topCtlPt1.v, Long2Fix(-25));
    EXPECT_EQ(recF.botCtlPt2.h, Long2Fix(150));
    // In this larger record the tail begins at byte 96, with the first flag word.
    EXPECT_TRUE(bytes_zero(&recF, 96, sizeof recF));
}

TEST(ShapeEnvelopes, ArcReinitKeepsItsPointsButANewRecordHasNoStaleBytes)
{
    DistortionRec rec;
    std::memset(&rec, 0xAB, sizeof rec);
    rec.IsCircleRec = 1;
    Rect box { 0, 0, 100, 100 };
    InitDistortionRec(&rec, &box);
    // In an arc record the point fields hold plain numbers: topPt1 is the start angle 225 and the
    // extent 270.
    EXPECT_EQ(rec.topPt1.v, 225);
    EXPECT_EQ(rec.topPt1.h, 270);
    EXPECT_EQ(rec.topPt2.v, 3000);
    EXPECT_EQ(rec.buildFromTop, 1);
    EXPECT_FALSE(bytes_zero(&rec, 20, 46)); // re-initialised in place: kept
    EXPECT_TRUE(bytes_zero(&rec, 46, sizeof rec));

    DistortionRec fresh;
    DistortionRecF freshF;
    std::memset(&fresh, 0xAB, sizeof fresh);
    std::memset(&freshF, 0xAB, sizeof freshF);
    // The record type is an argument here, not a field set beforehand, so the old contents are of
    // no use and are cleared along with the rest.
    NewDistortionRecs(&fresh, &freshF, true, &box);
    EXPECT_TRUE(bytes_zero(&fresh, 20, 46));
    EXPECT_TRUE(bytes_zero(&freshF, 32, sizeof freshF));
    EXPECT_EQ(freshF.arcExtent, 270);
}

TEST(ShapeEnvelopes, TinyBoxesGiveZeroQuarterOffsets)
{
    DistortionRec rec {};
    // The quarter is an integer division, and 3 / 4 is 0, so the control points fall on the
    // corners.
    Rect box { 0, 0, 3, 3 };
    InitDistortionRec(&rec, &box);
    EXPECT_EQ(rec.topCtlPt1.v, 0);
    EXPECT_EQ(rec.topCtlPt1.h, 0);
}

TEST(ShapeEnvelopes, DegenerateRecordGetsNonEmptyBoundsWithoutBeingChanged)
{
    DistortionRec rec {};
    // All four corners coincide, so the true bounds have no area. The widening may happen only in
    // the output rectangle, which the byte comparison below confirms.
    rec.topPt1 = rec.topPt2 = rec.botPt1 = rec.botPt2 = { 10, 10 };
    DistortionRec before = rec;
    Rect r;
    GetDistortionRecBounds(&rec, &r);
    EXPECT_LT(r.left, r.right);
    EXPECT_LT(r.top, r.bottom);
    EXPECT_EQ(std::memcmp(&rec, &before, sizeof rec), 0);
}

TEST(ShapeEnvelopes, HandleBoundsOfAnArcRecordGrowBySeven)
{
    DistortionRec rec {};
    rec.IsCircleRec = 1;
    // Each side moves out by 7: 10 and 20 become 3 and 13, while 30 and 40 become 37 and 47.
    rec.boundsR = { 10, 20, 30, 40 };
    Rect r;
    GetDistortionRecHandleBounds(&rec, &r);
    EXPECT_EQ(r.top, 3);
    EXPECT_EQ(r.left, 13);
    EXPECT_EQ(r.bottom, 37);
    EXPECT_EQ(r.right, 47);
}

TEST(ShapeEnvelopes, EdgeSampling)
{
    DistortionRec rec {};
    Rect box { 0, 0, 100, 200 };
    InitDistortionRec(&rec, &box);
    // There is always one more point than there are lengths, as the samples count segments.
    Point points[41];
    SInt16 lengths[40];
    gEdgeSampleCount = 1;
    // A single segment is the straight chord between the two ends, so its length is the full width
    // of 200.
    EXPECT_EQ(FlattenDistortionEdgeToPoints(&rec, true, points, lengths), 200);
    gEdgeSampleCount = 40;
    SInt16 total = FlattenDistortionEdgeToPoints(&rec, true, points, lengths);
    EXPECT_EQ(points[40].h, 200);
    // The lengths are running totals, so the last entry equals the returned sum.
    EXPECT_EQ(lengths[39], total);
    // Point 20 of 40 is t = 1/2, where the curve reaches 3/4 of the control height: -18.75,
    // rounded to -19.
    EXPECT_EQ(points[20].v, -19);
}

TEST(ShapeEnvelopes, SquareCharacterBoxStandsOnTheTopEdge)
{
    DistortionRec rec {};
    rec.buildFromTop = 1;
    rec.topPt1 = { 0, 0 };
    rec.topPt2 = { 0, 100 };
    // The sides are 50 and 60 long, and both bottom corners end at their mean, 55, measured from
    // the top edge.
    Point tl { 0, 0 }, tr { 0, 100 }, bl { 50, 0 }, br { 60, 100 };
    SquareCharacterBox(&tl, &bl, &tr, &br, &rec);
    EXPECT_EQ(bl.v, 55);
    EXPECT_EQ(br.v, 55);
    EXPECT_EQ(br.h, 100);
    // The same box mirrored above the edge must keep its sign and give -55.
    Point tl2 { 0, 0 }, tr2 { 0, 100 }, bl2 { -50, 0 }, br2 { -60, 100 };
    SquareCharacterBox(&tl2, &bl2, &tr2, &br2, &rec);
    EXPECT_EQ(bl2.v, -55);
    EXPECT_EQ(br2.v, -55);
}

TEST(ShapeEnvelopes, PlainRectangleTest)
{
    DistortionRec rec {};
    Rect box { 0, 0, 10, 10 };
    InitDistortionRec(&rec, &box);
    EXPECT_TRUE(IsPlainRectDistortion(&rec));
    // One changed flag is enough: the points are still those of the plain rectangle.
    rec.curveTop = 1;
    EXPECT_FALSE(IsPlainRectDistortion(&rec));
}
