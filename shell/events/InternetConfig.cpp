/*
 * Opens web and mail links through xdg-open and answers the small capitals percentage from the
 * preferences record. LaunchURL works only between Start and Stop, which do no more than set and
 * clear one flag; that flag also picks the error the preference and file-name mapping calls
 * return. Links from elsewhere in the program arrive at open_web_link, registered by a static
 * object, and each one gets a short-lived connection of its own.
 */
#include "shell/events/InternetConfig.h"

#include "foundation/AppleEventLaunching.h"
#include "platform/files/Resources.h"
#include "foundation/PreferencesRecord.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

constexpr std::size_t kSmallCapsPreference = 17;

}

bool lv::is_web_or_mail_address(const std::string& address)
{
    std::string lower(address.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const bool scheme = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0 || lower.rfind("mailto:", 0) == 0;
    // One argument of printable characters: no spaces or controls that a viewer could
    // read as more than the address.
    return scheme && std::all_of(address.begin(), address.end(), [](unsigned char c) { return c > 0x20 && c < 0x7F; });
}

CInternetConfig::CInternetConfig(OSType signature) : m_signature(signature) { }

CInternetConfig::~CInternetConfig() { (void)Stop(); } // nothing is left to report to

OSStatus CInternetConfig::Start()
{
    m_started = true;
    return noErr;
}

OSStatus CInternetConfig::Stop()
{
    m_started = false;
    return noErr;
}

OSStatus CInternetConfig::LaunchURL(ConstStr255Param address)
{
    if (!m_started)
        return -1;
    // The first byte is the length, so an address has at most 255 characters. The copy that is
    // checked is the one handed to the opener.
    const std::string text(reinterpret_cast<const char*>(address + 1), address[0]);
    if (!lv::is_web_or_mail_address(text))
        return paramErr;
    return lv::spawn_program({ "xdg-open", text });
}

OSStatus CInternetConfig::BeginMappingEnumeration()
{
    m_nextMappingIndex = 1;
    return -1;
}

Boolean CInternetConfig::NextMappingEntry(void*) { return false; }

OSStatus CInternetConfig::EndMappingEnumeration() { return -1; }

namespace {
constexpr OSStatus kICPrefNotFoundErr = -666;
}

OSStatus CInternetConfig::GetTextPreference(ConstStr255Param, void*) { return m_started ? kICPrefNotFoundErr : -1; }

OSStatus CInternetConfig::GetPreference260(ConstStr255Param, void*) { return m_started ? kICPrefNotFoundErr : -1; }

OSStatus CInternetConfig::MapFileName(ConstStr255Param, void*) { return m_started ? kICPrefNotFoundErr : -1; }

OSStatus CInternetConfig::MapFileNameC(const char*, void*) { return m_started ? kICPrefNotFoundErr : -1; }

OSStatus CInternetConfig::EditPreferences(ConstStr255Param) { return m_started ? kICPrefNotFoundErr : -1; }

OSStatus CInternetConfig::FindPreferredApplication(ConstStr255Param, FSSpec*, OSType*) { return -1; }

Boolean CInternetConfig::FindApplicationByCreator(OSType, FSSpec*) { return false; }

namespace {

SInt16 open_web_link(ConstStr255Param address)
{
    CInternetConfig connection(FOUR_CHAR_CODE("ZQLR"));
    if (connection.Start() == noErr)
        (void)connection.LaunchURL(address); // a refused address opens nothing, silently
    // The answer is 1 whether or not anything was opened, so a caller cannot learn of a failure
    // from it.
    return 1;
}

const lv::InstallUpwardCall g_install_open_web_link(lv::open_web_link_call, open_web_link);

}

SInt16 SmallCapsPercent(SInt16 value)
{
    SInt16 candidate = value;
    if (candidate <= 0) {
        candidate = gPreferencesRecord[kSmallCapsPreference];
        if (candidate == 0) {
            // The default is written back, so the record holds 78 from then on.
            gPreferencesRecord[kSmallCapsPreference] = 78;
            return 78;
        }
    }
    // An argument of 25 gives 40 and one of 130 gives 100. A stored preference outside the range
    // is limited in the answer only; the record keeps it.
    return std::clamp<SInt16>(candidate, 40, 100);
}
