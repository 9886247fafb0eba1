#include "paths/GlyphOutlines.h"

#include "paths/PathNodeList.h"

SInt32 gGlyphOutlineSource = 1;
SInt16 gLastOutlinedCharacter = 0;
Boolean gSubdivideGlyphCurves = false;

Boolean GetGlyphOutlinesOfText(UInt32, Boolean subdivideCurves)
{
    gSubdivideGlyphCurves = subdivideCurves;
    // FIXME: glyph outlines through the font layer; until then no glyph has an outline.
    ResetPathNodeList();
    return true;
}
