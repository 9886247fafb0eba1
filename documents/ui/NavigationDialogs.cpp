/*
 * Handles the events of the program's file dialogs and turns a confirmed reply into a saved
 * document, an export or a queued open. HandleNavDialogEvent gets a NavDialogContext as user data
 * and hands each event to a helper: the start adds the custom controls, accept reads them back,
 * and a user action records the answer and may call SaveDocumentAs. Accept has to be handled
 * before the save, because it can change the file type that SaveDocumentAs branches on. The answer
 * reaches gLastNavAnswer only when the dialog terminates. Separate routines build the picture type
 * list and draw previews.
 */
#include "documents/ui/NavigationDialogs.h"

#include "documents/DocumentExport.h"
#include "documents/DocumentPackage.h"
#include "documents/DocumentServices.h"
#include "documents/ui/SaveQuestions.h"
#include "foundation/ScopedChange.h"
#include "foundation/ResetRegistry.h"
#include "model/CurrentDocument.h"
#include "platform/cf/CFString.h"
#include "platform/core/MacRoman.h"
#include "platform/core/Memory.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Resources.h"
#include "platform/toolbox/AppleEvents.h"
#include "shell/window/SaveAsSheet.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"

#include "styles/ResolutionAndPreferences.h"

#include <cstring>
#include <iterator>

SInt16 gLastNavAnswer = kAskAnswerCancel;
// A block from NewPtr owned by this global: collecting a new list or resetting disposes of the old
// one, so a pointer kept from an earlier collection goes stale.
OSType* gImporterTypes = nullptr;
SInt32 gImporterTypeCount = 0;
SInt16 gResolutionMenuItem = 1;

namespace {

// The picture formats the program decodes itself.
constexpr OSType kDecodedPictureTypes[] = {FOUR_CHAR_CODE("PICT")};
constexpr OSType kPhotoshopType = FOUR_CHAR_CODE("8BPS");
constexpr OSType kNativeType = FOUR_CHAR_CODE("ZQDX");
// The custom area a dialog with custom items asks for.
constexpr SInt16 kCustomAreaWidth = 240;
constexpr SInt16 kPhotoshopAreaHeight = 70;
constexpr SInt16 kCheckBoxAreaHeight = 300;

// The control after the first custom item: the resolution popup of a Photoshop copy, the
// check box of the others.
SInt32 second_custom_item(const NavDialogContext* context) { return SInt32(context->firstCustomItem) + 1; }

void customize(NavDialogContext* context, NavCBRecPtr parms)
{
    // Only an area with neither width nor height is sized; one that already has an extent is left
    // as it is. For a Photoshop copy, an empty area at left 10, top 20 gets right 250 and bottom
    // 90.
    Rect& area = parms->customRect;
    if (!context->customDITL || area.right != area.left || area.bottom != area.top)
        return;
    area.right = SInt16(area.left + kCustomAreaWidth);
    area.bottom = SInt16(area.top + (context->fileType == kPhotoshopType ? kPhotoshopAreaHeight : kCheckBoxAreaHeight));
}

void add_custom_items(NavDialogContext* context, NavDialogRef dialog)
{
    if (!context->customDITL)
        return;
    Handle items = GetResource(FOUR_CHAR_CODE("DITL"), context->customDITL);
    if (!items)
        return;
    // Once detached, the handle no longer belongs to the resource file, so it can be disposed of
    // below as ordinary memory whether or not the controls were added.
    DetachResource(items);
    const OSStatus added = NavCustomControl(dialog, kNavCtlAddControlList, &items);
    DisposeHandle(items);
    UInt16 first = 0;
    if (added || NavCustomControl(dialog, kNavCtlGetFirstControlID, &first))
        return;
    // Set only when both calls succeeded. It stays 0 otherwise, which accept takes to mean that
    // there are no custom controls to read.
    context->firstCustomItem = SInt16(first);
    if (context->fileType == kPhotoshopType) {
        gResolutionMenuItem = ResolutionToMenuItem(lv::export_resolution_preference());
        (void)lv::nav::set_custom_control_value(dialog, 0, second_custom_item(context), gResolutionMenuItem); // a list without the popup keeps its own
    } else {
        (void)lv::nav::set_custom_control_value(dialog, 0, second_custom_item(context), 1); // likewise for the check box
    }
}

// The custom area as the user left it when confirming.
void accept(NavDialogContext* context, NavDialogRef dialog)
{
    if (!context->customDITL || !context->firstCustomItem)
        return;
    SInt32 value = 0;
    // When the control can't be read, both the file type and the export resolution keep their
    // earlier values.
    if (!lv::nav::custom_control_value(dialog, 0, second_custom_item(context), &value))
        return;
    if (context->fileType == kPhotoshopType) {
        gResolutionMenuItem = SInt16(value);
        lv::set_export_resolution_preference(MenuItemToResolution(gResolutionMenuItem));
    } else {
        // With the box ticked (1) the save that follows takes the native branch of SaveDocumentAs;
        // unticked (0) it goes through the export branch.
        context->fileType = value ? kNativeType : kPhotoshopType;
    }
}

void save_as(NavDialogContext* context, NavDialogRef dialog)
{
    NavReplyRecord reply;
    // An invalid reply ends here with nothing saved, although user_action has already recorded
    // kAskAnswerSave as the result.
    if (NavDialogGetReply(dialog, &reply) != noErr || !reply.validRecord) {
        (void)NavDisposeReply(&reply); // an empty reply holds nothing to release
        return;
    }
    FSRef folder {};
    // Only the first item of the selection is looked at, and only to learn whether the reply holds
    // a folder; SaveDocumentAs works out the destination from the reply again.
    if (AEGetNthPtr(&reply.selection, 1, typeFSRef, nullptr, nullptr, &folder, sizeof folder, nullptr) == noErr) {
        (void)SaveDocumentAs(context, &reply, dialog); // the write has told the user of a failure
    } else {
        Str255 name;
        (void)GetNavSaveFileName(dialog, context, &reply, name); // nothing is saved without a folder
    }
    (void)NavDisposeReply(&reply); // nothing to report once the save has run
}

void end_parent_loop(const NavDialogContext* context)
{
    // Does nothing for a dialog without a document, or for one whose document has no window. It is
    // called on a choice and again at termination, so a dialog that ends without a handled choice
    // also lets go of the window's loop.
    if (context->block)
        if (WindowRef w = WindowOfBlock(context->block))
            QuitAppModalLoopForWindow(w);
}

void user_action(NavDialogContext* context, NavDialogRef dialog)
{
    switch (NavDialogGetUserAction(dialog)) {
    case kNavUserActionCancel:
        context->result = kAskAnswerCancel;
        end_parent_loop(context);
        break;
    case kNavUserActionSaveAs:
        // The result records which button was chosen, not whether the write succeeded: save_as
        // drops the error of SaveDocumentAs.
        context->result = kAskAnswerSave;
        end_parent_loop(context);
        save_as(context, dialog);
        break;
    case kNavUserActionSaveChanges:
        context->result = kAskAnswerSave;
        end_parent_loop(context);
        break;
    case kNavUserActionDontSaveChanges:
    case kNavUserActionDiscardChanges:
        context->result = kAskAnswerDontSave;
        end_parent_loop(context);
        break;
    case kNavUserActionOpen: {
        // The open itself happens in the program's open-documents handler.
        NavReplyRecord reply;
        if (NavDialogGetReply(dialog, &reply) == noErr && reply.validRecord)
            lv::post_apple_event(kCoreEventClass, kAEOpenDocuments, lv::file_list_paths(reply.selection));
        (void)NavDisposeReply(&reply); // nothing to report once the files are queued
        break;
    }
    default:
        break;
    }
}

} // namespace

Boolean ShowFilePreviewResource(const FSSpec* fileSpec, const Rect* previewRect)
{
    if (!fileSpec || !previewRect)
        return false;
    // Opening a resource file makes it the current one, so the caller's file is noted first and
    // put back after the close.
    const ResFileRefNum saved = CurResFile();
    const ResFileRefNum file = FSpOpenResFile(fileSpec, fsRdPerm);
    if (file == -1)
        return false;
    UseResFile(file);
    // The one-file call looks in the opened file alone; a picture from another open resource file
    // can't turn up as this file's preview.
    PicHandle picture = PicHandle(Get1IndResource(FOUR_CHAR_CODE("PICT"), 1));
    Boolean shown = false;
    if (picture && *picture) {
        Rect frame {};
        QDGetPictureBounds(picture, &frame);
        Rect where;
        FitRectProportionally(&frame, previewRect, &where);
        DrawPicture(picture, &where);
        shown = true;
    }
    // The picture belongs to the file's resource map, so it is released while that file is still
    // open.
    if (picture)
        ReleaseResource(Handle(picture));
    CloseResFile(file);
    UseResFile(saved);
    return shown;
}

Boolean DrawGetFileDialogPreview(NavCBRecPtr parms, void*)
{
    if (!parms || !parms->eventData.eventDataParms.param)
        return false;
    const auto* item = static_cast<const AEDescList*>(parms->eventData.eventDataParms.param);
    const std::vector<std::string> paths = lv::file_list_paths(*item);
    FSSpec fileSpec {};
    // A preview needs exactly one file: an empty selection, or one of two or more, returns false
    // and nothing is drawn.
    if (paths.size() != 1 || lv::spec_from_path(paths.front(), &fileSpec) != noErr)
        return false;
    return ShowFilePreviewResource(&fileSpec, &parms->previewRect);
}

void HandleNavDialogEvent(NavEventCallbackMessage message, NavCBRecPtr parms, void* userData)
{
    auto* context = static_cast<NavDialogContext*>(userData);
    if (!context || !parms)
        return;
    switch (message) {
    case kNavCBCustomize:
        customize(context, parms);
        break;
    case kNavCBStart:
        add_custom_items(context, parms->context);
        lv::show_document_folder(parms->context, context->block);
        break;
    case kNavCBAccept:
        accept(context, parms->context);
        break;
    case kNavCBUserAction:
        user_action(context, parms->context);
        break;
    // The only place that publishes the result. Callers that read gLastNavAnswer must wait until
    // the dialog has terminated.
    case kNavCBTerminate:
        end_parent_loop(context);
        gLastNavAnswer = context->result;
        break;
    default:
        break;
    }
}

OSErr SaveDocumentAs(NavDialogContext* context, NavReplyRecord* reply, NavDialogRef)
{
    if (!context || !context->block)
        return paramErr;
    std::string folder, typed;
    // Folder and name are settled before the document is made current, so a reply without them
    // changes nothing.
    if (OSErr err = lv::put_reply_destination(reply, &folder, &typed))
        return err;
    WindowControlBlock* block = context->block;
    if (context->fileType == kNativeType) {
        const std::string name = lv::native_package_name(typed);
        if (name.empty())
            return paramErr;
        MakeDocumentCurrent(block, true);
        return SaveDocumentPackage(block, folder + "/" + name);
    }
    // An export: the file reply names the target only while it is written.
    MakeDocumentCurrent(block, false);
    FSSpec target {};
    // fnfErr is accepted because a new export's target doesn't exist yet; any other error stops
    // the export before the shared file reply is touched.
    if (OSErr err = lv::spec_from_path(folder + "/" + typed, &target); err && err != fnfErr)
        return err;
    Boolean written = false;
    {
        // The exporter takes its target from globals, so these are changed for this block alone.
        // The inner braces end both changes before the reply is completed below.
        const lv::ScopedChange keptReply(gFileReply, FileReplyRec {});
        gFileReply.sfGood = 1;
        gFileReply.sfFile = target;
        gFileReply.sfType = context->fileType;
        const lv::ScopedChange toFile(gOutputToFile, UInt8(1));
        written = ExportDocumentAsFileType(false, true, context->fileType);
    }
    if (written)
        (void)NavCompleteSave(reply, kNavTranslateInPlace); // nothing left to do on Linux
    // The exporter reports only success or failure, so every failed export comes back as ioErr.
    return written ? OSErr(noErr) : OSErr(ioErr);
}

OSErr CollectGraphicsImporterTypes(SInt32 fixedCount, const OSType* fixedTypes)
{
    if (fixedCount < 0 || (fixedCount > 0 && !fixedTypes))
        return paramErr;
    // With three fixed types and the one decoded format the count is 4: the block holds four
    // OSTypes and 'PICT' lands at index 3.
    const SInt32 count = fixedCount + SInt32(std::size(kDecodedPictureTypes));
    Ptr block = NewPtr(Size(count) * Size(sizeof(OSType)));
    if (!block)
        return memFullErr;
    auto* types = reinterpret_cast<OSType*>(block);
    // With no fixed types the copy length is 0; the fallback to the block itself just keeps the
    // source pointer from being null.
    std::memcpy(types, fixedTypes ? fixedTypes : types, size_t(fixedCount) * sizeof(OSType));
    std::memcpy(types + fixedCount, kDecodedPictureTypes, sizeof kDecodedPictureTypes);
    // The old list goes only after the new one is filled. A failed allocation therefore leaves the
    // old list in use, and fixedTypes may even point into it.
    if (gImporterTypes)
        DisposePtr(reinterpret_cast<Ptr>(gImporterTypes));
    gImporterTypes = types;
    gImporterTypeCount = count;
    return noErr;
}

OSErr GetNavSaveFileName(NavDialogRef, NavDialogContext* context, const NavReplyRecord* reply, StringPtr name)
{
    if (!name)
        return paramErr;
    // The name is emptied first, so a caller that ignores the error finds an empty Pascal string.
    // The file type is noted in the block even when the reply turns out to have no name.
    name[0] = 0;
    if (context && context->block)
        context->block->wFileType = context->fileType;
    if (!reply || !reply->saveFileName)
        return paramErr;
    const std::string macRoman = lv::utf8_to_mac_roman(lv::cfstring_utf8(reply->saveFileName));
    // The text is converted before it is cut, so the limit of 63 counts Mac Roman bytes and not
    // UTF-8 ones: an accented letter that takes two bytes in UTF-8 counts once.
    lv::set_pstring(name, macRoman, 63);
    return name[0] ? noErr : paramErr;
}

void lv::reset_navigation_dialogs()
{
    // Disposing and clearing go together; a pointer left behind would be disposed of a second time
    // by the next collection.
    if (gImporterTypes)
        DisposePtr(reinterpret_cast<Ptr>(gImporterTypes));
    gImporterTypes = nullptr;
    gImporterTypeCount = 0;
    gLastNavAnswer = kAskAnswerCancel;
    gResolutionMenuItem = 1;
}
const lv::RegisterReset g_reset_navigation_dialogs("navigation dialogs", 430, lv::reset_navigation_dialogs);

void lv::show_document_folder(NavDialogRef dialog, const WindowControlBlock* block)
{
    // A document without a saved package has no folder to offer, so the dialog keeps its own
    // location.
    const std::string package = saved_package_path(block);
    if (package.empty())
        return;
    const std::string folder = lv::parent_path_of(package);
    AEDescList location = make_file_list({ folder });
    // A folder since removed leaves the dialog where the last one was.
    (void)NavCustomControl(dialog, kNavCtlSetLocation, &location);
    AEDisposeDesc(&location);
}
