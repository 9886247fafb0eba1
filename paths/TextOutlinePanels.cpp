#include "paths/TextOutlinePanels.h"

#include "model/PathShapes.h"

void ConvertTextToOutlinePanel(ObjectRecHandle text, Boolean redraw)
{
    (void)BreakTextIntoGlyphObjects(text, redraw); // a refused text stays as it was
}
