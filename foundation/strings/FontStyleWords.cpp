/*
 * Packs QuickDraw face bits into a compact set and spells that set as words. Bit n of the set
 * picks word n of the table, so the enum and the table must keep the same order.
 */
#include "foundation/strings/FontStyleWords.h"

#include <cstring>

UInt8 QDStyleToSuffixStyle(SInt16 face)
{
    UInt8 set = 0;
    if (face & 0x01)
        set |= kStyleSuffixBold;
    if (face & 0x02)
        set |= kStyleSuffixItalic;
    if (face & 0x08)
        set |= kStyleSuffixOutline;
    if (face & 0x10)
        set |= kStyleSuffixShadow;
    if (face & 0x20)
        set |= kStyleSuffixCondense;
    if (face & 0x40)
        set |= kStyleSuffixExtend;
    return set;
}

void FontStyleSuffix(Str255 out, UInt8 styleBits)
{
    static const char* const names[] = { "Bold", "Ital", "Out", "Shad", "Cond", "Ext" };
    out[0] = 0;
    for (int bit = 0; bit < 6; ++bit) {
        if (!(styleBits & (1 << bit)))
            continue;
        std::size_t n = std::strlen(names[bit]);
        // Writes after the text so far: a set of 3 gives "BoldItal" with length 8.
        std::memcpy(out + 1 + out[0], names[bit], n);
        out[0] = UInt8(out[0] + n);
    }
}
