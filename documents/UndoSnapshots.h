// Whole-document undo snapshots in two temporary slots.
//
// LV_STANDIN("documents") FIXME: the least the object model needs: no snapshot is written yet, so both calls
// report unimpErr until the document writer provides them.
#pragma once

#include "platform/core/MacTypes.h"

OSErr SaveUndoSnapshot();
OSErr RestoreUndoSnapshot();
