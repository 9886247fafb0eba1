#include "palettes/PaletteRedraw.h"

void SendControlRedrawEvent(SInt32) { }
void DrawToolPalette() { }
