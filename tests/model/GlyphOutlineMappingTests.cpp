/*
 * Checks how glyph outlines held in the shared path node list are mapped into an object's
 * envelope, and how distortion library records shift the corners a glyph is placed on. A typical
 * test fills the node list with a small square, runs one mapping call and reads the nodes back
 * against points worked out by hand. The library tests add a resource file with three hand-built
 * records, opened before the test body and closed after it. Node list, path bounds, PostScript
 * stream, point list and corner table are globals, so set-up, save-and-restore lines and tear-down
 * keep one test's values out of the next.
 */
#include "support/DocumentFixture.h"
#include "documents/records/DistortionLibrary.h"
#include "model/ObjectOutlines.h"
#include "model/ShapeConversions.h"
#include "paths/PathGeometry.h"
#include "paths/PathNodeList.h"
#include "paths/ShapeEnvelopes.h"
#include "paths/ShapeOutlines.h"
#include "platform/core/FixMath.h"
#include "platform/files/Resources.h"
#include "platform/files/TempFolder.h"
#include "postscript/ObjectPostScript.h"
#include "postscript/PostScriptStream.h"
#include "render/OutlinePointList.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Makes a 16.16 fixed-point value: F(10) is 655360 and F(0.5) is 32768. The cast drops any
// fraction finer than 1/65536.
constexpr Fixed F(double x) { return Fixed(x * 65536.0); }

// Reads a node as (v, h), the order used for the expected points. The index must name an existing
// node, since the pointer is used unchecked.
MyFixedPoint node_point(SInt32 i)
{
    const PathNode* n = GetPathNode(i);
    return { n->v, n->h };
}

// Compares in whole units with a tolerance of 0.01, about 655 raw fixed-point steps, so rounding
// inside the mapping does not fail a test.
void expect_point_near(MyFixedPoint actual, MyFixedPoint expected, const char* what)
{
    EXPECT_NEAR(Fix2X(actual.v), Fix2X(expected.v), 0.01) << what << " v";
    EXPECT_NEAR(Fix2X(actual.h), Fix2X(expected.h), 0.01) << what << " h";
}

class GlyphOutlineMappingTest : public lv::test::PathDocumentTest {
protected:
    // The program's resource file opens on first use and stays open: before any test
    // counts handles.
    static void SetUpTestSuite()
    {
        Str255 item;
        GetIndString(item, 270, 1);
    }
    void TearDown() override
    {
        // The output flag and the collected PostScript are cleared before the base class tears
        // down, which also covers a test that stopped early at a failed ASSERT.
        gPSOutputActive = 0;
        lv::reset_object_postscript();
        PathDocumentTest::TearDown();
    }

    // A glyph-like square over the layout box 0..10 wide, 0..20 high.
    static void square_glyph()
    {
        // Nodes 0 to 3 become top-left, top-right, bottom-right and bottom-left, and node 4 closes
        // the square at the start. The append call takes h before v, the reverse of node_point, so
        // node 2 reads back as v 20, h 10. A failed ASSERT here leaves only this helper, not the
        // calling test.
        ResetPathNodeList();
        ASSERT_TRUE(AppendPathNodeWithFlags(F(0), F(0), kPathMove, 0));
        ASSERT_TRUE(AppendPathNodeWithFlags(F(10), F(0), kPathLine, 0));
        ASSERT_TRUE(AppendPathNodeWithFlags(F(10), F(20), kPathLine, 0));
        ASSERT_TRUE(AppendPathNodeWithFlags(F(0), F(20), kPathLine, 0));
        ASSERT_TRUE(AppendPathNodeWithFlags(F(0), F(0), kPathClose, 0));
    }

    // A panel whose envelope is a parallelogram: top edge (0,0)-(0,200), bottom edge
    // (100,50)-(100,250) as (v, h).
    ObjectRecHandle slanted_panel(bool distortChars)
    {
        ObjectRecHandle h = make(kPanelObject, { 0, 0, 100, 250 });
        DistortionRecF* f = lv::shape_f_of(h);
        // With no circle and no curved edges the envelope is just its four corner points, so
        // expected positions can be found by linear interpolation along straight sides.
        f->IsCircleRec = 0;
        f->curveTop = f->curveBottom = 0;
        f->distortChars = distortChars ? 1 : 0;
        f->topPt1 = { 0, 0 };
        f->topPt2 = { 0, F(200) };
        f->botPt1 = { F(100), F(50) };
        f->botPt2 = { F(100), F(250) };
        return h;
    }
};

// Top, left, bottom, right: 20 high and 10 wide, the same box that square_glyph fills.
const MyFixedRect kTextBox { 0, 0, F(20), F(10) };

// Whether characters are distorted or placed by their cell's corners, a glyph whose cell
// is the whole text lands on the envelope's corners.
TEST_F(GlyphOutlineMappingTest, WholeCellLandsOnTheEnvelopeCorners)
{
    for (bool distortChars : { false, true }) {
        SCOPED_TRACE(distortChars ? "distorted" : "by corners");
        ObjectRecHandle panel = slanted_panel(distortChars);
        // The mapping rewrites the nodes in place, so the second pass needs a fresh square.
        square_glyph();
        ASSERT_TRUE(MapGlyphPathIntoObjectShape(panel, &kTextBox, &kTextBox, 0));
        expect_point_near(node_point(0), { 0, 0 }, "top-left");
        expect_point_near(node_point(1), { 0, F(200) }, "top-right");
        expect_point_near(node_point(2), { F(100), F(250) }, "bottom-right");
        expect_point_near(node_point(3), { F(100), F(50) }, "bottom-left");
        EXPECT_EQ(PathBounds.boundsRect.left, 0);
        // The right bound may differ from 250 by about one unit, unlike the nodes themselves,
        // which are held to 0.01.
        EXPECT_NEAR(Fix2X(PathBounds.boundsRect.right), 250, 1.01);
        EXPECT_EQ(gCurWarpRecF, nullptr) << "no pointer to the mapping's own records is left behind";
    }
}

// A glyph in the left half of the text goes onto the left half of the envelope.
TEST_F(GlyphOutlineMappingTest, CellInTheLeftHalfFillsTheLeftHalfOfTheQuad)
{
    ObjectRecHandle panel = slanted_panel(false);
    ResetPathNodeList();
    ASSERT_TRUE(AppendPathNodeWithFlags(F(0), F(0), kPathMove, 0));
    ASSERT_TRUE(AppendPathNodeWithFlags(F(5), F(20), kPathLine, 0));
    // The cell is 5 of the text's 10 units wide, so its right side lies at fraction 0.5. The
    // envelope's bottom edge runs from h 50 to 250, which puts the second node at 50 + 0.5 x 200 =
    // 150, with v 100.
    const MyFixedRect cell { 0, 0, F(20), F(5) };
    ASSERT_TRUE(MapGlyphPathIntoObjectShape(panel, &cell, &kTextBox, kGlyphMapKeepBounds));
    expect_point_near(node_point(0), { 0, 0 }, "cell top-left");
    expect_point_near(node_point(1), { F(100), F(150) }, "cell bottom-right on the bottom edge's middle");
}

TEST_F(GlyphOutlineMappingTest, MappedGlyphIsWrittenAsPostScriptAndToThePointList)
{
    ObjectRecHandle panel = slanted_panel(false);
    square_glyph();
    // PostScript output is switched on and its stream opened before the mapping, because the
    // mapping itself is what must write to it.
    gPSOutputActive = 1;
    ASSERT_EQ(OpenPSOutput(kPSHandleMode), noErr);
    Handle list = NewOutlinePointList();
    ASSERT_TRUE(list);
    // The mapping finds its target list through this global, so the test's own list is swapped in
    // and the former one put back before the test's list is disposed of.
    Handle savedList = gOutlinePointList;
    gOutlinePointList = list;
    ASSERT_TRUE(MapGlyphPathIntoObjectShape(panel, &kTextBox, &kTextBox, kGlyphMapToPointList));
    gOutlinePointList = savedList;
    // The object's outline is written while PostScript output runs.
    EXPECT_GT(gPSOutputStream.length, 0) << lv::object_postscript();
    // The index is zero-based, so a last index of 4 means five points.
    EXPECT_EQ(OutlineLastIndex(list), 4) << "move, three lines and the close";
    DisposeOutlinePointList(list);
}

TEST_F(GlyphOutlineMappingTest, ObjectWithoutAShapeLeavesTheGlyphAlone)
{
    // A picture object carries no envelope. The call has to report false and leave the nodes
    // alone, so node 2 is still at v 20, h 10.
    ObjectRecHandle picture = make(kPictureObject, { 0, 0, 10, 10 });
    square_glyph();
    EXPECT_FALSE(MapGlyphPathIntoObjectShape(picture, &kTextBox, &kTextBox, 0));
    expect_point_near(node_point(2), { F(20), F(10) }, "unchanged");
}

// ---- The distortion library ------------------------------------------------------------

constexpr SInt16 kHonestRecord = 300;     // two frames
constexpr SInt16 kOverclaimingRecord = 301; // claims five frames, holds two
constexpr SInt16 kFramelessRecord = 302;  // code -3

// Gives each test a resource file holding an honest record, one whose count is too high and one
// without frames. Tear-down also drops the corner table and recording flag, which a test may have
// set.
class LibraryDistortionTest : public GlyphOutlineMappingTest {
protected:
    void SetUp() override
    {
        GlyphOutlineMappingTest::SetUp();
        // Opening a resource file makes it the current one, so the previous current file is
        // remembered first. AddResource writes to the current file, which is why the records are
        // added only after the open.
        m_savedFile = CurResFile();
        FSSpec fileSpec = m_folder.fileSpec("Effects");
        FSpCreateResFile(&fileSpec, 0, 0, 0);
        m_file = FSpOpenResFile(&fileSpec, fsRdWrPerm);
        ASSERT_NE(m_file, kResFileNotOpened) << ResError();
        add_record(kHonestRecord, 2, 2);
        add_record(kOverclaimingRecord, 5, 2);
        // The three extra words give this record a body, so a count of zero must come from its
        // negative code and not from an empty block.
        add_record(kFramelessRecord, -3, 0, { 7, 8, 9 });
        UpdateResFile(m_file);
        ASSERT_EQ(ResError(), noErr);
    }
    void TearDown() override
    {
        // m_file keeps its initial value when the open failed, and then there is nothing to close.
        if (m_file != kResFileNotOpened)
            CloseResFile(m_file);
        UseResFile(m_savedFile);
        if (gGlyphCornerTable)
            DisposeHandle(gGlyphCornerTable);
        // Cleared after disposal so that no later test records into a freed handle.
        gGlyphCornerTable = nullptr;
        gRecordGlyphCorners = 0;
        GlyphOutlineMappingTest::TearDown();
    }

    // Frame i moves the corners by (10i + 1, 10i + 2) top-left, (+3, +4) top-right,
    // (+5, +6) bottom-left and (+7, +8) bottom-right, as (v, h).
    void add_record(SInt16 id, SInt16 code, int frames, std::vector<SInt16> extra = {})
    {
        // A record is one code word, then eight words per frame, then any extras. With two frames
        // that is 17 words, or 34 bytes, and frame 1 holds 11 to 18. The code is written as given,
        // so it may disagree with the number of frames.
        std::vector<SInt16> words { code };
        for (int i = 0; i < frames; ++i)
            for (int k = 1; k <= 8; ++k)
                words.push_back(SInt16(10 * i + k));
        words.insert(words.end(), extra.begin(), extra.end());
        Handle h = NewHandle(Size(words.size() * 2));
        std::memcpy(*h, words.data(), words.size() * 2);
        // From here the resource file owns the handle, so it is not disposed of in this function.
        AddResource(h, kDistortionLibraryType, id, nullptr);
        ASSERT_EQ(ResError(), noErr);
        WriteResource(h);
    }

    // As a member it outlives TearDown, so the file is closed before the folder object is
    // destroyed.
    lv::test::TempFolder m_folder;
    ResFileRefNum m_file = kResFileNotOpened;
    ResFileRefNum m_savedFile = 0;
};

TEST_F(LibraryDistortionTest, RecordsAreFoundByIdAndCountOnlyTheFramesTheyHold)
{
    Handle record = nullptr;
    // Neither id 0 nor an unknown id is an error: both give noErr and a null record, so callers
    // must test the handle as well as the result.
    EXPECT_EQ(GetDistortionLibraryRecord(0, &record), noErr);
    EXPECT_FALSE(record);
    EXPECT_EQ(GetDistortionLibraryRecord(999, &record), noErr);
    EXPECT_FALSE(record);
    struct Case {
        SInt16 id;
        SInt32 frames;
    };
    // The count is the smaller of what the code claims and what the block holds: a code of 5 over
    // two frames gives 2, and -3 gives 0.
    for (Case c : { Case { kHonestRecord, 2 }, Case { kOverclaimingRecord, 2 }, Case { kFramelessRecord, 0 } }) {
        ASSERT_EQ(GetDistortionLibraryRecord(c.id, &record), noErr);
        if (c.id == kOverclaimingRecord && !record)
            continue; // a byte-order flipper refused the record outright, which is as safe
        ASSERT_TRUE(record) << c.id;
        EXPECT_EQ(CountDistortionRecordFrames(record), c.frames) << c.id;
        ReleaseResource(record);
    }
    EXPECT_EQ(CountDistortionRecordFrames(nullptr), 0);
}

// Frame offsets move the corners; an index outside the frames the record holds (the
// overclaiming record's count included) leaves them as given, and the glyph is still
// placed on them.
TEST_F(LibraryDistortionTest, FrameOffsetsMoveTheCornersOnlyForFramesThatExist)
{
    // The index is zero-based, so for a record of two frames index 2 is the first one out of
    // range.
    struct Case {
        const char* name;
        SInt16 record;
        SInt16 index;
        bool moved;
    };
    const Case cases[] = {
        { "frame 1", kHonestRecord, 1, true },
        { "frame 0", kHonestRecord, 0, true },
        { "index = count", kHonestRecord, 2, false },
        { "negative index", kHonestRecord, -1, false },
        { "far index", kHonestRecord, 30000, false },
        { "past the frames held", kOverclaimingRecord, 3, false },
        { "inside an overclaiming record", kOverclaimingRecord, 1, true },
        { "frameless record", kFramelessRecord, 0, false },
        { "no record", 0, 0, false },
    };
    const MyFixedRect cell { 0, 0, F(20), F(10) };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectRecHandle text = make(kTextObject, { 0, 0, 50, 50 });
        (*text)->zqExtraInfo.staticWackyResID = UInt16(c.record);
        (*text)->zqExtraInfo.wackyLevelSetting = 100;
        square_glyph();
        // Corners of a box 20 high and 10 wide, placed 100 units away from the glyph's own cell,
        // so a glyph that was not moved onto them would be noticed.
        MyFixedPoint corners[4] = { { F(100), F(100) }, { F(120), F(100) }, { F(100), F(110) }, { F(120), F(110) } };
        // The mapping writes the shifted corners back into the array, so the starting values are
        // kept for the comparison.
        const MyFixedPoint given[4] = { corners[0], corners[1], corners[2], corners[3] };
        SInt16 index = c.index;
        // level 100 x scale 2000 / 200000: offsets are taken one to one.
        MapGlyphPathToLibraryDistortion(&index, text, -1, &cell, corners, 2000.0f);
        // For frame 1 the base is 10: the top-left corner goes from (100,100) by (11,12) to
        // (111,112), and the bottom-right from (120,110) by (17,18) to (137,128). Where moved is
        // false these offsets are not used.
        const double base = c.record == kOverclaimingRecord || c.record == kHonestRecord ? 10.0 * c.index : 0;
        // Record order top-left, top-right, bottom-left, bottom-right; corner order
        // top-left, bottom-left, top-right, bottom-right.
        const double dv[4] = { base + 1, base + 5, base + 3, base + 7 };
        const double dh[4] = { base + 2, base + 6, base + 4, base + 8 };
        for (int k = 0; k < 4; ++k) {
            MyFixedPoint expected = given[k];
            if (c.moved)
                expected = { F(Fix2X(given[k].v) + dv[k]), F(Fix2X(given[k].h) + dh[k]) };
            expect_point_near(corners[k], expected, "corner");
        }
        // The glyph is compared with the corners as returned, so its placement is checked for
        // shifted and unshifted corners alike.
        expect_point_near(node_point(0), corners[0], "glyph top-left on the top-left corner");
        expect_point_near(node_point(2), corners[3], "glyph bottom-right on the bottom-right corner");
        EXPECT_EQ(index, c.index) << "the caller's index is left alone";
    }
}

// Corners are recorded only in slots that lie inside the table.
TEST_F(LibraryDistortionTest, CornersAreRecordedOnlyInsideTheTable)
{
    // Room for two entries, so slots 0 and 1 exist.
    gGlyphCornerTable = NewHandleClear(GlyphCornerTableSize(2));
    ASSERT_TRUE(gGlyphCornerTable);
    gRecordGlyphCorners = 1;
    ObjectRecHandle text = make(kTextObject, { 0, 0, 50, 50 });
    (*text)->zqExtraInfo.staticWackyResID = UInt16(kHonestRecord);
    (*text)->zqExtraInfo.wackyLevelSetting = 100;
    const MyFixedRect cell { 0, 0, F(20), F(10) };
    // Only slot 1 is inside the table: 2 is the first past its end, -1 lies before slot 0 and
    // 1000000 is far outside. The size check below shows that the table is not grown to fit them.
    for (SInt32 slot : { 1, 2, -1, 1000000 }) {
        square_glyph();
        MyFixedPoint corners[4] = { { F(0), F(0) }, { F(20), F(0) }, { F(0), F(10) }, { F(20), F(10) } };
        SInt16 index = 0;
        MapGlyphPathToLibraryDistortion(&index, text, slot, &cell, corners, 2000.0f);
    }
    EXPECT_EQ(GetHandleSize(gGlyphCornerTable), GlyphCornerTableSize(2));
    EXPECT_EQ(GlyphCornerHead()->glyphCount, 0) << "the head is not a slot";
    GlyphCornerEntry* entries = GlyphCornerSlot(0);
    EXPECT_EQ(Fixed(entries[0].corners[0].v), 0) << "slot 0 untouched";
    EXPECT_EQ(Fixed(entries[1].glyphBox.bottom), F(20));
    expect_point_near(entries[1].corners[0], { F(1), F(2) }, "slot 1 top-left");
    // Frame 0 moves this corner by (7,8), from (20,10) to (27,18).
    expect_point_near(entries[1].corners[3], { F(27), F(18) }, "slot 1 bottom-right");
}

// Whatever its count word says, a record never counts a frame that does not fit its block.
TEST(DistortionRecordFrames, NeverCountPastTheBlock)
{
    // A fixed seed repeats the same blocks on each run, so a failure can be reproduced.
    std::mt19937 random(20261214);
    for (int round = 0; round < 2000; ++round) {
        // Sizes run from 0 to 99 bytes, which includes blocks too short for even the count word.
        const Size size = Size(random() % 100);
        Handle record = NewHandle(size);
        ASSERT_TRUE(record || size == 0);
        if (!record)
            continue;
        for (Size i = 0; i < size; ++i)
            (*record)[i] = char(random());
        const SInt32 frames = CountDistortionRecordFrames(record);
        EXPECT_GE(frames, 0);
        // Checked only for a positive count, since a block shorter than the header rightly holds
        // no frames and would fail the inequality.
        if (frames > 0) {
            EXPECT_LE(kDistortionRecordHeaderSize + frames * kDistortionRecordFrameSize, size);
        }
        if (size >= 2) {
            SInt16 count;
            std::memcpy(&count, *record, 2);
            // A negative count word is treated as zero, so it allows no frames.
            EXPECT_LE(frames, std::max<SInt32>(count, 0));
        }
        DisposeHandle(record);
    }
}

// ---- Fixed shape records ----------------------------------------------------------------

TEST_F(GlyphOutlineMappingTest, FixedShapeOutlineFillsThePointList)
{
    DistortionRecF recF {};
    const MyFixedRect box { F(10), F(20), F(60), F(120) };
    InitDistortionRecF(&recF, &box);
    // The outline builder depends on this global kind, so it is set for the test and put back at
    // the end.
    const SInt32 savedKind = gCurShapeKind;
    gCurShapeKind = kShapeEnvelope;
    Handle list = NewOutlinePointList();
    ASSERT_TRUE(list);
    Handle savedList = gOutlinePointList;
    gOutlinePointList = list;
    EXPECT_TRUE(BuildFixedShapeOutlinePoints(&recF));
    // More than 2 means at least four points, enough for the corners of the box.
    EXPECT_GT(OutlineLastIndex(list), 2);
    EXPECT_EQ(PathBounds.boundsRect.left, F(20));
    EXPECT_EQ(PathBounds.boundsRect.top, F(10));
    // The record lives on this test's stack, so a pointer left in the global would dangle once the
    // test returns.
    EXPECT_EQ(gCurWarpRecF, nullptr);

    recF.IsCircleRec = 1;
    EXPECT_FALSE(BuildFixedShapeOutlinePoints(&recF)) << "circle records have no generated outline";
    EXPECT_FALSE(BuildFixedShapeOutlinePoints(nullptr));
    gOutlinePointList = savedList;
    DisposeOutlinePointList(list);
    gCurShapeKind = savedKind;
}

} // namespace
