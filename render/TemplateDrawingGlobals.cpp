/*
 * Holds the output-zoom flag and the reset that lowers it again.
 */
#include "render/TemplateDrawingGlobals.h"

UInt8 gOutputZoomActive = 0;

void lv::reset_template_drawing_globals() { gOutputZoomActive = 0; }
