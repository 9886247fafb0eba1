/*
 * Checks how pictures and image files become offscreen worlds and document backgrounds, by drawing
 * them and sampling pixels whose colours are known. Pictures are recorded through a temporary
 * port, then rasterized, rendered to a world, loaded from a resource or placed behind the page by
 * DrawDocumentBackground. That function takes its source from globals, chiefly gCurDocTemplate,
 * gBackgroundPicture and the current window block, so the fixtures set these before a draw and
 * reset them afterwards. Worlds a test receives are its own to dispose. Further tests cover the
 * round trip of a world through a temporary file, a message alert and some record helpers.
 */
#include "cocoa/DelayedAlerts.h"
#include "render/page/BackgroundPicture.h"
#include "documents/DocumentExport.h"
#include "foundation/strings/MessageStrings.h"
#include "model/ActiveObject.h"
#include "model/CurrentDocument.h"
#include "render/cache/GWorldTempFile.h"
#include "foundation/MessageAlert.h"
#include "render/page/PageBackground.h"
#include "render/cache/PictureWorlds.h"
#include "render/RenderFixture.h"
#include "shell/window/BasisImporters.h"

#include "platform/media/RasterFiles.h"

#include "platform/files/Files.h"
#include "platform/files/Resources.h"
#include "platform/files/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using namespace lv::test;

class PictureWorlds : public RenderTest {
protected:
    // A 256 x 256 picture: four quarters in four colours.
    PicHandle quarters()
    {
        const Rect frame { 0, 0, 256, 256 };
        // Recording needs a current port. This one lasts until the function returns, while the
        // picture handle outlives it and belongs to the caller.
        PageWorld port(frame);
        PicHandle pic = OpenPicture(&frame);
        const RGBColor colours[4] = { { 0xFFFF, 0, 0 }, { 0, 0xFFFF, 0 }, { 0, 0, 0xFFFF }, { 0, 0, 0 } };
        for (int i = 0; i < 4; ++i) {
            // The row is i / 2 and the column i % 2, so i = 1 is the green quarter at the top
            // right and i = 2 the blue one at the bottom left.
            Rect q { SInt16((i / 2) * 128), SInt16((i % 2) * 128), SInt16((i / 2) * 128 + 128), SInt16((i % 2) * 128 + 128) };
            RGBForeColor(&colours[i]);
            PaintRect(&q);
        }
        ClosePicture();
        return pic;
    }
};

TEST_F(PictureWorlds, ARasterizedPictureKeepsItsWholeFrame)
{
    PicHandle pic = quarters();
    // The call receives the address of the handle and may put another one there, so everything
    // after it goes through pic as it now stands.
    RasterizePictureInPlace(&pic);
    ASSERT_NE(pic, nullptr);
    const Rect frame { 0, 0, 256, 256 };
    PageWorld world(frame);
    DrawPicture(pic, &frame);
    Image img = world.image();
    // Image::at takes x before y, unlike Rect, and the mask drops the top byte so that alpha does
    // not affect the comparison.
    EXPECT_EQ(img.at(10, 10) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(img.at(200, 10) & 0xFFFFFF, 0x00FF00u) << "the top-right quarter survives";
    EXPECT_EQ(img.at(10, 200) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(img.at(200, 200) & 0xFFFFFF, 0x000000u);
    KillPicture(pic);
}

TEST_F(PictureWorlds, APictureBecomesAWorldOfItsFrame)
{
    // The world starts as a pointer that is not null, so the check after the refused call proves
    // that the output is cleared and not just left alone.
    GWorldPtr world = reinterpret_cast<GWorldPtr>(1), mask = nullptr;
    EXPECT_FALSE(RenderPictureToWorld(&world, &mask, nullptr, nullptr, 32));
    EXPECT_EQ(world, nullptr);
    PicHandle pic = quarters();
    ASSERT_TRUE(RenderPictureToWorld(&world, &mask, pic, nullptr, 32));
    ASSERT_NE(world, nullptr);
    ASSERT_NE(mask, nullptr);
    Rect bounds = (*GetGWorldPixMap(world))->bounds;
    EXPECT_EQ(bounds.right, 256);
    DisposeGWorld(world);
    DisposeGWorld(mask);
    KillPicture(pic);
    // The quotient is not rounded to the nearest number: 124 gives 0, though it is almost 125.
    // Exact multiples keep their sign.
    const std::pair<SInt32, SInt32> cases[] = { { -250, -2 }, { 124, 0 }, { 250, 2 } };
    for (auto [v, q] : cases)
        EXPECT_EQ(DivideBy125(v), q);
}

}


namespace {

// Pixel rows stored in a temporary file come back exactly; a file of the wrong size is
// refused and leaves the world as it was; a world that cannot be read reports it.
TEST(GWorldTempFile, RowsComeBackExactlyAndAWrongSizedFileIsRefused)
{
    // A plain TEST has no fixture to do this, so it clears the program's global state itself.
    lv::test::reset_program_state();
    // Rows wider than 16,383 bytes.
    const Rect bounds { 0, 0, 3, 4200 };
    // A row is 4200 pixels of 4 bytes, 16,800 bytes, which does not fit the 14 bits a classic
    // PixMap has for its row length.
    GWorldPtr world = nullptr, back = nullptr;
    ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
    ASSERT_EQ(NewGWorld(&back, 32, &bounds, nullptr, nullptr, 0), noErr);
    PixMapHandle pm = GetGWorldPixMap(world);
    // Rows are addressed by the stride the pixel map reports, which may be larger than the 16,800
    // bytes of pixels in a row.
    const long rowBytes = GetPixRowBytes(pm);
    // The pixel value holds its own row and column, so a shifted, swapped or cut row cannot
    // compare equal. Column 4199 of row 2, for example, is 0xFF021067.
    for (long y = 0; y < 3; ++y)
        for (long x = 0; x < 4200; ++x)
            reinterpret_cast<UInt32*>(GetPixBaseAddr(pm) + y * rowBytes)[x] = UInt32(0xFF000000u | (y << 16) | x);
    FSSpec file {};
    ASSERT_EQ(WriteGWorldToTempFile(world, &file), noErr);
    ASSERT_EQ(ReadGWorldFromTempFile(back, &file), noErr);
    PixMapHandle bm = GetGWorldPixMap(back);
    // Compares three full strides, any padding included. This relies on both worlds having the
    // same stride, as they are made with the same bounds and depth.
    EXPECT_EQ(std::memcmp(GetPixBaseAddr(bm), GetPixBaseAddr(pm), std::size_t(rowBytes) * 3), 0);

    // A world of another height does not match the file: it is left alone.
    GWorldPtr shorter = nullptr;
    const Rect two { 0, 0, 2, 4200 };
    ASSERT_EQ(NewGWorld(&shorter, 32, &two, nullptr, nullptr, 0), noErr);
    PixMapHandle sm = GetGWorldPixMap(shorter);
    // The world is filled with a known byte first, so that a read which copied rows before
    // noticing the wrong size would show.
    std::memset(GetPixBaseAddr(sm), 0x5A, std::size_t(GetPixRowBytes(sm)) * 2);
    EXPECT_EQ(ReadGWorldFromTempFile(shorter, &file), eofErr);
    EXPECT_EQ(static_cast<UInt8>(GetPixBaseAddr(sm)[100]), 0x5A);
    EXPECT_EQ(FSpDelete(&file), noErr);
    // The FSSpec still names the deleted file, so this read has to fail on the file itself.
    EXPECT_NE(ReadGWorldFromTempFile(back, &file), noErr) << "a file that is gone is an error";
    EXPECT_EQ(WriteGWorldToTempFile(nullptr, &file), paramErr);
    DisposeGWorld(shorter);
    DisposeGWorld(back);
    DisposeGWorld(world);
}

}

namespace {

TEST(LoadPictureIntoWorld, APictureResourceBecomesAWorldOfItsFrame)
{
    lv::test::reset_program_state();
    lv::test::TempFolder folder;
    FSSpec fsSpec = folder.fileSpec("Pictures.rsrc");
    FSpCreateResFile(&fsSpec, FOUR_CHAR_CODE("ZQLX"), FOUR_CHAR_CODE("rsrc"), 0);
    // The current resource file is global state. It is remembered here and put back at the end,
    // after the test's own file is closed.
    const ResFileRefNum saved = CurResFile();
    const ResFileRefNum file = FSpOpenResFile(&fsSpec, fsRdWrPerm);
    ASSERT_GE(file, 0);
    {
        // The frame is 20 high and 40 wide and deliberately does not start at 0, 0, so the bounds
        // checked below show that the world is moved to the origin.
        Rect frame { 20, 30, 40, 70 };
        lv::test::PageWorld scratch({ 0, 0, 80, 80 });
        // Both resolutions are 72 dpi as 16.16 fixed-point numbers, which makes one picture unit
        // one pixel.
        OpenCPicParams params { frame, 72 << 16, 72 << 16, -2, 0, 0 };
        PicHandle pic = OpenCPicture(&params);
        const RGBColor green { 0, 0x8000, 0 };
        RGBForeColor(&green);
        PaintRect(&frame);
        ForeColor(blackColor);
        ClosePicture();
        // AddResource adds to the current resource file, so the test's file must be made current
        // first.
        UseResFile(file);
        const unsigned char noName[1] = { 0 };
        AddResource(Handle(pic), FOUR_CHAR_CODE("PICT"), 700, noName);
        ASSERT_EQ(ResError(), noErr);
        // Once added, the handle belongs to the Resource Manager, so it is released and not killed
        // as a picture. Writing comes first because releasing frees the memory; the load below
        // then has to fetch the picture from the file.
        WriteResource(Handle(pic));
        ReleaseResource(Handle(pic));
    }
    GWorldPtr world = LoadPictureIntoWorld(700);
    ASSERT_NE(world, nullptr);
    PixMapHandle pm = GetGWorldPixMap(world);
    const Rect bounds = (*pm)->bounds;
    EXPECT_EQ(bounds.top, 0);
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.bottom, 20);
    EXPECT_EQ(bounds.right, 40);
    // Samples column 20 of row 10, the middle of the world. The 16-bit component 0x8000 becomes
    // 0x80 in an 8-bit channel.
    EXPECT_EQ(reinterpret_cast<const UInt32*>(GetPixBaseAddr(pm) + 10 * GetPixRowBytes(pm))[20] & 0xFFFFFF, 0x008000u);
    DisposeGWorld(world);
    EXPECT_EQ(LoadPictureIntoWorld(701), nullptr) << "no such picture";
    CloseResFile(file);
    UseResFile(saved);
}

TEST_F(PictureWorlds, AnIndexedMessageIsShownInTheMessageAlert)
{
    (void)lv::take_pending_cocoa_alert(); // nothing else is waiting
    // Message 62 leaves alert 395 pending, and the next line takes it. The take before this call
    // ensures that the number cannot come from an earlier alert.
    ShowIndexedMessageAlert(62);
    EXPECT_EQ(lv::take_pending_cocoa_alert(), 395);
}

}

namespace {

using namespace lv::test;

// A 40 x 20 picture: its left half red, its right half blue.
PicHandle halves()
{
    const Rect frame { 0, 0, 20, 40 };
    PageWorld port(frame);
    PicHandle pic = OpenPicture(&frame);
    const RGBColor red { 0xFFFF, 0, 0 }, blue { 0, 0, 0xFFFF };
    Rect left { 0, 0, 20, 20 }, right { 0, 20, 20, 40 };
    RGBForeColor(&red);
    PaintRect(&left);
    RGBForeColor(&blue);
    PaintRect(&right);
    ClosePicture();
    return pic;
}

// Draws backgrounds from gBackgroundPicture. The template's colour is green, which is in neither
// the picture nor the empty world, so a background painted in that colour by mistake would stand
// out.
class BackgroundPicture : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        gCurDocTemplate.imageType = 2;
        gCurDocTemplate.imageIDType = 0;
        gCurDocTemplate.backColor = { 0, 0xFFFF, 0 };
    }
    void TearDown() override
    {
        // The background picture is a global, so it is reset before the base fixture is torn down
        // and does not reach the next test.
        lv::reset_background_picture();
        RenderTest::TearDown();
    }
    // The background drawn into a 100 x 60 world whose background rectangle starts at
    // (10, 10).
    Image draw(UInt16 tileKind)
    {
        gCurDocTemplate.set_tileKind(tileKind);
        PageWorld world({ 0, 0, 60, 100 });
        // Both rectangles run from x 10 to 90 and from y 10 to 50, which leaves a margin of 10
        // pixels where the world must stay white.
        DrawDocumentBackground(Rect { 10, 10, 50, 90 }, Rect { 10, 10, 50, 90 }, false, false, 0, nullptr);
        return world.image();
    }
};

TEST_F(BackgroundPicture, APictureBackgroundIsPlacedByItsTileKind)
{
    constexpr UInt32 red = 0xFF0000, blue = 0x0000FF, white = 0xFFFFFF;
    EXPECT_EQ(draw(2).at(5, 5) & 0xFFFFFF, white) << "nothing without a picture";
    gBackgroundPicture = halves();
    struct Case {
        UInt16 tileKind;
        int x, y;
        UInt32 colour;
    };
    // The tiled samples at y 45 lie in the second row of tiles, which starts at y 30. There x 55
    // is 5 pixels into the tile that starts at 50, hence red, and x 85 is 35 pixels into it, hence
    // blue.
    const Case cases[] = {
        // Stretched over the 80 x 40 rectangle: red up to x 50, blue beyond.
        { 2, 45, 30, red }, { 2, 55, 30, blue }, { 2, 5, 30, white },
        // Its own size from the top-left: blue from x 30 to 50, white beyond.
        { 4, 25, 15, red }, { 4, 45, 15, blue }, { 4, 55, 15, white }, { 4, 25, 35, white },
        // Tiled: 40 wide tiles from x 10, the third cut at the rectangle's right.
        { 0, 15, 45, red }, { 0, 45, 45, blue }, { 0, 55, 45, red }, { 0, 85, 45, blue }, { 0, 95, 45, white },
        // Covering: 80 x 40 already has the picture's proportions, so as stretched.
        { 3, 45, 30, red }, { 3, 55, 30, blue },
    };
    for (const Case& c : cases) {
        // The background is drawn into a new world for each case, so no pixel can be left over
        // from another tile kind.
        Image img = draw(c.tileKind);
        EXPECT_EQ(img.at(c.x, c.y) & 0xFFFFFF, c.colour) << "tile kind " << c.tileKind << " at " << c.x << ", " << c.y;
    }
}

TEST_F(BackgroundPicture, ThePictureBecomesAWorldOnTheTemplatesBackground)
{
    GWorldPtr world = nullptr, mask = nullptr;
    EXPECT_FALSE(RenderDocumentBackgroundPicture(&world, &mask, 0, 32)) << "no picture";
    gBackgroundPicture = halves();
    // The template's kind decides before the picture does: with kind 1 the call refuses although a
    // picture is now set.
    gCurDocTemplate.imageType = 1;
    EXPECT_FALSE(RenderDocumentBackgroundPicture(&world, &mask, 0, 32)) << "a colour background";
    gCurDocTemplate.imageType = 2;
    // The mask is optional, and a null address for it must not make the call fail.
    ASSERT_TRUE(RenderDocumentBackgroundPicture(&world, nullptr, 0, 32));
    ASSERT_NE(world, nullptr);
    const Rect bounds = (*GetGWorldPixMap(world))->bounds;
    // Sizes are compared as differences of edges, so the test does not depend on where the bounds
    // start.
    EXPECT_EQ(bounds.right - bounds.left, 40);
    EXPECT_EQ(bounds.bottom - bounds.top, 20);
    DisposeGWorld(world);
}

// An image file background: the document window's importer draws the file over the page
// rectangle, inside the port's clip, and only for the template's image file kind.
class FileBackground : public RenderTest {
protected:
    // The block becomes the current document first, then the image is written to disk, opened
    // through an importer and attached to the block. The importer is found through the block, so
    // nothing is put in gBackgroundPicture.
    void SetUp() override
    {
        RenderTest::SetUp();
        m_block = make_document_block();
        gCurDocControlBlock = m_block.get();
        gCurDocTemplate.imageType = 2;
        gCurDocTemplate.imageIDType = kFileBackgroundIDType;
        // 40 x 20 pixels: the left half red, the right half blue.
        char folder[] = "/tmp/lv-file-background-XXXXXX";
        // mkdtemp replaces the X characters in place, which is why the template is a writable
        // array and not a string literal.
        ASSERT_TRUE(mkdtemp(folder));
        m_folder = folder;
        std::vector<UInt32> pixels(40 * 20);
        // i % 40 is the column, so the first 20 pixels of each row are red and the other 20 blue.
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = i % 40 < 20 ? 0xFFFF0000u : 0xFF0000FFu;
        const std::string path = m_folder + "/halves.png";
        ASSERT_EQ(lv::write_raster_file(lv::RasterFormat::PNG, { pixels.data(), 40, 20, 40 }, {}, path), noErr);
        FSSpec spec {};
        ASSERT_EQ(lv::spec_from_path(path, &spec), noErr);
        OSErr err = noErr;
        GraphicsImportComponent importer = OpenImageFileImporter(&spec, &err);
        ASSERT_EQ(err, noErr);
        lv::set_document_basis_importer(m_block.get(), importer);
    }
    void TearDown() override
    {
        // The importer is detached while the block still exists and before its file is deleted.
        // The global pointer is cleared next, because the block is freed together with the
        // fixture.
        lv::set_document_basis_importer(m_block.get(), nullptr);
        gCurDocControlBlock = nullptr;
        lv::reset_background_picture();
        std::filesystem::remove_all(m_folder);
        RenderTest::TearDown();
    }
    // The background drawn into a 100 x 60 world over the rectangle (10, 10)-(90, 50),
    // clipped as given.
    Image draw(Rect clip, SInt32 passValue = 0)
    {
        PageWorld world({ 0, 0, 60, 100 });
        // The clip belongs to the current port, so it is set after the world is made and before
        // the background is drawn.
        ClipRect(&clip);
        DrawDocumentBackground(Rect { 10, 10, 50, 90 }, Rect { 10, 10, 50, 90 }, false, false, passValue, world.world);
        return world.image();
    }
    // Owns the window record; gCurDocControlBlock merely points to it between SetUp and TearDown.
    std::unique_ptr<WindowControlBlock> m_block;
    std::string m_folder;
};

TEST_F(FileBackground, TheImageIsStretchedOverThePageWithinTheClip)
{
    constexpr UInt32 red = 0xFF0000, blue = 0x0000FF, white = 0xFFFFFF;
    // The 40 pixel image is doubled to the page's 80, so red covers x 10 to 50 and blue x 50 to
    // 90. The second clip ends at x 50: the sample at 45 is painted, while the one at 60, blue
    // without the clip, stays white.
    const Rect open { 0, 0, 60, 100 }, leftHalf { 0, 0, 60, 50 };
    struct Case {
        const char* what;
        Rect clip;
        int x, y;
        UInt32 colour;
    };
    const Case cases[] = {
        { "the image's left half", open, 20, 30, red },
        { "its right half, stretched to the page's right", open, 85, 45, blue },
        { "outside the page", open, 5, 5, white },
        { "below the page", open, 50, 55, white },
        { "inside the clip", leftHalf, 45, 30, red },
        { "past the clip the port keeps its pixels", leftHalf, 60, 30, white },
    };
    for (const Case& c : cases) {
        Image img = draw(c.clip);
        EXPECT_EQ(img.at(c.x, c.y) & 0xFFFFFF, c.colour) << c.what;
    }
}

// Starting from a setup that draws the file, the test breaks one condition at a time and restores
// it before the next. The sample at 20, 30 would be red if the file were drawn.
TEST_F(FileBackground, OnlyTheImageFileKindWithAnImporterDrawsTheFile)
{
    constexpr UInt32 white = 0xFFFFFF;
    const Rect open { 0, 0, 60, 100 };
    gCurDocTemplate.imageIDType = 7; // a library file named by an alias
    EXPECT_EQ(draw(open).at(20, 30) & 0xFFFFFF, white);
    gCurDocTemplate.imageIDType = kFileBackgroundIDType;
    gCurDocTemplate.imageType = 1; // the page colour
    gCurDocTemplate.backColor = { 0, 0xFFFF, 0 };
    EXPECT_EQ(draw(open).at(20, 30) & 0xFFFFFF, 0x00FF00u);
    gCurDocTemplate.imageType = 2;
    m_block->wWindowKind = 0; // the record of a window that is no document's
    EXPECT_EQ(draw(open).at(20, 30) & 0xFFFFFF, white);
    m_block->wWindowKind = kDocumentWindowKind;
    lv::set_document_basis_importer(m_block.get(), nullptr);
    EXPECT_EQ(draw(open).at(20, 30) & 0xFFFFFF, white) << "no importer";
    // Detaching must also release the importer, so the count falls to zero. TearDown then detaches
    // again from a block that has none.
    EXPECT_EQ(lv::basis_importer_count(), 0u);
}

TEST_F(PictureWorlds, SmallUtilitiesOfTheReaderAndTheTools)
{
    // The default name of new documents goes into both file records.
    InitDefaultNameStrings();
    GetMessageString(3);
    // Message strings start with a length byte. The comparisons below cover that byte and the
    // text, and this check keeps them from passing on an empty name.
    EXPECT_GT(gMessageString[0], 0);
    EXPECT_EQ(std::memcmp(gFileReply.sfFile.name, gMessageString, gMessageString[0] + 1u), 0);
    EXPECT_EQ(std::memcmp(gImportReply.sfFile.name, gMessageString, gMessageString[0] + 1u), 0);

    // A converted text record: shape index 0, envelopes customised and unlinked, spacing
    // cleared unless kept.
    Handle content = NewHandleClear(sizeof(TextObjectData));
    auto* text = reinterpret_cast<TextObjectData*>(*content);
    // The fields start with values the reset has to change, as a cleared record would already hold
    // the expected zeros.
    text->shapeIndex = 7;
    text->shape.set_linkTopAndBot(1);
    text->docShape.set_mirrorLeftAndRight(1);
    text->letterSpacing = 5;
    text->lineSpacing = 9;
    ResetConvertedShapeOptions(content, true, true);
    // The handle is dereferenced again after the call, because its block may have moved and the
    // old pointer would then be stale.
    text = reinterpret_cast<TextObjectData*>(*content);
    EXPECT_EQ(text->shapeIndex, 0);
    EXPECT_EQ(text->shape.IsCircleRec, 1);
    EXPECT_EQ(text->docShape.customized, 1);
    EXPECT_EQ(text->shape.linkTopAndBot(), 0u);
    EXPECT_EQ(text->docShape.mirrorLeftAndRight(), 0u);
    EXPECT_EQ(SInt32(text->letterSpacing), 5) << "kept";
    // With both flags true, IsCircleRec became 1 and the spacing stayed; with both false,
    // IsCircleRec returns to 0 and both spacings are cleared.
    ResetConvertedShapeOptions(content, false, false);
    text = reinterpret_cast<TextObjectData*>(*content);
    EXPECT_EQ(text->shape.IsCircleRec, 0);
    EXPECT_EQ(SInt32(text->letterSpacing), 0);
    EXPECT_EQ(SInt32(text->lineSpacing), 0); // a copy: the packed field is not aligned for a reference
    SetHandleSize(content, 100);
    ResetConvertedShapeOptions(content, false, false); // too small a record: untouched, no overrun
    DisposeHandle(content);

    // A round-ended band is never shorter than its thickness allows; other shapes keep
    // their extent.
    ObjectRecHandle circle = make(kCirclePanelObject, { 10, 10, 60, 60 }, false);
    // EnsureMinimumRelativeToSize is passed just the distortion record, so the object and the
    // shape kind have to be set in global state beforehand.
    SetActiveObject(circle);
    DistortionRec arc {};
    arc.topPt1.h = 10;
    arc.topPt2.v = 5000; // a thickness that needs an extent of 40
    // Shape kind 0 has no minimum here, so the extent of 10 stays. Kind 2 raises the same 10 to
    // 40, and an extent of 90, already above the minimum, is not pulled down to it.
    gCurPanelShapeKind = 0;
    EnsureMinimumRelativeToSize(&arc);
    EXPECT_EQ(arc.topPt1.h, 10);
    gCurPanelShapeKind = 2;
    EnsureMinimumRelativeToSize(&arc);
    EXPECT_EQ(arc.topPt1.h, 40);
    arc.topPt1.h = 90;
    EnsureMinimumRelativeToSize(&arc);
    EXPECT_EQ(arc.topPt1.h, 90);
}

}
