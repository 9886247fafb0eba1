// The path combine commands on document objects: results stored, operands deleted only
// behind a stored result, the front object kept (and the user told) when nothing was
// combined, and a knock-out undone in one step.
#include "BooleanTestShapes.h"

#include "model/ObjectDeletion.h"
#include "model/ObjectList.h"
#include "model/ShapeConversions.h"
#include "model/Undo.h"
#include "paths/commands/PathCombine.h"
#include "paths/PathEditing.h"
#include "paths/PathNodeList.h"
#include "platform/toolbox/InputScript.h"
#include "support/DocumentFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace lv::test;

namespace {

class PathCombineTest : public PathDocumentTest {
protected:
    void SetUp() override
    {
        PathDocumentTest::SetUp();
        gSubdivideStraightSegments = false;
        // An alert the commands show is answered by the script running out.
        lv::input::begin_script();
    }
    void TearDown() override
    {
        lv::input::end_script();
        PathDocumentTest::TearDown();
    }
    // A selected panel holding the rectangle as its stored path; made objects go to the
    // front of the list.
    ObjectRecHandle rect_object(double x0, double y0, double x1, double y1)
    {
        // The bounds record takes top, left, bottom, right, so the x and y arguments are swapped
        // in pairs here.
        ObjectRecHandle o = make(9, { SInt16(y0), SInt16(x0), SInt16(y1), SInt16(x1) }, false);
        (*o)->set_active(1);
        load_shape(rect_shape_pts(x0, y0, x1, y1));
        // With false, the commit only stores the path and leaves the other objects in the document
        // alone.
        EXPECT_EQ(CommitPathNodeListToObject(o, false), 1);
        return o;
    }
    // Reloads the object's stored path into the working path before measuring, so whatever was
    // there is replaced. A failed load gives -1, which no expected area can match.
    double area_of(ObjectRecHandle o)
    {
        if (!PrepareObjectDistortion(o))
            return -1;
        return shape_area(working_shape(), -10, -10, 110, 110, 240);
    }
    // Spells out every node so that two paths can be compared exactly. It replaces the working
    // path just as area_of does.
    std::string path_of(ObjectRecHandle o)
    {
        if (!PrepareObjectDistortion(o))
            return "";
        std::string s;
        for (const ShapeNode& n : working_shape())
            s += std::to_string(n.kind) + ":" + std::to_string(n.x) + "," + std::to_string(n.y) + " ";
        return s;
    }
    // Objects deleted the undoable way stay linked in the list, so they are left out by their
    // flag.
    SInt32 live_objects()
    {
        SInt32 n = 0;
        for (ObjectRecHandle o = gTopObjectHandle; o; o = (*o)->NextObjectRecH)
            n += !(*o)->deleted();
        return n;
    }
};

}

// Each square starts at 1600. The middle one loses its 20 x 30 overlap with the front, leaving
// 1000. The back one loses 30 x 30 to the middle, leaving 700; its overlap with the front lies
// wholly inside the middle square, so it costs nothing more.
TEST_F(PathCombineTest, KnockOutCutsEachObjectByThoseInFrontUnderOneUndoStep)
{
    ObjectRecHandle back = rect_object(30, 20, 70, 60);
    ObjectRecHandle middle = rect_object(20, 10, 60, 50);
    ObjectRecHandle front = rect_object(0, 0, 40, 40);
    ASSERT_EQ(gTopObjectHandle, front);
    // Listed front to back, the same order in which the object list is walked after the undo.
    const std::string before[3] = { path_of(front), path_of(middle), path_of(back) };

    KnockOutFrontPaths();
    EXPECT_NEAR(area_of(front), 1600, 15);
    EXPECT_NEAR(area_of(middle), 1000, 15);
    EXPECT_NEAR(area_of(back), 700, 15);
    EXPECT_EQ(live_objects(), 3);
    EXPECT_TRUE((*front)->active() && (*middle)->active() && (*back)->active());

    // One snapshot taken before the first cut: undo goes back past the whole knock-out.
    ASSERT_TRUE(CurrentUndoRecord());
    EXPECT_EQ(CurrentUndoRecord()->operation, kUndoSnapshot);
    EXPECT_TRUE(CurrentUndoRecord()->undoIsValid);
    PerformUndo();
    std::vector<std::string> after;
    for (ObjectRecHandle o = gTopObjectHandle; o; o = (*o)->NextObjectRecH)
        if (!(*o)->deleted())
            after.push_back(path_of(o));
    // Must stop the test on failure, since the loop below indexes three entries.
    ASSERT_EQ(after.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(after[std::size_t(i)], before[i]) << "object " << i << " from the front";
    ResetUndo();
}

TEST_F(PathCombineTest, UniteStoresTheUnionInTheBackObjectAndDeletesTheOthers)
{
    ObjectRecHandle back = rect_object(30, 20, 70, 60);
    rect_object(0, 0, 40, 40);
    UniteSelectedPaths(true);
    EXPECT_EQ(live_objects(), 1);
    EXPECT_FALSE((*back)->deleted());
    // The two 1600 squares overlap in a 10 x 20 strip, which the union counts once: 3000.
    EXPECT_NEAR(area_of(back), 3200 - 200, 15);
}

TEST_F(PathCombineTest, FrontObjectIsKeptWhenNothingWasCombined)
{
    struct Step {
        const char* name;
        void (*command)();
    };
    const Step steps[] = {
        { "intersect with front", [] { IntersectWithFrontPath(); } },
        { "subtract front", [] { SubtractFrontPath(true); } },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Done for each step so that a message from the first command cannot satisfy the check on
        // the second.
        lv::reset_path_combine();
        // Intersection: the objects do not overlap. Subtraction: the front covers the back.
        const bool subtract = step.command == steps[1].command;
        ObjectRecHandle back = subtract ? rect_object(10, 10, 30, 30) : rect_object(60, 60, 90, 90);
        ObjectRecHandle front = rect_object(0, 0, 40, 40);
        // Taken before the command, to show that the back path comes through node for node
        // unchanged.
        const std::string backPath = path_of(back);
        step.command();
        EXPECT_FALSE((*front)->deleted());
        EXPECT_EQ(path_of(back), backPath);
        EXPECT_STRNE(lv::last_combine_message(), "");
        // Both objects are selected when made, so they must go before the next step or its command
        // would find four operands.
        DeleteObject(front);
        DeleteObject(back);
    }
}

TEST_F(PathCombineTest, IntersectWithFrontDeletesTheFrontBehindAStoredResult)
{
    ObjectRecHandle back = rect_object(20, 20, 60, 60);
    ObjectRecHandle front = rect_object(0, 0, 40, 40);
    IntersectWithFrontPath();
    // The front object is unlinked from the list here, not merely marked as deleted.
    EXPECT_EQ(gTopObjectHandle, back);
    EXPECT_EQ((*back)->NextObjectRecH, nullptr);
    (void)front;
    // The squares share x and y from 20 to 40, an area of 400.
    EXPECT_NEAR(area_of(back), 400, 10);
    EXPECT_STREQ(lv::last_combine_message(), "");
}
