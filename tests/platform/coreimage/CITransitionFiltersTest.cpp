// The seven transitions: the image itself at time 0, the target itself at time 1, and
// pixels on the way worked out by hand from each transition's geometry.
#include "platform/coreimage/CoreImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 8;
const CIRect kWhole { 0, 0, kSide, kSide };

// A picture whose every pixel differs, so that a copy from the wrong place shows.
CIImageRef gradient(int seed)
{
    std::vector<std::uint8_t> px(kSide * kSide * 4);
    for (int i = 0; i < kSide * kSide; ++i) {
        px[std::size_t(i) * 4] = std::uint8_t(seed + i * 3);
        px[std::size_t(i) * 4 + 1] = std::uint8_t(255 - seed - i * 2);
        px[std::size_t(i) * 4 + 2] = std::uint8_t(seed * 7 + i);
        px[std::size_t(i) * 4 + 3] = 255;
    }
    return CIImage::imageWithRGBA8(px.data(), kSide, kSide, kSide * 4, false);
}

CIImageRef flat(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    std::vector<std::uint8_t> px(kSide * kSide * 4);
    for (int i = 0; i < kSide * kSide; ++i) {
        px[std::size_t(i) * 4] = r;
        px[std::size_t(i) * 4 + 1] = g;
        px[std::size_t(i) * 4 + 2] = b;
        px[std::size_t(i) * 4 + 3] = 255;
    }
    return CIImage::imageWithRGBA8(px.data(), kSide, kSide, kSide * 4, false);
}

const std::vector<const char*> kTransitions { "CICopyMachineTransition", "CIDissolveTransition", "CIFlashTransition",
    "CIModTransition", "CIPageCurlTransition", "CIRippleTransition", "CISwipeTransition" };

std::unique_ptr<CIFilter> transition(const char* name, const CIImageRef& from, const CIImageRef& to, double time)
{
    auto f = CIFilter::filterWithName(name);
    if (!f)
        return f;
    EXPECT_TRUE(f->setValue("inputImage", from));
    EXPECT_TRUE(f->setValue("inputTargetImage", to));
    EXPECT_TRUE(f->setValue("inputTime", time));
    for (const CIAttribute& a : f->attributes().inputs) {
        if (a.key == "inputExtent")
            f->setValue("inputExtent", std::vector<double> { 0, 0, kSide, kSide });
        if (a.key == "inputCenter")
            f->setValue("inputCenter", std::vector<double> { 4, 4 });
    }
    return f;
}

TEST(CITransitions, EachIsTheImageAtTimeZeroAndTheTargetAtOneToTheBit)
{
    const CIImageRef a = gradient(10), b = gradient(90);
    const CITile ta = a->render(kWhole), tb = b->render(kWhole);
    for (const char* name : kTransitions) {
        ASSERT_NE(CIFilter::filterWithName(name), nullptr) << name;
        EXPECT_EQ(CIFilter::filterNamesInCategory("CICategoryTransition").size(), kTransitions.size());
        for (const double time : { 0.0, 1.0 }) {
            const auto f = transition(name, a, b, time);
            const CITile out = f->outputImage()->render(kWhole);
            const CITile& want = time == 0 ? ta : tb;
            ASSERT_EQ(out.rgba.size(), want.rgba.size());
            EXPECT_EQ(std::memcmp(out.rgba.data(), want.rgba.data(), out.rgba.size() * sizeof(float)), 0)
                << name << " at time " << time;
        }
        // Without a target there is nothing to go to.
        auto f = CIFilter::filterWithName(name);
        f->setValue("inputImage", a);
        EXPECT_EQ(f->outputImage(), nullptr) << name;
    }
}

struct Expect {
    const char* what;
    const char* name;
    double time;
    std::vector<std::pair<const char*, CIValue>> values;
    int x, y;
    // The pixel as a share of the target over the image (straight mixing), or, with
    // `light` set, a blend of that with the light colour.
    double towardsTarget;
    double towardsLight = 0;
    CIColor light {};
};

TEST(CITransitions, PixelsOnTheWayByTable)
{
    // Image (0.2, 0.4, 0.6), target (0.9, 0.1, 0.3), both opaque.
    const CIImageRef a = flat(51, 102, 153), b = flat(230, 26, 77);
    const double A[3] = { 0.2, 0.4, 0.6 }, B[3] = { 230 / 255.0, 26 / 255.0, 77 / 255.0 };
    const CIColor white { 1, 1, 1, 1 };
    const double reach = std::hypot(8.0, 8.0) / 2;
    const std::vector<Expect> cases = {
        { "dissolve: a quarter of the way", "CIDissolveTransition", 0.25, {}, 3, 3, 0.25 },
        // Swipe, width 4 (half the extent): the edge's front at 0.75 of the way across at t ½.
        { "swipe: behind the edge", "CISwipeTransition", 0.5, { { "inputWidth", 4.0 } }, 0, 2, 1 },
        { "swipe: in the edge", "CISwipeTransition", 0.5, { { "inputWidth", 4.0 } }, 5, 2, (0.75 - 5.5 / 8) / 0.5 },
        { "swipe: ahead of the edge", "CISwipeTransition", 0.5, { { "inputWidth", 4.0 } }, 7, 2, 0 },
        // Copy machine, bar 2 wide (¼): its middle half way at t ½, the light on its side.
        { "copy machine: behind the bar", "CICopyMachineTransition", 0.5,
            { { "inputWidth", 2.0 }, { "inputOpacity", 0.0 } }, 3, 0, 1 },
        { "copy machine: ahead of the bar", "CICopyMachineTransition", 0.5,
            { { "inputWidth", 2.0 }, { "inputOpacity", 0.0 } }, 4, 0, 0 },
        { "copy machine: the bar's light half way in", "CICopyMachineTransition", 0.5,
            { { "inputWidth", 2.0 }, { "inputOpacity", 1.0 }, { "inputColor", white } }, 4, 0, 0, 0.5, white },
        // Mod, bands 4 apart from x 0 with no bend: band phases 0.125, 0.375, 0.125 again.
        { "mod: a band's start shows the target", "CIModTransition", 0.3,
            { { "inputCenter", std::vector<double> { 0, 0 } }, { "inputAngle", 0.0 }, { "inputRadius", 4.0 },
                { "inputCompression", 1e9 } },
            0, 5, 1 },
        { "mod: past the widening stripe", "CIModTransition", 0.3,
            { { "inputCenter", std::vector<double> { 0, 0 } }, { "inputAngle", 0.0 }, { "inputRadius", 4.0 },
                { "inputCompression", 1e9 } },
            1, 5, 0 },
        { "mod: the next band", "CIModTransition", 0.3,
            { { "inputCenter", std::vector<double> { 0, 0 } }, { "inputAngle", 0.0 }, { "inputRadius", 4.0 },
                { "inputCompression", 1e9 } },
            4, 5, 1 },
        // Flash at t ½: half faded (eased), the flash whole at its centre, less 2 away.
        { "flash: its centre is the flash colour", "CIFlashTransition", 0.5,
            { { "inputCenter", std::vector<double> { 3.5, 3.5 } }, { "inputColor", white } }, 3, 3, 0.5, 1, white },
        { "flash: two pixels out", "CIFlashTransition", 0.5,
            { { "inputCenter", std::vector<double> { 3.5, 3.5 } }, { "inputColor", white } }, 5, 3, 0.5,
            1 - 2 / reach, white },
        // Ripple from the corner, 2 wide, flat: its outside at ½ (√128 + 3) at t ½.
        { "ripple: inside the ring", "CIRippleTransition", 0.5,
            { { "inputCenter", std::vector<double> { 0, 0 } }, { "inputWidth", 2.0 }, { "inputScale", 0.0 } }, 0, 0,
            1 },
        { "ripple: in the ring", "CIRippleTransition", 0.5,
            { { "inputCenter", std::vector<double> { 0, 0 } }, { "inputWidth", 2.0 }, { "inputScale", 0.0 } }, 4, 4,
            (0.5 * (std::hypot(8.0, 8.0) + 3) - std::hypot(4.5, 4.5)) / 2 },
        { "ripple: outside the ring", "CIRippleTransition", 0.5,
            { { "inputCenter", std::vector<double> { 0, 0 } }, { "inputWidth", 2.0 }, { "inputScale", 0.0 } }, 7, 7,
            0 },
    };
    for (const Expect& c : cases) {
        const auto f = transition(c.name, a, b, c.time);
        for (const auto& [key, value] : c.values)
            ASSERT_TRUE(f->setValue(key, value)) << c.what << ": " << key;
        const CITile out = f->outputImage()->render(kWhole);
        const float* p = out.at(c.x, c.y);
        const double light[3] = { c.light.red, c.light.green, c.light.blue };
        for (int ch = 0; ch < 3; ++ch) {
            double want = A[ch] + (B[ch] - A[ch]) * std::clamp(c.towardsTarget, 0.0, 1.0);
            want += (light[ch] - want) * c.towardsLight;
            EXPECT_NEAR(p[ch], want, 2e-5) << c.what << ", channel " << ch;
        }
        EXPECT_NEAR(p[3], 1, 1e-6) << c.what;
    }
}

// The page curl: past the fold the target, the curl the backside mirrored and darkened
// towards the fold, then the image. Radius 2 at t ½: the fold at x 3.
TEST(CITransitions, PageCurlShowsTheBacksideInTheCurl)
{
    const CIImageRef a = flat(51, 102, 153), b = flat(230, 26, 77), back = flat(255, 255, 0);
    const auto f = transition("CIPageCurlTransition", a, b, 0.5);
    ASSERT_TRUE(f->setValue("inputBacksideImage", back));
    ASSERT_TRUE(f->setValue("inputRadius", 2.0));
    ASSERT_TRUE(f->setValue("inputAngle", 0.0));
    const CITile out = f->outputImage()->render(kWhole);
    EXPECT_NEAR(out.at(2, 4)[0], 230 / 255.0, 1e-6) << "past the fold: the target";
    // x 3.5: a quarter into the curl, lit 0.6 + 0.4 × ¼.
    EXPECT_NEAR(out.at(3, 4)[0], 0.7, 1e-5);
    EXPECT_NEAR(out.at(3, 4)[1], 0.7, 1e-5);
    EXPECT_NEAR(out.at(3, 4)[2], 0, 1e-6);
    EXPECT_NEAR(out.at(4, 4)[0], 0.6 + 0.4 * 0.75, 1e-5);
    EXPECT_NEAR(out.at(5, 4)[0], 0.2, 1e-6) << "beyond the curl: the image";
}

}
