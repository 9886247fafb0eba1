#include "foundation/PreferencesRecord.h"

UInt8 gPreferencesRecord[kPreferencesRecordBytes];
SInt32 gSavePanelFormatChoice = 0;
UInt8 gSavePanelOptionBox = 0;
UInt8 gStartupFlagHigh = 0;
UInt8 gStartupFlagLow = 0;
UInt8 gDocumentFileOption = 0;
MenuRef gSecondSizeMenu = nullptr;
SInt16 gPreferencesRefNum;
