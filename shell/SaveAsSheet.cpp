/*
 * Runs the Save As sheet and saves the document from its answer. RunSaveAsDialog creates the sheet
 * and hands it a heap-allocated SheetContext, which the Navigation callbacks carry through to the
 * save and finally free. The sheet is window modal, so the outcome arrives through
 * SaveAsDialogEventProc and is kept in g_lastResult, apart from the status RunSaveAsDialog
 * returns.
 */
#include "shell/SaveAsSheet.h"

#include "documents/DocumentServices.h"
#include "model/CurrentDocument.h"
#include "shell/ErrorAlerts.h"
#include "shell/WindowCommands.h"
#include "shell/WindowControlBlock.h"
#include "shell/WindowTable.h"

#include <cstdio>
#include <string>

namespace {

OSErr g_lastResult = userCanceledErr;

struct SheetContext {
    // Borrowed; the context does not own the window block.
    WindowControlBlock* block = nullptr;
    NavDialogRef dialog = nullptr;
    OSType fileType = FOUR_CHAR_CODE("ZQDX");
};

// Does nothing once the block has no window, as there is then no loop to end.
void end_window_loop(const SheetContext* context)
{
    if (context->block && WindowOfBlock(context->block))
        QuitAppModalLoopForWindow(WindowOfBlock(context->block));
}

// A missing folder or file name gives paramErr before anything is written. The window title
// changes after a successful save, not after a failed one.
OSErr save_from_reply(SheetContext* context, NavReplyRecord* reply)
{
    FSRef folderRef {};
    if (AEGetNthPtr(&reply->selection, 1, typeFSRef, nullptr, nullptr, &folderRef, sizeof folderRef, nullptr) != noErr
        || !reply->saveFileName)
        return paramErr;
    const std::string folder = lv::path_from_ref(folderRef);
    const std::string name = lv::native_package_name(lv::cfstring_utf8(reply->saveFileName));
    if (folder.empty() || name.empty())
        return paramErr;
    WindowControlBlock* block = context->block;
    MakeDocumentCurrent(block, true);
    OSErr err = SaveDocumentPackage(block, folder + "/" + name);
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
    // Termination is where the dialog and its context are released, so neither may be used
    // afterwards. The loop is ended here too, for a sheet that closes without a user action.
    if (message == kNavCBTerminate) {
        end_window_loop(context);
        NavDialogDispose(context->dialog);
        delete context;
        return;
    }
    if (message != kNavCBUserAction)
        return;
    switch (NavDialogGetUserAction(parms->context)) {
    case kNavUserActionSaveAs: {
        end_window_loop(context);
        NavReplyRecord reply;
        OSErr err = OSErr(NavDialogGetReply(parms->context, &reply));
        // A reply without a valid record counts as a cancel, which raises no alert.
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
        end_window_loop(context);
        break;
    }
}

OSStatus RunSaveAsDialog(WindowControlBlock* block, SInt16)
{
    // Set before the first check, so that an early return does not leave the result of a previous
    // sheet standing.
    g_lastResult = userCanceledErr;
    WindowRef window = block ? WindowOfBlock(block) : nullptr;
    if (!window)
        return paramErr;
    NavDialogCreationOptions options;
    OSStatus err = NavGetDefaultDialogCreationOptions(&options);
    if (err)
        return err;
    options.optionFlags |= kNavSupportPackages;
    const UInt8* name = block->wDocumentWindow.wDocumentName;
    // The document name is a Pascal string: its first byte is the length and the text follows.
    const std::string documentName(reinterpret_cast<const char*>(name + 1), name[0]);
    options.windowTitle = lv::cfstring_create_utf8("Save \u201C" + documentName + "\u201D As");
    options.saveFileName = lv::cfstring_create_utf8(lv::native_package_name(documentName.empty() ? "Untitled" : documentName));
    options.modality = kWindowModalityWindowModal;
    options.parentWindow = window;
    auto* context = new SheetContext;
    context->block = block;
    err = NavCreatePutFileDialog(&options, context->fileType, FOUR_CHAR_CODE("ZQLX"), SaveAsDialogEventProc, context,
        &context->dialog);
    // Both strings are released before the error is looked at, so the failing path frees them as
    // well.
    CFRelease(options.windowTitle);
    CFRelease(options.saveFileName);
    if (err) {
        std::printf("NavCreateGetFileDialog returned %ld\n", long(err));
        // No dialog was created, so no terminate message will come to free the context.
        delete context;
        return err;
    }
    // The context is freed when the sheet terminates.
    err = NavDialogRun(context->dialog);
    if (err)
        std::printf("NavDialogRun returned %ld\n", long(err));
    return err;
}

OSErr lv::last_save_as_result() { return g_lastResult; }
