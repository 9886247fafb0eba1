// Colour parsing and formatting, the colour-name dictionary and HSL conversions, as
// additions to the colour value type. Strings are UTF-16, as the string objects hold them.
#pragma once

#include "platform/cf/NSValues.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

using ColorNameDictionary = std::map<std::u16string, NSColor>;

// The colour names: the sixteen HTML 4.01 colours (and "grey") with their HTML values,
// then the X11 colour list for every other name, each also under its lower-case
// name. Built once, from the table shipped with the program.
const ColorNameDictionary& colorNamesDictionary();
// A colour from "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" or a colour name; the
// default (with a log line) for an unknown name or an impossible string.
std::optional<NSColor> colorWithHTMLString(std::u16string_view string, std::optional<NSColor> defaultColor = std::nullopt);
NSColor colorWithCalibratedHueLuminanceSaturationAlpha(double hue, double luminance, double saturation, double alpha);
void getHueLuminanceSaturation(const NSColor& color, double* hue, double* luminance, double* saturation);
NSColor colorWithInvertedLuminance(const NSColor& color);
// Six lower-case hex digits, no number sign.
std::u16string hexString(const NSColor& color);
// "r,g,b" of the components times 255, truncated.
std::u16string stringRepresentation(const NSColor& color);
bool equalToRGBColor(const NSColor& a, const NSColor& b);
bool colorIsDark(const NSColor& color);
NSColor darkenBy(const NSColor& color, double amount);
NSColor darkenAndAdjustSaturationBy(const NSColor& color, double amount);
NSColor adjustHueSaturationBrightness(const NSColor& color, double dh, double ds, double db);
// "r,g,b" or "r,g,b,a" in 0-255 (see the string additions).
NSColor representedColor(std::u16string_view string);
NSColor representedColorWithAlpha(std::u16string_view string, double alpha);
// An rgb.txt file (red green blue name per line, "#" comments); nullopt when it cannot
// be read or a line is malformed.
std::optional<ColorNameDictionary> dictionaryWithContentsOfRGBTxtFile(const std::string& path);

namespace lv {
struct ColorNameEntry {
    const char* name;
    int red, green, blue;
};
const std::vector<ColorNameEntry>& shipped_color_names();
// The rgb.txt parser over bytes (the one entry point the file reader uses).
std::optional<ColorNameDictionary> parse_rgb_txt(std::span<const std::uint8_t> bytes);
}
