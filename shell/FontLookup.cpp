#include "shell/FontLookup.h"

#include "platform/core/MacRoman.h"
#include "platform/fonts/Fonts.h"

Boolean LookupFontNumber(ConstStr255Param name, SInt16* fontNumber)
{
    short number = 0;
    GetFNum(name, &number);
    *fontNumber = number;
    if (number != 0)
        return true;
    Str255 systemName;
    GetFontName(systemFont, systemName);
    return EqualString(name, systemName, false, false);
}
