/*
 * Covers objects the program makes by itself or from other data: the document template, the page
 * size object and panels built from path nodes, along with the size limit, locked blocks and the
 * preparation of an object for distortion. Most cases add objects to the document list and then
 * follow its links, since a new object may go to the head or the tail. Path cases must allocate
 * and reset the shared node arrays before appending nodes, and release them at the end. Alert
 * answers are set beforehand, because the size check reads them while it runs.
 */
#include "support/DocumentFixture.h"
#include "foundation/AlertRequests.h"
#include "shell/window/ErrorAlerts.h"
#include "foundation/strings/MessageStrings.h"
#include "model/ObjectDeletion.h"
#include "model/ObjectNames.h"
#include "model/SizeLimits.h"
#include "model/Undo.h"
#include "paths/PathNodeList.h"
#include "platform/core/FixMath.h"
#include "platform/toolbox/Dialogs.h"
#include "support/ProgramState.h"
#include "model/ShapeConversions.h"
#include "paths/SampledEdges.h"

#include <string>

namespace {

using lv::test::DocumentTest;

class SpecialObjectsTest : public DocumentTest {
protected:
    void SetUp() override
    {
        // The program state is cleared before the base class builds its document, so that document
        // starts from default globals.
        lv::test::reset_program_state();
        GetMessageString(85); // the unit names stay loaded once read
        DocumentTest::SetUp();
    }
    UndoRecord& record() { return m_block->wDocumentWindow.wUndoRecord; }
    // A Pascal string keeps its length in byte 0 and its characters from byte 1, with no
    // terminator to rely on.
    std::string name_of(ObjectRecHandle h)
    {
        Str255 name;
        GetObjectNamePString(h, name);
        return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
    }
    // Puts back the settings that cases change, so a later test does not inherit a refusal or the
    // kept stroke settings. The base teardown comes last.
    void TearDown() override
    {
        gKeepStyleStrokeSettings = 0;
        gPageSizeDummyExists = false;
        lv::set_alert_answer(1);
        DocumentTest::TearDown();
    }
};

// The limit is 16000 scaled by the percentage, so 1 percent allows 160. A side that is too long is
// cut from its far end: top 5 with bottom 20000 becomes 5 to 16005, while the other side keeps its
// length.
TEST_F(SpecialObjectsTest, RectLimitClampsOnlyTheSideThatExceeds)
{
    struct Case {
        Rect in;
        SInt16 percent;
        SInt16 answer;
        SInt16 result;
        Rect out;
    } cases[] = {
        { { 0, 0, 16000, 16000 }, 100, 2, 1, { 0, 0, 16000, 16000 } },
        { { 0, 0, 10, 16001 }, 100, 1, 1, { 0, 0, 10, 16000 } },
        { { 5, 7, 20000, 100 }, 100, 1, 1, { 5, 7, 16005, 100 } },
        { { 0, 0, 200, 200 }, 1, 2, 2, { 0, 0, 160, 160 } }, // the user's item comes back
    };
    for (const Case& c : cases) {
        // The first case prepares answer 2 yet expects 1, which shows that a rectangle within the
        // limit returns 1 whatever the user would have said.
        lv::set_alert_answer(c.answer);
        Rect r = c.in;
        EXPECT_EQ(CheckRectMaximumSize(&r, c.percent, true), c.result);
        EXPECT_EQ(r.top, c.out.top);
        EXPECT_EQ(r.left, c.out.left);
        EXPECT_EQ(r.bottom, c.out.bottom);
        EXPECT_EQ(r.right, c.out.right);
    }
}

TEST_F(SpecialObjectsTest, RectLimitWithoutAskingTellsLaterAndGoesOn)
{
    // Answer 2 must not come back here, because nobody is asked. The limit at 2 percent is 320, so
    // a height of 400 is cut to that and the call still returns 1.
    lv::set_alert_answer(2);
    Rect r { 0, 0, 400, 10 };
    EXPECT_EQ(CheckRectMaximumSize(&r, 2, false), 1);
    EXPECT_EQ(r.bottom, 320);
    EXPECT_EQ(lv::last_alert_shown(), 412);
}

TEST_F(SpecialObjectsTest, TemplateObjectPutAtBackKeepsTheHead)
{
    // New objects go in at the head, so making c, b and a in this order gives the list a, b, c.
    ObjectRecHandle c = make(kPanelObject);
    ObjectRecHandle b = make(kTextObject);
    ObjectRecHandle a = make(kPanelObject);
    (void)c;
    (void)b;
    // With true the object is linked in at the tail, behind c. The head global must keep pointing
    // at a.
    ASSERT_EQ(NewDocTemplateObject(true), 1);
    EXPECT_TRUE(gTopObjectHandle == a);
    EXPECT_EQ(lv::prev_of(a), nullptr);
    ObjectRecHandle last = GetLastObject();
    EXPECT_EQ(name_of(last), "ZQX Document Template");
    EXPECT_EQ((*last)->opacity(), 50);
    EXPECT_TRUE((*last)->marked());
    EXPECT_TRUE(gDocTemplateObjectExists);
    EXPECT_TRUE(IsDocTemplateObject(last));
    EXPECT_TRUE(lv::prev_of(last) == c);
    EXPECT_EQ(lv::next_of(last), nullptr);
    PanelObjectData* p = lv::panel_data(last);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->style.extraStyleInfo.outlineIsStroke(), 1);
    EXPECT_EQ(p->style.extraStyleInfo.shadowInlineStrokeType(), 1);
    // Walking back from the tail reaches the head: the links agree both ways.
    int n = 0;
    for (ObjectRecHandle h = last; h; h = lv::prev_of(h))
        ++n;
    EXPECT_EQ(n, 4);
}

TEST_F(SpecialObjectsTest, PageSizeObjectAloneStaysAtTheHead)
{
    // In an empty list the back is also the front, so the same request has to set the head global.
    ASSERT_EQ(NewPageSizeDummyObject(true), 1);
    ObjectRecHandle h = gTopObjectHandle;
    EXPECT_EQ(name_of(h), "Page Size Dummy Object");
    EXPECT_EQ((*h)->opacity(), 10);
    EXPECT_TRUE(gPageSizeDummyExists);
    EXPECT_EQ(lv::next_of(h), nullptr);
    EXPECT_EQ((*h)->rect.bottom - (*h)->rect.top, gPageRect.bottom - gPageRect.top);
}

TEST_F(SpecialObjectsTest, PathObjectFromThePathEngine)
{
    AllocatePathNodeArrays();
    ResetPathNodeList();
    ObjectRecHandle other = make(kTextObject);
    // A refused path must leave the list as it was, with the earlier object still at its head.
    EXPECT_FALSE(NewPathObject()) << "an empty path makes nothing";
    EXPECT_TRUE(gTopObjectHandle == other);

    // A closed triangle from x 10 to 110, which the selection rectangle has to match within
    // rounding.
    AppendPathNode(X2Fix(10), X2Fix(20), kPathMove, false);
    AppendPathNode(X2Fix(110), X2Fix(20), kPathLine, false);
    AppendPathNode(X2Fix(110), X2Fix(70), kPathLine, false);
    AppendPathNode(X2Fix(10), X2Fix(20), kPathClose, false);
    ASSERT_TRUE(NewPathObject());
    ObjectRecHandle h = gTopObjectHandle;
    EXPECT_TRUE(gCurObjectHandle == h);
    EXPECT_EQ((*h)->type(), kPanelObject);
    EXPECT_NE((*h)->customPathHandle, nullptr);
    EXPECT_EQ(lv::panel_data(h)->panelShapeKind, 10);
    EXPECT_EQ(name_of(h), "Path Object");
    EXPECT_EQ(gSelectionRect.left, 10);
    EXPECT_NEAR(gSelectionRect.right, 110, 1);
    EXPECT_EQ(gPathNodeCount, 0) << "the node list is emptied";
    // The new object is recorded for undo as operation 21, and the object that was there before
    // loses its selection.
    EXPECT_EQ(record().operation, 21);
    EXPECT_FALSE((*other)->active());
    EXPECT_EQ(gObjectCreationInProgress, 0);
    // Stroke rendering unless the tool keeps its settings.
    EXPECT_EQ(lv::panel_data(h)->style.extraStyleInfo.fillIsStroke(), 1);

    gCurStyleIndex = 30000; // past the end of any library: a cleared style, no overrun
    // The cleared style has no stroke flags, and keeping the tool's settings stops the call from
    // switching fillIsStroke on as it did above.
    gKeepStyleStrokeSettings = 1;
    AppendPathNode(0, 0, kPathMove, false);
    AppendPathNode(X2Fix(5), X2Fix(5), kPathLine, false);
    ASSERT_TRUE(NewPathObject());
    EXPECT_EQ(lv::panel_data(gTopObjectHandle)->style.extraStyleInfo.fillIsStroke(), 0);
    ReleasePathNodeArrays();
}

TEST_F(SpecialObjectsTest, LockedBlocksAreFreedByAddress)
{
    size_t before = lv::live_handle_count();
    // Starts at a value other than the expected 0, so the check proves that the allocation writes
    // the flag.
    UInt8 temporary = 7;
    Ptr p = NewLockedHandleHi(64, &temporary);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(temporary, 0);
    EXPECT_EQ(lv::live_handle_count(), before + 1);
    int local = 0;
    // An address that belongs to no block, or a null pointer, has to be ignored: the count of live
    // handles may not change until the real block is passed.
    DisposeRecoveredHandle(reinterpret_cast<Ptr>(&local), false); // no block's address
    DisposeRecoveredHandle(nullptr, false);
    EXPECT_EQ(lv::live_handle_count(), before + 1);
    DisposeRecoveredHandle(p, false);
    EXPECT_EQ(lv::live_handle_count(), before);
}

}

namespace {

using PrepareDistortionTest = SpecialObjectsTest;

TEST_F(PrepareDistortionTest, CirclePanelsBecomeBeziersAndPathsLoad)
{
    AllocatePathNodeArrays();
    ResetPathNodeList();
    ObjectRecHandle circle = make(kCirclePanelObject, { 0, 0, 100, 100 }, true);
    ObjectRecHandle plain = make(kPanelObject, { 0, 0, 50, 80 }, true);
    ASSERT_TRUE(lv::panel_data(circle)->shape.IsCircleRec);
    // Cleared first so that the 1 below can only come from this call. The return value tells
    // whether a stored path was loaded, so it is false although the circle was converted.
    gCirclePanelConverted = 0;
    EXPECT_FALSE(PrepareObjectDistortion(circle)) << "no stored path";
    EXPECT_TRUE(gCurObjectHandle == circle);
    EXPECT_EQ(gCirclePanelConverted, 1);
    EXPECT_FALSE(lv::panel_data(circle)->shape.IsCircleRec);

    DistortionRecF* f = lv::shape_f_of(plain);
    f->curveTop = 1;
    gTopEdgePoints[0] = {};
    PrepareObjectDistortion(plain);
    // Sampling begins at the first point of the edge, so element 0 must equal topPt1.
    EXPECT_EQ(gTopEdgePoints[0].h, f->topPt1.h) << "the curved top edge is sampled";
    EXPECT_EQ(gTopEdgePoints[0].v, f->topPt1.v);
    EXPECT_FALSE(PrepareObjectDistortion(nullptr));

    AppendPathNode(0, 0, kPathMove, false);
    AppendPathNode(X2Fix(30), X2Fix(30), kPathLine, false);
    ASSERT_TRUE(NewPathObject());
    ObjectRecHandle path = gTopObjectHandle;
    AppendPathNode(X2Fix(5), X2Fix(5), kPathMove, false); // left over from someone else
    EXPECT_TRUE(PrepareObjectDistortion(path));
    // The leftover node alone would give a count of 1; two or more shows that the stored move and
    // line were loaded.
    EXPECT_GE(gPathNodeCount, 2);
    ReleasePathNodeArrays();
}

}
