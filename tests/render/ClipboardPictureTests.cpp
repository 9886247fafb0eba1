/*
 * Checks the picture made when a selection is copied, by playing it back into a world and reading
 * the pixels. One test compares it with a direct render of the same selection, another counts the
 * dark pixels of text inside its panel, and the last follows the global clipboard picture from
 * creation to disposal. What goes into a picture depends on each object's active flag, so the
 * tests set those flags before copying. The direct renders also need the objects marked for output
 * first.
 */
#include "cocoa/text/ObjectTextBridge.h"
#include "model/CurrentDocument.h"
#include "render/output/ClipboardPicture.h"
#include "render/page/DocumentRendering.h"
#include "render/page/PageGeometry.h"
#include "render/RenderFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace lv::test;

class ClipboardPicture : public RenderTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first so that it cannot undo the template settings below.
        RenderTest::SetUp();
        gCurDocTemplate.backColor = { 0xFFFF, 0xFFFF, 0xFFFF };
        gCurDocTemplate.imageType = 1;
    }
    // The two panels overlap in rows 60 to 79 and columns 100 to 119, so a picture that wrongly
    // took in the unselected second panel would differ there from a render of the first alone.
    void make_document()
    {
        StyleSpec a;
        a.fill = { 1, { 0xE000, 0x2000, 0x2000 }, {}, 0 };
        a.outline = { 1, { 0x1000, 0x2000, 0x7000 }, {}, 3 };
        a.shadow = { 1, { 0x6000, 0x6000, 0x6000 }, {}, 0 };
        a.shadowDistance = 5;
        m_first = panel({ 20, 20, 80, 120 }, a);
        StyleSpec b;
        b.fill = { 1, { 0xF000, 0xC000, 0x3000 }, {}, 0 };
        m_second = panel({ 60, 100, 130, 200 }, b);
        // This world lasts only until the function returns; a test that needs a current port
        // afterwards opens its own.
        PageWorld page(gPageViewRect);
        draw_all(page.world);
    }
    Image played(PicHandle pic)
    {
        Rect frame;
        QDGetPictureBounds(pic, &frame);
        // The world takes the picture's own frame as its bounds, so the picture plays back
        // unscaled and pixel (0, 0) of the image is the frame's top-left corner.
        PageWorld world(frame);
        DrawPicture(pic, &frame);
        return world.image();
    }
    // The pixels of a world, and its bounds.
    static Image pixels_of(GWorldPtr world, Rect* bounds)
    {
        // The world's bounds need not start at zero, while the image is indexed from 0; a caller
        // that needs page coordinates asks for the bounds as well.
        PixMapHandle pm = GetGWorldPixMap(world);
        const Rect b = (*pm)->bounds;
        Image image(b.right - b.left, b.bottom - b.top);
        // Rows are stepped by the pixmap's row bytes, which may exceed width x 4. Each pixel is
        // read as a UInt32, so the world must be 32 bits deep, as the renders below request.
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                image.at(x, y) = reinterpret_cast<const UInt32*>(GetPixBaseAddr(pm) + y * GetPixRowBytes(pm))[x];
        if (bounds)
            *bounds = b;
        return image;
    }
    ObjectRecHandle m_first = nullptr, m_second = nullptr;
};

TEST_F(ClipboardPicture, TheOutputPictureOfASelectionPlaysBackAsTheDirectRender)
{
    make_document();
    (*m_first)->set_active(1);
    (*m_second)->set_active(0);
    for (SInt32 scale : { 100, 200 }) {
        PicHandle pic = nullptr;
        // This call reports success with a non-zero result, unlike the calls that return noErr.
        ASSERT_NE(CopySelectionToScrap(&pic, 0, 0, scale, 0, false, false, 0, 100, false), 0) << scale;
        ASSERT_NE(pic, nullptr);
        const Image shown = played(pic);
        KillPicture(pic);

        // The same selection rendered directly at the scale (the marks are the selection's).
        MarkObjectsForOutput(0, 0, false);
        GWorldPtr world = nullptr;
        // The renderer takes the scale through a pointer, so it gets a copy and the loop's own
        // value stays fixed for the file names and messages.
        SInt32 s = scale;
        ASSERT_TRUE(RenderDocumentToPort(&world, nullptr, &s, false, 32, false, false));
        const Image direct = pixels_of(world, nullptr);
        DisposeGWorld(world);
        write_png(test_output_dir() + "/clipboard-" + std::to_string(scale) + ".png", shown.view());
        EXPECT_TRUE(ImagesMatch("clipboard-" + std::to_string(scale), shown.view(), direct.view(), 0, true)) << scale;
    }
    // The last pass ran at 200 %, so a zoom or rectangle left scaled would show here: the first
    // panel would be at { 40, 40, 160, 240 }.
    EXPECT_EQ(gZoomPercent, 100);
    const Rect where { 20, 20, 80, 120 };
    EXPECT_TRUE(EqualRect(&(*m_first)->rect, &where)) << "the object stays where it was";
}

// Dark pixels inside and outside a rectangle of an image whose corner is at `origin`.
std::pair<int, int> dark_pixels(Image image, Point origin, Rect inside)
{
    int in = 0, out = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const UInt32 px = image.at(x, y);
            // A pixel is dark only if red and green are both at most 100. The pale panel, with
            // 0xFF and 0xF0 there, is skipped, and so are the light edges of anti-aliased letters.
            if (((px >> 16) & 0xFF) > 100 || ((px >> 8) & 0xFF) > 100)
                continue;
            // Image positions are moved into page coordinates before the comparison: with an
            // origin at v = 40, image row 5 is page row 45.
            const Point p { SInt16(origin.v + y), SInt16(origin.h + x) };
            (PtInRect(p, &inside) ? in : out)++;
        }
    return { in, out };
}

TEST_F(ClipboardPicture, AContainedTextIsInThePictureAndTheOutputRenderAtItsPanel)
{
    // A pale panel holding text the text system lays out: the text is drawn through the
    // text system wherever the panel is drawn, never left out for want of a context.
    StyleSpec pale;
    pale.fill = { 1, { 0xFFFF, 0xF000, 0xC000 }, {}, 0 };
    const Rect box { 40, 50, 160, 250 };
    // Panel and text share one box and are linked both ways below, so the same rectangle serves to
    // test that no words spill out.
    ObjectRecHandle container = panel(box, pale);
    ObjectRecHandle text = text_object(box);
    lv::set_object_text(text, u"Words set by the text system inside their panel, line after line.");
    (*text)->containerPartner = container;
    (*container)->containerPartner = text;
    (*text)->set_canBeRenderedWithPureType(1);
    (*text)->set_active(1);
    (*container)->set_active(1);

    // The picture Copy hands to other programs.
    PicHandle pic = nullptr;
    ASSERT_NE(CopySelectionToScrap(&pic, 0, 0, 100, 0, false, false, 0, 100, false), 0);
    ASSERT_NE(pic, nullptr);
    Rect frame;
    // The frame is read while the picture still exists, because it is the origin for counting
    // pixels after the picture is killed.
    QDGetPictureBounds(pic, &frame);
    const Image shown = played(pic);
    KillPicture(pic);
    write_png(test_output_dir() + "/contained-text-picture.png", shown.view());
    const auto [inPicture, outPicture] = dark_pixels(shown, { frame.top, frame.left }, box);
    EXPECT_GT(inPicture, 150) << "the words are in the picture";
    EXPECT_EQ(outPicture, 0) << "and only inside their panel";

    // The output renderer's world of the same objects.
    MarkObjectsForOutput(0, 0, true);
    GWorldPtr world = nullptr;
    SInt32 scale = 100;
    ASSERT_TRUE(RenderDocumentToPort(&world, nullptr, &scale, false, 32, false, false));
    Rect b {};
    // `b` receives the world's bounds, whose corner places the pixels on the page; it is filled
    // before the world is disposed.
    const Image rendered = pixels_of(world, &b);
    DisposeGWorld(world);
    write_png(test_output_dir() + "/contained-text-output.png", rendered.view());
    const auto [inRender, outRender] = dark_pixels(rendered, { b.top, b.left }, box);
    EXPECT_GT(inRender, 150);
    EXPECT_EQ(outRender, 0);
    (*text)->containerPartner = nullptr;
    (*container)->containerPartner = nullptr;
}

TEST_F(ClipboardPicture, CopyKeepsOnePictureAndNothingWithoutASelection)
{
    make_document();
    PageWorld port(gPageViewRect); // the picture is recorded in the current port
    (*m_first)->set_active(0);
    (*m_second)->set_active(0);
    MakeSelectionPicture(0);
    EXPECT_EQ(gClipboardPicture, nullptr) << "nothing selected: nothing kept";
    (*m_first)->set_active(1);
    MakeSelectionPicture(0);
    ASSERT_NE(gClipboardPicture, nullptr);
    EXPECT_EQ(gClipboardPictureIsOwn, 1);
    // The handle is used only for the size check that follows; the next copy may replace the
    // picture, so it must not be used after that.
    const PicHandle first = gClipboardPicture;
    // A picture begins with a 10-byte header, a size word and a frame of 8 bytes, so anything
    // longer holds drawing records.
    EXPECT_GT(GetHandleSize(Handle(first)), 10) << "the object's records are in it";
    MakeSelectionPicture(0);
    EXPECT_NE(gClipboardPicture, nullptr);
    // Disposing must also reset the global to null, or a later copy or paste would find a dangling
    // handle.
    DisposeClipboardPicture();
    EXPECT_EQ(gClipboardPicture, nullptr);
    // Making and disposing pictures must leave the document with just its two panels.
    EXPECT_EQ(CountObjects(), 2);
}

}
