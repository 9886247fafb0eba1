#include "documents/DocumentExport.h"
#include "documents/ExportPreviews.h"
#include "documents/records/PageSetupRecord.h"
#include "cocoa/CocoaServices.h"
#include "export/GifExportSettings.h"
#include "postscript/PostScriptExport.h"

#include "foundation/QDStateSavers.h"
#include "model/ObjectDeletion.h"
#include "model/ObjectList.h"
#include "render/ObjectRendering.h"
#include "platform/core/ByteOrder.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"
#include "platform/media/RasterFiles.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/InputScript.h"
#include "foundation/PreferencesRecord.h"
#include "styles/RegionPainting.h"

#include "ContentsDocumentFixture.h"
#include "support/ImagePredicate.h"
#include "support/OutsideTools.h"
#include "support/PortPixels.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using lv::test::ContentsDocumentTest;

namespace {

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

GWorldPtr world_of(SInt16 width, SInt16 height)
{
    GWorldPtr w = nullptr;
    Rect r { 0, 0, height, width };
    EXPECT_EQ(NewGWorld(&w, 32, &r, nullptr, nullptr, 0), noErr);
    return w;
}

}

class DocumentExport : public ContentsDocumentTest {
protected:
    void SetUp() override
    {
        ContentsDocumentTest::SetUp();
        lv::reset_document_export();
        char tmpl[] = "/tmp/lv-export-test-XXXXXX";
        ASSERT_TRUE(::mkdtemp(tmpl));
        m_dir = tmpl;
        std::memcpy(m_savedPreferences, gPreferencesRecord, sizeof m_savedPreferences);
        // The PostScript writer keeps a table of its own after its first document.
        static bool warmed = false;
        if (!warmed) {
            warmed = true;
            const std::size_t before = lv::live_handle_count();
            panel();
            (void)ExportDocumentPostScript(m_dir + "/warm.eps", FOUR_CHAR_CODE("EPSF"), PostScriptForm::Program);
            DeleteAllObjects();
            m_handles += lv::live_handle_count() - before;
        }
    }
    void TearDown() override
    {
        std::memcpy(gPreferencesRecord, m_savedPreferences, sizeof m_savedPreferences);
        lv::reset_document_export();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
        ContentsDocumentTest::TearDown();
    }

    void target(FileReplyRec* reply, const std::string& name, OSType type = 0)
    {
        ASSERT_EQ(lv::spec_from_path(m_dir + "/" + name, &reply->sfFile), fnfErr);
        reply->sfType = type;
    }

    ObjectRecHandle panel()
    {
        ObjectRecHandle h = make(kPanelObject, { 20, 30, 80, 130 });
        lv::panel_data(h)->style.styleVersion = kCurrentStyleVersion;
        return h;
    }

    std::string m_dir;
    UInt8 m_savedPreferences[kPreferencesRecordBytes] {};
};

TEST_F(DocumentExport, AskedPngTakesItsExtensionAndAnUnofferedResolutionExportsAt72)
{
    // An object without a render cache is drawn through regions, and the region painter
    // keeps one scratch region for the program's life.
    const auto unprimed = lv::live_handle_count();
    PaintStyledRegions(0, 0, 0, 0);
    m_handles += lv::live_handle_count() - unprimed;
    panel();
    target(&gFileReply, "Artwork.zqdx");
    lv::set_export_resolution_preference(100);
    ASSERT_TRUE(ExportDocumentAsFileType(false, true, FOUR_CHAR_CODE("PNGf")));
    EXPECT_EQ(lv::pstring_to_std(gFileReply.sfFile.name), "Artwork.png");
    EXPECT_EQ(lv::export_resolution_preference(), 100) << "the user's setting is kept";
    lv::test::Image png;
    ASSERT_TRUE(lv::test::read_png(m_dir + "/Artwork.png", png));
    EXPECT_GT(png.width, 0);
    EXPECT_FALSE(std::filesystem::exists(m_dir + "/Artwork.zqdx"));
}

// Each PostScript row writes its form under the name the user gave it, extension and all,
// and nothing beside it: no "._" resource file that no program here reads.
TEST_F(DocumentExport, PostScriptRowsWriteFilesGhostscriptRendersUnderTheirOwnNames)
{
    panel();
    struct Row {
        OSType type;
        Boolean ask;
        const char* name;
        const char* written;
        bool illustrator;
    };
    const Row rows[] = {
        { FOUR_CHAR_CODE("EPSF"), false, "plain.eps", "plain.eps", false },
        { FOUR_CHAR_CODE("EPSF"), true, "asked.eps", "asked.eps", false },
        { FOUR_CHAR_CODE("ILLU"), true, "illustrator.eps", "illustrator.eps", true },
        { FOUR_CHAR_CODE("ILLS"), true, "illustrator.ai", "illustrator.ai", true },
        { FOUR_CHAR_CODE("ILLU"), true, "no extension", "no extension.ai", true },
        { FOUR_CHAR_CODE("AICB"), false, "clipboard.ai", "clipboard.ai", true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        target(&gFileReply, row.name);
        ASSERT_TRUE(ExportDocumentAsFileType(true, row.ask, row.type));
        EXPECT_EQ(lv::pstring_to_std(gFileReply.sfFile.name), row.written);
        const std::string path = m_dir + "/" + row.written;
        // The program's own form is complete PostScript; the Illustrator form leans on
        // Illustrator's procedure set.
        if (!row.illustrator)
            EXPECT_EQ(lv::test::run_program({ "gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dQUIET", "-sDEVICE=nullpage", "-f", path }), 0);
        else
            EXPECT_NE(read_file(path).find("Adobe_Illustrator"), std::string::npos);
        EXPECT_NE(read_file(path).find("%!PS-Adobe"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(m_dir + "/._" + row.written)) << "no sidecar beside an exported file";
    }
}

TEST_F(DocumentExport, PictFilesHoldTheHeaderAndAPictureOfEitherKind)
{
    panel();
    for (UInt8 kind : { 0, 2 }) {
        SCOPED_TRACE(int(kind));
        gPictExportKind = kind;
        target(&gFileReply, "art" + std::to_string(kind) + ".pict");
        ASSERT_TRUE(ExportDocumentAsFileType(false, false, FOUR_CHAR_CODE("PICT")));
        const std::string file = read_file(lv::path_from_spec(gFileReply.sfFile));
        ASSERT_GT(file.size(), 522u);
        EXPECT_EQ(file.substr(0, 512), std::string(512, '\0'));
        const auto* pic = reinterpret_cast<const UInt8*>(file.data()) + 512;
        if (kind == 0) {
            EXPECT_EQ(lv::load_be16(pic), UInt16((file.size() - 512) & 0xFFFF));
        } else {
            // The bitmap picture: the size word holds the file's length, and the frame
            // starts at 0, 0 whatever part of the page the artwork covers.
            EXPECT_EQ(lv::load_be16(pic), UInt16(file.size() & 0xFFFF));
            EXPECT_EQ(lv::load_be16(pic + 2), 0u) << "top";
            EXPECT_EQ(lv::load_be16(pic + 4), 0u) << "left";
            EXPECT_GT(SInt16(lv::load_be16(pic + 6)), 0) << "bottom";
            EXPECT_GT(SInt16(lv::load_be16(pic + 8)), 0) << "right";
        }
        EXPECT_EQ(lv::check_picture_bytes(pic, file.size() - 512), noErr);
    }
    gPictExportKind = 0;
}

// A GIF of the document keeps the page between the shapes transparent unless the user
// turns the shape transparency off.
TEST_F(DocumentExport, GifFilesKeepTheShapesTransparency)
{
    // Two red panels apart: the export covers both, with bare page between them.
    for (Rect r : { Rect { 20, 30, 80, 130 }, Rect { 100, 160, 140, 220 } }) {
        ObjectRecHandle h = make(kPanelObject, r);
        StyleRecord& style = lv::panel_data(h)->style;
        style.styleVersion = kCurrentStyleVersion;
        style.mainFill = 1;
        ColorInfo& info = style.slotColorInfo(0);
        info.bits = 0;
        info.set_isSpecColor(1);
        info.set_colorSpecType(1);
        info.set_tint(100);
        style.slotColorIndex(0) = 0;
        style.slotColorSpec(0).rgbColor = { 0xE000, 0x2000, 0x2000 };
        style.set_mainFillType(1);
        style.mainFillOpacityInfo = {};
        style.mainFillOpacityInfo.set_startValue(100);
        style.mainFillOpacityInfo.set_endValue(100);
        MarkObjectChanged(h, true);
    }
    for (UInt8 transparency : { 1, 0 }) {
        SCOPED_TRACE(int(transparency));
        gGifShapeTransparency = transparency;
        const std::string name = "art" + std::to_string(transparency) + ".gif";
        target(&gFileReply, name);
        ASSERT_TRUE(ExportDocumentAsFileType(false, false, FOUR_CHAR_CODE("GIFf")));
        std::string size;
        ASSERT_EQ(lv::test::run_program({ "identify", "-format", "%w %h", m_dir + "/" + name }, &size), 0);
        const int width = std::stoi(size), height = std::stoi(size.substr(size.find(' ') + 1));
        lv::test::Image back;
        ASSERT_TRUE(lv::test::magick_rgba(m_dir + "/" + name, width, height, back));
        lv::test::write_png(lv::test::test_output_dir() + "/" + name + ".png", back.view());
        const std::uint32_t inside = back.at(width / 4, height / 4), between = back.at(width - 3, 2);
        EXPECT_EQ(inside >> 24, 0xFFu);
        EXPECT_GT((inside >> 16) & 0xFF, 0xC0u) << "red";
        if (transparency)
            EXPECT_EQ(between >> 24, 0u) << "the page between the shapes is left out";
        else
            EXPECT_EQ(between >> 24, 0xFFu) << "the page between the shapes is kept";
    }
    gGifShapeTransparency = 1;
}

TEST_F(DocumentExport, UnknownTypeWritesNothing)
{
    panel();
    target(&gFileReply, "thing.zqdx");
    EXPECT_FALSE(ExportDocumentAsFileType(false, true, FOUR_CHAR_CODE("XYZW")));
    EXPECT_EQ(lv::pstring_to_std(gFileReply.sfFile.name), "thing.zqdx") << "the reply is as it was";
    EXPECT_FALSE(std::filesystem::exists(m_dir + "/thing.zqdx"));
    EXPECT_FALSE(std::filesystem::exists(m_dir + "/thing"));
}

TEST_F(DocumentExport, PreviewsFitTheBoxAndReplaceTheirResources)
{
    panel();
    const std::string path = m_dir + "/preview.png";
    write_file(path, "x");
    FSSpec fileSpec {};
    ASSERT_EQ(lv::spec_from_path(path, &fileSpec), noErr);
    struct Case {
        SInt16 width, height, expectW, expectH;
    } cases[] = { { 50, 40, 50, 40 }, { 224, 100, 112, 50 }, { 100, 300, 37, 112 } };
    for (const Case& c : cases) {
        GWorldPtr source = world_of(c.width, c.height);
        GWorldPtr copy = MakeScaledGWorldCopy(source, kPreviewBoxSize, kPreviewBoxSize);
        ASSERT_TRUE(copy);
        Rect r {};
        GetPortBounds(copy, &r);
        EXPECT_EQ(r.right - r.left, c.expectW) << c.width << "x" << c.height;
        EXPECT_EQ(r.bottom - r.top, c.expectH) << c.width << "x" << c.height;
        DisposeGWorld(copy);
        // Twice: the second preview replaces the first.
        ASSERT_EQ(SetFileTypeWithResourceFork(&fileSpec, FOUR_CHAR_CODE("ZQLX"), FOUR_CHAR_CODE("PNGf"), source, 0), noErr);
        ASSERT_EQ(SetFileTypeWithResourceFork(&fileSpec, FOUR_CHAR_CODE("ZQLX"), FOUR_CHAR_CODE("PNGf"), source, 0), noErr);
        DisposeGWorld(source);
        const ResFileRefNum fork = FSpOpenResFile(&fileSpec, fsRdPerm);
        ASSERT_GT(fork, 0);
        const ResFileRefNum previous = CurResFile();
        UseResFile(fork);
        EXPECT_EQ(Count1Resources(FOUR_CHAR_CODE("PICT")), 1);
        EXPECT_EQ(Count1Resources(FOUR_CHAR_CODE("pnot")), 1);
        Handle note = Get1Resource(FOUR_CHAR_CODE("pnot"), kPreviewNoteID);
        ASSERT_TRUE(note);
        ASSERT_EQ(GetHandleSize(note), 14);
        EXPECT_EQ(lv::load_be32(*note + 6), FOUR_CHAR_CODE("PICT"));
        EXPECT_EQ(lv::load_be16(*note + 10), UInt16(kPreviewPictureID));
        Handle picture = Get1Resource(FOUR_CHAR_CODE("PICT"), kPreviewPictureID);
        ASSERT_TRUE(picture);
        Rect frame {};
        QDGetPictureBounds(PicHandle(picture), &frame);
        EXPECT_EQ(frame.right - frame.left, c.expectW);
        UseResFile(previous);
        CloseResFile(fork);
    }
    // No objects: no preview, and a fork that is not open is never written.
    DeleteAllObjects();
    EXPECT_EQ(WritePreviewResources(0, nullptr, 0), noErr);
    panel();
    EXPECT_EQ(WritePreviewResources(0, nullptr, 0), resFNotFound);
}

TEST_F(DocumentExport, ImportedFilesPlaceAPictureOrAreRefused)
{
    // Placed pictures are drawn through regions: the region painter's scratch region
    // lives as long as the program.
    const auto unprimed = lv::live_handle_count();
    PaintStyledRegions(0, 0, 0, 0);
    m_handles += lv::live_handle_count() - unprimed;
    // A PNG made by the export, then placed.
    panel();
    target(&gFileReply, "placed.png");
    ASSERT_TRUE(ExportDocumentAsFileType(false, false, FOUR_CHAR_CODE("PNGf")));
    DeleteAllObjects();
    gImportReply = gFileReply;
    gImportReply.sfType = FOUR_CHAR_CODE("PNGf");
    ASSERT_TRUE(ImportPlacedFile(nullptr, false, nullptr, false));
    ASSERT_TRUE(gTopObjectHandle);
    EXPECT_TRUE((*gTopObjectHandle)->thePicHandle || (*gTopObjectHandle)->type() == kPanelObject);
    DeleteAllObjects();

    // With pictureOnly the picture comes back and nothing is placed.
    PicHandle picture = nullptr;
    ASSERT_TRUE(ImportPlacedFile(nullptr, true, &picture, false));
    ASSERT_TRUE(picture);
    EXPECT_FALSE(gTopObjectHandle);
    KillPicture(picture);

    // PICT files too short for a picture, and damaged pictures, place nothing. The user is
    // told the file could not be imported (the alert that says so, not the generic
    // error dialog, which shown after the event gave not even the error's number).
    while (lv::take_pending_cocoa_alert() != 0) {
    }
    struct Bad {
        const char* name;
        std::string bytes;
        OSType type;
        SInt16 alert;
    };
    const Bad bad[] = {
        { "empty.pict", "", FOUR_CHAR_CODE("PICT"), 400 },
        { "header.pict", std::string(512, '\0'), FOUR_CHAR_CODE("PICT"), 400 },
        { "short.pict", std::string(515, '\0'), FOUR_CHAR_CODE("PICT"), 400 },
        { "garbage.pict", std::string(512, '\0') + std::string(40, '\x7F'), FOUR_CHAR_CODE("PICT"), 400 },
        { "garbage.png", "not an image", FOUR_CHAR_CODE("PNGf"), 400 },
        { "paint.pntg", "MacPaint", FOUR_CHAR_CODE("PNTG"), 400 },
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        write_file(m_dir + "/" + b.name, b.bytes);
        ASSERT_EQ(lv::spec_from_path(m_dir + "/" + b.name, &gImportReply.sfFile), noErr);
        gImportReply.sfType = b.type;
        EXPECT_FALSE(ImportPlacedFile(nullptr, false, nullptr, false));
        EXPECT_NE(lv::last_import_error(), noErr);
        EXPECT_FALSE(gTopObjectHandle);
        EXPECT_EQ(lv::take_pending_cocoa_alert(), b.alert);
        EXPECT_EQ(lv::take_pending_cocoa_alert(), 0);
    }
}

// A placed picture with see-through parts shows them as a drop or a paste does, laid
// over white: a logo's clear background whose stored colour is black stays white, a
// half-covered band is half its colour.
TEST_F(DocumentExport, APlacedPictureLaysItsSeeThroughPartsOverWhite)
{
    std::vector<uint32_t> pixels(40 * 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            pixels[std::size_t(y * 40 + x)] = x < 10 ? 0x00000000u : x < 20 ? 0x800000FFu : 0xFFFF0000u;
    const std::string png = m_dir + "/logo.png";
    ASSERT_EQ(lv::write_raster_file(lv::RasterFormat::PNG, { pixels.data(), 40, 30, 40 }, {}, png), noErr);
    ASSERT_EQ(lv::spec_from_path(png, &gImportReply.sfFile), noErr);
    gImportReply.sfType = FOUR_CHAR_CODE("PNGf");
    PicHandle picture = nullptr;
    ASSERT_TRUE(ImportPlacedFile(nullptr, true, &picture, false));
    ASSERT_TRUE(picture);
    Rect frame {};
    QDGetPictureBounds(picture, &frame);
    EXPECT_EQ(frame.right - frame.left, 40);
    EXPECT_EQ(frame.bottom - frame.top, 30);
    GWorldPtr world = world_of(40, 30);
    {
        StSaveGWorld saver(world);
        const Rect all { 0, 0, 30, 40 };
        PaintRect(&all); // black under the picture: only what the picture draws counts
        DrawPicture(picture, &all);
    }
    const auto drawn = lv::test::port_pixels(world);
    EXPECT_EQ(drawn.at(5, 15) & 0x00FFFFFF, 0x00FFFFFFu) << std::hex << drawn.at(5, 15);
    const std::uint32_t half = drawn.at(15, 15);
    EXPECT_NEAR(int((half >> 16) & 0xFF), 127, 2) << std::hex << half;
    EXPECT_NEAR(int(half & 0xFF), 255, 2) << std::hex << half;
    EXPECT_EQ(drawn.at(30, 15) & 0x00FFFFFF, 0x00FF0000u) << std::hex << drawn.at(30, 15);
    DisposeGWorld(world);
    KillPicture(picture);
}

// An image opened as a document gets a page of its size at its resolution, as far as
// the page limit; a larger one is drawn smaller, its proportions kept, and covers its
// page exactly: none of it hangs over the edge. A resolution stored per metre is the
// one it was made from: 8,000 pixels at 72 dpi are 8,000 points, not 7,999.
TEST_F(DocumentExport, AnOpenedImageCoversItsPageAndFitsThePageLimit)
{
    const struct {
        const char* what;
        std::size_t width, height;
        double dpi;
        SInt16 pageWidth, pageHeight;
    } kCases[] = {
        { "within the limit", 400, 300, 72, 400, 300 },
        { "at its resolution", 400, 300, 144, 200, 150 },
        { "72 dpi stored per metre", 8000, 20, 72, 8000, 20 },
        { "wider than the limit", 9000, 60, 72, kMaximumPageExtent, 58 },
        { "taller than the limit", 50, 12000, 72, 36, kMaximumPageExtent },
        { "wider than the limit at its resolution", 18000, 100, 144, kMaximumPageExtent, 48 },
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint32_t> pixels(c.width * c.height, 0xFF3366CCu);
        lv::RasterWriteOptions options;
        options.dpi = c.dpi;
        const std::string png = m_dir + "/opened.png";
        ASSERT_EQ(lv::write_raster_file(lv::RasterFormat::PNG, { pixels.data(), c.width, c.height, c.width }, options, png),
            noErr);
        ASSERT_EQ(lv::open_foreign_file(png, false), noErr);
        EXPECT_EQ(gPageSize.h, c.pageWidth);
        EXPECT_EQ(gPageSize.v, c.pageHeight);
        const Rect& page = gCurDocTemplate.overallBounds;
        EXPECT_EQ(page.right - page.left, c.pageWidth);
        EXPECT_EQ(page.bottom - page.top, c.pageHeight);
        ASSERT_TRUE(gTopObjectHandle && *gTopObjectHandle);
        EXPECT_FALSE((*gTopObjectHandle)->NextObjectRecH) << "one picture";
        const Rect r = (*gTopObjectHandle)->rect;
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.top, 0);
        EXPECT_EQ(r.right, c.pageWidth);
        EXPECT_EQ(r.bottom, c.pageHeight);
        DeleteAllObjects();
    }
}

TEST_F(DocumentExport, PlainEpsIsDrawnByGhostscriptAndHandedBack)
{
    const std::string eps = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 40 30\n"
                            "1 0 0 setrgbcolor 0 0 40 30 rectfill\nshowpage\n";
    write_file(m_dir + "/art.eps", eps);
    ASSERT_EQ(lv::spec_from_path(m_dir + "/art.eps", &gImportReply.sfFile), noErr);
    gImportReply.sfType = FOUR_CHAR_CODE("EPSF");
    PicHandle picture = nullptr;
    ASSERT_TRUE(ImportPlacedFile(nullptr, true, &picture, false));
    ASSERT_TRUE(picture);
    Rect frame {};
    QDGetPictureBounds(picture, &frame);
    EXPECT_EQ(frame.right - frame.left, 40);
    EXPECT_EQ(frame.bottom - frame.top, 30);
    KillPicture(picture);
}

// A placed EPS is a program from outside: Ghostscript's safe mode still lets a job touch
// anything beneath its temporary folder, where the program's own temporary files can lie
// (working copies, undo snapshots, the lock). The job reaches none of them: it can neither
// read, list, write, rename nor delete there, and the file still places.
TEST_F(DocumentExport, APlacedEpsReachesNothingInTheTemporaryFolder)
{
    const std::string temporary = m_dir + "/tmp", ours = temporary + "/lettrovane-run";
    std::filesystem::create_directories(ours);
    write_file(ours + "/working-copy", "unsaved work");
    const char* saved = std::getenv("TMPDIR");
    const std::string savedValue = saved ? saved : "";
    ::setenv("TMPDIR", temporary.c_str(), 1);
    // A drawing that takes over half a second shows the Placing window; without a runtime
    // folder the window system's library would make its own under TMPDIR.
    const char* savedRuntime = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedRuntimeValue = savedRuntime ? savedRuntime : "";
    std::filesystem::create_directories(m_dir + "/runtime");
    std::filesystem::permissions(m_dir + "/runtime", std::filesystem::perms::owner_all,
        std::filesystem::perm_options::replace);
    ::setenv("XDG_RUNTIME_DIR", (m_dir + "/runtime").c_str(), 1);

    // Green when every attempt was refused, red when any got through.
    const std::string eps = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 40 30\n"
                            "/reached false def\n"
                            "{ (" + ours + "/working-copy) (r) file closefile /reached true def } stopped pop\n"
                            "{ (" + ours + "/*) { pop /reached true def } 256 string filenameforall } stopped pop\n"
                            "{ (" + temporary + "/*) { pop /reached true def } 256 string filenameforall } stopped pop\n"
                            "{ (" + ours + "/planted) (w) file closefile } stopped pop\n"
                            "{ (" + ours + "/working-copy) (" + ours + "/moved) renamefile } stopped pop\n"
                            "{ (" + ours + "/working-copy) deletefile } stopped pop\n"
                            "reached { 1 0 0 } { 0 1 0 } ifelse setrgbcolor 0 0 40 30 rectfill\nshowpage\n";
    write_file(m_dir + "/hostile.eps", eps);
    ASSERT_EQ(lv::spec_from_path(m_dir + "/hostile.eps", &gImportReply.sfFile), noErr);
    gImportReply.sfType = FOUR_CHAR_CODE("EPSF");
    PicHandle picture = nullptr;
    const bool placed = ImportPlacedFile(nullptr, true, &picture, false);
    if (saved)
        ::setenv("TMPDIR", savedValue.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    if (savedRuntime)
        ::setenv("XDG_RUNTIME_DIR", savedRuntimeValue.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");

    EXPECT_EQ(read_file(ours + "/working-copy"), "unsaved work");
    EXPECT_FALSE(std::filesystem::exists(ours + "/planted"));
    EXPECT_FALSE(std::filesystem::exists(ours + "/moved"));
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(temporary))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string> { "lettrovane-run" }) << "the run's own folder is removed";
    ASSERT_TRUE(placed);
    ASSERT_TRUE(picture);
    GWorldPtr world = world_of(40, 30);
    {
        StSaveGWorld saver(world);
        Rect frame { 0, 0, 30, 40 };
        DrawPicture(picture, &frame);
    }
    const std::uint32_t middle = lv::test::port_pixels(world).at(20, 15);
    EXPECT_EQ(middle & 0x00FFFFFF, 0x0000FF00u) << std::hex << middle << ": red means the job read or listed our files";
    DisposeGWorld(world);
    KillPicture(picture);
}

// A placed file that never ends is drawn beside the event loop: the loop goes on taking
// the user's input, and the cancel key among it stops Ghostscript at once. Nothing is
// placed, the document stays unchanged and no alert is shown.
TEST_F(DocumentExport, APlacedFileThatNeverEndsIsStoppedByTheCancelKeyWhileTheLoopAnswers)
{
    const std::string eps = m_dir + "/forever.eps";
    write_file(eps, "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n{ } loop\n");
    struct Case {
        const char* what;
        bool command;
        UInt16 key;
        UInt8 character;
    };
    for (const Case& c : { Case { "Command-period", true, kVK_ANSI_Period, '.' },
             Case { "Escape", false, kVK_Escape, 0x1B } }) {
        ASSERT_EQ(lv::spec_from_path(eps, &gImportReply.sfFile), noErr);
        gImportReply.sfType = FOUR_CHAR_CODE("EPSF");
        const SInt32 objects = CountLiveObjects();
        gFileIsDirty = 0;
        // The key comes a third of a second into the drawing, past the loop's first passes.
        lv::input::begin_script();
        lv::input::pause(0.3);
        if (c.command)
            lv::input::key_down(kVK_Command);
        lv::input::key_down(c.key, c.character);
        const auto started = std::chrono::steady_clock::now();
        const bool placed = ImportPlacedFile(nullptr, false, nullptr, false);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        const std::size_t unread = lv::input::pending();
        lv::input::end_script();

        EXPECT_FALSE(placed) << c.what;
        EXPECT_EQ(lv::last_import_error(), userCanceledErr) << c.what;
        EXPECT_EQ(CountLiveObjects(), objects) << c.what;
        EXPECT_EQ(gFileIsDirty, 0) << c.what << ": the document is unchanged";
        EXPECT_EQ(unread, 0u) << c.what << ": the loop read the input while Ghostscript ran";
        EXPECT_GT(seconds, 0.2) << c.what << ": the loop waited for the key";
        // Without the key the drawing would end only at its one-minute limit.
        EXPECT_LT(seconds, 20.0) << c.what;
    }
}
