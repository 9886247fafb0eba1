// Bringing the object palette's list up to date after the document's objects changed.
#pragma once

#include "platform/core/MacTypes.h"

// Deferred: marks the list stale, to be rebuilt before its next drawing. Otherwise the
// list takes the document's object count now, its scroll offset is kept within the
// rows, its scroll view is told and it is redrawn. A redraw never counts as a change of
// the document: whoever changed it bumps its change count.
void SendControlRedrawEvent(Boolean deferred);
