// The start-up survey of displays and renderers: its parsing rules by table, and the
// survey of this machine against what EGL's own tool reports.
#include "opengl/RendererSurvey.h"

#include "foundation/SystemCapabilities.h"
#include "platform/gl/AGL.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Each of the first three numbers becomes one hex digit, so 1.5.8 gives 0x158, and a missing third
// one counts as 0. A fourth number and anything after the space are ignored, and text that does
// not begin with a digit gives 0.
TEST(RendererSurvey, VersionStringsBecomeBCD)
{
    struct {
        const char* text;
        UInt16 version;
    } cases[] = {
        { "1.5.8", 0x158 },
        { "2.1 NVIDIA-1.5.36", 0x210 },
        { "4.5 (Compatibility Profile) Mesa 22.3.6", 0x450 },
        { "1.3", 0x130 },
        { "1.2.3.4", 0x123 },
        { "", 0 },
        { "OpenGL 2.0", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(lv::parse_gl_version(c.text), c.version) << c.text;
}

TEST(RendererSurvey, FlagsComeFromExtensionsAndVersions)
{
    struct {
        const char* what;
        UInt16 version;
        const char* extensions;
        std::vector<int> set; // flag numbers, from 1
    } cases[] = {
        { "ARB_imaging alone", 0, "GL_ARB_imaging", { 13, 36, 37, 38 } },
        { "whole words only", 0, "GL_NV_register_combiners2 GL_EXT_texture_rectangleX", { 67 } },
        { "version 1.2", 0x120, "", { 3, 33, 35, 42, 56, 58 } },
        { "version 1.3", 0x130, "",
            { 3, 14, 15, 16, 17, 18, 20, 21, 22, 23, 33, 35, 42, 56, 58 } },
        { "the second name of a flag", 0, "GL_EXT_texture_env_add GL_ATIX_pn_triangles", { 16, 61 } },
        { "the rectangle extension", 0, "GL_EXT_texture_rectangle", { 48 } },
    };
    // All flags are compared, not just the listed ones, so a flag set by mistake fails as well. In
    // the whole-words row, GL_NV_register_combiners2 sets 67 alone, and the name ending in X must
    // leave the rectangle flag (48) clear.
    for (const auto& c : cases) {
        DisplayRendererInfo info {};
        info.glVersion = c.version;
        // The 99 is a marker: setting the flags must keep it when the rectangle extension is
        // present and clear it to 0 when it is not, as checked after the inner loop.
        info.maxRectTextureSize = 99;
        lv::set_renderer_flags(&info, c.extensions);
        for (int f = 0; f < kRendererFlagCount; ++f) {
            // The table counts flags from 1 while the array starts at 0, hence f + 1.
            const bool expected = std::find(c.set.begin(), c.set.end(), f + 1) != c.set.end();
            EXPECT_EQ(info.flags[f], expected) << c.what << ": flag " << f + 1 << " " << lv::renderer_flag_name(f);
        }
        EXPECT_EQ(info.maxRectTextureSize, info.flags[kFlagEXT_texture_rectangle] ? 99 : 0) << c.what;
    }
    // Version 2.1 sets every flag with a version of 1.2 to 1.4, and no other.
    DisplayRendererInfo info {};
    // Versions act as thresholds, so a higher one keeps what a lower one set: the six flags of
    // 0x120 all reappear among the fifteen of 0x130, and 0x210 brings the total to 28.
    info.glVersion = 0x210;
    lv::set_renderer_flags(&info, "");
    int set = 0;
    for (bool f : info.flags)
        set += f;
    EXPECT_EQ(set, 28);
    EXPECT_STREQ(lv::renderer_flag_name(kFlagARB_multisample), "GL_ARB_multisample");
}

TEST(RendererSurvey, CountModeLeavesTheTableAlone)
{
    DisplayRendererInfo table[2];
    // The fill pattern shows whether a call with mode 0 writes to the table it is handed; the
    // first byte must still hold it afterwards.
    std::memset(table, 0x5A, sizeof table);
    UInt32 count = 77;
    SurveyOpenGLRenderers(0, table, &count);
    EXPECT_LE(count, kMaxSurveyedDisplays);
    EXPECT_EQ(reinterpret_cast<const UInt8*>(table)[0], 0x5A);
    // Starting from 77 proves that the call stores the 0 itself and does not merely leave the
    // count untouched.
    count = 77;
    SurveyOpenGLRenderers(1, nullptr, &count);
    EXPECT_EQ(count, 0u) << "fill mode without a table lists nothing";
}

// The name must match in full: the first of the two names with one trailing space added is no
// longer excluded.
TEST(RendererSurvey, ExcludedRenderersAreTheTwoIntelOnes)
{
    EXPECT_TRUE(lv::is_excluded_renderer("Intel GMA 950 OpenGL Engine"));
    EXPECT_TRUE(lv::is_excluded_renderer("Intel GMA X3100 OpenGL Engine"));
    EXPECT_FALSE(lv::is_excluded_renderer("Intel GMA 950 OpenGL Engine "));
    EXPECT_FALSE(lv::is_excluded_renderer("llvmpipe (LLVM 15.0.6, 256 bits)"));
}

// One section of `eglinfo -B`: the value after "<key>: " in the surfaceless platform's part.
std::string eglinfo_value(const std::string& output, const std::string& key)
{
    const size_t section = output.find("Surfaceless platform:");
    if (section == std::string::npos)
        return {};
    // The search starts at the section heading, so the same key printed earlier for another
    // platform is passed over.
    const size_t at = output.find(key + ": ", section);
    if (at == std::string::npos)
        return {};
    // The extra 2 steps over the colon and the space after the key.
    const size_t start = at + key.size() + 2;
    // If the value ends the output without a newline, find returns npos and the length becomes
    // huge; substr then cuts it to what is left, so the last line still works.
    return output.substr(start, output.find('\n', start) - start);
}

class MachineSurvey : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        if (!lv::gl_available())
            GTEST_SKIP() << "no OpenGL on this machine";
        // The tests below read the globals this call fills. The reset above comes first so that
        // they do not see what an earlier test left there.
        RunRendererSurvey();
    }
};

TEST_F(MachineSurvey, TheMainDisplaysRendererIsSurveyed)
{
    // This has to be an ASSERT, since the next line takes row 0 of the table.
    ASSERT_GE(gDisplayRendererCount, 1u);
    const DisplayRendererInfo& main = gDisplayRendererTable[0];
    EXPECT_GT(main.width, 0);
    EXPECT_GT(main.height, 0);
    EXPECT_EQ(main.rendererID, UInt32(kAGLRendererMesaID));
    EXPECT_TRUE(main.fullScreenCapable);
    EXPECT_GT(main.videoMemory, 0);
    EXPECT_NE(main.rendererName[0], 0);
    EXPECT_NE(main.vendorName[0], 0);
    // One digit per hex place keeps versions in numeric order, so a plain comparison works: 0x450
    // is above 0x210, and 0x158 is below it.
    EXPECT_GE(main.glVersion, 0x210) << main.versionString;
    EXPECT_EQ(main.glVersion, lv::parse_gl_version(main.versionString));
    EXPECT_GE(main.maxTextureSize, 2048);
    EXPECT_GE(main.maxTextureUnits, 2);
    EXPECT_TRUE(main.flags[kFlagARB_multisample]);
    EXPECT_EQ(gMaxTextureSize, main.maxTextureSize);
    EXPECT_TRUE(IsGPUCapable()) << "the visualizer runs on " << main.rendererName;
    EXPECT_EQ(aglGetCurrentContext(), nullptr) << "the probe leaves nothing current";
}

TEST_F(MachineSurvey, AgreesWithEglinfo)
{
    // Error text is discarded, so a missing tool simply gives empty output. A failed popen does
    // the same, and both end in the skip below instead of a failure.
    FILE* pipe = popen("eglinfo -B 2>/dev/null", "r");
    std::string output;
    if (pipe) {
        char buffer[4096];
        size_t n;
        // fread does not end the buffer with a zero, so exactly the n bytes read are appended.
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, n);
        pclose(pipe);
    }
    if (output.find("Surfaceless platform:") == std::string::npos)
        GTEST_SKIP() << "eglinfo (mesa-utils) is not installed";
    EXPECT_EQ(eglinfo_value(output, "EGL vendor string"), lv::gl_egl_vendor());
    EXPECT_EQ(eglinfo_value(output, "EGL version string"), lv::gl_egl_version());
    EXPECT_NE(eglinfo_value(output, "EGL client APIs").find("OpenGL"), std::string::npos);
    // Mesa's software driver is what draws: llvmpipe (or softpipe) by name.
    const std::string driver = eglinfo_value(output, "EGL driver name");
    const std::string renderer = gDisplayRendererTable[0].rendererName;
    // The renderer's name is checked only when eglinfo reports swrast; with another driver this
    // part asserts nothing.
    if (driver == "swrast") {
        EXPECT_TRUE(renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos)
            << renderer;
    }
}

}

namespace {

// The survey waits for the first question that needs it, then answers as a survey taken
// at start-up would; the same question again surveys nothing more.
TEST(LazyRendererSurvey, TheFirstQuestionSurveysOnceAndAnswersAsTheSurvey)
{
    // Tests in one process share the survey's globals, so the reset is needed before checking that
    // nothing has been surveyed yet.
    lv::test::reset_program_state();
    EXPECT_FALSE(RenderersSurveyed());
    EXPECT_EQ(gDisplayRendererTable, nullptr);
    const bool capable = IsGPUCapable();
    ASSERT_TRUE(RenderersSurveyed());
    // The table's address is kept as evidence: if the second question gives a different address,
    // the survey was taken again.
    const DisplayRendererInfo* table = gDisplayRendererTable;
    const SInt32 count = gRendererCount, texture = gMaxTextureSize;
    EXPECT_EQ(IsGPUCapable(), capable);
    EXPECT_EQ(gDisplayRendererTable, table) << "asked again, the survey is not taken again";
    // After this explicit survey the counts and the answer are compared, but not the table's
    // address, so a survey that builds a new table still passes.
    RunRendererSurvey();
    EXPECT_EQ(gRendererCount, count);
    EXPECT_EQ(gMaxTextureSize, texture);
    EXPECT_EQ(IsGPUCapable(), capable);
    // This holds without OpenGL too, where both sides must be false.
    EXPECT_EQ(capable, lv::gl_available()) << "Mesa's renderers are none the visualizer refuses";
    lv::test::reset_program_state();
    EXPECT_FALSE(RenderersSurveyed()) << "a reset program has not surveyed its renderers";
}

}
