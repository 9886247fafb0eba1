#include "platform/cf/CFPreferences.h"
#include "platform/cf/CFDictionary.h"
#include "platform/cf/CFNumber.h"
#include "platform/cf/CFPropertyList.h"
#include "platform/cf/CFString.h"
#include "platform/files/SafeWrite.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

const CFStringRef kCFPreferencesCurrentApplication = CFSTR("kCFPreferencesCurrentApplication");

namespace lv {

namespace {

constexpr const char* kDefaultApplication = "com.lettrovane.Lettrovane";

struct Domain {
    CFMutableDictionaryRef values = nullptr;
    bool dirty = false;
};

// The loaded domains live until the program ends: the table is never destroyed, so a
// preference read or written while the program exits finds it, and its values stay
// reachable.
std::map<std::string, Domain>& domains()
{
    static auto* table = new std::map<std::string, Domain>;
    return *table;
}

std::string application_name(CFStringRef applicationID)
{
    std::string name = cfstring_utf8(applicationID);
    if (name.empty() || CFEqual(applicationID, kCFPreferencesCurrentApplication))
        name = kDefaultApplication;
    // The identifier names a file: keep it to one harmless path component.
    for (char& c : name)
        if (c == '/' || UInt8(c) < 0x20)
            c = '_';
    if (name == "." || name == "..")
        name = kDefaultApplication;
    return name;
}

std::filesystem::path domain_file(const std::string& name) { return std::filesystem::path(preferences_folder()) / (name + ".plist"); }

// Larger files are not preferences we wrote; they are set aside unread.
constexpr std::uintmax_t kMaxPreferencesFileSize = 16 << 20;

// A file that does not read as a dictionary is renamed "<file>.damaged" (or
// ".damaged-2" and so on, never over an earlier one), so the defaults used in its place
// are not later written over it and the user can still look at it.
void set_aside(const std::filesystem::path& file)
{
    for (int n = 1; n < 1000; ++n) {
        std::filesystem::path aside = file;
        aside += n == 1 ? std::string(".damaged") : ".damaged-" + std::to_string(n);
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(aside, ec)))
            continue;
        std::filesystem::rename(file, aside, ec);
        return;
    }
}

Domain& load_domain(CFStringRef applicationID)
{
    std::string name = application_name(applicationID);
    Domain& d = domains()[name];
    if (d.values)
        return d;
    std::filesystem::path file = domain_file(name);
    std::error_code ec;
    bool present = std::filesystem::exists(std::filesystem::symlink_status(file, ec));
    CFPropertyListRef plist = nullptr;
    if (present && std::filesystem::file_size(file, ec) <= kMaxPreferencesFileSize && !ec) {
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        plist = read_property_list({ reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size() });
    }
    if (plist && CFGetTypeID(plist) == CFDictionaryGetTypeID()) {
        d.values = CFDictionaryCreateMutableCopy(nullptr, 0, static_cast<CFDictionaryRef>(plist));
    } else {
        if (present)
            set_aside(file);
        d.values = CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    }
    CFRelease(plist);
    return d;
}

bool write_file_safely(const std::filesystem::path& path, const std::string& bytes)
{
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    lv::SafeFileWrite file(path.string());
    file.write(bytes);
    return file.commit() == noErr;
}

}

std::string preferences_folder()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
    if (xdg && *xdg == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"))
        base = std::filesystem::path(home) / ".config";
    else
        base = "/tmp";
    return (base / "lettrovane").string();
}

void preferences_reset_cache()
{
    for (auto& [name, d] : domains())
        CFRelease(d.values);
    domains().clear();
}

}

using namespace lv;

CFPropertyListRef CFPreferencesCopyAppValue(CFStringRef key, CFStringRef applicationID)
{
    if (!key)
        return nullptr;
    return CFRetain(CFDictionaryGetValue(load_domain(applicationID).values, key));
}

void CFPreferencesSetAppValue(CFStringRef key, CFPropertyListRef value, CFStringRef applicationID)
{
    if (!key)
        return;
    Domain& d = load_domain(applicationID);
    // A value set to what it already is changes nothing to write: the next synchronize
    // (one runs at every start) leaves the file alone.
    const CFTypeRef old = CFDictionaryGetValue(d.values, key);
    if (value ? old && CFEqual(old, value) : !old)
        return;
    if (value)
        CFDictionarySetValue(d.values, key, value);
    else
        CFDictionaryRemoveValue(d.values, key);
    d.dirty = true;
}

Boolean CFPreferencesGetAppBooleanValue(CFStringRef key, CFStringRef applicationID, Boolean* valid)
{
    CFPropertyListRef v = CFPreferencesCopyAppValue(key, applicationID);
    Boolean ok = true, result = false;
    if (v && CFGetTypeID(v) == CFBooleanGetTypeID())
        result = CFBooleanGetValue(static_cast<CFBooleanRef>(v));
    else if (v && CFGetTypeID(v) == CFNumberGetTypeID()) {
        long n = 0;
        CFNumberGetValue(static_cast<CFNumberRef>(v), kCFNumberLongType, &n);
        result = n != 0;
    } else
        ok = false;
    CFRelease(v);
    if (valid)
        *valid = ok;
    return result;
}

CFIndex CFPreferencesGetAppIntegerValue(CFStringRef key, CFStringRef applicationID, Boolean* valid)
{
    CFPropertyListRef v = CFPreferencesCopyAppValue(key, applicationID);
    CFIndex result = 0;
    bool ok = v && CFGetTypeID(v) == CFNumberGetTypeID();
    if (ok)
        CFNumberGetValue(static_cast<CFNumberRef>(v), kCFNumberCFIndexType, &result);
    CFRelease(v);
    if (valid)
        *valid = ok;
    return result;
}

Boolean CFPreferencesAppSynchronize(CFStringRef applicationID)
{
    std::string name = application_name(applicationID);
    Domain& d = load_domain(applicationID);
    if (!d.dirty)
        return true;
    std::string bytes;
    if (!write_property_list(d.values, kCFPropertyListXMLFormat_v1_0, bytes) || !write_file_safely(domain_file(name), bytes))
        return false;
    d.dirty = false;
    return true;
}
