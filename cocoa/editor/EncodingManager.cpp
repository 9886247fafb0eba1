/*
 * Keeps the list of enabled encodings and fills popups from it. The list is loaded from the
 * preferences on first use, or built from kBuiltIn when no array is stored, and then held in the
 * shared manager. Changes go through set_enabled or revert_to_default, which update the list first
 * and then call note_change to store it where needed, count the change and post the notification.
 * The convertible test filters the table, the stored numbers, the built-in list and the encodings
 * passed to set_enabled.
 */
#include "cocoa/editor/EncodingManager.h"

#include "foundation/ResetRegistry.h"
#include "platform/appkit/NotificationCenter.h"
#include "platform/appkit/PlainTextEncoding.h"
#include "platform/cf/CFArray.h"
#include "platform/cf/CFNumber.h"
#include "platform/cf/CFPreferences.h"

#include <algorithm>

namespace lv::editor {
namespace {

// The Mac encodings the sort groups by.
enum : CFStringEncoding {
    kMacRoman = 0,
    kMacJapanese = 1,
    kMacChineseTrad = 2,
    kMacKorean = 3,
    kMacCyrillic = 7,
    kMacChineseSimp = 25,
    kMacCentralEurRoman = 29,
};

// One row for each encoding with a name; mostCompatibleMac serves only to group the sorted list.
struct Known {
    CFStringEncoding encoding;
    CFStringEncoding mostCompatibleMac;
    const char* name;
};

constexpr Known kKnown[] = {
    { kCFStringEncodingUnicode, kCFStringEncodingUnicode, "Unicode (UTF-16)" },
    { kCFStringEncodingUTF8, kCFStringEncodingUnicode, "Unicode (UTF-8)" },
    { lv::kPlainTextUTF16BE, kCFStringEncodingUnicode, "Unicode (UTF-16BE)" },
    { lv::kPlainTextUTF16LE, kCFStringEncodingUnicode, "Unicode (UTF-16LE)" },
    { lv::kPlainTextUTF32, kCFStringEncodingUnicode, "Unicode (UTF-32)" },
    { kCFStringEncodingMacRoman, kMacRoman, "Western (Mac OS Roman)" },
    { kCFStringEncodingWindowsLatin1, kMacRoman, "Western (Windows Latin 1)" },
    { kCFStringEncodingISOLatin1, kMacRoman, "Western (ISO Latin 1)" },
    { kCFStringEncodingASCII, kMacRoman, "Western (ASCII)" },
    { lv::kPlainTextMacCentralEurRoman, kMacCentralEurRoman, "Central European (Mac OS)" },
    { lv::kPlainTextISOLatin2, kMacCentralEurRoman, "Central European (ISO Latin 2)" },
    { lv::kPlainTextWindowsLatin2, kMacCentralEurRoman, "Central European (Windows Latin 2)" },
    { lv::kPlainTextWindowsCyrillic, kMacCyrillic, "Cyrillic (Windows)" },
    { lv::kPlainTextKOI8R, kMacCyrillic, "Cyrillic (KOI8-R)" },
    { lv::kPlainTextShiftJIS, kMacJapanese, "Japanese (Shift JIS)" },
    { lv::kPlainTextEUCJP, kMacJapanese, "Japanese (EUC)" },
    { lv::kPlainTextISO2022JP, kMacJapanese, "Japanese (ISO 2022-JP)" },
    { lv::kPlainTextGB18030, kMacChineseSimp, "Chinese (GB 18030)" },
    { lv::kPlainTextBig5, kMacChineseTrad, "Traditional Chinese (Big 5)" },
    { lv::kPlainTextEUCKR, kMacKorean, "Korean (EUC)" },
};

// Null for an encoding outside the table. Such an encoding can still be enabled from the
// preferences, so callers that take any number must check.
const Known* known(CFStringEncoding e)
{
    for (const Known& k : kKnown)
        if (k.encoding == e)
            return &k;
    return nullptr;
}

// The built-in enabled list: Unicode, UTF-8, Mac Roman, Windows Latin 1, Mac Japanese,
// Shift-JIS, Mac traditional Chinese, Mac Korean, Mac simplified Chinese, GB 18030. The
// Mac CJK encodings have no converter here and drop out.
constexpr CFStringEncoding kBuiltIn[] = { kCFStringEncodingUnicode, kCFStringEncodingUTF8, kCFStringEncodingMacRoman,
    kCFStringEncodingWindowsLatin1, kMacJapanese, lv::kPlainTextShiftJIS, kMacChineseTrad, kMacKorean, kMacChineseSimp,
    lv::kPlainTextGB18030 };

// Read by enabled(), written by note_change() and removed by revert_to_default().
const CFStringRef kEncodingsKey = CFSTR("Encodings");

// The four Mac CJK numbers are refused whatever the converter lookup says; any other encoding
// needs a converter name.
bool convertible(CFStringEncoding e) { return e != kMacJapanese && e != kMacChineseTrad && e != kMacKorean && e != kMacChineseSimp
    && lv::icu_converter_name(e) != nullptr; }

}

std::string localized_encoding_name(CFStringEncoding encoding)
{
    const Known* k = known(encoding);
    return k ? k->name : std::string();
}

CFStringEncoding default_cstring_encoding() { return kCFStringEncodingUTF8; }

// The encoded bytes are thrown away; only success without loss counts.
bool can_convert(std::u16string_view text, CFStringEncoding encoding)
{
    std::string out;
    bool lossy = false;
    return lv::encode_plain_text(text, encoding, out, &lossy) && !lossy;
}

bool EncodingPopup::select(int index)
{
    // A refused index leaves the earlier selection in place.
    if (index < 0 || index >= int(items.size()) || items[index].separator || items[index].customize)
        return false;
    selected = index;
    return true;
}

CFStringEncoding EncodingPopup::selected_encoding() const
{
    // No selection and the "Automatic" item both answer kNoEncoding, so this value alone does not
    // tell them apart.
    return selected >= 0 && selected < int(items.size()) ? items[selected].tag : kNoEncoding;
}

EncodingManager& EncodingManager::shared()
{
    static EncodingManager manager;
    return manager;
}

const std::vector<CFStringEncoding>& EncodingManager::all_available()
{
    // Built and sorted once, on the first call; later calls return the same vector.
    static const std::vector<CFStringEncoding> all = [] {
        std::vector<CFStringEncoding> list;
        for (const Known& k : kKnown)
            if (convertible(k.encoding))
                list.push_back(k.encoding);
        std::sort(list.begin(), list.end(), [](CFStringEncoding a, CFStringEncoding b) {
            // known() cannot be null here, because the list is filled from the table itself.
            const CFStringEncoding ma = known(a)->mostCompatibleMac, mb = known(b)->mostCompatibleMac;
            // Unicode needs its own test: its number, 0x100, would otherwise sort it after the Mac
            // groups, which end at 29. Those follow by number: Roman 0, Japanese 1, traditional
            // Chinese 2, Korean 3, Cyrillic 7, simplified Chinese 25, Central European 29.
            const bool ua = ma == kCFStringEncodingUnicode, ub = mb == kCFStringEncodingUnicode;
            if (ua != ub)
                return ua;
            if (ma != mb)
                return ma < mb;
            return a < b;
        });
        return list;
    }();
    return all;
}

// The reference is to the manager's own list, so its contents change with set_enabled,
// revert_to_default and reset.
const std::vector<CFStringEncoding>& EncodingManager::enabled()
{
    if (!m_loaded) {
        m_loaded = true;
        m_enabled.clear();
        // Tells an empty stored array from no array at all. After clear_all the stored list is
        // empty and must stay so, not turn back into the built-in one.
        bool stored = false;
        if (CFPropertyListRef value = CFPreferencesCopyAppValue(kEncodingsKey, kCFPreferencesCurrentApplication)) {
            if (CFGetTypeID(value) == CFArrayGetTypeID()) {
                stored = true;
                CFArrayRef array = static_cast<CFArrayRef>(value);
                for (CFIndex i = 0; i < CFArrayGetCount(array); ++i) {
                    CFTypeRef item = CFArrayGetValueAtIndex(array, i);
                    SInt64 n = 0;
                    // Items that are not numbers, or whose encoding has no converter, are passed
                    // over, and the rest keep their order.
                    if (item && CFGetTypeID(item) == CFNumberGetTypeID() && CFNumberGetValue(static_cast<CFNumberRef>(item), kCFNumberSInt64Type, &n)
                        && convertible(CFStringEncoding(n)))
                        m_enabled.push_back(CFStringEncoding(n));
                }
            }
            // The Copy call hands over ownership, so the value is released whatever its type; the
            // items got from the array are borrowed and are not.
            CFRelease(value);
        }
        if (!stored) {
            for (CFStringEncoding e : kBuiltIn)
                if (convertible(e))
                    m_enabled.push_back(e);
            // UTF-8 is already in kBuiltIn, so this adds it only if the filter above dropped it.
            if (std::find(m_enabled.begin(), m_enabled.end(), default_cstring_encoding()) == m_enabled.end())
                m_enabled.push_back(default_cstring_encoding());
        }
    }
    return m_enabled;
}

void EncodingManager::setup_popup(EncodingPopup& popup, CFStringEncoding selected, bool withDefaultEntry)
{
    popup.items.clear();
    popup.hasDefaultEntry = withDefaultEntry;
    popup.defaultEncoding = selected;
    // A copy, so that adding the selected encoding below does not enable it for good.
    std::vector<CFStringEncoding> list = enabled();
    // With an "Automatic" entry, a selected encoding that is not enabled falls back to that entry.
    // Without one it is added at the end, so the popup can still show it.
    if (withDefaultEntry)
        popup.items.push_back({ "Automatic", kNoEncoding, true, false, false });
    else if (selected != kNoEncoding && std::find(list.begin(), list.end(), selected) == list.end())
        list.push_back(selected);
    int chosen = -1;
    for (CFStringEncoding e : list) {
        // The position in items, not in the list, as "Automatic" shifts the encodings by one: the
        // list's second encoding is then item 2.
        if (e == selected)
            chosen = int(popup.items.size());
        std::string name = localized_encoding_name(e);
        popup.items.push_back({ name.empty() ? "Encoding " + std::to_string(e) : name, e, true, false, false });
    }
    // Nothing to separate when no encoding and no "Automatic" entry came before.
    if (!popup.items.empty())
        popup.items.push_back({ "", kNoEncoding, false, true, false });
    popup.items.emplace_back("Customize Encodings List\u2026", kNoEncoding, true, false, true);
    popup.selected = chosen >= 0 ? chosen : 0;
    // Happens when the list is empty: item 0 is then the customise entry, which may not be
    // selected.
    if (popup.items[popup.selected].separator || popup.items[popup.selected].customize)
        popup.selected = -1;
}

void refill_popup(EncodingPopup& popup)
{
    // Read before setup_popup, which clears the items the selection points into.
    const CFStringEncoding current = popup.selected_encoding();
    if (current != kNoEncoding && current != 0)
        popup.defaultEncoding = current;
    EncodingManager::shared().setup_popup(popup, popup.defaultEncoding, popup.hasDefaultEntry);
}

// set_enabled asks for both steps. revert_to_default asks only for the post, since writing would
// store the key it has just removed.
void EncodingManager::note_change(bool writeDefaults, bool post)
{
    if (writeDefaults) {
        CFMutableArrayRef array = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
        for (CFStringEncoding e : m_enabled) {
            // Encodings are unsigned 32-bit numbers, so a signed 64-bit value holds each one
            // exactly.
            const SInt64 n = e;
            CFNumberRef number = CFNumberCreate(nullptr, kCFNumberSInt64Type, &n);
            CFArrayAppendValue(array, number);
            // The array's callbacks retain the number, so this reference is given up at once.
            CFRelease(number);
        }
        CFPreferencesSetAppValue(kEncodingsKey, array, kCFPreferencesCurrentApplication);
        CFRelease(array);
        CFPreferencesAppSynchronize(kCFPreferencesCurrentApplication);
    }
    if (post) {
        // Counted before the post, so an observer that reads change_count() sees the new value.
        ++m_changes;
        lv::post_notification(kEncodingsListChanged, nullptr);
    }
}

// Takes its argument by value, so a caller may pass enabled() itself although m_enabled is cleared
// here. A repeated encoding keeps its first place: A, B, A becomes A, B.
void EncodingManager::set_enabled(std::vector<CFStringEncoding> encodings)
{
    // Marks the list as loaded, or the next enabled() would read the preferences over it.
    m_loaded = true;
    m_enabled.clear();
    for (CFStringEncoding e : encodings)
        if (convertible(e) && std::find(m_enabled.begin(), m_enabled.end(), e) == m_enabled.end())
            m_enabled.push_back(e);
    note_change(true, true);
}

void EncodingManager::clear_all() { set_enabled({}); }
void EncodingManager::select_all() { set_enabled(all_available()); }

void EncodingManager::revert_to_default()
{
    CFPreferencesSetAppValue(kEncodingsKey, nullptr, kCFPreferencesCurrentApplication);
    CFPreferencesAppSynchronize(kCFPreferencesCurrentApplication);
    // The key must be gone before the list is loaded again, and the list must be loaded before the
    // post, so that observers find the new one.
    m_loaded = false;
    enabled();
    note_change(false, true);
}

// Forgets only what is in memory: the preferences stay, nothing is posted, and the next enabled()
// reads them again.
void EncodingManager::reset()
{
    m_enabled.clear();
    m_loaded = false;
    m_changes = 0;
}

}

namespace {
// Registered while the program's statics are set up; the manager is reached only when the reset
// runs.
const lv::RegisterReset g_reset_encoding_manager("editor encodings", 531, [] { lv::editor::EncodingManager::shared().reset(); });
}
