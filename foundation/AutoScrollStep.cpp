/*
 * Holds the two shared auto-scroll deltas, which start at zero.
 */
#include "foundation/AutoScrollStep.h"

SInt16 gAutoScrollDeltaH;
SInt16 gAutoScrollDeltaV;
