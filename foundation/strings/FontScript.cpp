/*
 * Defines the shared font script code, which starts as Roman.
 */
#include "foundation/strings/FontScript.h"

SInt32 gCurrentFontScript = 0;
