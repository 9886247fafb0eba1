// Renumbering of style colour slots after the colour list changed.
#pragma once

#include "styles/DocumentColorList.h"

// Every spot slot of the current document's styled objects (only those the document
// reader just added when `onlyNew`) whose index equals the link index of stored entry j
// becomes map[j]; the objects that change are marked dirty.
// FIXME: the table-colour and alternate-state cases of the full renumbering are not built.
void RemapObjectColorSlots(ColorListHandle stored, ColorListHandle list, Boolean onlyNew, const SInt16* map);

// Sets `inUse` on exactly the entries of gColorList that a spot slot of a styled object of
// the current document uses (and clears it on the others).
// FIXME: the tinted-colour list and the kept marks of the full marking are not built.
void MarkColorListUsage();
