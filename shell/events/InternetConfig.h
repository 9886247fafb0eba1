// Opening web addresses in the user's browser, and the web addresses of the program.
// A connection is started under the program's signature; on Linux the desktop's opener
// (xdg-open) is run with the address as its one argument, never through a shell, and
// only web and mail addresses are opened. The file-name mapping and the preferred
// application lookups of the classic connection have no counterpart here: they answer
// "not available".
#pragma once

#include "foundation/WebLinks.h"
#include "platform/core/MacTypes.h"
#include "platform/files/Files.h"

#include <string>

class CInternetConfig {
public:
    explicit CInternetConfig(OSType signature);
    virtual ~CInternetConfig();
    OSStatus Start();
    OSStatus Stop();
    // The whole length-prefixed address; -1 when not started, paramErr for an address that
    // is not http, https or mailto.
    OSStatus LaunchURL(ConstStr255Param address);
    OSStatus BeginMappingEnumeration();
    Boolean NextMappingEntry(void* entry);
    OSStatus EndMappingEnumeration();
    // Nothing calls these; the desktop keeps no such preferences or mapping for the program:
    // -1 when not started, else kICPrefNotFoundErr with the outputs left alone.
    OSStatus GetTextPreference(ConstStr255Param key, void* buffer);
    OSStatus GetPreference260(ConstStr255Param key, void* buffer);
    OSStatus MapFileName(ConstStr255Param name, void* entry);
    OSStatus MapFileNameC(const char* name, void* entry);
    OSStatus EditPreferences(ConstStr255Param key);
    OSStatus FindPreferredApplication(ConstStr255Param key, FSSpec* application, OSType* creator);
    // No desktop database knows applications by creator: false, the output left alone.
    Boolean FindApplicationByCreator(OSType creator, FSSpec* application);
    Boolean started() const { return m_started; }

private:
    bool m_started = false;
    SInt32 m_nextMappingIndex = 1;
    OSType m_signature;
};


// The size of small capitals in percent of the text size, 40 to 100: the argument when
// it is above 0, else the preference (an unset preference becomes 78).
SInt16 SmallCapsPercent(SInt16 value);

namespace lv {
// True for the addresses the browser may be given.
bool is_web_or_mail_address(const std::string& address);
}
