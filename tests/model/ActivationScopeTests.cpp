// Drawing an object makes it active; the activation scope around it gives the caller its
// own active object back, with that object's settings loaded again, on every way out.
#include "support/DocumentFixture.h"
#include "model/ActivationScope.h"
#include "model/ActiveObject.h"
#include "model/ObjectAccess.h"
#include "styles/CurrentStyle.h"

namespace {

using lv::test::DocumentTest;
using ActivationScopeTest = DocumentTest;

TEST_F(ActivationScopeTest, TheCallersObjectComesBackWithItsSettings)
{
    ObjectRecHandle back = make(kTextObject);
    ObjectRecHandle front = make(kTextObject);
    lv::text_data(back)->style.mainFill = 7;
    lv::text_data(front)->style.mainFill = 42;
    SetActiveObject(back);

    // Also when the block leaves early.
    const auto draw_front = [&](bool leaveEarly) {
        lv::ActivationScope keep(front);
        SetActiveObject(front);
        EXPECT_EQ(gCurrentStyle.mainFill, 42);
        if (leaveEarly)
            return;
        gCurDataHandle = nullptr;
    };
    for (bool leaveEarly : { false, true }) {
        SCOPED_TRACE(leaveEarly);
        draw_front(leaveEarly);
        EXPECT_TRUE(gCurObjectHandle == back);
        EXPECT_TRUE(gCurDataHandle == (*back)->dataHandle);
        EXPECT_EQ(gCurrentStyle.mainFill, 7);
    }
}

TEST_F(ActivationScopeTest, NothingActiveStaysSoAndTheWorkedObjectIsNotLoadedTwice)
{
    ObjectRecHandle only = make(kTextObject);
    gCurObjectHandle = nullptr;
    {
        lv::ActivationScope keep;
        SetActiveObject(only);
    }
    EXPECT_TRUE(gCurObjectHandle == nullptr);

    // The object the block worked on was the active one: its settings, loaded by the work,
    // stand as they are.
    SetActiveObject(only);
    {
        lv::ActivationScope keep(only);
        gCurrentStyle.mainFill = 99;
    }
    EXPECT_TRUE(gCurObjectHandle == only);
    EXPECT_EQ(gCurrentStyle.mainFill, 99);
}

}
