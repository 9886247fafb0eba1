// The list of plain-text and HTML encodings the editor offers in its popups: every
// encoding the system converts, the enabled ones (the "Encodings" default, or a built-in
// list), and the filling of a popup from them with its "Automatic" and "Customize
// Encodings List…" entries. Encodings go by their Core Foundation numbers.
#pragma once

#include "platform/cf/CFString.h"

#include <string>
#include <vector>

namespace lv::editor {

// Never an encoding: marks the popup items that are not encodings.
inline constexpr CFStringEncoding kNoEncoding = 0xFFFFFFFFu;
// The posted name when the enabled list changes.
inline constexpr const char* kEncodingsListChanged = "EncodingsListChanged";

// The name an encoding is shown by ("Western (Mac OS Roman)"); empty when it has none.
std::string localized_encoding_name(CFStringEncoding encoding);
// The encoding that the system's C strings use (UTF-8 here).
CFStringEncoding default_cstring_encoding();
// Whether the whole text can be written in the encoding without loss.
bool can_convert(std::u16string_view text, CFStringEncoding encoding);

// One item of an encoding popup.
struct PopupItem {
    std::string title;
    CFStringEncoding tag = kNoEncoding;
    bool enabled = true;
    bool separator = false;
    bool customize = false; // "Customize Encodings List…": opens the list's panel
};
struct EncodingPopup {
    std::vector<PopupItem> items;
    int selected = -1;
    bool hasDefaultEntry = false;
    CFStringEncoding defaultEncoding = kNoEncoding;
    // Selects an item as the user would; the separator and the customise entry are never
    // selected (false then).
    bool select(int index);
    CFStringEncoding selected_encoding() const;
};

class EncodingManager {
public:
    static EncodingManager& shared();
    // Every encoding this system converts, sorted Unicode first, then by the Mac script
    // each belongs to.
    static const std::vector<CFStringEncoding>& all_available();
    // The enabled encodings, in order, read from the defaults on first use.
    const std::vector<CFStringEncoding>& enabled();
    void setup_popup(EncodingPopup& popup, CFStringEncoding selected, bool withDefaultEntry);

    // The panel's actions: the list becomes the checked encodings, none, all, or the
    // built-in list again (the default then removed). Each stores and posts the change.
    void set_enabled(std::vector<CFStringEncoding> encodings);
    void clear_all();
    void select_all();
    void revert_to_default();
    // How many times the list changed (the popups refill on each).
    unsigned change_count() const { return m_changes; }
    void reset();

private:
    void note_change(bool writeDefaults, bool post);
    std::vector<CFStringEncoding> m_enabled;
    bool m_loaded = false;
    unsigned m_changes = 0;
};

// A popup refilled after the list changed, its selection kept when it was an encoding.
void refill_popup(EncodingPopup& popup);

}
