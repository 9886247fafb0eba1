// Links in the editor's documents: what a click on one does. Web and mail addresses go to
// the desktop's handler; an HTML file opens in the editor; any other local file opens with
// its application only after the user agrees; nothing else is followed, and nothing is
// ever run as a program.
#pragma once

#include <string>

namespace lv::editor {

struct LinkAction {
    enum Kind {
        Refuse,        // beep: not an address, a scheme we do not follow, or a program
        OpenInBrowser, // http, https, mailto: the desktop's handler
        OpenInEditor,  // a local HTML file
        AskThenOpen,   // another local file, with its application once the user agrees
    };
    Kind kind = Refuse;
    std::string target; // the address, or the file's path
};

// A link's text, resolved against the folder of the document at `documentPath` (empty for
// an untitled document: a relative link then goes nowhere).
LinkAction classify_link(const std::string& link, const std::string& documentPath);

// Follows a link clicked in the document at `documentPath`; false (after a beep) when it
// led nowhere.
bool follow_link(const std::string& link, const std::string& documentPath);

// The saved file of an attachment named `name` in the package at `documentPath`: the
// package's own file of that name, when both are known and it is a plain file there;
// empty otherwise.
std::string attachment_file(const std::string& documentPath, const std::string& name);
// Opens an attachment's file with its application; a program, a desktop entry or a
// script is never handed over. False (after a beep) when it could not be opened.
bool open_attachment(const std::string& file);

}
