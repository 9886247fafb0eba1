// The text engine's glyph outline tests (nothing in the program runs them): glyphs of a
// font by number, and the sample characters of the current text font, each outlined,
// framed, fitted into the window and mapped onto a quadrilateral, one after the other.
// Holding the Option key stops a test.
#pragma once

#include "paths/commands/PathCommandServices.h"
#include "platform/toolbox/MacWindows.h"

#include <vector>

// The glyphs of the first test: 0 to 450, then 65, 66, 937 and 2441.
std::vector<UInt32> DemoGlyphIDTestGlyphs();

// Outlines each glyph of the named font in turn and draws it into the window. The count
// of glyphs drawn; 0 when the font has no outlines here.
SInt32 RunDemoGlyphIDTest(WindowRef window, ConstStr255Param fontName, const std::vector<UInt32>& glyphs);
// Characters 32 to 128 of the current text font through the sample outline builder, as
// above. The count drawn.
SInt32 RunDemoCharacterOutlineTest(WindowRef window);
