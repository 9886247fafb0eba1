// The layout manager and typesetter of the program's two text systems. The layout
// manager draws characters that carry a library style as outlines rendered part by part
// with that style; the typesetter gives container lines the object's line tightness and
// room for annotations, takes spacing from its own rules for container text and breaks
// lines at vertical tabs.
#pragma once

#include "platform/appkit/LayoutManager.h"

#include <vector>

// The program's own text attributes.
extern const char* const LettrovaneStyleAttribute;  // "LettrovaneStyleAttribute": a style record (812 bytes)
extern const char* const TopAnnotationAttribute;    // presence counts
extern const char* const BottomAnnotationAttribute; // presence counts
extern const char* const RightAnnotationAttribute;  // reserved
extern const char* const ToneAttribute;             // reserved
extern const char* const ZQLineTightnessAttribute;  // reserved
extern const char* const LettrovaneStringPboardType; // "LettrovaneString"

// While set, packed glyphs are rendered as styled outlines instead of shown.
extern UInt8 gStyledGlyphDrawing;
// Extra height of the line being set, from the object's line tightness, and above lines
// with top annotations.
extern float gLineTightnessExtra;
extern float gTopAnnotationExtra;
// The library entry setZQStyleOnRange gives a range.
extern SInt32 gChosenLibraryStyleIndex;

class ZQLayoutManager : public NSLayoutManager {
public:
    void drawGlyphsForGlyphRange(NSRange glyphs, NSPoint origin) override;
    void drawGlyphsForFusedGlyphRange(NSRange glyphs, NSPoint origin);
    void showPackedGlyphs(const UInt32* glyphs, const NSPoint* positions, std::size_t count, NSRange glyphRange,
        const NSFont& font, const NSColor& color) override;
    // Gives the range a copy of the chosen library style (nothing for an empty range).
    void setZQStyleOnRange(NSRange range);
    // The ATS font of a font, 0 when none is found.
    static UInt32 nsFontToATSFont(const NSFont& font);

private:
    // The six passes of styled drawing, the outermost style part first: each draws the
    // styled runs with their style current.
    void drawStyledPasses(NSRange glyphs, NSPoint origin, bool fused);
};

class ZQATSTypesetter : public NSTypesetter {
public:
    void willSetLineFragmentRect(NSLayoutManager& manager, NSRect* rect, NSRange glyphRange, NSRect* usedRect,
        float* baselineOffset) override;
    void getLineFragmentRect(NSLayoutManager& manager, UInt32 startGlyph, NSRect proposed, float* lineSpacing,
        float* paragraphSpacingBefore, float* paragraphSpacingAfter) override;
    SInt32 actionForControlCharacterAtIndex(NSLayoutManager& manager, UInt32 charIndex) override;
};

// The box a free text's outlines are mapped from into its object's shape: across its lines
// from the cap height of the first line to the baseline of the last (descenders hang
// below it), as the container's first `glyphLimit` glyphs are laid out; with the glyph
// ranges of its lines. Empty (no lines) for an empty text.
struct LaidOutTextBox {
    NSRect box {};
    std::vector<NSRange> lines;
};
LaidOutTextBox LayOutTextBox(NSLayoutManager& manager, NSTextContainer* container, UInt32 glyphLimit);
