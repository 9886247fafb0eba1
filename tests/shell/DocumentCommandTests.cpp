// The smaller document commands: zoom steps, the background object, the object-cache
// mode and the tool palette item.
#include "ShellTestSupport.h"

#include "model/ObjectCreation.h"
#include "model/ObjectList.h"
#include "render/RenderServices.h"
#include "shell/DocumentCommands.h"
#include "support/DocumentFixture.h"

namespace {

struct DocumentCommands : lv::test::ShellTest {
    void TearDown() override
    {
        lv::test::dispose_current_list();
        ShellTest::TearDown();
    }
};

TEST_F(DocumentCommands, ZoomStepsBackgroundObjectAndCacheMode)
{
    for (auto [in, out] : { std::pair { 99, 75 }, { 100, 100 }, { 10, 25 }, { 149, 100 }, { 499, 450 }, { 900, 500 } }) {
        SInt32 p = in;
        EXPECT_EQ(SnapToZoomStep(&p), out) << in;
        EXPECT_EQ(p, out);
    }

    ASSERT_TRUE(lv::test::new_document(false));
    ASSERT_EQ(NewObject(Rect { 10, 10, 100, 100 }, kPanelObject, nullptr, true, 0), 1);
    ASSERT_EQ(NewObject(Rect { 50, 50, 150, 150 }, kPanelObject, nullptr, true, 0), 1);
    ObjectRecHandle bottom = GetLastObject();
    ToggleBackgroundObject();
    EXPECT_TRUE((*bottom)->locked() && (*bottom)->isBackgroundObject() && (*bottom)->backgroundObjectPrints());
    EXPECT_FALSE((*bottom)->active());
    ToggleBackgroundObject();
    EXPECT_FALSE((*bottom)->locked());

    const SInt32 mode = gObjectCacheMode;
    SetObjectCacheMode(mode);
    EXPECT_EQ(gObjectCacheMode, mode) << "the mode in effect changes nothing";
    SetObjectCacheMode(mode ? 0 : 1);
    EXPECT_NE(gObjectCacheMode, mode);
    SetObjectCacheMode(mode);
}

}
