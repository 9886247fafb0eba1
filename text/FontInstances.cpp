#include "text/FontInstances.h"

#include "platform/core/MacErrors.h"
#include "platform/fonts/ATSUFontFeatures.h"
#include "text/ATSUIAttributes.h"

#include <algorithm>
#include <vector>

namespace {

// An instance sets at most this many axes, and at most this many are compared.
constexpr ItemCount kMaxInstanceAxes = 31;
constexpr ItemCount kMaxComparedAxes = 32;

struct FontAxes {
    std::vector<ATSUFontVariationAxis> tags;
    std::vector<ATSUFontVariationValue> defaults;
};

// The font's axes with their defaults; none for a static design, an unknown font or one
// with more axes than `limit`.
FontAxes axes_of(ATSUFontID font, ItemCount limit)
{
    FontAxes axes;
    ItemCount count = 0;
    if (ATSUCountFontVariations(font, &count) != noErr || count > limit)
        return axes;
    for (ItemCount i = 0; i < count; ++i) {
        ATSUFontVariationAxis tag = 0;
        ATSUFontVariationValue defaultValue = 0;
        if (ATSUGetIndFontVariation(font, i, &tag, nullptr, nullptr, &defaultValue) != noErr)
            return {};
        axes.tags.push_back(tag);
        axes.defaults.push_back(defaultValue);
    }
    return axes;
}

// The axis values of named instance `index` (at most kMaxComparedAxes); none when the
// font has no such instance.
FontAxes instance_of(ATSUFontID font, ItemCount index)
{
    FontAxes values;
    ATSUFontVariationAxis tags[kMaxComparedAxes];
    ATSUFontVariationValue coordinates[kMaxComparedAxes];
    ItemCount count = 0;
    if (ATSUGetFontInstance(font, index, kMaxComparedAxes, tags, coordinates, &count) != noErr)
        return values;
    count = std::min(count, kMaxComparedAxes);
    values.tags.assign(tags, tags + count);
    values.defaults.assign(coordinates, coordinates + count);
    return values;
}

ItemCount instance_count(ATSUFontID font)
{
    ItemCount count = 0;
    return ATSUCountFontInstances(font, &count) == noErr ? count : 0;
}

// Whether every axis of `axes` has its value of `values` (the same axes in the same order).
bool same_values(const FontAxes& axes, const FontAxes& values)
{
    return !values.tags.empty() && axes.tags == values.tags && axes.defaults == values.defaults;
}

// The style's value of the axis; the default when the style sets none.
ATSUFontVariationValue style_value(ATSUStyle style, ATSUFontVariationAxis axis, ATSUFontVariationValue fallback)
{
    ItemCount count = 0;
    (void)ATSUGetAllFontVariations(style, 0, nullptr, nullptr, &count); // a valid style always answers
    std::vector<ATSUFontVariationAxis> axes(count);
    std::vector<ATSUFontVariationValue> values(count);
    (void)ATSUGetAllFontVariations(style, count, axes.data(), values.data(), &count);
    for (ItemCount i = 0; i < count; ++i)
        if (axes[i] == axis)
            return values[i];
    return fallback;
}

}

OSStatus ApplyFontInstance(ATSUStyle style, ATSUFontID font, SInt16 instanceIndex)
{
    if (!style)
        return paramErr;
    const FontAxes values = instanceIndex == kFontDefaultInstance ? axes_of(font, kMaxInstanceAxes)
        : instanceIndex >= 0                                       ? instance_of(font, ItemCount(instanceIndex))
                                                                   : FontAxes {};
    if (!values.tags.empty()) {
        (void)ATSUClearFontVariations(style, kATSUClearAll, nullptr); // a valid style always clears
        (void)ATSUSetVariations(style, values.tags.size(), values.tags.data(), values.defaults.data()); // likewise
    }
    return SetStyleFontAttribute(style, font, kATSUFontTag);
}

OSStatus GetStyleFontInstance(ATSUStyle style, ATSUFontID* font, SInt16* instanceIndex)
{
    if (!style)
        return paramErr;
    ATSUFontID id = kATSUInvalidFontID;
    OSStatus err = GetStyleAttribute(style, kATSUFontTag, 4, &id);
    if (err != noErr)
        return err;
    if (font)
        *font = id;
    if (instanceIndex) {
        const FontAxes axes = axes_of(id, kMaxComparedAxes);
        FontAxes current = axes;
        for (std::size_t i = 0; i < axes.tags.size(); ++i)
            current.defaults[i] = style_value(style, axes.tags[i], axes.defaults[i]);
        // The font menu lists a named instance in place of a plain design with its values,
        // so an instance is looked for first.
        *instanceIndex = current.defaults == axes.defaults ? kFontDefaultInstance : SInt16(-1);
        const ItemCount count = std::min<ItemCount>(instance_count(id), kFontDefaultInstance);
        for (ItemCount i = 0; i < count; ++i) {
            if (same_values(current, instance_of(id, i))) {
                *instanceIndex = SInt16(i);
                break;
            }
        }
    }
    return noErr;
}

Boolean lv::plain_design_is_named_instance(ATSUFontID font)
{
    const FontAxes defaults = axes_of(font, kMaxComparedAxes);
    const ItemCount count = instance_count(font);
    for (ItemCount i = 0; i < count; ++i)
        if (same_values(defaults, instance_of(font, i)))
            return true;
    return false;
}
