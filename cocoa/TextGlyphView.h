// A sample of glyph outlines: the words "Single Glyphs" built glyph by glyph into one
// outline (stroked in purple, and echoed three times larger in the front document window
// through the program's own path drawing), "Glyph Array." filled from an array of glyph
// numbers, and "Packed Glyphs" from the same glyphs packed two bytes each, filled and then
// shown as text. Shown from Help > Glyph Outlines.
#pragma once

#include "platform/appkit/AttributedString.h"
#include "platform/appkit/BezierPath.h"
#include "platform/quartz/CGGeometry.h"
#include "views/framework/TView.h"

#include <optional>
#include <string>
#include <vector>

class TextGlyphView : public TView {
public:
    static OSStatus Create(WindowRef window, TextGlyphView** outView);
    ControlKind GetKind() override;
    void Draw(RgnHandle limitRegion, CGContextRef context) override;

    // Draws the sample into a context with y growing down over `bounds` (the view's
    // coordinates are y up from its bottom, as the sample was laid out).
    void drawSample(CGContextRef context, const CGRect& bounds);
    // The sample's font; none when no font at all is installed.
    const std::optional<NSFont>& font() const { return m_font; }
    const std::vector<UInt32>& glyphArray() const { return m_glyphArray; }
    const std::vector<UInt32>& packedGlyphArray() const { return m_packedGlyphArray; }
    // The second text's glyphs packed, two bytes each with the high byte first, and a
    // terminating zero.
    const std::vector<UInt8>& packedGlyphs() const { return m_packedGlyphs; }

    // The glyphs packed bytes stand for.
    static std::vector<UInt32> unpackGlyphs(const std::vector<UInt8>& packed, std::size_t count);
    static std::vector<UInt8> packGlyphs(const std::vector<UInt32>& glyphs);

private:
    explicit TextGlyphView(HIViewRef view);
    static OSStatus Construct(HIViewRef view, TView** outInstance);
    std::vector<UInt32> glyphs_of(const std::string& text) const;
    // The outline framed in the front document window, three times as large and upright.
    void echo_in_front_document(const NSBezierPath& path) const;

    std::optional<NSFont> m_font;
    std::vector<UInt32> m_glyphArray;
    std::vector<UInt32> m_packedGlyphArray;
    std::vector<UInt8> m_packedGlyphs;
};

// Help > Glyph Outlines: the sample window, made on first use, brought to the front.
void ShowTextGlyphWindow();
// The sample window while it is open (tests).
WindowRef TextGlyphWindow();
