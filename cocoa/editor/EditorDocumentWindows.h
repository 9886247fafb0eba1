// The text editor's own documents as a user meets them: File > Open Text Document… (with
// the encoding to read plain text in and "Ignore rich text commands"), a window per
// document with the editor's text view, File > Save Text Document and Save Text Document
// As… (format or encoding chosen in the panel), the questions asked before a save that
// would lose something, and the editor's preferences window.
#pragma once

#include "cocoa/editor/EditorDocument.h"
#include "platform/toolbox/MacWindows.h"

#include <optional>
#include <string>
#include <vector>

class ZQTextView;

namespace lv::editor {

class DocumentPages;

// The File menu's commands of the editor's documents.
enum : UInt32 {
    kCommandOpenTextDocument = 0x544F504E,   // 'TOPN'
    kCommandNewTextDocument = 0x544E4557,    // 'TNEW'
    kCommandSaveTextDocument = 0x54534156,   // 'TSAV'
    kCommandSaveTextDocumentAs = 0x54535641, // 'TSVA'
    kCommandEditorPreferences = 0x54505246,  // 'TPRF'
    kCommandCheckSpelling = 0x5453504C,      // 'TSPL': select the next misspelled word
    kCommandSpellWhileTyping = 0x54535054,   // 'TSPT': underline misspellings as one types
    kCommandDocumentProperties = 0x54505050, // 'TPPP'
    kCommandPrintTextDocument = 0x54505254,  // 'TPRT': on the default printer, or into a PDF
    kCommandPageSetupTextDocument = 0x54505347, // 'TPSG': the paper the document prints on
    kCommandWrapToPage = 0x54575250,            // 'TWRP': pages of the paper, or lines as wide as the window
};

// Runs one of the commands above; eventNotHandledErr for any other.
OSStatus handle_document_command(UInt32 command);
// Whether a command above can run now (saving needs an editor document in front).
bool document_command_enabled(UInt32 command);

// Opens the files, each in a window of its own (one already open comes to the front);
// the failures are told in one alert. Answers how many opened.
std::size_t open_documents(const std::vector<std::string>& paths, CFStringEncoding encoding, bool ignoreRTF, bool ignoreHTML);
// Saves the front editor document (with the panel when it has no name or `forcePanel`);
// true when it was written.
bool save_front_document(bool forcePanel);
// Saves a document window's document: to `target` (its own name when none), with the save
// panel or without it, taking the new name or keeping its own. True when it was written.
bool save_document_window(WindowRef window, std::optional<std::string> target, bool panel, bool rememberName);
// Prints a document window's document on the default printer, asking nothing; false with
// a reason when it could not.
bool print_document_window(WindowRef window, std::string* error);
// The document's print setup changed (its paper, or the diagnostics' counter): the window
// shows it again.
void print_info_updated(WindowRef window);
// The editor document windows, the front one first.
std::vector<WindowRef> document_windows_front_to_back();
// Closes a document window without asking, whatever its changes.
void close_document_window_unsaved(WindowRef window);
// Asks to save a changed document before its window closes; false when the user cancels.
bool close_document_window(WindowRef window);
// Before quitting: asks about every changed document (ReviewEditorDocumentsBeforeQuit).
bool review_documents_before_quit();

// The editor document of a window, or of the front editor window; null when none.
EditorDocument* document_for_window(WindowRef window);
EditorDocument* front_document();
// The text view of an editor document's window; null for any other window.
::ZQTextView* document_view(WindowRef window);
// A document window's pages while it wraps its text to the page; null while it wraps to
// the window.
DocumentPages* document_pages(WindowRef window);
WindowRef front_document_window();
std::size_t open_document_count();
// The preferences window (made on first use); null before.
WindowRef preferences_window();
void show_preferences_window();
// The window in which the user checks the encodings the popups offer (made on first use,
// from the preferences window's "Customize Encodings List…").
void show_encodings_window();
WindowRef encodings_window();
void reset_document_windows();

// The text of an edit-text control, and setting it (without drawing it again).
std::string control_text(ControlRef control);
void set_control_text(ControlRef control, const std::string& text);

}
