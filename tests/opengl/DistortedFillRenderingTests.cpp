// An image fill whose tiles follow the envelope, drawn by the program's own rendering of a
// page: an arched panel filled with a library picture. The picture is warped into the
// arch (it differs from the picture laid flat), GL and the filler draw the same page, and
// the document survives a save (tests/fixtures/scenarios/distorted-fill.zqdx is this
// package, which the distorted-fill scenario opens in the running program).
#include "render/RenderFixture.h"

#include "documents/DocumentPackage.h"
#include "model/ObjectAccess.h"
#include "model/ShapeConversions.h"
#include "opengl/TextureRangeRenderer.h"
#include "platform/gl/AGL.h"
#include "render/composite/StyledLayers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

using namespace lv::test;

class DistortedFillRendering : public RenderTest {
protected:
    void TearDown() override
    {
        gTextureRange.renderer = DistortedPictureRenderer::automatic;
        dispose_current_list();
        if (m_picture)
            KillPicture(m_picture);
        RenderTest::TearDown();
    }

    // A 360 × 200 panel whose top edge arches 60 points up, filled with library picture 1
    // (stretched once over the panel) with its tiles following the envelope.
    // Quadrants of four colours, recorded as the program records pictures.
    static PicHandle quadrant_picture()
    {
        Rect frame = { 0, 0, 64, 64 };
        PageWorld world(frame);
        PicHandle picture = OpenPicture(&frame);
        const RGBColor colours[4] = { { 0xFFFF, 0, 0 }, { 0, 0xC000, 0 }, { 0, 0, 0xFFFF }, { 0xFFFF, 0xFFFF, 0 } };
        for (int q = 0; q < 4; ++q) {
            RGBForeColor(&colours[q]);
            Rect r = { SInt16(q >= 2 ? 32 : 0), SInt16(q & 1 ? 32 : 0), SInt16(q >= 2 ? 64 : 32), SInt16(q & 1 ? 64 : 32) };
            PaintRect(&r);
        }
        ClosePicture();
        return picture;
    }

    // `library`: the image library's "Bricks" (what a saved document can carry);
    // else the quadrant picture, held by the style as the program holds a placed picture.
    ObjectRecHandle arched_picture_panel(bool library = false)
    {
        StyleSpec styling;
        styling.fill = { 1, { 0xFFFF, 0, 0 }, { 0xFFFF, 0xFFFF, 0xFFFF }, 0 };
        ObjectRecHandle h = panel({ 160, 120, 360, 480 }, styling);
        StyleRecord& s = lv::styled_prefix(h)->style;
        s.mainFillTextureType.set_fillKind(2);
        s.mainFillTextureType.set_tileKind(2);
        const SInt32 image = library ? -11 : SInt32(Handle(m_picture = quadrant_picture()).ref());
        std::memcpy(&s.mainFillImage, &image, 4);
        s.mainFillTileInfo.set_distortTiles(1);
        DistortionRec arch {};
        arch.boundsR = { 100, 120, 360, 480 };
        arch.distortChars = 1;
        arch.curveTop = 1;
        arch.topPt1 = { 160, 120 };
        arch.topPt2 = { 160, 480 };
        arch.topCtlPt1 = { 80, 200 };
        arch.topCtlPt2 = { 80, 400 };
        arch.botPt1 = { 360, 120 };
        arch.botPt2 = { 360, 480 };
        arch.botCtlPt1 = { 360, 240 };
        arch.botCtlPt2 = { 360, 360 };
        lv::panel_data(h)->shape = arch;
        lv::panel_data(h)->docShape = arch;
        ConvertDistortionRecToF(&arch, &lv::panel_data(h)->shapeF, nullptr);
        MarkObjectChanged(h, true);
        return h;
    }

    PicHandle m_picture = nullptr;
    std::string out(const std::string& name) { return test_output_dir() + "/" + name; }

    static int differing(const Image& a, const Image& b)
    {
        int n = 0;
        for (size_t i = 0; i < a.pixels.size(); ++i)
            n += (a.pixels[i] & 0xFFFFFF) != (b.pixels[i] & 0xFFFFFF);
        return n;
    }
};

TEST_F(DistortedFillRendering, ThePictureIsWarpedIntoTheArch)
{
    use_output_page(480, 600);
    arched_picture_panel();
    gTextureRange.renderer = DistortedPictureRenderer::cpu;
    const Image warped = render_page(gPageViewRect, "distorted-fill-filler");
    EXPECT_EQ(gTextureRange.lastUsed, DistortedPictureRenderer::cpu) << "the page drew its fill through the envelope";
    // The same page with the picture laid flat (no renderer for envelopes installed).
    const auto installed = lv::draw_picture_through_envelope.install(nullptr);
    MarkObjectChanged(gTopObjectHandle, true);
    const Image flat = render_page(gPageViewRect, "distorted-fill-flat");
    lv::draw_picture_through_envelope.install(installed);
    EXPECT_GT(differing(warped, flat), 5000) << "warping changes the fill";
    if (lv::gl_available()) {
        gTextureRange.renderer = DistortedPictureRenderer::gl;
        MarkObjectChanged(gTopObjectHandle, true);
        const Image gl = render_page(gPageViewRect, "distorted-fill-gl");
        EXPECT_EQ(gTextureRange.lastUsed, DistortedPictureRenderer::gl);
        int far = 0;
        for (size_t i = 0; i < gl.pixels.size(); ++i) {
            int most = 0;
            for (int shift = 0; shift < 24; shift += 8)
                most = std::max(most, std::abs(int((gl.pixels[i] >> shift) & 0xFF) - int((warped.pixels[i] >> shift) & 0xFF)));
            far += most > 40;
        }
        EXPECT_LT(far, int(gl.pixels.size() / 200)) << "GL and the filler draw the same page";
    }
}

TEST_F(DistortedFillRendering, TheDocumentIsWrittenForTheScenario)
{
    use_output_page(480, 600);
    arched_picture_panel(true);
    const std::string package = out("distorted-fill.zqdx");
    std::filesystem::remove_all(package);
    ASSERT_EQ(WriteDocumentPackage(package, 0), noErr);
    EXPECT_TRUE(std::filesystem::exists(package + "/" + kContentsFolderName + "/" + kContentsFileName));
}

}
