#include "model/MemoryEstimates.h"
#include "model/ObjectAccess.h"
#include "model/ObjectRegions.h"
#include "platform/core/TextEdit.h"
#include "tests/model/ModelFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

class MemoryEstimatesTest : public lv::test::ModelTest {
protected:
    void TearDown() override
    {
        gMemoryPreference = 0;
        ModelTest::TearDown();
    }
};

TEST_F(MemoryEstimatesTest, PlainPanelRenderEstimate)
{
    ObjectRecHandle h = add(9, { 0, 0, 100, 100 });
    EXPECT_EQ(EstimateObjectRenderMemory(h, false), 75000);
    // The full estimate: 2*3A + 5A + A/2 + 2*(4A + A) = 21.5A.
    EXPECT_EQ(EstimateObjectRenderMemory(h, true), 215000);
    ObjectRecHandle image = add(11, { 0, 0, 100, 100 });
    EXPECT_EQ(EstimateObjectRenderMemory(image, true), 0);
    // A huge object saturates instead of wrapping.
    ObjectRecHandle big = add(9, { -32000, -32000, 32000, 32000 });
    EXPECT_EQ(EstimateObjectRenderMemory(big, true), INT32_MAX);
    EXPECT_EQ(lv::object_render_memory(big, true), SInt64(64000) * 64000 * 43 / 2) << "the full-width estimate";
}

TEST_F(MemoryEstimatesTest, OversamplingLimit)
{
    ObjectRecHandle wide = add(9, { 0, 0, 100, 1000 });
    (*wide)->set_overSampleRate(4);
    ObjectRecHandle small = add(9, { 0, 0, 100, 100 });
    (*small)->set_overSampleRate(4);
    SInt32 suggestion = -1;
    LimitOverSampleRates(1000, &suggestion, true);
    EXPECT_EQ((*wide)->overSampleRate(), 3u); // 30,000 pixels
    EXPECT_EQ((*small)->overSampleRate(), 4u);
    EXPECT_EQ(suggestion, 100);

    struct Case {
        SInt32 width, percent, expect;
    } cases[] = { { 100, 100, -1 }, { 8000, 100, 100 }, { 8000, 400, 300 }, { 8000, 200, 200 }, { 16000, 300, 200 } };
    for (const Case& c : cases) {
        (*wide)->totalImageRect = { 0, 0, 10, SInt16(c.width * 100 / c.percent) };
        (*wide)->set_overSampleRate(1);
        (*small)->totalImageRect = { 0, 0, 1, 1 };
        suggestion = -1;
        LimitOverSampleRates(c.percent, &suggestion, true);
        EXPECT_EQ(suggestion, c.expect) << c.width << " at " << c.percent;
    }
}

TEST_F(MemoryEstimatesTest, BlockMoveGuards)
{
    std::vector<char> a(16, 'x'), b(16, 0);
    UInt16 status = 7;
    EXPECT_EQ(SafeBlockMove(a.data(), b.data(), 16, &status), 1);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(b[15], 'x');
    EXPECT_EQ(SafeBlockMove(nullptr, b.data(), 16, &status), 0);
    EXPECT_EQ(status, 65534);
    EXPECT_EQ(SafeBlockMove(a.data(), b.data(), 1600000001, &status), 0);
    EXPECT_EQ(status, 0);
}

TEST_F(MemoryEstimatesTest, DocumentAndSelectionSums)
{
    EXPECT_EQ(EstimateDocumentMemory(), 512);
    ObjectRecHandle h = add(9, { 0, 0, 10, 10 }, 0, true);
    ObjectRecHandle other = add(11, { 0, 0, 10, 10 });
    Size record = GetHandleSize(h), content = GetHandleSize((*h)->dataHandle);
    EXPECT_EQ(EstimateDocumentMemory(), SInt32(512 + 2 * record + content));
    EXPECT_EQ(SumObjectRecordSizes(), SInt32(512 + 2 * record));
    EXPECT_EQ(EstimateObjectMemory(h, false, 1, 1), SInt32(record + content));
    EXPECT_EQ(EstimateSelectionMemory(true), SInt32(record + content));
    EXPECT_EQ(EstimateSelectionMemory(false), SInt32(2 * record + content));
    (void)other;
}

TEST_F(MemoryEstimatesTest, TextObjectCountsItsTextLength)
{
    ObjectRecHandle h = add(kTextObject, { 0, 0, 10, 10 });
    Size record = GetHandleSize(h), content = GetHandleSize((*h)->dataHandle);
    EXPECT_EQ(EstimateObjectMemory(h, false, 1, 1), SInt32(record + content)) << "no TextEdit record yet";
    const Rect r { 0, 0, 10, 10 };
    TEHandle te = TENew(&r, &r);
    ASSERT_TRUE(te);
    const char text[] = "Lettering!";
    TESetText(text, 10, te);
    lv::text_data(h)->teHandle = te;
    Size teSize = GetHandleSize(te);
    EXPECT_EQ(EstimateObjectMemory(h, false, 1, 1), SInt32(record + content + teSize + 10));
    lv::text_data(h)->teHandle = nullptr;
    TEDispose(te);
}

TEST_F(MemoryEstimatesTest, OffscreenWorldFallsBackToTheOtherPool)
{
    GWorldPtr world = nullptr;
    const Rect bounds { 0, 0, 8, 8 };
    gMemoryPreference = 1;
    EXPECT_EQ(NewGWorldIfMemory(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
    ASSERT_TRUE(world);
    DisposeGWorld(world);
    EXPECT_EQ(gFreeMemAtLastCheck, SInt32(std::min<long>(FreeMem(), INT32_MAX)));
    world = nullptr;
    gMemoryPreference = 2; // temporary memory first
    const Rect bad { 0, 0, 8, 8 };
    EXPECT_NE(NewGWorldIfMemory(&world, 3, &bad, nullptr, nullptr, 0), noErr); // no such depth in either pool
}

} // namespace

namespace {

GWorldPtr make_world(short depth, Rect bounds)
{
    GWorldPtr world = nullptr;
    EXPECT_EQ(NewGWorld(&world, depth, &bounds, nullptr, nullptr, 0), noErr);
    return world;
}

UInt32* pixel_row(GWorldPtr world, int row)
{
    PixMapHandle pm = GetGWorldPixMap(world);
    return reinterpret_cast<UInt32*>(GetPixBaseAddr(pm) + row * GetPixRowBytes(pm));
}

void paint_pattern(GWorldPtr world, int width, int height)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixel_row(world, y)[x] = 0x80000000u | UInt32(y * 0x10000 + x * 0x100 + 7);
}

bool same_pixels(GWorldPtr a, GWorldPtr b, int width, int height)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (pixel_row(a, y)[x] != pixel_row(b, y)[x])
                return false;
    return true;
}

} // namespace

TEST_F(MemoryEstimatesTest, DuplicateWorldCopiesDepthBoundsAndPixels)
{
    // Bounds away from the origin catch a copy that assumes local (0, 0).
    const Rect bounds = { 5, -3, 9, 3 };
    GWorldPtr world = make_world(32, bounds);
    ASSERT_TRUE(world);
    paint_pattern(world, 6, 4);
    // Some world is always current while the program runs.
    GWorldPtr current = make_world(8, { 0, 0, 2, 2 });
    ASSERT_TRUE(current);
    SetGWorld(current, nullptr);
    CGrafPtr portBefore;
    GDHandle deviceBefore;
    GetGWorld(&portBefore, &deviceBefore);
    GWorldPtr copy = DuplicateGWorld(world);
    ASSERT_TRUE(copy);
    CGrafPtr portAfter;
    GDHandle deviceAfter;
    GetGWorld(&portAfter, &deviceAfter);
    EXPECT_EQ(portAfter, portBefore) << "the current port is put back";
    Rect copyBounds;
    GetPortBounds(copy, &copyBounds);
    EXPECT_EQ(copyBounds.top, bounds.top);
    EXPECT_EQ(copyBounds.left, bounds.left);
    EXPECT_EQ(copyBounds.bottom, bounds.bottom);
    EXPECT_EQ(copyBounds.right, bounds.right);
    EXPECT_EQ((*GetGWorldPixMap(copy))->pixelSize, 32);
    EXPECT_TRUE(same_pixels(world, copy, 6, 4));
    DisposeGWorld(copy);
    DisposeGWorld(world);
    DisposeGWorld(current);
    EXPECT_EQ(DuplicateGWorld(nullptr), nullptr);
}

TEST_F(MemoryEstimatesTest, DuplicateWorldWithoutMemoryGivesNothingAndKeepsTheSource)
{
    GWorldPtr world = make_world(32, { 0, 0, 4, 4 });
    ASSERT_TRUE(world);
    paint_pattern(world, 4, 4);
    GWorldPtr reference = make_world(32, { 0, 0, 4, 4 });
    paint_pattern(reference, 4, 4);
    GWorldPtr copy = reinterpret_cast<GWorldPtr>(1);
    {
        lv::FailAllocationsScope fail;
        copy = DuplicateGWorld(world);
    }
    EXPECT_EQ(copy, nullptr);
    EXPECT_TRUE(same_pixels(world, reference, 4, 4));
    DisposeGWorld(reference);
    DisposeGWorld(world);
}

TEST_F(MemoryEstimatesTest, CopyAndDisposeMovesPixelsIntoTheDestination)
{
    DisposeGWorld(make_world(32, { 0, 0, 1, 1 })); // QuickDraw keeps a few blocks after its first world
    const std::size_t handlesBefore = lv::live_handle_count();
    GWorldPtr source = make_world(32, { 0, 0, 3, 5 });
    GWorldPtr destination = make_world(32, { 0, 0, 3, 5 });
    GWorldPtr reference = make_world(32, { 0, 0, 3, 5 });
    paint_pattern(source, 5, 3);
    paint_pattern(reference, 5, 3);
    CopyGWorldAndDispose(source, destination);
    EXPECT_TRUE(same_pixels(destination, reference, 5, 3));
    DisposeGWorld(reference);
    // Without a destination the source is still given up; the same world is kept.
    CopyGWorldAndDispose(make_world(32, { 0, 0, 2, 2 }), nullptr);
    CopyGWorldAndDispose(destination, destination);
    EXPECT_TRUE(same_pixels(destination, destination, 5, 3));
    DisposeGWorld(destination);
    CopyGWorldAndDispose(nullptr, nullptr);
    EXPECT_EQ(lv::live_handle_count(), handlesBefore);
}
