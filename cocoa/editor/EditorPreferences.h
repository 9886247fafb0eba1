// The text editor's preferences: rich or plain text, fonts, window size in characters,
// plain-text and HTML encodings, the HTML writer's options, properties filled into new
// documents and how files are saved. Values are kept in the program's defaults; each key
// equal to its default is left out of them, so a later change of the default applies.
//
// Three generations of values: those read at start (to know whether anything must be
// written back), those in force (what every reader gets) and those the preferences
// window shows while the user edits them; every change in the window commits at once.
#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace lv::editor {

using PreferenceValue = std::variant<bool, long, std::string>;
using PreferenceValues = std::map<std::string, PreferenceValue>;

class Preferences {
public:
    static Preferences& shared();

    // The value in force for a key (the default for a key it does not know of: false).
    static bool boolean(const std::string& key);
    static long integer(const std::string& key);
    static std::string string(const std::string& key);
    // Writes the values in force to the defaults, unless they are those read at start.
    static void save_shared_defaults();

    // The keys with their default values, in their order.
    static const std::vector<std::pair<std::string, PreferenceValue>>& defaults_table();
    static PreferenceValues from_defaults();
    static void save_to_defaults(const PreferenceValues& values);

    const PreferenceValues& current() const { return m_current; }
    const PreferenceValues& displayed() const { return m_displayed; }

    // The window's edits: a value changed by a control, committed at once. The width and
    // height in characters are taken only from 1 to 10000; false (nothing changed) else.
    bool set_displayed(const std::string& key, PreferenceValue value);
    // The HTML document type popup: index = 2 × XHTML + transitional.
    void set_document_type(int index);
    int document_type() const;
    // The HTML styling popup: 0 embedded CSS, 1 inline CSS, 2 neither.
    void set_styling(int index);
    int styling() const;

    void commit_displayed();
    void discard_displayed();     // the window's "Revert"
    void revert_to_default();     // the table's defaults in force
    void reset();

private:
    Preferences();
    PreferenceValues m_original, m_current, m_displayed;
};

}
