/*
 * Runs the sheet that asks where a Photoshop copy of a document goes. It fills a NavDialogContext
 * with the file type, the custom item list and the document, and the shared callback
 * HandleNavDialogEvent does the work from there, including the write. The error returned covers
 * only the Navigation calls, since the callback drops the outcome of the write.
 */
#include "documents/ui/PhotoshopPutDialog.h"

#include "documents/DocumentExport.h"
#include "documents/ui/NavigationDialogs.h"
#include "documents/ui/SaveQuestions.h"
#include "platform/cf/CFString.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"

#include <memory>
#include <string>

OSErr RunPutFileDialog(WindowControlBlock* block, UInt8 flags)
{
    WindowRef window = block ? WindowOfBlock(block) : nullptr;
    // Checked before anything is allocated, because the sheet needs a parent window.
    if (!window)
        return paramErr;
    NavDialogCreationOptions options;
    if (OSStatus err = NavGetDefaultDialogCreationOptions(&options))
        return OSErr(err);
    options.optionFlags |= kNavNoTypePopup;
    options.modality = kWindowModalityWindowModal;
    options.parentWindow = window;
    Str255 title {};
    GetWTitle(window, title);
    options.windowTitle = lv::cfstring_create_utf8(std::string(reinterpret_cast<const char*>(title + 1), title[0]));
    // The copy is offered under the document's name with the Photoshop extension.
    const UInt8* name = block->wDocumentWindow.wDocumentName;
    std::string copyName(reinterpret_cast<const char*>(name + 1), name[0]);
    // Only the last extension goes: "Plan.v2.doc" becomes "Plan.v2". A name whose only dot comes
    // first, such as ".draft", is kept whole.
    if (const std::size_t dot = copyName.rfind('.'); dot != std::string::npos && dot > 0)
        copyName.erase(dot);
    options.saveFileName = lv::cfstring_create_utf8((copyName.empty() ? "Untitled" : copyName)
        + lv::export_extension(FOUR_CHAR_CODE("8BPS")));

    auto context = std::make_unique<NavDialogContext>();
    *context = {};
    context->flags = flags;
    context->customDITL = kPhotoshopPutItems;
    context->block = block;
    context->fileType = FOUR_CHAR_CODE("8BPS");
    context->result = kAskAnswerCancel;
    context->eventProc = NewNavEventUPP(HandleNavDialogEvent);
    NavDialogRef dialog = nullptr;
    OSStatus err = NavCreatePutFileDialog(&options, FOUR_CHAR_CODE("8BPS"), FOUR_CHAR_CODE("8BIM"),
        context->eventProc, context.get(), &dialog);
    context->dialog = dialog;
    // The dialog runs to its end here: the record outlives it and is freed after.
    if (!err)
        err = NavDialogRun(dialog);
    // The dialog goes first, then the callback and the strings it was created with. The context is
    // freed last, on return.
    if (dialog)
        NavDialogDispose(dialog);
    DisposeNavEventUPP(context->eventProc);
    CFRelease(options.windowTitle);
    CFRelease(options.saveFileName);
    return OSErr(err);
}
