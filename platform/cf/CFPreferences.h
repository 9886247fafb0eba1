// Application defaults. Each application identifier has one property list,
// "<identifier>.plist" in the program's folder under the XDG config folder
// ($XDG_CONFIG_HOME/lettrovane, else ~/.config/lettrovane). Values are read on first
// use and written safely (temporary file, then rename) by CFPreferencesAppSynchronize.
#pragma once

#include "platform/cf/CFBase.h"

#include <string>

extern const CFStringRef kCFPreferencesCurrentApplication;

CFPropertyListRef CFPreferencesCopyAppValue(CFStringRef key, CFStringRef applicationID);
// A null value removes the key.
void CFPreferencesSetAppValue(CFStringRef key, CFPropertyListRef value, CFStringRef applicationID);
Boolean CFPreferencesGetAppBooleanValue(CFStringRef key, CFStringRef applicationID, Boolean* keyExistsAndHasValidFormat);
CFIndex CFPreferencesGetAppIntegerValue(CFStringRef key, CFStringRef applicationID, Boolean* keyExistsAndHasValidFormat);
// Writes changed values; false when the file could not be written.
Boolean CFPreferencesAppSynchronize(CFStringRef applicationID);

namespace lv {
// The folder the defaults live in (created when first written).
std::string preferences_folder();
// Forgets the values read so far (tests point XDG_CONFIG_HOME elsewhere and reload).
void preferences_reset_cache();
}
