// Text dropped on a document window (a song list from the media library, or any UTF-8
// drag) becomes a text container of the current container shape, centred on the drop.
#include "../tools/ToolTestSupport.h"

#include "cocoa/CocoaController.h"
#include "cocoa/DroppedText.h"
#include "cocoa/text/ContainerShapeTable.h"
#include "cocoa/text/ObjectTextBridge.h"
#include "model/ObjectAccess.h"
#include "model/ObjectKinds.h"
#include "palettes/LibraryApply.h"
#include "palettes/PaletteServices.h"
#include "postscript/EPSPathReader.h"
#include "cocoa/TextEditorWindow.h"
#include "foundation/ToolSelection.h"
#include "model/CurrentObject.h"
#include "styles/StyleLibrary.h"
#include "panels/GlyphToolState.h"
#include "paths/PathRecords.h"
#include "platform/core/FixMath.h"
#include "render/page/WindowPagePoints.h"
#include "shell/pageview/PageZoom.h"
#include "support/ImagePredicate.h"

namespace {

using lv::test::equal_rect;

struct DroppedText : lv::test::ToolTest {
    void TearDown() override
    {
        gCurContainerShape = 0;
        gPendingObjectText.reset();
        lv::test::ToolTest::TearDown();
    }
};

struct Extent {
    double left = 0, top = 0, right = 0, bottom = 0;
    int nodes = 0;
};
Extent stored_path_extent(ObjectRecHandle h)
{
    auto record = TypedHandle<CustomPathRecord>((*h)->customPathHandle);
    if (!record)
        return {};
    const MyFixedRect& b = (*record)->bounds;
    return { Fix2X(b.left), Fix2X(b.top), Fix2X(b.right), Fix2X(b.bottom), (*record)->nodeCount };
}

// Each container of the grid gives the dropped text's frame its own shape: the oval, the
// custom path or the glyph of its row filling the 340-point square, the arc's circle
// panel, the rectangle; the row's opacity and panel style; and the shape tool keeps the
// user's own variant and custom path.
TEST_F(DroppedText, TheFrameTakesTheCurrentContainersShape)
{
    ZQController* controller = ZQController::drawingTextController();
    ASSERT_TRUE(controller);
    controller->loadGlyphToolPresets();
    struct Case {
        SInt32 container;
        unsigned kind;
        SInt16 panelShape;
        bool pathShaped;
        UInt8 opacity;
    } const cases[] = {
        { 1, kPanelObject, 0, false, 100 },       // rectangle
        { 0, kPanelObject, 0, false, 0 },         // the invisible rectangle
        { 10, kPanelObject, 2, false, 100 },      // oval
        { 22, kPanelObject, 10, true, 100 },      // custom path 18 (hearts)
        { 41, kPanelObject, 10, true, 100 },      // glyph preset 17
        { 19, kCirclePanelObject, 0, false, 100 }, // arc, 180 degrees from 180
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.container);
        lv::test::dispose_current_list();
        gCurContainerShape = c.container;
        gCurrentShapeVariant = kStarVariant;
        gCustomPathIndex = 3;
        gStyleListSelectedRow = 2;
        const Point drop { 300, SInt16(250 + 10 * n) };
        EXPECT_EQ(InsertGlyphPresetText(window(), "Band - Song\nDuo - Tune", local(drop)), 0);
        ObjectRecHandle made = gTopObjectHandle;
        ASSERT_TRUE(made);
        EXPECT_EQ(CountObjects(), 1) << "one panel; the path that shaped it is purged";
        EXPECT_EQ(lv::kind_of(made), c.kind);
        const PanelObjectData* p = lv::panel_data(made);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->panelShapeKind, c.panelShape);
        EXPECT_EQ((*made)->opacity(), c.opacity);
        const Rect want { SInt16(drop.v - 170), SInt16(drop.h - 170), SInt16(drop.v + 170), SInt16(drop.h + 170) };
        EXPECT_TRUE(equal_rect((*made)->rect, want)) << (*made)->rect << " expected " << want;
        const Extent e = stored_path_extent(made);
        if (c.pathShaped) {
            EXPECT_GT(e.nodes, 8);
            EXPECT_NEAR(e.left, want.left, 1.0);
            EXPECT_NEAR(e.top, want.top, 1.0);
            EXPECT_NEAR(e.right, want.right, 1.0);
            EXPECT_NEAR(e.bottom, want.bottom, 1.0);
        } else {
            EXPECT_EQ(e.nodes, 0);
        }
        if (c.kind == kCirclePanelObject) {
            EXPECT_EQ(p->shape.topPt1.v, 180);
            EXPECT_EQ(p->shape.topPt1.h, 180);
        }
        SInt16 panelStyle = 0;
        GetToolObjectDefaults(nullptr, nullptr, &panelStyle, nullptr, nullptr, nullptr, nullptr, nullptr);
        if (panelStyle < StyleLibraryCount(gStyleLibrary)) {
            EXPECT_EQ(gCurStyleIndex, panelStyle) << "the panel takes the row's library style";
        }
        EXPECT_EQ(gStyleListSelectedRow, 2) << "the toolbar keeps its style choice";
        EXPECT_EQ(gCurrentShapeVariant, kStarVariant);
        EXPECT_EQ(gCustomPathIndex, 3u);
        EXPECT_EQ(gCurrentTool, kBodyTextTool);
        EXPECT_EQ(gEditorContainerPanel, made);
        ASSERT_TRUE(gPendingObjectText);
        EXPECT_EQ(*gPendingObjectText, u"Band - Song\nDuo - Tune");
        ++n;
    }
    gStyleListSelectedRow = -1;
}

// The frame is a square of 340 document points centred on the document point under the
// drop, whatever the view's zoom and scroll.
TEST_F(DroppedText, TheFrameSitsUnderTheDropAtAnyZoom)
{
    gCurContainerShape = 1;
    for (SInt32 zoom : { 50, 200 }) {
        SCOPED_TRACE(zoom);
        lv::test::dispose_current_list();
        gZoomPercent = zoom;
        RecalcPageZoom();
        // The page point 300, 300 of the view: objects keep document points, the view's
        // points divided by the zoom.
        const Point window = local({ 300, 300 });
        const Point centre { SInt16(300 * 100 / zoom), SInt16(300 * 100 / zoom) };
        EXPECT_EQ(InsertGlyphPresetText(this->window(), "A", window), 0);
        ObjectRecHandle made = gTopObjectHandle;
        ASSERT_TRUE(made);
        const Rect r = (*made)->rect;
        EXPECT_EQ(r.right - r.left, 340) << r;
        EXPECT_EQ(r.bottom - r.top, 340) << r;
        EXPECT_NEAR((r.left + r.right) / 2, centre.h, 2) << r;
        EXPECT_NEAR((r.top + r.bottom) / 2, centre.v, 2) << r;
    }
    gZoomPercent = 100;
    RecalcPageZoom();
}

}
