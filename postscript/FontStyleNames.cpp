#include "postscript/FontStyleNames.h"

#include <cstring>

UInt8 StyleSuffixForFace(SInt16 face)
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

void StyleSuffixWords(UInt8 styleSet, Str255 words)
{
    static const char* const names[] = { "Bold", "Ital", "Out", "Shad", "Cond", "Ext" };
    words[0] = 0;
    for (int bit = 0; bit < 6; ++bit) {
        if (!(styleSet & (1 << bit)))
            continue;
        std::size_t n = std::strlen(names[bit]);
        std::memcpy(words + 1 + words[0], names[bit], n);
        words[0] = UInt8(words[0] + n);
    }
}
