// The faces of the custom controls, side by side in one window as a user sees them in the
// palettes and the workshop, against a golden image: the light trackball, the direction
// dial, the tracking switch, the dial view, the segment views and the popup buttons.
#include "views/CustomPopupButton.h"
#include "views/framework/CustomTrackingControl.h"
#include "views/DialView.h"
#include "views/DirectionDial.h"
#include "views/GridPopups.h"
#include "views/SegmentView.h"
#include "views/SliderPopups.h"
#include "views/TrackBallControl.h"

#include "platform/files/Bundle.h"
#include "platform/toolbox/WindowHost.h"
#include "styles/CurrentStyleSettings.h"
#include "support/ImagePredicate.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

namespace {

// The window is a member so that TearDown can dispose of it even when an assertion ends the test
// early. Program state and the bundle directory are put back for the tests that follow.
class ControlFaces : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        // Points resource lookups at the build tree's share folder, so the faces do not depend on
        // where the test is started.
        lv::set_bundle_directory(LV_BUILD_DIR "/share/lettrovane");
    }
    void TearDown() override
    {
        // Still null if the test stopped before the window was created.
        if (m_window)
            DisposeWindow(m_window);
        lv::test::reset_program_state();
        lv::set_bundle_directory("");
    }
    WindowRef m_window = nullptr;
};

// One picture holds all the controls, so changing any frame, label, value or colour here also
// changes what the golden image has to show.
TEST_F(ControlFaces, EachControlsFaceMatchesTheGolden)
{
    // Without a host to draw with, the test fails instead of passing with nothing compared.
    ASSERT_TRUE(lv::host_available());
    // 520 wide and 200 high. All the frames below have to fit inside it to appear in the picture.
    Rect content { 100, 100, 300, 620 };
    ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardHandlerAttribute | kWindowCompositingAttribute,
                  &content, &m_window),
        noErr);
    ShowWindow(m_window);
    HIViewRef root = nullptr;
    ASSERT_EQ(HIViewFindByID(HIViewGetRoot(m_window), kHIViewWindowContentID, &root), noErr);
    // Set before the popup buttons are drawn, because a swatch button that belongs to no workshop
    // pane shows the main fill's fore colour.
    gCurrentStyleSettings.parts[kPartMainFill].fore.rgb = { 0x2020, 0x6060, 0xC0C0 };

    HIViewRef ball = nullptr, dial = nullptr, direction = nullptr, toggle = nullptr;
    const HIRect ballFrame = HIRectMake(10, 10, 67, 67);
    ASSERT_EQ(CreateTrackBallControl(m_window, root, &ballFrame, CFSTR("In"), CFSTR("Out"), false, &ball), noErr);
    // This factory takes an origin and no size, so the dial decides its own extent. The next
    // control starts at 190, which leaves it 90 pixels.
    const CGPoint dialOrigin = CGPointMake(100, 10);
    ASSERT_EQ(CreateDirectionDialControl(m_window, root, &dialOrigin, CFSTR("A"), CFSTR("B"), &direction), noErr);
    // The direction dial gets 135 and the dial view 45, so that each shows a direction of its own
    // in the picture.
    SetControl32BitValue(direction, 135);
    const HIRect dialFrame = HIRectMake(190, 10, 64, 64);
    ASSERT_EQ(CreateDialView(&dial, &dialFrame, m_window), noErr);
    SetControl32BitValue(dial, 45);
    const HIRect toggleFrame = HIRectMake(280, 20, 120, 24);
    ASSERT_EQ(CreateCustomTrackingControl(m_window, root, &toggleFrame, CFSTR("Off"), CFSTR("On"), true, &toggle),
        noErr);
    SetControl32BitValue(toggle, 2);

    HIViewRef segments = nullptr, big = nullptr;
    const HIRect segmentFrame = HIRectMake(10, 110, 150, 24);
    ASSERT_EQ(CreateSegmentView(&segments, &segmentFrame, m_window), noErr);
    const HIRect bigFrame = HIRectMake(180, 100, 170, 44);
    ASSERT_EQ(CreateBigSegmentView(&big, &bigFrame, m_window), noErr);

    // These are Rects, with top and left first, unlike the x, y, width and height of the HIRects
    // above. The slider button is thus 50 wide and 24 high at x 10, y 160.
    const Rect sliderBounds { 160, 10, 184, 60 }, colourBounds { 160, 80, 184, 130 },
        maskBounds { 150, 150, 190, 190 }, bumpBounds { 150, 210, 190, 250 };
    // The popup button factories return the view itself, so null is their sign of failure. These
    // buttons are not in the list of views made visible below.
    HIViewRef slider = CreateSliderPopupButton(&sliderBounds, 0, root, false);
    ASSERT_NE(slider, nullptr);
    SetControl32BitValue(slider, 40);
    ASSERT_NE(CreateCustomPopupButton(&colourBounds, 0, root), nullptr);
    ASSERT_NE(CreateOpacityMaskPopupButton(&maskBounds, 0, root), nullptr);
    ASSERT_NE(CreateBumpMapPopupButton(&bumpBounds, 0, root), nullptr);

    // The factories make their views hidden, as the palettes show them when they lay out.
    for (HIViewRef v : { ball, direction, dial, toggle, segments, big })
        HIViewSetVisible(v, true);

    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::render_window_pixels(m_window, pixels, width, height));
    lv::test::ImageView faces { pixels.data(), width, height, width };
    // Written before the golden is read, so the actual picture is there to look at even when the
    // golden is missing or does not match.
    lv::test::write_png(lv::test::test_output_dir() + "/control_faces.png", faces);
    lv::test::Image expected;
    const std::string golden = lv::test::fixture_path("views/control_faces.png");
    ASSERT_TRUE(lv::test::read_png(golden, expected)) << golden;
    EXPECT_TRUE(lv::test::ImagesMatch("control_faces", faces, expected.view(), 8));
}

}
