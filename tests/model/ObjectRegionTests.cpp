/*
 * Checks how MakeObjectRegion builds a region from the selected objects. The region is supplied by
 * the caller and its old contents are replaced, and the third argument switches from rectangle
 * mode to outline mode.
 */
#include "DocumentFixture.h"
#include "model/ObjectRegions.h"

namespace {

using lv::test::DocumentTest;
using ObjectRegionTest = DocumentTest;

Rect bounds_of(RgnHandle r)
{
    Rect b;
    GetRegionBounds(r, &b);
    return b;
}

TEST_F(ObjectRegionTest, NothingSelectedGivesAnEmptyRegion)
{
    make(kPanelObject, { 10, 10, 20, 20 }, false);
    RgnHandle r = NewRgn();
    // The region starts as the full page, so an empty result proves that the call clears it.
    RectRgn(r, &gPageRect);
    MakeObjectRegion(r, false, false, 1, 1, false);
    EXPECT_TRUE(EmptyRgn(r));
    DisposeRgn(r);
}

TEST_F(ObjectRegionTest, AGroupCountsOnceInRectangleModeAndPerMemberInOutlineMode)
{
    // Made in reverse, so the begin marker ends up at the head, ahead of its members.
    ObjectRecHandle end = make(kGroupEndMarker, { 0, 0, 200, 200 }, true);
    ObjectRecHandle b = make(kPanelObject, { 150, 150, 200, 200 }, true);
    ObjectRecHandle a = make(kPanelObject, { 0, 0, 50, 50 }, true);
    ObjectRecHandle begin = make(kGroupBeginMarker, { 0, 0, 200, 200 }, true);
    for (ObjectRecHandle h : { end, b, a, begin })
        (*h)->set_groupingLevel(1);
    RgnHandle r = NewRgn();
    MakeObjectRegion(r, false, false, 1, 1, false);
    Rect padded;
    GetPaddedObjectRect(begin, &padded);
    Rect got = bounds_of(r);
    EXPECT_EQ(got.top, padded.top);
    EXPECT_EQ(got.right, padded.right);
    // The same region is reused. The members touch opposite corners, so the bounds still span 0 to
    // 200, but the gap between them at 100, 100 must stay outside.
    MakeObjectRegion(r, false, true, 1, 1, false);
    got = bounds_of(r);
    EXPECT_EQ(got.top, 0);
    EXPECT_EQ(got.right, 200);
    Point between { 100, 100 }; // outside both members' frames
    EXPECT_FALSE(PtInRgn(between, r));
    DisposeRgn(r);
}

}
