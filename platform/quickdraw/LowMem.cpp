/*
 * Keeps four text and highlighting settings in file-local variables, each behind a getter and a
 * setter that stores its argument unchecked, so a value lasts until it is set again.
 */
#include "platform/quickdraw/LowMem.h"

namespace {
SInt16 g_sysFontFam = 0;
SInt16 g_sysFontSize = 12;
SInt32 g_lastSpExtra = -1;
UInt8 g_hiliteMode = 0x80;
}

SInt16 LMGetSysFontFam() { return g_sysFontFam; }
void LMSetSysFontFam(SInt16 family) { g_sysFontFam = family; }
SInt16 LMGetSysFontSize() { return g_sysFontSize; }
void LMSetSysFontSize(SInt16 size) { g_sysFontSize = size; }
SInt32 LMGetLastSPExtra() { return g_lastSpExtra; }
void LMSetLastSPExtra(SInt32 extra) { g_lastSpExtra = extra; }
UInt8 LMGetHiliteMode() { return g_hiliteMode; }
void LMSetHiliteMode(UInt8 mode) { g_hiliteMode = mode; }
