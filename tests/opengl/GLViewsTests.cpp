// The GL views: the texture-range view (its context, slots and the preview it renders,
// the right way up, through one pass or the two-pass recursive tiling), the texture-range
// window, the fill-type popup's GL preview with its trackball, and the offscreen capture
// scenes.
#include "opengl/OffscreenGLScenes.h"
#include "opengl/OpenGLPreviewView.h"
#include "opengl/RendererDescriptions.h"
#include "opengl/SurfaceTestWindows.h"
#include "opengl/TextureRangeView.h"
#include "opengl/TextureRangeWindow.h"

#include "model/CurrentObject.h"
#include "platform/gl/OpenGL.h"
#include "styles/WorkshopSelection.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Opaque colours as 0xAARRGGBB words, in the order top-left, top-right, bottom-left, bottom-right.
// The filling and the checking helpers both rely on this order.
constexpr UInt32 kCorner[4] = { 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u };

// Slot 0 as four quadrants: red, green (top), blue, yellow (bottom).
void fill_slot_with_quadrants(int slot)
{
    for (int y = 0; y < kTextureSlotSide; ++y)
        for (int x = 0; x < kTextureSlotSide; ++x) {
            // The index is 2 for the lower half plus 1 for the right half: x = 300, y = 100 gives
            // 1, green.
            const UInt32 w = kCorner[(y >= 256 ? 2 : 0) + (x >= 256 ? 1 : 0)];
            // The offsets are written out for slots of 512 × 512 pixels of 4 bytes, with 2048
            // bytes to a row, so they hold only while kTextureSlotSide is 512.
            std::memcpy(gTextureSlots.buffer + size_t(slot) * 512 * 512 * 4 + size_t(y) * 2048 + size_t(x) * 4, &w, 4);
        }
    // Filling the buffer changes only memory; the upload passes the finished picture to the slot's
    // texture, so it comes last and needs a current context.
    UploadTextureSlot(false, true, slot);
}

// Gives the largest gap in any one of the three colour channels and ignores alpha. For 0xFFFF0000
// and 0xFFF80408 the gaps are 7, 4 and 8, so the answer is 8.
int difference(UInt32 a, UInt32 b)
{
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8)
        most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return most;
}

// Checks one pixel near each corner of the window's last frame, with row 0 as the top, so a
// flipped or mirrored picture fails. The points lie an eighth of the way in, at 8 and 56 for a
// side of 64, well clear of the blended borders between quadrants. The tolerance of 8 leaves room
// for filtering and rounding.
void expect_quadrants(const GLViewWindowRec& record, const char* what)
{
    const int w = record.frameWidth, h = record.frameHeight;
    // A fatal assertion here leaves only this helper; the calling test carries on.
    ASSERT_GT(w, 0);
    const int at[4][2] = { { w / 8, h / 8 }, { w - w / 8, h / 8 }, { w / 8, h - h / 8 }, { w - w / 8, h - h / 8 } };
    const char* names[4] = { "top-left red", "top-right green", "bottom-left blue", "bottom-right yellow" };
    for (int i = 0; i < 4; ++i) {
        const UInt32 p = record.frame[size_t(at[i][1]) * size_t(w) + size_t(at[i][0])];
        EXPECT_LE(difference(p, kCorner[i]), 8) << what << ": " << names[i] << " is " << std::hex << p;
    }
}

// Gives each test a fresh program state and a hidden 300 × 300 window to put views in. Without
// OpenGL the tests are skipped from SetUp. TearDown still runs after a skip, with the window still
// null, which is why it checks the pointer before disposing.
class GLViewsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        if (!lv::gl_available())
            GTEST_SKIP() << "no OpenGL";
        Rect content { 40, 40, 340, 340 };
        ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, 0, &content, &window), noErr);
    }
    void TearDown() override
    {
        // The state is reset while the window still exists, and only then is the window disposed
        // of.
        lv::test::reset_program_state();
        if (window)
            DisposeWindow(window);
    }
    // The texture-range view in the window at 64 × 64 points.
    GLViewWindowRec* make_view()
    {
        const HIRect frame = HIRectMake(10, 10, 64, 64);
        HIViewRef view = nullptr;
        // Fatal assertions need a function returning void, so this helper uses EXPECT and callers
        // must check the record they get for null.
        EXPECT_EQ(CreateTextureRangeView(window, &frame, RGBColor { 65535, 0, 0 }, &view), noErr);
        EXPECT_NE(view, nullptr);
        return GetGLViewWindowRec(window);
    }
    WindowRef window = nullptr;
};

TEST_F(GLViewsTest, TheTextureRangeViewSetsUpTheSharedContextAndTheSlotsWithoutStartImages)
{
    GLViewWindowRec* record = make_view();
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->aglContext, nullptr);
    EXPECT_STREQ(record->info, "64 x 64");
    EXPECT_EQ(gSharedAGLContext, record->aglContext) << "the first GL view's context is the shared one";
    EXPECT_EQ(gTextureRangeGLWindow, window);
    EXPECT_EQ(gTextureRangeViewFrame.size.width, 64);
    for (int k = 0; k < kTextureSlotCount; ++k) {
        EXPECT_NE(gTextureSlots.worlds[k], nullptr) << "slot " << k << " has its world with no start image";
        EXPECT_NE(gTextureSlots.names[k], 0u) << "slot " << k;
    }
    // No timer starts with the view, since the fixture never shows its window; the explicit start
    // below is what creates one.
    EXPECT_EQ(gTextureRangeView.timer, nullptr) << "the hidden window's view keeps no timer running";
    StartTextureRangeTimer();
    EXPECT_NE(gTextureRangeView.timer, nullptr);
    // A second GL view shares with the first instead of replacing it.
    WindowRef other = nullptr;
    Rect content { 60, 60, 260, 260 };
    ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, 0, &content, &other), noErr);
    const float clear[3] = { 0, 0, 0 };
    // The new context must be separate from the first, yet leave gSharedAGLContext alone, because
    // that is the one later contexts share their textures with.
    GLViewWindowRec* second = SetUpGLViewContext(other, HIRectMake(0, 0, 32, 32), clear);
    ASSERT_NE(second->aglContext, nullptr);
    EXPECT_NE(second->aglContext, record->aglContext);
    EXPECT_EQ(gSharedAGLContext, record->aglContext);
    // Reset before the second window goes, in the same order as TearDown; the fixture's own reset
    // then simply runs again.
    lv::test::reset_program_state();
    DisposeWindow(other);
}

TEST_F(GLViewsTest, TheViewKeepsItsColourUnderItsOwnTag)
{
    const HIRect frame = HIRectMake(10, 10, 40, 30);
    HIViewRef view = nullptr;
    ASSERT_EQ(CreateTextureRangeView(window, &frame, RGBColor { 65535, 0, 0 }, &view), noErr);
    RGBColor color {};
    Size size = 0;
    ASSERT_EQ(GetControlData(view, 0, FOUR_CHAR_CODE("thrd"), sizeof color, &color, &size), noErr);
    EXPECT_EQ(color.red, 65535);
    EXPECT_EQ(color.green, 0);
    // Four bytes, where an RGBColor takes six. Both directions must refuse the wrong size with an
    // error instead of copying part of a colour.
    char wrong[4] {};
    EXPECT_EQ(GetControlData(view, 0, FOUR_CHAR_CODE("thrd"), sizeof wrong, wrong, &size), errDataSizeMismatch);
    EXPECT_EQ(SetControlData(view, 0, FOUR_CHAR_CODE("thrd"), sizeof wrong, wrong), errDataSizeMismatch);
    const RGBColor blue { 0, 0, 65535 };
    ASSERT_EQ(SetControlData(view, 0, FOUR_CHAR_CODE("thrd"), sizeof blue, &blue), noErr);
    ASSERT_EQ(GetControlData(view, 0, FOUR_CHAR_CODE("thrd"), sizeof color, &color, &size), noErr);
    EXPECT_EQ(color.blue, 65535);
    EXPECT_NE(GetControlData(view, 0, FOUR_CHAR_CODE("colr"), sizeof color, &color, &size), noErr)
        << "the plain swatch's tag is not this view's";
}

// The preview of a picture with four distinct quadrants comes out the right way up, in one
// pass and through the two-pass recursive tiling (whose read-back is drawn again), and the
// render leaves the envelope and the tile settings as it found them.
TEST_F(GLViewsTest, ThePreviewIsTheRightWayUpInOneAndTwoPasses)
{
    GLViewWindowRec* record = make_view();
    ASSERT_TRUE(record && record->aglContext);
    ASSERT_TRUE(aglSetCurrentContext(record->aglContext));
    fill_slot_with_quadrants(0);
    // The preview is drawn with no current object, so the result depends only on the slot and the
    // tile settings below.
    gCurObjectHandle = nullptr;
    // The views draw slot 0's picture (the first pass of the recursive methods too).
    gTextureSlots.distortTextureName = 1;
    struct Pass {
        const char* what;
        UInt32 tilingMethod;
        UInt8 recurse;
    } passes[] = { { "one pass", 1, 0 }, { "two passes", 2, 0 }, { "two passes, recursing", 3, 1 } };
    for (const Pass& p : passes) {
        gTileEditingCopy.tilingMethod = p.tilingMethod;
        gTileEditingCopy.recurseTiles = p.recurse;
        // Copied after this pass's settings are in place, so the comparisons below catch whatever
        // the render itself changes and fails to put back.
        const TileEditingCopy before = gTileEditingCopy;
        const DistortionRecF envelope = gCurDistortionF;
        const SInt32 name = gTextureSlots.distortTextureName;
        RenderDistortPreview(record->aglContext, gSharedAGLContext, false);
        // The swap delivers the drawing to the record's frame, which the quadrant check reads;
        // without it the check would see an earlier frame.
        aglSwapBuffers(record->aglContext);
        expect_quadrants(*record, p.what);
        EXPECT_EQ(std::memcmp(&before, &gTileEditingCopy, sizeof before), 0) << p.what;
        EXPECT_EQ(std::memcmp(&envelope, &gCurDistortionF, sizeof envelope), 0) << p.what;
        // The two-pass methods draw from a read-back picture in between, so the texture choice
        // must return to the caller's value.
        EXPECT_EQ(gTextureSlots.distortTextureName, name) << p.what;
    }
}

TEST_F(GLViewsTest, TheRadialMappingPinchesThePicturesBottomToTheCentre)
{
    GLViewWindowRec* record = make_view();
    ASSERT_TRUE(record && record->aglContext);
    ASSERT_TRUE(aglSetCurrentContext(record->aglContext));
    fill_slot_with_quadrants(0);
    // Mapping mode 3 selects the radial mapping; the tiling settings stay as the reset left them.
    gTileEditingCopy.distortMappingMode = 3;
    RenderDistortPreview(record->aglContext, gSharedAGLContext, false);
    aglSwapBuffers(record->aglContext);
    // The row length of 64 is the width make_view gives the view.
    const auto at = [&](int x, int y) { return record->frame[size_t(y) * 64 + size_t(x)]; };
    // The rim carries the picture's top row (red, then green past the half-way point
    // clockwise), the centre its bottom row (blue or yellow).
    EXPECT_LE(difference(at(40, 1), kCorner[0]), 8) << "just right of the top's middle: the picture's top-left";
    EXPECT_LE(difference(at(24, 1), kCorner[1]), 8) << "just left of the top's middle: the picture's top-right";
    // The whole bottom row shrinks to this point, so either of its two colours may land on the
    // pixel.
    const UInt32 centre = at(32, 32);
    EXPECT_TRUE(difference(centre, kCorner[2]) <= 8 || difference(centre, kCorner[3]) <= 8) << std::hex << centre;
}

TEST_F(GLViewsTest, WithoutAContextTheViewStillExistsAndMakesNoGLCall)
{
    // A view made without a window has no record: its drawing finds none.
    const HIRect frame = HIRectMake(0, 0, 30, 20);
    HIViewRef view = nullptr;
    ASSERT_EQ(CreateTextureRangeView(nullptr, &frame, RGBColor { 0, 0, 0 }, &view), noErr);
    EXPECT_NE(view, nullptr);
    EXPECT_EQ(GetGLViewWindowRec(nullptr), nullptr);
    EXPECT_EQ(gSharedAGLContext, nullptr);
    EXPECT_NE(gTextureSlots.worlds[0], nullptr) << "the slots' worlds are made all the same";
    // No window owns this view, so the test has to dispose of it itself.
    DisposeControl(view);
}

TEST_F(GLViewsTest, TheTextureRangeWindowIsMadeOnceHiddenAndShowsItsGrid)
{
    WindowRef first = NewTextureRangeWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(NewTextureRangeWindow(), first) << "a second call answers the same window";
    EXPECT_FALSE(IsWindowVisible(first)) << "made hidden";
    EXPECT_EQ(gTextureRangeGLWindow, first) << "its view holds the renderer's context";
    ASSERT_NE(GetGLViewWindowRec(first), nullptr);
    // Points are given as v, then h. The grid starts at v 12, h 320 and has 4 rows of 8 cells,
    // each 36 points square: h 355 is still in cell 0 and h 356 starts cell 1. The last cell ends
    // at v 155, h 607, and a point outside on any side gives -1.
    struct Cell {
        Point where;
        SInt32 cell;
    } cells[] = { { { 12, 320 }, 0 }, { { 12, 355 }, 0 }, { { 12, 356 }, 1 }, { { 48, 320 }, 8 },
        { { 155, 607 }, 31 }, { { 156, 607 }, -1 }, { { 11, 329 }, -1 }, { { 32, 319 }, -1 } };
    for (const Cell& c : cells)
        EXPECT_EQ(TextureRangeGridCellAt(c.where), c.cell) << c.where.v << ", " << c.where.h;
    EXPECT_EQ(TextureRangeRotationText(12.4f), "12\u00B0");
    // Rounding goes to the nearest degree and does not wrap: 359.6 reads as 360, not 0.
    EXPECT_EQ(TextureRangeRotationText(359.6f), "360\u00B0");
    // Deleting the window object must also clear the global, or a later call would answer with a
    // window that is gone.
    delete gTextureRangeWindowState.window;
    EXPECT_EQ(gTextureRangeWindow, nullptr);
}

TEST_F(GLViewsTest, ThePreviewPicksItsPictureByTheFillSetting)
{
    // The rows sit on both sides of the places where the choice changes. Settings 258, 259 and 285
    // give the setting minus 259 under selector 0, so 285 gives 26. Settings 2000 and 32765 keep
    // their own number under selector 1. For 286 and 1999 the number differs from the setting, and
    // those rows pass a non-zero image. Settings 257, 32766 and -3 take no library picture.
    struct Case {
        SInt16 setting;
        SInt32 image;
        bool library;
        SInt32 number, selector;
    } cases[] = { { 257, 0, false, 0, 0 }, { 258, 0, true, -1, 0 }, { 259, 0, true, 0, 0 }, { 285, 0, true, 26, 0 },
        { 286, -30, true, 2, 1 }, { 1999, 5, true, 0, 1 }, { 2000, 0, true, 2000, 1 }, { 32765, 0, true, 32765, 1 },
        { 32766, 0, false, 0, 0 }, { -3, 0, false, 0, 0 } };
    for (const Case& c : cases) {
        SInt32 number = 0, selector = 0;
        EXPECT_EQ(GLPreviewPictureFor(c.setting, c.image, &number, &selector), c.library) << c.setting;
        // The number and selector are compared only when a library picture was chosen.
        if (c.library) {
            EXPECT_EQ(number, c.number) << c.setting;
            EXPECT_EQ(selector, c.selector) << c.setting;
        }
    }
}

// Nothing of GL is made until a view asks: the first preview builds the hidden
// texture-range window, whose view makes the root context and the slots it draws with.
TEST_F(GLViewsTest, TheFirstPreviewBuildsTheTextureRangeWindowAndItsRootContext)
{
    // Both must be null first, otherwise the test could not show that the preview is what builds
    // them.
    ASSERT_EQ(gTextureRangeWindow, nullptr);
    ASSERT_EQ(gSharedAGLContext, nullptr);
    const HIRect frame = HIRectMake(20, 20, 64, 64);
    HIViewRef view = nullptr;
    ASSERT_EQ(CreateGLPreviewView(window, &frame, RGBColor { 65535, 0, 0 }, &view), noErr);
    ASSERT_NE(gTextureRangeWindow, nullptr);
    EXPECT_FALSE(IsWindowVisible(gTextureRangeWindow));
    GLViewWindowRec* rangeRecord = GetGLViewWindowRec(gTextureRangeWindow);
    ASSERT_TRUE(rangeRecord && rangeRecord->aglContext);
    EXPECT_EQ(gSharedAGLContext, rangeRecord->aglContext) << "the root context is the texture-range view's";
    GLViewWindowRec* record = GetGLViewWindowRec(window);
    ASSERT_TRUE(record && record->aglContext);
    // The preview draws in a context of its own, distinct from the root one that holds the slots.
    EXPECT_NE(record->aglContext, gSharedAGLContext);
    EXPECT_NE(gTextureSlots.worlds[0], nullptr);
    // A second preview finds them made.
    WindowRef before = gTextureRangeWindow;
    HIViewRef again = nullptr;
    ASSERT_EQ(CreateGLPreviewView(window, &frame, RGBColor { 0, 0, 65535 }, &again), noErr);
    // The hidden window is reused: the same pointer must come back even though the second view has
    // another colour.
    EXPECT_EQ(gTextureRangeWindow, before);
}

// A drag from left to right across the preview turns it about the vertical axis, and the
// turns compose into a rotation that stays a rotation.
TEST_F(GLViewsTest, ADragTurnsThePreviewAboutTheAxisAcrossIt)
{
    const HIRect frame = HIRectMake(20, 20, 128, 128);
    HIViewRef view = nullptr;
    ASSERT_EQ(CreateGLPreviewView(window, &frame, RGBColor { 65535, 0, 0 }, &view), noErr);
    GLViewWindowRec* record = GetGLViewWindowRec(window);
    ASSERT_TRUE(record && record->aglContext);
    EXPECT_STREQ(record->info, "128 x 128");
    // Five drags of 8 points each, end to end, carry the pointer from h 40 to h 80 at a constant v
    // of 64. Each call adds its turn to the rotation already in the record.
    for (int i = 0; i < 5; ++i)
        TurnGLPreview({ 64, SInt16(40 + 8 * i) }, { 64, SInt16(48 + 8 * i) });
    // The rotation is a column-major 4 × 4 matrix. A turn about the vertical axis keeps element 5
    // at 1 and the y parts of the x and z columns, elements 1 and 9, at 0, while element 0 falls
    // with the cosine of the angle.
    const float* m = record->rotation;
    EXPECT_LT(m[0], 0.95f) << "turned";
    EXPECT_NEAR(m[5], 1, 1e-4) << "about the vertical axis";
    EXPECT_NEAR(m[1], 0, 1e-4);
    EXPECT_NEAR(m[9], 0, 1e-4);
    // Each of the three axis columns must keep length 1, or repeated turns would slowly scale the
    // picture.
    for (int c = 0; c < 3; ++c) {
        const float length = std::sqrt(m[c * 4] * m[c * 4] + m[c * 4 + 1] * m[c * 4 + 1] + m[c * 4 + 2] * m[c * 4 + 2]);
        EXPECT_NEAR(length, 1, 1e-4) << "column " << c;
    }
    // A right-to-left drag as far turns it back.
    for (int i = 4; i >= 0; --i)
        TurnGLPreview({ 64, SInt16(48 + 8 * i) }, { 64, SInt16(40 + 8 * i) });
    // The same steps were undone in reverse order, so the matrix is back at the identity. The
    // tolerance is wider here because ten turns' rounding adds up.
    EXPECT_NEAR(record->rotation[0], 1, 1e-3);
    EXPECT_NEAR(record->rotation[8], 0, 1e-3);
}

TEST_F(GLViewsTest, TheStillCaptureDrawsTheQuadOverGreenTheRightWayUp)
{
    ASSERT_EQ(RunStillQuadCapture(), 0);
    ASSERT_NE(gOffscreenScenes.world, nullptr);
    PixMapHandle pm = GetGWorldPixMap(gOffscreenScenes.world);
    const auto at = [&](int x, int y) {
        UInt32 w;
        // Rows are stepped by the pixmap's own row bytes, which need not equal the width times 4.
        std::memcpy(&w, GetPixBaseAddr(pm) + y * GetPixRowBytes(pm) + x * 4, 4);
        return w;
    };
    EXPECT_LE(difference(at(4, 4), 0xFF00FF00u), 2) << "green round the quad";
    // The points mirror each other in a 512-pixel picture, as 58 + 453 = 511. They lie slightly
    // inside the quad, where the corner colours have already begun to blend, hence a tolerance of
    // 40 against 2 for the flat background.
    EXPECT_LE(difference(at(58, 58), 0xFFFF0000u), 40) << "red at the top-left corner";
    EXPECT_LE(difference(at(453, 58), 0xFFFFFF00u), 40) << "yellow at the top-right corner";
    EXPECT_LE(difference(at(453, 453), 0xFF00FFFFu), 40) << "cyan at the bottom-right corner";
    // Only the context is released; the offscreen world stays, which is why its pixels could be
    // read above.
    EXPECT_EQ(gOffscreenScenes.context, nullptr) << "the still capture's context is gone";
    ASSERT_NE(lv::offscreen_capture_window(), nullptr);
    EXPECT_TRUE(IsWindowVisible(lv::offscreen_capture_window()));
}

TEST_F(GLViewsTest, TheSpinningLoopTurnsAFrameATickUntilStopped)
{
    ASSERT_EQ(RunSpinningQuadCaptureLoop(), 0);
    // The call draws one frame and returns, leaving the rest to a timer, so the test can step the
    // loop by hand.
    EXPECT_EQ(gOffscreenScenes.frames, 1);
    EXPECT_NE(gOffscreenScenes.timer, nullptr);
    lv::step_offscreen_capture();
    EXPECT_EQ(gOffscreenScenes.frames, 2);
    EXPECT_NEAR(gOffscreenScenes.angle, 0.02f, 1e-6);
    PixMapHandle pm = GetGWorldPixMap(gOffscreenScenes.world);
    UInt32 corner;
    std::memcpy(&corner, GetPixBaseAddr(pm), 4);
    // The grey is 0.15 × 255 = 38.25, which is stored as 38, or 0x26.
    EXPECT_LE(difference(corner, 0xFF262626u), 2) << "grey 0.15 round the quad";
    lv::stop_offscreen_capture();
    EXPECT_EQ(gOffscreenScenes.timer, nullptr);
    EXPECT_EQ(gOffscreenScenes.context, nullptr);
    // A step that arrives after the stop must find no context and leave the frame count alone.
    lv::step_offscreen_capture();
    EXPECT_EQ(gOffscreenScenes.frames, 2) << "a stopped loop draws nothing";
}

// The target's cube is textured with what the source window drew: the cube's middle shows
// the source's picture, not the target's grey or the untextured red.
TEST_F(GLViewsTest, TheTargetCubeIsTexturedWithTheSourceSurface)
{
    GLViewWindowRec* view = make_view();
    ASSERT_TRUE(view && view->aglContext);
    // The slot upload needs the view's context to be current; the test windows then get at the
    // texture through the shared context passed to them.
    ASSERT_TRUE(aglSetCurrentContext(view->aglContext));
    fill_slot_with_quadrants(1); // the distorted drawing's texture is slot 1 at start
    CreateSurfaceTestWindows(gSharedAGLContext);
    // A reference, so the checks after disposal read the pair's live fields and not an old copy.
    SurfaceTestPair& p = gSurfaceTests.pairs[0];
    ASSERT_NE(p.source, nullptr);
    ASSERT_NE(p.target, nullptr);
    ASSERT_NE(p.sourceContext, nullptr);
    ASSERT_NE(p.targetContext, nullptr);
    // Creating the windows already draws the pair once, so no timer step is needed before the
    // frames are read.
    EXPECT_EQ(p.frames, 1);
    const GLViewWindowRec* source = GetGLViewWindowRec(p.source);
    const GLViewWindowRec* target = GetGLViewWindowRec(p.target);
    ASSERT_TRUE(source && target);
    EXPECT_EQ(source->frameWidth, 256);
    EXPECT_EQ(target->frameWidth, 640);
    // The source is checked first, so a failure further down points to the cube and not to the
    // picture it is given.
    expect_quadrants(*source, "the source surface");
    // Counts the matching pixels of an 80 × 80 block centred on (320, 240). The four corner
    // colours are far apart, so a tolerance of 24 lets a pixel match at most one of them and be
    // counted once.
    int picture = 0;
    for (int y = 200; y < 280; ++y)
        for (int x = 280; x < 360; ++x) {
            const UInt32 w = target->frame[size_t(y) * 640 + size_t(x)];
            for (UInt32 c : kCorner)
                picture += difference(w, c) <= 24 ? 1 : 0;
        }
    // More than 3200 of the 6400 pixels must match; the remainder allows for blended borders
    // between the quadrants.
    EXPECT_GT(picture, 80 * 80 / 2) << "the cube's middle shows the source's quadrants";
    DisposeSurfaceTestWindows();
    EXPECT_EQ(p.source, nullptr);
    EXPECT_EQ(p.target, nullptr);
    EXPECT_EQ(p.timer, nullptr);
}

TEST(RendererDescriptionsTest, ModeBitsAreSpelledOutInBitOrderAndUnnamedBitsPrintNothing)
{
    const std::string indent(12, ' ');
    EXPECT_EQ(ColorModeBitNames(0x4000 | 0x8000),
        (std::vector<std::string> { indent + "AGL_RGB888_BIT", indent + "AGL_ARGB8888_BIT" }));
    // None of these bits has a name to print. The cast is needed because the top bit does not fit
    // a positive GLint.
    EXPECT_TRUE(ColorModeBitNames(0x1000000 | 0x10000000 | GLint(0x80000000u)).empty());
    // The names come out from the lowest bit up, however the mask is written: 0x1 comes before
    // 0x40000000.
    EXPECT_EQ(ColorModeBitNames(0x40000000 | 0x1), (std::vector<std::string> { indent + "AGL_RGB8_BIT",
                                                        indent + "AGL_INDEX16_BIT" }));
    EXPECT_EQ(BitDepthModeBitNames(0x800 | 0x1), (std::vector<std::string> { indent + "AGL_0_BIT",
                                                     indent + "AGL_24_BIT" }));
    EXPECT_TRUE(BitDepthModeBitNames(0x20000 | 0x40000).empty());
}

TEST(RendererDescriptionsTest, TheReportDescribesEachDevicesRenderer)
{
    lv::test::reset_program_state();
    if (!lv::gl_available())
        GTEST_SKIP() << "no OpenGL";
    const std::vector<std::string> lines = RendererDescriptionLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Device : 0");
    EXPECT_EQ(lines[1], "    Renderer : 0");
    // Looks for a whole line, so the indentation and the spacing before the colon count as part of
    // the expected report.
    const auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_TRUE(has("        AGL_RENDERER_ID     :  " + std::to_string(kAGLRendererMesaID)));
    EXPECT_TRUE(has("        AGL_ACCELERATED     :  1"));
    // The depth modes are printed as one decimal number, the sum of the four bits, with their
    // names on lines further in.
    EXPECT_TRUE(has("        AGL_DEPTH_MODES     :  " + std::to_string(AGL_0_BIT | AGL_16_BIT | AGL_24_BIT | AGL_32_BIT)));
    EXPECT_TRUE(has("            AGL_24_BIT")) << "the depth modes name 24 bits";
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("aglGetError"), std::string::npos) << line;
}

}

namespace {

// The pattern grid's cells by number, and the tile sliders' settings kept in their ranges.
TEST(TextureRangeWindowGrids, PatternCellsAndTileSettingsByTable)
{
    lv::test::reset_program_state();
    struct Cell {
        SInt16 v, h;
        SInt32 pattern;
    } cells[] = {
        { 156 + 6, 320 + 6, 2 }, // the first cell
        { 156 + 6, 320 + 12 * 23 + 6, 25 }, // the first row's last
        { 156 + 12 + 6, 320 + 6, 26 }, // the second row's first
        { 156 + 12 * 7 + 6, 320 + 12 * 23 + 6, 193 }, // the last pattern
        { 156 - 1, 320 + 6, -1 }, // above: the picture grid
        { 156 + 12 * 8, 320 + 6, -1 }, // below the grid
        { 156 + 6, 320 + 12 * 24, -1 }, // right of it
    };
    for (const Cell& c : cells)
        EXPECT_EQ(TextureRangePatternAt(Point { c.v, c.h }), c.pattern) << c.v << ", " << c.h;
    struct Setting {
        TextureRangeTileSlider slider;
        SInt32 value, kept;
    } settings[] = {
        { TextureRangeTileSlider::across, 0, 1 },
        { TextureRangeTileSlider::across, 12, 12 },
        { TextureRangeTileSlider::down, 41, 40 },
        { TextureRangeTileSlider::scale, 5, 10 },
        { TextureRangeTileSlider::scale, 250, 250 },
        { TextureRangeTileSlider::scale, 900, 800 },
    };
    for (const Setting& s : settings) {
        SetTextureRangeTileSetting(s.slider, s.value);
        EXPECT_EQ(TextureRangeTileSettingValue(s.slider), s.kept) << s.value;
    }
    // This test has no fixture, so it puts the tile settings back itself before other tests run.
    lv::test::reset_program_state();
}

}
