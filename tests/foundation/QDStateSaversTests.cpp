// The QuickDraw state savers put back what they saved, on every exit.
#include "foundation/QDStateSavers.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/files/Files.h"
#include "platform/files/Resources.h"
#include "support/ImagePredicate.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Owns an offscreen world for one test. Declare it before any saver that refers to it: locals are
// destroyed in reverse order, so the saver restores the port while the world still exists.
struct World {
    GWorldPtr w = nullptr;
    explicit World(Rect r = { 0, 0, 20, 30 }) { NewGWorld(&w, 32, &r, nullptr, nullptr, 0); }
    ~World() { DisposeGWorld(w); }
};

// Returns only the bounding box of the current clip, which describes it fully as long as the clip
// is a rectangle.
Rect clip_bounds()
{
    StRegion r;
    GetClip(r);
    Rect b;
    GetRegionBounds(r, &b);
    return b;
}

bool same(const Rect& a, const Rect& b) { return EqualRect(&a, &b); }

TEST(StSaveGWorldTests, RestoresWorldIncludingNoWorld)
{
    World a, b;
    SetGWorld(nullptr, nullptr);
    {
        StSaveGWorld save(a.w);
        CGrafPtr now;
        GetGWorld(&now, nullptr);
        EXPECT_EQ(now, a.w);
    }
    // No world was current: none is current afterwards.
    CGrafPtr now;
    GetGWorld(&now, nullptr);
    EXPECT_EQ(now, nullptr);
    SetGWorld(b.w, nullptr);
    try {
        StSaveGWorld save(a.w);
        // Unwinding destroys the saver before the handler runs, so b must be current again by the
        // check below.
        throw std::runtime_error("leave");
    } catch (const std::runtime_error&) {
    }
    GetGWorld(&now, nullptr);
    EXPECT_EQ(now, b.w);
    {
        // Without an argument the saver only remembers the current world; the switch is made by
        // the next line.
        StSaveGWorld save;
        SetGWorld(a.w, nullptr);
    }
    GetGWorld(&now, nullptr);
    EXPECT_EQ(now, b.w);
    {
        // Restore() puts the saved world back early and the destructor does it again.
        StSaveGWorld save(a.w);
        EXPECT_EQ(save.SavedPort(), b.w);
        save.Restore();
        GetGWorld(&now, nullptr);
        EXPECT_EQ(now, b.w);
        // Switching away again gives the destructor something to undo; otherwise its second
        // restore could not be told from doing nothing.
        SetGWorld(a.w, nullptr);
    }
    GetGWorld(&now, nullptr);
    EXPECT_EQ(now, b.w);
    // Leaves no port current before a and b are disposed of at the end of the test.
    SetGWorld(nullptr, nullptr);
}

TEST(StRegionTests, OwnershipCopiesAndNullAssignment)
{
    StRegion a(Rect { 0, 0, 10, 10 });
    StRegion copy(a);
    EXPECT_NE(copy.region, a.region);
    EXPECT_TRUE(EqualRgn(copy, a));
    // Assigning null leaves a valid empty region in place of a null handle, so the object can
    // still be passed to region calls.
    a = RgnHandle(nullptr);
    EXPECT_TRUE(a.region);
    EXPECT_TRUE(EmptyRgn(a));
    RgnHandle kept;
    {
        StRegion temp(1, 2, 3, 4);
        // Release passes ownership out, so the destructor of temp must leave the handle alive. The
        // four arguments run left, top, right, bottom, as the bounds below show.
        kept = temp.Release();
    }
    EXPECT_TRUE(lv::is_live_handle(kept));
    Rect b;
    GetRegionBounds(kept, &b);
    EXPECT_EQ(b.left, 1);
    EXPECT_EQ(b.bottom, 4);
    StRegion adopter;
    // Adopt takes the handle itself, not a copy, and adopter is then responsible for it.
    adopter.Adopt(kept);
    EXPECT_EQ(adopter.region, kept);
    adopter.Adopt(nullptr);
    ASSERT_TRUE(adopter.region);
    EXPECT_TRUE(EmptyRgn(adopter));
    // Even with false passed, the new object owns the handle that copy gave up.
    StRegion adopted(copy.Release(), false);
    EXPECT_TRUE(adopted.owned);
}

TEST(StRegionTests, RecorderClosesIntoANewRegion)
{
    World w;
    StSaveGWorld save(w.w);
    RgnHandle target = nullptr;
    {
        // Recording goes through the current port, hence the world set above. The region is handed
        // to target when the recorder goes out of scope, so it can only be examined after the
        // block.
        StRegionRecorder rec(&target);
        Rect r = { 2, 3, 5, 9 };
        FrameRect(&r);
    }
    ASSERT_TRUE(target);
    Rect b;
    GetRegionBounds(target, &b);
    EXPECT_TRUE(same(b, Rect { 2, 3, 5, 9 }));
    DisposeRegion(&target);
    EXPECT_FALSE(target);
}

TEST(StSaveClipTests, NullClipClipsEverythingUntilTheEnd)
{
    World w;
    StSaveGWorld save(w.w);
    Rect start = { 1, 1, 10, 10 };
    ClipRect(&start);
    {
        StSaveClip clip(RgnHandle(nullptr));
        StRegion now;
        GetClip(now);
        EXPECT_TRUE(EmptyRgn(now));
        // The intersection starts from the saved clip, not from the empty current one: {1, 1, 10,
        // 10} and {5, 5, 20, 20} share {5, 5, 10, 10}.
        clip.IntersectWithRect(Rect { 5, 5, 20, 20 });
        EXPECT_TRUE(same(clip_bounds(), Rect { 5, 5, 10, 10 }));
        // Again the saved clip is the starting point. Taking columns 1 to 5 off {1, 1, 10, 10}
        // leaves {1, 5, 10, 10}; working from the previous result would have kept the top at 5.
        clip.SubtractRect(Rect { 1, 1, 10, 5 });
        EXPECT_TRUE(same(clip_bounds(), Rect { 1, 5, 10, 10 }));
    }
    EXPECT_TRUE(same(clip_bounds(), start));
    // This static call saves nothing, so its narrowed clip stays in force after it returns.
    StSaveClip::ClipIntersectRect(Rect { 0, 0, 4, 4 });
    EXPECT_TRUE(same(clip_bounds(), Rect { 1, 1, 4, 4 }));
    OpenClip();
    EXPECT_TRUE(same(clip_bounds(), Rect { -32768, -32768, 32767, 32767 }));
}

TEST(StSaveColorsAndPenTests, RestoresColoursAndPen)
{
    World w;
    StSaveGWorld save(w.w);
    RGBColor red = { 0xFFFF, 0, 0 };
    RGBForeColor(&red);
    PenSize(3, 4);
    MoveTo(7, 8);
    {
        StSaveColorsAndPen s;
        // Normalize is static and changes the port directly; s is what brings red and the pen
        // back.
        StSaveColorsAndPen::Normalize();
        PenSize(1, 1);
        MoveTo(0, 0);
        RGBColor fg;
        GetForeColor(&fg);
        EXPECT_EQ(fg.red, 0);
    }
    RGBColor fg;
    GetForeColor(&fg);
    EXPECT_EQ(fg.red, 0xFFFF);
    Point p, size;
    GetPen(&p);
    GetPortPenSize(w.w, &size);
    EXPECT_EQ(p.h, 7);
    EXPECT_EQ(size.v, 4);
    RGBColor pair[2];
    GetForeAndBackColors(pair);
    EXPECT_EQ(pair[0].red, 0xFFFF);
    // Index 0 is the foreground and 1 the background. Full green can only come from the white
    // background, as the red foreground has none.
    EXPECT_EQ(pair[1].green, 0xFFFF);
}

TEST(StSetPortTests, TargetsAndRestores)
{
    World a, b;
    SetPort(a.w);
    {
        // A null port means stay where you are, not switch to no port.
        StSetPort keep(nullptr);
        EXPECT_EQ(GetCurrentPort(), a.w);
    }
    {
        StSetPort other(b.w);
        EXPECT_EQ(GetCurrentPort(), b.w);
    }
    EXPECT_EQ(GetCurrentPort(), a.w);
    SetPort(nullptr);
}

TEST(PortHelpers, CurrentWindowIsTheWindowOfTheCurrentPort)
{
    World offscreen;
    SetPort(offscreen.w);
    // An offscreen world's port belongs to no window.
    EXPECT_EQ(GetCurrentWindow(), nullptr);
    Rect bounds { 40, 40, 140, 240 };
    WindowRef window = nullptr;
    ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, 0, &bounds, &window), noErr);
    SetPort(GetWindowPort(window));
    EXPECT_EQ(GetCurrentWindow(), window);
    // The window's port is dropped as the current one before the window goes away.
    SetPort(nullptr);
    DisposeWindow(window);
}

TEST(StSaveVisRgnTests, RestoresTheSameRegionAfterAnOriginChange)
{
    World w;
    StSaveGWorld save(w.w);
    StRegion before;
    GetPortVisibleRegion(w.w, before);
    {
        StSaveVisRgn vis(w.w, Rect { 0, 0, 5, 5 });
        StRegion narrowed;
        GetPortVisibleRegion(w.w, narrowed);
        Rect b;
        GetRegionBounds(narrowed, &b);
        EXPECT_TRUE(same(b, Rect { 0, 0, 5, 5 }));
        // The origin is moved while the saver is active, so its restore happens in shifted
        // coordinates.
        SetOrigin(10, 10);
    }
    // Both regions must be read at the same origin, or equal regions would compare as different.
    SetOrigin(0, 0);
    StRegion after;
    GetPortVisibleRegion(w.w, after);
    EXPECT_TRUE(EqualRgn(before, after));
}

TEST(StSavePortStateTests, MovingTheOriginKeepsTheClipOnThePixels)
{
    World w;
    StSaveGWorld save(w.w);
    Rect clip = { 2, 2, 6, 6 };
    ClipRect(&clip);
    {
        // Point lists the vertical part first: 5 down, 10 across. The clip's coordinates move
        // along, from {2, 2, 6, 6} to {7, 12, 11, 16}, and so cover the same pixels.
        StSavePortState state(Point { 5, 10 });
        Point o;
        GetPortOrigin(&o);
        EXPECT_EQ(o.h, 10);
        EXPECT_EQ(o.v, 5);
        EXPECT_TRUE(same(clip_bounds(), Rect { 7, 12, 11, 16 }));
    }
    Point o;
    GetPortOrigin(&o);
    EXPECT_EQ(o.h, 0);
    EXPECT_TRUE(same(clip_bounds(), clip));
}

TEST(StSaveDrawingStateTests, RestoresEverythingInOrder)
{
    World a, b;
    SetGWorld(a.w, nullptr);
    SetGWorld(b.w, nullptr);
    TextFont(3);
    TextSize(9);
    {
        StSaveDrawingState state(b.w);
        NormalizePort();
        SetOrigin(4, 4);
        TextFont(7);
        PenGray();
        // Leaving with another port current checks that the text settings and origin go back to b,
        // not to whichever port is active.
        SetPort(a.w);
    }
    EXPECT_EQ(GetCurrentPort(), b.w);
    EXPECT_EQ(GetPortTextFont(b.w), 3);
    EXPECT_EQ(GetPortTextSize(b.w), 9);
    Point o;
    GetPortOrigin(&o);
    EXPECT_EQ(o.h, 0);
    {
        StSaveTextState text;
        StSaveTextState::NormalizeText();
        EXPECT_EQ(GetPortTextFont(b.w), 0);
        EXPECT_EQ(GetPortTextMode(b.w), srcOr);
    }
    EXPECT_EQ(GetPortTextFont(b.w), 3);
    SetGWorld(nullptr, nullptr);
}

TEST(StSaveGrafProcsTests, InstallsAndRestores)
{
    World w;
    CQDProcs procs;
    SetStdCProcs(&procs);
    {
        StSaveGrafProcs s(true, &procs, w.w);
        EXPECT_EQ(GetPortGrafProcs(w.w), &procs);
    }
    // The world had no drawing procedures of its own, so null is the value to restore.
    EXPECT_EQ(GetPortGrafProcs(w.w), nullptr);
    // A null port must be tolerated by both constructor and destructor.
    StSaveGrafProcs none(true, &procs, nullptr);
}

TEST(RegionConstructors, RectCopyAndBounds)
{
    Rect r = { 1, 2, 3, 4 };
    RgnHandle a = NewRectRegion(&r);
    RgnHandle b = NewRegionCopy(a);
    // The arguments run left, top, right, bottom, so 2, 1, 4, 3 matches the Rect {1, 2, 3, 4}.
    RgnHandle c = NewRegionFromBounds(2, 1, 4, 3);
    EXPECT_TRUE(EqualRgn(a, b));
    EXPECT_TRUE(EqualRgn(a, c));
    DisposeRegion(&a);
    DisposeRegion(&b);
    DisposeRegion(&c);
    // The first call set c to null, and disposing of it again must do nothing.
    DisposeRegion(&c);
}

}

namespace {

TEST(StSaveResFileTests, SwitchesAndRestoresTheCurrentFile)
{
    std::string dir = lv::test::test_output_dir();
    FSSpec a, b;
    // fnfErr: the FSSpec names a file that does not exist yet.
    OSErr ea = lv::spec_from_path(dir + "/saver-a.rsrc", &a), eb = lv::spec_from_path(dir + "/saver-b.rsrc", &b);
    ASSERT_TRUE(ea == noErr || ea == fnfErr);
    ASSERT_TRUE(eb == noErr || eb == fnfErr);
    // Removes files left by an earlier run, so both resource files start empty.
    FSpDelete(&a);
    FSpDelete(&b);
    FSpCreateResFile(&a, FOUR_CHAR_CODE("ZQLR"), FOUR_CHAR_CODE("rsrc"), 0);
    FSpCreateResFile(&b, FOUR_CHAR_CODE("ZQLR"), FOUR_CHAR_CODE("rsrc"), 0);
    ResFileRefNum ra = FSpOpenResFile(&a, fsRdWrPerm);
    ResFileRefNum rb = FSpOpenResFile(&b, fsRdWrPerm);
    ASSERT_GT(ra, 0);
    ASSERT_GT(rb, 0);
    // The file opened last becomes the current one.
    EXPECT_EQ(CurResFile(), rb);
    {
        StSaveResFile save(ra);
        EXPECT_EQ(CurResFile(), ra);
        {
            StSaveResFile nested;
            UseResFile(rb);
        }
        EXPECT_EQ(CurResFile(), ra);
    }
    EXPECT_EQ(CurResFile(), rb);
    CloseResFile(rb);
    CloseResFile(ra);
}

}
