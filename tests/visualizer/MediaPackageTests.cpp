// Pictures and movies the visualizer's slots show, kept in the document package: copied
// under names that never take another file's place, catalogued so that a property-list
// reader finds them, remembered by key in the document's settings, shown again when the
// visualizer turns to the document, and let go with the slot.
#include "visualizer/MediaPackage.h"

#include "documents/DocumentPackage.h"
#include "documents/FillSeriesImages.h"
#include "documents/ImageCatalog.h"
#include "model/WindowControlBlock.h"
#include "platform/media/MovieWriter.h"
#include "platform/media/RasterFiles.h"
#include "platform/toolbox/MacWindows.h"
#include "support/CatalogueImages.h"
#include "support/DocumentFixture.h"
#include "support/OutsideTools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

void write_png(const fs::path& path, UInt32 colour)
{
    std::vector<UInt32> pixels(16 * 12, colour);
    ASSERT_EQ(lv::write_raster_file(lv::RasterFormat::PNG, { pixels.data(), 16, 12, 16 }, {}, path.string()), noErr);
}

struct KeptMedia : lv::test::DocumentTest {
    fs::path outside;
    WindowRef window = nullptr;
    std::string contents;

    void SetUp() override
    {
        DocumentTest::SetUp();
        std::string tmpl = (fs::temp_directory_path() / "lv-media-XXXXXX").string();
        outside = ::mkdtemp(tmpl.data());
        ASSERT_EQ(CreateTemporaryFolder(), 1);
        lv::test::start_document_package(m_block.get(), "\x01" "M");
        Rect r { 100, 100, 400, 400 };
        ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardHandlerAttribute, &r, &window), noErr);
        ShowWindow(window);
        m_block->wWindow = { lv::window_reference(window) };
        m_block->wWindowKind = kDocumentWindowKind;
        contents = lv::document_contents_folder(m_block.get());
        ASSERT_FALSE(contents.empty());
    }
    void TearDown() override
    {
        lv::test::dispose_current_list();
        EXPECT_EQ(DeleteDocumentWorkingCopy(m_block.get()), noErr);
        DisposeImageCatalog(m_block.get());
        m_block->wWindow = {};
        DisposeWindow(window);
        lv::release_temporary_folder();
        fs::remove_all(outside);
        DocumentTest::TearDown();
    }
    VisualizerSettings& settings() { return m_block->wDocumentWindow.wVisualizerSettings; }
    std::string name_of(SInt32 key)
    {
        ImageCatalog* c = DocumentImageCatalog(m_block.get());
        auto it = c->images.find(key);
        return it == c->images.end() ? std::string() : it->second.name;
    }
};

}

TEST_F(KeptMedia, ChosenFilesAreCopiedUnderFreeNamesCataloguedAndKeyedBySlot)
{
    const fs::path red = outside / "poster.png", blue = outside / "other" / "poster.png";
    fs::create_directories(blue.parent_path());
    write_png(red, 0xFFE00000u);
    write_png(blue, 0xFF0000E0u);
    std::string copy;
    SInt32 key = 0;
    ASSERT_EQ(CopyMediaFileIntoDocument(m_block.get(), red.string(), MediaSlot::label2, &copy, &key), noErr);
    EXPECT_EQ(copy, contents + "/poster.png");
    EXPECT_GT(key, 0);
    EXPECT_EQ(MediaSlotImageKey(settings(), MediaSlot::label2), key);
    EXPECT_EQ(SInt32(settings().labelImageKey[1]), key);
    EXPECT_EQ(name_of(key), "poster.png");
    // Other bytes under the same name take a free variant; the first file stays as it was.
    std::string second;
    SInt32 key2 = 0;
    ASSERT_EQ(CopyMediaFileIntoDocument(m_block.get(), blue.string(), MediaSlot::backdropA, &second, &key2), noErr);
    EXPECT_EQ(second, contents + "/poster 1.png");
    EXPECT_NE(key2, key);
    EXPECT_EQ(SInt32(settings().backdrop_A_ImageKey), key2);
    EXPECT_TRUE(lv::same_file_bytes(contents + "/poster.png", red.string()));
    EXPECT_TRUE(lv::same_file_bytes(contents + "/poster 1.png", blue.string()));
    // The very same bytes again are the same kept file.
    std::string third;
    SInt32 key3 = 0;
    ASSERT_EQ(CopyMediaFileIntoDocument(m_block.get(), red.string(), MediaSlot::reflection, &third, &key3), noErr);
    EXPECT_EQ(third, contents + "/poster.png");
    EXPECT_EQ(key3, key);
    // The catalogue as written: a property-list reader finds both entries by name.
    const std::string catalogue = contents + "/" + kImageCatalogFileName;
    std::string listing;
    ASSERT_EQ(lv::test::run_program({ "python3", "-c",
                                        "import plistlib,sys\n"
                                        "d=plistlib.load(open(sys.argv[1],'rb'))\n"
                                        "def walk(x):\n"
                                        "  if isinstance(x,dict):\n"
                                        "    if 'Name' in x: print(x['Name'])\n"
                                        "    for v in x.values(): walk(v)\n"
                                        "  elif isinstance(x,list):\n"
                                        "    for v in x: walk(v)\n"
                                        "walk(d)\n",
                                        catalogue },
                  &listing),
        0);
    EXPECT_NE(listing.find("poster.png\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("poster 1.png\n"), std::string::npos) << listing;
}

TEST_F(KeptMedia, WhatNoSlotCanShowNeverEntersThePackage)
{
    const fs::path text = outside / "notes.png";
    {
        std::ofstream(text) << "not a picture, whatever its name";
    }
    std::string copy;
    SInt32 key = 0;
    EXPECT_NE(CopyMediaFileIntoDocument(m_block.get(), text.string(), MediaSlot::label1, &copy, &key), noErr);
    EXPECT_NE(CopyMediaFileIntoDocument(m_block.get(), (outside / "missing.mov").string(), MediaSlot::label1, &copy, &key),
        noErr);
    // The package's own contents are refused by what they are, never copied over themselves.
    EXPECT_FALSE(fs::exists(fs::path(contents) / "notes.png"));
    EXPECT_EQ(SInt32(settings().labelImageKey[0]), 0);
    EXPECT_EQ(key, 0);
}

TEST_F(KeptMedia, TheDocumentsKeptMediaComeBackWhenTheVisualizerTurnsToIt)
{
    const fs::path green = outside / "green.png";
    write_png(green, 0xFF10D020u);
    std::string copy;
    SInt32 key = 0;
    ASSERT_EQ(CopyMediaFileIntoDocument(m_block.get(), green.string(), MediaSlot::label1, &copy, &key), noErr);
    VisualizerMedia media;
    // Another document (none) empties the slots; this one brings its file back.
    RestoreMediaFromDocument(nullptr, &media, nullptr);
    EXPECT_FALSE(media.hasSources());
    RestoreMediaFromDocument(m_block.get(), &media, nullptr);
    ASSERT_TRUE(media.source(MediaSlot::label1));
    EXPECT_EQ(media.source(MediaSlot::label1)->path(), copy);
    EXPECT_EQ(media.source(MediaSlot::label1)->kind(), MediaSourceKind::image);
    // A key the catalogue does not list shows nothing.
    settings().labelImageKey[3] = 4242;
    RestoreMediaFromDocument(nullptr, &media, nullptr);
    RestoreMediaFromDocument(m_block.get(), &media, nullptr);
    EXPECT_FALSE(media.source(MediaSlot::label4));
    EXPECT_TRUE(media.source(MediaSlot::label1));
}

TEST_F(KeptMedia, ASaveKeepsTheVisualizersFilesAndDropsThemOnlyWhenNoSlotUsesThem)
{
    const fs::path movie = outside / "kept.mov";
    {
        lv::MovieSettings s;
        s.width = 16;
        s.height = 16;
        lv::MovieWriter writer;
        ASSERT_EQ(writer.open_fixed_rate(movie.string(), s), noErr);
        std::vector<std::uint32_t> words(16 * 16, 0xFF336699u);
        ASSERT_EQ(writer.add_picture(words.data(), 16), noErr);
        ASSERT_EQ(writer.finish(), noErr);
    }
    std::string copy;
    SInt32 key = 0;
    ASSERT_EQ(CopyMediaFileIntoDocument(m_block.get(), movie.string(), MediaSlot::label1, &copy, &key), noErr);
    // The save's reconciliation counts the slot's key as a use.
    ASSERT_EQ(ReconcileImageCatalog(contents, 1), noErr);
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_EQ(name_of(key), "kept.mov");
    SetMediaSlotImageKey(&settings(), MediaSlot::label1, 0);
    ASSERT_EQ(ReconcileImageCatalog(contents, 1), noErr);
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_EQ(name_of(key), "");
}

TEST_F(KeptMedia, ADropIsTakenOnlyOnceWrittenAndTwoDroppedPicturesKeepTwoFiles)
{
    const fs::path red = outside / "red.png", blue = outside / "blue.png";
    write_png(red, 0xFFE00000u);
    write_png(blue, 0xFF0000E0u);
    auto bytes = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    };
    // Picture bytes from another program: written under free variants of the drop name,
    // never over each other, and each catalogued with its own key.
    DroppedMedia first, second;
    ASSERT_TRUE(AcceptDroppedMedia(m_block.get(), MediaSlot::backdropA, {}, bytes(red), &first));
    ASSERT_TRUE(AcceptDroppedMedia(m_block.get(), MediaSlot::label1, {}, bytes(blue), &second));
    ASSERT_TRUE(first.source && second.source);
    EXPECT_TRUE(first.kept && second.kept);
    EXPECT_NE(first.key, second.key);
    EXPECT_EQ(name_of(first.key), "DroppedVisImage.png");
    EXPECT_EQ(name_of(second.key), "DroppedVisImage 1.png");
    EXPECT_TRUE(lv::same_file_bytes(contents + "/DroppedVisImage.png", red.string()));
    EXPECT_TRUE(lv::same_file_bytes(contents + "/DroppedVisImage 1.png", blue.string()));
    EXPECT_EQ(SInt32(settings().labelImageKey[0]), second.key);
    // A dropped file is copied as a chosen one is.
    DroppedMedia file;
    ASSERT_TRUE(AcceptDroppedMedia(m_block.get(), MediaSlot::reflection, { red.string() }, {}, &file));
    EXPECT_TRUE(file.kept);
    EXPECT_EQ(file.source->path(), contents + "/red.png");
    EXPECT_EQ(SInt32(settings().reflectionImageKey), file.key);

    // Refused, leaving the package as it was: bytes that are no picture, a file no slot
    // shows, a composition from outside the program, PNG bytes without a document.
    const auto before = std::distance(fs::directory_iterator(contents), fs::directory_iterator());
    const fs::path composition = outside / "Raindrops.qtz";
    std::ofstream(composition) << "<plist><dict><key>Effect</key><string>Raindrops</string></dict></plist>";
    const fs::path text = outside / "notes.txt";
    std::ofstream(text) << "words";
    DroppedMedia refused;
    EXPECT_FALSE(AcceptDroppedMedia(m_block.get(), MediaSlot::label2, {}, { 0x89, 'P', 'N', 'G', 1, 2 }, &refused));
    EXPECT_FALSE(AcceptDroppedMedia(m_block.get(), MediaSlot::label2, { text.string() }, {}, &refused));
    EXPECT_FALSE(AcceptDroppedMedia(m_block.get(), MediaSlot::label2, { composition.string() }, {}, &refused));
    EXPECT_FALSE(AcceptDroppedMedia(nullptr, MediaSlot::label2, {}, bytes(red), &refused));
    EXPECT_FALSE(AcceptDroppedMedia(m_block.get(), MediaSlot::label2, {}, {}, &refused));
    EXPECT_FALSE(refused.source);
    EXPECT_EQ(std::distance(fs::directory_iterator(contents), fs::directory_iterator()), before);
    EXPECT_EQ(SInt32(settings().labelImageKey[1]), 0);
    // Without a document a file is still shown from where it lies, unkept.
    DroppedMedia shown;
    ASSERT_TRUE(AcceptDroppedMedia(nullptr, MediaSlot::label2, { blue.string() }, {}, &shown));
    EXPECT_FALSE(shown.kept);
    EXPECT_EQ(shown.source->path(), blue.string());
}
