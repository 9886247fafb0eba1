// The Save As sheet: asks for a name and folder on the document's window and saves the
// document there as a package.
#pragma once

#include "platform/toolbox/Navigation.h"

#include <string>

struct WindowControlBlock;

// Starts the sheet on the block's window; when the user has chosen, the document is saved
// and the window's modal loop ended. The status of the last Navigation call.
OSStatus RunSaveAsDialog(WindowControlBlock* block, SInt16 unused);
void SaveAsDialogEventProc(NavEventCallbackMessage message, NavCBRecPtr parms, void* context);

namespace lv {
// The options every sheet of the block's window starts from: the defaults, packages
// shown as files, modal on the window; *documentName is the document's name ("Untitled"
// while it has none). paramErr for a block without a window.
OSStatus sheet_options_for_window(WindowControlBlock* block, NavDialogCreationOptions* options,
    std::string* documentName);
// The folder and the typed name a put dialog's reply chose; paramErr when it names none.
OSErr put_reply_destination(NavReplyRecord* reply, std::string* folder, std::string* name);
// Makes a sheet's put dialog (creator 'ZQLX'; the options' title and name are released)
// and runs it. *created says whether the dialog was made: when not, the caller still owns
// its context; when it was, the sheet's callback frees the context at its end.
OSStatus run_put_sheet(NavDialogCreationOptions* options, OSType fileType, NavEventUPP proc, void* context,
    NavDialogRef* dialog, bool* created);
// Ends the application-modal loop of the block's window, in which the sheet's caller waits.
void end_sheet_loop(WindowControlBlock* block);
// How the last Save As sheet ended: noErr saved, userCanceledErr cancelled, else the
// error of the failed save (which was reported to the user).
OSErr last_save_as_result();
}
