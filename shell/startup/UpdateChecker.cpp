#include "shell/startup/UpdateChecker.h"

#include "foundation/ui/UpdateCheckSetting.h"
#include "platform/cf/CFData.h"
#include "platform/cf/CFDate.h"
#include "platform/cf/CFDictionary.h"
#include "platform/cf/CFNumber.h"
#include "platform/cf/CFPreferences.h"
#include "platform/cf/CFPropertyList.h"
#include "platform/cf/CFString.h"
#include "platform/cf/CFURL.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"
#include "platform/toolbox/Dialogs.h"
#include "shell/events/InternetConfig.h"

#include <cctype>
#include <cstdio>
#include <cstring>

ZQUpdateChecker gUpdateChecker;

namespace {

constexpr double kCheckInterval = 864000; // ten days, in seconds
constexpr SInt16 kVersionListText = 1230; // 'STR ' "MacPAD"
constexpr SInt16 kUpdateStrings = 1230;
constexpr SInt16 kUpdateNoteAlert = 1230;
constexpr SInt16 kUpdateQuestionAlert = 1231;
enum : SInt16 {
    kUpToDateTitle = 3,
    kUpToDateText,
    kNewVersionTitle,
    kNewVersionText,
    kErrorTitle,
    kErrorText,
};

std::string g_testAddress;
std::string g_lastAlert;

const char* const kCheckAtStartupKey = "ZQUpdateChecker:CheckAtStartup";
const char* const kLastCheckDateKey = "ZQUpdateChecker:LastCheckDate";

// Application defaults, read and written on the main thread only.
struct DefaultKey {
    explicit DefaultKey(const char* name) : key(lv::cfstring_create_utf8(name)) { }
    ~DefaultKey() { CFRelease(key); }
    CFStringRef key;
};

double last_check_date()
{
    DefaultKey key(kLastCheckDateKey);
    CFPropertyListRef value = CFPreferencesCopyAppValue(key.key, kCFPreferencesCurrentApplication);
    double date = 0;
    if (value && CFGetTypeID(value) == CFNumberGetTypeID())
        CFNumberGetValue(CFNumberRef(value), kCFNumberDoubleType, &date);
    if (value)
        CFRelease(value);
    return date;
}

void set_last_check_date(double date)
{
    DefaultKey key(kLastCheckDateKey);
    CFNumberRef number = CFNumberCreate(nullptr, kCFNumberDoubleType, &date);
    CFPreferencesSetAppValue(key.key, number, kCFPreferencesCurrentApplication);
    CFRelease(number);
    (void)CFPreferencesAppSynchronize(kCFPreferencesCurrentApplication); // a lost date only means an early check
}

std::string update_string(SInt16 index)
{
    Str255 text {};
    GetIndString(text, kUpdateStrings, index);
    return lv::pstring_to_std(text);
}

// The text with ^0 and ^1 replaced.
std::string fill(std::string text, const std::string& first, const std::string& second = {})
{
    for (std::size_t at = 0; (at = text.find('^', at)) != std::string::npos;) {
        if (at + 1 < text.size() && (text[at + 1] == '0' || text[at + 1] == '1')) {
            const std::string& with = text[at + 1] == '0' ? first : second;
            text.replace(at, 2, with);
            at += with.size();
        } else {
            ++at;
        }
    }
    return text;
}

// Shows title and message in the note or the question; true for OK.
bool show_alert(SInt16 alertID, const std::string& title, const std::string& message)
{
    g_lastAlert = title + "\n" + message;
    Str255 p0 {}, p1 {};
    lv::set_pstring(p0, title);
    lv::set_pstring(p1, message);
    ParamText(p0, p1, nullptr, nullptr);
    DialogItemIndex hit = Alert(alertID, nullptr);
    ParamText(nullptr, nullptr, nullptr, nullptr);
    return hit == 1;
}

std::string string_value(CFDictionaryRef dict, const char* name)
{
    CFStringRef key = lv::cfstring_create_utf8(name);
    const void* value = CFDictionaryGetValue(dict, key);
    CFRelease(key);
    if (!value || CFGetTypeID(value) != CFStringGetTypeID())
        return {};
    return lv::cfstring_utf8(CFStringRef(value));
}

// The version list as (version, page), read on the background thread; false when it
// cannot be read or is not a dictionary.
bool read_version_list(const std::string& address, std::string& version, std::string& page)
{
    if (address.empty())
        return false;
    CFStringRef text = lv::cfstring_create_utf8(address);
    CFURLRef url = CFURLCreateWithString(nullptr, text, nullptr);
    CFRelease(text);
    if (!url)
        return false;
    CFDataRef data = nullptr;
    SInt32 code = 0;
    const bool read = CFURLCreateDataAndPropertiesFromResource(nullptr, url, &data, nullptr, nullptr, &code);
    CFRelease(url);
    if (!read || !data)
        return false;
    std::span<const std::uint8_t> bytes(CFDataGetBytePtr(data), std::size_t(CFDataGetLength(data)));
    CFPropertyListRef list = lv::read_property_list(bytes);
    CFRelease(data);
    if (!list)
        return false;
    bool ok = CFGetTypeID(list) == CFDictionaryGetTypeID();
    if (ok) {
        auto dict = CFDictionaryRef(list);
        version = string_value(dict, "productVersion");
        page = string_value(dict, "productPageURL");
        if (version.empty() || page.empty()) {
            version = string_value(dict, "version");
            page = string_value(dict, "url");
        }
    }
    CFRelease(list);
    return ok;
}

// The number at the front of a version part, and what follows it.
std::pair<unsigned long, std::string> split_part(const std::string& part)
{
    std::size_t digits = 0;
    while (digits < part.size() && std::isdigit(static_cast<unsigned char>(part[digits])))
        ++digits;
    unsigned long number = 0;
    for (std::size_t i = 0; i < digits && number < 100000000ul; ++i)
        number = number * 10 + unsigned(part[i] - '0');
    return { number, part.substr(digits) };
}

std::vector<std::string> parts_of(const std::string& version)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t dot = version.find('.', start);
        parts.push_back(version.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    return parts;
}

}


int lv::compare_versions(const std::string& a, const std::string& b)
{
    std::vector<std::string> pa = parts_of(a), pb = parts_of(b);
    const std::size_t n = std::max(pa.size(), pb.size());
    pa.resize(n, "0");
    pb.resize(n, "0");
    for (std::size_t i = 0; i < n; ++i) {
        auto [na, ta] = split_part(pa[i]);
        auto [nb, tb] = split_part(pb[i]);
        if (na != nb)
            return na < nb ? -1 : 1;
        if (ta == tb)
            continue;
        // A tail marks a pre-release, which comes before the release of that number.
        if (ta.empty() || tb.empty())
            return ta.empty() ? 1 : -1;
        const std::string wa = ta.substr(0, ta.find_first_of("0123456789"));
        const std::string wb = tb.substr(0, tb.find_first_of("0123456789"));
        if (wa != wb)
            return wa < wb ? -1 : 1;
        auto na2 = split_part(ta.substr(wa.size())).first, nb2 = split_part(tb.substr(wb.size())).first;
        if (na2 != nb2)
            return na2 < nb2 ? -1 : 1;
    }
    return 0;
}

std::string lv::version_list_address(const std::string& macPadText)
{
    std::string text = macPadText;
    for (char& c : text)
        if (c == '\r')
            c = '\n';
    const std::size_t last = text.rfind('\n');
    std::string address = last == std::string::npos ? text : text.substr(last + 1);
    if (address.empty())
        return {};
    if (address.back() == '/' || address.back() == '=')
        address += std::string(GetBundleIdentifier()) + ".plist";
    return address;
}

void lv::set_version_list_address_for_tests(const std::string& address) { g_testAddress = address; }
std::string lv::last_update_alert_text() { return g_lastAlert; }

void lv::reset_update_checker()
{
    gUpdateChecker.joinThreads();
    gUpdateChecker.forgetPendingOutcomes();
    g_testAddress.clear();
    g_lastAlert.clear();
}

Boolean ZQUpdateChecker::checkAtStartup() const
{
    DefaultKey key(kCheckAtStartupKey);
    Boolean exists = false;
    Boolean on = CFPreferencesGetAppBooleanValue(key.key, kCFPreferencesCurrentApplication, &exists);
    return exists && on;
}

void ZQUpdateChecker::setCheckAtStartup(Boolean on)
{
    DefaultKey key(kCheckAtStartupKey);
    CFPreferencesSetAppValue(key.key, on ? kCFBooleanTrue : kCFBooleanFalse, kCFPreferencesCurrentApplication);
    set_last_check_date(0);
}

namespace {

Boolean check_at_startup() { return gUpdateChecker.checkAtStartup(); }
void set_check_at_startup(Boolean on) { gUpdateChecker.setCheckAtStartup(on); }

const lv::InstallUpwardCall g_install_check_at_startup(lv::update_check_at_startup_call, check_at_startup);
const lv::InstallUpwardCall g_install_set_check_at_startup(lv::set_update_check_at_startup_call, set_check_at_startup);

}

void ZQUpdateChecker::awakeFromNib()
{
    if (!checkAtStartup())
        return;
    const double now = CFAbsoluteTimeGetCurrent();
    if (now - last_check_date() <= kCheckInterval)
        return;
    // Stored before the outcome is known: a failed automatic check waits ten days too.
    set_last_check_date(now);
    startThread(false);
}

void ZQUpdateChecker::checkForUpdates() { startThread(true); }

// The version list's address, read on the main thread from the resource file.
std::string ZQUpdateChecker::versionListAddress() const
{
    if (!g_testAddress.empty())
        return g_testAddress;
    StringHandle text = GetString(kVersionListText);
    return text ? lv::version_list_address(lv::pstring_to_std(*text)) : std::string();
}

UpdateCheckOutcome ZQUpdateChecker::compareWithList(const std::string& address)
{
    std::string version, page;
    if (!read_version_list(address, version, page) || version.empty())
        return { UpdateCheckOutcome::kError, {}, {} };
    if (lv::compare_versions(version, GetBundleVersion()) > 0)
        return { UpdateCheckOutcome::kNewVersion, version, page };
    return { UpdateCheckOutcome::kUpToDate, {}, {} };
}

void ZQUpdateChecker::startThread(bool report)
{
    m_threads.emplace_back([this, report, address = versionListAddress()] {
        UpdateCheckOutcome outcome = compareWithList(address);
        // The automatic check speaks only of a newer version.
        if (!report && outcome.kind != UpdateCheckOutcome::kNewVersion)
            return;
        std::lock_guard<std::mutex> hold(m_lock);
        m_pending.push_back(outcome);
    });
}

void ZQUpdateChecker::deliverPendingOutcomes()
{
    std::vector<UpdateCheckOutcome> outcomes;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        outcomes.swap(m_pending);
    }
    for (const UpdateCheckOutcome& outcome : outcomes)
        notifyAboutUpdateToNewVersion(outcome);
}

void ZQUpdateChecker::joinThreads()
{
    for (std::thread& t : m_threads)
        if (t.joinable())
            t.join();
    m_threads.clear();
}

void ZQUpdateChecker::forgetPendingOutcomes()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_pending.clear();
}

void ZQUpdateChecker::notifyAboutUpdateToNewVersion(const UpdateCheckOutcome& outcome)
{
    const std::string name = "Lettrovane";
    switch (outcome.kind) {
    case UpdateCheckOutcome::kError:
        show_alert(kUpdateNoteAlert, update_string(kErrorTitle), fill(update_string(kErrorText), name));
        break;
    case UpdateCheckOutcome::kUpToDate:
        show_alert(kUpdateNoteAlert, update_string(kUpToDateTitle), fill(update_string(kUpToDateText), name));
        break;
    case UpdateCheckOutcome::kNewVersion:
        if (show_alert(kUpdateQuestionAlert, update_string(kNewVersionTitle),
                fill(update_string(kNewVersionText), name, outcome.productVersion))
            && !outcome.productPageURL.empty() && outcome.productPageURL.size() <= 255) {
            Str255 address {};
            lv::set_pstring(address, outcome.productPageURL);
            OpenWebLink(address); // only web addresses are opened
        }
        break;
    }
}
