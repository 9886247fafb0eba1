/*
 * Imports GIF files into a document and checks the objects that come out. An animation becomes one
 * picture object whose alternate states hold the successive images, while a hand-back request
 * returns a picture and leaves the document empty. The last test feeds in cut and altered files
 * and looks at what the document holds afterwards. The tests go through the fixture's import(),
 * which supplies the colour table and keeps the transparency results in members.
 */
#include "export/FrameTiming.h"
#include "export/GifImport.h"
#include "export/GifReader.h"
#include "export/PictureImportOptions.h"
#include "model/AlternateStateRec.h"
#include "model/ObjectList.h"
#include "model/ObjectDeletion.h"
#include "platform/files/TempFolder.h"
#include "platform/toolbox/InputScript.h"
#include "support/DocumentFixture.h"
#include "support/OutsideTools.h"
#include "support/PicturePixels.h"

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}

class GifImport : public lv::test::DocumentTest {
protected:
    void SetUp() override
    {
        lv::test::DocumentTest::SetUp();
        m_table = GetCTable(8);
        ASSERT_TRUE(m_table);
    }
    void TearDown() override
    {
        // The reader is closed first, then the fixture's own table goes, and the document is taken
        // down last, in reverse of SetUp.
        CloseGifFile();
        DisposeCTable(m_table);
        lv::test::DocumentTest::TearDown();
    }

    // Returns the import's status, 0 for success. Without a picture pointer the result goes into
    // the document. The transparency flag and index land in the members, where a later call can
    // overwrite them.
    SInt16 import(const std::string& name, PicHandle* picture = nullptr, bool pictureOnly = false)
    {
        FSSpec fsSpec = m_folder.fileSpec(name);
        return ImportGifFile(&fsSpec, m_table, &m_transparent, &m_transparentIndex, picture, pictureOnly, false);
    }

    lv::test::TempFolder m_folder;
    CTabHandle m_table = nullptr;
    UInt8 m_transparent = 0;
    UInt16 m_transparentIndex = 0;
};

// An animation made by ImageMagick: a red page, a blue square laid over it at (3, 2), then
// green. One picture object with two animation states, each the whole picture of its
// moment with its own delay.
TEST_F(GifImport, AnAnimationBecomesOneObjectWithAStateForEachLaterImage)
{
    const std::string path = m_folder / "anim.gif";
    // Each -delay applies to the image after it, in hundredths of a second. Disposal "none" leaves
    // the red page standing under the blue square. The last colour is lime because that name means
    // pure 00FF00, while green would be a darker shade.
    ASSERT_EQ(lv::test::run_program({ "convert", "-dispose", "none", "-delay", "10", "-size", "20x10", "xc:red",
                  "-delay", "25", "-page", "+3+2", "-size", "5x4", "xc:blue", "-delay", "40", "-page", "+0+0",
                  "-size", "20x10", "xc:lime", path }),
        0);
    ASSERT_EQ(import("anim.gif"), 0);
    ASSERT_EQ(CountObjects(), 1);
    ObjectRecHandle h = gTopObjectHandle;
    ASSERT_EQ((*h)->type(), unsigned(kPictureObject));
    TypedHandle<AlternateStateRec> states = (*h)->alternateStatesH;
    ASSERT_TRUE(states);
    // The count includes the first image, so three images give three entries, and entry 0 carries
    // the first delay.
    ASSERT_EQ((*states)->stateCount(), 3);
    EXPECT_EQ((*states)->imageSeriesType(), 2u);
    const SInt16 delays[] = { 10, 25, 40 };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ObjectRecHandle s = (*states)->states[i];
        ASSERT_TRUE(s && *s);
        // A state stores a slider position and not the delay itself, so the expected value goes
        // through the same conversion.
        EXPECT_EQ((*s)->durationSliderVal(), unsigned(SliderFromDuration(delays[i])));
        const lv::test::Image shown = lv::test::picture_pixels(PicHandle((*s)->thePicHandle));
        ASSERT_EQ(shown.width, 20);
        ASSERT_EQ(shown.height, 10);
        const UInt32 corner = shown.pixels[0] & 0xFFFFFF;
        // This is the pixel at x 4, y 3, inside the square that covers x 3 to 7 and y 2 to 5. For
        // the second image it must be blue while the corner is still red, which shows that the
        // state holds the whole page and not just the small image. The mask drops the alpha byte.
        const UInt32 square = shown.pixels[std::size_t(3 * 20 + 4)] & 0xFFFFFF;
        EXPECT_EQ(corner, i == 2 ? 0x00FF00u : 0xFF0000u);
        EXPECT_EQ(square, i == 0 ? 0xFF0000u : i == 1 ? 0x0000FFu : 0x00FF00u);
    }
    // Nothing is compared here; the second state is written out as a PNG to look at.
    lv::test::write_png(lv::test::test_output_dir() + "/gif-import-second.png",
        lv::test::picture_pixels(PicHandle((*(*states)->states[1])->thePicHandle)).view());
}

TEST_F(GifImport, APictureIsHandedBackWhenAskedAndNothingIsPlaced)
{
    const std::string path = m_folder / "one.gif";
    ASSERT_EQ(lv::test::run_program({ "convert", "-size", "8x6", "xc:red", "-transparent", "red", path }), 0);
    PicHandle picture = nullptr;
    ASSERT_EQ(import("one.gif", &picture, true), 0);
    EXPECT_EQ(CountObjects(), 0);
    ASSERT_TRUE(picture);
    EXPECT_EQ(m_transparent, 1);
    Rect frame {};
    QDGetPictureBounds(picture, &frame);
    EXPECT_EQ(frame.right - frame.left, 8);
    // The picture handed back belongs to the caller, who has to dispose of it.
    KillPicture(picture);

    // A hand-back placement mode of the options does the same without the flag.
    lv::set_placement_mode(&gPictureImportOptions, kHandBackPicture);
    ASSERT_EQ(import("one.gif", &picture, false), 0);
    EXPECT_EQ(CountObjects(), 0);
    ASSERT_TRUE(picture);
    KillPicture(picture);
}

// Files from outside: truncations and seeded mutations of a valid animation end with a
// status or with what was read before the damage; nothing hangs and no handle is left.
TEST_F(GifImport, DamagedFilesEndWithAStatusAndLeaveNothingBehind)
{
    const std::string path = m_folder / "good.gif";
    ASSERT_EQ(lv::test::run_program({ "convert", "-delay", "5", "-size", "12x8", "xc:red", "-size", "12x8",
                  "gradient:blue-yellow", path }),
        0);
    const std::string good = read_file(path);
    // Opening the stream empties the old file, and the temporary is destroyed at the end of the
    // statement, so the bytes are on disk before the import opens it.
    auto write = [&](const std::string& bytes) { std::ofstream(m_folder / "bad.gif", std::ios::binary) << bytes; };

    write("GIF7 not a picture");
    EXPECT_EQ(import("bad.gif"), kGifNotAGif);
    write("");
    EXPECT_NE(import("bad.gif"), 0);
    EXPECT_EQ(CountObjects(), 0);

    for (std::size_t cut = 0; cut < good.size(); cut += 7) {
        write(good.substr(0, cut));
        const SInt16 status = import("bad.gif");
        // A cut file may still deliver the images before the cut, so one object is accepted even
        // beside an error.
        if (status != 0) {
            EXPECT_LE(CountObjects(), 1) << cut;
        }
        // Clears the document for the next round, so that the object count belongs to a single
        // file.
        DeleteAllObjects();
    }
    // With a fixed seed the same mutations come up on each run, and the number in a failure
    // message is enough to find the file again.
    std::mt19937 random(2512);
    for (int i = 0; i < 400; ++i) {
        std::string bad = good;
        for (int e = 0; e < 3; ++e)
            bad[random() % bad.size()] = char(random());
        write(bad);
        (void)import("bad.gif"); // any status; the document stays whole
        // Whatever the import made of the damage, the list must still be walkable from the top and
        // hold nothing but picture objects.
        for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
            ASSERT_EQ((*h)->type(), unsigned(kPictureObject)) << "mutation " << i;
        DeleteAllObjects();
    }
}
