// Resource lookups of pictures and patterns through the Resource Manager.
#include "platform/quickdraw/QDInternal_p.h"

#include "platform/files/Resources.h"

#include <cstring>

using namespace lv;

PicHandle GetPicture(short picID)
{
    Handle h = GetResource(FOUR_CHAR_CODE("PICT"), picID);
    return PicHandle(h);
}

PixPatHandle GetPixPat(short patID)
{
    Handle h = GetResource(FOUR_CHAR_CODE("ppat"), patID);
    if (!h)
        return nullptr;
    // The pattern is built from the resource bytes; the resource stays with its file.
    return NewPixPatFromBytes(*h, GetHandleSize(h));
}

PatHandle GetPattern(short patID)
{
    Handle h = GetResource(FOUR_CHAR_CODE("PAT "), patID);
    if (!h || GetHandleSize(h) < 8)
        return nullptr;
    return PatHandle(h);
}

void GetIndPattern(Pattern* thePattern, short patternListID, short index)
{
    Handle h = GetResource(FOUR_CHAR_CODE("PAT#"), patternListID);
    if (!h || index < 1)
        return;
    const auto* b = reinterpret_cast<const UInt8*>(*h);
    Size size = GetHandleSize(h);
    if (size < 2)
        return;
    int count = (b[0] << 8) | b[1];
    long offset = 2 + long(index - 1) * 8;
    if (index > count || offset + 8 > size)
        return;
    std::memcpy(thePattern->pat, b + offset, 8);
}
