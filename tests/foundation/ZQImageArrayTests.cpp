// Frames in temporary files: stored and read back unchanged, deleted with the array.
#include "foundation/ZQImageArray.h"

#include "support/ImagePredicate.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Points the temporary folder at a directory of its own, emptied before each test, so file_count
// sees only what that test stored.
class ZQImageArrayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        m_dir = lv::test::test_output_dir() + "/temp-folder";
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        lv::set_folder_override(kTemporaryFolderType, m_dir);
    }
    void TearDown() override { lv::set_folder_override(kTemporaryFolderType, ""); }
    std::size_t file_count() const
    {
        std::size_t n = 0;
        // Names that start with "._" are left out: macOS may write such companion files beside the
        // real ones on some volumes, and they would spoil the count.
        for (const auto& e : fs::directory_iterator(m_dir))
            n += e.is_regular_file() && e.path().filename().string().rfind("._", 0) != 0;
        return n;
    }
    std::string m_dir;
};

struct World {
    GWorldPtr w = nullptr;
    World(int width, int height, int depth = 32)
    {
        Rect r = { 0, 0, short(height), short(width) };
        // An ASSERT cannot be used in a constructor because it returns from the function, so a
        // failure is only recorded here.
        EXPECT_EQ(NewGWorld(&w, short(depth), &r, nullptr, nullptr, 0), noErr);
    }
    ~World() { DisposeGWorld(w); }
    char* base() const { return GetPixBaseAddr(GetGWorldPixMap(w)); }
    // Counts whole rows with their padding, so fill and the comparisons cover every byte of the
    // pixel buffer.
    std::size_t bytes() const
    {
        Rect r;
        GetPortBounds(w, &r);
        return std::size_t(GetPixRowBytes(GetGWorldPixMap(w))) * std::size_t(r.bottom - r.top);
    }
    void fill(char seed) const
    {
        // Neighbouring bytes differ by 7, modulo 256, so shifted or swapped data shows up. Worlds
        // with different seeds differ at each byte.
        for (std::size_t i = 0; i < bytes(); ++i)
            base()[i] = char(seed + char(i * 7));
    }
};

TEST_F(ZQImageArrayTest, NotStoringAddsNothing)
{
    ZQImageArray frames;
    World w(8, 8);
    // Without the store flag the call answers 0, which is no valid item number, and leaves neither
    // a record nor a file.
    EXPECT_EQ(frames.AddImage(w.w, false, 0, 60), 0);
    EXPECT_EQ(frames.AddImage(nullptr, true, 0, 60), 0);
    EXPECT_EQ(frames.CountItems(), 0);
    EXPECT_EQ(file_count(), 0u);
}

TEST_F(ZQImageArrayTest, FramesComeBackAndFilesGoWithTheArray)
{
    {
        // The inner scope ends the array's life before the last file count, which has to be back
        // at 0.
        ZQImageArray frames(3);
        World a(16, 5), b(16, 5), c(16, 5);
        a.fill(1);
        b.fill(2);
        c.fill(3);
        EXPECT_EQ(frames.AddImage(a.w, true, 0, 60), 1);
        EXPECT_EQ(frames.AddImage(b.w, true, 60, 60), 2);
        EXPECT_EQ(frames.AddImage(c.w, true, 120, 60), 3);
        EXPECT_EQ(file_count(), 3u);
        ZQImageFrame rec;
        // The array's ordinary read gives the frame's record, not its pixels; those come from
        // GetImage.
        ASSERT_TRUE(frames.ReadItem(2, &rec));
        EXPECT_EQ(rec.frameFlags, kFramePixelsStored);
        EXPECT_EQ(rec.frameTime, 60);
        EXPECT_EQ(rec.width, 16);
        EXPECT_EQ(rec.pixelSize, 32);

        World out(16, 5);
        ASSERT_TRUE(frames.GetImage(out.w, 2));
        EXPECT_EQ(std::memcmp(out.base(), b.base(), b.bytes()), 0);
        ASSERT_TRUE(frames.GetImage(out.w, kArrayLastIndex));
        EXPECT_EQ(std::memcmp(out.base(), c.base(), c.bytes()), 0);

        out.fill(9);
        std::vector<char> before(out.base(), out.base() + out.bytes());
        // Frames are numbered 1 to 3, so 0 and 4 fail, and the world passed in must keep what it
        // held.
        EXPECT_FALSE(frames.GetImage(out.w, 0));
        EXPECT_FALSE(frames.GetImage(out.w, 4));
        EXPECT_EQ(std::memcmp(out.base(), before.data(), before.size()), 0);
    }
    EXPECT_EQ(file_count(), 0u);
}

TEST_F(ZQImageArrayTest, RowsWiderThanFourThousandPixelsSurvive)
{
    ZQImageArray frames;
    // At 4 bytes a pixel, 5000 pixels take at least 20000 bytes a row. That is above 16383, the
    // most that the low 14 bits of a PixMap's rowBytes can hold.
    World wide(5000, 3), out(5000, 3);
    wide.fill(5);
    ASSERT_EQ(frames.AddImage(wide.w, true, 0, 0), 1);
    ASSERT_TRUE(frames.GetImage(out.w, 1));
    EXPECT_EQ(std::memcmp(out.base(), wide.base(), wide.bytes()), 0);
}

TEST_F(ZQImageArrayTest, AWorldOfAnotherGeometryIsLeftAlone)
{
    ZQImageArray frames;
    // Half as wide as the stored frame. The true result below does not mean that pixels arrived,
    // so a caller has to bring a world of the frame's own size.
    World a(16, 5), other(8, 5);
    a.fill(1);
    other.fill(4);
    std::vector<char> before(other.base(), other.base() + other.bytes());
    ASSERT_EQ(frames.AddImage(a.w, true, 0, 0), 1);
    EXPECT_TRUE(frames.GetImage(other.w, 1)); // the read's own failure is not reported
    EXPECT_EQ(std::memcmp(other.base(), before.data(), before.size()), 0);
}

}
