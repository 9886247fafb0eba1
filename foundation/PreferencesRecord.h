// The shell's preferences record and the settings that are folded into it when it is
// saved. The preferences file code loads the record at start-up (and writes it at quit);
// the export sheet knows the first two settings as gExportMaskMode and gExportOptionFDsz.
#pragma once

#include "platform/toolbox/ToolboxTypes.h"

constexpr Size kPreferencesRecordBytes = 108;

// Host byte order in memory; the resource flipper stores it big-endian as 'PRFS' 257.
extern UInt8 gPreferencesRecord[kPreferencesRecordBytes];
extern SInt32 gSavePanelFormatChoice; // the save panel's five-way radio choice (0-4)
extern UInt8 gSavePanelOptionBox;     // the save panel's check box
extern UInt8 gStartupFlagHigh;        // the two flags the start-up sequence sets
extern UInt8 gStartupFlagLow;
extern UInt8 gDocumentFileOption;     // the option of the document reader and writer
extern MenuRef gSecondSizeMenu;
// The preferences file while a call of the preferences file code has it open (0 outside
// calls); what the pattern and colour tables read from it.
extern SInt16 gPreferencesRefNum;

// The Document Setup dialog's "show at start-up" box: bit 9 of the record's flag word at
// byte 40. Start-up runs the dialog once it is done when the box is ticked.
bool SetupDialogShownAtStartup();
void SetSetupDialogShownAtStartup(bool on);
