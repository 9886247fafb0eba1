/*
 * Checks the walk that draws a document's objects: which are rendered and in what order, how the
 * mouse, a failure or a cancel cuts it short, and which pixels stored pictures leave behind. A
 * recording observer stands in for the renderer; a test builds objects, draws, then compares the
 * recorded handles, the objects' flags or the contents of an off-screen world. The recorder can
 * also fail one object or run a hook after each, which brings errors and input into the middle of
 * a walk. New objects go in front, so the first one made is drawn first. Where a first use leaves
 * lasting handles behind, the test provokes it and then takes the handle baseline again.
 */
#include "support/DocumentFixture.h"
#include "foundation/ui/BusyCursor.h"
#include "model/DrawObjects.h"
#include "model/ObjectDeletion.h"
#include "model/ObjectAccess.h"
#include "platform/quartz/CGColor.h"
#include "platform/quartz/CGImage.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/InputScript.h"
#include "postscript/PrintingState.h"
#include "render/feedback/WindowBackWorld.h"
#include "shell/window/ProgressDialog.h"
#include "shell/pageview/ScalingScroller.h"
#include "tests/support/ImagePredicate.h"
#include "tools/state/ToolState.h"
#include "support/ProgramState.h"

#include <cstring>
#include <functional>
#include <vector>

namespace {

using lv::test::DocumentTest;

// A renderer that records what it was asked to draw, in order.
struct Recorder {
    std::vector<ObjectRecHandle> drawn;
    // Left unset it matches no object, so every rendering succeeds.
    ObjectRecHandle failOn;
    // Runs after each rendering (the mouse moving, a key pressed while drawing).
    std::function<void(ObjectRecHandle)> after;
    // The observer is a plain function with a context pointer, so this is static and gets its
    // Recorder through self. An object is recorded and the hook runs before the result is chosen,
    // so a failed rendering still counts in drawn.
    static OSErr observe(ObjectRecHandle h, void* self)
    {
        auto* r = static_cast<Recorder*>(self);
        r->drawn.push_back(h);
        if (r->after)
            r->after(h);
        return h == r->failOn ? OSErr(-1) : OSErr(noErr);
    }
};

class DrawObjectsTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        lv::set_draw_observer(&Recorder::observe, &m_recorder);
    }
    void TearDown() override
    {
        // The observer holds a pointer to m_recorder, so it is removed while the recorder still
        // exists and before the base class takes the document down.
        lv::set_draw_observer(nullptr, nullptr);
        DocumentTest::TearDown();
    }
    void draw(bool markedOnly = false, bool pathEditing = false)
    {
        // The result is 1 even when a rendering fails or nothing is drawn, so tests judge by the
        // recorder. The null after markedOnly is the mouse tolerance; without one a drawing is not
        // tied to the mouse.
        EXPECT_EQ(DrawAllObjects(100, 200, nullptr, nullptr, 0, pathEditing, markedOnly, nullptr, Point {}, 0, nullptr), 1);
    }
    Recorder m_recorder;
};

TEST_F(DrawObjectsTest, BackMostFirstAndTheSkips)
{
    ObjectRecHandle back = make(kPanelObject);
    ObjectRecHandle frame = make(kFrameObject);
    ObjectRecHandle hidden = make(kTextObject);
    ObjectRecHandle deleted = make(kPanelObject);
    ObjectRecHandle cached = make(kCirclePanelObject);
    ObjectRecHandle front = make(kTextObject);
    (*hidden)->set_hidden(1);
    (*deleted)->set_deleted(1);
    (*cached)->thePicHandle = NewHandleClear(sizeof(Picture)); // a valid stored picture
    (*cached)->set_needsPictMade(0);
    // The cached object is left out on purpose: with a stored picture and a clear flag it needs no
    // rendering. Hidden and deleted are flagged, so it is their state and not a clear flag that
    // keeps them out of the record.
    for (ObjectRecHandle h : { back, hidden, deleted, front })
        (*h)->set_needsPictMade(1);
    // Front is rendered last and rendering changes the active object, so making back active first
    // lets the check below notice a missing restore.
    SetActiveObject(back);
    draw();
    ASSERT_EQ(m_recorder.drawn.size(), 2u);
    EXPECT_TRUE(m_recorder.drawn[0] == back);
    EXPECT_TRUE(m_recorder.drawn[1] == front);
    EXPECT_TRUE(gCurObjectHandle == back) << "drawing leaves the active object as it was";
    EXPECT_EQ(gLastDrawComplete, 1);
    (void)frame;
}

// A page view draws only what it shows: an object whose last image lies wholly outside the
// area is left out, unless its image is unknown or it changed since it was drawn (its new
// image, a longer shadow say, may reach the area).
TEST_F(DrawObjectsTest, ADrawingAreaLeavesOutOnlyObjectsWhoseKnownImageMissesIt)
{
    struct Case {
        const char* what;
        Rect image; // the object's last drawn image; empty when never drawn
        bool changed;
        bool drawn;
    };
    // The area is 0 to 100 both ways. An image starting at 105 misses it by 5 and must be left
    // out, so the margin at the edge has to be smaller than that.
    const Case cases[] = {
        { "image inside the area", { 20, 20, 60, 60 }, false, true },
        { "image overlapping the area's edge", { 90, 90, 140, 140 }, false, true },
        { "image just beyond the edge's margin", { 105, 105, 140, 140 }, false, false },
        { "image far outside", { 300, 300, 340, 340 }, false, false },
        { "image far outside, object changed since", { 300, 300, 340, 340 }, true, true },
        { "never drawn", { 0, 0, 0, 0 }, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ObjectRecHandle h = make(kPanelObject, Rect { 300, 300, 340, 340 });
        (*h)->totalImageRect = c.image;
        (*h)->set_needsPictMade(1);
        (*h)->set_needsCacheReMade(c.changed ? 1 : 0);
        (*h)->set_needsShadowCacheReMade(0);
        // Images at 20, 90 and 105 take the shape along, and those at 300 already match it. The
        // never-drawn case keeps its shape at 300, outside the area, so only its unknown image can
        // get it drawn.
        if (!EmptyRect(&c.image) && (c.image.top < 200))
            (*h)->rect = c.image; // the shape lies where its image does
        m_recorder.drawn.clear();
        {
            // The area applies while this object lives; the inner braces end it before the second
            // drawing.
            lv::DrawingAreaScope area(Rect { 0, 0, 100, 100 });
            draw();
        }
        EXPECT_EQ(m_recorder.drawn.size(), c.drawn ? 1u : 0u);
        m_recorder.drawn.clear();
        // The flag is not set again: a rendering by the recorder leaves needsPictMade as it was,
        // so the object is due once more.
        draw();
        EXPECT_EQ(m_recorder.drawn.size(), 1u) << "without an area every object is drawn";
        // Each case counts on being the only object in the document.
        DeleteObject(h);
    }
}

TEST_F(DrawObjectsTest, MarkedOnlyAndFailures)
{
    ObjectRecHandle a = make(kPanelObject);
    ObjectRecHandle b = make(kPanelObject);
    ObjectRecHandle c = make(kPanelObject);
    for (ObjectRecHandle h : { a, b, c })
        (*h)->set_needsPictMade(1);
    (*b)->set_marked(1);
    // All three need rendering, so the mark alone singles out b.
    draw(true);
    ASSERT_EQ(m_recorder.drawn.size(), 1u);
    EXPECT_TRUE(m_recorder.drawn[0] == b);

    // A rendering failure ends the walk; the group pass still runs.
    ObjectRecHandle end = make(kGroupEndMarker, { 0, 0, 1, 1 });
    // A Rect is top, left, bottom, right, so this member reaches 60 across. That is the value the
    // group pass must give the begin marker, which starts with a right edge of 1.
    ObjectRecHandle member = make(kPanelObject, { 5, 5, 50, 60 });
    // The end marker is made first and the begin marker last, so from front to back the list reads
    // begin, member, end.
    ObjectRecHandle begin = make(kGroupBeginMarker, { 0, 0, 1, 1 });
    for (ObjectRecHandle h : { end, member, begin })
        (*h)->set_groupingLevel(1);
    (*begin)->set_needsPictMade(1);
    m_recorder.drawn.clear();
    // As the back-most object, a is drawn first; its failure keeps b, c and the group's member
    // from being reached, hence a count of 1.
    m_recorder.failOn = a;
    draw();
    EXPECT_EQ(m_recorder.drawn.size(), 1u);
    EXPECT_EQ((*begin)->totalImageRect.right, 60);
    EXPECT_EQ((*begin)->needsPictMade(), 0u);
}

TEST_F(DrawObjectsTest, MultiLineCircleTextBecomesAnEnvelopeOnce)
{
    ObjectRecHandle one = make(kCircleTextObject, { 0, 0, 100, 100 });
    ObjectRecHandle two = make(kCircleTextObject, { 0, 0, 100, 100 });
    (*one)->numLines = 1;
    (*two)->numLines = 2;
    // The two texts get the same shape, so the number of lines is the one thing that can make
    // their outcomes differ.
    for (ObjectRecHandle h : { one, two }) {
        (*h)->set_needsPictMade(1);
        lv::text_data(h)->shape.topPt1 = { 0, 180 };
        lv::text_data(h)->shapeF.arcExtent = 180;
    }
    draw();
    EXPECT_EQ((*one)->type(), unsigned(kCircleTextObject));
    // Conversion changes the object's type and its shape together: the circle flag goes, and the
    // double-Bezier and customized flags are set.
    EXPECT_EQ((*two)->type(), unsigned(kTextObject));
    EXPECT_EQ(lv::text_data(two)->shapeF.IsCircleRec, 0);
    EXPECT_EQ(lv::text_data(two)->shapeF.doubleBeziers(), 1u);
    EXPECT_EQ(lv::text_data(two)->shapeF.customized, 1);

    // Once converted it is drawn as it is: a second drawing changes neither.
    const DistortionRecF shape = lv::text_data(two)->shapeF;
    draw();
    EXPECT_EQ((*one)->type(), unsigned(kCircleTextObject));
    EXPECT_EQ((*two)->type(), unsigned(kTextObject));
    // The whole record is compared byte for byte, so even a small drift from converting the shape
    // a second time would show.
    EXPECT_EQ(std::memcmp(&lv::text_data(two)->shapeF, &shape, sizeof shape), 0);
}

// QuickDraw keeps some process-wide state after its first use; the leak check of this
// document counts from there.
void warm_up_quickdraw()
{
    Rect r { 0, 0, 4, 4 };
    GWorldPtr world = nullptr;
    // The current port is saved before a new one is set. If the world cannot be made the function
    // returns with the port untouched.
    CGrafPtr port;
    GDHandle device;
    GetGWorld(&port, &device);
    if (NewGWorld(&world, 32, &r, nullptr, nullptr, 0) != noErr)
        return;
    SetGWorld(world, nullptr);
    // While a picture is open, PaintRect is recorded and not painted; DrawPicture then plays it,
    // so both recording and playback have had their first use.
    PicHandle pic = OpenPicture(&r);
    PaintRect(&r);
    ClosePicture();
    DrawPicture(pic, &r);
    KillPicture(pic);
    // The old port comes back before the world is disposed, so the current port never refers to a
    // freed world.
    SetGWorld(port, device);
    DisposeGWorld(world);
}

TEST_F(DrawObjectsTest, PictureObjectsDrawTheirPictures)
{
    warm_up_quickdraw();
    // Handles that QuickDraw keeps from the warm-up are now part of the baseline and do not count
    // as leaks of this test.
    m_handles = lv::live_handle_count();
    Rect bounds { 0, 0, 40, 40 };
    GWorldPtr world = nullptr;
    ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
    CGrafPtr savedPort;
    GDHandle savedDevice;
    GetGWorld(&savedPort, &savedDevice);
    SetGWorld(world, nullptr);
    // A new world's pixels are not relied on; erasing makes them white, which the check outside
    // the object needs.
    EraseRect(&bounds);
    Rect frame { 0, 0, 10, 10 };
    PicHandle pic = OpenPicture(&frame);
    PaintRect(&frame);
    ClosePicture();
    ASSERT_EQ(NewObject(Rect { 20, 20, 30, 30 }, kPictureObject, pic, true, 0), 1);
    draw();
    RGBColor inside, outside;
    // GetCPixel takes h before v. Pixel 25, 25 lies in the object's 20 to 30 square and must be
    // black; 5, 5 lies outside and must stay white.
    GetCPixel(25, 25, &inside);
    GetCPixel(5, 5, &outside);
    // Both pixels have been read into locals by now, so the world can go before the checks.
    SetGWorld(savedPort, savedDevice);
    DisposeGWorld(world);
    EXPECT_EQ(inside.red, 0);
    EXPECT_EQ(outside.red, 0xFFFF);
}


// ---- Interrupted drawing, the busy cursor and the follow-up steps ----------------------

class InteractiveDrawTest : public DrawObjectsTest {
protected:
    void SetUp() override
    {
        DrawObjectsTest::SetUp();
        lv::input::begin_script();
    }
    void TearDown() override
    {
        lv::input::end_script();
        // Tests here leave these globals, the copied areas and the progress state changed, and a
        // failed ASSERT ends a test early, so the reset belongs in teardown.
        gBusyCursorActive = 0;
        gCurrentTool = 0;
        gCopyEachObjectToWindow = 0;
        lv::reset_copied_object_areas();
        lv::reset_progress();
        DrawObjectsTest::TearDown();
    }
    // Three panels that need rendering, and a group whose bounds are out of date.
    void make_scene()
    {
        m_end = make(kGroupEndMarker, { 0, 0, 1, 1 });
        ObjectRecHandle member = make(kPanelObject, { 5, 5, 50, 60 });
        m_begin = make(kGroupBeginMarker, { 0, 0, 1, 1 });
        for (ObjectRecHandle h : { m_end, member, m_begin })
            (*h)->set_groupingLevel(1);
        (*m_begin)->set_needsPictMade(1);
        // Made after the group, m_a and m_b lie in front of it. The drawing order is therefore
        // member, m_a, m_b, and the markers themselves are not rendered.
        m_a = make(kPanelObject, { 100, 100, 120, 130 });
        m_b = make(kTextObject, { 200, 100, 220, 130 });
        for (ObjectRecHandle h : { member, m_a, m_b })
            (*h)->set_needsPictMade(1);
    }
    // The tolerance goes in and out: an abandoned drawing overwrites it with -1, otherwise it
    // keeps its value. The result is 1 either way.
    SInt16 draw_with_tolerance(SInt32* tolerance, Point start)
    {
        return DrawAllObjects(100, 200, nullptr, nullptr, 0, false, false, tolerance, start, 0, nullptr);
    }
    ObjectRecHandle m_end, m_begin, m_a, m_b;
};

TEST_F(InteractiveDrawTest, MovingTheMouseBeyondTheToleranceAbandonsTheDrawing)
{
    make_scene();
    const Point start { 300, 400 };
    struct Case {
        const char* what;
        Point mouse;
        SInt32 tolerance;
        bool abandoned;
    };
    // Points are v, then h. The third case is 3 off on both axes, about 4.2 in a straight line,
    // and still counts as within 3: each axis is measured on its own.
    const Case cases[] = {
        { "4 px across with tolerance 3", { 300, 404 }, 3, true },
        { "4 px up with tolerance 3", { 296, 400 }, 3, true },
        { "3 px across and down is within it", { 303, 397 }, 3, false },
        { "tolerance 0 and a still mouse", { 300, 400 }, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (*m_begin)->set_needsPictMade(1);
        (*m_begin)->totalImageRect = { 0, 0, 1, 1 };
        // A completed drawing stores 1, so 7 shows whether the flag was written at all.
        gLastDrawComplete = 7;
        m_recorder.drawn.clear();
        lv::input::set_mouse(c.mouse);
        SInt32 tolerance = c.tolerance;
        EXPECT_EQ(draw_with_tolerance(&tolerance, start), 1);
        if (c.abandoned) {
            EXPECT_TRUE(m_recorder.drawn.empty()) << "stops before the first object";
            EXPECT_EQ(tolerance, -1);
            EXPECT_EQ((*m_begin)->needsPictMade(), 1u) << "the group pass is skipped";
            EXPECT_EQ(gLastDrawComplete, 7) << "the completion flag is left alone";
        } else {
            EXPECT_EQ(m_recorder.drawn.size(), 3u);
            EXPECT_EQ(tolerance, c.tolerance);
            EXPECT_EQ((*m_begin)->needsPictMade(), 0u);
            EXPECT_EQ(gLastDrawComplete, 1);
        }
    }

    // The mouse leaving while objects are drawn stops the walk at the next object.
    m_recorder.drawn.clear();
    lv::input::set_mouse(start);
    // The hook moves the mouse 20 down, far beyond 3, once the first object has been rendered.
    // That object stays in the record and the next one is not begun.
    m_recorder.after = [](ObjectRecHandle) { lv::input::set_mouse(Point { 320, 400 }); };
    SInt32 tolerance = 3;
    draw_with_tolerance(&tolerance, start);
    EXPECT_EQ(m_recorder.drawn.size(), 1u);
    EXPECT_EQ(tolerance, -1);
}

TEST_F(InteractiveDrawTest, BusyCursorStartedWhileDrawingIsStoppedAfterwards)
{
    gBusyCursorEnabled = 1;
    StartBusyCursor(); // the cursor frames are loaded once for the process
    StopBusyCursor();
    // The start and stop above have loaded the cursor frames, so the new baseline includes them.
    m_handles = lv::live_handle_count();
    make_scene();
    m_recorder.after = [](ObjectRecHandle) { StartBusyCursor(); };
    draw();
    EXPECT_EQ(gBusyCursorActive, 0) << "drawing stops the cursor it did not find running";
    StartBusyCursor();
    ASSERT_EQ(gBusyCursorActive, 1);
    // The hook still calls StartBusyCursor() during this drawing; as the cursor was already
    // running, the drawing must not take it for its own.
    draw();
    EXPECT_EQ(gBusyCursorActive, 1) << "a cursor running before the drawing keeps running";
}

TEST_F(InteractiveDrawTest, MarkedOnlyWithNothingMarkedStillUpdatesGroups)
{
    make_scene();
    // No object is marked, so no rendering takes place, yet the group pass does not depend on
    // marks and must still bring the bounds up to date.
    draw(true);
    EXPECT_TRUE(m_recorder.drawn.empty());
    EXPECT_EQ((*m_begin)->needsPictMade(), 0u);
    EXPECT_EQ((*m_begin)->totalImageRect.right, 60);
}

TEST_F(InteractiveDrawTest, HiddenObjectIsSkippedAndTheActiveObjectComesBack)
{
    ObjectRecHandle hidden = make(kPanelObject, { 0, 0, 40, 40 });
    ObjectRecHandle other = make(kPictureObject, { 50, 50, 90, 90 }); // nothing to render
    (*hidden)->set_needsPictMade(1);
    (*hidden)->set_hidden(1);
    // Other is not rendered, so it never becomes active through the drawing itself; finding it
    // active afterwards means it was kept or put back.
    SetActiveObject(other);
    draw();
    EXPECT_TRUE(m_recorder.drawn.empty());
    EXPECT_TRUE(gCurObjectHandle == other);
    // The rendered object is made active by the renderer; the caller's comes back.
    (*hidden)->set_hidden(0);
    draw();
    ASSERT_EQ(m_recorder.drawn.size(), 1u);
    EXPECT_TRUE(gCurObjectHandle == other);
}

TEST_F(InteractiveDrawTest, PathEditingStartsAgainOnlyForPathTools)
{
    // The active flag and the current object are set apart on purpose: selected carries the flag
    // while active is current. Starting path editing again shows as the current object changing to
    // the flagged one.
    ObjectRecHandle selected = make(kPanelObject, { 0, 0, 40, 40 }, false);
    ObjectRecHandle active = make(kPanelObject, { 50, 50, 90, 90 }, false);
    (*selected)->set_active(1);
    (*active)->set_active(0);
    struct Case {
        SInt32 tool;
        bool flag;
        bool restarted;
    };
    // Both conditions are needed: the direct selection tool does nothing without the flag, and the
    // mover tool or 30 does nothing with it.
    for (Case c : { Case { kMoverTool, true, false }, Case { kDirectSelectionTool, false, false },
             Case { kDirectSelectionTool, true, true }, Case { 44, true, true }, Case { 30, true, false } }) {
        // A restarted case leaves selected current, so each round begins by setting active again.
        SetActiveObject(active);
        gCurrentTool = c.tool;
        draw(false, c.flag);
        EXPECT_EQ(gCurObjectHandle == selected, c.restarted) << "tool " << c.tool << " flag " << c.flag;
    }
}

TEST_F(InteractiveDrawTest, EachRenderedObjectIsCopiedToTheWindowWhenAsked)
{
    make_scene();
    draw();
    EXPECT_TRUE(lv::copied_object_areas().empty());
    gCopyEachObjectToWindow = 1;
    (*m_b)->totalImageRect = { 190, 95, 230, 140 };
    for (ObjectRecHandle h : { m_a, m_b })
        (*h)->set_needsPictMade(1);
    m_recorder.drawn.clear();
    // The front-most object fails, so the member and m_a are rendered and copied before the walk
    // ends: three renderings, two copies.
    m_recorder.failOn = m_b;
    draw();
    ASSERT_EQ(m_recorder.drawn.size(), 3u);
    ASSERT_EQ(lv::copied_object_areas().size(), 2u) << "the failed rendering is not copied";
    // Entry 0 is the group's member, which is drawn first; entry 1 is m_a.
    EXPECT_EQ(lv::copied_object_areas()[1].left, (*m_a)->totalImageRect.left);
    EXPECT_EQ(lv::copied_object_areas()[1].bottom, (*m_a)->totalImageRect.bottom);
}

TEST_F(InteractiveDrawTest, CacheRebuildReportsProgressAndStopsOnCancel)
{
    make_scene();
    // The markers are flagged too but are not rendered, so three objects are expected and not
    // five.
    for (ObjectRecHandle h = gTopObjectHandle; h; h = (*h)->NextObjectRecH)
        (*h)->set_needsCacheReMade(1);
    gProgressShown = 1;
    gCacheRenderOption = 3;
    // Neither 3 nor 0, so the check below also proves that the hook ran.
    UInt8 optionSeen = 9;
    m_recorder.after = [&](ObjectRecHandle) { optionSeen = gCacheRenderOption; };
    // This phase has the stretch from 20 to 60 of the progress bar. The cache option is cleared
    // for the renderings and put back to 3 afterwards.
    EXPECT_EQ(RebuildAllObjectCaches(20, 60, 0, 0), 1);
    EXPECT_EQ(m_recorder.drawn.size(), 3u);
    EXPECT_EQ(optionSeen, 0) << "caches are made with the option cleared";
    EXPECT_EQ(gCacheRenderOption, 3);
    EXPECT_EQ(gProgressRange.start, 20);
    EXPECT_EQ(lv::progress_bar_value(), 60) << "the last of three objects ends the phase";

    // Escape pressed while the first object renders ends the rebuild.
    for (ObjectRecHandle h = gTopObjectHandle; h; h = (*h)->NextObjectRecH)
        (*h)->set_needsCacheReMade(1);
    m_recorder.drawn.clear();
    // The key arrives after the first rendering, so that object is recorded, the walk stops before
    // the second, and the result turns from 1 to 0.
    m_recorder.after = [](ObjectRecHandle) { lv::input::key_down(kVK_Escape, 0x1B); };
    EXPECT_EQ(RebuildAllObjectCaches(0, 100, 0, 0), 0);
    EXPECT_EQ(m_recorder.drawn.size(), 1u);
    EXPECT_EQ(gCancelLatched, 1);
    // A latched cancel stops the next rebuild before it renders anything.
    m_recorder.drawn.clear();
    EXPECT_EQ(RebuildAllObjectCaches(0, 100, 0, 0), 0);
    EXPECT_TRUE(m_recorder.drawn.empty());
}

// ---- Pictures: frame objects, masks, image objects in Quartz, output -------------------

// A 10 x 10 picture: its top-left quarter red, its bottom row blue, the rest untouched.
PicHandle make_marked_picture()
{
    Rect frame { 0, 0, 10, 10 };
    CGrafPtr savedPort;
    GDHandle savedDevice;
    GetGWorld(&savedPort, &savedDevice);
    // A picture is recorded in the current port, so a 32-bit world is made current for it; the
    // colours then do not depend on the port the caller had.
    GWorldPtr world = nullptr;
    EXPECT_EQ(NewGWorld(&world, 32, &frame, nullptr, nullptr, 0), noErr);
    SetGWorld(world, nullptr);
    PicHandle pic = OpenPicture(&frame);
    RGBColor red { 0xFFFF, 0, 0 }, blue { 0, 0, 0xFFFF };
    RGBForeColor(&red);
    Rect quarter { 0, 0, 5, 5 };
    PaintRect(&quarter);
    RGBForeColor(&blue);
    // Only row 9. The picture's pixel 2, 2 is thus red, 6, 6 is untouched and 7, 9 is blue, which
    // the tests below rely on.
    Rect bottom { 9, 0, 10, 10 };
    PaintRect(&bottom);
    ForeColor(blackColor);
    ClosePicture();
    SetGWorld(savedPort, savedDevice);
    DisposeGWorld(world);
    // The caller takes the picture over and either gives it to an object or kills it.
    return pic;
}

// An erased off-screen world that is the current port while it lives. The destructor puts back the
// port found at construction, so nested worlds must end in reverse order, as locals do.
struct World {
    GWorldPtr world = nullptr;
    CGrafPtr savedPort = nullptr;
    GDHandle savedDevice = nullptr;
    explicit World(Rect bounds, short depth = 32)
    {
        GetGWorld(&savedPort, &savedDevice);
        EXPECT_EQ(NewGWorld(&world, depth, &bounds, nullptr, nullptr, 0), noErr);
        SetGWorld(world, nullptr);
        EraseRect(&bounds);
    }
    ~World()
    {
        SetGWorld(savedPort, savedDevice);
        DisposeGWorld(world);
    }
    // Copies the pixels out, so the result can outlive the world. Pixels are read as 32-bit
    // values, so the world must have been made with a depth of 32.
    lv::test::Image image() const
    {
        PixMapHandle pm = GetGWorldPixMap(world);
        const Rect& b = (*pm)->bounds;
        lv::test::Image out(b.right - b.left, b.bottom - b.top);
        const auto* base = reinterpret_cast<const UInt8*>(GetPixBaseAddr(pm));
        // Rows are stepped by the pixel map's row bytes, which can exceed the width times 4. The
        // top byte is forced to 0xFF so that pixels compare with opaque constants: red reads
        // 0xFFFF0000.
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                out.at(x, y) = 0xFF000000u
                    | reinterpret_cast<const UInt32*>(base + std::size_t(y) * std::size_t(GetPixRowBytes(pm)))[x];
        return out;
    }
};

TEST_F(DrawObjectsTest, FrameObjectsAndGroupMarkersDrawNothing)
{
    warm_up_quickdraw();
    KillPicture(make_marked_picture()); // colour pictures keep some state of their own
    m_handles = lv::live_handle_count();
    World w(Rect { 0, 0, 40, 40 });
    const lv::test::Image blank = w.image();
    ObjectRecHandle frame = make(kFrameObject, { 0, 0, 40, 40 });
    ObjectRecHandle marker = make(kGroupBeginMarker, { 0, 0, 40, 40 });
    // The handles are overwritten next, so they must be empty or a picture would be lost.
    ASSERT_FALSE((*frame)->thePicHandle);
    ASSERT_FALSE((*marker)->thePicHandle);
    (*frame)->thePicHandle = make_marked_picture();
    (*marker)->thePicHandle = make_marked_picture();
    draw();
    EXPECT_TRUE(m_recorder.drawn.empty());
    EXPECT_TRUE(lv::test::ImagesMatch("frame-and-marker", w.image().view(), blank.view()));
    KillPicture(PicHandle((*marker)->thePicHandle)); // markers own no picture
    (*marker)->thePicHandle = nullptr;
}

TEST_F(DrawObjectsTest, PictureObjectPaintsItsCoverageIntoTheMaskWorld)
{
    warm_up_quickdraw();
    m_handles = lv::live_handle_count();
    Rect bounds { 0, 0, 30, 30 };
    World mask(bounds);
    // Made after the mask, so w is the current port during the drawing and is torn down first.
    World w(bounds);
    ASSERT_EQ(NewObject(Rect { 10, 10, 20, 20 }, kPictureObject, make_marked_picture(), true, 0), 1);
    DrawAllObjects(100, 200, w.world, mask.world, 0, false, false, nullptr, Point {}, 0, nullptr);
    const lv::test::Image m = mask.image();
    // The painted parts of the picture (the red quarter and the blue row) are black in
    // the mask; what the picture left untouched stays white.
    EXPECT_EQ(m.pixels[std::size_t(12 * 30 + 12)], 0xFF000000u);
    // The index is row times width plus column. Row 19, column 17 is 9, 7 inside the object, on
    // the blue row; 16, 16 is 6, 6 inside it, untouched; 5, 5 is outside it.
    EXPECT_EQ(m.pixels[std::size_t(19 * 30 + 17)], 0xFF000000u);
    EXPECT_EQ(m.pixels[std::size_t(16 * 30 + 16)], 0xFFFFFFFFu);
    EXPECT_EQ(m.pixels[std::size_t(5 * 30 + 5)], 0xFFFFFFFFu);
    EXPECT_EQ(w.image().pixels[std::size_t(12 * 30 + 12)], 0xFFFF0000u);
}

TEST_F(DrawObjectsTest, ImageObjectInAQuartzContextLandsWhereQuickDrawPutsIt)
{
    warm_up_quickdraw();
    m_handles = lv::live_handle_count();
    ScalingScrollerData view {};
    // The window refers to the local view through this registration, so it is undone at the end of
    // the test.
    m_block->wDocumentWindow.wScalingScrollerData = lv::register_scaling_scroller(&view);
    const Rect place { 12, 8, 32, 28 }; // the 10 x 10 picture at twice its size
    ASSERT_EQ(NewObject(place, kImageObjectA, make_marked_picture(), true, 0), 1);
    ObjectRecHandle h = gTopObjectHandle;
    struct Case {
        const char* name;
        double zoom;
        Point scroll;
        Rect expectedPlace;
    };
    // Zoom multiplies the place, so 12, 8, 32, 28 becomes 24, 16, 64, 56 at 2.0. Scrolling by v 6,
    // h 10 adds to it: the top 12 and the left 8 both become 18.
    const Case cases[] = {
        { "image-at-100", 1.0, { 0, 0 }, place },
        { "image-at-200", 2.0, { 0, 0 }, { 24, 16, 64, 56 } },
        { "image-scrolled", 1.0, { 6, 10 }, { 18, 18, 38, 38 } },
    };
    for (const Case& c : cases) {
        view.wZoomPercent = SInt32(c.zoom * 100);
        view.wPageZoomFactor = c.zoom;
        // The page offset is the pasteboard margin less the scroll values.
        view.wCurHVal = kPasteboardMargin - c.scroll.h;
        view.wCurVVal = kPasteboardMargin - c.scroll.v;
        World expected(Rect { 0, 0, 70, 70 });
        DrawPicture(PicHandle((*h)->thePicHandle), &c.expectedPlace);

        lv::test::Image actual(70, 70);
        CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
        // The context draws straight into the image's own pixels, at 4 bytes each, so nothing has
        // to be copied back.
        CGContextRef context = CGBitmapContextCreate(actual.pixels.data(), 70, 70, 8, 70 * 4, rgb,
            kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host);
        CGColorSpaceRelease(rgb);
        ASSERT_TRUE(context);
        // The page view's context runs top-down, as QuickDraw does.
        CGContextTranslateCTM(context, 0, 70);
        // With the shift above, this turns y into 70 - y: a top edge at 12 goes to 58 from the
        // bottom, which is row 12 counted from the top.
        CGContextScaleCTM(context, 1, -1);
        DrawPictureObject(h, nullptr, context);
        CGContextRelease(context);
        EXPECT_TRUE(lv::test::ImagesMatch(c.name, actual.view(), expected.image().view(), 0, true));

        // Without a context, or while printing, the picture goes to the port.
        gPrintingInProgress = 1;
        World printed(Rect { 0, 0, 70, 70 });
        rgb = CGColorSpaceCreateDeviceRGB();
        // Its size does not matter: it is there so that a context is passed while printing and
        // must be passed over.
        CGContextRef unused = CGBitmapContextCreate(nullptr, 4, 4, 8, 16, rgb,
            kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host);
        CGColorSpaceRelease(rgb);
        ASSERT_TRUE(unused);
        DrawPictureObject(h, nullptr, unused);
        CGContextRelease(unused);
        gPrintingInProgress = 0;
        // The picture is expected at the object's own place in every case, so neither zoom nor
        // scrolling applies when printing.
        EXPECT_EQ(printed.image().at(place.left + 1, place.top + 1), 0xFFFF0000u) << c.name;
    }
    lv::unregister_scaling_scroller(m_block->wDocumentWindow.wScalingScrollerData);
}

TEST_F(DrawObjectsTest, OutputDrawingMapsPrintsAndTiles)
{
    warm_up_quickdraw();
    m_handles = lv::live_handle_count();
    ASSERT_EQ(NewObject(Rect { 10, 20, 20, 30 }, kPictureObject, make_marked_picture(), true, 0), 1);
    ObjectRecHandle h = gTopObjectHandle;
    struct Case {
        const char* what;
        bool printing, keepRects, tiled;
        Point red; // a pixel of the red quarter in the output
        Point white;
    };
    // Printing maps the page 0..100 onto 0..200: the 10 x 10 picture is drawn 20 x 20 at
    // the object's own corner; tiling moves it back by the tile offset.
    const Case cases[] = {
        { "plain", false, false, false, { 12, 22 }, { 17, 22 } },
        { "printing", true, false, false, { 17, 22 }, { 31, 22 } },
        { "printing, rectangles kept", true, true, false, { 12, 22 }, { 17, 22 } },
        { "printing tiled", true, false, true, { 12, 17 }, { 27, 17 } },
    };
    // Row 17, column 22 tells the sizes apart: drawn 10 high from row 10, the picture is untouched
    // there and the pixel white; drawn 20 high, the red quarter reaches row 19 and covers it.
    for (const Case& c : cases) {
        World w(Rect { 0, 0, 60, 60 });
        gPrintingInProgress = c.printing;
        gPrintKeepsObjectRects = c.keepRects;
        gTiledPrinting = c.tiled;
        gPrintSourceRect = { 0, 0, 100, 100 };
        gPrintDestRect = { 0, 0, 200, 200 };
        // Points are v, then h: 5 across moves the left edge from 20 to 15, so column 17 turns red
        // only in the tiled case.
        gPrintTileOffset = { 0, 5 };
        gPictureDrawnToOutput = 0;
        DrawPictureObjectForOutput(h, false);
        // Cleared straight after the drawing, so printing mode does not carry over into later
        // drawings.
        gPrintingInProgress = gPrintKeepsObjectRects = gTiledPrinting = 0;
        const lv::test::Image out = w.image();
        EXPECT_EQ(out.pixels[std::size_t(c.red.v * 60 + c.red.h)], 0xFFFF0000u) << c.what;
        EXPECT_EQ(out.pixels[std::size_t(c.white.v * 60 + c.white.h)], 0xFFFFFFFFu) << c.what;
        EXPECT_EQ(gPictureDrawnToOutput, 1) << c.what;
    }
}

TEST_F(DrawObjectsTest, StoredPicturesDrawnMappedToThePage)
{
    warm_up_quickdraw();
    KillPicture(make_marked_picture());
    m_handles = lv::live_handle_count();
    set_zoom(200); // the view is twice the page: pictures come out at half their place
    ASSERT_EQ(NewObject(Rect { 20, 20, 40, 40 }, kPictureObject, make_marked_picture(), true, 0), 1);
    ObjectRecHandle stale = gTopObjectHandle;
    ASSERT_EQ(NewObject(Rect { 60, 60, 80, 80 }, kPictureObject, make_marked_picture(), true, 0), 1);
    ObjectRecHandle current = gTopObjectHandle;
    (*stale)->set_needsPictMade(1);
    (*current)->set_needsPictMade(0);
    for (bool all : { false, true }) {
        World w(Rect { 0, 0, 50, 50 });
        // At half size the stale object covers 10 to 20 and the current one 30 to 40. With false
        // only the one whose picture needs making is drawn; with true both are, so pixel 31, 31
        // turns red.
        DrawObjectPicturesMapped(all);
        lv::test::Image out = w.image();
        EXPECT_EQ(out.at(11, 11), 0xFFFF0000u) << all;
        EXPECT_EQ(out.at(16, 16), 0xFFFFFFFFu) << all;
        EXPECT_EQ(out.at(31, 31), all ? 0xFFFF0000u : 0xFFFFFFFFu) << all;
    }
}

}
