#include "shell/window/OpenDialog.h"

#include "documents/DocumentServices.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Files.h"
#include "platform/toolbox/AppleEvents.h"

#include <cstdio>
#include <cstring>

namespace {

std::string lower_extension(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = path.substr(dot + 1);
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// The kinds of file the program reads, told by their first bytes alone.
bool has_known_signature(const std::string& path)
{
    const std::string head = lv::read_file_start(path, 12);
    if (head.size() < 4)
        return false;
    auto starts = [&](const char* magic, std::size_t len) { return head.size() >= len && std::memcmp(head.data(), magic, len) == 0; };
    return starts("\x89PNG", 4) || starts("\xFF\xD8\xFF", 3) || starts("II*\0", 4) || starts("MM\0*", 4)
        || starts("%PDF", 4) || starts("GIF8", 4) || starts("BM", 2) || starts("%!PS", 4) || starts("\xC5\xD0\xD3\xC6", 4)
        || starts("8BPS", 4) || starts("\x01\xDA", 2) || starts("\0\0\0\x0CjP  ", 8);
}

bool has_native_type(const std::string& path)
{
    FSSpec fsSpec {};
    FInfo info {};
    if (lv::spec_from_path(path, &fsSpec) != noErr || FSpGetFInfo(&fsSpec, &info) != noErr)
        return false;
    return info.fdType == FOUR_CHAR_CODE("ZQDC") || info.fdType == FOUR_CHAR_CODE("ZQDX")
        || info.fdType == FOUR_CHAR_CODE("EPSF") || info.fdType == FOUR_CHAR_CODE("SGI ");
}

}

bool lv::open_dialog_offers(const std::string& path)
{
    lv::ItemInfo info;
    if (!lv::lookup_item(path, &info))
        return false;
    if (info.kind == lv::ItemKind::Folder)
        return true;  // folders to browse, and document packages
    if (info.kind != lv::ItemKind::File)
        return false;  // devices and pipes are never read
    const std::string ext = lower_extension(path);
    // PICT files have no signature of their own; movies are offered by their name and
    // never opened here.
    if (ext == "zqx" || ext == "pict" || ext == "pct" || ext == "mov" || ext == "mp4" || ext == "m4v")
        return true;
    return has_known_signature(path) || has_native_type(path);
}

Boolean FilterOpenDialogItem(AEDesc* item, void*, void*, NavFilterModes)
{
    FSRef ref {};
    if (!item || AEGetNthPtr(item, 1, typeFSRef, nullptr, nullptr, &ref, sizeof ref, nullptr) != noErr)
        return false;
    return lv::open_dialog_offers(lv::path_from_ref(ref));
}

OSStatus SendOpenDocumentsForReply(NavDialogRef dialog)
{
    NavReplyRecord reply;
    if (OSStatus err = NavDialogGetReply(dialog, &reply))
        return err;
    OSStatus result = userCanceledErr;
    if (reply.validRecord) {
        lv::post_apple_event(kCoreEventClass, kAEOpenDocuments, lv::file_list_paths(reply.selection));
        result = noErr;
    }
    NavDisposeReply(&reply);
    return result;
}

void OpenDialogEventProc(NavEventCallbackMessage message, NavCBRecPtr parms, void* context)
{
    if (message != kNavCBUserAction || !context)
        return;
    (void)SendOpenDocumentsForReply(parms->context); // a cancelled dialog opens nothing
    FlushEvents(mDownMask | mUpMask, 0);
}

Boolean DrawOpenPreview(NavDialogRef, WindowRef, const Rect* rect, const std::string& path)
{
    if (!rect || path.empty())
        return false;
    // A flat native document shows the preview picture stored with it. Packages and images
    // return false: the dialog then shows a package's thumbnail or the image itself, which
    // is what the preview of either would draw.
    FSSpec fileSpec {};
    FInfo info {};
    if (lv::spec_from_path(path, &fileSpec) != noErr || FSpGetFInfo(&fileSpec, &info) != noErr)
        return false;
    if (info.fdType != FOUR_CHAR_CODE("ZQDX") && info.fdType != FOUR_CHAR_CODE("ZQDC"))
        return false;
    return ShowFilePreviewResource(&fileSpec, rect);
}

Boolean OpenDialogPreviewProc(NavCBRecPtr parms, void*)
{
    if (!parms || !parms->eventData.eventDataParms.param)
        return false;
    const auto* items = static_cast<const AEDescList*>(parms->eventData.eventDataParms.param);
    const std::vector<std::string> paths = lv::file_list_paths(*items);
    // The last item of the selection is the one previewed.
    return DrawOpenPreview(parms->context, parms->window, &parms->previewRect, paths.empty() ? std::string() : paths.back());
}

OSStatus RunOpenDialog()
{
    NavDialogCreationOptions options;
    OSStatus err = NavGetDefaultDialogCreationOptions(&options);
    if (err) {
        std::printf("NavGetDefaultDialogCreationOptions returned %ld\n", long(err));
        return err;
    }
    options.optionFlags |= kNavSupportPackages | kNavAllowPreviews;
    options.windowTitle = lv::cfstring_create_utf8("Open");
    int context = 0;  // the callback's sign that the dialog is this one
    NavDialogRef dialog = nullptr;
    err = NavCreateGetFileDialog(&options, nullptr, OpenDialogEventProc, OpenDialogPreviewProc, FilterOpenDialogItem, &context, &dialog);
    CFRelease(options.windowTitle);
    if (err) {
        std::printf("NavCreateGetFileDialog returned %ld\n", long(err));
        return err;
    }
    err = NavDialogRun(dialog);
    if (err)
        std::printf("NavDialogRun returned %ld\n", long(err));
    // Freed whatever the run returned: nothing of the dialog outlives it.
    NavDialogDispose(dialog);
    return err;
}
