// Whole-display contexts: the display error texts, the mode list a display's offers make,
// the mode and depth chosen under a video-memory budget, and the fades' steps.
#include "opengl/DrawSprocketContexts.h"

#include "support/ProgramState.h"

#include <gtest/gtest.h>

namespace {

// Rates are 16.16 fixed point, so 75 Hz is 75 × 65536 = 4915200; whole rates compare exactly.
constexpr Fixed Hz(int hz) { return Fixed(hz << 16); }

TEST(DrawSprocketContextsTest, ErrorCodesReportTheirTextAndOneCountsAsSuccess)
{
    // This code is turned into 0, so a caller testing for nonzero carries on, and it has no text
    // either.
    EXPECT_EQ(ReportDSpError(-30448), 0);
    EXPECT_EQ(DSpErrorText(-30448), nullptr);
    EXPECT_EQ(ReportDSpError(-30446), -30446);
    EXPECT_STREQ(DSpErrorText(-30446), "DSp Error: Context not found");
    EXPECT_STREQ(DSpErrorText(-30440), "DSp Error: Not initialized");
    EXPECT_STREQ(DSpErrorText(-30450), "DSp Error: Stereo context");
    EXPECT_EQ(ReportDSpError(0), 0);
    // An error outside the text table still comes back unchanged. A null text therefore does not
    // mean success: −30448 and −50 both give null, but only the first reports 0.
    EXPECT_EQ(ReportDSpError(-50), -50);
    EXPECT_EQ(DSpErrorText(-50), nullptr);
}

TEST(DrawSprocketContextsTest, TheModeListIsByAreaWithOneRatePerResolution)
{
    struct Case {
        const char* what;
        // The order of the offers matters: 75 replaces an earlier 60, and a later 85 does not
        // replace 75, yet 85 is accepted when it is the first rate for its resolution.
        std::vector<DisplayModeOffer> offers;
        std::vector<std::tuple<int, int, int>> modes; // width, height, Hz
    } cases[] = {
        { "60, 75 and 85 Hz keep 75", { { 800, 600, Hz(60) }, { 800, 600, Hz(75) }, { 800, 600, Hz(85) } },
            { { 800, 600, 75 } } },
        { "85 Hz alone is kept", { { 800, 600, Hz(85) } }, { { 800, 600, 85 } } },
        { "a lower rate later is not taken", { { 800, 600, Hz(72) }, { 800, 600, Hz(60) } }, { { 800, 600, 72 } } },
        { "by area, smallest first",
            { { 1024, 768, Hz(60) }, { 640, 480, Hz(60) }, { 1280, 1024, Hz(60) }, { 800, 600, Hz(75) } },
            { { 640, 480, 60 }, { 800, 600, 75 }, { 1024, 768, 60 }, { 1280, 1024, 60 } } },
        { "no offers", {}, {} },
    };
    for (const Case& c : cases) {
        DisplayModeList list;
        BuildDisplayModeListFromOffers(c.offers, &list);
        for (size_t i = 0; i < c.modes.size(); ++i) {
            EXPECT_EQ(list.width[i], std::get<0>(c.modes[i])) << c.what << " " << i;
            EXPECT_EQ(list.height[i], std::get<1>(c.modes[i])) << c.what << " " << i;
            EXPECT_EQ(list.rate[i], Hz(std::get<2>(c.modes[i]))) << c.what << " " << i;
        }
        // Slots past the last mode must read zero in width and height, which the case without
        // offers checks for the whole list.
        for (size_t i = c.modes.size(); i < kDisplayModeSlots; ++i) {
            EXPECT_EQ(list.width[i], 0) << c.what << " " << i;
            EXPECT_EQ(list.height[i], 0) << c.what << " " << i;
        }
    }
}

// Modes 640 × 480 at 60 Hz, 800 × 600 at 75 and 1024 × 768 at 60; 800 × 600 asked for at
// 32 bits, double-buffered with a 16-bit depth buffer (front 4 bytes a pixel, back 4 + 2).
TEST(DrawSprocketContextsTest, TheModeAndDepthFitTheBudget)
{
    lv::test::reset_program_state();
    DisplayModeList list;
    BuildDisplayModeListFromOffers({ { 640, 480, Hz(60) }, { 800, 600, Hz(75) }, { 1024, 768, Hz(60) } }, &list);
    struct Case {
        const char* what;
        // Bytes. At 800 × 600 (480,000 pixels) 32 bits need 10 bytes a pixel, 4,800,000 in all; 16
        // bits need 2 + 2 + 2, or 2,880,000, which fits 4,000,000 but not 2,000,000. At 640 × 480,
        // 32 bits need 3,072,000, just over the 3,000,000 of the last case; 627 × 470 needs
        // 2,946,900.
        SInt32 vram;
        bool depthMust, sizeMust;
        OSStatus result;
        // On paramErr the size and depth stay as asked, but the frequency is still filled in.
        int width, height, depth, hz;
    } cases[] = {
        { "no budget: only the frequency", 0, false, false, noErr, 800, 600, 32, 75 },
        { "4.8 MB fits in 8", 8388608, false, false, noErr, 800, 600, 32, 75 },
        { "16 bits a pixel fit in 4 MB", 4000000, false, false, noErr, 800, 600, 16, 75 },
        { "the depth must stay: the smaller mode", 4000000, true, false, noErr, 640, 480, 32, 60 },
        { "depth and size must stay", 4000000, true, true, paramErr, 800, 600, 32, 75 },
        { "the size must stay and 16 bits do not fit", 2000000, false, true, paramErr, 800, 600, 32, 75 },
        { "no mode fits: the drawable shrinks", 3000000, true, false, noErr, 627, 470, 32, 60 },
    };
    for (const Case& c : cases) {
        // A fresh record for each case, because the call writes its choice back into the size,
        // depth and frequency.
        GLDeviceSetupRec s;
        s.width = 800;
        s.height = 600;
        s.pixelDepth = 32;
        s.depthMust = c.depthMust;
        s.sizeMust = c.sizeMust;
        s.requiredVRAM = c.vram;
        // AGL_DEPTH_SIZE takes the value after it, the other attributes stand alone, and AGL_NONE
        // ends the list, so it has to be copied too.
        const GLint attributes[] = { AGL_RGBA, AGL_DOUBLEBUFFER, AGL_DEPTH_SIZE, 16, AGL_NONE };
        std::copy(std::begin(attributes), std::end(attributes), s.attributes);
        EXPECT_EQ(FitModeToVRAM(&s, &list, AGL_16_BIT | AGL_24_BIT), c.result) << c.what;
        EXPECT_EQ(s.width, c.width) << c.what;
        EXPECT_EQ(s.height, c.height) << c.what;
        EXPECT_EQ(s.pixelDepth, c.depth) << c.what;
        EXPECT_EQ(s.frequency, c.hz) << c.what;
    }
}

TEST(DrawSprocketContextsTest, FadesStepTheGammaDownAndBackToFull)
{
    // The full level is left out: the first step is already 90.
    EXPECT_EQ(FadeOutSteps(10), (std::vector<SInt32> { 90, 80, 70, 60, 50, 40, 30, 20, 10, 0 }));
    EXPECT_EQ(FadeInSteps(10), (std::vector<SInt32> { 10, 20, 30, 40, 50, 60, 70, 80, 90, 100 }));
    // Zero steps still end at full gamma.
    EXPECT_EQ(FadeInSteps(0), (std::vector<SInt32> { 100 }));
    // 100 / 3 rounds down to 33, so three steps stop at 99 and a fourth entry brings the gamma to
    // exactly 100.
    EXPECT_EQ(FadeInSteps(3), (std::vector<SInt32> { 33, 66, 99, 100 }));
}

}
