// What an ATSUI style holds: its tagged attribute values, its font feature settings and
// its variation values. Private to the fonts layer.
#pragma once

#include "platform/fonts/ATSUFontFeatures.h"
#include "platform/fonts/FontRegistry.h"

#include <map>
#include <memory>
#include <vector>

struct OpaqueATSUStyle {
    std::map<ATSUAttributeTag, std::vector<UInt8>> attributes;
    // One selector per feature type, in the order the types were first set.
    std::vector<std::pair<ATSUFontFeatureType, ATSUFontFeatureSelector>> features;
    std::map<ATSUFontVariationAxis, ATSUFontVariationValue> variations;
};

namespace lv {

// The OpenType settings a style's features make for shaping.
std::vector<FeatureSetting> style_feature_settings(ATSUStyle style);
// The face a style's text is laid out and drawn in: `font` at the style's variation
// values. Every face a style's text uses goes through here.
std::shared_ptr<const Font> style_varied_font(ATSUStyle style, const std::shared_ptr<const Font>& font);

}
