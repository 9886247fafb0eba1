// A drop or cast shadow with an outline, a pinstripe or a stroked fill of its own draws
// those parts around its own edge, in their own colours, as the object draws its parts.
#include "render/DrawObject.h"
#include "render/RenderFixture.h"
#include "cocoa/text/ObjectTextBridge.h"
#include "model/ObjectAccess.h"
#include "model/ObjectRegions.h"
#include "render/ObjectRendering.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace lv::test;

constexpr RGBColor kRed { 0xE000, 0x2000, 0x2000 };
constexpr RGBColor kGrey { 0x5000, 0x5000, 0x5000 };
constexpr RGBColor kNavy { 0x1000, 0x2000, 0x7000 };
constexpr RGBColor kGold { 0xF000, 0xC000, 0x3000 };
constexpr UInt32 kWhite = 0xFFFFFF;

UInt32 rgb_of(const RGBColor& c) { return UInt32(c.red >> 8) << 16 | UInt32(c.green >> 8) << 8 | UInt32(c.blue >> 8); }

bool near(UInt32 pixel, UInt32 expected)
{
    for (int shift = 0; shift <= 16; shift += 8)
        if (std::abs(int((pixel >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 24)
            return false;
    return true;
}

std::string hex(UInt32 v)
{
    char text[16];
    std::snprintf(text, sizeof text, "%06X", unsigned(v & 0xFFFFFF));
    return text;
}

// The object: a red panel with a grey shadow about 40 pixels below and right of it.
constexpr Rect kPanel { 40, 40, 120, 160 };

StyleSpec shadowed_panel()
{
    StyleSpec s;
    s.fill = { 1, kRed, kRed, 0 };
    s.shadow = { 1, kGrey, kGrey, 0 };
    s.shadowAngle = 135;
    s.shadowDistance = 57;
    return s;
}

// The shadow parts the fixture's style leaves off, set on the object's record.
void set_shadow_part(StyleRecord& s, int part, const RGBColor& colour, SInt16 thickness)
{
    (&s.mainFill)[part] = 1;
    (&s.mainFillThickness)[part] = thickness;
    set_slot(s, part * 2, colour);
    set_slot(s, part * 2 + 1, colour);
}

class ShadowParts : public RenderTest {
protected:
    // The page with the panel drawn, its shadow's rectangle and the probes' row.
    Image draw(const std::function<void(StyleRecord&)>& shadowStyle, const std::string& name)
    {
        ObjectRecHandle h = panel(kPanel, shadowed_panel());
        shadowStyle(lv::styled_prefix(h)->style);
        MarkObjectChanged(h, true);
        Image img = render_page({ 0, 0, 240, 260 }, name);
        m_shadow = kPanel;
        OffsetRect(&m_shadow, gCurrentStyleSettings.scaledShadowHorOffset, gCurrentStyleSettings.scaledShadowVertOffset);
        return img;
    }
    // The pixel `d` pixels outside (d > 0) or 1 - d pixels inside (d <= 0) the shadow's
    // left edge, on a row of the shadow below the object. The world's margin is exact on
    // the left: the right and bottom are rounded up for the planes' row lengths.
    UInt32 left_edge(const ImageView& img, int d) const
    {
        return img.at(m_shadow.left - d, (kPanel.bottom + m_shadow.bottom) / 2) & 0xFFFFFF;
    }
    // A pixel well inside the shadow, 20 pixels from its edges and from the object.
    UInt32 interior(const ImageView& img) const
    {
        return img.at(m_shadow.left + 20, (kPanel.bottom + m_shadow.bottom) / 2) & 0xFFFFFF;
    }
    Rect m_shadow {};
};

TEST_F(ShadowParts, TheShadowsOwnPartsLieAlongItsEdgeInTheirColours)
{
    struct Probe {
        int d; // pixels outside the shadow's left edge (inside when below 1)
        UInt32 colour;
    };
    struct Case {
        const char* name;
        std::function<void(StyleRecord&)> style;
        UInt32 interior;
        std::vector<Probe> probes;
    };
    const UInt32 grey = rgb_of(kGrey), navy = rgb_of(kNavy), gold = rgb_of(kGold);
    const Case cases[] = {
        { "outline",
            [](StyleRecord& s) { set_shadow_part(s, kPartShadowOutline, kNavy, 4); },
            grey,
            { { -6, grey }, { 2, navy }, { 4, navy }, { 8, kWhite } } },
        { "stroked-outline",
            [](StyleRecord& s) {
                set_shadow_part(s, kPartShadowOutline, kNavy, 4);
                s.extraStyleInfo.set_shadowOutlineIsStroke(1);
            },
            grey,
            { { -6, grey }, { 0, navy }, { 1, navy }, { 5, kWhite } } },
        { "pinstripe",
            [](StyleRecord& s) { set_shadow_part(s, kPartShadowPinStripe, kGold, 3); },
            grey,
            { { -8, grey }, { -2, gold }, { 0, gold }, { 2, kWhite } } },
        { "outline-and-pinstripe",
            [](StyleRecord& s) {
                set_shadow_part(s, kPartShadowOutline, kNavy, 3);
                set_shadow_part(s, kPartShadowPinStripe, kGold, 2);
                s.extraStyleInfo.set_shadowInlineStrokeType(1);
            },
            grey,
            { { -6, grey }, { 0, gold }, { 4, navy }, { 10, kWhite } } },
        { "stroked-fill",
            [](StyleRecord& s) {
                s.extraStyleInfo.set_shadowFillIsStroke(1);
                s.shadowFillThickness = 6;
            },
            kWhite,
            { { -6, kWhite }, { -1, grey }, { 0, grey }, { 2, grey }, { 6, kWhite } } },
        // With its fill switched off the shadow is its outline alone.
        { "outline-without-fill",
            [](StyleRecord& s) {
                set_shadow_part(s, kPartShadowOutline, kNavy, 4);
                (&s.mainFill)[kPartShadowFill] = 0;
            },
            kWhite,
            { { -6, kWhite }, { 2, navy }, { 4, navy }, { 8, kWhite } } },
        // Far wider than a silhouette shadow's margin: the world grows to hold it.
        { "wide-outline",
            [](StyleRecord& s) { set_shadow_part(s, kPartShadowOutline, kNavy, 16); },
            grey,
            { { -6, grey }, { 4, navy }, { 14, navy }, { 20, kWhite } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image page = draw(c.style, std::string("shadow-parts-") + c.name);
        const ImageView img = page.view();
        EXPECT_TRUE(near(interior(img), c.interior)) << "interior " << hex(interior(img));
        for (const Probe& p : c.probes)
            EXPECT_TRUE(near(left_edge(img, p.d), p.colour))
                << "at " << p.d << " from the edge: " << hex(left_edge(img, p.d)) << ", not " << hex(p.colour);
        // The shadow lies under the object, which keeps its own colour.
        EXPECT_TRUE(near(img.at((kPanel.left + kPanel.right) / 2, (kPanel.top + kPanel.bottom) / 2), rgb_of(kRed)));
        dispose_current_list();
    }
}

// The parts go with the shadow: moved by its offset, nowhere near the object's own edge.
TEST_F(ShadowParts, TheOutlineFollowsTheShadowOffsetNotTheObject)
{
    const Image page = draw([](StyleRecord& s) { set_shadow_part(s, kPartShadowOutline, kNavy, 4); }, "shadow-offset");
    const ImageView img = page.view();
    const UInt32 navy = rgb_of(kNavy);
    ASSERT_GT(m_shadow.left, kPanel.left + 20);
    // Left of the object and above the shadow: white paper.
    const int row = (kPanel.top + m_shadow.top) / 2;
    EXPECT_TRUE(near(img.at(kPanel.left - 3, row) & 0xFFFFFF, kWhite));
    // The shadow's left edge below the object carries the outline.
    EXPECT_TRUE(near(img.at(m_shadow.left - 3, kPanel.bottom + 20) & 0xFFFFFF, navy));
    EXPECT_TRUE(near(img.at(kPanel.left - 3, kPanel.bottom + 20) & 0xFFFFFF, kWhite));

    // The shadow's region, which selection and redraws use, is what was drawn: outline
    // included, moved by the offset once.
    ObjectRecHandle h = gTopObjectHandle;
    RgnHandle region = NewRgn(), scratch = NewRgn();
    Boolean empty = true;
    ASSERT_TRUE(MakeObjectFrameRegion(h, region, scratch, &empty, 0, true, false));
    EXPECT_TRUE(PtInRgn(Point { SInt16(kPanel.bottom + 20), SInt16(m_shadow.left - 3) }, region));
    EXPECT_TRUE(PtInRgn(Point { SInt16(m_shadow.bottom + 2), SInt16(m_shadow.right - 10) }, region));
    EXPECT_FALSE(PtInRgn(Point { SInt16(m_shadow.bottom + 10), SInt16(m_shadow.right - 10) }, region));
    EXPECT_FALSE(PtInRgn(Point { SInt16(kPanel.bottom + 20), SInt16(m_shadow.left - 10) }, region));
    DisposeRgn(region);
    DisposeRgn(scratch);
}

// A cast shadow draws its outline along the projected shape, its fill never as a stroke.
TEST_F(ShadowParts, ACastShadowDrawsItsOutlineAndAFilledShape)
{
    StyleSpec cast = shadowed_panel();
    cast.castShadow = true;
    cast.shadowDistance = 0;
    const UInt32 grey = rgb_of(kGrey), navy = rgb_of(kNavy);
    auto count = [](const ImageView& img, UInt32 colour) {
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                n += near(img.at(x, y) & 0xFFFFFF, colour);
        return n;
    };
    ObjectRecHandle h = panel(kPanel, cast);
    StyleRecord& s = lv::styled_prefix(h)->style;
    set_shadow_part(s, kPartShadowOutline, kNavy, 3);
    s.extraStyleInfo.set_shadowFillIsStroke(1);
    s.shadowFillThickness = 4;
    MarkObjectChanged(h, true);
    const Image page = render_page({ 0, 0, 240, 260 }, "shadow-parts-cast");
    const ImageView img = page.view();
    EXPECT_GT(count(img, navy), 200) << "the cast shadow's outline is drawn";
    EXPECT_GT(count(img, grey), 1000) << "the cast shadow's fill is a filled shape, not a stroke";
    EXPECT_EQ(GetObjectShadowObject(h)->fillMargin, 0);
}

// A text's shadow outlines each letter: the outline's ink reaches past the letters' ink
// by the shadow offset and the outline's width, on the sides the object does not cover.
TEST_F(ShadowParts, AHeadlinesShadowOutlinesItsLettersAtTheShadowOffset)
{
    StyleSpec style = shadowed_panel();
    style.shadowDistance = 14;
    ObjectRecHandle h = text_object({ 20, 20, 120, 400 });
    lv::set_object_text(h, u"Shadow");
    apply_style(h, style);
    set_shadow_part(lv::styled_prefix(h)->style, kPartShadowOutline, kNavy, 3);
    MarkObjectChanged(h, true);
    RecalcObjectBounds(h);
    const Image page = render_page({ 0, 0, 150, 420 }, "shadow-parts-headline");
    const SInt16 dh = gCurrentStyleSettings.scaledShadowHorOffset, dv = gCurrentStyleSettings.scaledShadowVertOffset;
    ASSERT_GT(dh, 5);
    ASSERT_GT(dv, 5);
    auto box_of = [&](UInt32 colour) {
        Rect box { 32767, 32767, -32768, -32768 };
        for (int y = 0; y < page.height; ++y)
            for (int x = 0; x < page.width; ++x)
                if (near(page.view().at(x, y) & 0xFFFFFF, colour)) {
                    box.top = std::min<SInt16>(box.top, SInt16(y));
                    box.left = std::min<SInt16>(box.left, SInt16(x));
                    box.bottom = std::max<SInt16>(box.bottom, SInt16(y + 1));
                    box.right = std::max<SInt16>(box.right, SInt16(x + 1));
                }
        return box;
    };
    const Rect letters = box_of(rgb_of(kRed)), outline = box_of(rgb_of(kNavy)), fill = box_of(rgb_of(kGrey));
    ASSERT_GT(letters.right - letters.left, 100) << "the letters are drawn";
    EXPECT_NEAR(outline.right, letters.right + dh + 3, 2);
    EXPECT_NEAR(outline.bottom, letters.bottom + dv + 3, 2);
    // The shadow's fill lies within its outline, the outline all round it.
    EXPECT_NEAR(fill.right, letters.right + dh, 2);
    EXPECT_NEAR(fill.bottom, letters.bottom + dv, 2);
}

} // namespace
