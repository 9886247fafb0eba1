/*
 * Covers work done on the document as a whole: adding a box face panel at the back, prerendering,
 * refreshing the overlay and estimating the memory a render needs. Rendering and refreshing are
 * observed through counters read before and after the call. Prerendering and estimating must also
 * leave things as they found them, so the tests check the flatten depth afterwards, along with the
 * object count and drawing port for the one and the active object for the other.
 */
#include "model/BoxFaceAndPrerender.h"
#include "model/ActiveObject.h"
#include "model/AlternateStates.h"
#include "model/MemoryEstimates.h"
#include "model/PageViewState.h"
#include "render/page/DocumentRendering.h"
#include "tools/OverlayWindow.h"

#include "support/DocumentFixture.h"

using lv::test::DocumentTest;

class BoxFaceTest : public DocumentTest { };

TEST_F(BoxFaceTest, BoxFacePanelGoesToTheBackSelectedAndMarked)
{
    ObjectRecHandle front = make(kTextObject);
    (*front)->set_active(1);
    NewBoxFaceImageObject();
    ObjectRecHandle last = GetLastObject();
    // New objects normally become the list head, so finding this one at the tail shows that it was
    // moved behind the existing text.
    ASSERT_TRUE(last && last != front);
    EXPECT_EQ(lv::kind_of(last), unsigned(kPanelObject));
    EXPECT_TRUE(IsBoxFaceImageObject(last));
    EXPECT_EQ((*last)->opacity(), 50u);
    EXPECT_TRUE((*last)->active());
    EXPECT_TRUE((*last)->marked());
    EXPECT_FALSE((*front)->active()) << "everything else was deselected";
    EXPECT_EQ((*last)->rect.top, gPageRect.top);
    EXPECT_EQ((*last)->rect.right, gPageRect.right);
    const ExtraStyleInfo& extra = lv::panel_data(last)->style.extraStyleInfo;
    EXPECT_TRUE(extra.fillIsStroke());
    EXPECT_EQ(extra.inlineStrokeType(), 1u);
    EXPECT_EQ(extra.shadowInlineStrokeType(), 1u);
    // The document's block must name the new head and active object too, or they would be out of
    // step with the globals.
    expect_equal_list_block();
}

TEST_F(BoxFaceTest, PrerenderRendersOnceWithStatesFlattenedAndPutsThemBack)
{
    PrerenderAllObjects(); // QuickDraw keeps a few blocks of its own after its first world
    // Takes the leak baseline again, so that the blocks QuickDraw keeps are not counted against
    // this test at teardown.
    m_handles = lv::live_handle_count();
    ObjectRecHandle h = make(kPanelObject);
    make_series(h, 2, { true, true, true });
    CGrafPtr before;
    GDHandle device;
    // The port is read again after the call, because rendering into another world must end with
    // the caller's port set again.
    GetGWorld(&before, &device);
    unsigned renders = lv::document_render_count();
    SInt32 objects = CountObjects();
    PrerenderAllObjects();
    EXPECT_EQ(lv::document_render_count(), renders + 1);
    EXPECT_EQ(gFlattenDepth, 0);
    EXPECT_EQ(CountObjects(), objects) << "the states are out of the list again";
    CGrafPtr after;
    GetGWorld(&after, &device);
    EXPECT_EQ(after, before);
}

TEST_F(BoxFaceTest, OverlayRefreshNeedsADocument)
{
    unsigned before = lv::overlay_refresh_count();
    RefreshDocumentOverlay();
    EXPECT_EQ(lv::overlay_refresh_count(), before + 1);
    WindowControlBlock* saved = gCurDocControlBlock;
    // Without a current document the call must do nothing, so the count stays where the first
    // refresh left it.
    gCurDocControlBlock = nullptr;
    RefreshDocumentOverlay();
    EXPECT_EQ(lv::overlay_refresh_count(), before + 1);
    gCurDocControlBlock = saved;
}

TEST_F(BoxFaceTest, RenderEstimateSumsVisibleObjectsPlusTheLargestFullEstimate)
{
    EXPECT_EQ(EstimateRenderMemory(), 0u) << "empty list";
    ObjectRecHandle big = make(kPanelObject, { 0, 0, 200, 300 });
    ObjectRecHandle small = make(kPanelObject, { 0, 0, 100, 100 });
    // The hidden and the deleted panel are both larger than big, so counting either of them, in
    // the sum or as the largest, would change the result.
    ObjectRecHandle hidden = make(kPanelObject, { 0, 0, 400, 400 });
    (*hidden)->set_hidden(1);
    ObjectRecHandle gone = make(kPanelObject, { 0, 0, 400, 400 });
    (*gone)->set_deleted(1);
    // Every visible object adds its plain estimate, and the largest full estimate is added once on
    // top. Here that is big's, as the next check confirms.
    const UInt32 expected = UInt32(EstimateObjectRenderMemory(small, false) + EstimateObjectRenderMemory(big, false)
        + EstimateObjectRenderMemory(big, true));
    EXPECT_GT(EstimateObjectRenderMemory(big, true), EstimateObjectRenderMemory(small, true));
    // small is neither the list head nor the largest object, so an estimate that left either of
    // those active would show.
    SetActiveObject(small);
    EXPECT_EQ(EstimateRenderMemory(), expected);
    EXPECT_EQ(gFlattenDepth, 0);
    EXPECT_EQ(gCurObjectHandle, small) << "the estimate leaves the active object as it was";
}

TEST_F(BoxFaceTest, RenderEstimateOfOnlyHiddenObjectsIsZero)
{
    ObjectRecHandle h = make(kPanelObject, { 0, 0, 100, 100 });
    (*h)->set_hidden(1);
    // The one object is hidden, so neither the sum nor the largest full estimate may count it.
    EXPECT_EQ(EstimateRenderMemory(), 0u);
}

TEST_F(BoxFaceTest, ZoomMemoryCheckScalesTheEstimateByTheZoomRatio)
{
    // 10,000 pixels at 21.5 bytes are 215,000 bytes. Going from 100 to 2,000,000,000 percent
    // multiplies that by 20,000,000, to about 4.3 trillion, which is far past 32 bits, so the
    // comparison must not wrap.
    make(kPanelObject, { 0, 0, 100, 100 });
    EXPECT_TRUE(IsEnoughMemoryForZoom(gZoomPercent)) << "a small panel always fits";
    EXPECT_GT(gFreeMemAtLastCheck, 0) << "the check measures free memory";
    // 21.5 bytes a pixel scaled twenty-million-fold cannot fit in any machine.
    EXPECT_FALSE(IsEnoughMemoryForZoom(2000000000));
    const SInt32 savedZoom = gZoomPercent;
    // The current zoom is the divisor of the ratio, so 0 needs its own path, and that path answers
    // that there is enough memory.
    gZoomPercent = 0; // never divides by zero
    EXPECT_TRUE(IsEnoughMemoryForZoom(100));
    gZoomPercent = savedZoom;
}
