/*
 * Holds the preferences record as raw bytes, with the settings kept beside it. The start-up
 * accessors read and write a flag word inside those bytes.
 */
#include "foundation/PreferencesRecord.h"

#include <cstring>

namespace {
constexpr Size kPreferenceFlagsOffset = 40;
constexpr UInt16 kShowSetupAtStartupBit = 0x0200;

UInt16 preference_flags()
{
    UInt16 flags;
    // Copied bytewise, as the byte array promises no alignment for a UInt16.
    std::memcpy(&flags, gPreferencesRecord + kPreferenceFlagsOffset, sizeof flags);
    return flags;
}
}

UInt8 gPreferencesRecord[kPreferencesRecordBytes];
SInt32 gSavePanelFormatChoice = 0;
UInt8 gSavePanelOptionBox = 0;
UInt8 gStartupFlagHigh = 0;
UInt8 gStartupFlagLow = 0;
UInt8 gDocumentFileOption = 0;
MenuRef gSecondSizeMenu = nullptr;
SInt16 gPreferencesRefNum;

bool SetupDialogShownAtStartup() { return (preference_flags() & kShowSetupAtStartupBit) != 0; }

void SetSetupDialogShownAtStartup(bool on)
{
    // The other 15 bits are kept: 0x0001 becomes 0x0201 when switched on.
    const UInt16 flags = on ? UInt16(preference_flags() | kShowSetupAtStartupBit)
                            : UInt16(preference_flags() & ~kShowSetupAtStartupBit);
    std::memcpy(gPreferencesRecord + kPreferenceFlagsOffset, &flags, sizeof flags);
}
