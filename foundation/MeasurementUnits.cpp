/*
 * Converts, limits and formats page measures. The suffix, conversion and name routines switch on
 * gMeasurementUnit, and the converters rewrite the caller's value in place with whole-number
 * division, so small remainders are lost. After the unit changes, SetUnitSuffixChars must be
 * called, or the suffix characters keep their old values.
 */
#include "foundation/MeasurementUnits.h"

#include "platform/files/Resources.h"

#include <cstring>

SInt32 gMeasurementUnit = kUnitInches;
unsigned char gUnitSuffixChar = '"';
unsigned char gUnitSuffixCharAlt = '"';
// Set to the largest SInt32, so there is no real upper bound until smaller limits are stored.
SInt32 gPageDimensionLimits[2] = { 0x7FFFFFFF, 0x7FFFFFFF };

namespace {
// Thousandths of a centimetre per hundredth of an inch, in both directions.
constexpr SInt32 kCentimeterFactor = 2563;
constexpr SInt16 kMessageListID = 256;
}

void SetUnitSuffixChars()
{
    switch (gMeasurementUnit) {
    case kUnitInches:
        gUnitSuffixChar = gUnitSuffixCharAlt = '"';
        break;
    case kUnitCentimeters:
    case kUnitPicas:
    case kUnitPoints:
        gUnitSuffixChar = gUnitSuffixCharAlt = ' ';
        break;
    default:
        break;
    }
}

// Remainders are dropped: 100 points give 1 inch, 3 centimetres or 8 picas. Points stay as they
// are.
void PointsToUnits(SInt32* value)
{
    switch (gMeasurementUnit) {
    case kUnitInches:
        *value /= 72;
        break;
    case kUnitCentimeters:
        *value /= 28;
        break;
    case kUnitPicas:
        *value /= 12;
        break;
    default:
        break;
    }
}

// Takes hundredths of the current unit to hundredths of an inch: 600 in picas or 7200 in points
// gives 100, and 2563 in centimetres gives 1000. Inches pass through. The 64-bit product keeps the
// multiplication by 1000 from overflowing.
void ConvertHundredthsToInches(SInt32* value)
{
    switch (gMeasurementUnit) {
    case kUnitCentimeters:
        *value = SInt32(SInt64(*value) * 1000 / kCentimeterFactor);
        break;
    case kUnitPicas:
        *value /= 6;
        break;
    case kUnitPoints:
        *value /= 72;
        break;
    default:
        break;
    }
}

// The reverse conversion, though not exact for centimetres: 100 becomes 256, which converts back
// to 99. The unsigned products wrap on overflow instead of being undefined.
void ConvertInchesToHundredths(SInt32* value)
{
    switch (gMeasurementUnit) {
    case kUnitCentimeters:
        *value = SInt32(SInt64(*value) * kCentimeterFactor / 1000);
        break;
    case kUnitPicas:
        *value = SInt32(UInt32(*value) * 6u);
        break;
    case kUnitPoints:
        *value = SInt32(UInt32(*value) * 72u);
        break;
    default:
        break;
    }
}

void ClampPageDimension(SInt32* value, SInt32, SInt16 flag)
{
    SInt32 limit = gPageDimensionLimits[flag == 0 ? 0 : 1];
    // The minimum is applied last, so it wins even over a limit below 100.
    if (*value > limit)
        *value = limit;
    if (*value <= 99)
        *value = 100;
}

void FormatHundredths(StringPtr digits)
{
    std::size_t n = digits[0];
    if (n < 3) {
        // Pad with leading zeros to three digits.
        std::memmove(digits + 1 + (3 - n), digits + 1, n);
        std::memset(digits + 1, '0', 3 - n);
        n = 3;
    }
    if (n >= 255)
        return; // no room for the point
    // The last two digits move up one place, the last one first so that neither is overwritten,
    // and the point takes the freed place.
    digits[n + 1] = digits[n];
    digits[n] = digits[n - 1];
    digits[n - 1] = '.';
    digits[0] = UInt8(n + 1);
}

void GetUnitName(StringPtr name, SInt16 flag)
{
    SInt16 item = 10;
    switch (gMeasurementUnit) {
    case kUnitInches:
        item = 6;
        break;
    case kUnitCentimeters:
        // For centimetres the flag chooses between two entries of the string list; the other units
        // ignore it.
        item = flag ? 7 : 8;
        break;
    case kUnitPicas:
        item = 9;
        break;
    default:
        break;
    }
    GetIndString(name, kMessageListID, item);
}
