// Kerning pairs: one entry of a kerning-pair list (two characters, an amount and whether
// the pair is applied) and the box that shows the pair being kerned: the first two
// characters of the selected text object, or, with none selected, the glyph chosen in the
// glyph browser and the one after it.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/quickdraw/Quickdraw.h"

#include <string>

#pragma pack(push, 1)
struct ZQXKerningPair {
    UInt16 firstCharOfPair;
    UInt16 secondCharOfPair;
    SInt16 kerningAmount;
    UInt8 kerningPairIsActive;
    UInt8 kerningPairExtra;
};
#pragma pack(pop)
static_assert(sizeof(ZQXKerningPair) == 8, "a kerning pair entry is 8 bytes");

class ZQKerningPairData {
public:
    // A new entry: a zero pair and amount, not applied.
    ZQKerningPairData() { setKerningPairIsActive(false); }
    ZQXKerningPair kerningPair() const { return m_pair; }
    void setKerningPair(const ZQXKerningPair& pair) { m_pair = pair; }
    SInt16 kerningPairAmount() const { return m_pair.kerningAmount; }
    void setKerningPairAmount(SInt16 amount) { m_pair.kerningAmount = amount; }
    Boolean kerningPairIsActive() const { return m_pair.kerningPairIsActive != 0; }
    void setKerningPairIsActive(Boolean active) { m_pair.kerningPairIsActive = active ? 1 : 0; }

private:
    ZQXKerningPair m_pair {};
};

// What the display box shows: the first two characters (one when the text has one) of
// the first selected plain text object, kerned in its font; empty without such a text.
std::u16string KerningBoxText();
// Draws the box into r of the current port: its frame, then the selected text's pair
// centred and lowered by a fifteenth of its height, or glyphs g and g + 1 of the glyph
// browser's font (g the browser's chosen glyph) each fitted into one half of r inset by
// 10. The glyph tool's glyph and font are left as they were.
void DrawKerningPairBox(const Rect& r);
