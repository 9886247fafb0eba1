// The ripple tables and grid: the compiled tables are what the generator prints for the
// scale 400, slots fill and age, and the ripple displaces the cells round its centre.
#include "opengl/demos/RippleGrid.h"
#include "opengl/demos/RippleTables.h"

#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Exercises the ripple demo through the live state that CurrentRipples() refers to. The grid tests
// first call RippleInit with a window size, then start ripples with RippleAdd and advance them
// with RippleUpdate, comparing each cell's s and t with the resting s0 and t0. The table test
// needs no grid and compares printed text only.
class RippleGridTest : public ::testing::Test {
protected:
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override { lv::test::reset_program_state(); }
};

std::string entries(const std::string& printed)
{
    // Keeps what lies between the first opening brace line and the last closing one, so
    // declarations drop out of the comparison. The printout must contain both markers.
    const std::size_t begin = printed.find("{\n") + 2, end = printed.rfind("};");
    return printed.substr(begin, end - begin);
}

TEST_F(RippleGridTest, CompiledTablesAreThePrintoutForScale400)
{
    const std::string printed = PrintRippleTables(400);
    EXPECT_EQ(printed.rfind("/* THIS FILE WAS MACHINE-GENERATED */\n\n#include \"defs.h\"\n#include \"ripple.h\"\n\n", 0), 0u);
    EXPECT_EQ(PrintCompiledRippleTables(), entries(PrintRippleVectors(400)) + entries(PrintRippleAmplitudes()));
    const std::string ten = PrintRippleVectors(10);
    // The last entry lies on the diagonal, where both direction parts are 1/√2, or 0.707107.
    EXPECT_NE(ten.find("  0.707107, 0.707107, 28\n};"), std::string::npos);
    EXPECT_EQ(ten.find("  0, 0, 0,\n"), ten.find("{\n") + 2);
    const std::string amps = entries(PrintRippleAmplitudes());
    EXPECT_EQ(amps.rfind("  0,\n", 0), 0u);
    EXPECT_EQ(amps.substr(amps.size() - 4), "  0\n");
    EXPECT_EQ(kRippleAmplitudes[kRippleLength - 1], 0.0f);
}

TEST_F(RippleGridTest, SlotsFillAndAge)
{
    RippleInit(320, 320);
    const RippleState& r = CurrentRipples();
    EXPECT_EQ(r.diagonal, 452);
    EXPECT_EQ(RippleMaxStep(16, 16), 567);
    for (int i = 0; i < kRippleSlotCount; ++i)
        RippleAdd(160, 160, 1);
    for (const RippleSlot& slot : r.slots) {
        EXPECT_EQ(slot.step, 28);
        EXPECT_EQ(slot.cx, 16);
        EXPECT_EQ(slot.maxStep, 567);
    }
    // A copy is needed because r refers to the live slots. A click at 10 in a 320-pixel window
    // would give cell 1 of 32, not 16, so a restarted slot would show.
    RippleSlot before[kRippleSlotCount];
    std::copy(std::begin(r.slots), std::end(r.slots), before);
    RippleAdd(10, 10, 1);
    RippleAdd(10, 10, 0);
    RippleAdd(-5, 400, 1);
    for (int i = 0; i < kRippleSlotCount; ++i)
        EXPECT_EQ(r.slots[i].cx, before[i].cx) << "with every slot running a click starts nothing";
}

TEST_F(RippleGridTest, RipplesDisplaceAroundTheirCentre)
{
    RippleInit(320, 240);
    RippleAdd(160, 120, 1);
    for (int k = 0; k < 20; ++k)
        RippleUpdate();
    const RippleState& r = CurrentRipples();
    const RippleCell& centre = r.cells[16][16];
    EXPECT_EQ(centre.s, centre.s0) << "the centre cell has no direction";
    EXPECT_EQ(centre.t, centre.t0);
    int moved = 0;
    // Each comparison adds 1 or 0, so moved counts displaced cells; the threshold keeps rounding
    // noise out.
    for (int i = 0; i < 32; ++i)
        for (int j = 0; j < 32; ++j)
            moved += std::fabs(r.cells[i][j].s - r.cells[i][j].s0) > 1e-6f;
    EXPECT_GT(moved, 20);
    // Long after, the ripple has died away everywhere.
    for (int k = 0; k < 400; ++k)
        RippleUpdate();
    for (int i = 0; i < 32; ++i)
        for (int j = 0; j < 32; ++j)
            EXPECT_NEAR(r.cells[i][j].s, r.cells[i][j].s0, 1e-6f);
    // A zero-sized window is taken as one pixel, never a division by zero.
    RippleInit(0, 0);
    // A division by the zero size would leave an infinity or NaN in the cells, which isfinite
    // catches.
    RippleAdd(0, 0, 1);
    RippleUpdate();
    EXPECT_TRUE(std::isfinite(r.cells[31][31].s));
}

}
