// A document for the rendering tests: the object-model document fixture with the
// renderer's process-wide tables made before handles are counted, styled panels made by
// code, and a page world to draw into.
#pragma once

#include "support/DocumentFixture.h"
#include "foundation/SmallStateRoutines.h"
#include "model/CurrentDocument.h"
#include "model/DrawObjects.h"
#include "render/DrawObjectRegistry.h"
#include "render/page/PageGeometry.h"
#include "render/RectUtilities.h"
#include "render/page/RenderScale.h"
#include "foundation/DeviceWorlds.h"
#include "styles/CurrentStyleSettings.h"
#include "support/ImagePredicate.h"

#include <cstring>
#include <string>

namespace lv::test {

// One part of a test style: selector (pattern table entry; 0 off), colours, thickness.
struct PartSpec {
    SInt16 selector = 0;
    RGBColor fore {};
    RGBColor back { 0xFFFF, 0xFFFF, 0xFFFF };
    SInt16 thickness = 0;
};

struct StyleSpec {
    PartSpec fill, outline, pin, shadow;
    UInt16 fillType = 1; // 1 pattern, 2 linear, 3 radial, 4 mirrored blend
    SInt32 fillDirection = 0;
    // Mirrored blends: 2 puts the background colour at both ends (0 is a plain ramp).
    UInt16 fillInOut = 2;
    UInt16 shadowFillType = 1;
    SInt16 shadowFuzz = 0;
    float shadowAngle = 135;
    float shadowDistance = 0;
    // Stroke mode, fuzz, opacity (start and end percent, ramp index) and noise of the
    // main parts, in the order fill, outline, pinstripe.
    bool fillIsStroke = false;
    bool outlineIsStroke = false;
    UInt8 inlineStrokeType = 0;
    SInt16 fuzz[3] {};
    UInt8 opacityStart[3] { 100, 100, 100 };
    UInt8 opacityEnd[3] { 100, 100, 100 };
    UInt8 opacityRamp[3] {};
    UInt8 noise[3] {};
    // Lighting: emboss, bevel, texture, gloss switched on, with the new-style defaults.
    bool lighting[4] {};
    SInt16 embossType = 1;
    // Their light: azimuth counter-clockwise from the right, elevation above the page.
    SInt32 lightAzimuth = 135;
    SInt32 lightElevation = 30;
    // A cast shadow: light elevation and azimuth in degrees.
    bool castShadow = false;
    SInt32 castElevation = 45;
    SInt32 castAzimuth = 60;
};

inline void set_slot(StyleRecord& s, int slot, const RGBColor& rgb)
{
    ColorInfo& info = s.slotColorInfo(slot);
    info.bits = 0;
    info.set_isSpecColor(1);
    info.set_colorSpecType(1);
    info.set_tint(100);
    s.slotColorIndex(slot) = 0;
    s.slotColorSpec(slot).rgbColor = rgb;
}

inline void apply_style(ObjectRecHandle h, const StyleSpec& styling)
{
    StyleRecord& s = lv::styled_prefix(h)->style;
    s.styleVersion = kCurrentStyleVersion;
    const PartSpec* parts[6] = { &styling.fill, &styling.outline, &styling.pin, &styling.shadow, nullptr, nullptr };
    SInt16* selectors = &s.mainFill;
    SInt16* thickness = &s.mainFillThickness;
    for (int p = 0; p < 6; ++p) {
        PartSpec none;
        const PartSpec& part = parts[p] ? *parts[p] : none;
        selectors[p] = part.selector;
        thickness[p] = part.thickness;
        set_slot(s, p * 2, part.fore);
        set_slot(s, p * 2 + 1, part.back);
    }
    s.set_mainFillType(styling.fillType);
    s.mainFillDirection = styling.fillDirection;
    s.set_mainInOut(styling.fillInOut);
    s.set_ShadowFillType(styling.shadowFillType);
    s.ShadowFillFuzziness = styling.shadowFuzz;
    s.shadowOffsetAngle = styling.shadowAngle;
    s.shadowOffsetDistance = styling.shadowDistance;
    s.set_shadowOnOffSwitch(styling.shadow.selector != 0 ? 1 : 0);
    s.set_castShadow(styling.castShadow);
    s.castShadowElevation = styling.castElevation << 16;
    s.castShadowAzimuth = styling.castAzimuth << 16;
    s.auxInfo.set_perspectiveBalance(100);
    s.extraStyleInfo.word232 = 0;
    s.extraStyleInfo.set_fillIsStroke(styling.fillIsStroke);
    s.extraStyleInfo.set_outlineIsStroke(styling.outlineIsStroke);
    s.extraStyleInfo.set_inlineStrokeType(styling.inlineStrokeType);
    s.mainFillFuzziness = styling.fuzz[0];
    s.mainOutlineFuzziness = styling.fuzz[1];
    s.mainPinStripeFuzziness = styling.fuzz[2];
    // Every shadow part fully opaque, as a new style starts.
    for (OpacityInfo* o : { &s.shadowFillOpacityInfo, &s.shadowOutlineOpacityInfo, &s.shadowPinStripeOpacityInfo }) {
        *o = {};
        o->set_startValue(100);
        o->set_endValue(100);
    }
    OpacityInfo* main[3] = { &s.mainFillOpacityInfo, &s.mainOutlineOpacityInfo, &s.mainPinStripeOpacityInfo };
    NoiseInfo* noise[3] = { &s.mainFillNoiseInfo, &s.mainOutlineNoiseInfo, &s.mainPinStripeNoiseInfo };
    for (int p = 0; p < 3; ++p) {
        *main[p] = {};
        main[p]->set_startValue(styling.opacityStart[p]);
        main[p]->set_endValue(styling.opacityEnd[p]);
        main[p]->set_maskIndex(styling.opacityRamp[p]);
        *noise[p] = {};
        noise[p]->set_noiseValue(styling.noise[p]);
        noise[p]->set_useNoise(styling.noise[p] != 0);
    }
    LightingRec* lights[4] = { &s.extraStyleInfo.embossRecord, &s.extraStyleInfo.bevelRecord,
        &s.extraStyleInfo.textureRecord, &s.extraStyleInfo.glossRecord };
    const unsigned priority[4] = { 4, 3, 1, 2 };
    for (int i = 0; i < 4; ++i) {
        LightingRec& l = *lights[i];
        std::memset(&l, 0, sizeof l);
        l.elevation = styling.lightElevation << 16;
        l.azimuth = styling.lightAzimuth << 16;
        l.hiLightColor = { 0xFFFF, 0xFFFF, 0xFFFF };
        l.loLightColor = { 0, 0, 0 };
        l.hiLightWidth = l.loLightWidth = 6 << 16;
        l.hiLightSaturation = l.loLightSaturation = 100;
        l.set_bevelShapeIndex(2);
        l.set_embossType(unsigned(styling.embossType));
        l.set_creaseLocation(1);
        l.set_drawPriority(priority[i]);
    }
    s.extraStyleInfo.glossRecord.glossInfo = { 6, 4, 4, 0, 0, 0 };
    s.extraStyleInfo.set_doEmboss(styling.lighting[0]);
    s.extraStyleInfo.set_doBevel(styling.lighting[1]);
    s.extraStyleInfo.set_doTexture(styling.lighting[2]);
    s.extraStyleInfo.set_doGloss(styling.lighting[3]);
    MarkObjectChanged(h, true);
}

// A 32-bit world erased white, made current while it lives.
struct PageWorld {
    explicit PageWorld(Rect r)
    {
        GetGWorld(&savedPort, &savedDevice);
        EXPECT_EQ(NewGWorld(&world, 32, &r, nullptr, nullptr, 0), noErr);
        SetGWorld(world, nullptr);
        EraseRect(&r);
    }
    ~PageWorld()
    {
        SetGWorld(savedPort, savedDevice);
        DisposeGWorld(world);
    }
    Image image() const
    {
        PixMapHandle pm = GetGWorldPixMap(world);
        Rect b = (*pm)->bounds;
        Image img(b.right - b.left, b.bottom - b.top);
        for (int y = 0; y < img.height; ++y)
            std::memcpy(&img.pixels[std::size_t(y * img.width)], GetPixBaseAddr(pm) + y * GetPixRowBytes(pm),
                std::size_t(img.width) * 4);
        return img;
    }
    GWorldPtr world = nullptr;
    CGrafPtr savedPort;
    GDHandle savedDevice;
};

class RenderTest : public DocumentTest {
protected:
    void SetUp() override
    {
        GetGreyRampTable();
        GetGreyTable4();
        InitPatternTable();
        DocumentTest::SetUp();
        warm_up();
        lv::render_counters() = {};
        m_scale = gRenderScalePercent;
    }
    void TearDown() override
    {
        if (m_pageSetupChanged)
            gDefaultPageSetup.pageRect = m_savedSetupPage;
        gRenderScalePercent = m_scale;
        DocumentTest::TearDown();
        EXPECT_EQ(lv::live_cache_count(), 0u) << "render caches outlive their objects";
    }
    // One render before handles are counted: the drawing layers keep some state of their
    // own from their first use.
    void warm_up()
    {
        {
            PageWorld page({ 0, 0, 40, 40 });
            StyleSpec styling;
            styling.fill = { 1, {}, {}, 0 };
            styling.outline = { 1, {}, {}, 2 };
            styling.pin = { 1, {}, {}, 1 };
            styling.shadow = { 1, {}, {}, 0 };
            styling.shadowDistance = 3;
            styling.shadowFuzz = 2;
            panel({ 5, 5, 30, 30 }, styling);
            draw_all(page.world);
        }
        dispose_current_list();
        m_handles = lv::live_handle_count();
    }
    ObjectRecHandle panel(Rect r, const StyleSpec& styling)
    {
        ObjectRecHandle h = make(kPanelObject, r, false);
        (*h)->set_overSampleRate(4);
        apply_style(h, styling);
        return h;
    }
    // A text object with its overSampleRate at 4 (its style still to be applied).
    ObjectRecHandle text_object(Rect r)
    {
        ObjectRecHandle h = make(kTextObject, r, false);
        (*h)->set_overSampleRate(4);
        return h;
    }
    void draw_all(GWorldPtr world)
    {
        DrawAllObjects(0, 0, world, nullptr, 0, false, false, nullptr, Point {}, 0, nullptr);
    }
    // The document drawn on a white page of `page`, kept as `<name>.png` to look at.
    Image render_page(Rect page, const std::string& name)
    {
        PageWorld world(page);
        draw_all(world.world);
        Image img = world.image();
        write_png(test_output_dir() + "/" + name + ".png", img.view());
        return img;
    }
    // A white page of `height` x `width` at 100 %, also in the page setup that output
    // renders take their page from; the page setup's page comes back in TearDown.
    void use_output_page(SInt16 height, SInt16 width)
    {
        if (!m_pageSetupChanged)
            m_savedSetupPage = gDefaultPageSetup.pageRect;
        m_pageSetupChanged = true;
        gDefaultPageSetup.pageRect = { 0, 0, height, width };
        gPageSize = { height, width };
        gZoomPercent = 100;
        RecomputePageViewRects();
        gCurDocTemplate.overallBounds = gPageRect;
        gCurDocTemplate.imageType = 1;
        gCurDocTemplate.backColor = { 0xFFFF, 0xFFFF, 0xFFFF };
    }
    SInt16 m_scale = 100;
    Rect m_savedSetupPage {};
    bool m_pageSetupChanged = false;
};

}
