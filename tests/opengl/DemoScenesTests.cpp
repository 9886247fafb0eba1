// The shadowed room and the lighting tutor: the light drag's mapping and its guard when no
// window is set, the stencil shadow on the rendered floor, and the tutor's cells (ranges,
// hits between cells, the spotlight cut-off shown as 180, the reset values and the
// selection's wrap).
#include "opengl/demos/LightingTutor.h"
#include "opengl/demos/ShadowRoom.h"

#include "opengl/DistortPreview.h"
#include "opengl/demos/DemoWindow.h"
#include "opengl/demos/RippleGrid.h"
#include "opengl/demos/SheetDemos.h"
#include "platform/gl/OpenGL.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <tuple>

namespace {

class DemoScenesTest : public ::testing::Test {
protected:
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override { lv::test::reset_program_state(); }
};

TEST_F(DemoScenesTest, LightDragMapsThePointerAndNeedsAWindow)
{
    // No window yet: the drag changes nothing (no division by a zero size).
    shadow_motion(10, 10);
    EXPECT_FLOAT_EQ(gShadowRoom.light[0], 50);
    EXPECT_FALSE(gShadowRoom.redisplay);
    gShadowRoom.width = 400;
    gShadowRoom.height = 300;
    struct Case {
        std::int32_t button, state, x, y;
        bool shift;
        float lx, ly, lz; // the light afterwards
    };
    const Case cases[] = {
        { 0, 0, 400, 150, false, 100, 0, -60 }, // x and y: the right edge, half height
        { 0, 0, 0, 300, false, -100, -100, -60 }, // the left edge, the bottom
        { 0, 1, 200, 0, false, -100, -100, -60 }, // a release changes nothing
        { 2, 0, 200, 0, false, -100, -100, -60 }, // nor another button
        { 0, 0, 0, 300, true, -100, -100, -320 }, // Shift: depth, the bottom edge
        { 0, 0, 0, 0, true, -100, -100, -520 }, // and the top
        { 1, 0, 0, 150, false, -100, -100, -420 },
    };
    for (const Case& c : cases) {
        shadow_mouse(c.button, c.state, c.x, c.y, c.shift);
        EXPECT_FLOAT_EQ(gShadowRoom.light[0], c.lx) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(gShadowRoom.light[1], c.ly) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(gShadowRoom.light[2], c.lz) << c.x << "," << c.y;
    }
    // The shadow matrices follow the light: a point on the floor plane stays put.
    const float* m = gShadowRoom.matrices[kShadowFloor];
    const float p[4] = { 30, -500, -300, 1 };
    float out[4] = {};
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            out[r] += m[k * 4 + r] * p[k];
    EXPECT_NEAR(out[1] / out[3], -500, 0.01);
}

TEST_F(DemoScenesTest, RoomCastsDarkShadowsOnItsFloor)
{
    if (!lv::gl_available())
        GTEST_SKIP() << "no OpenGL";
    OpenShadowRoomDemonstration();
    const DemoWindowState& d = gDemoWindows.room;
    ASSERT_NE(d.window, nullptr);
    ASSERT_NE(d.context, nullptr);
    EXPECT_EQ(d.timer, nullptr) << "the room is still until a drag";
    GLViewWindowRec* record = GetGLViewWindowRec(d.window);
    ASSERT_NE(record, nullptr);
    // The flat shadow grey (0.2 of full) appears; lit surfaces are brighter.
    int grey = 0, lit = 0;
    for (UInt32 p : record->frame) {
        const int r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
        if (std::abs(r - g) < 6 && std::abs(g - b) < 6 && r > 10 && r < 70)
            ++grey;
        if (r + g + b > 300)
            ++lit;
    }
    EXPECT_GT(grey, 200) << "no shadow drawn";
    EXPECT_GT(lit, 1000);
    const SInt32 frames = d.frames;
    ShadowRoomPress(Point{ 100, 100 });
    EXPECT_EQ(d.frames, frames + 1);
    EXPECT_NE(d.timer, nullptr) << "a drag draws while the button is down";
    DrawShadowRoomFrame(); // the button is up: the drag ends with its timer
    EXPECT_EQ(gDemoWindows.room.timer, nullptr);
    CloseShadowRoomDemonstration();
    EXPECT_EQ(gDemoWindows.room.window, nullptr);
    EXPECT_EQ(gShadowRoom.listBase, 0u);
}

TEST_F(DemoScenesTest, TutorCellsStayInRangeAndShowTheirValues)
{
    EXPECT_EQ(tutor_cell(1).x, 210);
    EXPECT_EQ(tutor_cell(21).value, 91);
    EXPECT_EQ(tutor_cell_text(tutor_cell(21)), "180");
    EXPECT_EQ(tutor_cell_text(tutor_cell(1)), "-3.00");
    EXPECT_STREQ(tutor_cell(47).info, "Specifies one (0.0) or two (1.0) sided lighting.");
    // A press on cell 2 (x 270, y 30) selects it; a drag up by 1000 pixels stops at max.
    gTutor.page = TutorPage::Spot;
    tutor_mouse(0, 0, 280, 25);
    EXPECT_EQ(gTutor.selection, 2);
    tutor_motion(280, 25 - 1000);
    EXPECT_FLOAT_EQ(tutor_cell(2).value, 5);
    tutor_motion(280, 25 + 100000);
    EXPECT_FLOAT_EQ(tutor_cell(2).value, -5);
    tutor_motion(280, 25 + 100000 - 150); // 150 pixels up, 0.01 each
    EXPECT_NEAR(tutor_cell(2).value, -3.5, 1e-4);
    // Cell 21 shows its value once it is 90 or less.
    tutor_mouse(0, 0, 420, 285);
    EXPECT_EQ(gTutor.selection, 21);
    tutor_motion(420, 286);
    EXPECT_EQ(tutor_cell_text(tutor_cell(21)), "90");
    // Between cells, or a release: nothing selected; cells of another page are not hit.
    for (const auto& [state, x, y] :
         { std::tuple{ 0, 100, 25 }, std::tuple{ 1, 280, 25 }, std::tuple{ 0, 230, 262 } }) {
        spot_mouse(0, state, x, y);
        EXPECT_EQ(gTutor.selection, 0) << x << "," << y;
    }
    material_mouse(0, 0, 230, 255);
    EXPECT_EQ(gTutor.selection, 25);
    // "r" resets: the light position and the material from the reset preset.
    EXPECT_EQ(tutor_keyboard('r', 0, 0), TutorAnswer::Done);
    EXPECT_FLOAT_EQ(tutor_cell(1).value, -2);
    EXPECT_FLOAT_EQ(tutor_cell(41).value, 9.84615f);
    EXPECT_FLOAT_EQ(tutor_cell(42).value, 0.2f);
    EXPECT_EQ(tutor_keyboard('m', 0, 0), TutorAnswer::Done);
    EXPECT_EQ(gTutor.page, TutorPage::Material);
    EXPECT_EQ(tutor_keyboard('x', 0, 0), TutorAnswer::Nothing);
    EXPECT_EQ(tutor_keyboard(27, 0, 0), TutorAnswer::Close);
    gTutor.selection = 46;
    step_selection();
    EXPECT_EQ(gTutor.selection, 47);
    step_selection();
    EXPECT_EQ(gTutor.selection, 0);
}

TEST_F(DemoScenesTest, TutorWindowDrawsTextAndClosesAtEscape)
{
    if (!lv::gl_available())
        GTEST_SKIP() << "no OpenGL";
    OpenLightingTutor();
    const DemoWindowState& d = gDemoWindows.tutor;
    ASSERT_NE(d.window, nullptr);
    ASSERT_NE(d.context, nullptr);
    GLViewWindowRec* record = GetGLViewWindowRec(d.window);
    ASSERT_NE(record, nullptr);
    int white = 0, yellow = 0;
    for (UInt32 p : record->frame) {
        const int r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
        white += r > 200 && g > 200 && b > 200;
        yellow += r > 200 && g > 200 && b < 60;
    }
    EXPECT_GT(white, 300) << "no text";
    EXPECT_GT(yellow, 100) << "no hint line";
    LightingTutorKey('l');
    EXPECT_EQ(gTutor.page, TutorPage::LightModel);
    LightingTutorKey(27);
    EXPECT_EQ(gDemoWindows.tutor.window, nullptr);
    EXPECT_EQ(gTutor.font18, 0u);
}

// The rubber sheet follows a press and the ripple grid starts a ripple at one; both stop
// their frames once there is nothing left to move.
TEST_F(DemoScenesTest, SheetAndRipplesAnswerPressesAndComeToRest)
{
    if (!lv::gl_available())
        GTEST_SKIP() << "no OpenGL";
    OpenRubberSheetDemonstration();
    DemoWindowState& sheet = gDemoWindows.sheet;
    ASSERT_NE(sheet.context, nullptr);
    EXPECT_EQ(sheet.timer, nullptr);
    RubberSheetPress(Point{ 200, 300 }); // window (300, 200): the sheet's y is upwards
    EXPECT_TRUE(gDemoWindows.pulling);
    EXPECT_NE(sheet.timer, nullptr);
    ASSERT_GE(gSheetDemos.grabbed, 0);
    EXPECT_EQ(gSheetDemos.grabbed, rubber_nearest_vertex(300, 511 - 200));
    gDemoWindows.pulling = false; // as if the button went up
    rubber_grab(0, 0, 0);
    for (int i = 0; i < 3000 && sheet.timer; ++i)
        DrawRubberSheetFrame();
    EXPECT_EQ(sheet.timer, nullptr) << "the sheet never came to rest";
    CloseRubberSheetDemonstration();

    OpenRippleDemonstration();
    DemoWindowState& ripples = gDemoWindows.ripples;
    ASSERT_NE(ripples.context, nullptr);
    EXPECT_EQ(ripples.timer, nullptr);
    RipplePress(Point{ 256, 256 });
    EXPECT_NE(ripples.timer, nullptr);
    int frames = 0;
    while (ripples.timer && frames < 2000) {
        DrawRippleFrame();
        ++frames;
    }
    EXPECT_EQ(ripples.timer, nullptr);
    EXPECT_GT(frames, 10);
    CloseRippleDemonstration();
    EXPECT_EQ(gDemoWindows.ripples.window, nullptr);
}

}
