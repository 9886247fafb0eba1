/*
 * Holds one program-wide font script number, zero at start.
 */
#include "foundation/FontScript.h"

SInt32 gCurrentFontScript = 0;
