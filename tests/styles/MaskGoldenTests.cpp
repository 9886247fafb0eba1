// Golden 8-bit masks of every mask class on one shape set (a ring, a triangle and two
// overlapping squares in separate subpaths), and a contact sheet of them all.
#include "styles/MaskTestHelpers.h"

#include "render/DrawObject.h"
#include "styles/BevelBrush.h"
#include "styles/BlurConvolution.h"
#include "styles/BumpMap.h"

#include <functional>
#include <gtest/gtest.h>

using namespace lv::test;

namespace {

constexpr int kWidth = 192, kHeight = 64, kFactor = 4;

// Builds each kind of mask from the one outline in m_outline. The helpers return worlds that own
// their pixels, so a test can combine, blur or shade them without touching another mask.
class MaskGoldenTest : public MaskStateTest {
protected:
    void SetUp() override
    {
        MaskStateTest::SetUp();
        add_shape_set(m_outline, kFactor);
    }
    void TearDown() override
    {
        // The draw object's mask fields are cleared while the base fixture's records still exist.
        ForgetDrawObjectMaskFields(drawObject());
        MaskStateTest::TearDown();
    }
    CDrawObject* drawObject() { return &m_object; }
    // Hides the base fixture's record handle of the same name; the base's own methods go on using
    // theirs.
    CDrawObject m_object;

    World fill(bool quartz)
    {
        gFillMaskUsesQuartz = quartz;
        World target = new_world(1, kWidth * kFactor, kHeight * kFactor);
        // The Quartz fill is made at 8 bits and the other at 4; coverage_at brings both to 0 to
        // 255. The switch is put back to 1 below so that later fills start from the usual setting.
        World output = new_world(quartz ? 8 : 4, kWidth, kHeight);
        CFillMask mask;
        mask.Make(m_outline.handle(), target.get(), output.get(), drawObject(), nullptr, 1, PicHandle(), 0, kFactor, 0,
            0, 0, 0);
        gFillMaskUsesQuartz = 1;
        return output;
    }
    World stroke(SInt32 pen)
    {
        World target = new_world(1, kWidth * kFactor, kHeight * kFactor);
        World output = new_world(8, kWidth, kHeight);
        CStrokeMask mask;
        mask.Make(1, pen, nullptr, m_outline.handle(), target.get(), nullptr, nullptr, nullptr, output.get(), kFactor, 0);
        return output;
    }
    World bevel_edge()
    {
        World target = new_world(1, kWidth * kFactor, kHeight * kFactor);
        World output = new_world(4, kWidth, kHeight);
        CBevelMask mask;
        mask.Make(1, 4, nullptr, m_outline.handle(), target.get(), nullptr, nullptr, nullptr, output.get(), kFactor, 0);
        return output;
    }
    // The bevel height field of a width: the brush of radius width / 2 min-stamped at
    // every edge pixel, with the frame its coverage asks for.
    World bevel(int width)
    {
        World edge = bevel_edge();
        World field = new_world(16, kWidth, kHeight);
        // Min-stamping can only lower a height, so the field has to start at the highest value;
        // pixels no stamp reaches keep it.
        for (int y = 0; y < kHeight; ++y)
            std::fill_n(reinterpret_cast<UInt16*>(row_of(field.get(), y)), kWidth, UInt16(0xFFFF));
        BevelBrush* brush = new BevelBrush;
        Rect bounds = bounds_of(field.get());
        InitBevelBrush(brush, width / 2, 100, nullptr, reinterpret_cast<UInt16*>(row_of(field.get(), 0)),
            SInt32(GetPixRowBytes(GetGWorldPixMap(field.get()))), &bounds);
        if (LockBevelBrush(brush)) {
            // Dividing by 17 turns coverage back into a level from 0 to 15. Full coverage, 15,
            // picks frame 0 and the faintest, 1, picks frame 14; level 0 is not an edge and gets
            // no stamp.
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    if (int c = coverage_at(edge.get(), x, y) / 17; c > 0)
                        StampBevelBrushMin(brush, x, y, 15 - c);
            UnlockBevelBrush(brush);
        }
        DisposeBevelBrushWorld(brush);
        delete brush;
        return field;
    }
    OutlineList m_outline;
};

// 8-bit masks combined per pixel (coverage 255 covered).
Image combine(GWorldPtr a, GWorldPtr b, const std::function<int(int, int)>& f)
{
    Image img(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            img.at(x, y) = 0xFF000000u | UInt32(255 - f(coverage_at(a, x, y), coverage_at(b, x, y))) * 0x010101u;
    return img;
}

} // namespace

TEST_F(MaskGoldenTest, EveryMaskClassMatchesItsGolden)
{
    std::vector<std::pair<std::string, Image>> masks;
    World filled = fill(true);
    World stroked = stroke(16);
    masks.emplace_back("fill", mask_image(filled.get()));
    // The temporary world lives until the end of this statement, long enough for mask_image to
    // copy its pixels.
    masks.emplace_back("fill-quickdraw", mask_image(fill(false).get()));
    masks.emplace_back("stroke-centred", mask_image(stroked.get()));
    // The centred stroke is split by the fill: where the stroke is 255 and the fill 102, the
    // inside gets 102 and the outside 153.
    masks.emplace_back("stroke-inside", combine(stroked.get(), filled.get(), [](int s, int f) { return s * f / 255; }));
    masks.emplace_back("stroke-outside",
        combine(stroked.get(), filled.get(), [](int s, int f) { return s * (255 - f) / 255; }));
    masks.emplace_back("bevel-edge", mask_image(bevel_edge().get()));
    for (int length : { 3, 8, 16 }) {
        // The blur works in place, so each length starts from a fresh fill and not from the last
        // result.
        World blurred = fill(true);
        CBlurMask blur;
        blur.Init(blurred.get(), nullptr);
        blur.Blur(length, kBlurGaussian);
        masks.emplace_back("blur-" + std::to_string(length), mask_image(blurred.get()));
    }
    for (int width : { 6, 12, 20 })
        masks.emplace_back("bevel-" + std::to_string(width), mask_image(bevel(width).get()));
    // Shading overwrites the height field with its result, which is why the bump gets a bevel of
    // its own.
    World height = bevel(12);
    CBumpMapDeep bump;
    Rect r = bounds_of(height.get());
    // The row length is given here in 16-bit elements, hence the halving, while InitBevelBrush
    // above takes it in bytes.
    bump.SetImage(reinterpret_cast<UInt16*>(row_of(height.get(), 0)), &r,
        SInt32(GetPixRowBytes(GetGWorldPixMap(height.get())) / 2));
    UInt16 background;
    // The light's angles are 135 and 45 degrees in radians. The third argument is worked out in
    // integers: 120 / 19 gives 6.
    bump.Shade(135 * 0.017453292519943295, 45 * 0.017453292519943295, 10 * 12 / 19, &background);
    masks.emplace_back("bump", mask_image(height.get()));

    // The masks are stacked in one column in the order they were added, so thirteen of them make a
    // sheet 832 pixels high. A mismatch does not stop the loop, and the sheet is still written
    // whole.
    Image sheet(kWidth, kHeight * int(masks.size()));
    for (size_t i = 0; i < masks.size(); ++i) {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                sheet.at(x, int(i) * kHeight + y) = masks[i].second.at(x, y);
        EXPECT_TRUE(MatchesGolden(masks[i].first, masks[i].second)) << masks[i].first;
    }
    write_png(test_output_dir() + "/contact-sheet.png", sheet.view());
}
