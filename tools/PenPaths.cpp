#include "tools/PenPaths.h"

// No tool keeps a path in progress yet.
void EndPendingPenPath() { }
