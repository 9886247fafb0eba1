/*
 * Runs the Save As sheet of a document window and saves the document as a package where the user
 * chose. The run builds the options and a heap context, and the sheet's callback does the rest: it
 * turns a save reply into a folder and name, saves, keeps the outcome in one shared result, and
 * frees the dialog and context when the sheet terminates. The lv steps for options, running,
 * destination and ending the loop take no SheetContext, so they can serve other put sheets.
 */
#include "shell/window/SaveAsSheet.h"

#include "documents/DocumentPackage.h"
#include "documents/DocumentServices.h"
#include "model/CurrentDocument.h"
#include "shell/window/ErrorAlerts.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"
#include "shell/pageview/PageViewEvents.h"

#include <cstdio>
#include <string>

namespace {

OSErr g_lastResult = userCanceledErr;

// Allocated by RunSaveAsDialog, with the dialog reference filled in by the creation call. Once
// creation succeeds, the terminate callback owns it.
struct SheetContext {
    WindowControlBlock* block = nullptr;
    NavDialogRef dialog = nullptr;
    OSType fileType = FOUR_CHAR_CODE("ZQDX");
};

OSErr save_from_reply(SheetContext* context, NavReplyRecord* reply)
{
    std::string folder, typed;
    if (OSErr err = lv::put_reply_destination(reply, &folder, &typed))
        return err;
    // A name that comes out empty is refused before the document is made current or written.
    const std::string name = lv::native_package_name(typed);
    if (name.empty())
        return paramErr;
    WindowControlBlock* block = context->block;
    MakeDocumentCurrent(block, true);
    OSErr err = SaveDocumentPackage(block, folder + "/" + name);
    // The window title follows only a successful save; after an error it is left as it was.
    if (!err) {
        (void)NavCompleteSave(reply, kNavTranslateInPlace); // nothing left to do on Linux
        SetWindowTitleWithZoom(block);
    }
    return err;
}

}

void SaveAsDialogEventProc(NavEventCallbackMessage message, NavCBRecPtr parms, void* userData)
{
    auto* context = static_cast<SheetContext*>(userData);
    if (!context)
        return;
    // The last use of the context: its block and dialog are read before it is deleted, and nothing
    // may touch it afterwards.
    if (message == kNavCBTerminate) {
        lv::end_sheet_loop(context->block);
        NavDialogDispose(context->dialog);
        delete context;
        return;
    }
    if (message == kNavCBStart)
        lv::show_document_folder(parms->context, context->block);
    if (message != kNavCBUserAction)
        return;
    switch (NavDialogGetUserAction(parms->context)) {
    case kNavUserActionSaveAs: {
        lv::end_sheet_loop(context->block);
        NavReplyRecord reply;
        OSErr err = OSErr(NavDialogGetReply(parms->context, &reply));
        if (!err)
            err = reply.validRecord ? save_from_reply(context, &reply) : OSErr(userCanceledErr);
        NavDisposeReply(&reply);
        g_lastResult = err;
        // The document stays open and changed; the user hears why.
        if (err && err != userCanceledErr)
            ShowFileErrorAlert(err, 0, true);
        break;
    }
    default:
        g_lastResult = userCanceledErr;
        lv::end_sheet_loop(context->block);
        break;
    }
}

OSStatus RunSaveAsDialog(WindowControlBlock* block, SInt16)
{
    // Starts as cancelled so that a sheet that fails to open, or ends without a save action, does
    // not report the previous run's result.
    g_lastResult = userCanceledErr;
    NavDialogCreationOptions options;
    std::string documentName;
    OSStatus err = lv::sheet_options_for_window(block, &options, &documentName);
    if (err)
        return err;
    options.windowTitle = lv::cfstring_create_utf8("Save \u201C" + documentName + "\u201D As");
    options.saveFileName = lv::cfstring_create_utf8(lv::native_package_name(documentName));
    auto* context = new SheetContext;
    context->block = block;
    bool created = false;
    err = lv::run_put_sheet(&options, context->fileType, SaveAsDialogEventProc, context, &context->dialog, &created);
    // Once made, the context is freed when the sheet terminates.
    if (!created)
        delete context;
    return err;
}

OSStatus lv::sheet_options_for_window(WindowControlBlock* block, NavDialogCreationOptions* options,
    std::string* documentName)
{
    WindowRef window = block ? WindowOfBlock(block) : nullptr;
    if (!window)
        return paramErr;
    if (OSStatus err = NavGetDefaultDialogCreationOptions(options))
        return err;
    options->optionFlags |= kNavSupportPackages;
    options->modality = kWindowModalityWindowModal;
    options->parentWindow = window;
    const UInt8* name = block->wDocumentWindow.wDocumentName;
    // A Pascal string, its first byte the length: the bytes 3, 'M', 'a', 'p' give "Map".
    documentName->assign(reinterpret_cast<const char*>(name + 1), name[0]);
    if (documentName->empty())
        *documentName = "Untitled";
    return noErr;
}

OSStatus lv::run_put_sheet(NavDialogCreationOptions* options, OSType fileType, NavEventUPP proc, void* context,
    NavDialogRef* dialog, bool* created)
{
    *created = false;
    OSStatus err = NavCreatePutFileDialog(options, fileType, FOUR_CHAR_CODE("ZQLX"), proc, context, dialog);
    // Both strings are released whether or not creation worked, so the caller must pass two
    // non-null strings it owns; clearing the fields keeps it from releasing them again.
    CFRelease(options->windowTitle);
    CFRelease(options->saveFileName);
    options->windowTitle = options->saveFileName = nullptr;
    if (err) {
        std::printf("NavCreateGetFileDialog returned %ld\n", long(err));
        return err;
    }
    *created = true;
    // The callback may free the context as the sheet terminates: nothing of it is read here.
    err = NavDialogRun(*dialog);
    // A failed run still leaves `created` true, so the caller must not free the context on this
    // error.
    if (err)
        std::printf("NavDialogRun returned %ld\n", long(err));
    return err;
}

OSErr lv::put_reply_destination(NavReplyRecord* reply, std::string* folder, std::string* name)
{
    FSRef folderRef {};
    if (!reply || !reply->saveFileName
        || AEGetNthPtr(&reply->selection, 1, typeFSRef, nullptr, nullptr, &folderRef, sizeof folderRef, nullptr)
            != noErr)
        return paramErr;
    *folder = lv::path_from_ref(folderRef);
    *name = lv::cfstring_utf8(reply->saveFileName);
    // Both outputs are already written here, so after paramErr one of them may still hold text;
    // use them only on noErr.
    return folder->empty() || name->empty() ? OSErr(paramErr) : OSErr(noErr);
}

void lv::end_sheet_loop(WindowControlBlock* block)
{
    if (block && WindowOfBlock(block))
        QuitAppModalLoopForWindow(WindowOfBlock(block));
}

OSErr lv::last_save_as_result() { return g_lastResult; }
