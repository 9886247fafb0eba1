// Font Manager helpers: the Type 1 producer classifier on made-up font heads (also
// truncated ones), the 'POST' eexec test, the one-entry family cache and the outline
// kind of any font name.
#include "text/FontUtilities.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Files.h"
#include "platform/files/Resources.h"
#include "platform/files/TempFolder.h"
#include "platform/fonts/Fonts.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"
#include "support/PortPixels.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The tests compare absolute values of program-wide state, such as family_fond_loads() being 1
// after the first lookup, so that state is reset both before and after a test.
class FontUtilityTest : public ::testing::Test {
protected:
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override { lv::test::reset_program_state(); }
};

// A font head: `lead` at the start, padding to `at`, then `marker`.
std::string head(const std::string& lead, size_t at, const std::string& marker)
{
    // The max keeps a lead longer than `at` whole; the marker then follows it directly. With
    // head("IKARUS", 50, "/URWFont") the 6 letters are followed by 44 spaces, and the marker fills
    // offsets 50 to 57.
    std::string s = lead;
    s.resize(std::max(at, s.size()), ' ');
    return s + marker;
}

// Classifies an exact-size heap copy, so that a read past the end is caught by the
// sanitizers.
SInt32 classify(const std::string& bytes)
{
    // For an empty string this is still a non-null pointer, to an array of length zero, so the cut
    // at 0 tests a zero length and not the null case.
    auto copy = std::make_unique<char[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return ClassifyType1FontData(copy.get(), SInt32(bytes.size()));
}

TEST_F(FontUtilityTest, ClassifiesProducersByTheirFirstMarker)
{
    // 29 bytes that carry a signature but no marker: alone they give -1.
    const std::string fog = "%!FontType1 Fontographer 4.1 ";
    struct Case {
        const char* name;
        std::string bytes;
        SInt32 code;
    };
    // The rows fix both the codes and how far the search reaches. /AltRT8 comes first in its row's
    // bytes, yet the code is 4, that of /AltRT3, so position in the data does not decide. An AltRT
    // marker at offset 500 is found and one at 1100 is not, while a UVec marker is still found at
    // 3000.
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
    // 907 bytes: the 25 of the lead, spaces up to 900, then the 7 of the marker.
    const std::string full = head("%!FontType1 Fontographer ", 900, "/AltRT3");
    // The cuts fall inside "%!FontType1" (1 and 5), inside "Fontographer" (20), in the padding
    // (400) and one byte before the end, where the marker has lost its final digit.
    for (size_t cut : {size_t(0), size_t(1), size_t(5), size_t(20), size_t(400), full.size() - 1}) {
        SCOPED_TRACE(cut);
        EXPECT_EQ(classify(full.substr(0, cut)), -1);
    }
    // The whole head gives a code, so the -1 results above come from the cuts and not from a head
    // that could not match.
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
    // The prefixes hold a zero byte and are built with an explicit length of 2; from the literal
    // alone std::string would stop at the zero. The third row lacks just the last letter of eexec,
    // and the last two rows are shorter than the prefix.
    const Case cases[] = {
        {std::string("\x01\x00", 2) + "%!FontType1 currentfile eexec", true},
        {std::string("\x02\x00", 2) + "currentfile eexec", false},
        {std::string("\x01\x00", 2) + "currentfile eexe", false},
        {"\x01", false},
        {"", false},
    };
    for (const Case& c : cases) {
        Handle h = NewHandle(Size(c.bytes.size()));
        // *h is the handle's data block. For the empty row the range is empty and nothing is
        // written.
        std::copy(c.bytes.begin(), c.bytes.end(), *h);
        EXPECT_EQ(bool(PostResourceHasEexec(h)), c.eexec) << c.bytes;
        DisposeHandle(h);
    }
    EXPECT_FALSE(PostResourceHasEexec(nullptr));
}

namespace {

// A font suitcase in the folder holding the given 'POST' resources (id, bytes).
void write_font_file(const lv::test::TempFolder& folder, const std::string& name,
    const std::vector<std::pair<ResID, std::string>>& posts)
{
    FSSpec fsSpec = folder.fileSpec(name);
    FSpCreateResFile(&fsSpec, FOUR_CHAR_CODE("ZQLX"), FOUR_CHAR_CODE("FFIL"), 0);
    // Read before the open, because FSpOpenResFile makes the opened file the current one and the
    // earlier value would be lost.
    const ResFileRefNum saved = CurResFile();
    const ResFileRefNum file = FSpOpenResFile(&fsSpec, fsRdWrPerm);
    // A failed ASSERT returns from this helper alone; the calling test goes on with the failure
    // recorded.
    ASSERT_NE(file, -1);
    UseResFile(file);
    for (const auto& [id, bytes] : posts) {
        // After AddResource the handle belongs to the open file's resource map, so it is not
        // disposed here; CloseResFile writes it out and frees it.
        Handle h = NewHandle(Size(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), *h);
        const unsigned char noName[1] = { 0 };
        AddResource(h, FOUR_CHAR_CODE("POST"), id, noName);
    }
    CloseResFile(file);
    UseResFile(saved);
}

} // namespace

TEST_F(FontUtilityTest, Type1PostsAreFoundInTheFontFile)
{
    lv::test::TempFolder folder;
    const std::string text("\x01\x00", 2), data("\x02\x00", 2);
    write_font_file(folder, "Header", { { 501, text + "%!PS-AdobeFont-1.0: Sample" } });
    // Nothing in the first resource marks a Type 1 font, so the answer depends on the search going
    // on to 502.
    write_font_file(folder, "Second", { { 501, text + "%!PS plain" }, { 502, text + "dict /FontType 1 def" } });
    // The header text would count in a text segment; here the first byte is 2 instead of 1, and
    // the file is not accepted.
    write_font_file(folder, "Data", { { 501, data + "%!PS-AdobeFont-1.0" } });
    write_font_file(folder, "Plain", { { 501, text + "%!PS nothing here" } });
    write_font_file(folder, "None", {});
    write_font_file(folder, "Short", { { 501, text + "%!FontType1-1.0" } });
    struct Case {
        const char* name;
        bool type1;
    };
    const Case cases[] = { { "Header", true }, { "Second", true }, { "Data", false }, { "Plain", false },
        { "None", false }, { "Short", true }, { "Missing", false } };
    for (const Case& c : cases) {
        Str255 name;
        CopyCStringToPascal(c.name, name);
        EXPECT_EQ(bool(FontFileHasType1Posts(name, kLVVolumeRefNum, folder.id(), false)), c.type1) << c.name;
        const bool exists = std::string(c.name) != "Missing";
        // With the last argument true the contents no longer matter: "Data", "Plain" and "None"
        // fail the check above but pass this one.
        EXPECT_EQ(bool(FontFileHasType1Posts(name, kLVVolumeRefNum, folder.id(), true)), exists) << c.name;
    }
    // The resource chain is as it was, and the file opened is named in the fsSpec.
    const ResFileRefNum before = CurResFile();
    FSSpec opened {};
    Str255 shortName;
    CopyCStringToPascal("Short", shortName);
    const ResFileRefNum file = OpenFontResourceFile(shortName, kLVVolumeRefNum, folder.id(), &opened, true);
    ASSERT_NE(file, -1);
    EXPECT_EQ(lv::path_from_spec(opened), folder / "Short");
    CloseResFile(file);
    // Closing the font file has to make the previously current file current again.
    EXPECT_EQ(CurResFile(), before);
}

// The user's Fonts folder, pointed at a temporary folder for one test.
class FontsFolderScope {
public:
    explicit FontsFolderScope(const std::string& path) { lv::set_folder_override(kFontsFolderType, path); }
    // Runs also when a failed ASSERT leaves the test early, so the temporary path is not still in
    // force for later tests.
    ~FontsFolderScope() { lv::set_folder_override(kFontsFolderType, ""); }
};

TEST_F(FontUtilityTest, FontFilesAreAlsoFoundInTheFontsFolder)
{
    lv::test::TempFolder elsewhere, fonts;
    // Declared after `fonts`, so it is destroyed first, while the folder object it names still
    // exists.
    FontsFolderScope scope(fonts.path());
    const std::string text("\x01\x00", 2);
    write_font_file(fonts, "Suitcase", { { 501, text + "%!PS-AdobeFont-1.0: Sample" } });
    // This fills the data fork; the resource fork written above lives in a separate sidecar file.
    lv::test::write_text(fonts / "Suitcase", "data fork in the Fonts folder");
    // Same name but other text, so the bytes read below show which of the two folders was used.
    lv::test::write_text(elsewhere / "Suitcase", "data fork beside the document");
    lv::test::write_text(elsewhere / "Loose", "only here");

    // Found in the Fonts folder although the directory named holds no such resource file.
    FSSpec opened {};
    const ResFileRefNum file = OpenFontResourceFile(lv::test::pstr("Suitcase"), kLVVolumeRefNum, elsewhere.id(), &opened, false);
    ASSERT_NE(file, -1);
    EXPECT_EQ(lv::path_from_spec(opened), fonts / "Suitcase");
    CloseResFile(file);
    EXPECT_TRUE(IsType1FontFile(lv::test::pstr("Suitcase"), kLVVolumeRefNum, elsewhere.id()));

    // Data forks: the Fonts folder first, then the directory named.
    struct Case {
        const char* name;
        bool read;
        const char* bytes;
    };
    const Case cases[] = { { "Suitcase", true, "data fork in the Fonts folder" }, { "Loose", true, "only here" },
        { "Missing", false, "" } };
    for (const Case& c : cases) {
        // Starts empty, so the read has to size the handle itself, and in the "Missing" row it
        // must still be empty afterwards.
        Handle dest = NewHandle(0);
        EXPECT_EQ(bool(ReadFontsFolderFile(lv::test::pstr(c.name), kLVVolumeRefNum, elsewhere.id(), dest)), c.read) << c.name;
        EXPECT_EQ(std::string(*dest, std::size_t(GetHandleSize(dest))), c.bytes) << c.name;
        DisposeHandle(dest);
    }
    // A null destination gives false even though "Loose" exists.
    EXPECT_FALSE(ReadFontsFolderFile(lv::test::pstr("Loose"), kLVVolumeRefNum, elsewhere.id(), nullptr));
}

// Font files damaged at random (a real Type 1 font's data fork with a 'POST' resource
// fork) are checked without a crash, a leaked handle or a changed resource chain.
TEST_F(FontUtilityTest, DamagedFontFilesAreRefusedSafely)
{
    const std::string source = "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1";
    if (!std::filesystem::exists(source))
        GTEST_SKIP() << "no URW Type 1 font installed";
    std::ifstream in(source, std::ios::binary);
    const std::string font((std::istreambuf_iterator<char>(in)), {});
    // The classifier looks at the first 4096 bytes, so a font of this size fills its whole range
    // before any cut.
    ASSERT_GT(font.size(), 4096u);

    lv::test::TempFolder folder;
    const std::string text("\x01\x00", 2), data("\x04\x00", 2);
    // Resource 501 holds the font's first 2000 bytes behind a text prefix; 502 is a bare two-byte
    // prefix with no data behind it.
    write_font_file(folder, "Font", { { 501, text + font.substr(0, 2000) }, { 502, data } });
    // The resource fork is an ordinary file at this path, so the damage can hit its raw structure
    // as well as the resource data.
    const std::string forkPath = lv::sidecar_path(folder / "Font");
    const std::string fork = lv::test::read_text(forkPath);
    ASSERT_FALSE(fork.empty());

    // The signature list is read once and kept, like any resource: read it before counting.
    EXPECT_EQ(classify("%!PS"), -1);
    const std::size_t handles = lv::live_handle_count();
    const ResFileRefNum chain = CurResFile();
    // A fixed seed gives the same sequence on each run, so with the same font a failing round,
    // named by the trace, can be repeated.
    std::mt19937 rng(133);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        // Both strings start again from undamaged bytes, so damage does not add up from round to
        // round.
        std::string damagedFork = fork, damagedData = font.substr(0, 6000);
        const int flips = 1 + int(rng() % 8);
        for (int i = 0; i < flips; ++i) {
            damagedFork[rng() % damagedFork.size()] = char(rng());
            damagedData[rng() % damagedData.size()] = char(rng());
        }
        // Rounds 0, 5, 10 and so on also cut the resource fork, to between 0 bytes and one less
        // than its size; rounds 0, 7, 14 and so on cut the data fork. The modulo needs non-empty
        // strings, which the two size checks before the loop ensure.
        if (round % 5 == 0)
            damagedFork.resize(rng() % damagedFork.size());
        if (round % 7 == 0)
            damagedData.resize(rng() % damagedData.size());
        // The results of the two font checks that follow are dropped, because a damaged file may
        // pass or fail; what counts is that handles and resource chain come out unchanged.
        lv::test::write_text(forkPath, damagedFork);
        lv::test::write_text(folder / "Font", damagedData);

        (void)IsType1FontFile(lv::test::pstr("Font"), kLVVolumeRefNum, folder.id());
        (void)FontFileHasType1Posts(lv::test::pstr("Font"), kLVVolumeRefNum, folder.id(), false);
        Handle whole = NewHandle(0);
        // This read does not interpret the bytes, so it must succeed and return the full length
        // whatever the damage.
        EXPECT_TRUE(ReadFontsFolderFile(lv::test::pstr("Font"), kLVVolumeRefNum, folder.id(), whole));
        EXPECT_EQ(std::size_t(GetHandleSize(whole)), damagedData.size());
        DisposeHandle(whole);
        auto copy = std::make_unique<char[]>(damagedData.size() + 1);
        std::copy(damagedData.begin(), damagedData.end(), copy.get());
        const SInt32 code = ClassifyType1FontData(copy.get(), SInt32(damagedData.size()));
        // -1 and 15 are the lowest and highest codes in the producer table above.
        EXPECT_TRUE(code >= -1 && code <= 15);
        EXPECT_EQ(CurResFile(), chain);
    }
    EXPECT_EQ(lv::live_handle_count(), handles);
}

TEST_F(FontUtilityTest, DiagnosticWalksVisitTheInstalledFonts)
{
    const ItemCount families = WalkAllFontFamilies();
    const ItemCount faces = WalkAllFonts();
    EXPECT_GT(families, 3u);
    EXPECT_GE(faces, families);
}

TEST_F(FontUtilityTest, FamilyCacheLoadsOncePerSwitchAndKeepsFailures)
{
    // Starts true, so the false below proves that the call wrote it.
    Boolean release = true;
    FamilyKerning first = GetFontFamilyFOND(kFontIDHelvetica, &release);
    EXPECT_FALSE(release);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.family, kFontIDHelvetica);
    GetFontFamilyFOND(kFontIDHelvetica, nullptr);
    EXPECT_EQ(lv::family_fond_loads(), 1);

    // The cache has one entry: Times pushes Helvetica out, and asking for Helvetica again loads
    // once more, 1 + 1 + 1 = 3.
    FamilyKerning times = GetFontFamilyFOND(kFontIDTimes, nullptr);
    GetFontFamilyFOND(kFontIDHelvetica, nullptr);
    EXPECT_EQ(lv::family_fond_loads(), 3);
    // Data handed out earlier stays usable after the cache moved on.
    ASSERT_TRUE(times);
    EXPECT_EQ(times.family, kFontIDTimes);
    EXPECT_TRUE(first.font != nullptr);

    // An id without a family. The failure is cached like a result: two lookups add one load,
    // giving 4.
    const SInt16 unknown = 31000;
    EXPECT_FALSE(GetFontFamilyFOND(unknown, nullptr));
    EXPECT_FALSE(GetFontFamilyFOND(unknown, nullptr));
    EXPECT_EQ(lv::family_fond_loads(), 4);
    EXPECT_EQ(gFONDCacheFamily, unknown);

    // The 7 must survive, which shows that a failed load leaves its output alone. Without a font
    // the kerning is 0.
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
        // A Rect is given as top, left, bottom, right, so this is 400 wide and 330 high.
        Rect bounds {0, 0, 330, 400};
        ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
        // The old port must be read before SetGWorld replaces it. EraseRect works on the current
        // port, so it has to come after the switch.
        GetGWorld(&savedPort, &savedDevice);
        SetGWorld(world, nullptr);
        EraseRect(&bounds);
    }
    void TearDown() override
    {
        // The saved port comes back before the disposal, so that the current port is not a
        // disposed world.
        SetGWorld(savedPort, savedDevice);
        DisposeGWorld(world);
        FontUtilityTest::TearDown();
    }
    // Dark pixels inside and outside the rectangle.
    std::pair<int, int> ink(const Rect& r) const
    {
        const lv::test::ImageView pixels = view();
        int inside = 0, outside = 0;
        // The right and bottom edges count as outside: Rect {303, 14, 315, 214} covers x from 14
        // to 213 and y from 303 to 314.
        for (int y = 0; y < 330; ++y)
            for (int x = 0; x < 400; ++x)
                if (lv::test::inked(pixels.at(x, y)))
                    ++((x >= r.left && x < r.right && y >= r.top && y < r.bottom) ? inside : outside);
        return {inside, outside};
    }
    lv::test::ImageView view() const { return lv::test::port_pixels(world); }
    GWorldPtr world = nullptr;
    CGrafPtr savedPort = nullptr;
    GDHandle savedDevice = nullptr;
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
    // 14 + 102 = 116. The columns share x from 116 to 213, so the first line lies partly inside
    // this rectangle.
    auto [right, elsewhere] = ink(Rect {303, 116, 315, 316});
    EXPECT_GT(right, 40);
    EXPECT_GT(elsewhere, 0); // the left line's start, left of 116, stays
}

TEST_F(StatusTextTest, SplashLineNeedsAVisibleSplashWindow)
{
    // The literal is split after the length byte because F is a hex digit and would be read as
    // part of the escape. The length 0x13 is 19 letters.
    const unsigned char text[] = "\x13" "Finishing Startup..";
    DrawSplashStatusText(text, true, false);
    // The rectangle is the whole port, so the first count covers all its pixels.
    EXPECT_EQ(ink(Rect {0, 0, 330, 400}).first, 0);
    CGrafPtr current = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&current, &device);
    EXPECT_EQ(current, world);
}

}
