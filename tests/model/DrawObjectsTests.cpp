#include "DocumentFixture.h"
#include "model/DrawObjects.h"
#include "model/ObjectAccess.h"
#include "platform/quickdraw/QDOffscreen.h"

#include <vector>

namespace {

using lv::test::DocumentTest;

// A renderer that records what it was asked to draw, in order.
struct Recorder {
    std::vector<ObjectRecHandle> drawn;
    ObjectRecHandle failOn;
    static OSErr observe(ObjectRecHandle h, void* self)
    {
        auto* r = static_cast<Recorder*>(self);
        r->drawn.push_back(h);
        return h == r->failOn ? OSErr(-1) : noErr;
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
        lv::set_draw_observer(nullptr, nullptr);
        DocumentTest::TearDown();
    }
    void draw(bool markedOnly = false)
    {
        DrawAllObjects(100, 200, nullptr, nullptr, 0, false, markedOnly, nullptr, Point {}, 0, nullptr);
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
    for (ObjectRecHandle h : { back, hidden, deleted, front })
        (*h)->set_needsPictMade(1);
    SetActiveObject(back);
    draw();
    ASSERT_EQ(m_recorder.drawn.size(), 2u);
    EXPECT_TRUE(m_recorder.drawn[0] == back);
    EXPECT_TRUE(m_recorder.drawn[1] == front);
    EXPECT_TRUE(gCurObjectHandle == back) << "drawing leaves the active object as it was";
    EXPECT_EQ(gLastDrawComplete, 1);
    (void)frame;
}

TEST_F(DrawObjectsTest, MarkedOnlyAndFailures)
{
    ObjectRecHandle a = make(kPanelObject);
    ObjectRecHandle b = make(kPanelObject);
    ObjectRecHandle c = make(kPanelObject);
    for (ObjectRecHandle h : { a, b, c })
        (*h)->set_needsPictMade(1);
    (*b)->set_marked(1);
    draw(true);
    ASSERT_EQ(m_recorder.drawn.size(), 1u);
    EXPECT_TRUE(m_recorder.drawn[0] == b);

    // A rendering failure ends the walk; the group pass still runs.
    ObjectRecHandle end = make(kGroupEndMarker, { 0, 0, 1, 1 });
    ObjectRecHandle member = make(kPanelObject, { 5, 5, 50, 60 });
    ObjectRecHandle begin = make(kGroupBeginMarker, { 0, 0, 1, 1 });
    for (ObjectRecHandle h : { end, member, begin })
        (*h)->set_groupingLevel(1);
    (*begin)->set_needsPictMade(1);
    m_recorder.drawn.clear();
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
    for (ObjectRecHandle h : { one, two }) {
        (*h)->set_needsPictMade(1);
        lv::text_data(h)->shape.topPt1 = { 0, 180 };
        lv::text_data(h)->shapeF.arcExtent = 180;
    }
    draw();
    EXPECT_EQ((*one)->type(), unsigned(kCircleTextObject));
    EXPECT_EQ((*two)->type(), unsigned(kTextObject));
    EXPECT_EQ(lv::text_data(two)->shapeF.IsCircleRec, 0);
    EXPECT_EQ(lv::text_data(two)->shapeF.doubleBeziers(), 1u);
    EXPECT_EQ(lv::text_data(two)->shapeF.customized, 1);
}

// QuickDraw keeps some process-wide state after its first use; the leak check of this
// document counts from there.
void warm_up_quickdraw()
{
    Rect r { 0, 0, 4, 4 };
    GWorldPtr world = nullptr;
    CGrafPtr port;
    GDHandle device;
    GetGWorld(&port, &device);
    if (NewGWorld(&world, 32, &r, nullptr, nullptr, 0) != noErr)
        return;
    SetGWorld(world, nullptr);
    PicHandle pic = OpenPicture(&r);
    PaintRect(&r);
    ClosePicture();
    DrawPicture(pic, &r);
    KillPicture(pic);
    SetGWorld(port, device);
    DisposeGWorld(world);
}

TEST_F(DrawObjectsTest, PictureObjectsDrawTheirPictures)
{
    warm_up_quickdraw();
    m_handles = lv::live_handle_count();
    Rect bounds { 0, 0, 40, 40 };
    GWorldPtr world = nullptr;
    ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
    CGrafPtr savedPort;
    GDHandle savedDevice;
    GetGWorld(&savedPort, &savedDevice);
    SetGWorld(world, nullptr);
    EraseRect(&bounds);
    Rect frame { 0, 0, 10, 10 };
    PicHandle pic = OpenPicture(&frame);
    PaintRect(&frame);
    ClosePicture();
    ASSERT_EQ(NewObject(Rect { 20, 20, 30, 30 }, kPictureObject, pic, true, 0), 1);
    draw();
    RGBColor inside, outside;
    GetCPixel(25, 25, &inside);
    GetCPixel(5, 5, &outside);
    SetGWorld(savedPort, savedDevice);
    DisposeGWorld(world);
    EXPECT_EQ(inside.red, 0);
    EXPECT_EQ(outside.red, 0xFFFF);
}

}
