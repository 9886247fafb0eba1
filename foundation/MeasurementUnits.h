// Measurement units of page sizes and margins: inches, centimetres, picas and points.
#pragma once

#include "platform/core/MacTypes.h"

enum : SInt32 {
    kUnitInches = 0,
    kUnitCentimeters = 1,
    kUnitPicas = 2,
    kUnitPoints = 3,
};

// The current document's unit (0-3); other values make the routines here do nothing.
extern SInt32 gMeasurementUnit;
// The character appended to numbers in rulers and dialogs (both always the same).
extern unsigned char gUnitSuffixChar;
extern unsigned char gUnitSuffixCharAlt;
// Upper limits of page dimensions in hundredths of an inch: [0] for flag 0, [1] otherwise.
extern SInt32 gPageDimensionLimits[2];

void SetUnitSuffixChars();
void PointsToUnits(SInt32* value);
void ConvertHundredthsToInches(SInt32* value);
void ConvertInchesToHundredths(SInt32* value);
// Lowers the value to the flag's limit, then raises it to at least 100.
void ClampPageDimension(SInt32* value, SInt32 unused, SInt16 flag);
// "5" -> "0.05", "12345" -> "123.45"; the buffer has room for three more bytes.
void FormatHundredths(StringPtr digits);
// The current unit's name from STR# 256 (6 inches, 7/8 centimetres, 9 picas, 10 points).
void GetUnitName(StringPtr name, SInt16 flag);
