// Reversing a stretch of the working path.
#include "OutlineRaster.h"

#include "paths/PathNodeList.h"
#include "paths/SubpathReversal.h"

#include <gtest/gtest.h>

namespace {

Fixed F(double x) { return X2Fix(x); }

// Kinds and points (v, h in whole units) in list order.
std::string listing()
{
    std::string s;
    for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i)) {
        const PathNode* n = GetPathNode(i);
        s += std::to_string(n->kind) + "(" + std::to_string(n->v >> 16) + "," + std::to_string(n->h >> 16) + ") ";
    }
    return s;
}

void add(UInt16 kind, double v, double h) { AppendPathNode(F(h), F(v), kind, false); }

}

TEST(SubpathReversal, OpenPathWithACurve)
{
    AllocatePathNodeArrays();
    ResetPathNodeList();
    add(kPathMove, 0, 0);
    add(kPathLine, 0, 10);
    add(kPathControl1, 2, 12);
    add(kPathControl2, 8, 12);
    add(kPathCurveEnd, 10, 10);
    add(kPathLine, 10, 0);
    SInt32 lastIndex = -9;
    ReverseSubpath(FirstPathNode(), LastPathNode(), &lastIndex);
    EXPECT_EQ(listing(), "1(10,0) 2(10,10) 4(8,12) 5(2,12) 3(0,10) 2(0,0) ");
    EXPECT_EQ(lastIndex, gPathNodeCount - 1);
    EXPECT_EQ(gPathNodeCount, 12); // the old entries stay in the array
    EXPECT_EQ(PathNodePrev(FirstPathNode()), kPathListHead);
    EXPECT_EQ(PathNodeNext(LastPathNode()), kPathListHead);
}

TEST(SubpathReversal, ClosedPolygonAndTheSubpathBeforeIt)
{
    AllocatePathNodeArrays();
    ResetPathNodeList();
    add(kPathMove, 50, 50);
    add(kPathLine, 60, 60);
    SInt32 secondMove = gPathNodeCount;
    add(kPathMove, 0, 0); // A
    add(kPathLine, 0, 10); // B
    add(kPathLine, 10, 10); // C
    add(kPathClose, 0, 0);
    SInt32 lastIndex;
    ReverseSubpath(secondMove, LastPathNode(), &lastIndex);
    EXPECT_EQ(listing(), "1(50,50) 2(60,60) 1(0,0) 2(10,10) 2(0,10) 6(0,0) ");
}
