#include "shell/window/ExportSheet.h"

#include "documents/DocumentServices.h"
#include "export/ExportServices.h"
#include "foundation/files/FileHelpers.h"
#include "foundation/files/FileReplies.h"
#include "model/CurrentDocument.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/FileSystem.h"
#include "platform/media/MovieWriter.h"
#include "platform/toolbox/Sound.h"
#include "shell/window/ErrorAlerts.h"
#include "foundation/ScopedChange.h"
#include "foundation/PreferencesRecord.h"
#include "shell/window/SaveAsSheet.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"
#include "styles/StyleServices.h"
#include "model/CurrentObject.h"
#include "styles/ResolutionAndPreferences.h"

#include <string>
#include <vector>

RGBColor gBackgroundSwatchColor {};
SInt32& gExportMaskMode = gSavePanelFormatChoice;
UInt8& gExportOptionFDsz = gSavePanelOptionBox;
UInt8 gExportOptionVKan = 0;

namespace {

using lv::nav::CustomControl;

constexpr OSType kResolutionPopup = FOUR_CHAR_CODE("Reso");
constexpr OSType kColourPopup = FOUR_CHAR_CODE("Clrs");
constexpr OSType kPreviewBox = FOUR_CHAR_CODE("THMb");
constexpr OSType kFormatPopup = FOUR_CHAR_CODE("Frmt");
constexpr SInt16 kResolutionItems = 13;
constexpr SInt16 kColourItems = 17;

// What the GIF sheet writes: the page as one image, or one of the forms of the
// document's animation and buttons.
enum : SInt16 { kStillGif = 1, kAnimatedGif, kWebPage, kMpeg4Movie, kQuickTimeMovie };

std::vector<std::string> format_items()
{
    return { "GIF image", "Animated GIF", "Web page", "Movie (MPEG-4)", "Movie (QuickTime)" };
}

OSErr g_lastResult = userCanceledErr;
OSType g_lastType = 0;

// The sheet's record, from its start until it terminates.
struct ExportSheetContext {
    WindowControlBlock* block = nullptr;
    NavDialogRef dialog = nullptr;
    OSType fileType = 0;
    SInt16 resolutionItem = 1;
    SInt16 resolution = 72;
    SInt16 colourItem = 1;
    SInt16 colourCount = 256;
    SInt16 formatItem = kStillGif;
};

bool is_raster_type(OSType t)
{
    return t == FOUR_CHAR_CODE("PNGf") || t == FOUR_CHAR_CODE("JPEG") || t == FOUR_CHAR_CODE("TIFF")
        || t == FOUR_CHAR_CODE("8BPS") || t == FOUR_CHAR_CODE("GIFf");
}

bool keeps_preview(OSType t) { return t != FOUR_CHAR_CODE("PDFf") && t != FOUR_CHAR_CODE("GIFf"); }

std::vector<std::string> resolution_items()
{
    std::vector<std::string> items;
    for (SInt16 i = 1; i <= kResolutionItems; ++i)
        items.push_back(std::to_string(MenuItemToResolution(i)) + " dpi");
    return items;
}

std::vector<std::string> colour_items()
{
    std::vector<std::string> items;
    for (SInt16 i = 1; i <= kColourItems; ++i)
        items.push_back(std::to_string(GifColorCountForItem(i)) + " colours");
    return items;
}

// The controls of the type's custom area. Only options that the export of the type
// reads are offered.
std::vector<CustomControl> custom_area_controls(ExportSheetContext* context)
{
    std::vector<CustomControl> controls;
    const OSType type = context->fileType;
    if (is_raster_type(type)) {
        context->resolution = SInt16(lv::export_sheet_start_resolution());
        context->resolutionItem = ResolutionToMenuItem(context->resolution);
        CustomControl reso { kResolutionPopup, 100, CustomControl::Kind::Popup, "Resolution:", resolution_items(),
            context->resolutionItem, 0 };
        controls.push_back(std::move(reso));
    }
    if (type == FOUR_CHAR_CODE("GIFf")) {
        context->formatItem = kStillGif;
        CustomControl format { kFormatPopup, 100, CustomControl::Kind::Popup, "Format:", format_items(),
            context->formatItem, 0 };
        controls.push_back(std::move(format));
        // Every sheet starts from the full palette.
        context->colourCount = 256;
        context->colourItem = lv::colour_count_item(context->colourCount);
        CustomControl colours { kColourPopup, 100, CustomControl::Kind::Popup, "Colours:", colour_items(),
            context->colourItem, 0 };
        controls.push_back(std::move(colours));
    }
    if (keeps_preview(type)) {
        CustomControl preview { kPreviewBox, 100, CustomControl::Kind::CheckBox, "Include a preview", {},
            gExportPreviewOption ? 1 : 0, 0 };
        controls.push_back(std::move(preview));
    }
    return controls;
}

// The options as the user left them at the confirming action.
void keep_options(ExportSheetContext* context)
{
    SInt32 value = 0;
    if (lv::nav::custom_control_value(context->dialog, kResolutionPopup, 100, &value)) {
        context->resolutionItem = SInt16(value);
        context->resolution = SInt16(MenuItemToResolution(context->resolutionItem));
        lv::set_export_resolution_preference(context->resolution);
    }
    if (lv::nav::custom_control_value(context->dialog, kColourPopup, 100, &value)) {
        context->colourItem = SInt16(value);
        context->colourCount = GifColorCountForItem(context->colourItem);
        gGifColorCountItem = context->colourItem;
        gGifColorCount = context->colourCount;
    }
    if (lv::nav::custom_control_value(context->dialog, kPreviewBox, 100, &value))
        gExportPreviewOption = value ? 1 : 0;
    if (lv::nav::custom_control_value(context->dialog, kFormatPopup, 100, &value))
        context->formatItem = SInt16(value);
}

// The chosen name with the extension of what is written in place of the sheet's own.
std::string with_extension(std::string name, const char* extension)
{
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name + extension;
}

// The animation forms: the animated GIF through the animation export dialog, which asks
// its settings and can be cancelled; the movies at the sheet's resolution, as the other
// pictures are (72 dpi gives one pixel a point). A document without
// an animation has nothing to write: paramErr, said here in words rather than as a number.
// Every failure is told here.
OSErr export_animation(SInt16 format, const FSSpec& target)
{
    std::vector<SInt32> times;
    if (lv::animation_export_times(times) != noErr) {
        ShowLocalizedAlert(1, "No animation");
        return paramErr;
    }
    OSErr err = noErr;
    if (format == kAnimatedGif)
        err = RunAnimationExportDialog(&target, true);
    else
        err = ExportAnimationMovie(&target, format == kMpeg4Movie ? lv::MovieCodec::H264 : lv::MovieCodec::Animation,
            MapResolutionToScalePercent(lv::export_sheet_start_resolution()));
    // An export that answers success has written its file; one that did not is a failure
    // the user hears of, never a silent nothing.
    std::uint64_t written = 0;
    if (err == noErr && lv::regular_file_size(lv::path_from_spec(target), &written) && written == 0) {
        ShowLocalizedAlert(ioErr, "Write error format");
        return ioErr;
    }
    if (err && err != userCanceledErr)
        ShowFileErrorAlert(err, 1, true);
    return err;
}

// A reply whose destination cannot be read writes nothing, and says so.
OSErr tell_unreadable_reply(OSErr err)
{
    ShowFileErrorAlert(err, 1, true);
    return err;
}

// Writes the document to the chosen place as the sheet's type. Each failure is told
// where it is met: here when the reply cannot be read, by the export otherwise.
OSErr export_to_reply(ExportSheetContext* context, NavReplyRecord* reply)
{
    std::string folder, name;
    if (OSErr err = lv::put_reply_destination(reply, &folder, &name))
        return tell_unreadable_reply(err);
    MakeDocumentCurrent(context->block, false);
    OSType fileType = context->fileType;
    if (fileType == FOUR_CHAR_CODE("GIFf")) {
        switch (context->formatItem) {
        case kWebPage: fileType = FOUR_CHAR_CODE("html"); break;
        case kMpeg4Movie: name = with_extension(name, ".mp4"); break;
        case kQuickTimeMovie: name = with_extension(name, ".mov"); break;
        default: break;
        }
    }
    FSSpec target {};
    if (OSErr err = lv::spec_from_path(folder + "/" + name, &target); err && err != fnfErr)
        return tell_unreadable_reply(err);
    if (fileType == FOUR_CHAR_CODE("GIFf") && context->formatItem != kStillGif)
        return export_animation(context->formatItem, target);
    const FileReplyRec saved = gFileReply;
    gFileReply = {};
    gFileReply.sfGood = 1;
    gFileReply.sfFile = target;
    gFileReply.sfType = fileType;
    Boolean written = false;
    {
        const lv::ScopedChange toFile(gOutputToFile, UInt8(1));
        written = ExportDocumentAsFileType(false, true, fileType);
    }
    if (!written)
        gFileReply = saved;
    else
        (void)NavCompleteSave(reply, kNavTranslateInPlace); // nothing left to do on Linux
    return written ? OSErr(noErr) : OSErr(ioErr);
}

}

const char* lv::export_custom_area(OSType fileType)
{
    switch (fileType) {
    case FOUR_CHAR_CODE("TIFF"): return "TIFF Custom Area";
    case FOUR_CHAR_CODE("PNGf"): return "PNG Custom Area";
    case FOUR_CHAR_CODE("GIFf"): return "GIF Custom Area";
    case FOUR_CHAR_CODE("html"): return "Web Custom Area";
    case FOUR_CHAR_CODE("PDFf"): return "PDF Custom Area";
    case FOUR_CHAR_CODE("SWF "): return "SWF Custom Area";
    case FOUR_CHAR_CODE("PICT"): return "PICT Custom Area";
    case FOUR_CHAR_CODE("EPSF"): return "EPSF Custom Area";
    case FOUR_CHAR_CODE("ILLU"):
    case FOUR_CHAR_CODE("ILLS"):
    case FOUR_CHAR_CODE("AICB"): return "ILLU Custom Area";
    default: return "JPEG Custom Area";
    }
}

SInt16 lv::colour_count_item(SInt32 colours)
{
    for (SInt16 item = 1; item <= kColourItems; ++item)
        if (GifColorCountForItem(item) == colours)
            return item;
    return 1;
}

SInt32 lv::export_sheet_start_resolution()
{
    const SInt32 dpi = export_resolution_preference();
    return dpi < 72 || dpi > 2400 ? 72 : dpi;
}

OSErr lv::last_export_result() { return g_lastResult; }

OSType lv::last_export_type() { return g_lastType; }

void lv::reset_export_sheet()
{
    g_lastResult = userCanceledErr;
    g_lastType = 0;
    gBackgroundSwatchColor = {};
    gExportOptionVKan = 0;
    ResetGifExportSettings();
}

void ExportDialogEventProc(NavEventCallbackMessage message, NavCBRecPtr parms, void* userData)
{
    auto* context = static_cast<ExportSheetContext*>(userData);
    if (!context)
        return;
    switch (message) {
    case kNavCBStart:
        // The type's own area; a type without one shows the JPEG area but is still
        // written as itself.
        (void)lv::nav::add_custom_controls(context->dialog, custom_area_controls(context)); // the sheet is live here
        // The export goes beside the document, not where the last dialog happened to be.
        lv::show_document_folder(parms->context, context->block);
        break;
    case kNavCBPopupMenuSelect:
        SysBeep(1);
        break;
    case kNavCBTerminate:
        lv::end_sheet_loop(context->block);
        NavDialogDispose(context->dialog);
        delete context;
        break;
    case kNavCBUserAction: {
        keep_options(context);
        if (NavDialogGetUserAction(parms->context) != kNavUserActionSaveAs) {
            g_lastResult = userCanceledErr;
            lv::end_sheet_loop(context->block);
            break;
        }
        lv::end_sheet_loop(context->block);
        NavReplyRecord reply;
        OSErr err = OSErr(NavDialogGetReply(parms->context, &reply));
        if (err)
            (void)tell_unreadable_reply(err); // the error is kept below
        else
            err = reply.validRecord ? export_to_reply(context, &reply) : OSErr(userCanceledErr);
        NavDisposeReply(&reply);
        g_lastResult = err;
        break;
    }
    default:
        break;
    }
}

OSStatus RunExportDialog(WindowControlBlock* block, SInt32, OSType fileType)
{
    g_lastResult = userCanceledErr;
    g_lastType = fileType;
    NavDialogCreationOptions options;
    std::string name;
    OSStatus err = lv::sheet_options_for_window(block, &options, &name);
    if (err)
        return err;
    options.windowTitle = lv::cfstring_create_utf8("Export \u201C" + name + "\u201D");
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    options.saveFileName = lv::cfstring_create_utf8(name + lv::export_extension(fileType));
    auto* context = new ExportSheetContext;
    context->block = block;
    context->fileType = fileType;
    gBackgroundSwatchColor = block == gCurDocControlBlock ? gCurDocTemplate.backColor
                                                           : block->wDocumentWindow.wDocTemplate.backColor;
    bool created = false;
    err = lv::run_put_sheet(&options, fileType, ExportDialogEventProc, context, &context->dialog, &created);
    // Once made, the context is freed when the sheet terminates.
    if (!created)
        delete context;
    return err;
}
