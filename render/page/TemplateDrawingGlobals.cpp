#include "render/page/TemplateDrawingGlobals.h"

#include "foundation/ResetRegistry.h"
#include "render/page/BackgroundPicture.h"

UInt8 gOutputZoomActive = 0;

void lv::reset_template_drawing_globals()
{
    gOutputZoomActive = 0;
    // The template's background picture goes with the rest of the template's drawing state.
    lv::reset_background_picture();
}
const lv::RegisterReset g_reset_template_drawing("template drawing", 380, lv::reset_template_drawing_globals);
