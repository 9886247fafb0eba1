// The floating palette windows that cursor adjustment tells apart. Three of them pick
// with their own cursor: the rounded-corner, arc and star palettes show the strip cursor
// over their strip of key shapes. Over the three others (the polygon palette, the tool
// palette and the object palette) the arrow shows.
#pragma once

#include "palettes/PaletteServices.h"  // what other folders call here is declared there

#include "platform/toolbox/MacWindows.h"

// Takes the palettes' windows into the two lists, after a palette was made or disposed of.
void SyncPaletteCursorWindows();
