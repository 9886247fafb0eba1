// One document with every effect the program draws, made by code: fills of each kind,
// outlines and pinstripes, the four lightings, drop (hard and soft, with opacity), cast,
// block and zoom shadows, an envelope, an opacity ramp, and text in two weights. Tests
// that compare an output with the screen build it with `make_effects_document`.
#pragma once

#include "render/RenderFixture.h"

#include "cocoa/text/ObjectTextBridge.h"
#include "cocoa/text/ZQTextStorage.h"
#include "model/ObjectAccess.h"
#include "paths/ShapeOutlines.h"
#include "platform/appkit/AttributedString.h"
#include "platform/core/TextEdit.h"
#include "platform/files/Resources.h"
#include "render/page/PageGeometry.h"

#include <string>
#include <vector>

namespace lv::test {

// The page the document fills, in points.
inline constexpr Rect kEffectsPage { 0, 0, 420, 440 };

struct EffectsItem {
    std::string name;
    ObjectRecHandle object;
};

class EffectsDocumentTest : public RenderTest {
protected:
    void SetUp() override
    {
        // The program's resource file opens on first use and stays open: before handles
        // are counted.
        Str255 item;
        GetIndString(item, 270, 1);
        GetIndString(item, 276, 1);
        RenderTest::SetUp();
        m_savedPageRect = gPageRect;
    }
    void TearDown() override
    {
        gPageRect = m_savedPageRect;
        RenderTest::TearDown();
    }

    // Makes the document on a page of kEffectsPage (also the output page) and answers its
    // objects by name, in the order made (the first is the back-most).
    std::vector<EffectsItem> make_effects_document()
    {
        use_output_page(kEffectsPage.bottom, kEffectsPage.right);
        gPageRect = kEffectsPage;
        const RGBColor red { 0xFFFF, 0, 0 }, blue { 0, 0x4000, 0xFFFF }, yellow { 0xFFFF, 0xE000, 0 },
            green { 0, 0x9000, 0x2000 }, black {}, white { 0xFFFF, 0xFFFF, 0xFFFF }, grey { 0x3000, 0x3000, 0x3000 };
        auto filled = [](RGBColor fore, RGBColor back, UInt16 type) {
            StyleSpec s;
            s.fill = { 1, fore, back, 0 };
            s.fillType = type;
            return s;
        };
        std::vector<EffectsItem> items;
        auto cell = [&](const std::string& name, int column, int row, const StyleSpec& style,
                        SInt32 shape = kShapeRoundRect) {
            const SInt16 top = SInt16(16 + row * 82), left = SInt16(16 + column * 104);
            ObjectRecHandle h = panel({ top, left, SInt16(top + 58), SInt16(left + 80) }, style);
            lv::panel_data(h)->panelShapeKind = SInt16(shape);
            MarkObjectChanged(h, true);
            items.push_back({ name, h });
            return h;
        };

        // Row 1: the fills.
        StyleSpec flat = filled(green, {}, 1);
        flat.outline = { 1, black, {}, 3 };
        cell("flat fill, outline", 0, 0, flat, kShapeEnvelope);
        StyleSpec linear = filled(red, yellow, 2);
        linear.outline = { 1, black, {}, 6 };
        cell("linear blend, thick outline", 1, 0, linear);
        StyleSpec radial = filled(blue, yellow, 3); radial.fillInOut = 1;
        cell("radial blend", 2, 0, radial, kShapeOval);
        cell("mirrored blend", 3, 0, filled(red, blue, 4));

        // Row 2: the lightings over a flat fill with an outline.
        const char* lights[] = { "emboss", "bevel", "bump", "gloss" };
        for (int light = 0; light < 4; ++light) {
            StyleSpec lit = filled(yellow, {}, 1);
            lit.outline = { 1, black, {}, 2 };
            lit.lighting[light] = true;
            cell(lights[light], light, 1, lit);
        }

        // Row 3: the shadows.
        StyleSpec drop = filled(blue, {}, 1);
        drop.shadow = { 1, grey, {}, 0 };
        drop.shadowDistance = 7;
        drop.shadowAngle = 315;
        cell("drop shadow", 0, 2, drop);
        StyleSpec soft = drop;
        soft.shadowFuzz = 5;
        ObjectRecHandle softShadow = cell("soft drop shadow at 60 percent", 1, 2, soft, kShapeOval);
        StyleRecord& softStyle = lv::styled_prefix(softShadow)->style;
        softStyle.shadowFillOpacityInfo.set_startValue(60);
        softStyle.shadowFillOpacityInfo.set_endValue(60);
        MarkObjectChanged(softShadow, true);
        StyleSpec cast = filled(red, {}, 1);
        cast.shadow = { 1, grey, {}, 0 };
        cast.shadowDistance = 8;
        cast.castShadow = true;
        cast.castElevation = 70;
        cell("cast shadow", 2, 2, cast);
        StyleSpec zoom = filled(yellow, {}, 1);
        zoom.outline = { 1, black, {}, 1 };
        zoom.shadow = { 1, { 0x2000, 0x2000, 0x6000 }, {}, 0 };
        zoom.shadowFillType = 6;
        zoom.shadowDistance = 10;
        zoom.shadowAngle = 315;
        cell("zoom shadow", 3, 2, zoom);

        // Row 4: block shadow, pinstripe, envelope and opacity ramp.
        StyleSpec block = filled(green, {}, 1);
        block.shadow = { 1, grey, {}, 0 };
        block.shadowFillType = 5;
        block.shadowDistance = 8;
        block.shadowAngle = 315;
        ObjectRecHandle blockShadow = cell("block shadow", 0, 3, block);
        lv::styled_prefix(blockShadow)->style.auxInfo.set_threeDKind(1);
        MarkObjectChanged(blockShadow, true);
        StyleSpec striped = filled(yellow, {}, 1);
        striped.outline = { 1, black, {}, 4 };
        striped.pin = { 1, white, {}, 1 };
        cell("outline and pinstripe", 1, 3, striped, kShapeStar);
        ObjectRecHandle envelope = cell("arched envelope", 2, 3, filled(blue, yellow, 2), kShapeEnvelope);
        arch(envelope, 14);
        StyleSpec ramp = filled(red, {}, 1);
        ramp.opacityStart[0] = 100;
        ramp.opacityEnd[0] = 20;
        ramp.opacityRamp[0] = 1;
        cell("opacity ramp", 3, 3, ramp);

        // Text in two weights with a linear blend and an outline.
        StyleSpec type = filled(blue, red, 2);
        type.fillDirection = 90;
        type.outline = { 1, black, {}, 2 };
        items.push_back({ "regular text", text(u"Regular", "DejaVuSans", { 346, 16, 406, 206 }, type) });
        items.push_back({ "bold text", text(u"Bold", "DejaVuSans-Bold", { 346, 230, 406, 420 }, type) });
        return items;
    }

private:
    Rect m_savedPageRect {};

    // Bends the top and bottom edges of a panel's envelope upwards by `rise` points.
    void arch(ObjectRecHandle h, SInt16 rise)
    {
        DistortionRec& d = lv::styled_prefix(h)->shape;
        for (Point* p : { &d.topCtlPt1, &d.topCtlPt2, &d.botCtlPt1, &d.botCtlPt2 })
            p->v = SInt16(p->v - rise);
        ConvertDistortionRecToF(&d, lv::shape_f_of(h), nullptr);
        MarkObjectChanged(h, true);
    }

    ObjectRecHandle text(std::u16string_view characters, const char* font, Rect r, const StyleSpec& style)
    {
        ObjectRecHandle h = text_object(r);
        lv::set_object_text(h, characters);
        if (ZQTextStorage* s = lv::text_storage((*h)->nsTextStorage)) {
            const auto face = NSFont::named(font, 44);
            EXPECT_TRUE(face) << font << " is installed";
            if (face)
                s->modifyAttributes({ 0, s->length() }, [&](TextAttributes& a) { a.font = *face; });
        }
        apply_style(h, style);
        MarkObjectChanged(h, true);
        return h;
    }
};

}
