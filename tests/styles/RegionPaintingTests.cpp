// Painting a styled object through QuickDraw regions: part bands in their colours, the
// shadow, the paint types, clipping to the update rectangle, the colour and mask worlds
// and the size percentages.
#include "support/DocumentFixture.h"
#include "support/ImagePredicate.h"

#include "model/ObjectAccess.h"
#include "model/ObjectCreation.h"
#include "paths/PathNodeList.h"
#include "paths/ShapeOutlines.h"
#include "postscript/PrintingState.h"
#include "styles/CurrentStyleSettings.h"
#include "shell/window/ProgressDialog.h"
#include "styles/RegionPainting.h"

#include <cstring>

namespace {

// Each pixel is compared as a whole 32-bit value with alpha in the top byte, then red, green and
// blue, so a match also needs alpha 0xFF.
constexpr UInt32 kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kBlack = 0xFF000000, kGreen = 0xFF00FF00;

// Every test draws one panel object, 20 to 80 across and 20 to 60 down, into its own white 128 ×
// 128 world and then reads single pixels back. SetUp changes program globals that outlive the
// test, so TearDown has to put them back.
class RegionPaintingTest : public lv::test::DocumentTest {
protected:
    // The painter keeps one outline region for the whole run, and the first drawing makes
    // the drawing layer's own lasting records: both are made before any test counts handles.
    static void SetUpTestSuite()
    {
        GWorldPtr w = make_world();
        CGrafPtr port;
        GDHandle device;
        GetGWorld(&port, &device);
        SetGWorld(w, nullptr);
        AllocatePathNodeArrays();
        ResetQDOutlineList();
        PaintStyledRegions(1, 1, 1, 1);
        // The earlier port comes back before the world is disposed, otherwise the current port
        // would be a disposed world.
        SetGWorld(port, device);
        DisposeGWorld(w);
        ResetCurrentStyleSettings();
    }
    void SetUp() override
    {
        DocumentTest::SetUp();
        AllocatePathNodeArrays();
        // The old shape kind and paint type are saved before the assertion below can end SetUp
        // early, because TearDown still runs then and writes them back.
        m_kind = gCurShapeKind;
        gCurShapeKind = kShapeEnvelope;
        m_paintType = gCurPaintType;
        // Paint type 3 draws fill, outline and shadow in their own colours; types 1 and 2 give a
        // black wire frame and a black fill instead.
        gCurPaintType = 3;
        ResetCurrentStyleSettings();
        GetGWorld(&m_port, &m_device);
        m_world = make_world();
        SetGWorld(m_world, nullptr);
        // Rect lists top, left, bottom, right, so this object is 60 wide and 40 high.
        ASSERT_EQ(NewObject(Rect { 20, 20, 60, 80 }, kPanelObject, Handle(), true, 0), 1);
        // Copied by value, so a test can alter its envelope without touching the object's record.
        m_envelope = lv::styled_prefix(gCurObjectHandle)->shape;
        CurrentStyleSettings& s = gCurrentStyleSettings;
        s.parts[kPartMainFill].partValue = 1;
        s.parts[kPartMainFill].fore.rgb = RGBColor { 65535, 0, 0 };
        s.parts[kPartMainOutline].partValue = 1;
        s.parts[kPartMainOutline].thickness = 4;
        s.parts[kPartMainOutline].fore.rgb = RGBColor { 0, 0, 65535 };
        s.parts[kPartShadowFill].partValue = 1;
        s.parts[kPartShadowFill].fore.rgb = RGBColor { 0, 65535, 0 };
        s.shadowOn = 1;
        // Moved by 30 both ways, the shadow covers 50 to 110 across and 50 to 90 down. It overlaps
        // the object only within 50 to 80 across and 50 to 60 down, which leaves (100, 80) to the
        // shadow alone.
        s.shadowHorOffset = 30;
        s.shadowVertOffset = 30;
        for (auto& p : s.parts)
            p.back.rgb = RGBColor { 65535, 65535, 65535 };
    }
    void TearDown() override
    {
        SetGWorld(m_port, m_device);
        // The colour and mask worlds exist only in the test that builds masks, and m_world may be
        // null if SetUp stopped early, hence the check.
        for (GWorldPtr w : { m_world, m_colour, m_mask })
            if (w)
                DisposeGWorld(w);
        gRegionPaintIntoWorlds = 0;
        // These still point at the worlds just disposed, so they are cleared before another test
        // can paint through them.
        gRegionPaintColorWorld = gRegionPaintMaskWorld = gRegionPaintSavedWorld = nullptr;
        gUpdateRect = Rect { -32767, -32767, 32767, 32767 };
        gCurShapeKind = m_kind;
        gCurPaintType = m_paintType;
        ResetCurrentStyleSettings();
        ResetQDOutlineList();
        ResetPathNodeList();
        DocumentTest::TearDown();
    }
    // Returns a world erased to white, which the tests rely on to recognise unpainted pixels. The
    // caller's port is put back, and the caller must dispose the world.
    static GWorldPtr make_world()
    {
        Rect r = { 0, 0, 128, 128 };
        GWorldPtr w = nullptr;
        NewGWorld(&w, 32, &r, nullptr, nullptr, 0);
        CGrafPtr port;
        GDHandle device;
        GetGWorld(&port, &device);
        SetGWorld(w, nullptr);
        EraseRect(&r);
        SetGWorld(port, device);
        return w;
    }
    // Rows are stepped by the pixel map's own row bytes, which may exceed 4 × 128. Nothing checks
    // the range: x and y must lie within 0 to 127.
    static UInt32 pixel(GWorldPtr w, int x, int y)
    {
        PixMapHandle pm = GetGWorldPixMap(w);
        UInt32 p;
        std::memcpy(&p, GetPixBaseAddr(pm) + y * GetPixRowBytes(pm) + 4 * x, 4);
        return p;
    }
    GWorldPtr m_world = nullptr, m_colour = nullptr, m_mask = nullptr;
    CGrafPtr m_port = nullptr;
    GDHandle m_device;
    DistortionRec m_envelope {};
    SInt32 m_kind = 0;
    UInt8 m_paintType = 0;
};

} // namespace

TEST_F(RegionPaintingTest, PartsArePaintedAsBandsShadowFirst)
{
    DrawObjectWithRegions(&m_envelope, 1, 1, 0, 0);
    PixMapHandle pm = GetGWorldPixMap(m_world);
    lv::test::write_png(lv::test::test_output_dir() + "/painted.png",
        { reinterpret_cast<const UInt32*>(GetPixBaseAddr(pm)), 128, 128, int(GetPixRowBytes(pm) / 4) });
    EXPECT_EQ(pixel(m_world, 50, 40), kRed) << "fill";
    EXPECT_EQ(pixel(m_world, 50, 18), kBlue) << "outline band beyond the top edge";
    EXPECT_EQ(pixel(m_world, 50, 14), kWhite) << "past the outline's reach";
    EXPECT_EQ(pixel(m_world, 100, 80), kGreen) << "shadow, offset by 30";
    // (70, 55) lies inside both the object and its shadow, so red here proves that the main part
    // is painted after the shadow.
    EXPECT_EQ(pixel(m_world, 70, 55), kRed) << "the main covers the shadow";
    EXPECT_EQ(gOutlineMode, 2);
    EXPECT_EQ(gCurrentArcRecord, nullptr);
}

TEST_F(RegionPaintingTest, PaintTypesAndTheUpdateRectangleChooseWhatIsDrawn)
{
    struct Case {
        const char* name;
        UInt8 paintType;
        SInt32 main, shadow;
        Rect update;
        // In the last case the update rectangle begins at row 90, yet green is expected at row 80:
        // the rectangle decides whether a part is painted at all, and does not cut its pixels.
        UInt32 atFill, atShadow;
    };
    const Rect everywhere = { -32767, -32767, 32767, 32767 };
    const Case cases[] = {
        { "paint type 2: fill black, no shadow", 2, 1, 1, everywhere, kBlack, kWhite },
        { "paint type 1: shadow alone is ignored", 1, 0, 1, everywhere, kWhite, kWhite },
        { "paint type 1: main as a black wire frame", 1, 1, 0, everywhere, kWhite, kWhite },
        { "update meets only the shadow", 3, 1, 1, Rect { 90, 90, 128, 128 }, kWhite, kGreen },
    };
    for (const Case& c : cases) {
        // Each case needs a fresh white world, and the port must leave the old one before it is
        // disposed. TearDown disposes the last.
        SetGWorld(m_port, m_device);
        DisposeGWorld(m_world);
        m_world = make_world();
        SetGWorld(m_world, nullptr);
        gCurPaintType = c.paintType;
        gUpdateRect = c.update;
        DrawObjectWithRegions(&m_envelope, c.main, c.shadow, 1, 0);
        EXPECT_EQ(pixel(m_world, 50, 40), c.atFill) << c.name;
        EXPECT_EQ(pixel(m_world, 100, 80), c.atShadow) << c.name;
        if (c.paintType == 1 && c.main) {
            // Row 20 is the top edge itself; the white expected at (50, 40) shows that the frame
            // is not filled.
            EXPECT_EQ(pixel(m_world, 50, 20), kBlack) << "the wire frame on the top edge";
        }
    }
}

TEST_F(RegionPaintingTest, MaskBuildingPaintsTheColourAndMaskWorldsToo)
{
    m_colour = make_world();
    m_mask = make_world();
    // The flag and the three worlds are set together before drawing. The colour world then
    // receives the part colours, while the mask world turns black wherever fill or outline was
    // painted and stays white elsewhere.
    gRegionPaintIntoWorlds = 1;
    gRegionPaintColorWorld = m_colour;
    gRegionPaintMaskWorld = m_mask;
    gRegionPaintSavedWorld = m_world;
    DrawObjectWithRegions(&m_envelope, 1, 0, 0, 0);
    EXPECT_EQ(pixel(m_colour, 50, 40), kRed);
    EXPECT_EQ(pixel(m_colour, 50, 18), kBlue);
    EXPECT_EQ(pixel(m_mask, 50, 40), kBlack);
    EXPECT_EQ(pixel(m_mask, 50, 18), kBlack);
    EXPECT_EQ(pixel(m_mask, 50, 10), kWhite);
    EXPECT_EQ(pixel(m_world, 50, 40), kRed) << "and the port";
}

TEST_F(RegionPaintingTest, SizePercentagesFollowTheEnvelopeAndTheResolution)
{
    struct Case {
        // The mean side length counts, with 120 as 100 percent: 60 and 180 average 120 and give
        // 100, while 60 and 60 give 50. In the last case line scaling is off and printing is on,
        // and a resolution of 250 is expected to give 200.
        SInt16 left, right; // side lengths 120 / 120 and 60 / 180
        UInt8 printing;
        SInt16 resolution;
        UInt8 scaleLines;
        SInt16 expected;
    };
    for (Case c : { Case { 120, 120, 0, 100, 1, 100 }, Case { 60, 180, 0, 100, 1, 100 }, Case { 60, 60, 0, 100, 1, 50 },
             Case { 60, 60, 1, 250, 0, 200 } }) {
        DistortionRec e = m_envelope;
        e.topPt1 = Point { 0, 0 };
        // Point lists vertical before horizontal, so left and right become the lengths of two
        // upright sides 100 apart.
        e.botPt1 = Point { c.left, 0 };
        e.topPt2 = Point { 0, 100 };
        e.botPt2 = Point { c.right, 100 };
        gCurrentStyleSettings.scaleLinesWithObject = c.scaleLines;
        gPrintingInProgress = c.printing;
        gOutputResolutionPercent = c.resolution;
        // The percentage is still worked out when the empty rectangle keeps everything from being
        // painted.
        gUpdateRect = Rect { 0, 0, 0, 0 }; // nothing drawn
        DrawObjectWithRegions(&e, 1, 0, 1, 0);
        EXPECT_EQ(gCurrentStyleSettings.lineWidthPercent, c.expected) << c.left << "/" << c.right;
    }
    // The last case left printing on and the resolution at 250, which must not carry over into the
    // arc check.
    gPrintingInProgress = 0;
    gOutputResolutionPercent = 100;
    // An arc record 360 wide is 100 percent.
    DistortionRec arc {};
    // With this flag set the size comes from boundsR; the corner points are all zero here.
    arc.IsCircleRec = 1;
    arc.boundsR = Rect { 0, 0, 360, 360 };
    gCurrentStyleSettings.scaleLinesWithObject = 1;
    DrawObjectWithRegions(&arc, 1, 0, 1, 0);
    EXPECT_EQ(gCurrentStyleSettings.lineWidthPercent, 100);
}

TEST_F(RegionPaintingTest, ACancelRequestStopsEveryPaintBeforeItStarts)
{
    // The request stays latched across calls until reset_progress clears it. Repeating the
    // identical call afterwards shows that the latch alone kept the world white.
    gCancelLatched = 1;
    DrawObjectWithRegions(&m_envelope, 1, 0, 0, 0);
    EXPECT_EQ(pixel(m_world, 50, 40), kWhite) << "no fill";
    EXPECT_EQ(pixel(m_world, 50, 18), kWhite) << "no outline band";
    lv::reset_progress();
    DrawObjectWithRegions(&m_envelope, 1, 0, 0, 0);
    EXPECT_EQ(pixel(m_world, 50, 40), kRed);
    EXPECT_EQ(pixel(m_world, 50, 18), kBlue);
}
