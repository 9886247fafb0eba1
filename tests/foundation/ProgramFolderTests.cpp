/*
 * Runs the code that finds, installs and updates the program's folders against a throwaway
 * directory tree, and checks path conversion, short names and folder buttons. The fixture builds a
 * small bundle holding the items to install, then redirects Documents and Application Support into
 * the same temporary root, so tests can compare real files on disk. gLibraryFolderInstalled
 * carries the outcome: a test zeroes it, calls FindOrInstallLibraryFolder, then reads 1 after an
 * install or update and 0 when the library was left alone. The library tests call
 * CreateSupportFolder first.
 */
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TemplatesFolder.h"

#include "foundation/files/SupportFolder.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/AppleDouble.h"
#include "platform/files/Bundle.h"
#include "platform/files/ResourceFork.h"
#include "platform/files/Resources.h"
#include "support/ProgramState.h"
#include "foundation/files/FileHelpers.h"
#include "foundation/files/FolderWalk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& p)
{
    // A file that cannot be opened reads as an empty string, so a missing file shows up as a
    // content mismatch instead of an exception.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const fs::path& p, const std::string& text)
{
    // Parents are made on demand, so callers can name a file several folders deep. Opening for
    // output truncates, so a second write replaces the old content completely.
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A style-library file whose check resource carries the given record version.
void write_style_library(const fs::path& p, SInt16 version)
{
    // Everything is zero but three big-endian 16-bit fields. The last one fills bytes 1770 and
    // 1771, inside the 1774 allocated.
    std::string data(1774, '\0');
    lv::store_be16(data.data() + 1686, UInt16(version));
    lv::store_be16(data.data() + 1766, 0x2000);
    lv::store_be16(data.data() + 1770, 0x2000);
    lv::ResourceForkImage image;
    image.resources.push_back({ FOUR_CHAR_CODE("STYL"), 27000, false, "", 0, data });
    lv::AppleDoubleContents sidecar;
    // ASSERT here leaves only this helper; the calling test carries on with the failure recorded.
    ASSERT_EQ(lv::build_resource_fork(image, &sidecar.resourceFork), noErr);
    // The data fork stays empty because the record lives in the sidecar. Writing this file first
    // also creates the folder the sidecar goes into.
    write_file(p, "");
    ASSERT_EQ(lv::write_sidecar(p.string(), sidecar), noErr);
}

// A bundle folder, a home with Documents and Application Support, all temporary.
class ProgramFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        // mkdtemp overwrites the six X's in place, which is why it gets a mutable string buffer.
        std::string tmpl = (fs::temp_directory_path() / "lv-folders-XXXXXX").string();
        root = ::mkdtemp(tmpl.data());
        bundle = root / "share/lettrovane";
        fs::path install = bundle / "For Library App Support Folder";
        fs::create_directories(install);
        fs::copy_file(LV_BUILD_DIR "/share/lettrovane/Lettrovane.rsrc", bundle / "Lettrovane.rsrc");
        write_file(install / "Lettrovane/Welcome.txt", "welcome");
        // 2013 is the version the library check accepts as current; the update test writes 2012 to
        // look outdated.
        write_style_library(install / "Lettrovane Library/Style Library", 2013);
        write_file(install / "Lettrovane Library/Images/sample.png", "bundle image v2");
        // An empty folder has to be made explicitly, since write_file only creates folders on the
        // way to a file.
        fs::create_directories(install / "Lettrovane Library/Objects");

        // The bundle directory is switched before the resources are reopened, and TearDown keeps
        // the same order on the way back.
        lv::set_bundle_directory(bundle.string());
        lv::reopen_application_resources();
        lv::set_folder_override(kDocumentsFolderType, (root / "home/Documents").string());
        lv::set_folder_override(kApplicationSupportFolderType, (root / "home/.local/share").string());
        gLibraryFolderInstalled = 0;
    }
    void TearDown() override
    {
        lv::set_folder_override(kDocumentsFolderType, "");
        lv::set_folder_override(kApplicationSupportFolderType, "");
        lv::set_bundle_directory(LV_BUILD_DIR "/share/lettrovane");
        lv::reopen_application_resources();
        // With an error_code, remove_all reports a failed deletion without throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path library() const { return root / "home/.local/share/Lettrovane/Lettrovane Library"; }

    // bundle lies under root, so removing root clears both.
    fs::path root, bundle;
};

}

TEST_F(ProgramFolders, DocumentsFolderIsInstalledOnceAndKeptAfterwards)
{
    FSSpec docs;
    // The returned id is that of the installed folder itself, while the spec's parID names the
    // folder around it, here Documents.
    SInt32 id = FindOrInstallDocumentsFolder(&docs);
    ASSERT_GT(id, 0);
    EXPECT_EQ(lv::path_of_directory_id(id), (root / "home/Documents/Lettrovane").string());
    EXPECT_EQ(lv::path_of_directory_id(docs.parID), (root / "home/Documents").string());
    EXPECT_EQ(read_file(root / "home/Documents/Lettrovane/Welcome.txt"), "welcome");

    // Changing the installed file makes a second copy visible: if the next call installed again,
    // the text would be back to "welcome".
    write_file(root / "home/Documents/Lettrovane/Welcome.txt", "edited by the user");
    EXPECT_EQ(FindOrInstallDocumentsFolder(&docs), id);
    EXPECT_EQ(read_file(root / "home/Documents/Lettrovane/Welcome.txt"), "edited by the user");
}

TEST_F(ProgramFolders, MissingLibraryIsInstalledWithItsSubfolders)
{
    ASSERT_EQ(CreateSupportFolder(), 1);
    FSSpec support;
    SInt32 id = FindOrInstallLibraryFolder(&support);
    ASSERT_GT(id, 0);
    EXPECT_EQ(gLibraryFolderInstalled, 1);
    EXPECT_EQ(lv::path_of_directory_id(id), library().string());
    EXPECT_EQ(read_file(library() / "Images/sample.png"), "bundle image v2");
    EXPECT_TRUE(fs::exists(library() / "._Style Library")) << "the resource fork travels with the file";

    FSSpec lib;
    // Both calls fill the same spec, so the parID compared below comes from the second one.
    SInt32 images = FindLibrarySubfolder10(&lib);
    SInt32 objects = FindLibrarySubfolder11(&lib);
    EXPECT_EQ(lv::path_of_directory_id(images), (library() / "Images").string());
    EXPECT_EQ(lv::path_of_directory_id(objects), (library() / "Objects").string());
    // The unary plus hands EXPECT_EQ a plain value, as the macro would otherwise bind a reference
    // to the struct's field.
    EXPECT_EQ(+lib.parID, id);
    // The second subfolder is where the construction templates' pictures are looked up.
    ASSERT_TRUE(gTemplatesFolderFound);
    EXPECT_EQ(lv::path_from_ref(gTemplatesFolderRef), (library() / "Objects").string());
}

TEST_F(ProgramFolders, CurrentLibraryIsLeftAlone)
{
    ASSERT_EQ(CreateSupportFolder(), 1);
    FSSpec support;
    ASSERT_GT(FindOrInstallLibraryFolder(&support), 0);
    // The content now differs from the bundle's while the style library is still at 2013. A
    // matching version alone must therefore be enough to keep the update from running.
    write_file(library() / "Images/sample.png", "user's own version");
    gLibraryFolderInstalled = 0;
    ASSERT_GT(FindOrInstallLibraryFolder(&support), 0);
    EXPECT_EQ(gLibraryFolderInstalled, 0);
    EXPECT_EQ(read_file(library() / "Images/sample.png"), "user's own version");
}

TEST_F(ProgramFolders, OutdatedLibraryIsUpdatedWithoutLosingUserContent)
{
    ASSERT_EQ(CreateSupportFolder(), 1);
    FSSpec support;
    ASSERT_GT(FindOrInstallLibraryFolder(&support), 0);
    // An older library: version 2012, an old image and something the user added.
    write_style_library(library() / "Style Library", 2012);
    // Three cases are set up beside the old version: a shipped file with other content, a file the
    // bundle does not have, and a shipped folder that is gone.
    write_file(library() / "Images/sample.png", "bundle image v1");
    write_file(library() / "Images/mine.png", "the user's image");
    fs::remove_all(library() / "Objects");
    gLibraryFolderInstalled = 0;

    ASSERT_GT(FindOrInstallLibraryFolder(&support), 0);
    EXPECT_EQ(gLibraryFolderInstalled, 1);
    EXPECT_EQ(read_file(library() / "Images/sample.png"), "bundle image v2") << "what the program owns is updated";
    EXPECT_EQ(read_file(library() / "Images/mine.png"), "the user's image") << "what the user added stays";
    EXPECT_TRUE(fs::is_directory(library() / "Objects")) << "what is missing is copied";
    // The backup folder sits next to the library, not inside it, and repeats the library's
    // relative paths, such as Images/sample.png.
    fs::path backup = library().parent_path() / "Lettrovane Library (replaced items)";
    EXPECT_EQ(read_file(backup / "Images/sample.png"), "bundle image v1") << "the replaced copy is kept";

    // The updated style library now passes the check.
    gLibraryFolderInstalled = 0;
    ASSERT_GT(FindOrInstallLibraryFolder(&support), 0);
    EXPECT_EQ(gLibraryFolderInstalled, 0);
}

TEST_F(ProgramFolders, DamagedStyleLibraryIsReplacedAndKeptAsItWas)
{
    ASSERT_EQ(CreateSupportFolder(), 1);
    FSSpec support;
    ASSERT_GT(FindOrInstallLibraryFolder(&support), 0);
    // The style library's fork cut short, as a full disk or a copy cut off leaves it: its
    // sidecar no longer holds the fork it announces.
    const fs::path sidecar = library() / "._Style Library";
    // The intact sidecar is kept in memory so that the repaired one can be compared with it byte
    // for byte.
    const std::string whole = read_file(sidecar);
    const std::string damaged = whole.substr(0, whole.size() / 2);
    write_file(sidecar, damaged);
    write_file(library() / "Images/sample.png", "bundle image v1");
    gLibraryFolderInstalled = 0;

    ASSERT_GT(FindOrInstallLibraryFolder(&support), 0);
    EXPECT_EQ(gLibraryFolderInstalled, 1);
    EXPECT_EQ(read_file(sidecar), whole) << "the shipped library is in place";
    const fs::path backup = library().parent_path() / "Lettrovane Library (replaced items)";
    EXPECT_EQ(read_file(backup / "._Style Library"), damaged) << "the damaged library is kept byte for byte";
    EXPECT_EQ(read_file(backup / "Images/sample.png"), "bundle image v1");
    EXPECT_EQ(read_file(library() / "Images/sample.png"), "bundle image v2");
    // The next start finds a sound library and leaves everything alone.
    gLibraryFolderInstalled = 0;
    ASSERT_GT(FindOrInstallLibraryFolder(&support), 0);
    EXPECT_EQ(gLibraryFolderInstalled, 0);
    EXPECT_EQ(read_file(backup / "._Style Library"), damaged);
}

TEST_F(ProgramFolders, FullPathsOfItemsThatDoNotExistYet)
{
    fs::create_directories(root / "a b");
    FSSpec fileSpec;
    // fnfErr still leaves a usable spec, because the parent folder exists and only the last name
    // is missing.
    ASSERT_EQ(lv::spec_from_path((root / "a b/new file").string(), &fileSpec), fnfErr);
    SInt16 length;
    Handle path;
    // The caller owns the returned handle and must dispose of it before path is reused. The text's
    // extent is taken from length.
    ASSERT_EQ(GetFullPathOfSpec(&fileSpec, &length, &path), noErr);
    std::string text(*path, std::size_t(length));
    EXPECT_EQ(text.substr(0, 5), "Root:");
    // The tail ":a b:new file" is 13 characters, which is where the offset comes from.
    EXPECT_EQ(text.substr(text.size() - 13), ":a b:new file") << text;

    FSSpec back;
    // The way back reports fnfErr as well, yet has to find the same parent directory.
    EXPECT_EQ(SpecFromFullPath(length, *path, &back), fnfErr);
    EXPECT_EQ(+back.parID, +fileSpec.parID);
    DisposeHandle(path);

    FSSpec folder;
    ASSERT_EQ(lv::spec_from_path((root / "a b").string(), &folder), noErr);
    ASSERT_EQ(GetFullPathOfSpec(&folder, &length, &path), noErr);
    EXPECT_EQ(std::string(*path, std::size_t(length)).back(), ':') << "a folder's path ends in a colon";
    DisposeHandle(path);
    // Neither text starts with the volume name "Root:", so both are refused as an unknown volume.
    // The lengths 9 and 12 cover the whole strings.
    EXPECT_EQ(SpecFromFullPath(9, "Elsewhere", &back), nsvErr);
    EXPECT_EQ(SpecFromFullPath(12, "Other:a:file", &back), nsvErr);
}

TEST_F(ProgramFolders, ShortBaseNameAndBundleName)
{
    Str255 name, record;
    lv::set_pstring(name, "A very long document name here.lvd");
    // The result is the first 22 characters of the name, which drops the rest along with the
    // extension.
    MakeShortBaseName(name, record);
    EXPECT_EQ(lv::pstring_to_std(record), "A very long document n");
    EXPECT_EQ(gShortBaseNamePtr, gShortBaseName);
    HFSUniStr255* bundleName = GetBundleName();
    ASSERT_NE(bundleName, nullptr);
    // The folder name "lettrovane" has ten characters.
    EXPECT_EQ(bundleName->length, 10);
    // The name comes back in a block the caller has to free.
    DisposePtr(reinterpret_cast<Ptr>(bundleName));
    EXPECT_EQ(OpenFileBesideBundle("../escape", "r"), nullptr);
}

TEST_F(ProgramFolders, FolderButtonsShowEightSubfoldersWithShortTitles)
{
    FSSpec docs;
    SInt32 id = FindOrInstallDocumentsFolder(&docs);
    ASSERT_GT(id, 0);
    fs::path folder = lv::path_of_directory_id(id);
    // Nine numbered folders and "Thirteen char" make ten candidates, more than the eight buttons
    // the list takes.
    for (int i = 1; i <= 9; ++i)
        fs::create_directory(folder / ("Folder " + std::to_string(i)));
    fs::create_directory(folder / "Thirteen char");
    FileReplyRec reply {};
    FolderButtonList list;
    list.reply = &reply;
    list.vRefNum = kLVVolumeRefNum;
    list.dirIDs[0] = id;
    ASSERT_EQ(IterateFolderTreeByName(0, id, nullptr, 1, AddFolderButtonForItem, &list), noErr);
    // buttonCount runs one ahead of the buttons held: it is 9 here for eight buttons.
    EXPECT_EQ(list.buttonCount - 1, 8);
    EXPECT_EQ(lv::pstring_to_std(list.titles[0]), "Folder 1");
    // Names sort with upper case first: "Thirteen char" comes after the nine folders, so
    // show it through a list that has room.
    FolderButtonList small;
    // A folder with a single child puts the long name in the first title.
    fs::path other = root / "other";
    fs::create_directories(other / "Thirteen char");
    ASSERT_EQ(IterateFolderTreeByName(0, lv::directory_id_of_path(other.string()), nullptr, 1, AddFolderButtonForItem,
                  &small),
        noErr);
    // The 13-character name keeps its first 12 characters and ends in \xC9, the ellipsis in Mac
    // Roman. "Folder 1" above fits and stays whole.
    EXPECT_EQ(lv::pstring_to_std(small.titles[0]), "Thirteen cha\xC9");

    // Button numbers start at 0, so 1 picks "Folder 2" and the eight buttons end at 7; 8 is
    // refused. The choice is delivered through reply, whose parID becomes the chosen folder's own
    // id.
    EXPECT_TRUE(SelectFolderButton(1, &list));
    EXPECT_EQ(lv::path_of_directory_id(reply.sfFile.parID), (folder / "Folder 2").string());
    EXPECT_FALSE(SelectFolderButton(8, &list));
}
