#include "ContentsDocumentFixture.h"

#include "documents/DocumentExport.h"
#include "documents/DocumentPackage.h"
#include "documents/ImageCatalog.h"
#include "foundation/AlertRequests.h"
#include "model/ObjectDeletion.h"
#include "platform/media/RasterFiles.h"
#include "model/ObjectBounds.h"
#include "model/ObjectRegions.h"
#include "model/Undo.h"
#include "platform/files/PackageSwap.h"
#include "platform/files/Resources.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/ColorPalettes.h"
#include "styles/StyleSettingsRules.h"
#include "views/lists/CatalogImages.h"
#include "support/ImagePredicate.h"
#include "support/OutsideTools.h"
#include "support/PicturePixels.h"
#include "render/RenderFixture.h"
#include "render/DrawObjectRegistry.h"
#include "support/GoldenImages.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

namespace {

using lv::test::ContentsDocumentTest;

constexpr RGBColor kThumbnailRed { 0xE000, 0x2000, 0x2000 };

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every item under a folder: files with their bytes, folders and links marked.
std::map<std::string, std::string> tree(const std::string& root)
{
    std::map<std::string, std::string> out;
    std::vector<std::string> pending { "" };
    while (!pending.empty()) {
        std::string rel = pending.back();
        pending.pop_back();
        DIR* d = ::opendir((root + rel).c_str());
        if (!d)
            continue;
        while (dirent* e = ::readdir(d)) {
            std::string n = e->d_name;
            if (n == "." || n == "..")
                continue;
            std::string item = rel + "/" + n;
            struct stat st;
            ::lstat((root + item).c_str(), &st);
            if (S_ISDIR(st.st_mode)) {
                out[item] = "<folder>";
                pending.push_back(item);
            } else if (S_ISLNK(st.st_mode)) {
                out[item] = "<link>";
            } else {
                out[item] = read_file(root + item);
            }
        }
        ::closedir(d);
    }
    return out;
}

FSRef ref_of(const std::string& path)
{
    FSRef ref {};
    EXPECT_EQ(lv::ref_from_path(path, &ref), noErr) << path;
    return ref;
}

class DocumentPackage : public ContentsDocumentTest {
protected:
    void SetUp() override
    {
        ContentsDocumentTest::SetUp();
        ASSERT_EQ(CreateTemporaryFolder(), 1);
        char tmpl[] = "/tmp/lv-package-test-XXXXXX";
        ASSERT_TRUE(::mkdtemp(tmpl));
        m_dir = tmpl;
        m_block->wWindow = Ref32<OpaqueWindowPtr> { 1 };
        NewImageCatalog(m_block.get());
    }
    void TearDown() override
    {
        lv::set_file_fault_hook(nullptr);
        for (auto& other : m_others)
            DisposeImageCatalog(other.get());
        DisposeImageCatalog(m_block.get());
        lv::release_temporary_folder();
        EXPECT_EQ(lv::delete_item_recursively(m_dir), noErr);
        ContentsDocumentTest::TearDown();
    }

    // A new document with the full contents, saved as `name` in the test folder; with
    // `styled`, every styled object filled in red with a dark outline, as a user sees it.
    std::string save_new_document(const std::string& name, bool styled = false)
    {
        build_full_document();
        if (styled) {
            lv::test::StyleSpec red;
            red.fill = { 1, kThumbnailRed, {}, 0 };
            red.outline = { 1, { 0x2000, 0x2000, 0x6000 }, {}, 2 };
            for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
                if (IsStyledKind((*h)->type()) && lv::styled_prefix(h))
                    lv::test::apply_style(h, red);
        }
        static const UInt8 kUntitled[] = "\x0aUntitled-1";
        EXPECT_EQ(InitNewDocumentPackage(kUntitled), noErr);
        std::string package = m_dir + "/" + name;
        EXPECT_EQ(SaveDocumentPackage(m_block.get(), package), noErr);
        return package;
    }

    std::string m_dir;
};

TEST_F(DocumentPackage, SavedPackageHasItsLayoutAndOutsideToolsReadIt)
{
    EXPECT_EQ(lv::native_package_name("Brochure.final"), "Brochure.zqdx");
    EXPECT_EQ(lv::native_package_name("Brochure.zqdx"), "Brochure.zqdx");
    EXPECT_EQ(lv::native_package_name(std::string(251, 'a')), std::string(250, 'a') + ".zqdx");
    // A long name that has the extension already is cut to the same length, extension kept.
    EXPECT_EQ(lv::native_package_name(std::string(260, 'a') + ".zqdx"), std::string(250, 'a') + ".zqdx");

    InitPatternTable();
    const std::string package = save_new_document("Brochure.zqdx", true);
    const std::string contents = package + "/contents";
    for (const char* folder : { "", "/contents", "/QuickLook", "/Template" }) {
        struct stat st;
        EXPECT_TRUE(::stat((package + folder).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) << folder;
    }
    EXPECT_EQ(read_file(contents + "/PkgInfo"), "????????");
    EXPECT_EQ(read_file(contents + "/ZQDoc.zqx").substr(8, 4), std::string("\0\0\x03\x36", 4));
    EXPECT_EQ(m_block->wDocumentWindow.wDocumentName[0], 8);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(m_block->wDocumentWindow.wDocumentName + 1), 8), "Brochure");

    // The sidecar is a resource fork the Resource Manager reads: the document template.
    ResFileRefNum fork = lv::open_resource_file(contents + "/ZQDoc.zqx", false, fsRdPerm);
    ASSERT_GE(fork, 0);
    ResFileRefNum saved = CurResFile();
    UseResFile(fork);
    Handle tmpl = Get1Resource(FOUR_CHAR_CODE("docX"), 257);
    ASSERT_TRUE(tmpl);
    EXPECT_EQ(reinterpret_cast<DocTemplate*>(*tmpl)->docSetupDocKind, 6);
    EXPECT_FLOAT_EQ(reinterpret_cast<DocTemplate*>(*tmpl)->foldUpDescription.foldUpWidth, 3.5f);
    CloseResFile(fork);
    UseResFile(saved);
    FSSpec fileSpec;
    FInfo info {};
    ASSERT_EQ(lv::spec_from_path(contents + "/ZQDoc.zqx", &fileSpec), noErr);
    ASSERT_EQ(FSpGetFInfo(&fileSpec, &info), noErr);
    EXPECT_EQ(info.fdType, FOUR_CHAR_CODE("ZQDX"));
    EXPECT_EQ(info.fdCreator, FOUR_CHAR_CODE("ZQLX"));

    // libpng decodes the thumbnail: the objects at 1:1, cut to their common bounds, on a
    // transparent background; each red object shows opaque red where it lies (a see-through
    // object as see-through as it is drawn), and the thumbnail has nothing outside the objects.
    lv::test::Image thumbnail;
    ASSERT_TRUE(lv::test::read_png(package + "/QuickLook/Thumbnail.png", thumbnail));
    lv::test::write_png(lv::test::test_output_dir() + "/package-thumbnail.png", thumbnail.view());
    // The objects' drawn bounds, outlines included, as a window drawing them finds them.
    {
        lv::test::PageWorld page({ 0, 0, 800, 600 });
        DrawAllObjects(0, 0, page.world, nullptr, 0, false, false, nullptr, Point {}, 0, nullptr);
    }
    Rect bounds {};
    UnionObjectBounds(&bounds, true, true);
    ASSERT_EQ(thumbnail.width, bounds.right - bounds.left);
    ASSERT_EQ(thumbnail.height, bounds.bottom - bounds.top);
    auto red = [](UInt32 p) {
        return (p >> 24) == 0xFF && ((p >> 16) & 0xFF) > 0xC0 && ((p >> 8) & 0xFF) < 0x40 && (p & 0xFF) < 0x40;
    };
    auto pixels_in = [&](Rect r, auto wanted) {
        int count = 0;
        for (int y = std::max<int>(r.top, bounds.top); y < std::min<int>(r.bottom, bounds.bottom); ++y)
            for (int x = std::max<int>(r.left, bounds.left); x < std::min<int>(r.right, bounds.right); ++x)
                count += wanted(thumbnail.at(x - bounds.left, y - bounds.top));
        return count;
    };
    int objects = 0;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH) {
        if (!IsStyledKind((*h)->type()))
            continue;
        ++objects;
        const Rect shape = (*h)->rect;
        const unsigned alpha = (std::min<unsigned>((*h)->opacity(), 100) * 255 + 50) / 100;
        auto as_drawn = [alpha](UInt32 p) { return std::abs(int(p >> 24) - int(alpha)) <= 2; };
        EXPECT_GT(pixels_in(shape, as_drawn), 0) << "object of kind " << (*h)->type() << " at " << shape.left << ","
                                                 << shape.top << ", " << (*h)->opacity() << " % opaque";
    }
    EXPECT_GE(objects, 5);
    const Rect whole { -32768, -32768, 32767, 32767 };
    EXPECT_GT(pixels_in(whole, red), 2000) << "the objects' red fill";
    // A corner between objects stays transparent.
    EXPECT_EQ(thumbnail.at(thumbnail.width - 1, 0) >> 24, 0u);

    // Python's plistlib reads the catalogue.
    std::string command = "python3 -c \"import plistlib,sys; d=plistlib.load(open(sys.argv[1],'rb')); "
                          "sys.exit(0 if d['Application Version']=='10.0' and d['images']=={} else 1)\" '"
        + contents + "/Lettrovane Document.xml'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    // Saving twice writes PkgInfo once and leaves no staging folder behind.
    ASSERT_EQ(SaveDocumentPackage(m_block.get(), package), noErr);
    EXPECT_EQ(read_file(contents + "/PkgInfo"), "????????");
    EXPECT_EQ(tree(m_dir).size(), tree(package).size() + 1);
    // The second save replaced the template in place: still exactly one.
    fork = lv::open_resource_file(contents + "/ZQDoc.zqx", false, fsRdPerm);
    ASSERT_GE(fork, 0);
    UseResFile(fork);
    EXPECT_EQ(Count1Resources(FOUR_CHAR_CODE("docX")), 1);
    CloseResFile(fork);
    UseResFile(saved);
}

TEST_F(DocumentPackage, ReopenedPackageSavesAByteIdenticalContentsFile)
{
    const std::string package = save_new_document("Round.zqdx");
    const std::string first = read_file(package + "/contents/ZQDoc.zqx");
    lv::test::dispose_current_list();
    FSRef item = ref_of(package);
    FSSpec read;
    ASSERT_EQ(OpenDocumentFile(&read, &item, false, true, false), noErr);
    EXPECT_EQ(CountObjects(), 10);
    EXPECT_EQ(lv::saved_package_path(m_block.get()), package);
    EXPECT_NE(lv::working_copy_path(m_block.get()), package);
    ASSERT_EQ(SaveDocumentPackage(m_block.get(), package), noErr);
    EXPECT_TRUE(read_file(package + "/contents/ZQDoc.zqx") == first);
}

TEST_F(DocumentPackage, FailedSaveLeavesTheSavedPackageByteIdentical)
{
    const std::string package = save_new_document("Safe.zqdx");
    const auto before = tree(package);
    const auto outside = tree(m_dir);
    ObjectRecHandle moved = make(kFrameObject, { 1, 1, 9, 9 });
    SetAllObjectsSelected(false);
    (*moved)->set_active(1);
    MoveSelectedObjects(5, 0, false, true);
    gFileIsDirty = 1;

    struct Fault {
        const char* name;
        lv::FileStep step;
        int error;
    };
    const Fault faults[] = {
        { "disk full while copying", lv::FileStep::Write, ENOSPC },
        { "flush fails", lv::FileStep::Flush, EIO },
        { "folder cannot be made", lv::FileStep::MakeFolder, EACCES },
        { "swap rename fails", lv::FileStep::Rename, EXDEV },
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        lv::set_file_fault_hook([&](lv::FileStep step, const std::string&) { return step == f.step ? f.error : 0; });
        EXPECT_NE(SaveDocumentPackage(m_block.get(), package), noErr);
        lv::set_file_fault_hook(nullptr);
        EXPECT_TRUE(tree(package) == before);
        EXPECT_TRUE(tree(m_dir) == outside) << "a staging copy was left beside the package";
        EXPECT_EQ(gFileIsDirty, 1);
    }
    {
        SCOPED_TRACE("allocation fails");
        lv::FailAllocationsScope failing;
        EXPECT_NE(SaveDocumentPackage(m_block.get(), package), noErr);
    }
    EXPECT_TRUE(tree(package) == before);
    EXPECT_TRUE(tree(m_dir) == outside);
    // A save that goes through afterwards replaces it.
    ASSERT_EQ(SaveDocumentPackage(m_block.get(), package), noErr);
    EXPECT_FALSE(tree(package) == before);
    EXPECT_EQ(gFileIsDirty, 0);
    // The saved move is part of the file now: Undo may not take the window away from it.
    EXPECT_EQ(CurrentUndoRecord()->undoIsValid, 0);
    EXPECT_EQ(CurrentUndoRecord()->operation, SInt16(kUndoNone));
    const Rect saved = (*moved)->rect;
    PerformUndo();
    EXPECT_EQ((*moved)->rect.left, saved.left);
    EXPECT_EQ(gFileIsDirty, 0);
}

TEST_F(DocumentPackage, DocumentsWithTheSamePackageNameHaveTheirOwnWorkingCopies)
{
    const std::string a = save_new_document("Same.zqdx");
    ::mkdir((m_dir + "/other").c_str(), 0755);
    const std::string b = m_dir + "/other/Same.zqdx";
    ASSERT_EQ(lv::copy_folder_synced(a, b), noErr);

    WindowControlBlock* second = another_document();
    second->wWindow = Ref32<OpaqueWindowPtr> { 2 };
    MakeDocumentCurrent(second, false);
    NewImageCatalog(second);
    FSRef item = ref_of(b);
    ASSERT_EQ(OpenDocumentFile(nullptr, &item, false, false, false), noErr);
    const std::string wcA = lv::working_copy_path(m_block.get()), wcB = lv::working_copy_path(second);
    EXPECT_NE(wcA, wcB);
    EXPECT_EQ(wcA.substr(wcA.find_last_of('/')), "/Same.zqdx");
    EXPECT_EQ(wcB.substr(wcB.find_last_of('/')), "/Same.zqdx");

    // Saving the second writes its own package only.
    make(kFrameObject, { 2, 2, 8, 8 });
    const auto firstPackage = tree(a);
    ASSERT_EQ(SaveDocumentPackage(second, b), noErr);
    EXPECT_TRUE(tree(a) == firstPackage);
    EXPECT_FALSE(tree(b) == firstPackage);
    MakeDocumentCurrent(m_block.get(), false);
}

// The texts of the stop alerts shown while it lives.
class NotedAlerts {
public:
    NotedAlerts() : m_old(lv::show_localized_alert.install(note)) { s_texts.clear(); }
    ~NotedAlerts() { lv::show_localized_alert.install(m_old); }
    std::vector<std::string>& texts() { return s_texts; }

private:
    static void note(OSStatus, const char* text) { s_texts.emplace_back(text); }
    static inline std::vector<std::string> s_texts;
    void (*m_old)(OSStatus, const char*);
};

// A save over the package that another window has open would leave that window showing
// a document whose files are this one's, and its next Save would write over this one: it
// is refused with an alert naming that document, and neither document changes. Once that
// window has closed, the same save replaces the package.
TEST_F(DocumentPackage, SavingOverTheDocumentOfAnotherWindowIsRefused)
{
    const std::string mine = save_new_document("Mine.zqdx");
    ObjectRecHandle moved = make(kFrameObject, { 1, 1, 9, 9 });
    SetAllObjectsSelected(false);
    (*moved)->set_active(1);
    MoveSelectedObjects(5, 0, false, true);
    const UndoRecord undo = *CurrentUndoRecord();
    ASSERT_EQ(undo.undoIsValid, 1);

    // The other window, in the window table, with its document saved as Open.zqdx.
    WindowControlBlock* other = AllocateWindowControlBlock();
    ASSERT_NE(other, nullptr);
    struct Closing {
        WindowControlBlock* block;
        ~Closing()
        {
            (void)DeleteDocumentWorkingCopy(block);
            DisposeImageCatalog(block);
            block->wWindow = {};
        }
    } closing { other };
    other->wWindowKind = kDocumentWindowKind;
    other->wWindow = Ref32<OpaqueWindowPtr> { 2 };
    MakeDocumentCurrent(other, false);
    NewImageCatalog(other);
    static const UInt8 kUntitled[] = "\x0aUntitled-2";
    ASSERT_EQ(InitNewDocumentPackage(kUntitled), noErr);
    const std::string open = m_dir + "/Open.zqdx";
    ASSERT_EQ(SaveDocumentPackage(other, open), noErr);
    MakeDocumentCurrent(m_block.get(), false);
    gFileIsDirty = 1;
    ASSERT_EQ(::symlink(m_dir.c_str(), (m_dir + "/link").c_str()), 0);

    NotedAlerts alerts;
    struct Case {
        const char* label;
        std::string destination;
    };
    const Case cases[] = {
        { "its saved package", open },
        { "its saved package through a link to the folder", m_dir + "/link/Open.zqdx" },
        { "a new package inside it", open + "/contents/Nested.zqdx" },
        { "its working copy", lv::working_copy_path(other) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        alerts.texts().clear();
        const auto before = tree(m_dir);
        const auto working = tree(lv::working_copy_path(other));
        EXPECT_EQ(SaveDocumentPackage(m_block.get(), c.destination), userCanceledErr);
        EXPECT_TRUE(tree(m_dir) == before) << "a package changed on the disk";
        EXPECT_TRUE(tree(lv::working_copy_path(other)) == working);
        ASSERT_EQ(alerts.texts().size(), 1u);
        EXPECT_EQ(alerts.texts().front().rfind("\xD2Open\xD3 is open in another window", 0), 0u) << alerts.texts().front();
        EXPECT_EQ(lv::saved_package_path(m_block.get()), mine);
        EXPECT_EQ(lv::saved_package_path(other), open);
        EXPECT_EQ(gFileIsDirty, 1);
        EXPECT_EQ(CurrentUndoRecord()->undoIsValid, undo.undoIsValid) << "the move can still be undone";
        EXPECT_EQ(CurrentUndoRecord()->operation, undo.operation);
    }

    // The other window closes: now the package is only a file on the disk.
    const auto closed = tree(open);
    other->wWindow = {};
    alerts.texts().clear();
    EXPECT_EQ(SaveDocumentPackage(m_block.get(), open), noErr);
    EXPECT_TRUE(alerts.texts().empty());
    EXPECT_FALSE(tree(open) == closed);
    EXPECT_EQ(lv::saved_package_path(m_block.get()), open);
}

TEST_F(DocumentPackage, HostilePackagesTouchNothingOutside)
{
    const std::string package = save_new_document("Hostile.zqdx");
    const std::string contents = package + "/contents";
    write_file(m_dir + "/victim.txt", "keep me");
    ::mkdir((m_dir + "/secret").c_str(), 0755);
    write_file(m_dir + "/secret/data.png", "secret");
    // A catalogue that names files outside the package, and a link out of it.
    write_file(contents + "/Lettrovane Document.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>Application Version</key><string>10.0</string><key>images</key><dict>"
        "<key>32765</key><dict><key>ImageID</key><integer>32765</integer><key>Name</key><string>../../victim.txt</string>"
        "<key>Use Count</key><integer>0</integer><key>File Size</key><integer>7</integer></dict>"
        "<key>32764</key><dict><key>ImageID</key><integer>32764</integer><key>Name</key><string>..</string>"
        "<key>Use Count</key><integer>0</integer><key>File Size</key><integer>7</integer></dict>"
        "<key>32763</key><dict><key>ImageID</key><integer>32763</integer><key>Name</key><string>" + m_dir + "/secret/data.png</string>"
        "<key>Use Count</key><integer>0</integer><key>File Size</key><integer>6</integer></dict>"
        "</dict></dict></plist>\n");
    ASSERT_EQ(::symlink((m_dir + "/secret").c_str(), (contents + "/link").c_str()), 0);
    const auto outsideBefore = tree(m_dir + "/secret");

    FSRef item = ref_of(package);
    ASSERT_EQ(OpenDocumentFile(nullptr, &item, false, true, false), noErr);
    EXPECT_TRUE(DocumentImageCatalog(m_block.get())->images.empty());
    const std::string wc = lv::working_copy_path(m_block.get());
    struct stat st;
    EXPECT_NE(::lstat((wc + "/contents/link").c_str(), &st), 0) << "a link out of the package was copied";
    ASSERT_EQ(SaveDocumentPackage(m_block.get(), package), noErr);
    EXPECT_EQ(read_file(m_dir + "/victim.txt"), "keep me");
    EXPECT_TRUE(tree(m_dir + "/secret") == outsideBefore);

    // A damaged contents file is refused and the open document keeps its objects.
    std::string bytes = read_file(contents + "/ZQDoc.zqx");
    bytes.resize(bytes.size() / 2);
    write_file(contents + "/ZQDoc.zqx", bytes);
    const SInt32 count = CountObjects();
    const std::string wcBefore = lv::working_copy_path(m_block.get());
    EXPECT_NE(OpenDocumentFile(nullptr, &item, false, true, false), noErr);
    EXPECT_EQ(CountObjects(), count);
    EXPECT_EQ(lv::working_copy_path(m_block.get()), wcBefore);
    EXPECT_EQ(::lstat(wcBefore.c_str(), &st), 0);
}

// Seeded damage to the saved files of a package (contents file, its resource sidecar,
// image catalogue): every open either succeeds or reports an error that leaves the open
// document as it was; no file on disk changes, none appears outside the package, and
// the working copies of refused opens do not pile up. (Each open copies the package, so
// the sweep is shorter than the reader's own 3,000 mutations of the contents file.)
TEST_F(DocumentPackage, DamagedPackagesOpenCleanlyOrAreRefusedWithoutTouchingTheDisk)
{
    const std::string package = save_new_document("Damaged.zqdx");
    const std::string contents = package + "/contents";
    const std::string files[] = { contents + "/ZQDoc.zqx", contents + "/._ZQDoc.zqx", contents + "/Lettrovane Document.xml" };
    std::string good[3];
    for (int f = 0; f < 3; ++f) {
        good[f] = read_file(files[f]);
        ASSERT_FALSE(good[f].empty()) << files[f];
    }
    const std::string temporary = lv::working_copy_path(m_block.get()).substr(0, lv::working_copy_path(m_block.get()).rfind('/'));
    const std::size_t workingCopies = tree(temporary).size();
    FSRef item = ref_of(package);
    std::mt19937 random(20261214);
    int refused = 0;
    for (int i = 0; i < 1000; ++i) {
        const int f = int(random() % 3);
        std::string bad = good[f];
        const int edits = 1 + int(random() % 4);
        for (int e = 0; e < edits && !bad.empty(); ++e) {
            switch (random() % 4) {
            case 0: bad[random() % bad.size()] = char(random()); break;
            case 1: bad[random() % bad.size()] ^= char(1u << (random() % 8)); break;
            case 2: bad.resize(random() % bad.size()); break;
            default:
                if (bad.size() > 4) {
                    const std::size_t at = random() % (bad.size() - 4);
                    const UInt32 v = (random() & 1) ? 0xFFFFFFFFu - random() % 64 : random() % 4096;
                    for (int k = 0; k < 4; ++k)
                        bad[at + k] = char(v >> (24 - 8 * k));
                }
            }
        }
        write_file(files[f], bad);
        const auto before = tree(m_dir);
        const SInt32 count = CountObjects();
        const OSErr err = OpenDocumentFile(nullptr, &item, false, true, true);
        if (err != noErr) {
            ++refused;
            ASSERT_EQ(CountObjects(), count) << "mutation " << i << " of " << files[f];
        }
        ASSERT_TRUE(tree(m_dir) == before) << "mutation " << i << " of " << files[f] << " changed the disk";
        write_file(files[f], good[f]);
    }
    EXPECT_GT(refused, 30);
    EXPECT_LE(tree(temporary).size(), workingCopies + 16) << "working copies pile up";
}

// A PNG of four coloured quarters at the given resolution.
lv::test::Image write_quarters_png(const std::string& path, int width, int height, double dpi)
{
    lv::test::Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.at(x, y) = (y < height / 2) ? (x < width / 2 ? 0xFFFF0000 : 0xFF00FF00) : (x < width / 2 ? 0xFF0000FF : 0xFF000000);
    lv::RasterWriteOptions options;
    options.dpi = dpi;
    const lv::RasterView view { image.pixels.data(), std::size_t(width), std::size_t(height), std::size_t(width) };
    EXPECT_EQ(lv::write_raster_file(lv::RasterFormat::PNG, view, options, path), noErr);
    return image;
}

// File > Import and opening a picture both come through the open-documents route: a
// file that is not a native document is placed, and a damaged one is refused with its
// error while the document keeps what it had.
TEST_F(DocumentPackage, ImportedAndOpenedImagesArePlacedAndDamagedOnesChangeNothing)
{
    const std::string png = m_dir + "/quarters.png";
    const lv::test::Image expected = write_quarters_png(png, 60, 40, 72);
    EXPECT_EQ(lv::placed_file_type(png), FOUR_CHAR_CODE("PNGf"));

    make(kFrameObject, { 2, 2, 8, 8 });
    const Point page = gPageSize;
    FSRef item = ref_of(png);
    gImportIntoCurrentDocument = 1;
    ASSERT_EQ(OpenDocumentFile(nullptr, &item, false, false, false), noErr);
    EXPECT_EQ(gImportIntoCurrentDocument, 0);
    ASSERT_EQ(CountObjects(), 2);
    ASSERT_EQ((*gTopObjectHandle)->type(), kPictureObject);
    const lv::test::Image placed = lv::test::picture_pixels(PicHandle((*gTopObjectHandle)->thePicHandle));
    EXPECT_TRUE(lv::test::ImagesMatch("imported_png", placed.view(), expected.view()));
    EXPECT_EQ(gPageSize.h, page.h) << "an import keeps the page";

    // Truncated PNGs and a file of no known kind: refused, nothing placed, nothing lost.
    const std::string bytes = read_file(png);
    const std::string bad = m_dir + "/bad.png";
    for (std::size_t cut : { std::size_t(8), std::size_t(40), bytes.size() / 2, bytes.size() - 12 }) {
        SCOPED_TRACE(cut);
        write_file(bad, bytes.substr(0, cut));
        FSRef badItem = ref_of(bad);
        gImportIntoCurrentDocument = 1;
        EXPECT_NE(OpenDocumentFile(nullptr, &badItem, false, false, false), noErr);
        EXPECT_NE(lv::last_import_error(), noErr);
        EXPECT_EQ(CountObjects(), 2);
        EXPECT_EQ(read_file(png), bytes);
    }
    write_file(bad, "plain words, no picture");
    FSRef wordsItem = ref_of(bad);
    gImportIntoCurrentDocument = 1;
    EXPECT_NE(OpenDocumentFile(nullptr, &wordsItem, false, false, false), noErr);
    EXPECT_EQ(CountObjects(), 2);

    // A Photoshop file imported: its merged image is the picture.
    const std::string psd = m_dir + "/quarters.psd";
    ASSERT_EQ(lv::test::run_program({ "convert", png, psd }), 0);
    EXPECT_EQ(lv::placed_file_type(psd), FOUR_CHAR_CODE("8BPS"));
    FSRef psdItem = ref_of(psd);
    gImportIntoCurrentDocument = 1;
    ASSERT_EQ(OpenDocumentFile(nullptr, &psdItem, false, false, false), noErr);
    ASSERT_EQ(CountObjects(), 3);
    ASSERT_EQ((*gTopObjectHandle)->type(), kPictureObject);
    EXPECT_TRUE(lv::test::ImagesMatch("imported_psd",
        lv::test::picture_pixels(PicHandle((*gTopObjectHandle)->thePicHandle)).view(), expected.view()));
    DeleteObject(gTopObjectHandle);
    ASSERT_EQ(CountObjects(), 2);

    // A GIF animation imported: one picture object with a state for its second image.
    const std::string gif = m_dir + "/blink.gif";
    ASSERT_EQ(lv::test::run_program({ "convert", "-delay", "20", "-size", "12x8", "xc:red", "xc:blue", gif }), 0);
    EXPECT_EQ(lv::placed_file_type(gif), FOUR_CHAR_CODE("GIFf"));
    FSRef gifItem = ref_of(gif);
    gImportIntoCurrentDocument = 1;
    ASSERT_EQ(OpenDocumentFile(nullptr, &gifItem, false, false, false), noErr);
    ASSERT_EQ(CountObjects(), 3);
    ASSERT_TRUE((*gTopObjectHandle)->alternateStatesH);
    EXPECT_EQ((*(*gTopObjectHandle)->alternateStatesH)->stateCount(), 2);

    // Opened rather than imported, the image gives the document its page: 300 x 200
    // pixels at 144 dpi are a page of 150 x 100 points, which the picture covers.
    DeleteAllObjects();
    const std::string fine = m_dir + "/fine.png";
    write_quarters_png(fine, 300, 200, 144);
    FSRef fineItem = ref_of(fine);
    ASSERT_EQ(OpenDocumentFile(nullptr, &fineItem, false, false, false), noErr);
    EXPECT_EQ(gPageSize.h, 150);
    EXPECT_EQ(gPageSize.v, 100);
    EXPECT_EQ(gCurDocTemplate.docSetupDocKind, 8);
    ASSERT_EQ(CountObjects(), 1);
    const Rect r = (*gTopObjectHandle)->actualRect;
    EXPECT_EQ(r.right - r.left, 150);
    EXPECT_EQ(r.bottom - r.top, 100);
}

// An imported image goes where the user is looking: centred on the part of the page the
// window shows, or on the window's view when no page is in sight; an animation's states
// go with the picture. The page view's frame is at (15, 37) in the window.
TEST_F(DocumentPackage, AnImportedImageIsCentredOnThePageInView)
{
    const std::string png = m_dir + "/quarters.png";
    write_quarters_png(png, 60, 40, 72);
    const std::string gif = m_dir + "/blink.gif";
    ASSERT_EQ(lv::test::run_program({ "convert", "-delay", "20", "-size", "12x8", "xc:red", "xc:blue", gif }), 0);
    ScalingScrollerData scroller {};
    scroller.pageViewBounds = { 37, 15, 437, 615 };
    m_block->wDocumentWindow.wScalingScrollerData = lv::register_scaling_scroller(&scroller);
    gZoomPercent = 100;
    RecomputePageViewRects();
    const struct {
        const char* what;
        const std::string* file;
        SInt32 scrolledH, scrolledV; // how far the page's top-left is above and left of the view
        Point centre;                // v, h, in page points
    } cases[] = {
        // The view shows the page from (100, 50) to its right edge at 612, down to 450.
        { "the page in view", &png, 100, 50, { 250, 356 } },
        { "an animation", &gif, 100, 50, { 250, 356 } },
        // At the page's top-left, with pasteboard above and left of it: on the page part.
        { "the page's corner in view", &png, -200, -100, { 150, 200 } },
        // Scrolled far down onto the pasteboard: the middle of the view itself.
        { "no page in view", &png, 0, 1000, { 1200, 300 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteAllObjects();
        scroller.wCurHVal = kPasteboardMargin + c.scrolledH - 15;
        scroller.wCurVVal = kPasteboardMargin + c.scrolledV - 37;
        FSRef item = ref_of(*c.file);
        gImportIntoCurrentDocument = 1;
        ASSERT_EQ(OpenDocumentFile(nullptr, &item, false, false, false), noErr);
        ASSERT_EQ(CountObjects(), 1);
        const Rect r = (*gTopObjectHandle)->rect;
        EXPECT_EQ((r.left + r.right) / 2, c.centre.h);
        EXPECT_EQ((r.top + r.bottom) / 2, c.centre.v);
        if (AlternateStateRec* states = (*gTopObjectHandle)->alternateStatesH ? *(*gTopObjectHandle)->alternateStatesH : nullptr) {
            const Rect other = (*states->states[1])->rect;
            EXPECT_EQ((other.left + other.right) / 2, c.centre.h) << "the second state goes with the first";
        }
    }
    DeleteAllObjects();
    lv::unregister_scaling_scroller(m_block->wDocumentWindow.wScalingScrollerData);
    m_block->wDocumentWindow.wScalingScrollerData = {};
}

// An image that is whole but larger than the readers take is told as too large, and
// opened or imported alike: the same limits for both.
TEST_F(DocumentPackage, OpenAndImportTakeTheSameImagesAndTellATooLargeOne)
{
    const std::string wide = m_dir + "/wide.png";
    write_quarters_png(wide, 9000, 4, 72);
    // Neither our writer nor ImageMagick makes an image past the limits: one at the limit
    // gets a header a pixel wider (its checksum made again), which the reader meets first.
    const std::string tooWide = m_dir + "/too-wide.png";
    write_quarters_png(tooWide, int(lv::kMaxImageSide), 2, 72);
    {
        std::string bytes = read_file(tooWide);
        ASSERT_EQ(bytes.compare(12, 4, "IHDR"), 0);
        const UInt32 width = UInt32(lv::kMaxImageSide) + 1;
        for (int k = 0; k < 4; ++k)
            bytes[std::size_t(16 + k)] = char(width >> (24 - 8 * k));
        UInt32 crc = 0xFFFFFFFFu;
        for (std::size_t i = 12; i < 12 + 4 + 13; ++i) {
            crc ^= UInt8(bytes[i]);
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        crc ^= 0xFFFFFFFFu;
        for (int k = 0; k < 4; ++k)
            bytes[std::size_t(29 + k)] = char(crc >> (24 - 8 * k));
        write_file(tooWide, bytes);
    }
    for (const bool importing : { true, false }) {
        SCOPED_TRACE(importing ? "imported" : "opened");
        DeleteAllObjects();
        FSRef item = ref_of(wide);
        gImportIntoCurrentDocument = importing;
        ASSERT_EQ(OpenDocumentFile(nullptr, &item, false, false, false), noErr) << "an image 9,000 pixels wide";
        ASSERT_EQ(CountObjects(), 1);
        Rect frame {};
        ASSERT_TRUE(QDGetPictureBounds(PicHandle((*gTopObjectHandle)->thePicHandle), &frame));
        // Opened, it is sized by its resolution: 72 dpi is stored as 2835 pixels a metre,
        // which reads as 72 again, not 72.009 (8,999 points).
        EXPECT_EQ(frame.right - frame.left, 9000);
        FSRef tooItem = ref_of(tooWide);
        gImportIntoCurrentDocument = importing;
        EXPECT_EQ(OpenDocumentFile(nullptr, &tooItem, false, false, false), lv::kImageTooLargeErr);
        EXPECT_EQ(lv::last_import_error(), lv::kImageTooLargeErr);
        EXPECT_EQ(CountObjects(), 1) << "the document keeps what it had";
    }
    EXPECT_NE(lv::image_too_large_message().find("30,000 pixels a side"), std::string::npos)
        << lv::image_too_large_message();
}

TEST_F(DocumentPackage, TheTemporaryFolderIsHeldByOneInstance)
{
    SInt16 vRefNum;
    SInt32 dirID;
    ASSERT_EQ(FindFolder(kUserDomain, kTemporaryFolderType, kCreateFolder, &vRefNum, &dirID), noErr);
    const std::string lock = lv::path_of_directory_id(dirID) + "/.LettrovaneTemp.lock";
    int fd = ::open(lock.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0) << "a second instance could take the folder";
    ::close(fd);
}


// The screen colour table of the running program: the standard table, loaded here as the
// start-up does, and dropped again afterwards.
class StandardScreenTable {
public:
    StandardScreenTable() { load(); }
    ~StandardScreenTable() { drop(); }
    void reload()
    {
        drop();
        load();
    }

private:
    static void load() { EXPECT_TRUE(LoadColorTable(8, false, nullptr)); }
    static void drop()
    {
        if (gScreenColorTable)
            DisposeCTable(gScreenColorTable);
        gScreenColorTable = nullptr;
    }
};

RGBColor resolved_main_fill(ObjectRecHandle h)
{
    MakeStyleRecordCurrent(&lv::styled_prefix(h)->style);
    return gCurrentStyleSettings.parts[kPartMainFill].fore.rgb;
}

bool same_rgb(const RGBColor& a, const RGBColor& b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

// The document's own colour table goes into its resource fork as 'clut' 256 (big-endian,
// once however often it is saved) and comes back when the document is opened in a
// program whose screen table is the standard one: the colours its objects use keep their
// colour. A document saved without one opens as before.
TEST_F(DocumentPackage, TheDocumentColourTableSurvivesSaveAndOpen)
{
    StandardScreenTable screen;
    ASSERT_TRUE(gScreenColorTable);
    // The user's table: entry 100 (a pale blue-grey of the cube) becomes a colour the
    // standard table does not have.
    const RGBColor chosen { 0x1234, 0x5678, 0x9ABC };
    const RGBColor standard = (*gScreenColorTable)->ctTable[100].rgb;
    ASSERT_FALSE(same_rgb(standard, chosen));

    struct Case {
        const char* name;
        bool changedTable;
        bool stripTable; // saved, then its 'clut' removed: a document of an older program
    };
    const Case cases[] = {
        { "changed table", true, false },
        { "standard table", false, false },
        { "document without a table", true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen.reload();
        if (c.changedTable) {
            (*gScreenColorTable)->ctTable[100].rgb = chosen;
            CTabChanged(gScreenColorTable);
        }
        lv::test::dispose_current_list();
        ObjectRecHandle panel = make(kPanelObject, { 20, 20, 120, 120 });
        StyleRecord& style = lv::styled_prefix(panel)->style;
        style.slotColorInfo(0).set_spotColor(0);
        style.slotColorIndex(0) = 108; // table entry 100
        const RGBColor drawn = resolved_main_fill(panel);
        EXPECT_TRUE(same_rgb(drawn, c.changedTable ? chosen : standard));
        static const UInt8 kUntitled[] = "\x0aUntitled-1";
        ASSERT_EQ(InitNewDocumentPackage(kUntitled), noErr);
        const std::string package = m_dir + "/" + c.name + ".zqdx";
        ASSERT_EQ(SaveDocumentPackage(m_block.get(), package), noErr);
        ASSERT_EQ(SaveDocumentPackage(m_block.get(), package), noErr);
        const std::string file = package + "/contents/ZQDoc.zqx";

        ResFileRefNum saved = CurResFile();
        ResFileRefNum fork = lv::open_resource_file(file, false, c.stripTable ? fsRdWrPerm : fsRdPerm);
        ASSERT_GE(fork, 0);
        UseResFile(fork);
        EXPECT_EQ(Count1Resources(FOUR_CHAR_CODE("clut")), 1);
        Handle clut = Get1Resource(FOUR_CHAR_CODE("clut"), 256);
        ASSERT_TRUE(clut);
        EXPECT_EQ(GetHandleSize(clut), 16 + 8 * 255) << "trimmed to its 256 entries";
        EXPECT_EQ((*CTabHandle(clut))->ctSize, 255);
        EXPECT_TRUE(same_rgb((*CTabHandle(clut))->ctTable[100].rgb, c.changedTable ? chosen : standard));
        if (c.stripTable) {
            RemoveResource(clut);
            EXPECT_EQ(ResError(), noErr);
            DisposeHandle(clut);
        } else {
            ReleaseResource(clut);
        }
        CloseResFile(fork);
        UseResFile(saved);
        if (c.changedTable && !c.stripTable) {
            // Stored big-endian: the entry's red, green and blue words as a Mac wrote them.
            EXPECT_NE(read_file(lv::sidecar_path(file)).find(std::string("\x12\x34\x56\x78\x9A\xBC", 6)), std::string::npos);
        }

        // A new start of the program: the standard table, then the document opened.
        screen.reload();
        lv::test::dispose_current_list();
        FSRef item = ref_of(package);
        ASSERT_EQ(OpenDocumentFile(nullptr, &item, false, true, false), noErr);
        ASSERT_EQ(CountObjects(), 1);
        ObjectRecHandle opened = gTopObjectHandle;
        if (c.stripTable) {
            // Drawn with the standard table, as an older program showed it.
            EXPECT_EQ(gDocumentColorTableID, 8);
            EXPECT_EQ(lv::styled_prefix(opened)->style.slotColorIndex(0), 108);
            EXPECT_TRUE(same_rgb(resolved_main_fill(opened), standard));
        } else {
            EXPECT_EQ(gDocumentColorTableID, 256);
            EXPECT_TRUE(same_rgb(resolved_main_fill(opened), drawn)) << "the fill keeps the colour it was saved with";
        }
        // Every other entry of the screen table is the standard one.
        CTabHandle fresh = GetCTable(8);
        int changedEntries = 0;
        for (int i = 0; i < 256; ++i)
            changedEntries += !same_rgb((*fresh)->ctTable[i].rgb, (*gScreenColorTable)->ctTable[i].rgb);
        DisposeCTable(fresh);
        EXPECT_EQ(changedEntries, c.changedTable && !c.stripTable ? 1 : 0);
    }
}

// Opening a package copies into the working copy only what the package layout holds and
// what the document names (its catalogue images, its template and background files), so
// a small package holding a gigabyte of sparse file, or a pile of files another program
// left there, opens without copying them; what the program wrote is intact after a Save.
TEST_F(DocumentPackage, OpeningCopiesOnlyThePackageLayoutAndWhatTheDocumentNames)
{
    build_full_document();
    static const UInt8 kUntitled[] = "\x0aUntitled-1";
    ASSERT_EQ(InitNewDocumentPackage(kUntitled), noErr);
    // An image in the catalogue, used by a fill and copied into the template folder as a
    // page background; a template file named by the document setup.
    const std::string png = m_dir + "/photo.png";
    write_quarters_png(png, 30, 20, 72);
    SInt32 imageID = -1;
    ASSERT_EQ(AddImageFileToPackage(png, &imageID), noErr);
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
        if (IsStyledKind((*h)->type()) && lv::styled_prefix(h)) {
            lv::styled_prefix(h)->style.mainFill = SInt16(imageID);
            break;
        }
    ASSERT_EQ(CopyCatalogImageToTemplateFolder(m_block.get(), SInt16(imageID)), noErr);
    const std::u16string templateName = u"Carton.psd";
    gCurDocTemplate.templateName = {};
    gCurDocTemplate.templateName.length = UInt16(templateName.size());
    std::copy(templateName.begin(), templateName.end(), gCurDocTemplate.templateName.unicode);
    write_file(lv::working_copy_path(m_block.get()) + "/Template/Carton.psd", "8BPS template bytes");
    const std::string package = m_dir + "/Layout.zqdx";
    ASSERT_EQ(SaveDocumentPackage(m_block.get(), package), noErr);
    const auto known = tree(package);
    for (const char* item : { "/contents/ZQDoc.zqx", "/contents/PkgInfo", "/contents/Lettrovane Document.xml",
             "/contents/photo.png", "/Template/photo.png", "/Template/Carton.psd", "/QuickLook/Thumbnail.png" })
        EXPECT_EQ(known.count(item), 1u) << item;

    // What others put there: a sparse gigabyte, a pile of small files, folders and files
    // beside and inside the layout's.
    const std::string sparse = package + "/contents/huge.bin";
    int fd = ::open(sparse.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t(1) << 30), 0);
    ::close(fd);
    for (int i = 0; i < 300; ++i)
        write_file(package + "/contents/pile-" + std::to_string(i) + ".dat", std::string(100, char('a' + i % 26)));
    const char* strays[] = { "/notes.txt", "/contents/._huge.bin", "/QuickLook/Preview.png", "/Template/stray.psd" };
    for (const char* stray : strays)
        write_file(package + stray, "stray");
    for (const char* folder : { "/Extras", "/contents/sub", "/Template/deeper" }) {
        ::mkdir((package + folder).c_str(), 0755);
        write_file(package + folder + "/photo.png", "stray in a folder");
    }

    lv::test::dispose_current_list();
    FSRef item = ref_of(package);
    ASSERT_EQ(OpenDocumentFile(nullptr, &item, false, true, false), noErr);
    EXPECT_EQ(CountObjects(), 10);
    const std::string wc = lv::working_copy_path(m_block.get());
    // The working copy holds exactly the saved package's items, at the cost of their bytes.
    const auto copied = tree(wc);
    std::vector<std::string> copiedNames, knownNames;
    for (const auto& [name, bytes] : copied)
        copiedNames.push_back(name);
    for (const auto& [name, bytes] : known)
        knownNames.push_back(name);
    EXPECT_EQ(copiedNames, knownNames);
    long long blocks = 0;
    for (const auto& [name, bytes] : copied) {
        struct stat st;
        if (::lstat((wc + name).c_str(), &st) == 0)
            blocks += st.st_blocks;
    }
    EXPECT_LT(blocks * 512, 4LL << 20) << "the open wrote far more than the document";
    EXPECT_EQ(DocumentImageCatalog(m_block.get())->images.count(imageID), 1u);

    // Saved again: everything the program wrote is there with its bytes (the thumbnail is
    // drawn anew); the strays are gone with the copy they never entered.
    make(kFrameObject, { 2, 2, 8, 8 });
    ASSERT_EQ(SaveDocumentPackage(m_block.get(), package), noErr);
    const auto after = tree(package);
    for (const auto& [name, bytes] : known) {
        ASSERT_EQ(after.count(name), 1u) << name;
        if (name != "/contents/ZQDoc.zqx" && name != "/contents/._ZQDoc.zqx" && name != "/QuickLook/Thumbnail.png") {
            EXPECT_TRUE(after.at(name) == bytes) << name;
        }
    }
    EXPECT_EQ(after.size(), known.size());
    lv::test::Image thumbnail;
    EXPECT_TRUE(lv::test::read_png(package + "/QuickLook/Thumbnail.png", thumbnail));
    lv::test::dispose_current_list();
    ASSERT_EQ(OpenDocumentFile(nullptr, &item, false, true, false), noErr);
    EXPECT_EQ(CountObjects(), 11);
}


// The stored bytes under tests/fixtures at `relative`, rewritten from `actual` first when
// LV_UPDATE_GOLDENS is set.
std::string golden_bytes(const std::string& relative, const std::string& actual)
{
    const std::string golden = lv::test::fixture_path(relative);
    if (std::getenv("LV_UPDATE_GOLDENS")) {
        std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
        write_file(golden, actual);
    }
    return read_file(golden);
}

// A save right after a script made a document, before any window drew it: a grid of small
// labels whose outlined letters crowd each other (drawn letter over letter), panels, circle
// panels, frames and pictures, in a blended style with an outline and a soft shadow. The
// save writes the stored package: the contents file and its resources byte for byte, the
// thumbnail pixel for pixel. Every object and its shadow is rendered once for it, and the
// document keeps no render it did not have.
TEST_F(DocumentPackage, AnUndrawnDocumentSavesTheStoredPackage)
{
    lv::test::StyleSpec style;
    style.fill = { 1, { 0x1E1E, 0x5B5B, 0xB8B8 }, { 0x7E7E, 0xC8C8, 0xF2F2 }, 0 };
    style.fillType = 2;
    style.fillDirection = 90;
    style.outline = { 1, { 0x0B0B, 0x2A2A, 0x5C5C }, {}, 2 };
    style.shadow = { 1, { 0x8A8A, 0x8A8A, 0x9292 }, {}, 0 };
    style.shadowDistance = 5;
    style.shadowFuzz = 3;
    gPageSize = { 792, 612 };
    const unsigned kinds[] = { kTextObject, kPanelObject, kFrameObject, kCirclePanelObject, kPictureObject };
    const char16_t* labels[] = { u"A0", u"W8", u"B6", u"C4", u"MA" };
    int styled = 0;
    for (int i = 0; i < 25; ++i) {
        const SInt16 v = SInt16(10 + (i % 5) * 18), h = SInt16(10 + (i / 5) * 22);
        const unsigned kind = kinds[i % 5];
        ObjectRecHandle o = make(kind, { v, h, SInt16(v + 16), SInt16(h + 20) }, false);
        if (kind == kTextObject)
            lv::set_object_text(o, labels[i / 5]);
        if (kind == kPictureObject)
            (*o)->thePicHandle = NewHandleClear(256);
        if (IsStyledKind(kind)) {
            lv::test::apply_style(o, style);
            ++styled;
        }
    }
    CollectUsedFonts(gUsedFontTable, false, true);
    static const UInt8 kName[] = "\x05Grid1";
    ASSERT_EQ(InitNewDocumentPackage(kName), noErr);

    const lv::RenderCounters before = lv::render_counters();
    const std::string package = m_dir + "/Grid.zqdx";
    ASSERT_EQ(SaveDocumentPackage(m_block.get(), package), noErr);
    EXPECT_EQ(lv::render_counters().objectsRendered - before.objectsRendered, UInt32(styled));
    EXPECT_EQ(lv::render_counters().shadowsRendered - before.shadowsRendered, UInt32(styled));
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
        EXPECT_FALSE((*h)->objectCache.ref || (*h)->shadowCache.ref) << "a render left behind by the save";

    for (const char* file : { "ZQDoc.zqx", "._ZQDoc.zqx" }) {
        const std::string bytes = read_file(package + "/contents/" + file);
        ASSERT_FALSE(bytes.empty()) << file;
        EXPECT_TRUE(bytes == golden_bytes(std::string("documents/undrawn-grid/") + file, bytes)) << file;
    }
    lv::test::Image thumbnail;
    ASSERT_TRUE(lv::test::read_png(package + "/QuickLook/Thumbnail.png", thumbnail)) << "libpng decodes it";
    EXPECT_TRUE(lv::test::MatchesGolden("documents/undrawn-grid/Thumbnail.png", thumbnail.view(), 0));
}

}
