// The visualizer's label pictures in a box's image exports: a "Box Face Image" layer drawn
// at the export's scale with the page's corner at the layer's, over the die lines and
// under the objects; none for a one-page document or when no label is drawn.
#include "export/PhotoshopLayers.h"
#include "export/RasterExport.h"
#include "foundation/OutputState.h"
#include "model/CurrentDocument.h"
#include "model/PageViewRecord.h"
#include "platform/files/FileSystem.h"
#include "platform/media/RasterFiles.h"
#include "render/page/PageBackground.h"
#include "support/BoxDocument.h"
#include "support/OutsideTools.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace lv::test;

struct Asked {
    int calls = 0;
    Boolean forPhotoshop = false;
    float scale = 0;
    UInt8 printing = 1;
};
Asked g_asked;
int g_draws = 1; // what the stand-in visualizer answers

// A stand-in for the visualizer: one green label 40 × 30 points at (10, 10) of the
// template, drawn at the scale in the context's y-down coordinates.
int green_label(CGContextRef c, CGRect, Boolean forPhotoshop, float scale)
{
    ++g_asked.calls;
    g_asked.forPhotoshop = forPhotoshop;
    g_asked.scale = scale;
    // Copied during the call, because the flag read after the export has returned need not be the
    // one the drawing ran under.
    g_asked.printing = gPrintingInProgress;
    // The call is already counted here, so a test can tell a visualizer that was asked and drew
    // nothing from one that was not asked.
    if (!g_draws)
        return 0;
    CGContextSetRGBFillColor(c, 0, 0.8, 0, 1);
    // The caller's context is in pixels, so the label is scaled here: at scale 2 it fills 80 × 60
    // from (20, 20).
    CGContextFillRect(c, CGRectMake(10 * scale, 10 * scale, 40 * scale, 30 * scale));
    return g_draws;
}

class BoxFaceLayer : public BoxDocumentTest {
protected:
    void SetUp() override
    {
        // The base comes first because the lines below use the document it sets up; TearDown
        // undoes them in front of the base's own.
        BoxDocumentTest::SetUp();
        lv::reset_photoshop_layers();
        g_asked = {};
        g_draws = 1;
        // install hands back the function that was in place, which TearDown puts back so that
        // later tests don't draw the green label.
        m_old = lv::draw_visualizer_image.install(green_label);
        m_view.wPageZoomFactor = 1;
        // The registered view is a member of the fixture, so it must be unregistered before the
        // fixture goes.
        m_block->wDocumentWindow.wScalingScrollerData = lv::register_scaling_scroller(&m_view);
        // A red panel over the label's right part: objects lie over the label pictures.
        StyleSpec red;
        red.fill = { 1, { 0xE000, 0x2000, 0x2000 }, {}, 0 };
        // Top, left, bottom, right in view coordinates: on the page the panel spans x 40 to 60 and
        // y 10 to 40, and the label x 10 to 50, so they share x 40 to 50.
        panel({ SInt16(gPageViewRect.top + 10), SInt16(gPageViewRect.left + 40), SInt16(gPageViewRect.top + 40),
                  SInt16(gPageViewRect.left + 60) },
            red);
    }
    void TearDown() override
    {
        lv::draw_visualizer_image.install(m_old);
        lv::unregister_scaling_scroller(m_block->wDocumentWindow.wScalingScrollerData);
        m_block->wDocumentWindow.wScalingScrollerData = {};
        lv::reset_photoshop_layers();
        BoxDocumentTest::TearDown();
    }
    std::string file(const std::string& name) { return test_output_dir() + "/" + name; }
    FSSpec spec(const std::string& path)
    {
        FSSpec s {};
        const OSErr made = lv::spec_from_path(path, &s);
        // fnfErr is fine: the export's file need not exist yet.
        EXPECT_TRUE(made == noErr || made == fnfErr) << made;
        return s;
    }
    lv::RasterImage export_png(const std::string& name, SInt32 dpi)
    {
        const std::string path = file(name);
        const FSSpec s = spec(path);
        EXPECT_EQ(ExportImageFileViaImageIO(FOUR_CHAR_CODE("PNGf"), &s, false, dpi, MapResolutionToScalePercent(dpi), 0),
            noErr);
        lv::RasterImage img;
        EXPECT_EQ(lv::read_raster_file(path, img), noErr);
        return img;
    }
    std::string export_psd(const std::string& name)
    {
        const std::string path = file(name);
        const FSSpec s = spec(path);
        EXPECT_EQ(ExportPhotoshopDocument(&s, 100, 72, 1), noErr);
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    ScalingScrollerData m_view {};
    int (*m_old)(CGContextRef, CGRect, Boolean, float) = nullptr;
};

// Pixels are 0xAARRGGBB. The label's 0.8 green is about 204, and the limit on red keeps the panel
// from passing.
bool green(UInt32 p) { return (p >> 24) > 200 && ((p >> 8) & 0xFF) > 150 && ((p >> 16) & 0xFF) < 60; }
bool red(UInt32 p) { return (p >> 24) > 200 && ((p >> 16) & 0xFF) > 180 && ((p >> 8) & 0xFF) < 80; }

TEST_F(BoxFaceLayer, TheLabelPicturesAreALayerAtTheExportScaleUnderTheObjects)
{
    for (SInt32 dpi : { 72, 144 }) {
        SCOPED_TRACE(dpi);
        g_asked = {};
        const lv::RasterImage img = export_png("box-face-" + std::to_string(dpi) + ".png", dpi);
        const double s = dpi / 72.0;
        ASSERT_EQ(img.width, std::size_t(std::lround(gPageRect.right * s)));
        // Takes page points and truncates to a pixel: (20, 20) at 144 dpi reads pixel (40, 40).
        auto at = [&](double x, double y) { return img.pixels[std::size_t(y * s) * img.width + std::size_t(x * s)]; };
        EXPECT_EQ(g_asked.calls, 1);
        EXPECT_TRUE(g_asked.forPhotoshop);
        EXPECT_FLOAT_EQ(g_asked.scale, float(s));
        EXPECT_EQ(g_asked.printing, 0) << "the layer lies on the page, not lifted as a printed page";
        EXPECT_TRUE(green(at(20, 20))) << std::hex << at(20, 20);
        // Close to the label's bottom edge at 40 and still left of the panel, so a label drawn at
        // the wrong scale or place is likely to miss it.
        EXPECT_TRUE(green(at(36, 38)));
        EXPECT_FALSE(green(at(52, 20)));
        EXPECT_TRUE(red(at(52, 20))) << "the panel lies over the label";
        EXPECT_FALSE(green(at(20, 45))) << "below the label";
    }
}

TEST_F(BoxFaceLayer, TheLayerIsNamedAndLiesOverTheDieLines)
{
    // The die lines need a layer of their own here, placed under the objects, or there would be no
    // second name to compare with.
    gCurDocTemplate.set_templateIsHidden(false);
    gCurDocTemplate.set_drawContructionTemplateInOverlay(false);
    const std::string psd = export_psd("box-face.psd");
    // Each name as a reader takes it: a length byte, the text, spaces to a multiple of 4.
    const std::size_t face = psd.find(std::string("\x0F" "Box Face Image "));
    // 0x17 is 23: 21 characters and two spaces, making 24 with the length byte. In the name above,
    // 14 characters and one space give 0x0F; its literal is split because the B would otherwise be
    // read as another hex digit.
    const std::size_t dieLines = psd.find(std::string("\x17" "ZQX Document Template  "));
    ASSERT_NE(face, std::string::npos);
    ASSERT_NE(dieLines, std::string::npos);
    EXPECT_LT(dieLines, face) << "layers are stored bottom first";
    EXPECT_EQ(run_program({ "identify", file("box-face.psd") }), 0) << "ImageMagick reads every layer";
}

TEST_F(BoxFaceLayer, NoLayerWithoutALabelOrOnAOnePageDocument)
{
    const struct {
        const char* name;
        UInt8 kind;
        int draws;
        int calls;
    } cases[] = {
        { "no label drawn", kDocKindFoldUpBox, 0, 1 },
        { "one page", 1, 1, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_asked = {};
        g_draws = c.draws;
        gCurDocTemplate.docSetupDocKind = c.kind;
        const std::string psd = export_psd(std::string("box-face-none-") + std::to_string(c.kind) + ".psd");
        // An empty string would also lack the layer's name, so the file must have content before
        // the search means anything.
        ASSERT_FALSE(psd.empty());
        EXPECT_EQ(psd.find("Box Face Image"), std::string::npos);
        EXPECT_EQ(g_asked.calls, c.calls);
    }
}

}
