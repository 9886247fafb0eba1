#include "render/TemplateDrawingGlobals.h"

RGBColor gSelectionColor = { 0x4F4F, 0x8080, 0xFFFF };
UInt8 gOutputZoomActive = 0;

void lv::reset_template_drawing_globals()
{
    gSelectionColor = { 0x4F4F, 0x8080, 0xFFFF };
    gOutputZoomActive = 0;
}
