/*
 * Builds two small image library files, makes them the open libraries, and checks how pictures are
 * found in them and drawn. A lookup goes from an index to an entry of an image list, and from the
 * entry's image id to a picture resource, which may sit in the other file. The fixture swaps the
 * global library reference numbers for its own and puts them back afterwards. Lookups are also
 * expected to leave the current resource file as they found it, so the helpers' own changes to it
 * are undone before that is checked.
 */
#include "render/LibraryPictures.h"
#include "render/RenderFixture.h"
#include "render/DrawObject.h"
#include "render/ImageListLookup.h"
#include "render/composite/StyledLayers.h"

#include "documents/records/ResourceFlippers.h"
#include "model/ObjectAccess.h"
#include "platform/files/Resources.h"
#include "platform/files/TempFolder.h"
#include "foundation/files/LibraryFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace lv::test;

constexpr ResType kImageList = FOUR_CHAR_CODE("imgL");
constexpr ResType kPict = FOUR_CHAR_CODE("PICT");
constexpr RGBColor kTeal { 0x0000, 0x9000, 0x9000 };
// The checks look for the high byte of each component, so this colour appears as the pixel
// 0x802060.
constexpr RGBColor kPlum { 0x8000, 0x2000, 0x6000 };

struct ListEntry {
    UInt8 kind;
    UInt32 source;
    // Only the low 16 bits are the resource id of the picture. The whole value is what a search by
    // id compares.
    UInt32 imageID;
    std::string name;
};

void put32(std::vector<UInt8>& b, UInt32 v)
{
    UInt8 bytes[4];
    std::memcpy(bytes, &v, 4);
    b.insert(b.end(), bytes, bytes + 4);
}

// An 'imgL' list as the program holds it in memory, in host order (its flipper stores it
// big-endian in the file and gives it back in host order): a ten-byte header, a name, the
// count and the entries.
std::vector<UInt8> image_list(const std::vector<ListEntry>& entries, UInt32 claimedCount)
{
    // The header puts the length byte of the list's name at offset 10, which the damage test
    // overwrites.
    std::vector<UInt8> b(10, 0);
    const std::string title = "Images";
    b.push_back(UInt8(title.size()));
    b.insert(b.end(), title.begin(), title.end());
    // The count is given separately from the entries so that a test can write a list that claims
    // more than it holds.
    put32(b, claimedCount);
    for (const ListEntry& e : entries) {
        // An entry is 18 fixed bytes, with the kind in the third, then a length byte and the name.
        // Nothing pads it, so where an entry starts depends on the names before it.
        b.push_back(0);
        b.push_back(0);
        b.push_back(e.kind);
        b.push_back(0);
        put32(b, e.source);
        put32(b, e.imageID);
        b.insert(b.end(), 6, 0);
        b.push_back(UInt8(e.name.size()));
        b.insert(b.end(), e.name.begin(), e.name.end());
    }
    return b;
}

class LibraryPictures : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // As at start-up: lists are written big-endian and read back in host order.
        InstallResourceTypeFlippers();
        // The old values are kept before the globals are replaced, since TearDown needs them to
        // restore the program's own libraries.
        m_savedPrimary = gImageLibraryRefNum;
        m_savedSecondary = gImageLibraryRefNum2;
        m_saved = CurResFile();
        gImageLibraryRefNum = open("Primary.rsrc");
        gImageLibraryRefNum2 = open("Secondary.rsrc");
        // A file that fails to open gives -1, and the helpers below cannot work without both
        // files.
        ASSERT_GE(gImageLibraryRefNum, 0);
        ASSERT_GE(gImageLibraryRefNum2, 0);
        // The primary list: a plum picture that repeats, and one kept in the secondary file.
        add_picture(gImageLibraryRefNum, 300, kPlum, "Plum");
        add_picture(gImageLibraryRefNum2, 301, kTeal, "Teal");
        // The second entry is listed in the primary file, but its picture 301 was stored only in
        // the secondary one.
        add_list(gImageLibraryRefNum,
            image_list({ { 1, 0, 300, "Plum" }, { 2, 3, 0x00070000 + 301, "Teal" } }, 2));
        // Its single entry has kind 2 where the primary list's first has kind 1, so a lookup in
        // the wrong list shows.
        add_list(gImageLibraryRefNum2, image_list({ { 2, 0, 301, "Teal" } }, 1));
        // add_picture and add_list each leave their file current, so the starting one is chosen
        // again here.
        UseResFile(m_saved);
    }
    void TearDown() override
    {
        // The files are closed while the globals still hold their numbers; the temporary folder
        // goes later, with the fixture object.
        CloseResFile(gImageLibraryRefNum);
        CloseResFile(gImageLibraryRefNum2);
        gImageLibraryRefNum = m_savedPrimary;
        gImageLibraryRefNum2 = m_savedSecondary;
        UseResFile(m_saved);
        RenderTest::TearDown();
    }
    ResFileRefNum open(const std::string& name)
    {
        FSSpec fsSpec = m_folder.fileSpec(name);
        FSpCreateResFile(&fsSpec, FOUR_CHAR_CODE("ZQLX"), FOUR_CHAR_CODE("rsrc"), 0);
        return FSpOpenResFile(&fsSpec, fsRdWrPerm);
    }
    // Records a 10 by 10 square of one colour as a picture and stores it in the file under the id
    // and name.
    void add_picture(ResFileRefNum file, ResID id, const RGBColor& colour, const std::string& name)
    {
        Rect r { 0, 0, 10, 10 };
        // Recording needs a port to draw in, and this world supplies it.
        PageWorld scratch(r);
        OpenCPicParams params { r, 72 << 16, 72 << 16, -2, 0, 0 };
        PicHandle pic = OpenCPicture(&params);
        RGBForeColor(&colour);
        PaintRect(&r);
        ForeColor(blackColor);
        ClosePicture();
        // AddResource adds to the current resource file, so the file must be chosen first.
        UseResFile(file);
        Str255 pname;
        pname[0] = UInt8(name.size());
        std::memcpy(pname + 1, name.data(), name.size());
        AddResource(Handle(pic), kPict, id, pname);
        ASSERT_EQ(ResError(), noErr);
        // The data must be written while the handle is loaded; the release then frees the memory,
        // and later lookups read the picture from the file. From AddResource on, the handle
        // belongs to the Resource Manager, so it is released, not killed as a picture.
        WriteResource(Handle(pic));
        ReleaseResource(Handle(pic));
    }
    void add_list(ResFileRefNum file, const std::vector<UInt8>& bytes)
    {
        UseResFile(file);
        // Get1Resource searches the current file only, so the other library's list with the same
        // id 256 is left alone.
        if (Handle old = Get1Resource(kImageList, 256)) {
            RemoveResource(old);
            // RemoveResource takes the list out of the file's map but leaves its memory allocated,
            // so the handle is disposed of separately.
            DisposeHandle(old);
        }
        Handle h = NewHandle(Size(bytes.size()));
        // The empty list has no bytes to copy, and its data pointer may be null.
        if (!bytes.empty())
            std::memcpy(*h, bytes.data(), bytes.size());
        const unsigned char noName[1] = { 0 };
        AddResource(h, kImageList, 256, noName);
        ASSERT_EQ(ResError(), noErr);
        WriteResource(h);
        ReleaseResource(h);
    }
    // Accepts null, so the result of a lookup can be passed straight in.
    static void release(PicHandle pic)
    {
        if (pic)
            ReleaseResource(Handle(pic));
    }
    TempFolder m_folder;
    ResFileRefNum m_savedPrimary = -1, m_savedSecondary = -1, m_saved = -1;
};

TEST_F(LibraryPictures, EntriesGiveTheirPictureKindNameAndIdFromTheirOwnFile)
{
    SInt16 kind = -1, id = 0;
    Str255 name;
    PicHandle plum = GetLibraryPicture(0, false, false, &kind, nullptr, &id);
    ASSERT_NE(plum, nullptr);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(id, 300);
    {
        PageWorld page({ 0, 0, 20, 20 });
        Rect r { 0, 0, 20, 20 };
        DrawPicture(plum, &r);
        // The 10 by 10 picture is stretched to 20 by 20, and index 210 is row 10, column 10 (10 *
        // 20 + 10).
        EXPECT_EQ(page.image().pixels[210] & 0xFFFFFF, 0x802060u) << "the stored picture draws";
    }
    release(plum);
    // The second entry lives in the secondary file; its name comes from the resource.
    PicHandle teal = GetLibraryPicture(1, false, false, &kind, name, &id);
    ASSERT_NE(teal, nullptr);
    EXPECT_EQ(kind, 2);
    // 0x00070000 + 301 is 0x0007012D, and its low half 0x012D is 301.
    EXPECT_EQ(id, 301) << "the low 16 bits of the image id";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name + 1), name[0]), "Teal");
    EXPECT_EQ(HomeResFile(Handle(teal)), gImageLibraryRefNum2);
    release(teal);
    EXPECT_EQ(CurResFile(), m_saved) << "the caller's resource file is kept";

    EXPECT_EQ(GetLibraryPicture(2, false, false, &kind, nullptr, nullptr), nullptr) << "beyond the list";
    // As an index -1 is simply out of range, unlike in mainFillImage, where it names the first
    // picture.
    EXPECT_EQ(GetLibraryPicture(-1, false, false, &kind, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetImageListEntryKind(1, false), 2);
    EXPECT_EQ(GetImageListEntryKind(5, false), 0);
    // The same function with true reads the secondary list, whose first entry has kind 2.
    EXPECT_EQ(GetImageListEntryKind(0, true), 2);
    // Browser and catalogue numbers are no list indexes.
    kind = 0;
    // Only the kind is checked: it must come back as 2 whether or not a picture is found.
    release(GetLibraryPicture(2000, false, false, &kind, nullptr, nullptr));
    EXPECT_EQ(kind, 2);
}

TEST_F(LibraryPictures, ADamagedListGivesNoPictureAndReadsNothingBeyondItself)
{
    struct Damage {
        const char* name;
        std::vector<UInt8> bytes;
        SInt32 index;
    };
    std::vector<UInt8> truncated = image_list({ { 1, 0, 300, "Plum" }, { 1, 0, 300, "Plum again" } }, 2);
    // The last five bytes belong to the name "Plum again", so its length byte still says 10 while
    // only 5 characters remain.
    truncated.resize(truncated.size() - 5);
    std::vector<UInt8> longName = image_list({ { 1, 0, 300, "Plum" } }, 1);
    longName[10] = 250; // the list's name runs past its end
    // In the first case index 3 is below the claimed count of 40, so only the size of the data can
    // stop the read.
    const Damage cases[] = {
        { "count beyond the entries", image_list({ { 1, 0, 300, "Plum" } }, 40), 3 },
        { "last entry cut short", truncated, 1 },
        { "header name beyond the end", longName, 0 },
        { "empty", {}, 0 },
    };
    for (const Damage& d : cases) {
        lv::ImageListEntry e;
        // Each damaged list is tried twice, first as raw bytes in the entry reader and then as a
        // stored resource through the full lookup.
        EXPECT_FALSE(lv::read_image_list_entry(d.bytes.data(), d.bytes.size(), d.index, &e)) << d.name;
        add_list(gImageLibraryRefNum, d.bytes);
        UseResFile(m_saved);
        EXPECT_EQ(GetLibraryPicture(d.index, false, false, nullptr, nullptr, nullptr), nullptr) << d.name;
    }
    // The entries before the damage are still read.
    lv::ImageListEntry first;
    EXPECT_TRUE(lv::read_image_list_entry(truncated.data(), truncated.size(), 0, &first));
    EXPECT_EQ(first.imageID, 300u);
}

TEST_F(LibraryPictures, AnImageFillNamingALibraryPictureShowsIt)
{
    PageWorld page({ 0, 0, 80, 140 });
    StyleSpec s;
    s.fill = { 1, { 0xE000, 0x2000, 0x2000 }, {}, 0 };
    ObjectRecHandle h = panel({ 20, 20, 60, 120 }, s);
    StyleRecord& style = lv::styled_prefix(h)->style;
    style.mainFillTextureType.set_fillKind(2);
    style.mainFillImage = -1; // the primary library's first picture
    MarkObjectChanged(h, true);
    draw_all(page.world);
    const Image img = page.image();
    write_png(test_output_dir() + "/library-picture-fill.png", img.view());
    // Row 40, column 70 is the centre of the panel.
    const UInt32 centre = img.pixels[std::size_t(40 * img.width + 70)] & 0xFFFFFF;
    // Red and blue tell the picture from the part's plain colour 0xE02020; green is 0x20 in both
    // and would prove nothing.
    EXPECT_EQ(centre >> 16, 0x80u) << std::hex << centre;
    EXPECT_EQ(centre & 0xFF, 0x60u) << std::hex << centre;
    EXPECT_EQ(CurResFile(), m_saved);
}

// A picture series paints each glyph with its item's library picture, found by its
// image id; an item whose picture cannot be had shows the program's missing picture.
TEST_F(LibraryPictures, APictureSeriesPaintsEachGlyphWithItsItemsPicture)
{
    PageWorld page({ 0, 0, 60, 120 });
    StyleSpec s;
    s.fill = { 1, { 0, 0, 0 }, {}, 0 };
    ObjectRecHandle h = text_object({ 10, 8, 50, 110 });
    apply_style(h, s);
    // Drawing comes first because the test needs the object's draw object. The series is set up
    // afterwards, and the glyph painter is then called on it directly, without another full
    // drawing.
    draw_all(page.world);
    CDrawObject* d = GetObjectDrawObject(h);
    ASSERT_TRUE(d);
    StyleRecord& style = lv::styled_prefix(h)->style;
    style.set_useFillSeriesSpec(1);
    style.fillSeriesType = 4;
    TextObjectData* text = lv::text_data(h);
    text->setFillSeriesCount(2);
    text->fillSeriesImages[0] = 300;     // the plum picture of the application list
    text->fillSeriesImages[1] = 0x7777;  // no such image
    // Clears bits 13 and 14 and keeps the other flags.
    text->textFlags = UInt16(text->textFlags & ~0x6000u);

    // Created last, this world is the one the glyphs are painted into, as PaintFillSeriesGlyph is
    // given no port.
    PageWorld layer({ 0, 0, 40, 100 });
    RgnHandle glyph = NewRgn();
    // Plain rectangles serve as glyph shapes; the last argument of each call picks the series
    // item, 0 or 1.
    const Rect first { 5, 5, 35, 45 }, second { 5, 55, 35, 95 };
    RectRgn(glyph, &first);
    PaintFillSeriesGlyph(d, glyph, 0);
    RectRgn(glyph, &second);
    PaintFillSeriesGlyph(d, glyph, 1);
    DisposeRgn(glyph);
    const Image img = layer.image();
    write_png(test_output_dir() + "/picture-series.png", img.view());
    EXPECT_EQ(img.pixels[std::size_t(20 * img.width + 25)] & 0xFFFFFF, 0x802060u) << "the first glyph shows its picture";
    EXPECT_EQ(img.pixels[std::size_t(2 * img.width + 25)] & 0xFFFFFF, 0xFFFFFFu) << "nothing beyond the glyph";
    // The missing picture: a pale field, framed, crossed by its diagonals.
    EXPECT_EQ(img.pixels[std::size_t(20 * img.width + 62)] & 0xFFFFFF, 0xECECECu) << "the missing picture's field";
    EXPECT_EQ(img.pixels[std::size_t(20 * img.width + 55)] & 0xFFFFFF, 0x808080u) << "the missing picture's frame";
    SInt16 index = -1;
    // The search takes the full id with its high half, not the bare resource id 301.
    EXPECT_TRUE(FindImageListIndexByID(0x00070000 + 301, &index, false));
    EXPECT_EQ(index, 1) << "ids are found in the open library's list";
    EXPECT_EQ(CurResFile(), m_saved);
}

}
