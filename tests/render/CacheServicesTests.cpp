/*
 * Checks the upkeep of the offscreen worlds a draw object holds in numbered slots, and the
 * rendering of a single object into a Photoshop layer. A draw fills the object's caches,
 * MakeCachedWorlds makes the working worlds again, and marking then trimming decides which of them
 * survive. The working source and mask pointers refer to worlds owned by the slots, so they must
 * be cleared or chosen again when a slot is disposed.
 */
#include "render/cache/CacheServices.h"
#include "render/DrawObject.h"

#include "export/PhotoshopLayers.h"
#include "render/RenderFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace lv::test;

class CacheServices : public RenderTest {
protected:
    void SetUp() override
    {
        // The layer list outlives a single test, so it is emptied here; the layer counts below are
        // absolute.
        RenderTest::SetUp();
        lv::reset_photoshop_layers();
    }
    static StyleSpec style()
    {
        StyleSpec s;
        s.fill = { 1, { 0xE000, 0x2000, 0x2000 }, {}, 0 };
        s.outline = { 1, { 0x1000, 0x2000, 0x7000 }, {}, 3 };
        s.shadow = { 1, { 0x5000, 0x5000, 0x5000 }, {}, 0 };
        s.shadowDistance = 6;
        return s;
    }
};

TEST_F(CacheServices, TrimDisposesOnlyWantedWorldsThatAreNotInUse)
{
    PageWorld page({ 0, 0, 100, 140 });
    ObjectRecHandle h = panel({ 20, 20, 70, 100 }, style());
    draw_all(page.world);
    CDrawObject* draw = GetObjectDrawObject(h);
    ASSERT_TRUE(draw);
    // Working worlds made again, as a render leaves them.
    ASSERT_EQ(draw->MakeCachedWorlds(), noErr);
    draw->SelectWorkingWorlds(false, false);
    // Slots 10 and 2 both exist before the trim, so the different outcomes below come from the
    // marks and not from a slot that was empty already.
    ASSERT_TRUE(draw->worldSlot[10] && draw->worldSlot[2] && draw->worldSlot[16] == nullptr);

    // Marking has to come before trimming, because the trim spares the slots that are marked as in
    // use.
    MarkCacheWorldsToKeep(h, true, true, false);
    EXPECT_TRUE(draw->SlotInUse(0)) << "the current mask is kept";
    TrimCacheWorlds(draw);
    EXPECT_TRUE(draw->worldSlot[0]) << "in use: kept";
    EXPECT_TRUE(draw->worldSlot[10]) << "the current image: kept";
    EXPECT_FALSE(draw->worldSlot[2]) << "a wanted world not in use is disposed";
    EXPECT_FALSE(draw->SlotWanted(2));
    EXPECT_FALSE(draw->workingMaskWorld) << "no choice points at a disposed world";
    EXPECT_TRUE(draw->HasFinishedImage()) << "the finished pair is not a cached slot";

    PurgeObjectRenderCaches(true, true);
    draw_all(page.world); // still draws from the finished image
    // Both offsets start at 1 so that a call that wrote nothing could not pass for one that stored
    // 0.
    SInt16 dh = 1, dv = 1;
    GetObjectWorldOffset(h, &dh, &dv);
    EXPECT_EQ(dh, draw->placeOffsetH);
    EXPECT_EQ(dv, draw->placeOffsetV);
    GetObjectWorldOffset(nullptr, &dh, &dv);
    EXPECT_EQ(dh, 0);
}

TEST_F(CacheServices, WorkingWorldsFallBackToTheSlotsThatExist)
{
    PageWorld page({ 0, 0, 100, 140 });
    ObjectRecHandle h = panel({ 20, 20, 70, 100 }, style());
    draw_all(page.world);
    CDrawObject* draw = GetObjectDrawObject(h);
    ASSERT_EQ(draw->MakeCachedWorlds(), noErr);
    // With no working choice left, the lookup has to go to the slots: 10 for the source and 2 for
    // the mask, then 11 and 1 once those are gone.
    draw->workingSourceWorld = draw->workingMaskWorld = nullptr;
    GWorldPtr source = nullptr, mask = nullptr;
    GetObjectWorkingWorlds(h, false, &source, &mask);
    EXPECT_EQ(source, draw->worldSlot[10]);
    EXPECT_EQ(mask, draw->worldSlot[2]);
    draw->DisposeSlot(10);
    draw->DisposeSlot(2);
    // Cleared again so that the lookup cannot hand back a world that went with its slot.
    draw->workingSourceWorld = draw->workingMaskWorld = nullptr;
    GetObjectWorkingWorlds(h, false, &source, &mask);
    EXPECT_EQ(source, draw->worldSlot[11]);
    EXPECT_EQ(mask, draw->worldSlot[1]);
    // Both variables still hold worlds from the call above, so this shows that a nil object
    // overwrites them with null.
    GetObjectWorkingWorlds(nullptr, true, &source, &mask);
    EXPECT_FALSE(source || mask);
}

TEST_F(CacheServices, AnObjectRenderedAloneBecomesOneLayer)
{
    ObjectRecHandle h = panel({ 20, 20, 70, 100 }, style());
    EXPECT_EQ(RenderObjectToPhotoshopLayer(h), noErr);
    // A second render of the same object adds another layer instead of replacing the first, hence
    // the count of 2.
    EXPECT_EQ(RenderObjectToPhotoshopLayer(h, true), noErr);
    EXPECT_EQ(lv::photoshop_layer_count(), 2u);
    EXPECT_EQ(RenderObjectToPhotoshopLayer(nullptr), paramErr);
    EXPECT_EQ(lv::photoshop_layer_count(), 2u) << "a failed render writes no layer";
}

} // namespace
