// Saving the current document and the questions around it: Save, Save As and Revert of
// the File menu, and the save question asked before a changed document is closed.
#pragma once

#include "platform/core/MacTypes.h"

#include <string>

struct WindowControlBlock;

// False when the document has no saved package, or its package lost its contents file
// (Save then falls back to Save As); true for a saved package or flat file on disk.
Boolean DocumentFilesExist(WindowControlBlock* block);
// The current document has changes worth offering to save: it is changed, and it has a
// file or objects.
Boolean DocumentNeedsSaving();
// The document window showing the saved package at `path` (brought to the front), or null.
WindowControlBlock* FindOpenDocumentWindow(const std::string& path);
// True when the user agreed to throw the current document's changes away (Revert); false
// without changes, with a sheet open on the window, or when the user kept them.
Boolean ConfirmRevertToSaved();

// File Save: in place when the document has its files, otherwise Save As. A failure is
// reported and leaves the saved files as they were and the document changed.
OSErr SaveCurrentDocument();
// File Save As: the sheet, waiting until it ends. noErr saved, userCanceledErr cancelled.
OSErr SaveCurrentDocumentAs();
// File Revert: after the question, the saved version replaces the document. A failed
// open leaves the document as it was, still changed.
OSErr RevertCurrentDocument();

namespace lv {
// Before the current document closes: true when it may close (saved, not changed, or the
// user chose not to save), false to keep it open and unchanged (cancelled, or a save that
// failed twice).
bool settle_changes_before_closing(WindowControlBlock* block);
}
