// The active styled object's outline in the integer list, and the small list operations.
#include "support/DocumentFixture.h"

#include "model/ObjectAccess.h"
#include "model/ObjectCreation.h"
#include "model/ObjectList.h"
#include "model/Undo.h"
#include "paths/PathGeometry.h"
#include "paths/PathNodeList.h"
#include "paths/ShapeOutlines.h"
#include "styles/RegionPainting.h"
#include "styles/StyledOutlines.h"

#include <array>
#include <cstring>
#include <vector>

namespace {

// Fixture for tests that build outlines in the global lists. It adds the path node arrays to the
// document set up by the base class, and on the way out restores the shape kind and empties both
// lists before the base class tears the document down.
class ObjectOutlineTest : public lv::test::DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        AllocatePathNodeArrays();
        // Tests overwrite this global, so the value found here is kept for TearDown to put back.
        m_kind = gCurShapeKind;
    }
    void TearDown() override
    {
        gCurShapeKind = m_kind;
        ResetQDOutlineList();
        ResetPathNodeList();
        DocumentTest::TearDown();
    }
    SInt32 m_kind = 0;
};

} // namespace

TEST_F(ObjectOutlineTest, ShapeKindsBuildInsideTheEnvelopeOrNothing)
{
    // Rect lists top, left, bottom, right, so the panel spans h 200 to 440 and v 100 to 220; the
    // bounds checks below allow one pixel beyond each side.
    ASSERT_EQ(NewObject(Rect { 100, 200, 220, 440 }, kPanelObject, Handle(), true, 0), 1);
    struct Case {
        SInt32 kind;
        bool builds;
    };
    for (Case c : { Case { kShapeEnvelope, true }, Case { kShapeOval, true }, Case { 5, true }, Case { 8, false },
             Case { 10, false }, Case { 14, false } }) {
        gCurShapeKind = c.kind;
        // Cleared for each kind, so that the 2 expected below must come from this build, even when
        // the kind yields no outline.
        gOutlineMode = 0;
        BuildObjectOutlines(nullptr, 1);
        EXPECT_EQ(gOutlineMode, 2);
        // The test does not empty the list between kinds, so a count of zero for kind 8 also shows
        // that the nodes built for kind 5 are gone.
        EXPECT_EQ(gQDOutlineCount > 0, c.builds) << "kind " << c.kind;
        if (!c.builds)
            continue;
        EXPECT_TRUE(QDOutlineHasSegments()) << "kind " << c.kind;
        const Rect b = GetQDOutlineBounds();
        EXPECT_GE(b.left, 199) << c.kind;
        EXPECT_GE(b.top, 99) << c.kind;
        EXPECT_LE(b.right, 441) << c.kind;
        EXPECT_LE(b.bottom, 221) << c.kind;
        Rect draw;
        SetDrawRectFromQDOutline(&draw);
        EXPECT_EQ(draw.right, b.right + 1);
    }
}

TEST_F(ObjectOutlineTest, ListOperations)
{
    ResetQDOutlineList();
    AddQDOutlinePoint(5, 6, kPathMove);
    // Although the kind passed is a move, the subpath start must stay at the first point; the mark
    // shows only as the smooth flag on node 1.
    ASSERT_TRUE(AppendMarkedQDOutlinePoint(9, 10, kPathMove));
    EXPECT_EQ(gQDSubpathStart.h, 5) << "a marked point starts no subpath";
    EXPECT_TRUE(GetQDOutlineNode(1)->flags & kPathNodeSmooth);
    EXPECT_FALSE(QDOutlineHasSegments());

    SaveQDOutlineList();
    // This third node gives the list its first segment, and restoring must drop it again, leaving
    // the two saved nodes.
    AddQDOutlinePoint(20, 20, kPathLine);
    EXPECT_TRUE(QDOutlineHasSegments());
    RestoreQDOutlineList(true);
    EXPECT_EQ(gQDOutlineCount, 2);

    struct Case {
        SInt32 value, spikes;
        SInt16 limited;
    };
    // limit = 600 / spikes within 10..90; limit × value / 90, within 2..limit.
    for (Case c : { Case { 90, 5, 90 }, Case { 45, 12, 25 }, Case { 90, 100, 10 }, Case { 0, 5, 2 }, Case { 500, 20, 30 } })
        EXPECT_EQ(LimitStarValue(c.value, c.spikes), c.limited) << c.value << "/" << c.spikes;
}

TEST_F(ObjectOutlineTest, FlipMirrorsTheEnvelopeAboutItsCentreAndUndoes)
{
    ASSERT_EQ(NewObject(Rect { 100, 200, 220, 440 }, kPanelObject, Handle(), true, 0), 1);
    ObjectRecHandle h = gCurObjectHandle;
    DistortionRec& shape = lv::styled_prefix(h)->shape;
    // A skewed envelope, so that a mirror shows in every point.
    shape.topPt1 = Point { 110, 210 };
    shape.botPt2 = Point { 215, 430 };
    // A copy, because `shape` refers to the live record and the expected values need the envelope
    // as it was before the flip.
    const DistortionRec before = shape;
    const Rect b = before.boundsR;

    EXPECT_EQ(FlipActiveObject(1, 0, 0), 1);
    const DistortionRec& flipped = lv::styled_prefix(h)->shape;
    // Mirroring about the centre maps h to left + right - h: with bounds of 200 to 440, 210 would
    // become 430. The v coordinate is untouched.
    EXPECT_EQ(flipped.topPt1.h, b.left + b.right - 210);
    EXPECT_EQ(flipped.topPt1.v, 110);
    EXPECT_EQ(flipped.botPt2.h, b.left + b.right - 430);
    // The second copy of the shape holds fixed-point coordinates; shifting by 16 leaves the whole
    // part, which must agree with the integer record.
    EXPECT_EQ(lv::shape_f_of(h)->topPt1.h >> 16, flipped.topPt1.h);

    FlipActiveObject(0, 1, 0);
    EXPECT_EQ(lv::styled_prefix(h)->shape.topPt1.v, b.top + b.bottom - 110);

    // Only the vertical flip is undone: h stays mirrored while v returns to 110.
    PerformUndo();
    EXPECT_EQ(lv::styled_prefix(h)->shape.topPt1.h, b.left + b.right - 210) << "undo takes back the last flip";
    EXPECT_EQ(lv::styled_prefix(h)->shape.topPt1.v, 110);
}

TEST_F(ObjectOutlineTest, FlipLeavesArcRecordsAndOtherSelectionsAlone)
{
    ASSERT_EQ(NewObject(Rect { 100, 200, 220, 440 }, kCirclePanelObject, Handle(), true, 0), 1);
    const DistortionRec arc = lv::styled_prefix(gCurObjectHandle)->shape;
    // Makes sure the record really is an arc, since otherwise the refusal below would prove
    // nothing about arcs.
    ASSERT_TRUE(arc.IsCircleRec);
    EXPECT_EQ(FlipActiveObject(1, 1, 0), 0);
    EXPECT_EQ(std::memcmp(&lv::styled_prefix(gCurObjectHandle)->shape, &arc, sizeof arc), 0);

    ASSERT_EQ(NewObject(Rect { 300, 200, 320, 440 }, kPanelObject, Handle(), true, 0), 1);
    ASSERT_EQ(NewObject(Rect { 400, 200, 420, 440 }, kPanelObject, Handle(), true, 0), 1);
    // Activates every object from the last one back, so the next flip meets a multiple selection
    // and must return 0 with the current record unchanged.
    for (ObjectRecHandle o = GetLastObject(); o; o = lv::prev_of(o))
        (*o)->set_active(1);
    const DistortionRec panel = lv::styled_prefix(gCurObjectHandle)->shape;
    EXPECT_EQ(FlipActiveObject(1, 0, 0), 0);
    EXPECT_EQ(std::memcmp(&lv::styled_prefix(gCurObjectHandle)->shape, &panel, sizeof panel), 0);
}

namespace {

// A stored outline table holding one outline of the given (v, h, kind) entries.
std::vector<UInt8> outline_table(const std::vector<std::array<SInt16, 3>>& entries, SInt16 claimedCount)
{
    // The block is a 2154-byte header, then the outline: four bytes left zero, a two-byte count
    // and six bytes per entry. Nine entries make 2154 + 60 = 2214 bytes.
    std::vector<UInt8> t(2154 + 6 + 6 * entries.size(), 0);
    auto be32 = [&](size_t at, SInt32 v) {
        for (int i = 0; i < 4; ++i)
            t[at + size_t(i)] = UInt8(UInt32(v) >> (24 - 8 * i));
    };
    auto be16 = [&](size_t at, SInt16 v) {
        t[at] = UInt8(UInt16(v) >> 8);
        t[at + 1] = UInt8(v);
    };
    // Start and end of outline 0, counted from the end of the header; multi-byte values are stored
    // high byte first.
    be32(90, 0);
    be32(94, SInt32(6 + 6 * entries.size()));
    // The claimed count is separate from the number of entries written, so a test can claim more
    // than the block holds.
    be16(2154 + 4, claimedCount);
    for (size_t i = 0; i < entries.size(); ++i)
        for (size_t k = 0; k < 3; ++k)
            be16(2154 + 6 + 6 * i + 2 * k, entries[i][k]);
    return t;
}

std::vector<SInt16> kinds_of_list()
{
    std::vector<SInt16> kinds;
    for (SInt32 i = 0; i < gQDOutlineCount; ++i)
        kinds.push_back(GetQDOutlineNode(i)->kind);
    return kinds;
}

} // namespace

TEST_F(ObjectOutlineTest, StoredOutlineTablesLoadTheirNodesAndNeverReadPastTheBlock)
{
    // Entries are v, h, kind. Those of kinds 12 and 18 yield no node, so nine entries load as
    // seven.
    const std::vector<std::array<SInt16, 3>> entries = {
        { 0, 0, 1 }, { 0, 100, 2 }, { 20, 110, 4 }, { 80, 110, 5 }, { 100, 100, 3 }, { 50, 50, 12 }, { 2, 0, 18 },
        { 100, 0, 2 }, { 0, 0, 6 },
    };
    std::vector<UInt8> table = outline_table(entries, SInt16(entries.size()));
    ResetQDOutlineList();
    gOutlineMode = 0;
    ASSERT_TRUE(LoadStoredOutline(table.data(), Size(table.size()), 0, kOutlineTableReplace, false));
    EXPECT_EQ(kinds_of_list(), (std::vector<SInt16> { 1, 2, 4, 5, 3, 2, 6 })) << "auxiliary points are skipped";
    EXPECT_EQ(gOutlineMode, 2);
    EXPECT_EQ(GetQDOutlineNode(1)->h, 100);

    gCurveStraightLines = 1;
    ASSERT_TRUE(LoadStoredOutline(table.data(), Size(table.size()), 0, kOutlineTableReplace, false));
    // One move, 4 × 3 points for each of the two lines and the closing edge, 3 for the existing
    // curve and the close node: 41.
    EXPECT_EQ(gQDOutlineCount, 1 + 12 + 3 + 12 + 12 + 1) << "lines and the close as four cubics each";
    // The fixture does not reset this switch, and the count of 7 expected below relies on lines
    // staying single nodes.
    gCurveStraightLines = 0;

    // A count beyond the block, an index past the table, a short block: nothing past the end.
    table = outline_table(entries, 30000);
    ASSERT_TRUE(LoadStoredOutline(table.data(), Size(table.size()), 0, kOutlineTableReplace, false));
    EXPECT_EQ(gQDOutlineCount, 7);
    // Outline 1 would start at offset 60, exactly the end of the block.
    EXPECT_FALSE(LoadStoredOutline(table.data(), Size(table.size()), 1, kOutlineTableAppend, false));
    // Index 600 would have its offset at 90 + 4 × 600 = 2490, beyond the 2214 bytes of the block.
    EXPECT_FALSE(LoadStoredOutline(table.data(), Size(table.size()), 600, kOutlineTableAppend, false));
    EXPECT_FALSE(LoadStoredOutline(table.data(), 100, 0, kOutlineTableAppend, false));
}

TEST_F(ObjectOutlineTest, RoundRectOutlineLimitsItsRadiusAndQuadraticsBecomeTwoCubics)
{
    ResetQDOutlineList();
    const Rect r { 0, 0, 40, 100 };
    ASSERT_TRUE(BuildRoundRectQDOutline(&r, 50, 2));
    const Rect b = GetQDOutlineBounds();
    EXPECT_EQ(b.top, 0);
    EXPECT_EQ(b.left, 0);
    // Radius 100 is held to 20, half the height: the top line starts at h 20.
    EXPECT_EQ(GetQDOutlineNode(0)->h, 20);
    // The top line ends at 100 - 20 = 80, and the first control point lies 40 × 0x46AE >> 16 = 11
    // further on, at 91.
    EXPECT_EQ(GetQDOutlineNode(2)->h, 80 + (40 * 0x46AE >> 16));

    ResetQDOutlineList();
    AddQDOutlinePoint(0, 0, kPathMove);
    // From (0, 0) with control point (30, 60) to (0, 120), the midpoint is h (0 + 2 × 30 + 0) / 4
    // = 15 and v (0 + 2 × 60 + 120) / 4 = 60. Node 3 is where the two cubics meet.
    ASSERT_TRUE(AppendQuadraticAsCubics(30, 60, 0, 120));
    EXPECT_EQ(kinds_of_list(), (std::vector<SInt16> { 1, 4, 5, 3, 4, 5, 3 }));
    EXPECT_EQ(GetQDOutlineNode(3)->h, 15) << "the middle of the curve";
    EXPECT_EQ(GetQDOutlineNode(3)->v, 60);
}
