// The Pictures folder as the photo library when there is no Shotwell library: its own
// images, and the folders below it in which the user keeps the rest, as albums.
#include "platform/media/PhotoLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class PicturesFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "lv-pictures-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        m_pictures = m_root / "Pictures";
        fs::create_directories(m_pictures);
    }
    void TearDown() override { fs::remove_all(m_root); }
    // The reader goes by names: a file's bytes do not matter here.
    void touch(const fs::path& below)
    {
        fs::create_directories((m_pictures / below).parent_path());
        std::ofstream(m_pictures / below) << "x";
    }
    fs::path m_root, m_pictures;
};

struct Seen {
    std::string name;
    std::vector<std::string> photos; // captions, in order
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> seen(const std::vector<lv::PhotoAlbum>& albums)
{
    std::vector<Seen> out;
    for (const auto& a : albums) {
        Seen s { a.name, {} };
        for (const auto& p : a.photos)
            s.photos.push_back(p.caption);
        out.push_back(s);
    }
    return out;
}

TEST_F(PicturesFolder, FoldersBelowAreAlbumsOfTheirOwn)
{
    touch("b.png");
    touch("a.JPG");
    touch("notes.txt");
    touch(".thumbnails/t.png");
    touch("Holidays/h.png");
    touch("Holidays/Rome/r2.tiff");
    touch("Holidays/Rome/r1.jpeg");
    touch("Camera/2024/05/img.jpg");
    touch("Scans/readme.txt");
    fs::create_directories(m_pictures / "Empty");
    // A link back up would loop for ever: linked folders are not entered.
    fs::create_directory_symlink(m_pictures, m_pictures / "Holidays" / "Back");
    const std::vector<Seen> expected {
        { "Pictures", { "a", "b" } },
        { "Camera/2024/05", { "img" } },
        { "Holidays", { "h" } },
        { "Holidays/Rome", { "r1", "r2" } },
    };
    const auto albums = lv::read_pictures_folder(m_pictures.string());
    EXPECT_EQ(seen(albums), expected);
    ASSERT_EQ(albums.size(), expected.size());
    EXPECT_EQ(albums[3].photos[0].imagePath, (m_pictures / "Holidays" / "Rome" / "r1.jpeg").string());
    EXPECT_EQ(albums[3].photos[0].thumbPath, albums[3].photos[0].imagePath);
}

TEST_F(PicturesFolder, OnlySubfoldersOrNothing)
{
    EXPECT_TRUE(lv::read_pictures_folder(m_pictures.string()).empty()) << "an empty folder";
    EXPECT_TRUE(lv::read_pictures_folder((m_root / "missing").string()).empty()) << "no folder";
    touch("Trip/p.png");
    EXPECT_EQ(seen(lv::read_pictures_folder(m_pictures.string())), (std::vector<Seen> { { "Trip", { "p" } } }));
}

TEST_F(PicturesFolder, DeepFoldersStopAtEightLevels)
{
    touch("1/2/3/4/5/6/7/8/eight.png");
    touch("1/2/3/4/5/6/7/8/9/nine.png");
    EXPECT_EQ(seen(lv::read_pictures_folder(m_pictures.string())),
        (std::vector<Seen> { { "1/2/3/4/5/6/7/8", { "eight" } } }));
}

}
