// Attributed strings: UTF-16 characters with runs of attributes (font, colour, kerning,
// baseline offset, expansion, paragraph style and the program's own named attributes).
// Adjacent runs with equal attributes are always merged, so an effective range is also
// the longest one.
#pragma once

#include "platform/cf/NSValues.h"
#include "platform/core/MacTypes.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lv {
class Font;
}

struct NSRange {
    UInt32 location = 0;
    UInt32 length = 0;
    UInt32 end() const { return location + length; }
    bool operator==(const NSRange&) const = default;
};
inline NSRange NSMakeRange(UInt32 location, UInt32 length) { return { location, length }; }

// A face at a point size. `face` is the registry's face for the PostScript name.
struct NSFont {
    std::shared_ptr<const lv::Font> face;
    double pointSize = 12;

    // The face of a PostScript or family name at a size; nullopt when no font is installed.
    static std::optional<NSFont> named(std::string_view name, double size);
    // The system font (the stand-in for the classic system family); nullopt when no font
    // is installed.
    static std::optional<NSFont> systemFontOfSize(double size);
    std::string fontName() const;   // PostScript name
    std::string familyName() const;
    double ascender() const;        // points, positive
    double descender() const;       // points, negative
    double leading() const;         // points
    double capHeight() const;
    // The height of the glyph named "T" (else the glyph of U+0054, else the cap height):
    // the top of a capital above the baseline.
    double capTop() const;
    bool operator==(const NSFont& o) const { return face == o.face && pointSize == o.pointSize; }
};

inline bool operator==(const NSColor& a, const NSColor& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

enum NSTextAlignment : SInt32 {
    NSLeftTextAlignment = 0,
    NSRightTextAlignment = 1,
    NSCenterTextAlignment = 2,
    NSJustifiedTextAlignment = 3,
    NSNaturalTextAlignment = 4,
};

struct NSParagraphStyle {
    SInt32 alignment = NSNaturalTextAlignment;
    double lineSpacing = 0;            // added below every line
    double paragraphSpacing = 0;       // added after the paragraph's last line
    double paragraphSpacingBefore = 0;
    double headIndent = 0;             // lines after the first, from the leading edge
    double firstLineHeadIndent = 0;
    double tailIndent = 0;             // > 0: from the leading edge; <= 0: from the trailing edge
    double minimumLineHeight = 0;
    double maximumLineHeight = 0;      // 0: no maximum
    std::vector<double> tabStops;      // left tabs, ascending
    bool operator==(const NSParagraphStyle&) const = default;
};

// The attributes of one run. An absent optional is an absent attribute.
struct TextAttributes {
    std::optional<NSFont> font;
    std::optional<NSColor> foregroundColor;
    std::optional<double> kern;           // points added after each character
    std::optional<double> baselineOffset; // points, up
    std::optional<double> expansion;      // log of the horizontal scale
    std::optional<NSParagraphStyle> paragraphStyle;
    // The program's own attributes by name; the value is opaque bytes (an empty value
    // still counts as present).
    std::map<std::string, std::string> program;
    bool operator==(const TextAttributes&) const = default;
};

extern const char* const NSFontAttributeName;
extern const char* const NSForegroundColorAttributeName;

class NSAttributedString {
public:
    NSAttributedString() = default;
    explicit NSAttributedString(std::u16string text, TextAttributes attributes = {});

    const std::u16string& string() const { return m_text; }
    UInt32 length() const { return UInt32(m_text.size()); }

    // Attributes of the character at `index` (< length) and the run holding it.
    const TextAttributes& attributesAtIndex(UInt32 index, NSRange* effectiveRange = nullptr) const;
    // The run at `index` clipped to `limit`.
    const TextAttributes& attributesAtIndex(UInt32 index, NSRange* longestRange, NSRange limit) const;

    void setAttributes(const TextAttributes& attributes, NSRange range);
    // Changes the attributes of every run over `range` with `change`.
    void modifyAttributes(NSRange range, const std::function<void(TextAttributes&)>& change);
    void addFont(const NSFont& font, NSRange range);
    void addForegroundColor(const NSColor& color, NSRange range);
    void removeForegroundColor(NSRange range);
    void addParagraphStyle(const NSParagraphStyle& style, NSRange range);
    void addProgramAttribute(const std::string& name, std::string value, NSRange range);
    void removeProgramAttribute(const std::string& name, NSRange range);

    // Inserted characters take the attributes of the first replaced character, else of
    // the one before the range, else of the one after it.
    void replaceCharacters(NSRange range, std::u16string_view text);
    void replaceCharacters(NSRange range, const NSAttributedString& text);
    NSAttributedString attributedSubstring(NSRange range) const;
    void append(const NSAttributedString& text);

    // Calls `visit` for every run (its range and attributes), in order.
    void enumerateRuns(const std::function<void(NSRange, const TextAttributes&)>& visit) const;
    std::size_t runCount() const { return m_runs.size(); }

    bool operator==(const NSAttributedString& o) const { return m_text == o.m_text && m_runs == o.m_runs; }

private:
    struct Run {
        UInt32 length;
        TextAttributes attributes;
        bool operator==(const Run&) const = default;
    };
    // Splits the runs so that a run starts at `index`; answers that run's position.
    std::size_t split_at(UInt32 index);
    // Merges equal neighbours and drops empty runs among the runs [from, to) and the run
    // on each side of them (the only ones an edit there can have made mergeable).
    void merge(std::size_t from, std::size_t to);
    // The run holding `index`; m_runs.size() past the end. Runs are found by a binary
    // search of their starts, which are kept lazily: an edit forgets only the starts from
    // the first run it moved, so appending run after run (as the readers do) stays linear.
    std::size_t run_index(UInt32 index) const;
    void ensure_starts() const;
    void runs_changed_from(std::size_t run) { m_startsValid = std::min(m_startsValid, run); }

    std::u16string m_text;
    std::vector<Run> m_runs;
    mutable std::vector<UInt32> m_starts; // where each run starts; valid below m_startsValid
    mutable std::size_t m_startsValid = 0;
};

using NSMutableAttributedString = NSAttributedString;
