/*
 * Answers what a font offers as feature types, variation axes and named instances, and keeps the
 * choices a style makes among them. The font-side calls resolve the font ID to a face, build a new
 * list from what that face reports and copy out of it. The style-side calls check their arguments
 * and edit the features and variations held in the style, without consulting a font, so a style
 * can hold a setting that a given font lacks. When text is laid out, style_feature_settings turns
 * the features into OpenType tag and value pairs, and style_varied_font turns the variations into
 * a face at those axis values.
 */
#include "platform/fonts/ATSUFontFeatures.h"

#include "platform/core/FixMath.h"
#include "platform/core/MacErrors.h"
#include "platform/fonts/ATSUStyle_p.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <string>

namespace {

// The parameter is an array of exactly five chars, four and the terminator, so a tag of the wrong
// length fails to compile. Tags shorter than four letters must be padded with spaces in the
// literal.
constexpr UInt32 tag(const char (&t)[5]) { return FOUR_CHAR_CODE(t); }

// Features the shaper applies by itself where the script needs them: turning them off
// breaks text rather than changing its style, so they are not offered.
constexpr std::array kShaperFeatures { tag("ccmp"), tag("locl"), tag("mark"), tag("mkmk"), tag("rlig"),
    tag("rvrn"), tag("curs"), tag("dist"), tag("abvm"), tag("blwm"), tag("ltra"), tag("ltrm"), tag("rtla"),
    tag("rtlm"), tag("init"), tag("medi"), tag("isol"), tag("med2"), tag("fin2"), tag("fin3"), tag("aalt"),
    tag("vert"), tag("vrt2"), tag("RQD ") };

// Features the shaper applies unless told otherwise: their selector is on by default.
constexpr std::array kDefaultOnFeatures { tag("liga"), tag("clig"), tag("calt"), tag("kern"), tag("rclt") };

// One type whose selectors exclude each other. The order of the members is part of the interface:
// callers store selector numbers, so moving a member changes what a stored setting means, and new
// ones belong at the end.
struct ExclusiveType {
    ATSUFontFeatureType type;
    const char* name;
    // A type that uses all four places has no 0 to end it, so loops test the array's size before
    // they read the member.
    std::array<UInt32, 4> members; // selector i + 1 applies members[i]; 0 ends the list
};
// A tag listed here is no longer offered as a type of its own; it is reached only through the
// selector of its exclusive type.
constexpr std::array kExclusiveTypes {
    ExclusiveType { kATSUNumberCaseType, "Number Case", { tag("onum"), tag("lnum") } },
    ExclusiveType { kATSUNumberSpacingType, "Number Spacing", { tag("pnum"), tag("tnum") } },
    ExclusiveType {
        kATSUVerticalPositionType, "Vertical Position", { tag("sups"), tag("subs"), tag("ordn"), tag("sinf") } },
    ExclusiveType { kATSUFractionsType, "Fractions", { tag("frac"), tag("afrc") } },
};

struct KnownName {
    UInt32 tag;
    const char* name;
};
// The fallback names, used for plain features the font has no label for and for the selectors of
// the exclusive types. A tag missing here still gets a name, built from its four characters.
constexpr KnownName kFeatureNames[] = { { tag("liga"), "Common Ligatures" }, { tag("dlig"), "Rare Ligatures" },
    { tag("hlig"), "Historical Ligatures" }, { tag("clig"), "Contextual Ligatures" },
    { tag("calt"), "Contextual Alternates" }, { tag("rclt"), "Required Contextual Alternates" },
    { tag("kern"), "Kerning" }, { tag("smcp"), "Small Capitals" }, { tag("c2sc"), "Capitals to Small Capitals" },
    { tag("pcap"), "Petite Capitals" }, { tag("c2pc"), "Capitals to Petite Capitals" }, { tag("unic"), "Unicase" },
    { tag("case"), "Case-Sensitive Forms" }, { tag("cpsp"), "Capital Spacing" },
    { tag("salt"), "Stylistic Alternates" }, { tag("swsh"), "Swash" }, { tag("cswh"), "Contextual Swash" },
    { tag("titl"), "Titling" }, { tag("hist"), "Historical Forms" }, { tag("ornm"), "Ornaments" },
    { tag("zero"), "Slashed Zero" }, { tag("numr"), "Numerators" }, { tag("dnom"), "Denominators" },
    { tag("fina"), "Terminal Forms" }, { tag("onum"), "Old-Style Figures" }, { tag("lnum"), "Lining Figures" },
    { tag("pnum"), "Proportional Figures" }, { tag("tnum"), "Tabular Figures" }, { tag("sups"), "Superscripts" },
    { tag("subs"), "Subscripts" }, { tag("ordn"), "Ordinals" }, { tag("sinf"), "Scientific Inferiors" },
    { tag("frac"), "Diagonal Fractions" }, { tag("afrc"), "Vertical Fractions" }, { tag("mgrk"), "Mathematical Greek" } };

// Works on the constexpr arrays and on vectors alike, by linear search; the lists are short.
template <typename List> bool listed(const List& list, UInt32 t)
{
    return std::find(std::begin(list), std::end(list), t) != std::end(list);
}

// A null result is how callers tell a plain feature, whose type is its OpenType tag, from an
// exclusive type, whose selectors index a member list.
const ExclusiveType* exclusive_type(ATSUFontFeatureType type)
{
    for (const ExclusiveType& e : kExclusiveTypes)
        if (e.type == type)
            return &e;
    return nullptr;
}

bool exclusive_member(UInt32 t)
{
    for (const ExclusiveType& e : kExclusiveTypes)
        if (listed(e.members, t))
            return true;
    return false;
}

// The English name of a feature the font does not name: "Stylistic Set 3" and
// "Character Variant 12" by number, the known ones by name, any other by its tag.
std::string feature_name(UInt32 t)
{
    for (const KnownName& k : kFeatureNames)
        if (k.tag == t)
            return k.name;
    // Unpacks the tag with its first character in the top byte, and adds a terminator so that the
    // text can be used as a C string below.
    const char text[5] = { char(t >> 24), char(t >> 16), char(t >> 8), char(t), 0 };
    // The cast to UInt8 matters: a tag byte above 0x7F may be a negative char, which isdigit must
    // not be given.
    const auto digits = [&text] { return std::isdigit(UInt8(text[2])) && std::isdigit(UInt8(text[3])); };
    // The conversion to a number drops the leading zero: 'ss03' gives "Stylistic Set 3" and 'ss12'
    // gives "Stylistic Set 12". The digits were checked first, so stoi has something to parse.
    if (text[0] == 's' && text[1] == 's' && digits())
        return "Stylistic Set " + std::to_string(std::stoi(text + 2));
    if (text[0] == 'c' && text[1] == 'v' && digits())
        return "Character Variant " + std::to_string(std::stoi(text + 2));
    return std::string("Feature '") + text + "'";
}

// Goes from the ID to a family number and style bits, then to the face for that pair. The result
// is null when the ID is unknown or no face is found, and callers must test it before use.
std::shared_ptr<const lv::Font> font_of(ATSUFontID font)
{
    short family = 0;
    Style face = 0;
    if (ATSUFontIDtoFOND(font, &family, &face) != noErr)
        return nullptr;
    return lv::font_for_number(family, face);
}

// A font's offer: its own features that are types of their own, then the exclusive
// types with the selectors it has.
struct FeatureType {
    ATSUFontFeatureType type;
    std::vector<ATSUFontFeatureSelector> selectors;
    bool exclusive;
};

// A font with 'ccmp', 'liga', 'onum' and 'lnum' gives two types: 'liga' with the on selector, and
// the number case type with selectors 0, 1 and 2. 'ccmp' is dropped as a shaper feature, and the
// two figure tags are left to the second loop.
std::vector<FeatureType> offered_types(const lv::Font& font)
{
    const std::vector<UInt32> tags = font.feature_tags();
    std::vector<FeatureType> out;
    for (UInt32 t : tags)
        if (!listed(kShaperFeatures, t) && !exclusive_member(t))
            out.push_back({ t, { kATSUFeatureOnSelector }, false });
    for (const ExclusiveType& e : kExclusiveTypes) {
        // Selector 0, the normal forms, is there from the start, so a list longer than one means
        // that the font has at least one member.
        FeatureType type { e.type, { 0 }, true };
        // Selector numbers follow the member's place in the table, not its place in the font. A
        // font with 'lnum' but no 'onum' therefore offers 0 and 2, and callers must not take the
        // numbers as contiguous.
        for (std::size_t i = 0; i < e.members.size() && e.members[i]; ++i)
            if (listed(tags, e.members[i]))
                type.selectors.push_back(ATSUFontFeatureSelector(i + 1));
        if (type.selectors.size() > 1)
            out.push_back(std::move(type));
    }
    return out;
}

// Builds the whole offer and moves the wanted type out of it. *out is written only on success, and
// the two error codes tell an unknown font from a type the font does not have.
OSStatus offered_type(ATSUFontID font, ATSUFontFeatureType type, FeatureType* out)
{
    auto face = font_of(font);
    if (!face)
        return kATSUInvalidFontErr;
    for (FeatureType& t : offered_types(*face))
        if (t.type == type) {
            *out = std::move(t);
            return noErr;
        }
    return kATSUInvalidFontFeatureErr;
}

// Checks a setting against the tables alone, not against a font. For the number case type 0, 1 and
// 2 pass, while 3 fails because its member is 0. Any type that is not exclusive is taken as a
// plain feature tag with the on and off selectors.
bool valid_setting(ATSUFontFeatureType type, ATSUFontFeatureSelector selector)
{
    if (const ExclusiveType* e = exclusive_type(type))
        return selector == 0 || (selector <= e->members.size() && e->members[selector - 1] != 0);
    return selector == kATSUFeatureOnSelector || selector == kATSUFeatureOffSelector;
}

// Shared by the calls that list a style's settings. At most maxCount pairs are copied, but *actual
// is the full number, so it can be larger than what was written. A caller can pass maxCount 0 with
// null arrays to learn the size first.
template <typename Key, typename Value, typename Keep>
OSStatus copy_out(const std::vector<std::pair<Key, Value>>& items, ItemCount maxCount, Key keys[], Keep values[],
    ItemCount* actual)
{
    if (maxCount && (!keys || !values))
        return paramErr;
    const ItemCount n = std::min<ItemCount>(maxCount, ItemCount(items.size()));
    for (ItemCount i = 0; i < n; ++i) {
        keys[i] = items[i].first;
        values[i] = items[i].second;
    }
    if (actual)
        *actual = ItemCount(items.size());
    return noErr;
}

}

OSStatus ATSUCountFontFeatureTypes(ATSUFontID font, ItemCount* count)
{
    // With a maximum of 0 nothing is copied and the null array is accepted, so the same code both
    // counts and lists and the two cannot disagree.
    return ATSUGetFontFeatureTypes(font, 0, nullptr, count);
}

OSStatus ATSUGetFontFeatureTypes(ATSUFontID font, ItemCount maxTypes, ATSUFontFeatureType types[],
    ItemCount* actualTypes)
{
    if (maxTypes && !types)
        return paramErr;
    auto face = font_of(font);
    if (!face)
        return kATSUInvalidFontErr;
    const std::vector<FeatureType> offered = offered_types(*face);
    for (ItemCount i = 0; i < std::min<ItemCount>(maxTypes, ItemCount(offered.size())); ++i)
        types[i] = offered[i].type;
    // This is the number offered, not the number copied; a caller with a short array sees from it
    // that types were left out.
    if (actualTypes)
        *actualTypes = ItemCount(offered.size());
    return noErr;
}

OSStatus ATSUCountFontFeatureSelectors(ATSUFontID font, ATSUFontFeatureType type, ItemCount* count)
{
    return ATSUGetFontFeatureSelectors(font, type, 0, nullptr, nullptr, count, nullptr);
}

OSStatus ATSUGetFontFeatureSelectors(ATSUFontID font, ATSUFontFeatureType type, ItemCount maxSelectors,
    ATSUFontFeatureSelector selectors[], Boolean selectorIsOnByDefault[], ItemCount* actualSelectors,
    Boolean* isMutuallyExclusive)
{
    if (maxSelectors && !selectors)
        return paramErr;
    FeatureType offered;
    if (OSStatus err = offered_type(font, type, &offered); err != noErr)
        return err;
    for (ItemCount i = 0; i < std::min<ItemCount>(maxSelectors, ItemCount(offered.selectors.size())); ++i) {
        selectors[i] = offered.selectors[i];
        // In an exclusive type the normal forms, selector 0, are the default. A plain feature has
        // its one selector on by default only when the shaper applies it unasked, as with 'liga'
        // or 'kern'. The array is optional.
        if (selectorIsOnByDefault)
            selectorIsOnByDefault[i] = offered.exclusive ? offered.selectors[i] == 0 : listed(kDefaultOnFeatures, type);
    }
    if (actualSelectors)
        *actualSelectors = ItemCount(offered.selectors.size());
    if (isMutuallyExclusive)
        *isMutuallyExclusive = offered.exclusive;
    return noErr;
}

OSStatus ATSUGetFontFeatureNameCode(ATSUFontID font, ATSUFontFeatureType type, ATSUFontFeatureSelector selector,
    FontNameCode* code)
{
    if (!code)
        return paramErr;
    FeatureType offered;
    if (OSStatus err = offered_type(font, type, &offered); err != noErr)
        return err;
    // After this test the selector is either the name-of-the-type value or one this font offers,
    // which keeps the index selector - 1 below within the member list.
    if (selector != kATSUNoSelector && !listed(offered.selectors, selector))
        return kATSUInvalidFontFeatureErr;
    if (const ExclusiveType* e = exclusive_type(type)) {
        if (selector == kATSUNoSelector)
            *code = lv::feature_name_code(e->name);
        else
            *code = lv::feature_name_code(selector == 0 ? "Normal" : feature_name(e->members[selector - 1]));
        return noErr;
    }
    // A plain feature's type and its one selector have the same name: the font's own
    // label where it has one.
    const UInt16 id = font_of(font)->feature_name_id(type);
    *code = id != lv::kNoFontNameID ? FontNameCode(id) : lv::feature_name_code(feature_name(type));
    return noErr;
}

OSStatus ATSUSetFontFeatures(ATSUStyle style, ItemCount count, const ATSUFontFeatureType types[],
    const ATSUFontFeatureSelector selectors[])
{
    if (!style)
        return kATSUInvalidStyleErr;
    if (count && (!types || !selectors))
        return paramErr;
    // All pairs are checked before the first one is stored, so a bad pair in the middle leaves the
    // style as it was.
    for (ItemCount i = 0; i < count; ++i)
        if (!valid_setting(types[i], selectors[i]))
            return kATSUInvalidFontFeatureErr;
    for (ItemCount i = 0; i < count; ++i) {
        // Keeps one entry per type. A type already set keeps its place and takes the new selector,
        // and when one call names a type twice the later selector wins.
        auto it = std::find_if(style->features.begin(), style->features.end(),
            [&](const auto& f) { return f.first == types[i]; });
        if (it != style->features.end())
            it->second = selectors[i];
        else
            style->features.emplace_back(types[i], selectors[i]);
    }
    return noErr;
}

OSStatus ATSUGetAllFontFeatures(ATSUStyle style, ItemCount maxCount, ATSUFontFeatureType types[],
    ATSUFontFeatureSelector selectors[], ItemCount* actual)
{
    if (!style)
        return kATSUInvalidStyleErr;
    return copy_out(style->features, maxCount, types, selectors, actual);
}

OSStatus ATSUClearFontFeatures(ATSUStyle style, ItemCount count, const ATSUFontFeatureType types[],
    const ATSUFontFeatureSelector[])
{
    if (!style)
        return kATSUInvalidStyleErr;
    // Tested before the array is looked at, because this count is a marker and not a length; the
    // types array may be null here.
    if (count == kATSUClearAll) {
        style->features.clear();
        return noErr;
    }
    if (count && !types)
        return paramErr;
    // Types the style has no setting for are passed over without an error.
    std::erase_if(style->features, [&](const auto& f) { return std::find(types, types + count, f.first) != types + count; });
    return noErr;
}

OSStatus ATSUCountFontVariations(ATSUFontID font, ItemCount* count)
{
    if (!count)
        return paramErr;
    auto face = font_of(font);
    if (!face)
        return kATSUInvalidFontErr;
    *count = ItemCount(face->variation_axes().size());
    return noErr;
}

// Each output is optional, so a caller can ask for just the tag or just the range. The limits are
// converted to Fixed, the unit in which a style stores its values.
OSStatus ATSUGetIndFontVariation(ATSUFontID font, ItemCount index, ATSUFontVariationAxis* axis,
    ATSUFontVariationValue* minimum, ATSUFontVariationValue* maximum, ATSUFontVariationValue* defaultValue)
{
    auto face = font_of(font);
    if (!face)
        return kATSUInvalidFontErr;
    const std::vector<lv::VariationAxis> axes = face->variation_axes();
    if (index >= axes.size())
        return paramErr;
    const lv::VariationAxis& a = axes[index];
    if (axis)
        *axis = a.tag;
    if (minimum)
        *minimum = X2Fix(a.minimum);
    if (maximum)
        *maximum = X2Fix(a.maximum);
    if (defaultValue)
        *defaultValue = X2Fix(a.defaultValue);
    return noErr;
}

OSStatus ATSUGetFontVariationNameCode(ATSUFontID font, ATSUFontVariationAxis axis, FontNameCode* code)
{
    if (!code)
        return paramErr;
    auto face = font_of(font);
    if (!face)
        return kATSUInvalidFontErr;
    for (const lv::VariationAxis& a : face->variation_axes())
        if (a.tag == axis) {
            *code = a.nameID;
            return noErr;
        }
    // The font is known at this point but has no such axis, which is reported differently from an
    // unknown font.
    return paramErr;
}

namespace {

// The named instances of a font of the list (none for a font known only by its names);
// kATSUInvalidFontErr for a font not in the list.
OSStatus instances_of(ATSUFontID font, std::vector<lv::NamedInstance>& out)
{
    // The name count is used only as a test that the font is in the list; its value is not needed.
    // A listed font that yields no face then counts as having no instances instead of failing.
    ItemCount names = 0;
    if (ATSUCountFontNames(font, &names) != noErr)
        return kATSUInvalidFontErr;
    auto face = font_of(font);
    out = face ? face->named_instances() : std::vector<lv::NamedInstance> {};
    return noErr;
}

}

OSStatus ATSUCountFontInstances(ATSUFontID font, ItemCount* count)
{
    std::vector<lv::NamedInstance> instances;
    if (OSStatus err = instances_of(font, instances); err != noErr)
        return err;
    if (!count)
        return paramErr;
    *count = ItemCount(instances.size());
    return noErr;
}

OSStatus ATSUGetFontInstanceNameCode(ATSUFontID font, ItemCount index, FontNameCode* code)
{
    std::vector<lv::NamedInstance> instances;
    if (OSStatus err = instances_of(font, instances); err != noErr)
        return err;
    if (!code || index >= instances.size())
        return paramErr;
    *code = instances[index].subfamilyNameID;
    return noErr;
}

// Pairs the instance's coordinates with the font's axes by position. *actualCount is the number of
// pairs available, even when maxCount let fewer be copied.
OSStatus ATSUGetFontInstance(ATSUFontID font, ItemCount index, ItemCount maxCount, ATSUFontVariationAxis axes[],
    ATSUFontVariationValue values[], ItemCount* actualCount)
{
    std::vector<lv::NamedInstance> instances;
    if (OSStatus err = instances_of(font, instances); err != noErr)
        return err;
    if (index >= instances.size() || (maxCount && (!axes || !values)))
        return paramErr;
    // The face is looked up again without a null test: an index within the instances can only come
    // from a font that had a face a moment ago.
    const std::vector<lv::VariationAxis> all = font_of(font)->variation_axes();
    const std::vector<double>& coordinates = instances[index].coordinates;
    // Takes the shorter of the two lists, so that neither is read past its end if their lengths
    // differ.
    const ItemCount count = std::min(all.size(), coordinates.size());
    for (ItemCount i = 0; i < std::min(count, maxCount); ++i) {
        axes[i] = all[i].tag;
        values[i] = X2Fix(coordinates[i]);
    }
    if (actualCount)
        *actualCount = count;
    return noErr;
}

OSStatus ATSUSetVariations(ATSUStyle style, ItemCount count, const ATSUFontVariationAxis axes[],
    const ATSUFontVariationValue values[])
{
    if (!style)
        return kATSUInvalidStyleErr;
    if (count && (!axes || !values))
        return paramErr;
    // Values are stored as given, with no check against a font's axes. A repeated axis takes the
    // last value.
    for (ItemCount i = 0; i < count; ++i)
        style->variations[axes[i]] = values[i];
    return noErr;
}

OSStatus ATSUGetAllFontVariations(ATSUStyle style, ItemCount maxCount, ATSUFontVariationAxis axes[],
    ATSUFontVariationValue values[], ItemCount* actual)
{
    if (!style)
        return kATSUInvalidStyleErr;
    // The map iterates by axis tag, so the values come out in ascending tag order and not in the
    // order they were set, unlike the features. The copy into a vector gives copy_out the form it
    // expects.
    const std::vector<std::pair<ATSUFontVariationAxis, ATSUFontVariationValue>> items(
        style->variations.begin(), style->variations.end());
    return copy_out(items, maxCount, axes, values, actual);
}

OSStatus ATSUClearFontVariations(ATSUStyle style, ItemCount count, const ATSUFontVariationAxis axes[])
{
    if (!style)
        return kATSUInvalidStyleErr;
    if (count == kATSUClearAll) {
        style->variations.clear();
        return noErr;
    }
    if (count && !axes)
        return paramErr;
    for (ItemCount i = 0; i < count; ++i)
        style->variations.erase(axes[i]);
    return noErr;
}

// Number case with selector 2 becomes 'onum' 0 and 'lnum' 1; with selector 0 both become 0. A null
// style gives no settings, which leaves the shaper's defaults.
std::vector<lv::FeatureSetting> lv::style_feature_settings(ATSUStyle style)
{
    std::vector<FeatureSetting> out;
    if (!style)
        return out;
    for (const auto& [type, selector] : style->features) {
        if (const ExclusiveType* e = exclusive_type(type)) {
            // The chosen member on, its siblings off: the font's normal forms with 0.
            for (std::size_t i = 0; i < e->members.size() && e->members[i]; ++i)
                out.push_back({ e->members[i], UInt32(selector == i + 1) });
        } else {
            // The on selector is 0 and the off selector is 1, the reverse of the OpenType value,
            // so the comparison turns selector 0 into value 1.
            out.push_back({ type, UInt32(selector == kATSUFeatureOnSelector) });
        }
    }
    return out;
}

// Without variations the same pointer comes back, not a copy. The stretches of a line are merged
// by comparing face pointers, so this identity matters as well as the saved work.
std::shared_ptr<const lv::Font> lv::style_varied_font(ATSUStyle style, const std::shared_ptr<const Font>& font)
{
    if (!style || style->variations.empty() || !font)
        return font;
    std::vector<VariationSetting> settings;
    for (const auto& [axis, value] : style->variations)
        settings.push_back({ axis, Fix2X(value) });
    return font_with_variations(font, settings);
}
