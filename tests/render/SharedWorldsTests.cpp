/*
 * Tests the offscreen drawing worlds that are kept in globals and shared between callers: the
 * scratch, spare, tracking and back worlds, a private custom port, and the helpers that make
 * locked worlds. The slot tests share one course: prepare a slot, ask again to see the same world
 * reused, change a rectangle or the screen depth to force a new one, then release and find the
 * globals cleared. Copies are checked by painting a known colour into one world and reading single
 * pixels from the other. Because the slots, the screen depth and the screen colour table are
 * program globals, the order of calls inside each test matters.
 */
#include "render/cache/LockedWorlds.h"
#include "render/cache/SharedWorlds.h"
#include "render/feedback/WindowBackWorld.h"

#include "foundation/QDStateSavers.h"
#include "paths/PathEngineState.h"
#include "platform/toolbox/MacWindows.h"
#include "shell/window/DocumentWindowViews.h"
#include "shell/ShellTestSupport.h"
#include "styles/ColorSlots.h"
#include "styles/ColorPalettes.h"

#include <gtest/gtest.h>

namespace {

struct SharedWorldsTest : lv::test::ShellTest { };

// Finds the row by stepping (v - top) rows of GetPixRowBytes from the base address, then indexes
// it by h - left, so h and v are in the world's own coordinates. The point must lie inside the
// bounds and the world must be 32 bits deep, since the row is read as UInt32.
UInt32 pixel_at(GWorldPtr world, int h, int v)
{
    PixMapHandle pm = GetGWorldPixMap(world);
    const Rect& b = (*pm)->bounds;
    auto* row = reinterpret_cast<UInt32*>((*pm)->baseAddr + (v - b.top) * GetPixRowBytes(pm));
    return row[h - b.left];
}

TEST_F(SharedWorldsTest, ScratchAndSpareSlotsAreReusedWhileTheRectangleIsUnchanged)
{
    struct Family {
        const char* name;
        Boolean (*prepare)(Boolean, const Rect*);
        Boolean (*release)(Boolean);
        // References to the globals, so each check sees what the last prepare or release left
        // there and not a value copied when the table was built.
        GWorldPtr& world;
        UInt8& valid;
    };
    Family families[] = { { "scratch", PrepareScratchWorld, ReleaseScratchWorld, gScratchWorld, gScratchWorldValid },
        { "spare", PrepareSpareWorld, ReleaseSpareWorld, gSpareWorld, gSpareWorldValid } };
    for (Family& f : families) {
        EXPECT_TRUE(f.release(true)) << f.name << ": disposing an invalid slot succeeds and changes nothing";
        EXPECT_FALSE(f.valid);
        // The two differ only in their bottom, 20 against 40, so a change of height alone has to
        // replace the world.
        const Rect a { 0, 0, 20, 30 }, b { 0, 0, 40, 30 };
        ASSERT_TRUE(f.prepare(true, &a)) << f.name;
        GWorldPtr first = f.world;
        ASSERT_TRUE(first);
        EXPECT_EQ(GetPixDepth(GetGWorldPixMap(first)), 32);
        ASSERT_TRUE(f.prepare(false, &a));
        EXPECT_EQ(f.world, first) << f.name << ": the same rectangle reuses the world";
        ASSERT_TRUE(f.prepare(false, &b));
        // Compares bounds and not pointers: a new world may be given the address of the one just
        // freed.
        Rect bounds;
        GetPortBounds(f.world, &bounds);
        EXPECT_TRUE(EqualRect(&bounds, &b)) << f.name << ": another rectangle makes a new world";
        EXPECT_TRUE(f.release(false));
        EXPECT_TRUE(f.valid) << "unlocking keeps the world";
        EXPECT_TRUE(f.release(true));
        EXPECT_FALSE(f.valid);
        EXPECT_FALSE(f.world);
    }
}

TEST_F(SharedWorldsTest, ScratchWorldCopiesToAndSavesFromAPort)
{
    const Rect r { 0, 0, 8, 8 };
    ASSERT_TRUE(PrepareScratchWorld(true, &r));
    GWorldPtr port = nullptr;
    ASSERT_EQ(NewGWorld(&port, 32, &r, nullptr, nullptr, 0), noErr);
    {
        StSaveGWorld saved(port);
        RGBColor red { 0xFFFF, 0, 0 };
        RGBForeColor(&red);
        PaintRect(&r);
    }
    SaveImageToScratchWorld(nullptr, port);
    EXPECT_EQ(pixel_at(gScratchWorld, 3, 3) & 0xFFFFFF, 0xFF0000u);
    {
        // Wipes the red from the port, so any red found there later can only have come out of the
        // scratch world.
        StSaveGWorld saved(port);
        EraseRect(&r);
    }
    // Rect fields run top, left, bottom, right, so this covers columns 0 to 3 of all eight rows:
    // column 1 is inside it, column 6 outside.
    const Rect left { 0, 0, 8, 4 };
    CopyScratchWorldRectToPort(&left, &left, false, port);
    EXPECT_EQ(pixel_at(port, 1, 3) & 0xFFFFFF, 0xFF0000u) << "copied inside the rectangle";
    EXPECT_EQ(pixel_at(port, 6, 3) & 0xFFFFFF, 0xFFFFFFu) << "nothing outside it";
    DisposeScratchWorld();
    CopyScratchWorldToPort(nullptr, false, port); // an invalid slot copies nothing
    DisposeGWorld(port);
}

TEST_F(SharedWorldsTest, TrackingWorldsFollowTheContentRectangleAndTheScreenDepth)
{
    WindowControlBlock* doc = lv::test::new_document();
    ASSERT_TRUE(doc);
    Rect content;
    GetDocumentContentRect(gFrontDocumentWindow, &content);
    ASSERT_FALSE(EmptyRect(&content));
    ASSERT_TRUE(PrepareTrackingWorlds(true));
    GWorldPtr colour = gTrackingColorWorld;
    ASSERT_TRUE(colour && gTrackingMaskWorld && gTrackingRegion && gTrackingRegionCopy);
    EXPECT_EQ(GetPixDepth(GetGWorldPixMap(gTrackingMaskWorld)), 1);
    EXPECT_TRUE(EnsureTrackingWorlds());
    EXPECT_EQ(gTrackingColorWorld, colour) << "unchanged: reused";
    // Changes only the depth while the content rectangle stays as it was, which separates this
    // cause of remaking from a change of size.
    gScreenDepth = 16;
    ASSERT_TRUE(EnsureTrackingWorlds());
    EXPECT_EQ(GetPixDepth(GetGWorldPixMap(gTrackingColorWorld)), 16) << "a new depth makes new worlds";
    gScreenDepth = 32;
    // The extra low bit must survive: release may clear the range flag but not the rest of the
    // word.
    gPathNodeList.stateFlags = kPathStateRangeSelected | 1;
    EXPECT_TRUE(ReleaseTrackingWorlds(true));
    EXPECT_EQ(gPathNodeList.stateFlags, 1) << "the range selection ends with tracking";
    EXPECT_FALSE(gTrackingWorldsValid || gTrackingRegion || gTrackingColorWorld);
}

TEST_F(SharedWorldsTest, BackWorldCopiesToTheWindowOnlyForANonEmptyRectangle)
{
    ASSERT_TRUE(lv::test::new_document());
    ASSERT_TRUE(PrepareWindowBackWorld(true));
    GWorldPtr first = gWindowBackWorld;
    ASSERT_TRUE(EnsureWindowBackWorld());
    EXPECT_EQ(gWindowBackWorld, first);
    {
        // The whole back world turns blue, so a window pixel that is not blue shows where the copy
        // stopped.
        StSaveGWorld saved(gWindowBackWorld);
        RGBColor blue { 0, 0, 0xFFFF };
        RGBForeColor(&blue);
        PaintRect(&gWindowBackWorldRect);
    }
    CGrafPtr window = GetWindowPort(lv::window_from_reference(gFrontDocumentWindow.ref));
    ASSERT_TRUE(window);
    CGrafPtr beforePort;
    GDHandle beforeDevice;
    GetGWorld(&beforePort, &beforeDevice);
    // Top equals bottom, so it is empty although it is 10 wide.
    const Rect empty { 10, 10, 10, 20 };
    CopyBackWorldToWindow(&empty, nullptr);
    // A 4 by 4 corner: the probe 1 in from the corner falls inside, the one 10 in falls outside.
    const Rect area { gWindowBackWorldRect.top, gWindowBackWorldRect.left, SInt16(gWindowBackWorldRect.top + 4),
        SInt16(gWindowBackWorldRect.left + 4) };
    CopyBackWorldToWindow(&area, nullptr);
    CGrafPtr afterPort;
    GDHandle afterDevice;
    GetGWorld(&afterPort, &afterDevice);
    EXPECT_EQ(afterPort, beforePort) << "the caller's world is current again";
    PixMapHandle pm = GetPortPixMap(window);
    ASSERT_TRUE(pm && (*pm)->baseAddr);
    const Rect& b = (*pm)->bounds;
    auto px = [&](int h, int v) {
        return reinterpret_cast<UInt32*>((*pm)->baseAddr + (v - b.top) * GetPixRowBytes(pm))[h - b.left] & 0xFFFFFF;
    };
    EXPECT_EQ(px(area.left + 1, area.top + 1), 0x0000FFu);
    EXPECT_NE(px(area.left + 10, area.top + 10), 0x0000FFu);
    EXPECT_TRUE(ReleaseWindowBackWorld(true));
    EXPECT_FALSE(gWindowBackWorldValid);
}

TEST_F(SharedWorldsTest, LockedWorldTakesTheScreenDepthAndDisposeClears)
{
    // On an 8-bit screen the world takes the current port's table: a port of the test's own.
    GWorldPtr home = nullptr;
    const Rect small { 0, 0, 4, 4 };
    ASSERT_EQ(NewGWorld(&home, 8, &small, nullptr, nullptr, 0), noErr);
    StSaveGWorld saved(home);
    for (SInt16 depth : { 32, 8 }) {
        gScreenDepth = depth;
        GWorldPtr world = nullptr;
        ASSERT_EQ(NewLockedGWorld(&world, Rect { 0, 0, 10, 10 }), 1);
        EXPECT_EQ(GetPixDepth(GetGWorldPixMap(world)), depth);
        DisposeGWorldAndClear(&world);
        EXPECT_FALSE(world);
        DisposeGWorldAndClear(&world); // already null: nothing
        DisposeGWorldAndClear(nullptr);
    }
    // A non-null marker that is never dereferenced here; finding null afterwards proves that the
    // failing call wrote the pointer itself.
    GWorldPtr none = reinterpret_cast<GWorldPtr>(1);
    // The bottom lies above the top, a height of -4, which makes the call fail and return 0 where
    // success gave 1.
    EXPECT_EQ(NewLockedGWorld(&none, Rect { 0, 0, -4, 10 }), 0);
    EXPECT_FALSE(none) << "a failed world leaves the pointer null";
    Handle h = nullptr;
    EXPECT_NE(NewLockedHandle(64, &h), 0);
    ASSERT_TRUE(h);
    DisposeHandle(h);
    DisposeGWorld(home);
}

TEST_F(SharedWorldsTest, PrivatePortRowBytesTableEntriesAndBracket)
{
    CTabHandle table = GetCTable(8);
    GWorldPtr home = nullptr;
    const Rect small { 0, 0, 4, 4 };
    ASSERT_EQ(NewGWorld(&home, 32, &small, nullptr, nullptr, 0), noErr);
    StSaveGWorld saved(home);
    CTabHandle savedTable = gScreenColorTable;
    // With no table to build from, the first SetCustomOffscreenPort cannot make a port on demand
    // and must leave the current one alone.
    gScreenColorTable = nullptr;

    SetCustomOffscreenPort();
    CGrafPtr port;
    GDHandle device;
    GetGWorld(&port, &device);
    EXPECT_EQ(port, home) << "without a port and a table nothing changes";

    // At 8 bits a pixel takes one byte, so a width of 33 needs 33 bytes and the row becomes 34.
    ASSERT_TRUE(CreateCustomOffscreenPort(Rect { 0, 0, 10, 33 }, table));
    GetGWorld(&port, &device);
    EXPECT_EQ(port, home) << "creating leaves the caller's port current";
    PixMapHandle pm = GetGWorldPixMap(GetCustomOffscreenPort());
    EXPECT_EQ(GetPixRowBytes(pm), 34) << "width rounded up to even";
    EXPECT_EQ(GetPixDepth(pm), 8);

    SetCustomOffscreenPort();
    GetGWorld(&port, &device);
    EXPECT_EQ(port, GetCustomOffscreenPort());
    RestoreSavedPortAndDevice();
    GetGWorld(&port, &device);
    EXPECT_EQ(port, home);

    gScreenColorTable = table;
    DisposeCustomOffscreenPort();
    EXPECT_FALSE(GetCustomOffscreenPort());
    SetCustomOffscreenPort();
    ASSERT_TRUE(GetCustomOffscreenPort()) << "made on demand, 32 x 32, from the document table";
    EXPECT_EQ(GetPixRowBytes(GetGWorldPixMap(GetCustomOffscreenPort())), 32);
    RestoreSavedPortAndDevice();
    DisposeCustomOffscreenPort();
    // The global must stop naming the test's table before DisposeCTable frees it.
    gScreenColorTable = savedTable;
    DisposeCTable(table);
    DisposeGWorld(home);
}

} // namespace
