// The shared font manager: the font chosen in the font panel and font conversions.
#pragma once

#include "platform/appkit/AttributedString.h"

#include <optional>

class NSFontManager {
public:
    static NSFontManager& sharedFontManager();

    const std::optional<NSFont>& selectedFont() const { return m_selected; }
    void setSelectedFont(std::optional<NSFont> font) { m_selected = std::move(font); }
    // The font panel's choice applied to a font: the selected font (the font itself when
    // none is selected).
    NSFont convertFont(const NSFont& font) const { return m_selected ? *m_selected : font; }
    // The same face at another size.
    static NSFont convertFontToSize(const NSFont& font, double size) { return NSFont { font.face, size }; }

private:
    std::optional<NSFont> m_selected;
};
