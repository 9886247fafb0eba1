/*
 * Carries out script commands on the editor's open documents. run_command splits a line into a
 * verb, a document number and the remaining text, finds the window in the front-to-back list, and
 * passes it to the function for that verb. Those functions look the document up from its window on
 * each call and keep no state of their own; a window without a document gives an empty result, -1,
 * false or no action. Text is UTF-8 in commands and UTF-16 in the documents, so it is converted on
 * the way in and out.
 */
#include "cocoa/editor/EditorScripting.h"

#include "cocoa/ZQTextView.h"
#include "cocoa/editor/EditorDocumentWindows.h"
#include "platform/files/FileSystem.h"

#include <cstdlib>
#include <sstream>

namespace lv::editor::scripting {
namespace {

// Keeps the slash when it is the root's: "/a.txt" gives "/", "/x/a.txt" gives "/x", and a bare
// "a.txt" gives an empty string.
std::string folder_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

bool is_folder(const std::string& path) { return lv::path_is_folder(path); }

std::string home_folder()
{
    const char* home = std::getenv("HOME");
    return home && *home ? home : "/";
}

std::string utf8(std::u16string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A high surrogate followed by a low one is joined and both units are consumed: D83D DE00
        // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80)
            out += char(c);
        else if (c < 0x800)
            out += { char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F)) };
        else if (c < 0x10000)
            out += { char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F)) };
        else
            out += { char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F)) };
    }
    return out;
}

std::u16string utf16(std::string_view s)
{
    std::u16string out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        // The lead byte's top bits give the sequence length; 0 marks a byte that cannot start a
        // sequence, which becomes U+FFFD and is stepped over alone. A sequence cut off by the end
        // of the string also becomes one U+FFFD.
        const int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        char32_t cp = 0xFFFD;
        if (n > 0 && i + std::size_t(n) <= s.size()) {
            // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three,
            // 0x07 for four.
            cp = n == 1 ? c : char32_t(c & (0x7F >> n));
            for (int k = 1; k < n; ++k)
                cp = (cp << 6) | (s[i + std::size_t(k)] & 0x3F);
        }
        i += std::size_t(n > 0 ? n : 1);
        if (cp >= 0x10000) {
            // The reverse of the joining in utf8: 0x1F600 less 0x10000 is 0xF600, whose top bits
            // 0x3D give D83D and whose low ten bits 0x200 give DE00.
            cp -= 0x10000;
            out += { char16_t(0xD800 + (cp >> 10)), char16_t(0xDC00 + (cp & 0x3FF)) };
        } else
            out += char16_t(cp);
    }
    return out;
}

}

std::vector<WindowRef> ordered_documents() { return document_windows_front_to_back(); }

// Counts from 0, while run_command numbers the same list from 1. The list is fetched anew, so an
// index holds only until the window order changes.
int index_of_document(WindowRef window)
{
    const std::vector<WindowRef> all = ordered_documents();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i] == window)
            return int(i);
    return -1;
}

void insert_in_ordered_documents(WindowRef window)
{
    EditorDocument* doc = document_for_window(window);
    if (!doc)
        return;
    if (ZQTextView* view = document_view(window))
        view->setSelectedRange({ 0, 0 });
    // An empty path is what makes a document untitled for save and close below. The text itself is
    // left as it is.
    doc->set_path({});
    doc->mark_unedited();
    SelectWindow(window);
}

// The whole path; empty both for an untitled document and for a window that has no document.
std::string file_name(WindowRef window)
{
    EditorDocument* doc = document_for_window(window);
    return doc ? doc->path() : std::string();
}

void set_file_name(WindowRef window, const std::string& path)
{
    if (EditorDocument* doc = document_for_window(window))
        doc->set_path(path);
}

std::string last_component_of_file_name(WindowRef window) { return lv::file_name_of(file_name(window)); }

void set_last_component_of_file_name(WindowRef window, const std::string& name)
{
    EditorDocument* doc = document_for_window(window);
    // A slash would move the document to another folder, so such a name is refused, as is an empty
    // one, and the path stays as it was.
    if (!doc || name.empty() || name.find('/') != std::string::npos)
        return;
    const std::string folder = doc->path().empty() ? home_folder() : folder_of(doc->path());
    doc->set_path(lv::join_path(folder, name));
}

std::u16string text(WindowRef window)
{
    EditorDocument* doc = document_for_window(window);
    return doc ? doc->text().string() : std::u16string();
}

void set_text(WindowRef window, std::u16string_view text)
{
    if (EditorDocument* doc = document_for_window(window))
        doc->text().replaceCharactersInRange({ 0, doc->text().length() }, text);
}

bool save(WindowRef window, const std::optional<std::string>& file)
{
    EditorDocument* doc = document_for_window(window);
    if (!doc)
        return false;
    // The third argument of save_document_window is true just where the panel is wanted, and the
    // fourth is false just where a named document writes a copy and keeps its own name.
    const bool named = !doc->path().empty();
    if (!file)
        return save_document_window(window, std::nullopt, !named, true);
    // An .rtfd document is itself a folder on disk, so it counts as a file to write to and not as
    // a place to put one.
    const bool folder = is_folder(*file) && lv::extension_of(*file) != ".rtfd";
    if (named) {
        // With the document at "/a/b.rtf", the folder "/c" gives the copy "/c/b.rtf".
        const std::string target = folder ? lv::join_path(*file, lv::file_name_of(doc->path())) : *file;
        return save_document_window(window, target, false, false);
    }
    if (folder)
        return save_document_window(window, lv::join_path(*file, doc->display_name()), true, true);
    return save_document_window(window, *file, false, true);
}

bool close(WindowRef window, SaveOption option, const std::optional<std::string>& file)
{
    EditorDocument* doc = document_for_window(window);
    if (!doc)
        return false;
    switch (option) {
    case SaveOption::No:
        close_document_window_unsaved(window);
        return true;
    case SaveOption::Ask:
        if (file) {
            // The path is set first because the save that follows names no file and so goes to the
            // document's own path.
            doc->set_path(*file);
            save_document_window(window, std::nullopt, false, true);
            // The edited mark, not the save's answer, decides whether the window may close. It
            // must be tested before the close, which discards whatever is unsaved.
            if (doc->is_edited())
                return false;
            close_document_window_unsaved(window);
            return true;
        }
        return close_document_window(window);
    case SaveOption::Yes:
        if (file)
            doc->set_path(*file);
        else if (doc->path().empty())
            return false; // an untitled document has nowhere to go: it stays open
        save_document_window(window, std::nullopt, false, true);
        if (doc->is_edited())
            return false;
        close_document_window_unsaved(window);
        return true;
    }
    // Each option returns inside the switch, so only a value outside the enumeration gets here.
    return false;
}

bool print(WindowRef window, std::string* error) { return print_document_window(window, error); }

std::string run_command(const std::string& line)
{
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    // Answered before the number is read, since count is the one verb that takes none.
    if (verb == "count")
        return std::to_string(ordered_documents().size());
    int n = 0;
    if (!(in >> n))
        return "error: no document number";
    const std::vector<WindowRef> all = ordered_documents();
    // Testing n < 1 first keeps a negative number from being turned into a huge unsigned one.
    if (n < 1 || std::size_t(n) > all.size())
        return "error: no document " + std::to_string(n);
    WindowRef w = all[std::size_t(n - 1)];
    std::string rest;
    // Blanks before the text are skipped, later ones are kept, and reading stops at a line break.
    // With nothing after the number rest is empty: set-text then clears the document and save
    // takes no file.
    std::getline(in >> std::ws, rest);
    if (verb == "name")
        return file_name(w);
    if (verb == "text")
        return utf8(text(w));
    if (verb == "set-text") {
        set_text(w, utf16(rest));
        return {};
    }
    if (verb == "rename") {
        set_last_component_of_file_name(w, rest);
        // Answers the path as it now stands, so a refused name shows as the old path.
        return file_name(w);
    }
    if (verb == "save")
        return save(w, rest.empty() ? std::nullopt : std::optional<std::string>(rest)) ? std::string() : "error: not saved";
    if (verb == "close") {
        // Only the first word is the option, so the file may contain blanks: "yes /tmp/My
        // File.txt" gives "yes" and "/tmp/My File.txt".
        std::istringstream r(rest);
        std::string option, file;
        r >> option;
        std::getline(r >> std::ws, file);
        // An unknown word becomes Ask here, but the next test turns it away before close is
        // called.
        const SaveOption o = option == "yes" ? SaveOption::Yes : option == "no" ? SaveOption::No : SaveOption::Ask;
        if (option != "yes" && option != "no" && option != "ask")
            return "error: close takes ask, yes or no";
        return close(w, o, file.empty() ? std::nullopt : std::optional<std::string>(file)) ? std::string() : "error: still open";
    }
    if (verb == "print") {
        std::string error;
        return print(w, &error) ? std::string() : "error: " + error;
    }
    return "error: unknown command " + verb;
}

}
