// The Save As sheet: asks for a name and folder on the document's window and saves the
// document there as a package.
#pragma once

#include "platform/toolbox/Navigation.h"

struct WindowControlBlock;

// Starts the sheet on the block's window; when the user has chosen, the document is saved
// and the window's modal loop ended. The status of the last Navigation call.
OSStatus RunSaveAsDialog(WindowControlBlock* block, SInt16 unused);
void SaveAsDialogEventProc(NavEventCallbackMessage message, NavCBRecPtr parms, void* context);

namespace lv {
// How the last Save As sheet ended: noErr saved, userCanceledErr cancelled, else the
// error of the failed save (which was reported to the user).
OSErr last_save_as_result();
}
