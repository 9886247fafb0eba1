// The preferences file: one resource file in the user's preferences folder, found or made
// on every call, read or written part by part and closed again before the call returns.
//
// Parts, by flag position: 1 the preferences record and the document template, 2 the
// colour list, 3 the style sets, 4 the pattern tables; 6-9 write the same parts. Flags 5
// and 10 are ignored. A part missing from the file is taken from the program's own
// resources; a file that cannot be read as a resource file is set aside (never deleted)
// and a new one is made from the defaults.
#pragma once

#include "foundation/PreferencesRecord.h"
#include "platform/files/Files.h"

constexpr ResID kHalftoneDefaultsID = 1999;
constexpr ResType kHalftoneDefaultsType = FOUR_CHAR_CODE("halF");
constexpr ResID kPreferencesColorListID = 19523;
constexpr OSType kPreferencesCreator = FOUR_CHAR_CODE("ZQLR");
constexpr OSType kPreferencesFileType = FOUR_CHAR_CODE("pref");
constexpr OSType kPreferencesTag = FOUR_CHAR_CODE("ZQX2");
constexpr SInt16 kPreferencesFileNameMessage = 109;

// Set by the call that made the file, for that call only.
extern UInt8 gPreferencesFileCreated;

struct PreferenceParts {
    UInt8 flags[10] {};
    static PreferenceParts reading(bool record, bool colours, bool styles, bool patterns);
    static PreferenceParts writing(bool record, bool colours, bool styles, bool patterns);
    bool has(int part) const { return part >= 1 && part <= 10 && flags[part - 1]; }
};

OSErr OpenPreferencesFile(const PreferenceParts& parts);
// Runs the chosen parts on the open file `refNum` in the order 1, 2, 3, 4, 6, 7, 8, 9,
// with that file current; the previous current file is restored.
OSErr ReadPreferenceParts(SInt16 refNum, const PreferenceParts& parts);
SInt16 LoadPreferencesRecord();
SInt16 LoadColorListPreference();
// Fills gPatternTable from the program's grey ramp and the user's pattern lists.
SInt16 LoadPatternTablesPreference();
// Copies the application's 'halF' 1999 defaults into the preferences record.
void ApplyHalftoneDefaults();

namespace lv {
// Where the file is (or would be made).
OSErr preferences_file_spec(FSSpec* fileSpec);
void reset_preferences_file();
}
