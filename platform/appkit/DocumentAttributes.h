// The attributes a rich document keeps about itself beside its text: how it was viewed,
// the paper and margins it prints on, whether it is read-only, how much it hyphenates and
// its background colour. Each is absent when the file does not say it.
#pragma once

#include "platform/cf/NSValues.h"

#include <optional>

namespace lv::docformat {

struct DocumentAttributes {
    // Points (1/72 inch).
    std::optional<NSSize> viewSize;
    std::optional<NSSize> paperSize;
    std::optional<double> leftMargin, rightMargin, topMargin, bottomMargin;
    // As the file gives it: a value above 0 makes the document read-only.
    std::optional<int> readOnly;
    // 0 (none) to 1.
    std::optional<double> hyphenationFactor;
    // Percent.
    std::optional<double> viewZoom;
    std::optional<NSColor> backgroundColor;
};

}
