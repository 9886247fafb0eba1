/*
 * Builds and runs the save or discard question for a document and hands back the user's answer.
 * The choice arrives in the shared callback, which copies it to gLastNavAnswer as the dialog
 * terminates, and it is read from there once the dialog is gone.
 */
#include "documents/ui/SaveQuestions.h"

#include "documents/ui/NavigationDialogs.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"

#include <memory>
#include <string>

namespace {

std::string document_name(const WindowControlBlock* block)
{
    const UInt8* name = block->wDocumentWindow.wDocumentName;
    return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

} // namespace

OSErr AskSaveOrDiscardChanges(NavAskSaveChangesAction action, WindowControlBlock* block, SInt16* answer,
    Boolean discard)
{
    if (!answer)
        return paramErr;
    NavDialogCreationOptions options;
    if (OSStatus err = NavGetDefaultDialogCreationOptions(&options))
        return OSErr(err);
    WindowRef window = block ? WindowOfBlock(block) : nullptr;
    // Without a window to attach to, the question is modal to the whole program.
    options.modality = window ? kWindowModalityWindowModal : kWindowModalityAppModal;
    options.parentWindow = window;
    options.clientName = lv::cfstring_create_utf8("Lettrovane");
    if (block)
        options.saveFileName = lv::cfstring_create_utf8(document_name(block));

    auto context = std::make_unique<NavDialogContext>();
    *context = {};
    context->block = block;
    context->eventProc = NewNavEventUPP(HandleNavDialogEvent);
    // A question that ends without an answer changes nothing: neither saving nor throwing
    // the changes away.
    context->result = kAskAnswerCancel;
    NavDialogRef dialog = nullptr;
    OSStatus err = discard
        ? NavCreateAskDiscardChangesDialog(&options, context->eventProc, context.get(), &dialog)
        : NavCreateAskSaveChangesDialog(&options, action, context->eventProc, context.get(), &dialog);
    context->dialog = dialog;
    if (!err)
        err = NavDialogRun(dialog);
    // The callback's end_parent_loop quits this window's loop, which is why the context has to
    // carry the block.
    if (!err && window)
        RunAppModalLoopForWindow(window);
    if (dialog)
        NavDialogDispose(dialog);
    DisposeNavEventUPP(context->eventProc);
    CFRelease(options.clientName);
    // Made only for a question about a document, so it may be null, and CFRelease must not be
    // given null.
    if (options.saveFileName)
        CFRelease(options.saveFileName);
    // After a failure gLastNavAnswer may still hold an earlier dialog's answer, so it isn't read.
    if (err)
        return OSErr(err);
    *answer = gLastNavAnswer;
    return noErr;
}
