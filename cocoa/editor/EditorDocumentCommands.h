// The File menu's commands of the text editor's own documents ('TNEW', 'TOPN', 'TSAV',
// 'TSVA', 'TPRF', 'TPPP' (the document properties panel), and 'TFCL', 'TFSV', 'TFSA' for Close, Save and Save As while an editor
// document is in front), as the editor's command handler passes them on.
#pragma once

#include "platform/core/MacTypes.h"

// eventNotHandledErr for a command that is not one of them, or that has nothing to act on.
OSStatus HandleEditorDocumentCommand(UInt32 command);

// Quitting with changed editor documents: a single one is asked about on its own (Save,
// Don't Save, Cancel); with several, the user first chooses to review them one by one,
// to discard all the changes, or to cancel. False when the quit is cancelled (a
// document's Cancel, or a save that failed); the documents reviewed so far stay saved.
Boolean ReviewEditorDocumentsBeforeQuit();
