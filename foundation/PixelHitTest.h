// A 4 x 4 pixel test square around a point: erase it, draw into it, ask whether anything
// was painted (the hit test of drawn shape edges).
#pragma once

#include "platform/core/MacTypes.h"

// Makes the shared 1-bit offscreen world current (the previous port is saved), sets its
// bounds to the square from 2 pixels left of and above the point to 2 pixels right of and
// below it, locks its pixels and erases the square. Without the world nothing is drawn
// and the next UnlockGWorldPixels answers false.
void LockGWorldPixels(Point pt);
// Unlocks the pixels, restores the saved port and answers whether any of the 16 pixels
// was painted.
Boolean UnlockGWorldPixels();
