// Line fragments of a region band.
#include "foundation/geometry/RegionBandFragments.h"

#include <gtest/gtest.h>

namespace {

// Zeroes the base record, then supplies the region that FindBandFragments reads; the region is
// freed with the object.
struct Fragments : RegionFragments {
    Fragments()
        : RegionFragments {}
    {
        region = NewRgn();
    }
    ~Fragments() { DisposeRgn(region); }
};

void add_rect(RgnHandle rgn, Rect r)
{
    RgnHandle one = NewRgn();
    RectRgn(one, &r);
    UnionRgn(rgn, one, rgn);
    DisposeRgn(one);
}

TEST(BandFragments, RectangleGivesOneFullWidthFragment)
{
    Fragments f;
    add_rect(f.region, { 10, 20, 60, 120 });
    // False means fragments were found. The band's start counts from the region's top: 10 + 5
    // gives 15, and a height of 12 ends it at 27.
    EXPECT_FALSE(FindBandFragments(5, 12, &f));
    ASSERT_EQ(SInt32(f.fragmentCount), 1);
    EXPECT_EQ(f.fragments[0].left, 20);
    EXPECT_EQ(f.fragments[0].right, 120);
    EXPECT_EQ(f.fragments[0].top, 15);
    EXPECT_EQ(f.fragments[0].bottom, 27);
}

TEST(BandFragments, RingThroughTheHoleGivesTwoLeftFirst)
{
    Fragments f;
    add_rect(f.region, { 0, 0, 40, 40 });
    RgnHandle hole = NewRgn();
    Rect h = { 10, 10, 30, 30 };
    RectRgn(hole, &h);
    DiffRgn(f.region, hole, f.region);
    DisposeRgn(hole);
    // Rows 12 to 18 lie wholly inside the hole's rows 10 to 30.
    EXPECT_FALSE(FindBandFragments(12, 6, &f));
    ASSERT_EQ(SInt32(f.fragmentCount), 2);
    EXPECT_EQ(f.fragments[0].left, 0);
    EXPECT_EQ(f.fragments[0].right, 10);
    EXPECT_EQ(f.fragments[1].left, 30);
    EXPECT_EQ(f.fragments[1].right, 40);
}

TEST(BandFragments, NarrowingRegionGivesTheNarrowestCommonSpan)
{
    Fragments f;
    add_rect(f.region, { 0, 0, 2, 50 });
    add_rect(f.region, { 2, 5, 4, 45 });
    add_rect(f.region, { 4, 10, 6, 30 });
    // A fragment must fit every row of the band, so 0–50, 5–45 and 10–30 reduce to 10–30.
    EXPECT_FALSE(FindBandFragments(0, 6, &f));
    ASSERT_EQ(SInt32(f.fragmentCount), 1);
    EXPECT_EQ(f.fragments[0].left, 10);
    EXPECT_EQ(f.fragments[0].right, 30);
}

TEST(BandFragments, BandBelowTheRegionHasNone)
{
    Fragments f;
    add_rect(f.region, { 0, 0, 10, 10 });
    EXPECT_TRUE(FindBandFragments(20, 5, &f));
    EXPECT_EQ(SInt32(f.fragmentCount), 0);
    // A band of no height has no fragments, even inside the region.
    EXPECT_TRUE(FindBandFragments(0, 0, &f));
}

TEST(BandFragments, MoreThan128AreCountedButOnly128Stored)
{
    Fragments f;
    // Each rectangle is 2 wide with a gap of 1, so none merge.
    for (int i = 0; i < 200; ++i)
        add_rect(f.region, { 0, short(i * 3), 10, short(i * 3 + 2) });
    EXPECT_FALSE(FindBandFragments(0, 10, &f));
    // The count can exceed the 128 stored entries, so a loop over fragments must stop at 128.
    EXPECT_EQ(SInt32(f.fragmentCount), 200);
    EXPECT_EQ(f.fragments[127].left, 127 * 3);
}

}
