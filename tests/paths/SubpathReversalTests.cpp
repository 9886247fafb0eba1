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

namespace {

// Nodes by array index after building: an open pen subpath P..N and an open other
// subpath S..E.
struct JoinFixture {
    SInt32 pen, node, start, end;
};

JoinFixture two_open_subpaths(double otherStartH, double otherEndH)
{
    AllocatePathNodeArrays();
    ResetPathNodeList();
    add(kPathMove, 0, 0); // the pen's start P
    add(kPathLine, 0, 50); // N, far from P
    add(kPathMove, 20, otherStartH);
    add(kPathLine, 30, 25);
    add(kPathLine, 20, otherEndH);
    return { 0, 1, 2, 4 };
}

// Every node linked exactly once, prev and next agreeing, ending back at the head.
bool is_single_ring()
{
    SInt32 count = 0, prev = kPathListHead;
    for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i)) {
        if (PathNodePrev(i) != prev || ++count > gPathNodeCount)
            return false;
        prev = i;
    }
    return LastPathNode() == (count ? prev : kPathListHead);
}

}

TEST(JoinPenSubpath, JoinsTheFarEndToTheNodeAndClosesAtThePen)
{
    // E (h 5) is nearer the pen than S (h 45): no reversal.
    JoinFixture f = two_open_subpaths(45, 5);
    JoinPenSubpath(f.pen, f.node, f.start, f.end);
    EXPECT_EQ(listing(), "1(0,0) 2(20,45) 2(30,25) 2(20,5) 6(0,0) ");
    EXPECT_TRUE(is_single_ring());
    const PathNode* close = GetPathNode(LastPathNode());
    EXPECT_EQ(close->flags & (kPathNodeSmooth | kPathNodeSelected), kPathNodeSmooth);
}

TEST(JoinPenSubpath, ReversesTheOtherSubpathWhenItsStartIsNearer)
{
    // S (h 5) is nearer: the other subpath is turned round first, and the join uses
    // the reversed copy, so the list stays one ring.
    JoinFixture f = two_open_subpaths(5, 45);
    JoinPenSubpath(f.pen, f.node, f.start, f.end);
    EXPECT_EQ(listing(), "1(0,0) 2(20,45) 2(30,25) 2(20,5) 6(0,0) ");
    EXPECT_TRUE(is_single_ring());
}

TEST(JoinPenSubpath, NothingHappensInTheseCases)
{
    struct Case {
        const char* what;
        double nodeH;
        bool swapNode;
    };
    const Case cases[] = {
        { "node nearer than both ends", 1, false },
        { "node inside the other subpath", 50, true },
    };
    for (const Case& c : cases) {
        AllocatePathNodeArrays();
        ResetPathNodeList();
        add(kPathMove, 0, 0);
        add(kPathLine, 0, c.nodeH);
        add(kPathMove, 20, 45);
        add(kPathLine, 30, 25);
        add(kPathLine, 20, 5);
        std::string before = listing();
        JoinPenSubpath(0, c.swapNode ? 3 : 1, 2, 4);
        EXPECT_EQ(listing(), before) << c.what;
    }
    // Indexes that are not nodes.
    JoinPenSubpath(0, 1, 2, 99);
    JoinPenSubpath(-5, 1, 2, 4);
    EXPECT_TRUE(is_single_ring());
}
