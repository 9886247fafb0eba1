// The library files: installed and opened at start-up, refused with the code of the
// first problem, and the style sets loaded from the style library (made from the
// program's defaults where missing, a user's own sets kept).
#include "ShellTestSupport.h"

#include "foundation/files/SupportFolder.h"
#include "documents/DocumentServices.h"
#include "palettes/StyleLibraryContents.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"
#include "shell/LibraryResourceFiles.h"
#include "foundation/PreferencesRecord.h"
#include "shell/startup/StartupSequence.h"
#include "styles/DefaultStyleSet.h"
#include "styles/StyleLibrary.h"
#include "shell/startup/SystemSurvey.h"
#include "foundation/SystemVersion.h"

#include <fstream>

#include <cstring>
#include <filesystem>
#include <string>
#include "documents/records/RecordServices.h"

namespace {

namespace fs = std::filesystem;

// Entry index starts at the header plus index times 812 bytes, so entry 2 is 1624 bytes past the
// header. The name is a Pascal string: its first byte is the length and the text follows. The
// index is not checked against the block, so callers look at block_count first or ask for an entry
// the set must have.
std::string entry_name(Handle block, SInt16 index)
{
    StyleRecord s;
    std::memcpy(&s, *block + kStyleSetHeaderBytes + Size(index) * 812, sizeof s);
    return std::string(reinterpret_cast<const char*>(s.styleName + 1), s.styleName[0]);
}

// Reads the second of the 16-bit words at the head of the block, at offset 2. user_set writes the
// same count into the words at 0, 2 and 4, so made and loaded sets can be read alike.
SInt16 block_count(Handle block)
{
    SInt16 count;
    std::memcpy(&count, *block + 2, sizeof count);
    return count;
}

// A set of `count` styles of the given record version, named "Mine 0", "Mine 1", ...
Handle user_set(SInt16 count, SInt16 version)
{
    // Room for exactly count entries, with no spare ones: three styles take the header and 2436
    // bytes. The clear leaves the header bytes after the three counts at zero. The caller owns the
    // handle until it gives it to put() or disposes of it.
    Handle h = NewHandleClear(kStyleSetHeaderBytes + Size(count) * 812);
    std::memcpy(*h, &count, 2);
    std::memcpy(*h + 2, &count, 2);
    std::memcpy(*h + 4, &count, 2);
    for (SInt16 i = 0; i < count; ++i) {
        StyleRecord s;
        // A whole default style is the base, so each entry differs from a real one just in its
        // version and its name.
        MakeDefaultStyle(i, &s);
        s.styleVersion = version;
        lv::set_pstring(s.styleName, "Mine " + std::to_string(i), 31);
        std::memcpy(*h + kStyleSetHeaderBytes + Size(i) * 812, &s, sizeof s);
    }
    return h;
}

// Writes the style format stamp straight into the preferences record. Zero stands for preferences
// whose sets were not yet tested, kStyleFormatStamp for tested ones; LoadPreferenceStyles must
// find it there, so set it before the load.
void set_stamp(SInt32 stamp) { std::memcpy(gPreferencesRecord + kStyleFormatStampOffset, &stamp, 4); }

struct LibraryFiles : lv::test::ShellTest {
    void SetUp() override
    {
        // The base fixture goes first. The asserts here are fatal, so a support folder that can't
        // be made ends the test before its body runs.
        ShellTest::SetUp();
        InstallResourceTypeFlippers();
        ASSERT_EQ(CreateSupportFolder(), 1);
    }
    // Replaces (or with null removes) a resource of an open library file.
    static void put(SInt16 refNum, ResType type, ResID id, Handle data)
    {
        // Get1Resource and AddResource work on the current resource file, so the target is made
        // current here and the earlier one is put back at the end. The handle passed as data
        // belongs to this method from now on, and callers must not use it again.
        const SInt16 saved = CurResFile();
        UseResFile(refNum);
        // A loop, so that duplicates of the same type and ID all go and the new resource can't be
        // hidden by an old one.
        while (Handle old = Get1Resource(type, id)) {
            // Removal comes before disposal: it takes the handle out of the file's map, after
            // which it is an ordinary block that DisposeHandle may free.
            RemoveResource(old);
            DisposeHandle(old);
        }
        if (data) {
            AddResource(data, type, id, reinterpret_cast<const UInt8*>("\0"));
            // The write must come before the release. A newly added resource is marked as changed,
            // and the Resource Manager does not release it until its data has been written.
            WriteResource(data);
            ReleaseResource(data);
        }
        // Writes the resource map too, so the change is on disk for a later open of the file, not
        // just in memory.
        UpdateResFile(refNum);
        UseResFile(saved);
    }
    // The library folder made again from the bundle, its files closed.
    void install_afresh()
    {
        // Closes the files before their folder is deleted. Opening then finds no folder and
        // installs every library again, and the last close leaves the files free for a test to
        // alter. The folder of replaced items lies beside this one and is not emptied.
        CloseLibraryResourceFiles();
        std::error_code ec;
        fs::remove_all(fs::path(library_folder()), ec);
        // A fatal failure here returns from this method alone, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(OpenLibraryResourceFiles(), 0);
        CloseLibraryResourceFiles();
    }
    // Makes the four bytes of a version resource; the working copy test also uses it for its own
    // marked edits. The new handle is meant for put(), which takes it over.
    static Handle version(SInt32 v)
    {
        Handle h = NewHandle(4);
        std::memcpy(*h, &v, 4);
        return h;
    }
};

TEST_F(LibraryFiles, AFirstStartInstallsAndOpensEveryLibraryAndLoadsTheDefaultStyles)
{
    // Zero means no problem; other values are the codes that library_problem_message turns into
    // text.
    ASSERT_EQ(OpenLibraryResourceFiles(), 0);
    for (SInt16 ref : { gStyleLibraryRefNum, gLibraryRefNum5, gLibraryRefNum6, gImageLibraryRefNum2, gLibraryRefNum8,
             gImageLibraryRefNum })
        EXPECT_NE(ref, -1);
    for (const char* name : { "Style Library", "Picture Library", "Fill Library", "Background Library",
             "Render Library", "Image Library" })
        EXPECT_TRUE(fs::exists(fs::path(library_folder()) / name)) << name;

    LoadPreferenceStyles(kFirstStyleSetID);
    ASSERT_TRUE(gStyleLibrary && gParallelStyleLibrary);
    EXPECT_EQ(block_count(gStyleLibrary), DefaultStyleCount());
    EXPECT_EQ(block_count(gParallelStyleLibrary), DefaultStyleCount());
    EXPECT_EQ(GetHandleSize(gStyleLibrary), kStyleSetHeaderBytes + Size(DefaultStyleCount() + 10) * 812)
        << "ten spare entries";
    EXPECT_EQ(entry_name(gStyleLibrary, 0), "Ocean Blue");
    // New objects take entry 0: a visible style, never a record with every part off.
    StyleRecord first;
    ASSERT_TRUE(CopyStyleLibraryEntry(0, &first));
    EXPECT_EQ(first.mainFill, 1);
    EXPECT_GT(first.mainOutlineThickness, 0);

    // The library file now holds both sets, and the next load keeps them.
    const SInt16 saved = CurResFile();
    // Get1Resource looks in the current file alone, so a set found here must come from the style
    // library itself and not from another open file.
    UseResFile(gStyleLibraryRefNum);
    // 27000 is the main set and 28000 the parallel one.
    for (ResID id : { 27000, 28000 }) {
        Handle h = Get1Resource(kStyleSetType, id);
        ASSERT_TRUE(h) << id;
        EXPECT_EQ(block_count(h), DefaultStyleCount());
        ReleaseResource(h);
    }
    UseResFile(saved);
    SInt32 stamp;
    std::memcpy(&stamp, gPreferencesRecord + kStyleFormatStampOffset, 4);
    // The load also stamps the preferences. Later starts then keep sets of an older but readable
    // version, as the table of user sets below shows.
    EXPECT_EQ(stamp, kStyleFormatStamp);
}

// The code names the library, not the format found: an image library of format 4 gives 3, while a
// style library of format 4 gives 4. The fill library rows sit on either side of its limit, with 6
// refused and 7 accepted.
TEST_F(LibraryFiles, EachLibraryProblemGivesTheCodeOfItsLibrary)
{
    struct Case {
        const char* what;
        const char* file;
        SInt32 version;
        SInt16 code;
    } cases[] = {
        { "a fill library of format 6", "Fill Library", 6, 6 },
        { "a fill library of format 7", "Fill Library", 7, 0 },
        { "a picture library of format 5", "Picture Library", 5, 0 },
        { "a style library of format 4", "Style Library", 4, 4 },
        { "an image library of format 4", "Image Library", 4, 3 },
    };
    for (const Case& c : cases) {
        // Each case starts from sound files. The first problem found decides the code, so a bad
        // version left by the case before would hide this one.
        ASSERT_NO_FATAL_FAILURE(install_afresh()) << c.what;
        const fs::path file = fs::path(library_folder()) / c.file;
        FSSpec fileSpec;
        ASSERT_EQ(lv::spec_from_path(file.string(), &fileSpec), noErr);
        const ResFileRefNum ref = FSpOpenResFile(&fileSpec, fsRdWrPerm);
        ASSERT_NE(ref, kResFileNotOpened) << c.what;
        put(ref, kLibraryVersionType, kLibraryVersionID, version(c.version));
        // Closed before the libraries are opened, so that the program reads the altered version
        // from disk through its own open.
        CloseResFile(ref);
        EXPECT_EQ(OpenLibraryResourceFiles(), c.code) << c.what;
    }
}

TEST_F(LibraryFiles, AMissingOrUnreadableLibraryIsPutBackFromTheProgram)
{
    // Without it every start would end in the library alert. A damaged file is kept as it
    // was among the replaced items.
    const struct {
        const char* what;
        const char* file;
        bool damaged; // else removed
    } cases[] = {
        { "a missing render library", "Render Library", false },
        { "a missing background library", "Background Library", false },
        { "an image library cut short", "Image Library", true },
        { "a picture library cut short", "Picture Library", true },
    };
    for (const auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(install_afresh()) << c.what;
        const fs::path file = fs::path(library_folder()) / c.file;
        // The sidecar file holds the library's resources, so it is the one to damage and to
        // compare, not the file beside it.
        const fs::path fork = lv::sidecar_path(file.string());
        std::ifstream in(fork, std::ios::binary);
        // The installed bytes are kept before any harm is done; the copy put back must match them
        // byte for byte.
        const std::string whole((std::istreambuf_iterator<char>(in)), {});
        in.close();
        std::string damaged;
        if (c.damaged) {
            // Half the file: of 1000 bytes the first 500 stay, so the beginning is intact and the
            // rest is missing.
            damaged = whole.substr(0, whole.size() / 2);
            // The unnamed stream is closed at the end of the statement, so the short file is
            // complete on disk before the libraries are opened.
            std::ofstream(fork, std::ios::binary | std::ios::trunc) << damaged;
        } else {
            // Both files go, so that nothing of the library is left to be found or kept.
            fs::remove(file);
            fs::remove(fork);
        }
        EXPECT_EQ(OpenLibraryResourceFiles(), 0) << c.what;
        for (SInt16 ref : { gStyleLibraryRefNum, gLibraryRefNum5, gLibraryRefNum6, gImageLibraryRefNum2, gLibraryRefNum8,
                 gImageLibraryRefNum })
            EXPECT_NE(ref, -1) << c.what;
        std::ifstream back(fork, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(back)), {}), whole) << c.what << ": the program's copy";
        // The replaced items go to a sibling of the library folder, under the same file name.
        const fs::path kept = fs::path(library_folder() + " (replaced items)") / fork.filename();
        if (c.damaged) {
            std::ifstream k(kept, std::ios::binary);
            EXPECT_EQ(std::string((std::istreambuf_iterator<char>(k)), {}), damaged) << c.what << ": kept as it was";
        }
    }

    // A locked library is the user's own doing: refused with its code, never replaced.
    ASSERT_NO_FATAL_FAILURE(install_afresh());
    const fs::path render = fs::path(library_folder()) / "Render Library";
    FSSpec renderSpec;
    ASSERT_EQ(lv::spec_from_path(render.string(), &renderSpec), noErr);
    // The lock is set while the files are closed, after a fresh install, so it is the one thing
    // wrong and 8 is the render library's code.
    ASSERT_EQ(FSpSetFLock(&renderSpec), noErr);
    EXPECT_EQ(OpenLibraryResourceFiles(), 8);
    EXPECT_FALSE(fs::exists(fs::path(library_folder() + " (replaced items)") / "Render Library"));
    // Unlocked again so that the lock does not outlast the check.
    EXPECT_EQ(FSpRstFLock(&renderSpec), noErr);
}

TEST_F(LibraryFiles, TheProblemMessageNamesTheFolderOrLibrary)
{
    Str255 message;
    lv::library_problem_message(2, message);
    // rfind with position 0 gives 0 just when the text begins with these words, so the end of the
    // message is left open here.
    EXPECT_EQ(lv::pstring_to_std(message).rfind("Lettrovane Library could not be found", 0), 0u)
        << lv::pstring_to_std(message);
    lv::library_problem_message(6, message);
    // Once a missing or unreadable library is put back by itself, what is left to say is
    // what the user can do about a file the program refuses.
    EXPECT_EQ(lv::pstring_to_std(message),
        "Fill Library is of an older format than this Lettrovane reads, or is damaged. Moving it out of the "
        "Lettrovane Library folder lets Lettrovane put its own copy in its place.");
}

// Two things decide: sets of the current version are kept whatever the stamp, and older ones are
// kept if the preferences are stamped. So 2010 with stamp 0 is rebuilt, while the still older 2005
// with the stamp stays.
TEST_F(LibraryFiles, AUsersCurrentSetsAreKeptAndOlderOnesRebuiltUntilTested)
{
    struct Case {
        const char* what;
        SInt16 version;
        SInt32 stamp;
        bool kept;
    } cases[] = {
        { "current sets, untested preferences", kCurrentStyleVersion, 0, true },
        { "older sets, untested preferences", 2010, 0, false },
        { "older sets, tested preferences", 2005, kStyleFormatStamp, true },
    };
    for (const Case& c : cases) {
        CloseLibraryResourceFiles();
        ASSERT_EQ(OpenLibraryResourceFiles(), 0);
        put(gStyleLibraryRefNum, kStyleSetType, 27000, user_set(3, c.version));
        put(gStyleLibraryRefNum, kStyleSetType, 28000, user_set(3, c.version));
        // Set again for each case, since the load in the case before may have stamped the record.
        set_stamp(c.stamp);
        LoadPreferenceStyles(kFirstStyleSetID);
        ASSERT_TRUE(gStyleLibrary);
        if (c.kept) {
            EXPECT_EQ(block_count(gStyleLibrary), 3) << c.what;
            EXPECT_EQ(entry_name(gStyleLibrary, 2), "Mine 2") << c.what;
        } else {
            // The rebuilt set has the default count and names, so nothing of the three "Mine"
            // styles remains.
            EXPECT_EQ(block_count(gStyleLibrary), DefaultStyleCount()) << c.what;
            EXPECT_EQ(entry_name(gStyleLibrary, 0), "Ocean Blue") << c.what;
        }
        EXPECT_EQ(block_count(gParallelStyleLibrary), block_count(gStyleLibrary)) << c.what;
    }
}

TEST_F(LibraryFiles, AShortParallelSetIsFilledFromTheMainSetAndWrittenBack)
{
    ASSERT_EQ(OpenLibraryResourceFiles(), 0);
    // The main set has four entries and the parallel set two, so entries 2 and 3 must be filled
    // in. "Mine 3" can come from the main set alone.
    put(gStyleLibraryRefNum, kStyleSetType, 27000, user_set(4, kCurrentStyleVersion));
    put(gStyleLibraryRefNum, kStyleSetType, 28000, user_set(2, kCurrentStyleVersion));
    set_stamp(kStyleFormatStamp);
    LoadPreferenceStyles(kFirstStyleSetID);
    ASSERT_EQ(block_count(gParallelStyleLibrary), 4);
    EXPECT_EQ(entry_name(gParallelStyleLibrary, 3), "Mine 3");

    // An edited library goes back into the file and comes back the same.
    StyleRecord* second = reinterpret_cast<StyleRecord*>(*gStyleLibrary + kStyleSetHeaderBytes + 812);
    // The pointer goes into the block behind the handle and holds just until that block moves or
    // is replaced, so it is not used after the next load.
    lv::set_pstring(second->styleName, "Edited", 31);
    // Here the call stores the set in memory into the file; the load after it must bring back the
    // edited name.
    ASSERT_EQ(LoadStyleResource(true, true), noErr);
    LoadPreferenceStyles(kFirstStyleSetID);
    EXPECT_EQ(entry_name(gStyleLibrary, 1), "Edited");
    EXPECT_EQ(block_count(gStyleLibrary), 4);
}

TEST_F(LibraryFiles, OnlySetsOfReadableVersionsAreUsed)
{
    // Versions 2005 to 2203 are readable, both ends included; 2004 and 2204 are the nearest values
    // outside.
    for (auto [version, readable] : { std::pair { 2004, false }, { 2005, true }, { 2203, true }, { 2204, false } }) {
        Handle set = user_set(1, SInt16(version));
        EXPECT_EQ(lv::style_set_is_readable(set), readable) << version;
        // These sets never go into a file, so the test frees them itself.
        DisposeHandle(set);
    }
    Handle tiny = NewHandleClear(100);
    EXPECT_FALSE(lv::style_set_is_readable(tiny)) << "a block too short to hold an entry";
    DisposeHandle(tiny);
}

TEST_F(LibraryFiles, WithoutAStyleLibraryTheProgramsOwnDefaultsAreUsed)
{
    // No library is opened first, so the load has no style library to read and must still yield a
    // full set.
    LoadPreferenceStyles(kFirstStyleSetID);
    ASSERT_TRUE(gStyleLibrary);
    EXPECT_EQ(block_count(gStyleLibrary), DefaultStyleCount());
    EXPECT_EQ(entry_name(gStyleLibrary, 0), "Ocean Blue");
}

// The run edits the "_T" working copy; a clean quit takes the edits into the library and
// leaves no copy behind, and the edits of a run that crashed are not lost at the next start.
TEST_F(LibraryFiles, StyleLibraryEditsGoThroughTheWorkingCopy)
{
    ASSERT_EQ(OpenLibraryResourceFiles(), 0);
    const fs::path library = fs::path(library_folder()) / "Style Library";
    const fs::path copy = fs::path(library_folder()) / "Style Library_T";
    ASSERT_EQ(OpenStyleLibraryWorkingCopy(), noErr);
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_NE(gStyleLibraryRefNum, -1) << "the copy is open in the library's place";

    // An edit, then a clean quit.
    put(gStyleLibraryRefNum, FOUR_CHAR_CODE("TeSt"), 1, version(41));
    // The exchange takes the copy's contents into the library, deletes the copy and closes it,
    // which leaves the reference number at -1.
    ASSERT_EQ(ExchangeStyleLibraryWorkingCopy(), noErr);
    EXPECT_FALSE(fs::exists(copy)) << "no copy remains after a clean quit";
    EXPECT_EQ(gStyleLibraryRefNum, -1);
    // Reads the library file on disk through its own read-only open, not through
    // gStyleLibraryRefNum, so it can also be asked while the working copy is open. A file that
    // can't be opened or lacks the resource counts as having no edit.
    auto has_edit = [&](SInt32 expected) {
        FSSpec fileSpec = gStyleLibrarySpec;
        const ResFileRefNum ref = FSpOpenResFile(&fileSpec, fsRdPerm);
        if (ref == kResFileNotOpened)
            return false;
        const SInt16 saved = CurResFile();
        UseResFile(ref);
        Handle h = Get1Resource(FOUR_CHAR_CODE("TeSt"), 1);
        SInt32 value = 0;
        if (h)
            std::memcpy(&value, *h, 4);
        UseResFile(saved);
        CloseResFile(ref);
        // Closing the file frees its resources, so h is just tested for null here; the value was
        // copied out before.
        return h && value == expected;
    };
    EXPECT_TRUE(has_edit(41)) << "the library file holds the run's edit";

    // A run that crashed: its copy with a later edit is still there at the next start.
    ASSERT_EQ(OpenStyleLibraryWorkingCopy(), noErr);
    put(gStyleLibraryRefNum, FOUR_CHAR_CODE("TeSt"), 1, version(42));
    // Closing without the exchange stands in for the crash: the copy stays on disk with 42 while
    // the library still holds 41.
    CloseLibraryResourceFiles();
    ASSERT_EQ(OpenStyleLibraryWorkingCopy(), noErr);
    EXPECT_TRUE(fs::exists(copy));
    ASSERT_EQ(ExchangeStyleLibraryWorkingCopy(), noErr);
    EXPECT_TRUE(has_edit(42)) << "the crashed run's edit was taken in, not thrown away";

    // A damaged copy left behind is replaced, and at quit an unsound copy stays untouched.
    { std::ofstream(copy, std::ios::binary) << "not a library"; }
    // The leftover is no library, so a fresh copy is made from the library, whose edit of 42 must
    // still be there.
    ASSERT_EQ(OpenStyleLibraryWorkingCopy(), noErr);
    EXPECT_TRUE(has_edit(42));
    const SInt16 saved = CurResFile();
    UseResFile(gStyleLibraryRefNum);
    // Format 4 is one that the style library is refused for, so the exchange must fail and change
    // neither file.
    put(gStyleLibraryRefNum, kLibraryVersionType, kLibraryVersionID, version(4));
    UseResFile(saved);
    EXPECT_NE(ExchangeStyleLibraryWorkingCopy(), noErr);
    EXPECT_TRUE(fs::exists(copy)) << "an unsound copy is left on disk";
    EXPECT_TRUE(has_edit(42)) << "and the library keeps its contents";
}

// The system version is binary-coded decimal, so 0x1042 is 10.4.2, the lowest here that passes.
// The system is judged first: 0x1041 with no media and depth 4 gives the system alert. Depths 2
// and 4 are refused, while 1, 8 and 32 pass.
TEST_F(LibraryFiles, RequirementChecksByTable)
{
    struct Case {
        UInt16 system;
        bool media;
        SInt16 depth;
        SInt16 alert;
    } cases[] = {
        { 0x1060, true, 32, 0 },
        { 0x1042, true, 8, 0 },
        { 0x1041, true, 32, kSystemTooOldAlert },
        { 0x1060, false, 32, kNoMediaSupportAlert },
        { 0x1041, false, 4, kSystemTooOldAlert },
        { 0x1060, true, 1, 0 },
        { 0x1060, true, 4, kScreenDepthAlert },
        { 0x1060, true, 2, kScreenDepthAlert },
    };
    for (const Case& c : cases)
        EXPECT_EQ(lv::startup_requirement_alert(c.system, c.media, c.depth), c.alert)
            << std::hex << c.system << " " << c.media << " " << std::dec << c.depth;
    // An alert needs its template and an item list; both are looked up here under the same ID.
    for (SInt16 id : { kSystemTooOldAlert, kNoMediaSupportAlert, kScreenDepthAlert, kLibraryCopyAlert }) {
        Handle alert = GetResource(FOUR_CHAR_CODE("ALRT"), id);
        EXPECT_TRUE(alert) << "alert " << id << " is one of the program's resources";
        Handle items = GetResource(FOUR_CHAR_CODE("DITL"), id);
        EXPECT_TRUE(items) << id;
    }
    // The survey fills the two globals read next, so it must run first. The depth is passed as 32,
    // which keeps the result independent of the screen in use.
    SurveySystemCapabilities();
    EXPECT_EQ(lv::startup_requirement_alert(gSystemVersionBCD, gQuickTimePresent, 32), 0)
        << "the survey of this machine passes";
    EXPECT_EQ(gSystemVersionBCD, 0x1060);
}

}
