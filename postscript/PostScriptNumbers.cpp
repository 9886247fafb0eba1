/*
 * Turns numbers into decimal text for PostScript. Floating values go through std::to_chars, which
 * ignores the locale; tenths and hundredths are made by placing a point among the integer's
 * digits, so they involve no rounding. The Str255 routines convert to std::string, edit there and
 * convert back.
 */
#include "postscript/PostScriptNumbers.h"

#include "platform/core/FixMath.h"
#include "platform/core/PascalStrings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// Infinity and NaN become 0. The clamp also bounds the length, so the text fits the buffer and the
// result needs no check.
std::string fixed_digits(double value, int decimals)
{
    if (!std::isfinite(value))
        value = 0;
    value = std::clamp(value, -1e15, 1e15);
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

void trim_zeros(std::string& s)
{
    // Without a point the zeros are part of the number: 100 must not become 1.
    if (s.find('.') == std::string::npos)
        return;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    while (!s.empty() && s.back() == '.')
        s.pop_back();
}

std::string hundredths_text(std::string s)
{
    // The sign is set aside so the padding goes behind it: -7 becomes 007, then 0.07, then -0.07.
    const bool negative = !s.empty() && s[0] == '-';
    std::string digits = negative ? s.substr(1) : s;
    while (digits.size() < 3)
        digits.insert(digits.begin(), '0');
    digits.insert(digits.end() - 2, '.');
    return negative ? "-" + digits : digits;
}

}

std::string lv::ps_number(double value)
{
    std::string s = fixed_digits(value, 3);
    // A trailing point only goes once the zeros after it are gone.
    while (!s.empty() && s.back() == '0' && s.find('.') != std::string::npos)
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}

std::string lv::ps_fixed3(Fixed value) { return fixed_digits(Fix2X(value), 3); }

std::string lv::ps_hundredths(SInt32 value) { return hundredths_text(std::to_string(value)); }

void FormatPSNumber(Str255 out, double value) { lv::set_pstring(out, lv::ps_number(value)); }

void FormatHundredthsAsDecimal(Str255 text)
{
    lv::set_pstring(text, hundredths_text(lv::pstring_to_std(text)));
}

void FormatTenthsAsDecimal(Str255 text)
{
    std::string s = lv::pstring_to_std(text);
    if (s.empty())
        return;
    if (s.size() == 1)
        s.insert(s.begin(), '0');
    s.insert(s.end() - 1, '.');
    lv::set_pstring(text, s);
}

void NumToTenthsString(SInt32 value, Str255 out)
{
    lv::set_pstring(out, std::to_string(value));
    FormatTenthsAsDecimal(out);
}

void TrimDecimalZeros(Str255 text)
{
    std::string s = lv::pstring_to_std(text);
    trim_zeros(s);
    lv::set_pstring(text, s);
}

void AppendSpace(Str255 text)
{
    // Byte 0 is the length, so at 255 there is no room and the string stays as it is.
    if (text[0] < 255)
        text[++text[0]] = ' ';
}

Boolean IsGrayRGB(const RGBColor& color) { return color.red == color.green && color.green == color.blue; }

void PercentToScaleFactor(SInt32 percent, Fixed fixedPercent, double* out)
{
    if (!out)
        return;
    // 6553600 is 100.0 as a Fixed (100 * 65536). With either value percent 30 gives 0.7; a
    // fixedPercent of 50.0 gives 0.5 and percent is ignored.
    if (fixedPercent == 0 || fixedPercent == 6553600)
        *out = 1.0 - double(percent) / 100.0;
    else
        *out = Fix2X(fixedPercent) / 100.0;
}
