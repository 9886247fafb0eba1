// The custom path library: a shape file of the bundle's "CustomPaths" folder, read by
// number, becomes a panel's path or a new path object at the rectangle; a missing file
// is refused silently and a number past the table starts again at the first file.
#include "postscript/CustomPathLibrary.h"

#include "model/CurrentObject.h"
#include "model/ObjectList.h"
#include "paths/PathRecords.h"
#include "platform/files/Bundle.h"
#include "postscript/EPSPathReader.h"
#include "support/DocumentFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A triangle in the path text the shape files hold.
constexpr const char* kTriangle = "%!PS-Adobe-3.0\r%%EndSetup\r0 0 m 100 0 l 50 80 l f\r";

struct CustomPathLibrary : lv::test::PathDocumentTest {
    void SetUp() override
    {
        PathDocumentTest::SetUp();
        std::string tmpl = (fs::temp_directory_path() / "lv-custom-paths-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(tmpl.data()));
        m_bundle = tmpl;
        fs::create_directories(m_bundle / "CustomPaths");
        lv::set_bundle_directory(m_bundle.string());
    }
    void TearDown() override
    {
        lv::set_bundle_directory("");
        std::error_code ec;
        fs::remove_all(m_bundle, ec);
        PathDocumentTest::TearDown();
    }
    static std::vector<ObjectRecHandle> objects()
    {
        std::vector<ObjectRecHandle> all;
        for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
            all.push_back(h);
        return all;
    }
    void ship(UInt32 index, const std::string& text)
    {
        std::ofstream(m_bundle / "CustomPaths" / lv::custom_path_file_name(index), std::ios::binary) << text;
    }
    fs::path m_bundle;
};

TEST_F(CustomPathLibrary, FileNamesFollowTheTable)
{
    EXPECT_EQ(lv::custom_path_file_name(0), "Cloud.ai");
    EXPECT_EQ(lv::custom_path_file_name(5), "ThoughtBubble1.ai");
    EXPECT_EQ(lv::custom_path_file_name(31), "ShadedStar.ai");
    EXPECT_EQ(lv::custom_path_file_name(32), "");
}

TEST_F(CustomPathLibrary, APanelTakesTheShapeAsItsPath)
{
    ship(1, kTriangle);
    ObjectRecHandle panel = make(kPanelObject, { 50, 50, 250, 250 });
    gCustomPathIndex = 1;
    ASSERT_TRUE(LoadCustomPathLibrary(panel, nullptr));
    ASSERT_TRUE((*panel)->customPathHandle);
    EXPECT_GT(GetHandleSize((*panel)->customPathHandle), Size(sizeof(CustomPathRecord)));
    EXPECT_EQ(objects().size(), 1u) << "no other object is made";
}

TEST_F(CustomPathLibrary, WithoutAPanelTheShapeIsPlacedAtTheRectangle)
{
    ship(0, kTriangle);
    gCustomPathIndex = 40; // past the table: the first file
    const Rect place { 300, 200, 400, 300 };
    ASSERT_TRUE(LoadCustomPathLibrary(ObjectRecHandle {}, &place));
    EXPECT_EQ(gCustomPathIndex, 0u);
    ASSERT_EQ(objects().size(), 1u);
    ObjectRecHandle made = objects().front();
    EXPECT_EQ((*made)->rect.left, place.left);
    EXPECT_EQ((*made)->rect.top, place.top);
}

TEST_F(CustomPathLibrary, AMissingFileIsRefusedAndChangesNothing)
{
    ObjectRecHandle panel = make(kPanelObject, { 50, 50, 250, 250 });
    Handle before = (*panel)->customPathHandle;
    gCustomPathIndex = 7;
    EXPECT_FALSE(LoadCustomPathLibrary(panel, nullptr));
    EXPECT_EQ((*panel)->customPathHandle, before);
    lv::set_bundle_directory((m_bundle / "nowhere").string());
    EXPECT_FALSE(LoadCustomPathLibrary(ObjectRecHandle {}, nullptr));
    EXPECT_EQ(objects().size(), 1u);
}

}
