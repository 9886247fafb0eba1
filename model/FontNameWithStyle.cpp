// The font name with its style words, kept apart from the QuickDraw routines of its
// header because the Font Manager's face names would clash with QuickDraw's.
#include "model/SmallObjectModelRoutines.h"

#include "foundation/strings/MessageStrings.h"
#include "platform/fonts/Fonts.h"
#include "foundation/strings/FontStyleWords.h"

void AppendFontNameWithStyle(SInt16 fontNumber, Str255 name, SInt16 face)
{
    GetFontName(fontNumber, name);
    if (face == 0)
        return;
    Str255 words;
    FontStyleSuffix(words, QDStyleToSuffixStyle(face));
    static const UInt8 colon[] = { 1, ':' };
    static const UInt8 tabs[] = { 2, '\t', '\t' };
    AppendPString(name, colon);
    AppendPString(name, words);
    AppendPString(name, tabs);
}
