#include "documents/DocumentExport.h"

#include "documents/DocumentContentsFile.h"
#include "documents/ExportPreviews.h"
#include "documents/records/PageSetupRecord.h"
#include "documents/WholeFiles.h"
#include "export/ExportServices.h"
#include "foundation/ScopedChange.h"
#include "foundation/ImagePictures.h"
#include "foundation/QDStateSavers.h"
#include "foundation/files/ResourceReplacing.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Resources.h"
#include "model/CurrentDocument.h"
#include "model/ObjectList.h"
#include "model/ObjectScaling.h"
#include "model/Undo.h"
#include "platform/core/ByteOrder.h"
#include "platform/core/ImageLimits.h"
#include "platform/core/MacRoman.h"
#include "platform/core/PascalStrings.h"
#include "platform/media/MediaErrors.h"
#include "platform/print/PostScriptConversion.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/Menus.h"
#include "postscript/PostScriptServices.h"
#include "render/output/ClipboardPicture.h"
#include "render/page/PageGeometry.h"
#include "render/SelectionServices.h"
#include "foundation/AlertRequests.h"
#include "foundation/EventDispatch.h"
#include "model/PageViewState.h"
#include "model/ObjectPlacing.h"
#include "model/ObjectAccess.h"
#include "model/ObjectRegions.h"
#include "model/PageViewRecord.h"
#include "foundation/ProgressState.h"
#include "foundation/PreferencesRecord.h"
#include "model/WindowRefresh.h"
#include "foundation/WindowCentering.h"
#include "model/WindowTable.h"
#include "styles/ResolutionAndPreferences.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>

lv::UpwardCall<Boolean(Boolean*)> lv::eps_import_choice_dialog;

Boolean RunEPSImportChoiceDialog(Boolean* convertToPaths) { return lv::eps_import_choice_dialog(convertToPaths); }

UInt8 gOutputToFile = 1;
UInt8 gIllustratorOutput = 0;
UInt8 gExportPreviewOption = 0;
UInt8 gRasterExportOptions[3] = {};

namespace {

constexpr std::size_t kResolutionWordOffset = 36;
constexpr OSType kProgramCreator = FOUR_CHAR_CODE("ZQLX");
constexpr Size kPictFileHeaderSize = 512;
// A placed file larger than this is not a picture worth reading whole.
constexpr SInt32 kMaxPlacedFileSize = 256 * 1024 * 1024;
constexpr int kPlacedPostScriptDpi = 72;
constexpr SInt16 kPlacingDialogID = 297;
constexpr DialogItemIndex kPlacingCancelItem = 2;

OSErr g_importError = noErr;

// The alert of a file that could not be imported: it is damaged or not of a kind the
// program reads, and the document is unchanged.
constexpr SInt16 kImportFailedAlert = 400;

// A placed file that could not be read is told after the current event, as the open
// code's other notes are. Errors with an alert of their own (a full disk, a missing
// file, a shortage of memory) show it; any other is the file's own fault, which the
// generic error dialog would only give as a number (and a delayed alert not even that).
// A picture that is whole but too large is no damage: it gets words of its own, with the
// limits it went past.
void show_import_failure(OSErr err)
{
    if (err == lv::kImageTooLargeErr) {
        ShowLocalizedAlert(err, lv::image_too_large_message().c_str());
        return;
    }
    const SInt16 alert = lv::alert_for_os_error(err);
    ShowAlertDelayed(alert && alert != kGenericErrorDialog ? alert : kImportFailedAlert, 0);
}

std::string reply_path(const FileReplyRec& reply) { return lv::path_from_spec(reply.sfFile); }

// The reply's name with the extension of the type in place of its own. With `keepOwn`
// a name that has an extension keeps it: an Illustrator-form EPS the user names
// "artwork.eps" stays so.
void give_reply_extension(FileReplyRec* reply, OSType fileType, bool keepOwn = false)
{
    const std::string ext = lv::export_extension(fileType);
    if (ext.empty())
        return;
    std::string name = lv::pstring_to_std(reply->sfFile.name);
    const std::size_t dot = name.rfind('.');
    if (keepOwn && dot != std::string::npos && dot > 0 && dot + 1 < name.size())
        return;
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    name = name.substr(0, 63 - ext.size()) + ext;
    lv::set_pstring(reply->sfFile.name, name, 63);
}

// The PostScript forms: the file type written and the form.
struct PostScriptRow {
    OSType fileType;
    PostScriptForm form;
};

PostScriptRow postscript_row(OSType type, Boolean ask)
{
    if (type == FOUR_CHAR_CODE("EPSF") || type == FOUR_CHAR_CODE("TEXT"))
        return { type, PostScriptForm::Program };
    // Asked for, the Illustrator types all write the Illustrator EPS form.
    if (!ask && type == FOUR_CHAR_CODE("AICB"))
        return { type, PostScriptForm::Illustrator };
    return { FOUR_CHAR_CODE("EPSF"), PostScriptForm::Illustrator };
}

bool is_postscript_type(OSType t)
{
    return t == FOUR_CHAR_CODE("EPSF") || t == FOUR_CHAR_CODE("TEXT") || t == FOUR_CHAR_CODE("ILLU")
        || t == FOUR_CHAR_CODE("ILLS") || t == FOUR_CHAR_CODE("AICB");
}

// An exported file stands alone: no resource fork (a "._" file beside it on this system)
// for a preview picture or a Finder type that no program here reads.
OSErr export_postscript(OSType type, Boolean ask)
{
    const PostScriptRow row = postscript_row(type, ask);
    const std::string path = reply_path(gFileReply);
    gIllustratorOutput = row.form == PostScriptForm::Illustrator;
    OSErr err = ExportDocumentPostScript(path, row.fileType == FOUR_CHAR_CODE("TEXT") ? row.fileType : FOUR_CHAR_CODE("EPSF"), row.form);
    gIllustratorOutput = 0;
    return err;
}

OSErr export_raster(OSType type, SInt32 resolution)
{
    const SInt32 percent = MapResolutionToScalePercent(resolution);
    OSErr err = noErr;
    if (type == FOUR_CHAR_CODE("8BPS"))
        err = ExportPhotoshopDocument(&gFileReply.sfFile, percent, resolution, 1);
    else
        err = ExportImageFileViaImageIO(type, &gFileReply.sfFile, false, resolution, percent, gRasterExportOptions[1]);
    if (!err && gExportPreviewOption)
        err = SetFileTypeWithResourceFork(&gFileReply.sfFile, kProgramCreator, type, nullptr, 0);
    return err;
}

// Lays a decoded image's pixels (straight alpha, as a PNG keeps them) over the page's
// colour: a GIF, whose pixels are either shown or not, shows a soft shadow as the page
// does, not in its full colour. With `keepOutside`, pixels nothing was drawn on stay
// fully transparent (in the page's colour), so the GIF can leave them out.
void flatten_on_page(GWorldPtr world, bool keepOutside)
{
    PixMapHandle pm = world ? GetGWorldPixMap(world) : nullptr;
    if (!pm || GetPixDepth(pm) != 32)
        return;
    const RGBColor page = gCurDocTemplate.backColor;
    const UInt32 under[3] = { UInt32(page.blue >> 8), UInt32(page.green >> 8), UInt32(page.red >> 8) };
    const Rect b = (*pm)->bounds;
    auto* base = reinterpret_cast<UInt32*>(GetPixBaseAddr(pm));
    const long rowWords = GetPixRowBytes(pm) / 4;
    for (long y = 0; y < b.bottom - b.top; ++y)
        for (long x = 0; x < b.right - b.left; ++x) {
            UInt32& p = base[y * rowWords + x];
            const UInt32 alpha = p >> 24;
            UInt32 out = keepOutside && alpha == 0 ? 0u : 0xFF000000u;
            for (int c = 0; c < 3; ++c) {
                const UInt32 over = (p >> (8 * c)) & 0xFF;
                out |= ((over * alpha + under[c] * (255 - alpha) + 127) / 255) << (8 * c);
            }
            p = out;
        }
}

// A GIF of the page as the raster export renders it: the composited image laid over the
// page's colour, reduced to the palette of gGifColorCount colours.
OSErr export_gif(SInt32 resolution)
{
    std::string folder = "/tmp/lettrovane-gif-XXXXXX";
    if (lv::make_unique_folder(&folder) != 0)
        return ioErr;
    const std::string png = folder + "/page.png";
    FSSpec pngSpec {};
    OSErr err = lv::spec_from_path(png, &pngSpec);
    if (err == fnfErr)
        err = noErr;
    if (!err)
        err = ExportImageFileViaImageIO(FOUR_CHAR_CODE("PNGf"), &pngSpec, false, resolution,
            MapResolutionToScalePercent(resolution), 0);
    GWorldPtr world = nullptr;
    if (!err)
        err = DrawFileIntoNewGWorld(&pngSpec, &world, 32);
    if (!err && world) {
        // Soft edges and shadows are laid over the page's colour; outside the artwork the
        // page stays transparent unless the user turned the shape transparency off.
        const bool clearOutside = gGifShapeTransparency != 0;
        flatten_on_page(world, clearOutside);
        err = ExportGWorldAsGifFile(world, nullptr, &gFileReply.sfFile, nullptr, clearOutside);
    }
    if (world)
        DisposeGWorld(world);
    (void)lv::remove_path_tree(folder);
    return err;
}

// The options the placed picture takes: a picture object, or (as the preferences say) a
// panel; the picture belongs to the object afterwards.
Boolean place_or_hand_back(PicHandle picture, Boolean pictureOnly, PicHandle* outPicture)
{
    if (!picture)
        return false;
    const SInt16 mode = lv::placement_mode(gPictureImportOptions);
    if (pictureOnly || mode == kHandBackPicture || mode == kHandBackPictureAtSize) {
        if (outPicture)
            *outPicture = picture;
        else
            KillPicture(picture);
        return true;
    }
    return lv::place_picture_object(picture);
}

// A placed image file is the picture a drop or a paste of it gives: one point a pixel,
// its see-through parts laid over white. (Recorded as it was read, the alpha of a
// 32-bit picture is lost in drawing and the colour under it shows: a logo's clear
// background came out black.)
PicHandle picture_from_image_file(const FSSpec& fileSpec, OSErr* err)
{
    std::string bytes;
    *err = lv::read_whole_file(lv::path_from_spec(fileSpec), &bytes, true, std::size_t(kMaxPlacedFileSize));
    if (*err)
        return nullptr;
    PicHandle picture = lv::picture_from_image_bytes(bytes, Point { 0, 0 }, false, lv::kMaxPictureSide, err);
    if (!picture && !*err)
        *err = codecBadDataErr;
    return picture;
}

// The window that says a placed file is being drawn, with its Cancel button.
class PlacingDialog {
public:
    explicit PlacingDialog(const std::string& path)
    {
        Str255 title;
        lv::set_pstring(title, "Placing " + lv::mac_name_from_disk(lv::file_name_of(path)));
        const UInt8 empty[1] = { 0 };
        ParamText(title, empty, empty, empty);
        m_dialog = GetNewDialog(kPlacingDialogID, nullptr, WindowRef(-1));
        if (!m_dialog)
            return;
        StSaveGWorld saved;
        CenterWindowOnScreen(GetWindowPort(GetDialogWindow(m_dialog)));
        ShowWindow(GetDialogWindow(m_dialog));
        SetGWorld(GetWindowPort(GetDialogWindow(m_dialog)), nullptr);
        DrawDialog(m_dialog);
    }
    ~PlacingDialog()
    {
        if (m_dialog)
            DisposeDialog(m_dialog);
    }
    PlacingDialog(const PlacingDialog&) = delete;
    PlacingDialog& operator=(const PlacingDialog&) = delete;

    // True when the click at `where` (global) is on the Cancel button.
    bool cancel_clicked(Point where) const
    {
        WindowRef window = nullptr;
        if (!m_dialog || FindWindow(where, &window) != inContent || window != GetDialogWindow(m_dialog))
            return false;
        Rect content {};
        GetWindowBounds(window, kWindowContentRgn, &content);
        DialogItemType type = 0;
        Handle item = nullptr;
        Rect box {};
        GetDialogItem(m_dialog, kPlacingCancelItem, &type, &item, &box);
        const Point local { SInt16(where.v - content.top), SInt16(where.h - content.left) };
        return PtInRect(local, &box);
    }

private:
    DialogRef m_dialog = nullptr;
};

// Escape, or Command-period.
bool is_cancel_key(const EventRecord& event)
{
    const UInt8 c = UInt8(event.message & charCodeMask);
    const UInt16 key = UInt16((event.message & keyCodeMask) >> 8);
    return c == 0x1B || key == kVK_Escape || ((event.modifiers & cmdKey) && (c == '.' || key == kVK_ANSI_Period));
}

// Runs `work` on a thread of its own while this thread keeps answering the user: windows
// are redrawn, menus open (choosing in them does nothing until the work is over), and after
// half a second a dialog names the file. Its Cancel button, Escape and Command-period
// make `work`'s cancel test true; the answer is `work`'s once it has ended. Other clicks
// and keys are let go: the document cannot change while the file is being placed.
OSErr run_while_answering(const std::string& path, const std::function<OSErr(const std::function<bool()>&)>& work)
{
    std::atomic<bool> stop { false };
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
    OSErr result = noErr;
    std::thread worker([&] {
        const OSErr err = work([&] { return stop.load(); });
        const std::lock_guard<std::mutex> hold(lock);
        result = err;
        done = true;
        ended.notify_all();
    });
    const auto started = std::chrono::steady_clock::now();
    std::unique_ptr<PlacingDialog> dialog;
    for (;;) {
        {
            std::unique_lock<std::mutex> hold(lock);
            if (ended.wait_for(hold, std::chrono::milliseconds(15), [&] { return done; }))
                break;
        }
        if (!dialog && std::chrono::steady_clock::now() - started > std::chrono::milliseconds(500))
            dialog = std::make_unique<PlacingDialog>(path);
        if (!stop && CheckForUserCancel(false))
            stop = true;
        EventRecord event {};
        // Keys are taken too: the event layer drops what the mask leaves out, and a cancel
        // key among them must count.
        if (!WaitNextEvent(updateMask | activMask | mDownMask | keyDownMask | autoKeyMask, &event, 1, nullptr))
            continue;
        switch (event.what) {
        case keyDown:
        case autoKey:
            if (is_cancel_key(event))
                stop = true;
            break;
        case updateEvt:
        case activateEvt:
            DispatchClassicEvent(&event);
            break;
        case mouseDown: {
            WindowRef window = nullptr;
            if (dialog && dialog->cancel_clicked(event.where))
                stop = true;
            else if (FindWindow(event.where, &window) == inMenuBar) {
                (void)MenuSelect(event.where); // a command waits until the file is placed
                HiliteMenu(0);
            }
            break;
        }
        default:
            break;
        }
    }
    worker.join();
    // The keys that cancelled are used up here, not handed to the document afterwards.
    if (stop)
        FlushEvents(keyDownMask | keyUpMask | autoKeyMask, 0);
    return result;
}

// PostScript from outside runs only inside Ghostscript's safe mode: it is drawn into a
// private PNG that the program then reads as an image.
PicHandle picture_from_postscript(const std::string& path, OSErr* err)
{
    std::string folder = "/tmp/lettrovane-place-XXXXXX";
    if (lv::make_unique_folder(&folder) != 0) {
        *err = ioErr;
        return nullptr;
    }
    const std::string png = folder + "/placed.png";
    // Ghostscript runs as long as the file asks, up to its limits, on a thread of its
    // own: the program keeps answering, and the user can stop it.
    *err = run_while_answering(path, [&](const std::function<bool()>& cancelled) {
        return lv::render_postscript_to_png(path, png, kPlacedPostScriptDpi, nullptr, cancelled);
    });
    PicHandle picture = nullptr;
    FSSpec fileSpec {};
    if (!*err && (*err = lv::spec_from_path(png, &fileSpec)) == noErr)
        picture = picture_from_image_file(fileSpec, err);
    (void)lv::remove_path_tree(folder);
    return picture;
}

// The first bytes of a file (fewer when it is shorter); empty when it cannot be read.
std::string file_head(const std::string& path, std::size_t count)
{
    return lv::read_file_start(path, count);
}

std::string lower_extension(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = path.substr(dot + 1);
    for (char& c : ext)
        c = char(std::tolower(UInt8(c)));
    return ext;
}

bool is_image_type(OSType t)
{
    return t == FOUR_CHAR_CODE("PNGf") || t == FOUR_CHAR_CODE("JPEG") || t == FOUR_CHAR_CODE("TIFF")
        || t == FOUR_CHAR_CODE("GIFf") || t == FOUR_CHAR_CODE("PICT") || t == FOUR_CHAR_CODE("8BPS");
}

// An image imported into a document goes where the user is looking: the objects it made
// are centred on the middle of the part of the page the window shows (of the window's
// view when no page is in sight), whatever its scroll: the page's top-left corner is
// often out of sight. Their alternate states go with them.
void centre_in_view(const std::vector<ObjectRecHandle>& before)
{
    WindowControlBlock* block = gCurDocControlBlock;
    const ScalingScrollerData* data = block && block->wWindowKind == kDocumentWindowKind
        ? ResolveScalingScrollerData(block->wDocumentWindow.wScalingScrollerData)
        : nullptr;
    if (!data || EmptyRect(&data->pageViewBounds))
        return;
    std::vector<ObjectRecHandle> made;
    Rect bounds {};
    for (ObjectRecHandle h : lv::list_objects())
        if (std::find(before.begin(), before.end(), h) == before.end()) {
            if (made.empty())
                bounds = (*h)->rect;
            else
                UnionRect(&bounds, &(*h)->rect, &bounds);
            made.push_back(h);
        }
    if (made.empty())
        return;
    // Window points become page points as a drop's do: less the page's place in the window.
    SInt32 pageH = 0, pageV = 0;
    ReadScrollerControlValues(data, &pageH, &pageV);
    const auto clamp16 = [](SInt32 x) { return SInt16(std::clamp<SInt32>(x, -32000, 32000)); };
    Rect view { clamp16(data->pageViewBounds.top - pageV), clamp16(data->pageViewBounds.left - pageH),
        clamp16(data->pageViewBounds.bottom - pageV), clamp16(data->pageViewBounds.right - pageH) };
    // Of the view, the part that shows the page: a picture comes onto the page when any of
    // it is in sight.
    Rect onPage {};
    if (SectRect(&view, &gPageViewRect, &onPage))
        view = onPage;
    const SInt32 centreH = (SInt32(view.left) + view.right) / 2;
    const SInt32 centreV = (SInt32(view.top) + view.bottom) / 2;
    const SInt16 dh = clamp16(centreH - (SInt32(bounds.left) + bounds.right) / 2);
    const SInt16 dv = clamp16(centreV - (SInt32(bounds.top) + bounds.bottom) / 2);
    if (!dh && !dv)
        return;
    for (ObjectRecHandle h : made) {
        OffsetObject(h, dh, dv);
        if (IsDrawableKind((*h)->type()))
            lv::for_each_state(h, [&](ObjectRecHandle state) { OffsetObject(state, dh, dv); });
    }
    gSelectionRect = (*made.front())->totalImageRect;
    for (ObjectRecHandle h : made)
        UnionRect(&gSelectionRect, &(*h)->totalImageRect, &gSelectionRect);
}

// The document's setup follows the image it was opened from: a custom page of the
// image's size named after the file.
void set_image_page(const std::string& path, Point page)
{
    DocTemplate& t = gCurDocTemplate;
    const std::u16string name = lv::utf8_to_utf16(path.substr(path.find_last_of('/') + 1));
    t.templateName = {};
    t.templateName.length = UInt16(std::min<std::size_t>(name.size(), 255));
    std::copy_n(name.begin(), t.templateName.length, t.templateName.unicode);
    t.imageType = 2;
    t.set_customSizeDocBasis(0);
    t.imageIDType = 6;
    t.docSetupDocKind = 8;
    const Rect r { 0, 0, page.v, page.h };
    t.foldUpDescription.templateBounds = t.overallBounds = t.businessBounds = r;
    gPageSize = page;
    RecomputePageViewRects();
}

bool is_illustrator_text(Handle text)
{
    const Size size = GetHandleSize(text);
    const std::string_view head(*text, std::size_t(std::min<Size>(size, 4096)));
    return head.find("%%Creator: Adobe Illustrator") != std::string_view::npos
        || head.find("Adobe_Illustrator") != std::string_view::npos || head.find("%%AI") != std::string_view::npos;
}

}

SInt32 lv::export_resolution_preference()
{
    UInt16 word;
    std::memcpy(&word, gPreferencesRecord + kResolutionWordOffset, 2);
    return word >> 5;
}

void lv::set_export_resolution_preference(SInt32 dpi)
{
    UInt16 word;
    std::memcpy(&word, gPreferencesRecord + kResolutionWordOffset, 2);
    word = UInt16(((UInt32(dpi) & 0x7FF) << 5) | (word & 0x1F));
    std::memcpy(gPreferencesRecord + kResolutionWordOffset, &word, 2);
}

std::string lv::export_extension(OSType t)
{
    switch (t) {
    case FOUR_CHAR_CODE("PNGf"): return ".png";
    case FOUR_CHAR_CODE("JPEG"): return ".jpg";
    case FOUR_CHAR_CODE("TIFF"): return ".tif";
    case FOUR_CHAR_CODE("8BPS"): return ".psd";
    case FOUR_CHAR_CODE("GIFf"): return ".gif";
    case FOUR_CHAR_CODE("html"): return ".html";
    case FOUR_CHAR_CODE("PDFf"): return ".pdf";
    case FOUR_CHAR_CODE("PICT"): return ".pict";
    case FOUR_CHAR_CODE("EPSF"): return ".eps";
    case FOUR_CHAR_CODE("TEXT"): return ".ps";
    case FOUR_CHAR_CODE("ILLU"):
    case FOUR_CHAR_CODE("ILLS"):
    case FOUR_CHAR_CODE("AICB"): return ".ai";
    default: return "";
    }
}

OSErr lv::last_import_error() { return g_importError; }

std::string lv::image_too_large_message()
{
    // "30,000" rather than "30000": the limits as a reader writes numbers.
    auto grouped = [](std::size_t n) {
        std::string digits = std::to_string(n);
        for (std::size_t i = digits.size(); i > 3; i -= 3)
            digits.insert(i - 3, ",");
        return digits;
    };
    return "The picture is too large for Lettrovane. It can take pictures of at most " + grouped(lv::kMaxImageSide)
        + " pixels a side and " + grouped(lv::kMaxImagePixels / 1000000) + " million pixels in all. The document is "
        "unchanged.";
}

SInt32 lv::import_eps_paths(Handle text)
{
    const SInt32 before = CountLiveObjects();
    (void)ImportEPSPathsFromHandle(ObjectRecHandle {}, text); // what it made is counted below
    return CountLiveObjects() - before;
}

std::string lv::selection_eps_bytes()
{
    // The writer works on files: it writes into a folder of our own, so no other user's
    // file in the shared temporary folder can stand in its place, and the folder goes
    // once the bytes are read.
    std::string folder = lv::join_path(lv::temporary_directory(), "lettrovane-eps-XXXXXX");
    if (lv::make_unique_folder(&folder) != 0)
        return {};
    const std::string path = folder + "/Selection.eps";
    std::string eps;
    if (ExportDocumentPostScript(path, FOUR_CHAR_CODE("EPSF"), PostScriptForm::Illustrator, true) == noErr) {
        std::ifstream in(path, std::ios::binary);
        eps.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof())
            eps.clear();
    }
    (void)lv::remove_path_tree(folder); // a leftover in the temporary folder harms nothing
    return eps;
}

OSType lv::placed_file_type(const std::string& path)
{
    FSSpec fileSpec {};
    FInfo info {};
    if (lv::spec_from_path(path, &fileSpec) == noErr && FSpGetFInfo(&fileSpec, &info) == noErr && info.fdType != 0)
        return info.fdType;
    const std::string head = file_head(path, 8);
    auto starts = [&](std::string_view magic) { return head.compare(0, magic.size(), magic) == 0; };
    if (starts("\x89PNG\r\n\x1a\n"))
        return FOUR_CHAR_CODE("PNGf");
    if (starts("\xFF\xD8\xFF"))
        return FOUR_CHAR_CODE("JPEG");
    if (starts(std::string_view("II*\0", 4)) || starts(std::string_view("MM\0*", 4)))
        return FOUR_CHAR_CODE("TIFF");
    if (starts("GIF87a") || starts("GIF89a"))
        return FOUR_CHAR_CODE("GIFf");
    if (starts("8BPS"))
        return FOUR_CHAR_CODE("8BPS");
    if (starts("%PDF"))
        return FOUR_CHAR_CODE("PDF ");
    if (starts("\xC5\xD0\xD3\xC6") || starts("%!PS-Adobe") || starts("%!"))
        return lower_extension(path) == "ps" ? FOUR_CHAR_CODE("TEXT") : FOUR_CHAR_CODE("EPSF");
    const std::string ext = lower_extension(path);
    if (ext == "pict" || ext == "pct")
        return FOUR_CHAR_CODE("PICT");
    return 0;
}

OSErr lv::open_foreign_file(const std::string& path, Boolean importing)
{
    const OSType type = placed_file_type(path);
    const bool postscript = type == FOUR_CHAR_CODE("EPSF") || type == FOUR_CHAR_CODE("TEXT")
        || type == FOUR_CHAR_CODE("PDF ");
    if (!postscript && !is_image_type(type)) {
        g_importError = codecBadDataErr;
        show_import_failure(g_importError);
        return g_importError;
    }
    gImportReply = {};
    if (OSErr err = lv::spec_from_path(path, &gImportReply.sfFile))
        return err;
    gImportReply.sfGood = 1;
    // Ghostscript reads PDF as it reads PostScript: both are placed as their drawing.
    gImportReply.sfType = type == FOUR_CHAR_CODE("PDF ") ? FOUR_CHAR_CODE("EPSF") : type;
    if (importing || postscript) {
        const std::vector<ObjectRecHandle> before = lv::list_objects();
        if (!ImportPlacedFile(nullptr, false, nullptr, false))
            return last_import_error();
        // A PostScript file's paths keep the places its own coordinates give them.
        if (importing && !postscript)
            centre_in_view(before);
        return noErr;
    }

    // An image opened as a document: its page is the image at the image's resolution,
    // and the picture covers it.
    PicHandle picture = nullptr;
    if (type == FOUR_CHAR_CODE("PNGf") || type == FOUR_CHAR_CODE("JPEG") || type == FOUR_CHAR_CODE("TIFF")
        || type == FOUR_CHAR_CODE("8BPS")) {
        std::string bytes;
        OSErr err = lv::read_whole_file(path, &bytes);
        if (!err) {
            // The picture is recorded in a private port whose clip lets all of it through.
            StSaveGWorld saved;
            GWorldPtr scratch = nullptr;
            const Rect one { 0, 0, 1, 1 };
            if (NewGWorld(&scratch, 32, &one, nullptr, nullptr, 0) == noErr && scratch) {
                SetGWorld(scratch, nullptr);
                const Rect wide { -32000, -32000, 32000, 32000 };
                ClipRect(&wide);
                // The same images a File > Import places: the readers' limits alone.
                picture = lv::picture_from_image_bytes(bytes, Point { 0, 0 }, true, lv::kMaxPictureSide, &err);
                saved.Restore();
                DisposeGWorld(scratch);
            }
        }
        if (!picture) {
            g_importError = err ? err : OSErr(codecBadDataErr);
            show_import_failure(g_importError);
            return g_importError;
        }
    } else if (!ImportPlacedFile(nullptr, true, &picture, false) || !picture) {
        return last_import_error() ? last_import_error() : OSErr(pictureDataErr);
    }
    Rect frame {};
    QDGetPictureBounds(picture, &frame);
    // The page is the picture at its resolution, within the page limit: a picture larger
    // than that is drawn smaller, its proportions kept, so that it still covers its page
    // exactly and none of it hangs over. Its pixels are all kept.
    const SInt32 width = std::max<SInt32>(SInt32(frame.right) - frame.left, 1);
    const SInt32 height = std::max<SInt32>(SInt32(frame.bottom) - frame.top, 1);
    const double scale = std::min(1.0, double(kMaximumPageExtent) / double(std::max(width, height)));
    const auto extent = [&](SInt32 size) {
        return SInt16(std::clamp<SInt32>(SInt32(std::lround(size * scale)), 1, kMaximumPageExtent));
    };
    const Point page { extent(height), extent(width) };
    set_image_page(path, page);
    if (!lv::place_picture_object(picture))
        return pictureDataErr;
    if (scale < 1) {
        ObjectRecHandle h = gTopObjectHandle;
        const Rect natural = (*h)->rect;
        const Rect fitted { natural.top, natural.left, SInt16(natural.top + page.v), SInt16(natural.left + page.h) };
        ScaleObjectBetweenRects(h, fitted, natural);
        RecalcObjectBounds(h);
        gSelectionRect = (*h)->totalImageRect;
    }
    gFileIsDirty = 0;
    return noErr;
}

void lv::reset_document_export()
{
    gFileReply = {};
    gImportReply = {};
    gOutputToFile = 1;
    gIllustratorOutput = 0;
    gExportPreviewOption = 0;
    std::memset(gRasterExportOptions, 0, sizeof gRasterExportOptions);
    g_importError = noErr;
}

OSErr WritePictFile(SInt16, Boolean, SInt32, SInt32, SInt32 pictKind, Boolean finish, SInt32, SInt32)
{
    const std::string path = reply_path(gFileReply);
    OSErr err = noErr;
    if (pictKind >= 2) {
        err = WritePictViaBitmapContext(path);
    } else {
        PicHandle picture = nullptr;
        if (!CopySelectionToScrap(&picture, 0, 0, 100, 0, true, false, 0, 100, false) || !picture)
            return memFullErr;
        std::string file(std::size_t(kPictFileHeaderSize), '\0');
        file.append(reinterpret_cast<const char*>(*picture), std::size_t(GetHandleSize(picture)));
        KillPicture(picture);
        err = lv::write_file_atomically(path, file);
    }
    if (!err && finish)
        err = SetFileTypeWithResourceFork(&gFileReply.sfFile, kProgramCreator, FOUR_CHAR_CODE("PICT"), nullptr, 0);
    return err;
}

Boolean ExportDocumentAsFileType(Boolean preview, Boolean ask, OSType fileType)
{
    const FileReplyRec savedReply = gFileReply;
    ResetUndo();
    OSErr err = noErr;
    short operation = 1;
    if (!gOutputToFile) {
        operation = 2;
        gRasterExportOptions[0] = 0;
        err = RunPrintJob(PrintJobOptions {});
    } else {
        SInt32 resolution = 72;
        if (ask) {
            gFileReply.sfGood = 1;
            gFileReply.sfType = fileType;
            if (fileType != FOUR_CHAR_CODE("TEXT"))
                give_reply_extension(&gFileReply, fileType, is_postscript_type(fileType));
            // A resolution the menu does not offer exports at 72 dpi; the user's setting
            // itself is left as it is.
            resolution = MenuItemToResolution(ResolutionToMenuItem(lv::export_resolution_preference()));
        }
        switch (fileType) {
        case FOUR_CHAR_CODE("PNGf"):
        case FOUR_CHAR_CODE("JPEG"):
        case FOUR_CHAR_CODE("TIFF"):
        case FOUR_CHAR_CODE("8BPS"):
            err = export_raster(fileType, resolution);
            break;
        case FOUR_CHAR_CODE("PICT"):
            err = WritePictFile(1, false, 100, 0, gPictExportKind, gExportPreviewOption, 0, 100);
            break;
        case FOUR_CHAR_CODE("GIFf"):
            err = export_gif(resolution);
            break;
        case FOUR_CHAR_CODE("html"):
            // The web export tells its own failure.
            if (ExportWebPageFromSave(ask) != noErr) {
                gFileReply = savedReply;
                return false;
            }
            break;
        case FOUR_CHAR_CODE("PDFf"):
            // The PDF writer tells its own failure.
            err = SavePrintJobAsPDF(reply_path(gFileReply));
            if (err) {
                gFileReply = savedReply;
                return false;
            }
            break;
        default:
            if (!is_postscript_type(fileType)) {
                // No writer for the type: nothing is written and nothing to tell.
                gFileReply = savedReply;
                return false;
            }
            err = export_postscript(fileType, ask);
            break;
        }
    }
    gIllustratorOutput = 0;
    if (gOutputToFile)
        gFileReply = err ? savedReply : gFileReply;
    if (err)
        ShowFileErrorAlert(err, operation, false);
    return err == noErr;
}

void PrintDocumentCommand()
{
    const lv::ScopedChange printing(gOutputToFile, UInt8(0));
    (void)ExportDocumentAsFileType(false, true, 0); // a failure was shown by the export
}

Boolean ImportPlacedFile(const FSRef*, Boolean pictureOnly, PicHandle* outPicture, Boolean ask)
{
    if (outPicture)
        *outPicture = nullptr;
    g_importError = noErr;
    SInt32 length = 0;
    OSErr err = GetReplyFileLength(&gImportReply, &length);
    if (err || length <= 0 || length > kMaxPlacedFileSize) {
        g_importError = err ? err : OSErr(length > 0 ? memFullErr : eofErr);
        show_import_failure(g_importError);
        return false;
    }
    const OSType type = gImportReply.sfType;
    // Pictures are placed as the user asks; PostScript and GIF files ask on their own way.
    const bool postscript = type == FOUR_CHAR_CODE("EPSF") || type == FOUR_CHAR_CODE("TEXT");
    if (ask && !postscript && type != FOUR_CHAR_CODE("GIFf")) {
        lv::set_import_option_field(&gPictureImportOptions, 2);
        if (!RunPictureImportOptionsDialog(&gPictureImportOptions, true, false, true, false)) {
            g_importError = userCanceledErr;
            return false;
        }
        lv::copy_convert_to_panel_preference(gPictureImportOptions);
    }
    PicHandle picture = nullptr;
    if (type == FOUR_CHAR_CODE("PNTG")) {
        // No reader for MacPaint pictures: nothing is placed.
        g_importError = unimpErr;
    } else if (type == FOUR_CHAR_CODE("PICT") || type == FOUR_CHAR_CODE("EPSF") || type == FOUR_CHAR_CODE("TEXT")) {
        Handle bytes = NewHandle(0);
        err = bytes ? ReadWholeFileFromReply(bytes, &gImportReply) : OSErr(memFullErr);
        if (!err && type == FOUR_CHAR_CODE("PICT")) {
            // A picture file is its 512-byte header and a picture of at least a size word and frame.
            const Size size = GetHandleSize(bytes);
            if (size < kPictFileHeaderSize + 10)
                err = eofErr;
            else {
                std::memmove(*bytes, *bytes + kPictFileHeaderSize, std::size_t(size - kPictFileHeaderSize));
                SetHandleSize(bytes, size - kPictFileHeaderSize);
                if (lv::check_picture_bytes(reinterpret_cast<const UInt8*>(*bytes), std::size_t(GetHandleSize(bytes))))
                    err = pictureDataErr;
            }
            if (!err) {
                picture = PicHandle(bytes);
                bytes = nullptr;
            }
        } else if (!err) {
            Boolean asPaths = true;
            if (!pictureOnly && is_illustrator_text(bytes) && !RunEPSImportChoiceDialog(&asPaths)) {
                // Cancelled: the file is not placed at all.
                DisposeHandle(bytes);
                g_importError = userCanceledErr;
                return false;
            }
            if (!pictureOnly && asPaths && is_illustrator_text(bytes)) {
                InvalidateFrontDocumentWindow(0);
                SelectAllObjects(false);
                const SInt32 made = lv::import_eps_paths(bytes);
                DisposeHandle(bytes);
                gFileIsDirty = 1;
                if (made > 0)
                    return true;
                g_importError = pictureDataErr;
                show_import_failure(g_importError);
                return false;
            }
            picture = picture_from_postscript(reply_path(gImportReply), &err);
        }
        if (bytes)
            DisposeHandle(bytes);
        g_importError = err;
    } else if (type == FOUR_CHAR_CODE("GIFf")) {
        // The GIF reader places its pictures itself: an animation becomes one object
        // with a state for each of its later images.
        CTabHandle table = GetCTable(8);
        if (!table)
            g_importError = memFullErr;
        else {
            const SInt32 before = CountLiveObjects();
            const SInt16 status = ImportGifFile(&gImportReply.sfFile, table, nullptr, nullptr,
                pictureOnly ? &picture : outPicture, pictureOnly, ask);
            DisposeCTable(table);
            g_importError = status == noErr ? OSErr(noErr) : status > 0 ? OSErr(codecBadDataErr) : OSErr(status);
            if (!pictureOnly) {
                if (CountLiveObjects() > before) {
                    gFileIsDirty = 1;
                    RecomputePageViewRects();
                    return true;
                }
                if (!g_importError && outPicture && *outPicture)
                    return true; // handed back, as the options asked
            }
        }
    } else {
        picture = picture_from_image_file(gImportReply.sfFile, &err);
        g_importError = err;
    }
    if (!picture) {
        if (!g_importError)
            g_importError = pictureDataErr;
        if (g_importError != userCanceledErr) // the user stopped it: nothing to tell
            show_import_failure(g_importError);
        return false;
    }
    const Boolean placed = place_or_hand_back(picture, pictureOnly, outPicture);
    if (placed && !pictureOnly)
        gFileIsDirty = 1;
    return placed;
}
