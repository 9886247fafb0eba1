// The composite of a styled object: which recipe each part mix and stroke mode gets, the
// ramp extents, the style outset, and what the recipes do to the finished mask.
#include "render/composite/CompositeRecipes.h"
#include "render/DrawObject.h"
#include "render/RenderFixture.h"

#include "model/ObjectAccess.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace lv::test;

// The loops try 64 flag combinations with 4 stroke types, 256 inputs in all. As the table holds 28
// entries, 28 distinct names at the end mean that no recipe lacks an input that selects it.
TEST(CompositeRecipeTable, EveryPartMixAndStrokeModeHasOneOfTheTwentySevenRecipes)
{
    // Every recipe parses, and the choices over all inputs reach each of them; type 3
    // chooses as type 0 does.
    EXPECT_EQ(CompositeRecipes().size(), 28u);
    std::set<std::string> reached;
    for (int bits = 0; bits < 64; ++bits)
        for (int type = 0; type < 4; ++type) {
            // The values match the members by position, so swapping two flags in RecipeInputs
            // would still compile and change which bit drives which.
            RecipeInputs in { bool(bits & 1), bool(bits & 2), bool(bits & 4), bool(bits & 8), type, bool(bits & 16),
                bool(bits & 32) };
            const CompositeRecipe* r = SelectCompositeRecipe(in);
            ASSERT_NE(r, nullptr);
            reached.insert(r->name);
            if (type == 3) {
                // Just the stroke type changes, so the other flags still describe r when its
                // result plane is checked below: 11 for a fill with neither pinstripe nor outline,
                // 10 otherwise, even with nothing drawn.
                in.inlineStrokeType = 0;
                EXPECT_STREQ(SelectCompositeRecipe(in)->name, r->name);
            }
            // The result names the planes the recipe leaves its image and mask in.
            EXPECT_EQ(r->resultColour, in.fill && !in.pinStripe && !in.outline ? 11 : 10);
        }
    EXPECT_EQ(reached.size(), 28u) << "27 recipes and the one for nothing drawn";
}

TEST(CompositeRecipeTable, RampExtentsFollowTheWidthsOfEachRecipe)
{
    // The extents are written as sums to show their terms. The stroke flag is no fixed addition:
    // with these widths it takes the fill of S from 3 to 7, but the outline of AB from 5 to 12 and
    // the pinstripe of Z2 from 3 to 9.
    RampWidths w;
    w.tf = 9, w.to = 6, w.tp = 4, w.zf = 3, w.zo = 2, w.zp = 1;
    struct Case {
        const char* recipe;
        int part;
        bool fillIsStroke;
        SInt32 extent;
    } cases[] = {
        { "A", kRecipeOutline, false, 6 + 2 },
        { "A", kRecipeFill, false, 0 },
        { "B", kRecipeOutline, true, 4 + 6 + 4 + 2 + 1 },
        { "B", kRecipePinStripe, true, 4 + 4 + 1 + 1 },
        { "D", kRecipeOutline, false, 3 + 2 + 2 + 1 },
        { "Q", kRecipeFill, true, 4 },
        { "S", kRecipeFill, false, 3 },
        { "S", kRecipeFill, true, 4 + 3 },
        { "Z2", kRecipePinStripe, true, 4 + 4 + 1 },
        { "Z2", kRecipePinStripe, false, 2 + 1 },
        { "AB", kRecipeOutline, true, 4 + 6 + 2 },
        { "AB", kRecipeOutline, false, 3 + 2 },
        { "Y", kRecipeOutline, false, 6 + 4 + 2 + 1 },
        { "H", kRecipePinStripe, false, 0 },
    };
    for (const Case& c : cases) {
        const CompositeRecipe* r = FindCompositeRecipe(c.recipe);
        ASSERT_NE(r, nullptr) << c.recipe;
        EXPECT_EQ(r->RampExtent(c.part, w, c.fillIsStroke), c.extent) << c.recipe << " part " << c.part;
    }
}

TEST(CompositeRecipeTable, OnlyRecipeHHasATwoMaskOpacityStep)
{
    for (const CompositeRecipe& r : CompositeRecipes()) {
        for (const RecipeStep& s : r.steps) {
            EXPECT_FALSE(s.op == RecipeOp::Opacity && s.twoMasks && std::string(r.name) != "H") << r.name;
        }
    }
}

class Composite : public RenderTest {
protected:
    // The finished mask's value at a page point (255 outside the image).
    static int mask_at(CDrawObject* d, SInt16 h, SInt16 v)
    {
        // The place offsets bring a copy of the image's rectangle to page coordinates; the
        // object's own rectangle stays as it is.
        Rect r = d->finishedImageRect;
        OffsetRect(&r, d->placeOffsetH, d->placeOffsetV);
        Point pt { v, h };
        // PtInRect leaves out the right and bottom edges, which keeps the row and column used
        // below inside the rectangle.
        if (!PtInRect(pt, &r))
            return 255;
        PixMapHandle pm = GetGWorldPixMap(d->finishedMaskWorld);
        // One byte per pixel, with 0 fully covered and 255 empty. Rows are stepped by the row
        // bytes, which can exceed the width.
        return reinterpret_cast<const UInt8*>(GetPixBaseAddr(pm))[(v - r.top) * GetPixRowBytes(pm) + (h - r.left)];
    }
};

TEST_F(Composite, StyleOutsetFollowsStrokesFuzzAndLighting)
{
    ObjectRecHandle h = panel({ 10, 10, 50, 90 }, {});
    CDrawObject probe;
    probe.objectHandle = h;
    // This refers to the panel's own record, so values carry over between rows. Each pass
    // therefore sets every style field the table varies; the last row has to turn off the gloss of
    // the third.
    StyleRecord& style = lv::styled_prefix(h)->style;
    struct Case {
        const char* what;
        SInt16 fill, outline, outlineWidth, outlineFuzz, glossWidth;
        SInt16 percent;
        SInt32 margin;
    } cases[] = {
        { "a fill alone", 1, 0, 0, 0, 0, 100, 4 },
        { "an outline of 10 with fuzz 6", 1, 1, 10, 6, 0, 100, 18 },
        { "a gloss of 20 at 200 %", 1, 0, 0, 0, 20, 200, 88 },
        { "a huge outline is capped", 1, 1, 900, 0, 0, 100, 132 },
    };
    for (const Case& c : cases) {
        style.mainFill = c.fill;
        style.mainOutline = c.outline;
        style.mainOutlineThickness = c.outlineWidth;
        style.mainOutlineFuzziness = c.outlineFuzz;
        style.extraStyleInfo.set_doGloss(c.glossWidth > 0);
        style.extraStyleInfo.glossRecord.glossInfo = { c.glossWidth, 0, 0, 0, 0, 0 };
        lv::ScopedRenderScale scale(c.percent, false);
        EXPECT_EQ(probe.ComputeStyleOutset(&style), c.margin) << c.what;
    }
    // The probe only borrowed the panel's handle and lets go of it before its destructor runs.
    probe.objectHandle = {};
}

TEST_F(Composite, PartOpacityThinsTheMaskAndFullOpacityKeepsItWhole)
{
    StyleSpec s;
    s.fill = { 1, { 0xE000, 0x2000, 0x2000 }, {}, 0 };
    ObjectRecHandle opaque = panel({ 10, 10, 40, 60 }, s);
    // Equal start and end make the opacity even: half of 255 is 127.5, hence the 128 expected
    // below. This panel lies 100 pixels further right, so 130 samples the same spot as 30 does in
    // the first.
    s.opacityStart[0] = s.opacityEnd[0] = 50;
    ObjectRecHandle half = panel({ 10, 110, 40, 160 }, s);
    PageWorld page({ 0, 0, 60, 200 });
    draw_all(page.world);
    EXPECT_EQ(mask_at(GetObjectDrawObject(opaque), 30, 25), 0);
    EXPECT_NEAR(mask_at(GetObjectDrawObject(half), 130, 25), 128, 3);
}

TEST_F(Composite, AnOutlineOpacityRampFadesTheOutlineAcrossTheObject)
{
    StyleSpec s;
    s.outline = { 1, { 0x1000, 0x2000, 0x7000 }, {}, 4 };
    s.opacityRamp[1] = 3;
    s.opacityStart[1] = 100;
    s.opacityEnd[1] = 0;
    ObjectRecHandle h = panel({ 20, 20, 60, 180 }, s);
    PageWorld page({ 0, 0, 80, 200 });
    draw_all(page.world);
    CDrawObject* d = GetObjectDrawObject(h);
    ASSERT_TRUE(d && d->HasFinishedImage());
    EXPECT_STREQ(d->lastRecipe->name, "AA");
    // The band above the top edge at both ends: one end covered, the other nearly empty.
    int left = mask_at(d, 24, 18), right = mask_at(d, 176, 18);
    // Row 18 is 2 pixels above the panel's top edge, within the 4-pixel outline, and 24 and 176
    // are each 4 pixels in from an end. The absolute difference leaves open which end fades.
    EXPECT_GT(std::abs(left - right), 150) << left << " " << right;
}

TEST_F(Composite, APinstripeThatIsNoStrokeOfItsOwnLeavesTheOutlineStrokeSettingInTheStyle)
{
    // The composite treats the outline as no stroke beside such a pinstripe; the user's
    // setting stays in the style.
    StyleSpec s;
    s.fill = { 1, { 0xE000, 0x2000, 0x2000 }, {}, 0 };
    s.outline = { 1, { 0x1000, 0x2000, 0x7000 }, {}, 3 };
    s.pin = { 1, { 0, 0x9000, 0x9000 }, {}, 2 };
    s.outlineIsStroke = true;
    ObjectRecHandle h = panel({ 10, 10, 50, 90 }, s);
    PageWorld page({ 0, 0, 60, 100 });
    draw_all(page.world);
    EXPECT_STREQ(GetObjectDrawObject(h)->lastRecipe->name, "A");
    // Read after the draw, so an override written back into the style would show here.
    EXPECT_TRUE(lv::styled_prefix(h)->style.extraStyleInfo.outlineIsStroke());
}

TEST_F(Composite, RecompositingReusesTheKeptMasksForTheSameImage)
{
    StyleSpec s;
    s.fill = { 1, { 0xE000, 0x2000, 0x2000 }, {}, 0 };
    s.outline = { 1, { 0x1000, 0x2000, 0x7000 }, {}, 3 };
    s.pin = { 1, { 0, 0x9000, 0x9000 }, {}, 2 };
    s.fuzz[1] = 3;
    s.fuzz[2] = 2;
    ObjectRecHandle h = panel({ 10, 10, 50, 90 }, s);
    PageWorld page({ 0, 0, 60, 100 });
    draw_all(page.world);
    CDrawObject* d = GetObjectDrawObject(h);
    ASSERT_EQ(d->RenderObject(), noErr);
    // Copies the bytes, because the later composite rewrites the finished image and a kept pointer
    // would compare it with itself.
    auto finished = [&] {
        PixMapHandle pm = GetGWorldPixMap(d->finishedImageWorld);
        const UInt8* base = reinterpret_cast<const UInt8*>(GetPixBaseAddr(pm));
        return std::vector<UInt8>(base, base + GetPixRowBytes(pm) * d->PlaneHeight());
    };
    std::vector<UInt8> first = finished();
    d->finishedImageNeedsMasks = 1;
    ASSERT_TRUE(d->LockWorlds(false));
    // The part masks are wiped: only the kept blurred planes can give the same mask.
    for (int slot : { 7, 8, 9 }) {
        ASSERT_NE(d->SlotBase(slot), nullptr);
        std::memset(d->SlotBase(slot), 0, std::size_t(d->SlotRowBytes(slot)) * std::size_t(d->PlaneHeight()));
    }
    // Only the composite stage is called, not RenderObject, which could draw the parts afresh and
    // hide the loss of a kept mask.
    ASSERT_EQ(d->CompositeObject(true), noErr);
    d->UnlockWorlds();
    EXPECT_TRUE(first == finished());
}

TEST_F(Composite, AFuzzBeyondTheMarginIsLimitedToWhatTheMarginHolds)
{
    StyleSpec s;
    s.outline = { 1, { 0x1000, 0x2000, 0x7000 }, {}, 2 };
    s.fuzz[1] = 2000;
    ObjectRecHandle h = panel({ 10, 10, 50, 90 }, s);
    PageWorld page({ 0, 0, 60, 100 });
    draw_all(page.world);
    CDrawObject* d = GetObjectDrawObject(h);
    // The limit comes from the object's own margin, so the check holds for whatever margin the
    // style leads to: a margin of 20 would cap the fuzz at 36.
    EXPECT_EQ(d->outlineFuzz, 2 * d->worldMargin - 4);
}

} // namespace
