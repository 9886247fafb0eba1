// The export commands of the File menu: the sheet each type shows, the options it reads,
// and the file each type writes, checked with the outside tools that read that format.
#include "ShellTestSupport.h"
#include "documents/DocumentPackage.h"
#include "model/ObjectRecords.h"
#include "documents/DocumentExport.h"
#include "foundation/files/SupportFolder.h"
#include "export/ui/AnimationExportDialog.h"
#include "styles/StyleServices.h"
#include "styles/ResolutionAndPreferences.h"
#include "model/ActiveObject.h"
#include "model/AlternateStateRec.h"
#include "model/ObjectCreation.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "model/StateSeriesEditing.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/Navigation.h"
#include "platform/toolbox/WindowHost.h"
#include "shell/events/ApplicationEvents.h"
#include "shell/window/ErrorAlerts.h"
#include "shell/menus/DocumentCommands.h"
#include "shell/window/ExportSheet.h"
#include "shell/LibraryResourceFiles.h"
#include "shell/menus/MenuBar.h"
#include "shell/menus/MenuCommands.h"
#include "foundation/PreferencesRecord.h"
#include "shell/startup/StartupSequence.h"
#include "platform/core/PascalStrings.h"
#include "support/ImagePredicate.h"
#include "support/InstalledLibrary.h"
#include "support/OutsideTools.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

using lv::nav::Answer;
using lv::nav::ControlValue;

constexpr OSType kResolution = FOUR_CHAR_CODE("Reso");
constexpr OSType kColours = FOUR_CHAR_CODE("Clrs");
constexpr OSType kPreview = FOUR_CHAR_CODE("THMb");
constexpr OSType kFormat = FOUR_CHAR_CODE("Frmt");

std::string head_of(const std::string& path, std::size_t n)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes(n, '\0');
    in.read(bytes.data(), std::streamsize(n));
    bytes.resize(std::size_t(in.gcount()));
    return bytes;
}

UInt16 resolution_word()
{
    UInt16 word;
    std::memcpy(&word, gPreferencesRecord + 36, 2);
    return word;
}

void set_resolution_word(UInt16 word) { std::memcpy(gPreferencesRecord + 36, &word, 2); }

const lv::nav::CustomControl* shown_control(OSType signature)
{
    for (const auto& c : lv::nav::last_shown_dialog().customControls)
        if (c.signature == signature)
            return &c;
    return nullptr;
}

class ExportSheet : public lv::test::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        lv::input::begin_script();
        ASSERT_EQ(CreateTemporaryFolder(), 1);
        m_out = m_folder + "/out";
        fs::create_directories(m_out);
        m_block = lv::test::new_document();
        ASSERT_TRUE(m_block);
    }
    void TearDown() override
    {
        lv::test::ShellTest::TearDown();
        lv::release_temporary_folder();
    }
    void add_panel()
    {
        ASSERT_EQ(NewObject(Rect { 100, 72, 200, 300 }, kPanelObject, nullptr, false, 0), 1);
    }
    static void file_command(SInt16 item) { HandleMenuCommand((SInt32(kFileMenuID) << 16) | item); }

    std::string m_out;
    WindowControlBlock* m_block = nullptr;
};

// Each export command writes its own format, and the file opens in a program that reads
// that format.
TEST_F(ExportSheet, EachCommandWritesItsOwnFormat)
{
    struct Row {
        SInt16 item;
        const char* name;
        const char* identifyFormat; // as ImageMagick names it; null: checked otherwise
        const char* magic;
    };
    const Row rows[] = {
        { kFileExportPngItem, "page.png", "PNG", "\x89PNG" },
        { kFileExportJpegItem, "page.jpg", "JPEG", "\xFF\xD8\xFF" },
        { kFileExportTiffItem, "page.tif", "TIFF", nullptr },
        { kFileExportGifItem, "page.gif", "GIF", "GIF8" },
        { kFileSavePdfItem, "page.pdf", nullptr, "%PDF" },
        { kFileExportEpsItem, "page.ai", nullptr, "%!PS-Adobe-3.0 EPSF" },
        { kFileExportPictItem, "page.pict", nullptr, nullptr },
    };
    add_panel();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = m_out + "/" + row.name;
        lv::nav::answer_next(Answer { kNavUserActionSaveAs, { path } });
        file_command(row.item);
        ASSERT_EQ(lv::last_export_result(), noErr);
        ASSERT_TRUE(fs::is_regular_file(path));
        if (row.magic) {
            EXPECT_EQ(head_of(path, std::strlen(row.magic)), row.magic);
        }
        if (row.identifyFormat) {
            std::string format;
            ASSERT_EQ(lv::test::run_program({ "identify", "-format", "%m", path }, &format), 0);
            EXPECT_EQ(format, row.identifyFormat);
        }
    }
    std::string info;
    EXPECT_EQ(lv::test::run_program({ "pdfinfo", m_out + "/page.pdf" }, &info), 0) << "the PDF opens in poppler";
    EXPECT_NE(head_of(m_out + "/page.ai", 200).find("Illustrator"), std::string::npos)
        << "Export EPS writes the Illustrator form";
    // The EPS type of the sheet writes the self-contained form, which Ghostscript runs.
    lv::nav::answer_next(Answer { kNavUserActionSaveAs, { m_out + "/page.eps" } });
    ASSERT_EQ(RunExportDialog(m_block, 0, FOUR_CHAR_CODE("EPSF")), noErr);
    ASSERT_EQ(lv::last_export_result(), noErr);
    EXPECT_EQ(lv::test::run_program({ "gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=nullpage", "-q",
                  m_out + "/page.eps" }),
        0)
        << "Ghostscript runs the EPS";
    EXPECT_GT(fs::file_size(m_out + "/page.pict"), 512u) << "a picture after the PICT file's header";
    EXPECT_EQ(gExportInProgress, 0);
}

// A type without a custom area of its own shows the JPEG area but is written as itself.
TEST_F(ExportSheet, TypeWithoutItsOwnAreaKeepsItsType)
{
    EXPECT_STREQ(lv::export_custom_area(FOUR_CHAR_CODE("8BPS")), "JPEG Custom Area");
    EXPECT_STREQ(lv::export_custom_area(FOUR_CHAR_CODE("ILLS")), "ILLU Custom Area");
    add_panel();
    const std::string path = m_out + "/layers.psd";
    lv::nav::answer_next(Answer { kNavUserActionSaveAs, { path } });
    ASSERT_EQ(RunExportDialog(m_block, 0, FOUR_CHAR_CODE("8BPS")), noErr);
    ASSERT_EQ(lv::last_export_result(), noErr);
    EXPECT_EQ(head_of(path, 4), "8BPS") << "a Photoshop file, not a JPEG";
}

// The resolution popup starts from the preference (72 outside 72-2400), and a choice is
// written into bits 5-15 of the preference word without touching bits 0-4; the image has
// the pixels that resolution asks for.
TEST_F(ExportSheet, ResolutionPopupReadsAndWritesThePreference)
{
    add_panel();
    for (UInt16 stored : { 0, 3000 }) {
        set_resolution_word(UInt16(stored << 5 | 0x15));
        lv::nav::answer_next(Answer { kNavUserActionCancel, {} });
        file_command(kFileExportPngItem);
        const auto* reso = shown_control(kResolution);
        ASSERT_TRUE(reso);
        EXPECT_EQ(reso->value, 1) << "stored " << stored << " shows as 72 dpi";
        EXPECT_EQ(reso->items.front(), "72 dpi");
        EXPECT_EQ(lv::last_export_result(), userCanceledErr);
    }
    EXPECT_TRUE(fs::is_empty(m_out)) << "a cancelled sheet writes nothing";

    const std::string at72 = m_out + "/a.png", at144 = m_out + "/b.png";
    lv::nav::answer_next(Answer { kNavUserActionSaveAs, { at72 }, { ControlValue { kResolution, 100, 1 } } });
    file_command(kFileExportPngItem);
    const SInt16 item144 = ResolutionToMenuItem(144);
    ASSERT_GT(item144, 1);
    lv::nav::answer_next(Answer { kNavUserActionSaveAs, { at144 }, { ControlValue { kResolution, 100, item144 } } });
    file_command(kFileExportPngItem);
    EXPECT_EQ(resolution_word() >> 5, 144);
    EXPECT_EQ(resolution_word() & 0x1F, 0x15) << "the low five bits belong to other settings";
    lv::test::Image small, large;
    ASSERT_TRUE(lv::test::read_png(at72, small));
    ASSERT_TRUE(lv::test::read_png(at144, large));
    EXPECT_NEAR(large.width, 2 * small.width, 2);
    EXPECT_NEAR(large.height, 2 * small.height, 2);
}

// The GIF sheet's colour popup starts at 256 colours and its choice limits the palette.
TEST_F(ExportSheet, GifColourPopupLimitsThePalette)
{
    EXPECT_EQ(lv::colour_count_item(256), 1);
    EXPECT_EQ(lv::colour_count_item(16), 8);
    EXPECT_EQ(lv::colour_count_item(17), 1);
    add_panel();
    const std::string path = m_out + "/few.gif";
    lv::nav::answer_next(Answer { kNavUserActionSaveAs, { path }, { ControlValue { kColours, 100, 8 } } });
    file_command(kFileExportGifItem);
    const auto* colours = shown_control(kColours);
    ASSERT_TRUE(colours);
    EXPECT_EQ(colours->value, 1);
    EXPECT_EQ(colours->items.size(), 17u);
    ASSERT_EQ(lv::last_export_result(), noErr);
    const std::string head = head_of(path, 13);
    ASSERT_EQ(head.size(), 13u);
    ASSERT_TRUE(UInt8(head[10]) & 0x80) << "a global colour table";
    EXPECT_LE(1 << ((UInt8(head[10]) & 7) + 1), 16);
    EXPECT_EQ(shown_control(kPreview), nullptr) << "no option the GIF export would not read";
}

// File > Save a Photoshop Copy: the sheet's custom area is 240 by 70 with the resolution
// popup as its second item, started at the export resolution. Cancel changes nothing; an
// accepted resolution becomes the export resolution even when nothing is saved; Save
// writes a layered Photoshop file at that resolution, which ImageMagick reads, and the
// document keeps its own name and file.
TEST_F(ExportSheet, PhotoshopCopySheetChoosesTheResolution)
{
    add_panel();
    Str255 title {};
    GetWTitle(WindowOfBlock(m_block), title);
    const std::string windowTitle = lv::pstring_to_std(title);
    const UInt8* name = m_block->wDocumentWindow.wDocumentName;
    const std::string documentName(reinterpret_cast<const char*>(name + 1), name[0]);
    constexpr SInt32 kPopup = 2; // the second item of the area's list
    set_resolution_word(UInt16(144 << 5 | 0x15));
    lv::nav::answer_next(Answer { kNavUserActionCancel, {}, { ControlValue { 0, kPopup, 1 } } });
    file_command(kFileSaveCopyItem);
    const auto& shown = lv::nav::last_shown_dialog();
    EXPECT_EQ(shown.title, windowTitle);
    EXPECT_EQ(shown.saveName, documentName + ".psd");
    EXPECT_EQ(shown.customWidth, 240);
    EXPECT_EQ(shown.customHeight, 70);
    ASSERT_EQ(shown.customControls.size(), 2u);
    EXPECT_EQ(shown.customControls[0].title, "Resolution:");
    const auto& popup = shown.customControls[1];
    EXPECT_EQ(popup.kind, lv::nav::CustomControl::Kind::Popup);
    EXPECT_EQ(popup.items.front(), "72 dpi");
    EXPECT_EQ(popup.value, ResolutionToMenuItem(144)) << "starts at the export resolution";
    EXPECT_EQ(resolution_word() >> 5, 144) << "a cancelled sheet keeps the resolution";

    const SInt16 item300 = ResolutionToMenuItem(300);
    ASSERT_GT(item300, 1);
    lv::nav::answer_next(Answer { kNavUserActionSaveAs, {}, { ControlValue { 0, kPopup, item300 } } });
    file_command(kFileSaveCopyItem);
    EXPECT_EQ(resolution_word() >> 5, 300) << "accepted, though nothing was saved";
    EXPECT_EQ(resolution_word() & 0x1F, 0x15) << "the low five bits belong to other settings";
    EXPECT_TRUE(fs::is_empty(m_out));

    const std::string path = m_out + "/copy.psd";
    lv::nav::answer_next(Answer { kNavUserActionSaveAs, { path }, { ControlValue { 0, kPopup, 1 } } });
    file_command(kFileSaveCopyItem);
    EXPECT_EQ(resolution_word() >> 5, 72);
    ASSERT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(head_of(path, 4), "8BPS");
    std::string layers;
    ASSERT_EQ(lv::test::run_program({ "identify", "-format", "%m %w %h\n", path }, &layers), 0);
    EXPECT_EQ(layers.substr(0, 12), "PSD 228 100\n") << "the panel at 72 dpi: " << layers;
    EXPECT_GE(std::count(layers.begin(), layers.end(), '\n'), 2) << "the composite and its layers: " << layers;
    GetWTitle(WindowOfBlock(m_block), title);
    EXPECT_EQ(lv::pstring_to_std(title), windowTitle) << "the copy leaves the document's name";
    EXPECT_EQ(lv::saved_package_path(m_block), "") << "nor does the document take the copy as its file";
}

// The preview box sets the option the exports read; an empty document puts up no sheet
// for the image and EPS exports, but still makes a PDF.
TEST_F(ExportSheet, PreviewOptionAndEmptyDocument)
{
    const unsigned before = lv::nav::dialogs_run();
    for (SInt16 item : { kFileExportEpsItem, kFileExportJpegItem, kFileExportPngItem })
        file_command(item);
    EXPECT_EQ(lv::nav::dialogs_run(), before) << "nothing to export";
    lv::nav::answer_next(Answer { kNavUserActionSaveAs, { m_out + "/empty.pdf" } });
    file_command(kFileSavePdfItem);
    EXPECT_EQ(lv::nav::dialogs_run(), before + 1);
    EXPECT_EQ(shown_control(kResolution), nullptr);

    add_panel();
    gExportPreviewOption = 0;
    lv::nav::answer_next(Answer { kNavUserActionCancel, {}, { ControlValue { kPreview, 100, 1 } } });
    file_command(kFileExportTiffItem);
    EXPECT_EQ(gExportPreviewOption, 1) << "the options are kept at the user's action";
}

}

// File > Export GIF offers the forms of the page that are written as GIFs: its format
// popup reaches the web page (with its options dialog) and the document's animation as an
// animated GIF (through the animation export dialog) or as a movie.
TEST_F(ExportSheet, GifSheetFormatsReachTheWebPageAndTheAnimation)
{
    add_panel();
    ObjectRecHandle panel = gTopObjectHandle;
    auto click = [](Point origin, SInt16 h, SInt16 v) {
        const Point p { SInt16(origin.v + v), SInt16(origin.h + h) };
        lv::input::mouse_down(p);
        lv::input::mouse_up(p);
    };

    lv::nav::answer_next(Answer { kNavUserActionSaveAs, { m_out + "/shop.gif" }, { ControlValue { kFormat, 100, 3 } } });
    click({ 120, 120 }, 360, 150); // the web page options: Export
    file_command(kFileExportGifItem);
    const auto* format = shown_control(kFormat);
    ASSERT_TRUE(format);
    EXPECT_EQ(format->value, 1) << "every sheet starts at the still image";
    EXPECT_EQ(format->items.size(), 5u);
    ASSERT_EQ(lv::last_export_result(), noErr);
    const std::string page = m_out + "/shop.html";
    ASSERT_TRUE(fs::is_regular_file(page));
    EXPECT_FALSE(fs::exists(m_out + "/shop.gif"));
    std::string lint;
    EXPECT_EQ(lv::test::run_program({ "xmllint", "--html", "--noout", page }, &lint, true), 0) << lint;
    EXPECT_EQ(lint, "");
    bool slices = false;
    for (const auto& entry : fs::directory_iterator(m_out + "/shop_images"))
        slices = slices || entry.path().extension() == ".gif";
    EXPECT_TRUE(slices);

    // Without an animation there is nothing to write, and that is said in words.
    lv::reset_error_alerts();
    lv::nav::answer_next(Answer { kNavUserActionSaveAs, { m_out + "/anim.gif" }, { ControlValue { kFormat, 100, 4 } } });
    file_command(kFileExportGifItem);
    EXPECT_EQ(lv::last_export_result(), paramErr);
    EXPECT_NE(lv::last_localized_alert_text().find("no animation to export"), std::string::npos);
    EXPECT_FALSE(fs::exists(m_out + "/anim.mp4"));

    ASSERT_EQ(AddAlternateState(panel, 2, 1), 1);
    TypedHandle<AlternateStateRec> series = (*ResolveListObject(panel))->alternateStatesH;
    ASSERT_TRUE(series && (*series)->stateCount() == 2);
    for (int i = 0; i < 2; ++i)
        (*(*series)->states[i])->set_durationSliderVal(12);
    struct Movie {
        SInt32 item;
        const char* file;
        const char* codec;
    };
    for (const Movie& m : { Movie { 4, "anim.mp4", "h264" }, Movie { 5, "anim.mov", "qtrle" } }) {
        SCOPED_TRACE(m.file);
        lv::nav::answer_next(Answer { kNavUserActionSaveAs, { m_out + "/anim.gif" }, { ControlValue { kFormat, 100, m.item } } });
        file_command(kFileExportGifItem);
        ASSERT_EQ(lv::last_export_result(), noErr);
        std::string codec;
        ASSERT_EQ(lv::test::run_program({ "ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                      "stream=codec_name", "-of", "csv=p=0", m_out + "/" + m.file },
                      &codec),
            0);
        EXPECT_EQ(codec, std::string(m.codec) + "\n");
    }
    EXPECT_FALSE(fs::exists(m_out + "/anim.gif")) << "the movies take their own extensions";

    lv::nav::answer_next(Answer { kNavUserActionSaveAs, { m_out + "/anim.gif" }, { ControlValue { kFormat, 100, 2 } } });
    click({ 60, 60 }, 540, 440); // the animation export dialog: Export
    file_command(kFileExportGifItem);
    ASSERT_EQ(lv::last_export_result(), noErr);
    std::string frames;
    ASSERT_EQ(lv::test::run_program({ "identify", "-format", "%n\n", m_out + "/anim.gif" }, &frames), 0);
    EXPECT_EQ(frames.substr(0, frames.find('\n')), "2");
}

namespace {

// What the animation export dialog showed when it came up over the export sheet.
struct ShownAnimationDialog {
    bool shown = false;
    SInt32 objects = 0;
    Rect artwork {};
    Rect documentArtwork {};
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
};
ShownAnimationDialog s_shownAnimation;

}

WindowControlBlock* s_otherDocument = nullptr;

// File > Export GIF with the format "Animated GIF": the animation export dialog that the
// sheet opens shows and writes the document being exported and its artwork's bounds, also
// when the window system gives the focus to another
// document's window while the dialog runs (which makes that document current).
TEST_F(ExportSheet, AnimatedGifDialogShowsAndWritesTheDocumentItExports)
{
    s_otherDocument = lv::test::new_document(); // empty, behind the exported one
    ASSERT_TRUE(s_otherDocument);
    SelectWindow(WindowOfBlock(m_block));
    MakeDocumentCurrent(m_block, true);
    add_panel();
    ASSERT_EQ(NewObject(Rect { 250, 100, 330, 260 }, kPanelObject, nullptr, false, 0), 1);
    ObjectRecHandle animated = gTopObjectHandle;
    ASSERT_EQ(AddAlternateState(animated, 2, 1), 1);
    TypedHandle<AlternateStateRec> series = (*ResolveListObject(animated))->alternateStatesH;
    ASSERT_TRUE(series && (*series)->stateCount() == 2);
    for (int i = 0; i < 2; ++i)
        (*(*series)->states[i])->set_durationSliderVal(12);
    const SInt32 objects = CountObjects();
    s_shownAnimation = {};
    s_shownAnimation.documentArtwork = lv::animation_artwork_bounds();
    lv::g_dialog_shown = [](DialogRef d) {
        ShownAnimationDialog& shown = s_shownAnimation;
        shown.shown = true;
        shown.objects = CountObjects();
        shown.artwork = lv::animation_artwork_bounds();
        if (!lv::grab_window_pixels(GetDialogWindow(d), shown.pixels, shown.width, shown.height)) {
            (void)HandleWindowFocusAcquired(WindowOfBlock(s_otherDocument));
            return;
        }
        // The window system gives the other document's window the focus while the
        // dialog is up: that document becomes current.
        (void)HandleWindowFocusAcquired(WindowOfBlock(s_otherDocument));
    };
    const std::string path = m_out + "/shown.gif";
    lv::nav::answer_next(Answer { kNavUserActionSaveAs, { path }, { ControlValue { kFormat, 100, 2 } } });
    const Point exportButton { SInt16(60 + 440), SInt16(60 + 540) };
    lv::input::mouse_down(exportButton);
    lv::input::mouse_up(exportButton);
    file_command(kFileExportGifItem);
    lv::g_dialog_shown = nullptr;
    ASSERT_TRUE(s_shownAnimation.shown);
    EXPECT_EQ(s_shownAnimation.objects, objects) << "the dialog shows the exported document's objects";
    EXPECT_TRUE(EqualRect(&s_shownAnimation.artwork, &s_shownAnimation.documentArtwork))
        << "\"Artwork only\" gives the animation's bounds, not the page's";
    if (!s_shownAnimation.pixels.empty())
        lv::test::write_png(lv::test::test_output_dir() + "/animation-dialog-over-sheet.png",
            { s_shownAnimation.pixels.data(), s_shownAnimation.width, s_shownAnimation.height, s_shownAnimation.width });
    ASSERT_EQ(lv::last_export_result(), noErr);
    EXPECT_EQ(gCurDocControlBlock, m_block);
    EXPECT_EQ(CountObjects(), objects);
    std::string frames;
    ASSERT_EQ(lv::test::run_program({ "identify", "-format", "%n\n", path }, &frames), 0);
    EXPECT_EQ(frames.substr(0, frames.find('\n')), "2") << "the exported document's animation";
}

// Object > States and Presets > Animation Preset 1 on a selected shape, then File > Export
// GIF with the format "Animated GIF": the preset gives the shape the four animation states
// of the fill library's preset, the dialog shows the frame, and the GIF has a frame for
// each state, each in the preset's colours.
TEST_F(ExportSheet, AnimationPresetFromTheMenuExportsAsAnimatedGif)
{
    // The libraries open and the styles load as at start-up: a stored style that reads as
    // damaged is then replaced by the style library's first style, as in the running program.
    InstallResourceTypeFlippers();
    ASSERT_EQ(CreateSupportFolder(), 1);
    ASSERT_EQ(OpenLibraryResourceFiles(), 0);
    LoadPreferenceStyles(kFirstStyleSetID);
    ASSERT_GE(gLibraryRefNum6, 0);
    ASSERT_EQ(NewObject(Rect { 250, 100, 330, 260 }, kPanelObject, nullptr, false, 0), 1);
    (*gTopObjectHandle)->set_active(1); // selected, as a shape just drawn is
    SetActiveObject(gTopObjectHandle);
    ASSERT_EQ(CountSelectedObjects(), 1);
    HandleMenuCommand((SInt32(kObjectStatesMenuID) << 16) | 26); // Animation Preset 1
    ASSERT_EQ(CountObjects(), 1);
    TypedHandle<AlternateStateRec> series = (*gTopObjectHandle)->alternateStatesH;
    ASSERT_TRUE(series && *series);
    EXPECT_EQ((*series)->imageSeriesType(), 2u);
    EXPECT_EQ((*series)->stateCount(), 4);

    s_shownAnimation = {};
    lv::g_dialog_shown = [](DialogRef d) {
        s_shownAnimation.shown = true;
        (void)lv::grab_window_pixels(GetDialogWindow(d), s_shownAnimation.pixels, s_shownAnimation.width,
            s_shownAnimation.height);
    };
    const std::string path = m_out + "/preset.gif";
    lv::nav::answer_next(Answer { kNavUserActionSaveAs, { path }, { ControlValue { kFormat, 100, 2 } } });
    const Point exportButton { SInt16(60 + 440), SInt16(60 + 540) };
    lv::input::mouse_down(exportButton);
    lv::input::mouse_up(exportButton);
    HandleMenuCommand((SInt32(kFileMenuID) << 16) | kFileExportGifItem);
    lv::g_dialog_shown = nullptr;
    CloseLibraryResourceFiles();
    ASSERT_TRUE(s_shownAnimation.shown);
    ASSERT_EQ(lv::last_export_result(), noErr);

    // The preview shows the shape of the first frame, not an empty page.
    ASSERT_FALSE(s_shownAnimation.pixels.empty());
    lv::test::write_png(lv::test::test_output_dir() + "/preset-animation-dialog.png",
        { s_shownAnimation.pixels.data(), s_shownAnimation.width, s_shownAnimation.height, s_shownAnimation.width });
    std::size_t coloured = 0;
    for (int y = 20; y < 290 && y < s_shownAnimation.height; ++y)
        for (int x = 20; x < 380 && x < s_shownAnimation.width; ++x) {
            const UInt32 p = s_shownAnimation.pixels[std::size_t(y * s_shownAnimation.width + x)];
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            coloured += std::max({ r, g, b }) - std::min({ r, g, b }) > 40;
        }
    EXPECT_GT(coloured, 200u) << "the dialog's preview shows the frame";

    // Four frames, each its own picture.
    std::string frames;
    ASSERT_EQ(lv::test::run_program({ "identify", "-format", "%#\n", path }, &frames), 0);
    std::vector<std::string> signatures;
    for (std::size_t at = 0, end; (end = frames.find('\n', at)) != std::string::npos; at = end + 1)
        signatures.push_back(frames.substr(at, end - at));
    ASSERT_EQ(signatures.size(), 4u) << frames;
    std::sort(signatures.begin(), signatures.end());
    EXPECT_EQ(std::unique(signatures.begin(), signatures.end()) - signatures.begin(), 4) << "the states differ";
}
