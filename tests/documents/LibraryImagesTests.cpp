/*
 * Checks how image counts, names and cell pictures are read from 'imgL' 256 lists in resource
 * files. Each test builds a list in memory, adds it to the scratch resource file the fixture
 * opened, and points one or both library reference numbers at that file. The functions under test
 * take no file argument, so these globals select the data, and the fixture saves them and puts
 * them back. The lists are laid out byte by byte, which lets a test damage one at a known offset.
 */
#include "documents/LibraryImages.h"

#include "documents/records/ResourceFlippers.h"
#include "platform/files/Resources.h"
#include "shell/LibraryResourceFiles.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Entry {
    const char* name;
    UInt32 imageID;
};

// An 'imgL' 256 list in host order, as the Resource Manager's flipper hands it over.
Handle image_list(const std::vector<Entry>& entries)
{
    // Ten zero bytes, a length byte and four letters make 15 bytes, so the count sits at offset 15
    // and the first entry starts at 19. The damaged-list test writes to offset 15 directly and
    // depends on this layout.
    std::vector<UInt8> data(10, 0);
    data.push_back(4);
    data.insert(data.end(), { 'L', 'i', 's', 't' });
    const UInt32 count = UInt32(entries.size());
    data.resize(data.size() + 4);
    std::memcpy(data.data() + data.size() - 4, &count, 4);
    // An entry is 18 fixed bytes, with the image id at offset 8, then the name as a length byte
    // and its characters. Entries therefore differ in size: "Bricks" takes 18 + 1 + 6 = 25 bytes.
    for (const Entry& e : entries) {
        std::vector<UInt8> fixed(18, 0);
        fixed[2] = 1;
        const UInt32 source = 3;
        std::memcpy(fixed.data() + 4, &source, 4);
        std::memcpy(fixed.data() + 8, &e.imageID, 4);
        data.insert(data.end(), fixed.begin(), fixed.end());
        data.push_back(UInt8(std::strlen(e.name)));
        data.insert(data.end(), e.name, e.name + std::strlen(e.name));
    }
    Handle h = NewHandle(Size(data.size()));
    std::memcpy(*h, data.data(), data.size());
    return h;
}

// A picture whose frame is `width` pixels wide.
Handle picture_of_width(SInt16 width)
{
    GWorldPtr world = nullptr;
    Rect r { 0, 0, 10, width };
    EXPECT_EQ(NewGWorld(&world, 32, &r, nullptr, nullptr, 0), noErr);
    CGrafPtr port;
    GDHandle device;
    GetGWorld(&port, &device);
    // A picture records what is drawn in the current port, so the offscreen world must be current
    // before OpenPicture. The previous port comes back before the world is disposed, or the
    // current port would be one that no longer exists.
    SetGWorld(world, nullptr);
    PicHandle p = OpenPicture(&r);
    PaintRect(&r);
    ClosePicture();
    SetGWorld(port, device);
    DisposeGWorld(world);
    return Handle(p);
}

}

class LibraryImages : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        InstallResourceTypeFlippers();
        char tmpl[] = "/tmp/lv-library-images-XXXXXX";
        ASSERT_TRUE(::mkdtemp(tmpl));
        m_dir = tmpl;
        FSSpec fsSpec {};
        (void)lv::spec_from_path(m_dir + "/Images", &fsSpec); // the file does not exist yet
        FSpCreateResFile(&fsSpec, 0, 0, 0);
        m_file = FSpOpenResFile(&fsSpec, fsRdWrPerm);
        ASSERT_GE(m_file, 0);
        m_saved[0] = gImageLibraryRefNum;
        m_saved[1] = gImageLibraryRefNum2;
    }
    void TearDown() override
    {
        // The tests leave the scratch file's number in these globals, so they are restored before
        // that file is closed.
        gImageLibraryRefNum = m_saved[0];
        gImageLibraryRefNum2 = m_saved[1];
        CloseResFile(m_file);
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
        lv::test::reset_program_state();
    }
    void add(Handle h, ResType type, ResID id)
    {
        const ResFileRefNum previous = CurResFile();
        // AddResource puts the handle into the current resource file and takes it over, so callers
        // must not dispose of it. The previous current file is restored afterwards.
        UseResFile(m_file);
        const UInt8 noName[1] = { 0 };
        AddResource(h, type, id, noName);
        UpdateResFile(m_file);
        UseResFile(previous);
    }

    std::string m_dir;
    ResFileRefNum m_file = -1;
    SInt16 m_saved[2] {};
};

TEST_F(LibraryImages, CountsAndNamesComeFromTheListsAsFarAsTheyHoldWholeEntries)
{
    EXPECT_EQ(CountLibraryImages(0), 0) << "no library open";
    EXPECT_EQ(CountImageLibraryEntries(true), 0);
    gImageLibraryRefNum = gImageLibraryRefNum2 = m_file;
    Handle list = image_list({ { "Bricks", 0x01010101 }, { "Clouds", 0x02020202 }, { "Marble", 0x03030303 } });
    add(list, FOUR_CHAR_CODE("imgL"), 256);
    EXPECT_EQ(CountLibraryImages(0), 3);
    // Both reference numbers name the same file here, so its three entries are counted twice.
    EXPECT_EQ(CountLibraryImages(1), 6);
    EXPECT_EQ(CountImageLibraryEntries(false), 3);
    EXPECT_EQ(CountImageLibraryEntries(true), 6);
    Str255 name;
    // Indexes start at 0 while the built-in names start at 1: index 1 is "Clouds" from the list
    // and "Image 2" when built-in names are on.
    GetLibraryImageName(1, name);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Clouds");
    gUseBuiltInImageNames = 1;
    GetLibraryImageName(1, name);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Image 2");
    gUseBuiltInImageNames = 0;
    // With three entries the valid indexes are 0 to 2, so 3 is the first one past the end. An
    // index outside gives an empty name.
    for (SInt16 outside : { SInt16(-1), SInt16(3), SInt16(300) }) {
        GetLibraryImageName(outside, name);
        EXPECT_EQ(name[0], 0) << outside;
    }
}

// The image list's row r chooses part setting 286 + r, a picture of the application list
// (the secondary file): its names and count are that list's, never the textures'.
TEST_F(LibraryImages, TheImageListNamesThePicturesItsRowsChoose)
{
    add(image_list({ { "Sunset", 0x00010001 }, { "Foliage", 0x00020002 } }), FOUR_CHAR_CODE("imgL"), 256);
    Str255 name;
    gImageLibraryRefNum = m_file;
    gImageLibraryRefNum2 = -1;
    EXPECT_EQ(CountLibraryImages(0), 0) << "the texture list is not the image list";
    GetLibraryImageName(0, name);
    EXPECT_EQ(name[0], 0);
    EXPECT_EQ(CountLibraryImages(1), 2) << "both lists";
    gImageLibraryRefNum = -1;
    gImageLibraryRefNum2 = m_file;
    EXPECT_EQ(CountLibraryImages(0), 2);
    GetLibraryImageName(1, name);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Foliage");
}

TEST_F(LibraryImages, DamagedListsCountOnlyTheirWholeEntries)
{
    gImageLibraryRefNum2 = m_file;
    // A count far beyond the entries, and an entry whose name runs past the end.
    Handle list = image_list({ { "One", 0x01010101 }, { "Two", 0x02020202 } });
    const UInt32 huge = 0x7FFFFFFF;
    std::memcpy(*list + 15, &huge, 4);
    // Each entry is 18 + 1 + 3 = 22 bytes, so the list shrinks from 63 to 61 bytes. The second
    // name still claims three characters but has one left, which leaves "One" as the only whole
    // entry.
    SetHandleSize(list, GetHandleSize(list) - 2);
    add(list, FOUR_CHAR_CODE("imgL"), 256);
    EXPECT_EQ(CountLibraryImages(0), 1);
}

// Cells 0-21 are entries 5-26 of the template list; cells from 22 the application list,
// whose cells past its end show its first entry. (The picture ids read the same in either
// byte order, so the lookup finds them whichever way the list is held.)
TEST_F(LibraryImages, CellsMapOntoTheTemplateAndApplicationLists)
{
    gImageLibraryRefNum = gImageLibraryRefNum2 = m_file;
    std::vector<Entry> entries;
    static const char* kNames[] = { "a", "b", "c", "d", "e", "f", "g" };
    // Both halves of each image id are equal and match a 'PICT' id added below: the third entry's
    // 0x03030303 goes with picture 0x0303.
    for (int i = 0; i < 7; ++i)
        entries.push_back({ kNames[i], UInt32(0x01010101u * UInt32(i + 1)) });
    add(image_list(entries), FOUR_CHAR_CODE("imgL"), 256);
    for (int i = 0; i < 7; ++i)
        add(picture_of_width(SInt16(10 * (i + 1))), FOUR_CHAR_CODE("PICT"), ResID(0x0101 * (i + 1)));
    // Seven entries have indexes 0 to 6, so only template cells 0 and 1 find one. A negative cell
    // is treated as cell 0.
    EXPECT_TRUE(GetImageLibraryCellPicture(0, nullptr)) << "entry 5";
    EXPECT_TRUE(GetImageLibraryCellPicture(-4, nullptr)) << "entry 5 too";
    EXPECT_TRUE(GetImageLibraryCellPicture(1, nullptr)) << "entry 6";
    EXPECT_FALSE(GetImageLibraryCellPicture(2, nullptr)) << "entry 7 is past the list";
    EXPECT_TRUE(GetImageLibraryCellPicture(22, nullptr));
    EXPECT_TRUE(GetImageLibraryCellPicture(400, nullptr)) << "past the end: the first entry";
}
