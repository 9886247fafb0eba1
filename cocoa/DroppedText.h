// Text dropped on a document window becomes a new text container: a panel of the current
// container shape, 340 points square at 100 % (scaled with the zoom) and centred on the
// drop point, whose text is the dropped text; the text editor opens on it at the next idle
// pass with the whole text selected.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/toolbox/MacWindows.h"

#include <string_view>

// When set, the lines of dropped text are joined into one paragraph, each line feed
// becoming two spaces (a song list dropped as one paragraph).
extern UInt8 gSongListAsParagraph;

// Keeps the UTF-8 bytes as the text of the next new text object (malformed bytes keep
// none: the container gets the default text) and, when a document is current, makes the
// container panel in `window` around `at` (page coordinates) and asks for the editor.
// Always 0.
SInt32 InsertGlyphPresetText(WindowRef window, std::string_view utf8, Point at);
