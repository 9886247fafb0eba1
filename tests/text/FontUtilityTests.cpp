// Font Manager helpers: the Type 1 producer classifier on made-up font heads (also
// truncated ones), the 'POST' eexec test, the one-entry family cache and the outline
// kind of any font name.
#include "text/FontUtilities.h"
#include "platform/fonts/Fonts.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"
#include "support/ImagePredicate.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

class FontUtilityTest : public ::testing::Test {
protected:
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override { lv::test::reset_program_state(); }
};

// A font head: `lead` at the start, padding to `at`, then `marker`.
std::string head(const std::string& lead, size_t at, const std::string& marker)
{
    std::string s = lead;
    s.resize(std::max(at, s.size()), ' ');
    return s + marker;
}

// Classifies an exact-size heap copy, so that a read past the end is caught by the
// sanitizers.
SInt32 classify(const std::string& bytes)
{
    auto copy = std::make_unique<char[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return ClassifyType1FontData(copy.get(), SInt32(bytes.size()));
}

TEST_F(FontUtilityTest, ClassifiesProducersByTheirFirstMarker)
{
    const std::string fog = "%!FontType1 Fontographer 4.1 ";
    struct Case {
        const char* name;
        std::string bytes;
        SInt32 code;
    };
    const Case cases[] = {
        {"no signature", head("%!PS-AdobeFont-1.0", 100, "/AltRT2"), -1},
        {"AltRTD 12", head(fog, 200, "/AltRTD 12"), 0},
        {"AltRTD 12 with CompExec", head(fog, 200, "/AltRTD 12 CompExec"), 1},
        {"AltRTD 17", head(fog, 200, "/AltRTD 17"), 2},
        {"AltRT2", head(fog, 200, "/AltRT2"), 3},
        {"AltRT5", head(fog, 200, "/AltRT5"), 6},
        {"AltRT6", head(fog, 200, "/AltRT6"), 7},
        {"AltRT8", head(fog, 200, "/AltRT8"), 9},
        {"the table order decides", head(fog, 200, "/AltRT8 /AltRT3"), 4},
        {"UVec moveto", head(fog, 3000, "/UVec[{moveto}"), 10},
        {"UVec LXY moveto", head(fog, 3000, "/UVec[{LXY moveto}"), 11},
        {"UVec rmoveto alone", head(fog, 1200, "/UVec[{rmoveto}"), 7},
        {"AltRT beyond 1000 bytes unseen", head(fog, 1100, "/AltRT2"), -1},
        {"second signature within 1600", head(std::string(1000, ' ') + "Altsys", 1100, "/AltRT4"), -1},
        {"second signature marker", head(std::string(300, ' ') + "Altsys", 500, "/AltRT4"), 5},
        {"first signature beyond 400", head(std::string(500, ' ') + "Fontographer", 600, "/AltRT4"), -1},
        {"signature without marker", fog, -1},
        {"IKARUS", head("IKARUS", 50, "/URWFont"), 12},
        {"IKARUS with ea", head("IKARUS", 50, "/URWFont ea 16#0E "), 13},
        {"IKARUS without URWFont", head("IKARUS", 50, "ea 16#0E "), -1},
        {"Bitstream", head("Bitstream", 50, "/bsd"), 14},
        {"Monotype", head("Monotype", 50, "/mf5zqt"), 15},
        {"Monotype without marker", head("Monotype", 50, "/mf7zqt"), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(classify(c.bytes), c.code);
    }
}

TEST_F(FontUtilityTest, TruncatedHeadsAreNeverReadPastTheirEnd)
{
    const std::string full = head("%!FontType1 Fontographer ", 900, "/AltRT3");
    for (size_t cut : {size_t(0), size_t(1), size_t(5), size_t(20), size_t(400), full.size() - 1}) {
        SCOPED_TRACE(cut);
        EXPECT_EQ(classify(full.substr(0, cut)), -1);
    }
    EXPECT_EQ(classify(full), 4);
    EXPECT_EQ(ClassifyType1FontData(nullptr, 100), -1);
    // A marker past the first 4096 bytes is not seen.
    EXPECT_EQ(classify(head("%!FontType1 Fontographer ", 4090, "/UVec[{moveto}")), -1);
}

TEST_F(FontUtilityTest, PostSegmentsNeedTextTypeAndEexec)
{
    struct Case {
        std::string bytes;
        bool eexec;
    };
    const Case cases[] = {
        {std::string("\x01\x00", 2) + "%!FontType1 currentfile eexec", true},
        {std::string("\x02\x00", 2) + "currentfile eexec", false},
        {std::string("\x01\x00", 2) + "currentfile eexe", false},
        {"\x01", false},
        {"", false},
    };
    for (const Case& c : cases) {
        Handle h = NewHandle(Size(c.bytes.size()));
        std::copy(c.bytes.begin(), c.bytes.end(), *h);
        EXPECT_EQ(bool(PostResourceHasEexec(h)), c.eexec) << c.bytes;
        DisposeHandle(h);
    }
    EXPECT_FALSE(PostResourceHasEexec(nullptr));
}

TEST_F(FontUtilityTest, FamilyCacheLoadsOncePerSwitchAndKeepsFailures)
{
    Boolean release = true;
    FamilyKerning first = GetFontFamilyFOND(kFontIDHelvetica, &release);
    EXPECT_FALSE(release);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.family, kFontIDHelvetica);
    GetFontFamilyFOND(kFontIDHelvetica, nullptr);
    EXPECT_EQ(lv::family_fond_loads(), 1);

    FamilyKerning times = GetFontFamilyFOND(kFontIDTimes, nullptr);
    GetFontFamilyFOND(kFontIDHelvetica, nullptr);
    EXPECT_EQ(lv::family_fond_loads(), 3);
    // Data handed out earlier stays usable after the cache moved on.
    ASSERT_TRUE(times);
    EXPECT_EQ(times.family, kFontIDTimes);
    EXPECT_TRUE(first.font != nullptr);

    const SInt16 unknown = 31000;
    EXPECT_FALSE(GetFontFamilyFOND(unknown, nullptr));
    EXPECT_FALSE(GetFontFamilyFOND(unknown, nullptr));
    EXPECT_EQ(lv::family_fond_loads(), 4);
    EXPECT_EQ(gFONDCacheFamily, unknown);

    FamilyKerning untouched {7, nullptr};
    EXPECT_EQ(LoadFamilyFOND(unknown, &untouched), fmInvalidFontFamilyErr);
    EXPECT_EQ(untouched.family, 7);
    EXPECT_EQ(untouched.pair_kerning_em(U'A', U'V'), 0.0);
}

TEST_F(FontUtilityTest, KerningComesFromTheFamilyFace)
{
    FamilyKerning k = GetFontFamilyFOND(kFontIDTimes, nullptr);
    ASSERT_TRUE(k);
    // Roman faces kern "AV" closer and leave "HH" alone.
    EXPECT_LT(k.pair_kerning_em(U'A', U'V'), 0.0);
    EXPECT_EQ(k.pair_kerning_em(U'H', U'H'), 0.0);
}

TEST_F(FontUtilityTest, EveryFontIsAnOutlineFont)
{
    const unsigned char empty[1] = {0};
    const unsigned char helvetica[] = "\x09Helvetica";
    EXPECT_EQ(GetFontOutlineKind(empty), 8);
    EXPECT_EQ(GetFontOutlineKind(helvetica), 8);
    EXPECT_EQ(GetFontOutlineKind(nullptr), 8);
}

}

namespace {

// The status line of a 400 by 330 port: drawn inside its rectangle only.
class StatusTextTest : public FontUtilityTest {
protected:
    void SetUp() override
    {
        FontUtilityTest::SetUp();
        Rect bounds {0, 0, 330, 400};
        ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
        GetGWorld(&savedPort, &savedDevice);
        SetGWorld(world, nullptr);
        PixMapHandle pm = GetGWorldPixMap(world);
        base = reinterpret_cast<const std::uint32_t*>(GetPixBaseAddr(pm));
        rowWords = int(GetPixRowBytes(pm) / 4);
        EraseRect(&bounds);
    }
    void TearDown() override
    {
        SetGWorld(savedPort, savedDevice);
        DisposeGWorld(world);
        FontUtilityTest::TearDown();
    }
    // Dark pixels inside and outside the rectangle.
    std::pair<int, int> ink(const Rect& r) const
    {
        int inside = 0, outside = 0;
        for (int y = 0; y < 330; ++y)
            for (int x = 0; x < 400; ++x)
                if ((base[y * rowWords + x] & 0xFF) < 0x80)
                    ++((x >= r.left && x < r.right && y >= r.top && y < r.bottom) ? inside : outside);
        return {inside, outside};
    }
    lv::test::ImageView view() const { return {base, 400, 330, rowWords}; }
    GWorldPtr world = nullptr;
    CGrafPtr savedPort = nullptr;
    GDHandle savedDevice = nullptr;
    const std::uint32_t* base = nullptr;
    int rowWords = 0;
};

TEST_F(StatusTextTest, DrawsTheLineInItsColumn)
{
    const unsigned char text[] = "\x14Opening Libraries...";
    DrawStatusTextInPort(text, true, false);
    auto [inside, outside] = ink(Rect {303, 14, 315, 214});
    EXPECT_GT(inside, 40);
    EXPECT_EQ(outside, 0);
    lv::test::write_png(lv::test::test_output_dir() + "/status-line-left.png", view());

    // The next line replaces it; the right column is 102 points further on.
    DrawStatusTextInPort(reinterpret_cast<const unsigned char*>("\x10" "Building Menus.."), false, false);
    auto [right, elsewhere] = ink(Rect {303, 116, 315, 316});
    EXPECT_GT(right, 40);
    EXPECT_GT(elsewhere, 0); // the left line's start, left of 116, stays
}

TEST_F(StatusTextTest, SplashLineNeedsAVisibleSplashWindow)
{
    const unsigned char text[] = "\x13" "Finishing Startup..";
    DrawSplashStatusText(text, true, false);
    EXPECT_EQ(ink(Rect {0, 0, 330, 400}).first, 0);
    CGrafPtr current = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&current, &device);
    EXPECT_EQ(current, world);
}

}
