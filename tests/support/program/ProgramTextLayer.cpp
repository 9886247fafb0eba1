// The program's tests start the whole Cocoa layer, as start-up does.
#include "support/TextLayer.h"

#include "cocoa/CocoaController.h"
#include "foundation/ResetRegistry.h"
#include "opengl/TextureRangeWindow.h"

namespace lv::test {

void start_text_layer() { StartCocoaLayer(); }

void reset_text_layer() { lv::reset_cocoa_layer(); }

void drop_gl_preview_windows()
{
    // Delete does nothing on a null pointer, so a null window passes through. The loop then runs
    // just the resets registered under the listed names, in the registry's order, and skips the
    // others.
    delete gTextureRangeWindowState.window;
    for (const lv::RegisteredReset& r : lv::registered_resets())
        if (r.name == "GL preview" || r.name == "texture-range window" || r.name == "texture-range view"
            || r.name == "texture slots" || r.name == "GL views" || r.name == "texture pixel buffer")
            r.routine();
}

}
