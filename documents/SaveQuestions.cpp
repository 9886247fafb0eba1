/*
 * Asks the user whether to save or discard changes and turns the dialog's action into one of the
 * program's answer codes. The callback stores the answer in a record on the asking function's
 * stack. With a document window the dialog is window-modal and a nested loop waits for the
 * callback; without one it is application-modal.
 */
#include "documents/SaveQuestions.h"

#include "shell/WindowControlBlock.h"
#include "shell/WindowTable.h"

#include <string>

namespace {

struct QuestionRecord {
    WindowControlBlock* block;
    SInt16 result;
};

void question_callback(NavEventCallbackMessage message, NavCBRecPtr parms, void* userData)
{
    auto* record = static_cast<QuestionRecord*>(userData);
    if (message != kNavCBUserAction || !record)
        return;
    // Both the "don't save" and the "discard" action give the same answer, so one callback serves
    // both dialogs. An unlisted action counts as cancel.
    switch (NavDialogGetUserAction(parms->context)) {
    case kNavUserActionSaveChanges: record->result = kAskAnswerSave; break;
    case kNavUserActionDontSaveChanges:
    case kNavUserActionDiscardChanges: record->result = kAskAnswerDontSave; break;
    default: record->result = kAskAnswerCancel; break;
    }
    // Ends the loop the asking function runs on the same window. Without a window no such loop was
    // started.
    if (record->block && WindowOfBlock(record->block))
        QuitAppModalLoopForWindow(WindowOfBlock(record->block));
}

}

OSErr AskSaveOrDiscardChanges(NavAskSaveChangesAction action, WindowControlBlock* block, SInt16* answer,
    Boolean discard)
{
    if (!answer)
        return paramErr;
    NavDialogCreationOptions options;
    if (OSStatus err = NavGetDefaultDialogCreationOptions(&options))
        return OSErr(err);
    WindowRef window = block ? WindowOfBlock(block) : nullptr;
    options.modality = window ? kWindowModalityWindowModal : kWindowModalityAppModal;
    options.parentWindow = window;
    options.clientName = lv::cfstring_create_utf8("Lettrovane");
    if (block) {
        const UInt8* name = block->wDocumentWindow.wDocumentName;
        options.saveFileName = lv::cfstring_create_utf8(std::string(reinterpret_cast<const char*>(name + 1), name[0]));
    }
    // Starts as cancel, so a dialog that ends without reporting an action is not taken for consent
    // to lose changes.
    QuestionRecord record { block, kAskAnswerCancel };
    NavDialogRef dialog = nullptr;
    OSStatus err = discard ? NavCreateAskDiscardChangesDialog(&options, question_callback, &record, &dialog)
                           : NavCreateAskSaveChangesDialog(&options, action, question_callback, &record, &dialog);
    if (!err)
        err = NavDialogRun(dialog);
    // A window-modal dialog returns from NavDialogRun at once. Waiting here keeps the record alive
    // and the answer unread until the callback has run.
    if (!err && window)
        RunAppModalLoopForWindow(window);
    NavDialogDispose(dialog);
    CFRelease(options.clientName);
    if (options.saveFileName)
        CFRelease(options.saveFileName);
    if (err)
        return OSErr(err);
    *answer = record.result;
    return noErr;
}
