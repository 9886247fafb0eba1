// The die lines of a box document in its image exports: a layer of the page's cut and
// fold lines when the template goes into exports, under the objects or over them as the
// page view draws them, and nothing of them otherwise.
#include "export/PhotoshopLayers.h"
#include "export/RasterExport.h"
#include "model/CurrentDocument.h"
#include "model/PageViewRecord.h"
#include "platform/files/FileSystem.h"
#include "platform/media/RasterFiles.h"
#include "support/BoxDocument.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace lv::test;

class DieLinesLayer : public BoxDocumentTest {
protected:
    void SetUp() override
    {
        BoxDocumentTest::SetUp();
        lv::reset_photoshop_layers();
        m_view.wPageZoomFactor = 1;
        m_block->wDocumentWindow.wScalingScrollerData = lv::register_scaling_scroller(&m_view);
        const std::vector<BoxFold> folds = box_vertical_folds(100);
        ASSERT_FALSE(folds.empty()) << "the box has no vertical fold";
        m_fold = folds.front();
        // A red panel across that fold on the front panel.
        StyleSpec red;
        red.fill = { 1, { 0xE000, 0x2000, 0x2000 }, {}, 0 };
        const SInt16 x = SInt16(gPageViewRect.left + std::lround(m_fold.x));
        const SInt16 y = SInt16(gPageViewRect.top + std::lround(m_fold.top));
        panel({ SInt16(y + 20), SInt16(x - 20), SInt16(y + 80), SInt16(x + 20) }, red);
    }
    void TearDown() override
    {
        lv::unregister_scaling_scroller(m_block->wDocumentWindow.wScalingScrollerData);
        m_block->wDocumentWindow.wScalingScrollerData = {};
        lv::reset_photoshop_layers();
        BoxDocumentTest::TearDown();
    }
    lv::RasterImage export_png(const std::string& name)
    {
        const std::string file = test_output_dir() + "/" + name;
        FSSpec spec {};
        const OSErr made = lv::spec_from_path(file, &spec);
        EXPECT_TRUE(made == noErr || made == fnfErr) << made;
        EXPECT_EQ(ExportImageFileViaImageIO(FOUR_CHAR_CODE("PNGf"), &spec, false, 72, 100, 0), noErr);
        lv::RasterImage img;
        EXPECT_EQ(lv::read_raster_file(file, img), noErr);
        return img;
    }

    ScalingScrollerData m_view {};
    BoxFold m_fold;
};

// Straight 0xAARRGGBB: the die lines' blue, and the panel's red.
bool blue(UInt32 p) { return (p >> 24) > 100 && (p & 0xFF) > 200 && int(p & 0xFF) - int((p >> 16) & 0xFF) > 60; }
// Over the red panel a line shows as the panel's red tinted with its blue.
bool bluer(UInt32 p) { return (p & 0xFF) > 100; }
bool red(UInt32 p) { return (p >> 24) > 200 && ((p >> 16) & 0xFF) > 180 && (p & 0xFF) < 80; }

TEST_F(DieLinesLayer, AShownTemplateGivesTheDieLinesALayerUnderOrOverTheObjects)
{
    const struct {
        const char* name;
        bool shown, overObjects;
    } cases[] = {
        { "die-lines-under.png", true, false },
        { "die-lines-over.png", true, true },
        { "die-lines-hidden.png", false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gCurDocTemplate.set_templateIsHidden(!c.shown);
        gCurDocTemplate.set_drawContructionTemplateInOverlay(c.overObjects);
        const lv::RasterImage img = export_png(c.name);
        ASSERT_GT(img.width, 0u);
        ASSERT_EQ(img.pixels.size(), img.width * img.height);
        auto at = [&](double x, double y) { return img.pixels[std::size_t(y) * img.width + std::size_t(x)]; };
        if (!c.shown) {
            // The panel alone: no page, no line.
            EXPECT_NEAR(double(img.width), 40, 3);
            EXPECT_NEAR(double(img.height), 60, 3);
            for (UInt32 p : img.pixels)
                ASSERT_FALSE(blue(p));
            continue;
        }
        // The page whole, its fold dashed along the front panel outside the panel.
        ASSERT_EQ(img.width, std::size_t(gPageRect.right));
        ASSERT_EQ(img.height, std::size_t(gPageRect.bottom));
        const int x = int(std::floor(m_fold.x));
        int rows = 0, hits = 0;
        for (int y = int(m_fold.top) + 90; y < int(m_fold.bottom) - 2; ++y, ++rows)
            hits += blue(at(x, y)) || blue(at(x - 1, y)) || blue(at(x + 1, y));
        EXPECT_GT(double(hits) / rows, 0.45) << hits << " of " << rows;
        EXPECT_LT(double(hits) / rows, 0.85) << hits << " of " << rows;
        // Inside the panel the fold shows only when the lines are over the objects.
        int shown = 0, panel = 0;
        for (int y = int(m_fold.top) + 25; y < int(m_fold.top) + 75; ++y) {
            shown += bluer(at(x, y)) || bluer(at(x + 1, y));
            panel += red(at(x - 10, y));
        }
        EXPECT_EQ(panel, 50) << "the panel is drawn";
        if (c.overObjects)
            EXPECT_GT(shown, 20);
        else
            EXPECT_EQ(shown, 0);
    }
}

}
