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
double units(const NSFont& f, int v) { return f.face ? v * f.pointSize / std::max(f.face->metrics().unitsPerEm, 1) : 0; }
}

double NSFont::ascender() const { return face ? units(*this, face->metrics().ascent) : pointSize * 0.8; }
double NSFont::descender() const { return face ? units(*this, face->metrics().descent) : -pointSize * 0.2; }
double NSFont::leading() const { return face ? units(*this, face->metrics().lineGap) : 0; }
double NSFont::capHeight() const { return face ? units(*this, face->metrics().capHeight) : pointSize * 0.7; }

double NSFont::capTop() const
{
    if (!face)
        return capHeight();
    UInt32 g = face->glyph_named("T");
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
    if (!m_text.empty())
        m_runs.push_back({ UInt32(m_text.size()), std::move(attributes) });
}

const TextAttributes& NSAttributedString::attributesAtIndex(UInt32 index, NSRange* effectiveRange) const
{
    static const TextAttributes none;
    UInt32 start = 0;
    for (const Run& r : m_runs) {
        if (index < start + r.length) {
            if (effectiveRange)
                *effectiveRange = { start, r.length };
            return r.attributes;
        }
        start += r.length;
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
        const UInt32 from = std::max(r.location, limit.location);
        const UInt32 to = std::min(r.end(), limit.end());
        *longestRange = { from, to > from ? to - from : 0 };
    }
    return a;
}

std::size_t NSAttributedString::split_at(UInt32 index)
{
    UInt32 start = 0;
    for (std::size_t i = 0; i < m_runs.size(); ++i) {
        if (index == start)
            return i;
        if (index < start + m_runs[i].length) {
            Run tail { start + m_runs[i].length - index, m_runs[i].attributes };
            m_runs[i].length = index - start;
            m_runs.insert(m_runs.begin() + std::ptrdiff_t(i) + 1, std::move(tail));
            return i + 1;
        }
        start += m_runs[i].length;
    }
    return m_runs.size();
}

void NSAttributedString::merge()
{
    std::size_t out = 0;
    for (std::size_t i = 0; i < m_runs.size(); ++i) {
        if (m_runs[i].length == 0)
            continue;
        if (out > 0 && m_runs[out - 1].attributes == m_runs[i].attributes) {
            m_runs[out - 1].length += m_runs[i].length;
            continue;
        }
        if (out != i)
            m_runs[out] = std::move(m_runs[i]);
        ++out;
    }
    m_runs.resize(out);
}

void NSAttributedString::modifyAttributes(NSRange range, const std::function<void(TextAttributes&)>& change)
{
    if (range.location >= length() || range.length == 0)
        return;
    const UInt32 end = std::min(range.end(), length());
    const std::size_t first = split_at(range.location);
    const std::size_t last = split_at(end);
    for (std::size_t i = first; i < last; ++i)
        change(m_runs[i].attributes);
    merge();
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
    merge();
}

NSAttributedString NSAttributedString::attributedSubstring(NSRange range) const
{
    NSAttributedString out;
    const UInt32 loc = std::min(range.location, length());
    const UInt32 end = std::min(range.end(), length());
    out.m_text = m_text.substr(loc, end - loc);
    UInt32 start = 0;
    for (const Run& r : m_runs) {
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
        visit({ start, r.length }, r.attributes);
        start += r.length;
    }
}
