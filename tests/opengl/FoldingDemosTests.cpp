// The folding demonstrations: the case's five- and three-panel cycles, the bag unfolding
// piece by piece and folding back, the flag's wave moving one row a frame, the padding to
// powers of two, a missing image reported without ending the program, and the window's
// scenes each drawing something.
#include "opengl/demos/FoldingDemos.h"

#include "opengl/DistortPreview.h"
#include "opengl/demos/DemoWindow.h"
#include "platform/gl/OpenGL.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

class FoldingDemosTest : public ::testing::Test {
protected:
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override { lv::test::reset_program_state(); }
    static std::size_t colours()
    {
        std::set<UInt32> found;
        if (GLViewWindowRec* record = GetGLViewWindowRec(gDemoWindows.folding.window))
            found.insert(record->frame.begin(), record->frame.end());
        return found.size();
    }
};

TEST_F(FoldingDemosTest, PaddingKeepsRowsAtTheirStarts)
{
    std::vector<std::uint8_t> rgba(3 * 5 * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = std::uint8_t(i + 1);
    std::int32_t w = 0, h = 0;
    const std::vector<std::uint8_t> padded = pad_to_pow2(rgba, 3, 5, &w, &h);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 8);
    ASSERT_EQ(padded.size(), 4u * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x)
            for (int k = 0; k < 4; ++k) {
                const std::uint8_t want = (x < 3 && y < 5) ? rgba[std::size_t((y * 3 + x) * 4 + k)] : 0;
                ASSERT_EQ(padded[std::size_t((y * 4 + x) * 4 + k)], want) << x << "," << y;
            }
    {
        std::vector<std::uint8_t> square(16 * 4, 9);
        EXPECT_EQ(pad_to_pow2(square, 4, 4, &w, &h), square);
    }
    // A file that cannot be read is reported, and the program goes on.
    EXPECT_FALSE(load_texture_pow2("/nonexistent/fendi.rgb"));
}

TEST_F(FoldingDemosTest, FlagWaveMovesOneRowAFrame)
{
    if (!lv::gl_available())
        GTEST_SKIP() << "no OpenGL";
    OpenFoldingDemonstrations();
    ASSERT_NE(gDemoWindows.folding.context, nullptr);
    FoldingKey('3');
    // The key drew one frame: row i now holds what row i + 1 held at the start.
    init_flag_wave();
    float before[45];
    for (int i = 0; i < 45; ++i)
        before[i] = gFoldingDemos.flag[i][7][2];
    DrawFoldingFrame();
    for (int i = 0; i < 43; ++i)
        EXPECT_FLOAT_EQ(gFoldingDemos.flag[i][7][2], before[i + 1]) << i;
    EXPECT_FLOAT_EQ(gFoldingDemos.flag[43][7][2], before[0]);
    EXPECT_FLOAT_EQ(gFoldingDemos.flag[44][7][2], before[0]);
    EXPECT_FLOAT_EQ(gFoldingDemos.flag[3][0][0], 0.2f * 3 - 4.4f);
    CloseFoldingDemonstrations();
}

TEST_F(FoldingDemosTest, CaseAndBagRunTheirCycles)
{
    if (!lv::gl_available())
        GTEST_SKIP() << "no OpenGL";
    OpenFoldingDemonstrations();
    ASSERT_NE(gDemoWindows.folding.context, nullptr);
    // Five panels: rest, A down to -180, B up to 180, rest, B back, A back.
    std::vector<std::int32_t> states;
    for (int frame = 0; frame < 500; ++frame) {
        DrawFoldingFrame();
        if (states.empty() || states.back() != gFoldingDemos.caseMotion.state)
            states.push_back(gFoldingDemos.caseMotion.state);
    }
    EXPECT_EQ(states, (std::vector<std::int32_t>{ 0, 1, 2, 3, 4, 5, 0 }));
    EXPECT_GE(gFoldingDemos.caseMotion.a, 0);
    // Three panels: 0, 2, 3, 2, 0.
    FoldingKey('p');
    EXPECT_EQ(gFoldingDemos.fivePanels, 0);
    states.clear();
    for (int frame = 0; frame < 400; ++frame) {
        DrawFoldingFrame();
        if (states.empty() || states.back() != gFoldingDemos.caseMotion.state)
            states.push_back(gFoldingDemos.caseMotion.state);
    }
    EXPECT_EQ(states, (std::vector<std::int32_t>{ 0, 2, 3, 2, 0 }));
    // The bag unfolds to state 7, rests, and folds back to 0.
    FoldingKey('2');
    states.clear();
    for (int frame = 0; frame < 3000; ++frame) {
        DrawFoldingFrame();
        if (states.empty() || states.back() != gFoldingDemos.bagState)
            states.push_back(gFoldingDemos.bagState);
    }
    const std::vector<std::int32_t> cycle{ 0, 1, 2, 3, 4, 5, 6, 7, 6, 5, 4, 3, 2, 1, 0 };
    ASSERT_GE(states.size(), cycle.size());
    EXPECT_EQ(std::vector<std::int32_t>(states.begin(), states.begin() + std::ptrdiff_t(cycle.size())), cycle);
    CloseFoldingDemonstrations();
    EXPECT_EQ(gDemoWindows.folding.window, nullptr);
    EXPECT_EQ(gFoldingDemos.listBase, 0u);
}

TEST_F(FoldingDemosTest, EveryScenesDrawsAndEscapeCloses)
{
    if (!lv::gl_available())
        GTEST_SKIP() << "no OpenGL";
    OpenFoldingDemonstrations();
    ASSERT_NE(gDemoWindows.folding.context, nullptr);
    EXPECT_NE(gDemoWindows.folding.timer, nullptr);
    for (unsigned char key : { '1', '2', '3', '4', '5' }) {
        FoldingKey(key);
        for (int i = 0; i < 100; ++i)
            DrawFoldingFrame();
        EXPECT_GT(colours(), 12u) << "scene " << key;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "scene " << key;
    }
    FoldingKey(27);
    EXPECT_EQ(gDemoWindows.folding.window, nullptr);
    EXPECT_EQ(gDemoWindows.folding.timer, nullptr);
}

}
