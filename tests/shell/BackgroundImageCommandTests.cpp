// File > Background Image...: the chosen file becomes the page's background through an
// importer the window keeps, the page takes its size, the file goes into the document's
// package; a file that cannot be read changes nothing and says why.
#include "shell/ShellTestSupport.h"

#include "documents/DocumentPackage.h"
#include "documents/DocumentServices.h"
#include "render/page/PageBackground.h"
#include "shell/menus/BackgroundImageCommand.h"
#include "shell/window/DocumentClosing.h"
#include "shell/window/BasisImporters.h"
#include "shell/window/ErrorAlerts.h"
#include "platform/files/Files.h"
#include "platform/files/SafeWrite.h"
#include "platform/media/RasterFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace lv::test;

class BackgroundImageCommand : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        lv::set_alert_answer(1);
        ASSERT_EQ(CreateTemporaryFolder(), 1); // where the documents' working packages go
        m_block = new_document(false);
        ASSERT_NE(m_block, nullptr);
    }
    void TearDown() override
    {
        lv::set_alert_answer(0);
        ShellTest::TearDown();
        lv::release_temporary_folder();
    }
    // A PNG of width x height pixels at the resolution, in one colour.
    std::string png(const std::string& name, std::size_t width, std::size_t height, double dpi, UInt32 argb)
    {
        const std::vector<UInt32> pixels(width * height, argb);
        lv::RasterWriteOptions options;
        options.dpi = dpi;
        const std::string path = m_folder + "/" + name;
        EXPECT_EQ(lv::write_raster_file(lv::RasterFormat::PNG, { pixels.data(), width, height, width }, options, path),
            noErr);
        return path;
    }
    std::string file(const std::string& name, const std::string& bytes)
    {
        const std::string path = m_folder + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // The file chosen; `remove` takes it away after it was chosen and before it is read.
    static OSErr choose(const std::string& path, bool remove = false)
    {
        FSSpec spec {};
        if (OSErr err = lv::spec_from_path(path, &spec))
            return err;
        if (remove)
            std::filesystem::remove(path);
        return SetDocumentBackgroundImage(&spec);
    }
    static std::string bytes_of(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }
    std::string package_copy(const std::string& name) const
    {
        return lv::working_copy_path(m_block) + "/" + kContentsFolderName + "/" + name;
    }
    WindowControlBlock* m_block = nullptr;
};

TEST_F(BackgroundImageCommand, TheImageBecomesThePageAndItsBackground)
{
    // 400 x 200 pixels at 144 dpi are 200 x 100 points.
    const std::string path = png("Kraft Paper.png", 400, 200, 144, 0xFF808000u);
    gFileIsDirty = 0;
    ASSERT_EQ(choose(path), noErr);
    const DocTemplate& t = gCurDocTemplate;
    const Rect page { 0, 0, 100, 200 };
    EXPECT_TRUE(EqualRect(&t.overallBounds, &page));
    EXPECT_TRUE(EqualRect(&t.businessBounds, &page));
    EXPECT_EQ(t.imageType, 2);
    EXPECT_EQ(SInt32(t.imageIDType), kFileBackgroundIDType);
    EXPECT_EQ(t.customSizeDocBasis(), 0u);
    EXPECT_EQ(gPageSize.h, 200);
    EXPECT_EQ(gPageSize.v, 100);
    EXPECT_NE(lv::document_basis_importer(m_block), nullptr);
    EXPECT_EQ(gFileIsDirty, 1) << "a new background is a change to save";
    // The file is in the working package, which every save copies, and the record names
    // that copy.
    EXPECT_EQ(bytes_of(package_copy("Kraft Paper.png")), bytes_of(path));
    FSSpec stored {};
    std::memcpy(&stored, &m_block->wDocumentWindow.wBackgroundFSSpec, sizeof stored);
    EXPECT_EQ(lv::path_from_spec(stored), package_copy("Kraft Paper.png"));
    // Choosing again replaces the importer: one is kept, the old one closed.
    ASSERT_EQ(choose(png("Second.png", 72, 36, 72, 0xFF00FF00u)), noErr);
    EXPECT_EQ(lv::basis_importer_count(), 1u);
    EXPECT_EQ(gCurDocTemplate.overallBounds.right, 72);
}

// Each bad file is refused with a message, and the background chosen before stays: the
// importer, the page and the file the record names.
TEST_F(BackgroundImageCommand, AnUnreadableFileKeepsThePreviousBackground)
{
    ASSERT_EQ(choose(png("Good.png", 100, 50, 72, 0xFF336699u)), noErr);
    const Ref32<DocumentImporterObject> kept = m_block->wDocumentWindow.wDocumentState.wDocBasisImporter;
    const DocTemplate before = gCurDocTemplate;
    const FSSpecStorage keptFile = m_block->wDocumentWindow.wBackgroundFSSpec;
    std::string png_bytes = bytes_of(m_folder + "/Good.png");
    std::filesystem::create_directories(m_folder + "/Folder.png");
    struct Case {
        const char* what;
        std::string path;
        bool removed = false;
    };
    const Case cases[] = {
        { "a file gone since it was chosen", png("Gone.png", 20, 20, 72, 0xFF000000u), true },
        { "an empty file", file("Empty.png", "") },
        { "text named as a picture", file("Notes.png", "not a picture at all") },
        { "a PNG cut short", file("Cut.png", png_bytes.substr(0, png_bytes.size() / 2)) },
        { "a PNG header alone", file("Header.png", png_bytes.substr(0, 33)) },
        { "a folder", m_folder + "/Folder.png" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const unsigned alerts = lv::os_error_alert_count();
        EXPECT_NE(choose(c.path, c.removed), noErr);
        EXPECT_NE(lv::last_localized_alert_text().find("could not be read"), std::string::npos)
            << lv::last_localized_alert_text();
        EXPECT_EQ(lv::os_error_alert_count(), alerts);
        EXPECT_EQ(m_block->wDocumentWindow.wDocumentState.wDocBasisImporter, kept);
        EXPECT_NE(lv::document_basis_importer(m_block), nullptr);
        EXPECT_EQ(std::memcmp(&gCurDocTemplate, &before, sizeof before), 0) << "the page is unchanged";
        EXPECT_EQ(std::memcmp(&m_block->wDocumentWindow.wBackgroundFSSpec, &keptFile, sizeof keptFile), 0);
        EXPECT_FALSE(std::filesystem::exists(package_copy(c.path.substr(c.path.find_last_of('/') + 1))))
            << "nothing is copied into the package";
    }
    EXPECT_EQ(lv::basis_importer_count(), 1u);
}

// A copy into the package that fails (a full disk) is reported, and the readable image is
// not taken: the document would otherwise save without it.
TEST_F(BackgroundImageCommand, AFailedCopyIntoThePackageKeepsThePreviousBackground)
{
    ASSERT_EQ(choose(png("First.png", 30, 30, 72, 0xFF112233u)), noErr);
    const Ref32<DocumentImporterObject> kept = m_block->wDocumentWindow.wDocumentState.wDocBasisImporter;
    const std::string second = png("Second.png", 80, 20, 72, 0xFF445566u);
    lv::set_file_fault_hook([](lv::FileStep step, const std::string&) { return step == lv::FileStep::Write ? ENOSPC : 0; });
    const OSErr err = choose(second);
    lv::set_file_fault_hook(nullptr);
    EXPECT_NE(err, noErr);
    EXPECT_NE(lv::last_localized_alert_text().find("could not be copied"), std::string::npos)
        << lv::last_localized_alert_text();
    EXPECT_EQ(m_block->wDocumentWindow.wDocumentState.wDocBasisImporter, kept);
    EXPECT_EQ(gCurDocTemplate.overallBounds.right, 30);
    EXPECT_FALSE(std::filesystem::exists(package_copy("Second.png")));
    EXPECT_EQ(lv::basis_importer_count(), 1u);
}

TEST_F(BackgroundImageCommand, ClosingTheWindowClosesItsImporter)
{
    ASSERT_EQ(choose(png("Cloth.png", 60, 40, 72, 0xFF404040u)), noErr);
    EXPECT_EQ(lv::basis_importer_count(), 1u);
    gFileIsDirty = 0;
    m_block->wDocumentWindow.wDocumentState.wFileIsDirty = 0;
    EXPECT_EQ(CloseFrontDocument(), 1);
    EXPECT_EQ(lv::basis_importer_count(), 0u) << "the closed window's importer is closed with it";
    FSSpec none {};
    ASSERT_EQ(lv::spec_from_path(png("Later.png", 10, 10, 72, 0xFF000000u), &none), noErr);
    EXPECT_EQ(SetDocumentBackgroundImage(&none), paramErr) << "no document to take it";
}

}
