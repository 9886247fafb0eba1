// A panel draws with the outline of its own shape kind, not its frame: the kind stored
// in the panel is the one the shape outline builder works from when the panel is drawn,
// whatever kind the previous object or the shape tool left current.
#include "render/RenderFixture.h"
#include "model/ObjectAccess.h"
#include "paths/ShapeOutlines.h"

#include <gtest/gtest.h>

namespace {

using namespace lv::test;

class PanelShapeKinds : public RenderTest { };

StyleSpec red_fill()
{
    StyleSpec s;
    s.fill = { 1, { 0xE000, 0x2000, 0x2000 }, {}, 0 };
    return s;
}

bool painted(const Image& img, int x, int y) { return (img.pixels[std::size_t(y * img.width + x)] & 0xFFFFFF) != 0xFFFFFF; }

TEST_F(PanelShapeKinds, EachKindFillsItsOwnOutlineInsideItsFrame)
{
    // Each panel in its own 100 by 60 cell of a 3 by 2 page; probes in the cell's frame.
    struct Case {
        const char* name;
        SInt16 kind;
        bool cornersPainted; // a point 3 pixels in from each frame corner
        bool edgeMidsPainted; // a point 3 pixels in from the middle of each side
    } const cases[] = {
        { "rectangle", kShapeEnvelope, true, true },
        { "rounded rectangle", kShapeRoundRect, false, true },
        { "oval", kShapeOval, false, true },
        { "diamond", kShapeDiamond, false, true },
        { "star", kShapeStar, false, false },
        { "polygon", kShapePolygon, false, false },
    };
    constexpr int kCellW = 120, kCellH = 80;
    PageWorld page({ 0, 0, 2 * kCellH, 3 * kCellW });
    std::vector<Rect> frames;
    // A stale kind current before drawing must not decide the outline.
    gCurShapeKind = kShapeOval;
    for (int i = 0; i < 6; ++i) {
        const SInt16 top = SInt16((i / 3) * kCellH + 10), left = SInt16((i % 3) * kCellW + 10);
        Rect frame { top, left, SInt16(top + 60), SInt16(left + 100) };
        ObjectRecHandle h = panel(frame, red_fill());
        lv::panel_data(h)->panelShapeKind = cases[i].kind;
        // The polygon's side count comes from its tween index: 300 is the hexagon.
        if (cases[i].kind == kShapePolygon)
            lv::panel_data(h)->style.designerExtraData.set_polygonTweenIndex(300);
        frames.push_back(frame);
    }
    draw_all(page.world);
    const Image img = page.image();
    write_png(test_output_dir() + "/panel-shape-kinds.png", img.view());
    for (int i = 0; i < 6; ++i) {
        const Case& c = cases[i];
        const Rect& f = frames[std::size_t(i)];
        const int cx = (f.left + f.right) / 2, cy = (f.top + f.bottom) / 2;
        EXPECT_TRUE(painted(img, cx, cy)) << c.name << ": centre";
        for (auto [x, y] : { std::pair { f.left + 3, f.top + 3 }, { f.right - 4, f.top + 3 }, { f.left + 3, f.bottom - 4 },
                 { f.right - 4, f.bottom - 4 } })
            EXPECT_EQ(painted(img, x, y), c.cornersPainted) << c.name << ": corner " << x << "," << y;
        if (c.kind != kShapeStar && c.kind != kShapePolygon) {
            for (auto [x, y] : { std::pair { cx, f.top + 3 }, { cx, f.bottom - 4 }, { f.left + 3, cy }, { f.right - 4, cy } })
                EXPECT_EQ(painted(img, x, y), c.edgeMidsPainted) << c.name << ": side " << x << "," << y;
        }
        // Nothing outside the frame: the fill has no outline reaching past it.
        for (auto [x, y] : { std::pair { f.left - 3, cy }, { f.right + 2, cy }, { cx, f.top - 3 }, { cx, f.bottom + 2 } })
            EXPECT_FALSE(painted(img, x, y)) << c.name << ": outside " << x << "," << y;
    }

    // The page matches the reviewed golden (anti-aliased edges may move by a shade).
    const std::string golden = fixture_path("render/panel-shape-kinds.png");
    Image expected;
    if (!read_png(golden, expected)) {
        write_png(golden, img.view());
        GTEST_SKIP() << "golden written: " << golden;
    }
    EXPECT_TRUE(ImagesMatch("panel-shape-kinds", img.view(), expected.view(), 48, true));
}

} // namespace
