/*
 * Keeps UTF-16 text beside a list of attribute runs whose lengths add up to the text's length, and
 * scales font metrics to points. An attribute edit splits the runs at both ends of its range,
 * changes the whole runs between, then merges neighbours that have become equal. Replacing text
 * works the same way, with the runs between swapped for those of the new text. Lookups by index
 * use run starts that are rebuilt on demand, so an edit has to report the first run whose start it
 * may have moved.
 */
#include "platform/appkit/AttributedString.h"

#include "platform/fonts/FontRegistry.h"

#include <algorithm>

const char* const NSFontAttributeName = "NSFont";
const char* const NSForegroundColorAttributeName = "NSColor";

std::optional<NSFont> NSFont::named(std::string_view name, double size)
{
    auto face = lv::font_for_name(name);
    if (!face)
        return std::nullopt;
    return NSFont { std::move(face), size };
}

std::optional<NSFont> NSFont::systemFontOfSize(double size)
{
    auto face = lv::font_for_number(systemFont);
    if (!face)
        return std::nullopt;
    return NSFont { std::move(face), size };
}

std::string NSFont::fontName() const { return face ? face->postscript_name() : std::string(); }
std::string NSFont::familyName() const { return face ? face->family() : std::string(); }

namespace {
// Font units to points: 800 units of a 1000-unit em at 12 points give 9.6. The floor of 1 prevents
// a division by zero when a face reports an em of 0.
double units(const NSFont& f, int v) { return f.face ? v * f.pointSize / std::max(f.face->metrics().unitsPerEm, 1) : 0; }
}

// Without a face the metrics are estimated from the size: 10 points give an ascender of 8, a
// descender of -2, a cap height of 7 and no leading.
double NSFont::ascender() const { return face ? units(*this, face->metrics().ascent) : pointSize * 0.8; }
double NSFont::descender() const { return face ? units(*this, face->metrics().descent) : -pointSize * 0.2; }
double NSFont::leading() const { return face ? units(*this, face->metrics().lineGap) : 0; }
double NSFont::capHeight() const { return face ? units(*this, face->metrics().capHeight) : pointSize * 0.7; }

double NSFont::capTop() const
{
    if (!face)
        return capHeight();
    UInt32 g = face->glyph_named("T");
    // Glyph 0 counts as not found, both here and after the lookup by character.
    if (!g)
        g = face->glyph_for(U'T');
    if (!g)
        return capHeight();
    const CGRect box = face->glyph_bounds(g, pointSize);
    return box.origin.y + box.size.height;
}

NSAttributedString::NSAttributedString(std::u16string text, TextAttributes attributes)
    : m_text(std::move(text))
{
    // Empty text gets no run, so the attributes passed with it are dropped.
    if (!m_text.empty())
        m_runs.push_back({ UInt32(m_text.size()), std::move(attributes) });
}

void NSAttributedString::ensure_starts() const
{
    if (m_startsValid >= m_runs.size() && m_starts.size() == m_runs.size())
        return;
    m_starts.resize(m_runs.size());
    // Resumes at the first stale entry, since a start needs only the run before it: lengths 3, 2
    // and 4 give starts 0, 3 and 5.
    for (std::size_t i = std::min(m_startsValid, m_runs.size()); i < m_runs.size(); ++i)
        m_starts[i] = i == 0 ? 0 : m_starts[i - 1] + m_runs[i - 1].length;
    m_startsValid = m_runs.size();
}

std::size_t NSAttributedString::run_index(UInt32 index) const
{
    if (index >= length())
        return m_runs.size();
    ensure_starts();
    // The last run starting at or before `index`.
    const auto it = std::upper_bound(m_starts.begin(), m_starts.end(), index);
    // The search stops at the first start beyond the index, so the run wanted is the one before:
    // with starts 0, 3 and 5, index 4 stops at position 2 and answers 1. The first start is 0, so
    // this can't go below zero.
    return std::size_t(it - m_starts.begin()) - 1;
}

const TextAttributes& NSAttributedString::attributesAtIndex(UInt32 index, NSRange* effectiveRange) const
{
    static const TextAttributes none;
    const std::size_t i = run_index(index);
    if (i < m_runs.size()) {
        if (effectiveRange)
            *effectiveRange = { m_starts[i], m_runs[i].length };
        // Refers into m_runs, so an edit of the string can leave the caller's reference dangling.
        return m_runs[i].attributes;
    }
    if (effectiveRange)
        *effectiveRange = { index, 0 };
    return none;
}

const TextAttributes& NSAttributedString::attributesAtIndex(UInt32 index, NSRange* longestRange, NSRange limit) const
{
    NSRange r;
    const TextAttributes& a = attributesAtIndex(index, &r);
    if (longestRange) {
        // A run covering 3 to 8 with a limit of 5 to 20 gives location 5, length 3. No overlap
        // gives length 0.
        const UInt32 from = std::max(r.location, limit.location);
        const UInt32 to = std::min(r.end(), limit.end());
        *longestRange = { from, to > from ? to - from : 0 };
    }
    return a;
}

std::size_t NSAttributedString::split_at(UInt32 index)
{
    const std::size_t i = run_index(index);
    if (i >= m_runs.size())
        return m_runs.size();
    const UInt32 start = m_starts[i];
    if (index == start)
        return i;
    // Built before the head is shortened, because it needs the full length: a run of 5 starting at
    // 3, split at 5, leaves 2 and 3.
    Run tail { start + m_runs[i].length - index, m_runs[i].attributes };
    m_runs[i].length = index - start;
    m_runs.insert(m_runs.begin() + std::ptrdiff_t(i) + 1, std::move(tail));
    runs_changed_from(i + 1);
    return i + 1;
}

void NSAttributedString::merge(std::size_t from, std::size_t to)
{
    const std::size_t lo = from > 0 ? from - 1 : 0;
    const std::size_t hi = std::min(to + 1, m_runs.size());
    std::size_t out = lo;
    for (std::size_t i = lo; i < hi; ++i) {
        if (m_runs[i].length == 0)
            continue;
        // Compares with the last run kept, so a chain collapses in one pass: equal runs of 3, 2
        // and 4 become one of 9. The out > lo test keeps the first run from looking at one outside
        // the window.
        if (out > lo && m_runs[out - 1].attributes == m_runs[i].attributes) {
            m_runs[out - 1].length += m_runs[i].length;
            continue;
        }
        // Skips moving a run onto itself, which could lose its attributes.
        if (out != i)
            m_runs[out] = std::move(m_runs[i]);
        ++out;
    }
    m_runs.erase(m_runs.begin() + std::ptrdiff_t(out), m_runs.begin() + std::ptrdiff_t(hi));
    runs_changed_from(lo);
}

void NSAttributedString::modifyAttributes(NSRange range, const std::function<void(TextAttributes&)>& change)
{
    if (range.location >= length() || range.length == 0)
        return;
    const UInt32 end = std::min(range.end(), length());
    const std::size_t first = split_at(range.location);
    // Splitting at the later index can only insert behind first, so first stays valid. At the end
    // of the text, last is the run count.
    const std::size_t last = split_at(end);
    for (std::size_t i = first; i < last; ++i)
        change(m_runs[i].attributes);
    merge(first, last);
}

void NSAttributedString::setAttributes(const TextAttributes& attributes, NSRange range)
{
    modifyAttributes(range, [&](TextAttributes& a) { a = attributes; });
}

void NSAttributedString::addFont(const NSFont& font, NSRange range)
{
    modifyAttributes(range, [&](TextAttributes& a) { a.font = font; });
}

void NSAttributedString::addForegroundColor(const NSColor& color, NSRange range)
{
    modifyAttributes(range, [&](TextAttributes& a) { a.foregroundColor = color; });
}

void NSAttributedString::removeForegroundColor(NSRange range)
{
    modifyAttributes(range, [](TextAttributes& a) { a.foregroundColor.reset(); });
}

void NSAttributedString::addParagraphStyle(const NSParagraphStyle& style, NSRange range)
{
    modifyAttributes(range, [&](TextAttributes& a) { a.paragraphStyle = style; });
}

void NSAttributedString::addProgramAttribute(const std::string& name, std::string value, NSRange range)
{
    // Copied rather than moved, since the change runs once for each run in the range.
    modifyAttributes(range, [&](TextAttributes& a) { a.program[name] = value; });
}

void NSAttributedString::removeProgramAttribute(const std::string& name, NSRange range)
{
    modifyAttributes(range, [&](TextAttributes& a) { a.program.erase(name); });
}

void NSAttributedString::replaceCharacters(NSRange range, std::u16string_view text)
{
    const UInt32 loc = std::min(range.location, length());
    const UInt32 end = std::min(range.end(), length());
    TextAttributes inherited;
    if (loc < length())
        inherited = attributesAtIndex(loc);
    else if (loc > 0)
        inherited = attributesAtIndex(loc - 1);
    replaceCharacters({ loc, end - loc }, NSAttributedString(std::u16string(text), std::move(inherited)));
}

void NSAttributedString::replaceCharacters(NSRange range, const NSAttributedString& text)
{
    const UInt32 loc = std::min(range.location, length());
    const UInt32 end = std::min(range.end(), length());
    const std::size_t first = split_at(loc);
    const std::size_t last = split_at(end);
    m_runs.erase(m_runs.begin() + std::ptrdiff_t(first), m_runs.begin() + std::ptrdiff_t(last));
    m_runs.insert(m_runs.begin() + std::ptrdiff_t(first), text.m_runs.begin(), text.m_runs.end());
    m_text.replace(loc, end - loc, text.m_text);
    runs_changed_from(first);
    // Needed even when the new text is empty: deleting what stood between two equal runs makes
    // them neighbours.
    merge(first, first + text.m_runs.size());
}

NSAttributedString NSAttributedString::attributedSubstring(NSRange range) const
{
    NSAttributedString out;
    const UInt32 loc = std::min(range.location, length());
    const UInt32 end = std::min(range.end(), length());
    out.m_text = m_text.substr(loc, end - loc);
    UInt32 start = 0;
    for (const Run& r : m_runs) {
        // The part of this run inside the range. Neighbouring runs already differ, so the pieces
        // need no merge.
        const UInt32 from = std::max(start, loc), to = std::min(start + r.length, end);
        if (to > from)
            out.m_runs.push_back({ to - from, r.attributes });
        start += r.length;
    }
    return out;
}

void NSAttributedString::append(const NSAttributedString& text) { replaceCharacters({ length(), 0 }, text); }

void NSAttributedString::enumerateRuns(const std::function<void(NSRange, const TextAttributes&)>& visit) const
{
    UInt32 start = 0;
    for (const Run& r : m_runs) {
        // The visitor must not edit this string, as that could invalidate the loop over m_runs.
        visit({ start, r.length }, r.attributes);
        start += r.length;
    }
}
