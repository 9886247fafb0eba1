/*
 * Turns colour text into colour values and back, and shifts colours in hue, saturation, brightness
 * and luminance. A colour string either starts with a number sign and is read as hex digits, or is
 * looked up in a name table built on first use from HTML values, themselves read by the hex path,
 * and the shipped list. The adjusting functions convert to HSB or to hue, luminance and
 * saturation, change some parts and convert back. Hue counts in turns, from 0 to 1.
 */
#include "foundation/ColorAdditions.h"
#include "foundation/strings/HexDigits.h"
#include "platform/cf/NSLog.h"
#include "platform/core/MacRoman.h"
#include "platform/core/SafeMath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cctype>
#include <fstream>
#include <iterator>

namespace {

std::u16string lower(std::u16string_view s)
{
    std::u16string out(s);
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char16_t(c + 32);
    return out;
}

std::u16string ascii(const std::string& s) { return lv::utf8_to_utf16(s); }

// Anything but a digit (the zero fill too) counts as 0.
int hex_digit(char c) { return std::max(lv::hex_digit_value(static_cast<unsigned char>(c)), 0); }

std::string describe(const std::optional<NSColor>& c)
{
    if (!c)
        return "(null)";
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "NSCalibratedRGBColorSpace %g %g %g %g", c->red, c->green, c->blue, c->alpha);
    return buffer;
}

// HSB, the model of the brightness and saturation calls.
void to_hsb(const NSColor& c, double& h, double& s, double& b)
{
    // For (1, 0, 0.5) red is largest and d is 1, so h is -0.5, then -0.083 after the division by
    // 6, and 0.917 once a turn is added.
    double mx = std::max({ c.red, c.green, c.blue }), mn = std::min({ c.red, c.green, c.blue });
    b = mx;
    s = mx == 0 ? 0 : (mx - mn) / mx;
    if (mx == mn) {
        h = 0;
        return;
    }
    double d = mx - mn;
    if (mx == c.red)
        h = (c.green - c.blue) / d;
    else if (mx == c.green)
        h = 2 + (c.blue - c.red) / d;
    else
        h = 4 + (c.red - c.green) / d;
    h /= 6;
    if (h < 0)
        h += 1;
}

NSColor from_hsb(double h, double s, double b, double a)
{
    // A hue of 1 becomes 0, the same red. Hue 0.25 at full saturation and brightness gives i = 1
    // and f = 0.5, so q is 0.5 and the result is (0.5, 1, 0).
    h = h - std::floor(h);
    double i = std::floor(h * 6), f = h * 6 - i;
    double p = b * (1 - s), q = b * (1 - s * f), t = b * (1 - s * (1 - f));
    switch (int(i) % 6) {
    case 0: return { b, t, p, a };
    case 1: return { q, b, p, a };
    case 2: return { p, b, t, a };
    case 3: return { p, q, b, a };
    case 4: return { t, p, b, a };
    default: return { b, p, q, a };
    }
}

double wrap_unit(double h)
{
    // A whole turn past 1 stays 1; in constant time, since the value can come from a file.
    if (h < 0 || h > 1) {
        const double r = lv::wrap_period(h, 1.0);
        // A remainder of 0 becomes 1 only for h above 1; for a negative h it stays 0.
        h = r == 0 && h > 1 ? 1 : r;
    }
    return h;
}

}

const ColorNameDictionary& colorNamesDictionary()
{
    static const ColorNameDictionary table = [] {
        ColorNameDictionary d;
        const char* html[][2] = { { "black", "#000" }, { "silver", "#c0c0c0" }, { "gray", "#808080" }, { "white", "#fff" },
            { "maroon", "#800000" }, { "red", "#f00" }, { "purple", "#800080" }, { "fuchsia", "#f0f" },
            { "green", "#008000" }, { "lime", "#0f0" }, { "olive", "#808000" }, { "yellow", "#ff0" }, { "navy", "#000080" },
            { "blue", "#00f" }, { "teal", "#008080" }, { "aqua", "#0ff" }, { "grey", "#808080" } };
        // Every HTML value here starts with a number sign, so colorWithHTMLString does not come
        // back to this table while it is still being built, which would re-enter the static's
        // initialisation.
        for (auto& [name, hex] : html)
            d[ascii(name)] = *colorWithHTMLString(ascii(hex));
        for (auto& e : lv::shipped_color_names()) {
            NSColor c { e.red / 255.0, e.green / 255.0, e.blue / 255.0, 1.0 };
            std::u16string name = ascii(e.name);
            // try_emplace keeps an entry that is there, so an HTML colour wins over a shipped
            // colour of the same name.
            d.try_emplace(name, c);
            d.try_emplace(lower(name), c);
        }
        return d;
    }();
    return table;
}

std::optional<NSColor> colorWithHTMLString(std::u16string_view str, std::optional<NSColor> def)
{
    if (str.empty() || str[0] != '#') {
        auto& names = colorNamesDictionary();
        if (auto it = names.find(std::u16string(str)); it != names.end())
            return it->second;
        if (auto it = names.find(lower(str)); it != names.end())
            return it->second;
        lv::log_line("+[NSColor(ZQColorAdditions) colorWithHTMLString:] called with unrecognised color name (str is "
            + lv::utf16_to_utf8(str) + "); returning " + describe(def));
        return def;
    }
    std::string bytes = lv::utf16_to_utf8(str);
    // At most 11 bytes are copied into 12 zeroed ones, so the text ends in a zero and the digit
    // pointer below can stop there.
    char buffer[12] = {};
    std::copy_n(bytes.begin(), std::min<size_t>(bytes.size(), 11), buffer);
    if (bytes.size() <= 2) {
        lv::log_line("+[NSColor colorWithHTMLString:] called with a string that cannot possibly be a hexadecimal color "
                     "value (e.g. #ff0000, #00b, #cc08) (string: "
            + bytes + " input: " + bytes + "); returning " + describe(def));
        return def;
    }
    const char* p = buffer + 1;
    size_t digits = std::min<size_t>(std::strlen(p), 10);
    // Up to four digits mean one per component: #f80 gives 15/15, 8/15 and 0. More mean pairs, and
    // a missing digit counts as 0: #12345 ends with blue 0x50, or 80/255.
    bool shortForm = digits <= 4;
    auto component = [&]() {
        double v;
        if (shortForm) {
            v = hex_digit(*p) / 15.0;
            p += *p ? 1 : 0;
        } else {
            int d1 = hex_digit(*p);
            p += *p ? 1 : 0;
            int d2 = hex_digit(*p);
            p += *p ? 1 : 0;
            v = (16 * d1 + d2) / 255.0;
        }
        return v;
    };
    NSColor c;
    // Each call moves the digit pointer, so these must stay in this order.
    c.red = component();
    c.green = component();
    c.blue = component();
    c.alpha = *p == 0 ? 1.0 : component();
    return c;
}

NSColor colorWithCalibratedHueLuminanceSaturationAlpha(double h, double l, double s, double a)
{
    if (s == 0)
        return { l, l, l, a };
    // m2 and m1 are the largest and smallest component. With l = 0.5 and s = 1 they are 1 and 0;
    // hue 0 then gives red m2 and green m1.
    double m2 = l <= 0.5 ? l * (1 + s) : l + s - l * s;
    double m1 = 2 * l - m2;
    // The three components read one curve a third of a turn apart: it rises for a sixth of a turn,
    // stays at m2 until half, falls until two thirds and then stays at m1.
    auto value = [&](double hue) {
        hue = wrap_unit(hue);
        if (hue < 1.0 / 6)
            return m1 + (m2 - m1) * hue * 6;
        if (hue < 0.5)
            return m2;
        if (hue < 2.0 / 3)
            return m1 + (m2 - m1) * (2.0 / 3 - hue) * 6;
        return m1;
    };
    return { value(h + 1.0 / 3), value(h), value(h - 1.0 / 3), a };
}

void getHueLuminanceSaturation(const NSColor& c, double* hue, double* luminance, double* saturation)
{
    double mx = std::max({ c.red, c.green, c.blue }), mn = std::min({ c.red, c.green, c.blue });
    double l = (mx + mn) * 0.5, h = 0, s = 0;
    if (mx != mn) {
        s = l < 0.5 ? (mx - mn) / (mx + mn) : (mx - mn) / (2.0 - mx - mn);
        double d = mx - mn;
        // Each value is how far a component lies below the largest, as a share of the spread. For
        // (1, 0.5, 0) they are 0, 0.5 and 1, so h is 0.5 and the hue 0.5 / 6 = 0.083.
        double rc = (mx - c.red) / d, gc = (mx - c.green) / d, bc = (mx - c.blue) / d;
        if (c.red == mx)
            h = bc - gc;
        else if (c.green == mx)
            h = 2 + rc - bc;
        else
            h = 4 + gc - rc;
        h = wrap_unit(h / 6);
    }
    if (hue)
        *hue = h;
    if (luminance)
        *luminance = l;
    if (saturation)
        *saturation = s;
}

NSColor colorWithInvertedLuminance(const NSColor& c)
{
    double h, l, s;
    getHueLuminanceSaturation(c, &h, &l, &s);
    // The input's alpha is dropped and the result is opaque.
    return colorWithCalibratedHueLuminanceSaturationAlpha(h, 1 - l, s, 1.0);
}

std::u16string hexString(const NSColor& c)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (double comp : { c.red, c.green, c.blue }) {
        float v = float(comp) * 255.0f;
        // Digits are cut, not rounded: 0.5 gives 127.5, high 7, low 15, so 7f. The clamps hold
        // components outside 0 to 1 at 00 or ff.
        int high = std::clamp(int(v * 0.0625f), 0, 15);
        int low = std::clamp(int(v - 16.0f * float(high)), 0, 15);
        out += digits[high];
        out += digits[low];
    }
    return ascii(out);
}

std::u16string stringRepresentation(const NSColor& c)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d,%d,%d", int(c.red * 255), int(c.green * 255), int(c.blue * 255));
    return ascii(buffer);
}

bool equalToRGBColor(const NSColor& a, const NSColor& b)
{
    return a.red == b.red && a.blue == b.blue && a.green == b.green;
}

// Judges by the largest component, so full blue is not dark.
bool colorIsDark(const NSColor& c) { return std::max({ c.red, c.green, c.blue }) < 0.5; }

NSColor darkenBy(const NSColor& c, double amount)
{
    double h, s, b;
    to_hsb(c, h, s, b);
    return from_hsb(h, s, b - amount, c.alpha);
}

NSColor darkenAndAdjustSaturationBy(const NSColor& c, double amount)
{
    double h, s, b;
    to_hsb(c, h, s, b);
    // A grey has hue 0, so raising its saturation would tint it red.
    return from_hsb(h, s == 0 ? s : s + amount, b - amount, c.alpha);
}

NSColor adjustHueSaturationBrightness(const NSColor& c, double dh, double ds, double db)
{
    double h, s, b;
    to_hsb(c, h, s, b);
    // Hue stops at the ends instead of wrapping: 0.9 + 0.3 gives 1, which from_hsb turns into 0,
    // red.
    return from_hsb(std::clamp(h + dh, 0.0, 1.0), std::clamp(s + ds, 0.0, 1.0), std::clamp(b + db, 0.0, 1.0), c.alpha);
}

namespace {
// Reads a decimal number at `i`; `i` moves past it.
double read_number(std::u16string_view s, size_t& i)
{
    std::string digits;
    // A sign counts only as the first character. Without digits the result is 0 and i stays put.
    while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == '.' || (digits.empty() && (s[i] == '-' || s[i] == '+'))))
        digits += char(s[i++]);
    return digits.empty() ? 0 : std::strtod(digits.c_str(), nullptr);
}
}

NSColor representedColorWithAlpha(std::u16string_view s, double alpha)
{
    size_t i = 0;
    double r = read_number(s, i);
    // One separator is skipped whatever it is, so a blank after a comma would be read as a
    // component of its own.
    i += i < s.size() ? 1 : 0;
    double g = read_number(s, i);
    i += i < s.size() ? 1 : 0;
    double b = read_number(s, i);
    return { r / 255, g / 255, b / 255, alpha };
}

NSColor representedColor(std::u16string_view s)
{
    size_t i = 0;
    double r = read_number(s, i);
    i += i < s.size() ? 1 : 0;
    double g = read_number(s, i);
    i += i < s.size() ? 1 : 0;
    double b = read_number(s, i);
    double a = 255;
    if (i < s.size() && s[i] == ',') {
        ++i;
        a = read_number(s, i);
    }
    return { r / 255, g / 255, b / 255, a / 255 };
}

namespace lv {

std::optional<ColorNameDictionary> parse_rgb_txt(std::span<const std::uint8_t> bytes)
{
    ColorNameDictionary d;
    // Starting as if after a line feed lets a comment open the file and lets leading empty lines
    // pass.
    UInt8 previous = '\n';
    bool comment = false;
    // Token starts (-1 = missing) and where the numbers end.
    long red = -1, green = -1, blue = -1, name = -1;
    size_t redEnd = 0, greenEnd = 0, blueEnd = 0;
    auto number_at = [&](long start, size_t& end) {
        size_t i = size_t(start);
        std::string digits;
        while (i < bytes.size() && (std::isdigit(bytes[i]) || bytes[i] == '.' || bytes[i] == '-' || bytes[i] == '+'))
            digits += char(bytes[i++]);
        end = i;
        return std::strtod(digits.c_str(), nullptr) / 255.0;
    };
    double rv = 0, gv = 0, bv = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        UInt8 c = bytes[i];
        if (comment) {
            if (c == '\n')
                comment = false;
            previous = c;
            continue;
        }
        if (c == '\n') {
            // An empty line is passed over; one holding only blanks is malformed, since previous
            // is then a blank.
            if (previous != '\n') {
                if (red < 0 || green < 0 || blue < 0 || name < 0) {
                    char buffer[256];
                    std::snprintf(buffer, sizeof buffer,
                        "Parse error reading rgb.txt file: a non-comment line was encountered that did not have all "
                        "four of red (%s), green (%s), blue (%s), and name (%s) - index is %zu",
                        red < 0 ? "null" : "set", green < 0 ? "null" : "set", blue < 0 ? "null" : "set",
                        name < 0 ? "null" : "set", i);
                    log_line(buffer);
                    return std::nullopt;
                }
                std::string text(reinterpret_cast<const char*>(bytes.data()) + name, i - size_t(name));
                std::u16string key = utf8_to_utf16(text);
                NSColor colour { rv, gv, bv, 1.0 };
                // A repeated name takes the later colour; the lower-case copy only fills a gap.
                d[key] = colour;
                d.try_emplace(lower(key), colour);
                red = green = blue = name = -1;
            }
            previous = c;
            continue;
        }
        if (c == ' ' || c == '\t') {
            previous = c;
            continue;
        }
        if (c == '#' && previous == '\n') {
            comment = true;
            previous = c;
            continue;
        }
        // Bytes of a number already read are passed over until its end. In "255 250 250 snow" the
        // numbers start at 0, 4 and 8, and the name at 12.
        if (red < 0) {
            red = long(i);
            rv = number_at(red, redEnd);
        } else if (green < 0 && i >= redEnd) {
            green = long(i);
            gv = number_at(green, greenEnd);
        } else if (blue < 0 && green >= 0 && i >= greenEnd) {
            blue = long(i);
            bv = number_at(blue, blueEnd);
        } else if (name < 0 && blue >= 0 && i >= blueEnd) {
            name = long(i);
        }
        previous = c;
    }
    // A last line without a line feed is not stored.
    return d;
}

}

std::optional<ColorNameDictionary> dictionaryWithContentsOfRGBTxtFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return lv::parse_rgb_txt(bytes);
}
