#include "documents/UndoSnapshots.h"
#include "platform/core/MacErrors.h"

OSErr SaveUndoSnapshot() { return unimpErr; }
OSErr RestoreUndoSnapshot() { return unimpErr; }
