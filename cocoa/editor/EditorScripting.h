// Scripting of the editor's documents, as commands a script (or a test) gives: the open
// documents in window order, each with a file name and a text that can be read and set,
// and the save, close and print commands. There is no system scripting bridge on this
// platform: the commands are this program's own interface, reached from run_command.
#pragma once

#include "platform/toolbox/MacWindows.h"

#include <optional>
#include <string>
#include <vector>

namespace lv::editor::scripting {

// The documents, the front window's first.
std::vector<WindowRef> ordered_documents();
// A document's index among them, -1 for a window that is not one.
int index_of_document(WindowRef window);
// Brings the document to the front as a fresh untitled, unchanged document with the caret
// at the start.
void insert_in_ordered_documents(WindowRef window);

std::string file_name(WindowRef window);
void set_file_name(WindowRef window, const std::string& path);
std::string last_component_of_file_name(WindowRef window);
// The name inside the folder of the current name, or the home folder for an untitled
// document.
void set_last_component_of_file_name(WindowRef window, const std::string& name);
std::u16string text(WindowRef window);
void set_text(WindowRef window, std::u16string_view text);

// Save: without a file, as File > Save (the panel for an untitled document). With a file,
// a named document writes a copy there (into it, under its own name, when it is a folder
// that is not an "rtfd" package) and keeps its name; an untitled document takes the file's
// name (or, for such a folder, is saved through the panel starting there).
bool save(WindowRef window, const std::optional<std::string>& file);
enum class SaveOption { Ask, Yes, No };
// Close: "no" closes without saving; "yes" saves first (an untitled one without a file
// stays open); "ask" asks as the close box does. True when the window closed.
bool close(WindowRef window, SaveOption option, const std::optional<std::string>& file);
// Prints on the default printer without asking.
bool print(WindowRef window, std::string* error);

// One command line: "count", "name <n>", "text <n>", "set-text <n> <text>",
// "rename <n> <last component>", "save <n> [file]", "close <n> ask|yes|no [file]",
// "print <n>"; <n> counts the ordered documents from 1. Answers the result (empty for none)
// or "error: …".
std::string run_command(const std::string& line);

}
