// The font registry and faces behind the Font Manager, the Quartz text calls and the
// program's text engine. Plain C++; FreeType, HarfBuzz and fontconfig stay inside.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/fonts/Fonts.h"
#include "platform/quartz/CGPath.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lv {

// Starts reading the installed fonts (fontconfig's set-up, the slowest step of the first
// text drawn) on a thread of its own, so that a program's start-up can do other work
// meanwhile; the first call that needs a font waits for it. Later calls do nothing.
void start_loading_fonts();
// Stops that loading (between two families) and waits for its thread: every path that
// ends the program calls it before static data is destroyed. The fonts still load on
// first use afterwards. Safe to call more than once, or when loading never started.
void stop_loading_fonts();
// The installed family standing in for a name: the name itself when installed, else
// the substitute for a Mac family ("Helvetica" -> "Nimbus Sans"), else fontconfig's
// best match. Empty only when no font is installed at all.
std::string resolve_family(std::string_view name);
// Installed families, sorted.
std::vector<std::string> installed_families();
// Program font numbers (see Fonts.h). font_number answers kInvalidFontFamily (-1) for
// a name that names no installed or Mac family.
SInt16 font_number(std::string_view name);
// The name a number shows ("Helvetica" for 21); empty for an unknown number.
std::string font_name(SInt16 number);

struct FontMetrics {
    // In font units (y up): ascent positive, descent negative.
    int unitsPerEm = 1000;
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    int capHeight = 0;
    int xHeight = 0;
    int maxAdvance = 0;
    int underlinePosition = 0;
    int underlineThickness = 0;
};

// One record of a font's 'name' table, its bytes as stored (Mac platform names in the
// script's encoding, Unicode and Windows names in UTF-16BE).
struct SfntName {
    UInt16 platform;
    UInt16 encoding;
    UInt16 language;
    UInt16 nameID;
    std::string bytes;
};

struct ShapedGlyph {
    UInt32 glyph;
    UInt32 cluster;   // index of the first character (UTF-16 unit) it came from
    double xAdvance;  // in points at the shaping size
    double yAdvance;
    double xOffset;
    double yOffset;
};

// An OpenType feature as shaping applies it: the feature's tag and its value (0 off,
// 1 on, higher picks an alternate). A later setting of a tag overrides an earlier one.
struct FeatureSetting {
    UInt32 tag;
    UInt32 value;
};

// A variation axis of a font's 'fvar' table.
struct VariationAxis {
    UInt32 tag;
    UInt16 nameID;
    double minimum;
    double defaultValue;
    double maximum;
};

// A value of one variation axis, in the axis's own units (a weight of 700).
struct VariationSetting {
    UInt32 tag;
    double value;
};

// A named instance of a font's 'fvar' table: its style name and its value of each axis,
// in the order of variation_axes().
struct NamedInstance {
    UInt16 subfamilyNameID;
    std::vector<double> coordinates;
};

inline constexpr UInt16 kNoFontNameID = 0xFFFF;

// One face of a family. Faces are shared and live for the whole run.
class Font {
public:
    virtual ~Font() = default;
    virtual const std::string& family() const = 0;
    virtual const std::string& postscript_name() const = 0;
    virtual const std::string& file() const = 0;
    virtual const FontMetrics& metrics() const = 0;
    // The face's own style name ("Bold Oblique"), from the font.
    virtual const std::string& style_name() const = 0;
    // The records of the face's 'name' table. A face without one (Type 1) answers its
    // family, style, full and PostScript names as Macintosh Roman English records.
    virtual std::vector<SfntName> names() const = 0;
    // Bold or italic asked for but not in the family: drawn by emboldening or slanting.
    virtual bool synthetic_bold() const = 0;
    virtual bool synthetic_italic() const = 0;
    virtual UInt32 glyph_for(char32_t ch) const = 0;
    virtual UInt32 glyph_named(std::string_view name) const = 0;
    virtual UInt32 glyph_count() const = 0;
    // The glyph's box from the font's own metrics, at `size` points (y up, origin on
    // the baseline).
    virtual CGRect glyph_bounds(UInt32 glyph, double size) const = 0;
    // Unkerned advance in font units.
    virtual int advance(UInt32 glyph) const = 0;
    // The glyph's outline at `size` points, y up, origin on the baseline at the pen;
    // quadratic segments raised to cubics. Appended to `path` moved by (x, y).
    virtual void append_outline(UInt32 glyph, double size, double x, double y, CGMutablePathRef path) const = 0;
    // Shapes UTF-16 text at `size` points with kerning (GPOS or the 'kern' table) unless
    // `kerning` is false, and with the shaper's default features changed by `features`.
    virtual std::vector<ShapedGlyph> shape(std::u16string_view text, double size, bool kerning = true,
        const std::vector<FeatureSetting>& features = {}) const = 0;
    // The feature tags of the face's substitution (GSUB) and positioning (GPOS) tables,
    // each once, in the tables' order.
    virtual std::vector<UInt32> feature_tags() const = 0;
    // The 'name' table ID of the font's own label for a feature (stylistic sets and
    // character variants carry one); kNoFontNameID when the font names it not.
    virtual UInt16 feature_name_id(UInt32 tag) const = 0;
    // The face's variation axes; none for a static design.
    virtual std::vector<VariationAxis> variation_axes() const = 0;
    // The face's named instances; none for a static design.
    virtual std::vector<NamedInstance> named_instances() const = 0;
    // The value of each axis the face is drawn at, in the order of variation_axes():
    // the defaults, a named instance's values or those it was varied to.
    virtual std::vector<double> design_coordinates() const = 0;
    // The pair kerning between two characters in font units (0 when the font has none).
    virtual int pair_kerning(char32_t left, char32_t right) const = 0;
};

// The face of a family number with QuickDraw face bits (bold, italic); the system
// font for an unknown number. Null only when no font is installed.
std::shared_ptr<const Font> font_for_number(SInt16 number, Style face = 0);
// By family or PostScript name ("Helvetica-Bold" works too).
std::shared_ptr<const Font> font_for_name(std::string_view name, Style face = 0);

// An installed face (with the face bits) that has a glyph for the character, as
// fontconfig ranks the fonts covering it; null when no installed font covers it.
std::shared_ptr<const Font> font_covering(char32_t ch, Style face = 0);

// The face drawn at other values of its variation axes: shaping, advances, outlines and
// bounds all follow them. Values are clamped to their axis; axes the face lacks are
// ignored; axes not given keep the face's own values. The face itself when that changes
// nothing (a static design, no settings). Varied faces are kept for the run, one per
// face and set of values.
std::shared_ptr<const Font> font_with_variations(const std::shared_ptr<const Font>& font,
    const std::vector<VariationSetting>& settings);

// Width in points of text shaped at `size`.
double text_width(const Font& font, std::u16string_view text, double size, bool kerning = true);
// The outline of a line of text with its origin on the baseline at (x, y).
void append_text_outline(const Font& font, std::u16string_view text, double size, double x, double y,
    CGMutablePathRef path, bool kerning = true);

}
