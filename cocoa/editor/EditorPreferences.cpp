/*
 * Keeps the editor's settings as maps from key to value and moves them to and from CFPreferences.
 * defaults_table names the keys and, through each default, the type of each value; from_defaults
 * lays stored values over it and save_to_defaults writes back those that differ. Edits go into
 * m_displayed and are copied to m_current, which the static getters read. Nothing reaches the
 * stored defaults until save_shared_defaults finds m_current different from m_original.
 */
#include "cocoa/editor/EditorPreferences.h"

#include "foundation/ResetRegistry.h"
#include "platform/cf/CFNumber.h"
#include "platform/cf/CFPreferences.h"
#include "platform/cf/CFString.h"

namespace lv::editor {
namespace {

constexpr long kNoEncoding = -1;

CFStringRef key_string(const std::string& key) { return lv::cfstring_create_utf8(key); }

// Only the type held by kind matters, not its value. Numbers and booleans stand in for each other;
// any other mismatch gives nullopt, so the caller uses its default.
std::optional<PreferenceValue> stored_value(const std::string& key, const PreferenceValue& kind)
{
    CFStringRef k = key_string(key);
    CFPropertyListRef v = CFPreferencesCopyAppValue(k, kCFPreferencesCurrentApplication);
    CFRelease(k);
    if (!v)
        return std::nullopt;
    std::optional<PreferenceValue> out;
    const CFTypeID type = CFGetTypeID(v);
    if (std::holds_alternative<bool>(kind)) {
        if (type == CFBooleanGetTypeID())
            out = bool(CFBooleanGetValue(static_cast<CFBooleanRef>(v)));
        else if (type == CFNumberGetTypeID()) {
            // Read as a number and compared with 0, so a stored 1 or 5 gives true and 0 gives
            // false.
            SInt64 n = 0;
            CFNumberGetValue(static_cast<CFNumberRef>(v), kCFNumberSInt64Type, &n);
            out = n != 0;
        }
    } else if (std::holds_alternative<long>(kind)) {
        if (type == CFNumberGetTypeID()) {
            SInt64 n = 0;
            CFNumberGetValue(static_cast<CFNumberRef>(v), kCFNumberSInt64Type, &n);
            out = long(n);
        } else if (type == CFBooleanGetTypeID())
            out = long(CFBooleanGetValue(static_cast<CFBooleanRef>(v)));
    } else if (type == CFStringGetTypeID())
        out = lv::cfstring_utf8(static_cast<CFStringRef>(v));
    // The value came from a Copy function and is owned here, so it is released whether or not its
    // type fitted.
    CFRelease(v);
    return out;
}

// A null value removes the key, and the next read then finds nothing and takes the table's
// default.
void store_value(const std::string& key, const PreferenceValue* value)
{
    CFStringRef k = key_string(key);
    if (!value)
        CFPreferencesSetAppValue(k, nullptr, kCFPreferencesCurrentApplication);
    else if (auto b = std::get_if<bool>(value))
        CFPreferencesSetAppValue(k, *b ? kCFBooleanTrue : kCFBooleanFalse, kCFPreferencesCurrentApplication);
    else if (auto n = std::get_if<long>(value)) {
        const SInt64 v = *n;
        CFNumberRef number = CFNumberCreate(nullptr, kCFNumberSInt64Type, &v);
        CFPreferencesSetAppValue(k, number, kCFPreferencesCurrentApplication);
        CFRelease(number);
    } else {
        CFStringRef s = lv::cfstring_create_utf8(std::get<std::string>(*value));
        CFPreferencesSetAppValue(k, s, kCFPreferencesCurrentApplication);
        CFRelease(s);
    }
    CFRelease(k);
}

// These two keys take the table's value in from_defaults and are skipped in save_to_defaults, so a
// font change lasts no longer than the object's maps.
bool is_font_key(const std::string& key) { return key == "RichTextFont" || key == "PlainTextFont"; }

}

// The type written here fixes the type of the key: the L suffix makes a long and std::string a
// string, and stored_value converts to that type. A new preference needs a row here, because
// loading and saving walk this table only.
const std::vector<std::pair<std::string, PreferenceValue>>& Preferences::defaults_table()
{
    // Fonts are the desktop's own text and fixed-pitch fonts, never stored.
    static const std::vector<std::pair<std::string, PreferenceValue>> table {
        { "DeleteBackup", true }, { "SaveFilesWritable", false }, { "OverwriteReadOnlyFiles", false },
        { "RichText", true }, { "ShowPageBreaks", false }, { "OpenPanelFollowsMainWindow", false },
        { "AddExtensionToNewPlainTextFiles", true }, { "WidthInChars", 75L }, { "HeightInChars", 30L },
        { "PlainTextEncoding", kNoEncoding }, { "PlainTextEncodingForWrite", kNoEncoding }, { "TabWidth", 8L },
        { "ForegroundLayoutToIndex", 50000L }, { "PlainTextFont", std::string("Courier 10") },
        { "RichTextFont", std::string("Helvetica 12") }, { "IgnoreRichText", false }, { "IgnoreHTML", false },
        { "CheckSpellingWhileTyping", true }, { "ShowRuler", true }, { "NumberPagesWhenPrinting", false },
        { "author", std::string() }, { "company", std::string() }, { "copyright", std::string() },
        { "UseXHTMLDocType", false }, { "UseTransitionalDocType", false }, { "UseEmbeddedCSS", true },
        { "UseInlineCSS", false }, { "HTMLEncoding", 0x08000100L }, { "PreserveWhitespace", true },
    };
    return table;
}

PreferenceValues Preferences::from_defaults()
{
    PreferenceValues values;
    for (const auto& [key, fallback] : defaults_table()) {
        if (is_font_key(key)) {
            values[key] = fallback;
            continue;
        }
        // Covers both a missing key and one stored with a type that does not fit.
        values[key] = stored_value(key, fallback).value_or(fallback);
    }
    return values;
}

void Preferences::save_to_defaults(const PreferenceValues& values)
{
    for (const auto& [key, fallback] : defaults_table()) {
        if (is_font_key(key))
            continue;
        auto it = values.find(key);
        // A value equal to its default is removed rather than skipped, so an older stored value
        // cannot come back: with 100 stored for "WidthInChars", going back to 75 deletes the
        // entry.
        if (it == values.end() || it->second == fallback)
            store_value(key, nullptr);
        else
            store_value(key, &it->second);
    }
    // One flush after all the keys, not one for each.
    CFPreferencesAppSynchronize(kCFPreferencesCurrentApplication);
}

Preferences::Preferences()
{
    m_current = from_defaults();
    m_original = m_current;
    m_displayed = m_current;
}

// Built on first use, which reads the stored values once; later changes to them are seen only
// through reset.
Preferences& Preferences::shared()
{
    static Preferences preferences;
    return preferences;
}

// A number counts as true when it is not 0; a string gives false.
bool Preferences::boolean(const std::string& key)
{
    const PreferenceValues& v = shared().m_current;
    auto it = v.find(key);
    if (it == v.end())
        return false;
    if (auto b = std::get_if<bool>(&it->second))
        return *b;
    if (auto n = std::get_if<long>(&it->second))
        return *n != 0;
    return false;
}

// A boolean gives 1 or 0; a string or an unknown key gives 0.
long Preferences::integer(const std::string& key)
{
    const PreferenceValues& v = shared().m_current;
    auto it = v.find(key);
    if (it == v.end())
        return 0;
    if (auto n = std::get_if<long>(&it->second))
        return *n;
    if (auto b = std::get_if<bool>(&it->second))
        return *b;
    return 0;
}

// Numbers are not turned into text: asking for "WidthInChars" here gives an empty string.
std::string Preferences::string(const std::string& key)
{
    const PreferenceValues& v = shared().m_current;
    auto it = v.find(key);
    if (it == v.end())
        return {};
    auto s = std::get_if<std::string>(&it->second);
    return s ? *s : std::string();
}

void Preferences::save_shared_defaults()
{
    Preferences& p = shared();
    if (p.m_current != p.m_original) {
        save_to_defaults(p.m_current);
        // The saved values become the new point of comparison, so a second call without edits
        // writes nothing.
        p.m_original = p.m_current;
    }
}

bool Preferences::set_displayed(const std::string& key, PreferenceValue value)
{
    if (key == "WidthInChars" || key == "HeightInChars") {
        // A value of another type is refused too, since get_if gives null for it. The test comes
        // before the map is touched, so a refusal leaves the old value in place.
        const long* n = std::get_if<long>(&value);
        if (!n || *n < 1 || *n > 10000)
            return false;
    }
    m_displayed[key] = std::move(value);
    commit_displayed();
    return true;
}

void Preferences::set_document_type(int index)
{
    // Bit 1 is XHTML and bit 0 is transitional: index 3 sets both, index 2 only XHTML.
    // document_type adds them up again.
    m_displayed["UseXHTMLDocType"] = (index & 2) != 0;
    m_displayed["UseTransitionalDocType"] = (index & 1) != 0;
    commit_displayed();
}

int Preferences::document_type() const
{
    // A missing key counts as false, but std::get throws when the key holds another type, so these
    // keys must only be given a bool.
    auto flag = [&](const char* key) { auto it = m_displayed.find(key); return it != m_displayed.end() && std::get<bool>(it->second); };
    return (flag("UseXHTMLDocType") ? 2 : 0) + (flag("UseTransitionalDocType") ? 1 : 0);
}

void Preferences::set_styling(int index)
{
    // Index 2 clears both flags, and at most one is set after this call.
    m_displayed["UseEmbeddedCSS"] = index == 0;
    m_displayed["UseInlineCSS"] = index == 1;
    commit_displayed();
}

int Preferences::styling() const
{
    auto flag = [&](const char* key) { auto it = m_displayed.find(key); return it != m_displayed.end() && std::get<bool>(it->second); };
    // Stored values could have both flags on; embedded then wins.
    return flag("UseEmbeddedCSS") ? 0 : flag("UseInlineCSS") ? 1 : 2;
}

// From here on the static getters return the edited values; the stored defaults are untouched.
void Preferences::commit_displayed()
{
    if (m_displayed != m_current)
        m_current = m_displayed;
}

void Preferences::discard_displayed()
{
    if (m_displayed != m_current)
        m_displayed = m_current;
}

void Preferences::revert_to_default()
{
    // m_original is left as it was, so save_shared_defaults notices the difference and removes the
    // stored entries.
    m_current.clear();
    for (const auto& [key, value] : defaults_table())
        m_current[key] = value;
    m_displayed = m_current;
}

// Reads the stored values again for all three maps, so edits not yet saved are lost.
void Preferences::reset()
{
    m_current = from_defaults();
    m_original = m_current;
    m_displayed = m_current;
}

}

namespace {
// shared() is reached only when the callback runs, so registering does not itself build the
// preferences.
const lv::RegisterReset g_reset_editor_preferences("editor preferences", 531, [] { lv::editor::Preferences::shared().reset(); });
}
