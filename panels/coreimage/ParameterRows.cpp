/*
 * Works out what a filter's parameter rows show: the kind of control, its label, the number as
 * text, and the parts of an affine transform. These are free functions that keep no state between
 * calls. ValueToReadout and ReadoutToValue are inverses, as are DecomposeTransform and
 * ComposeTransform, so a change to one side needs the same change to the other.
 */
#include "panels/coreimage/ParameterRows.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace lv {

namespace {

constexpr double kPi = 3.14159265358979323846;

}

// The class name decides first; the type only separates check boxes from sliders and offsets from
// other vectors.
ParameterRowKind RowKindForAttribute(const CIAttribute& a)
{
    if (a.className == "NSNumber")
        return a.type == "CIAttributeTypeBoolean" ? ParameterRowKind::checkBox : ParameterRowKind::slider;
    if (a.className == "NSAffineTransform")
        return ParameterRowKind::transform;
    if (a.className == "CIVector")
        return a.type == "CIAttributeTypePosition" || a.type == "CIAttributeTypeOffset" ? ParameterRowKind::offset
                                                                                          : ParameterRowKind::vector;
    if (a.className == "CIImage")
        return ParameterRowKind::imageWell;
    if (a.className == "CIColor")
        return ParameterRowKind::colorWell;
    return ParameterRowKind::none;
}

// A space goes before every capital or digit but the first character, so "NoiseLevel" gives "Noise
// Level", while "EV" gives "E V" and "Point10" gives "Point 1 0".
std::string SplitKeyIntoWords(const std::string& key)
{
    std::string out;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(key[i]);
        const bool capital = std::tolower(c) != c;
        if (i > 0 && (capital || std::isdigit(c)))
            out += ' ';
        out += key[i];
    }
    return out;
}

bool KeyHasInputPrefix(const std::string& key) { return key.rfind("input", 0) == 0; }

std::string LabelForAttribute(const CIAttribute& a)
{
    if (!a.displayName.empty())
        return a.displayName;
    // The first five characters go whether or not they spell "input".
    return SplitKeyIntoWords(a.key.size() > 5 ? a.key.substr(5) : std::string {});
}

// With 10 units a character and a width of 65 the limit is 60, and "Saturation" shrinks to
// "Sat...". Bare dots are returned even when they are too wide.
std::string EllipsizeField(double width, const std::function<double(const std::string&)>& measure,
    const std::string& text)
{
    const double limit = std::trunc(width - 5);
    const auto wide = [&](const std::string& s) { return std::trunc(measure(s)) > limit; };
    if (!wide(text))
        return text;
    std::string s = text;
    s = (s.empty() ? s : s.substr(0, s.size() - 1)) + "...";
    // The last letter and the three dots give way to three dots, until it fits.
    while (wide(s) && s.size() > 3)
        s = s.substr(0, s.size() - 4) + "...";
    return s;
}

int DataTypeForAttributeType(const std::string& type)
{
    if (type == "CIAttributeTypeAngle")
        return 1;
    if (type == "CIAttributeTypeTime")
        return 2;
    if (type == "CIAttributeTypeDistance")
        return 3;
    return 0;
}

ReadoutFormat ReadoutFormatFor(int dataType)
{
    switch (dataType) {
    case 1: return { 3, 1 };
    case 2: return { 1, 3 };
    case 3: return { 4, 1 };
    default: return { 4, 2 };
    }
}

double ValueToReadout(double value, int dataType)
{
    // An angle of pi reads 180, a time of 0.25 reads 25, and other types are shown unchanged.
    return dataType == 1 ? value * 180 / kPi : dataType == 2 ? value * 100 : value;
}

double ReadoutToValue(double shown, int dataType)
{
    return dataType == 1 ? shown * kPi / 180 : dataType == 2 ? shown * 0.01 : shown;
}

std::string FormatReadout(double value, int dataType)
{
    const ReadoutFormat f = ReadoutFormatFor(dataType);
    char format[16], text[64];
    // beforeDecimal becomes printf's minimum field width, which counts the point and the decimals
    // too. An angle gives "%3.1f", so pi / 2 reads "90.0".
    std::snprintf(format, sizeof format, "%%%d.%df", f.beforeDecimal, f.afterDecimal);
    std::snprintf(text, sizeof text, format, ValueToReadout(value, dataType));
    return text;
}

// The transform's matrix (m11, m12, m21, m22) is (a, b, c, d) of CIAffine.
TransformRows DecomposeTransform(const CIAffine& t)
{
    const double m11 = t.a, m12 = t.b, m21 = t.c, m22 = t.d;
    TransformRows r;
    // ComposeTransform makes the second row (-s sin, s cos), so its length is the scale and its
    // direction the angle, brought into 0 to 2 pi.
    r.scale = std::sqrt(m21 * m21 + m22 * m22);
    r.angle = m21 == 0 && m22 == 1 ? 0 : std::atan2(-m21, m22);
    if (r.angle < 0)
        r.angle += 2 * kPi;
    const double c = std::cos(r.angle), n = std::sin(r.angle);
    // With the turn taken out of the first row, q is -scale * stretch * skew and den is scale *
    // stretch, so -q / den leaves the skew. A zero den gives no skew instead of a division by
    // zero.
    const double q = m11 * n - m12 * c;
    const double den = m12 * n + m11 * c;
    r.skew = q == 0 || den == 0 ? 0 : -q / den;
    // The stretch from whichever of m11 and m12 the turn leaves the larger share (at a
    // quarter turn m11 carries none of it).
    const double a1 = r.scale * (c - r.skew * n), a2 = r.scale * (r.skew * c + n);
    // For (0, 2, -1, 0) the scale is 1 and the angle a quarter turn; a1 is about 0 and a2 is 1, so
    // m12 gives the stretch 2. When both shares are zero the stretch is 1.
    r.stretch = std::fabs(a1) >= std::fabs(a2) ? (a1 == 0 ? 1 : m11 / a1) : m12 / a2;
    return r;
}

CIAffine ComposeTransform(const TransformRows& r, const CIAffine& t)
{
    const double c = std::cos(r.angle), n = std::sin(r.angle), s = r.scale, k = r.skew, st = r.stretch;
    // The rows hold no offset, so it is carried over from `t`.
    return { s * st * (c - k * n), s * st * (k * c + n), -s * n, s * c, t.tx, t.ty };
}

// The longer side becomes 64 and the other keeps the proportion, but never below 1: 200 by 100
// gives 64 by 32, and 1000 by 5 gives 64 by 1.
void ThumbnailSize(double w, double h, int& width, int& height)
{
    if (w > h) {
        width = 64;
        height = std::max(1, int(std::lround(h * 64 / w)));
    } else {
        height = 64;
        width = h > 0 ? std::max(1, int(std::lround(w * 64 / h))) : 1;
    }
}

std::string ActionNameForFilter(const CIFilter& filter, const std::string& key)
{
    return "Change to " + filter.attributes().displayName + " "
        + SplitKeyIntoWords(key.size() > 5 ? key.substr(5) : std::string {});
}

}
