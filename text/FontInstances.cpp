#include "text/FontInstances.h"

#include "platform/core/MacErrors.h"
#include "platform/fonts/ATSUFontFeatures.h"
#include "text/ATSUIAttributes.h"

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
    if (instanceIndex == kFontDefaultInstance) {
        const FontAxes axes = axes_of(font, kMaxInstanceAxes);
        if (!axes.tags.empty()) {
            (void)ATSUClearFontVariations(style, kATSUClearAll, nullptr); // a valid style always clears
            (void)ATSUSetVariations(style, axes.tags.size(), axes.tags.data(), axes.defaults.data()); // likewise
        }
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
        bool defaults = true;
        for (std::size_t i = 0; i < axes.tags.size(); ++i)
            defaults = defaults && style_value(style, axes.tags[i], axes.defaults[i]) == axes.defaults[i];
        *instanceIndex = defaults ? kFontDefaultInstance : SInt16(-1);
    }
    return noErr;
}
