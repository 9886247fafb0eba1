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
#include "support/ImagePredicate.h"
#include "support/OutsideTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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

// The shapes the program ships: each file is one filled outline of closed subpaths in its
// 200-point box, and Ghostscript, reading the same file as PostScript, inks the area our
// reader's nodes describe: at least the hull of the points on the outline, at most the
// hull of all points, control points included.
TEST(ShippedCustomPaths, EachIsOneClosedFilledOutlineThatGhostscriptDrawsAlike)
{
    const fs::path folder = fs::path(LV_BUILD_DIR) / "share/lettrovane/CustomPaths";
    const std::string out = lv::test::test_output_dir();
    // One Ghostscript run draws every file, one page each.
    std::vector<std::string> gs { "gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pnggray", "-r72",
        "-g200x200", "-o", out + "/custom-path-%02d.png" };
    for (UInt32 index = 0; index < kCustomPathCount; ++index)
        gs.push_back((folder / lv::custom_path_file_name(index)).string());
    ASSERT_EQ(lv::test::run_program(gs), 0);
    for (UInt32 index = 0; index < kCustomPathCount; ++index) {
        const std::string name = lv::custom_path_file_name(index);
        SCOPED_TRACE(name);
        std::ifstream in(folder / name, std::ios::binary);
        ASSERT_TRUE(in) << "not shipped";
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const lv::EPSPathParse parse = lv::parse_eps_paths(text);
        ASSERT_EQ(parse.objects.size(), 1u);
        EXPECT_TRUE(parse.filled);
        const auto& nodes = parse.objects.front();
        ASSERT_GT(nodes.size(), 3u);
        // Every subpath ends closed before the next one starts.
        for (std::size_t i = 1; i <= nodes.size(); ++i) {
            if (i == nodes.size() || nodes[i].kind == kPathMove) {
                EXPECT_EQ(nodes[i - 1].kind, kPathClose) << "subpath ending at node " << i - 1;
            }
        }
        // Bounds in the file's points, y up as Ghostscript draws them; the reader measures
        // its v down from the top of its page.
        struct Box {
            double left = 1e9, bottom = 1e9, right = -1e9, top = -1e9;
            void add(double x, double y)
            {
                left = std::min(left, x), right = std::max(right, x);
                bottom = std::min(bottom, y), top = std::max(top, y);
            }
        } onCurve, hull;
        for (const lv::EPSPathNode& n : nodes) {
            const double x = n.h / 65536.0, y = 780.0 - n.v / 65536.0; // the reader's page is 780 high
            EXPECT_TRUE(x >= 0 && x <= 200 && y >= 0 && y <= 200) << x << ", " << y;
            hull.add(x, y);
            if (n.kind != kPathControl1 && n.kind != kPathControl2)
                onCurve.add(x, y);
        }
        char page[32];
        std::snprintf(page, sizeof page, "/custom-path-%02u.png", unsigned(index + 1));
        lv::test::Image drawn;
        ASSERT_TRUE(lv::test::read_png(out + page, drawn));
        Box ink;
        for (int y = 0; y < drawn.height; ++y)
            for (int x = 0; x < drawn.width; ++x)
                if ((drawn.at(x, y) & 0xFF) < 128)
                    ink.add(x + 0.5, drawn.height - y - 0.5);
        EXPECT_LE(ink.left, onCurve.left + 1.5);
        EXPECT_GE(ink.right, onCurve.right - 1.5);
        EXPECT_LE(ink.bottom, onCurve.bottom + 1.5);
        EXPECT_GE(ink.top, onCurve.top - 1.5);
        EXPECT_GE(ink.left, hull.left - 1.5);
        EXPECT_LE(ink.right, hull.right + 1.5);
        EXPECT_GE(ink.bottom, hull.bottom - 1.5);
        EXPECT_LE(ink.top, hull.top + 1.5);
    }
}

}
